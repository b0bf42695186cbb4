// SFTP sessions: SSH-2 through libssh, and an SFTP version 3 client of our own
// over the "sftp" channel with pipelined reads and writes and the limits the
// server announces.
#include <libssh/libssh.h>

#include <cstring>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <unordered_set>

#include "remote/cancel.h"
#include "remote/connectors.h"
#include "remote/host_key.h"
#include "remote/limits.h"
#include "remote/net.h"
#include "sys/expected.h"
#include "sys/paths.h"
#include "sys/shared_library.h"
#include "sys/clock.h"

namespace orv::remote {
namespace {

// ---- Packets ---------------------------------------------------------------

enum : uint8_t {
  FXP_INIT = 1, FXP_VERSION = 2, FXP_OPEN = 3, FXP_CLOSE = 4, FXP_READ = 5, FXP_WRITE = 6,
  FXP_SETSTAT = 9, FXP_OPENDIR = 11, FXP_READDIR = 12, FXP_REMOVE = 13, FXP_MKDIR = 14, FXP_RMDIR = 15,
  FXP_REALPATH = 16, FXP_STAT = 17, FXP_RENAME = 18,
  FXP_STATUS = 101, FXP_HANDLE = 102, FXP_DATA = 103, FXP_NAME = 104, FXP_ATTRS = 105,
  FXP_EXTENDED = 200, FXP_EXTENDED_REPLY = 201,
};
enum : uint32_t { FX_OK = 0, FX_EOF = 1, FX_NO_SUCH_FILE = 2, FX_PERMISSION_DENIED = 3 };
// Each bit announces a field that follows the flags word, and the fields come in this order.
// read_attrs() and set_attrs() both depend on it, since nothing else in the packet marks which
// field is which.
enum : uint32_t {
  ATTR_SIZE = 0x1, ATTR_UIDGID = 0x2, ATTR_PERMISSIONS = 0x4, ATTR_ACMODTIME = 0x8, ATTR_EXTENDED = 0x80000000u
};
enum : uint32_t { OPEN_READ = 0x01, OPEN_WRITE = 0x02, OPEN_CREAT = 0x08, OPEN_TRUNC = 0x10 };

// The channel's receive window.
constexpr size_t kChannelWindow = 2097152;

// Incoming packets above this size break the protocol.
constexpr uint32_t kMaxIncoming = 4u << 20;

// Builds one outgoing packet: a length, the type byte, then the fields in call order, with
// integers big-endian and strings preceded by their 32-bit length. The calls chain, so the order
// of the chain is the order on the wire.
class PacketWriter {
 public:
  // Four bytes are held back for the length, which isn't known until the last field is in;
  // finish() fills them.
  explicit PacketWriter(uint8_t type) { buf_.assign(4, '\0'), u8(type); }
  PacketWriter& u8(uint8_t v) { return buf_.push_back(static_cast<char>(v)), *this; }
  PacketWriter& u32(uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) buf_.push_back(static_cast<char>((v >> s) & 0xff));
    return *this;
  }
  PacketWriter& u64(uint64_t v) { return u32(static_cast<uint32_t>(v >> 32)).u32(static_cast<uint32_t>(v)); }
  PacketWriter& str(std::string_view s) {
    u32(static_cast<uint32_t>(s.size()));
    buf_.append(s);
    return *this;
  }
  // The length counts what follows it, not its own four bytes. A CLOSE for a 4-byte handle has
  // type 1, id 4, string length 4 and handle 4, so the prefix says 13 while the buffer holds 17.
  // The result refers into the writer, which must outlive the send.
  std::string& finish() {
    uint32_t n = static_cast<uint32_t>(buf_.size() - 4);
    for (int i = 0; i < 4; ++i) buf_[i] = static_cast<char>((n >> (24 - 8 * i)) & 0xff);
    return buf_;
  }

 private:
  std::string buf_;
};

// Reads fields from a packet body without throwing. Once a field runs past the end, ok() stays
// false and further reads give zero or an empty view, so a caller may read a group of fields and
// check ok() once afterwards. The body must outlive the reader and the views it gives.
class PacketReader {
 public:
  explicit PacketReader(std::string_view body) : s_(body) {}
  bool ok() const { return ok_; }
  uint8_t u8() { return need(1) ? static_cast<uint8_t>(s_[pos_++]) : 0; }
  uint32_t u32() {
    if (!need(4)) return 0;
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v = (v << 8) | static_cast<uint8_t>(s_[pos_++]);
    return v;
  }
  uint64_t u64() {
    // The high half is read in a statement of its own: both calls move the position, and the
    // operands of one expression have no fixed order of evaluation.
    uint64_t hi = u32();
    return (hi << 32) | u32();
  }
  std::string_view str() {
    uint32_t n = u32();
    if (!need(n)) return {};
    std::string_view v = s_.substr(pos_, n);
    pos_ += n;
    return v;
  }
  bool at_end() const { return pos_ >= s_.size(); }

