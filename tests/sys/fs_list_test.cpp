#include "sys/fs_list.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "support/temp_dir.h"
#include "sys/files.h"
#include "sys/fs_file.h"
#include "sys/fs_volume.h"
#include "sys/fs_watch.h"
#include "sys/paths.h"

namespace orv::sys {
namespace {

Result<std::vector<FindData>> list(const std::string& pattern) {
  auto h = find_first_file_ex(pattern);
  if (!h) return std::unexpected(h.error());
  return find_next_files(*h);
}

TEST(FindFiles, PatternsAndErrors) {
  test::TempDir dir;
  dir.write("f.txt", "x");
  EXPECT_EQ(list(dir.win()).error().code, ERROR_INVALID_NAME);  // no "\*"
  EXPECT_EQ(list(dir.win_path("nope") + "\\*").error().code, ERROR_PATH_NOT_FOUND);
  EXPECT_EQ(list(dir.win_path("f.txt") + "\\*").error().code, ERROR_DIRECTORY);
  EXPECT_EQ(list("Q:\\*").error().code, ERROR_INVALID_DRIVE);
  auto root = list("\\\\?\\C:\\*");
  ASSERT_TRUE(root);
  EXPECT_TRUE(std::any_of(root->begin(), root->end(), [](const FindData& f) { return f.name == "tmp"; }));
}

TEST(FindFiles, LargeFolderIsListedWhole) {
  test::TempDir dir;
  for (int i = 0; i < 5000; ++i) dir.write("f" + std::to_string(i), std::string(static_cast<size_t>(i % 7), 'x'));
  auto items = list(dir.win() + "\\*");
  ASSERT_TRUE(items);
  ASSERT_EQ(items->size(), 5000u);
  for (const auto& f : *items) EXPECT_EQ(f.size, std::stoul(f.name.substr(1)) % 7) << f.name;
}

TEST(FindFiles, LinksAreDescribedNotFollowed) {
  test::TempDir dir;
  dir.mkdir("d");
  dir.write("big.txt", std::string(100, 'b'));
  ::symlink("big.txt", dir.host_path("l").c_str());
  ::symlink("d", dir.host_path("ld").c_str());
  ::symlink((dir.host_path("d") + "/").c_str(), dir.host_path("j").c_str());
  auto l = find_first_file(dir.win_path("l"));
  ASSERT_TRUE(l);
  EXPECT_EQ(l->size, 0u);
  EXPECT_EQ(l->reparse_tag, IO_REPARSE_TAG_SYMLINK);
  EXPECT_EQ(l->attributes & (FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY), FILE_ATTRIBUTE_REPARSE_POINT);
  EXPECT_TRUE(find_first_file(dir.win_path("ld"))->attributes & FILE_ATTRIBUTE_DIRECTORY);
  EXPECT_EQ(find_first_file(dir.win_path("j"))->reparse_tag, IO_REPARSE_TAG_MOUNT_POINT);
  EXPECT_EQ(find_first_file(dir.win_path("nope")).error().code, ERROR_FILE_NOT_FOUND);
}

TEST(Attributes, StoredBitsAndReadOnly) {
  test::TempDir dir;
  dir.write("f", "x");
  std::string f = dir.win_path("f");
  ASSERT_TRUE(set_file_attributes(f, FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_PINNED |
                                         FILE_ATTRIBUTE_DIRECTORY));
  EXPECT_EQ(*get_file_attributes(f), FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_PINNED);
  struct stat st {};
  ::stat(dir.host_path("f").c_str(), &st);
  EXPECT_EQ(st.st_mode & 0222, 0u);
  ASSERT_TRUE(set_file_attributes(f, 0));
  EXPECT_EQ(*get_file_attributes(f), 0u);
  ::stat(dir.host_path("f").c_str(), &st);
  EXPECT_TRUE(st.st_mode & 0200);
  ::symlink("f", dir.host_path("l").c_str());
  EXPECT_EQ(set_file_attributes(dir.win_path("l"), FILE_ATTRIBUTE_HIDDEN).error().code, ERROR_ACCESS_DENIED);
}

TEST(FileOps, NoReplaceCreationAndRemoval) {
  test::TempDir dir;
  dir.write("target.txt", "keep");
  dir.mkdir("d");
  ::symlink("target.txt", dir.host_path("link").c_str());
  ::symlink("d", dir.host_path("dlink").c_str());
  EXPECT_EQ(create_file(dir.win_path("link"), CreateMode::CreateNew).error().code, ERROR_FILE_EXISTS);
  EXPECT_EQ(create_file(dir.win_path("target.txt"), CreateMode::CreateNew).error().code, ERROR_FILE_EXISTS);
  EXPECT_EQ(test::read_file(dir.host_path("target.txt")), "keep");
  EXPECT_EQ(create_directory(dir.win_path("a\\b")).error().code, ERROR_PATH_NOT_FOUND);
  ASSERT_TRUE(create_directories(dir.win_path("a\\b\\c")));
  ASSERT_TRUE(create_directories(dir.win_path("a\\b\\c")));
  EXPECT_EQ(create_directories(dir.win_path("target.txt\\x")).error().code, ERROR_ALREADY_EXISTS);
  EXPECT_EQ(delete_file(dir.win_path("d")).error().code, ERROR_ACCESS_DENIED);
  EXPECT_EQ(remove_directory(dir.win_path("target.txt")).error().code, ERROR_DIRECTORY);
  EXPECT_EQ(remove_directory(dir.win_path("link")).error().code, ERROR_DIRECTORY);
  ASSERT_TRUE(remove_directory(dir.win_path("dlink")));
  EXPECT_TRUE(std::filesystem::is_directory(dir.host_path("d")));
  ASSERT_TRUE(set_file_time(dir.win_path("target.txt"), -1500));
  EXPECT_EQ(file_info(dir.win_path("target.txt"))->modified_ms, -1500);
}

TEST(Volumes, ExtentsOfTheRootDrive) {
  auto root = get_volume_path_name("C:\\tmp\\surely\\not\\there");
  ASSERT_TRUE(root);
  EXPECT_TRUE(root->starts_with("C:\\"));
  EXPECT_EQ(volume_disk_extents("\\\\.\\Q:").error().code, ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(volume_disk_extents("\\\\.\\C:\\x").error().code, ERROR_INVALID_NAME);
  auto c = volume_disk_extents("\\\\.\\C:");
  if (!c) GTEST_SKIP() << "the root has no block device here";
  ASSERT_FALSE(c->empty());
  EXPECT_GT(c->front().extent_length, 0);
}

TEST(Watch, StopWinsOverWaitingChanges) {
  test::TempDir dir;
  auto h = open_directory_for_changes(dir.win());
  ASSERT_TRUE(h);
  auto stop = create_event();
  ASSERT_TRUE(stop);
  dir.write("a", "");
  EXPECT_EQ(wait_for_changes(*h, *stop), WaitResult::Changes);
  dir.write("b", "");
  stop->set();
  EXPECT_TRUE(stop->is_set());
  EXPECT_EQ(wait_for_changes(*h, *stop), WaitResult::Stopped);
}

}  // namespace
}  // namespace orv::sys
