/*
 * Runs the functions for labels, collections and custom values on a real store file, and checks
 * both what they return and the rows they leave. The fixture opens a fresh store for each test and
 * seeds three labels in it, whose ids the tests then assign to paths. Much of what is checked is
 * how letter case, repeated paths and unknown names are treated, because a change list returned by
 * one call is the input that undoes it.
 */
#include <gtest/gtest.h>

#include "store/labels.h"
#include "test_util.h"

namespace orv::store {
namespace {

using test::scalar;
using P = std::pair<std::string, std::string>;

const std::vector<DefaultLabel> kDefaults = {{"Red", "#E81123", false}, {"Green", "#107c10", true}, {"Blue", "#0063B1", false}};

// The members depend on each other in the order they are declared: the store needs the file, the
// labels need the store, and the two ids need the labels. Moving one up would read a member that
// isn't made yet.
struct LabelsTest : ::testing::Test {
  test::StoreFile file;
  Store s = file.store;
  std::vector<LabelRow> labels = store_list_labels(s, kDefaults).value();
  std::string red = labels.at(0).id, green = labels.at(1).id;
  // All assignments as one text in path order, such as "C:\a=ID C:\x=ID". group_concat over no
  // rows is NULL, so coalesce turns an empty table into an empty text.
  std::string assignments() {
    return scalar(s, "SELECT coalesce(group_concat(path || '=' || label_id, ' '), '') FROM "
                     "(SELECT * FROM label_assignments ORDER BY path)");
  }
};

TEST_F(LabelsTest, DefaultsAreSeededOnce) {
  ASSERT_EQ(labels.size(), 3u);
  EXPECT_EQ(labels[1].name, "Green");
  EXPECT_EQ(labels[1].color, "#107c10");
  EXPECT_TRUE(labels[1].bold);
  EXPECT_EQ(scalar(s, "SELECT group_concat(position) FROM (SELECT position FROM labels ORDER BY position)"), "0,1,2");
  // The table has rows by now, so the different default is ignored and the first three come back.
  auto again = store_list_labels(s, {{"Other", "#000000", false}}).value();
  ASSERT_EQ(again.size(), 3u);
  EXPECT_EQ(again[0].id, red);

  // A default that breaks the table's checks stops the seeding there.
  test::StoreFile fresh_file;
  auto& fresh = fresh_file.store;
  auto bad = store_list_labels(fresh, {{"Fine", "#000000", false}, {"Bad", "red", false}, {"Never", "#111111", false}});
  ASSERT_FALSE(bad);
  // The row before the bad one stays although the call fails: seeding isn't undone as a whole.
  EXPECT_EQ(scalar(fresh, "SELECT group_concat(name) FROM labels"), "Fine");
}

TEST_F(LabelsTest, SetAndClearGiveThePreviousLabels) {
  auto first = store_set_label_for_paths(s, {"C:\\A\\b.txt"}, red).value();
  EXPECT_EQ(first, (std::vector<LabelChange>{{"C:\\A\\b.txt", std::nullopt}}));
  // Another letter case finds the stored assignment, which keeps its spelling.
  auto second = store_set_label_for_paths(s, {"c:\\a\\B.TXT", "C:\\x"}, green).value();
  // The change repeats the path as the caller spelled it, while the row keeps its first spelling.
  // Undoing from this list therefore has to match paths without regard to case.
  EXPECT_EQ(second, (std::vector<LabelChange>{{"c:\\a\\B.TXT", red}, {"C:\\x", std::nullopt}}));
  EXPECT_EQ(assignments(), "C:\\A\\b.txt=" + green + " C:\\x=" + green);
  auto cleared = store_set_label_for_paths(s, {"C:\\x"}, std::nullopt).value();
  EXPECT_EQ(cleared, (std::vector<LabelChange>{{"C:\\x", green}}));
  EXPECT_EQ(store_list_label_assignments(s).value(), (std::vector<P>{{"C:\\A\\b.txt", green}}));
  EXPECT_TRUE(store_set_label_for_paths(s, {}, red).value().empty());
}

TEST_F(LabelsTest, AnUnknownLabelChangesNoPathAtAll) {
  ASSERT_TRUE(store_set_label_for_paths(s, {"C:\\a"}, red));
  // The unknown id has to fail for the new path and the labelled one together; a half-done call
  // would show C:\b or lose red on C:\a.
  auto r = store_set_label_for_paths(s, {"C:\\b", "C:\\a"}, std::string("no-such-label"));
  ASSERT_FALSE(r);
  EXPECT_EQ(assignments(), "C:\\a=" + red);
}

TEST_F(LabelsTest, UndoOfAPathGivenTwiceRestoresItsFirstLabel) {
  ASSERT_TRUE(store_set_label_for_paths(s, {"C:\\kept"}, red));
  auto changes = store_set_label_for_paths(s, {"C:\\new", "C:\\kept", "C:\\NEW"}, green).value();
  // The second pair of a path shows what the first pass had just set.
  EXPECT_EQ(changes, (std::vector<LabelChange>{{"C:\\new", std::nullopt}, {"C:\\kept", red}, {"C:\\NEW", green}}));
  // Applied simply in list order, the third pair would put green back on C:\new. The earliest pair
  // of a path has to win, which leaves it without a label.
  ASSERT_TRUE(store_restore_labels(s, changes));
  EXPECT_EQ(assignments(), "C:\\kept=" + red);
}

TEST_F(LabelsTest, Collections) {
  EXPECT_EQ(store_create_collection(s, "photos").value(), "photos");
  // A name that differs only in case makes no second collection; the existing spelling is
  // returned.
  EXPECT_EQ(store_create_collection(s, "Photos").value(), "photos");
  EXPECT_EQ(store_create_collection(s, "Banana").value(), "Banana");
  EXPECT_EQ(store_create_collection(s, "cherry").value(), "cherry");
  EXPECT_FALSE(store_create_collection(s, ""));
  EXPECT_FALSE(store_create_collection(s, std::string(81, 'a')));

  // The exact repeat of C:\b.jpg is stored once, but C:\x.txt and c:\X.TXT both stay as items of
  // their own.
  ASSERT_TRUE(store_add_to_collection(s, "PHOTOS", {"C:\\b.jpg", "C:\\a.jpg", "C:\\b.jpg", "C:\\x.txt", "c:\\X.TXT"}));
  test::exec(s, "UPDATE collection_items SET added_at = 1");
  ASSERT_TRUE(store_add_to_collection(s, "photos", {"C:\\a.jpg", "C:\\z.jpg"}));
  EXPECT_EQ(scalar(s, "SELECT added_at FROM collection_items WHERE path = 'C:\\a.jpg'"), "1");  // kept its first time
  auto missing = store_add_to_collection(s, "nope", {"C:\\q"});
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error().kind, StoreError::Kind::no_row);
  EXPECT_EQ(scalar(s, "SELECT count(*) FROM collection_items WHERE path = 'C:\\q'"), "0");