 private:
  bool need(size_t n) {
    // pos_ never passes the size, so the subtraction can't wrap, while pos_ + n could where size_t
    // has 32 bits and n comes from the packet. A failed check clears ok_ for good.
    if (!ok_ || s_.size() - pos_ < n) return ok_ = false;
    return true;
  }
  std::string_view s_;
  size_t pos_ = 0;
  bool ok_ = true;
};

// An unset field means the server didn't send it, which differs from a sent zero.
struct Attrs {
  std::optional<uint64_t> size;
  std::optional<uint32_t> permissions;
  std::optional<uint32_t> atime;
  std::optional<uint32_t> mtime;
};

// Takes the fields in wire order, guided by the flags. Fields nobody uses, such as the owner ids
// and the extended pairs, must still be read, because in a READDIR answer the next name starts
// right behind them.
Attrs read_attrs(PacketReader& r) {
  Attrs a;
  uint32_t flags = r.u32();
  if (flags & ATTR_SIZE) a.size = r.u64();
  if (flags & ATTR_UIDGID) r.u32(), r.u32();
  if (flags & ATTR_PERMISSIONS) a.permissions = r.u32();
  if (flags & ATTR_ACMODTIME) a.atime = r.u32(), a.mtime = r.u32();
  if (flags & ATTR_EXTENDED) {
    uint32_t n = r.u32();
    // The count is the server's word, so the loop also ends when the body runs out; a huge count
    // in a short packet costs one failed read.
    for (uint32_t i = 0; i < n && r.ok(); ++i) r.str(), r.str();
  }
  return a;
}

bool attrs_dir(const Attrs& a) { return a.permissions && (*a.permissions & 0x4000); }
bool attrs_link(const Attrs& a) { return a.permissions && (*a.permissions & 0xF000) == 0xA000; }

// Turns attributes into an entry. A folder's size is given as 0 whatever the server sent, and
// seconds become milliseconds: 1700000000 gives 1700000000000. For a link, is_dir is settled later
// by list_folder(), which asks about the target.
RemoteEntry entry_from(std::string name, const Attrs& a) {
  RemoteEntry e;
  e.name = std::move(name);
  e.is_dir = attrs_dir(a);
  e.is_link = attrs_link(a);
  e.size = e.is_dir ? 0 : a.size.value_or(0);
  e.modified = a.mtime ? int64_t(*a.mtime) * 1000 : 0;
  return e;
}

// ---- Failures of the SFTP layer --------------------------------------------

struct SftpFailure {
  enum Kind { Status, Channel, Timeout, Limit, Protocol } kind = Protocol;
  uint32_t code = 0;
  std::string text;
};
template <class T>
using SftpResult = sys::Expected<T, SftpFailure>;

std::unexpected<SftpFailure> sftp_fail(SftpFailure::Kind kind, std::string text, uint32_t code = 0) {
  return std::unexpected(SftpFailure{kind, code, std::move(text)});
}

// Converter for requests about names, folders and opening. A refusal keeps the connection's good
// name: status 4 with the text "Failure" becomes Other "The server said: Failure", while channel
// failures and timeouts become Unreachable.
RemoteError sftp_error_to_remote(const SftpFailure& f) {
  switch (f.kind) {
    case SftpFailure::Status:
      if (f.code == FX_NO_SUCH_FILE) return err::NotFound{};
      if (f.code == FX_PERMISSION_DENIED) return err::NotAllowed{};
      return err::Other{"The server said: " + f.text};
    case SftpFailure::Channel:
      return err::Unreachable{f.text};
    case SftpFailure::Timeout:
      return err::Unreachable{"it stopped answering"};
    case SftpFailure::Limit:
      return err::Other{"Limit exceeded: " + f.text};
    case SftpFailure::Protocol:
      return err::Other{f.text};
  }
  return err::Other{f.text};
}

// Failures of a remote file's reads and writes.
RemoteError io_error_to_remote(const SftpFailure& f) {
  // Missing files and refused access stay what they are; what remains becomes Unreachable, other
  // status codes included. Status 4 with "Failure" gives Unreachable "Failure" here, where
  // sftp_error_to_remote() gives Other.
  if (f.kind == SftpFailure::Status && f.code == FX_NO_SUCH_FILE) return err::NotFound{};
  if (f.kind == SftpFailure::Status && f.code == FX_PERMISSION_DENIED) return err::NotAllowed{};
  if (f.kind == SftpFailure::Timeout) return err::Unreachable{"it stopped answering"};
  return err::Unreachable{f.text};
}

template <class T>
RemoteResult<T> as_remote(SftpResult<T> r) {
  if (r) return std::move(*r);
  return std::unexpected(sftp_error_to_remote(r.error()));
}

// ---- SSH handles ---------------------------------------------------------

// libssh's functions, loaded with the library at the first connection:
// bound at the start, it cost about 0.4 MB resident and half a millisecond
// before the window showed.
struct Ssh {
  // Must stay declared ahead of `library` and the functions: members are initialized in
  // declaration order, and their initializers write into this string.
  std::string failure;  // why it couldn't be loaded
  // The library's ABI has kept this name since 2011.
  void* library = sys::load_shared_library("libssh.so.4", &failure);
  // Gives the library's function of that name in the type the caller names, or null when it can't
  // be found; the reason then ends up in `failure`.
  template <class Function>
  Function take(const char* name) {
    Function function = nullptr;
    sys::take_library_function(library, function, name, failure);
    return function;
  }
// The type of each pointer comes from the libssh header through decltype, which doesn't evaluate
// its operand, so the program needs no link to the library while calls are still checked by the
// compiler.
#define ORV_SSH_FUNCTION(name) decltype(&::ssh_##name) name = take<decltype(&::ssh_##name)>("ssh_" #name)
  ORV_SSH_FUNCTION(init);
  ORV_SSH_FUNCTION(channel_free);
  ORV_SSH_FUNCTION(channel_is_eof);
  ORV_SSH_FUNCTION(channel_is_open);
  ORV_SSH_FUNCTION(channel_new);
  ORV_SSH_FUNCTION(channel_open_session);
  ORV_SSH_FUNCTION(channel_read_timeout);
  ORV_SSH_FUNCTION(channel_request_subsystem);
  ORV_SSH_FUNCTION(channel_write);
  ORV_SSH_FUNCTION(clean_pubkey_hash);
  ORV_SSH_FUNCTION(connect);
  ORV_SSH_FUNCTION(free);
  ORV_SSH_FUNCTION(get_error);
  ORV_SSH_FUNCTION(get_fd);
  ORV_SSH_FUNCTION(get_poll_flags);
  ORV_SSH_FUNCTION(get_publickey_hash);
  ORV_SSH_FUNCTION(get_server_publickey);
  ORV_SSH_FUNCTION(key_free);
  ORV_SSH_FUNCTION(key_type);
  ORV_SSH_FUNCTION(key_type_to_char);
  ORV_SSH_FUNCTION(options_set);
  ORV_SSH_FUNCTION(pki_import_privkey_file);
  ORV_SSH_FUNCTION(set_blocking);
  ORV_SSH_FUNCTION(userauth_agent);
  ORV_SSH_FUNCTION(userauth_password);
  ORV_SSH_FUNCTION(userauth_publickey);
#undef ORV_SSH_FUNCTION
  // Written out by hand because `new` is a keyword and can't be the member's name, as the macro
  // would make it.
  decltype(&::ssh_new) new_session = take<decltype(&::ssh_new)>("ssh_new");
};

// Loaded and set up once; `failure` says why when the library or one of its
// functions is missing.
const Ssh& libssh() {
  // A local static is initialized once even when several threads arrive together. A failed load is
  // kept as well, so later connections report the same failure without another try.
  static const Ssh ssh = [] {
    Ssh l;
    // With a failure noted, some pointers may be null, init among them, so it isn't called then.
    // Callers hold to the same rule: connect_sftp() looks at `failure` before it uses another
    // function.
    if (l.failure.empty()) l.init();
    return l;
  }();
  return ssh;
}

struct SshFree {
  void operator()(ssh_session s) const { libssh().free(s); }
};
using SshPtr = std::unique_ptr<std::remove_pointer_t<ssh_session>, SshFree>;
struct KeyFree {
  void operator()(ssh_key k) const { libssh().key_free(k); }
};
using KeyPtr = std::unique_ptr<std::remove_pointer_t<ssh_key>, KeyFree>;


// Gives the key type as SSH names it, with the curve spelled out for ECDSA. Types outside the list
// take libssh's own name, or "unknown" when it has none.
std::string key_type_text(ssh_key key) {
  switch (libssh().key_type(key)) {
    case SSH_KEYTYPE_ED25519: return "ssh-ed25519";
    case SSH_KEYTYPE_ECDSA_P256: return "ecdsa-sha2-nistp256";
    case SSH_KEYTYPE_ECDSA_P384: return "ecdsa-sha2-nistp384";
    case SSH_KEYTYPE_ECDSA_P521: return "ecdsa-sha2-nistp521";
    case SSH_KEYTYPE_RSA: return "ssh-rsa";
    default: {
      const char* name = libssh().key_type_to_char(libssh().key_type(key));
      return name ? name : "unknown";
    }
  }
}

bool is_certificate(ssh_key key) {
  switch (libssh().key_type(key)) {
    case SSH_KEYTYPE_DSS_CERT01: case SSH_KEYTYPE_RSA_CERT01: case SSH_KEYTYPE_ECDSA_P256_CERT01:
    case SSH_KEYTYPE_ECDSA_P384_CERT01: case SSH_KEYTYPE_ECDSA_P521_CERT01: case SSH_KEYTYPE_ED25519_CERT01:
    case SSH_KEYTYPE_SK_ECDSA_CERT01: case SSH_KEYTYPE_SK_ED25519_CERT01:
      return true;
    default:
      return false;
  }
}

// The key type text and fingerprint of the host key the last key exchange
// brought; false for a certificate or a key that can't be read.
bool server_key_texts(ssh_session s, std::string& type, std::string& fingerprint) {
  ssh_key raw = nullptr;
  // On success libssh hands over a new reference to the key, which KeyPtr below frees on each way
  // out.
  if (libssh().get_server_publickey(s, &raw) != SSH_OK || !raw) return false;
  KeyPtr key(raw);
  if (is_certificate(key.get())) return false;
  unsigned char* hash = nullptr;
  size_t hash_len = 0;
  // Both output texts are still untouched at this point, so a false result leaves the caller's
  // strings as they were.
  if (libssh().get_publickey_hash(key.get(), SSH_PUBLICKEY_HASH_SHA256, &hash, &hash_len) != 0) return false;
  fingerprint = sha256_fingerprint_text(hash, hash_len);
  // The hash was allocated by libssh and goes back through its own function, after the fingerprint
  // text has been made from it.
  libssh().clean_pubkey_hash(&hash);
  type = key_type_text(key.get());
  return true;
}

// Whom a connection asks about a host key that a later key exchange brings,
// and the fingerprint of the key trusted last.
struct HostKeyGuard {
  // Shared ownership, because the client may need to ask long after connect_sftp() has returned.
  std::shared_ptr<SignInProvider> provider;
  std::string host;
  uint16_t port = 0;
  std::string fingerprint;
};

// ---- The SFTP client -----------------------------------------------------

class SftpClient {
 public:
  SftpClient(SshPtr ssh, ssh_channel channel, HostKeyGuard guard)
      : ssh_(std::move(ssh)), ch_(channel), guard_(std::move(guard)) {
    // Starts the silence clock at the connection; with last_traffic_ms_ left at 0, ended() would
    // measure the silence from the clock's origin.
    touch();
  }
  ~SftpClient() {
    // The TCP connection just ends: no channel close or disconnect is sent
    // (freeing the session frees its channel without a word to the server).
    ssh_.reset();
  }

  uint32_t packet_limit = 262144;
  // A DATA answer carries 13 bytes around its data: length 4, type 1, id 4 and the data's own
  // length 4. Asking for 13 less than the packet limit keeps the whole answer within it.
  uint32_t read_length = 262144 - 13;
  // Unset until the server announces a limit in start_sftp(); an unset limit isn't applied.
  std::optional<uint64_t> max_write_length;
  std::optional<uint64_t> max_handles;
  // Handles this client holds now, raised by open_handle() and lowered by close_handle(), to
  // compare with max_handles.
  uint32_t open_handles = 0;
  // Name and version of the server's extensions; after start_sftp() just the known ones in the
  // expected version are left.
  std::map<std::string, std::string> extensions;

