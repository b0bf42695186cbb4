/*
 * Passes window-style messages between programs of one user over Unix sockets, one connection for
 * each message. A window is a socket file in a private folder, named by class or by a random
 * handle. send_message_timeout() writes a 28-byte header and the data, then blocks for an 8-byte
 * result. On the other side MessageWindow::wait() gathers connections in pending_ until one holds
 * a whole message, and reply() sends the result and closes that connection. Both ends check the
 * peer's user.
 */
#include "sys/msg_window.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <vector>

#include "sys/faults.h"
#include "sys/xdg_dirs.h"

namespace orv::sys {
namespace {

// Message number, wparam, lparam and data length, at offsets 0, 4, 12 and 20: 28 bytes,
// little-endian.
constexpr size_t kHeaderSize = 4 + 8 + 8 + 8;
// How long an accepted connection may take to deliver its message, and how long reply() may take
// to send the result.
constexpr int kReadTimeoutMs = 5000;

using Clock = std::chrono::steady_clock;

// Never negative, because poll() takes a negative timeout as no limit.
int remaining_ms(Clock::time_point deadline) {
  auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
  return left < 0 ? 0 : int(left);
}

// Makes the folder or accepts an existing one, but only a real folder of this user without any
// rights for others. lstat() doesn't follow a link, so a symbolic link put at the path is refused.
bool private_folder(const std::string& path) {
  if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) return false;
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() &&
         (st.st_mode & 077) == 0;
}

bool fill_socket_address(const std::string& path, sockaddr_un& addr) {
  std::memset(&addr, 0, sizeof addr);
  addr.sun_family = AF_UNIX;
  if (path.size() >= sizeof addr.sun_path) return false;
  std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
  return true;
}

// The name becomes part of a file name, so a slash or a zero byte is refused. The explicit length
// 2 keeps the zero in the set of characters.
bool valid_class(std::string_view name) {
  return !name.empty() && name.size() <= 80 && name != "." && name != ".." &&
         name.find_first_of(std::string_view("/\0", 2)) == std::string_view::npos;
}

// The kernel fills in these credentials; the peer can't choose them in its message.
std::optional<ucred> peer_of(int fd) {
  ucred cred{};
  socklen_t len = sizeof cred;
  if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0) return std::nullopt;
  return cred;
}

// Connects to a window's socket; -1 when nobody answers there.
int connect_to(const std::string& path) {
  sockaddr_un addr;
  if (!fill_socket_address(path, addr)) return -1;
  int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

// Moves exactly `n` bytes or returns false on timeout, error or a closed peer. The deadline is
// shared by all rounds, so slow progress doesn't extend it. With `n` 0 it succeeds at once.
bool io_all(int fd, void* buf, size_t n, bool writing, Clock::time_point deadline) {
  auto p = static_cast<uint8_t*>(buf);
  while (n > 0) {
    pollfd pfd{fd, short(writing ? POLLOUT : POLLIN), 0};
    int r = ::poll(&pfd, 1, remaining_ms(deadline));
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) return false;
    ssize_t k = writing ? ::send(fd, p, n, MSG_NOSIGNAL) : ::recv(fd, p, n, 0);
    if (k < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (k <= 0) return false;
    p += k;
    n -= size_t(k);
  }
  return true;
}

// Byte by byte, so the format doesn't depend on the machine: 0x1234 in 4 bytes is 34 12 00 00.
void put_le(uint8_t* p, uint64_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) p[i] = uint8_t(v >> (8 * i));
}
uint64_t get_le(const uint8_t* p, int bytes) {
  uint64_t v = 0;
  for (int i = 0; i < bytes; ++i) v |= uint64_t(p[i]) << (8 * i);
  return v;
}

}  // namespace

Result<std::string> message_window_folder() {
  if (auto f = injected_fault("msgwin", "")) return std::unexpected(*f);
  // The fixed folder in the runtime folder, else in /tmp. Another user may
  // have made the one in /tmp first: then a folder in the user's own cache
  // (else data) folder serves. Every program of the user looks in this order,
  // so a server and its clients agree on the folder.
  std::vector<std::string> folders;
  // Used only when absolute and owned by this user; otherwise the /tmp name carries the user id to
  // keep users apart.
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  struct stat st;
  if (runtime && runtime[0] == '/' && ::stat(runtime, &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid())
    folders.push_back(std::string(runtime) + "/orvanel-msg");
  else
    folders.push_back("/tmp/orvanel-msg-" + std::to_string(::geteuid()));
  for (const auto& home : {xdg_cache_home(), xdg_data_home()})
    if (home) folders.push_back(*home + "/orvanel-msg");
  for (const auto& folder : folders) {
    // The error is ignored: without its parent the folder can't be made, private_folder() fails,
    // and the next candidate is tried.
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(folder).parent_path(), ec);
    if (private_folder(folder)) return folder;
  }
  return fail(ERROR_ACCESS_DENIED, folders.front());
}

