#include "shell/takeover.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "support/desktop_session.h"
#include "i18n/translate.h"
#include "support/temp_dir.h"
#include "support/remote_servers.h"
#include "sys/desktop_apps.h"
#include "sys/desktop_entry.h"
#include "sys/faults.h"
#include "sys/registry.h"
#include "sys/test_hooks.h"

namespace orv::shell {
namespace {

constexpr const char* kRoot = "Software\\OrvanelTest";
constexpr const char* kDir = "Software\\OrvanelTest\\Classes\\Directory\\shell";
constexpr const char* kDrive = "Software\\OrvanelTest\\Classes\\Drive\\shell";
constexpr const char* kFolder = "Software\\OrvanelTest\\Classes\\Folder\\shell";
constexpr const char* kWinE =
    "Software\\OrvanelTest\\Classes\\CLSID\\{52205fd8-5dfb-447d-801a-d0b52f2e83e1}\\shell\\opennewwindow";

class TakeoverTest : public ::testing::Test {
 protected:
  // The registry lives in the config folder; the desktop file and
  // mimeapps.list in the private desktop.
  test::XdgSandbox xdg_;
  test::ScopedEnv root_{"ORVANEL_REGISTRY", kRoot};
  const std::string program_ = "C:\\Apps\\Orvanel\\orvanel";
};

std::optional<std::string> text(const std::string& key, const char* value = "") { return read_user_text(key, value); }

TEST_F(TakeoverTest, WritesExactlyTheValuesUnderTheRootTheEnvironmentNames) {
  ASSERT_EQ(registry_root(), kRoot);
  ASSERT_FALSE(folders_open_here(kRoot));
  ASSERT_EQ(set_folder_takeover(true, program_), std::nullopt);
  EXPECT_TRUE(folders_open_here(kRoot));

  const std::string with_item = "\"C:\\Apps\\Orvanel\\orvanel\" --open-window \"%1\"";
  for (const char* s : {kDir, kDrive}) {
    SCOPED_TRACE(s);
    EXPECT_EQ(text(s), "Orvanel");
    EXPECT_EQ(text(std::string(s) + "\\Orvanel"), "Open in Orvanel");
    EXPECT_EQ(text(std::string(s) + "\\Orvanel\\command"), with_item);
    EXPECT_EQ(text(s, "OrvanelPrevious"), std::nullopt);
  }
  EXPECT_EQ(text(std::string(kWinE) + "\\command"), "\"C:\\Apps\\Orvanel\\orvanel\" --open-window");
  EXPECT_EQ(text(std::string(kWinE) + "\\command", "DelegateExecute"), "");
  // The usual case: nobody claims Folder\shell, so it is left alone.
  EXPECT_FALSE(sys::reg_open_key(sys::RegHive::CurrentUser, kFolder));
  // The values are REG_SZ with one terminating NUL.
  auto v = sys::reg_query_value(*sys::reg_open_key(sys::RegHive::CurrentUser, kDir), "");
  EXPECT_EQ(v->type, sys::REG_SZ);
  EXPECT_EQ(v->data.size(), 2u * (7 + 1));
  // Nothing was written under the default root.
  EXPECT_FALSE(sys::reg_open_key(sys::RegHive::CurrentUser, "Software\\Classes"));

  // Giving back removes it all, and leaves an empty Folder\shell key behind.
  give_back_folders();
  EXPECT_FALSE(folders_open_here(kRoot));
  for (const char* s : {kDir, kDrive}) {
    EXPECT_EQ(text(s), std::nullopt);
    EXPECT_FALSE(sys::reg_open_key(sys::RegHive::CurrentUser, std::string(s) + "\\Orvanel"));
  }
  EXPECT_FALSE(sys::reg_open_key(sys::RegHive::CurrentUser, kWinE));
  EXPECT_TRUE(sys::reg_open_key(sys::RegHive::CurrentUser, kFolder));
}

TEST_F(TakeoverTest, KeepsAndRestoresTheVerbsOfOtherPrograms) {
  ASSERT_TRUE(write_user_text(kDir, "", "openwith"));
  ASSERT_TRUE(write_user_text(kFolder, "", "explore2"));
  EXPECT_TRUE(folder_shell_claimed(kRoot));
  ASSERT_TRUE(take_over_folders(kRoot, program_));
  // Taking over twice keeps the first saved verb.
  ASSERT_TRUE(take_over_folders(kRoot, program_));
  EXPECT_EQ(text(kDir, "OrvanelPrevious"), "openwith");
  EXPECT_EQ(text(kFolder, "OrvanelPrevious"), "explore2");
  EXPECT_EQ(text(kFolder), "Orvanel");
  EXPECT_TRUE(folders_open_here(kRoot));

  // Another program claims Folder\shell after the takeover.
  ASSERT_TRUE(write_user_text(kFolder, "", "thirdparty"));
  EXPECT_FALSE(folders_open_here(kRoot));
  // Turning it on again asks nothing of a state already in force only.
  ASSERT_EQ(set_folder_takeover(true, program_), std::nullopt);
  EXPECT_TRUE(folders_open_here(kRoot));
  EXPECT_EQ(text(kFolder, "OrvanelPrevious"), "thirdparty");

  // Another program became the default of Directory\shell meanwhile: giving
  // back leaves its verb, still removes ours and the saved one.
  ASSERT_TRUE(write_user_text(kDir, "", "newer"));
  remove_folder_takeover(kRoot);
  EXPECT_EQ(text(kDir), "newer");
  EXPECT_EQ(text(kDir, "OrvanelPrevious"), std::nullopt);
  EXPECT_EQ(text(kFolder), "thirdparty");
  EXPECT_EQ(text(kDrive), std::nullopt);
}

TEST_F(TakeoverTest, ReturnsTheFirstErrorAndReadsOnlyShortTexts) {
  sys::ScopedFault fault({"reg_write", "HKEY_CURRENT_USER\\" + std::string(kDrive), sys::ERROR_ACCESS_DENIED, -1});
  auto r = take_over_folders(kRoot, program_);
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error().code, sys::ERROR_ACCESS_DENIED);
  EXPECT_EQ(set_folder_takeover(true, program_), "Access is denied.");
  // What was written before the failure stays.
  EXPECT_EQ(text(kDir), "Orvanel");

