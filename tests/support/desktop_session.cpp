/*
 * Gives tests a desktop environment of their own: environment variables that are put back, a
 * sandbox of XDG folders, child processes on pipes, and on demand a virtual X display or a session
 * bus with a keyring. The ensure_ functions try once per process, publish what they started
 * through environment variables, and repeat the first outcome to later callers. Helpers meant to
 * stay are handed to lasting(), whose exit handler ends them and then removes the scratch folder.
 */
#include "support/desktop_session.h"

#include <fcntl.h>
#include <gio/gio.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <thread>

namespace orv::test {
namespace {

// execv's argument array over the strings of `argv`, which outlive it.
std::vector<char*> exec_args(std::vector<std::string>& argv) {
  std::vector<char*> args;
  for (auto& a : argv) args.push_back(a.data());
  args.push_back(nullptr);
  return args;
}

}  // namespace

ScopedEnv::ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
  // Copied before the change, as getenv's pointer may not outlive it. An empty old_ means the
  // variable was unset, which the destructor restores as unset, not as an empty string.
  if (const char* o = std::getenv(name)) old_ = o;
  if (value)
    ::setenv(name, value->c_str(), 1);
  else
    ::unsetenv(name);
}

ScopedEnv::~ScopedEnv() {
  if (old_)
    ::setenv(name_.c_str(), old_->c_str(), 1);
  else
    ::unsetenv(name_.c_str());
}

XdgSandbox::XdgSandbox() {
  dir_.mkdir("data");
  dir_.mkdir("config");
  dir_.mkdir("cache");
  dir_.mkdir("system");
  dir_.mkdir("etc");
  ::symlink("/usr/share/mime", system_data().append("/mime").c_str());
  env_.push_back(std::make_unique<ScopedEnv>("XDG_DATA_HOME", data_home()));
  env_.push_back(std::make_unique<ScopedEnv>("XDG_CONFIG_HOME", config_home()));
  env_.push_back(std::make_unique<ScopedEnv>("XDG_CACHE_HOME", cache_home()));
  env_.push_back(std::make_unique<ScopedEnv>("XDG_DATA_DIRS", system_data()));
  env_.push_back(std::make_unique<ScopedEnv>("XDG_CONFIG_DIRS", dir_.host_path("etc")));
  for (const char* name : {"XDG_CURRENT_DESKTOP", "DESKTOP_SESSION", "KDE_FULL_SESSION", "GNOME_DESKTOP_SESSION_ID",
                           "XDG_SESSION_DESKTOP"})
    env_.push_back(std::make_unique<ScopedEnv>(name, std::nullopt));
}

// Restores the variables last to first, an order the vector's own destructor doesn't promise, and
// while the folders still exist, since dir_ goes after this body.
XdgSandbox::~XdgSandbox() {
  while (!env_.empty()) env_.pop_back();
}

// The pipes close first, so a child reading its input sees the end; the wait after the signal
// leaves no zombie.
Child::~Child() {
  if (in_ >= 0) ::close(in_);
  if (out_ >= 0) ::close(out_);
  if (pid_ > 0) {
    ::kill(pid_, SIGTERM);
    int status = 0;
    ::waitpid(pid_, &status, 0);
  }
}

// True means the fork succeeded, not that the program runs: a failed execv ends the child with
// 127, which read_line meets as the end of output. The child's stderr stays the test's own.
bool Child::start(const std::vector<std::string>& argv) {
  int in[2], out[2];
  // Close-on-exec keeps these ends out of programs started later, which could otherwise hold a
  // pipe open and hide its end. The copies dup2 makes on 0 and 1 don't carry the flag.
  if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0) return false;
  std::vector<std::string> copy = argv;
  std::vector<char*> args = exec_args(copy);
  pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(in[0], 0);
    ::dup2(out[1], 1);
    ::execv(args[0], args.data());
    ::_exit(127);
  }
  ::close(in[0]);
  ::close(out[1]);
  if (pid < 0) {
    ::close(in[1]);
    ::close(out[0]);
    return false;
  }
  pid_ = pid;
  in_ = in[1];
  out_ = out[0];
  return true;
}

std::optional<std::string> Child::read_line(int timeout_ms) {
  auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  for (;;) {
    // One read may bring more than a line: from "a\nb\n" the first call returns a, and the next
    // finds b here without reading or looking at the time.
    if (size_t nl = buffered_.find('\n'); nl != std::string::npos) {
      std::string line = buffered_.substr(0, nl);
      buffered_.erase(0, nl + 1);
      return line;
    }
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
    if (left.count() <= 0) return std::nullopt;
    pollfd p{out_, POLLIN, 0};
    if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) continue;
    char buf[4096];
    ssize_t n = ::read(out_, buf, sizeof buf);
    // At the end of output an unfinished last line stays in buffered_ and isn't returned.
    if (n <= 0) return std::nullopt;
    buffered_.append(buf, static_cast<size_t>(n));
  }
}

// Closing tells the child that its input is complete. in_ becomes -1, so a second call does
// nothing and the destructor doesn't close the descriptor again.
void Child::send_and_close(const std::string& text) {
  if (in_ < 0) return;
  (void)!::write(in_, text.data(), text.size());
  ::close(in_);
  in_ = -1;
}

