#include "vfs/seven_z.h"

#include <lzma.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <new>
#include <optional>
#include <span>
#include <stdexcept>
#include <system_error>
#include <thread>

#include "sys/expected.h"
#include "sys/openssl.h"
#include "sys/process.h"
#include "sys/utf16.h"
#include "vfs/listing.h"
#include "vfs/lzma2_fast.h"

namespace orv::vfs::sevenz {
namespace {

constexpr uint8_t kSignature[6] = {'7', 'z', 0xBC, 0xAF, 0x27, 0x1C};
enum : uint8_t {
  kEnd = 0x00, kHeader = 0x01, kArchiveProperties = 0x02, kAdditionalStreamsInfo = 0x03,
  kMainStreamsInfo = 0x04, kFilesInfo = 0x05, kPackInfo = 0x06, kUnpackInfo = 0x07,
  kSubStreamsInfo = 0x08, kSize = 0x09, kCRC = 0x0A, kFolder = 0x0B, kCodersUnpackSize = 0x0C,
  kNumUnpackStream = 0x0D, kEmptyStream = 0x0E, kEmptyFile = 0x0F, kName = 0x11, kMTime = 0x14,
  kWinAttributes = 0x15, kEncodedHeader = 0x17,
};
constexpr int kCyclesPower = 19;
constexpr int kMaxCyclesPower = 24;
constexpr size_t kChunk = 64 * 1024;
constexpr int64_t kEpochDiffMs = 11'644'473'600'000;
constexpr uint64_t kMaxHeader = 256ull << 20;

const std::vector<uint8_t> kIdCopy{0x00}, kIdLzma{0x03, 0x01, 0x01}, kIdLzma2{0x21},
    kIdBcj{0x03, 0x03, 0x01, 0x03}, kIdBcj2{0x03, 0x03, 0x01, 0x1B}, kIdAes{0x06, 0xF1, 0x07, 0x01};

uint32_t crc32_of(const void* p, size_t n, uint32_t crc = 0) {
  return lzma_crc32(static_cast<const uint8_t*>(p), n, crc);
}

// ---- AES-256 with the key 7z derives from the password ----------------------

std::array<uint8_t, 32> derive_key(const std::string& password, std::span<const uint8_t> salt, int cycles) {
  auto units = sys::utf16le_bytes(sys::utf8_to_utf16(password));
  std::array<uint8_t, 32> key{};
  if (cycles == 0x3F) {
    size_t pos = 0;
    for (uint8_t b : salt) if (pos < key.size()) key[pos++] = b;
    for (uint8_t b : units) if (pos < key.size()) key[pos++] = b;
    return key;
  }
  std::vector<uint8_t> round(salt.begin(), salt.end());
  round.insert(round.end(), units.begin(), units.end());
  size_t counter_at = round.size();
  round.resize(round.size() + 8, 0);
  std::unique_ptr<EVP_MD_CTX, void (*)(EVP_MD_CTX*)> md(EVP_MD_CTX_new(), EVP_MD_CTX_free);
  EVP_DigestInit_ex(md.get(), EVP_sha256(), nullptr);
  for (uint64_t i = 0; i < (uint64_t{1} << cycles); ++i) {
    for (int k = 0; k < 8; ++k) round[counter_at + k] = static_cast<uint8_t>(i >> (8 * k));
    EVP_DigestUpdate(md.get(), round.data(), round.size());
  }
  unsigned len = 0;
  EVP_DigestFinal_ex(md.get(), key.data(), &len);
  return key;
}

class Aes {
 public:
  Aes(const std::array<uint8_t, 32>& key, const std::array<uint8_t, 16>& iv, bool encrypt)
      : ctx_(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free) {
    EVP_CipherInit_ex(ctx_.get(), EVP_aes_256_cbc(), nullptr, key.data(), iv.data(), encrypt ? 1 : 0);
    EVP_CIPHER_CTX_set_padding(ctx_.get(), 0);
  }
  // n is a multiple of 16; in and out may be the same.
  void run(uint8_t* data, size_t n) {
    int out = 0;
    EVP_CipherUpdate(ctx_.get(), data, &out, data, static_cast<int>(n));
  }

 private:
  std::unique_ptr<EVP_CIPHER_CTX, void (*)(EVP_CIPHER_CTX*)> ctx_;
};

// ---- Numbers and bytes of the header ----------------------------------------

struct Out {
  std::vector<uint8_t> b;
  void byte(uint8_t v) { b.push_back(v); }
  void number(uint64_t v) {
    uint8_t first = 0, mask = 0x80;
    int i = 0;
    for (; i < 8; ++i) {
      if (v < (uint64_t{1} << (7 * (i + 1)))) {
        first |= static_cast<uint8_t>(v >> (8 * i));
        break;
      }
      first |= mask;
      mask >>= 1;
    }
    byte(first);
    for (; i > 0; --i) {
      byte(static_cast<uint8_t>(v));
      v >>= 8;
    }
  }
  void u32(uint32_t v) { for (int k = 0; k < 4; ++k) byte(static_cast<uint8_t>(v >> (8 * k))); }
  void u64(uint64_t v) { for (int k = 0; k < 8; ++k) byte(static_cast<uint8_t>(v >> (8 * k))); }
  void bytes(std::span<const uint8_t> s) { b.insert(b.end(), s.begin(), s.end()); }
  void bits(const std::vector<bool>& v) {
    uint8_t cur = 0, mask = 0x80;
    for (bool x : v) {
      if (x) cur |= mask;
      mask >>= 1;
      if (!mask) { byte(cur); cur = 0; mask = 0x80; }
    }
    if (mask != 0x80) byte(cur);
  }
};

struct In {
  std::span<const uint8_t> d;
  size_t pos = 0;
  bool ok = true;
  uint8_t byte() {
    if (pos >= d.size()) { ok = false; return 0; }
    return d[pos++];
  }
  uint64_t number() {
    uint8_t first = byte(), mask = 0x80;
    uint64_t v = 0;
    for (int i = 0; i < 8; ++i) {
      if (!(first & mask)) return v | (static_cast<uint64_t>(first & (mask - 1)) << (8 * i));
      v |= static_cast<uint64_t>(byte()) << (8 * i);
      mask >>= 1;
    }
    return v;
  }
  uint32_t u32() { uint32_t v = 0; for (int k = 0; k < 4; ++k) v |= static_cast<uint32_t>(byte()) << (8 * k); return v; }
  uint64_t u64() { uint64_t v = 0; for (int k = 0; k < 8; ++k) v |= static_cast<uint64_t>(byte()) << (8 * k); return v; }
  std::span<const uint8_t> take(uint64_t n) {
    if (n > d.size() - pos) { ok = false; pos = d.size(); return {}; }
    auto s = d.subspan(pos, n);
    pos += n;
    return s;
  }
  std::vector<bool> bits(size_t n) {
    std::vector<bool> v(n);
    uint8_t cur = 0, mask = 0;
    for (size_t i = 0; i < n; ++i) {
      if (!mask) { cur = byte(); mask = 0x80; }
      v[i] = cur & mask;
      mask >>= 1;
    }
    return v;
  }
  // An "all defined" byte, or a bit vector.
  std::vector<bool> defined(size_t n) {
    if (byte()) return std::vector<bool>(n, true);
    return bits(n);
  }
};

// ---- Streams info ------------------------------------------------------------

struct Coder {
  std::vector<uint8_t> id;
  uint64_t num_in = 1, num_out = 1;
  std::vector<uint8_t> props;
};

struct Folder {
  std::vector<Coder> coders;
  std::vector<std::pair<uint64_t, uint64_t>> bind_pairs;  // in index, out index
  std::vector<uint64_t> packed;                          // in indices fed by pack streams
  std::vector<uint64_t> unpack_sizes;                    // per out stream
  std::optional<uint32_t> crc;
  uint64_t substreams = 1;
  std::vector<uint64_t> sub_sizes;
  std::vector<std::optional<uint32_t>> sub_crcs;

