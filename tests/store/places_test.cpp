/*
 * Runs the favorites, recent folders and aliases against a store file, then reads the tables back
 * with raw SQL to check what the list calls don't return. Time comes from the global g_test_now,
 * so the timestamps in the expected strings are exact. Each test builds its own fixture, and its
 * steps depend on the rows left by the earlier ones.
 */
#include <gtest/gtest.h>

#include "core/path.h"
#include "store/places.h"
#include "store/test_hooks.h"
#include "test_util.h"

namespace orv::store {
namespace {

using test::scalar;

struct PlacesTest : ::testing::Test {
  // g_test_now is global and keeps what the last test left in it, so it is reset here. Members are
  // built before this body runs, so the store is opened before the reset.
  PlacesTest() : clock(&test::test_clock) { test::g_test_now = 10'000; }
  ScopedClock clock;
  test::StoreFile file;
  Store s = file.store;
};

TEST_F(PlacesTest, FavoritesCountPlacesPerParentAndDeleteBranches) {
  auto top = store_add_favorite(s, std::nullopt, "Work", std::nullopt).value();
  auto inner = store_add_favorite(s, top, "Inner", std::nullopt).value();
  auto leaf = store_add_favorite(s, inner, "leaf", std::string("C:\\Leaf")).value();
  auto under_top = store_add_favorite(s, top, "Docs", std::string("C:\\Docs")).value();
  EXPECT_EQ(top.size(), 36u);
  test::exec(s, "UPDATE favorites SET sort_order = 5 WHERE id = '" + under_top + "'");
  // The new place goes one past the highest sort_order among its siblings: Docs was moved to 5, so
  // Next gets 6, where a count of siblings would give 2.
  auto next = store_add_favorite(s, top, "Next", std::string("C:\\Next")).value();
  auto second_top = store_add_favorite(s, std::nullopt, "apps", std::string("C:\\Apps")).value();

  auto list = store_list_favorites(s).value();
  std::vector<std::string> order;
  for (const auto& f : list) order.push_back(f.name + ":" + std::to_string(f.sort_order));
  // Sorted by sort_order across all parents, then by name without regard to case; byte order would
  // put Work before leaf.
  EXPECT_EQ(order, (std::vector<std::string>{"Inner:0", "leaf:0", "Work:0", "apps:1", "Docs:5", "Next:6"}));
  EXPECT_EQ(list[1].parent_id, inner);
  EXPECT_EQ(list[1].path, "C:\\Leaf");
  EXPECT_EQ(list[2].path, std::nullopt);
  EXPECT_EQ(scalar(s, "SELECT count(*) FROM favorites WHERE hotkey IS NULL AND created_at = 10000"), "6");

  // Removes two levels below Work as well: Inner with its leaf, plus Docs and Next.
  ASSERT_TRUE(store_delete_favorite(s, top));
  auto rest = store_list_favorites(s).value();
  ASSERT_EQ(rest.size(), 1u);
  EXPECT_EQ(rest[0].id, second_top);
  EXPECT_TRUE(store_delete_favorite(s, "no-such-id"));
  EXPECT_FALSE(store_add_favorite(s, std::string("no-such-parent"), "x", std::nullopt));
  (void)leaf;
  (void)next;
}

TEST_F(PlacesTest, VisitsAreOrderedEvenWhenTheClockStandsOrGoesBack) {
  ASSERT_TRUE(store_record_folder_visit(s, core::path_key("C:\\Data"), "C:\\Data"));
  ASSERT_TRUE(store_record_folder_visit(s, core::path_key("C:\\Other"), "C:\\Other"));  // same millisecond
  test::g_test_now -= 3'600'000;                                                      // clock set back an hour
  ASSERT_TRUE(store_record_folder_visit(s, core::path_key("c:\\data"), "c:\\data"));
  // Each visit is stamped later than the newest one stored, whatever the clock says: 10000, then
  // 10001, then 10002. The third visit shares its key with the first, so it raises the count to 2
  // and takes the new spelling but keeps first_at.
  EXPECT_EQ(scalar(s, "SELECT group_concat(path || ':' || last_at || ':' || visit_count || ':' || first_at, ' ') "
                      "FROM (SELECT * FROM folder_visits ORDER BY id)"),
            "c:\\data:10002:2:10000 C:\\Other:10001:1:10001");
  EXPECT_EQ(store_recent_folders(s, 10).value(), (std::vector<std::string>{"c:\\data", "C:\\Other"}));
  EXPECT_EQ(store_recent_folders(s, 1).value().size(), 1u);

  ASSERT_TRUE(store_hide_recent_folders(s));
  EXPECT_TRUE(store_recent_folders(s, 10).value().empty());
  EXPECT_EQ(scalar(s, "SELECT count(*) FROM folder_visits"), "2");
  // Hiding keeps both rows, and only a folder visited again comes back to the list.
  ASSERT_TRUE(store_record_folder_visit(s, core::path_key("C:\\Other"), "C:\\Other"));
  EXPECT_EQ(store_recent_folders(s, 10).value(), (std::vector<std::string>{"C:\\Other"}));
}

TEST_F(PlacesTest, AliasesIgnoreAsciiCaseAndKeepTheFirstSpelling) {
  ASSERT_TRUE(store_save_alias(s, "Docs", "C:\\Docs"));
  test::g_test_now = 20'000;
  ASSERT_TRUE(store_save_alias(s, "docs", "D:\\Docs"));
  ASSERT_TRUE(store_save_alias(s, "Books", "C:\\Books"));
  ASSERT_TRUE(store_save_alias(s, "apps", "C:\\Apps"));
  test::exec(s, "INSERT INTO aliases VALUES ('home', 'C:\\Home', 1, 1, 1)");
  using P = std::pair<std::string, std::string>;
  // The second save changed the path of Docs but not its name or created_at. The home row,
  // inserted directly, is left out of the list.
  EXPECT_EQ(store_list_aliases(s).value(),
            (std::vector<P>{{"apps", "C:\\Apps"}, {"Books", "C:\\Books"}, {"Docs", "D:\\Docs"}}));
  EXPECT_EQ(scalar(s, "SELECT created_at || '/' || updated_at FROM aliases WHERE name = 'docs'"), "10000/20000");
  ASSERT_TRUE(store_delete_alias(s, "DOCS"));
  ASSERT_TRUE(store_delete_alias(s, "home"));  // built-in: stays
  ASSERT_TRUE(store_delete_alias(s, "nothing"));
  EXPECT_EQ(scalar(s, "SELECT group_concat(name) FROM (SELECT name FROM aliases ORDER BY name)"), "apps,Books,home");
  for (const char* bad : {"", "a b", "a.b", "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa"}) {
    auto r = store_save_alias(s, bad, "C:\\");
    // Must be an ASSERT, since error() may only be read from a failed result.
    ASSERT_FALSE(r) << bad;
    EXPECT_EQ(r.error().kind, StoreError::Kind::sqlite);
  }
}

}  // namespace
}  // namespace orv::store