  // The connection ended itself after a long silence, broke, or a later key
  // exchange brought a host key that isn't trusted.
  bool ended() {
    // The checks run from the cheap to the costly, and each is skipped once the client is dead.
    // The host key comes last because judging a changed key may involve the sign-in provider.
    if (!dead_ && monotonic_ms() - last_traffic_ms_ >= time_limits().ssh_inactivity_ms) dead_ = true;
    if (!dead_ && (!libssh().channel_is_open(ch_) || libssh().channel_is_eof(ch_))) dead_ = true;
    if (!dead_ && !host_key_trusted()) {
      dead_ = true;
      dead_text_ = "the server's host key changed and isn't trusted";
    }
    return dead_;
  }

  // Operations call this before their first packet, so a connection that ended while idle gives a
  // clear failure instead of a wait for an answer.
  SftpResult<void> check_usable() {
    if (ended()) return sftp_fail(SftpFailure::Channel, dead_text_);
    return {};
  }

  // Ids start at 1, which leaves 0 to the VERSION packet that has none.
  uint32_t next_id() { return ++id_; }

  SftpResult<void> send(std::string& packet) {
    if (dead_) return sftp_fail(SftpFailure::Channel, "the connection has ended");
    size_t off = 0;
    // The channel may take a part of the packet at a time, so the rest is offered again. A zero
    // counts as failure too, or the loop could spin, and a half-sent packet leaves the stream
    // unusable, hence dead_.
    while (off < packet.size()) {
      int n = libssh().channel_write(ch_, packet.data() + off, static_cast<uint32_t>(packet.size() - off));
      if (n <= 0) {
        dead_ = true;
        return sftp_fail(SftpFailure::Channel, channel_error_text());
      }
      off += static_cast<size_t>(n);
    }
    touch();
    return {};
  }

  // The next packet: its type, its request id (0 for VERSION) and its body after the id.
  struct Packet {
    uint8_t type = 0;
    uint32_t id = 0;
    std::string body;
  };

  SftpResult<Packet> receive() {
    // Length and type are read together, as both are there in each packet. The length counts the
    // type byte, so with a length of 9 and an id there are 8 bytes left after this header: 4 of id
    // and 4 of body.
    char header[5];
    auto h = read_exact(header, 5);
    if (!h) return std::unexpected(h.error());
    uint32_t len = (uint32_t(uint8_t(header[0])) << 24) | (uint32_t(uint8_t(header[1])) << 16) |
                   (uint32_t(uint8_t(header[2])) << 8) | uint8_t(header[3]);
    // Checked before the body is allocated, so a wrong length can't claim gigabytes. After it the
    // start of the next packet is unknown, so the client is given up.
    if (len < 1 || len > kMaxIncoming) {
      dead_ = true;
      return sftp_fail(SftpFailure::Protocol, "Unexpected packet");
    }
    Packet p;
    p.type = static_cast<uint8_t>(header[4]);
    size_t body = len - 1;
    // VERSION is the one packet without a request id; the four bytes after its type are the
    // protocol version and stay in the body.
    if (p.type != FXP_VERSION) {
      char id[4];
      if (body < 4) {
        dead_ = true;
        return sftp_fail(SftpFailure::Protocol, "Unexpected packet");
      }
      auto i = read_exact(id, 4);
      if (!i) return std::unexpected(i.error());
      p.id = (uint32_t(uint8_t(id[0])) << 24) | (uint32_t(uint8_t(id[1])) << 16) | (uint32_t(uint8_t(id[2])) << 8) |
             uint8_t(id[3]);
      body -= 4;
    }
    p.body.resize(body);
    auto b = read_exact(p.body.data(), p.body.size());
    if (!b) return std::unexpected(b.error());
    return p;
  }

  // Waits for the answer to one request; answers to requests nobody waits for are dropped.
  SftpResult<Packet> reply(uint32_t id) {
    for (;;) {
      auto p = receive();
      if (!p) return p;
      if (p->id == id) return p;
    }
  }

  // Sends a request and waits for its answer.
  SftpResult<Packet> call(PacketWriter& w, uint32_t id) {
    auto s = send(w.finish());
    if (!s) return std::unexpected(s.error());
    return reply(id);
  }

  static SftpFailure status_failure(const Packet& p) {
    PacketReader r(p.body);
    uint32_t code = r.u32();
    std::string message(r.str());
    return SftpFailure{SftpFailure::Status, code, message};
  }

  // A request answered by a status: OK is success.
  SftpResult<void> status_call(PacketWriter& w, uint32_t id) {
    auto p = call(w, id);
    if (!p) return std::unexpected(p.error());
    if (p->type != FXP_STATUS) return sftp_fail(SftpFailure::Protocol, "Unexpected packet");
    SftpFailure f = status_failure(*p);
    if (f.code != FX_OK) return std::unexpected(f);
    return {};
  }

  SftpResult<std::string> open_handle(PacketWriter& w, uint32_t id, std::string_view limit_text) {
    // Refused here without asking the server, so the limit text can be given and no request is
    // spent. Unset or zero means no known limit.
    if (max_handles && *max_handles > 0 && open_handles >= *max_handles)
      return sftp_fail(SftpFailure::Limit, std::string(limit_text));
    auto p = call(w, id);
    if (!p) return std::unexpected(p.error());
    if (p->type == FXP_STATUS) return std::unexpected(status_failure(*p));
    if (p->type != FXP_HANDLE) return sftp_fail(SftpFailure::Protocol, "Unexpected packet");
    PacketReader r(p->body);
    std::string handle(r.str());
    if (!r.ok()) return sftp_fail(SftpFailure::Protocol, "Unexpected packet");
    // Counted just when a handle was really received; each one must be given back through
    // close_handle() or the count stays too high.
    ++open_handles;
    return handle;
  }

  // Sends CLOSE; with `wait`, takes its status.
  SftpResult<void> close_handle(const std::string& handle, bool wait) {
    // Lowered before the server has confirmed, and also when the send fails. The test keeps the
    // unsigned count from wrapping to its maximum.
    if (open_handles > 0) --open_handles;
    uint32_t id = next_id();
    PacketWriter w(FXP_CLOSE);
    w.u32(id).str(handle);
    // Without a wait, success means that the request was sent. Use the wait where the server's
    // verdict on the close matters, as at the end of an upload.
    if (!wait) {
      auto s = send(w.finish());
      return s;
    }
    return status_call(w, id);
  }

 private:
  void touch() { last_traffic_ms_ = monotonic_ms(); }

  // The key of the last key exchange: the one trusted before, or judged anew.
  bool host_key_trusted() {
    std::string type, fingerprint;
    if (!server_key_texts(ssh_.get(), type, fingerprint)) return false;
    // The usual way out: the key is the one already trusted, and the provider isn't asked again.
    if (fingerprint == guard_.fingerprint) return true;
    if (judge_host_key(*guard_.provider, guard_.host, guard_.port, type, fingerprint) != HostKeyVerdict::Trusted)
      return false;
    // The newly trusted key takes the old one's place, so a key accepted after a rekey is judged
    // once and not at each later check.
    guard_.fingerprint = std::move(fingerprint);
    return true;
  }

  std::string channel_error_text() {
    const char* e = libssh().get_error(ssh_.get());
    if (e && *e) return e;
    return "the channel was closed";
  }

