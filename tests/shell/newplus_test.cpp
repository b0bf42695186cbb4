/*
 * Checks how a templates folder becomes menu entries: settings are read from JSON text, menu texts
 * and new item names are worked out from template names, and variables in them are filled in. The
 * first tests pass in the time and the variable lookup, so neither the clock nor the real
 * environment matters. The fixture at the end lays out folders on disk, points environment
 * variables at them and checks the finished list.
 */
#include "shell/newplus.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <map>

#include "support/desktop_session.h"
#include "support/temp_dir.h"

namespace orv::shell {
namespace {

// The fields are the templates folder, hide the extension, hide starting digits and replace
// variables, in that order.
const NewPlusSettings kBothHidden{"T", true, true, false};

// The lambda keeps its own copy of the map, so the lookup stays valid after the argument is gone.
VariableLookup env_of(std::map<std::string, std::string> vars) {
  return [vars](std::string_view name) -> std::optional<std::string> {
    auto it = vars.find(std::string(name));
    if (it == vars.end()) return std::nullopt;
    return it->second;
  };
}

TEST(NewPlus, Settings) {
  const std::string def = "C:\\np\\Templates";
  EXPECT_EQ(read_newplus_settings("", def), (NewPlusSettings{def, true, true, false}));
  EXPECT_EQ(read_newplus_settings("{broken", def), (NewPlusSettings{def, true, true, false}));
  // Both byte order marks are skipped. Each key is judged alone: the text for HideStartingDigits
  // leaves that one at its default true, while the other three are taken.
  EXPECT_EQ(read_newplus_settings(
                "\xEF\xBB\xBF\xEF\xBB\xBF{\"properties\":{\"TemplateLocation\":{\"value\":\" D:\\\\My T \"},"
                "\"HideFileExtension\":{\"value\":false},\"HideStartingDigits\":{\"value\":\"no\"},"
                "\"ReplaceVariables\":{\"value\":true}}}",
                def),
            (NewPlusSettings{" D:\\My T ", false, true, true}));  // the folder as written; a text is no bool
  // A folder of blanks only counts as not set.
  EXPECT_EQ(read_newplus_settings("{\"properties\":{\"TemplateLocation\":{\"value\":\"   \"}}}", def).template_folder,
            def);
  // The path must sit in an object under "value"; a bare string is ignored.
  EXPECT_EQ(read_newplus_settings("{\"properties\":{\"TemplateLocation\":\"D:\\\\x\"}}", def).template_folder, def);
}

TEST(NewPlus, MenuTextsAndItemNames) {
  struct Case {
    const char* name;
    bool folder;
    NewPlusSettings settings;
    const char* shown;
    const char* made;
  } cases[] = {
      {"01. Report.docx", false, kBothHidden, "Report", "Report.docx"},
      {"01. Report.docx", false, {"T", true, false, false}, "01. Report", "01. Report.docx"},
      {"01. Report.docx", false, {"T", false, false, false}, "01. Report.docx", "01. Report.docx"},
      {"2024.xlsx", false, kBothHidden, "2024", "2024.xlsx"},  // only digits: kept
      {"10 Project", true, kBothHidden, "Project", "Project"},
      {"1.2 v.tar", true, kBothHidden, "v.tar", "v.tar"},  // a folder's dots are no extension
      {".hidden", false, kBothHidden, "hidden", "hidden"},  // leading dots count as digits
      {"3 .txt", false, kBothHidden, "3 ", "3 .txt"},  // a stem of digits and spaces only stays
  };
  for (const auto& c : cases) {
    // Hiding the extension affects the menu only: 01. Report.docx shows as Report but makes
    // Report.docx.
    EXPECT_EQ(template_display_name(c.name, c.folder, c.settings), c.shown) << c.name;
    EXPECT_EQ(template_item_name(c.name, c.folder, c.settings, "Notes", {}, {}), c.made) << c.name;
  }
}

TEST(NewPlus, Variables) {
  const TemplateTime t{2025, 3, 7, 9, 5, 1};
  // Hiding digits is off, so the date in 2025-03-07 Notes.txt can't be taken for starting digits.
  const NewPlusSettings on{"T", true, false, true};
  auto env = env_of({{"USER", "ann"}, {"BAD", "a:b\\c"}, {"LOOP", "%USER%"}});
  struct Case {
    const char* name;
    const char* want;
  } cases[] = {
      {"$YYYY-$MM-$DD $PARENT_FOLDER_NAME.txt", "2025-03-07 Notes.txt"},
      {"$YY $hh.$mm.$ss", "25 09.05.01"},
      {"$yyyy $mm $MM", "$yyyy 05 03"},  // lower case is no year; $mm is the minute
      {"%NOPE%.txt", "%NOPE%.txt"},
      {"%USER%-%%-100%", "ann-%%-100%"},
      {"%BAD%.txt", "a_b_c.txt"},
      {"%LOOP%", "%USER%"},  // a looked-up text is not scanned again
      {"a*b?c|d<e>f\"g", "a_b_c_d_e_f_g"},
  };
  for (const auto& c : cases) EXPECT_EQ(template_item_name(c.name, false, on, "Notes", t, env), c.want) << c.name;
  // The parent's name is cleaned as well: its colon becomes an underscore.
  EXPECT_EQ(template_item_name("$PARENT_FOLDER_NAME", false, on, "A:B", t, env), "A_B");
  // A parent name holding a later variable gets it replaced too.
  EXPECT_EQ(replace_template_variables("$PARENT_FOLDER_NAME", "x$MM", t, env), "x03");
  EXPECT_EQ(replace_template_variables("$YYYY", "", {812, 1, 1, 0, 0, 0}, env), "0812");
  // Variables stay when replacing is off.
  EXPECT_EQ(template_item_name("$YYYY.txt", false, kBothHidden, "N", t, env), "$YYYY.txt");
}

class NewPlusFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_.write("pt/PowerToys.exe");
    dir_.write("settings/settings.json", R"({"enabled":{"NewPlus":true}})");
    dir_.write("settings/NewPlus/Templates/01. Report.docx");
    dir_.write("settings/NewPlus/Templates/b notes.txt");
    dir_.write("settings/NewPlus/Templates/10 Project/inside.txt");
    // Neither this file nor Desktop.ini is in the list expected below.
    dir_.write("settings/NewPlus/Templates/.gitignore");
    dir_.write("settings/NewPlus/Templates/Desktop.ini");
    ::symlink(dir_.host_path("settings/NewPlus/Templates/10 Project").c_str(),
              dir_.host_path("settings/NewPlus/Templates/Alias").c_str());
  }
  // Must stay declared before pt_ and settings_: members are built in this order, and those two
  // call it for their paths.
  test::TempDir dir_;
  test::ScopedEnv off_{"ORVANEL_POWERTOYS", std::nullopt};
  test::ScopedEnv pt_{"ORVANEL_POWERTOYS_DIR", dir_.win_path("pt")};
  test::ScopedEnv settings_{"ORVANEL_POWERTOYS_SETTINGS", dir_.win_path("settings")};
};

