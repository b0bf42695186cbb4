// The naming and attribute steps on real folders: batches of renames that
// swap names, change letter case, meet a taken name or need new folders, and
// attribute changes that must leave a file as it was when they fail.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "core/path.h"
#include "helpers.h"
#include "jobs/item_steps.h"
#include "support/temp_dir.h"
#include "sys/file_storage.h"
#include "sys/files.h"

namespace orv::jobs {
namespace {

namespace fs = std::filesystem;

TEST(RenameItems, SwapsCaseChangesTakenNamesAndNewFolders) {
  orv::test::TempDir d;
  d.write("a", "was a");
  d.write("b", "was b");
  d.write("a.ks-rename-0-0", "someone's");  // the first temporary name is taken
  d.write("report.txt", "r");
  d.write("mine", "mine");
  d.write("theirs", "theirs");
  d.write("deep", "deep");
  auto w = [&](const char* rel) { return d.win_path(rel); };

  // One group of equal depth: the swap makes every pair go through a
  // temporary name, so the one that meets a taken name gets its own back.
  RenameResult r = rename_items({{w("a"), w("b")},
                                 {w("b"), w("a")},
                                 {w("report.txt"), w("Report.txt")},
                                 {w("mine"), w("theirs")},
                                 {w("deep"), w("sub\\new\\deep")}});
  EXPECT_EQ(r.done, (std::vector<PathPair>{{w("a"), w("b")},
                                           {w("b"), w("a")},
                                           {w("report.txt"), w("Report.txt")},
                                           {w("deep"), w("sub\\new\\deep")}}));
  EXPECT_EQ(r.created_folders, (std::vector<std::string>{w("sub"), w("sub\\new")}));
  ASSERT_EQ(r.failed.size(), 1u);
  EXPECT_EQ(r.failed[0].first, w("mine"));
  EXPECT_EQ(r.failed[0].second, system_error_text(sys::ERROR_ALREADY_EXISTS));

  EXPECT_EQ(orv::test::read_file(d.host_path("a")), "was b");
  EXPECT_EQ(orv::test::read_file(d.host_path("b")), "was a");
  EXPECT_EQ(orv::test::read_file(d.host_path("a.ks-rename-0-0")), "someone's");
  EXPECT_EQ(orv::test::read_file(d.host_path("Report.txt")), "r");
  EXPECT_FALSE(fs::exists(d.host_path("report.txt")));
  EXPECT_EQ(orv::test::read_file(d.host_path("mine")), "mine");
  EXPECT_EQ(orv::test::read_file(d.host_path("theirs")), "theirs");
  EXPECT_EQ(orv::test::read_file(d.host_path("sub/new/deep")), "deep");
  for (const auto& e : fs::directory_iterator(d.host())) {
    std::string name = e.path().filename().string();
    EXPECT_TRUE(name == "a.ks-rename-0-0" || name.find(".ks-rename-") == std::string::npos) << name << " is left";
  }

  // The undo's folder removal takes only empty folders, innermost first.
  d.write("sub/new/stays", "x");
  fs::rename(d.host_path("sub/new/deep"), d.host_path("deep"));
  EXPECT_EQ(remove_created_folders(r.created_folders), 2u);
  fs::remove(d.host_path("sub/new/stays"));
  EXPECT_EQ(remove_created_folders(r.created_folders), 0u);
  EXPECT_FALSE(fs::exists(d.host_path("sub")));
}

TEST(RenameItems, RunsInOneFolderBetweenOthersAndIntoNewOnes) {
  // Renames within a folder come in runs, between ones in another folder, one
  // into another folder and ones into a folder still to be made.
  orv::test::TempDir d;
  for (const char* f : {"a/1", "a/2", "a/3", "a/4", "a/5", "a/6", "b/1", "b/2"}) d.write(f, f);
  auto w = [&](const char* rel) { return d.win_path(rel); };
  const std::vector<PathPair> pairs = {
      {w("a\\1"), w("a\\x1")}, {w("a\\2"), w("a\\x2")},     {w("b\\1"), w("b\\y1")},
      {w("a\\3"), w("a\\x3")}, {w("a\\4"), w("b\\z4")},     {w("a\\5"), w("a\\new\\5")},
      {w("a\\6"), w("a\\new\\6")}, {w("b\\gone"), w("b\\y2")}, {w("b\\2"), w("b\\y2")},
  };
  RenameResult r = rename_items(pairs);
  std::vector<PathPair> done = pairs;
  done.erase(done.begin() + 7);
  EXPECT_EQ(r.done, done);
  EXPECT_EQ(r.created_folders, (std::vector<std::string>{w("a\\new")}));
  ASSERT_EQ(r.failed.size(), 1u);
  EXPECT_EQ(r.failed[0].first, w("b\\gone"));
  for (const auto& [from, to] : done) {
    const std::string rel = from.substr(w("").size());
    std::string host_rel = to.substr(w("").size());
    std::replace(host_rel.begin(), host_rel.end(), '\\', '/');
    std::string want = rel;
    std::replace(want.begin(), want.end(), '\\', '/');
    EXPECT_EQ(orv::test::read_file(d.host_path(host_rel)), want) << to;
    EXPECT_FALSE(fs::exists(d.host_path(want))) << from;
  }
}

TEST(PlainNameAfter, APlainNameAfterTheSameTextHasTheSameParent) {
  // Each path against the prefix of the first of its row.
  struct Case {
    const char* first;
    const char* other;
    bool plain;
  } cases[] = {
      {"C:\\a\\b.txt", "C:\\a\\c.txt", true},
      {"C:\\a.txt", "C:\\b", true},
      {"C:\\a\\\\b", "C:\\a\\\\c", true},  // a doubled separator, as parent_path reads it
      {"C:a\\b", "C:a\\c", true},
      {"\\\\srv\\share\\a", "\\\\srv\\share\\b", true},
      {"\\\\srv\\share", "\\\\srv\\other", true},  // a share's name: no parent either way
      {"C:\\d\\\xc3\xa9t\xc3\xa9\\x", "C:\\d\\\xc3\xa9t\xc3\xa9\\\xe2\x82\xac", true},
      {"C:\\a\\b.txt", "C:\\a\\", false},        // no name after it
      {"C:\\a\\b.txt", "C:\\a\\x\\c.txt", false},  // a step below
      {"C:\\a\\b.txt", "C:\\ab\\c.txt", false},
      {"C:\\a\\b.txt", "c:\\a\\c.txt", false},   // other text, whatever its key
      {"docs", "docs2", false},                    // no separator: no prefix
  };
  for (const auto& c : cases) {
    const std::string_view prefix = text_to_last_separator(c.first);
    EXPECT_EQ(plain_name_after(c.other, prefix), c.plain) << c.first << " " << c.other;
    if (!c.plain) continue;
    EXPECT_TRUE(plain_name_after(c.first, prefix)) << c.first;
    EXPECT_EQ(core::parent_path(c.other), core::parent_path(c.first)) << c.first << " " << c.other;
    if (core::parent_path(c.first)) {
      EXPECT_EQ(core::path_leaf_name(c.other), std::string_view(c.other).substr(prefix.size())) << c.other;
    }
  }
}

TEST(SetItemAttributes, ChangesOrLeavesTheItemAsItWas) {
  orv::test::TempDir d;
  d.write("ro.txt", "x");
  const std::string ro = d.win_path("ro.txt");
  ASSERT_TRUE(sys::set_file_attributes(ro, sys::FILE_ATTRIBUTE_READONLY));
  const uint32_t before = sys::get_file_attributes(ro).value();

  // A date on a read-only file: read-only steps aside for it and comes back.
  AttrChange date{.set = 0, .clear = 0, .created = std::nullopt, .modified = 1'600'000'000'000, .recursive = false};
  ASSERT_TRUE(set_item_attributes(ro, date));
  EXPECT_EQ(sys::file_info(ro)->modified_ms, 1'600'000'000'000);
  EXPECT_EQ(sys::get_file_attributes(ro).value(), before);

  struct Case {
    const char* what;
    std::string path;
    AttrChange change;
    std::string text;
  } cases[] = {
      {"both compressed and encrypted", ro,
       {.set = sys::FILE_ATTRIBUTE_COMPRESSED | sys::FILE_ATTRIBUTE_ENCRYPTED, .clear = sys::FILE_ATTRIBUTE_READONLY},
       "An item can't be both compressed and encrypted"},
      {"gone", d.win_path("gone.txt"), {.set = sys::FILE_ATTRIBUTE_HIDDEN}, "It's no longer there"},
      {"a creation time this platform can't give, with bits to change", ro,
       {.set = sys::FILE_ATTRIBUTE_HIDDEN, .clear = sys::FILE_ATTRIBUTE_READONLY, .created = 5000},
       "Couldn't set its dates: The request is not supported. (os error 50)"},
  };
  for (const auto& c : cases) {
    auto s = set_item_attributes(c.path, c.change);
    ASSERT_FALSE(s) << c.what;
    EXPECT_EQ(s.error(), c.text) << c.what;
    EXPECT_EQ(sys::get_file_attributes(ro).value(), before) << c.what << ": nothing changed";
    EXPECT_EQ(sys::file_info(ro)->modified_ms, 1'600'000'000'000) << c.what;
  }
}

// A dot name hides the item whatever its stored bits say: clearing Hidden is
// read back and reported, and the item keeps its bits and dates.
TEST(SetItemAttributes, ADotNameThatStaysHiddenIsAFailure) {
  orv::test::TempDir d;
  d.write(".config", "c");
  d.write("plain", "p");
  const std::string dot = d.win_path(".config");
  ASSERT_TRUE(sys::set_file_attributes(dot, sys::FILE_ATTRIBUTE_HIDDEN | sys::FILE_ATTRIBUTE_SYSTEM));
  ASSERT_TRUE(sys::set_file_attributes(d.win_path("plain"), sys::FILE_ATTRIBUTE_HIDDEN));
  const uint32_t before = sys::get_file_attributes(dot).value();
  const int64_t modified = sys::file_info(dot)->modified_ms;

  AttrChange unhide{.set = 0, .clear = sys::FILE_ATTRIBUTE_HIDDEN | sys::FILE_ATTRIBUTE_SYSTEM,
                    .created = std::nullopt, .modified = 1'600'000'000'000, .recursive = false};
  auto s = set_item_attributes(dot, unhide);
  ASSERT_FALSE(s);
  EXPECT_EQ(s.error(), "Its name starts with a dot, so it stays hidden");
  EXPECT_EQ(sys::get_file_attributes(dot).value(), before);
  EXPECT_EQ(sys::file_info(dot)->modified_ms, modified);

  // Without a dot the same change goes through.
  ASSERT_TRUE(set_item_attributes(d.win_path("plain"), unhide));
  EXPECT_FALSE(sys::get_file_attributes(d.win_path("plain")).value() & sys::FILE_ATTRIBUTE_HIDDEN);
  // Hidden set again on a dot name is no failure.
  EXPECT_TRUE(set_item_attributes(dot, AttrChange{.set = sys::FILE_ATTRIBUTE_HIDDEN}));
}

// Hidden on a dot name is the name's own: nothing is written beside the item
// for it, whichever way the change goes, so an undo that puts back what was
// read (hidden, by the name) leaves the item as it was.
TEST(SetItemAttributes, ADotNameStoresNoHiddenBitOfItsOwn) {
  orv::test::TempDir d;
  d.write(".env", "e");
  const std::string dot = d.win_path(".env");
  auto stored = [&] { return sys::file_info(dot, false)->stored; };
  const uint32_t kHidden = sys::FILE_ATTRIBUTE_HIDDEN, kSystem = sys::FILE_ATTRIBUTE_SYSTEM;
  struct Case {
    const char* what;
    AttrChange change;
    uint32_t stored;
  } cases[] = {
      {"hidden", {.set = kHidden}, 0},
      {"hidden with a date", {.set = kHidden, .modified = 1'600'000'000'000}, 0},
      {"hidden and read-only with a date",
       {.set = kHidden | sys::FILE_ATTRIBUTE_READONLY, .modified = 1'600'000'000'000}, 0},
      {"system", {.set = kSystem, .clear = sys::FILE_ATTRIBUTE_READONLY}, kSystem},
      // What an undo asks: the bits read before, the name's hidden one among them.
      {"as it was read", {.set = kHidden, .clear = kSystem, .modified = 1'500'000'000'000}, 0},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(set_item_attributes(dot, c.change)) << c.what;
    EXPECT_EQ(stored(), c.stored) << c.what;
    EXPECT_TRUE(sys::get_file_attributes(dot).value() & kHidden) << c.what;
  }
  // A hidden bit stored before stays.
  ASSERT_TRUE(sys::set_file_attributes(dot, kHidden));
  ASSERT_TRUE(set_item_attributes(dot, AttrChange{.set = kSystem}));
  EXPECT_EQ(stored(), kHidden | kSystem);
}

}  // namespace
}  // namespace orv::jobs
