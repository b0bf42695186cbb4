// The look of the UI and the user's saved themes.
#pragma once
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "records/codec.h"

namespace orv::records {

struct Look {
  std::string accent;   // "#8764b8"; empty: none of its own
  std::string bg;
  std::string surface;
  std::string font;     // font family; empty: the default
  uint16_t scale = 100; // percent
  uint8_t density = 1;  // 0 compact, 1 standard, 2 roomy
  bool operator==(const Look&) const = default;
};

struct NamedTheme {
  std::string name;
  uint64_t mode = 0;  // 0 follow the system, 1 light, 2 dark
  Look look;
  bool operator==(const NamedTheme&) const = default;
};

template <>
struct Record<Look> {
  static constexpr auto fields = std::tuple{
      field("accent", &Look::accent), field("bg", &Look::bg),       field("surface", &Look::surface),
      field("font", &Look::font),     field("scale", &Look::scale), field("density", &Look::density)};
};
template <>
struct Record<NamedTheme> {
  static constexpr auto fields = std::tuple{field("name", &NamedTheme::name, Missing::Required),
                                            field("mode", &NamedTheme::mode, Missing::Required),
                                            field("look", &NamedTheme::look, Missing::Required)};
};

ReadResult<Look> deserialize_look(std::string_view text);
// The setting themes.
ReadResult<std::vector<NamedTheme>> deserialize_theme_list(std::string_view text);
NamedTheme named_theme_with_colours(std::string_view name, uint64_t mode, std::string_view accent,
                                    std::string_view bg, std::string_view surface);

}  // namespace orv::records
