/*
 * Checks the saving side of the store (filters, rename presets and history, tool presets, tab
 * groups, folder formats and the last session) against a real database. The tests save through the
 * store's functions, then read back both through the matching list or load function and with plain
 * SQL, so that ids and times the API doesn't return are checked too. The fixture holds the clock
 * at 1000 and a test moves it to 2000 or 3000 by hand, which shows whether a save updated a row or
 * made a new one. The last test covers failures: no save may leave a row behind when its text
 * can't be serialized.
 */
#include <gtest/gtest.h>

#include <functional>

#include "records/rename.h"
#include "store/formats.h"
#include "store/saved.h"
#include "store/test_hooks.h"
#include "test_util.h"

namespace orv::store {
namespace {

using test::scalar;

// Members are built in the order they stand here: the test clock is in place before the store
// opens, and s comes after file because it is initialized from file.store. They go away in
// reverse, so the store is gone before the clock hook. The time is set again for each test because
// g_test_now is shared and earlier tests leave it changed.
struct SavedTest : ::testing::Test {
  SavedTest() : clock(&test::test_clock) { test::g_test_now = 1000; }
  ScopedClock clock;
  test::StoreFile file;
  Store s = file.store;
};

// Sets new_ only, so two specs are equal exactly when their strings are.
core::RenameSpec spec(const std::string& new_name) {
  core::RenameSpec r;
  r.new_ = new_name;
  return r;
}

// Saving under a name that differs only in ASCII case updates the existing row: the id and
// created_at stay, while the spelling, the rule and updated_at are replaced. That is why the times
// read 1000/2000 at the end.
TEST_F(SavedTest, FiltersByNameIgnoringAsciiCase) {
  auto photos = store_save_filter(s, "photos", core::Rule{false, {}}).value();
  EXPECT_EQ(photos.size(), 36u);
  test::g_test_now = 2000;
  auto again = store_save_filter(s, "Photos", core::Rule{true, {}}).value();
  EXPECT_EQ(again, photos);
  auto docs = store_save_filter(s, "docs", core::Rule{}).value();
  EXPECT_NE(docs, photos);
  auto list = store_list_filters(s).value();
  ASSERT_EQ(list.size(), 2u);
  // Sorting ignores case as well. By byte value "Photos" would come first, since 'P' is lower than
  // 'd'.
  EXPECT_EQ(list[0].name, "docs");
  EXPECT_EQ(list[1], (SavedFilter{photos, "Photos", R"({"any":true,"clauses":[]})"}));
  EXPECT_EQ(scalar(s, "SELECT created_at || '/' || updated_at FROM filters WHERE id = '" + photos + "'"), "1000/2000");
  ASSERT_TRUE(store_delete_filter(s, photos));
  // Deleting an id that doesn't exist counts as success and removes nothing: "docs" is still
  // listed afterwards.
  ASSERT_TRUE(store_delete_filter(s, "nothing"));
  EXPECT_EQ(store_list_filters(s).value().size(), 1u);
}

// A preset is identified by its group and its exact name. The second "Dates" without a group takes
// over the first one's row, whereas "dates" and the "Dates" in group "Photos" get rows of their
// own, which makes three.
TEST_F(SavedTest, RenamePresetsAndFavorites) {
  auto dates = store_save_rename_preset(s, "", "Dates", spec("a")).value();
  EXPECT_EQ(store_save_rename_preset(s, "", "Dates", spec("b")).value(), dates);
  auto lower = store_save_rename_preset(s, "", "dates", spec("c")).value();
  auto grouped = store_save_rename_preset(s, "Photos", "Dates", spec("d")).value();
  EXPECT_EQ(scalar(s, "SELECT count(*) FROM rename_presets"), "3");
  auto list = store_list_rename_presets(s).value();
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[2].id, grouped);
  EXPECT_FALSE(list[0].favorite);
  // The expected JSON comes from the same serializer as the stored one, so this check shows that
  // the second save won without fixing the layout of the JSON.
  std::string b_json;
  records::serialize_rename_spec(b_json, spec("b"));
  EXPECT_EQ(scalar(s, "SELECT spec FROM rename_presets WHERE id = '" + dates + "'"), b_json);

