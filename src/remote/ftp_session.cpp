// FTP and FTP over TLS sessions: one control connection per session, a new
// data connection per transfer or listing, everything on the calling thread.

#include <algorithm>
#include <cstring>
#include <functional>
#include <optional>

#include "sys/clock.h"
#include "sys/expected.h"
#include "sys/fatal.h"
#include "remote/connectors.h"
#include "remote/ftp_listing.h"
#include "remote/limits.h"
#include "remote/net.h"
#include "remote/pool.h"
#include "sys/utf8.h"
#include "sys/split.h"

namespace orv::remote {
namespace {

using net::Conn;
using net::NetError;

struct FtpFailure {
  enum Kind { Net, Tls, Reply, NotFtp, BadAddress, Local } kind = Net;
  int code = 0;
  std::string text;
};

template <class T>
using FtpResult = sys::Expected<T, FtpFailure>;

std::unexpected<FtpFailure> fail_net(const NetError& e) {
  return std::unexpected(FtpFailure{e.kind == NetError::Tls ? FtpFailure::Tls : FtpFailure::Net, 0, e.text});
}

// Text of a server reply: invalid UTF-8 replaced, white space trimmed.
std::string reply_text(std::string_view raw) {
  std::string out = sys::replace_invalid_utf8(raw);
  size_t b = out.find_first_not_of(" \t\r\n");
  size_t e = out.find_last_not_of(" \t\r\n");
  return b == std::string::npos ? std::string() : out.substr(b, e - b + 1);
}

RemoteError ftp_error_to_remote(const FtpFailure& f) {
  switch (f.kind) {
    case FtpFailure::Net:
      return err::Unreachable{f.text};
    case FtpFailure::Tls:
      return err::Unreachable{"the secure connection failed (" + f.text + ")"};
    case FtpFailure::NotFtp:
      return err::Unreachable{"it doesn't answer like an FTP server (is it SFTP?)"};
    case FtpFailure::BadAddress:
      return err::Other{"Invalid address: " + f.text};
    case FtpFailure::Local:
      return err::Other{f.text};
    case FtpFailure::Reply:
      break;
  }
  switch (f.code) {
    case 421:  // the server is closing the connection (too many, shutting down)
      return err::Unreachable{reply_text(f.text)};
    case 331:
    case 332:
    case 430:
    case 530:
      return err::LoginNeeded{};
    case 550:
      return err::NotFound{};
    case 551:
    case 552:
      return err::NotAllowed{};
    default:
      return err::Other{"The server said: " + reply_text(f.text)};
  }
}

template <class T>
RemoteResult<T> to_remote(FtpResult<T> r) {
  if (r) return std::move(*r);
  return std::unexpected(ftp_error_to_remote(r.error()));
}

// A write the server refused, in its own words ("553 Could not create file."
// is no missing file); a sign-in it wants and a closing connection as always.
RemoteError refused_write(const FtpFailure& f) {
  RemoteError e = ftp_error_to_remote(f);
  if (f.kind == FtpFailure::Reply && f.code >= 500 && !is_login_needed(e))
    return err::Other{"The server said: " + reply_text(f.text)};
  return e;
}

struct Reply {
  int code = 0;
  std::string text;  // every line, joined by "\n"
};

enum class DataMode { ExtendedPassive, Passive, Active };

// The control connection: commands, replies and the data connections they open.
class FtpControl {
 public:
  FtpControl(Conn conn, std::string host, std::shared_ptr<net::TlsContext> tls)
      : conn_(std::move(conn)), host_(std::move(host)), tls_(std::move(tls)) {}

  bool broken() const { return broken_; }
  DataMode mode = DataMode::ExtendedPassive;
  bool protect_data = false;

