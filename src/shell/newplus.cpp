/*
 * Lists a folder of templates with their menu texts, and works out the name of an item made from
 * one. newplus_templates reads the settings anew on each call, takes the templates folder from
 * them and sorts what it finds there. The menu text and the item's name follow the same rules for
 * extensions and leading digits, but only the item's name has variables filled in. Time and
 * variable values come from the caller, so the naming functions read no files or clock themselves.
 */
#include "shell/newplus.h"

#include <algorithm>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "core/path.h"
#include "core/unicode.h"
#include "shell/env_path.h"
#include "shell/powertoys.h"
#include "sys/files.h"
#include "sys/fs_list.h"

namespace orv::shell {
namespace {

bool is_digit_space_dot(char c) { return (c >= '0' && c <= '9') || c == ' ' || c == '.'; }

// The text without its leading run of digits, spaces and dots, unless that
// run is all of it.
std::string_view drop_leading_digits(std::string_view s) {
  // "01. Report" gives "Report", while "2024" stays whole, since cutting it would leave an empty
  // name.
  size_t n = 0;
  while (n < s.size() && is_digit_space_dot(s[n])) ++n;
  return n == s.size() ? s : s.substr(n);
}

// The position of the dot that starts a file's extension, or npos.
size_t extension_dot(std::string_view name, bool is_folder) {
  if (is_folder) return std::string_view::npos;
  size_t dot = name.rfind('.');
  // A leading dot starts no extension: ".profile" has none, and "a.tar.gz" gives 5, its last dot.
  // Callers can pass npos straight to substr as a length, which then keeps the whole name.
  return dot == 0 ? std::string_view::npos : dot;
}

// `from` must not be empty, or the search would match at every position without end.
void replace_all(std::string& s, std::string_view from, std::string_view to) {
  size_t pos = 0;
  while ((pos = s.find(from, pos)) != std::string::npos) {
    s.replace(pos, from.size(), to);
    // Going on behind the inserted text keeps a value that contains the variable itself from being
    // replaced again forever.
    pos += to.size();
  }
}

std::string two_digits(uint32_t v) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02u", v);
  return buf;
}

// A setting is an object with a "value" inside; any other shape counts as not set, so the caller's
// default applies.
std::optional<bool> bool_setting(const nlohmann::json& props, const char* name) {
  auto it = props.find(name);
  if (it == props.end() || !it->is_object()) return std::nullopt;
  auto v = it->find("value");
  if (v == it->end() || !v->is_boolean()) return std::nullopt;
  return v->get<bool>();
}

}  // namespace

