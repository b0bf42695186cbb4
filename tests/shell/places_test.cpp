#include "shell/places.h"

#include <gtest/gtest.h>

#include <QtCore/QLocale>
#include <QtCore/QMimeDatabase>
#include <QtCore/QMimeType>

#include <thread>

#include "shell/test_hooks.h"
#include "support/desktop_session.h"
#include "shell/shell_folders.h"
#include "shell/typenames.h"
#include "support/temp_dir.h"
#include "sys/drive_info.h"
#include "sys/paths.h"
#include "sys/test_hooks.h"

namespace orv::shell {
namespace {

TEST(TypeNames, CachedWithFallbacks) {
  int asked = 0;
  set_type_name_source_for_testing([&](std::string_view name, bool folder) -> std::optional<std::string> {
    ++asked;
    if (folder) return "Folder of files";
    if (name == "file.pdf") return "PDF document";
    if (name == "file.dir") return "DIR file (desktop)";
    return std::nullopt;
  });
  EXPECT_EQ(file_type_name("pdf", false), "PDF document");
  EXPECT_EQ(file_type_name("pdf", false), "PDF document");
  EXPECT_EQ(asked, 1);  // the second answer came from the cache
  EXPECT_EQ(file_type_name("dir", false), "DIR file (desktop)");
  EXPECT_EQ(file_type_name("", true), "Folder of files");  // the folder's key is its own
  EXPECT_EQ(asked, 3);
  EXPECT_EQ(file_type_name("xyz", false), "XYZ file");
  EXPECT_EQ(file_type_name("straße", false), "STRASSE file");
  EXPECT_EQ(file_type_name("", false), "File");
  set_type_name_source_for_testing([](std::string_view, bool) { return std::nullopt; });
  EXPECT_EQ(file_type_name("", true), "File folder");
  set_type_name_source_for_testing(nullptr);
  // The desktop's own database names common types and leaves unknown ones to the fallback.
  EXPECT_FALSE(file_type_name("txt", false).empty());
  EXPECT_NE(file_type_name("txt", false), "TXT file");
  EXPECT_EQ(file_type_name("zzqq", false), "ZZQQ file");
}

// The desktop's names are the comments its MIME database gives in the UI's
// language, a country's language falling back to the language alone.
TEST(TypeNames, TheDesktopsCommentsInTheUIsLanguage) {
  const QLocale before;
  const QMimeDatabase db;
  for (const char* tag : {"de", "de_CH", "pt_BR", "fr", "en"}) {
    set_type_name_language(tag);
    for (const char* ext : {"txt", "pdf", "png", "7z", "docx", "odt", "sh", "html", "md", "tar.gz"}) {
      const QMimeType type = db.mimeTypeForFile(QStringLiteral("file.") + QLatin1String(ext), QMimeDatabase::MatchExtension);
      EXPECT_EQ(file_type_name(ext, false), type.comment().toStdString()) << tag << " " << ext;
    }
    EXPECT_EQ(file_type_name("", true), db.mimeTypeForName(QStringLiteral("inode/directory")).comment().toStdString())
        << tag;
  }
  // Every extension the database has a pattern for, some in other cases, and
  // names no pattern has: the type the toolkit finds, by its comment.
  set_type_name_language("en");
  std::vector<std::string> extensions = known_type_extensions();
  for (const char* more : {"", "JPG", "C", "Z", "Tar.GZ", "PDF", "zzqq", "tar.gz", "desktop~", "1", "ps.gz", "mo"})
    extensions.push_back(more);
  for (const std::string& ext : extensions) {
    const QMimeType type =
        db.mimeTypeForFile(QStringLiteral("file.") + QString::fromStdString(ext), QMimeDatabase::MatchExtension);
    const std::string want = type.isDefault() ? file_type_name(ext, false) : type.comment().toStdString();
    if (type.isDefault()) {
      EXPECT_TRUE(want == "File" || want.ends_with(" file")) << ext << ": " << want;
    }
    EXPECT_EQ(file_type_name(ext, false), want) << ext;
  }
  set_type_name_language("de");
  const std::string german = file_type_name("txt", false);
  set_type_name_language("en");
  EXPECT_NE(german, file_type_name("txt", false));  // the language was really chosen
  {
    // No type's own file in the data folders (a database kept in one file, or
    // the toolkit's own): the toolkit's comment, not the type's bare name.
    test::TempDir empty;
    test::ScopedEnv home("XDG_DATA_HOME", empty.host_path("none"));
    test::ScopedEnv dirs("XDG_DATA_DIRS", empty.host_path("none"));
    set_type_name_language("fr");
    const QMimeType pdf = db.mimeTypeForFile(QStringLiteral("file.pdf"), QMimeDatabase::MatchExtension);
    EXPECT_EQ(file_type_name("pdf", false), pdf.comment().toStdString());
    EXPECT_NE(file_type_name("pdf", false), pdf.name().toStdString());
  }
  QLocale::setDefault(before);
}

// Each folder is read on a thread of its own: a name found on one is not
// asked for again on the next.
TEST(TypeNames, ANameFoundOnOneThreadServesEveryOther) {
  int asked = 0;
  set_type_name_source_for_testing([&](std::string_view name, bool) -> std::optional<std::string> {
    ++asked;
    if (name == "file.orvkind") return "Kind of the desktop";
    return std::nullopt;
  });
  std::string first, second;
  std::thread([&] { first = file_type_name("orvkind", false); }).join();
  std::thread([&] { second = file_type_name("orvkind", false); }).join();
  EXPECT_EQ(first, "Kind of the desktop");
  EXPECT_EQ(second, "Kind of the desktop");
  EXPECT_EQ(asked, 1);
  set_type_name_source_for_testing(nullptr);
}

TEST(Places, KnownFoldersFromTheUserFolders) {
  test::TempDir dir;
  dir.mkdir("home/Desktop");
  dir.mkdir("home/Bilder");
  dir.mkdir("home/Music");
  dir.write("config/user-dirs.dirs",
            "# comment\nXDG_PICTURES_DIR=\"$HOME/Bilder\"\nXDG_DOWNLOAD_DIR=\"$HOME/\"\nXDG_VIDEOS_DIR=\"" +
                dir.host_path("films") + "\"\n");
  test::ScopedEnv home("HOME", dir.host_path("home"));
  test::ScopedEnv config("XDG_CONFIG_HOME", dir.host_path("config"));
  std::string h = dir.win_path("home");
  EXPECT_EQ(known_folder_path(folder_id::kProfile), h);
  EXPECT_EQ(known_folder_path(folder_id::kDesktop), h + "\\Desktop");         // the usual folder
  EXPECT_EQ(known_folder_path(folder_id::kPictures), h + "\\Bilder");         // configured
  EXPECT_EQ(known_folder_path(folder_id::kDownloads), std::nullopt);          // set to home: off
  EXPECT_EQ(known_folder_path(folder_id::kDocuments), std::nullopt);          // no such folder
  EXPECT_EQ(known_folder_path(folder_id::kVideos), dir.win_path("films"));    // absolute
  EXPECT_EQ(known_folder_path(sys::Guid{1, 2, 3, {}}), std::nullopt);

  dir.mkdir("disc");
  sys::set_drives_for_testing({{'C', "/", "", "ext4"}, {'D', dir.host_path("disc"), "", "iso9660"}});
  auto places = list_places();
  std::vector<Place> want = {{"Home", h, false},
                             {"Desktop", h + "\\Desktop", false},
                             {"Pictures", h + "\\Bilder", false},
                             {"Music", h + "\\Music", false},
                             {"Videos", dir.win_path("films"), false},
                             {"File System", "C:\\", true},
                             {volume_label("D:\\").value_or(dir.host_path("disc")), "D:\\", true}};
  EXPECT_EQ(places, want);
  sys::set_drives_for_testing({});
}

// Values are written as the shell reads them: quoted, with \", \\, \$ and \`
// escaped (as xdg-user-dirs writes them).
TEST(Places, QuotedUserFoldersAreUnescaped) {
  test::TempDir dir;
  struct Case {
    sys::Guid id;
    std::string line;  // as the file holds it
    std::string folder;  // the folder it names, below the home folder; empty: none configured
  } cases[] = {
      {folder_id::kMusic, R"(XDG_MUSIC_DIR="$HOME/Rock \"n\" Roll")", "Rock \"n\" Roll"},
      {folder_id::kVideos, R"(XDG_VIDEOS_DIR="$HOME/back\\slash")", "back\\slash"},
      {folder_id::kPictures, R"(XDG_PICTURES_DIR="$HOME/\$5 \`tick\`")", "$5 `tick`"},
      {folder_id::kPublic, R"(XDG_PUBLICSHARE_DIR="$HOME/keep\n")", "keep\\n"},
      // The closing quote escaped: no value, the usual folder.
      {folder_id::kTemplates, R"(XDG_TEMPLATES_DIR="$HOME/open\")", "Templates"},
      // Text after the closing quote: no value either.
      {folder_id::kDocuments, R"(XDG_DOCUMENTS_DIR="$HOME/a" "b")", "Documents"},
  };
  std::string text;
  for (const Case& c : cases) {
    text += c.line + "\n";
    dir.mkdir("home/" + c.folder);
  }
  dir.write("config/user-dirs.dirs", text);
  test::ScopedEnv home("HOME", dir.host_path("home"));
  test::ScopedEnv config("XDG_CONFIG_HOME", dir.host_path("config"));
  for (const Case& c : cases)
    EXPECT_EQ(known_folder_path(c.id), sys::to_windows(dir.host_path("home/" + c.folder)).value_or("")) << c.line;
}

TEST(Places, Drives) {
  EXPECT_EQ(drive_roots_of(std::u16string(u"C:\\\0D:\\\0\0", 10)), (std::vector<std::string>{"C:\\", "D:\\"}));
  std::u16string longer(600, u'x');
  EXPECT_EQ(drive_roots_of(longer).front().size(), 512u);  // at most 512 units read
  sys::set_drives_for_testing({{'C', "/", "", "ext4"}, {'E', "/tmp", "", "iso9660"}, {'F', "/var", "", "tmpfs"}});
  EXPECT_EQ(logical_drive_mask(), (1u << 2) | (1u << 4) | (1u << 5));
  // The desktop's names: the file system's root, else a volume's label or the folder it is mounted in.
  EXPECT_EQ(drive_place("E:\\\\").label, volume_label("E:\\").value_or("/tmp"));  // two backslashes: the same
  EXPECT_EQ(drive_place("F:\\").label, volume_label("F:\\").value_or("/var"));
  EXPECT_EQ(drive_place("C:\\").label, "File System");
  for (const Place& p : list_drive_places()) EXPECT_EQ(p.label.find(':'), std::string::npos) << p.label;
  EXPECT_EQ(list_drive_places().size(), 3u);
  EXPECT_EQ(fixed_drive_with_label("  no such label  "), std::nullopt);
  if (auto label = volume_label("C:\\")) {
    EXPECT_EQ(fixed_drive_with_label(" " + *label + " "), "C:\\");
  }
  sys::set_drives_for_testing({});
}

TEST(Places, WindowQuestionsWithoutAWindow) {
  EXPECT_FALSE(apply_window_backdrop(nullptr, true, false));
  EXPECT_FALSE(apply_window_backdrop(nullptr, true, true));
  EXPECT_FALSE(is_ctrl_down());
  EXPECT_EQ(foreground_window(), nullptr);
  EXPECT_TRUE(client_area_animations_on());
}

TEST(ShellFolders, NamespacePathsAndThisPc) {
  const std::pair<const char*, bool> paths[] = {{"::", true},  {"::x", true}, {"::{20D04FE0-3AEA-1069-A2D8-08002B30309D}", true},
                                                {":", false},  {"C::", false}, {"C:\\", false}};
  for (auto [p, want] : paths) EXPECT_EQ(is_shell_namespace_path(p), want) << p;

  sys::set_drives_for_testing({{'C', "/", "", "ext4"}, {'E', "/tmp", "", "iso9660"}});
  auto pc = list_shell_folder("::{20d04fe0-3aea-1069-a2d8-08002b30309d}");
  ASSERT_TRUE(pc);
  ASSERT_EQ(pc->size(), 2u);
  EXPECT_EQ((*pc)[0].path, "C:\\");
  EXPECT_TRUE((*pc)[0].is_folder);
  EXPECT_TRUE((*pc)[0].is_filesystem);
  // The volumes as the desktop names them: the file system's root, a mounted one by its folder.
  EXPECT_EQ((*pc)[0].name, "File System");
  EXPECT_EQ((*pc)[1].name, volume_label("E:\\").value_or("/tmp"));
  EXPECT_EQ(shell_display_name("E:\\"), (*pc)[1].name);
  EXPECT_EQ(shell_display_name(std::string(kThisPcPath)), "Computer");
  sys::set_drives_for_testing({});
  EXPECT_EQ(shell_display_name(std::string(kRecycleBinPath)), "Recycle Bin");
  EXPECT_EQ(shell_display_name("::{00000000-0000-0000-0000-000000000000}"), "::{00000000-0000-0000-0000-000000000000}");
  EXPECT_FALSE(list_shell_folder("::{00000000-0000-0000-0000-000000000000}"));
}

TEST(ShellFolders, FileSystemFolders) {
  test::TempDir dir;
  dir.write("a.txt", "abc");
  dir.mkdir("sub");
  dir.write("pack.zip", "PK");
  auto items = list_shell_folder(dir.win());
  ASSERT_TRUE(items);
  ASSERT_EQ(items->size(), 3u);
  for (const auto& e : *items) {
    EXPECT_TRUE(e.is_filesystem);
    EXPECT_EQ(e.path, dir.win_path(e.name));
    EXPECT_EQ(e.is_folder, e.name == "sub") << e.name;  // an archive is a file
    EXPECT_GT(e.modified_ms, 0);
    if (e.name == "a.txt") {
      EXPECT_EQ(e.size, 3u);
    }
  }
  EXPECT_EQ(shell_display_name(dir.win_path("a.txt")), "a.txt");
  EXPECT_EQ(shell_display_name(dir.win_path("gone")), dir.win_path("gone"));
  EXPECT_FALSE(list_shell_folder(dir.win_path("gone")));
}

}  // namespace
}  // namespace orv::shell
