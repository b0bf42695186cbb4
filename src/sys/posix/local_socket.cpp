/*
 * Local stream sockets between programs of one user, with timeouts on reading and writing.
 * LocalSocket::connect() and LocalServer::accept() both produce a LocalSocket, whose constructor
 * records the peer's user and process as the kernel reports them; accept() compares that user with
 * its own. Each object owns its descriptor, and a move leaves -1 behind so that it is closed once.
 */
#include "sys/local_socket.h"
#include "sys/test_hooks.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <utility>

namespace orv::sys {
namespace {

using Clock = std::chrono::steady_clock;

// False when the path and its final zero don't fit: with Linux's 108-byte sun_path, 107 characters
// pass and 108 don't.
bool fill_address(const std::string& path, sockaddr_un& addr) {
  std::memset(&addr, 0, sizeof addr);
  addr.sun_family = AF_UNIX;
  if (path.size() >= sizeof addr.sun_path) return false;
  std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
  return true;
}

// Returns poll()'s result: 0 on timeout, negative on error. A signal restarts the wait with the
// full timeout.
int wait_for(int fd, short events, int timeout_ms) {
  for (;;) {
    pollfd p{fd, events, 0};
    int r = ::poll(&p, 1, timeout_ms);
    if (r < 0 && errno == EINTR) continue;
    return r;
  }
}

}  // namespace

// Takes ownership of the descriptor. When the query fails, the peer fields keep their initial
// values.
LocalSocket::LocalSocket(int fd) : fd_(fd) {
  ucred cred{};
  socklen_t len = sizeof cred;
  if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) == 0) {
    peer_uid_ = cred.uid;
    peer_pid_ = cred.pid;
  }
}

LocalSocket::LocalSocket(LocalSocket&& o) noexcept
    : fd_(std::exchange(o.fd_, -1)), peer_uid_(o.peer_uid_), peer_pid_(o.peer_pid_) {}

LocalSocket& LocalSocket::operator=(LocalSocket&& o) noexcept {
  if (this != &o) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = std::exchange(o.fd_, -1);
    peer_uid_ = o.peer_uid_;
    peer_pid_ = o.peer_pid_;
  }
  return *this;
}

LocalSocket::~LocalSocket() {
  if (fd_ >= 0) ::close(fd_);
}

// A missing socket file and one that nobody listens on give the same error, so callers see one
// case for no server.
Result<LocalSocket> LocalSocket::connect(const std::string& path) {
  sockaddr_un addr;
  if (!fill_address(path, addr)) return fail(ERROR_FILENAME_EXCED_RANGE, path);
  // Non-blocking, so that a full queue answers at once instead of waiting.
  int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) return std::unexpected(last_error(path));
  if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
    // Saved first, as close() may change errno.
    const int err = errno;
    ::close(fd);
    if (err == ENOENT || err == ECONNREFUSED) return fail(ERROR_FILE_NOT_FOUND, path);
    if (err == EAGAIN) return fail(ERROR_PIPE_BUSY, path);
    return fail(from_errno(err), path);
  }
  return LocalSocket(fd);
}

// Returns as soon as some bytes arrive, possibly fewer than `size`; 0 means the peer has finished
// writing. The timeout applies to each wait.
Result<size_t> LocalSocket::read_some(char* buffer, size_t size, int timeout_ms) {
  for (;;) {
    ssize_t n = ::recv(fd_, buffer, size, MSG_DONTWAIT);
    if (n >= 0) return size_t(n);
    if (errno == EINTR) continue;
    if (errno != EAGAIN) return std::unexpected(last_error());
    int r = wait_for(fd_, POLLIN, timeout_ms);
    if (r < 0) return std::unexpected(last_error());
    if (r == 0) return fail(ERROR_TIMEOUT);
  }
}

// One deadline covers the whole of `data`, however many sends it takes. After a timeout, part of
// it may already have gone out.
Status LocalSocket::write_all(std::string_view data, int timeout_ms) {
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
  while (!data.empty()) {
    // MSG_NOSIGNAL turns a closed peer into an EPIPE error instead of a SIGPIPE that could end the
    // process.
    ssize_t n = ::send(fd_, data.data(), data.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
    if (n > 0) {
      data.remove_prefix(size_t(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno != EAGAIN) return std::unexpected(last_error());
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0 || wait_for(fd_, POLLOUT, int(left)) <= 0) return fail(ERROR_TIMEOUT);
  }
  return {};
}

// Closes only the sending side: the peer reads the end of the data, and its answer can still be
// received.
void finish_writing(LocalSocket& socket) { ::shutdown(socket.fd_, SHUT_WR); }

Result<LocalServer> LocalServer::listen(const std::string& path) {
  sockaddr_un addr;
  if (!fill_address(path, addr)) return fail(ERROR_FILENAME_EXCED_RANGE, path);
  // A busy answer counts as live too: a full queue means that someone is listening.
  if (auto live = LocalSocket::connect(path); live || live.error().code == ERROR_PIPE_BUSY)
    return fail(ERROR_ALREADY_EXISTS, path);
  struct stat st;
  if (::lstat(path.c_str(), &st) == 0) {
    // Left by a program that ended: only a socket is taken over.
    if (!S_ISSOCK(st.st_mode)) return fail(ERROR_ALREADY_EXISTS, path);
    ::unlink(path.c_str());
  }
  LocalServer server;
  server.fd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (server.fd_ < 0) return std::unexpected(last_error(path));
  if (::bind(server.fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
    const int err = errno;
    return fail(err == EADDRINUSE ? ERROR_ALREADY_EXISTS : from_errno(err), path);
  }
  server.path_ = path;
  // The mode is narrowed before listen(), since until then connections are refused.
  if (::chmod(path.c_str(), 0600) != 0 || ::listen(server.fd_, 16) != 0) {
    // Taken before unlink(), which may change errno.
    Error e = last_error(path);
    ::unlink(path.c_str());
    server.path_.clear();
    return std::unexpected(e);
  }
  return server;
}

LocalServer::LocalServer(LocalServer&& o) noexcept : fd_(std::exchange(o.fd_, -1)), path_(std::move(o.path_)) {
  o.path_.clear();
}

// The socket file stays behind; a later listen() on the path finds nobody answering and replaces
// it.
LocalServer::~LocalServer() {
  if (fd_ >= 0) ::close(fd_);
}

// Blocks until a program of the same user connects. A client that gives up before it is accepted
// doesn't end the wait.
Result<LocalSocket> LocalServer::accept() {
  for (;;) {
    int fd = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) {
      if (errno == EINTR || errno == ECONNABORTED) continue;
      return std::unexpected(last_error(path_));
    }
    LocalSocket socket(fd);
    if (socket.peer_uid() == uint32_t(::geteuid())) return socket;
    // Another user: closed unanswered.
  }
}

}  // namespace orv::sys
