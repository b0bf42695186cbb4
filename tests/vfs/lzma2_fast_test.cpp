#include "vfs/lzma2_fast.h"

#include <gtest/gtest.h>
#include <lzma.h>

#include <random>
#include <string>

namespace orv::vfs {
namespace {

using Bytes = std::vector<uint8_t>;
constexpr uint32_t kDict = 256u << 10;

// The bytes liblzma's raw LZMA2 decoder gives back from a whole stream;
// `ended` tells whether it met the end of the stream.
Bytes unpack(const Bytes& packed, size_t expected, bool& ended) {
  lzma_options_lzma o{};
  lzma_lzma_preset(&o, 1);
  o.dict_size = kDict;
  lzma_filter f[2] = {{LZMA_FILTER_LZMA2, &o}, {LZMA_VLI_UNKNOWN, nullptr}};
  lzma_stream s = LZMA_STREAM_INIT;
  EXPECT_EQ(lzma_raw_decoder(&s, f), LZMA_OK);
  Bytes out(expected + 4096);
  s.next_in = packed.data();
  s.avail_in = packed.size();
  s.next_out = out.data();
  s.avail_out = out.size();
  ended = lzma_code(&s, LZMA_FINISH) == LZMA_STREAM_END && s.avail_in == 0;
  out.resize(out.size() - s.avail_out);
  lzma_end(&s);
  return out;
}

struct Chunk {
  uint8_t control;
  size_t unpacked, packed;
};

// The chunks of a stream, each checked against LZMA2's limits.
std::vector<Chunk> chunks_of(const Bytes& s) {
  std::vector<Chunk> out;
  size_t at = 0;
  while (at < s.size() && s[at] != 0) {
    uint8_t c = s[at];
    Chunk k{c, 0, 0};
    if (c == 1 || c == 2) {
      k.unpacked = k.packed = (size_t{s[at + 1]} << 8 | s[at + 2]) + 1;
      at += 3 + k.packed;
    } else {
      EXPECT_GE(c, 0x80);
      k.unpacked = ((size_t{c} & 0x1F) << 16 | size_t{s[at + 1]} << 8 | s[at + 2]) + 1;
      k.packed = (size_t{s[at + 3]} << 8 | s[at + 4]) + 1;
      at += (c >= 0xC0 ? 6 : 5) + k.packed;
    }
    EXPECT_LE(k.unpacked, size_t{2} << 20);
    EXPECT_LE(k.packed, size_t{64} << 10);
    out.push_back(k);
  }
  EXPECT_EQ(at + 1, s.size()) << "one end byte, last";
  return out;
}

// The stream of `data` cut into blocks at `cuts`, each encoded on its own
// with the block before as its preset, as the 7z writer does; a block's
// piece goes in as it is where `stored` flags the piece of the data its
// start falls in.
Bytes pack(const Bytes& data, std::vector<size_t> cuts = {}, const std::vector<bool>& stored = {},
           Lzma2Fast::Settings settings = {}) {
  Lzma2Fast e(settings);
  std::atomic<bool> stop{false};
  Bytes out;
  cuts.push_back(data.size());
  size_t from = 0;
  for (size_t to : cuts) {
    std::vector<bool> flags;
    for (size_t p = 0; from + p * Lzma2Fast::kPiece < to; ++p) {
      size_t piece = (from + p * Lzma2Fast::kPiece) / Lzma2Fast::kPiece;
      flags.push_back(piece < stored.size() && stored[piece]);
    }
    size_t pre = std::min<size_t>(from, kDict + 1000);
    EXPECT_TRUE(e.encode({data.data() + from, to - from}, {data.data() + from - pre, pre}, from, flags, stop, out));
    from = to;
  }
  out.push_back(0);
  return out;
}

void expect_round_trip(const Bytes& data, const Bytes& packed) {
  bool ended = false;
  Bytes back = unpack(packed, data.size(), ended);
  EXPECT_TRUE(ended);
  ASSERT_EQ(back.size(), data.size());
  size_t i = 0;
  while (i < data.size() && back[i] == data[i]) ++i;
  EXPECT_EQ(i, data.size()) << "the first byte that differs";
}

Bytes random_bytes(std::mt19937& rng, size_t n) {
  Bytes b(n);
  for (auto& c : b) c = static_cast<uint8_t>(rng());
  return b;
}

// Words of a small vocabulary, spaces and line ends: text that packs about
// as source text does.
Bytes text(std::mt19937& rng, size_t n) {
  std::vector<std::string> words;
  for (int i = 0; i < 400; ++i) {
    std::string w;
    for (unsigned k = 1 + rng() % 10; k > 0; --k) w += static_cast<char>('a' + rng() % 26);
    words.push_back(w);
  }
  Bytes b;
  b.reserve(n + 16);
  while (b.size() < n) {
    // Two draws in turn (within one expression their order would be the compiler's).
    const size_t pick = rng() % words.size();
    const auto& w = words[pick % (1 + rng() % words.size())];
    b.insert(b.end(), w.begin(), w.end());
    b.push_back(rng() % 9 ? ' ' : '\n');
  }
  b.resize(n);
  return b;
}

Bytes operator+(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

size_t total_packed(const std::vector<Chunk>& chunks, bool stored) {
  size_t n = 0;
  for (const auto& c : chunks)
    if ((c.control < 0x80) == stored) n += c.packed;
  return n;
}

// Inputs of every kind through one block: liblzma gives back each, every
// chunk keeps within LZMA2's limits, incompressible bytes go in stored and
// the rest packs.
TEST(Lzma2Fast, EveryKindOfInputComesBackThroughLiblzma) {
  std::mt19937 rng(11);
  constexpr size_t M = size_t{1} << 20;
  Bytes noise = random_bytes(rng, 1000), words = text(rng, 5 * M);
  Bytes repeated;  // matches of the longest length, one after another
  for (int i = 0; i < 400; ++i) repeated = repeated + noise;
  Bytes pattern;
  for (size_t i = 0; i < M; ++i) pattern.push_back(static_cast<uint8_t>("abcdefg"[i % 7]));
  auto head = [&](size_t n) { return Bytes(words.begin(), words.begin() + static_cast<std::ptrdiff_t>(n)); };
  struct Case {
    std::string name;
    Bytes data;
    double most;  // the largest packed size, against the input's
  };
  const Case cases[] = {
      {"empty", {}, 0},
      {"one byte", {42}, 10},
      {"two bytes", {7, 7}, 10},
      {"zeros", Bytes(5 * M, 0), 0.001},
      {"random", random_bytes(rng, 300000), 1.001},
      {"text", head(3 * M), 0.5},
      {"a repeating pattern", pattern, 0.001},
      {"matches of 273 bytes", repeated, 0.01},
      {"text a byte short of a chunk", head(2 * M - 1), 0.5},
      {"text of a chunk", head(2 * M), 0.5},
      {"text a byte past a chunk", head(2 * M + 1), 0.5},
      {"text, then random bytes mid-chunk", head(M + 12345) + random_bytes(rng, M), 0.8},
      {"random bytes, then text", random_bytes(rng, 100000) + head(M), 0.7},
      {"text, a piece of random bytes, text again", head(300000) + random_bytes(rng, 70000) + head(300000), 0.5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Bytes packed = pack(c.data);
    expect_round_trip(c.data, packed);
    auto chunks = chunks_of(packed);
    EXPECT_LE(static_cast<double>(packed.size()), c.most * static_cast<double>(c.data.size()) + 1);
    if (!chunks.empty()) {
      EXPECT_TRUE(chunks[0].control == 1 || chunks[0].control >= 0xE0) << "a dictionary reset";
    }
  }
  // Random bytes go in stored; text's chunks end at the packed limit, long
  // before 2 MiB of it; zeros' at 2 MiB.
  auto random_chunks = chunks_of(pack(cases[4].data));
  EXPECT_EQ(total_packed(random_chunks, false), 0u);
  auto text_chunks = chunks_of(pack(cases[5].data));
  EXPECT_GT(text_chunks.size(), 3u);
  EXPECT_GT(text_chunks[0].packed, 60000u);
  EXPECT_LT(text_chunks[0].unpacked, 2 * M);
  auto zero_chunks = chunks_of(pack(cases[3].data));
  ASSERT_EQ(zero_chunks.size(), 3u);
  EXPECT_EQ(zero_chunks[0].unpacked, 2 * M);
}

// A block's matches reach into the block before, also past a stored piece
// there; blocks may start at any byte.
TEST(Lzma2Fast, BlocksReachIntoTheBlockBefore) {
  std::mt19937 rng(5);
  constexpr size_t K = 1024;
  Bytes a = text(rng, 192 * K), b = text(rng, 100 * K);
  // Pieces of 64 KiB: 0-2 text, 3 random (stored), then text again: a's end
  // comes back in the second block, beyond the stored piece, and b twice.
  Bytes first = a + random_bytes(rng, 64 * K) + b;
  Bytes again = Bytes(a.end() - 80 * K, a.end()) + b;
  Bytes data = first + again;
  std::vector<size_t> cuts = {first.size()};
  Bytes joined = pack(data, cuts, {false, false, false, true});
  expect_round_trip(data, joined);
  Bytes alone = pack(again);
  size_t first_packed = pack(first, {}, {false, false, false, true}).size();
  EXPECT_LT(joined.size() - first_packed, alone.size() / 20) << "the second block matched the first";
  auto chunks = chunks_of(joined);
  size_t stored = 0;
  for (const auto& c : chunks) stored += c.control == 2 ? c.unpacked : 0;
  EXPECT_EQ(stored, 64 * K) << "the flagged piece, stored, keeping the dictionary";

  // Blocks starting at every position modulo 4, with text that repeats
  // just across each cut.
  Bytes t = text(rng, 600 * K);
  for (size_t shift = 0; shift < 4; ++shift) {
    SCOPED_TRACE(shift);
    Bytes d = t + Bytes(t.begin() + 1000, t.begin() + 300 * K);
    expect_round_trip(d, pack(d, {100 * K + 1 + shift, 333 * K + 2 * shift, 600 * K + shift}));
  }
}

// Inputs built of random pieces (noise, text, copies of what came before at
// any distance and length, runs), cut into random blocks with random pieces
// stored, over fixed seeds: each comes back.
TEST(Lzma2Fast, RandomInputsComeBack) {
  for (unsigned seed = 1; seed <= 30; ++seed) {
    SCOPED_TRACE(seed);
    std::mt19937 rng(seed);
    size_t size = 1000 + rng() % (seed % 3 == 0 ? 2'500'000 : 400'000);
    Bytes data;
    Bytes words = text(rng, 50000);
    while (data.size() < size) {
      size_t n = 1 + rng() % (rng() % 4 == 0 ? 5000 : 300);
      switch (rng() % 5) {
        case 0: data = data + random_bytes(rng, n); break;
        case 1: {
          size_t from = rng() % (words.size() - std::min(n, words.size() - 1));
          data.insert(data.end(), words.begin() + static_cast<std::ptrdiff_t>(from),
                      words.begin() + static_cast<std::ptrdiff_t>(std::min(words.size(), from + n)));
          break;
        }
        case 2:
        case 3:
          if (!data.empty()) {
            size_t dist = 1 + rng() % std::min<size_t>(data.size(), rng() % 2 ? 64 : kDict + 5000);
            for (size_t i = 0; i < n; ++i) {
              uint8_t c = data[data.size() - dist];
              data.push_back(c);
            }
          }
          break;
        default: data.insert(data.end(), n, static_cast<uint8_t>(rng())); break;
      }
    }
    data.resize(size);
    std::vector<size_t> cuts;
    for (size_t at = rng() % 700'000; at < size; at += 1 + rng() % 700'000) cuts.push_back(at);
    std::vector<bool> stored;
    for (size_t p = 0; p * Lzma2Fast::kPiece < size; ++p) stored.push_back(rng() % 6 == 0);
    Lzma2Fast::Settings settings;
    settings.nice = 8 + rng() % 60;
    settings.depth = 1 + rng() % 40;
    Bytes packed = pack(data, cuts, stored, settings);
    expect_round_trip(data, packed);
    chunks_of(packed);
  }
}

// A stop leaves the output as it was.
TEST(Lzma2Fast, AStopLeavesTheOutputAsItWas) {
  std::mt19937 rng(2);
  Bytes data = text(rng, 300000);
  Lzma2Fast e({});
  std::atomic<bool> stop{true};
  Bytes out{1, 2, 3};
  EXPECT_FALSE(e.encode(data, {}, 0, {}, stop, out));
  EXPECT_EQ(out, (Bytes{1, 2, 3}));
  stop = false;
  ASSERT_TRUE(e.encode(data, {}, 0, {}, stop, out));
  out.erase(out.begin(), out.begin() + 3);
  out.push_back(0);
  expect_round_trip(data, out);
}

}  // namespace
}  // namespace orv::vfs

namespace orv::vfs {
namespace {

// The check the 7z writer makes of every block: true for what the encoder
// wrote, for a first block and for ones that reach into the block before,
// starting at each remainder by four; false for every kind of damage.
TEST(Lzma2Fast, TheCheckOfABlockTellsWhatDoesntGiveItBack) {
  std::mt19937 rng(41);
  const Bytes all = text(rng, 900'000);
  Lzma2Check check;
  std::atomic<bool> stop{false};
  for (size_t at : {size_t{0}, size_t{300'000}, size_t{300'001}, size_t{300'002}, size_t{300'003}}) {
    SCOPED_TRACE(at);
    const std::span<const uint8_t> data(all.data() + at, 400'000), before(all.data(), at);
    Lzma2Fast e({});
    Bytes packed;
    ASSERT_TRUE(e.encode(data, before, at, {}, stop, packed));
    EXPECT_TRUE(check.gives_back(packed, data, before, at, kDict));
    Bytes ended = packed;
    ended.push_back(0);
    EXPECT_TRUE(check.gives_back(ended, data, before, at, kDict)) << "with the end byte";

    Bytes flipped = packed;
    flipped[flipped.size() / 2] ^= 0x10;
    const Bytes short_by_one(packed.begin(), packed.end() - 1);
    const Bytes longer = all;  // the data with one byte more
    struct Damage {
      const char* what;
      std::span<const uint8_t> packed, data;
      uint64_t at;
    } damages[] = {
        {"a byte of the packed data changed", flipped, data, at},
        {"the packed data cut short", short_by_one, data, at},
        {"a byte more wanted", packed, {all.data() + at, data.size() + 1}, at},
        {"a byte less wanted", packed, {all.data() + at, data.size() - 1}, at},
    };
    for (const Damage& d : damages) EXPECT_FALSE(check.gives_back(d.packed, d.data, before, d.at, kDict)) << d.what;
    // Cut short within the coder's last bytes, which the decoder may not need
    // to give back every byte: the chunk is still not whole.
    for (size_t cut = 1; cut <= 5; ++cut) {
      const Bytes shorter(packed.begin(), packed.end() - static_cast<std::ptrdiff_t>(cut));
      EXPECT_FALSE(check.gives_back(shorter, data, before, at, kDict)) << "cut short by " << cut;
    }
    if (at > 0) {
      Bytes other_before(before.begin(), before.end());
      for (size_t i = other_before.size() - 4096; i < other_before.size(); ++i) other_before[i] ^= 0x55;
      EXPECT_FALSE(check.gives_back(packed, data, other_before, at, kDict)) << "other bytes before";
      EXPECT_FALSE(check.gives_back(packed, data, {}, at, kDict)) << "none of the bytes before";
    }
  }
}

}  // namespace
}  // namespace orv::vfs
