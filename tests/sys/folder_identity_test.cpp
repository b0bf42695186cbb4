// Folders known by what they are (device and inode), not by how a path to
// them reads: the chain of folders above a path, a count that enters each
// folder once, and whole-item copies and moves that never go into themselves
// through a link or a bind mount.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/private_mount.h"
#include "support/temp_dir.h"
#include "sys/entry_kinds.h"
#include "sys/paths.h"
#include "sys/whole_items.h"

namespace orv::sys {
namespace {

namespace fs = std::filesystem;

ItemIdentity identity_of(const std::string& host) {
  struct stat st {};
  EXPECT_EQ(::stat(host.c_str(), &st), 0) << host;
  return {uint64_t(st.st_dev), uint64_t(st.st_ino)};
}

// The folders from the path's up to the root, as the file system holds
// them: the same through a link to the folder, and from the nearest folder
// there for a path that leads nowhere.
TEST(FolderChain, ClimbsTheRealFoldersAboveAPath) {
  test::TempDir d;
  d.mkdir("a/b");
  fs::create_directory_symlink(d.host_path("a/b"), d.host_path("link"));
  std::vector<ItemIdentity> want;
  for (fs::path p = fs::path(d.host_path("a/b"));; p = p.parent_path()) {
    want.push_back(identity_of(p.string()));
    if (p == p.root_path()) break;
  }
  EXPECT_EQ(folder_chain(d.win_path("a\\b")), want);
  EXPECT_EQ(folder_chain(d.win_path("link")), want);
  EXPECT_EQ(folder_chain(d.win_path("a\\b\\not\\there")), want);
  EXPECT_EQ(folder_chain(d.win_path("link\\not")), want);
  EXPECT_EQ(item_identity(d.win_path("link")).value(), want.front());
}

// Whole-item copies and moves into the item itself by another path: a link
// to the folder (and, with a mount namespace of the test's own, a bind mount
// of it) is refused, and nothing is made.
TEST(FolderChain, WholeItemsNeverGoIntoThemselvesByAnotherPath) {
  test::TempDir d;
  d.write("src/keep.txt", "keep");
  d.mkdir("src/D2");
  fs::create_directory_symlink(d.host_path("src"), d.host_path("link"));
  auto copied = copy_tree(d.win_path("src"), d.win_path("link\\D2\\copy"));
  ASSERT_FALSE(copied);
  EXPECT_EQ(copied.error().code, ERROR_INVALID_PARAMETER);
  auto moved = move_tree(d.win_path("src"), d.win_path("link\\D2\\moved"));
  ASSERT_FALSE(moved);
  EXPECT_EQ(moved.error().code, ERROR_INVALID_PARAMETER);
  EXPECT_TRUE(fs::is_empty(d.host_path("src/D2")));

  auto problem = test::in_private_mounts([&]() -> std::string {
    d.mkdir("alias");
    if (!test::bind(d.host_path("src"), d.host_path("alias"))) return "no bind mount";
    std::string told;
    for (const auto& [from, to] : {std::pair{"alias", "src\\D2\\copy"}, std::pair{"src", "alias\\D2\\copy"}}) {
      auto r = copy_tree(d.win_path(from), d.win_path(to));
      if (r || r.error().code != ERROR_INVALID_PARAMETER) told += std::string("the copy of ") + from + " went\n";
      auto m = move_tree(d.win_path(from), d.win_path(to));
      if (m || m.error().code != ERROR_INVALID_PARAMETER) told += std::string("the move of ") + from + " went\n";
    }
    if (!fs::is_empty(d.host_path("src/D2"))) told += "something was made in src/D2\n";
    test::unbind(d.host_path("alias"));
    return told;
  });
  if (!problem) GTEST_SKIP() << "no mount namespace here (not root) for the bind mount";
  EXPECT_EQ(*problem, "");
}

// A folder that holds a bind mount of itself is counted once: its files
// once, never the endless tree the mount seems to hold.
TEST(FolderChain, ACountEntersEachFolderOnce) {
  test::TempDir d;
  d.write("src/a.txt", "aa");
  d.write("src/b/x.txt", "xxx");
  d.mkdir("src/loop");
  auto problem = test::in_private_mounts([&]() -> std::string {
    if (!test::bind(d.host_path("src"), d.host_path("src/loop"))) return "no bind mount";
    const auto [files, bytes] = count_files({d.win_path("src")});
    test::unbind(d.host_path("src/loop"));
    if (files != 2 || bytes != 5)
      return "counted " + std::to_string(files) + " files of " + std::to_string(bytes) + " bytes";
    return "";
  });
  if (!problem) GTEST_SKIP() << "no mount namespace here (not root)";
  EXPECT_EQ(*problem, "");
}

}  // namespace
}  // namespace orv::sys
