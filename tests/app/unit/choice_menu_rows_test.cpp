// The rows of the choice menus: what each row says, what sits beside it,
// which row is checked, and which source elements make no row.
#include <gtest/gtest.h>

#include "app/base/choice_menu_rows.h"

namespace orv::app {
namespace {

// Holds the visible parts of a menu row as plain values, so a whole menu can be compared in one
// EXPECT_EQ. Expected rows are brace lists filled by position, so the field order matters:
// {"Rename…"} leaves the side text empty and all three flags false.
struct Shown {
  std::string label;
  std::string side;
  bool checked = false;
  bool submenu = false;
  bool danger = false;
  // Compares every member in order, so a field added to the struct joins each comparison in these
  // tests.
  bool operator==(const Shown&) const = default;
};

// GoogleTest finds this printer by argument-dependent lookup, so it has to stay in the namespace
// of Shown. Flags are printed only when set.
void PrintTo(const Shown& s, std::ostream* os) {
  *os << "{" << s.label << " | " << s.side << (s.checked ? " checked" : "") << (s.submenu ? " submenu" : "")
      << (s.danger ? " danger" : "") << "}";
}

std::vector<Shown> shown(const std::vector<ui::MenuRow>& rows) {
  std::vector<Shown> out;
  for (const ui::MenuRow& r : rows)
    out.push_back({r.label.toStdString(), r.shortcut.toStdString(), r.checked, r.submenu, r.danger});
  return out;
}

TEST(ChoiceMenuRows, CustomPropertiesShowLiveFieldsWithTheirKindAndOpenTheirOwnMenu) {
  // The last value marks a deleted field, so "Gone" makes no row and eight fields give seven rows.
  // The unknown kind "colour" and the empty kind both fall back to "Text".
  const std::vector<core::CustomField> fields{
      {"a", "Client", "text", false},  {"b", "Gone", "number", true},   {"c", "Tags", "list", false},
      {"d", "Cost", "number", false},  {"e", "Shot on", "date", false}, {"f", "Stars", "rating", false},
      {"g", "Odd", "colour", false},   {"h", "Blank", "", false},
  };
  const std::vector<Shown> want{
      {"Client", "Text", false, true},
      {"Tags", "A list (with ; between the items)", false, true},
      {"Cost", "A number", false, true},
      {"Shot on", "A date", false, true},
      {"Stars", "A rating (stars)", false, true},
      {"Odd", "Text", false, true},
      {"Blank", "Text", false, true},
  };
  EXPECT_EQ(shown(custom_field_rows(fields)), want);
  // The opener's actions follow the same live fields, row for row.
  const std::vector<core::CustomField> live = live_custom_fields(fields);
  ASSERT_EQ(live.size(), want.size());
  for (size_t i = 0; i < live.size(); ++i) EXPECT_EQ(live[i].name, want[i].label);
  EXPECT_TRUE(custom_field_rows({{"x", "Gone", "text", true}}).empty());
}

TEST(ChoiceMenuRows, ACustomPropertysOwnMenuRenamesOrDeletes) {
  const std::vector<Shown> want{{"Rename…"}, {"Delete…", "", false, false, true}};
  EXPECT_EQ(shown(custom_field_menu_rows()), want);
}

TEST(ChoiceMenuRows, ViewModesCarryTheirKeysAndCheckTheTabsMode) {
  const std::vector<Shown> rows = shown(view_mode_rows(core::ViewMode::LargeIcons));
  const std::vector<Shown> want{
      {"Details", "Ctrl+Shift+1"}, {"List", "Ctrl+Shift+2"},        {"Small icons", "Ctrl+Shift+3"},
      {"Large icons", "Ctrl+Shift+4", true}, {"Tiles", "Ctrl+Shift+5"}, {"Thumbnails", "Ctrl+Shift+6"},
  };
  EXPECT_EQ(rows, want);
  // The first and the last mode cover both ends of the list. Comparing each row's flag with its
  // index also proves that the other rows stay unchecked.
  for (const auto& [mode, checked] : std::vector<std::pair<core::ViewMode, int>>{
           {core::ViewMode::Details, 0}, {core::ViewMode::Thumbnails, 5}}) {
    const std::vector<Shown> r = shown(view_mode_rows(mode));
    for (size_t i = 0; i < r.size(); ++i) EXPECT_EQ(r[i].checked, static_cast<int>(i) == checked) << i;
  }
}

TEST(ChoiceMenuRows, ChoicesCheckTheCurrentPlaceOnly) {
  struct Case {
    int current;
    std::vector<bool> checked;
  };
  // The rows are numbered from 0 to 2, so 3 and -1 lie just outside the list. Both must leave
  // every row unchecked rather than fail.
  for (const Case& c : std::vector<Case>{{0, {true, false, false}}, {2, {false, false, true}},
                                         {3, {false, false, false}}, {-1, {false, false, false}}}) {
    const std::vector<Shown> t =
        shown(translated_choice_rows({"Left to right (right matches left)", "Both ways (newer wins)", "Never"},
                                     c.current));
    ASSERT_EQ(t.size(), 3u);
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(t[i].checked, c.checked[i]) << c.current << " " << i;
    EXPECT_EQ(t[1].label, "Both ways (newer wins)");
  }
}

}  // namespace
}  // namespace orv::app
