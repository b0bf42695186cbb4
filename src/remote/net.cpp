#include "remote/net.h"
#include "sys/clock.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <mutex>

namespace orv::remote::net {
namespace {

// Writes to a peer that went away must fail with EPIPE, not end the process.
void ignore_sigpipe() {
  static std::once_flag once;
  std::call_once(once, [] { signal(SIGPIPE, SIG_IGN); });
}

std::string errno_text(int e) { return std::strerror(e); }

NetResult<void> poll_fd(int fd, short events, int64_t deadline_ms) {
  for (;;) {
    int64_t left = deadline_ms - sys::steady_ms();
    if (left <= 0) return std::unexpected(NetError{NetError::Io, "it stopped answering"});
    pollfd p{fd, events, 0};
    int r = ::poll(&p, 1, static_cast<int>(std::min<int64_t>(left, 1 << 30)));
    if (r > 0) return {};
    if (r < 0 && errno != EINTR) return std::unexpected(NetError{NetError::Io, errno_text(errno)});
  }
}

std::string openssl_error_text() {
  unsigned long e = ERR_get_error();
  std::string text;
  while (e != 0) {
    char buf[256];
    ERR_error_string_n(e, buf, sizeof buf);
    if (!text.empty()) text += "; ";
    // Keep the reason only: "error:0A000086:SSL routines::certificate verify failed" -> its last part.
    std::string_view s(buf);
    size_t colon = s.rfind(':');
    text += std::string(colon == std::string_view::npos ? s : s.substr(colon + 1));
    e = ERR_get_error();
  }
  return text;
}

bool is_ip_literal(const std::string& host) {
  in6_addr a6;
  in_addr a4;
  return inet_pton(AF_INET, host.c_str(), &a4) == 1 || inet_pton(AF_INET6, host.c_str(), &a6) == 1;
}

}  // namespace

std::string Address::ip_text() const {
  char buf[INET6_ADDRSTRLEN] = {};
  if (family() == AF_INET)
    inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(&storage)->sin_addr, buf, sizeof buf);
  else if (family() == AF_INET6)
    inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6*>(&storage)->sin6_addr, buf, sizeof buf);
  return buf;
}

uint16_t Address::port() const {
  if (family() == AF_INET) return ntohs(reinterpret_cast<const sockaddr_in*>(&storage)->sin_port);
  if (family() == AF_INET6) return ntohs(reinterpret_cast<const sockaddr_in6*>(&storage)->sin6_port);
  return 0;
}

bool Address::same_ip(const Address& o) const {
  if (family() != o.family()) return false;
  if (family() == AF_INET)
    return std::memcmp(&reinterpret_cast<const sockaddr_in*>(&storage)->sin_addr,
                       &reinterpret_cast<const sockaddr_in*>(&o.storage)->sin_addr, sizeof(in_addr)) == 0;
  if (family() == AF_INET6)
    return std::memcmp(&reinterpret_cast<const sockaddr_in6*>(&storage)->sin6_addr,
                       &reinterpret_cast<const sockaddr_in6*>(&o.storage)->sin6_addr, sizeof(in6_addr)) == 0;
  return false;
}

Fd& Fd::operator=(Fd&& o) noexcept {
  if (this != &o) {
    reset();
    fd_ = std::exchange(o.fd_, -1);
  }
  return *this;
}
Fd::~Fd() { reset(); }
void Fd::reset() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