  // Fills `dest` with exactly n bytes, or fails and marks the client dead, since part of a packet
  // may already be taken. The time limit applies to each wait and starts anew when bytes arrive,
  // so a slow but steady answer isn't cut off.
  SftpResult<void> read_exact(char* dest, size_t n) {
    int limit = time_limits().sftp_request_ms;
    // The buffer is made at the first read and left uninitialized, as only the part up to in_end_
    // is ever copied out.
    if (!in_) in_ = std::make_unique_for_overwrite<char[]>(kChannelWindow);
    while (n > 0) {
      if (in_pos_ < in_end_) {
        size_t take = std::min(n, in_end_ - in_pos_);
        std::memcpy(dest, in_.get() + in_pos_, take);
        in_pos_ += take;
        dest += take;
        n -= take;
        continue;
      }
      if (dead_) return sftp_fail(SftpFailure::Channel, "the connection has ended");
      // libssh tops the receive window up to what a read asks for. Asking for
      // a whole window once half of it has been used keeps it at 2 MiB with
      // few, large window adjustments.
      bool direct = n >= kChannelWindow;
      char* into = direct ? dest : in_.get();
      // consumed_ starts at a full window, so the first read asks for 2097152 bytes. Later ones
      // ask for 32768 until 1048576 bytes have been used, then a full window again. Reads of a
      // window or more go straight to the caller's memory and skip a copy.
      size_t ask = direct ? n : consumed_ >= kChannelWindow / 2 ? kChannelWindow : 32768;
      in_pos_ = in_end_ = 0;
      int got = SSH_ERROR;
      {
        // A cancel of the thread's remote operations ends the wait at once.
        CancelWatch watch(libssh().get_fd(ssh_.get()));
        // When a cancel has come already, nothing is read and `got` keeps SSH_ERROR, so the code
        // below ends the session as it does for a broken channel.
        if (!watch.cancelled()) got = libssh().channel_read_timeout(ch_, into, static_cast<uint32_t>(ask), 0, limit);
      }
      if (ask >= kChannelWindow) consumed_ = 0;
      if (got > 0) consumed_ += static_cast<size_t>(got);
      if (got > 0) {
        touch();
        if (direct) {
          dest += got;
          n -= static_cast<size_t>(got);
        } else {
          in_end_ = static_cast<size_t>(got);
        }
        continue;
      }
      // Zero bytes can mean an end of the channel or just a wait that ran out, so the channel's
      // state is asked before this is called a timeout.
      if (got == SSH_ERROR || libssh().channel_is_eof(ch_) || !libssh().channel_is_open(ch_)) {
        dead_ = true;
        return sftp_fail(SftpFailure::Channel, channel_error_text());
      }
      // Nothing within the limit: the request is given up, and so is the
      // session, whose answers could no longer be matched safely.
      dead_ = true;
      return sftp_fail(SftpFailure::Timeout, "it stopped answering");
    }
    return {};
  }

  SshPtr ssh_;
  // Belongs to the session in ssh_, which frees it; it must not be freed on its own here.
  ssh_channel ch_ = nullptr;
  uint32_t id_ = 0;
  std::unique_ptr<char[]> in_;
  // The unread bytes of in_ are those from in_pos_ up to in_end_; equal values mean the buffer is
  // empty and may be refilled.
  size_t in_pos_ = 0, in_end_ = 0;
  size_t consumed_ = kChannelWindow;  // bytes read since the window was last made whole
  bool dead_ = false;
  std::string dead_text_ = "the connection has ended";
  int64_t last_traffic_ms_ = 0;
  HostKeyGuard guard_;
};

// Reads a remote file with up to 16 requests in flight, in file order.
class FileReader {
 public:
  FileReader(SftpClient& c, std::string handle, uint64_t offset)
      : c_(c), handle_(std::move(handle)), request_at_(offset), deliver_at_(offset), chunk_(c.read_length) {}

  // Up to buffer.size() bytes; 0 at the end of the file.
  SftpResult<size_t> read(std::span<char> buffer) {
    // Fills the buffer completely unless the file ends, so a short count means the end is near and
    // 0 means it is reached. On failure, bytes already copied by this call aren't reported.
    size_t filled = 0;
    while (filled < buffer.size()) {
      // Hand out what has arrived in order.
      auto it = done_.find(deliver_at_);
      if (it != done_.end()) {
        Piece& piece = it->second;
        size_t take = std::min(buffer.size() - filled, piece.end - piece.begin);
        std::memcpy(buffer.data() + filled, piece.packet.data() + piece.begin, take);
        filled += take;
        deliver_at_ += take;
        piece.begin += take;
        if (piece.begin < piece.end) {
          // The lookup needs the exact offset, so the rest is filed under its new start. With
          // 32768 bytes at offset 0 and room for 10000, the piece moves to key 10000. Moving the
          // map node leaves the packet's bytes where they are.
          auto rest = done_.extract(it);
          rest.key() = deliver_at_;
          done_.insert(std::move(rest));
        } else {
          done_.erase(it);
        }
        continue;
      }
      if (eof_at_ && deliver_at_ >= *eof_at_) break;
      // An end is known and no answer is due, yet bytes before it are absent. pump() sends nothing
      // once an end is known, so without this the loop would never finish.
      if (eof_at_ && in_flight_.empty()) {
        eof_at_ = deliver_at_;  // the file ended inside a range asked for
        break;
      }
      auto step = pump();
      if (!step) return std::unexpected(step.error());
    }
    return filled;
  }

  // Takes the answers still due so the session stays in step.
  void drain() {
    while (!in_flight_.empty()) {
      auto p = c_.receive();
      // receive() marks the client dead whenever it fails, so there is nothing left to collect and
      // the failure shows at the next use.
      if (!p) return;
      in_flight_.erase(p->id);
    }
  }

 private:
  struct Request {
    uint64_t offset;
    uint32_t length;
  };
  // An answer's bytes not handed out yet: packet[begin, end).
  struct Piece {
    std::string packet;
    size_t begin = 0, end = 0;
  };

  SftpResult<void> send_read(uint64_t offset, uint32_t length) {
    uint32_t id = c_.next_id();
    PacketWriter w(FXP_READ);
    w.u32(id).str(handle_).u64(offset).u32(length);
    auto s = c_.send(w.finish());
    if (!s) return s;
    // Noted after the send went through, so in_flight_ holds no request that failed to go out.
    in_flight_.emplace(id, Request{offset, length});
    return {};
  }

  // Keeps the pipeline full, then takes one answer.
  SftpResult<void> pump() {
    // The first read goes alone; its answer tells the length the server serves.
    size_t window = first_answered_ ? 16 : 1;
    // Once an end of file is known no new ranges are asked for, but answers under way are still
    // taken, as they may hold bytes before the end.
    while (in_flight_.size() < window && !eof_at_) {
      auto s = send_read(request_at_, chunk_);
      if (!s) return s;
      request_at_ += chunk_;
    }
    if (in_flight_.empty()) return {};
    auto p = c_.receive();
    if (!p) return std::unexpected(p.error());
    auto it = in_flight_.find(p->id);
    // Not one of this reader's requests, for example the status of an earlier CLOSE nobody waited
    // for. It is skipped, and read() pumps again.
    if (it == in_flight_.end()) return {};
    Request req = it->second;
    in_flight_.erase(it);
    if (p->type == FXP_STATUS) {
      SftpFailure f = SftpClient::status_failure(*p);
      if (f.code != FX_EOF) return std::unexpected(f);
      // Several requests past the end each get EOF, in any order, so the lowest offset counts.
      // With EOF for 98304 and then for 65536, the end is put at 65536.
      if (!eof_at_ || req.offset < *eof_at_) eof_at_ = req.offset;
      first_answered_ = true;
      return {};
    }
    if (p->type != FXP_DATA) return sftp_fail(SftpFailure::Protocol, "Unexpected packet");
    PacketReader r(p->body);
    std::string_view data = r.str();
    // An empty answer would leave its range unfilled: the file would end early
    // or the range be asked for again and again.
    if (!r.ok() || data.empty() || data.size() > req.length)
      return sftp_fail(SftpFailure::Protocol, "Unexpected packet");
    // Kept as an offset because the body is moved into the Piece below: a short string's bytes
    // move with the object, and a pointer or view into them would dangle.
    size_t data_begin = static_cast<size_t>(data.data() - p->body.data());
    if (!first_answered_) {
      first_answered_ = true;
      // If 262131 bytes were asked for and 32768 came, later requests ask for 32768 and go on at
      // 32768 behind the start. A 500-byte file looks the same: the next request starts at 500 and
      // meets EOF. No separate request for the rest is needed, as nothing else was under way.
      if (!data.empty() && data.size() < chunk_) {
        chunk_ = static_cast<uint32_t>(data.size());
        request_at_ = req.offset + data.size();
      }
    } else if (data.size() < req.length) {
      // A short answer: ask again for the rest of that range.
      auto s = send_read(req.offset + data.size(), static_cast<uint32_t>(req.length - data.size()));
      if (!s) return s;
    }
    if (!data.empty()) {
      size_t length = data.size();
      done_.emplace(req.offset, Piece{std::move(p->body), data_begin, data_begin + length});
    }
    return {};
  }

  SftpClient& c_;
  std::string handle_;
  uint64_t request_at_;
  uint64_t deliver_at_;
  // Length of the next requests; it starts at the client's read_length and may shrink once, at the
  // first answer.
  uint32_t chunk_;
  bool first_answered_ = false;
  std::optional<uint64_t> eof_at_;
  std::map<uint32_t, Request> in_flight_;
  std::map<uint64_t, Piece> done_;
};

// Writes a remote file with up to 16 requests in flight.
class FileWriter {
 public:
  FileWriter(SftpClient& c, std::string handle, uint64_t offset) : c_(c), handle_(std::move(handle)), at_(offset) {
    // A WRITE packet holds 25 bytes besides the handle and the data, and stays
    // within 32,768 bytes and the packet limit; a long handle may leave no room.
    uint64_t packet = std::min<uint64_t>(32768, c.packet_limit);
    uint64_t overhead = 25 + handle_.size();
    // With a 4-byte handle and a 32768-byte packet the overhead is 29, which leaves 32739 bytes of
    // data. The comparison guards the unsigned subtraction, and a room of 0 is turned into a
    // failure by write().
    uint64_t room = packet > overhead ? packet - overhead : 0;
    if (c.max_write_length) room = std::min(room, *c.max_write_length);
    piece_ = room;
  }