  FtpResult<void> start_tls() {
    limits_ = time_limits();
    // Bytes that came in the clear after the TLS switch's reply could pose
    // as replies sent over TLS.
    if (!in_.empty())
      return broken(std::unexpected(
          FtpFailure{FtpFailure::Tls, 0, "the server sent more than its reply before the secure connection began"}));
    auto r = conn_.start_tls(tls_, host_, nullptr, limits_.tls_handshake_ms);
    if (!r) return broken(fail_net(r.error()));
    return {};
  }

  // One reply, within a bound on its time and its lines: a server that
  // keeps sending continuation lines ("220-...") never holds a session.
  FtpResult<Reply> read_reply() {
    const int64_t deadline = sys::steady_ms() + time_limits().ftp_reply_ms;
    auto first = read_line(deadline);
    if (!first) return std::unexpected(first.error());
    const std::string& line = *first;
    if (line.size() < 3 || !std::all_of(line.begin(), line.begin() + 3, [](char c) { return c >= '0' && c <= '9'; }) ||
        (line.size() > 3 && line[3] != ' ' && line[3] != '-'))
      return broken(std::unexpected(FtpFailure{FtpFailure::NotFtp, 0, line}));
    Reply reply{std::stoi(line.substr(0, 3)), line};
    if (line.size() > 3 && line[3] == '-') {
      std::string end = line.substr(0, 3) + " ";
      for (size_t lines = 1;; ++lines) {
        if (lines >= kMaxReplyLines) return broken(std::unexpected(endless_reply()));
        auto next = read_line(deadline);
        if (!next) return std::unexpected(sys::steady_ms() >= deadline ? endless_reply() : next.error());
        if (reply.text.size() > kMaxReply) return broken(std::unexpected(FtpFailure{FtpFailure::NotFtp, 0, {}}));
        reply.text += "\n" + *next;
        if (next->starts_with(end) || *next == end.substr(0, 3)) break;
      }
    }
    return reply;
  }

  FtpResult<void> send(std::string_view command) {
    if (broken_) return std::unexpected(FtpFailure{FtpFailure::Net, 0, "the connection was closed"});
    // A line break in a name would end the command and start another.
    if (!is_wire_safe(command)) return std::unexpected(FtpFailure{FtpFailure::Local, 0, std::string(kNotWireSafe)});
    std::string line(command);
    line += "\r\n";
    auto w = conn_.write_all(line.data(), line.size(), time_limits().ftp_idle_ms);
    if (!w) return broken(fail_net(w.error()));
    return {};
  }

  // Sends a command and takes its reply, which must have one of the codes.
  FtpResult<Reply> command(std::string_view cmd, std::initializer_list<int> accepted) {
    auto sent = send(cmd);
    if (!sent) return std::unexpected(sent.error());
    return expect(accepted);
  }

  FtpResult<Reply> expect(std::initializer_list<int> accepted) {
    auto reply = read_reply();
    if (!reply) return reply;
    if (std::find(accepted.begin(), accepted.end(), reply->code) == accepted.end())
      return std::unexpected(FtpFailure{FtpFailure::Reply, reply->code, reply->text});
    return reply;
  }