  // A favorite moves to the front: the grouped preset was last in the list and is now first.
  ASSERT_TRUE(store_set_rename_preset_favorite(s, grouped, true));
  EXPECT_EQ(store_list_rename_presets(s).value()[0].id, grouped);
  EXPECT_TRUE(store_list_rename_presets(s).value()[0].favorite);
  ASSERT_TRUE(store_set_rename_preset_favorite(s, "nothing", true));
  ASSERT_TRUE(store_delete_rename_preset(s, lower));
  EXPECT_EQ(store_list_rename_presets(s).value().size(), 2u);
}

// Only a repeat of the newest entry is skipped. A, A leaves one row, but A, B, A leaves three,
// because the newest entry was B when A came back.
TEST_F(SavedTest, RenameHistorySkipsRepeatsAndKeepsTen) {
  ASSERT_TRUE(store_add_rename_history(s, spec("A")));
  ASSERT_TRUE(store_add_rename_history(s, spec("A")));
  EXPECT_EQ(store_list_rename_history(s).value().size(), 1u);
  ASSERT_TRUE(store_add_rename_history(s, spec("B")));
  ASSERT_TRUE(store_add_rename_history(s, spec("A")));
  EXPECT_EQ(store_list_rename_history(s).value().size(), 3u);
  // Ten different specs on top of the three rows would make 13; the oldest three drop out. The
  // clock stands still during all this, so "newest first" has to hold for rows added at the same
  // time.
  for (int i = 0; i < 10; ++i) ASSERT_TRUE(store_add_rename_history(s, spec("n" + std::to_string(i))));
  auto list = store_list_rename_history(s).value();
  ASSERT_EQ(list.size(), 10u);
  std::string newest;
  records::serialize_rename_spec(newest, spec("n9"));
  EXPECT_EQ(list.front(), newest);
}

// The key is the tool together with the exact name: "Big" and "big" are two presets of find, and
// the "Big" of sync belongs to neither.
TEST_F(SavedTest, ToolPresetsPerTool) {
  records::FindSettings big;
  big.name = "Big";
  big.size = "100 MB";
  ASSERT_TRUE(store_save_find_preset(s, "find", "Big", big));
  // The query has no WHERE, so it relies on this preset being the only row. Reading the id and
  // created_at as one string shows at once whether the save at 2000 kept both.
  std::string first_id = scalar(s, "SELECT id || created_at FROM tool_presets");
  test::g_test_now = 2000;
  big.size = "200 MB";
  ASSERT_TRUE(store_save_find_preset(s, "find", "Big", big));
  EXPECT_EQ(scalar(s, "SELECT id || created_at FROM tool_presets"), first_id);
  ASSERT_TRUE(store_save_sync_preset(s, "sync", "Big", records::SyncSettings{}));
  ASSERT_TRUE(store_save_find_preset(s, "find", "big", big));
  auto find = store_list_tool_presets(s, "find").value();
  ASSERT_EQ(find.size(), 2u);
  EXPECT_NE(find[0].spec.find("200 MB"), std::string::npos);
  EXPECT_EQ(store_list_tool_presets(s, "sync").value().size(), 1u);
  // A tool name outside the accepted ones makes the save fail.
  EXPECT_FALSE(store_save_find_preset(s, "grep", "x", big));
  ASSERT_TRUE(store_delete_tool_preset(s, "find", "BIG"));  // exact names only
  ASSERT_TRUE(store_delete_tool_preset(s, "find", "big"));
  EXPECT_EQ(store_list_tool_presets(s, "find").value().size(), 1u);
}

// Names match in any ASCII case, and a second save replaces the whole list of tabs instead of
// adding to it: C:\a is gone afterwards.
TEST_F(SavedTest, TabGroups) {
  auto work = store_save_tab_group(s, "work", {{"C:\\a", false, std::nullopt}}).value();
  auto same = store_save_tab_group(s, "Work", {{"C:\\b", true, std::nullopt}, {"C:\\c", false, std::nullopt}}).value();
  EXPECT_EQ(same, work);
  auto list = store_list_tab_groups(s).value();
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].name, "Work");
  // The unset third value of a tab leaves no key in the JSON. In this raw string the doubled
  // backslash is the JSON escape for a single one.
  EXPECT_EQ(list[0].tabs, R"([{"path":"C:\\b","locked":true},{"path":"C:\\c","locked":false}])");
  auto empty = store_save_tab_group(s, "Empty", {}).value();
  EXPECT_EQ(scalar(s, "SELECT tabs FROM tab_groups WHERE id = '" + empty + "'"), "[]");
  // The length limit is enforced by the table, so the caller sees SQLite's own constraint code.
  auto too_long = store_save_tab_group(s, std::string(81, 'x'), {});
  ASSERT_FALSE(too_long);
  EXPECT_EQ(too_long.error().code, 19);  // SQLITE_CONSTRAINT
  ASSERT_TRUE(store_delete_tab_group(s, work));
  EXPECT_EQ(store_list_tab_groups(s).value().size(), 1u);
}