  // Success means the bytes were sent, not stored. A refusal of an earlier piece may show up in a
  // later write() or in settle(), so an upload counts as done after settle() alone. A 262144-byte
  // buffer goes out as eight pieces of 32739 and one of 232.
  SftpResult<void> write(std::span<const char> bytes) {
    if (piece_ == 0) return sftp_fail(SftpFailure::Limit, "no room for data in a write");
    while (!bytes.empty()) {
      // At the limit, answers are taken first; this bounds the unanswered requests and lets the
      // server's pace slow the upload.
      while (in_flight_.size() >= 16) {
        auto r = take_one();
        if (!r) return r;
      }
      size_t n = std::min<size_t>(bytes.size(), piece_);
      uint32_t id = c_.next_id();
      PacketWriter w(FXP_WRITE);
      w.u32(id).str(handle_).u64(at_).str(std::string_view(bytes.data(), n));
      auto s = c_.send(w.finish());
      if (!s) return s;
      in_flight_.insert(id);
      // Moves on at the send, since each request names its own offset and the answers aren't
      // needed for the next.
      at_ += n;
      bytes = bytes.subspan(n);
    }
    return {};
  }

  // Waits for every write still in flight.
  SftpResult<void> settle() {
    while (!in_flight_.empty()) {
      auto r = take_one();
      if (!r) return r;
    }
    return {};
  }

 private:
  SftpResult<void> take_one() {
    auto p = c_.receive();
    if (!p) return std::unexpected(p.error());
    // An answer to someone else's request is passed over. The callers loop on the size of
    // in_flight_, so they just take another.
    if (!in_flight_.erase(p->id)) return {};
    if (p->type != FXP_STATUS) return sftp_fail(SftpFailure::Protocol, "Unexpected packet");
    SftpFailure f = SftpClient::status_failure(*p);
    if (f.code != FX_OK) return std::unexpected(f);
    return {};
  }

  SftpClient& c_;
  std::string handle_;
  uint64_t at_;
  uint64_t piece_ = 0;
  std::unordered_set<uint32_t> in_flight_;
};

// ---- The session -----------------------------------------------------------

class SftpSession final : public RemoteSession {
 public:
  explicit SftpSession(std::unique_ptr<SftpClient> c) : c_(std::move(c)) {}

  RemoteResult<std::vector<RemoteEntry>> list(const std::string& path) override {
    return as_remote(list_folder(path));
  }

  RemoteResult<std::optional<RemoteEntry>> stat(const std::string& path) override {
    auto a = stat_path(path);
    if (!a) {
      RemoteError e = sftp_error_to_remote(a.error());
      // A missing item is an answer and not a failure: the result is an empty optional, and
      // callers tell it apart from an error.
      if (is_not_found(e)) return std::optional<RemoteEntry>();
      return std::unexpected(std::move(e));
    }
    // The name is what follows the last slash: "/a/b.txt" gives "b.txt", and "/" gives an empty
    // name.
    size_t slash = path.rfind('/');
    return std::optional<RemoteEntry>(entry_from(slash == std::string::npos ? path : path.substr(slash + 1), *a));
  }

  RemoteResult<uint64_t> read(const std::string& path, uint64_t offset, ByteSink& sink,
                              const Progress& progress) override {
    if (auto u = c_->check_usable(); !u) return std::unexpected(io_error_to_remote(u.error()));
    uint32_t id = c_->next_id();
    PacketWriter w(FXP_OPEN);
    w.u32(id).str(path).u32(OPEN_READ).u32(0);
    auto handle = c_->open_handle(w, id, "handle limit reached");
    if (!handle) return std::unexpected(sftp_error_to_remote(handle.error()));
    FileReader reader(*c_, *handle, offset);
    std::vector<char> buffer(kTransferPiece);
    // Counts what this call moved, without the starting offset, so a read resumed at 1000 that
    // brings 500 bytes returns 500.
    uint64_t count = 0;
    RemoteResult<uint64_t> result = 0;
    for (;;) {
      auto n = reader.read(buffer);
      if (!n) {
        result = std::unexpected(io_error_to_remote(n.error()));
        break;
      }
      // The end of the file. The sink is flushed before success is reported, so a sink that fails
      // there fails the whole read.
      if (*n == 0) {
        auto f = sink.flush();
        result = f ? RemoteResult<uint64_t>(count) : other_error(f.error());
        break;
      }
      auto wrote = sink.write(std::span<const char>(buffer.data(), *n));
      if (!wrote) {
        result = other_error(wrote.error());
        break;
      }
      count += *n;
      if (progress && !progress(count)) {
        result = other_error(std::string(kCancelled));
        break;
      }
    }
    // Up to 16 answers may still be due after a cancel or a failed sink; they are taken before the
    // close so the next operation doesn't meet them. On an ended connection both steps would be
    // useless.
    if (!c_->ended()) {
      reader.drain();
      (void)c_->close_handle(*handle, false);
    }
    return result;
  }

  RemoteResult<uint64_t> write(const std::string& path, uint64_t offset, ByteSource& source,
                               const Progress& progress) override {
    return write_file(path, offset, std::nullopt, source, progress);
  }

  RemoteResult<uint64_t> write_new(const std::string& path, std::optional<uint32_t> mode, ByteSource& source,
                                   const Progress& progress) override {
    return write_file(path, 0, mode, source, progress);
  }

  // Times stay at the stamp's defaults when the server leaves them out. The mode is cut to the
  // nine permission bits, without file type and special bits.
  RemoteResult<FileStamp> stamp(const std::string& path) override {
    auto a = stat_path(path);
    if (!a) return std::unexpected(sftp_error_to_remote(a.error()));
    FileStamp out;
    if (a->mtime) out.modified = int64_t(*a->mtime) * 1000;
    if (a->atime) out.accessed = int64_t(*a->atime) * 1000;
    if (a->permissions) out.mode = *a->permissions & 0777;
    return out;
  }

  Restamped restamp(const std::string& path, const FileStamp& stamp) override {
    // As "sftp -p" does: both times (the access time as the source's, else
    // the modification time) and the permission bits, each asked for alone
    // when the two together are refused, to tell which the server keeps.
    const bool time = stamp.modified > 0, mode = stamp.mode.has_value();
    if ((time || mode) && set_attrs(path, stamp, time, mode)) return {};
    // The time is asked for alone, and is lost at once when the stamp has none to give.
    Restamped out{.time_lost = !time || !set_attrs(path, stamp, true, false)};
    // Without a time, the first request already asked for the bits alone and was refused, so
    // asking again is pointless. On a server that refuses times but takes modes, both together
    // fail, the time alone fails and the mode alone succeeds: time_lost is true and mode_lost
    // false.
    out.mode_lost = mode && (time ? !set_attrs(path, stamp, false, true) : true);
    return out;
  }

  RemoteStatus rename_into(const std::string& from, const std::string& to, bool replace) override {
    // Plain SFTP renames never replace a file; OpenSSH's extension does, in one step.
    if (!replace || !c_->extensions.contains("posix-rename@openssh.com")) return rename(from, to);
    if (auto u = c_->check_usable(); !u) return std::unexpected(sftp_error_to_remote(u.error()));
    uint32_t id = c_->next_id();
    PacketWriter w(FXP_EXTENDED);
    w.u32(id).str("posix-rename@openssh.com").str(from).str(to);
    return status(c_->status_call(w, id));
  }

  RemoteStatus mkdir(const std::string& path) override { return simple(FXP_MKDIR, path, true); }
  RemoteStatus remove(const std::string& path) override { return simple(FXP_REMOVE, path, false); }
  RemoteStatus rmdir(const std::string& path) override { return simple(FXP_RMDIR, path, false); }

  RemoteStatus rename(const std::string& from, const std::string& to) override {
    if (auto u = c_->check_usable(); !u) return std::unexpected(sftp_error_to_remote(u.error()));
    uint32_t id = c_->next_id();
    PacketWriter w(FXP_RENAME);
    w.u32(id).str(from).str(to);
    return status(c_->status_call(w, id));
  }

  // Makes a full round trip, because a connection can look open locally after the server has gone.
  // Resolving "." changes nothing on the server. A server that doesn't answer in time leaves the
  // session dead.
  bool alive() override {
    if (c_->ended()) return false;
    uint32_t id = c_->next_id();
    PacketWriter w(FXP_REALPATH);
    w.u32(id).str(".");
    auto p = c_->call(w, id);
    return p && p->type == FXP_NAME;
  }

