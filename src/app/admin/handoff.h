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

namespace orv::app {

inline constexpr std::string_view kHandoffFileName = "orvanel-as-user.txt";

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

}  // namespace orv::app