TEST_F(SavedTest, FolderFormatsOneRowPerScopeAndLocation) {
  core::FolderFormat thumbs;
  thumbs.view = core::ViewMode::Thumbnails;
  // Both saves name one folder: case and a closing backslash don't count. The later save wins
  // entirely, with its spelling, its format and its include_subfolders, hence
  // "path:c:\DATA\:-:one" in the list below.
  ASSERT_TRUE(store_save_own_folder_format(s, std::string("C:\\Data"), true, core::FolderFormat{}));
  ASSERT_TRUE(store_save_own_folder_format(s, std::string("c:\\DATA\\"), false, thumbs));
  // Full Unicode case: one folder however its letters are written.
  ASSERT_TRUE(store_save_own_folder_format(s, std::string("C:\\\xC3\x84rger"), false, core::FolderFormat{}));
  // The two-byte sequences are a capital and a small a with umlaut in UTF-8. Folding only ASCII
  // letters would leave two rows here.
  ASSERT_TRUE(store_save_own_folder_format(s, std::string("C:\\\xC3\xA4rger"), false, thumbs));
  // No location stands for the user default, which also has one row only: the second call turns
  // "one" into "sub".
  ASSERT_TRUE(store_save_own_folder_format(s, std::nullopt, false, core::FolderFormat{}));
  ASSERT_TRUE(store_save_own_folder_format(s, std::nullopt, true, thumbs));
  ASSERT_TRUE(store_save_folder_format(s, "path_pattern", "*\\Photos", std::string("wildcard"), thumbs));
  ASSERT_TRUE(store_save_folder_format(s, "path_pattern", "*\\photos", std::string("regex"), thumbs));
  ASSERT_TRUE(store_save_folder_format(s, "folder_type", "archive", std::nullopt, thumbs));
  ASSERT_TRUE(store_save_folder_format(s, "automatic", "C:\\Data", std::nullopt, thumbs));
  // A favorite format, put in by SQL, must not show up in the list. Its created_at of 0 places it
  // first in the ordered query near the end.
  test::exec(s, "INSERT INTO folder_formats (id, scope, name, sections, created_at, updated_at) "
                "VALUES ('fav', 'favorite', 'x', '{}', 0, 0)");

  auto rows = store_list_folder_formats(s).value();
  // Each row becomes scope:pattern:kind:reach, with "-" for a value that is null, so one
  // comparison covers contents and order.
  std::vector<std::string> seen;
  for (const auto& r : rows) seen.push_back(r.scope + ":" + r.pattern.value_or("-") + ":" + r.pattern_kind.value_or("-") +
                                            ":" + (r.include_subfolders ? "sub" : "one"));
  EXPECT_EQ(seen, (std::vector<std::string>{"path:c:\\DATA\\:-:one", "path:C:\\\xC3\xA4rger:-:one", "user_default:-:-:sub",
                                            "path_pattern:*\\photos:regex:one", "folder_type:archive:-:one",
                                            "automatic:C:\\Data:-:one"}));
  std::string thumbs_json;
  records::serialize_folder_format(thumbs_json, thumbs);
  EXPECT_EQ(rows[0].sections, thumbs_json);

  // A row that breaks the table's checks fails, and the earlier row stays.
  EXPECT_FALSE(store_save_folder_format(s, "path_pattern", "*\\photos", std::nullopt, thumbs));
  EXPECT_EQ(scalar(s, "SELECT count(*) FROM folder_formats WHERE scope = 'path_pattern'"), "1");

  // Forgetting matches the path in any case and leaves the other path row alone; the delete by
  // scope ignores case too. A pattern that isn't there is no error.
  ASSERT_TRUE(store_forget_folder_format(s, std::string("C:\\data")));
  ASSERT_TRUE(store_delete_folder_format(s, "automatic", "c:\\data"));
  ASSERT_TRUE(store_delete_folder_format(s, "automatic", "C:\\nothing"));
  EXPECT_EQ(scalar(s, "SELECT group_concat(scope) FROM (SELECT scope FROM folder_formats ORDER BY created_at, rowid)"),
            "favorite,path,user_default,path_pattern,folder_type");
  ASSERT_TRUE(store_forget_folder_format(s, std::nullopt));
  EXPECT_EQ(scalar(s, "SELECT count(*) FROM folder_formats WHERE scope = 'user_default'"), "0");
}

TEST_F(SavedTest, FolderFormatListWithOnlyAFavoriteIsEmpty) {
  test::exec(s, "INSERT INTO folder_formats (id, scope, name, sections, created_at, updated_at) "
                "VALUES ('fav', 'favorite', 'x', '{}', 0, 0)");
  EXPECT_TRUE(store_list_folder_formats(s).value().empty());
}

