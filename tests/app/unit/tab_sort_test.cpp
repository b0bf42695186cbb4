// Sorting a tab's entries: the order found on small keys (folder placement,
// numbers, names side by side) is the order of the full comparison, for
// every column kind, direction, folder placement and with a second key.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "app/tab/tab_view.h"

namespace orv::app {
namespace {

std::vector<ListedEntry> some_entries(int count = 300) {
  std::mt19937 rng(7);
  const char* stems[] = {"a", "B", "file", "File", "img", "x10", "x9", "z"};
  const char* exts[] = {".txt", ".jpg", "", ".TXT"};
  std::vector<ListedEntry> out;
  for (int i = 0; i < count; ++i) {
    ListedEntry e;
    e.facts.name = std::string(stems[rng() % 8]) + std::to_string(rng() % 40) + exts[rng() % 4];
    e.facts.is_dir = rng() % 5 == 0;
    e.facts.size = rng() % 6;  // many equal sizes
    e.facts.modified = int64_t(rng() % 7) - 3;  // before 1970 too
    e.facts.created = int64_t(rng() % 3) * -1000;
    e.type_text = e.facts.is_dir ? "folder" : "type " + std::to_string(rng() % 3);
    e.location = core::Location::parse("C:\\s\\" + e.facts.name);
    out.push_back(std::move(e));
  }
  return out;
}

std::vector<std::string> names(const std::vector<ListedEntry>& entries) {
  std::vector<std::string> out;
  for (const ListedEntry& e : entries) out.push_back(e.name() + "/" + std::to_string(e.position));
  return out;
}

TEST(TabSort, SmallKeysGiveTheFullComparisonsOrder) {
  const std::vector<ListedEntry> base = some_entries();
  for (const core::Column& column : {core::Column::Name, core::Column::Size, core::Column::Modified,
                                     core::Column::Created, core::Column::Type}) {
    for (bool descending : {false, true}) {
      for (auto folders : {core::FolderPlacement::First, core::FolderPlacement::Last, core::FolderPlacement::Mixed}) {
        for (bool second : {false, true}) {
          core::SortSpec sort;
          sort.column = column;
          sort.descending = descending;
          sort.folders = folders;
          if (second) sort.then[0] = core::SortKey{core::Column::Type, true};
          std::vector<ListedEntry> ours = base, expected = base;
          for (size_t i = 0; i < ours.size(); ++i) ours[i].position = expected[i].position = uint32_t(i);
          sort_entries(ours, sort);
          std::stable_sort(expected.begin(), expected.end(),
                           [&](const ListedEntry& a, const ListedEntry& b) { return entry_is_less(sort, a, b); });
          EXPECT_EQ(names(ours), names(expected))
              << "column " << int(column.kind) << (descending ? " descending" : "") << " folders "
              << int(folders) << (second ? " with a second key" : "");
        }
      }
    }
  }
}

// What each column sorts by: folders first, last or among the files; names
// in natural order; equal sizes by the further keys; attributes by their
// letters; a property by its sort text, else by what it shows, items without
// it first; times before 1970.
TEST(TabSort, OrdersOfTheColumns) {
  using core::Column;
  using core::FolderPlacement;
  using core::SortKey;
  auto item = [](std::string name, bool dir = false, uint64_t size = 0, int64_t modified = 0) {
    ListedEntry e;
    e.facts.name = std::move(name);
    e.facts.is_dir = dir;
    e.facts.size = size;
    e.facts.modified = modified;
    e.location = core::Location::parse("C:\\s\\" + e.facts.name);
    return e;
  };
  std::vector<ListedEntry> mixed = {item("file10"), item("dir", true), item("file2")};
  std::vector<ListedEntry> sizes = {item("b", false, 5, 2), item("a", false, 5, 1), item("c", false, 1, 3)};
  ListedEntry hidden = item("h"), readonly = item("r"), plain = item("p");
  hidden.facts.hidden = true;
  readonly.facts.readonly = true;
  ListedEntry with_sort = item("x1"), with_shown = item("x2"), without = item("x3");
  with_sort.properties = {{}, {"zzz", "aaa"}};
  with_shown.properties = {{}, {"bbb", ""}};
  struct Case {
    std::vector<ListedEntry> items;
    core::SortSpec sort;
    std::vector<std::string> want;
  };
  const Case cases[] = {
      {mixed, {Column::Name, false, FolderPlacement::First, {}}, {"dir", "file2", "file10"}},
      {mixed, {Column::Name, true, FolderPlacement::First, {}}, {"dir", "file10", "file2"}},
      {mixed, {Column::Name, false, FolderPlacement::Last, {}}, {"file2", "file10", "dir"}},
      {mixed, {Column::Name, false, FolderPlacement::Mixed, {}}, {"dir", "file2", "file10"}},
      {sizes, {Column::Size, false, FolderPlacement::First, {}}, {"c", "a", "b"}},
      {sizes, {Column::Size, true, FolderPlacement::First, {}}, {"b", "a", "c"}},
      {sizes, {Column::Size, true, FolderPlacement::First, {std::nullopt, SortKey{Column::Modified, false}}},
       {"a", "b", "c"}},
      {sizes, {Column::Size, true, FolderPlacement::First, {SortKey{Column::Name, false}, std::nullopt}},
       {"a", "b", "c"}},
      {{readonly, plain, hidden}, {Column::Attributes, false, FolderPlacement::First, {}}, {"p", "h", "r"}},
      {{with_sort, with_shown, without}, {Column::property(1), false, FolderPlacement::First, {}},
       {"x3", "x1", "x2"}},
      {{item("new", false, 0, 10), item("old", false, 0, -5000)}, {Column::Modified, false, FolderPlacement::First, {}},
       {"old", "new"}},
      {{item("B"), item("a")}, {Column::Type, false, FolderPlacement::First, {}}, {"a", "B"}},
  };
  for (const Case& c : cases) {
    std::vector<ListedEntry> sorted = c.items;
    sort_entries(sorted, c.sort);
    std::vector<std::string> got;
    for (const ListedEntry& e : sorted) got.push_back(e.name());
    EXPECT_EQ(got, c.want) << "column " << int(c.sort.column.kind);
  }
}

// A long list, sorted in parts on several threads, comes out as one stable
// sort of the whole: names that compare equal (in letter case) keep their order.
TEST(TabSort, ALongListSortsAsOneStableSort) {
  const std::vector<ListedEntry> base = some_entries(10'000);
  for (const auto& [column, descending] : {std::pair{core::Column::Name, false}, {core::Column::Name, true},
                                           {core::Column::Size, true}}) {
    core::SortSpec sort;
    sort.column = column;
    sort.descending = descending;
    std::vector<ListedEntry> ours = base, expected = base;
    for (size_t i = 0; i < ours.size(); ++i) ours[i].position = expected[i].position = uint32_t(i);
    sort_entries(ours, sort);
    std::stable_sort(expected.begin(), expected.end(),
                     [&](const ListedEntry& a, const ListedEntry& b) { return entry_is_less(sort, a, b); });
    EXPECT_EQ(names(ours), names(expected)) << "column " << int(column.kind) << (descending ? " descending" : "");
  }
}

// Folders expanded in place: each one's items follow it, to any depth, in
// the sort's order; a folder's items are found by its relative path as
// written (names that differ only in case are two folders); items no
// expanded folder reaches come last, in the order they were first met.
TEST(TabSort, ExpandedFoldersKeepTheirItemsRightAfterThem) {
  struct Item {
    const char* folder;  // relative to the listed folder
    const char* name;
    int64_t modified;    // the sort's key
    bool dir = false, expanded = false;
  };
  struct Case {
    const char* what;
    std::vector<Item> items;
    std::vector<std::string> order;
  };
  const Case cases[] = {
      {"nested, and a folder nobody expanded",
       {{"", "b", 1, true},
        {"", "a", 0, true, true},
        {"a", "y", 5},
        {"a", "c", 3, true, true},
        {"a\\c", "z", 4},
        {"gone", "q", 2},
        {"", "f.txt", 6}},
       {"a", "a\\c", "a\\c\\z", "a\\y", "b", "f.txt", "gone\\q"}},
      {"two folders of one name in two cases, one expanded",
       {{"", "Sub", 0, true, true}, {"", "sub", 1, true}, {"Sub", "in.txt", 3}, {"sub", "other.txt", 2}},
       {"Sub", "Sub\\in.txt", "sub", "sub\\other.txt"}},
      {"both expanded",
       {{"", "sub", 1, true, true}, {"", "Sub", 0, true, true}, {"sub", "other.txt", 2}, {"Sub", "in.txt", 3}},
       {"Sub", "Sub\\in.txt", "sub", "sub\\other.txt"}},
      {"an expanded folder without items adds nothing",
       {{"", "empty", 0, true, true}, {"", "z.txt", 1}, {"x", "w", 2}},
       {"empty", "z.txt", "x\\w"}},
  };
  for (const Case& c : cases) {
    std::vector<ListedEntry> entries;
    for (const Item& i : c.items) {
      ListedEntry e;
      e.facts.name = i.name;
      e.facts.is_dir = i.dir;
      e.facts.modified = i.modified;
      e.folder = i.folder;
      e.depth = uint8_t(e.folder.empty() ? 0 : 1 + std::count(e.folder.begin(), e.folder.end(), '\\'));
      e.expanded_here = i.expanded;
      e.location = core::Location::parse("C:\\s\\" + (e.folder.empty() ? e.facts.name : e.folder.str() + "\\" + e.facts.name));
      entries.push_back(std::move(e));
    }
    core::SortSpec sort;
    sort.column = core::Column::Modified;
    sort.folders = core::FolderPlacement::Mixed;
    sort_entries(entries, sort);
    std::vector<std::string> got;
    for (const ListedEntry& e : entries) got.push_back(e.folder.empty() ? e.name() : e.folder.str() + "\\" + e.name());
    EXPECT_EQ(got, c.order) << c.what;
  }
}

}  // namespace
}  // namespace orv::app