  uint64_t total_out() const { uint64_t n = 0; for (auto& c : coders) n += c.num_out; return n; }
  uint64_t total_in() const { uint64_t n = 0; for (auto& c : coders) n += c.num_in; return n; }
  // The out stream that no bind pair takes: the folder's data.
  std::optional<uint64_t> main_out() const {
    for (uint64_t o = 0; o < total_out(); ++o)
      if (std::none_of(bind_pairs.begin(), bind_pairs.end(), [&](auto& bp) { return bp.second == o; })) return o;
    return std::nullopt;
  }
  uint64_t unpack_size() const {
    auto o = main_out();
    return o && *o < unpack_sizes.size() ? unpack_sizes[*o] : 0;
  }
  bool encrypted() const {
    return std::any_of(coders.begin(), coders.end(), [](const Coder& c) { return c.id == kIdAes; });
  }
};

struct StreamsInfo {
  uint64_t pack_pos = 0;
  std::vector<uint64_t> pack_sizes;
  std::vector<Folder> folders;
};

using Fail = std::unexpected<std::string>;
const std::string kDamaged = "the archive's header is damaged";

sys::Expected<void, std::string> read_folder(In& in, Folder& f) {
  uint64_t n = in.number();
  if (n == 0 || n > 64) return Fail(kDamaged);
  for (uint64_t i = 0; i < n; ++i) {
    Coder c;
    uint8_t flags = in.byte();
    auto id = in.take(flags & 0x0F);
    c.id.assign(id.begin(), id.end());
    if (flags & 0x10) {
      c.num_in = in.number();
      c.num_out = in.number();
      if (c.num_in > 64 || c.num_out > 64) return Fail(kDamaged);
    }
    if (flags & 0x20) {
      auto p = in.take(in.number());
      c.props.assign(p.begin(), p.end());
    }
    f.coders.push_back(std::move(c));
  }
  // Every out stream but the block's data feeds an in stream through a bind
  // pair; the in streams that none feeds are read from packed streams.
  // (Written without `ins < out - 1` and `ins - (out - 1)`: g++ 12.2 at -O2
  // took the two for ins == out - 1 on the path where out == 1 and dropped
  // the packed stream of every one-coder block.)
  uint64_t out = f.total_out(), ins = f.total_in();
  if (out == 0 || out > ins + 1) return Fail(kDamaged);
  for (uint64_t i = 1; i < out; ++i) {
    uint64_t a = in.number();
    uint64_t b = in.number();
    f.bind_pairs.push_back({a, b});
  }
  uint64_t packed = ins - f.bind_pairs.size();
  if (packed == 1) {
    for (uint64_t i = 0; i < ins; ++i)
      if (std::none_of(f.bind_pairs.begin(), f.bind_pairs.end(), [&](auto& bp) { return bp.first == i; }))
        f.packed.push_back(i);
  } else {
    for (uint64_t i = 0; i < packed; ++i) f.packed.push_back(in.number());
  }
  if (!in.ok) return Fail(kDamaged);
  return {};
}

std::vector<std::optional<uint32_t>> read_digests(In& in, size_t n) {
  auto def = in.defined(n);
  std::vector<std::optional<uint32_t>> out(n);
  for (size_t i = 0; i < n && in.ok; ++i)
    if (def[i]) out[i] = in.u32();
  return out;
}

// Every count is bounded by what the rest of the header can hold (each
// entry it counts takes at least one byte there), and reading stops at the
// first number that runs past the end: a small hostile header can't ask for
// much memory or time.
sys::Expected<void, std::string> read_streams_info(In& in, StreamsInfo& s) {
  auto left = [&in] { return static_cast<uint64_t>(in.d.size() - in.pos); };
  for (;;) {
    uint64_t id = in.number();
    if (!in.ok) return Fail(kDamaged);
    if (id == kEnd) return {};
    if (id == kPackInfo) {
      s.pack_pos = in.number();
      uint64_t n = in.number();
      if (!in.ok || n > left()) return Fail(kDamaged);
      for (;;) {
        uint64_t t = in.number();
        if (!in.ok) return Fail(kDamaged);
        if (t == kEnd) break;
        if (t == kSize) {
          for (uint64_t i = 0; i < n && in.ok; ++i) s.pack_sizes.push_back(in.number());
        } else if (t == kCRC) {
          read_digests(in, n);
        } else {
          return Fail(kDamaged);
        }
        if (!in.ok) return Fail(kDamaged);
      }
    } else if (id == kUnpackInfo) {
      if (in.number() != kFolder) return Fail(kDamaged);
      uint64_t n = in.number();
      if (!in.ok || n > left() / 2 || in.byte() != 0) return Fail(kDamaged);
      s.folders.resize(n);
      for (auto& f : s.folders)
        if (auto r = read_folder(in, f); !r) return r;
      if (in.number() != kCodersUnpackSize) return Fail(kDamaged);
      for (auto& f : s.folders) {
        uint64_t outs = f.total_out();
        if (outs > left()) return Fail(kDamaged);
        for (uint64_t i = 0; i < outs && in.ok; ++i) f.unpack_sizes.push_back(in.number());
        if (!in.ok) return Fail(kDamaged);
      }
      for (;;) {
        uint64_t t = in.number();
        if (!in.ok) return Fail(kDamaged);
        if (t == kEnd) break;
        if (t != kCRC) return Fail(kDamaged);
        auto d = read_digests(in, s.folders.size());
        if (!in.ok) return Fail(kDamaged);
        for (size_t i = 0; i < d.size(); ++i) s.folders[i].crc = d[i];
      }
    } else if (id == kSubStreamsInfo) {
      uint64_t t = in.number();
      if (t == kNumUnpackStream) {
        // Each sub-stream is a file, which the files' records further on
        // name with at least a byte: all of them together fit in what's left.
        uint64_t total = 0;
        for (auto& f : s.folders) {
          f.substreams = in.number();
          if (!in.ok || f.substreams > left() - std::min(total, left())) return Fail(kDamaged);
          total += f.substreams;
        }
        t = in.number();
      }
      if (!in.ok) return Fail(kDamaged);
      for (auto& f : s.folders) {
        uint64_t sum = 0;
        if (t == kSize) {
          if (f.substreams > 0 && f.substreams - 1 > left()) return Fail(kDamaged);
          for (uint64_t i = 1; i < f.substreams; ++i) {
            uint64_t size = in.number();
            if (!in.ok || size > f.unpack_size() - sum) return Fail(kDamaged);
            f.sub_sizes.push_back(size);
            sum += size;
          }
        }
        if (f.substreams > 0) {
          if (sum > f.unpack_size()) return Fail(kDamaged);
          f.sub_sizes.push_back(f.unpack_size() - sum);
        }
      }
      if (t == kSize) t = in.number();
      for (auto& f : s.folders) f.sub_crcs.assign(f.substreams, std::nullopt);
      while (t != kEnd) {
        if (!in.ok || t != kCRC) return Fail(kDamaged);
        size_t unknown = 0;
        for (auto& f : s.folders) unknown += (f.substreams == 1 && f.crc) ? 0 : f.substreams;
        if (unknown / 8 > left()) return Fail(kDamaged);
        auto d = read_digests(in, unknown);
        if (!in.ok) return Fail(kDamaged);
        size_t k = 0;
        for (auto& f : s.folders) {
          if (f.substreams == 1 && f.crc) { f.sub_crcs[0] = f.crc; continue; }
          for (uint64_t i = 0; i < f.substreams; ++i) f.sub_crcs[i] = d[k++];
        }
        t = in.number();
      }
      if (!in.ok) return Fail(kDamaged);
    } else {
      return Fail(kDamaged);
    }
  }
}

// ---- Decoding ------------------------------------------------------------

struct Stage {
  virtual ~Stage() = default;
  virtual sys::Expected<size_t, std::string> read(uint8_t* buf, size_t n) = 0;  // 0 at the end
};

struct PackStage : Stage {
  sys::File& file;
  uint64_t pos, left;
  PackStage(sys::File& f, uint64_t p, uint64_t n) : file(f), pos(p), left(n) {}
  sys::Expected<size_t, std::string> read(uint8_t* buf, size_t n) override {
    if (!left) return 0;
    if (!file.seek(static_cast<int64_t>(pos), SEEK_SET)) return Fail("the archive can't be read");
    auto r = file.read(buf, std::min<uint64_t>(n, left));
    if (!r) return Fail(sys::io_error_text(r.error()));
    if (*r == 0) return Fail("the archive ends too early");
    pos += *r;
    left -= *r;
    return *r;
  }
};

struct AesStage : Stage {
  std::unique_ptr<Stage> up;
  Aes aes;
  uint64_t left;
  std::vector<uint8_t> buf = std::vector<uint8_t>(kChunk);
  size_t have = 0, given = 0;
  AesStage(std::unique_ptr<Stage> u, const std::array<uint8_t, 32>& key, const std::array<uint8_t, 16>& iv, uint64_t out)
      : up(std::move(u)), aes(key, iv, false), left(out) {}
  sys::Expected<size_t, std::string> read(uint8_t* out, size_t n) override {
    if (!left) return 0;
    if (given == have) {
      have = given = 0;
      while (have < buf.size() && (have == 0 || have % 16)) {
        auto r = up->read(buf.data() + have, buf.size() - have);
        if (!r) return Fail(r.error());
        if (*r == 0) break;
        have += *r;
      }
      have -= have % 16;
      if (!have) return Fail("the encrypted data ends too early");
      aes.run(buf.data(), have);
    }
    size_t k = static_cast<size_t>(std::min<uint64_t>({n, have - given, left}));
    std::copy_n(buf.data() + given, k, out);
    given += k;
    left -= k;
    return k;
  }
};

struct LimitStage : Stage {
  std::unique_ptr<Stage> up;
  uint64_t left;
  LimitStage(std::unique_ptr<Stage> u, uint64_t n) : up(std::move(u)), left(n) {}
  sys::Expected<size_t, std::string> read(uint8_t* out, size_t n) override {
    if (!left) return 0;
    auto r = up->read(out, static_cast<size_t>(std::min<uint64_t>(n, left)));
    if (r && *r == 0) return Fail("the data ends too early");
    if (r) left -= *r;
    return r;
  }
};

struct LzmaStage : Stage {
  std::unique_ptr<Stage> up;
  lzma_stream strm = LZMA_STREAM_INIT;
  uint64_t left;
  std::vector<uint8_t> in = std::vector<uint8_t>(kChunk);
  bool up_done = false, ok = false;
  LzmaStage(std::unique_ptr<Stage> u, lzma_filter* filters, uint64_t out) : up(std::move(u)), left(out) {
    ok = lzma_raw_decoder(&strm, filters) == LZMA_OK;
  }
  ~LzmaStage() override { lzma_end(&strm); }
  sys::Expected<size_t, std::string> read(uint8_t* out, size_t n) override {
    if (!ok) return Fail("unsupported compression settings");
    if (!left) return 0;
    strm.next_out = out;
    strm.avail_out = static_cast<size_t>(std::min<uint64_t>(n, left));
    while (strm.avail_out > 0) {
      if (strm.avail_in == 0 && !up_done) {
        auto r = up->read(in.data(), in.size());
        if (!r) return Fail(r.error());
        if (*r == 0) up_done = true;
        strm.next_in = in.data();
        strm.avail_in = *r;
      }
      size_t before = strm.avail_out;
      lzma_ret ret = lzma_code(&strm, up_done ? LZMA_FINISH : LZMA_RUN);
      if (ret == LZMA_STREAM_END) break;
      if (ret != LZMA_OK) return Fail("data error");
      if (up_done && strm.avail_in == 0 && strm.avail_out == before) return Fail("the data ends too early");
    }
    size_t got = static_cast<size_t>(std::min<uint64_t>(n, left)) - strm.avail_out;
    if (got == 0) return Fail("the data ends too early");
    left -= got;
    return got;
  }
};

// The x86 filter that splits calls and jumps into streams of their own: the
// main stream, the call targets, the jump targets (both big-endian, absolute)
// and a range coder's stream that tells which candidates were converted.
struct Bcj2Stage : Stage {
  std::array<std::unique_ptr<Stage>, 4> in;
  struct Buffer {
    std::vector<uint8_t> bytes = std::vector<uint8_t>(kChunk);
    size_t pos = 0, len = 0;
  };
  std::array<Buffer, 4> bufs;
  uint64_t left;
  uint32_t range = 0xFFFFFFFF, code = 0, out_pos = 0;
  std::array<uint16_t, 258> probs;
  bool started = false;
  uint8_t prev = 0;
  std::array<uint8_t, 4> pending{};
  int pending_at = 4;
  std::string failure;

