#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/temp_dir.h"
#include "sys/trash.h"

namespace orv::sys {
namespace {

// What the tests recycle never reaches the Recycle Bin of the user who runs
// them: each test program has a data folder of its own, and an item of a
// test's folder goes to the trash there.
TEST(TestPrograms, RecycleIntoADataFolderOfTheirOwn) {
  const char* data = std::getenv("XDG_DATA_HOME");
  ASSERT_NE(data, nullptr);
  EXPECT_NE(std::string(data).find("/orv-data-"), std::string::npos) << data;
  test::TempDir dir;
  dir.write("gone.txt", "x");
  ASSERT_TRUE(move_all_to_trash({dir.win_path("gone.txt")}, [] { return int64_t(1'000'000); }));
  EXPECT_TRUE(std::filesystem::exists(std::string(data) + "/Trash/files/gone.txt"));
}

}  // namespace
}  // namespace orv::sys