  using C = std::vector<StoredCollection>;
  // Collections come by name, though photos was made first; items come in the order they were
  // added, so b.jpg stands before a.jpg.
  EXPECT_EQ(store_load_collections(s).value(),
            (C{{"Banana", {}}, {"cherry", {}}, {"photos", {"C:\\b.jpg", "C:\\a.jpg", "C:\\x.txt", "c:\\X.TXT", "C:\\z.jpg"}}}));
  // Removal does ignore case: this one path takes out both spellings of x.txt. Unknown paths and
  // unknown collections are no error.
  ASSERT_TRUE(store_remove_from_collection(s, "Photos", {"C:\\X.txt", "C:\\nothing"}));
  ASSERT_TRUE(store_remove_from_collection(s, "nope", {"C:\\a.jpg"}));
  EXPECT_EQ(store_load_collections(s).value().back().second, (std::vector<std::string>{"C:\\b.jpg", "C:\\a.jpg", "C:\\z.jpg"}));
  ASSERT_TRUE(store_delete_collection(s, "PHOTOS"));
  ASSERT_TRUE(store_delete_collection(s, "nope"));
  EXPECT_EQ(store_load_collections(s).value(), (C{{"Banana", {}}, {"cherry", {}}}));
  EXPECT_EQ(scalar(s, "SELECT count(*) FROM collection_items"), "0");
}

TEST_F(LabelsTest, CustomValues) {
  EXPECT_EQ(store_get_custom_values(s, "C:\\A.TXT").value(), std::nullopt);
  ASSERT_TRUE(store_set_custom_values(s, "C:\\A.TXT", std::vector<uint8_t>{1, 0, 2}));
  ASSERT_TRUE(store_set_custom_values(s, "C:\\A.TXT", std::vector<uint8_t>{3}));
  EXPECT_EQ(store_get_custom_values(s, "C:\\A.TXT").value(), (std::vector<uint8_t>{3}));
  // An empty value is stored as a value and read back as one; only nullopt removes the entry.
  ASSERT_TRUE(store_set_custom_values(s, "C:\\A.TXT", std::vector<uint8_t>{}));
  EXPECT_EQ(store_get_custom_values(s, "C:\\A.TXT").value(), std::vector<uint8_t>{});
  ASSERT_TRUE(store_set_custom_values(s, "C:\\A.TXT", std::nullopt));
  EXPECT_EQ(store_get_custom_values(s, "C:\\A.TXT").value(), std::nullopt);
  EXPECT_TRUE(store_set_custom_values(s, "C:\\NONE", std::nullopt));
}

}  // namespace
}  // namespace orv::store