  Bcj2Stage(std::array<std::unique_ptr<Stage>, 4> streams, uint64_t out) : in(std::move(streams)), left(out) {
    probs.fill(1024);
  }
  bool next(int s, uint8_t& b) {
    Buffer& buf = bufs[s];
    if (buf.pos == buf.len) {
      auto r = in[s]->read(buf.bytes.data(), buf.bytes.size());
      if (!r || *r == 0) {
        failure = r ? "the data ends too early" : r.error();
        return false;
      }
      buf.pos = 0;
      buf.len = *r;
    }
    b = buf.bytes[buf.pos++];
    return true;
  }
  bool bit(uint16_t& p, bool& one) {
    uint32_t bound = (range >> 11) * p;
    if (code < bound) {
      range = bound;
      p = static_cast<uint16_t>(p + ((2048 - p) >> 5));
      one = false;
    } else {
      range -= bound;
      code -= bound;
      p = static_cast<uint16_t>(p - (p >> 5));
      one = true;
    }
    if (range < (1u << 24)) {
      uint8_t b = 0;
      if (!next(3, b)) return false;
      range <<= 8;
      code = code << 8 | b;
    }
    return true;
  }
  sys::Expected<size_t, std::string> read(uint8_t* out, size_t n) override {
    if (!failure.empty()) return Fail(failure);
    size_t k = 0;
    while (k < n && left > 0) {
      if (pending_at < 4) {
        out[k++] = pending[pending_at++];
        ++out_pos;
        --left;
        continue;
      }
      uint8_t b = 0;
      if (!next(0, b)) return Fail(failure);
      out[k++] = b;
      ++out_pos;
      --left;
      bool candidate = (b & 0xFE) == 0xE8 || (prev == 0x0F && (b & 0xF0) == 0x80);
      if (!candidate || left == 0) {
        prev = b;
        continue;
      }
      if (!started) {
        for (int i = 0; i < 5; ++i) {
          uint8_t c = 0;
          if (!next(3, c)) return Fail(failure);
          code = code << 8 | c;
        }
        started = true;
      }
      bool converted = false;
      if (!bit(probs[b == 0xE8 ? prev : b == 0xE9 ? 256 : 257], converted)) return Fail(failure);
      if (!converted) {
        prev = b;
        continue;
      }
      uint32_t target = 0;
      for (int i = 0; i < 4; ++i) {
        uint8_t c = 0;
        if (!next(b == 0xE8 ? 1 : 2, c)) return Fail(failure);
        target = target << 8 | c;
      }
      uint32_t dest = target - (out_pos + 4);
      for (int i = 0; i < 4; ++i) pending[i] = static_cast<uint8_t>(dest >> (8 * i));
      pending_at = 0;
      prev = static_cast<uint8_t>(dest >> 24);
    }
    return k;
  }
};

struct Chain {
  std::unique_ptr<Stage> stage;
  bool encrypted = false;
};

// Builds the decoding stages of one block from its coders, bind pairs and packed streams.
class FolderDecoder {
 public:
  FolderDecoder(sys::File& file, const Folder& f, uint64_t first_pack_offset, std::span<const uint64_t> pack_sizes,
                const std::string& password)
      : file_(file), f_(f), pack_offset_(first_pack_offset), pack_sizes_(pack_sizes), password_(password) {
    uint64_t in = 0;
    for (const auto& c : f.coders) {
      first_in_.push_back(in);
      in += c.num_in;
    }
  }
  bool encrypted() const { return encrypted_; }

  // The stages that give the data of coder `c`'s out stream.
  sys::Expected<std::unique_ptr<Stage>, std::string> out_of(uint64_t c, size_t depth) {
    if (c >= f_.coders.size() || depth > f_.coders.size()) return Fail(kDamaged);
    const Coder& coder = f_.coders[c];
    uint64_t out_size = f_.unpack_sizes[c];
    if (coder.id == kIdBcj2) {
      std::array<std::unique_ptr<Stage>, 4> streams;
      for (uint64_t i = 0; i < 4; ++i) {
        auto s = into(first_in_[c] + i, depth);
        if (!s) return s;
        streams[i] = std::move(*s);
      }
      return std::make_unique<Bcj2Stage>(std::move(streams), out_size);
    }
    if (coder.id == kIdBcj) {
      // The x86 filter runs inside the decoder of the LZMA data under it.
      auto bp = bound_to(first_in_[c]);
      if (!bp || *bp >= f_.coders.size() ||
          (f_.coders[*bp].id != kIdLzma && f_.coders[*bp].id != kIdLzma2))
        return Fail("it uses a kind of compression Orvanel can't read (x86 filter)");
      auto s = into(first_in_[*bp], depth);
      if (!s) return s;
      return lzma_stage(std::move(*s), f_.coders[*bp], f_.unpack_sizes[*bp], true, out_size);
    }
    auto s = into(first_in_[c], depth);
    if (!s) return s;
    if (coder.id == kIdCopy) return std::make_unique<LimitStage>(std::move(*s), out_size);
    if (coder.id == kIdLzma || coder.id == kIdLzma2) return lzma_stage(std::move(*s), coder, out_size, false, out_size);
    if (coder.id == kIdAes) return aes_stage(std::move(*s), coder, out_size);
    return Fail("it uses a kind of compression Orvanel can't read (method " +
                std::to_string(coder.id.size() ? coder.id[0] : 0) + ")");
  }

 private:
  // The coder whose out stream feeds in stream `in`, if one does.
  std::optional<uint64_t> bound_to(uint64_t in) const {
    for (const auto& [i, o] : f_.bind_pairs)
      if (i == in) return o;
    return std::nullopt;
  }

  sys::Expected<std::unique_ptr<Stage>, std::string> into(uint64_t in, size_t depth) {
    if (auto o = bound_to(in)) return out_of(*o, depth + 1);
    uint64_t offset = pack_offset_;
    for (size_t k = 0; k < f_.packed.size() && k < pack_sizes_.size(); ++k) {
      if (f_.packed[k] == in) return std::make_unique<PackStage>(file_, offset, pack_sizes_[k]);
      offset += pack_sizes_[k];
    }
    return Fail(kDamaged);
  }