  // A value of more than 2048 bytes reads as missing; an odd byte is dropped.
  auto k = sys::reg_create_key(sys::RegHive::CurrentUser, "Software\\X");
  std::vector<uint8_t> big(2050, 'a');
  ASSERT_TRUE(sys::reg_set_value(*k, "big", sys::REG_SZ, big));
  EXPECT_EQ(text("Software\\X", "big"), std::nullopt);
  std::vector<uint8_t> odd = {'h', 0, 'i', 0, 0, 0, 'x'};
  ASSERT_TRUE(sys::reg_set_value(*k, "odd", sys::REG_BINARY, odd));
  EXPECT_EQ(text("Software\\X", "odd"), "hi");
}

TEST_F(TakeoverTest, TheVerbKeepsTheLanguageOfTheMomentAndFailedDeletionsAreLogged) {
  i18n::set_language("qps");
  ASSERT_TRUE(take_over_folders(kRoot, program_));
  i18n::set_language("en");
  std::string pseudo = text(std::string(kDir) + "\\Orvanel").value();
  EXPECT_NE(pseudo, "Open in Orvanel");
  EXPECT_EQ(text(std::string(kDrive) + "\\Orvanel"), pseudo);
  ASSERT_TRUE(take_over_folders(kRoot, program_));
  EXPECT_EQ(text(std::string(kDir) + "\\Orvanel"), "Open in Orvanel");

  // A key that can't be deleted is reported on stderr; the rest goes on.
  sys::ScopedFault fault({"reg_write", "HKEY_CURRENT_USER\\" + std::string(kDir) + "\\Orvanel", sys::ERROR_ACCESS_DENIED, 1});
  ::testing::internal::CaptureStderr();
  remove_folder_takeover(kRoot);
  std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(err, "couldn't delete HKCU\\" + std::string(kDir) + "\\Orvanel: Access is denied.\n");
  EXPECT_FALSE(folders_open_here(kRoot));
  EXPECT_EQ(text(kDrive), std::nullopt);
}

// What the desktop's own tool answers as the default application of folders.
std::string xdg_mime_default() {
  std::string out = test::run_command("xdg-mime query default inode/directory 2>/dev/null");
  while (!out.empty() && (out.back() == '\n' || out.back() == ' ')) out.pop_back();
  return out;
}

TEST_F(TakeoverTest, TheDesktopOpensFoldersWithThisProgramUntilTheyAreGivenBack) {
  // The file manager the user had, and other lines of the user's list.
  xdg_.write("data/applications/files.desktop",
             "[Desktop Entry]\nType=Application\nName=Files\nExec=/bin/true %U\nMimeType=inode/directory;\n");
  std::string list = xdg_.write("config/mimeapps.list",
                                "# mine\n[Default Applications]\ntext/plain=editor.desktop;\n"
                                "inode/directory=files.desktop;\n\n[Added Associations]\ntext/plain=other.desktop;\n");
  ASSERT_EQ(xdg_mime_default(), "files.desktop");

  // (xdg-mime takes the first word of the Exec line for the program, so this
  // path has no blank; the one below checks quoting with our own reading.)
  std::string program = xdg_.write("bin/orvanel", "#!/bin/sh\n");
  ASSERT_EQ(::chmod(program.c_str(), 0755), 0);
  ASSERT_TRUE(take_over_folders(kRoot, program));
  EXPECT_TRUE(folders_open_here(kRoot));
  EXPECT_EQ(xdg_mime_default(), "orvanel.desktop");
  std::string file = xdg_.data_home() + "/applications/orvanel.desktop";
  EXPECT_EQ(test::run_command("desktop-file-validate '" + file + "' 2>&1"), "");
  auto apps = sys::apps_for_mime_types({"inode/directory", {}, {}});
  ASSERT_TRUE(apps.default_app);
  EXPECT_EQ(apps.default_app->id, "orvanel.desktop");
  auto argv = sys::exec_argument_vectors(apps.default_app->exec, {}, {"/home/a folder"});
  ASSERT_TRUE(argv);
  EXPECT_EQ(*argv, (std::vector<std::vector<std::string>>{{program, "--open-window", "/home/a folder"}}));
  // A program path with a blank, a quote and a percent sign stays one argument.
  auto entry = sys::KeyFile::parse(desktop_file_text("/opt/my apps/it's \"100%\" orvanel"));
  argv = sys::exec_argument_vectors(*entry.string("Desktop Entry", "Exec"), {}, {"/x"});
  ASSERT_TRUE(argv);
  EXPECT_EQ(*argv, (std::vector<std::vector<std::string>>{{"/opt/my apps/it's \"100%\" orvanel", "--open-window", "/x"}}));

  // Taken over twice, the first default is still the one given back; the
  // rest of the user's list stays as it was.
  ASSERT_TRUE(take_over_folders(kRoot, program));
  remove_folder_takeover(kRoot);
  EXPECT_FALSE(folders_open_here(kRoot));
  EXPECT_EQ(xdg_mime_default(), "files.desktop");
  EXPECT_FALSE(std::ifstream(file).good());
  EXPECT_EQ(test::read_file(list),
            "# mine\n[Default Applications]\ntext/plain=editor.desktop;\ninode/directory=files.desktop;\n\n"
            "[Added Associations]\ntext/plain=other.desktop;\n");
}

TEST_F(TakeoverTest, GivingBackLeavesADefaultChosenSinceAndRemovesOnlyOwnLines) {
  std::string program = "/usr/bin/orvanel";
  // No default before: giving back removes the line again.
  ASSERT_TRUE(take_over_folders(kRoot, program));
  EXPECT_EQ(xdg_mime_default(), "orvanel.desktop");
  remove_folder_takeover(kRoot);
  EXPECT_EQ(xdg_mime_default(), "");
  EXPECT_EQ(sys::user_default_entry("inode/directory"), std::nullopt);

  // Another program became the default meanwhile: it keeps it.
  ASSERT_TRUE(take_over_folders(kRoot, program));
  ASSERT_TRUE(sys::set_user_default_entry("inode/directory", "other-files.desktop;"));
  remove_folder_takeover(kRoot);
  EXPECT_EQ(sys::user_default_entry("inode/directory"), "other-files.desktop;");
  EXPECT_EQ(text("Software\\OrvanelTest\\Orvanel\\DesktopFolders", "PreviousDefault"), std::nullopt);
}

// A desktop with a list of its own reads it before mimeapps.list: the line
// goes there, and the takeover is in force only while the desktop's answer
// (read from the files as xdg-mime reads them) is this program.
TEST_F(TakeoverTest, TheLineGoesWhereTheDesktopLooksFirst) {
  test::ScopedEnv desktop("XDG_CURRENT_DESKTOP", "XFCE");
  xdg_.write("data/applications/files.desktop",
             "[Desktop Entry]\nType=Application\nName=Files\nExec=/bin/true %U\nMimeType=inode/directory;\n");
  const std::string own = xdg_.write("config/xfce-mimeapps.list", "[Default Applications]\ninode/directory=files.desktop;\n");
  const std::string plain = "[Default Applications]\ntext/plain=editor.desktop;\n";
  const std::string general = xdg_.write("config/mimeapps.list", plain);
  ASSERT_EQ(sys::desktop_default_app_id("inode/directory"), "files.desktop");
  std::string program = xdg_.write("bin/orvanel", "#!/bin/sh\n");
  ASSERT_EQ(::chmod(program.c_str(), 0755), 0);

  ASSERT_EQ(set_folder_takeover(true, program), std::nullopt);
  EXPECT_EQ(test::read_file(own), "[Default Applications]\ninode/directory=orvanel.desktop;\n");
  EXPECT_EQ(test::read_file(general), plain);
  EXPECT_EQ(sys::desktop_default_app_id("inode/directory"), "orvanel.desktop");
  EXPECT_TRUE(folders_open_here(kRoot));

  // Another file manager takes folders back in the desktop's list: not in force.
  xdg_.write("config/xfce-mimeapps.list", "[Default Applications]\ninode/directory=files.desktop;\n");
  EXPECT_FALSE(folders_open_here(kRoot));
  ASSERT_EQ(set_folder_takeover(true, program), std::nullopt);
  EXPECT_TRUE(folders_open_here(kRoot));
  // Given back, the desktop's list names what it named before.
  remove_folder_takeover(kRoot);
  EXPECT_EQ(test::read_file(own), "[Default Applications]\ninode/directory=files.desktop;\n");
  EXPECT_EQ(sys::desktop_default_app_id("inode/directory"), "files.desktop");

  // The first of the current desktops whose list is there; none: mimeapps.list.
  test::ScopedEnv two("XDG_CURRENT_DESKTOP", "ubuntu:GNOME");
  EXPECT_EQ(sys::user_mimeapps_list(), general);
  const std::string gnome = xdg_.write("config/gnome-mimeapps.list", "");
  EXPECT_EQ(sys::user_mimeapps_list(), gnome);
}

// The default application as xdg-mime's generic lookup finds it, case by case
// from the files alone: the lists in order (a desktop's own first in each
// folder), only the first entry of a line and only when it is installed, the
// line as it is written; then the data folders' caches; then the desktop file
// that lists the type with the highest initial preference.
TEST(DesktopDefault, AnswersAsXdgMimeReadsTheFiles) {
  auto app = [](const std::string& name, const std::string& more = "") {
    return "[Desktop Entry]\nType=Application\nName=" + name + "\nExec=/bin/true %f\n" + more;
  };
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, std::string>> files;  // below the sandbox
    std::optional<std::string> answer;
  } cases[] = {
      {"the user's list before the data folder's",
       {{"config/mimeapps.list", "[Default Applications]\ninode/directory=a.desktop;b.desktop;\n"},
        {"data/applications/mimeapps.list", "[Default Applications]\ninode/directory=b.desktop;\n"}},
       "a.desktop"},
      {"the desktop's own list first",
       {{"config/mimeapps.list", "[Default Applications]\ninode/directory=a.desktop;\n"},
        {"config/x-cinnamon-mimeapps.list", "[Default Applications]\ninode/directory=b.desktop;\n"}},
       "b.desktop"},
      {"a first entry not installed: the next list, not the next entry",
       {{"config/mimeapps.list", "[Default Applications]\ninode/directory=gone.desktop;a.desktop;\n"},
        {"etc/mimeapps.list", "[Default Applications]\ninode/directory=b.desktop;\n"}},
       "b.desktop"},
      {"a line with blanks or in another group is not read",
       {{"config/mimeapps.list",
         "[Added Associations]\ninode/directory=a.desktop;\n[Default Applications]\ninode/directory = a.desktop;\n"},
        {"system/applications/mimeapps.list", "[Default Applications]\ninode/directory=b.desktop\n"}},
       "b.desktop"},
      {"the caches, installed or not",
       {{"system/applications/mimeinfo.cache", "[MIME Cache]\ninode/directory=cached.desktop;a.desktop;\n"}},
       "cached.desktop"},
      {"the highest initial preference",
       {{"data/applications/c.desktop", app("C", "MimeType=inode/directory;\nInitialPreference=5\n")},
        {"data/applications/d.desktop", app("D", "MimeType=inode/directory;\nInitialPreference=9\n")}},
       "d.desktop"},
      {"nothing names it", {}, std::nullopt},
  };
  for (const Case& c : cases) {
    test::XdgSandbox xdg;
    test::ScopedEnv desktop("XDG_CURRENT_DESKTOP", "X-Cinnamon");
    test::ScopedEnv menu("XDG_MENU_PREFIX", std::nullopt);
    xdg.write("data/applications/a.desktop", app("A"));
    xdg.write("data/applications/b.desktop", app("B"));
    for (const auto& [rel, text] : c.files) xdg.write(rel, text);
    EXPECT_EQ(sys::desktop_default_app_id("inode/directory"), c.answer) << c.what;
  }
}

