// Looks and themes: the themes and accents the program comes with, the check
// of a typed colour, theme files (written with sorted keys, read back made
// sound), the theme list's rows and its name rules, and the stored look as
// the UI's Theme takes it. Pure functions but the last.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/base/customize_edits.h"
#include "records/look.h"
#include "ui/theme.h"

namespace orv::app {

// The built-in themes in list order, names translated.
std::vector<records::NamedTheme> builtin_themes();
// Whether a name equals a built-in theme's (translated) name, ASCII case ignored.
bool is_builtin_theme_name(std::string_view name);

struct Accent {
  std::string hex;   // "#9a4f00"
  std::string name;  // translated
};
// The nine accents of the swatches, in order.
std::vector<Accent> accent_choices();

// A typed colour: blanks trimmed; empty stays empty (the theme's own);
// otherwise leading "#"s dropped and exactly six hex digits left, given as
// "#" and the digits in lower case. None when it is no colour.
std::optional<std::string> normalize_colour(std::string_view text);

// The theme list: the saved themes ("yours"), then the built-in ones ("comes
// with it"); kind 4, the sliders icon.
std::vector<ListRow> theme_rows(const std::vector<records::NamedTheme>& saved);
// The theme a row of that list names: a saved one by position, else a built-in one.
std::optional<records::NamedTheme> theme_of_row(const std::vector<records::NamedTheme>& saved, int row);

// Take out the saved themes of that name, ignoring ASCII case.
void drop_theme_any_case(std::vector<records::NamedTheme>& themes, std::string_view name);

// A theme's file: {"orvanel_theme": 1, "theme": {...}}, every object's keys
// in byte order, two-space indentation, no final line break.
std::string theme_file_text(const records::NamedTheme& theme);
// The file's theme made sound (colours checked, scale 80..140, density and
// mode 0..2, name trimmed), or none when it isn't a theme file: over 1 MiB,
// not UTF-8 (a byte-order mark included), not JSON, no readable "theme", an
// empty name.
std::optional<records::NamedTheme> read_theme_file(std::string_view bytes);
// "<name>.json" with separators, ":" and control characters made "_".
std::string theme_file_name(std::string_view theme_name);
// The stored look as the UI's Theme takes it.
ui::Look ui_look(const records::Look& look);

}  // namespace orv::app
