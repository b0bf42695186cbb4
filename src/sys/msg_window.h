// Message windows between programs of this user: a window is a listening Unix
// socket in the user's private folder (0700, owned by the user, else refused),
// found by its class name or, for reply windows, by its 32-bit
// handle. A sent message carries a message number, two parameters and a data
// block, and waits for the receiver's result. Every connection's peer is
// checked to be this user.
#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "sys/error.h"

namespace orv::sys {

inline constexpr uint32_t WM_COPYDATA = 0x004A;
inline constexpr uint32_t WM_USER = 0x0400;

// The largest data block a message may carry.
inline constexpr uint64_t kMaxMessageData = 64ull << 20;

// The private folder of the message windows: "orvanel-msg" in the runtime
// folder (or "/tmp/orvanel-msg-<uid>" without one), else, when that one is
// someone else's or open to others, in the cache or the data folder
// ("msgwin" fault).
Result<std::string> message_window_folder();

// The socket path of a window of that class, when one is there and answers.
std::optional<std::string> find_window(std::string_view class_name);
// The socket path of a reply window's handle.
Result<std::string> window_of_handle(uint32_t handle);

struct SentMessage {
  int64_t result = 0;
  int peer_pid = 0;  // the receiving process
};

// Sends and waits for the result at most `timeout_ms` (ERROR_TIMEOUT); a
// receiver of another user fails with ERROR_ACCESS_DENIED ("send_message"
// fault with the window path).
Result<SentMessage> send_message_timeout(const std::string& window, uint32_t msg, uint64_t wparam, uint64_t lparam,
                                         std::span<const uint8_t> data, int timeout_ms);

struct ReceivedMessage {
  uint32_t msg = 0;
  uint64_t wparam = 0;
  uint64_t lparam = 0;
  std::vector<uint8_t> data;
  int peer_pid = 0;
  uint32_t peer_uid = 0;
  int connection = -1;  // answered (and closed) by MessageWindow::reply
};

// A window that receives messages; removed when dropped.
class MessageWindow {
 public:
  // A window of the class (ERROR_ALREADY_EXISTS while another one answers),
  // or with an empty class a reply window with a fresh handle.
  static Result<MessageWindow> create(std::string_view class_name);
  MessageWindow(MessageWindow&& o) noexcept;
  MessageWindow& operator=(MessageWindow&&) = delete;
  ~MessageWindow();

  uint32_t handle() const { return handle_; }
  const std::string& path() const { return path_; }

  // The next message that arrives within `timeout_ms` (0: only one already
  // waiting), or none. Connections of other users and malformed or oversized
  // messages are dropped. Every connection is read as its bytes come, side by
  // side: one that sends part of a message and stalls (dropped after 5 s)
  // delays no other.
  std::optional<ReceivedMessage> wait(int timeout_ms);
  // Answers a message with its result and closes its connection.
  static void reply(ReceivedMessage& m, int64_t result);

 private:
  MessageWindow() = default;
  // A connection whose message is still arriving.
  struct Pending {
    int fd = -1;
    int pid = 0;
    uint32_t uid = 0;
    std::vector<uint8_t> bytes;
    uint64_t want = 0;     // the header, then the header and its data
    int64_t deadline = 0;  // ms of the steady clock
  };
  std::vector<Pending> pending_;
  int fd_ = -1;
  uint32_t handle_ = 0;
  std::string path_;
};

}  // namespace orv::sys
