/*
 * Checks and repairs whole texts, stepping from one sequence to the next with
 * utf8_sequence_length.
 */
#include "sys/utf8.h"

#include <cstdint>
#include <cstring>

namespace orv::sys {

bool is_valid_utf8(std::string_view text) {
  for (size_t i = 0; i < text.size();) {
    // Runs of plain ASCII, 32 bytes and then eight bytes at a time.
    uint64_t words[4];
    // The mask picks the top bit of each byte, which is clear only in ASCII. memcpy does the load
    // because the text may start at an unaligned address.
    if (i + 32 <= text.size() && (std::memcpy(words, text.data() + i, 32),
                                  ((words[0] | words[1] | words[2] | words[3]) & 0x8080808080808080ULL) == 0)) {
      i += 32;
      continue;
    }
    uint64_t word;
    if (i + 8 <= text.size() && (std::memcpy(&word, text.data() + i, 8), (word & 0x8080808080808080ULL) == 0)) {
      i += 8;
      continue;
    }
    size_t n = utf8_sequence_length(text, i);
    if (n == 0) return false;
    i += n;
  }
  return true;
}

std::string replace_invalid_utf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    size_t n = utf8_sequence_length(text, i);
    if (n == 0) {
      append_utf8(out, kReplacementChar);
      // Moves one byte only, so a cut-short E2 82 at the end gives two U+FFFD.
      ++i;
    } else {
      out.append(text.substr(i, n));
      i += n;
    }
  }
  return out;
}

}  // namespace orv::sys