  // Opens the data connection for a transfer command; `rest` goes first when above 0.
  FtpResult<Conn> open_data(const std::string& transfer_command, uint64_t rest) {
    limits_ = time_limits();
    Conn data;
    net::Fd listener;
    if (mode == DataMode::ExtendedPassive) {
      // A server that refuses extended passive, or whose port can't be
      // reached, is served by PASV from then on.
      auto c = extended_passive();
      if (c) data = std::move(*c);
      else if (broken_) return std::unexpected(c.error());
      else mode = DataMode::Passive;
    }
    switch (mode) {
      case DataMode::ExtendedPassive:
        break;
      case DataMode::Passive: {
        auto reply = command("PASV", {227});
        if (!reply) return std::unexpected(reply.error());
        auto port = pasv_port(reply->text);
        if (!port) return std::unexpected(port.error());
        auto c = connect_data(*port);
        if (!c) return std::unexpected(c.error());
        data = std::move(*c);
        break;
      }
      case DataMode::Active: {
        auto l = net::tcp_listen(conn_.local());
        if (!l) return fail_net(l.error());
        listener = std::move(*l);
        net::Address local = sys::socket_local(listener.get());
        std::string port_cmd;
        if (local.is_ipv4()) {
          std::string ip = local.ip_text();
          std::replace(ip.begin(), ip.end(), '.', ',');
          port_cmd = "PORT " + ip + "," + std::to_string(local.port() >> 8) + "," + std::to_string(local.port() & 255);
        } else {
          port_cmd = "EPRT |2|" + local.ip_text() + "|" + std::to_string(local.port()) + "|";
        }
        auto reply = command(port_cmd, {200});
        if (!reply) return std::unexpected(reply.error());
        break;
      }
    }
    if (rest > 0) {
      auto reply = command("REST " + std::to_string(rest), {350});
      if (!reply) return std::unexpected(reply.error());
    }
    auto started = command(transfer_command, {125, 150});
    if (!started) return std::unexpected(started.error());
    if (mode == DataMode::Active) {
      auto accepted = net::accept_from(listener, conn_.peer(), limits_.ftp_idle_ms);
      if (!accepted) return after_failed_data(fail_net(accepted.error()));
      data = Conn(std::move(*accepted));
    }
    if (protect_data) {
      auto tls = data.start_tls(tls_, host_, tls_->take_session(), limits_.tls_handshake_ms);
      if (!tls) {
        data.close();
        return after_failed_data(fail_net(tls.error()));
      }
    }
    return data;
  }

  // The final reply of a transfer.
  FtpResult<Reply> finish_transfer() { return expect({226, 250}); }

  // Files move as bytes: the type is set once, before the first file
  // transfer (a listing is text in either type, so it waits for none).
  FtpResult<void> bytes_type() {
    if (bytes_type_) return {};
    auto reply = command("TYPE I", {200});
    if (!reply) return std::unexpected(reply.error());
    bytes_type_ = true;
    return {};
  }

 private:
  FtpResult<Conn> extended_passive() {
    auto reply = command("EPSV", {229});
    if (!reply) return std::unexpected(reply.error());
    auto port = epsv_port(reply->text);
    if (!port) return std::unexpected(port.error());
    return connect_data(*port);
  }

  static constexpr size_t kMaxReply = 1 << 20;
  static constexpr size_t kMaxReplyLines = 1000;

  static FtpFailure endless_reply() { return FtpFailure{FtpFailure::Net, 0, "its reply goes on without end"}; }

  // The server answered the transfer command but its data connection failed:
  // its final reply is taken so the next command's reply is its own.
  std::unexpected<FtpFailure> after_failed_data(std::unexpected<FtpFailure> failure) {
    (void)finish_transfer();
    return failure;
  }

  template <class T>
  T broken(T failure) {
    broken_ = true;
    return failure;
  }

  // A line of a reply that must be whole by `deadline_ms` (a sys::steady_ms() reading).
  FtpResult<std::string> read_line(int64_t deadline_ms) {
    if (broken_) return std::unexpected(FtpFailure{FtpFailure::Net, 0, "the connection was closed"});
    for (;;) {
      size_t nl = in_.find('\n');
      if (nl != std::string::npos) {
        std::string line = in_.substr(0, nl);
        in_.erase(0, nl + 1);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        return line;
      }
      if (in_.size() > kMaxReply) return broken(std::unexpected(FtpFailure{FtpFailure::NotFtp, 0, {}}));
      const int64_t left = deadline_ms - sys::steady_ms();
      if (left <= 0) return broken(std::unexpected(endless_reply()));
      char buf[4096];
      auto n = conn_.read_some(buf, sizeof buf, static_cast<int>(std::min<int64_t>(left, time_limits().ftp_idle_ms)));
      if (!n) return broken(fail_net(n.error()));
      if (*n == 0) return broken(std::unexpected(FtpFailure{FtpFailure::Net, 0, "the server closed the connection"}));
      in_.append(buf, *n);
    }
  }

