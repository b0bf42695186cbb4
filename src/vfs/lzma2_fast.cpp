#include "vfs/lzma2_fast.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>

#include <lzma.h>

#ifdef ORV_LZMA_PROFILE
#define ORV_INLINE __attribute__((noinline))
#else
#define ORV_INLINE __attribute__((always_inline)) inline
#endif

namespace orv::vfs {
namespace lzma2_fast {

constexpr unsigned kLc = 4, kPb = 2;
constexpr uint32_t kPbMask = (1u << kPb) - 1;
constexpr uint32_t kMaxLen = 273;
constexpr size_t kMaxUnpacked = 2u << 20;  // of one chunk
constexpr size_t kMaxPacked = 64u << 10;   // of one chunk
constexpr size_t kSymbolRoom = 64;         // more than one symbol ever takes, with the coder's flush
constexpr unsigned kHashBits = 16;
constexpr size_t kPad = 16;  // readable bytes past the data, for loads of 8

ORV_INLINE uint64_t load64(const uint8_t* p) {
  uint64_t v;
  std::memcpy(&v, p, 8);
  return v;
}

// The hash of the 5 bytes at p (8 are read).
ORV_INLINE uint32_t hash5(const uint8_t* p) {
  return static_cast<uint32_t>(((load64(p) << 24) * 0xCF1BBCDCB7A56463ull) >> (64 - kHashBits));
}

// How many bytes from `from` on a and b have alike, up to `limit`.
ORV_INLINE uint32_t same_len(const uint8_t* a, const uint8_t* b, uint32_t from, uint32_t limit) {
  uint32_t n = from;
  while (n < limit) {
    uint64_t x = load64(a + n) ^ load64(b + n);
    if (x) {
      n += static_cast<uint32_t>(__builtin_ctzll(x)) >> 3;
      return n < limit ? n : limit;
    }
    n += 8;
  }
  return limit;
}

struct LenProbs {
  uint16_t choice, choice2;
  uint16_t low[1 << kPb][8], mid[1 << kPb][8];
  uint16_t high[256];
};

// Every probability of the model, each 11 bits; all start at one half.
struct Probs {
  uint16_t is_match[12][1 << kPb];
  uint16_t is_rep[12], is_rep0[12], is_rep1[12], is_rep2[12];
  uint16_t is_rep0_long[12][1 << kPb];
  uint16_t dist_slot[4][64];
  uint16_t dist_special[114];
  uint16_t dist_align[16];
  LenProbs match_len, rep_len;
  uint16_t literal[1 << kLc][0x300];
};

// The range coder, writing to a buffer with room for a whole chunk.
struct Rc {
  uint64_t low;
  uint32_t range;
  uint8_t cache;
  size_t cache_size;
  uint8_t* out;

