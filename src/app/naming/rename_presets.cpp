/*
 * Export builds one JSON tree and prints it with a hand-written recursive writer, while import
 * parses bytes under a size and a depth limit and keeps the elements it can use. The writer
 * appends to a single string passed down through put_value, which leaves the quoting of keys and
 * texts to put_string. The label helpers work on plain text and touch no JSON. No state is kept
 * between calls, and input that can't be used comes back as an empty optional.
 */
#include "app/naming/rename_presets.h"

#include <cstdio>
#include <nlohmann/json.hpp>

#include "core/unicode.h"
#include "records/rename.h"

namespace orv::app {
namespace {

using nlohmann::json;

void put_string(std::string& out, const std::string& text) {
  out.push_back('"');
  // Read as unsigned char: the bytes of a multi-byte character, 0x80 and up, would be negative in
  // a signed char and fall under the control test below.
  for (unsigned char c : text) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      case '\b': out += "\\b"; break;
      case '\f': out += "\\f"; break;
      default:
        if (c < 0x20) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\u%04x", c);
          out += buf;
        } else {
          out.push_back(static_cast<char>(c));
        }
    }
  }
  out.push_back('"');
}

// `level` is the depth of the value's closing bracket, and its contents stand one level deeper.
// The caller has already indented the line the value starts on, so nothing is indented before the
// opening bracket.
void put_value(std::string& out, const json& value, int level) {
  const auto indent = [&](int n) { out.append(static_cast<size_t>(n) * 2, ' '); };
  switch (value.type()) {
    case json::value_t::object: {
      if (value.empty()) {
        out += "{}";
        return;
      }
      // nlohmann keeps object keys sorted by their bytes: code point order, as sort_keys.
      out += "{\n";
      bool first = true;
      for (auto it = value.begin(); it != value.end(); ++it) {
        if (!first) out += ",\n";
        first = false;
        indent(level + 1);
        put_string(out, it.key());
        out += ": ";
        put_value(out, it.value(), level + 1);
      }
      out += "\n";
      indent(level);
      out += "}";
      return;
    }
    case json::value_t::array: {
      if (value.empty()) {
        out += "[]";
        return;
      }
      out += "[\n";
      for (size_t i = 0; i < value.size(); ++i) {
        if (i) out += ",\n";
        indent(level + 1);
        put_value(out, value[i], level + 1);
      }
      out += "\n";
      indent(level);
      out += "]";
      return;
    }
    case json::value_t::string: put_string(out, value.get_ref<const std::string&>()); return;
    case json::value_t::boolean: out += value.get<bool>() ? "true" : "false"; return;
    case json::value_t::null: out += "null"; return;
    default: out += value.dump(); return;  // numbers
  }
}

}  // namespace

std::optional<std::pair<std::string, std::string>> split_preset_name(std::string_view text) {
  std::string_view group, name = text;
  // Only the last slash splits: "a/b/c" gives group "a/b" and name "c", and "/c" gives an empty
  // group.
  if (size_t slash = text.rfind('/'); slash != std::string_view::npos) {
    group = text.substr(0, slash);
    name = text.substr(slash + 1);
  }
  std::string n(core::trim_white(name));
  if (n.empty()) return std::nullopt;
  return std::pair{std::string(core::trim_white(group)), std::move(n)};
}

// The spaces around the slash are trimmed off again when split_preset_name reads the label back.
std::string preset_label(std::string_view group, std::string_view name) {
  if (group.empty()) return std::string(name);
  return std::string(group) + " / " + std::string(name);
}

std::string python_json_text(const nlohmann::json& value) {
  std::string out;
  put_value(out, value, 0);
  return out;
}

std::string rename_presets_file_text(const std::vector<store::RenamePreset>& presets) {
  json list = json::array();
  for (const store::RenamePreset& p : presets) {
    json spec = json::parse(p.spec, nullptr, false);
    // A stored rule that isn't JSON is written as null, so the preset keeps its place, name and
    // group in the file.
    if (spec.is_discarded()) spec = nullptr;
    list.push_back(json{{"favorite", p.favorite}, {"group", p.group_name}, {"name", p.name}, {"spec", std::move(spec)}});
  }
  return python_json_text(json{{"orvanel_rename_presets", 1}, {"presets", std::move(list)}});
}

std::optional<std::vector<ImportedPreset>> read_rename_presets_file(std::string_view bytes) {
  if (bytes.size() > kMaxPresetsFileBytes) return std::nullopt;
  bool too_deep = false;
  json doc = json::parse(
      bytes,
      [&](int depth, json::parse_event_t, json&) {
        // Answering false makes the parser drop a value but not stop, so the flag carries the
        // verdict to the check after parsing.
        if (depth > kMaxPresetsFileDepth) too_deep = true;
        return !too_deep;
      },
      false);
  if (too_deep || doc.is_discarded() || !doc.is_object()) return std::nullopt;
  auto list = doc.find("presets");
  if (list == doc.end() || !list->is_array()) return std::nullopt;
  std::vector<ImportedPreset> out;
  for (const json& element : *list) {
    if (!element.is_object()) continue;
    auto name = element.find("name");
    if (name == element.end() || !name->is_string()) continue;
    const std::string& text = name->get_ref<const std::string&>();
    if (core::trim_white(text).empty()) continue;
    auto spec_it = element.find("spec");
    // A missing rule is passed on as null, leaving one function to decide what a usable rule is.
    auto spec = records::rename_spec_from_value(spec_it == element.end() ? json(nullptr) : *spec_it);
    if (!spec) continue;
    ImportedPreset preset;
    preset.name = text;
    preset.spec = std::move(*spec);
    // A group or favorite of the wrong type costs only that field, which keeps its default.
    if (auto g = element.find("group"); g != element.end() && g->is_string()) preset.group = g->get<std::string>();
    if (auto f = element.find("favorite"); f != element.end() && f->is_boolean()) preset.favorite = f->get<bool>();
    out.push_back(std::move(preset));
  }
  // An array with nothing usable gives an empty list, which differs from the nullopt of a refused
  // file.
  return out;
}

}  // namespace orv::app
