// Starting the program again: the busy check over the windows' file jobs
// (a real copy held paused), the argument vector and environment of the new
// process, and a started process that shares no open file of this one.
#include <QCoreApplication>
#include <QTest>
#include <fcntl.h>
#include <unistd.h>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <gtest/gtest.h>

#include "app/base/job_engine.h"
#include "app/unit/window_fixture.h"
#include "app/window/restart.h"
#include "app/window/window.h"
#include "app/window/window_jobs.h"
#include "app/window/window_list.h"
#include "app/window/window_notices.h"
#include "store/store.h"
#include "support/temp_dir.h"
#include "support/locations.h"
#include "sys/process.h"
#include "ui/surfaces_gen.h"

namespace orv::app {
namespace {

namespace fs = std::filesystem;

class Restart : public WindowTest {
 protected:
  test::TempDir dir_;
};

// What /proc says a process has open, descriptor by descriptor.
std::map<int, std::string> restart_open_files(const std::string& fd_folder) {
  std::map<int, std::string> files;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(fd_folder, ec)) {
    std::error_code link_ec;
    const auto target = fs::read_symlink(e.path(), link_ec);
    if (!link_ec) files[std::stoi(e.path().filename().string())] = target.string();
  }
  return files;
}

TEST_F(Restart, AFileJobOfAnyWindowKeepsItBusyUntilItEnds) {
  dir_.mkdir("out");
  {
    std::ofstream big(dir_.host_path("big.bin"));
  }
  fs::resize_file(dir_.host_path("big.bin"), uint64_t(64) << 20);
  WindowRef first = open(dir_.win());
  WindowRef second = open(dir_.win());
  ASSERT_TRUE(first && second);
  EXPECT_FALSE(file_jobs_busy());
  EXPECT_FALSE(refuse_while_busy(*first, "Wait."));
  EXPECT_FALSE(first->face->notice_open());

  // The job is the second window's; the refusal shows in the window asked from.
  second->next_job_paused = true;
  auto id = submit_window_job(*second, jobs::spec::Copy{locs({dir_.win_path("big.bin")}), loc(dir_.win_path("out"))});
  ASSERT_TRUE(id);
  EXPECT_TRUE(file_jobs_busy());  // queued, before its worker took it
  ASSERT_TRUE(wait_for([&] {
    QCoreApplication::processEvents();
    return file_jobs_busy();
  }));
  QTest::qWait(200);
  EXPECT_TRUE(file_jobs_busy());  // held paused while running
  EXPECT_TRUE(refuse_while_busy(*first, "Wait until nothing is being copied, then restart it."));
  EXPECT_TRUE(first->face->notice_open());
  EXPECT_EQ(first->face->notice_kind(), 2);  // a warning: it stays until dismissed
  EXPECT_EQ(first->face->notice_title().toStdString(), "Orvanel is still copying");
  EXPECT_EQ(first->face->notice_message().toStdString(), "Wait until nothing is being copied, then restart it.");
  EXPECT_FALSE(second->face->notice_open());

  ASSERT_TRUE(engine_cancel(*id));
  ASSERT_TRUE(wait_for([&] { return !file_jobs_busy(); }));
  dismiss_notice(*first);
  EXPECT_FALSE(refuse_while_busy(*first, "Wait."));
  EXPECT_FALSE(first->face->notice_open());
}

TEST_F(Restart, TheArgumentsFollowTheWaitForThisProcess) {
  const std::string pid = std::to_string(::getpid());
  struct Case {
    std::vector<std::string> extra;
    std::vector<std::string> want;
  };
  const Case cases[] = {
      {{}, {"--wait-for", pid}},
      {{"--restarted"}, {"--wait-for", pid, "--restarted"}},
      {{"--restarted", "--admin-for", "0"}, {"--wait-for", pid, "--restarted", "--admin-for", "0"}},
      // An argument with blanks and quotes stays one argument.
      {{"a b \"c\"; ls"}, {"--wait-for", pid, "a b \"c\"; ls"}},
  };
  for (const Case& c : cases) EXPECT_EQ(restart_arguments({.arguments = c.extra}), c.want);
}

TEST_F(Restart, TheDroppedVariablesAloneAreLeftOut) {
  ::setenv("ORVANEL_LANG", "de", 1);
  ::setenv("ORVANEL_LANG_EXTRA", "kept", 1);
  ::setenv("XORVANEL_LANG", "kept", 1);
  const auto env = environment_without({"ORVANEL_LANG"});
  const auto has = [&](const std::string& entry) { return std::ranges::find(env, entry) != env.end(); };
  EXPECT_FALSE(std::ranges::any_of(env, [](const std::string& e) { return e.starts_with("ORVANEL_LANG="); }));
  EXPECT_TRUE(has("ORVANEL_LANG_EXTRA=kept"));
  EXPECT_TRUE(has("XORVANEL_LANG=kept"));
  EXPECT_TRUE(has(std::string("HOME=") + std::getenv("HOME")));
  ::unsetenv("ORVANEL_LANG");
  ::unsetenv("ORVANEL_LANG_EXTRA");
  ::unsetenv("XORVANEL_LANG");
}

TEST_F(Restart, TheNewProcessGetsItsArgumentsAndNoOpenFileOfThisOne) {
  // A store on a file, open while the program starts: its descriptors are this process's.
  auto store = store::open_store(dir_.host_path("orvanel.db"));
  ASSERT_TRUE(store);
  WindowRef w = open(dir_.win());
  ASSERT_TRUE(w);
  // The started program writes down what it got, then its open descriptors, and waits to be read.
  const std::string script = dir_.write("again.sh",
                                        "#!/bin/sh\n"
                                        "printf '%s\\n' \"$@\" > \"$0.args\"\n"
                                        "env > \"$0.env\"\n"
                                        "ls -l /proc/$$/fd > \"$0.fds\" 2>&1\n"
                                        "mv \"$0.fds\" \"$0.done\"\n"
                                        "sleep 30\n");
  fs::permissions(script, fs::perms::owner_all);
  // This process holds one more that isn't close-on-exec, as a launcher may leave one.
  const int leaked = ::open("/dev/null", O_RDONLY);
  ASSERT_GE(leaked, 0);
  ::setenv("ORVANEL_LANG", "fr", 1);
  auto failed = start_program_again({.arguments = {"--restarted"}, .drop_environment = {"ORVANEL_LANG"}, .program = script});
  ::unsetenv("ORVANEL_LANG");
  ASSERT_FALSE(failed) << *failed;
  ASSERT_TRUE(wait_for([&] { return fs::exists(script + ".done"); }));
  std::stringstream args;
  args << std::ifstream(script + ".args").rdbuf();
  EXPECT_EQ(args.str(), "--wait-for\n" + std::to_string(::getpid()) + "\n--restarted\n");
  std::stringstream env;
  env << std::ifstream(script + ".env").rdbuf();
  EXPECT_EQ(env.str().find("ORVANEL_LANG="), std::string::npos);
  EXPECT_NE(env.str().find("HOME="), std::string::npos);

  // Beyond the standard three, nothing the child has open is a file, socket or pipe of ours,
  // not even what this process was given open by whoever started it.
  std::stringstream fds;
  fds << std::ifstream(script + ".done").rdbuf();
  std::set<std::string> ours;
  for (const auto& [fd, target] : restart_open_files("/proc/self/fd"))
    if (fd > 2) ours.insert(target);
  ASSERT_TRUE(std::ranges::any_of(ours, [](const std::string& t) { return t.ends_with("orvanel.db"); }));
  std::string line;
  int checked = 0;
  while (std::getline(fds, line)) {
    const auto arrow = line.find(" -> ");
    if (arrow == std::string::npos) continue;
    const std::string name = line.substr(0, arrow);
    const int fd = std::stoi(name.substr(name.rfind(' ') + 1));
    const std::string target = line.substr(arrow + 4);
    ++checked;
    if (fd <= 2) continue;
    EXPECT_FALSE(ours.contains(target)) << "descriptor " << fd << " -> " << target;
  }
  EXPECT_GE(checked, 3);
  ::close(leaked);
}

TEST_F(Restart, AProgramThatCantStartGivesTheReason) {
  auto failed = start_program_again({.arguments = {"--restarted"}, .program = dir_.host_path("no such program")});
  ASSERT_TRUE(failed);
  EXPECT_FALSE(failed->empty());
}

}  // namespace
}  // namespace orv::app