  void start(uint8_t* o) {
    low = 0;
    range = 0xFFFFFFFFu;
    cache = 0;
    cache_size = 1;
    out = o;
  }
  ORV_INLINE void shift_low() {
    if (static_cast<uint32_t>(low) < 0xFF000000u || (low >> 32) != 0) {
      uint8_t carry = static_cast<uint8_t>(low >> 32);
      uint8_t temp = cache;
      do {
        *out++ = static_cast<uint8_t>(temp + carry);
        temp = 0xFF;
      } while (--cache_size != 0);
      cache = static_cast<uint8_t>(low >> 24);
    }
    ++cache_size;
    low = static_cast<uint32_t>(low) << 8;
  }
  ORV_INLINE void normalize() {
    if (range < (1u << 24)) {
      range <<= 8;
      shift_low();
    }
  }
  ORV_INLINE void bit(uint16_t& p, uint32_t b) {
    uint32_t bound = (range >> 11) * p;
    if (b) {
      low += bound;
      range -= bound;
      p = static_cast<uint16_t>(p - (p >> 5));
    } else {
      range = bound;
      p = static_cast<uint16_t>(p + ((2048 - p) >> 5));
    }
    normalize();
  }
  // `bits` bits of v, the highest first, through a tree of probabilities.
  ORV_INLINE void tree(uint16_t* probs, unsigned bits, uint32_t v) {
    uint32_t m = 1;
    while (bits--) {
      uint32_t b = (v >> bits) & 1;
      bit(probs[m], b);
      m = (m << 1) | b;
    }
  }
  // `bits` bits of v, the lowest first.
  ORV_INLINE void reverse_tree(uint16_t* probs, unsigned bits, uint32_t v) {
    uint32_t m = 1;
    while (bits--) {
      uint32_t b = v & 1;
      v >>= 1;
      bit(probs[m], b);
      m = (m << 1) | b;
    }
  }
  // `bits` bits of v, the highest first, each at one half.
  ORV_INLINE void direct(uint32_t v, unsigned bits) {
    while (bits--) {
      range >>= 1;
      low += range & (0u - ((v >> bits) & 1));
      normalize();
    }
  }
  void flush() {
    for (int i = 0; i < 5; ++i) shift_low();
  }
  // The bytes written so far, with those the flush would add.
  size_t size(const uint8_t* begin) const { return static_cast<size_t>(out - begin) + cache_size + 4; }
};

// How many of the bytes before a block at stream position `at` its matches
// may reach (the last `dict` of the `preset` bytes given); none when the
// stream starts there, nothing at all when bytes before are needed and none
// were given.
std::optional<size_t> reachable_before(size_t preset, uint64_t at, uint32_t dict) {
  if (at == 0) return size_t{0};
  const size_t pre = std::min<size_t>({preset, dict, at});
  if (pre == 0) return std::nullopt;
  return pre;
}

struct Match {
  uint32_t len = 0, dist = 0;  // dist: 1 for the byte just before
};

// Whether a match at distance `big` is worth taking over one a byte shorter at `small`.
ORV_INLINE bool far_beyond(uint32_t small, uint32_t big) { return ((big - 1) >> 7) > small - 1; }

struct Encoder {
  using Settings = Lzma2Fast::Settings;
  static constexpr size_t kPiece = Lzma2Fast::kPiece;
  static constexpr uint8_t kLcLpPb = Lzma2Fast::kLcLpPb;

  Settings set;
  uint32_t mask;  // of a position in the chain, a dictionary's span
  std::vector<uint32_t> head, chain;
  std::vector<uint8_t> buf;    // the preset, then the data, then kPad zeros
  std::vector<uint8_t> chunk;  // the packed bytes of one chunk
  Probs p;
  Rc rc;
  uint32_t state = 0;
  uint32_t reps[4] = {1, 1, 1, 1};
  uint32_t pos_off = 0;  // added to a position in buf, gives that in the stream (mod 16)
  uint32_t mf_pos = 0;   // the next position the hash chains take in
  bool dict_reset_due = false, reset_due = false;

  explicit Encoder(Settings s) : set(s), mask(s.dict - 1) {
    head.resize(size_t{1} << kHashBits);
    chain.resize(s.dict);
    chunk.resize(kMaxPacked + 2 * kSymbolRoom);
  }

  void reset_model() {
    static const auto halves = [] {
      std::array<uint16_t, sizeof(Probs) / sizeof(uint16_t)> a;
      a.fill(1024);
      return a;
    }();
    static_assert(sizeof(halves) == sizeof(Probs));
    std::memcpy(&p, halves.data(), sizeof(Probs));
    state = 0;
    reps[0] = reps[1] = reps[2] = reps[3] = 1;
  }

  // Positions are kept in the tables plus a dictionary, so that 0 (none) is
  // always out of reach.
  ORV_INLINE void insert(uint32_t pos) {
    uint32_t h = hash5(buf.data() + pos);
    chain[pos & mask] = head[h];
    head[h] = pos + set.dict;
  }
  ORV_INLINE void skip_to(uint32_t end) {
    while (mf_pos < end) insert(mf_pos++);
  }