  static FtpResult<uint16_t> epsv_port(const std::string& text) {
    // "229 Entering Extended Passive Mode (|||6446|)"
    size_t open = text.find('(');
    size_t close = text.find(')', open == std::string::npos ? 0 : open);
    if (open == std::string::npos || close == std::string::npos || close - open < 6)
      return std::unexpected(FtpFailure{FtpFailure::BadAddress, 0, "the EPSV reply names no port"});
    std::string inner = text.substr(open + 1, close - open - 1);
    char d = inner[0];
    if (inner.size() < 5 || inner[1] != d || inner[2] != d || inner.back() != d)
      return std::unexpected(FtpFailure{FtpFailure::BadAddress, 0, "the EPSV reply names no port"});
    std::string digits = inner.substr(3, inner.size() - 4);
    if (digits.empty() || digits.size() > 5 || !std::all_of(digits.begin(), digits.end(), ::isdigit))
      return std::unexpected(FtpFailure{FtpFailure::BadAddress, 0, "the EPSV reply names no port"});
    int port = std::stoi(digits);
    if (port < 1 || port > 65535)
      return std::unexpected(FtpFailure{FtpFailure::BadAddress, 0, "the EPSV port is out of range"});
    return static_cast<uint16_t>(port);
  }

  static FtpResult<uint16_t> pasv_port(const std::string& text) {
    // "227 Entering Passive Mode (h1,h2,h3,h4,p1,p2)": only the port is used;
    // the data connection goes to the control connection's peer.
    size_t i = text.find_first_of("0123456789", 4);
    int n[6];
    int count = 0;
    while (i != std::string::npos && count < 6 && i < text.size()) {
      size_t j = i;
      while (j < text.size() && std::isdigit(static_cast<unsigned char>(text[j]))) ++j;
      if (j - i > 3) break;
      n[count++] = std::stoi(text.substr(i, j - i));
      if (count < 6 && (j >= text.size() || text[j] != ',')) break;
      i = j + 1;
    }
    if (count != 6 || std::any_of(n, n + 6, [](int v) { return v > 255; }))
      return std::unexpected(FtpFailure{FtpFailure::BadAddress, 0, "the PASV reply names no address"});
    int port = n[4] * 256 + n[5];
    if (port == 0) return std::unexpected(FtpFailure{FtpFailure::BadAddress, 0, "the PASV port is 0"});
    return static_cast<uint16_t>(port);
  }

  FtpResult<Conn> connect_data(uint16_t port) {
    net::Address a = conn_.peer();
    a.set_port(port);
    auto fd = net::tcp_connect_to(a, limits_.connect_ms);
    if (!fd) return fail_net(fd.error());
    return Conn(std::move(*fd));
  }

  Conn conn_;
  std::string host_;
  std::shared_ptr<net::TlsContext> tls_;
  std::string in_;
  bool broken_ = false;
  bool bytes_type_ = false;
  TimeLimits limits_ = time_limits();
};

// The commands of FEAT's list a session uses.
struct FtpFeatures {
  bool mlst = false;
  bool mdtm = false;  // a file's modification time asked for
  bool mfmt = false;  // and set
  bool size = false;
};

class FtpSession final : public RemoteSession {
 public:
  FtpSession(std::unique_ptr<FtpControl> control, FtpFeatures features)
      : control_(std::move(control)), uses_mlsd_(features.mlst), features_(features) {}

  RemoteResult<std::vector<RemoteEntry>> list(const std::string& path) override {
    return to_remote(list_lines(path));
  }

