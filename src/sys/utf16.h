// UTF-16 texts as the platform's interfaces carry them, and the conversions
// between them and the program's UTF-8 texts.
#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "sys/utf8.h"

namespace orv::sys {

// UTF-8 -> UTF-16; a byte sequence that isn't UTF-8 becomes U+FFFD.
std::u16string utf8_to_utf16(std::string_view text);

// UTF-16 -> UTF-8 with unpaired surrogates replaced by U+FFFD.
std::string utf16_to_utf8_lossy(std::u16string_view units);

// Bytes read as little-endian UTF-16 units; an odd last byte is dropped.
std::u16string utf16le_units(std::span<const uint8_t> bytes);

// Units as little-endian bytes.
std::vector<uint8_t> utf16le_bytes(std::u16string_view units);

}  // namespace orv::sys
