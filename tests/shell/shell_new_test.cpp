#include "shell/shell_new.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "shell/test_hooks.h"
#include "support/desktop_session.h"
#include "shell/typenames.h"
#include "support/remote_servers.h"
#include "support/temp_dir.h"
#include "sys/faults.h"
#include "sys/paths.h"
#include "sys/registry.h"
#include "sys/test_hooks.h"

namespace orv::shell {
namespace {

using sys::RegHive;

// A registry of file types in a temp config folder.
class ShellNewTest : public ::testing::Test {
 protected:
  void text(const std::string& key, const std::string& name, const std::string& value, uint32_t type = sys::REG_SZ) {
    auto k = sys::reg_create_key(RegHive::ClassesRoot, key);
    ASSERT_TRUE(k);
    ASSERT_TRUE(sys::reg_set_value(*k, name, type, sys::reg_sz_data(value)));
  }
  void raw(const std::string& key, const std::string& name, uint32_t type, std::vector<uint8_t> data) {
    auto k = sys::reg_create_key(RegHive::ClassesRoot, key);
    ASSERT_TRUE(sys::reg_set_value(*k, name, type, data));
  }
  void key(const std::string& path) { ASSERT_TRUE(sys::reg_create_key(RegHive::ClassesRoot, path)); }

  test::TempDir config_;
  test::TempDir home_;
  test::ScopedEnv xdg_{"XDG_CONFIG_HOME", config_.host()};
  test::ScopedEnv home_env_{"HOME", home_.host()};
  // No templates of this machine's desktop.
  test::ScopedEnv data_home_{"XDG_DATA_HOME", home_.host() + "/.local/share"};
  test::ScopedEnv data_dirs_{"XDG_DATA_DIRS", home_.host() + "/system"};
};

TEST_F(ShellNewTest, ListsSortsAndDropsDuplicateLabels) {
  // .txt: label through its ProgID's friendly name.
  text(".txt", "", "txtfile");
  raw(".txt\\ShellNew", "NullFile", sys::REG_SZ, {});
  text("txtfile", "FriendlyTypeName", "Text Document");
  // .log: same label in other letter case, later in the extension order: dropped.
  raw(".log\\ShellNew", "NullFile", sys::REG_NONE, {});
  text(".log\\ShellNew", "MenuText", "text document");
  // .md: accelerators resolved, ShellNew under the ProgID's subkey.
  text(".md", "", "mdfile");
  text(".md\\mdfile\\ShellNew", "Data", "# Title");
  text(".md\\mdfile\\ShellNew", "MenuText", "R&&D &notes");
  // .lnk sorts first whatever its label.
  text(".LNK\\ShellNew", "MenuText", "Zz Shortcut");
  text(".LNK\\ShellNew", "NullFile", "");
  // .bin: binary data kept exactly; .dw: a DWORD Data is passed over for NullFile.
  raw(".bin\\ShellNew", "Data", sys::REG_BINARY, {0, 1, 2});
  text(".bin\\ShellNew", "MenuText", "Binary");
  raw(".dw\\ShellNew", "Data", sys::REG_DWORD, {1, 0, 0, 0});
  raw(".dw\\ShellNew", "NullFile", sys::REG_SZ, {});
  text(".dw\\ShellNew", "MenuText", "Dword");
  raw(".dx\\ShellNew", "Data", sys::REG_DWORD, {1, 0, 0, 0});  // and nothing else: no entry
  text(".dx\\ShellNew", "MenuText", "Dx");
  // Only ItemName and MenuText: no entry. A label of only "&": no entry.
  text(".only\\ShellNew", "ItemName", "Thing");
  text(".only\\ShellNew", "MenuText", "Only");
  text(".amp\\ShellNew", "MenuText", "&");
  raw(".amp\\ShellNew", "NullFile", sys::REG_SZ, {});
  // Skipped names: library-ms, and keys that aren't plain extensions.
  raw(".library-ms\\ShellNew", "NullFile", sys::REG_SZ, {});
  raw(".a b\\ShellNew", "NullFile", sys::REG_SZ, {});
  key("txtfile\\shell");

  EXPECT_EQ(list_registered_extensions(),
            (std::vector<std::string>{"amp", "bin", "dw", "dx", "library-ms", "lnk", "log", "md", "only", "txt"}));
  auto entries = build_shell_new_entries();
  std::vector<std::string> labels;
  for (const auto& e : entries) labels.push_back(e.label);
  EXPECT_EQ(labels, (std::vector<std::string>{"Zz Shortcut", "Binary", "Dword", "R&D notes", "text document"}));
  ASSERT_EQ(entries.size(), 5u);
  EXPECT_EQ(entries[0].extension, ".lnk");
  EXPECT_EQ(entries[0].kind, ShellNewKind(ShellNewCommand{"rundll32.exe appwiz.cpl,NewLinkHere %1"}));
  EXPECT_EQ(entries[1].kind, ShellNewKind(ShellNewData{{0, 1, 2}}));
  EXPECT_EQ(entries[2].kind, ShellNewKind(ShellNewNullFile{}));
  EXPECT_EQ(entries[3].kind, ShellNewKind(ShellNewData{{'#', ' ', 'T', 'i', 't', 'l', 'e'}}));
  EXPECT_EQ(entries[3].item_name, "New R&D notes");
  EXPECT_EQ(entries[4].extension, ".log");  // .log comes before .txt
}

TEST_F(ShellNewTest, LabelsAndNamesFallBack) {
  // An indirect MenuText that doesn't resolve falls back to the friendly name.
  text(".ind", "", "indfile");
  text(".ind\\ShellNew", "MenuText", "@shell32.dll,-100");
  raw(".ind\\ShellNew", "NullFile", sys::REG_SZ, {});
  text("indfile", "FriendlyTypeName", "Indirect Type");
  // Names from the registry that break the name rules fall back to the default.
  for (const char* bad : {"a\\b", "..", "say \"hi\"", "x/y", "a:b"}) {
    text(".nm\\ShellNew", "ItemName", bad);
    raw(".nm\\ShellNew", "NullFile", sys::REG_SZ, {});
    text(".nm\\ShellNew", "MenuText", "Named");
    auto e = shell_new_entry(".nm");
    ASSERT_TRUE(e) << bad;
    EXPECT_EQ(e->item_name, "New Named") << bad;
  }
  text(".nm\\ShellNew", "ItemName", "Fine name");
  EXPECT_EQ(shell_new_entry(".nm")->item_name, "Fine name");
  // A label that can't make a name gives no entry.
  text(".nm\\ShellNew", "ItemName", "a|b");
  text(".nm\\ShellNew", "MenuText", "Bad|Label");
  EXPECT_EQ(shell_new_entry(".nm"), std::nullopt);

  auto ind = shell_new_entry(".ind");
  ASSERT_TRUE(ind);
  EXPECT_EQ(ind->label, "Indirect Type");
  EXPECT_EQ(expand_env_vars("%HOME%\\x %NOPE_UNSET% %% 100%"), home_.host() + "\\x %NOPE_UNSET% %% 100%");
}

TEST_F(ShellNewTest, FindsTemplatesOnlyInsideTheirFolders) {
  home_.write("Templates/report.odt", "template body");
  home_.write("secret.txt", "not a template");
  text(".odt\\ShellNew", "FileName", "report.odt");
  text(".odt\\ShellNew", "MenuText", "Report");
  auto e = shell_new_entry(".odt");
  ASSERT_TRUE(e);
  EXPECT_EQ(e->kind, ShellNewKind(ShellNewFileName{home_.win_path("Templates\\report.odt")}));
  // A missing template gives no entry, even with NullFile present.
  text(".odt\\ShellNew", "FileName", "missing.odt");
  raw(".odt\\ShellNew", "NullFile", sys::REG_SZ, {});
  EXPECT_EQ(shell_new_entry(".odt"), std::nullopt);
  text(".odt\\ShellNew", "FileName", "..\\secret.txt");
  EXPECT_EQ(shell_new_entry(".odt"), std::nullopt);
  // An absolute template path is taken when the file exists.
  text(".odt\\ShellNew", "FileName", "%HOME_WIN%\\secret.txt");
  test::ScopedEnv home_win("HOME_WIN", home_.win());
  EXPECT_EQ(shell_new_entry(".odt")->kind, ShellNewKind(ShellNewFileName{home_.win_path("secret.txt")}));
}

TEST_F(ShellNewTest, CreatesItemsUnderTheFirstFreeName) {
  test::TempDir target;
  target.write("New Text Document.txt", "keep");
  target.write("New Text Document (2).txt", "keep");
  ShellNewEntry entry{".txt", "Text Document", "New Text Document", ShellNewNullFile{}};
  auto made = create_shell_new_item(target.win(), entry);
  ASSERT_TRUE(made) << made.error().message();
  EXPECT_EQ(*made, target.win_path("New Text Document (3).txt"));
  EXPECT_EQ(test::read_file(target.host_path("New Text Document.txt")), "keep");

  entry.kind = ShellNewData{{'a', 0, 'b'}};
  EXPECT_EQ(test::read_file(sys::to_host(*create_shell_new_item(target.win(), entry)).value()), std::string("a\0b", 3));
  home_.write("t.odt", "template body");
  entry.kind = ShellNewFileName{home_.win_path("t.odt")};
  EXPECT_EQ(test::read_file(sys::to_host(*create_shell_new_item(target.win(), entry)).value()), "template body");
  entry.kind = ShellNewFileName{home_.win_path("gone.odt")};
  EXPECT_EQ(create_shell_new_item(target.win(), entry).error().code, sys::ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(create_shell_new_item(target.win_path("no-folder"), entry).error().code, sys::ERROR_FILE_NOT_FOUND);
}

TEST_F(ShellNewTest, ANameTakenMeanwhileMovesOnAndAFailedQueryIsNoFreeName) {
  test::TempDir target;
  ShellNewEntry entry{".txt", "Text Document", "New Text Document", ShellNewNullFile{}};
  {
    // Someone makes the free name between the test and the creation.
    sys::ScopedFault taken({"create", target.win_path("New Text Document.txt"), sys::ERROR_FILE_EXISTS, -1});
    auto made = create_shell_new_item(target.win(), entry);
    ASSERT_TRUE(made) << made.error().message();
    EXPECT_EQ(*made, target.win_path("New Text Document (2).txt"));
  }
  {
    // An existence query that fails is not a free name: nothing is made.
    sys::ScopedFault unreadable({"stat", target.win_path("New Text Document.txt"), sys::ERROR_ACCESS_DENIED, -1});
    auto made = create_shell_new_item(target.win(), entry);
    ASSERT_FALSE(made);
    EXPECT_EQ(made.error().code, sys::ERROR_ACCESS_DENIED);
  }
  {
    // Another failure of the creation ends it.
    sys::ScopedFault refused({"create", target.win(), sys::ERROR_ACCESS_DENIED, -1});
    EXPECT_EQ(create_shell_new_item(target.win(), entry).error().code, sys::ERROR_ACCESS_DENIED);
  }
  EXPECT_EQ(::access(target.host_path("New Text Document (2).txt").c_str(), F_OK), 0);
  EXPECT_NE(::access(target.host_path("New Text Document (3).txt").c_str(), F_OK), 0);
}

TEST_F(ShellNewTest, RunsCommandsWithArgumentVectors) {
  test::TempDir target;
  std::string tool = home_.write("tool dir/tool", "#!/bin/sh\nprintf '%s|' \"$@\" > \"$(dirname \"$0\")/args\"\n");
  ::chmod(tool.c_str(), 0755);
  ShellNewEntry entry{".doc", "Doc", "New Doc",
                      ShellNewCommand{"\"" + home_.win_path("tool dir\\tool") + "\" /new \"%1\" $(id) %1"}};
  std::string args_file = home_.host_path("tool dir/args");
  // The path stays one argument whatever quotes or blanks it holds (a volume
  // mounted under such a name).
  std::string odd = target.host_path("q\" -evil \"x %1");
  ::mkdir(odd.c_str(), 0755);
  sys::set_drives_for_testing({{'C', "/", "", ""}, {'D', odd, "", ""}});
  for (auto [folder, host_folder] : {std::pair{target.win(), target.host()}, std::pair{std::string("D:\\"), odd}}) {
    SCOPED_TRACE(host_folder);
    ::unlink(args_file.c_str());
    auto made = create_shell_new_item(folder, entry);
    ASSERT_TRUE(made) << made.error().message();
    ASSERT_TRUE(test::wait_until([&] { return !test::read_file(args_file).empty(); }));
    std::string host = host_folder + "/New Doc.doc";
    EXPECT_EQ(test::read_file(args_file), "/new|" + host + "|$(id)|" + host + "|");
    EXPECT_EQ(test::read_file(host), "");
  }
  sys::set_drives_for_testing({});

  // A program that isn't there: the error, and the empty file stays.
  entry.kind = ShellNewCommand{"rundll32.exe appwiz.cpl,NewLinkHere %1"};
  entry.extension = ".lnk";
  auto failed = create_shell_new_item(target.win(), entry);
  EXPECT_EQ(failed.error().code, sys::ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(test::read_file(target.host_path("New Doc.lnk")), "");
}


// The desktop's templates: the user's Templates folder (user-dirs.dirs, as
// xdg-user-dir reads it) and the data folders' templates with their desktop
// entries.
TEST_F(ShellNewTest, TheDesktopsTemplatesFollowTheRegisteredTypes) {
  text(".txt", "", "txtfile");
  raw(".txt\\ShellNew", "NullFile", sys::REG_SZ, {});
  text("txtfile", "FriendlyTypeName", "Text Document");
  std::string templates = home_.host() + "/My Templates";
  config_.write("user-dirs.dirs", "# made by a test\nXDG_TEMPLATES_DIR=\"$HOME/My Templates\"\n");
  home_.write("My Templates/Letter.odt", "letter bytes");
  home_.write("My Templates/Notes", "notes");
  home_.write("My Templates/.hidden", "x");
  home_.write("My Templates/folder/Inner.txt", "x");
  home_.write("My Templates/text document.md", "same label as a registered type");
  // A desktop entry that names its template file; a second one with the
  // label of the user's template is left out, as is one pointing nowhere.
  home_.write(".local/share/templates/.source/TextFile.txt", "text template");
  home_.write(".local/share/templates/text.desktop",
              "[Desktop Entry]\nType=Link\nName=Plain Text...\nName[de]=Einfacher Text...\nURL=.source/TextFile.txt\n");
  home_.write("system/templates/letter.desktop",
              "[Desktop Entry]\nType=Link\nName=Letter\nURL=" + home_.host() + "/.local/share/templates/.source/TextFile.txt\n");
  home_.write("system/templates/gone.desktop", "[Desktop Entry]\nType=Link\nName=Gone\nURL=.source/missing.txt\n");

  std::string answer = test::run_command("xdg-user-dir TEMPLATES 2>&1");
  EXPECT_EQ(answer, templates + "\n");

  auto entries = build_shell_new_entries();
  std::vector<std::string> labels;
  for (const auto& e : entries) labels.push_back(e.label);
  EXPECT_EQ(labels, (std::vector<std::string>{"Text Document", "Letter", "Notes", "Plain Text..."}));
  ASSERT_EQ(entries.size(), 4u);
  EXPECT_EQ(entries[1], (ShellNewEntry{".odt", "Letter", "Letter",
                                       ShellNewFileName{*sys::to_windows(templates + "/Letter.odt")}}));
  EXPECT_EQ(entries[2].item_name + entries[2].extension, "Notes");
  EXPECT_EQ(entries[3].item_name + entries[3].extension, "Plain Text.txt");

  // Making one copies the template under a free name.
  test::TempDir target;
  auto first = create_shell_new_item(target.win(), entries[1]);
  ASSERT_TRUE(first) << first.error().message();
  EXPECT_EQ(*first, target.win_path("Letter.odt"));
  auto second = create_shell_new_item(target.win(), entries[1]);
  ASSERT_TRUE(second);
  EXPECT_EQ(*second, target.win_path("Letter (2).odt"));
  EXPECT_EQ(test::read_file(target.host_path("Letter (2).odt")), "letter bytes");
  auto text_item = create_shell_new_item(target.win(), entries[3]);
  ASSERT_TRUE(text_item);
  EXPECT_EQ(test::read_file(target.host_path("Plain Text.txt")), "text template");
}

}  // namespace
}  // namespace orv::shell