  RemoteResult<std::optional<RemoteEntry>> stat(const std::string& path) override {
    if (path.empty() || path == "/") return RemoteEntry{.name = "/", .is_dir = true};
    size_t slash = path.rfind('/');
    std::string parent = slash == std::string::npos || slash == 0 ? "/" : path.substr(0, slash);
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    auto entries = list(parent);
    if (!entries) {
      if (is_not_found(entries.error())) return std::optional<RemoteEntry>();
      return std::unexpected(entries.error());
    }
    for (auto& e : *entries)
      if (e.name == name) return std::optional<RemoteEntry>(std::move(e));
    return std::optional<RemoteEntry>();
  }

  RemoteResult<uint64_t> read(const std::string& path, uint64_t offset, ByteSink& sink,
                              const Progress& progress) override {
    if (auto type = control_->bytes_type(); !type) return std::unexpected(ftp_error_to_remote(type.error()));
    return to_remote(transfer("RETR " + path, offset, &sink, nullptr, progress));
  }

  RemoteResult<uint64_t> write(const std::string& path, uint64_t offset, ByteSource& source,
                               const Progress& progress) override {
    if (auto type = control_->bytes_type(); !type) return std::unexpected(ftp_error_to_remote(type.error()));
    auto r = transfer((offset > 0 ? "APPE " : "STOR ") + path, 0, nullptr, &source, progress);
    if (!r) return std::unexpected(refused_write(r.error()));
    return *r;
  }

  RemoteResult<FileStamp> stamp(const std::string& path) override {
    // MDTM gives the time to the second; a listing only where it is MLSD's
    // (a LIST line's time may be days off). FTP carries no permission bits.
    if (features_.mdtm) {
      auto r = control_->command("MDTM " + path, {213});
      if (!r && control_->broken()) return std::unexpected(ftp_error_to_remote(r.error()));
      if (r) {
        const std::string text = reply_text(r->text);
        if (auto ms = ftp_moment_ms(std::string_view(text).substr(std::min<size_t>(4, text.size()))); ms && *ms > 0)
          return FileStamp{.modified = *ms};
      }
    }
    if (!uses_mlsd_) return FileStamp{};
    return RemoteSession::stamp(path);
  }

  Restamped restamp(const std::string& path, const FileStamp& stamp) override {
    if (!features_.mfmt || stamp.modified <= 0) return {.time_lost = true};
    auto r = control_->command("MFMT " + ftp_moment_text(stamp.modified) + " " + path, {213});
    return {.time_lost = !r};
  }

  RemoteStatus rename_into(const std::string& from, const std::string& to, bool replace) override {
    // RNTO replaces a file on most servers: a name that is taken is looked
    // at first when it mustn't be.
    if (!replace) {
      if (features_.size) {
        auto r = control_->command("SIZE " + to, {213});
        if (r) return other_error("The server has a file of that name already");
        if (control_->broken()) return std::unexpected(ftp_error_to_remote(r.error()));
      } else {
        auto there = stat(to);
        if (!there) return std::unexpected(there.error());
        if (*there) return other_error("The server has a file of that name already");
      }
    }
    auto r = control_->command("RNFR " + from, {350});
    if (!r) return std::unexpected(ftp_error_to_remote(r.error()));
    auto moved = control_->command("RNTO " + to, {250, 200});
    if (!moved) return std::unexpected(refused_write(moved.error()));
    return {};
  }

  RemoteStatus mkdir(const std::string& path) override { return simple("MKD " + path, {257, 250}); }
  RemoteStatus remove(const std::string& path) override { return simple("DELE " + path, {250, 200}); }
  RemoteStatus rmdir(const std::string& path) override { return simple("RMD " + path, {250, 200}); }
  RemoteStatus rename(const std::string& from, const std::string& to) override {
    auto r = control_->command("RNFR " + from, {350});
    if (!r) return std::unexpected(ftp_error_to_remote(r.error()));
    return simple("RNTO " + to, {250, 200});
  }

