/*
 * Tests the fixed table of file properties and the registry of custom fields. A custom field sits
 * in a numbered slot, and slot n is the column Column::property(200 + n), so positions matter as
 * much as contents. Each call of set_custom_fields replaces the whole registry, which the tests
 * share; they fill it, then look fields up by slot, by column or as the list of live ones.
 */
#include "core/properties.h"

#include <gtest/gtest.h>

#include <set>
#include <thread>

namespace orv::core {
namespace {

class Properties : public ::testing::Test {
 protected:
  // Emptied before and after each test, since fields left in the registry would show up in the
  // next one.
  void SetUp() override { set_custom_fields({}); }
  void TearDown() override { set_custom_fields({}); }
};

TEST_F(Properties, TableRows) {
  struct Case {
    // The position in the table is the property's number, so a row inserted in the middle would
    // shift those after it and fail here.
    uint8_t index;
    const char* key;
    const char* label;
    const char* category;
  } cases[] = {
      {0, "System.Photo.DateTaken", "Date taken", "Camera"},
      {18, "orvek:stem", "Name without extension", "Name and path"},
      {25, "orvek:short-name", "Short name (8.3)", "Name and path"},
      {49, "System.Image.ColorSpace", "Colour representation", "Pictures"},
      {99, "System.Capacity", "Total size", "Drives"},
      {107, "orvek:links", "Hard links", "Security and storage"},
      {121, "orvek:coordinates", "Coordinates", "Camera"},
      {140, "orvek:files-total", "Files, all levels", "Size and dates"},
      {152, "orvek:blake3", "BLAKE3", "Checksums"},
  };
  for (const auto& c : cases) {
    const PropertyDef& p = PROPERTIES[c.index];
    EXPECT_EQ(p.key, c.key);
    EXPECT_EQ(p.label, c.label);
    EXPECT_EQ(p.category, c.category);
  }
  // Keys are unique, every category is a known one but Programs (the other platform's resource fields,
  // offered by no list here), and 34 rows are the program's own.
  std::set<std::string_view> keys;
  int own = 0;
  const auto cats = property_categories();
  for (const PropertyDef& p : PROPERTIES) {
    EXPECT_TRUE(keys.insert(p.key).second) << p.key;
    // Comparing the two answers checks both directions: a Programs row has to be absent from the
    // list, any other row present.
    EXPECT_EQ(std::find(cats.begin(), cats.end(), p.category) != cats.end(), p.category != "Programs") << p.key;
    own += is_own_property(p);
  }
  EXPECT_EQ(own, 34);
  EXPECT_EQ(property_row(152), &PROPERTIES[152]);
  EXPECT_EQ(property_row(153), nullptr);
}

TEST_F(Properties, Categories) {
  struct Case {
    uint8_t index;
    const char* category;
    // A property can be in several categories: row 65 is in both Pictures and Camera. The category
    // text is matched with its letter case, so "general" finds nothing.
    bool in;
  } cases[] = {
      {9, "General", true},       {9, "Camera", true},    {9, "Music and video", true},
      {9, "Documents", false},    {9, "general", false},  {4, "Documents", true},
      {65, "Pictures", true},     {65, "Camera", true},   {38, "Camera", true},
      {38, "Documents", true},    {38, "Pictures", false},   {15, "Documents", true}, {14, "Music and video", false},
      {13, "Music and video", true},
  };
  for (const auto& c : cases) EXPECT_EQ(property_in_category(PROPERTIES[c.index], c.category), c.in)
      << int(c.index) << " " << c.category;
}

TEST_F(Properties, OwnProperties) {
  EXPECT_TRUE(is_own_property(PROPERTIES[151]));
  EXPECT_FALSE(is_own_property(PROPERTIES[0]));
  set_custom_fields({CustomFieldSlot{"orvek:x", "Odd id", MetaKind::Text}});
  const MetaField* f = custom_field_in_slot(0);
  ASSERT_NE(f, nullptr);
  // "custom:" is put before the id, so an id that itself starts with "orvek:" isn't taken for one
  // of the program's own.
  EXPECT_EQ(f->key, "custom:orvek:x");
  EXPECT_FALSE(is_own_property(*f));
}

TEST_F(Properties, Registry) {
  // The flag on Beta leaves its slot without a field but doesn't close the gap: column 201 gives
  // null, and Gamma stays in slot 2, column 202.
  const std::vector<CustomField> stored = {
      {"a", "Alpha", "number", false}, {"b", "Beta", "text", true}, {"c", "Gamma", "weird", false}};
  set_custom_fields(custom_field_slots(stored));
  EXPECT_EQ(custom_field_columns(), (std::vector<Column>{Column::property(200), Column::property(202)}));
  EXPECT_EQ(custom_field_for_column(Column::property(201)), nullptr);
  EXPECT_EQ(custom_field_for_column(Column::property(203)), nullptr);
  EXPECT_EQ(custom_field_for_column(Column::property(152)), nullptr);
  EXPECT_EQ(custom_field_for_column(Column::Name), nullptr);

  const MetaField* a = custom_field_for_column(Column::property(200));
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(*a, (MetaField{"Alpha", "custom:a", MetaKind::Number, kMetaAnyFile, true}));
  const MetaField* c = custom_field_for_column(Column::property(202));
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->kind, MetaKind::Text);  // an unknown kind reads as text

