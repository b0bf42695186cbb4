/*
 * Carries bytes over TCP, plain or under TLS, with time limits in milliseconds. A Conn starts on a
 * socket and start_tls() can put TLS on it; read_some() and write_all() then try the operation
 * first and call wait() only when it would block, so the limits hold only on non-blocking sockets.
 * TlsContext collects the sessions that servers hand out, and take_session() gives one back for
 * the resume argument of a later start_tls(). Each Conn under TLS shares ownership of its context,
 * because the session callback reaches it through a raw pointer.
 */
#include "remote/net.h"
#include "remote/cancel.h"
#include "remote/error.h"
#include "sys/clock.h"
#include "sys/openssl.h"

#include <cerrno>
#include <cstring>
#include <mutex>

namespace orv::remote::net {
namespace {

std::string errno_text(int e) { return std::strerror(e); }

std::unexpected<NetError> cancelled() { return std::unexpected(NetError{NetError::Io, std::string(kCancelled)}); }

NetError net_error(sys::SocketError e) {
  return NetError{e.kind == sys::SocketError::Resolve ? NetError::Resolve : NetError::Io, std::move(e.text)};
}

template <class T>
NetResult<T> from_socket(sys::SocketResult<T> r) {
  if (!r) return std::unexpected(net_error(std::move(r.error())));
  if constexpr (std::is_void_v<T>)
    return {};
  else
    return std::move(*r);
}

// Takes entries off the thread's OpenSSL error queue, oldest first, until it is empty, and joins
// their reasons with "; ". An empty queue gives an empty text, which tls_error() replaces.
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

}  // namespace

NetResult<Fd> tcp_connect_to(const Address& address, int timeout_ms) {
  return from_socket(sys::tcp_connect_to(address, timeout_ms));
}

NetResult<Fd> tcp_connect(const std::string& host, uint16_t port, int timeout_ms, int64_t deadline_ms) {
  return from_socket(sys::tcp_connect(host, port, timeout_ms, deadline_ms));
}

// ---- TLS context -----------------------------------------------------------

struct TlsCallbacks {
  static int new_session(SSL* ssl, SSL_SESSION* session) {
    // TLS 1.3 tickets serve one resumption each: every connection of the
    // session hands on its newest ticket to the next data connection.
    auto* ctx = static_cast<TlsContext*>(SSL_CTX_get_app_data(SSL_get_SSL_CTX(ssl)));
    // Returning 0 leaves the session's reference with OpenSSL; the 1 below says that sessions_ now
    // owns it and has to free it or hand it on.
    if (!ctx) return 0;
    ctx->sessions_.push_back(session);
    // Keeps the newest eight: a ninth session pushes out the one at the front, which is the
    // oldest.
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
  // SSL_VERIFY_PEER below makes a handshake fail when the server's certificate can't be verified,
  // so a context without the system's trusted certificates would be of no use.
  if (SSL_CTX_set_default_verify_paths(t->ctx_) != 1)
    return std::unexpected(NetError{NetError::Tls, openssl_error_text()});
  SSL_CTX_set_verify(t->ctx_, SSL_VERIFY_PEER, nullptr);
  // OpenSSL's own cache stores nothing, which leaves sessions_ as the one place to get a session
  // from.
  SSL_CTX_set_session_cache_mode(t->ctx_, SSL_SESS_CACHE_CLIENT | SSL_SESS_CACHE_NO_INTERNAL_STORE);
  SSL_CTX_sess_set_new_cb(t->ctx_, &TlsCallbacks::new_session);
  SSL_CTX_set_app_data(t->ctx_, t.get());
  return t;
}

// Gives the newest resumable session, or null, and passes its reference to the caller. With A, B
// and C stored and C no longer resumable, C is freed, B is returned and A stays.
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

// The TLS object goes first, while its socket and context still exist; SSL_free doesn't close a
// descriptor given by SSL_set_fd, so fd_ does that. No close_notify is sent here;
// close_gracefully() does that.
void Conn::close() {
  if (ssl_) SSL_free(ssl_);
  ssl_ = nullptr;
  fd_.reset();
  tls_.reset();
}

void Conn::close_gracefully(int timeout_ms) {
  if (fd_) {
    // One deadline covers both the shutdown message and the reading after it, so a peer that never
    // closes can't hold this up for longer than timeout_ms of waiting.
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
    sys::socket_shutdown_write(fd_.get());
    char buf[4096];
    for (;;) {
      if (ssl_) {
        size_t got = 0;
        int r = SSL_read_ex(ssl_, buf, sizeof buf, &got);
        // The data is thrown away; reading goes on because it also lets OpenSSL process session
        // tickets, which reach new_session().
        if (r == 1) continue;
        int e = SSL_get_error(ssl_, r);
        if (e != SSL_ERROR_WANT_READ || !wait(false, deadline)) break;
      } else {
        auto n = sys::socket_recv(fd_.get(), buf, sizeof buf);
        if (n && *n > 0) continue;
        if (n || n.error().kind != sys::SocketError::WouldBlock || !wait(false, deadline)) break;
      }
    }
    // A plain connection never loads the TLS library only to clear its errors.
    if (ssl_) ERR_clear_error();
  }
  close();
}

NetResult<void> Conn::wait(bool for_write, int64_t deadline_ms) {
  // The watch is made before the check and lives until the wait returns, so it spans both.
  CancelWatch watch(fd_.get());
  if (watch.cancelled()) return cancelled();
  return from_socket(sys::socket_wait(fd_.get(), for_write, deadline_ms));
}

NetError Conn::tls_error(int ssl_result, std::string_view what) {
  // SSL_get_error comes first because it looks at the error queue, which openssl_error_text()
  // empties. A refused certificate is then named ahead of a system error or the queue's text, as
  // it tells the user the most.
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
  // A leftover entry in the thread's error queue could make SSL_get_error misjudge the handshake's
  // result.
  ERR_clear_error();
  tls_ = tls;
  ssl_ = SSL_new(tls->get());
  if (!ssl_) return std::unexpected(NetError{NetError::Tls, openssl_error_text()});
  SSL_set_fd(ssl_, fd_.get());
  // A valid chain doesn't prove that the certificate belongs to this host, so the expected address
  // or name is set for the check. The server name extension carries host names only, so an IP
  // address isn't sent in it.
  if (sys::is_ip_literal(host)) {
    X509_VERIFY_PARAM_set1_ip_asc(SSL_get0_param(ssl_), host.c_str());
  } else {
    SSL_set_tlsext_host_name(ssl_, host.c_str());
    SSL_set1_host(ssl_, host.c_str());
  }
  if (resume) {
    // SSL_set_session takes a reference of its own, so the one passed in is released here and the
    // caller must not free it again.
    SSL_set_session(ssl_, resume);
    SSL_SESSION_free(resume);
  }
  // The limit is for the whole handshake and isn't renewed: with 15000 ms, waits of 6000 and 7000
  // leave 2000 for the rest.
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

// Returns as soon as some bytes arrive, not when buf is full; 0 means that the peer ended the
// stream. The deadline is set once, so TLS records without application data, such as tickets,
// don't extend it.
NetResult<size_t> Conn::read_some(char* buf, size_t n, int idle_ms) {
  if (remote_cancelled()) return cancelled();
  int64_t deadline = sys::steady_ms() + idle_ms;
  for (;;) {
    if (ssl_) {
      size_t got = 0;
      int r = SSL_read_ex(ssl_, buf, n, &got);
      if (r == 1) return got;
      int e = SSL_get_error(ssl_, r);
      if (e == SSL_ERROR_ZERO_RETURN) return 0;
      if (e == SSL_ERROR_WANT_READ || e == SSL_ERROR_WANT_WRITE) {
        // TLS may need to write in order to read, so the wait follows the direction OpenSSL asks
        // for, not that of the call.
        auto w = wait(e == SSL_ERROR_WANT_WRITE, deadline);
        if (!w) return std::unexpected(w.error());
        continue;
      }
      return std::unexpected(tls_error(r, "reading"));
    }
    auto r = sys::socket_recv(fd_.get(), buf, n);
    if (r) return *r;
    if (r.error().kind != sys::SocketError::WouldBlock) return std::unexpected(net_error(std::move(r.error())));
    auto w = wait(false, deadline);
    if (!w) return std::unexpected(w.error());
  }
}

// Returns success only when all n bytes have been handed over. On an error some of them may
// already be with the peer, so the caller can't simply send the buffer again.
NetResult<void> Conn::write_all(const char* buf, size_t n, int idle_ms) {
  if (remote_cancelled()) return cancelled();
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
          // OpenSSL expects an unfinished write to be repeated with the same arguments, so buf and
          // n must stay unchanged here.
          continue;
        }
        return std::unexpected(tls_error(r, "writing"));
      }
    } else {
      auto r = sys::socket_send(fd_.get(), buf, n);
      if (!r) {
        if (r.error().kind != sys::SocketError::WouldBlock) return std::unexpected(net_error(std::move(r.error())));
        auto w = wait(true, deadline);
        if (!w) return std::unexpected(w.error());
        continue;
      }
      done = *r;
    }
    buf += done;
    n -= done;
    // Progress renews the limit: if 60000 of 100000 bytes go out, the other 40000 get a fresh
    // idle_ms, and the whole call may take longer than that.
    deadline = sys::steady_ms() + idle_ms;
  }
  return {};
}

Address Conn::peer() const { return sys::socket_peer(fd_.get()); }

Address Conn::local() const { return sys::socket_local(fd_.get()); }

NetResult<Fd> tcp_listen(const Address& local_ip) { return from_socket(sys::tcp_listen(local_ip)); }

NetResult<Fd> accept_from(const Fd& listener, const Address& expected_peer, int timeout_ms) {
  // No connection exists yet, so the watch is on the listening socket.
  CancelWatch watch(listener.get());
  if (watch.cancelled()) return cancelled();
  return from_socket(sys::tcp_accept_from(listener, expected_peer, timeout_ms));
}

}  // namespace orv::remote::net