  bool alive() override { return !control_->broken() && control_->command("NOOP", {200}).has_value(); }

  RemoteResult<size_t> list_into(const std::string& path, EntryStream& stream) override {
    LineSink sink(uses_mlsd_, sys::now_ms(), &stream);
    auto r = transfer((uses_mlsd_ ? "MLSD " : "LIST ") + path, 0, &sink, nullptr, {});
    if (!r) return std::unexpected(ftp_error_to_remote(r.error()));
    return sink.hand_over_rest();
  }

  // Lists a folder into entries.
  FtpResult<std::vector<RemoteEntry>> list_lines(const std::string& path) {
    LineSink sink(uses_mlsd_, sys::now_ms(), nullptr);
    auto r = transfer((uses_mlsd_ ? "MLSD " : "LIST ") + path, 0, &sink, nullptr, {});
    if (!r) return std::unexpected(r.error());
    return sink.take();
  }

 private:
  // The listing's lines made into entries as they arrive, up to the listing
  // limits: only a line cut by the end of a piece is kept as text. With a
  // stream, the entries go to it a part at a time.
  class LineSink final : public ByteSink {
   public:
    LineSink(bool mlsd, int64_t now_ms, EntryStream* stream)
        : mlsd_(mlsd), now_ms_(now_ms), limits_(listing_limits()), stream_(stream) {
      if (stream_) entries_.reserve(kStreamPart);
    }
    sys::Expected<void, std::string> write(std::span<const char> b) override {
      bytes_ += b.size();
      if (bytes_ > limits_.max_bytes) return std::unexpected(listing_too_long_text());
      std::string_view piece(b.data(), b.size());
      for (;;) {
        size_t nl = piece.find('\n');
        if (nl == std::string_view::npos) break;
        if (++lines_ > limits_.max_entries) return std::unexpected(listing_too_long_text());
        if (partial_.empty()) {
          take_line(piece.substr(0, nl));
        } else {
          partial_.append(piece.substr(0, nl));
          take_line(partial_);
          partial_.clear();
        }
        piece.remove_prefix(nl + 1);
      }
      partial_.append(piece);
      return {};
    }
    // The end of the listing: its last line may lack a line break. With a
    // stream, the last entries go to it now, while the server's final reply
    // is still on its way.
    sys::Expected<void, std::string> flush() override {
      if (!partial_.empty()) take_line(std::exchange(partial_, {}));
      if (stream_) hand_over();
      return {};
    }
    std::vector<RemoteEntry> take() { return std::move(entries_); }
    // The entries not yet handed to the stream go to it; the count of all.
    size_t hand_over_rest() {
      hand_over();
      return handed_;
    }

   private:
    void take_line(std::string_view line) {
      if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
      if (line.empty()) return;
      // The folder itself and its parent are no entries, whatever names they carry.
      bool self_or_parent = false;
      auto e = mlsd_ ? parse_mlsd_line(line, &self_or_parent) : parse_list_line(line, now_ms_, &self_or_parent);
      if (!e || self_or_parent || e->name == "." || e->name == "..") return;
      entries_.push_back(std::move(*e));
      if (stream_ && entries_.size() >= kStreamPart) {
        hand_over();
        entries_.reserve(kStreamPart);
      }
    }

    void hand_over() {
      handed_ += entries_.size();
      if (!entries_.empty()) stream_->take(entries_);
    }

    // Entries handed to a stream at once: small enough that the last part is
    // soon dealt with after the listing's end.
    static constexpr size_t kStreamPart = 512;

    bool mlsd_;
    int64_t now_ms_;
    ListingLimits limits_;
    uint64_t bytes_ = 0;
    uint64_t lines_ = 0;
    std::string partial_;
    std::vector<RemoteEntry> entries_;
    EntryStream* stream_;
    size_t handed_ = 0;
  };