  sys::Expected<std::unique_ptr<Stage>, std::string> aes_stage(std::unique_ptr<Stage> up, const Coder& c,
                                                               uint64_t out_size) {
    encrypted_ = true;
    if (password_.empty()) return Fail("a password is required");
    if (c.props.empty()) return Fail(kDamaged);
    uint8_t b0 = c.props[0];
    size_t salt_size = 0, iv_size = 0;
    if (b0 & 0xC0) {
      if (c.props.size() < 2) return Fail(kDamaged);
      salt_size = ((b0 >> 7) & 1) + (c.props[1] >> 4);
      iv_size = ((b0 >> 6) & 1) + (c.props[1] & 0x0F);
      if (c.props.size() != 2 + salt_size + iv_size) return Fail(kDamaged);
    }
    std::array<uint8_t, 16> iv{};
    std::span<const uint8_t> salt;
    if (salt_size + iv_size > 0) {
      salt = std::span<const uint8_t>(c.props).subspan(2, salt_size);
      std::copy_n(c.props.begin() + 2 + static_cast<std::ptrdiff_t>(salt_size), iv_size, iv.begin());
    }
    // More rounds than any writer uses would keep the thread busy for ages.
    int cycles = b0 & 0x3F;
    if (cycles > kMaxCyclesPower && cycles != 0x3F)
      return Fail("it uses a kind of compression Orvanel can't read (key derivation too long)");
    // The streams of one block share their key: it is derived once.
    std::vector<uint8_t> salt_bytes(salt.begin(), salt.end());
    auto known = std::find_if(keys_.begin(), keys_.end(),
                              [&](const DerivedKey& k) { return k.cycles == cycles && k.salt == salt_bytes; });
    if (known == keys_.end())
      known = keys_.insert(keys_.end(), DerivedKey{cycles, salt_bytes, derive_key(password_, salt, cycles)});
    return std::make_unique<AesStage>(std::move(up), known->key, iv, out_size);
  }

  static sys::Expected<std::unique_ptr<Stage>, std::string> lzma_stage(std::unique_ptr<Stage> up, const Coder& c,
                                                                       uint64_t lzma_size, bool x86,
                                                                       uint64_t out_size) {
    lzma_filter filters[3];
    size_t nf = 0;
    if (x86) filters[nf++] = {LZMA_FILTER_X86, nullptr};
    lzma_filter main{c.id == kIdLzma ? LZMA_FILTER_LZMA1 : LZMA_FILTER_LZMA2, nullptr};
    if (lzma_properties_decode(&main, nullptr, c.props.data(), c.props.size()) != LZMA_OK)
      return Fail("it uses a kind of compression Orvanel can't read (LZMA settings)");
    if (c.id == kIdLzma) {
      // 7z's LZMA streams have no end mark: the decoder is told their size.
      auto* opt = static_cast<lzma_options_lzma*>(main.options);
      main.id = LZMA_FILTER_LZMA1EXT;
      opt->ext_flags = 0;
      opt->ext_size_low = static_cast<uint32_t>(lzma_size);
      opt->ext_size_high = static_cast<uint32_t>(lzma_size >> 32);
    }
    filters[nf++] = main;
    filters[nf] = {LZMA_VLI_UNKNOWN, nullptr};
    // A dictionary beyond what any writer uses is refused rather than allocated.
    bool too_big = lzma_raw_decoder_memusage(filters) > (uint64_t{1} << 31);
    std::unique_ptr<Stage> stage;
    if (!too_big) stage = std::make_unique<LzmaStage>(std::move(up), filters, out_size);
    free(main.options);
    if (too_big) return Fail("it uses a kind of compression Orvanel can't read (dictionary too large)");
    return stage;
  }

