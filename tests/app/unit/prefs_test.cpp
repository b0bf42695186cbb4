// Preferences through the cache and settings through the UI thread's store,
// on a real database file read back with the sqlite3 CLI.
#include <gtest/gtest.h>

#include <cmath>
#include <concepts>
#include <cstdio>
#include <set>
#include <type_traits>

#include "app/base/prefs.h"
#include "app/base/settings.h"
#include "jobs/remote_items.h"
#include "store/settings.h"
#include "store/store.h"
#include "support/temp_dir.h"

namespace orv::app {
namespace {

// Runs the statement through the sqlite3 command line and returns what it prints, without trailing
// newlines. An empty value and no row both come back as "". The statement sits in double quotes
// for the shell, so SQL text goes in single quotes and a double quote inside it needs a backslash.
// The timeout lets it wait up to 5 seconds for a lock, as the store under test has the same file
// open.
std::string sqlite(const std::string& db, const std::string& sql) {
  std::string out;
  FILE* p = ::popen(("sqlite3 -cmd '.timeout 5000' '" + db + "' \"" + sql + "\"").c_str(), "r");
  char buf[512];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  ::pclose(p);
  while (!out.empty() && out.back() == '\n') out.pop_back();
  return out;
}

// A setting is read and written through its constant alone, in its own form.
template <class Key>
concept Readable = requires(const Key& key) { pref(key); };
// Holds when set_pref accepts this pair of types, so the asserts below can check that a call does
// not build.
template <class Key, class Value>
concept WritableAs = requires(const Key& key, Value value) { set_pref(key, value); };

// db_ is made from dir_, so dir_ must stay declared before it.
class Prefs : public testing::Test {
 protected:
  void SetUp() override { open(); }
  // Also called in the middle of a test to stand for a restart. The store is set before the
  // preferences are reloaded, since the reload reads from it.
  void open() {
    auto s = store::open_store(db_);
    ASSERT_TRUE(s);
    store::set_ui_store(*s);
    reload_preferences();
  }
  // Writes straight to the store, past the cache: pref() shows the value only after
  // reload_preferences(). The text is parsed as JSON, so "9" stores a number and "null" a JSON
  // null.
  void put(const char* key, const char* json) { ASSERT_TRUE(store::store_set_setting_value(store::ui_store(), key, nlohmann::json::parse(json))); }
  test::TempDir dir_;
  std::string db_ = dir_.host_path("orvanel.db");
};

TEST_F(Prefs, DefaultsWithNothingStored) {
  EXPECT_TRUE(pref(kStartupRestore));
  EXPECT_FALSE(pref(kExplorerReplace));
  EXPECT_EQ(pref(kFtpConnections), 3u);
  EXPECT_EQ(pref(kHideAlways), "");
  // One more than the default of 3 connections.
  EXPECT_EQ(jobs::transfer_limit(), 4u);
  EXPECT_FALSE(cached_pref_value("no.such.key"));
  EXPECT_EQ(preferences().size(), 32u);
}

TEST_F(Prefs, AWriteIsStoredAndReadsBackAfterARestart) {
  set_pref(kStartupRestore, false);
  set_pref(kZipLevel, 3);
  EXPECT_FALSE(pref(kStartupRestore));
  EXPECT_EQ(sqlite(db_, "select value from settings where key = 'startup.restore'"), "false");
  EXPECT_EQ(sqlite(db_, "select value from settings where key = 'zip.level'"), "3");
  // An empty store takes the place of the first before open() runs again, so the values below come
  // from a new open of the same file.
  store::set_ui_store(store::Store{});
  open();
  EXPECT_FALSE(pref(kStartupRestore));
  EXPECT_EQ(pref(kZipLevel), 3u);
  // A key that is no preference can't be written (see SettingsAreTheirConstants).
  static_assert(!WritableAs<std::string_view, int>);
  EXPECT_EQ(sqlite(db_, "select count(*) from settings where key = 'not.a.pref'"), "0");
}

TEST_F(Prefs, AStoredValueOfTheWrongTypeReadsAsTheDefault) {
  // The C++ and shell escapes come off in turn, which leaves the JSON string "text" in the value
  // column of a yes/no key.
  sqlite(db_, "insert into settings (key, value, created_at, updated_at) values ('startup.restore', '\\\"text\\\"', 0, 0)");
  put("zip.level", "true");
  put("rename.select", "-1");
  put("keys.backspace", "2.5");
  put("hide.always", "null");
  put("tips.show", "1");
  reload_preferences();
  EXPECT_TRUE(pref(kStartupRestore));
  EXPECT_EQ(pref(kZipLevel), 2u);
  EXPECT_EQ(pref(kRenameSelect), 0u);
  EXPECT_EQ(pref(kKeysBackspace), 0u);
  // The cache hands out the stored null as it is; the typed read below turns it into the default.
  EXPECT_EQ(cached_pref_value(kHideAlways.key), nlohmann::json(nullptr));  // kept: not a yes/no
  EXPECT_EQ(pref(kHideAlways), "");
  EXPECT_TRUE(pref(kTipsShow));
}

TEST_F(Prefs, ServerConnectionsBecomeTheTransferLimit) {
  // The limit is the stored choice plus one, at most 8: 0 gives 1, 2 gives 3, and 9 would give 10
  // but stops at 8.
  for (auto [stored, limit] : {std::pair{"9", 8u}, {"0", 1u}, {"2", 3u}}) {
    put("ftp.connections", stored);
    reload_preferences();
    EXPECT_EQ(jobs::transfer_limit(), limit) << stored;
  }
}

TEST_F(Prefs, SearchAndPageTitles) {
  size_t bars = 0, all = 0;
  for (const PrefDef& p : preferences()) {
    // Each match adds one. The search ignores case and the blanks around the words, and one of
    // blanks alone matches every row.
    bars += pref_matches_search(p, "  BARS ");
    all += pref_matches_search(p, "   ");
  }
  EXPECT_EQ(all, 32u);
  EXPECT_GE(bars, 4u);
  EXPECT_TRUE(pref_matches_search(*find_pref(kBarTabs.key), "bars"));
  EXPECT_FALSE(pref_matches_search(*find_pref(kZipLevel.key), "bars"));
  EXPECT_EQ(section_title(10), "Tools");
  EXPECT_EQ(section_title(11), "Tools \u203A Find");
  EXPECT_EQ(section_title(12), "Navigation");
  // The other platform's tools' settings are kept, on no page.
  EXPECT_FALSE(pref_section_offered(15));
  EXPECT_TRUE(pref_section_offered(14));
  EXPECT_EQ(preference_pages().size(), 15u);
}

// A setting is read in the form of its constant, and nothing else reads or
// writes one: a key alone (a misspelt one) or a value of another form doesn't
// build.
static_assert(std::same_as<decltype(pref(kIconsOverlays)), bool>);
static_assert(std::same_as<decltype(pref(kZipLevel)), uint64_t>);
static_assert(std::same_as<decltype(pref(kHideAlways)), std::string>);
static_assert(Readable<BoolPref> && Readable<ChoicePref> && Readable<TextPref>);
static_assert(!Readable<std::string_view> && !Readable<const char*> && !Readable<std::string>);
// With no implicit conversion, a bare string can't turn into a constant on its way into pref() or
// set_pref().
static_assert(!std::is_convertible_v<std::string_view, BoolPref> && !std::is_convertible_v<const char*, ChoicePref>);
static_assert(WritableAs<BoolPref, bool> && WritableAs<ChoicePref, int> && WritableAs<ChoicePref, uint64_t>);
// C++ itself converts an int or a pointer to bool, and a bool or a double to an integer, so
// set_pref has to refuse these types itself.
static_assert(!WritableAs<BoolPref, int> && !WritableAs<BoolPref, const char*>);
static_assert(!WritableAs<ChoicePref, bool> && !WritableAs<ChoicePref, double>);
static_assert(!WritableAs<TextPref, std::string> && !WritableAs<const char*, bool>);

TEST_F(Prefs, TheTableHoldsEachKeyOnceInTheFormOfItsConstant) {
  std::set<std::string_view> keys;
  for (const PrefDef& p : preferences()) EXPECT_TRUE(keys.insert(p.key).second) << p.key;
  const struct {
    const PrefDef* row;
    PrefKind kind;
    nlohmann::json stored_default;
  } cases[] = {
      {find_pref(kIconsOverlays.key), PrefKind::Bool, true},
      {find_pref(kExplorerReplace.key), PrefKind::Bool, false},
      {find_pref(kZipLevel.key), PrefKind::Choice, 2u},
      {find_pref(kFtpConnections.key), PrefKind::Choice, 3u},
      {find_pref(kHideAlways.key), PrefKind::Text, ""},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(c.row);
    EXPECT_EQ(c.row->kind, c.kind) << c.row->key;
    // Nothing is stored in this test, so the cached value is the default from the table.
    EXPECT_EQ(*cached_pref_value(c.row->key), c.stored_default) << c.row->key;
  }
  // What a change sets off travels with its row.
  for (const PrefDef& p : preferences()) {
    // A key given an effect of its own needs a branch here, as the rest must have None.
    const PrefEffect want = p.key == "theme.mode"         ? PrefEffect::Theme
                            : p.key == "ui.language"      ? PrefEffect::Language
                            : p.key == "explorer.replace" ? PrefEffect::FolderTakeover
                                                          : PrefEffect::None;
    EXPECT_EQ(p.effect, want) << p.key;
  }
}

TEST_F(Prefs, SettingsReadNoneForWrongTypesAndStoreNullForNotFinite) {
  // JSON has no form for NaN: the write succeeds, stores null, and reads back as no value.
  ASSERT_TRUE(set_setting_f32("tree.width", std::nanf("")));
  EXPECT_EQ(sqlite(db_, "select value from settings where key = 'tree.width'"), "null");
  EXPECT_FALSE(get_setting_f32("tree.width"));
  ASSERT_TRUE(set_setting_text("updates.last", "yesterday"));
  EXPECT_FALSE(get_setting_i64("updates.last"));
  ASSERT_TRUE(set_setting_i64("updates.last", 42));
  EXPECT_EQ(get_setting_i64("updates.last"), 42);
  // Saving no window is a successful write too, and reads back as none.
  ASSERT_TRUE(save_default_window(std::nullopt));
  EXPECT_FALSE(get_setting_session("window.default"));
  records::Session s;
  s.width = 900;
  ASSERT_TRUE(save_default_window(s));
  EXPECT_EQ(get_setting_session("window.default"), s);
}

TEST_F(Prefs, AFailedWriteIsReported) {
  // The database made read-only underneath the running store.
  sqlite(db_, "create trigger no_writes before insert on settings begin select raise(abort, 'read-only'); end");
  EXPECT_FALSE(set_setting_bool("layouts.replace", true));
  // The refused value must not show up in a later read either.
  EXPECT_FALSE(get_setting_bool("layouts.replace"));
}

}  // namespace
}  // namespace orv::app
