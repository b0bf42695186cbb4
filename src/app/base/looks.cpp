/*
 * Supplies the built-in themes and accents, lists them beside the user's saved themes, and
 * converts themes to and from JSON files. Colours read from a file pass through normalize_colour,
 * so a theme holds either "#rrggbb" in lower case or an empty text. Numbers are held to fixed
 * ranges instead of being refused. theme_rows and theme_of_row share one order, saved themes first
 * and built-in ones after, and must change together. Built-in names are translated on each call,
 * so they follow the current language.
 */
#include "app/base/looks.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "app/base/command_table.h"
#include "core/unicode.h"
#include "i18n/translate.h"

namespace orv::app {
namespace {

using i18n::tr;

// Mode 0 follows the desktop, 1 is light and 2 is dark. An empty colour means the theme sets none.
struct BuiltinTheme {
  std::string_view name;
  uint64_t mode;
  std::string_view accent, bg, surface;
};
constexpr BuiltinTheme kBuiltinThemes[] = {
    {ORV_N("Standard, following the desktop"), 0, "", "", ""},
    {ORV_N("Standard light"), 1, "", "", ""},
    {ORV_N("Standard dark"), 2, "", "", ""},
    {ORV_N("Midnight"), 2, "#8764b8", "#141417", "#18181c"},
    {ORV_N("Paper"), 1, "#4a5459", "#f4f1ea", "#fffdf8"},
    {ORV_N("Harbour"), 0, "#0f7b6c", "", ""},
    {ORV_N("Fern"), 0, "#107c10", "", ""},
    {ORV_N("Ember"), 0, "#ca5010", "", ""},
};

constexpr std::pair<std::string_view, std::string_view> kAccents[] = {
    {"#9a4f00", ORV_N("Amber")},  {"#2e5aac", ORV_N("Blue")},    {"#0f7b6c", ORV_N("Teal")},
    {"#107c10", ORV_N("Green")},  {"#8764b8", ORV_N("Purple")},  {"#b4009e", ORV_N("Magenta")},
    {"#ca5010", ORV_N("Orange")}, {"#c42b1c", ORV_N("Red")},     {"#4a5459", ORV_N("Slate")},
};

// 1,048,576 bytes; a longer text is refused before it is parsed.
constexpr size_t kMaxThemeFile = size_t(1) << 20;

// A number of the file held to [low, high]; a missing or non-numeric one gives `fallback`.
int64_t held_number(const nlohmann::json& v, int64_t low, int64_t high, int64_t fallback) {
  if (!v.is_number()) return fallback;
  const double d = v.get<double>();
  if (std::isnan(d)) return fallback;
  // Clamped while still a double, because casting a value like 1e300 straight to int64_t is
  // undefined. Fractions are cut off: a scale of 99.7 gives 99, and 500 gives 140.
  return int64_t(std::clamp(d, double(low), double(high)));
}

std::string text_member(const nlohmann::json& object, const char* key) {
  auto it = object.find(key);
  // A member that is missing or not a string gives an empty text, where a direct get would throw
  // on the wrong type.
  return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// read_theme_file looks for these same keys; a key renamed only here would silently fall back to
// its default on reading.
nlohmann::json look_json(const records::Look& l) {
  return nlohmann::json{{"accent", l.accent}, {"bg", l.bg},       {"surface", l.surface},
                        {"font", l.font},     {"scale", l.scale}, {"density", l.density}};
}

nlohmann::json theme_json(const records::NamedTheme& t) {
  return nlohmann::json{{"name", t.name}, {"mode", t.mode}, {"look", look_json(t.look)}};
}

}  // namespace

std::vector<records::NamedTheme> builtin_themes() {
  std::vector<records::NamedTheme> out;
  for (const BuiltinTheme& b : kBuiltinThemes)
    out.push_back(records::named_theme_with_colours(tr(b.name), b.mode, b.accent, b.bg, b.surface));
  return out;
}

bool is_builtin_theme_name(std::string_view name) {
  // Compares with the translated names, ignoring case for ASCII letters only.
  for (const BuiltinTheme& b : kBuiltinThemes)
    if (core::equals_ignore_ascii_case(tr(b.name), name)) return true;
  return false;
}

std::vector<Accent> accent_choices() {
  std::vector<Accent> out;
  for (const auto& [hex, name] : kAccents) out.push_back({std::string(hex), std::string(tr(name))});
  return out;
}

std::optional<std::string> normalize_colour(std::string_view text) {
  std::string_view t = core::trim_white(text);
  // Blank input is a valid "no colour" and gives an empty text, while a malformed one gives none.
  // "##0F7B6C" becomes "#0f7b6c"; a lone "#" is malformed, since nothing is left after stripping.
  if (t.empty()) return std::string();
  while (!t.empty() && t.front() == '#') t.remove_prefix(1);
  if (t.size() != 6) return std::nullopt;
  std::string out = "#";
  for (char c : t) {
    if (!std::isxdigit(static_cast<unsigned char>(c))) return std::nullopt;
    out += char(std::tolower(static_cast<unsigned char>(c)));
  }
  return out;
}

std::vector<ListRow> theme_rows(const std::vector<records::NamedTheme>& saved) {
  std::vector<ListRow> rows;
  const int sliders = icon_by_name("sliders");
  for (const records::NamedTheme& t : saved) rows.push_back({t.name, std::string(tr("yours")), 4, sliders});
  for (const records::NamedTheme& t : builtin_themes())
    rows.push_back({t.name, std::string(tr("comes with it")), 4, sliders});
  return rows;
}

std::optional<records::NamedTheme> theme_of_row(const std::vector<records::NamedTheme>& saved, int row) {
  if (row < 0) return std::nullopt;
  if (size_t(row) < saved.size()) return saved[size_t(row)];
  const std::vector<records::NamedTheme> builtin = builtin_themes();
  // `saved` must be the list the rows were made from. With two saved themes, row 5 is built-in
  // index 3, Midnight; a row past both lists gives none.
  const size_t at = size_t(row) - saved.size();
  if (at < builtin.size()) return builtin[at];
  return std::nullopt;
}

void drop_theme_any_case(std::vector<records::NamedTheme>& themes, std::string_view name) {
  std::erase_if(themes, [&](const records::NamedTheme& t) { return core::equals_ignore_ascii_case(t.name, name); });
}

std::string theme_file_text(const records::NamedTheme& theme) {
  // nlohmann's objects keep their keys sorted, so the dump is in byte order.
  return nlohmann::json{{"orvanel_theme", 1}, {"theme", theme_json(theme)}}.dump(2);
}

std::optional<records::NamedTheme> read_theme_file(std::string_view bytes) {
  if (bytes.size() > kMaxThemeFile) return std::nullopt;
  // The parser would skip a UTF-8 byte order mark by itself, so refusing such a file needs this
  // check.
  if (bytes.starts_with("\xEF\xBB\xBF")) return std::nullopt;
  nlohmann::json doc;
  try {
    doc = nlohmann::json::parse(bytes);
  } catch (const nlohmann::json::exception&) {
    return std::nullopt;
  }
  if (!doc.is_object()) return std::nullopt;
  auto it = doc.find("theme");
  if (it == doc.end() || !it->is_object()) return std::nullopt;
  const nlohmann::json& t = *it;
  records::NamedTheme out;
  out.name = std::string(core::trim_white(text_member(t, "name")));
  // The name is the one member a theme can't do without; the others have fallbacks.
  if (out.name.empty()) return std::nullopt;
  // A missing mode is passed on as a null value, which held_number turns into 0; a mode of 7 is
  // held to 2.
  out.mode = uint64_t(held_number(t.value("mode", nlohmann::json()), 0, 2, 0));
  // Without a look object, out.look keeps the values it was constructed with.
  if (auto look = t.find("look"); look != t.end() && look->is_object()) {
    const nlohmann::json& l = *look;
    // A malformed colour becomes empty instead of failing the whole file.
    out.look.accent = normalize_colour(text_member(l, "accent")).value_or("");
    out.look.bg = normalize_colour(text_member(l, "bg")).value_or("");
    out.look.surface = normalize_colour(text_member(l, "surface")).value_or("");
    out.look.font = std::string(core::trim_white(text_member(l, "font")));
    out.look.scale = uint16_t(held_number(l.value("scale", nlohmann::json()), 80, 140, 100));
    out.look.density = uint8_t(held_number(l.value("density", nlohmann::json()), 0, 2, 1));
  }
  return out;
}

std::string theme_file_name(std::string_view theme_name) {
  std::string out;
  for (char c : theme_name) {
    // Tested as unsigned, because where char is signed the bytes of non-ASCII letters are negative
    // and would pass as below 32. They are kept, so UTF-8 names survive; "A/B: C" becomes "A_B_
    // C.json".
    const auto u = static_cast<unsigned char>(c);
    out += (c == '/' || c == '\\' || c == ':' || u < 32 || u == 127) ? '_' : c;
  }
  return out + ".json";
}

ui::Look ui_look(const records::Look& look) {
  ui::Look out;
  out.accent = QString::fromStdString(look.accent);
  out.background = QString::fromStdString(look.bg);
  out.surface = QString::fromStdString(look.surface);
  out.font = QString::fromStdString(look.font);
  out.scale_percent = look.scale;
  out.density = look.density;
  return out;
}

}  // namespace orv::app
