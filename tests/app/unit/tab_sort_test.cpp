// Sorting a tab's entries: the order found on small keys (folder placement,
// numbers, names side by side) is the order of the full comparison, for
// every column kind, direction, folder placement and with a second key.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "app/tab/tab_view.h"

namespace orv::app {
namespace {

std::vector<ListedEntry> some_entries() {
  std::mt19937 rng(7);
  const char* stems[] = {"a", "B", "file", "File", "img", "x10", "x9", "z"};
  const char* exts[] = {".txt", ".jpg", "", ".TXT"};
  std::vector<ListedEntry> out;
  for (int i = 0; i < 300; ++i) {
    ListedEntry e;
    e.facts.name = std::string(stems[rng() % 8]) + std::to_string(rng() % 40) + exts[rng() % 4];
    e.facts.is_dir = rng() % 5 == 0;
    e.facts.size = rng() % 6;  // many equal sizes
    e.facts.modified = int64_t(rng() % 7) - 3;  // before 1970 too
    e.facts.created = int64_t(rng() % 3) * -1000;
    e.type_text = e.facts.is_dir ? "folder" : "type " + std::to_string(rng() % 3);
    e.path = "C:\\s\\" + e.facts.name;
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

}  // namespace
}  // namespace orv::app
