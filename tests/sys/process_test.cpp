#include "sys/process.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include "support/temp_dir.h"

namespace orv::sys {
namespace {

TEST(Process, SplitsCommandLinesLikeWindowsPrograms) {
  struct Case {
    const char* line;
    std::vector<std::string> args;
  } cases[] = {
      {"", {}},
      {"  a  b\tc ", {"a", "b", "c"}},
      {R"("C:\Program Files\x.exe" /new "C:\a b.txt")", {R"(C:\Program Files\x.exe)", "/new", R"(C:\a b.txt)"}},
      {R"(a\\b "c\\" d)", {R"(a\\b)", R"(c\)", "d"}},
      {R"(a\"b "x""y")", {R"(a"b)", R"(x"y)"}},
      {R"("unclosed arg)", {"unclosed arg"}},
      {R"("")", {""}},
  };
  for (const auto& c : cases) EXPECT_EQ(split_command_line(c.line), c.args) << c.line;
}

TEST(Process, StartsWithAnArgumentVectorNeverAShell) {
  test::TempDir dir;
  std::string out = dir.host_path("out");
  // A shell meta character in an argument reaches the program unchanged.
  auto pid = spawn_child("/bin/sh", {"-c", "printf '%s|' \"$@\" > \"$0\"", out, "a b", "$(id)", ";x"});
  ASSERT_TRUE(pid) << pid.error().message();
  int status = 0;
  waitpid(*pid, &status, 0);
  EXPECT_EQ(test::read_file(out), "a b|$(id)|;x|");

  EXPECT_EQ(spawn_detached("/no/such/program", {}).error().code, ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(spawn_detached("no-such-program-here", {}, {.search_path = true}).error().code, ERROR_FILE_NOT_FOUND);
  EXPECT_TRUE(find_in_path("sh"));
}

TEST(Process, RunsInTheGivenWorkingFolder) {
  test::TempDir dir;
  auto pid = spawn_child("/bin/sh", {"-c", "pwd > out"}, {.working_folder = dir.host()});
  ASSERT_TRUE(pid);
  int status = 0;
  waitpid(*pid, &status, 0);
  EXPECT_EQ(test::read_file(dir.host_path("out")), dir.host() + "\n");
}

}  // namespace
}  // namespace orv::sys
