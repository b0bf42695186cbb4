// The program's HTTP client: small documents into memory, and update packages
// into a file, checked against their announced size and SHA-256 digest before
// they are put in place. Both block; call them on worker threads. Every
// failure is one short sentence in the user's language.
#pragma once
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "sys/expected.h"

namespace orv::shell {

// An announced package (of a release): where, how long, which digest.
struct Package {
  std::string url;
  uint64_t size = 0;
  std::string sha256;  // hexadecimal
};

// One progress report of a download, for the UI thread.
struct DownloadReport {
  std::string label;
  uint64_t received = 0;
  uint64_t total = 0;
  uint64_t window_id = 0;
};

using Clock = std::chrono::steady_clock;

// What the caller lends a download for its duration.
struct DownloadProgress {
  const std::atomic<bool>& stop;   // set by the UI to stop
  Clock::time_point& last_report;  // set by the caller when the worker started
  const std::string& label;        // names the download in reports
  uint64_t window_id = 0;          // the main window that started it
  // Hands a report to the UI thread (the application's posting facility).
  std::function<void(DownloadReport)> post;
  // The clock the reports are paced by; steady_clock when empty.
  std::function<Clock::time_point()> now;
};

// The largest package a download accepts: 512 MiB.
inline constexpr uint64_t kMaxPackageSize = 0x20000000;

// GET of an http or https address; the body, or the message. A body longer
// than `limit` bytes fails.
sys::Expected<std::string, std::string> http_get(std::string_view address, size_t limit);

// Downloads the package (https only) to `destination` (a Windows path) through
// destination + ".partial", then replaces the destination with it in one rename.
sys::Expected<void, std::string> download_package(const Package& package, std::string_view destination,
                                                  DownloadProgress& progress);


// The parts of a web address that a request uses; nothing when the text isn't
// an http or https address or its host or path is too long.
struct WebAddress {
  bool secure = false;
  std::string host;
  uint16_t port = 0;
  std::string path;  // "/" when the address has none
};
std::optional<WebAddress> crack_web_address(std::string_view address);

}  // namespace orv::shell