  RemoteStatus simple(const std::string& cmd, std::initializer_list<int> accepted) {
    auto r = control_->command(cmd, accepted);
    if (!r) return std::unexpected(ftp_error_to_remote(r.error()));
    return {};
  }

  // One data transfer: from the data connection into `sink`, or from `source`
  // into the data connection; then the final reply.
  FtpResult<uint64_t> transfer(const std::string& cmd, uint64_t rest, ByteSink* sink, ByteSource* source,
                               const Progress& progress) {
    auto data = control_->open_data(cmd, rest);
    if (!data) return std::unexpected(data.error());
    int idle_ms = time_limits().ftp_idle_ms;
    std::vector<char> buffer(kTransferPiece);
    uint64_t count = 0;
    std::optional<FtpFailure> failure;
    bool cancelled = false;
    for (;;) {
      size_t n = 0;
      if (sink) {
        auto got = data->read_some(buffer.data(), buffer.size(), idle_ms);
        if (!got) {
          failure = FtpFailure{FtpFailure::Net, 0, got.error().text};
          break;
        }
        n = *got;
        if (n == 0) {
          auto flushed = sink->flush();
          if (!flushed) failure = FtpFailure{FtpFailure::Local, 0, flushed.error()};
          break;
        }
        auto w = sink->write(std::span<const char>(buffer.data(), n));
        if (!w) {
          failure = FtpFailure{FtpFailure::Local, 0, w.error()};
          break;
        }
      } else {
        auto got = source->read(std::span<char>(buffer.data(), buffer.size()));
        if (!got) {
          failure = FtpFailure{FtpFailure::Local, 0, got.error()};
          break;
        }
        n = *got;
        if (n == 0) break;
        auto w = data->write_all(buffer.data(), n, idle_ms);
        if (!w) {
          failure = FtpFailure{FtpFailure::Net, 0, w.error().text};
          break;
        }
      }
      count += n;
      if (progress && !progress(count)) {
        cancelled = true;
        break;
      }
    }
    // A clean end keeps the TLS session resumable for the next data
    // connection and tells the server an upload is complete (a cancelled
    // upload keeps what it received); a failed or cancelled download just
    // closes.
    if (!failure && !(sink && cancelled))
      data->close_gracefully(idle_ms);
    else
      data->close();
    auto final_reply = control_->finish_transfer();
    if (cancelled) return std::unexpected(FtpFailure{FtpFailure::Local, 0, std::string(kCancelled)});
    if (failure) return std::unexpected(*failure);
    if (!final_reply) return std::unexpected(final_reply.error());
    return count;
  }