 private:
  static RemoteStatus status(SftpResult<void> r) {
    if (!r) return std::unexpected(sftp_error_to_remote(r.error()));
    return {};
  }

  // Created (or emptied) when `offset` is 0, with these bits when given; else continued there.
  RemoteResult<uint64_t> write_file(const std::string& path, uint64_t offset, std::optional<uint32_t> mode,
                                    ByteSource& source, const Progress& progress) {
    if (auto u = c_->check_usable(); !u) return std::unexpected(io_error_to_remote(u.error()));
    uint32_t id = c_->next_id();
    PacketWriter w(FXP_OPEN);
    // Continuing at an offset opens without CREAT, so a missing file is a failure rather than a
    // new file with a hole at its start; TRUNC is left out as well, as it would drop the part
    // already there.
    w.u32(id).str(path).u32(offset > 0 ? OPEN_WRITE : OPEN_WRITE | OPEN_CREAT | OPEN_TRUNC);
    // The flags word is required even without attributes; a plain 0 says that none follow, and the
    // server picks the bits.
    if (mode)
      w.u32(ATTR_PERMISSIONS).u32(*mode & 0777);
    else
      w.u32(0);
    auto handle = c_->open_handle(w, id, "handle limit reached");
    // A file the server won't make: its own reason.
    if (!handle) return std::unexpected(told(handle.error()));
    FileWriter writer(*c_, *handle, offset);
    std::vector<char> buffer(kTransferPiece);
    uint64_t count = 0;
    for (;;) {
      auto n = source.read(std::span<char>(buffer.data(), buffer.size()));
      if (!n) return close_after(*handle, other_error(n.error()));
      if (*n == 0) {
        // The source is exhausted, but up to 16 writes may be unanswered. They are settled first
        // and then the close is waited for, so a failure the server reports at either step still
        // fails the upload.
        auto settled = writer.settle();
        if (!settled) return close_after(*handle, std::unexpected(io_error_to_remote(settled.error())));
        auto closed = c_->close_handle(*handle, true);
        if (!closed) return std::unexpected(io_error_to_remote(closed.error()));
        return count;
      }
      auto wrote = writer.write(std::span<const char>(buffer.data(), *n));
      if (!wrote) return close_after(*handle, std::unexpected(io_error_to_remote(wrote.error())));
      count += *n;
      if (progress && !progress(count)) {
        // What was written so far stays on the server.
        bool settled = writer.settle().has_value();
        // The close is waited for just when the writes settled; after a failure there it is merely
        // sent, and its answer dropped later.
        if (!c_->ended()) (void)c_->close_handle(*handle, settled);
        return other_error(std::string(kCancelled));
      }
    }
  }

  // A refusal with the server's own words; other failures as usual.
  static RemoteError told(const SftpFailure& f) {
    // Unlike sftp_error_to_remote(), this puts the text before the code: status 2 with "No such
    // file" becomes Other "The server said: No such file", not NotFound. An empty text falls back
    // to the code.
    if (f.kind == SftpFailure::Status && !f.text.empty()) return err::Other{"The server said: " + f.text};
    return sftp_error_to_remote(f);
  }

  // Sets the parts asked for in a single request and gives true when the server accepted it.
  // `mode` may be true only when stamp.mode holds a value, as it is read without a check.
  bool set_attrs(const std::string& path, const FileStamp& stamp, bool time, bool mode) {
    if (!c_->check_usable()) return false;
    uint32_t id = c_->next_id();
    PacketWriter w(FXP_SETSTAT);
    w.u32(id).str(path).u32((time ? uint32_t(ATTR_ACMODTIME) : 0u) | (mode ? uint32_t(ATTR_PERMISSIONS) : 0u));
    // Permissions go before times because the server reads the fields in flag order.
    if (mode) w.u32(*stamp.mode & 0777);
    if (time) {
      const auto mtime = static_cast<uint32_t>(stamp.modified / 1000);
      // One flag covers both times, so the access time can't be left out. With modified
      // 1700000000123 and accessed 0, both are sent as 1700000000.
      w.u32(stamp.accessed > 0 ? static_cast<uint32_t>(stamp.accessed / 1000) : mtime).u32(mtime);
    }
    return c_->status_call(w, id).has_value();
  }

  // Gives back the first failure unchanged; how the close goes doesn't replace it. Writes still
  // unanswered aren't waited for, since later readers skip answers with ids they don't know.
  std::unexpected<RemoteError> close_after(const std::string& handle, std::unexpected<RemoteError> failure) {
    if (!c_->ended()) (void)c_->close_handle(handle, false);
    return failure;
  }

  RemoteStatus simple(uint8_t type, const std::string& path, bool with_attrs) {
    if (auto u = c_->check_usable(); !u) return std::unexpected(sftp_error_to_remote(u.error()));
    uint32_t id = c_->next_id();
    PacketWriter w(type);
    w.u32(id).str(path);
    // MKDIR needs an attributes field, here an empty one; the removals have no such field.
    if (with_attrs) w.u32(0);
    return status(c_->status_call(w, id));
  }

  SftpResult<Attrs> stat_path(const std::string& path) {
    if (auto u = c_->check_usable(); !u) return std::unexpected(u.error());
    uint32_t id = c_->next_id();
    // STAT follows links, so for a link this describes the target. list_folder() relies on that to
    // learn whether a link leads to a folder.
    PacketWriter w(FXP_STAT);
    w.u32(id).str(path);
    auto p = c_->call(w, id);
    if (!p) return std::unexpected(p.error());
    if (p->type == FXP_STATUS) return std::unexpected(SftpClient::status_failure(*p));
    if (p->type != FXP_ATTRS) return sftp_fail(SftpFailure::Protocol, "Unexpected packet");
    PacketReader r(p->body);
    Attrs a = read_attrs(r);
    if (!r.ok()) return sftp_fail(SftpFailure::Protocol, "Unexpected packet");
    return a;
  }

  SftpResult<std::vector<RemoteEntry>> list_folder(const std::string& path) {
    if (auto u = c_->check_usable(); !u) return std::unexpected(u.error());
    uint32_t id = c_->next_id();
    PacketWriter open(FXP_OPENDIR);
    open.u32(id).str(path);
    auto handle = c_->open_handle(open, id, "Handle limit reached");
    if (!handle) return std::unexpected(handle.error());
    std::vector<std::pair<std::string, Attrs>> names;
    const ListingLimits limits = listing_limits();
    uint64_t bytes = 0;
    for (;;) {
      // Checked before each request, so one answer may go over a limit before it is noticed. A
      // count equal to the limit still passes, and "." and ".." count too, as they are dropped
      // later. This ends a listing that a server would go on with forever.
      if (names.size() > limits.max_entries || bytes > limits.max_bytes) {
        (void)c_->close_handle(*handle, false);
        return sftp_fail(SftpFailure::Protocol, listing_too_long_text());
      }
      uint32_t rid = c_->next_id();
      PacketWriter w(FXP_READDIR);
      w.u32(rid).str(*handle);
      auto p = c_->call(w, rid);
      if (!p) return std::unexpected(p.error());
      if (p->type == FXP_STATUS) {
        SftpFailure f = SftpClient::status_failure(*p);
        // EOF is how the server says that the names are finished, and the one status that isn't a
        // failure here.
        if (f.code == FX_EOF) break;
        (void)c_->close_handle(*handle, false);
        return std::unexpected(f);
      }
      PacketReader r(p->body);
      // Another packet type gives a count of 0, which skips the loop and leaves the refusal to the
      // test after it.
      uint32_t count = p->type == FXP_NAME ? r.u32() : 0;
      bytes += p->body.size();
      for (uint32_t i = 0; i < count && r.ok(); ++i) {
        std::string name(r.str());
        // Read just to step over it: the attributes start behind it.
        r.str();  // long name
        Attrs a = read_attrs(r);
        names.emplace_back(std::move(name), a);
      }
      if (p->type != FXP_NAME || !r.ok()) {
        (void)c_->close_handle(*handle, false);
        return sftp_fail(SftpFailure::Protocol, "Unexpected packet");
      }
    }
    // The folder is closed before the links are looked up, so the handle isn't held through what
    // may be many more round trips.
    auto closed = c_->close_handle(*handle, true);
    if (!closed) return std::unexpected(closed.error());
    std::vector<RemoteEntry> entries;
    entries.reserve(names.size());
    for (auto& [name, attrs] : names) {
      if (name == "." || name == "..") continue;
      RemoteEntry e = entry_from(name, attrs);
      if (e.is_link) {
        // The link's target decides whether it opens as a folder.
        auto target = stat_path(remote_child_path(path, name));
        // A link whose target can't be read stays in the list as a non-folder, so one broken link
        // doesn't spoil the listing. If the connection has ended, the rest can't be looked up and
        // the listing fails.
        if (target) e.is_dir = attrs_dir(*target);
        else if (c_->ended()) return std::unexpected(target.error());
      }
      entries.push_back(std::move(e));
    }
    return entries;
  }

