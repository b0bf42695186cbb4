// TCP connections with time limits, plain or inside TLS (OpenSSL), as the FTP
// client uses them. Every wait is bounded: a peer that stays silent ends the
// wait with a time-out, never a hang; a cancel of the thread's remote
// operations (remote/cancel.h) ends it at once.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>
#include <utility>

#include "sys/expected.h"
#include "sys/tcp.h"

typedef struct ssl_st SSL;
typedef struct ssl_ctx_st SSL_CTX;
typedef struct ssl_session_st SSL_SESSION;

namespace orv::remote::net {

struct NetError {
  enum Kind { Io, Tls, Resolve } kind = Io;
  std::string text;
};
template <class T>
using NetResult = sys::Expected<T, NetError>;

using Address = sys::SocketAddress;
// A socket that closes itself.
using Fd = sys::Socket;

// Resolves host and port; each address in turn gets `timeout_ms` to connect,
// and none goes past `deadline_ms` (a sys::steady_ms() reading) when one is given.
NetResult<Fd> tcp_connect(const std::string& host, uint16_t port, int timeout_ms, int64_t deadline_ms = 0);
// Connects to one address within `timeout_ms`.
NetResult<Fd> tcp_connect_to(const Address& address, int timeout_ms);

// A TLS client setup: the system's trusted certificates, peer and host name
// checked, TLS 1.2 at least. It keeps the newest session of its connections
// so that data connections resume the control connection's session.
class TlsContext {
 public:
  static NetResult<std::shared_ptr<TlsContext>> make();
  ~TlsContext();
  SSL_CTX* get() const { return ctx_; }
  // The newest session that can still be resumed, handed over to the caller:
  // a TLS 1.3 ticket serves one resumption.
  SSL_SESSION* take_session();

 private:
  TlsContext() = default;
  friend struct TlsCallbacks;
  SSL_CTX* ctx_ = nullptr;
  std::vector<SSL_SESSION*> sessions_;
};

// A connected byte stream, plain or TLS.
class Conn {
 public:
  Conn() = default;
  explicit Conn(Fd fd) : fd_(std::move(fd)) {}
  Conn(Conn&&) noexcept;
  Conn& operator=(Conn&&) noexcept;
  ~Conn();

  // Runs the TLS client handshake, resuming `resume` when given (taking it over).
  NetResult<void> start_tls(const std::shared_ptr<TlsContext>& tls, const std::string& host, SSL_SESSION* resume,
                            int timeout_ms);
  // Up to `n` bytes; 0 at the end of the stream. Fails when nothing arrives for idle_ms.
  NetResult<size_t> read_some(char* buf, size_t n, int idle_ms);
  // All bytes; fails when the peer takes nothing for idle_ms.
  NetResult<void> write_all(const char* buf, size_t n, int idle_ms);
  // Ends the stream cleanly (TLS close_notify) and closes it.
  void close_gracefully(int timeout_ms);
  void close();

  bool is_open() const { return static_cast<bool>(fd_); }
  Address peer() const;
  Address local() const;

 private:
  NetResult<void> wait(bool for_write, int64_t deadline_ms);
  NetError tls_error(int ssl_result, std::string_view what);
  Fd fd_;
  SSL* ssl_ = nullptr;
  std::shared_ptr<TlsContext> tls_;
};

// A listening socket for active-mode data connections.
NetResult<Fd> tcp_listen(const Address& local_ip);
// Accepts one connection from `expected_peer`'s IP within timeout_ms; others are closed.
NetResult<Fd> accept_from(const Fd& listener, const Address& expected_peer, int timeout_ms);

}  // namespace orv::remote::net
