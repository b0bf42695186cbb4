/*
 * Covers the folder format: its repair by normalize_folder_format, edits to columns and sorting,
 * number keys for columns, and labels. Property columns share one index range: the cases accept 0
 * and 152, refuse 153, 170 and 199, and treat 200 upwards as slots of the custom-field registry.
 * That registry outlives a test, so the fixture resets it around each one.
 */
#include "core/view.h"

#include <gtest/gtest.h>

#include "core/properties.h"

namespace orv::core {
namespace {

using Specs = std::vector<ColumnSpec>;
// From index 200 on, the property stands for a custom field: P(200) is slot 0, P(202) slot 2.
Column P(uint8_t i) { return Column::property(i); }

// Starts and ends each test with an empty custom-field registry.
class Formats : public ::testing::Test {
 protected:
  // A slot left behind by one test would make P(200) a live column in the next, where
  // NormalizeColumns expects it to be dropped.
  void SetUp() override { set_custom_fields({}); }
  void TearDown() override { set_custom_fields({}); }
  static void live_slots(size_t n) {
    std::vector<std::optional<CustomFieldSlot>> slots;
    for (size_t i = 0; i < n; ++i)
      slots.push_back(CustomFieldSlot{"id" + std::to_string(i), "Field " + std::to_string(i), MetaKind::Text});
    set_custom_fields(slots);
  }
};

TEST_F(Formats, Default) {
  FolderFormat f = default_folder_format();
  EXPECT_EQ(f.view, ViewMode::Details);
  EXPECT_EQ(f.columns, (Specs{{Column::Name, 340}, {Column::Modified, 160}, {Column::Type, 160}, {Column::Size, 100}}));
  EXPECT_EQ(f.sort, (SortSpec{Column::Name, false, FolderPlacement::First, {}}));
  EXPECT_EQ(f.thumb_size, 128u);
  EXPECT_FALSE(f.show_hidden);
  EXPECT_TRUE(f.show_files.empty() && f.hide.empty());
  EXPECT_FALSE(f.group_by);
  EXPECT_EQ(f.group_order, GroupOrder::ByHeading);
  EXPECT_EQ(normalize_folder_format(f), f);
}

TEST_F(Formats, NormalizeColumns) {
  // Name is missing here, and the one put in front does not count towards the limit: the result
  // has 17 columns, 16 of them properties.
  std::vector<ColumnSpec> seventeen;
  for (uint8_t i = 0; i < 17; ++i) seventeen.push_back({P(i), 100});
  Specs sixteen_kept;
  sixteen_kept.push_back({Column::Name, 340});
  for (uint8_t i = 0; i < 16; ++i) sixteen_kept.push_back({P(i), 100});

  // 17 entries again, P(0) twice. The limit is applied before the repeat is dropped: the first 16
  // entries end at P(14), and without the second P(0) 15 properties remain.
  Specs with_repeat{{P(0), 100}, {P(0), 100}};
  for (uint8_t i = 1; i <= 15; ++i) with_repeat.push_back({P(i), 100});
  Specs fifteen_kept{{Column::Name, 340}};
  for (uint8_t i = 0; i <= 14; ++i) fifteen_kept.push_back({P(i), 100});

  // Name comes first, with width 340 if it was missing. Of repeated columns the first one and its
  // width stay, so Size keeps 84 and not 90. Widths under 40 rise to 40, as for Name with 20 and
  // Location with 10.
  struct Case {
    const char* what;
    Specs in, out;
  } cases[] = {
      {"repeats and dead property dropped, Name first and widened",
       {{Column::Size, 84}, {Column::Name, 20}, {Column::Size, 90}, {P(170), 170}},
       {{Column::Name, 40}, {Column::Size, 84}}},
      {"missing Name", {{Column::Type, 100}}, {{Column::Name, 340}, {Column::Type, 100}}},
      {"empty", {}, {{Column::Name, 340}}},
      {"second Name dropped", {{Column::Name, 200}, {Column::Name, 300}}, {{Column::Name, 200}}},
      {"location kept once", {{Column::Location, 10}, {Column::Name, 300}, {Column::Location, 300}},
       {{Column::Name, 300}, {Column::Location, 40}}},
      {"property indexes", {{P(152), 50}, {P(153), 50}, {P(199), 50}, {P(200), 50}, {P(0), 50}},
       {{Column::Name, 340}, {P(152), 50}, {P(0), 50}}},
      {"17 properties keep the first 16", seventeen, sixteen_kept},
      {"a repeat counts towards the 16", with_repeat, fifteen_kept},
  };
  for (const auto& c : cases) {
    FolderFormat f = default_folder_format();
    f.columns = c.in;
    EXPECT_EQ(normalize_folder_format(f).columns, c.out) << c.what;
  }
}

TEST_F(Formats, NormalizeCustomFieldColumns) {
  // The empty slot 1 keeps its place, so c stays at P(202) and does not move up to P(201).
  set_custom_fields({CustomFieldSlot{"a", "A", MetaKind::Text}, std::nullopt,
                     CustomFieldSlot{"c", "C", MetaKind::Number}});
  FolderFormat f = default_folder_format();
  f.columns = {{Column::Name, 300}, {P(200), 80}, {P(201), 80}, {P(202), 80}, {P(203), 80}};
  EXPECT_EQ(normalize_folder_format(f).columns,
            (Specs{{Column::Name, 300}, {P(200), 80}, {P(202), 80}}));
}

TEST_F(Formats, NormalizeThumbsAndSort) {
  struct Case {
    uint32_t in, out;
  } thumbs[] = {{10, 64}, {64, 64}, {200, 200}, {512, 512}, {4000, 512}};
  for (const auto& c : thumbs) {
    FolderFormat f = default_folder_format();
    f.thumb_size = c.in;
    EXPECT_EQ(normalize_folder_format(f).thumb_size, c.out);
  }
  FolderFormat f = default_folder_format();
  // Created is not among the default columns, so the primary sort falls back to Name. Direction,
  // placement and further keys stay as they were, unlike in ToggleColumnFixesTheSort, where the
  // direction is reset.
  f.sort = SortSpec{Column::Created, true, FolderPlacement::Last, {SortKey{Column::Size, true}, std::nullopt}};
  FolderFormat n = normalize_folder_format(f);
  EXPECT_EQ(n.sort, (SortSpec{Column::Name, true, FolderPlacement::Last, {SortKey{Column::Size, true}, std::nullopt}}));
  f.sort.column = Column::Size;
  EXPECT_EQ(normalize_folder_format(f).sort.column, Column::Size);
}

TEST_F(Formats, ToggleColumn) {
  FolderFormat base = default_folder_format();
  // The insertions fit one rule: a column goes in front of the first one with a larger
  // column_order_key, or to the end if there is none. Created (2) lands before Type (3); Extension
  // (5) finds nothing larger among 0, 4 and 1 and is appended. A column switched on gets its
  // kind's default width, 140 for a property.
  struct Case {
    const char* what;
    Specs in;
    Column toggled;
    Specs out;
  } cases[] = {
      {"Created between Modified and Type", base.columns, Column::Created,
       {{Column::Name, 340}, {Column::Modified, 160}, {Column::Created, 160}, {Column::Type, 160}, {Column::Size, 100}}},
      {"Type before a property", {{Column::Name, 340}, {P(3), 140}}, Column::Type,
       {{Column::Name, 340}, {Column::Type, 160}, {P(3), 140}}},
      {"Type before Location", {{Column::Name, 340}, {Column::Location, 220}}, Column::Type,
       {{Column::Name, 340}, {Column::Type, 160}, {Column::Location, 220}}},
      {"Location appended", base.columns, Column::Location,
       {{Column::Name, 340}, {Column::Modified, 160}, {Column::Type, 160}, {Column::Size, 100}, {Column::Location, 220}}},
      {"property appended", {{Column::Name, 340}, {Column::Location, 220}}, P(7),
       {{Column::Name, 340}, {Column::Location, 220}, {P(7), 140}}},
      {"Attributes appended after the built-ins", base.columns, Column::Attributes,
       {{Column::Name, 340}, {Column::Modified, 160}, {Column::Type, 160}, {Column::Size, 100}, {Column::Attributes, 88}}},
      {"Extension in a reordered list", {{Column::Name, 340}, {Column::Size, 84}, {Column::Modified, 160}}, Column::Extension,
       {{Column::Name, 340}, {Column::Size, 84}, {Column::Modified, 160}, {Column::Extension, 88}}},
      {"removed", base.columns, Column::Type, {{Column::Name, 340}, {Column::Modified, 160}, {Column::Size, 100}}},
      {"Name never toggled", base.columns, Column::Name, base.columns},
  };
  for (const auto& c : cases) {
    FolderFormat f = base;
    f.columns = c.in;
    toggle_column(f, c.toggled);
    EXPECT_EQ(f.columns, c.out) << c.what;
  }
}

TEST_F(Formats, ToggleColumnFixesTheSort) {
  FolderFormat f = default_folder_format();
  // Hiding the primary sort column sorts by Name ascending: descending goes from true to false
  // along with the column, while placement and further keys stay.
  f.sort = SortSpec{Column::Size, true, FolderPlacement::Mixed, {SortKey{Column::Modified, true}, std::nullopt}};
  toggle_column(f, Column::Size);
  EXPECT_EQ(f.sort, (SortSpec{Column::Name, false, FolderPlacement::Mixed, {SortKey{Column::Modified, true}, std::nullopt}}));
  toggle_column(f, Column::Modified);  // only a further key: stays
  EXPECT_EQ(f.sort.then[0], (SortKey{Column::Modified, true}));
}

TEST_F(Formats, MoveAndSizeColumns) {
  const Specs base = default_folder_format().columns;
  // A move swaps two columns and shifts nothing in between: Modified by 2 trades places with Size,
  // and Type stays in the middle. A step that would leave the list, touch position 0 or move a
  // column not shown changes nothing.
  struct Case {
    Column column;
    int step;
    Specs out;
  } cases[] = {
      {Column::Modified, -1, base},  // nothing moves into position 0
      {Column::Name, 1, base},
      {Column::Modified, 1, {{Column::Name, 340}, {Column::Type, 160}, {Column::Modified, 160}, {Column::Size, 100}}},
      {Column::Modified, 2, {{Column::Name, 340}, {Column::Size, 100}, {Column::Type, 160}, {Column::Modified, 160}}},
      {Column::Size, 1, base},
      {Column::Size, -2, {{Column::Name, 340}, {Column::Size, 100}, {Column::Type, 160}, {Column::Modified, 160}}},
      {Column::Created, 1, base},
  };
  for (const auto& c : cases) {
    FolderFormat f = default_folder_format();
    move_column(f, c.column, c.step);
    EXPECT_EQ(f.columns, c.out) << static_cast<int>(c.column.kind) << " by " << c.step;
  }
  FolderFormat f = default_folder_format();
  // The second argument is a position in the list. 10 is raised to the minimum of 40; position 4
  // is past the end of four columns and is ignored.
  set_column_width(f, 1, 10);
  set_column_width(f, 2, 333);
  set_column_width(f, 4, 500);
  EXPECT_EQ(f.columns, (Specs{{Column::Name, 340}, {Column::Modified, 40}, {Column::Type, 333}, {Column::Size, 100}}));
}

TEST_F(Formats, PropertyColumnQueries) {
  FolderFormat f = default_folder_format();
  f.columns.push_back({P(9), 140});
  f.columns.push_back({Column::Location, 220});
  f.columns.push_back({P(3), 140});
  // Display order, not numeric order; Location is no property and is left out.
  EXPECT_EQ(property_column_indexes(f), (std::vector<uint8_t>{9, 3}));
  EXPECT_TRUE(has_column(f, P(3)));
  EXPECT_FALSE(has_column(f, P(4)));
  EXPECT_TRUE(has_column(f, Column::Location));
  EXPECT_FALSE(has_column(f, Column::Created));
  EXPECT_TRUE(can_add_property_column(f));
  // Indexes 20 to 33 add 14 to the two properties present, which reaches the limit of 16 that
  // normalization enforces too.
  for (uint8_t i = 20; i < 34; ++i) f.columns.push_back({P(i), 140});
  EXPECT_FALSE(can_add_property_column(f));
}

TEST_F(Formats, SortLevelsAndDirections) {
  // Levels count the filled keys, not the slots: 1 is the primary column, 0 means not sorted by.
  // Size is at level 2 while the slot before it is empty and at 3 once P(4) fills it.
  SortSpec s{Column::Name, false, FolderPlacement::First, {std::nullopt, SortKey{Column::Size, true}}};
  EXPECT_EQ(sort_level_of(s, Column::Name), 1);
  EXPECT_EQ(sort_level_of(s, Column::Size), 2);  // second slot empty
  EXPECT_EQ(sort_level_of(s, Column::Type), 0);
  EXPECT_EQ(sort_direction_of(s, Column::Size), true);
  EXPECT_EQ(sort_direction_of(s, Column::Name), false);
  EXPECT_EQ(sort_direction_of(s, Column::Type), std::nullopt);
  s.then[0] = SortKey{P(4), false};
  EXPECT_EQ(sort_level_of(s, P(4)), 2);
  EXPECT_EQ(sort_level_of(s, P(5)), 0);
  EXPECT_EQ(sort_level_of(s, Column::Size), 3);
}

TEST_F(Formats, SortByColumn) {
  // Sorting by a column drops the further keys and keeps the folder placement. The current primary
  // flips its direction; a new one starts in its own default direction, descending for Size,
  // ascending for Type and P(5). In the last case a further key becomes primary and is not kept
  // twice.
  const SortSpec with_key{Column::Modified, false, FolderPlacement::Last, {SortKey{Column::Size, true}, std::nullopt}};
  struct Case {
    SortSpec in;
    Column column;
    SortSpec out;
  } cases[] = {
      {{Column::Name, false, FolderPlacement::First, {}}, Column::Name, {Column::Name, true, FolderPlacement::First, {}}},
      {{Column::Name, true, FolderPlacement::First, {}}, Column::Name, {Column::Name, false, FolderPlacement::First, {}}},
      {{Column::Name, false, FolderPlacement::Mixed, {}}, Column::Size, {Column::Size, true, FolderPlacement::Mixed, {}}},
      {{Column::Name, true, FolderPlacement::First, {}}, Column::Type, {Column::Type, false, FolderPlacement::First, {}}},
      {{Column::Name, false, FolderPlacement::First, {}}, P(5), {P(5), false, FolderPlacement::First, {}}},
      {with_key, Column::Modified, {Column::Modified, true, FolderPlacement::Last, {}}},
      {with_key, Column::Size, {Column::Size, true, FolderPlacement::Last, {}}},
  };
  for (const auto& c : cases) {
    SortSpec s = c.in;
    sort_by_column(s, c.column);
    EXPECT_EQ(s, c.out);
  }
}

TEST_F(Formats, ToggleSortKey) {
  const SortKey size{Column::Size, true}, type{Column::Type, false};
  // A column already in a slot flips in place, a new one takes the first empty slot, and with both
  // full it replaces the second. Toggling the primary column flips the primary direction instead
  // and leaves the slots alone.
  struct Case {
    std::array<std::optional<SortKey>, 2> then;
    Column column;
    bool primary_descending;
    std::array<std::optional<SortKey>, 2> out;
  } cases[] = {
      {{}, Column::Name, true, {}},
      {{}, Column::Size, false, {size, std::nullopt}},
      {{size, std::nullopt}, Column::Type, false, {size, type}},
      {{std::nullopt, size}, Column::Type, false, {type, size}},
      {{size, type}, Column::Created, false, {size, SortKey{Column::Created, true}}},
      {{size, type}, Column::Size, false, {SortKey{Column::Size, false}, type}},
      {{size, type}, Column::Type, false, {size, SortKey{Column::Type, true}}},
  };
  for (const auto& c : cases) {
    SortSpec s{Column::Name, false, FolderPlacement::First, c.then};
    toggle_sort_key(s, c.column);
    EXPECT_EQ(s.then, c.out);
    EXPECT_EQ(s.descending, c.primary_descending);
    EXPECT_EQ(s.column, Column::Name);
  }
}

TEST_F(Formats, OrderKeys) {
  // The position in this array is the expected key, so the entries must stay in this order.
  // Properties have 100 plus their index.
  const Column all[] = {Column::Name, Column::Modified, Column::Created, Column::Type, Column::Size,
                        Column::Extension, Column::Attributes, Column::Location};
  for (uint32_t k = 0; k < 8; ++k) {
    EXPECT_EQ(column_order_key(all[k]), k);
    EXPECT_EQ(column_from_order_key(k), all[k]);
  }
  // Numbers that name no live column read as Name: 8 and 99 in the gap before the properties, 253
  // for the dead index 153, and 300 while slot 0 is empty. 356 would be index 256, which does not
  // fit a uint8_t; cut to eight bits it would become P(0).
  struct Case {
    uint32_t key;
    Column column;
  } cases[] = {
      {50, Column::Name}, {8, Column::Name}, {99, Column::Name}, {100, P(0)}, {104, P(4)},
      {252, P(152)}, {253, Column::Name}, {260, Column::Name}, {300, Column::Name},
      {356, Column::Name}, {4000000000u, Column::Name},
  };
  for (const auto& c : cases) EXPECT_EQ(column_from_order_key(c.key), c.column) << c.key;
  EXPECT_EQ(column_order_key(P(255)), 355u);

  // One slot makes key 300 readable; 301 asks for slot 1, which does not exist.
  live_slots(1);
  EXPECT_EQ(column_from_order_key(300), P(200));
  EXPECT_EQ(column_from_order_key(301), Column::Name);
}

TEST_F(Formats, Labels) {
  // Index 160 has no property and slot 0 is empty here, so both get the general label.
  struct Case {
    Column column;
    const char* label;
  } cases[] = {
      {Column::Name, "Name"}, {Column::Modified, "Date modified"}, {Column::Type, "Type"},
      {Column::Size, "Size"}, {Column::Created, "Date created"}, {Column::Extension, "Extension"},
      {Column::Attributes, "Attributes"}, {Column::Location, "Location"}, {P(0), "Date taken"},
      {P(152), "BLAKE3"}, {P(160), "Property"}, {P(200), "Property"},
  };
  for (const auto& c : cases) EXPECT_EQ(column_label(c.column), c.label);
  set_custom_fields({CustomFieldSlot{"x1", "Projekt-Nr.", MetaKind::Number}});
  EXPECT_EQ(column_label(P(200)), "Projekt-Nr.");

  const char* modes[] = {"Details", "List", "Small icons", "Large icons", "Tiles", "Thumbnails"};
  // The cast relies on the enum values running from 0 to 5 in the order of the array.
  for (int m = 0; m < 6; ++m) EXPECT_EQ(view_mode_label(static_cast<ViewMode>(m)), modes[m]);
}

}  // namespace
}  // namespace orv::core
