#include "core/meta.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "core/properties.h"
#include "sys/systime.h"

namespace orv::core {

// The time zone's conversions are the platform's; these tests use them.
using sys::local_from_utc;
using sys::utc_from_local;

namespace {

LocalDateTime fixed_local(int64_t) { return {2026, 11, 1, 14, 30}; }
std::optional<int64_t> fixed_utc(const LocalDateTime& t) {
  return t.hour == 2 ? std::nullopt : std::optional<int64_t>(1000 * t.minute + 60000 * t.hour);
}

TEST(MetaValues, Text) {
  struct Case {
    MetaKind kind;
    MetaValue value;
    const char* text;
  } cases[] = {
      {MetaKind::Text, MetaEmpty{}, ""},
      {MetaKind::Text, MetaText{"Hello"}, "Hello"},
      {MetaKind::List, MetaList{{"a", "b c", "d"}}, "a; b c; d"},
      {MetaKind::List, MetaList{}, ""},
      {MetaKind::Number, MetaNumber{4294967295u}, "4294967295"},
      {MetaKind::Number, MetaNumber{12345}, "12345"},
      {MetaKind::Rating, MetaNumber{0}, "0"},
      {MetaKind::Rating, MetaNumber{1}, "1"},
      {MetaKind::Rating, MetaNumber{12}, "1"},
      {MetaKind::Rating, MetaNumber{13}, "2"},
      {MetaKind::Rating, MetaNumber{37}, "2"},
      {MetaKind::Rating, MetaNumber{38}, "3"},
      {MetaKind::Rating, MetaNumber{62}, "3"},
      {MetaKind::Rating, MetaNumber{63}, "4"},
      {MetaKind::Rating, MetaNumber{87}, "4"},
      {MetaKind::Rating, MetaNumber{88}, "5"},
      {MetaKind::Rating, MetaNumber{99}, "5"},
      {MetaKind::Rating, MetaNumber{1000}, "5"},
      {MetaKind::Date, MetaDate{123}, "2026-11-01 14:30"},
  };
  for (const auto& c : cases) EXPECT_EQ(meta_value_text(c.kind, c.value, fixed_local), c.text);
}

constexpr const char* kRating = "A rating is 0 to 5 stars";

TEST(MetaValues, Parse) {
  using R = std::expected<MetaValue, std::string>;
  auto err = [](std::string m) { return R(std::unexpected(std::move(m))); };
  struct Case {
    MetaKind kind;
    std::string text;
    R result;
  } cases[] = {
      {MetaKind::Text, "  hi there \u00a0", MetaText{"hi there"}},
      {MetaKind::Text, " \t ", MetaEmpty{}},
      {MetaKind::List, " a ; ;b;", MetaList{{"a", "b"}}},
      {MetaKind::List, ";;", MetaEmpty{}},
      {MetaKind::List, "one", MetaList{{"one"}}},
      {MetaKind::Number, "4294967295", MetaNumber{4294967295u}},
      {MetaKind::Number, "+7", MetaNumber{7}},
      {MetaKind::Number, "007", MetaNumber{7}},
      {MetaKind::Number, "", MetaEmpty{}},
      {MetaKind::Number, "4294967296", err("“4294967296” isn't a whole number")},
      {MetaKind::Number, " 12a ", err("“12a” isn't a whole number")},
      {MetaKind::Number, "-1", err("“-1” isn't a whole number")},
      {MetaKind::Number, "+", err("“+” isn't a whole number")},
      {MetaKind::Number, "1 000", err("“1 000” isn't a whole number")},
      {MetaKind::Rating, "3", MetaNumber{50}},
      {MetaKind::Rating, "1", MetaNumber{1}},
      {MetaKind::Rating, "2", MetaNumber{25}},
      {MetaKind::Rating, "4", MetaNumber{75}},
      {MetaKind::Rating, "+5", MetaNumber{99}},
      {MetaKind::Rating, "0", MetaEmpty{}},
      {MetaKind::Rating, "   ", MetaEmpty{}},
      {MetaKind::Rating, "6", err(kRating)},
      {MetaKind::Rating, "256", err(kRating)},
      {MetaKind::Rating, "2.5", err(kRating)},
      {MetaKind::Rating, "-1", err(kRating)},
      {MetaKind::Rating, "+", err(kRating)},
      {MetaKind::Date, "2026-11-01 14:30", MetaDate{14 * 60000 + 30 * 1000}},
      {MetaKind::Date, "2026-11-01 02:30", err("That time doesn't exist here")},
      {MetaKind::Date, "2026-02-30", err("2026-02-30 isn't a date")},
      {MetaKind::Date, "tomorrow", err("Type a date like 2026-11-01 14:30")},
  };
  for (const auto& c : cases) EXPECT_EQ(parse_meta_value(c.kind, c.text, fixed_utc), c.result) << c.text;
}

// A local time skipped by the switch to daylight-saving time, in a real time zone.
TEST(MetaValues, DateInDaylightSavingGap) {
  const char* old = getenv("TZ");
  std::string saved = old ? old : "";
  setenv("TZ", "EST5EDT,M3.2.0,M11.1.0", 1);  // 2026-03-08 02:00 -> 03:00
  tzset();
  auto gap = parse_meta_value(MetaKind::Date, "2026-03-08 02:30", utc_from_local);
  auto before = parse_meta_value(MetaKind::Date, "2026-03-08 01:59", utc_from_local);
  auto after = parse_meta_value(MetaKind::Date, "2026-03-08 03:00", utc_from_local);
  std::string shown = after ? meta_value_text(MetaKind::Date, *after, local_from_utc) : "";
  if (old) setenv("TZ", saved.c_str(), 1); else unsetenv("TZ");
  tzset();
  EXPECT_EQ(gap, (std::expected<MetaValue, std::string>(std::unexpected("That time doesn't exist here"))));
  EXPECT_EQ(before, (std::expected<MetaValue, std::string>(MetaDate{1772953140000})));
  EXPECT_EQ(after, (std::expected<MetaValue, std::string>(MetaDate{1772953200000})));
  EXPECT_EQ(shown, "2026-03-08 03:00");
}

TEST(MetaValues, Common) {
  struct Case {
    std::vector<MetaValue> values;
    std::optional<MetaValue> common;
  } cases[] = {
      {{}, std::nullopt},
      {{MetaText{"x"}, MetaText{"x"}}, MetaText{"x"}},
      {{MetaText{"x"}, MetaEmpty{}}, std::nullopt},
      {{MetaEmpty{}, MetaEmpty{}, MetaEmpty{}}, MetaEmpty{}},
      {{MetaList{{"a", "b"}}, MetaList{{"b", "a"}}}, std::nullopt},
      {{MetaList{{"a", "b"}}, MetaList{{"a", "b"}}}, MetaList{{"a", "b"}}},
      {{MetaList{{"a"}}, MetaList{{"a", "b"}}}, std::nullopt},
      {{MetaNumber{5}, MetaNumber{5}}, MetaNumber{5}},
      {{MetaNumber{5}, MetaDate{5}}, std::nullopt},
      {{MetaDate{-1}}, MetaDate{-1}},
      {{MetaText{"É"}, MetaText{"E\xcc\x81"}}, std::nullopt},  // byte for byte
      {{MetaText{"x"}, MetaText{"x"}, MetaText{"y"}}, std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(common_meta_value(c.values), c.common);
}

TEST(MetaFields, Lookup) {
  set_custom_fields({CustomFieldSlot{"k1", "Project", MetaKind::Text}, std::nullopt});
  const auto& builtins = builtin_meta_fields();
  EXPECT_EQ(builtins[0], (MetaField{"Title", "System.Title", MetaKind::Text, kMetaAnyFile, false}));
  EXPECT_EQ(builtins[6], (MetaField{"Date taken", "System.Photo.DateTaken", MetaKind::Date, kMetaPictures, false}));
  EXPECT_EQ(builtins[12], (MetaField{"Track", "System.Music.TrackNumber", MetaKind::Number, kMetaMusic, false}));
  struct Case {
    const char* key;
    const char* label;  // nullptr: none
  } cases[] = {
      {"System.Title", "Title"},   {"system.title", nullptr},   {"System.Rating", "Rating"},
      {"System.Keywords", "Tags"}, {"System.Music.Artist", "Artist"},
      {"custom:k1", "Project"},    {"custom:K1", nullptr},       {"custom:", nullptr},
      {"", nullptr},
  };
  for (const auto& c : cases) {
    const MetaField* f = meta_field_for_key(c.key);
    if (c.label == nullptr) {
      EXPECT_EQ(f, nullptr) << c.key;
    } else {
      ASSERT_NE(f, nullptr) << c.key;
      EXPECT_EQ(f->label, c.label);
    }
  }
  // A field deleted later is gone from the lookup.
  set_custom_fields(custom_field_slots(std::vector<CustomField>{{"k1", "Project", "text", true}}));
  EXPECT_EQ(meta_field_for_key("custom:k1"), nullptr);
  set_custom_fields({});
}

}  // namespace
}  // namespace orv::core