  auto live = live_custom_fields();
  ASSERT_EQ(live.size(), 2u);
  EXPECT_EQ(live[0], a);
  EXPECT_EQ(live[1], c);
}

TEST_F(Properties, KindsOfStoredFields) {
  struct Case {
    const char* kind;
    // The text has to match exactly; "Number" falls back to Text just as an unknown word does.
    MetaKind meta;
  } cases[] = {{"text", MetaKind::Text},     {"list", MetaKind::List}, {"number", MetaKind::Number},
               {"rating", MetaKind::Rating}, {"date", MetaKind::Date}, {"Number", MetaKind::Text},
               {"", MetaKind::Text}};
  for (const auto& c : cases) EXPECT_EQ(custom_field_kind(c.kind), c.meta) << c.kind;
}

// Only the first 55 slots are listed as columns, 200 to 254, though a field in the slot after them
// can still be found by its column.
TEST_F(Properties, MenusOfferFiftyFiveSlots) {
  std::vector<std::optional<CustomFieldSlot>> slots;
  for (int i = 0; i < 60; ++i) slots.push_back(CustomFieldSlot{std::to_string(i), "F", MetaKind::Text});
  set_custom_fields(slots);
  auto cols = custom_field_columns();
  ASSERT_EQ(cols.size(), 55u);
  EXPECT_EQ(cols.front(), Column::property(200));
  EXPECT_EQ(cols.back(), Column::property(254));
  EXPECT_NE(custom_field_for_column(Column::property(255)), nullptr);  // slot 55 is addressable
}

// A pointer to a definition stays valid, with its old contents, after the registry is replaced,
// here twice, so a caller may keep one across a change.
TEST_F(Properties, DefinitionsOutliveReplacement) {
  set_custom_fields({CustomFieldSlot{"a", "Alpha", MetaKind::Date}});
  const MetaField* before = live_custom_fields().at(0);
  set_custom_fields({CustomFieldSlot{"z", "Zeta", MetaKind::Text}});
  set_custom_fields({});
  EXPECT_EQ(before->label, "Alpha");
  EXPECT_EQ(before->key, "custom:a");
  EXPECT_EQ(before->kind, MetaKind::Date);
  EXPECT_TRUE(live_custom_fields().empty());
}

TEST_F(Properties, ReadersDuringReplacement) {
  std::atomic<bool> stop = false;
  std::thread writer([&] {
    // The empty second slot keeps "c" in slot 2, column 202, in every round, so a reader finds
    // either that field or, before the first replacement, null.
    for (int i = 0; i < 300; ++i)
      set_custom_fields({CustomFieldSlot{"a", "A" + std::to_string(i), MetaKind::Text}, std::nullopt,
                         CustomFieldSlot{"c", "C", MetaKind::List}});
    stop = true;
  });
  while (!stop) {
    for (const MetaField* f : live_custom_fields()) ASSERT_FALSE(f->label.empty());
    if (const MetaField* f = custom_field_for_column(Column::property(202))) {
      ASSERT_EQ(f->key, "custom:c");
    }
  }
  writer.join();
}

}  // namespace
}  // namespace orv::core
