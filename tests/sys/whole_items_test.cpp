// Whole-tree removal and moves while another process swaps a folder of the
// tree for a link to a folder outside it: nothing outside is touched. And
// copies and moves into a folder that is already there.
#include "sys/whole_items.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>

#include "support/folder_swap.h"
#include "support/temp_dir.h"
#include "sys/paths.h"

namespace orv::sys {
namespace {

namespace fs = std::filesystem;
constexpr int kFiles = 150;
constexpr int kTrials = 16;

// A tree of four folders of files named as the files outside are.
void make_tree(const std::string& host) {
  for (int k = 0; k < 4; ++k) test::fill_folder(host + "/sub" + std::to_string(k), kFiles, "inside");
}

TEST(TreeWalks, DeleteNeverFollowsAFolderSwappedForALink) {
  for (int trial = 0; trial < kTrials; ++trial) {
    test::TempDir d;
    test::fill_folder(d.host_path("outside"), kFiles, "outside");
    make_tree(d.host_path("tree"));
    {
      test::FolderSwapper racer(d.host_path("tree/sub1"), d.host_path("outside"));
      while (racer.swaps() < 3) std::this_thread::yield();
      (void)remove_tree(d.win_path("tree"));
    }
    ASSERT_EQ(test::intact_files(d.host_path("outside"), kFiles, "outside"), kFiles) << "trial " << trial;
  }
  // Without a racer the whole tree goes.
  test::TempDir d;
  make_tree(d.host_path("tree"));
  ::symlink(d.host_path("tree/sub0").c_str(), d.host_path("tree/link").c_str());
  ASSERT_TRUE(remove_tree(d.win_path("tree")));
  EXPECT_FALSE(fs::exists(d.host_path("tree")));
}

TEST(TreeWalks, MoveAcrossFileSystemsNeverFollowsAFolderSwappedForALink) {
  test::OtherDisk other;
  if (!other) GTEST_SKIP() << "no second file system at /dev/shm";
  const std::string& shm = other.host();
  for (int trial = 0; trial < kTrials; ++trial) {
    test::TempDir d;
    test::fill_folder(shm + "/outside", kFiles, "outside");
    make_tree(shm + "/tree");
    {
      test::FolderSwapper racer(shm + "/tree/sub1", shm + "/outside");
      while (racer.swaps() < 3) std::this_thread::yield();
      (void)move_tree(to_windows(shm + "/tree").value(), d.win_path("moved"));
    }
    int intact = test::intact_files(shm + "/outside", kFiles, "outside");
    fs::remove_all(shm + "/tree");
    fs::remove_all(shm + "/tree.away");
    ASSERT_EQ(intact, kFiles) << "trial " << trial;
  }
  // Without a racer everything arrives and the source goes.
  test::TempDir d;
  make_tree(shm + "/tree");
  ASSERT_TRUE(move_tree(to_windows(shm + "/tree").value(), d.win_path("moved")));
  EXPECT_FALSE(fs::exists(shm + "/tree"));
  EXPECT_EQ(test::intact_files(d.host_path("moved/sub3"), kFiles, "inside"), kFiles);
}

// Copying or moving a folder onto one of the same name merges the two, at
// every depth; links are copied as links. A file where the source has a
// folder stops the walk with "already exists".
TEST(TreeWalks, CopyAndMoveMergeIntoAnExistingFolder) {
  for (bool move : {false, true}) {
    SCOPED_TRACE(move ? "move" : "copy");
    test::TempDir d;
    d.write("src/tree/one.txt", "1");
    d.write("src/tree/deep/three.txt", "3");
    ::symlink("one.txt", d.host_path("src/tree/link").c_str());
    d.write("dst/tree/two.txt", "2");
    d.write("dst/tree/deep/four.txt", "4");
    auto op = move ? move_tree : copy_tree;
    ASSERT_TRUE(op(d.win_path("src/tree"), d.win_path("dst/tree")));
    for (const char* f : {"one.txt", "two.txt", "deep/three.txt", "deep/four.txt"})
      EXPECT_TRUE(fs::is_regular_file(d.host_path(std::string("dst/tree/") + f))) << f;
    EXPECT_EQ(test::read_file(d.host_path("dst/tree/deep/three.txt")), "3");
    ASSERT_TRUE(fs::is_symlink(d.host_path("dst/tree/link")));
    EXPECT_EQ(fs::read_symlink(d.host_path("dst/tree/link")), "one.txt");
    EXPECT_EQ(fs::exists(d.host_path("src/tree")), !move);

    d.write("src2/tree/deep/x.txt", "x");
    d.write("dst2/tree/deep", "a file");
    auto r = op(d.win_path("src2/tree"), d.win_path("dst2/tree"));
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().code, ERROR_ALREADY_EXISTS);
    EXPECT_EQ(test::read_file(d.host_path("dst2/tree/deep")), "a file");
    EXPECT_TRUE(fs::exists(d.host_path("src2/tree/deep/x.txt")));
  }
}

}  // namespace
}  // namespace orv::sys
