/*
 * Builds a real folder tree with links, a pipe and an empty folder, then checks the bytes and file
 * count that measure_folder returns for it, for the same folder reached through a link, and for an
 * empty, a missing and a non-folder path.
 */
#include "vfs/measure.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "support/temp_dir.h"

namespace orv::vfs {
namespace {

TEST(MeasureFolder, AddsUpFilesBelowWithoutFollowingLinks) {
  test::TempDir dir;
  dir.write("top/a.bin", std::string(1000, 'a'));
  dir.write("top/sub/b.bin", std::string(234, 'b'));
  dir.write("top/sub/deeper/.hidden", std::string(6, 'c'));
  dir.mkdir("top/empty");
  dir.write("outside/big.bin", std::string(100000, 'x'));
  ASSERT_EQ(::symlink(dir.host_path("outside").c_str(), dir.host_path("top/folder-link").c_str()), 0);
  ASSERT_EQ(::symlink(dir.host_path("outside/big.bin").c_str(), dir.host_path("top/file-link").c_str()), 0);
  ASSERT_EQ(::mkfifo(dir.host_path("top/pipe").c_str(), 0600), 0);
  std::atomic<bool> stop{false};

  auto m = measure_folder(dir.win_path("top"), stop);
  ASSERT_TRUE(m);
  // 1000 + 234 + 6 = 1240 bytes in 3 files, the hidden one included. Counting the pipe would give
  // 4 files.
  EXPECT_EQ(*m, (FolderMeasure{1240, 3}));

  // The measured folder itself may be reached through a link.
  ASSERT_EQ(::symlink(dir.host_path("top").c_str(), dir.host_path("top-link").c_str()), 0);
  EXPECT_EQ(measure_folder(dir.win_path("top-link"), stop), (FolderMeasure{1240, 3}));
  EXPECT_EQ(measure_folder(dir.win_path("top\\empty"), stop), (FolderMeasure{0, 0}));
  EXPECT_EQ(measure_folder(dir.win_path("missing"), stop), (FolderMeasure{0, 0}));
  EXPECT_EQ(measure_folder(dir.win_path("top\\a.bin"), stop), (FolderMeasure{0, 0}));

  // A flag already set yields no result, unlike a missing folder's zero.
  stop = true;
  EXPECT_FALSE(measure_folder(dir.win_path("top"), stop));
}

}  // namespace
}  // namespace orv::vfs
