/*
 * Opens and drives non-blocking TCP sockets and reports failures as SocketError values instead of
 * throwing. For outgoing connections tcp_connect resolves the host and hands its addresses one by
 * one to tcp_connect_to; for incoming ones tcp_listen opens a port and tcp_accept_from takes one
 * connection from an expected peer. Both directions wait in socket_wait against a deadline on the
 * steady_ms clock and return a Socket that owns its descriptor. The send and receive functions
 * borrow a bare descriptor and answer WouldBlock when the caller has to wait first.
 */
#include "sys/tcp.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <mutex>

#include "sys/clock.h"

namespace orv::sys {
namespace {

// The casts below view storage as the system's address structs, and accept4 and getpeername write
// straight into it, so it must hold the largest of them.
static_assert(sizeof(SocketAddress::storage) >= sizeof(sockaddr_storage));

// Writes to a peer that went away must fail with EPIPE, not end the process.
void ignore_sigpipe() {
  // The setting is process-wide, so once is enough however many threads connect. socket_send also
  // passes MSG_NOSIGNAL, which covers accepted sockets too.
  static std::once_flag once;
  std::call_once(once, [] { signal(SIGPIPE, SIG_IGN); });
}

std::string errno_text(int e) { return std::strerror(e); }

std::unexpected<SocketError> io_failure(int e) { return std::unexpected(SocketError{SocketError::Io, errno_text(e)}); }

sockaddr* raw(SocketAddress& a) { return reinterpret_cast<sockaddr*>(a.storage); }
const sockaddr* raw(const SocketAddress& a) { return reinterpret_cast<const sockaddr*>(a.storage); }
const sockaddr_in* v4(const SocketAddress& a) { return reinterpret_cast<const sockaddr_in*>(a.storage); }
const sockaddr_in6* v6(const SocketAddress& a) { return reinterpret_cast<const sockaddr_in6*>(a.storage); }

}  // namespace

int SocketAddress::family() const { return raw(*this)->sa_family; }
bool SocketAddress::is_ipv4() const { return family() == AF_INET; }

std::string SocketAddress::ip_text() const {
  // Zeroed so that an address of neither family gives an empty string.
  char buf[INET6_ADDRSTRLEN] = {};
  if (family() == AF_INET)
    inet_ntop(AF_INET, &v4(*this)->sin_addr, buf, sizeof buf);
  else if (family() == AF_INET6)
    inet_ntop(AF_INET6, &v6(*this)->sin6_addr, buf, sizeof buf);
  return buf;
}

uint16_t SocketAddress::port() const {
  if (family() == AF_INET) return ntohs(v4(*this)->sin_port);
  if (family() == AF_INET6) return ntohs(v6(*this)->sin6_port);
  return 0;
}

void SocketAddress::set_port(uint16_t port) {
  if (family() == AF_INET)
    reinterpret_cast<sockaddr_in*>(storage)->sin_port = htons(port);
  else if (family() == AF_INET6)
    reinterpret_cast<sockaddr_in6*>(storage)->sin6_port = htons(port);
}

// Ports are ignored. An IPv4 address and its IPv6-mapped form differ in family, so they do not
// match.
bool SocketAddress::same_ip(const SocketAddress& o) const {
  if (family() != o.family()) return false;
  if (family() == AF_INET) return std::memcmp(&v4(*this)->sin_addr, &v4(o)->sin_addr, sizeof(in_addr)) == 0;
  if (family() == AF_INET6) return std::memcmp(&v6(*this)->sin6_addr, &v6(o)->sin6_addr, sizeof(in6_addr)) == 0;
  return false;
}

Socket& Socket::operator=(Socket&& o) noexcept {
  if (this != &o) {
    reset();
    // The source is left at -1, so its destructor closes nothing.
    fd_ = std::exchange(o.fd_, -1);
  }
  return *this;
}
Socket::~Socket() { reset(); }
void Socket::reset() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

// The deadline is absolute, so starting over after a signal does not lengthen the wait. One
// already past fails without polling.
SocketResult<void> socket_wait(int fd, bool for_write, int64_t deadline_ms) {
  for (;;) {
    int64_t left = deadline_ms - steady_ms();
    if (left <= 0) return std::unexpected(SocketError{SocketError::Io, "it stopped answering"});
    pollfd p{fd, static_cast<short>(for_write ? POLLOUT : POLLIN), 0};
    // The cap keeps the value within int; a wait beyond 2^30 ms, about 12 days, takes another
    // round of the loop.
    int r = ::poll(&p, 1, static_cast<int>(std::min<int64_t>(left, 1 << 30)));
    // An error or hang-up on the socket also counts as ready; the caller's next call on it shows
    // which.
    if (r > 0) return {};
    if (r < 0 && errno != EINTR) return io_failure(errno);
  }
}

// Readiness, timeout and interruption look alike to the caller, who must simply try the transfer
// again.
void socket_poll(int fd, bool or_write, int timeout_ms) {
  pollfd p{fd, static_cast<short>(POLLIN | (or_write ? POLLOUT : 0)), 0};
  ::poll(&p, 1, timeout_ms);
}

SocketResult<size_t> socket_recv(int fd, char* buf, size_t n) {
  for (;;) {
    ssize_t r = ::recv(fd, buf, n, 0);
    // For a non-empty buffer, 0 means the peer has finished sending.
    if (r >= 0) return static_cast<size_t>(r);
    if (errno == EINTR) continue;
    if (errno == EAGAIN || errno == EWOULDBLOCK) return std::unexpected(SocketError{SocketError::WouldBlock, {}});
    return io_failure(errno);
  }
}

SocketResult<size_t> socket_send(int fd, const char* buf, size_t n) {
  for (;;) {
    ssize_t r = ::send(fd, buf, n, MSG_NOSIGNAL);
    // This can be less than n; sending the rest is up to the caller.
    if (r >= 0) return static_cast<size_t>(r);
    if (errno == EINTR) continue;
    if (errno == EAGAIN || errno == EWOULDBLOCK) return std::unexpected(SocketError{SocketError::WouldBlock, {}});
    return io_failure(errno);
  }
}

// The peer sees the end of the data, while its own can still be received.
void socket_shutdown_write(int fd) { ::shutdown(fd, SHUT_WR); }

void socket_shutdown(int fd) { ::shutdown(fd, SHUT_RDWR); }

void socket_set_no_delay(int fd) {
  int one = 1;
  ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
}

SocketAddress socket_peer(int fd) {
  SocketAddress a;
  socklen_t length = sizeof a.storage;
  ::getpeername(fd, raw(a), &length);
  a.length = length;
  return a;
}

SocketAddress socket_local(int fd) {
  SocketAddress a;
  socklen_t length = sizeof a.storage;
  ::getsockname(fd, raw(a), &length);
  a.length = length;
  return a;
}

bool is_ip_literal(const std::string& host) {
  in6_addr a6;
  in_addr a4;
  return inet_pton(AF_INET, host.c_str(), &a4) == 1 || inet_pton(AF_INET6, host.c_str(), &a6) == 1;
}

SocketResult<Socket> tcp_connect_to(const SocketAddress& address, int timeout_ms) {
  ignore_sigpipe();
  Socket fd(::socket(address.family(), SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
  if (!fd) return io_failure(errno);
  if (::connect(fd.get(), raw(address), address.length) != 0) {
    if (errno != EINPROGRESS) return io_failure(errno);
    auto waited = socket_wait(fd.get(), true, steady_ms() + timeout_ms);
    if (!waited) return std::unexpected(SocketError{SocketError::Io, "the connection timed out"});
    // Writable only means that the attempt has ended. SO_ERROR tells how: a refused connection
    // shows up here, not in connect.
    int so_error = 0;
    socklen_t len = sizeof so_error;
    ::getsockopt(fd.get(), SOL_SOCKET, SO_ERROR, &so_error, &len);
    if (so_error != 0) return io_failure(so_error);
  }
  return fd;
}

SocketResult<Socket> tcp_connect(const std::string& host, uint16_t port, int timeout_ms, int64_t deadline_ms) {
  addrinfo hints{};
  // Without a socket type, getaddrinfo may list the same address once per type, and each would be
  // tried again.
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_family = AF_UNSPEC;
  addrinfo* list = nullptr;
  std::string service = std::to_string(port);
  int rc = ::getaddrinfo(host.c_str(), service.c_str(), &hints, &list);
  if (rc != 0) return std::unexpected(SocketError{SocketError::Resolve, gai_strerror(rc)});
  std::unique_ptr<addrinfo, decltype(&::freeaddrinfo)> hold(list, ::freeaddrinfo);
  SocketError last{SocketError::Resolve, "no address"};
  for (addrinfo* ai = list; ai; ai = ai->ai_next) {
    SocketAddress a;
    std::memcpy(a.storage, ai->ai_addr, ai->ai_addrlen);
    a.length = ai->ai_addrlen;
    int64_t allowed = timeout_ms;
    // Each address gets the full timeout, cut to what remains overall: with timeout_ms 10000 and
    // 3000 ms left, it gets 3000. A deadline of 0 or less means none, so three silent addresses
    // can take 30 seconds.
    if (deadline_ms > 0) allowed = std::min(allowed, deadline_ms - steady_ms());
    if (allowed <= 0) return std::unexpected(SocketError{SocketError::Io, "the connection timed out"});
    auto fd = tcp_connect_to(a, static_cast<int>(allowed));
    if (fd) return fd;
    last = fd.error();
  }
  return std::unexpected(last);
}

SocketResult<Socket> tcp_listen(const SocketAddress& local_ip) {
  SocketAddress a = local_ip;
  // Port 0 lets the system pick a free one; socket_local on the returned socket tells which.
  a.set_port(0);
  Socket fd(::socket(a.family(), SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
  if (!fd) return io_failure(errno);
  if (::bind(fd.get(), raw(a), a.length) != 0 || ::listen(fd.get(), 4) != 0) return io_failure(errno);
  return fd;
}

SocketResult<Socket> tcp_accept_from(const Socket& listener, const SocketAddress& expected_peer, int timeout_ms) {
  // Fixed once, so connections from strangers cannot extend the wait.
  int64_t deadline = steady_ms() + timeout_ms;
  for (;;) {
    auto w = socket_wait(listener.get(), false, deadline);
    if (!w) return std::unexpected(SocketError{SocketError::Io, "the server didn't open the data connection"});
    SocketAddress peer;
    socklen_t length = sizeof peer.storage;
    int fd = ::accept4(listener.get(), raw(peer), &length, SOCK_NONBLOCK | SOCK_CLOEXEC);
    peer.length = length;
    if (fd < 0) {
      // The connection can vanish between the poll and this call; that is no failure of the
      // listener, so waiting goes on.
      if (errno == EINTR || errno == EAGAIN || errno == ECONNABORTED) continue;
      return io_failure(errno);
    }
    Socket accepted(fd);
    // On a mismatch, accepted goes out of scope and closes the stranger's connection.
    if (peer.same_ip(expected_peer)) return accepted;
    // Someone other than the server: refused, keep waiting for the server.
  }
}

}  // namespace orv::sys