  std::unique_ptr<SftpClient> c_;
};

// ---- Connecting ----------------------------------------------------------

constexpr const char* kKeyExchange =
    "mlkem768x25519-sha256,curve25519-sha256,curve25519-sha256@libssh.org,diffie-hellman-group-exchange-sha256,"
    "diffie-hellman-group18-sha512,diffie-hellman-group17-sha512,diffie-hellman-group16-sha512,"
    "diffie-hellman-group15-sha512,diffie-hellman-group14-sha256";
// In SSH the first entry of the client's list that the server also offers is chosen, so the order
// is the preference.
constexpr const char* kCiphers =
    "chacha20-poly1305@openssh.com,aes256-gcm@openssh.com,aes256-ctr,aes192-ctr,aes128-ctr";
// These apply with the aes-ctr ciphers; chacha20-poly1305 and aes-gcm bring their own integrity
// check.
constexpr const char* kMacs =
    "hmac-sha2-512-etm@openssh.com,hmac-sha2-256-etm@openssh.com,hmac-sha2-512,hmac-sha2-256";
// "none" comes first, so compression is used just with a server that doesn't offer to go without.
constexpr const char* kCompression = "none,zlib,zlib@openssh.com";
// The signatures a key may sign in with: an RSA key signs with the first of
// rsa-sha2-512 and rsa-sha2-256 that the server's "server-sig-algs" holds,
// else as "ssh-rsa".
constexpr const char* kSignInKeyTypes =
    "ssh-ed25519,ecdsa-sha2-nistp256,ecdsa-sha2-nistp384,ecdsa-sha2-nistp521,rsa-sha2-512,rsa-sha2-256,ssh-rsa";

std::string ssh_error_text(ssh_session s) {
  const char* e = libssh().get_error(s);
  return e && *e ? e : "the SSH connection failed";
}

// Judges the server's host key and notes it; true when trusted.
bool check_host_key(ssh_session s, const RemoteTarget& target, SignInProvider& provider, HostKeyNote& note) {
  std::string type, fingerprint;
  // Returns with note.key_type unset, by which handshake() tells an unreadable key from one that
  // was judged and not trusted.
  if (!server_key_texts(s, type, fingerprint)) return false;
  HostKeyVerdict verdict = judge_host_key(provider, target.host, target.port, type, fingerprint);
  {
    // Taken after the verdict, so the lock isn't held while the provider may be waiting for an
    // answer.
    std::lock_guard lock(note.lock);
    note.key_type = type;
    note.fingerprint = fingerprint;
    note.verdict = verdict;
  }
  return verdict == HostKeyVerdict::Trusted;
}

// Resolve, connect and run the first key exchange, all within the handshake limit.
RemoteResult<SshPtr> handshake(const RemoteTarget& target, SignInProvider& provider, HostKeyNote& note) {
  int64_t deadline = sys::steady_ms() + time_limits().ssh_handshake_ms;
  // Time left in milliseconds, never negative. The steps share one deadline, so a slow connect
  // leaves less for the key exchange.
  auto left = [&] { return static_cast<int>(std::max<int64_t>(0, deadline - sys::steady_ms())); };
  auto fd = net::tcp_connect(target.host, target.port, left(), deadline);
  if (!fd) {
    // With the time used up, the limit itself is the reason to give, whatever the connect
    // reported.
    if (left() == 0) return unreachable("it didn't answer");
    return unreachable(fd.error().text);
  }
  SshPtr s(libssh().new_session());
  if (!s) return other_error("The SSH client couldn't start");
  std::string user = target.user.empty() ? "anonymous" : target.user;
  int port = target.port;
  // Given to PROCESS_CONFIG below, it keeps libssh from reading SSH configuration files, which
  // could override the settings made here.
  int no = 0;
  // New keys are agreed after 1 GiB (1073741824 bytes) or an hour, whichever comes first. Such an
  // exchange can bring another host key, which is why SftpClient checks the key again.
  uint64_t rekey_bytes = 1ull << 30;
  uint32_t rekey_s = 3600;  // libssh takes seconds
  std::string host_keys = host_key_algorithms(provider.known_key_types(target.host, target.port));
  // options_set takes an untyped pointer, so each variable must have the very type its option
  // expects. The chain stops at the first refusal, which keeps libssh's error text about that one.
  bool ok = libssh().options_set(s.get(), SSH_OPTIONS_HOST, target.host.c_str()) == 0 &&
            libssh().options_set(s.get(), SSH_OPTIONS_PORT, &port) == 0 &&
            libssh().options_set(s.get(), SSH_OPTIONS_USER, user.c_str()) == 0 &&
            libssh().options_set(s.get(), SSH_OPTIONS_PROCESS_CONFIG, &no) == 0 &&
            libssh().options_set(s.get(), SSH_OPTIONS_KEY_EXCHANGE, kKeyExchange) == 0 &&
            libssh().options_set(s.get(), SSH_OPTIONS_HOSTKEYS, host_keys.c_str()) == 0 &&
            libssh().options_set(s.get(), SSH_OPTIONS_PUBLICKEY_ACCEPTED_TYPES, kSignInKeyTypes) == 0 &&
            libssh().options_set(s.get(), SSH_OPTIONS_CIPHERS_C_S, kCiphers) == 0 &&
            libssh().options_set(s.get(), SSH_OPTIONS_CIPHERS_S_C, kCiphers) == 0 &&
            libssh().options_set(s.get(), SSH_OPTIONS_HMAC_C_S, kMacs) == 0 &&
            libssh().options_set(s.get(), SSH_OPTIONS_HMAC_S_C, kMacs) == 0 &&
            libssh().options_set(s.get(), SSH_OPTIONS_COMPRESSION_C_S, kCompression) == 0 &&
            libssh().options_set(s.get(), SSH_OPTIONS_COMPRESSION_S_C, kCompression) == 0 &&
            libssh().options_set(s.get(), SSH_OPTIONS_REKEY_DATA, &rekey_bytes) == 0 &&
            libssh().options_set(s.get(), SSH_OPTIONS_REKEY_TIME, &rekey_s) == 0;
  if (!ok) return other_error("The SSH client refused its settings: " + ssh_error_text(s.get()));
  socket_t raw_fd = fd->get();
  // libssh writes a packet in more than one piece: without no-delay each
  // request waits for the server's delayed acknowledgement.
  sys::socket_set_no_delay(raw_fd);
  // Until this succeeds, `fd` still owns the socket and closes it on the way out; afterwards two
  // owners would close it twice, hence the release.
  if (libssh().options_set(s.get(), SSH_OPTIONS_FD, &raw_fd) != 0) return other_error(ssh_error_text(s.get()));
  fd->release();  // libssh closes it from here on

  // Without blocking, connect() returns between steps, which lets the loop notice a cancel or the
  // deadline.
  libssh().set_blocking(s.get(), 0);
  for (;;) {
    int rc = libssh().connect(s.get());
    if (rc == SSH_OK) break;
    if (rc == SSH_ERROR) return unreachable(ssh_error_text(s.get()));
    if (remote_cancelled()) return other_error(std::string(kCancelled));
    if (left() == 0) return unreachable("it didn't answer");
    int flags = libssh().get_poll_flags(s.get());
    // Waits for the direction libssh needs, at most 100 ms at a time, so a cancel is seen soon
    // even if the server stays silent.
    sys::socket_poll(raw_fd, (flags & SSH_WRITE_PENDING) != 0, std::min(left(), 100));
  }
  // The sign-in and channel calls that follow take one return value as final, so they must wait
  // for their answers.
  libssh().set_blocking(s.get(), 1);
  // libssh's connect doesn't decide about trust. The key must be judged here, before sign_in()
  // sends a password or a signature.
  if (!check_host_key(s.get(), target, provider, note)) {
    std::lock_guard lock(note.lock);
    if (note.key_type && note.verdict != HostKeyVerdict::Trusted) {
      HostKeyInfo info{target.host, target.port, *note.key_type, note.fingerprint};
      if (note.verdict == HostKeyVerdict::Changed) return remote_fail(err::HostKeyChanged{info});
      return remote_fail(err::UnknownHostKey{info});
    }
    return unreachable("the server's host key couldn't be checked");
  }
  // libssh counts in whole seconds here, so a limit under 1000 ms would divide to 0; it is raised
  // to 1.
  long inactivity_s = std::max(1, time_limits().ssh_inactivity_ms / 1000);
  libssh().options_set(s.get(), SSH_OPTIONS_TIMEOUT, &inactivity_s);
  return s;
}

struct PassphraseAsked {
  bool asked = false;
};

// Called by libssh when a key file needs a pass phrase. It notes the request and refuses, so the
// import fails and sign_in() can ask for a sign-in instead of calling the key unreadable.
int note_passphrase_request(const char*, char*, size_t, int, int, void* userdata) {
  static_cast<PassphraseAsked*>(userdata)->asked = true;
  return -1;
}

RemoteStatus auth_result(ssh_session s, int rc) {
  if (rc == SSH_AUTH_SUCCESS) return {};
  // Partial means that the server accepted this step but wants another one. Both cases come back
  // as LoginNeeded, so the user can be asked, whereas other results count as a connection failure.
  if (rc == SSH_AUTH_DENIED || rc == SSH_AUTH_PARTIAL) return remote_fail(err::LoginNeeded{});
  return unreachable(ssh_error_text(s));
}

// Uses one way of signing in, chosen in the order key file, agent, password. A key that is refused
// doesn't lead on to the others; with none of the three given, the answer is LoginNeeded.
RemoteStatus sign_in(ssh_session s, const SignIn& sign_in) {
  if (sign_in.key_path) {
    const std::string& shown = *sign_in.key_path;
    auto host_path = sys::to_host(shown);
    if (!host_path)
      return other_error("The key " + shown + " couldn't be read (" + host_path.error().message() + ")");
    ssh_key raw = nullptr;
    PassphraseAsked asked;
    const char* passphrase = sign_in.key_passphrase ? sign_in.key_passphrase->c_str() : nullptr;
    // The callback is passed just when no pass phrase was given, so a wrong one is reported as an
    // error and not as a missing one.
    int rc = libssh().pki_import_privkey_file(host_path->c_str(), passphrase, passphrase ? nullptr : note_passphrase_request,
                                         &asked, &raw);
    if (rc != SSH_OK || !raw) {
      if (!passphrase && asked.asked) return remote_fail(err::LoginNeeded{});
      std::string why = rc == SSH_EOF ? "it isn't there or can't be opened" : "it isn't a key this program reads, or the pass phrase is wrong";
      return other_error("The key " + shown + " couldn't be read (" + why + ")");
    }
    KeyPtr key(raw);
    // libssh signs an RSA key with the strongest hash in the server's "server-sig-algs".
    return auth_result(s, libssh().userauth_publickey(s, nullptr, key.get()));
  }
  if (sign_in.agent) return auth_result(s, libssh().userauth_agent(s, nullptr));
  if (sign_in.password) return auth_result(s, libssh().userauth_password(s, nullptr, sign_in.password->c_str()));
  return remote_fail(err::LoginNeeded{});
}

// INIT and VERSION, then the server's limits when it offers them.
SftpResult<void> start_sftp(SftpClient& c) {
  PacketWriter init(FXP_INIT);
  // INIT carries the protocol version where other requests have their id, so its answer is taken
  // with receive() and not with call().
  init.u32(3);
  auto sent = c.send(init.finish());
  if (!sent) return sent;
  auto version = c.receive();
  if (!version) return std::unexpected(version.error());
  if (version->type != FXP_VERSION) return sftp_fail(SftpFailure::Protocol, "Unexpected packet");
  PacketReader r(version->body);
  r.u32();  // the server's version
  // What is left are pairs of name and data. A pair cut short ends the loop and isn't stored.
  while (r.ok() && !r.at_end()) {
    std::string name(r.str());
    std::string data(r.str());
    if (r.ok()) c.extensions[name] = data;
  }
  static const std::map<std::string, std::string> kKnown{{"hardlink@openssh.com", "1"}, {"fsync@openssh.com", "1"},
                                                          {"statvfs@openssh.com", "2"}, {"expand-path@openssh.com", "1"},
                                                          {"limits@openssh.com", "1"},
                                                          {"posix-rename@openssh.com", "1"}};
  // An extension in another version may behave differently, so it is treated as absent. With
  // posix-rename "2", for instance, rename_into() would use the plain rename.
  std::erase_if(c.extensions, [](const auto& kv) {
    auto it = kKnown.find(kv.first);
    return it == kKnown.end() || it->second != kv.second;
  });
  if (!c.extensions.contains("limits@openssh.com")) return {};
  uint32_t id = c.next_id();
  PacketWriter w(FXP_EXTENDED);
  w.u32(id).str("limits@openssh.com");
  auto p = c.call(w, id);
  if (!p) return std::unexpected(p.error());
  if (p->type == FXP_STATUS) return std::unexpected(SftpClient::status_failure(*p));
  if (p->type != FXP_EXTENDED_REPLY) return sftp_fail(SftpFailure::Protocol, "Unexpected packet");
  PacketReader lr(p->body);
  // Each variable's initializer is complete before the next begins, so the four values are read in
  // wire order. Zero stands for a limit the server doesn't state.
  uint64_t max_packet = lr.u64(), max_read = lr.u64(), max_write = lr.u64(), max_open = lr.u64();
  if (!lr.ok()) return sftp_fail(SftpFailure::Protocol, "Unexpected packet");
  // The server can lower the packet limit but not raise it. A limit of 34000 gives reads of 33987
  // bytes; one of 13 or less gives 1, so a read never asks for nothing. A smaller max_read lowers
  // the length further.
  if (max_packet > 0 && max_packet < c.packet_limit) c.packet_limit = static_cast<uint32_t>(max_packet);
  c.read_length = c.packet_limit > 13 ? c.packet_limit - 13 : 1;
  if (max_read > 0 && max_read < c.read_length) c.read_length = static_cast<uint32_t>(max_read);
  if (max_write > 0) c.max_write_length = max_write;
  if (max_open > 0) c.max_handles = max_open;
  return {};
}

}  // namespace

