/*
 * Checks turning paths into shell items, running verbs, entering COM and reading the elevation
 * state, against real temporary files and the test hooks of the sys layer. Failures are compared
 * by error code. The COM depth and the elevation state outlive a single call, so those tests
 * measure from a starting depth or reset what they set.
 */
#include "shell/shell_items.h"

#include <gtest/gtest.h>

#include <thread>

#include "shell/com.h"
#include "shell/test_hooks.h"
#include "shell/elevation.h"
#include "support/temp_dir.h"
#include "sys/com.h"
#include "sys/elevation.h"
#include "sys/faults.h"
#include "sys/test_hooks.h"

namespace orv::shell {
namespace {

TEST(ShellItems, PathsBecomeItemsInOrderOrTheFirstError) {
  test::TempDir dir;
  dir.write("a.txt");
  dir.mkdir("sub");
  // "sub" comes before "a.txt" here, so a sorted result would fail the checks below.
  auto array = shell_item_array_from_paths({dir.win_path("sub"), dir.win_path("a.txt")});
  ASSERT_TRUE(array);
  ASSERT_EQ(array->items.size(), 2u);
  EXPECT_EQ(array->items[0].host_path, dir.host_path("sub"));
  EXPECT_EQ(array->items[1].path, dir.win_path("a.txt"));

  // The second path decides the error; the valid one before it yields no partial array.
  auto missing = shell_item_array_from_paths({dir.win_path("a.txt"), dir.win_path("gone"), "relative"});
  EXPECT_EQ(missing.error().code, sys::ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(shell_item_from_path("::{645FF040-5081-101B-9F08-00AA002F954E}").error().code, sys::ERROR_NOT_SUPPORTED);
  EXPECT_TRUE(shell_item_array_from_paths({})->items.empty());
}

TEST(ShellItems, VerbsThatCantRunHereSaySo) {
  test::TempDir dir;
  dir.write("a.txt");
  EXPECT_EQ(shell_execute_verb(nullptr, dir.win_path("a.txt"), "runas").error().code, sys::ERROR_NOT_SUPPORTED);
  // b.txt was never written, so the missing file is reported rather than the unsupported verb.
  EXPECT_EQ(shell_execute_verb(nullptr, dir.win_path("b.txt"), "print").error().code, sys::ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(shell_execute_verb(nullptr, dir.win_path(""), "print").error().code, sys::ERROR_NOT_SUPPORTED);
  shell_open("javascript:alert(1)");  // not a path or web address: nothing happens
}

TEST(Com, GuardsLeaveTheApartmentOnceEach) {
  const int base = sys::co_init_depth();  // the UI thread's own entry, when a test made one
  {
    auto first = com_init_sta();
    ASSERT_TRUE(first);
    auto second = com_init_sta();  // already entered: still a guard
    ASSERT_TRUE(second);
    // Both guards count, so each must leave once for the depth to return to base.
    EXPECT_EQ(sys::co_init_depth(), base + 2);
  }
  EXPECT_EQ(sys::co_init_depth(), base);
  {
    sys::ScopedFault fault({"com_init", "", sys::ERROR_NOT_ENOUGH_MEMORY, 1});
    auto failed = com_init_sta();
    EXPECT_FALSE(failed);
  }
  // A failed entry must not be balanced by a leave, or the depth would drop below base.
  EXPECT_EQ(sys::co_init_depth(), base);
  // Not the GUI application's thread.
  std::thread([] { EXPECT_EQ(ole_init().error().code, sys::ERROR_NOT_SUPPORTED); }).join();
}

TEST(Elevation, AnswersFromTheProcessState) {
  sys::set_elevation_for_testing(sys::Elevation{});
  EXPECT_FALSE(is_elevated());
  sys::set_elevation_for_testing(sys::Elevation{true, true, 1000});
  EXPECT_TRUE(is_elevated());
  // Clears the state set above so it doesn't reach later tests.
  sys::set_elevation_for_testing(std::nullopt);
}

}  // namespace
}  // namespace orv::shell