TEST_F(NewPlusFolder, ListsTheTemplatesSorted) {
  auto t = newplus_templates();
  ASSERT_TRUE(t);
  std::string folder = dir_.win_path("settings\\NewPlus\\Templates");
  EXPECT_EQ(t->settings, (NewPlusSettings{folder, true, true, false}));  // no settings file: defaults
  // The order follows file names, not menu texts: 01. Report.docx comes before 10 Project, though
  // Project sorts before Report.
  std::vector<NewPlusTemplate> want = {
      {"Report", folder + "\\01. Report.docx", false},
      {"Project", folder + "\\10 Project", true},
      {"Alias", folder + "\\Alias", false},  // a link counts as a file
      {"b notes", folder + "\\b notes.txt", false},
  };
  EXPECT_EQ(t->templates, want);
}

TEST_F(NewPlusFolder, NothingWithoutTheModuleOrTheFolder) {
  // A named templates folder that is missing: no templates (the JSON needs its backslashes escaped).
  std::string folder = dir_.win_path("nowhere"), escaped;
  for (char c : folder) escaped += c == '\\' ? std::string("\\\\") : std::string(1, c);
  dir_.write("settings/NewPlus/settings.json", R"({"properties":{"TemplateLocation":{"value":")" + escaped + R"("}}})");
  EXPECT_EQ(newplus_templates(), std::nullopt);

  // With empty module settings the folder falls back to the default, which exists and holds
  // templates, so the nullopt below comes from the module being switched off.
  dir_.write("settings/NewPlus/settings.json", "");
  dir_.write("settings/settings.json", R"({"enabled":{"NewPlus":false}})");
  EXPECT_EQ(newplus_templates(), std::nullopt);
}

}  // namespace
}  // namespace orv::shell
