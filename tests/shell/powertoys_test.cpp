/*
 * Checks how the companion tool's folder, its files and its enabled modules are looked up. A
 * fixture builds two installations in a temp folder and points the environment at them, so each
 * test changes only one variable or file and asks again. Nothing is kept between the questions: an
 * answer follows the environment and the files as they are at that moment.
 */
#include "shell/powertoys.h"

#include <gtest/gtest.h>

#include "support/desktop_session.h"
#include "support/temp_dir.h"
#include "sys/registry.h"

namespace orv::shell {
namespace {

// A user and a machine installation of the companion tool in a temp folder,
// with the standard variables pointing at them.
class PowerToysTest : public ::testing::Test {
 protected:
  // Both installations have PowerToys.exe, but only the user's has the Peek program.
  void SetUp() override {
    dir_.write("local/PowerToys/PowerToys.exe");
    dir_.write("local/PowerToys/WinUI3Apps/PowerToys.Peek.UI.exe");
    dir_.write("programs/PowerToys/PowerToys.exe");
  }
  void settings(const std::string& json) { dir_.write("local/Microsoft/PowerToys/settings.json", json); }

  // Declared first because the initializers of local_ and programs_ call it; it is also destroyed
  // last.
  test::TempDir dir_;
  test::ScopedEnv off_{"ORVANEL_POWERTOYS", std::nullopt};
  test::ScopedEnv pt_dir_{"ORVANEL_POWERTOYS_DIR", std::nullopt};
  test::ScopedEnv pt_settings_{"ORVANEL_POWERTOYS_SETTINGS", std::nullopt};
  test::ScopedEnv local_{"LOCALAPPDATA", dir_.win_path("local")};
  test::ScopedEnv programs_{"ProgramFiles", dir_.win_path("programs")};
};

TEST_F(PowerToysTest, FindsTheInstallationInOrder) {
  EXPECT_EQ(find_powertoys(), dir_.win_path("local\\PowerToys"));  // the user's installation wins
  EXPECT_EQ(powertoys_file("WinUI3Apps\\PowerToys.Peek.UI.exe"),
            dir_.win_path("local\\PowerToys\\WinUI3Apps\\PowerToys.Peek.UI.exe"));
  // The installation is found, but a file it lacks gives no path.
  EXPECT_EQ(powertoys_file("WinUI3Apps\\PowerToys.RegistryPreview.exe"), std::nullopt);

  // A folder without PowerToys.exe is skipped.
  ::unlink(dir_.host_path("local/PowerToys/PowerToys.exe").c_str());
  EXPECT_EQ(find_powertoys(), dir_.win_path("programs\\PowerToys"));

  // The word that switches the tool off is matched in any case.
  for (const char* v : {"OFF", "Off", "off"}) {
    test::ScopedEnv off("ORVANEL_POWERTOYS", std::string(v));
    EXPECT_EQ(find_powertoys(), std::nullopt) << v;
  }
  // Other words for no, and an empty value, leave it on.
  for (const char* v : {"0", "false", "no", ""}) {
    test::ScopedEnv off("ORVANEL_POWERTOYS", std::string(v));
    EXPECT_TRUE(find_powertoys()) << v;
  }
  {
    // The named folder is the only place looked at, even when missing.
    test::ScopedEnv named("ORVANEL_POWERTOYS_DIR", dir_.win_path("nowhere"));
    EXPECT_EQ(find_powertoys(), std::nullopt);
  }
  // A host path is accepted and comes back in Windows form. The named folder needs no
  // PowerToys.exe directly in it.
  test::ScopedEnv host_form("ORVANEL_POWERTOYS_DIR", dir_.host_path("local"));
  EXPECT_EQ(find_powertoys(), dir_.win_path("local"));
}

TEST_F(PowerToysTest, ReadsWhichModulesAreEnabled) {
  EXPECT_EQ(powertoys_settings_dir(), dir_.win_path("local\\Microsoft\\PowerToys"));
  EXPECT_FALSE(powertoys_module_enabled("Peek"));  // no settings file yet
  // Repeated byte order marks and blanks around the object are tolerated. Only a JSON true enables
  // a module, not the string "true" or the number 1.
  settings(
      "\xEF\xBB\xBF\xEF\xBB\xBF {\"enabled\": {\"Peek\": true, \"NewPlus\": false, \"RegistryPreview\": \"true\","
      " \"Other\": 1}} \n");
  EXPECT_TRUE(powertoys_module_enabled("Peek"));
  EXPECT_FALSE(powertoys_module_enabled("peek"));
  EXPECT_FALSE(powertoys_module_enabled("NewPlus"));
  EXPECT_FALSE(powertoys_module_enabled("RegistryPreview"));
  EXPECT_FALSE(powertoys_module_enabled("Other"));

  // Text after the object, a list in place of the map, a cut-off file and a byte that isn't UTF-8
  // each void the whole file, even where Peek is true.
  for (const char* bad : {"{\"enabled\": {\"Peek\": true}} x", "{\"enabled\": [true]}", "{\"enabled\": {\"Peek\": tr",
                          "{\"enabled\": {\"Peek\": true, \"n\": \"\xFF\"}}"}) {
    settings(bad);
    EXPECT_FALSE(powertoys_module_enabled("Peek")) << bad;
  }
  settings("{\"enabled\": {\"Peek\": true}}");
  {
    test::ScopedEnv off("ORVANEL_POWERTOYS", std::string("off"));
    EXPECT_FALSE(powertoys_module_enabled("Peek"));
  }
  // The named folder doesn't exist, so its path is still reported but no module is enabled.
  test::ScopedEnv elsewhere("ORVANEL_POWERTOYS_SETTINGS", dir_.win_path("elsewhere"));
  EXPECT_EQ(powertoys_settings_dir(), dir_.win_path("elsewhere"));
  EXPECT_FALSE(powertoys_module_enabled("Peek"));
}

}  // namespace
}  // namespace orv::shell
