// The collections and labels of a run follow the store: a change the store
// refuses leaves them as they were; what the store holds comes back on load.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "store/collections.h"
#include "store/test_hooks.h"
#include "app/base/labels.h"
#include "app/base/test_hooks.h"
#include "store/sqlite.h"
#include "store/store.h"

namespace orv::app {
namespace {

class Registries : public testing::Test {
 protected:
  void SetUp() override {
    store_ = *store::open_store_in_memory();
    store::load_collections(store_);
    load_labels(store_);
  }
  void TearDown() override {
    store::reset_collections_for_testing();
    reset_labels_for_testing();
  }
  // Every later write to the table fails as a full disk would.
  void refuse(const std::string& table) {
    for (const char* when : {"INSERT", "UPDATE", "DELETE"})
      ASSERT_EQ(store::lock_store(store_)
                    ->exec("CREATE TEMP TRIGGER refuse_" + std::string(when) + "_" + table + " BEFORE " + when + " ON " +
                           table + " BEGIN SELECT RAISE(ABORT, 'refused'); END;")
                    .has_value(),
                true);
  }
  static std::vector<std::string> collection_names() {
    std::vector<std::string> out;
    for (const store::CollectionSummary& c : store::collections_sorted()) out.push_back(c.name);
    return out;
  }

