// What the desktop tests start for real: child programs with a line of output
// to read (servers), a virtual X display, a private D-Bus session.
#pragma once
#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <memory>
#include <vector>

#include "support/set_up.h"
#include "support/temp_dir.h"

namespace orv::test {

// Sets (or with nullopt unsets) an environment variable for its lifetime.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, std::optional<std::string> value);
  ~ScopedEnv();
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  std::string name_;
  std::optional<std::string> old_;
};

// A private desktop for a test: the XDG data, config and cache folders in a
// temporary folder, a system data folder that holds only the MIME database,
// no system config folder and no current desktop. The variables come back
// when it goes. Made after desktop_app(), whose session sets a data folder
// of its own once.
class XdgSandbox {
 public:
  XdgSandbox();
  ~XdgSandbox();
  XdgSandbox(const XdgSandbox&) = delete;
  XdgSandbox& operator=(const XdgSandbox&) = delete;

  std::string data_home() const { return dir_.host_path("data"); }
  std::string config_home() const { return dir_.host_path("config"); }
  std::string cache_home() const { return dir_.host_path("cache"); }
  std::string system_data() const { return dir_.host_path("system"); }
  const TempDir& dir() const { return dir_; }
  // Writes a file below the sandbox (relative path) and gives its host path.
  std::string write(const std::string& rel, const std::string& contents) const { return dir_.write(rel, contents); }

 private:
  TempDir dir_;
  std::vector<std::unique_ptr<ScopedEnv>> env_;
};

// A child process with its stdin and stdout piped; killed when dropped.
class Child {
 public:
  Child() = default;
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;
  ~Child();

  // Starts argv[0] (a host path) with the arguments; false when it can't start.
  bool start(const std::vector<std::string>& argv);
  // The next line the child prints (without its line break), waiting at most
  // `timeout_ms`; nothing when it ended or stayed silent.
  std::optional<std::string> read_line(int timeout_ms = 60'000);
  // Writes the text to the child's stdin and closes it.
  void send_and_close(const std::string& text);
  int pid() const { return pid_; }

 private:
  int pid_ = -1;
  int in_ = -1;
  int out_ = -1;
  std::string buffered_;
};

// Checks `done` every few milliseconds until it holds; false when it still
// doesn't after `limit`, which is generous as the machine may be loaded.
template <class Done>
bool wait_until(Done done, std::chrono::milliseconds limit = std::chrono::minutes(1)) {
  const auto until = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

// Makes a self-signed certificate for 127.0.0.1 in `folder`: {cert, key} host paths.
std::optional<std::pair<std::string, std::string>> make_test_certificate(const std::string& folder);

// Starts Xvfb once for this process and points DISPLAY at it; false (with the
// reason in `why`) when it can't start.
bool ensure_x_display(std::string* why = nullptr);

// Starts a private D-Bus session bus with gnome-keyring's Secret Service once
// for this process; false (with the reason) when they can't start.
bool ensure_secret_service(std::string* why = nullptr);

}  // namespace orv::test
