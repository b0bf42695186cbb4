// The properties card's lines for the facts a worker read, and the app
// chooser's search, as tables of cases; the facts of real items in a temp
// folder.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "app/items/opening.h"
#include "app/items/properties_card.h"
#include "support/temp_dir.h"

namespace orv::app {
namespace {

// Passed to property_lines as its time formatter. The three times in file() are 1, 2 and 3, so t1,
// t2 and t3 in the cases show which fact reached which line, whatever the time zone or date
// format.
std::string when(int64_t ms) { return "t" + std::to_string(ms); }

// A complete set of facts, each time distinct. The cases change only what they are about, so a new
// field that adds a line to the card should get a value here.
ItemFacts file(std::string name, uint64_t size) {
  ItemFacts f;
  f.path = "C:\\w\\" + name;
  f.name = name;
  f.kind = "Plain text document";
  f.location = "C:\\w";
  f.found = true;
  f.size = size;
  f.created_ms = 1;
  f.modified_ms = 2;
  f.accessed_ms = 3;
  f.owner = "me";
  f.group = "staff";
  f.mode = 0644;
  return f;
}

// Keeps the folder entry's own size of 4096, which must not reach the card: a 10 byte file and
// this folder with 20 bytes counted inside give 30 bytes, not 4,126.
ItemFacts folder(std::string name) {
  ItemFacts f = file(std::move(name), 4096);
  f.kind = "Folder";
  f.is_dir = true;
  f.mode = 0755;
  return f;
}

// Takes the first line of that name, so a line that appears twice goes unnoticed. The "(none)"
// result lets a case demand that a line is absent.
std::string value_of(const std::vector<PropertyLine>& lines, const std::string& name) {
  for (const auto& l : lines)
    if (l.name == name) return l.value;
  return "(none)";
}

TEST(PropertiesCard, LinesForEachKindOfSelection) {
  ItemFacts link = file("to-a", 0);
  link.is_link = true;
  link.kind = "Link";
  link.link_target = "C:\\w\\a.txt";
  // Starts from empty facts rather than file(), since a failed read yields no kind, size or times;
  // the card then shows the error in their place.
  ItemFacts missing;
  missing.name = "gone";
  missing.location = "C:\\w";
  missing.error = "The system cannot find the file specified.";
  ItemFacts binned = file("old.txt", 5);
  // With the location empty the card must leave its line out and show where the item was deleted
  // from.
  binned.location.clear();
  binned.deleted_from = "C:\\w\\docs";
  struct Case {
    const char* what;
    std::vector<ItemFacts> items;
    // First whether the count is finished, then the bytes and files found inside folders. Files
    // selected directly are added on top: a.txt with 10 bytes plus {20, 2} gives 30 bytes in 3
    // files.
    CountedSize counted;
    std::vector<std::pair<std::string, std::string>> expect;  // (line, value); "(none)": no such line
  };
  const std::vector<Case> cases = {
      {"a small file",
       {file("a.txt", 12)},
       {true, {}},
       {{"Name", "a.txt"}, {"Kind", "Plain text document"}, {"Location", "C:\\w"}, {"Size", "12 bytes"},
        {"Created", "t1"}, {"Modified", "t2"}, {"Accessed", "t3"}, {"Owner", "me (group staff)"},
        {"Permissions", "rw-r--r-- (644)"}, {"Link target", "(none)"}}},
      {"a bigger file shows its bytes too", {file("b.bin", 1536)}, {true, {}}, {{"Size", "1.5 KB (1,536 bytes)"}}},
      {"a folder while it is counted", {folder("docs")}, {false, {}}, {{"Size", "Counting…"}, {"Kind", "Folder"}}},
      {"a folder counted", {folder("docs")}, {true, {2048, 3}}, {{"Size", "2.0 KB (2,048 bytes), in 3 files"}}},
      {"a link", {link}, {true, {}}, {{"Kind", "Link"}, {"Link target", "C:\\w\\a.txt"}, {"Size", "(none)"}}},
      {"an item that can't be read", {missing}, {true, {}},
       {{"Name", "gone"}, {"Can't be read", "The system cannot find the file specified."}, {"Kind", "(none)"}}},
      {"an item of the bin", {binned}, {true, {}}, {{"Deleted from", "C:\\w\\docs"}, {"Location", "(none)"}}},
      {"several files", {file("a.txt", 1000), file("b.txt", 24)}, {true, {}},
       {{"Items", "2 (2 files)"}, {"Location", "C:\\w"}, {"Total size", "1.0 KB (1,024 bytes), in 2 files"},
        {"Name", "(none)"}}},
      {"files and a folder while counting", {file("a.txt", 10), folder("docs")}, {false, {}},
       {{"Items", "2 (1 file, 1 folder)"}, {"Total size", "Counting…"}}},
      {"files and a folder counted", {file("a.txt", 10), folder("docs")}, {true, {20, 2}},
       {{"Total size", "30 bytes, in 3 files"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto lines = property_lines(c.items, c.counted, when);
    // Only the listed names are compared; extra lines and the order of lines pass unchecked.
    for (const auto& [name, value] : c.expect) EXPECT_EQ(value_of(lines, name), value) << name;
  }
}

// The facts of real items: a file, a folder, a link to the file.
TEST(PropertiesCard, FactsOfRealItems) {
  test::TempDir dir;
  dir.write("a.txt", "hello");
  std::filesystem::create_directories(dir.host_path("sub"));
  std::filesystem::create_symlink(dir.host_path("a.txt"), dir.host_path("link"));
  ::chmod(dir.host_path("a.txt").c_str(), 0640);
  ItemFacts a = read_item_facts(dir.win_path("a.txt"));
  EXPECT_TRUE(a.found);
  EXPECT_EQ(a.name, "a.txt");
  EXPECT_EQ(a.size, 5u);
  // Only permission bits may be in the mode: with the file type bits that stat adds, a regular
  // file would read 0100640.
  EXPECT_EQ(a.mode, 0640u);
  EXPECT_FALSE(a.owner.empty());
  EXPECT_FALSE(a.is_dir);
  EXPECT_GT(a.modified_ms, 0);
  ItemFacts sub = read_item_facts(dir.win_path("sub"));
  EXPECT_TRUE(sub.is_dir);
  EXPECT_EQ(sub.kind, "Folder");
  ItemFacts link = read_item_facts(dir.win_path("link"));
  EXPECT_TRUE(link.is_link);
  EXPECT_EQ(link.link_target, dir.host_path("a.txt"));  // as this machine names it
  EXPECT_EQ(a.location, dir.host());
  ItemFacts gone = read_item_facts(dir.win_path("gone"));
  EXPECT_FALSE(gone.found);
  // The wording comes from the failed read, so the test asks only that there is some text for the
  // card to show.
  EXPECT_FALSE(gone.error.empty());
}

// Rows are indexes into both lists, so names and ids must run in parallel. Words may match in
// different places: for "view eog", "view" is in the name Image Viewer and "eog" in its id. Vim
// has no "e" in its name and is found through "desktop" in its id.
TEST(AppChooser, SearchMatchesEveryWordInNameOrId) {
  const std::vector<std::string> names = {"Text Editor", "Image Viewer", "Vim", "Über Tool"};
  const std::vector<std::string> ids = {"org.gnome.TextEditor.desktop", "eog.desktop", "vim.desktop", "uber.desktop"};
  struct Case {
    const char* search;
    std::vector<size_t> rows;
  };
  // An empty search keeps every row and spaces around a word are ignored. Case is folded beyond
  // ASCII too: "über" finds "Über Tool" by its name, as the id is spelled with a plain u.
  const std::vector<Case> cases = {
      {"", {0, 1, 2, 3}},       {"text", {0}},   {"EDITOR text", {0}}, {"gnome", {0}},
      {"view eog", {1}},        {"e", {0, 1, 2, 3}}, {"zzz", {}},      {"über", {3}},
      {"  vim  ", {2}},
  };
  for (const Case& c : cases) EXPECT_EQ(matching_apps(names, ids, c.search), c.rows) << c.search;
}

}  // namespace
}  // namespace orv::app