  sys::File& file_;
  const Folder& f_;
  uint64_t pack_offset_;
  std::span<const uint64_t> pack_sizes_;
  const std::string& password_;
  std::vector<uint64_t> first_in_;
  bool encrypted_ = false;
  struct DerivedKey {
    int cycles;
    std::vector<uint8_t> salt;
    std::array<uint8_t, 32> key;
  };
  std::vector<DerivedKey> keys_;
};

sys::Expected<Chain, std::string> open_folder(sys::File& file, const StreamsInfo& s, size_t folder_index,
                                              const std::string& password) {
  const Folder& f = s.folders[folder_index];
  for (const auto& c : f.coders)
    if (c.num_out != 1 || c.num_in != (c.id == kIdBcj2 ? 4u : 1u))
      return Fail("it uses a kind of compression Orvanel can't read (several streams per coder)");
  if (f.unpack_sizes.size() != f.coders.size()) return Fail(kDamaged);
  uint64_t pack_index = 0;
  for (size_t i = 0; i < folder_index; ++i) pack_index += s.folders[i].packed.size();
  if (pack_index + f.packed.size() > s.pack_sizes.size()) return Fail(kDamaged);
  uint64_t offset = 32 + s.pack_pos;
  for (uint64_t i = 0; i < pack_index; ++i) offset += s.pack_sizes[i];
  auto main = f.main_out();
  if (!main) return Fail(kDamaged);

  FolderDecoder decoder(file, f, offset, std::span<const uint64_t>(s.pack_sizes).subspan(pack_index, f.packed.size()),
                        password);
  auto stage = decoder.out_of(*main, 0);
  // A wrong password shows as damaged data further on; without one nothing can be read.
  if (!stage) return Fail(stage.error());
  return Chain{std::move(*stage), decoder.encrypted()};
}

// The whole data of a small folder (an encoded header).
sys::Expected<std::vector<uint8_t>, std::string> decode_all(sys::File& file, const StreamsInfo& s,
                                                            const std::string& password) {
  if (s.folders.empty() || s.folders[0].unpack_size() > kMaxHeader) return Fail(kDamaged);
  auto chain = open_folder(file, s, 0, password);
  if (!chain) return Fail(chain.error());
  std::vector<uint8_t> out(s.folders[0].unpack_size());
  size_t got = 0;
  while (got < out.size()) {
    auto r = chain->stage->read(out.data() + got, out.size() - got);
    if (!r || *r == 0) return Fail(chain->encrypted ? "wrong password" : kDamaged);
    got += *r;
  }
  if (s.folders[0].crc && *s.folders[0].crc != crc32_of(out.data(), out.size()))
    return Fail(chain->encrypted ? "wrong password" : kDamaged);
  return out;
}

struct Archive {
  StreamsInfo streams;
  std::vector<FileEntry> files;
};

sys::Expected<void, std::string> read_files_info(In& in, std::vector<FileEntry>& files) {
  uint64_t n = in.number();
  if (n > in.d.size()) return Fail(kDamaged);  // every file takes at least a byte of the header
  files.resize(n);
  std::vector<bool> empty_stream(n, false), empty_file;
  std::vector<std::optional<uint32_t>> attrs(n);
  for (;;) {
    uint64_t type = in.number();
    if (!in.ok) return Fail(kDamaged);
    if (type == kEnd) break;
    uint64_t size = in.number();
    auto body = in.take(size);
    if (!in.ok) return Fail(kDamaged);
    In p{body};
    switch (type) {
      case kEmptyStream: empty_stream = p.bits(n); break;
      case kEmptyFile:
        empty_file = p.bits(static_cast<size_t>(std::count(empty_stream.begin(), empty_stream.end(), true)));
        break;
      case kName: {
        if (p.byte() != 0) return Fail(kDamaged);
        for (auto& f : files) {
          std::u16string name;
          for (;;) {
            uint16_t low = p.byte();  // little-endian: the low byte comes first
            uint16_t high = p.byte();
            uint16_t u = static_cast<uint16_t>(low | (high << 8));
            if (!p.ok) return Fail(kDamaged);
            if (!u) break;
            name.push_back(static_cast<char16_t>(u));
          }
          f.name = sys::utf16_to_utf8_lossy(name);
        }
        break;
      }
      case kMTime: {
        auto def = p.defined(n);
        if (p.byte() != 0) return Fail(kDamaged);
        for (size_t i = 0; i < n && p.ok; ++i)
          if (def[i]) {
            uint64_t ft = p.u64();
            files[i].modified = ft ? static_cast<int64_t>(ft / 10000) - kEpochDiffMs : 0;
          }
        break;
      }
      case kWinAttributes: {
        auto def = p.defined(n);
        if (p.byte() != 0) return Fail(kDamaged);
        for (size_t i = 0; i < n && p.ok; ++i)
          if (def[i]) attrs[i] = p.u32();
        break;
      }
      default: break;
    }
  }
  size_t e = 0;
  for (size_t i = 0; i < n; ++i) {
    files[i].has_stream = !empty_stream[i];
    bool is_empty_file = false;
    if (empty_stream[i]) {
      is_empty_file = e < empty_file.size() && empty_file[e];
      ++e;
    }
    files[i].is_dir = attrs[i] ? (*attrs[i] & 0x10) != 0 : (empty_stream[i] && !is_empty_file);
    if (attrs[i]) files[i].attributes = *attrs[i];
  }
  return {};
}

sys::Expected<Archive, std::string> parse_archive(sys::File& file, const std::string& password) {
  uint8_t sig[32];
  if (!file.seek(0, SEEK_SET)) return Fail("the archive can't be read");
  auto r = file.read(sig, sizeof sig);
  if (!r || *r != sizeof sig || !std::equal(sig, sig + 6, kSignature)) return Fail("not a 7z archive");
  In h{std::span<const uint8_t>(sig + 12, 20)};
  uint64_t next_off = h.u64(), next_size = h.u64();
  uint32_t next_crc = h.u32();
  if (crc32_of(sig + 12, 20) != (sig[8] | sig[9] << 8 | sig[10] << 16 | static_cast<uint32_t>(sig[11]) << 24))
    return Fail(kDamaged);
  if (next_size > kMaxHeader) return Fail(kDamaged);
  std::vector<uint8_t> header(next_size);
  if (!file.seek(static_cast<int64_t>(32 + next_off), SEEK_SET)) return Fail(kDamaged);
  size_t got = 0;
  while (got < header.size()) {
    auto n = file.read(header.data() + got, header.size() - got);
    if (!n || *n == 0) return Fail(kDamaged);
    got += *n;
  }
  if (crc32_of(header.data(), header.size()) != next_crc) return Fail(kDamaged);

  Archive a;
  for (int depth = 0; depth < 4; ++depth) {
    In in{header};
    uint64_t id = in.number();
    if (id == kEncodedHeader) {
      StreamsInfo s;
      if (auto e = read_streams_info(in, s); !e) return Fail(e.error());
      auto decoded = decode_all(file, s, password);
      if (!decoded) return Fail(decoded.error());
      header = std::move(*decoded);
      continue;
    }
    if (id != kHeader) return Fail(kDamaged);
    for (;;) {
      uint64_t t = in.number();
      if (!in.ok) return Fail(kDamaged);
      if (t == kEnd) return a;
      if (t == kArchiveProperties) {
        for (;;) {
          uint64_t p = in.number();
          if (p == 0 || !in.ok) break;
          in.take(in.number());
        }
      } else if (t == kMainStreamsInfo) {
        if (auto e = read_streams_info(in, a.streams); !e) return Fail(e.error());
        // Without sub-stream records each block holds one file.
        for (auto& f : a.streams.folders) {
          if (f.sub_sizes.empty() && f.substreams == 1) {
            f.sub_sizes = {f.unpack_size()};
            f.sub_crcs = {f.crc};
          }
          if (f.sub_sizes.size() != f.substreams) return Fail(kDamaged);
          f.sub_crcs.resize(f.substreams);
        }
      } else if (t == kFilesInfo) {
        if (auto e = read_files_info(in, a.files); !e) return Fail(e.error());
      } else {
        return Fail(kDamaged);  // additional streams are not written by any current program
      }
    }
  }
  return Fail(kDamaged);
}

// Counts in a damaged or hostile header can ask for more memory than there is.
sys::Expected<Archive, std::string> open_archive(sys::File& file, const std::string& password) {
  try {
    return parse_archive(file, password);
  } catch (const std::bad_alloc&) {
    return Fail(kDamaged);
  } catch (const std::length_error&) {
    return Fail(kDamaged);
  }
}

// ---- Writing ---------------------------------------------------------------

// A folder of one coder (the method), or two: the method, then AES over it.
void write_folder(Out& o, const std::vector<uint8_t>& method_id, const std::vector<uint8_t>& method_props,
                  const std::vector<uint8_t>* aes_props) {
  o.number(aes_props ? 2 : 1);
  o.byte(static_cast<uint8_t>(method_id.size() | (method_props.empty() ? 0 : 0x20)));
  o.bytes(method_id);
  if (!method_props.empty()) {
    o.number(method_props.size());
    o.bytes(method_props);
  }
  if (!aes_props) return;
  o.byte(static_cast<uint8_t>(kIdAes.size() | 0x20));
  o.bytes(kIdAes);
  o.number(aes_props->size());
  o.bytes(*aes_props);
  o.number(0);  // the method's in stream takes
  o.number(1);  // the cipher's out stream
}

void write_streams(Out& o, uint64_t pack_pos, uint64_t pack_size, const std::vector<uint8_t>& method_id,
                   const std::vector<uint8_t>& method_props, const std::vector<uint8_t>* aes_props,
                   uint64_t data_size, uint64_t method_size, std::optional<uint32_t> crc) {
  o.byte(kPackInfo);
  o.number(pack_pos);
  o.number(1);
  o.byte(kSize);
  o.number(pack_size);
  o.byte(kEnd);
  o.byte(kUnpackInfo);
  o.byte(kFolder);
  o.number(1);
  o.byte(0);
  write_folder(o, method_id, method_props, aes_props);
  o.byte(kCodersUnpackSize);
  o.number(data_size);
  if (aes_props) o.number(method_size);
  if (crc) {
    o.byte(kCRC);
    o.byte(1);
    o.u32(*crc);
  }
  o.byte(kEnd);
}

// Writes a packed stream into the file, through AES when there's a key.
class Sink {
 public:
  Sink(sys::File& out, const std::array<uint8_t, 32>* key, const std::array<uint8_t, 16>& iv) : out_(out) {
    if (key) aes_ = std::make_unique<Aes>(*key, iv, true);
  }
  sys::Expected<void, std::string> put(const uint8_t* data, size_t n) {
    method_size_ += n;
    if (!aes_) {
      if (auto w = out_.write_all(data, n); !w) return Fail(sys::io_error_text(w.error()));
      packed_ += n;
      return {};
    }
    pending_.insert(pending_.end(), data, data + n);
    size_t whole = pending_.size() - pending_.size() % 16;
    if (whole < kChunk) return {};
    aes_->run(pending_.data(), whole);
    if (auto w = out_.write_all(pending_.data(), whole); !w) return Fail(sys::io_error_text(w.error()));
    packed_ += whole;
    pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(whole));
    return {};
  }
  sys::Expected<void, std::string> finish() {
    if (pending_.empty()) return {};
    size_t pad = 16 - pending_.size() % 16;
    if (pad != 16) pending_.insert(pending_.end(), pad, 0);
    aes_->run(pending_.data(), pending_.size());
    if (auto w = out_.write_all(pending_.data(), pending_.size()); !w) return Fail(sys::io_error_text(w.error()));
    packed_ += pending_.size();
    pending_.clear();
    return {};
  }
  uint64_t method_size() const { return method_size_; }
  uint64_t packed() const { return packed_; }

