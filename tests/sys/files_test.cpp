#include "sys/files.h"

#include <gtest/gtest.h>

#include <vector>
#include <sys/stat.h>
#include <unistd.h>

#include "support/temp_dir.h"
#include "sys/faults.h"
#include "sys/fs_file.h"

namespace orv::sys {
namespace {

TEST(Errors, MessagesAndCodes) {
  EXPECT_EQ(system_message(ERROR_FILE_NOT_FOUND), "The system cannot find the file specified.");
  EXPECT_EQ(system_message(ERROR_ACCESS_DENIED), "Access is denied.");
  EXPECT_EQ(system_message(ERROR_ALREADY_EXISTS), "Cannot create a file when that file already exists.");
  EXPECT_EQ(system_message(999999), "");
  EXPECT_EQ(io_error_text(Error{ERROR_ACCESS_DENIED}), "Access is denied. (os error 5)");
  EXPECT_EQ(from_errno(ENOENT), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(from_errno(EEXIST), ERROR_ALREADY_EXISTS);
  EXPECT_EQ(from_errno(ENOTEMPTY), ERROR_DIR_NOT_EMPTY);
  EXPECT_EQ(static_cast<uint32_t>(hresult_from_win32(ERROR_ACCESS_DENIED)), 0x80070005u);
}

TEST(Files, InfoOfRealItems) {
  test::TempDir dir;
  dir.write("a.txt", "hello");
  dir.write(".hidden", "");
  dir.mkdir("sub");
  ::symlink("a.txt", dir.host_path("link").c_str());

  auto a = file_info(dir.win_path("a.txt"));
  ASSERT_TRUE(a) << a.error().message();
  EXPECT_EQ(a->size, 5u);
  EXPECT_FALSE(a->is_dir);
  EXPECT_GT(a->modified_ms, 1'600'000'000'000);

  EXPECT_TRUE(file_info(dir.win_path("sub"))->is_dir);
  EXPECT_TRUE(file_info(dir.win_path(".hidden"))->attributes & FILE_ATTRIBUTE_HIDDEN);
  auto link = file_info(dir.win_path("link"), false);
  EXPECT_TRUE(link->is_link);
  EXPECT_TRUE(link->attributes & FILE_ATTRIBUTE_REPARSE_POINT);
  EXPECT_FALSE(file_info(dir.win_path("link"), true)->is_link);

  ::chmod(dir.host_path("a.txt").c_str(), 0444);
  EXPECT_TRUE(file_info(dir.win_path("a.txt"))->attributes & FILE_ATTRIBUTE_READONLY);

  auto missing = file_info(dir.win_path("nope"));
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error().code, ERROR_FILE_NOT_FOUND);
  EXPECT_FALSE(path_exists(dir.win_path("nope")));
  EXPECT_TRUE(path_exists(dir.win_path("a.txt")));
}

// Only files are opened for reading: a folder, a named pipe without a writer
// (which would wait forever) and a device fail at once as access denied.
TEST(Files, OpenForReadingTakesOnlyFiles) {
  test::TempDir dir;
  dir.write("a.txt", "hello");
  dir.mkdir("sub");
  ASSERT_EQ(::mkfifo(dir.host_path("pipe").c_str(), 0600), 0);
  auto file = open_file(dir.win_path("a.txt"));
  ASSERT_TRUE(file);
  char buf[8] = {};
  EXPECT_EQ(file->read(buf, sizeof buf).value_or(0), 5u);
  for (const std::string& path : {dir.win_path("sub"), dir.win_path("pipe"), std::string("C:\\dev\\null")}) {
    auto refused = open_file(path);
    ASSERT_FALSE(refused) << path;
    EXPECT_EQ(refused.error().code, ERROR_ACCESS_DENIED) << path;
  }
  EXPECT_EQ(open_file(dir.win_path("missing")).error().code, ERROR_FILE_NOT_FOUND);
}

TEST(Faults, InjectedFailuresMatchWholeStepsAndCount) {
  test::TempDir dir;
  dir.write("x/a.txt", "1");
  dir.write("xy/b.txt", "1");
  {
    ScopedFault f({"stat", dir.win_path("x"), ERROR_NOT_READY, 2});
    EXPECT_EQ(file_info(dir.win_path("x\\a.txt")).error().code, ERROR_NOT_READY);
    EXPECT_TRUE(file_info(dir.win_path("xy\\b.txt")));  // not inside "x"
    EXPECT_EQ(file_info(dir.win_path("X")).error().code, ERROR_NOT_READY);  // case-insensitive
    EXPECT_TRUE(file_info(dir.win_path("x\\a.txt")));   // used up
  }
  {
    ScopedFault f({"*", "", ERROR_ACCESS_DENIED});
    EXPECT_FALSE(path_exists(dir.win_path("x\\a.txt")));
  }
  EXPECT_TRUE(path_exists(dir.win_path("x\\a.txt")));
}

// A skip count lets the first matching calls through and fails the next
// ones, so a test can fail each call of a walk in turn.
TEST(Faults, ASkipCountFailsTheNthMatchingCall) {
  test::TempDir dir;
  dir.write("x/a.txt", "1");
  struct Case {
    int skip, times;
    std::vector<bool> fails;  // of six calls in a row
  } cases[] = {
      {0, 1, {true, false, false, false, false, false}},
      {2, 1, {false, false, true, false, false, false}},
      {3, -1, {false, false, false, true, true, true}},
      {1, 2, {false, true, true, false, false, false}},
  };
  for (const auto& c : cases) {
    FaultRule rule{"stat", dir.win_path("x"), ERROR_NOT_READY, c.times};
    rule.skip = c.skip;
    ScopedFault f(rule);
    std::vector<bool> seen;
    for (int i = 0; i < 6; ++i) {
      EXPECT_TRUE(file_info(dir.win_path("xy")).error().code != ERROR_NOT_READY);  // no match: not counted
      seen.push_back(!file_info(dir.win_path("x\\a.txt")));
    }
    EXPECT_EQ(seen, c.fails) << "skip " << c.skip << ", times " << c.times;
  }
}

}  // namespace
}  // namespace orv::sys