NewPlusSettings read_newplus_settings(std::string_view text, const std::string& default_folder) {
  NewPlusSettings s;
  // Set before parsing, so that each early return below still hands back a usable folder along
  // with the struct's defaults.
  s.template_folder = default_folder;
  while (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  // With exceptions turned off, malformed or empty text gives a discarded value instead of
  // throwing.
  auto json = nlohmann::json::parse(text, nullptr, false);
  if (json.is_discarded() || !json.is_object()) return s;
  auto props = json.find("properties");
  if (props == json.end() || !props->is_object()) return s;
  if (auto loc = props->find("TemplateLocation"); loc != props->end() && loc->is_object()) {
    auto v = loc->find("value");
    if (v != loc->end() && v->is_string()) {
      std::string folder = v->get<std::string>();
      // A blank location keeps the default folder. Trimming serves the test alone; the path is
      // stored as written.
      if (!core::trim_white(folder).empty()) s.template_folder = folder;
    }
  }
  s.hide_file_extension = bool_setting(*props, "HideFileExtension").value_or(true);
  s.hide_starting_digits = bool_setting(*props, "HideStartingDigits").value_or(true);
  s.replace_variables = bool_setting(*props, "ReplaceVariables").value_or(false);
  return s;
}

std::string template_display_name(std::string_view name, bool is_folder, const NewPlusSettings& settings) {
  // The extension goes first: "01.txt" becomes "01", which is all digits and stays. The other way
  // round it would end up as "txt".
  if (settings.hide_file_extension) name = name.substr(0, extension_dot(name, is_folder));
  if (settings.hide_starting_digits) name = drop_leading_digits(name);
  return std::string(name);
}

std::string replace_template_variables(std::string_view name, std::string_view parent_name, const TemplateTime& time,
                                       const VariableLookup& lookup) {
  std::string s(name);
  char year[16];
  std::snprintf(year, sizeof year, "%04u", time.year);
  // Replaced in this order: "$YYYY" must come before "$YY", or in 2025 it would turn into "25YY".
  // Case matters too, as "$MM" is the month and "$mm" the minute.
  const std::pair<std::string_view, std::string> vars[] = {
      {"$PARENT_FOLDER_NAME", std::string(parent_name)},
      {"$YYYY", year},
      {"$YY", two_digits(time.year % 100)},
      {"$MM", two_digits(time.month)},
      {"$DD", two_digits(time.day)},
      {"$hh", two_digits(time.hour)},
      {"$mm", two_digits(time.minute)},
      {"$ss", two_digits(time.second)},
  };
  for (const auto& [var, value] : vars) replace_all(s, var, value);

  std::string out;
  size_t pos = 0;
  while (pos < s.size()) {
    size_t open = s.find('%', pos);
    size_t close = open == std::string::npos ? std::string::npos : s.find('%', open + 1);
    // Without a closing percent sign there is no variable left, so the rest is copied as it
    // stands.
    if (close == std::string::npos) {
      out.append(s, pos);
      break;
    }
    out.append(s, pos, open - pos);
    std::string_view var(s.data() + open + 1, close - open - 1);
    std::optional<std::string> value;
    if (!var.empty() && lookup) value = lookup(var);
    if (value) {
      out += *value;
    } else {
      // Unknown variables and an empty "%%" keep their percent signs.
      out.append(s, open, close - open + 1);
    }
    pos = close + 1;
  }
  // Done last, so that characters brought in by the parent's name or a variable are caught as
  // well: a value of "C:\Temp" ends up as "C__Temp".
  for (char& c : out)
    if (std::string_view("\"*/:<>?\\|").find(c) != std::string_view::npos) c = '_';
  return out;
}

std::string template_item_name(std::string_view file_name, bool is_folder, const NewPlusSettings& settings,
                               std::string_view parent_name, const TemplateTime& time, const VariableLookup& lookup) {
  std::string name(file_name);
  if (settings.hide_starting_digits) {
    size_t dot = extension_dot(name, is_folder);
    // Only the stem loses its digits: "01. Plan.txt" becomes "Plan.txt", and "01.txt" keeps its
    // name.
    std::string_view stem = std::string_view(name).substr(0, dot);
    std::string rest = dot == std::string::npos ? std::string() : name.substr(dot);
    if (!stem.empty()) name = std::string(drop_leading_digits(stem)) + rest;
  }
  // Comes after the digits are dropped, so a date filled in here survives: "01 $YYYY.txt" becomes
  // "2025.txt".
  if (settings.replace_variables) name = replace_template_variables(name, parent_name, time, lookup);
  return name;
}

std::optional<NewPlusTemplates> newplus_templates() {
  if (!powertoys_module_enabled("NewPlus")) return std::nullopt;
  auto settings_dir = powertoys_settings_dir();
  if (!settings_dir) return std::nullopt;
  std::string folder = core::join_path(*settings_dir, "NewPlus");
  // A settings file that can't be read counts as empty text, which yields the defaults.
  std::string text = read_whole_file(core::join_path(folder, "settings.json")).value_or("");
  NewPlusTemplates out;
  out.settings = read_newplus_settings(text, core::join_path(folder, "Templates"));

  const std::string& templates = out.settings.template_folder;
  auto handle = sys::find_first_file_ex(core::join_path(templates, "*"));
  if (!handle) return std::nullopt;
  auto items = sys::find_next_files(*handle);
  if (!items) return std::nullopt;
  std::vector<std::pair<std::string, NewPlusTemplate>> keyed;
  for (const auto& d : *items) {
    if (d.name.starts_with('.') || core::equals_ignore_ascii_case(d.name, "desktop.ini")) continue;
    // A link to a folder counts as a file here, so its name can have an extension to hide.
    bool is_folder =
        (d.attributes & sys::FILE_ATTRIBUTE_DIRECTORY) && !(d.attributes & sys::FILE_ATTRIBUTE_REPARSE_POINT);
    NewPlusTemplate t{template_display_name(d.name, is_folder, out.settings), core::join_path(templates, d.name),
                      is_folder};
    // The key is the lower-cased file name, not the menu text, so digits hidden from the user
    // still set the order: "01 Zebra" comes before "02 Apple".
    keyed.emplace_back(core::to_lower_full(core::path_leaf_name(t.path)), std::move(t));
  }
  std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (auto& [key, t] : keyed) out.templates.push_back(std::move(t));
  return out;
}

}  // namespace orv::shell
