#include "shell/blake3.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "commands.h"
#include "support/temp_dir.h"

namespace orv::shell {
namespace {

std::string hex(std::span<const uint8_t> b) {
  std::string s;
  char buf[3];
  for (uint8_t c : b) {
    std::snprintf(buf, sizeof buf, "%02x", c);
    s += buf;
  }
  return s;
}

// The inputs of the published BLAKE3 test vectors: bytes 0, 1, ..., 250, 0, 1, ...
std::vector<uint8_t> vector_input(size_t n) {
  std::vector<uint8_t> v(n);
  for (size_t i = 0; i < n; ++i) v[i] = uint8_t(i % 251);
  return v;
}

std::string digest_in_pieces(const std::vector<uint8_t>& in, size_t piece, size_t len = 32) {
  Blake3 h;
  for (size_t pos = 0; pos < in.size(); pos += piece) h.update(in.data() + pos, std::min(piece, in.size() - pos));
  std::vector<uint8_t> out(len);
  h.finalize_xof(out);
  return hex(out);
}

TEST(Blake3, KnownDigests) {
  EXPECT_EQ(digest_in_pieces({}, 1), "af1349b9f5f9a1a6a0404dea36dcc9499bcb25c9adc112b7cc9a93cae41f3262");
  EXPECT_EQ(digest_in_pieces(vector_input(1), 1), "2d3adedff11b61f14c886e35afa036736dcd87a74d27b5c1510225d0f592e213");
  // finalize() leaves the hasher usable: more input gives the longer input's digest.
  Blake3 h;
  EXPECT_EQ(hex(h.finalize()), "af1349b9f5f9a1a6a0404dea36dcc9499bcb25c9adc112b7cc9a93cae41f3262");
  uint8_t zero = 0;
  h.update(&zero, 1);
  EXPECT_EQ(hex(h.finalize()), "2d3adedff11b61f14c886e35afa036736dcd87a74d27b5c1510225d0f592e213");
}

// Every length of the published vectors, with their 131-byte extended output,
// against the reference tool; fed whole, in odd pieces, and with and without
// the eight-way path.
TEST(Blake3, MatchesTheReferenceToolOnTheVectorInputs) {
  test::TempDir dir;
  const size_t lengths[] = {0,    1,    2,    3,    4,    5,    6,    7,    8,    63,    64,    65,
                            127,  128,  129,  1023, 1024, 1025, 2048, 2049, 3072, 3073, 4096,  4097,
                            5120, 5121, 6144, 6145, 7168, 7169, 8192, 8193, 16384, 31744, 102400, 1 << 20};
  for (size_t n : lengths) {
    auto in = vector_input(n);
    std::string path = dir.host_path("in" + std::to_string(n));
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(in.data()), std::streamsize(n));
    std::string want = test::command_first_word("b3sum --no-names --length 131 " + path);
    ASSERT_EQ(want.size(), 262u) << "b3sum gave no digest";
    for (bool wide : {true, false}) {
      Blake3::set_wide_path_for_testing(wide);
      EXPECT_EQ(digest_in_pieces(in, in.size() + 1, 131), want) << n << (wide ? " wide" : " narrow");
      EXPECT_EQ(digest_in_pieces(in, 1000, 131), want) << n;
      EXPECT_EQ(digest_in_pieces(in, 9 * 1024 + 7, 131), want) << n;
    }
    Blake3::set_wide_path_for_testing(true);
  }
}

}  // namespace
}  // namespace orv::shell
