/*
 * Checks the choice of an unused name in a folder by trying the name itself, then "(2)", "(3)" and
 * so on until one isn't there. A query that fails for another reason must come back as an error,
 * since the name may well be taken.
 */
#include "vfs/free_name.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include "support/temp_dir.h"
#include "sys/faults.h"
#include "sys/test_hooks.h"

namespace orv::vfs {
namespace {

TEST(FreeName, InFolder) {
  test::TempDir dir;
  dir.write("report.pdf");
  dir.write("report (2).pdf");
  dir.mkdir("Sub.Dir");
  ASSERT_EQ(symlink("/nonexistent/target", dir.host_path("dangling (2).lnk").c_str()), 0);
  dir.write("dangling.lnk");

  // The flag says whether the name is a folder's: a file gets its number before the suffix, while
  // Sub.Dir is numbered as a whole.
  struct Case {
    const char* name;
    bool folder;
    const char* result;
  } cases[] = {
      {"report.pdf", false, "report (3).pdf"},
      {"new.txt", false, "new.txt"},
      {"Sub.Dir", true, "Sub.Dir (2)"},
      {"dangling.lnk", false, "dangling (3).lnk"},  // a broken link still takes its name
  };
  for (const auto& c : cases) {
    auto r = free_name_in_folder(dir.win(), c.name, c.folder);
    ASSERT_TRUE(r) << c.name << ": " << r.error().message();
    EXPECT_EQ(*r, c.result);
  }
  // A missing folder holds nothing.
  auto missing = free_name_in_folder(dir.win_path("no/such"), "a.txt", false);
  ASSERT_TRUE(missing);
  EXPECT_EQ(*missing, "a.txt");
}

TEST(FreeName, InFolderReportsFailedQueries) {
  test::TempDir dir;
  dir.write("a.txt");
  for (uint32_t code : {sys::ERROR_ACCESS_DENIED, sys::ERROR_NOT_READY}) {
    // a.txt exists, so the search moves on to a (2).txt, and the fault hits that second query.
    // Neither calling the name free nor moving on to (3) would be right.
    sys::ScopedFault fault({"stat", dir.win_path("a (2).txt"), code});
    auto r = free_name_in_folder(dir.win(), "a.txt", false);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().code, code);
  }
  // A name too long for the file system is an error, not a free name.
  auto r = free_name_in_folder(dir.win(), std::string(300, 'x'), false);
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error().code, sys::ERROR_FILENAME_EXCED_RANGE);
}

}  // namespace
}  // namespace orv::vfs