  // The longest match at mf_pos (taken in) of at most `avail` bytes; `shorter` the
  // best found before it.
  ORV_INLINE Match find(uint32_t avail, Match& shorter) {
    uint32_t pos = mf_pos++;
    const uint8_t* cur = buf.data() + pos;
    uint32_t h = hash5(cur);
    uint32_t biased = pos + set.dict;
    uint32_t c = head[h];
    chain[pos & mask] = c;
    head[h] = biased;
    Match best;
    shorter = Match{};
    if (avail < 2) return best;
    uint32_t limit = std::min(avail, set.nice);
    for (uint32_t depth = set.depth; depth > 0 && best.len < limit; --depth) {
      uint32_t d = biased - c;
      if (d >= set.dict) break;
      const uint8_t* m = cur - d;
      if (m[best.len] == cur[best.len]) {
        uint32_t n = same_len(cur, m, 0, limit);
        if (n > best.len) {
          shorter = best;
          best = {n, d};
        }
      }
      c = chain[(pos - d) & mask];
    }
    if (best.len == limit && limit < avail) best.len = same_len(cur, cur - best.dist, limit, avail);
    return best;
  }

  ORV_INLINE uint32_t pos_state(uint32_t pos) const { return (pos + pos_off) & kPbMask; }

  ORV_INLINE void literal(uint32_t pos) {
    const uint8_t* b = buf.data();
    rc.bit(p.is_match[state][pos_state(pos)], 0);
    uint16_t* probs = p.literal[pos > 0 ? b[pos - 1] >> (8 - kLc) : 0];
    uint32_t sym = b[pos] | 0x100u;
    if (state < 7) {
      do {
        rc.bit(probs[sym >> 8], (sym >> 7) & 1);
        sym <<= 1;
      } while (sym < 0x10000u);
    } else {
      uint32_t match_byte = b[pos - reps[0]];
      uint32_t offs = 0x100;
      do {
        match_byte <<= 1;
        rc.bit(probs[offs + (match_byte & offs) + (sym >> 8)], (sym >> 7) & 1);
        sym <<= 1;
        offs &= ~(match_byte ^ sym);
      } while (sym < 0x10000u);
    }
    state = state < 4 ? 0 : state < 10 ? state - 3 : state - 6;
  }

  ORV_INLINE void length(LenProbs& lp, uint32_t len, uint32_t ps) {
    len -= 2;
    if (len < 8) {
      rc.bit(lp.choice, 0);
      rc.tree(lp.low[ps], 3, len);
    } else if (len < 16) {
      rc.bit(lp.choice, 1);
      rc.bit(lp.choice2, 0);
      rc.tree(lp.mid[ps], 3, len - 8);
    } else {
      rc.bit(lp.choice, 1);
      rc.bit(lp.choice2, 1);
      rc.tree(lp.high, 8, len - 16);
    }
  }

  ORV_INLINE void match(uint32_t pos, uint32_t len, uint32_t dist) {
    uint32_t ps = pos_state(pos);
    rc.bit(p.is_match[state][ps], 1);
    rc.bit(p.is_rep[state], 0);
    length(p.match_len, len, ps);
    uint32_t d = dist - 1;
    uint32_t slot;
    if (d < 4) {
      slot = d;
    } else {
      uint32_t top = 31 - static_cast<uint32_t>(__builtin_clz(d));
      slot = (top << 1) | ((d >> (top - 1)) & 1);
    }
    rc.tree(p.dist_slot[std::min<uint32_t>(len - 2, 3)], 6, slot);
    if (slot >= 4) {
      unsigned footer = (slot >> 1) - 1;
      uint32_t base = (2 | (slot & 1)) << footer;
      uint32_t reduced = d - base;
      if (slot < 14) {
        rc.reverse_tree(p.dist_special + base - slot - 1, footer, reduced);
      } else {
        rc.direct(reduced >> 4, footer - 4);
        rc.reverse_tree(p.dist_align, 4, reduced & 15);
      }
    }
    reps[3] = reps[2];
    reps[2] = reps[1];
    reps[1] = reps[0];
    reps[0] = dist;
    state = state < 7 ? 7 : 10;
  }