  std::unique_ptr<FtpControl> control_;
  bool uses_mlsd_ = false;
  FtpFeatures features_;
};

FtpResult<std::unique_ptr<FtpControl>> open_control(const RemoteTarget& target) {
  TimeLimits limits = time_limits();
  std::shared_ptr<net::TlsContext> tls;
  if (target.protocol != RemoteProtocol::ftp) {
    auto made = net::TlsContext::make();
    if (!made) return std::unexpected(FtpFailure{FtpFailure::Net, 0, made.error().text});
    tls = std::move(*made);
  }
  auto fd = net::tcp_connect(target.host, target.port, limits.connect_ms);
  if (!fd) return fail_net(fd.error());
  auto control = std::make_unique<FtpControl>(Conn(std::move(*fd)), target.host, tls);
  if (target.protocol == RemoteProtocol::ftps) {
    auto t = control->start_tls();
    if (!t) return std::unexpected(t.error());
  }
  auto greeting = control->expect({220, 120});
  if (greeting && greeting->code == 120) greeting = control->expect({220});
  if (!greeting) return std::unexpected(greeting.error());
  if (target.protocol == RemoteProtocol::ftpes) {
    // A server that refuses TLS is never used in clear text.
    auto auth = control->command("AUTH TLS", {234});
    if (!auth && auth.error().kind == FtpFailure::Reply)
      return std::unexpected(FtpFailure{FtpFailure::Tls, 0, "the server refused TLS: " + reply_text(auth.error().text)});
    if (!auth) return std::unexpected(auth.error());
    auto t = control->start_tls();
    if (!t) return std::unexpected(t.error());
  }
  if (tls) {
    // Both TLS kinds protect their data connections too.
    auto pbsz = control->command("PBSZ 0", {200});
    if (!pbsz) return std::unexpected(pbsz.error());
    auto prot = control->command("PROT P", {200});
    if (!prot) return std::unexpected(prot.error());
    control->protect_data = true;
  }
  return control;
}

// Opens the control connection and signs in with what `sign_in` gives, which
// is asked for once the user's name has gone.
RemoteResult<SessionPtr> open_and_sign_in(const RemoteTarget& target,
                                          const std::function<RemoteResult<SignIn>()>& sign_in_source) {
  auto control = open_control(target);
  if (!control) {
    // A look-up still running is waited for in any case.
    (void)sign_in_source();
    return std::unexpected(ftp_error_to_remote(control.error()));
  }
  FtpControl& c = **control;
  // The user's name goes at once: the look-up gives only the password (asked
  // for after it) and the data connections' mode, so that the server's answer
  // and a look-up still running (the first opens the store) take their time
  // together.
  const std::string user = target.user.empty() ? "anonymous" : target.user;
  auto signed_in = c.command("USER " + user, {230, 331});
  auto known = sign_in_source();
  if (!known) return std::unexpected(known.error());
  const SignIn& sign_in = *known;
  std::string password = sign_in.password ? *sign_in.password : "anonymous@";

  if (signed_in && signed_in->code == 331) signed_in = c.command("PASS " + password, {230});
  if (!signed_in) {
    RemoteError e = ftp_error_to_remote(signed_in.error());
    if (std::holds_alternative<err::NotAllowed>(e) || std::holds_alternative<err::Other>(e)) e = err::LoginNeeded{};
    return remote_fail(std::move(e));
  }

  c.mode = sign_in.passive ? DataMode::ExtendedPassive : DataMode::Active;

  FtpFeatures features;
  if (auto feat = c.command("FEAT", {211})) {
    // Feature lines follow the "211-" line, each beginning with a space.
    for (std::string_view line : sys::split(feat->text, '\n')) {
      if (line.empty() || line[0] != ' ') continue;
      size_t b = line.find_first_not_of(' ');
      if (b == std::string::npos) continue;
      std::string word(line.substr(b, line.find(' ', b) - b));
      for (char& ch : word) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
      if (word == "MLST") features.mlst = true;
      if (word == "MDTM") features.mdtm = true;
      if (word == "MFMT") features.mfmt = true;
      if (word == "SIZE") features.size = true;
    }
  } else if (c.broken()) {
    return std::unexpected(ftp_error_to_remote(feat.error()));
  }

  return SessionPtr(std::make_unique<FtpSession>(std::move(*control), features));
}

}  // namespace

RemoteResult<SessionPtr> connect_ftp_session(const RemoteTarget& target, const SignIn& sign_in) {
  if (target.protocol == RemoteProtocol::sftp) sys::fatal("SFTP has its own session");
  // An account's sign-in without its password never reaches the server.
  if (!target.user.empty() && !sign_in.password) return remote_fail(err::LoginNeeded{});
  return open_and_sign_in(target, [&]() -> RemoteResult<SignIn> { return sign_in; });
}

RemoteResult<SessionPtr> connect_anonymous_ftp_session(const RemoteTarget& target,
                                                       const std::function<RemoteResult<SignIn>()>& sign_in) {
  if (target.protocol == RemoteProtocol::sftp || !target.user.empty())
    sys::fatal("only an anonymous FTP sign-in is looked up while connecting");
  return open_and_sign_in(target, sign_in);
}

}  // namespace orv::remote