// Runs the steps in a fixed order: library, handshake with the host-key check, sign-in, channel,
// "sftp" subsystem, and the SFTP start. A failure at any step frees what was made so far and gives
// no session.
RemoteResult<SessionPtr> connect_sftp(const RemoteTarget& target, const SignIn& signin) {
  if (const std::string& failure = libssh().failure; !failure.empty())
    return other_error("The SSH library couldn't be loaded: " + failure);
  std::shared_ptr<SignInProvider> provider = current_sign_in_provider();
  HostKeyNote note;
  auto ssh = handshake(target, *provider, note);
  if (!ssh) return std::unexpected(ssh.error());
  if (auto signed_in = sign_in(ssh->get(), signin); !signed_in) return std::unexpected(signed_in.error());
  // The channel has no owning pointer yet, so the failure exits below free it by hand, before the
  // session goes.
  ssh_channel ch = libssh().channel_new(ssh->get());
  if (!ch) return unreachable(ssh_error_text(ssh->get()));
  if (libssh().channel_open_session(ch) != SSH_OK) {
    // The text is copied before the channel is freed, while the session's error is still the one
    // meant.
    std::string text = ssh_error_text(ssh->get());
    libssh().channel_free(ch);
    return unreachable(text);
  }
  // The answer to the subsystem request is waited for as long as an SFTP
  // request would be: a silent server is given up like one.
  long request_s = std::max(1, time_limits().sftp_request_ms / 1000);
  long inactivity_s = std::max(1, time_limits().ssh_inactivity_ms / 1000);
  libssh().options_set(ssh->get(), SSH_OPTIONS_TIMEOUT, &request_s);
  int subsystem = libssh().channel_request_subsystem(ch, "sftp");
  // Put back before the result is looked at, so the short limit doesn't remain for the session's
  // later calls.
  libssh().options_set(ssh->get(), SSH_OPTIONS_TIMEOUT, &inactivity_s);
  if (subsystem == SSH_AGAIN) {
    libssh().channel_free(ch);
    return unreachable("it stopped answering");
  }
  if (subsystem != SSH_OK) {
    std::string text = ssh_error_text(ssh->get());
    libssh().channel_free(ch);
    return other_error("The server has no SFTP (" + text + ")");
  }
  HostKeyGuard guard{provider, target.host, target.port, {}};
  {
    std::lock_guard lock(note.lock);
    // The key trusted in the handshake becomes the reference for later checks; left empty, the
    // first check would judge the same key again.
    guard.fingerprint = note.fingerprint;
  }
  // From here the client owns both session and channel, so a failed start_sftp() needs no freeing
  // by hand.
  auto client = std::make_unique<SftpClient>(std::move(*ssh), ch, std::move(guard));
  if (auto started = start_sftp(*client); !started) return std::unexpected(sftp_error_to_remote(started.error()));
  return SessionPtr(std::make_unique<SftpSession>(std::move(client)));
}

}  // namespace orv::remote
