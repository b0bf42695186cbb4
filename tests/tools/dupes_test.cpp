// The Duplicates tool over real folders, against jdupes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <set>

#include "helpers.h"
#include "sys/paths.h"
#include "tools/dupes.h"
#include "tools/find.h"
#include "vfs/test_hooks.h"

namespace orv::tools {
namespace {

using Sets = std::set<std::set<std::string>>;

// Joins the folders into a list with ";" after each and puts it through check_dupes_start, so the
// worker gets the folders and skip pattern that the check returns, not the raw arguments. With
// progress set, the reports are gathered in the order they arrive; with null they are dropped.
DupesResult search(const std::vector<std::string>& folders, core::DupeMatch match = core::DupeMatch::Contents,
                   std::string_view skip = "", std::vector<DupesProgress>* progress = nullptr) {
  auto start = check_dupes_start([&] {
    std::string list;
    for (const auto& f : folders) list += f + ";";
    return list;
  }(), skip, normalize_folder_text);
  // EXPECT rather than ASSERT, since ASSERT returns without a value and can't stand in a function
  // that returns a result.
  EXPECT_TRUE(start) << start.error();
  DupesRequest q;
  q.folders = start->folders;
  q.skip = start->skip;
  q.match = match;
  // Any number would do: the worker hands it back in the result, and ContentsAgreeWithJdupes looks
  // for this one.
  q.run = 5;
  return duplicates_worker(q, [&](DupesProgress p) {
    if (progress) progress->push_back(p);
  });
}

// The worker's sets hold indexes into r.files. Host paths in nested std::sets have no order of
// their own left to compare, so the result can be held against jdupes' answer or a literal.
Sets host_sets(const DupesResult& r) {
  Sets out;
  for (const auto& s : r.sets) {
    std::set<std::string> one;
    for (size_t i : s) one.insert(*sys::to_host(r.files[i].path));
    out.insert(one);
  }
  return out;
}

// jdupes prints one path per line with a blank line between sets, so a blank line closes the set
// being gathered.
Sets jdupes_sets(const std::string& root) {
  Sets out;
  std::set<std::string> current;
  for (const auto& line : test::command_lines("jdupes -r -q " + test::shell_quote(root))) {
    if (line.empty()) {
      // Keeps an empty set out of the result when the output starts with a blank line or has two
      // in a row.
      if (!current.empty()) out.insert(current);
      current.clear();
    } else {
      current.insert(line);
    }
  }
  // A last set with no blank line after it is still open here and would otherwise be lost.
  if (!current.empty()) out.insert(current);
  return out;
}

// n must be at least 1, since back() on an empty string is undefined. Two results of the same fill
// and length can differ in the final byte alone, so telling them apart means reading to the end.
std::string bytes_of(char fill, size_t n, char last) {
  std::string s(n, fill);
  s.back() = last;
  return s;
}

// gtest builds a new fixture for each test, so a test may change its tree freely. By contents the
// tree gives three sets: three texts, two photos and the two names in c.
class DupesTree : public ::testing::Test {
 protected:
  void SetUp() override {
    t.write("a/one.txt", "same words");
    t.write("b/one copy.txt", "same words");
    t.write("b/deep/one again.txt", "same words");
    // 70,000 bytes is more than 64 KiB (65,536), so this pair also has bytes to compare past the
    // first 64 KiB.
    t.write("a/photo.jpg", bytes_of('p', 70'000, 'x'));
    t.write("b/photo.jpg", bytes_of('p', 70'000, 'x'));
    // Same size and the same first 64 KiB, other tails: no set.
    t.write("a/tail1.bin", bytes_of('t', 100'000, '1'));
    t.write("b/tail2.bin", bytes_of('t', 100'000, '2'));
    // Same size, other bytes.
    t.write("a/ab", "ab");
    t.write("b/ba", "ba");
    // Empty files are never a set.
    t.write("a/empty1");
    t.write("b/empty2");
    // Two names of one file are one file.
    t.write("a/hard.dat", "linked");
    ASSERT_EQ(::link(t.host("a/hard.dat").c_str(), t.host("b/hard-too.dat").c_str()), 0);
    // A link to a file with a copy is never a candidate.
    ASSERT_EQ(::symlink(t.host("a/photo.jpg").c_str(), t.host("b/photo-link.jpg").c_str()), 0);
    // Names that differ only in case are two files.
    t.write("c/Case.txt", "cased");
    // Needs a case-sensitive file system below the tree; elsewhere both writes would land in one
    // file and the set would vanish.
    t.write("c/case.txt", "cased");
  }
  test::Tree t;
};

TEST_F(DupesTree, ContentsAgreeWithJdupes) {
  std::vector<DupesProgress> progress;
  auto r = search({t.win()}, core::DupeMatch::Contents, "", &progress);
  EXPECT_FALSE(r.stopped);
  EXPECT_EQ(r.run, 5u);
  EXPECT_EQ(host_sets(r), jdupes_sets(t.host()));
  // The sets are spelled out as well, so two empty answers that agree with each other can't pass.
  EXPECT_EQ(host_sets(r), (Sets{{t.host("a/one.txt"), t.host("b/one copy.txt"), t.host("b/deep/one again.txt")},
                               {t.host("a/photo.jpg"), t.host("b/photo.jpg")},
                               {t.host("c/Case.txt"), t.host("c/case.txt")}}));
  // The link is no candidate; the second name of the hard-linked file neither.
  size_t hard_names = 0;
  for (const auto& f : r.files) {
    EXPECT_NE(f.name, "photo-link.jpg");
    if (f.name == "hard.dat" || f.name == "hard-too.dat") ++hard_names;
  }
  // Either name may be the one that is listed, so the test counts them instead of expecting one.
  EXPECT_EQ(hard_names, 1u);
  ASSERT_FALSE(progress.empty());
  EXPECT_TRUE(progress.back().comparing);
  EXPECT_EQ(progress.back().count, r.files.size());
  // The 14 are 3 texts, 2 photos, 2 tails, ab and ba, 2 empty files, 1 for the hard-linked pair
  // and 2 in c. Empty files are thus counted although they join no set.
  EXPECT_EQ(dupes_progress_text(progress.back()), "Comparing 14 files\u2026");
}

TEST_F(DupesTree, AFolderGivenTwiceCountsOnce) {
  auto once = search({t.win()});
  // The root overlaps both other folders, one given before it and one after, so a file reached
  // through two of them must still be listed once.
  auto twice = search({t.win("a"), t.win(), t.win("b")});
  EXPECT_EQ(twice.files.size(), once.files.size());
  EXPECT_EQ(host_sets(twice), host_sets(once));
}

TEST_F(DupesTree, OtherMatchesAndSkippedNames) {
  auto by_name = search({t.win()}, core::DupeMatch::Name);
  // Names are compared without regard to case, which pairs Case.txt with case.txt. The three texts
  // have different names and drop out.
  EXPECT_EQ(host_sets(by_name), (Sets{{t.host("a/photo.jpg"), t.host("b/photo.jpg")},
                                     {t.host("c/Case.txt"), t.host("c/case.txt")}}));
  auto skipped = search({t.win()}, core::DupeMatch::Contents, "deep; c");
  // "deep" takes away the third text and "c" the whole folder c. A piece without wildcards has to
  // match a whole name: "one copy.txt" contains a c and stays.
  EXPECT_EQ(host_sets(skipped), (Sets{{t.host("a/one.txt"), t.host("b/one copy.txt")},
                                     {t.host("a/photo.jpg"), t.host("b/photo.jpg")}}));
}

TEST_F(DupesTree, SelectingCopiesByNewestLeavesOneFilePerSet) {
  // The bytes stay as SetUp wrote them, so the sets don't change; only the times do, which makes
  // "one copy.txt" the newest of its three.
  t.write("b/one copy.txt", "same words", test::kBaseMs + 5000);
  t.write("b/deep/one again.txt", "same words", test::kBaseMs - 5000);
  t.write("a/one.txt", "same words", test::kBaseMs);
  auto r = search({t.win()});
  auto marked = core::mark_duplicates(r.files, r.sets, core::KeepRule::Newest);
  EXPECT_EQ(marked.size(), 4u);  // 2 + 1 + 1 copies
  std::set<std::string> kept;
  // Whatever is in a set but not marked is kept: 7 files in sets less 4 marked leaves 3, one for
  // each set. Gathering them by name works because the three sets have no name in common.
  for (const auto& s : r.sets)
    for (size_t i : s)
      if (std::find(marked.begin(), marked.end(), i) == marked.end()) kept.insert(r.files[i].name);
  EXPECT_EQ(kept.size(), r.sets.size());
  EXPECT_TRUE(kept.contains("one copy.txt"));
  EXPECT_EQ(dupes_selected_text(marked.size()), "Selected 4 copies; one of each set isn't");
  EXPECT_EQ(dupes_selected_text(1), "Selected 1 copy; one of each set isn't");
}

TEST(DupesStart, WhatRefusesASearch) {
  test::Tree t;
  t.dir.mkdir("real");
  t.write("file.txt");
  ASSERT_EQ(::symlink(t.host("real").c_str(), t.host("junction").c_str()), 0);
  // An empty message means that the refusal is checked but not its wording.
  struct Case {
    std::string folders, skip, message;
  };
  const std::vector<Case> cases = {
      {"", "", "Type a folder to look in, or press This folder."},
      {" ; ;", "", "Type a folder to look in, or press This folder."},
      {t.win("junction"), "", t.win("junction") + " isn't a folder that can be searched."},
      {t.win("real") + "; " + t.win("file.txt"), "", t.win("file.txt") + " isn't a folder that can be searched."},
      {t.win("missing"), "", t.win("missing") + " isn't a folder that can be searched."},
      {"coll://Duplicates", "", ""},  // no place: the list ends before it
      {t.win("real"), "re:[", "The skip pattern isn't a valid regular expression"},
  };
  // The error names the piece that was refused, not the whole list: in the case with real and
  // file.txt, the good folder comes first and only file.txt is named.
  for (const auto& c : cases) {
    auto r = check_dupes_start(c.folders, c.skip, normalize_folder_text);
    ASSERT_FALSE(r) << c.folders;
    if (!c.message.empty()) {
      EXPECT_EQ(r.error(), c.message);
    }
  }
  // Blank pieces are dropped as long as one real folder is left; a list of nothing but blanks is
  // refused above.
  auto ok = check_dupes_start(t.win("real") + ";  ;", "", normalize_folder_text);
  ASSERT_TRUE(ok);
  EXPECT_EQ(ok->folders, std::vector<std::string>{t.win("real")});
}

TEST(DupesTexts, SummariesAndHeadings) {
  std::vector<core::DupeFile> files;
  for (int i = 0; i < 120; ++i) files.push_back({"C:\\f" + std::to_string(i), "f" + std::to_string(i), 2048, 0});
  // The sets hold 2 + 2 + 3 = 7 files. Keeping one of each leaves 4 copies, and 4 x 2,048 bytes is
  // the 8.0 KB below. By name no size is promised.
  const core::DupeSets sets{{0, 1}, {2, 3}, {4, 5, 6}};
  EXPECT_EQ(dupes_summary(files, sets, core::DupeMatch::Contents),
            "3 sets among 120 files \u00b7 4 copies could go, freeing 8.0 KB");
  EXPECT_EQ(dupes_summary(files, sets, core::DupeMatch::Name), "3 sets among 120 files \u00b7 4 copies could go");
  EXPECT_EQ(dupes_summary(files, {}, core::DupeMatch::Contents), "No duplicates among 120 files");
  EXPECT_EQ(dupes_heading(3, files, sets[2], core::DupeMatch::Size), "Set 3 \u00b7 3 copies of 2 KB");
  EXPECT_EQ(dupes_heading(1, files, sets[0], core::DupeMatch::Name), "Set 1 \u00b7 2 files named f0");
  EXPECT_EQ(dupes_progress_text({1, 1, 0, false}), "Looked at 1 file\u2026");

  // Every row of a set carries the heading of its set: the first file's name
  // by name, the size of one copy otherwise.
  const std::vector<core::DupeFile> reports{{"C:\\a\\report.txt", "report.txt", 10, 0},
                                            {"C:\\b\\report.txt", "report.txt", 99, 0},
                                            {"C:\\c\\report.txt", "report.txt", 5, 0},
                                            {"C:\\x", "x", 2048, 0},
                                            {"C:\\y", "y", 2048, 0}};
  // The number is printed as given, and {2, 0} shows that a set may list its indexes in any order.
  // The three reports have different sizes, so a heading by name can't state one.
  struct Case {
    size_t number;
    std::vector<size_t> set;
    core::DupeMatch match;
    const char* heading;
  } cases[] = {
      {1, {0, 1, 2}, core::DupeMatch::Name, "Set 1 \u00b7 3 files named report.txt"},
      {1, {3, 4}, core::DupeMatch::Contents, "Set 1 \u00b7 2 copies of 2 KB"},
      {2, {3, 4}, core::DupeMatch::Size, "Set 2 \u00b7 2 copies of 2 KB"},
      {12, {2, 0}, core::DupeMatch::Name, "Set 12 \u00b7 2 files named report.txt"},
  };
  for (const Case& c : cases) EXPECT_EQ(dupes_heading(c.number, reports, c.set, c.match), c.heading) << c.heading;
}

// A file that changes while the finder reads it (its bytes, or only its
// change time) is in no set and is named with the reason; its twin that
// stayed still pairs with nothing, while the other set stands.
TEST(DupesChanged, AFileChangedWhileItIsReadIsNoDuplicate) {
  // The hook below acts once the finder has read this many bytes of the target, which picks the
  // stage of the search that the change falls into.
  struct Point {
    const char* name;
    uint64_t after;      // bytes read of it when it changes
    bool same_bytes;     // written again with the same bytes, its time put back
  };
  // Of 300,000 bytes, 200,000 is past the first 64 KiB and so inside the full compare, while 1,000
  // is still in the first bytes' read.
  for (const Point& p : {Point{"an edit behind the compare's read", 200'000, false},
                         Point{"the same bytes again, time put back, during the compare", 200'000, true},
                         Point{"the same bytes again during the first bytes' read", 1'000, true}}) {
    SCOPED_TRACE(p.name);
    test::Tree t;
    const std::string big = bytes_of('b', 300'000, 'z');
    t.write("a/big.bin", big);
    t.write("b/big.bin", big);
    t.write("a/small.txt", "same words");
    t.write("b/small.txt", "same words");
    const std::string target = t.host("b/big.bin");
    bool changed = false;
    vfs::set_dupe_read_hook([&](std::string_view path, uint64_t read) {
      // The hook is called for other files and repeatedly for the same one; this lets the change
      // happen once, on the target, at the chosen point.
      if (changed || read < p.after || *sys::to_host(path) != target) return;
      changed = true;
      const auto time = std::filesystem::last_write_time(target);
      std::string now = big;
      // Byte 0 has already been read by then, so the bytes the compare has seen still equal the
      // twin's and can't reveal the edit.
      if (!p.same_bytes) now[0] = 'X';
      // "r+b" writes over the existing file without truncating it, so it stays the same file with
      // the same size throughout.
      std::FILE* f = std::fopen(target.c_str(), "r+b");
      ASSERT_TRUE(f);
      ASSERT_EQ(std::fwrite(now.data(), 1, now.size(), f), now.size());
      std::fclose(f);
      // Must come after fclose, whose flush would set a new time again. With bytes, size and
      // modified time as before, the change time is what still differs.
      if (p.same_bytes) std::filesystem::last_write_time(target, time);
    });
    auto r = search({t.win()});
    // The hook holds references to this round's locals, so it has to be cleared before they go out
    // of scope.
    vfs::set_dupe_read_hook({});
    EXPECT_TRUE(changed);
    EXPECT_EQ(host_sets(r), (Sets{{t.host("a/small.txt"), t.host("b/small.txt")}}));
    ASSERT_EQ(r.changed.size(), 1u);
    EXPECT_EQ(*sys::to_host(r.changed[0]), target);
    // The changed file still counts among the 4 files. The copy that could go is one small.txt,
    // whose "same words" is 10 bytes.
    EXPECT_EQ(dupes_summary(r.files, r.sets, core::DupeMatch::Contents, r.changed),
              "1 set among 4 files \u00b7 1 copy could go, freeing 10 bytes \u00b7 1 file left out (" + target +
                  ": The file changed while it was being read.)");
  }
}

TEST(DupesStop, AStoppedSearchHasNoSets) {
  test::Tree t;
  t.write("x", "1");
  t.write("y", "1");
  DupesRequest q;
  q.folders = {t.win()};
  // Set before the worker starts, so the outcome doesn't depend on timing. x and y have equal
  // contents and would otherwise be a set.
  q.stop->store(true);
  auto r = duplicates_worker(q, [](DupesProgress) {});
  EXPECT_TRUE(r.stopped);
  EXPECT_TRUE(r.sets.empty());
}

}  // namespace
}  // namespace orv::tools