// Finds a window only while its program answers. The connection is closed without a byte, which
// wait() sees as an ended connection and drops.
std::optional<std::string> find_window(std::string_view class_name) {
  if (!valid_class(class_name)) return std::nullopt;
  auto folder = message_window_folder();
  if (!folder) return std::nullopt;
  std::string path = *folder + "/class-" + std::string(class_name);
  int fd = connect_to(path);
  if (fd < 0) return std::nullopt;
  ::close(fd);
  return path;
}

// Only builds the path, such as /hwnd-0000002b for handle 43; it doesn't check that the window
// exists.
Result<std::string> window_of_handle(uint32_t handle) {
  auto folder = message_window_folder();
  if (!folder) return std::unexpected(folder.error());
  char name[32];
  std::snprintf(name, sizeof name, "/hwnd-%08x", handle);
  return *folder + name;
}

Result<SentMessage> send_message_timeout(const std::string& window, uint32_t msg, uint64_t wparam, uint64_t lparam,
                                         std::span<const uint8_t> data, int timeout_ms) {
  if (auto f = injected_fault("send_message", window)) return std::unexpected(*f);
  if (data.size() > kMaxMessageData) return fail(ERROR_INVALID_PARAMETER, window);
  auto deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
  int fd = connect_to(window);
  if (fd < 0) return fail(ERROR_INVALID_HANDLE, window);
  // Checked before anything is written, so the message goes only to a program of the same user.
  auto peer = peer_of(fd);
  if (!peer || peer->uid != ::geteuid()) {
    ::close(fd);
    return fail(ERROR_ACCESS_DENIED, window);
  }
  uint8_t header[kHeaderSize];
  put_le(header, msg, 4);
  put_le(header + 4, wparam, 8);
  put_le(header + 12, lparam, 8);
  put_le(header + 20, data.size(), 8);
  uint8_t answer[8];
  // Each step runs only if the one before succeeded. The cast drops const for io_all()'s shared
  // signature; when writing, the buffer is only read.
  bool ok = io_all(fd, header, sizeof header, true, deadline) &&
            io_all(fd, const_cast<uint8_t*>(data.data()), data.size(), true, deadline) &&
            io_all(fd, answer, sizeof answer, false, deadline);
  ::close(fd);
  // Any failed step ends up here, a receiver that closes without answering included.
  if (!ok) return fail(ERROR_TIMEOUT, window);
  return SentMessage{int64_t(get_le(answer, 8)), peer->pid};
}

// With a class name the path is fixed and a live window of that name is an error. With an empty
// name the window gets a random handle.
Result<MessageWindow> MessageWindow::create(std::string_view class_name) {
  auto folder = message_window_folder();
  if (!folder) return std::unexpected(folder.error());
  MessageWindow w;
  std::string path;
  if (!class_name.empty()) {
    if (!valid_class(class_name)) return fail(ERROR_INVALID_NAME, std::string(class_name));
    path = *folder + "/class-" + std::string(class_name);
    if (int fd = connect_to(path); fd >= 0) {
      ::close(fd);
      return fail(ERROR_ALREADY_EXISTS, path);
    }
    ::unlink(path.c_str());  // left by a program that ended
  }
  static thread_local std::mt19937 rng{std::random_device{}()};
  for (int tries = 0; tries < 100; ++tries) {
    if (class_name.empty()) {
      // The lowest bit is set, so a handle is never 0.
      w.handle_ = rng() | 1u;
      path = window_of_handle(w.handle_).value();
    }
    sockaddr_un addr;
    if (!fill_socket_address(path, addr)) return fail(ERROR_FILENAME_EXCED_RANGE, path);
    // Non-blocking, so that the accept loop in wait() ends when the queue is empty.
    int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) return std::unexpected(last_error(path));
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 && ::listen(fd, 16) == 0) {
      w.fd_ = fd;
      // Set only once the socket listens: the destructor unlinks path_, and an earlier failure
      // mustn't remove a file this window doesn't own.
      w.path_ = path;
      return w;
    }
    Error e = last_error(path);
    ::close(fd);
    // A class name has just one possible path, so another try would not help.
    if (!class_name.empty() || e.code != ERROR_ALREADY_EXISTS) return std::unexpected(e);
  }
  return fail(ERROR_ALREADY_EXISTS, path);
}

// The source is left without descriptors or path, so its destructor neither closes the sockets nor
// unlinks the file.
MessageWindow::MessageWindow(MessageWindow&& o) noexcept
    : pending_(std::move(o.pending_)), fd_(o.fd_), handle_(o.handle_), path_(std::move(o.path_)) {
  o.pending_.clear();
  o.fd_ = -1;
  o.path_.clear();
}

MessageWindow::~MessageWindow() {
  for (auto& p : pending_) ::close(p.fd);
  if (fd_ >= 0) ::close(fd_);
  if (!path_.empty()) ::unlink(path_.c_str());
}

