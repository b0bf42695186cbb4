#include "sys/process.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <functional>

#include <atomic>
#include <chrono>
#include <mutex>
#include <optional>
#include <thread>

#include "support/error_output.h"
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

// Waits up to 20 s for `ok`.
bool eventually(const std::function<bool()>& ok) {
  for (int i = 0; i < 2000; ++i) {
    if (ok()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return ok();
}

// A program the user asked for that ends badly at once is told by the first
// line it wrote, which never reaches this program's error output; one that
// started has everything it writes passed on there, also what it writes later.
TEST(Process, AChildThatFailsAtOnceIsToldByItsFirstLineAndOneThatRunsKeepsItsOutput) {
  struct Case {
    const char* what;
    const char* script;
    std::optional<std::string> told;  // the failure's text; none: it started
    std::string passed_on;            // what reaches this program's error output
  } cases[] = {
      {"a consent program without its daemon",
       "printf '\\n  Error getting authority: Could not connect  \\nmore\\n' >&2; exit 127",
       "Error getting authority: Could not connect", ""},
      {"silent and failing", "exit 3", "It ended at once with exit status 3.", ""},
      {"killed", "kill -9 $$", "It ended at once on signal 9.", ""},
      {"done at once", "echo handed over >&2; exit 0", std::nullopt, "handed over\n"},
      // Runs past the watch, then writes: the relay carries it on.
      {"running on", "echo early >&2; sleep 1; echo later >&2", std::nullopt, "early\nlater\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::CaughtErrorOutput caught;
    std::mutex m;
    std::optional<Error> failure;
    std::atomic<bool> ended{false};
    auto started = start_watched("/bin/sh", {"-c", c.script}, {}, 400,
                                 [&](Error e) {
                                   std::lock_guard lock(m);
                                   failure = std::move(e);
                                   ended = true;
                                 });
    ASSERT_TRUE(started) << started.error().message();
    if (c.told) {
      ASSERT_TRUE(eventually([&] { return ended.load(); }));
      std::lock_guard lock(m);
      EXPECT_EQ(failure->message(), *c.told);
      EXPECT_EQ(failure->context, "/bin/sh");
    } else {
      ASSERT_TRUE(eventually([&] { return caught.text() == c.passed_on; })) << caught.text();
      std::this_thread::sleep_for(std::chrono::milliseconds(500));
      EXPECT_FALSE(ended.load());
    }
    EXPECT_EQ(caught.text(), c.passed_on);
  }
  // A program that isn't there fails the start itself.
  auto missing = start_watched("/no/such/program", {}, {}, 400, [](Error) {});
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error().code, ERROR_FILE_NOT_FOUND);
}

}  // namespace
}  // namespace orv::sys