TEST(RegistryRoot, DefaultsToSoftware) {
  {
    test::ScopedEnv unset("ORVANEL_REGISTRY", std::nullopt);
    EXPECT_EQ(registry_root(), "Software");
  }
  test::ScopedEnv bad("ORVANEL_REGISTRY", std::string("Soft\xFF"));
  EXPECT_EQ(registry_root(), "Software");
}

}  // namespace
}  // namespace orv::shell

namespace orv::shell {
namespace {

TEST(InstalledCopy, OnlyAnUninstallerBesideTheProgramMakesACopyInstalled) {
  test::TempDir dir;
  dir.write("installed/orvanel", "x");
  dir.write("installed/unins000.exe", "");
  dir.write("portable/orvanel", "x");
  dir.write("portable/sub/unins000.exe", "");
  dir.write("other/unins001.exe", "");
  dir.mkdir("folder/unins000.exe");
  struct Case {
    std::string program;
    bool installed;
  };
  const std::vector<Case> cases = {
      {dir.host_path("installed/orvanel"), true},
      {dir.host_path("portable/orvanel"), false},
      {dir.host_path("other/orvanel"), false},
      // Anything of that name counts, as the installer leaves it.
      {dir.host_path("folder/orvanel"), true},
      {"orvanel", false},
      {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(is_installed_at(c.program), c.installed) << c.program;
  // The tests' own program has no uninstaller beside it.
  EXPECT_FALSE(is_installed());
}

}  // namespace
}  // namespace orv::shell
