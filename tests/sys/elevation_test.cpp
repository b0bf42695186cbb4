/*
 * Checks how the program tells that it runs elevated, how it asks for an elevated start, and how
 * an elevated process starts programs as the user who invoked it. Consent is played by small shell
 * scripts in place of the real launcher, and set_elevation_for_testing overrides the detected
 * state for the whole process, so it is set before a start and taken back with nullopt afterwards.
 * Started programs run apart from the test and report through files in a temporary folder, which
 * the tests poll. Tests that change user or give files away need root and are skipped without it.
 */
#include "sys/elevation.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "support/error_output.h"
#include "support/set_up.h"
#include "support/temp_dir.h"
#include "sys/test_hooks.h"

namespace orv::sys {
namespace {

TEST(Elevation, OnlyRootStartedThroughSudoOrPkexecIsElevated) {
  // The sudo and pkexec columns are user ids as text, null where that program had no part in the
  // start. Elevation needs both effective user 0 and a valid id of a user other than root.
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
    // The invoking user is compared only for elevated rows; both of those name 1000.
    if (c.elevated) {
      EXPECT_EQ(e.invoking_uid, 1000u);
    }
  }
}

// A stand-in for the consent program: exits 126 (dismissed), 127 (refused),
// or replaces itself with the program as pkexec does.
std::string fake_launcher(const test::TempDir& dir, const std::string& body) {
  // The body sees the program and its arguments as "$@", so `exec "$@"` plays a user who agrees,
  // and a bare `exit` one who doesn't. The file needs its execute bit to be started at all.
  std::string path = dir.write("launcher", "#!/bin/sh\n" + body + "\n");
  ::chmod(path.c_str(), 0755);
  return path;
}

TEST(Elevation, AdminStartReportsTheConsentOutcome) {
  test::TempDir dir;
  EXPECT_EQ(run_as_admin_with(fake_launcher(dir, "exit 126"), "/bin/true", {}, {}).kind, AdminStartKind::Cancelled);
  // The script exits without a word, so the message is the general one for a refusal.
  auto refused = run_as_admin_with(fake_launcher(dir, "exit 127"), "/bin/true", {}, {});
  EXPECT_EQ(refused.kind, AdminStartKind::Failed);
  EXPECT_EQ(refused.error, "Access is denied.");

  // Agreed: the program runs with its arguments in the working folder.
  std::string out = dir.host_path("ran");
  // `sh -c` takes the first argument after the script as $0, so the output path reaches the script
  // without being pasted into its text. pwd then tells which working folder the program was given.
  auto started =
      run_as_admin_with(fake_launcher(dir, "exec \"$@\""), "/bin/sh", {"-c", "pwd > \"$0\"; sleep 1", out}, dir.host());
  EXPECT_EQ(started.kind, AdminStartKind::Started) << started.error;
  // Started says that the program runs, not that it has written yet, so the text is awaited for
  // about two seconds.
  for (int i = 0; i < 200 && test::read_file(out).empty(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_EQ(test::read_file(out), dir.host() + "\n");

  // A launcher that isn't there is a failure with a message of its own, distinct from a refusal.
  auto missing = run_as_admin_with(dir.host_path("no-launcher"), "/bin/true", {}, {});
  EXPECT_EQ(missing.kind, AdminStartKind::Failed);
  EXPECT_EQ(missing.error, "The request is not supported.");
}

// What the consent program says before the program runs is read: a refusal
// is told by its first line, a dismissed prompt by nothing, and none of it
// reaches this program's error output; the started program's own output does.
TEST(Elevation, TheConsentProgramsWordsGoIntoItsFailure) {
  test::TempDir dir;
  // Catching starts before the first launcher runs, so that words leaking from any of the starts
  // below would be seen.
  test::CaughtErrorOutput caught;
  const char* no_daemon = "Error getting authority: Error initializing authority: Could not connect: No such file";
  // Two lines are written before the exit with 127; the error must be the first alone, without
  // "again".
  auto refused = run_as_admin_with(fake_launcher(dir, std::string("echo '") + no_daemon + "' >&2; echo again >&2; exit 127"),
                                   "/bin/true", {}, {});
  EXPECT_EQ(refused.kind, AdminStartKind::Failed);
  EXPECT_EQ(refused.error, no_daemon);
  // Exit status 126 decides here: the prompt counts as cancelled although the launcher wrote
  // something.
  auto dismissed = run_as_admin_with(fake_launcher(dir, "echo 'Request dismissed' >&2; exit 126"), "/bin/true", {}, {});
  EXPECT_EQ(dismissed.kind, AdminStartKind::Cancelled);
  // This has to be checked before the next start, whose program writes to the same error output on
  // purpose.
  EXPECT_EQ(caught.text(), "");
  // A program other than the launcher's shell, so that the start shows while it runs.
  auto started = run_as_admin_with(fake_launcher(dir, "exec \"$@\""), "/bin/bash", {"-c", "sleep 1; echo its own >&2"}, {});
  EXPECT_EQ(started.kind, AdminStartKind::Started) << started.error;
  for (int i = 0; i < 2000 && caught.text().empty(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_EQ(caught.text(), "its own\n");
}

TEST(Elevation, UnelevatedStartRunsTheProgramDirectly) {
  // A default Elevation is not elevated, so the program is expected to run under the test's own
  // user id, even when the tests themselves run as root.
  set_elevation_for_testing(Elevation{});
  test::TempDir dir;
  std::string out = dir.host_path("ran");
  ASSERT_TRUE(start_as_invoking_user("/bin/sh", {"-c", "id -u > \"$0\"", out}));
  for (int i = 0; i < 200 && test::read_file(out).empty(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_EQ(test::read_file(out), std::to_string(::getuid()) + "\n");
  // The override is shared by the whole process; left in place it would also steer the tests that
  // follow.
  set_elevation_for_testing(std::nullopt);
}

TEST(Elevation, ElevatedStartDropsToTheInvokingUser) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to change user";
  set_elevation_for_testing(Elevation{true, true, 65534});
  // The folder is made by root, so it is opened to everyone: the started program runs as 65534 and
  // must create its file in it.
  test::TempDir dir;
  ::chmod(dir.host().c_str(), 0777);
  std::string out = dir.host_path("ran");
  ASSERT_TRUE(start_as_invoking_user("/bin/sh", {"-c", "id -u > \"$0\"", out}));
  for (int i = 0; i < 200 && test::read_file(out).empty(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  // The id is printed by the started program itself, so this shows the user it really runs as.
  EXPECT_EQ(test::read_file(out), "65534\n");
  set_elevation_for_testing(std::nullopt);
}

// The lines of `env` run as the invoking user, sorted.
std::vector<std::string> environment_lines(const std::string& text) {
  // Text after the last line break is dropped, so a line counts only once it is complete:
  // "B=2\nA=1\n" gives A=1 and B=2, while "B=2\nA=1" gives B=2 alone.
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
  // Copied at once, because getpwuid may reuse its storage on a later call.
  std::string home = pw->pw_dir, name = pw->pw_name, shell = pw->pw_shell;
  // Values of a root session. HOME, USER, LOGNAME and SHELL must come out as the user's own, MAIL,
  // LD_PRELOAD and ORV_ROOT_ONLY must be gone, and XDG_RUNTIME_DIR must not point to root's
  // folder. The three display variables have to pass unchanged, or the program could not reach the
  // screen.
  struct Env {
    const char* name;
    const char* value;
  } root_env[] = {{"HOME", "/root"},           {"USER", "root"},        {"LOGNAME", "root"},
                  {"SHELL", "/bin/bash"},      {"MAIL", "/var/mail/root"}, {"XDG_RUNTIME_DIR", "/run/user/0"},
                  {"LD_PRELOAD", "/tmp/x.so"}, {"ORV_ROOT_ONLY", "1"},  {"DISPLAY", ":77"},
                  {"WAYLAND_DISPLAY", "wayland-7"}, {"XAUTHORITY", "/tmp/xauth-test"}};
  // An empty optional marks a variable that was not set, which is restored by unsetting it, not by
  // setting it to an empty text.
  std::vector<std::pair<std::string, std::optional<std::string>>> saved;
  for (const auto& e : root_env) {
    const char* old = std::getenv(e.name);
    // The old value is copied before setenv replaces it, since the pointer from getenv need not
    // stay valid after that.
    saved.emplace_back(e.name, old ? std::optional<std::string>(old) : std::nullopt);
    ::setenv(e.name, e.value, 1);
  }
  set_elevation_for_testing(Elevation{true, true, 65534});
  test::TempDir dir;
  ::chmod(dir.host().c_str(), 0777);
  std::string out = dir.host_path("env");
  // The list is written under another name and then renamed, so the polling below never reads half
  // of it.
  ASSERT_TRUE(start_as_invoking_user("/bin/sh", {"-c", "/usr/bin/env > \"$0.part\" && mv \"$0.part\" \"$0\"", out}));
  for (int i = 0; i < 300 && test::read_file(out).empty(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  set_elevation_for_testing(std::nullopt);
  // Put back once the program has its copy of the environment; LD_PRELOAD or HOME left as they are
  // would reach whatever later tests start.
  for (const auto& [k, v] : saved)
    if (v)
      ::setenv(k.c_str(), v->c_str(), 1);
    else
      ::unsetenv(k.c_str());

  // PATH is expected as this fixed text, whatever PATH the tests run with.
  std::vector<std::string> want = {"DISPLAY=:77",
                                   "HOME=" + home,
                                   "LOGNAME=" + name,
                                   "PATH=/usr/local/bin:/usr/bin:/bin",
                                   "SHELL=" + shell,
                                   "USER=" + name,
                                   "WAYLAND_DISPLAY=wayland-7",
                                   "XAUTHORITY=/tmp/xauth-test"};
  // Whether the user has a runtime folder depends on the machine, so the entry is expected only
  // where the folder exists and belongs to 65534.
  struct stat runtime{};
  if (::stat("/run/user/65534", &runtime) == 0 && S_ISDIR(runtime.st_mode) && runtime.st_uid == 65534)
    want.push_back("XDG_RUNTIME_DIR=/run/user/65534");
  // Both sides are compared in sorted order; dropping the shell's own lines below keeps the order
  // of the rest.
  std::sort(want.begin(), want.end());
  std::vector<std::string> got;
  // The shell itself adds a few of its own (PWD, SHLVL, _).
  for (const auto& line : environment_lines(test::read_file(out)))
    if (!line.starts_with("PWD=") && !line.starts_with("SHLVL=") && !line.starts_with("_=")) got.push_back(line);
  EXPECT_EQ(got, want);
}

// How an elevated start as user 65534 reports each way the program can go.
TEST(Elevation, ElevatedStartTellsWhetherTheProgramReallyRuns) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to change user";
  if (!::getpwuid(65534)) GTEST_SKIP() << "no user 65534";
  ORV_NEED_PROGRAMS("/usr/bin/setpriv");
  test::TempDir dir;
  ::chmod(dir.host().c_str(), 0777);
  // A program nobody may run: setpriv changes user, then can't run it.
  const std::string locked = dir.write("locked", "#!/bin/sh\nexit 0\n");
  ::chmod(locked.c_str(), 0644);
  // ProgramRuns asks only that the program could be run as the user. Ready also waits for a word
  // on descriptor 3: `printf 1 >&3` gives it, an exit with status 0 counts as success without it,
  // and another exit status or the end of the time limit is a failure.
  struct Case {
    const char* what;
    std::string program;
    std::vector<std::string> args;
    StartCheck check;
    // 20000 lies above the 15 seconds allowed per start below, so a start that sits out its limit
    // fails the test. Only the row that never reports has a short limit, 700 ms, because it has to
    // run out.
    int limit_ms;
    bool started;
    std::string error;  // the failure's message
  } cases[] = {
      {"runs as the user", "/bin/sh", {"-c", "sleep 3"}, StartCheck::ProgramRuns, 20000, true, ""},
      {"says it is up", "/bin/sh", {"-c", "printf 1 >&3; sleep 3"}, StartCheck::Ready, 20000, true, ""},
      {"ends well before a word", "/bin/sh", {"-c", "exit 0"}, StartCheck::Ready, 20000, true, ""},
      {"not runnable by the user", locked, {}, StartCheck::ProgramRuns, 20000, false, "Access is denied."},
      {"not runnable, ready asked", locked, {}, StartCheck::Ready, 20000, false, "Access is denied."},
      {"not there", dir.host_path("missing"), {}, StartCheck::Ready, 20000, false,
       "The system cannot find the file specified."},
      {"fails at its start", "/bin/sh", {"-c", "exit 3"}, StartCheck::Ready, 20000, false,
       "It ended at once with exit status 3."},
      {"closes the report without a word", "/bin/sh", {"-c", "exec 3>&-; exit 1"}, StartCheck::Ready, 20000, false,
       "It ended at once with exit status 1."},
      {"never says it is up", "/bin/sh", {"-c", "exec sleep 30"}, StartCheck::Ready, 700, false,
       "This operation returned because the timeout period expired."},
  };
  set_elevation_for_testing(Elevation{true, true, 65534});
  for (const auto& c : cases) {
    // Measured around the start alone. The longest program sleeps 30 seconds, so waiting for its
    // end would break the bound of 15.
    const auto before = std::chrono::steady_clock::now();
    const Status got = start_as_invoking_user(c.program, c.args, c.check, c.limit_ms);
    EXPECT_EQ(bool(got), c.started) << c.what;
    // The message is read only from a failed start; a successful one holds no error.
    if (!got) {
      EXPECT_EQ(got.error().message(), c.error) << c.what;
    }
    // Nothing here waits for the program to end.
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(15)) << c.what;
  }
  set_elevation_for_testing(std::nullopt);
}

// The program asked to say it is up finds the report descriptor named in its
// environment, and no other program of the user is given one.
TEST(Elevation, OnlyAReadyStartGetsTheReportDescriptor) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to change user";
  if (!::getpwuid(65534)) GTEST_SKIP() << "no user 65534";
  test::TempDir dir;
  ::chmod(dir.host().c_str(), 0777);
  set_elevation_for_testing(Elevation{true, true, 65534});
  for (StartCheck check : {StartCheck::Ready, StartCheck::ProgramRuns}) {
    // Each round has a file name of its own, or the second would find the first one's text and not
    // wait for its own.
    const std::string out = dir.host_path(check == StartCheck::Ready ? "ready" : "runs");
    // The file is in place before the word goes out on descriptor 3. The closing `exit 0` matters
    // when there is no pipe: the test before the last printf then fails, and its status would
    // otherwise become the script's.
    const std::string script =
        "{ echo \"${ORVANEL_STARTED_FD:-none}\"; [ -p /dev/fd/3 ] && echo pipe || echo no; } > \"$0.part\"; "
        "mv \"$0.part\" \"$0\"; [ -p /dev/fd/3 ] && printf 1 >&3; exit 0";
    ASSERT_TRUE(start_as_invoking_user("/bin/sh", {"-c", script, out}, check));
    for (int i = 0; i < 500 && test::read_file(out).empty(); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // With Ready the variable names descriptor 3 and a pipe is open there; with ProgramRuns there
    // is neither the variable nor a pipe.
    EXPECT_EQ(test::read_file(out), check == StartCheck::Ready ? "3\npipe\n" : "none\nno\n");
  }
  set_elevation_for_testing(std::nullopt);
}

// The user's runtime folder and session bus are handed on only when they are
// the user's own folder and socket.
TEST(Elevation, TheUsersRuntimeFolderAndBusAreHandedOnWhenTheirs) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to give files to another user";
  // The bus depends on its folder: in the last three rows the socket itself is the user's, yet it
  // is not handed on because the folder is refused.
  struct Case {
    const char* what;
    bool folder_theirs;
    const char* bus;  // "socket", "file", "link" or null
    bool bus_theirs;
    bool runtime_given;
    bool bus_given;
    mode_t folder_mode = 0700;
    bool folder_a_link = false;  // the folder is a link to one of the user's
  } cases[] = {
      {"folder and bus", true, "socket", true, true, true},
      {"no bus", true, nullptr, false, true, false},
      {"bus of another user", true, "socket", false, true, false},
      {"bus a plain file", true, "file", true, true, false},
      {"bus a link to a socket", true, "link", true, true, false},
      {"folder of another user", false, "socket", true, false, false},
      {"folder open to others", true, "socket", true, false, false, 0755},
      {"folder a link to theirs", true, "socket", true, false, false, 0700, true},
  };
  const uint32_t uid = 65534;
  for (const auto& c : cases) {
    test::TempDir root;
    // The runtime folder is looked up by user id below a base folder, here <root>/65534 in place
    // of /run/user/65534.
    const std::string named = root.host_path(std::to_string(uid));
    const std::string runtime = c.folder_a_link ? root.host_path("elsewhere") : named;
    ::mkdir(runtime.c_str(), c.folder_mode);
    // mkdir takes the umask off the mode, so the bits are set again: with a umask of 077, 0755
    // would end as 0700 and the row for an open folder would test nothing.
    ASSERT_EQ(::chmod(runtime.c_str(), c.folder_mode), 0);
    ASSERT_EQ(::chown(runtime.c_str(), c.folder_theirs ? uid : 0, 0), 0);
    if (c.folder_a_link) {
      ASSERT_EQ(::symlink(runtime.c_str(), named.c_str()), 0);
      // The link itself is given to the user too, so that being a link is the one thing left to
      // refuse it for.
      ASSERT_EQ(::lchown(named.c_str(), uid, 0), 0);
    }
    const std::string bus = runtime + "/bus";
    if (c.bus != nullptr) {
      const std::string kind = c.bus;
      if (kind == "file") {
        root.write(std::to_string(uid) + "/bus", "x");
      } else {
        // For the link row the socket lies outside the runtime folder and only a link named "bus"
        // stands in it.
        const std::string target = kind == "link" ? root.host_path("real-bus") : bus;
        int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        struct sockaddr_un addr {};
        addr.sun_family = AF_UNIX;
        std::snprintf(addr.sun_path, sizeof addr.sun_path, "%s", target.c_str());
        // Binding creates the socket file, which stays after the descriptor is closed. Nobody has
        // to listen, as only the file's kind and owner matter here.
        ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0) << target;
        ::close(fd);
        if (kind == "link") {
          ASSERT_EQ(::symlink(target.c_str(), bus.c_str()), 0);
        }
        ASSERT_EQ(::lchown(target.c_str(), c.bus_theirs ? uid : 0, 0), 0);
      }
      // lchown changes the link and not its target, which got its owner just above. For a plain
      // socket both calls name the same file.
      ASSERT_EQ(::lchown(bus.c_str(), c.bus_theirs ? uid : 0, 0), 0);
    }
    // Called directly with the test's base folder; no program is started, so the result depends
    // only on the files laid out above.
    const auto env = environment_of_invoking_user(uid, root.host());
    const auto has = [&](const std::string& entry) { return std::ranges::find(env, entry) != env.end(); };
    // Whole entries are compared, so the path has to be the one under the user id, not merely some
    // runtime folder.
    EXPECT_EQ(has("XDG_RUNTIME_DIR=" + named), c.runtime_given) << c.what;
    EXPECT_EQ(has("DBUS_SESSION_BUS_ADDRESS=unix:path=" + named + "/bus"), c.bus_given) << c.what;
    // Counting by prefix also catches a bus entry with another address, which the exact comparison
    // above would miss.
    EXPECT_EQ(std::ranges::count_if(env, [](const std::string& e) { return e.starts_with("DBUS_"); }),
              c.bus_given ? 1 : 0)
        << c.what;
  }
}

}  // namespace
}  // namespace orv::sys
