// TCP sockets with time limits, as the network clients use them: connecting
// by name or address, listening for one connection, waiting until a socket
// can be read or written, and reading and writing without blocking. Every
// wait is bounded by a deadline on the steady clock (sys::steady_ms()).
#pragma once
#include <cstdint>
#include <string>
#include <utility>

#include "sys/expected.h"

namespace orv::sys {

struct SocketError {
  // WouldBlock: nothing can be moved now (wait and try again).
  enum Kind : uint8_t { Io, Resolve, WouldBlock } kind = Io;
  std::string text;
};
template <class T>
using SocketResult = sys::Expected<T, SocketError>;

// An IPv4 or IPv6 address with its port.
struct SocketAddress {
  alignas(8) unsigned char storage[128]{};
  uint32_t length = 0;
  int family() const;
  bool is_ipv4() const;
  std::string ip_text() const;  // "127.0.0.1", "::1"
  uint16_t port() const;
  void set_port(uint16_t port);
  bool same_ip(const SocketAddress& other) const;
};

// A socket that closes itself.
class Socket {
 public:
  Socket() = default;
  explicit Socket(int fd) : fd_(fd) {}
  Socket(Socket&& o) noexcept : fd_(std::exchange(o.fd_, -1)) {}
  Socket& operator=(Socket&& o) noexcept;
  ~Socket();
  int get() const { return fd_; }
  explicit operator bool() const { return fd_ >= 0; }
  void reset();
  int release() { return std::exchange(fd_, -1); }

 private:
  int fd_ = -1;
};

// Resolves host and port; each address in turn gets `timeout_ms` to connect,
// and none goes past `deadline_ms` (a steady_ms() reading) when one is given.
SocketResult<Socket> tcp_connect(const std::string& host, uint16_t port, int timeout_ms, int64_t deadline_ms = 0);
// Connects to one address within `timeout_ms`.
SocketResult<Socket> tcp_connect_to(const SocketAddress& address, int timeout_ms);
// A listening socket on `local_ip` at a port the system picks.
SocketResult<Socket> tcp_listen(const SocketAddress& local_ip);
// Accepts one connection from `expected_peer`'s IP within timeout_ms; others are closed.
SocketResult<Socket> tcp_accept_from(const Socket& listener, const SocketAddress& expected_peer, int timeout_ms);

// Waits until `fd` can be read (or written); fails once deadline_ms passes.
SocketResult<void> socket_wait(int fd, bool for_write, int64_t deadline_ms);
// Waits up to timeout_ms until `fd` can be read, or written when `or_write`.
void socket_poll(int fd, bool or_write, int timeout_ms);
// Bytes read (0 at the end of the stream) or sent; WouldBlock when none can move now.
SocketResult<size_t> socket_recv(int fd, char* buf, size_t n);
SocketResult<size_t> socket_send(int fd, const char* buf, size_t n);
// Ends the sending side (the peer reads the end of the stream).
void socket_shutdown_write(int fd);
// Ends both directions: a wait on the socket in another thread ends at once
// (on a listening socket too); the socket stays open.
void socket_shutdown(int fd);
// Sends small writes at once instead of waiting to fill a packet.
void socket_set_no_delay(int fd);
SocketAddress socket_peer(int fd);
SocketAddress socket_local(int fd);

// Whether `host` is an IPv4 or IPv6 address rather than a name.
bool is_ip_literal(const std::string& host);

}  // namespace orv::sys