  store::Store store_;
};

TEST_F(Registries, CollectionsKeepOnlyWhatTheStoreTook) {
  ASSERT_TRUE(store::create_collection("Kept"));
  ASSERT_EQ(store::add_to_collection("coll://Kept", {"C:\\a.txt", "C:\\b.txt"}), 2u);
  // The same path again, in other letters, is not added twice.
  EXPECT_EQ(store::add_to_collection("coll://Kept", {"C:\\A.TXT"}), 0u);

  refuse("collection_items");
  EXPECT_FALSE(store::add_to_collection("coll://Kept", {"C:\\c.txt"}));
  EXPECT_FALSE(store::remove_from_collection("coll://Kept", {"C:\\a.txt"}));
  EXPECT_EQ(store::find_collection("coll://Kept")->items, (std::vector<std::string>{"C:\\a.txt", "C:\\b.txt"}));
  refuse("collections");
  EXPECT_FALSE(store::create_collection("Refused"));
  EXPECT_FALSE(store::delete_collection("coll://Kept"));
  EXPECT_EQ(collection_names(), (std::vector<std::string>{"Kept"}));

  // What the store holds is what a new run finds.
  store::reset_collections_for_testing();
  store::load_collections(store_);
  EXPECT_EQ(collection_names(), (std::vector<std::string>{"Kept"}));
  EXPECT_EQ(store::find_collection("coll://kept")->items.size(), 2u);
}

TEST_F(Registries, TheCollectionsListLeavesOutAnEmptyName) {
  ASSERT_TRUE(store::create_collection("beta"));
  store::register_collection("coll://");
  store::register_grouped_collection("coll://", {{"C:\\x\\a.txt", "x"}});
  store::register_collection("coll://Alpha");
  EXPECT_FALSE(store::create_collection(""));
  EXPECT_FALSE(store::create_collection("   "));
  EXPECT_EQ(collection_names(), (std::vector<std::string>{"Alpha", "beta"}));
}

// A reader shares the collection's items without a copy of them; what it
// holds stays as it was while the collection loses items or grows, from
// another thread too.
TEST_F(Registries, ASnapshotSharesTheItemsAndKeepsThemThroughChanges) {
  using Lines = std::vector<std::string>;
  EXPECT_FALSE(store::collection_snapshot("coll://Nothing"));
  store::register_grouped_collection(store::kDuplicates, {{"C:\\a.txt", "1"}, {"C:\\b.txt", "1"}});
  auto first = store::collection_snapshot(store::kDuplicates);
  auto second = store::collection_snapshot(store::kDuplicates);
  ASSERT_TRUE(first && second);
  EXPECT_EQ(first->items.get(), second->items.get());
  ASSERT_TRUE(store::remove_from_collection(store::kDuplicates, {"C:\\a.txt"}));
  store::append_to_collection(store::kDuplicates, {"C:\\c.txt"});
  EXPECT_EQ(*first->items, (Lines{"C:\\a.txt", "C:\\b.txt"}));
  EXPECT_EQ(*first->groups, (Lines{"1", "1"}));
  auto now = store::collection_snapshot(store::kDuplicates);
  ASSERT_TRUE(now);
  EXPECT_EQ(*now->items, (Lines{"C:\\b.txt", "C:\\c.txt"}));
  EXPECT_EQ(*now->groups, (Lines{"1"}));
  EXPECT_EQ(store::find_collection(store::kDuplicates)->items, *now->items);

  // Batches appended while snapshots are read: each snapshot is whole batches, in order.
  store::register_collection(store::kFindResults);
  constexpr int kBatches = 200, kBatch = 50;
  std::thread writer([] {
    for (int b = 0; b < kBatches; ++b) {
      Lines batch;
      for (int i = 0; i < kBatch; ++i) batch.push_back("C:\\f" + std::to_string(b * kBatch + i));
      store::append_to_collection(store::kFindResults, batch);
    }
  });
  size_t seen = 0;
  while (seen < size_t(kBatches * kBatch)) {
    auto snap = store::collection_snapshot(store::kFindResults);
    ASSERT_TRUE(snap);
    const store::PathList& items = *snap->items;
    ASSERT_EQ(items.size() % kBatch, 0u);
    ASSERT_GE(items.size(), seen);
    for (size_t i = seen; i < items.size(); ++i) ASSERT_EQ(items[i], "C:\\f" + std::to_string(i));
    seen = items.size();
  }
  writer.join();
}

// A collection gives back each path exactly as it was added, whatever its
// separators, and holds the folder of a run of items in one folder once:
// less than the text of the paths themselves.
TEST_F(Registries, ACollectionKeepsItsPathsExactlyAndEachFolderOnce) {
  const std::vector<std::string> odd = {
      "C:\\a\\b.txt", "C:\\a\\c.txt", "C:\\x.txt", "C:\\", "name", "", "C:\\a\\", "C:\\a\\\\b",
      "\\\\server\\share\\f", "sftp://me@host/d/e.txt", "ftp://host/", "C:\\a/b\\c", "C:\\a\\b.txt",
  };
  store::register_collection(store::kFindResults);
  store::append_to_collection(store::kFindResults, std::vector<std::string>(odd.begin(), odd.begin() + 5));
  store::append_to_collection(store::kFindResults, std::vector<std::string>(odd.begin() + 5, odd.end()));
  EXPECT_EQ(store::find_collection(store::kFindResults)->items, odd);
  auto snap = store::collection_snapshot(store::kFindResults);
  ASSERT_TRUE(snap);
  ASSERT_EQ(snap->items->size(), odd.size());
  for (size_t i = 0; i < odd.size(); ++i) EXPECT_EQ((*snap->items)[i], odd[i]) << i;
  ASSERT_TRUE(store::remove_from_collection(store::kFindResults, {"c:\\A\\B.TXT", "name"}));
  std::vector<std::string> left;
  for (const std::string& p : odd)
    if (p != "C:\\a\\b.txt" && p != "name") left.push_back(p);
  EXPECT_EQ(store::find_collection(store::kFindResults)->items, left);

  // A search's results: 20,000 files, 100 to a folder, in batches.
  store::register_collection(store::kFindResults);
  const std::string top = "C:\\Users\\someone\\Pictures\\Holidays and trips over the years\\";
  size_t text = 0;
  std::vector<std::string> all;
  for (int batch = 0; batch < 20; ++batch) {
    std::vector<std::string> found;
    for (int i = 0; i < 1000; ++i) {
      const int n = batch * 1000 + i;
      found.push_back(top + "trip " + std::to_string(n / 100) + "\\IMG_" + std::to_string(n) + ".jpg");
      text += found.back().size();
    }
    all.insert(all.end(), found.begin(), found.end());
    store::append_to_collection(store::kFindResults, found);
  }
  EXPECT_EQ(store::find_collection(store::kFindResults)->items, all);
  EXPECT_LT(store::collection_bytes_for_testing(store::kFindResults), text / 2);
}

TEST_F(Registries, LabelsKeepOnlyWhatTheStoreTook) {
  const std::vector<Label> labels = labels_snapshot();
  ASSERT_EQ(labels.size(), 6u);
  auto given = assign_label_with_undo({"C:\\a.txt"}, labels[1].id);
  ASSERT_TRUE(given);
  EXPECT_EQ(given->size(), 1u);
  EXPECT_EQ(label_for_path("c:\\A.TXT")->name, labels[1].name);

  refuse("label_assignments");
  EXPECT_FALSE(assign_label_with_undo({"C:\\a.txt"}, labels[2].id));
  EXPECT_FALSE(assign_label_with_undo({"C:\\b.txt"}, labels[2].id));
  EXPECT_FALSE(assign_label_with_undo({"C:\\a.txt"}, std::nullopt));
  EXPECT_EQ(label_for_path("C:\\a.txt")->name, labels[1].name);
  EXPECT_FALSE(label_for_path("C:\\b.txt"));

  reset_labels_for_testing();
  EXPECT_FALSE(assign_label_with_undo({"C:\\a.txt"}, labels[2].id));  // no store: nothing to keep them in
  load_labels(store_);
  EXPECT_EQ(label_for_path("C:\\a.txt")->name, labels[1].name);
}

// Lookups skip the registry's lock while no path carries a label: the first
// label given, the last one taken away and a reload are each seen at once,
// also by threads reading while the labels change.
TEST_F(Registries, ALabelIsSeenFromItsFirstAssignmentToItsRemoval) {
  const std::vector<Label> labels = labels_snapshot();
  ASSERT_FALSE(label_for_path("C:\\a.txt"));
  ASSERT_TRUE(assign_label_with_undo({"C:\\a.txt", "C:\\b.txt"}, labels[0].id));
  EXPECT_EQ(label_for_path("C:\\a.txt")->name, labels[0].name);
  ASSERT_TRUE(assign_label_with_undo({"C:\\a.txt"}, std::nullopt));
  EXPECT_FALSE(label_for_path("C:\\a.txt"));
  EXPECT_EQ(label_for_path("C:\\b.txt")->name, labels[0].name);
  ASSERT_TRUE(assign_label_with_undo({"C:\\b.txt"}, std::nullopt));
  EXPECT_FALSE(label_for_path("C:\\b.txt"));
  ASSERT_TRUE(assign_label_with_undo({"C:\\c.txt"}, labels[3].id));
  reset_labels_for_testing();
  EXPECT_FALSE(label_for_path("C:\\c.txt"));
  load_labels(store_);
  EXPECT_EQ(label_for_path("C:\\c.txt")->name, labels[3].name);

  std::atomic<bool> done{false};
  std::atomic<int> wrong{0};
  std::vector<std::thread> readers;
  for (int t = 0; t < 2; ++t)
    readers.emplace_back([&] {
      while (!done) {
        if (auto l = label_for_path("C:\\d.txt"); l && l->name != labels[2].name) ++wrong;
        if (auto c = label_for_path("C:\\c.txt"); !c || c->name != labels[3].name) ++wrong;
        std::this_thread::yield();
      }
    });
  // Not fatal while the readers run: they are joined in any case.
  for (int i = 0; i < 20; ++i) {
    EXPECT_TRUE(assign_label_with_undo({"C:\\d.txt"}, labels[2].id));
    EXPECT_TRUE(assign_label_with_undo({"C:\\d.txt"}, std::nullopt));
  }
  done = true;
  for (std::thread& r : readers) r.join();
  EXPECT_EQ(wrong.load(), 0);
}

}  // namespace
}  // namespace orv::app
