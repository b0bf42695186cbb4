/*
 * Reads looks and theme lists from stored JSON, and builds a named theme from three colours.
 */
#include "records/look.h"

namespace orv::records {

ReadResult<Look> deserialize_look(std::string_view t) { return from_json<Look>(t); }
ReadResult<std::vector<NamedTheme>> deserialize_theme_list(std::string_view t) {
  return from_json<std::vector<NamedTheme>>(t);
}

NamedTheme named_theme_with_colours(std::string_view name, uint64_t mode, std::string_view accent,
                                    std::string_view bg, std::string_view surface) {
  // Font, scale and density keep Look's defaults: empty, 100 and 1.
  NamedTheme t;
  t.name = name;
  t.mode = mode;
  t.look.accent = accent;
  t.look.bg = bg;
  t.look.surface = surface;
  return t;
}

}  // namespace orv::records