  // A match at the distance reps[i].
  ORV_INLINE void rep(uint32_t pos, uint32_t i, uint32_t len) {
    uint32_t ps = pos_state(pos);
    rc.bit(p.is_match[state][ps], 1);
    rc.bit(p.is_rep[state], 1);
    if (i == 0) {
      rc.bit(p.is_rep0[state], 0);
      rc.bit(p.is_rep0_long[state][ps], 1);
    } else {
      uint32_t d = reps[i];
      rc.bit(p.is_rep0[state], 1);
      if (i == 1) {
        rc.bit(p.is_rep1[state], 0);
      } else {
        rc.bit(p.is_rep1[state], 1);
        rc.bit(p.is_rep2[state], i - 2);
        if (i == 3) reps[3] = reps[2];
        reps[2] = reps[1];
      }
      reps[1] = reps[0];
      reps[0] = d;
    }
    length(p.rep_len, len, ps);
    state = state < 7 ? 8 : 11;
  }

  // The longest of the repeated distances at pos, of at most `avail` bytes.
  ORV_INLINE Match best_rep(uint32_t pos, uint32_t avail) const {
    const uint8_t* cur = buf.data() + pos;
    Match best;
    for (uint32_t i = 0; i < 4; ++i) {
      uint32_t d = reps[i];
      if (d > pos) continue;
      const uint8_t* m = cur - d;
      if (m[0] != cur[0] || m[1] != cur[1]) continue;
      uint32_t n = same_len(cur, m, 2, avail);
      if (n > best.len) best = {n, i};
    }
    return best;
  }

  void put_stored(std::vector<uint8_t>& out, uint32_t from, uint32_t to) {
    while (from < to) {
      uint32_t n = std::min<uint32_t>(static_cast<uint32_t>(kPiece), to - from);
      out.push_back(dict_reset_due ? 0x01 : 0x02);
      out.push_back(static_cast<uint8_t>((n - 1) >> 8));
      out.push_back(static_cast<uint8_t>(n - 1));
      out.insert(out.end(), buf.begin() + from, buf.begin() + from + n);
      from += n;
      dict_reset_due = false;
      reset_due = true;
    }
  }