 private:
  sys::File& out_;
  std::unique_ptr<Aes> aes_;
  std::vector<uint8_t> pending_;
  uint64_t method_size_ = 0, packed_ = 0;
};

// How a level compresses: stored, or LZMA2 with these settings in
// independent blocks of `block` bytes of input, on `threads` threads, with at
// most `in_flight` blocks handed out and not yet written. With a
// `small_block`, the first and the last of the input are cut finer, in blocks
// down to that size. With `reach_back`, a block's matches may reach that far
// into the block before (at most a dictionary). With `own`, blocks go
// through the encoder of Lzma2Fast (with opt's dictionary, nice_len and depth).
struct Method {
  bool copy = true;
  bool own = false;
  lzma_options_lzma opt{};
  size_t block = 0;
  size_t small_block = 0;
  size_t reach_back = 0;
  unsigned threads = 1;
  unsigned in_flight = 2;
};

constexpr uint64_t kMemoryBudget = 1ull << 30;  // for the encoders and their blocks together

Method method_for(int level) {
  Method m;
  if (level <= 0) return m;
  m.copy = false;
  if (level == 1) {
    // The fast level: a 256 KiB dictionary, through the encoder of
    // Lzma2Fast (liblzma's fast mode took a third more time, nearly all of it
    // in its hashing and range coder). (A 1 MiB dictionary packs text that
    // repeats itself far back much smaller, but took a fifth longer on other
    // text: its tables no longer stay in the caches; on source text it packs
    // no smaller. 128 KiB packs source text as small in 5% less time, but real
    // headers 2% larger.) Hash chains of 5 bytes walked 16 deep, a match of 12
    // bytes taken at once: on source text, 20 deep packs 0.7% smaller for 8%
    // more time, 28 deep 1.7% for 17%, 12 deep 0.9% larger for 6% less; chains
    // of 4 bytes (with the nearest match of 3 besides) packed 2.2% larger than
    // of 5 at 28 deep, in 12% more time. Four bits of the byte before choose a
    // literal's model (three by default): 0.15% smaller on text, for no time.
    // Blocks of 4 MiB: each starts its models afresh and hashes the end of the
    // block before again, a whole dictionary of it. (At the other levels that
    // would hash an eighth to half of each block twice, in the costlier binary
    // trees, for little.)
    lzma_lzma_preset(&m.opt, 1);
    m.opt.dict_size = 256u << 10;
    m.opt.mode = LZMA_MODE_FAST;
    m.opt.mf = LZMA_MF_HC4;
    m.opt.nice_len = 12;
    m.opt.depth = 16;
    m.opt.lc = 4;
    m.block = 4u << 20;
    m.small_block = 512u << 10;
    m.reach_back = m.opt.dict_size;
    m.own = true;
  } else if (level == 2) {
    lzma_lzma_preset(&m.opt, 6);  // 8 MiB dictionary
    m.block = 32u << 20;
  } else {
    lzma_lzma_preset(&m.opt, 9);
    m.opt.dict_size = 32u << 20;
    m.block = 64u << 20;
  }
  lzma_filter f[2] = {{LZMA_FILTER_LZMA2, &m.opt}, {LZMA_VLI_UNKNOWN, nullptr}};
  uint64_t each = lzma_raw_encoder_memusage(f) + 2 * uint64_t{m.block};
  m.threads = static_cast<unsigned>(std::clamp<uint64_t>(kMemoryBudget / each, 1, sys::usable_processors()));
  // Blocks beyond one a thread, in what the budget has left (one at least):
  // a thread that finishes before the oldest block is written takes another
  // instead of waiting for it.
  uint64_t left = kMemoryBudget - std::min(kMemoryBudget, m.threads * each);
  m.in_flight = m.threads + static_cast<unsigned>(std::clamp<uint64_t>(left / (2 * uint64_t{m.block}), 1, m.threads));
  return m;
}

std::vector<uint8_t> lzma2_props(const lzma_options_lzma& opt) {
  lzma_options_lzma o = opt;
  lzma_filter f = {LZMA_FILTER_LZMA2, &o};
  uint8_t p = 0;
  lzma_properties_encode(&f, &p);
  return {p};
}

// One block of input and its LZMA2 stream. `before` holds the end of the
// block before it, from one of its pieces on (empty for the first block).
struct Block {
  std::vector<uint8_t> in, out, before;
  uint64_t at = 0;  // where `in` starts in the stream
  bool last = false;
  bool done = false;
  bool ok = false;
};

// LZMA2's largest chunk of stored bytes.
constexpr size_t kPiece = 64 * 1024;

// The entropy of n bytes, in bits a byte.
double entropy_bits(const uint8_t* in, size_t n) {
  // Four tables, so that runs of one byte don't wait on one counter.
  std::array<std::array<uint32_t, 256>, 4> part{};
  size_t at = 0;
  for (; at + 4 <= n; at += 4) {
    ++part[0][in[at]];
    ++part[1][in[at + 1]];
    ++part[2][in[at + 2]];
    ++part[3][in[at + 3]];
  }
  for (; at < n; ++at) ++part[0][in[at]];
  std::array<uint32_t, 256> counts{};
  for (size_t c = 0; c < 256; ++c) counts[c] = part[0][c] + part[1][c] + part[2][c] + part[3][c];
  double bits = 0;
  for (uint32_t c : counts)
    if (c) {
      double p = static_cast<double>(c) / static_cast<double>(n);
      bits -= p * std::log2(p);
    }
  return bits;
}

// Pieces of less entropy always compress: only those of more are checked for matches.
constexpr double kDenseBits = 7.9;

// Whether a piece of a block won't compress: its bytes spread nearly evenly
// and hardly any 4 of them met within the dictionary before. `seen` holds
// where in the block each hash of 4 bytes was last met, over such pieces.
bool incompressible(const std::vector<uint8_t>& in, size_t from, size_t n, size_t dict, std::vector<uint32_t>& seen) {
  if (entropy_bits(in.data() + from, n) < kDenseBits) return false;
  size_t matched = 0;
  for (size_t i = from; i + 4 <= from + n; ++i) {
    uint32_t v;
    std::memcpy(&v, in.data() + i, 4);
    uint32_t k = (v * 2654435761u) >> 16;
    uint32_t prev = seen[k];
    if (prev != UINT32_MAX && i - prev <= dict && std::memcmp(in.data() + prev, in.data() + i, 4) == 0) ++matched;
    seen[k] = static_cast<uint32_t>(i);
  }
  return matched < n / 128;
}

// An encoder kept from block to block, so that its tables are allocated once.
struct Encoder {
  lzma_stream s = LZMA_STREAM_INIT;
  std::unique_ptr<Lzma2Fast> own;
  std::unique_ptr<Lzma2Check> check;
  std::vector<uint32_t> seen;
  Encoder() = default;
  Encoder(const Encoder&) = delete;
  Encoder& operator=(const Encoder&) = delete;
  ~Encoder() { lzma_end(&s); }
};

// Appends the LZMA2 stream of n bytes from a fresh start of the encoder,
// without its end marker (a zero byte). It starts with a dictionary reset,
// so it follows anything. False when the encoder fails or `stop` is set.
bool encode_run(Encoder& e, const uint8_t* data, size_t n, const lzma_options_lzma& opt,
                const std::atomic<bool>& stop, std::vector<uint8_t>& out) {
  lzma_options_lzma o = opt;
  lzma_filter f[2] = {{LZMA_FILTER_LZMA2, &o}, {LZMA_VLI_UNKNOWN, nullptr}};
  lzma_stream& s = e.s;
  if (lzma_raw_encoder(&s, f) != LZMA_OK) return false;
  size_t base = out.size();
  // Room for the worst case (stored chunks), given in steps of at most 1 MiB of input.
  constexpr size_t kStep = 1u << 20;
  size_t fed = 0;
  bool ok = false;
  for (;;) {
    if (stop.load(std::memory_order_relaxed)) break;
    if (s.avail_in == 0 && fed < n) {
      size_t k = std::min(kStep, n - fed);
      s.next_in = data + fed;
      s.avail_in = k;
      fed += k;
    }
    size_t used = out.size() - s.avail_out;
    if (s.avail_out == 0) {
      out.resize(used + kStep + kStep / 32 + 4096);
      s.next_out = out.data() + used;
      s.avail_out = out.size() - used;
    }
    lzma_ret r = lzma_code(&s, fed == n ? LZMA_FINISH : LZMA_RUN);
    if (r == LZMA_STREAM_END) {
      out.resize(out.size() - s.avail_out);
      s.avail_out = 0;
      ok = out.size() > base && out.back() == 0;
      if (ok) out.pop_back();
      break;
    }
    if (r != LZMA_OK) break;
  }
  if (!ok) {
    out.resize(base);
    // A stopped or failed encoder starts over from nothing next time.
    lzma_end(&s);
    s = LZMA_STREAM_INIT;
  }
  s.avail_out = 0;
  s.next_out = nullptr;
  return ok;
}

// Encodes a block. Through Lzma2Fast (`own`): with the end of the block
// before in reach of its matches, each block checked by liblzma's decoder.
// Through liblzma: on its own, pieces that won't compress as stored chunks
// (each resets the dictionary), the runs between them through fresh starts
// of the encoder. The blocks' streams join into one; the last block's ends
// with the end marker.
void encode(Encoder& e, Block& b, const lzma_options_lzma& opt, bool own, const std::atomic<bool>& stop) {
  size_t dict = std::min<size_t>(opt.dict_size, b.in.size());
  e.seen.assign(size_t{1} << 16, UINT32_MAX);
  std::vector<bool> stored;
  for (size_t pos = 0; pos < b.in.size(); pos += kPiece)
    stored.push_back(incompressible(b.in, pos, std::min(kPiece, b.in.size() - pos), dict, e.seen));
  b.out.clear();
  b.ok = false;
  if (own) {
    // Its stored chunks keep the dictionary: all of the block before is there.
    if (!e.own) e.own = std::make_unique<Lzma2Fast>(Lzma2Fast::Settings{opt.dict_size, opt.nice_len, opt.depth});
    if (!e.own->encode(b.in, b.before, b.at, stored, stop, b.out)) return;
    if (!e.check) e.check = std::make_unique<Lzma2Check>();
    if (!e.check->gives_back(b.out, b.in, b.before, b.at, opt.dict_size)) {
      // Not given back as it was: the block goes in as it is, which keeps
      // the dictionary as its packing would have.
      b.out.clear();
      if (!e.own->encode(b.in, b.before, b.at, std::vector<bool>(stored.size(), true), stop, b.out)) return;
    }
    if (b.last) b.out.push_back(0x00);
    b.ok = true;
    return;
  }
  for (size_t i = 0; i < stored.size();) {
    size_t pos = i * kPiece;
    if (stored[i]) {
      size_t n = std::min(kPiece, b.in.size() - pos);
      b.out.push_back(0x01);
      b.out.push_back(static_cast<uint8_t>((n - 1) >> 8));
      b.out.push_back(static_cast<uint8_t>(n - 1));
      b.out.insert(b.out.end(), b.in.begin() + static_cast<std::ptrdiff_t>(pos),
                   b.in.begin() + static_cast<std::ptrdiff_t>(pos + n));
      ++i;
      continue;
    }
    size_t j = i;
    while (j < stored.size() && !stored[j]) ++j;
    size_t end = std::min(j * kPiece, b.in.size());
    if (!encode_run(e, b.in.data() + pos, end - pos, opt, stop, b.out)) return;
    i = j;
  }
  if (b.last) b.out.push_back(0x00);
  b.ok = true;
}

// Compresses a stream in blocks on a few threads that each keep their
// encoder, and puts the blocks' streams into the sink in order. The blocks'
// buffers go round again once written.
class BlockPacker {
 public:
  // `total`: the bytes that will be put, when known (else 0).
  BlockPacker(Sink& sink, const Method& m, uint64_t total)
      : sink_(sink), opt_(m.opt), own_(m.own), block_(m.block), small_block_(m.small_block), reach_back_(m.reach_back),
        total_(total), threads_(m.threads), in_flight_(m.in_flight) {}
  ~BlockPacker() {
    {
      std::lock_guard lock(mu_);
      stop_ = true;
    }
    work_.notify_all();
    for (auto& t : workers_) t.join();
  }
  sys::Expected<void, std::string> put(const uint8_t* data, size_t n) {
    while (n > 0) {
      if (!cur_) {
        cur_ = take_spare();
        cur_->at = cut_;
        want_ = next_size();
        cur_->in.reserve(want_);
        keep_end_of_last(*cur_);
      }
      size_t k = std::min(n, want_ - cur_->in.size());
      cur_->in.insert(cur_->in.end(), data, data + k);
      data += k;
      n -= k;
      cut_ += k;
      if (cur_->in.size() == want_)
        if (auto r = submit(false); !r) return r;
    }
    return {};
  }
  sys::Expected<void, std::string> finish() {
    if (!cur_) {
      cur_ = take_spare();
      cur_->at = cut_;
      keep_end_of_last(*cur_);
    }
    if (auto r = submit(true); !r) return r;
    while (!order_.empty())
      if (auto r = write_front(); !r) return r;
    return {};
  }