TEST_F(SavedTest, LastSession) {
  // No saved session is an ordinary result, an empty optional, and not an error.
  EXPECT_EQ(store_load_last_session(s).value(), std::nullopt);
  records::Session one;
  one.displays.push_back({{{"C:\\One", false, std::nullopt}}, 0});
  ASSERT_TRUE(store_save_last_session(s, one));
  test::g_test_now = 2000;
  records::Session two = one;
  two.vertical = true;
  ASSERT_TRUE(store_save_last_session(s, two));
  EXPECT_EQ(store_load_last_session(s).value(), two);
  // The parts run together without separators: one row, "Last session", created 1000, updated
  // 2000. The second save therefore updated the row in place.
  EXPECT_EQ(scalar(s, "SELECT count(*) || name || created_at || updated_at FROM layouts"), "1Last session10002000");

  // Written by another build: reads as none, is kept aside, and the next save replaces it.
  test::exec(s, "UPDATE layouts SET snapshot = '{\"panes\":7}'");
  EXPECT_EQ(store_load_last_session(s).value(), std::nullopt);
  // Keeps whatever this save prints out of the test output; the text itself isn't checked.
  testing::internal::CaptureStderr();
  ASSERT_TRUE(store_save_last_session(s, one));
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(store_load_last_session(s).value(), one);
  // The key ends in the clock's time at the save, and the value is the old snapshot, unaltered.
  EXPECT_EQ(scalar(s, "SELECT value FROM settings WHERE key = 'last_session.unreadable.2000'"), "{\"panes\":7}");

  // The same session again writes nothing; a change after it is written.
  test::g_test_now = 3000;
  // total_changes() counts the rows a connection has changed since it was opened, so an equal
  // number proves that no row was written, not even with the same values.
  const std::string changes = scalar(s, "SELECT total_changes()");
  ASSERT_TRUE(store_save_last_session(s, one));
  EXPECT_EQ(scalar(s, "SELECT total_changes()"), changes);
  EXPECT_EQ(scalar(s, "SELECT updated_at FROM layouts"), "2000");
  records::Session three = one;
  // 0.25 has an exact binary value, so rounding can't upset the comparison after loading.
  three.split = 0.25f;
  ASSERT_TRUE(store_save_last_session(s, three));
  EXPECT_EQ(store_load_last_session(s).value(), three);
  EXPECT_EQ(scalar(s, "SELECT updated_at FROM layouts"), "3000");
}

// Records copy their strings as they are; text that is not UTF-8 is the
// writer's failure, named for what was written, and nothing is stored.
TEST_F(SavedTest, TextThatIsNotUtf8FailsTheWriteUnderItsName) {
  // The byte 0xFF never occurs in UTF-8. Each record below carries this string in one of its text
  // fields and is otherwise ordinary.
  const std::string bad = "C:\\\xff";
  core::Rule rule{false, {core::Clause{core::ClauseField::Name, core::ClauseOp::Matches, bad}}};
  records::FindSettings find;
  find.name = bad;
  core::FolderFormat format;
  format.hide = bad;
  records::Session session;
  session.displays.push_back({{{bad, false, std::nullopt}}, 0});
  // Some saves return an id and others only a status. This drops the id and passes the error on,
  // so that all of them fit one function type.
  auto status = [](const auto& r) -> StoreStatus {
    if (!r) return std::unexpected(r.error());
    return {};
  };
  // what is the start expected of the error text. The functions capture the records above by
  // reference, so they may only be called while those are in scope.
  struct Case {
    const char* what;
    std::function<StoreStatus()> save;
  };
  const Case cases[] = {
      {"filter serialize", [&] { return status(store_save_filter(s, "f", rule)); }},
      {"rename spec serialize", [&] { return status(store_save_rename_preset(s, "", "p", spec(bad))); }},
      {"rename spec serialize", [&] { return store_add_rename_history(s, spec(bad)); }},
      {"tool preset serialize", [&] { return store_save_find_preset(s, "find", "p", find); }},
      {"tab group serialize", [&] { return status(store_save_tab_group(s, "g", {{bad, false, std::nullopt}})); }},
      {"format serialize", [&] { return store_save_own_folder_format(s, std::nullopt, false, format); }},
      {"format serialize", [&] { return store_save_folder_format(s, "folder_type", "archive", std::nullopt, format); }},
      {"session serialize", [&] { return store_save_last_session(s, session); }},
  };
  for (const auto& c : cases) {
    auto r = c.save();
    ASSERT_FALSE(r) << c.what;
    EXPECT_EQ(r.error().kind, StoreError::Kind::internal) << c.what;
    // rfind with position 0 can match only at the very start, which makes it a prefix test.
    EXPECT_EQ(r.error().text().rfind(c.what, 0), 0u) << r.error().text();
  }
  // Counts can't be negative, so a sum of 0 means that each of these tables is empty.
  EXPECT_EQ(scalar(s, "SELECT (SELECT count(*) FROM filters) + (SELECT count(*) FROM rename_presets) + "
                      "(SELECT count(*) FROM rename_history) + (SELECT count(*) FROM tool_presets) + "
                      "(SELECT count(*) FROM tab_groups) + (SELECT count(*) FROM folder_formats) + "
                      "(SELECT count(*) FROM layouts)"),
            "0");
}

}  // namespace
}  // namespace orv::store