  // Encodes buf[from, to) in LZMA chunks (stored where they come out no smaller).
  bool run(uint32_t from, uint32_t to, const std::atomic<bool>& stop, std::vector<uint8_t>& out) {
    mf_pos = from;  // stored pieces before are not taken in
    uint32_t pos = from;
    bool have_next = false;
    Match next, shorter, next_shorter;
    while (pos < to) {
      if (stop.load(std::memory_order_relaxed)) return false;
      bool dict_reset = dict_reset_due, props = reset_due;
      if (reset_due) reset_model();
      uint32_t begin = pos;
      uint32_t end = static_cast<uint32_t>(std::min<size_t>(to, begin + kMaxUnpacked));
      uint8_t* cbegin = chunk.data();
      rc.start(cbegin);
      while (pos < end && rc.size(cbegin) + kSymbolRoom <= kMaxPacked) {
        uint32_t avail = std::min(kMaxLen, end - pos);
        if (avail < 2) {
          if (!have_next) skip_to(pos + 1);
          have_next = false;
          literal(pos++);
          continue;
        }
        Match m = have_next ? next : find(avail, shorter);
        if (have_next) shorter = next_shorter;
        have_next = false;
        Match r = best_rep(pos, avail);
        if (r.len >= set.nice) {
          rep(pos, r.dist, r.len);
          pos += r.len;
          skip_to(pos);
          continue;
        }
        if (m.len >= set.nice) {
          match(pos, m.len, m.dist);
          pos += m.len;
          skip_to(pos);
          continue;
        }
        if (shorter.len + 1 == m.len && shorter.len >= 2 && far_beyond(shorter.dist, m.dist)) m = shorter;
        if (m.len == 2 && m.dist > 128) m.len = 0;
        if (r.len >= 2 && (r.len + 1 >= m.len || (r.len + 2 >= m.len && m.dist > (1u << 9)) ||
                           (r.len + 3 >= m.len && m.dist > (1u << 15)))) {
          rep(pos, r.dist, r.len);
          pos += r.len;
          skip_to(pos);
          continue;
        }
        if (m.len < 2 || avail <= 2) {
          literal(pos++);
          continue;
        }
        next = find(avail - 1, next_shorter);
        have_next = true;
        if (next.len >= 2 && ((next.len >= m.len && next.dist < m.dist) ||
                              (next.len == m.len + 1 && !far_beyond(m.dist, next.dist)) || next.len > m.len + 1 ||
                              (next.len + 1 >= m.len && m.len >= 3 && far_beyond(next.dist, m.dist)))) {
          literal(pos++);
          continue;
        }
        uint32_t want = std::max<uint32_t>(m.len - 1, 2);
        Match r1 = best_rep(pos + 1, std::min(avail - 1, want));
        if (r1.len >= want) {
          literal(pos++);
          continue;
        }
        have_next = false;
        match(pos, m.len, m.dist);
        pos += m.len;
        skip_to(pos);
      }
      rc.flush();
      size_t packed = static_cast<size_t>(rc.out - cbegin);
      uint32_t unpacked = pos - begin;
      size_t stored_size = unpacked + 3 * ((unpacked + kPiece - 1) / kPiece);
      if (packed + (props ? 6 : 5) >= stored_size) {
        put_stored(out, begin, pos);
        continue;
      }
      uint8_t control = dict_reset ? 0xE0 : props ? 0xC0 : 0x80;
      uint32_t u = unpacked - 1;
      uint32_t k = static_cast<uint32_t>(packed - 1);
      out.push_back(static_cast<uint8_t>(control | (u >> 16)));
      out.push_back(static_cast<uint8_t>(u >> 8));
      out.push_back(static_cast<uint8_t>(u));
      out.push_back(static_cast<uint8_t>(k >> 8));
      out.push_back(static_cast<uint8_t>(k));
      if (props) out.push_back(kLcLpPb);
      out.insert(out.end(), cbegin, cbegin + packed);
      dict_reset_due = false;
      reset_due = false;
    }
    return true;
  }