namespace {

// How long a helper program may take to come up on a loaded machine.
constexpr int kStartupMs = 60'000;

// True once a name is owned on the session bus (waits up to kStartupMs).
bool wait_for_bus_name(const char* name) {
  GError* err = nullptr;
  // Finds the bus through DBUS_SESSION_BUS_ADDRESS, which ensure_secret_service has set by now.
  GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &err);
  if (!bus) {
    g_clear_error(&err);
    return false;
  }
  bool owned = false;
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(kStartupMs);
  while (!owned && std::chrono::steady_clock::now() < until) {
    GVariant* r = g_dbus_connection_call_sync(bus, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                                              "org.freedesktop.DBus", "NameHasOwner", g_variant_new("(s)", name),
                                              G_VARIANT_TYPE("(b)"), G_DBUS_CALL_FLAGS_NONE, kStartupMs, nullptr, nullptr);
    if (r) {
      gboolean b = FALSE;
      g_variant_get(r, "(b)", &b);
      owned = b;
      g_variant_unref(r);
    }
    if (!owned) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  g_object_unref(bus);
  return owned;
}

// Runs a program to its end with its output discarded and gives its exit code: 127 when it
// couldn't be executed, -1 when a signal ended it.
int run(const std::vector<std::string>& argv) {
  std::vector<std::string> copy = argv;
  std::vector<char*> args = exec_args(copy);
  pid_t pid = ::fork();
  if (pid == 0) {
    int null = ::open("/dev/null", O_WRONLY);
    ::dup2(null, 1);
    ::dup2(null, 2);
    ::execv(args[0], args.data());
    ::_exit(127);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The test process's own folder of the session's files, removed at exit.
std::string* g_scratch = nullptr;

// Children that live as long as the test process; at exit they end, and then
// the scratch folder they wrote in goes.
std::vector<std::unique_ptr<Child>>& lasting() {
  // Never deleted, so the list is still there when the exit handler runs, whatever the order in
  // which statics are destroyed.
  static auto* kids = new std::vector<std::unique_ptr<Child>>();
  static bool hooked = [] {
    std::atexit([] {
      // ~Child waits for its process, so these children no longer write in the folder when it is
      // removed.
      for (auto& k : *kids) k.reset();
      if (g_scratch) {
        std::error_code ec;
        std::filesystem::remove_all(*g_scratch, ec);
      }
    });
    return true;
  }();
  (void)hooked;
  return *kids;
}

std::string scratch_folder() {
  static std::string dir = [] {
    lasting();
    char tmpl[] = "/tmp/orv-shell-XXXXXX";
    const char* d = ::mkdtemp(tmpl);
    // g_scratch stays null in this case, so the exit handler doesn't remove the shared /tmp.
    if (!d) return std::string("/tmp");
    g_scratch = new std::string(d);
    return std::string(d);
  }();
  return dir;
}

}  // namespace

std::optional<std::pair<std::string, std::string>> make_test_certificate(const std::string& folder) {
  std::string cert = folder + "/cert.pem", key = folder + "/key.pem";
  int rc = run({"/usr/bin/openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1",
                "-nodes", "-days", "2", "-subj", "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1", "-keyout",
                key, "-out", cert});
  if (rc != 0) return std::nullopt;
  return std::make_pair(cert, key);
}

bool ensure_x_display(std::string* why) {
  static std::optional<std::string> failure;
  static bool done = false;
  if (!done) {
    // Set before the attempt, so a failure is remembered and not tried again.
    done = true;
    if (::access("/usr/bin/Xvfb", X_OK) != 0) {
      failure = "Xvfb is not installed";
    } else {
      auto child = std::make_unique<Child>();
      // -displayfd 1 prints the display number it found free.
      if (!child->start({"/usr/bin/Xvfb", "-displayfd", "1", "-nolisten", "tcp", "-screen", "0", "1024x768x24"})) {
        failure = "Xvfb didn't start";
      } else if (auto n = child->read_line(kStartupMs)) {
        ::setenv("DISPLAY", (":" + *n).c_str(), 1);
        ::unsetenv("WAYLAND_DISPLAY");
        // Left in the local pointer, the child would be ended on leaving this block, and the
        // display with it.
        lasting().push_back(std::move(child));
      } else {
        failure = "Xvfb didn't open a display";
      }
    }
  }
  if (failure && why) *why = *failure;
  return !failure;
}

bool ensure_secret_service(std::string* why) {
  static std::optional<std::string> failure;
  static bool done = false;
  if (!done) {
    done = true;
    // The daemons inherit their environment at the fork, so the folders are set before either
    // starts.
    std::string home = scratch_folder();
    std::string runtime = home + "/run";
    ::mkdir(runtime.c_str(), 0700);
    ::setenv("XDG_DATA_HOME", (home + "/data").c_str(), 1);
    ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    auto bus = std::make_unique<Child>();
    if (::access("/usr/bin/dbus-daemon", X_OK) != 0 || ::access("/usr/bin/gnome-keyring-daemon", X_OK) != 0) {
      failure = "dbus-daemon or gnome-keyring-daemon is not installed";
    } else if (!bus->start({"/usr/bin/dbus-daemon", "--session", "--nofork", "--print-address=1"})) {
      failure = "dbus-daemon didn't start";
    } else if (auto address = bus->read_line(kStartupMs)) {
      ::setenv("DBUS_SESSION_BUS_ADDRESS", address->c_str(), 1);
      lasting().push_back(std::move(bus));
      // Started only once the bus address is in the environment, which it inherits.
      auto keyring = std::make_unique<Child>();
      if (!keyring->start({"/usr/bin/gnome-keyring-daemon", "--foreground", "--unlock", "--components=secrets"})) {
        failure = "gnome-keyring-daemon didn't start";
      } else {
        // The password of the new login keyring comes on stdin.
        keyring->send_and_close("orvanel-test");
        lasting().push_back(std::move(keyring));
        // A started daemon isn't yet a ready one: success waits until the service's name has an
        // owner on the bus.
        if (!wait_for_bus_name("org.freedesktop.secrets")) failure = "the Secret Service didn't come up";
      }
    } else {
      failure = "dbus-daemon gave no address";
    }
  }
  if (failure && why) *why = *failure;
  return !failure;
}

}  // namespace orv::test