NetResult<Fd> tcp_connect_to(const Address& address, int timeout_ms) {
  ignore_sigpipe();
  Fd fd(::socket(address.family(), SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
  if (!fd) return std::unexpected(NetError{NetError::Io, errno_text(errno)});
  if (::connect(fd.get(), reinterpret_cast<const sockaddr*>(&address.storage), address.length) != 0) {
    if (errno != EINPROGRESS) return std::unexpected(NetError{NetError::Io, errno_text(errno)});
    auto waited = poll_fd(fd.get(), POLLOUT, sys::steady_ms() + timeout_ms);
    if (!waited) return std::unexpected(NetError{NetError::Io, "the connection timed out"});
    int so_error = 0;
    socklen_t len = sizeof so_error;
    ::getsockopt(fd.get(), SOL_SOCKET, SO_ERROR, &so_error, &len);
    if (so_error != 0) return std::unexpected(NetError{NetError::Io, errno_text(so_error)});
  }
  return fd;
}

NetResult<Fd> tcp_connect(const std::string& host, uint16_t port, int timeout_ms, int64_t deadline_ms) {
  addrinfo hints{};
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_family = AF_UNSPEC;
  addrinfo* list = nullptr;
  std::string service = std::to_string(port);
  int rc = ::getaddrinfo(host.c_str(), service.c_str(), &hints, &list);
  if (rc != 0) return std::unexpected(NetError{NetError::Resolve, gai_strerror(rc)});
  std::unique_ptr<addrinfo, decltype(&::freeaddrinfo)> hold(list, ::freeaddrinfo);
  NetError last{NetError::Resolve, "no address"};
  for (addrinfo* ai = list; ai; ai = ai->ai_next) {
    Address a;
    std::memcpy(&a.storage, ai->ai_addr, ai->ai_addrlen);
    a.length = ai->ai_addrlen;
    int64_t allowed = timeout_ms;
    if (deadline_ms > 0) allowed = std::min(allowed, deadline_ms - sys::steady_ms());
    if (allowed <= 0) return std::unexpected(NetError{NetError::Io, "the connection timed out"});
    auto fd = tcp_connect_to(a, static_cast<int>(allowed));
    if (fd) return fd;
    last = fd.error();
  }
  return std::unexpected(last);
}

// ---- TLS context -----------------------------------------------------------

struct TlsCallbacks {
  static int new_session(SSL* ssl, SSL_SESSION* session) {
    // TLS 1.3 tickets serve one resumption each: every connection of the
    // session hands on its newest ticket to the next data connection.
    auto* ctx = static_cast<TlsContext*>(SSL_CTX_get_app_data(SSL_get_SSL_CTX(ssl)));
    if (!ctx) return 0;
    ctx->sessions_.push_back(session);
    if (ctx->sessions_.size() > 8) {
      SSL_SESSION_free(ctx->sessions_.front());
      ctx->sessions_.erase(ctx->sessions_.begin());
    }
    return 1;
  }
};

NetResult<std::shared_ptr<TlsContext>> TlsContext::make() {
  std::shared_ptr<TlsContext> t(new TlsContext());
  t->ctx_ = SSL_CTX_new(TLS_client_method());
  if (!t->ctx_) return std::unexpected(NetError{NetError::Tls, openssl_error_text()});
  SSL_CTX_set_min_proto_version(t->ctx_, TLS1_2_VERSION);
  SSL_CTX_set_options(t->ctx_, SSL_OP_IGNORE_UNEXPECTED_EOF);
  if (SSL_CTX_set_default_verify_paths(t->ctx_) != 1)
    return std::unexpected(NetError{NetError::Tls, openssl_error_text()});
  SSL_CTX_set_verify(t->ctx_, SSL_VERIFY_PEER, nullptr);
  SSL_CTX_set_session_cache_mode(t->ctx_, SSL_SESS_CACHE_CLIENT | SSL_SESS_CACHE_NO_INTERNAL_STORE);
  SSL_CTX_sess_set_new_cb(t->ctx_, &TlsCallbacks::new_session);
  SSL_CTX_set_app_data(t->ctx_, t.get());
  return t;
}

SSL_SESSION* TlsContext::take_session() {
  while (!sessions_.empty()) {
    SSL_SESSION* s = sessions_.back();
    sessions_.pop_back();
    if (SSL_SESSION_is_resumable(s)) return s;
    SSL_SESSION_free(s);
  }
  return nullptr;
}

TlsContext::~TlsContext() {
  for (SSL_SESSION* s : sessions_) SSL_SESSION_free(s);
  if (ctx_) SSL_CTX_free(ctx_);
}

// ---- Conn ----------------------------------------------------------------

Conn::Conn(Conn&& o) noexcept
    : fd_(std::move(o.fd_)), ssl_(std::exchange(o.ssl_, nullptr)), tls_(std::move(o.tls_)) {}

Conn& Conn::operator=(Conn&& o) noexcept {
  if (this != &o) {
    close();
    fd_ = std::move(o.fd_);
    ssl_ = std::exchange(o.ssl_, nullptr);
    tls_ = std::move(o.tls_);
  }
  return *this;
}

Conn::~Conn() { close(); }

void Conn::close() {
  if (ssl_) SSL_free(ssl_);
  ssl_ = nullptr;
  fd_.reset();
  tls_.reset();
}

void Conn::close_gracefully(int timeout_ms) {
  if (fd_) {
    int64_t deadline = sys::steady_ms() + timeout_ms;
    for (int i = 0; ssl_ && i < 8; ++i) {
      int r = SSL_shutdown(ssl_);
      if (r >= 0) break;  // close_notify sent
      int e = SSL_get_error(ssl_, r);
      if (e != SSL_ERROR_WANT_WRITE && e != SSL_ERROR_WANT_READ) break;
      if (!wait(e == SSL_ERROR_WANT_WRITE, deadline)) break;
    }
    // Half-close and read until the peer closes: closing with unread bytes
    // would reset the connection under the peer's last read, and TLS
    // tickets that arrived meanwhile serve the next data connection.
    ::shutdown(fd_.get(), SHUT_WR);
    char buf[4096];
    for (;;) {
      if (ssl_) {
        size_t got = 0;
        int r = SSL_read_ex(ssl_, buf, sizeof buf, &got);
        if (r == 1) continue;
        int e = SSL_get_error(ssl_, r);
        if (e != SSL_ERROR_WANT_READ || !wait(false, deadline)) break;
      } else {
        ssize_t n = ::recv(fd_.get(), buf, sizeof buf, 0);
        if (n > 0 || (n < 0 && errno == EINTR)) continue;
        if (n == 0 || errno != EAGAIN || !wait(false, deadline)) break;
      }
    }
    ERR_clear_error();
  }
  close();
}

NetResult<void> Conn::wait(bool for_write, int64_t deadline_ms) {
  return poll_fd(fd_.get(), for_write ? POLLOUT : POLLIN, deadline_ms);
}

NetError Conn::tls_error(int ssl_result, std::string_view what) {
  int e = SSL_get_error(ssl_, ssl_result);
  std::string text;
  long verify = SSL_get_verify_result(ssl_);
  if (verify != X509_V_OK)
    text = std::string("the certificate was refused: ") + X509_verify_cert_error_string(verify);
  else if (e == SSL_ERROR_SYSCALL && errno != 0)
    text = errno_text(errno);
  else
    text = openssl_error_text();
  if (text.empty()) text = std::string(what) + " failed";
  ERR_clear_error();
  return NetError{NetError::Tls, text};
}

NetResult<void> Conn::start_tls(const std::shared_ptr<TlsContext>& tls, const std::string& host,
                                SSL_SESSION* resume, int timeout_ms) {
  ERR_clear_error();
  tls_ = tls;
  ssl_ = SSL_new(tls->get());
  if (!ssl_) return std::unexpected(NetError{NetError::Tls, openssl_error_text()});
  SSL_set_fd(ssl_, fd_.get());
  if (is_ip_literal(host)) {
    X509_VERIFY_PARAM_set1_ip_asc(SSL_get0_param(ssl_), host.c_str());
  } else {
    SSL_set_tlsext_host_name(ssl_, host.c_str());
    SSL_set1_host(ssl_, host.c_str());
  }
  if (resume) {
    SSL_set_session(ssl_, resume);
    SSL_SESSION_free(resume);
  }
  int64_t deadline = sys::steady_ms() + timeout_ms;
  for (;;) {
    int r = SSL_connect(ssl_);
    if (r == 1) return {};
    int e = SSL_get_error(ssl_, r);
    if (e == SSL_ERROR_WANT_READ || e == SSL_ERROR_WANT_WRITE) {
      auto w = wait(e == SSL_ERROR_WANT_WRITE, deadline);
      if (!w) return std::unexpected(NetError{NetError::Tls, "the handshake timed out"});
      continue;
    }
    return std::unexpected(tls_error(r, "the handshake"));
  }
}

NetResult<size_t> Conn::read_some(char* buf, size_t n, int idle_ms) {
  int64_t deadline = sys::steady_ms() + idle_ms;
  for (;;) {
    if (ssl_) {
      size_t got = 0;
      int r = SSL_read_ex(ssl_, buf, n, &got);
      if (r == 1) return got;
      int e = SSL_get_error(ssl_, r);
      if (e == SSL_ERROR_ZERO_RETURN) return 0;
      if (e == SSL_ERROR_WANT_READ || e == SSL_ERROR_WANT_WRITE) {
        auto w = wait(e == SSL_ERROR_WANT_WRITE, deadline);
        if (!w) return std::unexpected(w.error());
        continue;
      }
      return std::unexpected(tls_error(r, "reading"));
    }
    ssize_t r = ::recv(fd_.get(), buf, n, 0);
    if (r >= 0) return static_cast<size_t>(r);
    if (errno == EINTR) continue;
    if (errno != EAGAIN && errno != EWOULDBLOCK) return std::unexpected(NetError{NetError::Io, errno_text(errno)});
    auto w = wait(false, deadline);
    if (!w) return std::unexpected(w.error());
  }
}

NetResult<void> Conn::write_all(const char* buf, size_t n, int idle_ms) {
  int64_t deadline = sys::steady_ms() + idle_ms;
  while (n > 0) {
    size_t done = 0;
    if (ssl_) {
      int r = SSL_write_ex(ssl_, buf, n, &done);
      if (r != 1) {
        int e = SSL_get_error(ssl_, r);
        if (e == SSL_ERROR_WANT_READ || e == SSL_ERROR_WANT_WRITE) {
          auto w = wait(e == SSL_ERROR_WANT_WRITE, deadline);
          if (!w) return std::unexpected(w.error());
          continue;
        }
        return std::unexpected(tls_error(r, "writing"));
      }
    } else {
      ssize_t r = ::send(fd_.get(), buf, n, MSG_NOSIGNAL);
      if (r < 0) {
        if (errno == EINTR) continue;
        if (errno != EAGAIN && errno != EWOULDBLOCK)
          return std::unexpected(NetError{NetError::Io, errno_text(errno)});
        auto w = wait(true, deadline);
        if (!w) return std::unexpected(w.error());
        continue;
      }
      done = static_cast<size_t>(r);
    }
    buf += done;
    n -= done;
    deadline = sys::steady_ms() + idle_ms;
  }
  return {};
}

Address Conn::peer() const {
  Address a;
  a.length = sizeof a.storage;
  ::getpeername(fd_.get(), reinterpret_cast<sockaddr*>(&a.storage), &a.length);
  return a;
}

Address Conn::local() const {
  Address a;
  a.length = sizeof a.storage;
  ::getsockname(fd_.get(), reinterpret_cast<sockaddr*>(&a.storage), &a.length);
  return a;
}

NetResult<Fd> tcp_listen(const Address& local_ip) {
  Address a = local_ip;
  if (a.family() == AF_INET)
    reinterpret_cast<sockaddr_in*>(&a.storage)->sin_port = 0;
  else
    reinterpret_cast<sockaddr_in6*>(&a.storage)->sin6_port = 0;
  Fd fd(::socket(a.family(), SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
  if (!fd) return std::unexpected(NetError{NetError::Io, errno_text(errno)});
  if (::bind(fd.get(), reinterpret_cast<const sockaddr*>(&a.storage), a.length) != 0 || ::listen(fd.get(), 4) != 0)
    return std::unexpected(NetError{NetError::Io, errno_text(errno)});
  return fd;
}

NetResult<Fd> accept_from(const Fd& listener, const Address& expected_peer, int timeout_ms) {
  int64_t deadline = sys::steady_ms() + timeout_ms;
  for (;;) {
    auto w = poll_fd(listener.get(), POLLIN, deadline);
    if (!w) return std::unexpected(NetError{NetError::Io, "the server didn't open the data connection"});
    Address peer;
    peer.length = sizeof peer.storage;
    int fd = ::accept4(listener.get(), reinterpret_cast<sockaddr*>(&peer.storage), &peer.length,
                       SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (fd < 0) {
      if (errno == EINTR || errno == EAGAIN || errno == ECONNABORTED) continue;
      return std::unexpected(NetError{NetError::Io, errno_text(errno)});
    }
    Fd accepted(fd);
    if (peer.same_ip(expected_peer)) return accepted;
    // Someone other than the server: refused, keep waiting for the server.
  }
}

}  // namespace orv::remote::net
