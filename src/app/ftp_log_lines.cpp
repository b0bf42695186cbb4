/*
 * Keeps the transcript lines in one deque that is changed on the UI thread, and calls a single
 * listener after each new line.
 */
#include "app/ftp_log_lines.h"

#include <utility>

#include "app/base/ui_thread.h"

namespace orv::app {
namespace {

// A deque: the line past the 1,000th pushes the oldest out at no cost.
std::deque<remote::RemoteLogLine>& log_lines() {
  static std::deque<remote::RemoteLogLine> lines;
  return lines;
}

std::function<void()>& log_listener() {
  static std::function<void()> listener;
  return listener;
}

}  // namespace

const std::deque<remote::RemoteLogLine>& ftp_log() { return log_lines(); }

// The line is stored and the excess dropped before the listener runs, so the listener finds the
// new line at the back.
void receive_remote_log_line(remote::RemoteLogLine line) {
  auto& lines = log_lines();
  lines.push_back(std::move(line));
  while (lines.size() > 1000) lines.pop_front();
  if (log_listener()) log_listener()();
}

void install_transcript_receiver() {
  remote::set_transcript_receiver([](remote::RemoteLogLine line) {
    // The lambda is mutable so that the captured line can be moved out rather than copied.
    post_to_ui([line = std::move(line)]() mutable { receive_remote_log_line(std::move(line)); });
  });
}

void set_ftp_log_listener(std::function<void()> listener) { log_listener() = std::move(listener); }

void clear_ftp_log_lines() { log_lines().clear(); }

}  // namespace orv::app