  bool encode(std::span<const uint8_t> data, std::span<const uint8_t> preset, uint64_t at,
              const std::vector<bool>& stored, const std::atomic<bool>& stop, std::vector<uint8_t>& out) {
    const std::optional<size_t> reach = reachable_before(preset.size(), at, set.dict);
    if (!reach) return false;
    const size_t pre = *reach;
    buf.resize(pre + data.size() + kPad);
    if (pre) std::memcpy(buf.data(), preset.data() + preset.size() - pre, pre);
    if (!data.empty()) std::memcpy(buf.data() + pre, data.data(), data.size());
    std::fill_n(buf.data() + pre + data.size(), kPad, uint8_t{0});
    pos_off = static_cast<uint32_t>(at - pre);
    std::fill(head.begin(), head.end(), 0u);
    mf_pos = 0;
    skip_to(static_cast<uint32_t>(pre));
    dict_reset_due = at == 0;
    reset_due = true;
    size_t base = out.size();
    size_t pieces = (data.size() + kPiece - 1) / kPiece;
    for (size_t i = 0; i < pieces;) {
      uint32_t from = static_cast<uint32_t>(pre + i * kPiece);
      bool keep = i < stored.size() && stored[i];
      size_t j = i + 1;
      while (j < pieces && (j < stored.size() && stored[j]) == keep) ++j;
      uint32_t to = static_cast<uint32_t>(pre + std::min(j * kPiece, data.size()));
      if (keep) {
        put_stored(out, from, to);
      } else if (!run(from, to, stop, out)) {
        out.resize(base);
        return false;
      }
      i = j;
    }
    return true;
  }
};

}  // namespace lzma2_fast

struct Lzma2Fast::Impl : lzma2_fast::Encoder {
  using Encoder::Encoder;
};

Lzma2Fast::Lzma2Fast(Settings s) : impl_(std::make_unique<Impl>(s)) {}
Lzma2Fast::~Lzma2Fast() = default;

bool Lzma2Fast::encode(std::span<const uint8_t> data, std::span<const uint8_t> preset, uint64_t at,
                       const std::vector<bool>& stored, const std::atomic<bool>& stop, std::vector<uint8_t>& out) {
  return impl_->encode(data, preset, at, stored, stop, out);
}

struct Lzma2Check::Impl {
  lzma_stream s = LZMA_STREAM_INIT;
  std::vector<uint8_t> out;
  ~Impl() { lzma_end(&s); }
};

Lzma2Check::Lzma2Check() : impl_(std::make_unique<Impl>()) {}
Lzma2Check::~Lzma2Check() = default;

bool Lzma2Check::gives_back(std::span<const uint8_t> packed, std::span<const uint8_t> data,
                            std::span<const uint8_t> preset, uint64_t at, uint32_t dict) {
  Impl& c = *impl_;
  // What the encoder could reach of the bytes before, as it takes them.
  const std::optional<size_t> reach = lzma2_fast::reachable_before(preset.size(), at, dict);
  if (!reach) return false;
  const size_t pre = *reach;
  // Those bytes as the decoder's preset dictionary. (A block starts its
  // models afresh: where its positions fall modulo four is all one.)
  lzma_options_lzma o{};
  if (lzma_lzma_preset(&o, 1)) return false;
  o.dict_size = dict;
  if (pre > 0) {
    o.preset_dict = preset.data() + preset.size() - pre;
    o.preset_dict_size = static_cast<uint32_t>(pre);
  }
  lzma_filter f[2] = {{LZMA_FILTER_LZMA2, &o}, {LZMA_VLI_UNKNOWN, nullptr}};
  if (lzma_raw_decoder(&c.s, f) != LZMA_OK) return false;
  // Given back a piece at a time, each compared as it comes. After the
  // block, the end byte of a stream unless the block has it: only a block
  // whose every chunk is whole ends there (a chunk cut short would take the
  // byte as its own, though it may have given back all its bytes already).
  static constexpr uint8_t kEnd = 0x00;
  c.out.resize(64u << 10);
  c.s.next_in = packed.data();
  c.s.avail_in = packed.size();
  bool end_given = false;
  size_t made = 0;
  lzma_ret r = LZMA_OK;
  while (r == LZMA_OK) {
    if (c.s.avail_in == 0 && !end_given) {
      c.s.next_in = &kEnd;
      c.s.avail_in = 1;
      end_given = true;
    }
    c.s.next_out = c.out.data();
    c.s.avail_out = c.out.size();
    r = lzma_code(&c.s, LZMA_RUN);
    const size_t n = c.out.size() - c.s.avail_out;
    if (n > data.size() - made || (n > 0 && std::memcmp(c.out.data(), data.data() + made, n) != 0)) return false;
    made += n;
    if (r == LZMA_OK && n == 0 && c.s.avail_in == 0 && end_given) break;  // all taken, and no end
  }
  const bool all_taken = c.s.avail_in == 0;
  c.s.next_in = nullptr;
  c.s.avail_in = 0;
  c.s.next_out = nullptr;
  c.s.avail_out = 0;
  return r == LZMA_STREAM_END && all_taken && made == data.size();
}

}  // namespace orv::vfs

#undef ORV_INLINE
