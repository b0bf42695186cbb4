#include "shell/computed_props.h"

#include <zlib.h>

#include <charconv>
#include <memory>
#include <new>

#include "core/unicode.h"
#include "i18n/translate.h"
#include "shell/blake3.h"
#include "sys/file_storage.h"
#include "sys/files.h"
#include "sys/fs_file.h"
#include "sys/openssl.h"
#include "sys/split.h"
#include "sys/utf16.h"

namespace orv::shell {
namespace {

// Checksums read the file in blocks that stay in the processor's cache
// between the copy out of the page cache and the hash (much larger blocks made
// the copy cost three times as much). 256 KiB rather than 64: BLAKE3 then
// hashes four times as many chunks in each tree of side by side compressions,
// whose narrow top levels cost the same whatever its width, and there are
// fewer reads (3% less time in all). Aligned to a page: the kernel's copy
// runs at a third of its speed into a buffer 16 bytes off a page, where the
// allocator puts a block this large.
constexpr size_t kReadSize = 256 * 1024;
constexpr std::align_val_t kReadAlign{4096};
struct FreeReadBuffer {
  void operator()(uint8_t* p) const { ::operator delete[](p, kReadAlign); }
};
constexpr size_t kZoneStreamLimit = 1 << 20;
constexpr uint64_t kDefaultCluster = 4096;

class EvpHasher final : public FileHasher {
 public:
  explicit EvpHasher(const EVP_MD* md) : ctx_(EVP_MD_CTX_new()) {
    if (ctx_ && EVP_DigestInit_ex(ctx_, md, nullptr) != 1) {
      EVP_MD_CTX_free(ctx_);
      ctx_ = nullptr;
    }
  }
  ~EvpHasher() override { EVP_MD_CTX_free(ctx_); }
  bool ok() const { return ctx_ != nullptr; }
  bool update(std::span<const uint8_t> b) override { return EVP_DigestUpdate(ctx_, b.data(), b.size()) == 1; }
  std::optional<std::vector<uint8_t>> finish() override {
    std::vector<uint8_t> out(EVP_MAX_MD_SIZE);
    unsigned len = 0;
    if (EVP_DigestFinal_ex(ctx_, out.data(), &len) != 1) return std::nullopt;
    out.resize(len);
    return out;
  }

 private:
  EVP_MD_CTX* ctx_;
};

class Crc32Hasher final : public FileHasher {
 public:
  bool update(std::span<const uint8_t> b) override {
    // zlib's length is 32-bit; feed large slices in pieces.
    for (size_t pos = 0; pos < b.size();) {
      uInt n = uInt(std::min<size_t>(b.size() - pos, 1u << 30));
      crc_ = ::crc32(crc_, b.data() + pos, n);
      pos += n;
    }
    return true;
  }
  std::optional<std::vector<uint8_t>> finish() override {
    uint32_t c = uint32_t(crc_);
    return std::vector<uint8_t>{uint8_t(c >> 24), uint8_t(c >> 16), uint8_t(c >> 8), uint8_t(c)};
  }

 private:
  uLong crc_ = ::crc32(0, nullptr, 0);
};

class Blake3Hasher final : public FileHasher {
 public:
  bool update(std::span<const uint8_t> b) override {
    h_.update(b.data(), b.size());
    return true;
  }
  std::optional<std::vector<uint8_t>> finish() override {
    auto d = h_.finalize();
    return std::vector<uint8_t>(d.begin(), d.end());
  }

