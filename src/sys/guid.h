// Class and interface ids (GUIDs) in their text forms.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace orv::sys {

struct Guid {
  uint32_t data1 = 0;
  uint16_t data2 = 0;
  uint16_t data3 = 0;
  std::array<uint8_t, 8> data4{};
  bool operator==(const Guid&) const = default;
};

// "{8895B1C6-B41F-4C1C-A562-0D564250836F}" (braces required, either letter case).
std::optional<Guid> parse_guid(std::string_view text);

// The 36 characters 8-4-4-4-12, upper-case hexadecimal, no braces.
std::string guid_text(const Guid& g);

}  // namespace orv::sys
