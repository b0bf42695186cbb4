/*
 * Writes settings through the store's typed setters, reads them back through the typed getters,
 * and checks the raw JSON in the settings table in between. The fixture gives its tests a database
 * file of their own and a hand-set clock; stored() and put() reach the table past the setters and
 * getters. Getters answer in two layers: the store's own result outside, and inside it an optional
 * that is empty for a missing row or JSON that doesn't fit.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include <sqlite3.h>

#include "store/settings.h"
#include "store/test_hooks.h"
#include "test_util.h"

namespace orv::store {
namespace {

using test::scalar;

// s comes after file because its initialiser reads file.store. g_test_now is shared by the whole
// program, so the constructor sets it back to 1000 after a test has moved it.
struct SettingsTest : ::testing::Test {
  SettingsTest() : clock(&test::test_clock) { test::g_test_now = 1000; }
  ScopedClock clock;
  test::StoreFile file;
  Store s = file.store;
  std::string stored(const std::string& key) {
    return scalar(s, "SELECT value FROM settings WHERE key = '" + key + "'");
  }
  // Plants JSON as it stands and replaces a row already there under the key. Key and text are
  // pasted unescaped, so neither may hold a single quote.
  void put(const std::string& key, const std::string& json) {
    test::exec(s, "INSERT OR REPLACE INTO settings VALUES ('" + key + "', '" + json + "', 1, 1)");
  }
};

TEST_F(SettingsTest, FirstWriteSetsBothTimesLaterWritesKeepCreation) {
  ASSERT_TRUE(store_set_setting_bool(s, "tips.show", true));
  // The columns are joined without a separator: true, 1000 and 1000 give true10001000. After the
  // clock moves to 2000, only the value and the last time change.
  EXPECT_EQ(scalar(s, "SELECT value || created_at || updated_at FROM settings"), "true10001000");
  test::g_test_now = 2000;
  ASSERT_TRUE(store_set_setting_bool(s, "tips.show", false));
  EXPECT_EQ(scalar(s, "SELECT value || created_at || updated_at FROM settings"), "false10002000");
  EXPECT_EQ(store_get_setting_bool(s, "tips.show").value(), false);
  EXPECT_EQ(store_get_setting_bool(s, "never.written").value(), std::nullopt);
  EXPECT_EQ(store_get_setting_bool(s, "TIPS.SHOW").value(), std::nullopt);  // keys are compared exactly
}

// The written form counts, not just the value: 3.0 and 3e2 are whole numbers but written as
// floats, so the i64 reader gives nothing, while the f32 reader takes every number in the table.
// 18446744073709551615 is beyond int64_t and reads as the nearest float, 2 to the power 64.
TEST_F(SettingsTest, WhatEachReaderAccepts) {
  struct Case {
    const char* json;
    std::optional<bool> b;
    std::optional<uint64_t> u;
    std::optional<int64_t> i;
    std::optional<float> f;
    std::optional<std::string> text;
  };
  const Case cases[] = {
      {"true", true, {}, {}, {}, {}},
      {"3", {}, 3, 3, 3.0f, {}},
      {"3.0", {}, {}, {}, 3.0f, {}},
      {"-3", {}, {}, -3, -3.0f, {}},
      {"3e2", {}, {}, {}, 300.0f, {}},
      {"18446744073709551615", {}, UINT64_MAX, {}, 18446744073709551615.0f, {}},
      {"18446744073709551616", {}, {}, {}, 18446744073709551616.0f, {}},
      {"-9223372036854775808", {}, {}, INT64_MIN, -9223372036854775808.0f, {}},
      {"null", {}, {}, {}, {}, {}},
      {"\"true\"", {}, {}, {}, {}, "true"},
      {"[1]", {}, {}, {}, {}, {}},
  };
  for (const auto& c : cases) {
    put("k", c.json);
    EXPECT_EQ(store_get_setting_bool(s, "k").value(), c.b) << c.json;
    EXPECT_EQ(store_get_setting_i64(s, "k").value(), c.i) << c.json;
    EXPECT_EQ(store_get_setting_f32(s, "k").value(), c.f) << c.json;
    EXPECT_EQ(store_get_setting_text(s, "k").value(), c.text) << c.json;
  }
}

TEST_F(SettingsTest, WrittenForms) {
  ASSERT_TRUE(store_set_setting_u64(s, "theme.mode", UINT64_MAX));
  EXPECT_EQ(stored("theme.mode"), "18446744073709551615");
  ASSERT_TRUE(store_set_setting_i64(s, "updates.last", -42));
  EXPECT_EQ(stored("updates.last"), "-42");
  ASSERT_TRUE(store_set_setting_f32(s, "tree.width", 0.1f));
  EXPECT_EQ(stored("tree.width"), "0.1");  // the float's shortest digits, not its double's
  EXPECT_EQ(store_get_setting_f32(s, "tree.width").value(), 0.1f);
  // JSON has no infinity or NaN. The write still succeeds, stores null, and reads back as no
  // value.
  for (float bad : {std::numeric_limits<float>::infinity(), std::nanf("")}) {
    ASSERT_TRUE(store_set_setting_f32(s, "viewer.width", bad));
    EXPECT_EQ(stored("viewer.width"), "null");
    EXPECT_EQ(store_get_setting_f32(s, "viewer.width").value(), std::nullopt);
  }
  const std::string tricky = "say \"hi\" \\ C:\\tmp\n\xC3\xA9";
  ASSERT_TRUE(store_set_setting_text(s, "hide.always", tricky));
  EXPECT_EQ(stored("hide.always"), "\"say \\\"hi\\\" \\\\ C:\\\\tmp\\n\xC3\xA9\"");
  EXPECT_EQ(store_get_setting_text(s, "hide.always").value(), tricky);
  // The byte 0xFF occurs in no UTF-8 text, so serialising fails. rfind with position 0 checks that
  // the error begins with the given words.
  auto not_utf8_text = store_set_setting_text(s, "hide.always", "\xff");
  ASSERT_FALSE(not_utf8_text);
  EXPECT_EQ(not_utf8_text.error().text().rfind("settings serialize", 0), 0u) << not_utf8_text.error().text();
  EXPECT_EQ(store_get_setting_text(s, "hide.always").value(), tricky);  // the failed write changed nothing
  ASSERT_TRUE(store_set_setting_text(s, "updates.from", ""));
  EXPECT_EQ(store_get_setting_text(s, "updates.from").value(), "");

  ASSERT_TRUE(store_set_setting_strings(s, "filter.recent", {}));
  EXPECT_EQ(stored("filter.recent"), "[]");
  EXPECT_EQ(store_get_setting_strings(s, "filter.recent").value(), std::vector<std::string>{});
  ASSERT_TRUE(store_set_setting_strings(s, "filter.recent", {"*.jpg", "a,b"}));
  EXPECT_EQ(stored("filter.recent"), "[\"*.jpg\",\"a,b\"]");
  // One element that isn't a string makes the entire list unreadable; "a" isn't returned alone.
  put("ftp.recent", "[\"a\",1]");
  EXPECT_EQ(store_get_setting_strings(s, "ftp.recent").value(), std::nullopt);

  ASSERT_TRUE(store_set_setting_value(s, "zip.level", nlohmann::json{{"a", {1, 2}}}));
  EXPECT_EQ(stored("zip.level"), "{\"a\":[1,2]}");
  // The extra parentheses keep the commas inside the braces from splitting the macro's arguments.
  EXPECT_EQ(store_get_setting_value(s, "zip.level").value(), (nlohmann::json{{"a", {1, 2}}}));
  auto not_utf8 = store_set_setting_value(s, "zip.level", nlohmann::json("\xff"));
  ASSERT_FALSE(not_utf8);
  EXPECT_EQ(not_utf8.error().text().rfind("settings serialize", 0), 0u) << not_utf8.error().text();
  EXPECT_EQ(stored("zip.level"), "{\"a\":[1,2]}");  // a failed write leaves the value
}

// Kinds are stored by name in exact case, so "TarGz" reads back and "targz" doesn't.
TEST_F(SettingsTest, ArchiveKindAndSession) {
  ASSERT_TRUE(store_set_setting_archive_kind(s, "archive.format", core::ArchiveKind::TarGz));
  EXPECT_EQ(stored("archive.format"), "\"TarGz\"");
  EXPECT_EQ(store_get_setting_archive_kind(s, "archive.format").value(), core::ArchiveKind::TarGz);
  put("archive.format", "\"targz\"");
  EXPECT_EQ(store_get_setting_archive_kind(s, "archive.format").value(), std::nullopt);

  // A session read has three good answers: no row gives an empty outer optional, a stored null
  // gives an outer optional that holds an empty one, and a stored session gives both filled.
  EXPECT_EQ(store_get_setting_session(s, "window.default").value(), std::nullopt);
  ASSERT_TRUE(store_set_setting_session(s, "window.default", std::nullopt));
  EXPECT_EQ(stored("window.default"), "null");
  auto none = store_get_setting_session(s, "window.default").value();
  ASSERT_TRUE(none);  // present, and none
  EXPECT_EQ(*none, std::nullopt);
  records::Session session;
  session.displays.push_back({{{"C:\\Data", true, std::nullopt}}, 0});
  session.split = 0.5f;
  ASSERT_TRUE(store_set_setting_session(s, "window.default", session));
  EXPECT_EQ(store_get_setting_session(s, "window.default").value(), std::optional(std::optional(session)));
}

TEST_F(SettingsTest, RecordsReadBackAndMisfitsReadAsNone) {
  records::Look look;
  look.accent = "#8764b8";
  look.scale = 125;
  ASSERT_TRUE(store_set_setting_look(s, "look", look));
  EXPECT_EQ(store_get_setting_look(s, "look").value(), look);
  ASSERT_TRUE(store_set_setting_rule(s, "filter.select", core::Rule{true, {}}));
  EXPECT_EQ(store_get_setting_rule(s, "filter.select").value(), (core::Rule{true, {}}));
  ASSERT_TRUE(store_set_setting_themes(s, "themes", {records::NamedTheme{"Mine", 2, look}}));
  EXPECT_EQ(store_get_setting_themes(s, "themes").value()->at(0).name, "Mine");
  ASSERT_TRUE(store_set_setting_copy_options(s, "copy.options", records::CopyOptions{}));
  EXPECT_EQ(store_get_setting_copy_options(s, "copy.options").value(), records::CopyOptions{});

  // An array where the record's object belongs is a misfit, not a store error: the read succeeds
  // and holds nothing.
  put("copy.options", "[1,2]");
  EXPECT_EQ(store_get_setting_copy_options(s, "copy.options").value(), std::nullopt);
  put("filter.select", "{\"any\":true,\"clauses\":[]} ");
  EXPECT_TRUE(store_get_setting_rule(s, "filter.select").value());  // white space after the value is fine
  put("filter.select", "{\"any\":\"yes\",\"clauses\":[]}");
  EXPECT_EQ(store_get_setting_rule(s, "filter.select").value(), std::nullopt);
}

// The accent is a number where a Look holds text, so the old row can't be read as one. The save
// keeps its JSON under the old key plus "unreadable" and the clock's time, hence
// look.unreadable.1000, and names that key on stderr.
TEST_F(SettingsTest, AnUnreadableRecordIsKeptAsideBeforeASave) {
  put("look", "{\"accent\":7}");  // written by another build
  records::Look look;
  look.accent = "#000000";
  testing::internal::CaptureStderr();
  ASSERT_TRUE(store_set_setting_look(s, "look", look));
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("look.unreadable.1000"), std::string::npos) << err;
  EXPECT_EQ(stored("look.unreadable.1000"), "{\"accent\":7}");
  EXPECT_EQ(store_get_setting_look(s, "look").value(), look);
}

TEST(Settings, AFailedWriteIsAnErrorAndKeepsTheRow) {
  test::StoreFile f;
  ASSERT_TRUE(store_set_setting_bool(f.store, "tips.show", true));
  // Another connection holds the write lock past the busy time-out.
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(f.host.c_str(), &other), SQLITE_OK);
  // IMMEDIATE takes the write lock at once; a plain BEGIN would put it off until a first write,
  // and the store's own write would go through.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  auto r = store_set_setting_bool(f.store, "tips.show", false);
  // Released before the checks, because a failed ASSERT returns at once and would leave the lock
  // and the connection behind.
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error().code, SQLITE_BUSY);
  EXPECT_EQ(store_get_setting_bool(f.store, "tips.show").value(), true);
  // Capturing starts after the failed write, so only the warning's own line is compared. Its last
  // part is SQLite's text for SQLITE_BUSY.
  testing::internal::CaptureStderr();
  warn_setting_not_saved("tips.show", r.error());
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "orvanel: the setting tips.show couldn't be saved: database is locked\n");
}

}  // namespace
}  // namespace orv::store
