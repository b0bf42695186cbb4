// Find through the outside file-search tool: finding its message window,
// asking whether its database is loaded and a drive indexed, locating and
// starting the tool, building its search text, and paging through its
// answers. On this desktop the system's locate index (plocate) stands in for
// the tool once it is started, read in this process; without either the tool
// "isn't running".
//
// Answers are accepted only from the process the query went to, only for the
// query outstanding, and only by this user (the message windows live in the
// user's private runtime folder).
#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "shell/find_index.h"
#include "sys/error.h"

namespace orv::shell {

inline constexpr uint32_t kEverythingReplyId = 0x4F525631;
inline constexpr uint32_t kEverythingQueryData = 18;
inline constexpr uint32_t kEverythingPage = 5000;

struct EverythingReply {
  uint32_t total = 0;
  std::vector<std::string> paths;
};

std::vector<std::string> everything_window_classes();
// The socket of the first window found.
std::optional<std::string> find_everything_window();
bool everything_db_loaded();
bool everything_indexes_drive(std::string_view path);
std::optional<std::string> find_everything_exe();
// Starts the tool with "-startup" and doesn't wait; for the locate index
// (the plocate program) the index answers in the tool's place from now on.
sys::Status start_everything(const std::string& program);

std::string everything_search_text(const std::vector<std::string>& folders, bool include_subfolders,
                                   std::string_view name_text);

// Runs the search; a message when the tool can't be used (the matches found
// before a failure stay in the sink).
std::optional<std::string> everything_search(std::string_view search_text, const std::atomic<bool>& cancel,
                                             FindIndexContext& ctx);

std::vector<uint8_t> encode_everything_query(uint32_t reply_window, std::string_view search_text, uint32_t offset,
                                             uint32_t max_results);
// None when a count or length doesn't fit the bytes (64-bit arithmetic).
std::optional<EverythingReply> parse_everything_reply(std::span<const uint8_t> bytes);

// What the reply window does with one message: takes a copy-data message of
// the reply id with data into the slot (replacing an unread one) and answers
// 1; anything else is left to the default (0).
struct ReplyMessage {
  uint32_t msg = 0;
  uint64_t data_id = 0;
  const std::vector<uint8_t>* data = nullptr;
};
int64_t everything_reply_proc(std::optional<std::vector<uint8_t>>& slot, const ReplyMessage& m);

// A search backend: the full paths matching a search text (none: the
// database isn't loaded).
using EverythingBackend = std::function<std::optional<std::vector<std::string>>(std::string_view search_text)>;

// The locate-index backend: the paths of the database that the search text's
// folder and name terms select, sorted by name.
EverythingBackend locate_backend(std::string database);
// A search of the locate index in the tool's place, handed to the context a
// page at a time until `cancel` is set (a database that can't be read finds
// nothing).
void search_locate_index(const std::string& database, std::string_view search_text, const std::atomic<bool>& cancel,
                         FindIndexContext& ctx);

}  // namespace orv::shell