 private:
  Blake3 h_;
};

std::string hex(std::span<const uint8_t> bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string s;
  s.reserve(bytes.size() * 2);
  for (uint8_t b : bytes) {
    s += kDigits[b >> 4];
    s += kDigits[b & 15];
  }
  return s;
}

// The volume root whose cluster size counts for a path; none keeps the default.
std::optional<std::string> cluster_root(std::string_view path) {
  if (path.size() < 2) return std::nullopt;
  if (path.starts_with("\\\\")) {
    size_t server_end = path.find('\\', 2);
    if (server_end == std::string_view::npos) return std::nullopt;
    size_t share_end = path.find('\\', server_end + 1);
    std::string_view share = path.substr(server_end + 1, share_end == std::string_view::npos
                                                             ? std::string_view::npos
                                                             : share_end - server_end - 1);
    return std::string(path.substr(0, server_end + 1)) + std::string(share) + "\\";
  }
  return std::string(path.substr(0, 2)) + "\\";
}

// ZoneId: an optional '+', then decimal digits that fit 32 bits.
std::optional<uint32_t> parse_zone_id(std::string_view s) {
  if (s.starts_with('+')) s.remove_prefix(1);
  if (s.empty()) return std::nullopt;
  uint32_t v = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
  return v;
}

// The download record of a file: its Zone.Identifier stream, else the origin
// that desktop browsers keep in the freedesktop attributes.
std::optional<std::string> zone_record(std::string_view path) {
  auto text = sys::read_stream(path, "Zone.Identifier", kZoneStreamLimit);
  if (text) {
    if (!sys::is_valid_utf8(*text)) return std::nullopt;
    return *text;
  }
  if (text.error().code != sys::ERROR_FILE_NOT_FOUND) return std::nullopt;
  std::string record;
  for (auto [attr, key] : {std::pair{"xdg.origin.url", "HostUrl"}, std::pair{"xdg.referrer.url", "ReferrerUrl"}}) {
    auto v = sys::read_stream(path, attr, kZoneStreamLimit);
    if (v && sys::is_valid_utf8(*v) && v->find('\n') == std::string::npos)
      record += std::string(key) + "=" + *v + "\n";
  }
  if (record.empty()) return std::nullopt;
  return "[ZoneTransfer]\nZoneId=3\n" + record;
}

}  // namespace

std::unique_ptr<FileHasher> make_file_hasher(HashKind kind) {
  const EVP_MD* md = nullptr;
  switch (kind) {
    case HashKind::SHA1: md = EVP_sha1(); break;
    case HashKind::SHA256: md = EVP_sha256(); break;
    case HashKind::SHA512: md = EVP_sha512(); break;
    case HashKind::CRC32: return std::make_unique<Crc32Hasher>();
    case HashKind::BLAKE3: return std::make_unique<Blake3Hasher>();
    case HashKind::MD5:
    default: md = EVP_md5(); break;
  }
  auto h = std::make_unique<EvpHasher>(md);
  if (!h->ok()) return nullptr;
  return h;
}

std::optional<std::string> hash_file(std::string_view path, HashKind kind, const std::atomic<uint8_t>& cancel) {
  auto file = sys::open_file(path);
  if (!file) return std::nullopt;
  // Left uncleared: each read fills what is hashed (many small files are common).
  std::unique_ptr<uint8_t[], FreeReadBuffer> buf(new (kReadAlign) uint8_t[kReadSize]);
  auto hasher = make_file_hasher(kind);
  if (!hasher) return std::nullopt;
  for (;;) {
    if (cancel.load(std::memory_order_relaxed) != 0) return std::nullopt;
    auto n = file->read(buf.get(), kReadSize);
    if (!n) return std::nullopt;
    if (*n == 0) break;
    if (!hasher->update(std::span(buf.get(), *n))) return std::nullopt;
  }
  auto digest = hasher->finish();
  if (!digest) return std::nullopt;
  return hex(*digest);
}

std::optional<uint32_t> hard_link_count(std::string_view path) {
  auto info = sys::file_info(path, true);
  if (!info) return std::nullopt;
  return info->links;
}

std::string short_name(std::string_view path) {
  if (!sys::file_info(path, true)) return {};
  auto slash = path.find_last_of('\\');
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::optional<uint64_t> size_on_disk(std::string_view path) {
  auto size = sys::compressed_file_size(path);
  if (!size) return std::nullopt;
  uint64_t cluster = kDefaultCluster;
  if (auto root = cluster_root(path)) {
    auto c = sys::cluster_size(*root);
    if (c && *c > 0) cluster = *c;
  }
  return (*size + cluster - 1) / cluster * cluster;
}

std::vector<std::string> stream_names(std::string_view path) {
  auto names = sys::list_streams(path);
  if (!names) return {};
  return std::move(*names);
}

std::optional<std::string> zone_value(std::string_view text, std::string_view key) {
  for (std::string_view line : sys::split(text, '\n')) {
    if (line.ends_with('\r')) line.remove_suffix(1);
    size_t eq = line.find('=');
    if (eq != std::string_view::npos) {
      auto name = core::trim_white(line.substr(0, eq));
      if (name.size() == key.size() && core::equals_ignore_ascii_case(name, key))
        return std::string(core::trim_white(line.substr(eq + 1)));
    }
  }
  return std::nullopt;
}

std::string url_host(std::string_view url) {
  size_t scheme = url.find("://");
  std::string_view rest = scheme == std::string_view::npos ? url : url.substr(scheme + 3);
  rest = rest.substr(0, rest.find_first_of("/?#"));
  // A user name and password in front of the host are never shown.
  if (size_t at = rest.rfind('@'); at != std::string_view::npos) rest.remove_prefix(at + 1);
  return std::string(rest);
}

std::string download_zone(std::string_view path) {
  auto text = zone_record(path);
  if (!text) return {};
  if (auto url = zone_value(*text, "HostUrl")) {
    std::string host = url_host(*url);
    if (!host.empty() && host != "about:internet") return host;
  }
  if (auto url = zone_value(*text, "ReferrerUrl")) {
    std::string host = url_host(*url);
    if (!host.empty()) return host;
  }
  auto id = zone_value(*text, "ZoneId");
  if (!id) return {};
  auto n = parse_zone_id(*id);
  if (!n) return {};
  switch (*n) {
    case 0: return std::string(i18n::tr("This computer"));
    case 1: return std::string(i18n::tr("Local network"));
    case 2: return std::string(i18n::tr("Trusted site"));
    case 3: return std::string(i18n::tr("Internet"));
    case 4: return std::string(i18n::tr("Restricted site"));
    default: return {};
  }
}

}  // namespace orv::shell
