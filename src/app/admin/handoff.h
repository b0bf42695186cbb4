// The hand-off of an elevated start to the ordinary user who asked for the
// rights: the elevated program leaves the folder and the database path in a
// small file of that user's private runtime folder, starts the program again
// as the user and ends; the user's start takes the file within 30 s.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "app/launch/locations.h"
#include "records/session.h"

namespace orv::app {

struct Handoff {
  std::optional<std::string> folder;
  std::optional<std::string> database;
  bool operator==(const Handoff&) const = default;
};

// The file's text: the stamp (ms since 1970 UTC), the folder, the database
// path, one a line, no line end after the last.
std::string handoff_text(int64_t now_ms, const std::optional<std::string>& folder,
                         const std::optional<std::string>& database);
// The hand-off of a text stamped at most 29,999 ms before `now_ms` (not in
// the future); lines trimmed, an empty one gives none for its field.
std::optional<Handoff> parse_handoff(std::string_view text, int64_t now_ms);

// In a fully elevated start: unless a fresh hand-off is already there, writes
// one for the invoking user and starts the program as that user. True when
// the copy started and this process must end. `start` (tests) starts the
// program in place of the start as the invoking user.
bool relaunch_as_user(const std::optional<std::string>& folder, int64_t now_ms,
                      const std::function<bool(const std::string& program)>& start = {});

// In an unelevated start: the user's own fresh hand-off, deleted in every case.
std::optional<Handoff> take_handoff(int64_t now_ms);

// "Back to normal now" where the user's copy opens a database of its own: the
// session this run saved last goes to the copy in a second file of the same
// folder, made as the hand-off is, and taken by the same rules.
inline constexpr std::string_view kSessionHandoffFileName = "orvanel-session-as-user.txt";
// The file's text: the stamp line, then the session as it is stored.
std::string session_handoff_text(int64_t now_ms, const records::Session& session);
// The session of a text stamped at most 29,999 ms before `now_ms`.
std::optional<records::Session> parse_session_handoff(std::string_view text, int64_t now_ms);
// In an elevated run: leaves `session` for the invoking user; false when it couldn't.
bool leave_session_for_user(const records::Session& session, int64_t now_ms);
// Takes back what leave_session_for_user left, when the copy didn't start.
void withdraw_session_for_user();
// In an unelevated start: the session the elevated run left, deleted in every case.
std::optional<records::Session> take_session_handoff(int64_t now_ms);

}  // namespace orv::app