// Returns the first complete message, or nothing on timeout or a failed poll(). Partly read
// connections stay in pending_ between calls, so a sender may span several waits.
std::optional<ReceivedMessage> MessageWindow::wait(int timeout_ms) {
  auto now_ms = [] {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now().time_since_epoch()).count();
  };
  const int64_t deadline = now_ms() + timeout_ms;
  std::vector<pollfd> fds;
  for (;;) {
    // Connections past their time go.
    int64_t now = now_ms();
    std::erase_if(pending_, [&](const Pending& p) {
      if (p.deadline > now) return false;
      ::close(p.fd);
      return true;
    });
    // Wakes for the caller's deadline or the first connection to expire, whichever is earlier.
    int64_t wake = deadline;
    for (const auto& p : pending_) wake = std::min(wake, p.deadline);
    fds.assign(1, pollfd{fd_, POLLIN, 0});
    for (const auto& p : pending_) fds.push_back(pollfd{p.fd, POLLIN, 0});
    int r = ::poll(fds.data(), fds.size(), int(std::max<int64_t>(0, wake - now)));
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) return std::nullopt;
    if (r == 0) {
      // An earlier wake-up was for an expired connection, which the next round removes.
      if (now_ms() >= deadline) return std::nullopt;
      continue;
    }
    // New connections of this user join the ones being read.
    if (fds[0].revents & POLLIN) {
      for (int conn; (conn = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK)) >= 0;) {
        auto peer = peer_of(conn);
        if (!peer || peer->uid != ::geteuid()) {
          ::close(conn);
          continue;
        }
        // Not in `fds` yet, so its first bytes are read in the next round. Only the header is
        // wanted at first.
        pending_.push_back(Pending{conn, peer->pid, peer->uid, {}, kHeaderSize, now_ms() + kReadTimeoutMs});
      }
    }
    // What each connection has sent so far; the first whole message is the answer.
    for (size_t k = 1; k < fds.size(); ++k) {
      if (!fds[k].revents) continue;
      // Looked up by descriptor, because connections erased in this loop shift the positions in
      // pending_ away from those in `fds`.
      auto it = std::find_if(pending_.begin(), pending_.end(), [&](const Pending& p) { return p.fd == fds[k].fd; });
      if (it == pending_.end()) continue;
      Pending& p = *it;
      bool drop = false;
      for (;;) {
        uint8_t buf[65536];
        // Never reads past `want`: first the 28 header bytes, then the data whose length they
        // give. A length of 100 raises `want` to 128; a length of 0 leaves it at 28, and the
        // message is complete.
        size_t room = size_t(std::min<uint64_t>(sizeof buf, p.want - p.bytes.size()));
        if (room == 0) break;
        ssize_t n = ::recv(p.fd, buf, room, 0);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
        if (n <= 0) {
          drop = true;
          break;
        }
        p.bytes.insert(p.bytes.end(), buf, buf + n);
        if (p.bytes.size() == kHeaderSize && p.want == kHeaderSize) {
          uint64_t len = get_le(p.bytes.data() + 20, 8);
          // Checked before the length is added to `want`, so a huge value can neither overflow the
          // sum nor make the buffer grow.
          if (len > kMaxMessageData) {
            drop = true;
            break;
          }
          p.want = kHeaderSize + len;
        }
      }
      if (!drop && p.bytes.size() < p.want) continue;
      // Moved out before the erase, which ends the life of what `p` refers to.
      Pending done = std::move(p);
      pending_.erase(it);
      if (drop) {
        ::close(done.fd);
        continue;
      }
      ReceivedMessage m;
      m.msg = uint32_t(get_le(done.bytes.data(), 4));
      m.wparam = get_le(done.bytes.data() + 4, 8);
      m.lparam = get_le(done.bytes.data() + 12, 8);
      m.data.assign(done.bytes.begin() + kHeaderSize, done.bytes.end());
      m.peer_pid = done.pid;
      m.peer_uid = done.uid;
      // The connection leaves pending_ and belongs to the message now; reply() closes it. Other
      // ready connections keep their data in the socket for the next call.
      m.connection = done.fd;
      return m;
    }
    if (now_ms() >= deadline && timeout_ms >= 0) {
      // Time is up; what is still arriving stays for the next wait.
      return std::nullopt;
    }
  }
}

// Sends the result at most once: the connection is closed even when sending fails, and -1 turns a
// second call into a no-op.
void MessageWindow::reply(ReceivedMessage& m, int64_t result) {
  if (m.connection < 0) return;
  uint8_t answer[8];
  put_le(answer, uint64_t(result), 8);
  io_all(m.connection, answer, sizeof answer, true, Clock::now() + std::chrono::milliseconds(kReadTimeoutMs));
  ::close(m.connection);
  m.connection = -1;
}

}  // namespace orv::sys
