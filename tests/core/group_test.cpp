#include "core/group.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "core/properties.h"
#include "core/unicode.h"

namespace orv::core {
namespace {

int sign(std::strong_ordering o) { return o < 0 ? -1 : o > 0 ? 1 : 0; }

TEST(NaturalOrder, Compare) {
  const std::string forty(40, '9'), thirty_nine(39, '9');
  struct Case {
    std::string a, b;
    int result;
  } cases[] = {
      {"file9", "file10", -1},
      {"File10", "file10", 0},
      {"file007", "file7", 1},
      {"file07", "file007", -1},
      {"a-1", "a1", -1},
      {"abc", "abcd", -1},
      {"", "", 0},
      {"x", "", 1},
      {"", "x", -1},
      {forty, thirty_nine, 1},
      {"a" + thirty_nine + "b", "a" + forty + "a", -1},
      {"x" + forty + "1", "x" + forty + "2", -1},
      {"x0", "x00", -1},
      {"x00", "x0", 1},
      {"x0", "x", 1},
      {"10", "9a", 1},
      {"a10b", "a10c", -1},
      {"a2b10", "a2b9", 1},
      {"ÉCLAIR", "éclair", 0},
      {"éclair", "eclair", 1},      // no accent folding: é (U+00E9) after e
      {"Zebra", "éclair", -1},
      {"ΣΑ", "σα", 0},
      {"straße", "STRASSE", 1},      // one character each: ß is lower than nothing but compared with s
      {"İ", "i", 0},                 // first character of the full lower-case mapping
      {"a\xff", "a\xfe", 1},         // undecodable bytes stay ordered and distinct
      {"٣", "3", 1},                 // digits other than 0-9 are ordinary characters
      {"a_b", "a.b", 1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(sign(natural_cmp(c.a, c.b)), c.result) << c.a << " vs " << c.b;
    EXPECT_EQ(sign(natural_cmp(c.b, c.a)), -c.result) << c.b << " vs " << c.a;
  }
}

TEST(NaturalOrder, SortsAList) {
  std::vector<std::string> names = {"img12.png", "IMG2.png", "img1.png", "img02.png", "Img10.png",
                                    "img1a.png", "readme",  "img.png",  "img001.png"};
  std::stable_sort(names.begin(), names.end(),
                   [](const std::string& a, const std::string& b) { return natural_cmp(a, b) < 0; });
  EXPECT_EQ(names, (std::vector<std::string>{"img.png", "img1.png", "img1a.png", "img001.png", "IMG2.png",
                                             "img02.png", "Img10.png", "img12.png", "readme"}));
}

// The order as the rule states it, over whole decoded texts.
int reference_cmp(std::string_view as, std::string_view bs) {
  const std::u32string a = utf8_to_u32(as), b = utf8_to_u32(bs);
  auto digit = [](char32_t c) { return c >= U'0' && c <= U'9'; };
  size_t i = 0, j = 0;
  while (true) {
    if (j == b.size()) return i == a.size() ? 0 : 1;
    if (i == a.size()) return -1;
    if (!digit(a[i]) || !digit(b[j])) {
      char32_t x = lower_first(a[i++]), y = lower_first(b[j++]);
      if (x != y) return x < y ? -1 : 1;
      continue;
    }
    size_t ie = i, je = j;
    while (ie < a.size() && digit(a[ie])) ++ie;
    while (je < b.size() && digit(b[je])) ++je;
    std::u32string ra = a.substr(i, ie - i), rb = b.substr(j, je - j);
    std::u32string sa = ra.substr(std::min(ra.find_first_not_of(U'0'), ra.size()));
    std::u32string sb = rb.substr(std::min(rb.find_first_not_of(U'0'), rb.size()));
    if (sa.size() != sb.size()) return sa.size() < sb.size() ? -1 : 1;
    if (sa != sb) return sa < sb ? -1 : 1;
    if (ra.size() != rb.size()) return ra.size() < rb.size() ? -1 : 1;
    i = ie, j = je;
  }
}

// Random texts that share long prefixes, split digit runs and characters in
// the middle, and hold bytes that are not UTF-8.
TEST(NaturalOrder, MatchesTheRuleOnRandomTexts) {
  const std::string_view pieces[] = {"0", "00", "1", "9", "12", "a", "A", "é", "É", "\xc3", "\xa9",
                                     "ß", "Σ", "-", ".", " ", "😀", "\xff", "Z", "İ"};
  std::mt19937 rng(7);
  auto text = [&] {
    std::string s;
    for (int n = rng() % 7; n > 0; --n) s.append(pieces[rng() % std::size(pieces)]);
    return s;
  };
  for (int round = 0; round < 200000; ++round) {
    std::string prefix = text();
    std::string a = prefix + text(), b = prefix + text();
    ASSERT_EQ(sign(natural_cmp(a, b)), reference_cmp(a, b)) << a << " vs " << b;
  }
}

TEST(Grouping, ByName) {
  struct Case {
    const char* name;
    const char* heading;
    uint32_t order;
  } cases[] = {
      {"zebra", "Q–Z", 3},        {"Apple", "A–H", 1},    {"hat", "A–H", 1},
      {"info", "I–P", 2},         {"P", "I–P", 2},        {"42.txt", "0–9", 0},
      {"Éclair", "Other characters", 4}, {"_x", "Other characters", 4},
      {"", "Other characters", 4},
  };
  for (const auto& c : cases) {
    GroupItem item;
    item.name = c.name;
    EXPECT_EQ(group_heading(GroupBy::Name, item, {2026, 3, 11}), (GroupHeading{c.heading, "", c.order})) << c.name;
  }
}

TEST(Grouping, BySize) {
  struct Case {
    uint64_t size;
    bool dir;
    const char* heading;
    uint32_t order;
  } cases[] = {
      {123456, true, "Folders", 0},
      {0, false, "Empty", 1},
      {1, false, "Under 16 KB", 2},
      {16383, false, "Under 16 KB", 2},
      {16384, false, "16 KB to 1 MB", 3},
      {1048576, false, "1 to 128 MB", 4},
      {134217727, false, "1 to 128 MB", 4},
      {134217728, false, "128 MB to 1 GB", 5},
      {1073741824, false, "1 to 4 GB", 6},
      {4294967295, false, "1 to 4 GB", 6},
      {4294967296, false, "4 GB and over", 7},
  };
  for (const auto& c : cases) {
    GroupItem item;
    item.size = c.size;
    item.is_dir = c.dir;
    EXPECT_EQ(group_heading(GroupBy::Size, item, {2026, 3, 11}), (GroupHeading{c.heading, "", c.order})) << c.size;
  }
}

TEST(Grouping, ByDate) {
  struct Case {
    LocalDate today;
    std::optional<LocalDate> date;
    const char* heading;
    uint32_t order;
  } cases[] = {
      {{2026, 3, 11}, std::nullopt, "No date", 99},
      {{2026, 3, 11}, LocalDate{2026, 3, 12}, "Later than today", 0},
      {{2026, 3, 11}, LocalDate{2027, 1, 1}, "Later than today", 0},
      {{2026, 3, 11}, LocalDate{2026, 3, 11}, "Today", 1},
      {{2026, 3, 11}, LocalDate{2026, 3, 10}, "Yesterday", 2},
      {{2026, 3, 11}, LocalDate{2026, 3, 9}, "Earlier this week", 3},
      {{2026, 3, 11}, LocalDate{2026, 3, 8}, "Last week", 4},
      {{2026, 3, 11}, LocalDate{2026, 3, 2}, "Last week", 4},
      {{2026, 3, 11}, LocalDate{2026, 3, 1}, "Earlier this month", 5},
      {{2026, 3, 11}, LocalDate{2026, 2, 27}, "Last month", 6},
      {{2026, 3, 11}, LocalDate{2026, 1, 5}, "Earlier this year", 7},
      {{2026, 3, 11}, LocalDate{2025, 12, 31}, "Before this year", 8},
      {{2026, 1, 20}, LocalDate{2025, 12, 10}, "Last month", 6},
      {{2026, 1, 20}, LocalDate{2025, 11, 30}, "Before this year", 8},
      // Today a Monday: the Sunday before is yesterday, then last week back to its Monday.
      {{2026, 3, 9}, LocalDate{2026, 3, 8}, "Yesterday", 2},
      {{2026, 3, 9}, LocalDate{2026, 3, 7}, "Last week", 4},
      {{2026, 3, 9}, LocalDate{2026, 3, 2}, "Last week", 4},
      {{2026, 3, 9}, LocalDate{2026, 3, 1}, "Earlier this month", 5},
      // A week that spans the new year.
      {{2026, 1, 1}, LocalDate{2025, 12, 29}, "Earlier this week", 3},
      {{2026, 1, 1}, LocalDate{2025, 12, 22}, "Last week", 4},
      {{2026, 1, 1}, LocalDate{2025, 12, 21}, "Last month", 6},
      {{1970, 1, 1}, LocalDate{1969, 12, 29}, "Earlier this week", 3},
      {{1601, 1, 3}, LocalDate{1601, 1, 1}, "Earlier this week", 3},
  };
  for (const auto& c : cases) {
    GroupItem item;
    item.date = c.date;
    const GroupHeading expected{c.heading, "", c.order};
    EXPECT_EQ(group_heading(GroupBy::Modified, item, c.today), expected) << c.heading;
    EXPECT_EQ(group_heading(GroupBy::Created, item, c.today), expected) << c.heading;
  }
}

TEST(Grouping, OtherColumns) {
  GroupItem file;
  file.type_text = "Text Document";
  file.extension = "JPG";
  file.attributes = "RH";
  file.location = "C:\\a\\sub";
  file.property_text = "Canon EOS";
  file.sort_text = "canon eos";
  GroupItem folder;
  folder.is_dir = true;
  GroupItem bare;
  const LocalDate today{2026, 3, 11};
  struct Case {
    GroupBy by;
    const GroupItem& item;
    GroupHeading heading;
  } cases[] = {
      {GroupBy::Type, file, {"Text Document", "", 1}},
      {GroupBy::Type, folder, {"", "", 0}},
      {GroupBy::Extension, file, {".jpg", "", 1}},
      {GroupBy::Extension, folder, {"Folders", "", 0}},
      {GroupBy::Extension, bare, {"No extension", "", 2}},
      {GroupBy::Attributes, file, {"RH", "", 0}},
      {GroupBy::Attributes, bare, {"No attributes", "", 1}},
      {GroupBy::Location, file, {"C:\\a\\sub", "", 1}},
      {GroupBy::Location, bare, {"This folder", "", 0}},
      {GroupBy::property(2), file, {"Canon EOS", "canon eos", 0}},
      {GroupBy::property(2), bare, {"No value", "", 1}},
  };
  for (const auto& c : cases) EXPECT_EQ(group_heading(c.by, c.item, today), c.heading) << c.heading.heading;
}

TEST(Grouping, Labels) {
  set_custom_fields({CustomFieldSlot{"a", "Mine", MetaKind::Text}});
  struct Case {
    GroupBy by;
    const char* label;
  } cases[] = {
      {GroupBy::Name, "Name"},           {GroupBy::Type, "Type"},
      {GroupBy::Size, "Size"},           {GroupBy::Modified, "Date modified"},
      {GroupBy::Created, "Date created"}, {GroupBy::Extension, "Extension"},
      {GroupBy::Attributes, "Attributes"}, {GroupBy::Location, "Location"},
      {GroupBy::property(9), "Rating"},  {GroupBy::property(200), "A column"},
      {GroupBy::property(170), "A column"},
  };
  for (const auto& c : cases) EXPECT_EQ(group_by_label(c.by), c.label);
  set_custom_fields({});
  EXPECT_EQ(group_order_label(GroupOrder::ByHeading), "In their own order");
  EXPECT_EQ(group_order_label(GroupOrder::MostFirst), "Most items first");
  EXPECT_EQ(group_order_label(GroupOrder::FewestFirst), "Fewest items first");
}

}  // namespace
}  // namespace orv::core