 private:
  // The size of the block to be filled next: with a `small_block_`, the
  // first block of each thread is that small, so that every thread starts soon
  // after the first bytes are read; then whole blocks while what is left to
  // come gives every thread one; then a thread's share of what is left, so
  // that the threads run out of work at about the same time rather than
  // all waiting on the last whole block.
  size_t next_size() const {
    if (small_block_ == 0) return block_;
    if (cut_ < uint64_t{threads_} * small_block_) return small_block_;
    uint64_t left = total_ > cut_ ? total_ - cut_ : 0;
    if (left == 0 || left >= uint64_t{threads_} * block_) return block_;
    return static_cast<size_t>(std::clamp<uint64_t>((left + threads_ - 1) / threads_, small_block_, block_));
  }
  // Copies into b as much of the end of the block submitted last (still
  // being encoded or written) as a block may reach back into, from the start
  // of one of its pieces.
  void keep_end_of_last(Block& b) const {
    b.before.clear();
    if (order_.empty() || reach_back_ == 0) return;
    const auto& last = order_.back()->in;
    size_t from = last.size() > reach_back_ ? (last.size() - reach_back_) / kPiece * kPiece : 0;
    b.before.assign(last.begin() + static_cast<std::ptrdiff_t>(from), last.end());
  }
  std::unique_ptr<Block> take_spare() {
    if (spare_.empty()) return std::make_unique<Block>();
    auto b = std::move(spare_.back());
    spare_.pop_back();
    b->in.clear();
    return b;
  }
  sys::Expected<void, std::string> submit(bool last) {
    while (order_.size() >= in_flight_)
      if (auto r = write_front(); !r) return r;
    cur_->last = last;
    cur_->done = false;
    Block* p = cur_.get();
    order_.push_back(std::move(cur_));
    if (workers_.size() < threads_) {
      try {
        workers_.emplace_back([this] { work(); });
      } catch (const std::system_error&) {
        if (workers_.empty()) {  // no thread to be had: this one does the work
          Encoder e;
          encode(e, *p, opt_, own_, stop_);
          p->done = true;
          return {};
        }
      }
    }
    {
      std::lock_guard lock(mu_);
      queue_.push_back(p);
    }
    work_.notify_one();
    return {};
  }
  void work() {
    Encoder e;
    for (;;) {
      Block* b = nullptr;
      {
        std::unique_lock lock(mu_);
        work_.wait(lock, [&] { return stop_ || !queue_.empty(); });
        if (stop_) return;
        b = queue_.front();
        queue_.pop_front();
      }
      encode(e, *b, opt_, own_, stop_);
      {
        std::lock_guard lock(mu_);
        b->done = true;
      }
      done_.notify_all();
    }
  }
  sys::Expected<void, std::string> write_front() {
    Block& b = *order_.front();
    {
      std::unique_lock lock(mu_);
      done_.wait(lock, [&] { return b.done; });
    }
    if (!b.ok) return Fail("the compressor failed");
    auto r = sink_.put(b.out.data(), b.out.size());
    spare_.push_back(std::move(order_.front()));
    order_.pop_front();
    return r;
  }

  Sink& sink_;
  lzma_options_lzma opt_;
  bool own_;
  size_t block_, small_block_, reach_back_;
  uint64_t total_, cut_ = 0;  // the bytes to come in all, and those put so far
  size_t want_ = 0;           // the size of the block being filled
  unsigned threads_, in_flight_;
  std::mutex mu_;
  std::condition_variable work_, done_;
  std::atomic<bool> stop_{false};
  std::vector<std::thread> workers_;
  std::deque<Block*> queue_;                   // submitted, not yet taken by a worker
  std::deque<std::unique_ptr<Block>> order_;   // submitted, not yet written, in order
  std::vector<std::unique_ptr<Block>> spare_;  // written, to be filled again
  std::unique_ptr<Block> cur_;
};

std::vector<uint8_t> aes_props(const std::array<uint8_t, 16>& iv) {
  std::vector<uint8_t> p{static_cast<uint8_t>(kCyclesPower | 0x40), 0x0F};
  p.insert(p.end(), iv.begin(), iv.end());
  return p;
}

}  // namespace

