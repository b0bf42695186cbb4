#include "sys/elevation.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "support/temp_dir.h"

namespace orv::sys {
namespace {

TEST(Elevation, OnlyRootStartedThroughSudoOrPkexecIsElevated) {
  struct Case {
    uint32_t euid;
    const char* sudo;
    const char* pkexec;
    bool elevated;
  } cases[] = {
      {0, nullptr, nullptr, false},    // a plain root session
      {0, "1000", nullptr, true},      // sudo
      {0, nullptr, "1000", true},      // pkexec
      {0, "0", nullptr, false},        // root asking for root
      {0, "12x", nullptr, false},      // not a user id
      {1000, "1000", nullptr, false},  // not root at all
  };
  for (const auto& c : cases) {
    Elevation e = elevation_of(c.euid, c.sudo, c.pkexec);
    EXPECT_EQ(e.elevated, c.elevated) << c.euid << " " << (c.sudo ? c.sudo : "-");
    EXPECT_EQ(e.full, c.elevated);
    if (c.elevated) {
      EXPECT_EQ(e.invoking_uid, 1000u);
    }
  }
}

// A stand-in for the consent program: exits 126 (dismissed), 127 (refused),
// or replaces itself with the program as pkexec does.
std::string fake_launcher(const test::TempDir& dir, const std::string& body) {
  std::string path = dir.write("launcher", "#!/bin/sh\n" + body + "\n");
  ::chmod(path.c_str(), 0755);
  return path;
}

TEST(Elevation, AdminStartReportsTheConsentOutcome) {
  test::TempDir dir;
  EXPECT_EQ(run_as_admin_with(fake_launcher(dir, "exit 126"), "/bin/true", {}, {}).kind, AdminStartKind::Cancelled);
  auto refused = run_as_admin_with(fake_launcher(dir, "exit 127"), "/bin/true", {}, {});
  EXPECT_EQ(refused.kind, AdminStartKind::Failed);
  EXPECT_EQ(refused.error, "Access is denied.");

  // Agreed: the program runs with its arguments in the working folder.
  std::string out = dir.host_path("ran");
  auto started =
      run_as_admin_with(fake_launcher(dir, "exec \"$@\""), "/bin/sh", {"-c", "pwd > \"$0\"; sleep 1", out}, dir.host());
  EXPECT_EQ(started.kind, AdminStartKind::Started) << started.error;
  for (int i = 0; i < 200 && test::read_file(out).empty(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_EQ(test::read_file(out), dir.host() + "\n");

  auto missing = run_as_admin_with(dir.host_path("no-launcher"), "/bin/true", {}, {});
  EXPECT_EQ(missing.kind, AdminStartKind::Failed);
  EXPECT_EQ(missing.error, "The request is not supported.");
}

TEST(Elevation, UnelevatedStartRunsTheProgramDirectly) {
  set_elevation_for_testing(Elevation{});
  test::TempDir dir;
  std::string out = dir.host_path("ran");
  ASSERT_TRUE(start_as_invoking_user("/bin/sh", {"-c", "id -u > \"$0\"", out}));
  for (int i = 0; i < 200 && test::read_file(out).empty(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_EQ(test::read_file(out), std::to_string(::getuid()) + "\n");
  set_elevation_for_testing(std::nullopt);
}

TEST(Elevation, ElevatedStartDropsToTheInvokingUser) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to change user";
  set_elevation_for_testing(Elevation{true, true, 65534});
  test::TempDir dir;
  ::chmod(dir.host().c_str(), 0777);
  std::string out = dir.host_path("ran");
  ASSERT_TRUE(start_as_invoking_user("/bin/sh", {"-c", "id -u > \"$0\"", out}));
  for (int i = 0; i < 200 && test::read_file(out).empty(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_EQ(test::read_file(out), "65534\n");
  set_elevation_for_testing(std::nullopt);
}

// The lines of `env` run as the invoking user, sorted.
std::vector<std::string> environment_lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t nl; (nl = text.find('\n', start)) != std::string::npos; start = nl + 1)
    lines.push_back(text.substr(start, nl - start));
  std::sort(lines.begin(), lines.end());
  return lines;
}

TEST(Elevation, ElevatedStartGivesTheUserTheirOwnEnvironment) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to change user";
  struct passwd* pw = ::getpwuid(65534);
  if (!pw) GTEST_SKIP() << "no user 65534";
  std::string home = pw->pw_dir, name = pw->pw_name, shell = pw->pw_shell;
  struct Env {
    const char* name;
    const char* value;
  } root_env[] = {{"HOME", "/root"},           {"USER", "root"},        {"LOGNAME", "root"},
                  {"SHELL", "/bin/bash"},      {"MAIL", "/var/mail/root"}, {"XDG_RUNTIME_DIR", "/run/user/0"},
                  {"LD_PRELOAD", "/tmp/x.so"}, {"ORV_ROOT_ONLY", "1"},  {"DISPLAY", ":77"},
                  {"WAYLAND_DISPLAY", "wayland-7"}, {"XAUTHORITY", "/tmp/xauth-test"}};
  std::vector<std::pair<std::string, std::optional<std::string>>> saved;
  for (const auto& e : root_env) {
    const char* old = std::getenv(e.name);
    saved.emplace_back(e.name, old ? std::optional<std::string>(old) : std::nullopt);
    ::setenv(e.name, e.value, 1);
  }
  set_elevation_for_testing(Elevation{true, true, 65534});
  test::TempDir dir;
  ::chmod(dir.host().c_str(), 0777);
  std::string out = dir.host_path("env");
  ASSERT_TRUE(start_as_invoking_user("/bin/sh", {"-c", "/usr/bin/env > \"$0.part\" && mv \"$0.part\" \"$0\"", out}));
  for (int i = 0; i < 300 && test::read_file(out).empty(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  set_elevation_for_testing(std::nullopt);
  for (const auto& [k, v] : saved)
    if (v)
      ::setenv(k.c_str(), v->c_str(), 1);
    else
      ::unsetenv(k.c_str());

  std::vector<std::string> want = {"DISPLAY=:77",
                                   "HOME=" + home,
                                   "LOGNAME=" + name,
                                   "PATH=/usr/local/bin:/usr/bin:/bin",
                                   "SHELL=" + shell,
                                   "USER=" + name,
                                   "WAYLAND_DISPLAY=wayland-7",
                                   "XAUTHORITY=/tmp/xauth-test"};
  struct stat runtime{};
  if (::stat("/run/user/65534", &runtime) == 0 && S_ISDIR(runtime.st_mode) && runtime.st_uid == 65534)
    want.push_back("XDG_RUNTIME_DIR=/run/user/65534");
  std::sort(want.begin(), want.end());
  std::vector<std::string> got;
  // The shell itself adds a few of its own (PWD, SHLVL, _).
  for (const auto& line : environment_lines(test::read_file(out)))
    if (!line.starts_with("PWD=") && !line.starts_with("SHLVL=") && !line.starts_with("_=")) got.push_back(line);
  EXPECT_EQ(got, want);
}

}  // namespace
}  // namespace orv::sys
