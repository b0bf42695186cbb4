#include "app/admin/handoff.h"

#include <charconv>
#include <fmt/format.h>

#include "sys/elevation.h"
#include "sys/environment.h"
#include "sys/handoff_file.h"
#include "sys/msg_window.h"
#include "sys/process.h"
#include "sys/utf8.h"

namespace orv::app {
namespace {

std::string_view handoff_trimmed(std::string_view s) {
  const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; };
  while (!s.empty() && space(s.front())) s.remove_prefix(1);
  while (!s.empty() && space(s.back())) s.remove_suffix(1);
  return s;
}

std::optional<std::string> handoff_field(std::string_view line) {
  line = handoff_trimmed(line);
  if (line.empty()) return std::nullopt;
  return std::string(line);
}

// Whether the stamp (ms since 1970 UTC) is at most 29,999 ms before `now_ms`.
bool handoff_stamp_fresh(std::string_view stamp_text, int64_t now_ms) {
  stamp_text = handoff_trimmed(stamp_text);
  // One optional sign: from_chars reads a '-' itself, a '+' is taken off first.
  if (!stamp_text.empty() && stamp_text.front() == '+') {
    stamp_text.remove_prefix(1);
    if (!stamp_text.empty() && stamp_text.front() == '-') return false;
  }
  if (stamp_text.empty()) return false;
  int64_t stamp = 0;
  const auto [end, error] = std::from_chars(stamp_text.data(), stamp_text.data() + stamp_text.size(), stamp);
  if (error != std::errc{} || end != stamp_text.data() + stamp_text.size()) return false;
  // Taken as an unsigned difference, a stamp in the future is far too old.
  return uint64_t(now_ms) - uint64_t(stamp) <= 29'999;
}

}  // namespace

std::string handoff_text(int64_t now_ms, const std::optional<std::string>& folder,
                         const std::optional<std::string>& database) {
  return fmt::format("{}\n{}\n{}", now_ms, folder.value_or(""), database.value_or(""));
}

std::optional<Handoff> parse_handoff(std::string_view text, int64_t now_ms) {
  std::string_view lines[3];
  for (int i = 0; i < 3; ++i) {
    const size_t end = text.find('\n');
    lines[i] = text.substr(0, end);
    if (end == std::string_view::npos) {
      text = {};
      for (int j = i + 1; j < 3; ++j) lines[j] = {};
      break;
    }
    text.remove_prefix(end + 1);
  }
  if (!handoff_stamp_fresh(lines[0], now_ms)) return std::nullopt;
  return Handoff{handoff_field(lines[1]), handoff_field(lines[2])};
}

bool relaunch_as_user(const std::optional<std::string>& folder, int64_t now_ms,
                      const std::function<bool(const std::string&)>& start) {
  const sys::Elevation e = sys::process_elevation();
  if (!e.elevated || !e.full || !e.invoking_uid) return false;
  auto dir = sys::private_folder_of_user(*e.invoking_uid);
  if (!dir) return false;
  // A fresh hand-off already there: a second relaunch would loop.
  if (auto old = sys::read_private_file(*dir, kHandoffFileName, *e.invoking_uid, false);
      old && parse_handoff(*old, now_ms))
    return false;
  auto program = sys::own_program_file();
  if (!program) return false;
  std::optional<std::string> database;
  if (auto db = sys::env_nonempty("ORVANEL_DB"); db && sys::is_valid_utf8(*db)) database = *db;
  if (!sys::write_file_for_user(*dir, kHandoffFileName, *e.invoking_uid, handoff_text(now_ms, folder, database)))
    return false;
  if (start) return start(*program);
  return bool(sys::start_as_invoking_user(*program, {}));
}

std::optional<Handoff> take_handoff(int64_t now_ms) {
  if (sys::process_elevation().elevated) return std::nullopt;
  // The folder of this user's instance sockets, as the pipe finds it.
  auto dir = sys::message_window_folder();
  if (!dir) return std::nullopt;
  auto text = sys::read_private_file(*dir, kHandoffFileName, sys::effective_user_id(), true);
  if (!text) return std::nullopt;
  return parse_handoff(*text, now_ms);
}

std::string session_handoff_text(int64_t now_ms, const records::Session& session) {
  std::string text = fmt::format("{}\n", now_ms);
  records::serialize_session(text, session);
  return text;
}

std::optional<records::Session> parse_session_handoff(std::string_view text, int64_t now_ms) {
  const size_t end = text.find('\n');
  if (end == std::string_view::npos || !handoff_stamp_fresh(text.substr(0, end), now_ms)) return std::nullopt;
  auto session = records::deserialize_session(text.substr(end + 1));
  if (!session) return std::nullopt;
  return std::move(*session);
}

bool leave_session_for_user(const records::Session& session, int64_t now_ms) {
  const sys::Elevation e = sys::process_elevation();
  if (!e.elevated || !e.invoking_uid) return false;
  auto dir = sys::private_folder_of_user(*e.invoking_uid);
  if (!dir) return false;
  return bool(sys::write_file_for_user(*dir, kSessionHandoffFileName, *e.invoking_uid,
                                       session_handoff_text(now_ms, session)));
}

void withdraw_session_for_user() {
  const sys::Elevation e = sys::process_elevation();
  if (!e.elevated || !e.invoking_uid) return;
  if (auto dir = sys::private_folder_of_user(*e.invoking_uid))
    sys::read_private_file(*dir, kSessionHandoffFileName, *e.invoking_uid, true);
}

std::optional<records::Session> take_session_handoff(int64_t now_ms) {
  if (sys::process_elevation().elevated) return std::nullopt;
  auto dir = sys::message_window_folder();
  if (!dir) return std::nullopt;
  auto text = sys::read_private_file(*dir, kSessionHandoffFileName, sys::effective_user_id(), true);
  if (!text) return std::nullopt;
  return parse_session_handoff(*text, now_ms);
}

}  // namespace orv::app