sys::Expected<void, std::string> write_archive(sys::File& out, const std::vector<SourceItem>& items, int level,
                                               const std::string& password, const BeforeFile& before_file) {
  bool encrypt = !password.empty();
  std::array<uint8_t, 16> iv{}, header_iv{};
  std::array<uint8_t, 32> key{};
  if (encrypt) {
    if (RAND_bytes(iv.data(), 16) != 1 || RAND_bytes(header_iv.data(), 16) != 1) return Fail("no random numbers");
    key = derive_key(password, {}, kCyclesPower);
  }
  std::vector<uint8_t> zeros(32, 0);
  if (auto w = out.write_all(zeros.data(), zeros.size()); !w) return Fail(sys::io_error_text(w.error()));

  // The data of every file that has some, in one solid block.
  Method method = method_for(level);
  Sink sink(out, encrypt ? &key : nullptr, iv);
  std::optional<BlockPacker> packer;
  if (!method.copy) {
    uint64_t total = 0;
    for (const auto& item : items)
      if (!item.is_dir) total += item.size;
    packer.emplace(sink, method, total);
  }
  std::vector<uint64_t> sizes;
  std::vector<uint32_t> crcs;
  std::vector<uint8_t> buf(kChunk);
  for (const auto& item : items) {
    if (item.is_dir) continue;
    if (before_file && !before_file(item)) return Fail("Cancelled");
    if (item.size == 0) continue;
    if (item.is_link) {
      // A link's data is its target's text.
      const auto* bytes = reinterpret_cast<const uint8_t*>(item.link_target.data());
      auto r = packer ? packer->put(bytes, item.link_target.size()) : sink.put(bytes, item.link_target.size());
      if (!r) return r;
      sizes.push_back(item.link_target.size());
      crcs.push_back(crc32_of(bytes, item.link_target.size()));
      continue;
    }
    auto src = sys::open_file(long_path(item.source));
    if (!src) return Fail(item.source + ": " + sys::io_error_text(src.error()));
    // A file that changed since the walk, or changes while it is read, is
    // not added as if whole: its bytes would be of neither version.
    const std::string changed = item.source + ": " + sys::system_message(sys::ERROR_SOURCE_CHANGED);
    auto stamp = src->stamp();
    if (!stamp) return Fail(item.source + ": " + sys::io_error_text(stamp.error()));
    if (stamp->size != item.size) return Fail(changed);
    uint64_t left = item.size;
    uint32_t crc = 0;
    while (left > 0) {
      auto n = src->read(buf.data(), static_cast<size_t>(std::min<uint64_t>(buf.size(), left)));
      if (!n) return Fail(item.source + ": " + sys::io_error_text(n.error()));
      if (*n == 0) return Fail(item.source + ": " + sys::io_error_text(sys::Error{sys::ERROR_HANDLE_EOF}));
      crc = crc32_of(buf.data(), *n, crc);
      auto r = packer ? packer->put(buf.data(), *n) : sink.put(buf.data(), *n);
      if (!r) return r;
      left -= *n;
    }
    if (!src->check_unchanged(*stamp, item.source)) return Fail(changed);
    sizes.push_back(item.size);
    crcs.push_back(crc);
  }
  if (packer && !sizes.empty())
    if (auto r = packer->finish(); !r) return r;
  packer.reset();
  if (auto r = sink.finish(); !r) return r;

  Out h;
  h.byte(kHeader);
  if (!sizes.empty()) {
    uint64_t total = 0;
    for (auto s : sizes) total += s;
    auto props = method.copy ? std::vector<uint8_t>{} : lzma2_props(method.opt);
    auto aes = aes_props(iv);
    h.byte(kMainStreamsInfo);
    write_streams(h, 0, sink.packed(), method.copy ? kIdCopy : kIdLzma2, props, encrypt ? &aes : nullptr, total,
                  sink.method_size(), std::nullopt);
    h.byte(kSubStreamsInfo);
    if (sizes.size() != 1) {
      h.byte(kNumUnpackStream);
      h.number(sizes.size());
      h.byte(kSize);
      for (size_t i = 0; i + 1 < sizes.size(); ++i) h.number(sizes[i]);
    }
    h.byte(kCRC);
    h.byte(1);
    for (auto c : crcs) h.u32(c);
    h.byte(kEnd);
    h.byte(kEnd);
  }
  h.byte(kFilesInfo);
  h.number(items.size());
  std::vector<bool> empty_stream, empty_file;
  for (const auto& item : items) {
    bool empty = item.is_dir || item.size == 0;
    empty_stream.push_back(empty);
    if (empty) empty_file.push_back(!item.is_dir);
  }
  if (!empty_file.empty()) {
    Out b;
    b.bits(empty_stream);
    h.byte(kEmptyStream);
    h.number(b.b.size());
    h.bytes(b.b);
    Out f;
    f.bits(empty_file);
    h.byte(kEmptyFile);
    h.number(f.b.size());
    h.bytes(f.b);
  }
  Out names;
  names.byte(0);
  for (const auto& item : items) {
    names.bytes(sys::utf16le_bytes(sys::utf8_to_utf16(item.name)));
    names.byte(0);
    names.byte(0);
  }
  h.byte(kName);
  h.number(names.b.size());
  h.bytes(names.b);
  h.byte(kMTime);
  h.number(2 + 8 * items.size());
  h.byte(1);
  h.byte(0);
  for (const auto& item : items)
    h.u64(item.modified > 0 ? static_cast<uint64_t>(item.modified + kEpochDiffMs) * 10000 : 0);
  h.byte(kWinAttributes);
  h.number(2 + 4 * items.size());
  h.byte(1);
  h.byte(0);
  // The Unix modes (type and permission bits) go in the high half.
  for (const auto& item : items) {
    uint32_t attr = item.is_dir ? 0x10 : 0x20;
    uint32_t perm = item.is_link ? 0777 : item.mode != 0 ? item.mode & 0777 : item.is_dir ? 0755 : 0644;
    uint32_t type = item.is_dir ? 0040000u : item.is_link ? 0120000u : 0100000u;
    attr |= 0x8000u | ((type | perm) << 16);
    h.u32(attr);
  }
  h.byte(kEnd);
  h.byte(kEnd);

  // The header itself, compressed (and encrypted with a password) after the data.
  uint64_t data_packed = sink.packed();
  // At the fast level the header is packed fast too, in pieces on the
  // threads: it is packed once the data is written, alone, and the 650 KiB
  // header of 7,700 files took preset 6 on one thread a tenth of the whole
  // archive's time on five cores; preset 1 in five pieces takes a tenth of
  // that, for a header a seventh larger (0.05% of the archive).
  Method hm;
  hm.copy = false;
  lzma_lzma_preset(&hm.opt, level == 1 ? 1 : 6);
  size_t size = h.b.size(), ways = level == 1 ? sys::usable_processors() : 1;
  hm.block = std::max<size_t>(64u << 10, (size + ways - 1) / ways);
  hm.threads = static_cast<unsigned>(std::min(ways, (size + hm.block - 1) / hm.block));
  hm.in_flight = hm.threads + 1;
  hm.opt.dict_size = std::max<uint32_t>(4096, static_cast<uint32_t>(std::min<size_t>(hm.opt.dict_size,
                                                                                      std::min(hm.block, size))));
  Sink header_sink(out, encrypt ? &key : nullptr, header_iv);
  {
    BlockPacker header_packer(header_sink, hm, size);
    if (auto r = header_packer.put(h.b.data(), size); !r) return r;
    if (auto r = header_packer.finish(); !r) return r;
  }
  if (auto r = header_sink.finish(); !r) return r;
  Out e;
  e.byte(kEncodedHeader);
  auto header_aes = aes_props(header_iv);
  write_streams(e, data_packed, header_sink.packed(), kIdLzma2, lzma2_props(hm.opt),
                encrypt ? &header_aes : nullptr, h.b.size(), header_sink.method_size(), crc32_of(h.b.data(), h.b.size()));
  e.byte(kEnd);
  if (auto w = out.write_all(e.b.data(), e.b.size()); !w) return Fail(sys::io_error_text(w.error()));

  Out start;
  start.u64(data_packed + header_sink.packed());
  start.u64(e.b.size());
  start.u32(crc32_of(e.b.data(), e.b.size()));
  Out sig;
  sig.bytes(kSignature);
  sig.byte(0);
  sig.byte(4);
  sig.u32(crc32_of(start.b.data(), start.b.size()));
  sig.bytes(start.b);
  if (!out.seek(0, SEEK_SET)) return Fail("the archive couldn't be finished");
  if (auto w = out.write_all(sig.b.data(), sig.b.size()); !w) return Fail(sys::io_error_text(w.error()));
  return {};
}

uint32_t unix_mode(const FileEntry& f) { return (f.attributes & 0x8000) ? f.attributes >> 16 : 0; }

sys::Expected<Listing, std::string> read_listing(sys::File& file, const std::string& password) {
  auto a = open_archive(file, password);
  if (!a) return Fail(a.error());
  Listing l;
  l.encrypted = std::any_of(a->streams.folders.begin(), a->streams.folders.end(), [](const Folder& f) { return f.encrypted(); });
  size_t folder = 0, sub = 0;
  for (auto& f : a->files) {
    if (f.has_stream) {
      while (folder < a->streams.folders.size() && sub >= a->streams.folders[folder].substreams) {
        ++folder;
        sub = 0;
      }
      if (folder >= a->streams.folders.size()) return Fail(kDamaged);
      f.size = a->streams.folders[folder].sub_sizes[sub++];
    }
  }
  l.files = std::move(a->files);
  return l;
}

sys::Expected<void, std::string> read_files(sys::File& file, const std::string& password,
                                            const std::function<bool(const FileEntry&, const BlockReader&)>& each) {
  auto a = open_archive(file, password);
  if (!a) return Fail(a.error());
  size_t folder = 0, sub = 0;
  std::optional<Chain> chain;
  std::vector<uint8_t> buf(kChunk);
  for (auto& f : a->files) {
    if (!f.has_stream) {
      BlockReader none = []() -> sys::Expected<std::string_view, std::string> { return std::string_view(); };
      if (!each(f, none)) return {};
      continue;
    }
    while (folder < a->streams.folders.size() && sub >= a->streams.folders[folder].substreams) {
      ++folder;
      sub = 0;
      chain.reset();
    }
    if (folder >= a->streams.folders.size()) return Fail(kDamaged);
    const Folder& fo = a->streams.folders[folder];
    if (!chain) {
      auto c = open_folder(file, a->streams, folder, password);
      if (!c) return Fail(c.error());
      chain = std::move(*c);
    }
    f.size = fo.sub_sizes[sub];
    std::optional<uint32_t> want = fo.sub_crcs.size() > sub ? fo.sub_crcs[sub] : std::nullopt;
    ++sub;
    uint64_t left = f.size;
    uint32_t crc = 0;
    bool encrypted = chain->encrypted;
    Stage* stage = chain->stage.get();
    std::string failure;
    BlockReader reader = [&]() -> sys::Expected<std::string_view, std::string> {
      if (!failure.empty()) return Fail(failure);
      if (left == 0) {
        if (want && *want != crc) failure = encrypted ? "wrong password (CRC error)" : "CRC error";
        want.reset();
        if (!failure.empty()) return Fail(failure);
        return std::string_view();
      }
      auto r = stage->read(buf.data(), static_cast<size_t>(std::min<uint64_t>(buf.size(), left)));
      if (!r) {
        failure = encrypted ? "wrong password (" + r.error() + ")" : r.error();
        return Fail(failure);
      }
      crc = crc32_of(buf.data(), *r, crc);
      left -= *r;
      return std::string_view(reinterpret_cast<const char*>(buf.data()), *r);
    };
    bool go_on = each(f, reader);
    if (!go_on) return {};
    // What the callback left unread is decoded and passed over.
    for (;;) {
      auto r = reader();
      if (!r) return Fail(r.error());
      if (r->empty()) break;
    }
  }
  return {};
}

}  // namespace orv::vfs::sevenz
