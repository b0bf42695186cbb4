/*
 * Converts between UTF-8 and UTF-16 by way of whole code points, and between UTF-16 units and
 * little-endian bytes. No conversion reports failure: a malformed piece becomes U+FFFD and the
 * loop carries on behind it.
 */
#include "sys/utf16.h"

namespace orv::sys {
namespace {

// Decodes UTF-16; `bad` is set when an unpaired surrogate was replaced.
std::string decode_utf16(std::u16string_view u, bool& bad) {
  std::string out;
  out.reserve(u.size());
  for (size_t i = 0; i < u.size(); ++i) {
    char32_t c = u[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < u.size() && u[i + 1] >= 0xDC00 && u[i + 1] <= 0xDFFF) {
      // The units 0xD83D 0xDE00 give 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. The second unit is
      // used up here, hence the extra step of `i`.
      c = 0x10000 + ((c - 0xD800) << 10) + (u[i + 1] - 0xDC00);
      ++i;
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      c = kReplacementChar;
      bad = true;
    }
    append_utf8(out, c);
  }
  return out;
}

}  // namespace

std::u16string utf8_to_utf16(std::string_view text) {
  std::u16string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    // next_utf8 moves `i` even when it finds no sequence, so the loop also ends on bad input.
    char32_t cp = next_utf8(text, i).value_or(kReplacementChar);
    if (cp >= 0x10000) {
      cp -= 0x10000;
      // 0x1F600 less 0x10000 is 0xF600: its upper bits 0x3D and lower ten bits 0x200 give 0xD83D
      // 0xDE00.
      out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(cp));
    }
  }
  return out;
}

std::string utf16_to_utf8_lossy(std::u16string_view units) {
  bool bad = false;
  return decode_utf16(units, bad);
}

std::u16string utf16le_units(std::span<const uint8_t> bytes) {
  std::u16string out;
  out.reserve(bytes.size() / 2);
  for (size_t i = 0; i + 1 < bytes.size(); i += 2) out.push_back(static_cast<char16_t>(bytes[i] | (bytes[i + 1] << 8)));
  return out;
}

std::vector<uint8_t> utf16le_bytes(std::u16string_view units) {
  std::vector<uint8_t> out;
  out.reserve(units.size() * 2);
  for (char16_t c : units) {
    out.push_back(static_cast<uint8_t>(c & 0xFF));
    out.push_back(static_cast<uint8_t>(c >> 8));
  }
  return out;
}

}  // namespace orv::sys
