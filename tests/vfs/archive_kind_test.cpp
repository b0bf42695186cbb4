/*
 * Exercises recognising an archive by its name, splitting a path that runs into one, picking a
 * path nobody uses yet, and remembering passwords by path. The suffix and label tests work on
 * strings alone, while the split and free-path tests build a temporary folder because those
 * answers depend on what is on disk. The password functions take no store object: the calls share
 * one memory keyed by path, so a test that adds a password there can affect later lookups of the
 * same path.
 */
#include "vfs/archive_kind.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <thread>

#include "support/temp_dir.h"

namespace orv::vfs {
namespace {

TEST(ArchiveKind, BySuffix) {
  using K = ArchiveKind;
  struct Case {
    std::string name;
    std::optional<K> kind;
    std::string stripped;
  };
  // The two-part suffixes win over their last part, so a.tar.gz is TarGz and strips to "a". A
  // suffix needs a name in front of it: .zip is no archive, and .tar.gz falls back to Gz with
  // ".tar" left over. Where there is no kind, the name comes back unchanged.
  std::vector<Case> cases = {
      {"C:\\x\\Archive.ZIP", K::Zip, "C:\\x\\Archive"},
      {"a.tgz", K::TarGz, "a"},
      {"a.tar.gz", K::TarGz, "a"},
      {"a.tbz", K::TarBz2, "a"},
      {"a.tbz2", K::TarBz2, "a"},
      {"Backup.TAR.BZ2", K::TarBz2, "Backup"},
      {"a.gz", K::Gz, "a"},
      {"notes.txt.gz", K::Gz, "notes.txt"},
      {"a.7z", K::SevenZ, "a"},
      {"a.rar", K::Rar, "a"},
      {"a.tar", K::Tar, "a"},
      {"a.bz2", K::Bz2, "a"},
      {"a.xz", std::nullopt, "a.xz"},
      {"a.cab", std::nullopt, "a.cab"},
      {".zip", std::nullopt, ".zip"},
      {".rar", std::nullopt, ".rar"},
      {".tar.gz", K::Gz, ".tar"},
      {"x.tar.gz", K::TarGz, "x"},
      {"readme.txt", std::nullopt, "readme.txt"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(archive_kind(c.name), c.kind) << c.name;
    EXPECT_EQ(is_archive_path(c.name), c.kind.has_value()) << c.name;
    EXPECT_EQ(strip_archive_suffix(c.name), c.stripped) << c.name;
  }
}

TEST(ArchiveKind, LabelsNamesAndMessages) {
  EXPECT_EQ(archive_kind_label(ArchiveKind::TarGz), "Tar + gzip");
  EXPECT_EQ(archive_kind_label(ArchiveKind::SevenZ), "7z");
  EXPECT_EQ(damaged_archive_text(ArchiveKind::TarGz), "This Tar + gzip file is damaged, or it isn't one");
  // The cast relies on the eight kinds having the values 0 to 7 without gaps. A kind added to the
  // enum is not covered until this bound is raised.
  for (int i = 0; i < 8; ++i) {
    auto k = static_cast<ArchiveKind>(i);
    EXPECT_EQ(archive_kind_from_name(archive_kind_name(k)), k);
  }
  EXPECT_EQ(archive_kind_name(ArchiveKind::SevenZ), "SevenZ");
  // Kind names are matched with their letter case, unlike file suffixes, where Archive.ZIP is
  // accepted.
  EXPECT_FALSE(archive_kind_from_name("zip"));
  EXPECT_EQ(kPasswordText.size(), 41u);
  EXPECT_TRUE(is_password_error("This archive is protected with a password"));
  // Text after the message still counts as a password error, but the message cut short does not.
  EXPECT_TRUE(is_password_error("This archive is protected with a password!"));
  EXPECT_FALSE(is_password_error("This archive is protected"));
}

TEST(ArchiveKind, SplitArchivePath) {
  test::TempDir dir;
  // Two bytes are no readable zip, so the split must go by the name and by there being a file, not
  // by the contents. The folder named f.zip covers the opposite case: the right suffix, but not a
  // file.
  dir.write("a/b.zip", "PK");
  dir.mkdir("f.zip/inner");
  dir.write("a/c.zip", "x");
  std::string b = dir.win_path("a\\b.zip");
  EXPECT_EQ(split_archive_path(b + "\\dir\\x.txt"), (ArchivePathSplit{b, "dir\\x.txt"}));
  EXPECT_EQ(split_archive_path(b), (ArchivePathSplit{b, ""}));
  EXPECT_EQ(split_archive_path(b + "\\\\"), (ArchivePathSplit{b, ""}));
  // The split stops at the first archive file on the path, so in.zip stays part of the inner path.
  EXPECT_EQ(split_archive_path(b + "\\in.zip\\c"), (ArchivePathSplit{b, "in.zip\\c"}));
  EXPECT_EQ(split_archive_path(dir.win_path("f.zip\\inner")), std::nullopt);
  EXPECT_EQ(split_archive_path(dir.win_path("missing.zip\\x")), std::nullopt);
  EXPECT_EQ(split_archive_path(dir.win_path("a\\plain")), std::nullopt);
}

TEST(ArchiveKind, UnusedPath) {
  test::TempDir dir;
  dir.write("report.txt", "");
  dir.write(".env", "");
  dir.mkdir("data.2024");
  dir.write("backup.tar.gz", "");
  ::symlink("nowhere", dir.host_path("broken.txt").c_str());
  struct Case {
    std::string name, expected;
  };
  // The number goes before the last suffix only, which gives backup.tar (2).gz. A leading dot
  // starts no suffix, so .env becomes .env (2), and a folder keeps its whole name: data.2024 (2).
  std::vector<Case> cases = {
      {"free.txt", "free.txt"},        {"report.txt", "report (2).txt"}, {".env", ".env (2)"},
      {"data.2024", "data.2024 (2)"},  {"backup.tar.gz", "backup.tar (2).gz"},
      {"broken.txt", "broken (2).txt"},  // a broken link is something
  };
  for (const auto& c : cases) EXPECT_EQ(unused_path(dir.win_path(c.name)), dir.win_path(c.expected)) << c.name;
  dir.write("report (2).txt", "");
  EXPECT_EQ(unused_path(dir.win_path("report.txt")), dir.win_path("report (3).txt"));
  // Reserved names are passed over as if taken.
  auto reserved = [&](std::string_view p) { return p == dir.win_path("x.txt") || p == dir.win_path("x (2).txt"); };
  // Neither name exists on disk. The predicate alone rules out x.txt and x (2).txt, which makes 3
  // the first number left.
  EXPECT_EQ(unused_path(dir.win_path("x.txt"), reserved), dir.win_path("x (3).txt"));
}

TEST(ArchiveKind, PasswordsByPathKey) {
  EXPECT_FALSE(remembered_archive_password("C:\\never.zip"));
  EXPECT_EQ(seven_z_password("C:\\never.zip"), "");
  remember_archive_password("C:\\Data\\Photos.zip", "one");
  // The lookup ignores letter case, so the next call under another spelling replaces "one" instead
  // of adding a second password.
  EXPECT_EQ(remembered_archive_password("c:\\data\\photos.ZIP"), "one");
  remember_archive_password("c:\\data\\photos.zip", "two");
  EXPECT_EQ(remembered_archive_password("C:\\Data\\Photos.zip"), "two");
  EXPECT_EQ(seven_z_password("C:\\Data\\Photos.zip"), "two");
  forget_archive_password("C:\\DATA\\PHOTOS.ZIP");
  EXPECT_FALSE(remembered_archive_password("C:\\Data\\Photos.zip"));
  // Many threads at once.
  std::vector<std::thread> t;
  for (int i = 0; i < 8; ++i)
    t.emplace_back([i] {
      for (int k = 0; k < 200; ++k) {
        // Each thread writes its own path and reads its neighbour's, with 7 wrapping round to 0.
        // What a read finds depends on timing, so its result is dropped.
        remember_archive_password("C:\\p" + std::to_string(i) + ".zip", std::to_string(k));
        (void)remembered_archive_password("C:\\p" + std::to_string((i + 1) % 8) + ".zip");
      }
    });
  for (auto& th : t) th.join();
  // Only the thread with i = 3 writes this path, so after the joins its last value, 199, is
  // certain.
  EXPECT_EQ(remembered_archive_password("C:\\P3.ZIP"), "199");
}

}  // namespace
}  // namespace orv::vfs
