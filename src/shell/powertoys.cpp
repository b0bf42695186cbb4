/*
 * Finds the PowerToys folder and its settings folder, each from an override variable or the usual
 * locations, and reads from them whether a module is on or where a file lies. Both questions go
 * through find_powertoys first, so turning the integration off or having no installation answers
 * them with false or none.
 */
#include "shell/powertoys.h"

#include <nlohmann/json.hpp>

#include "core/path.h"
#include "core/unicode.h"
#include "shell/env_path.h"
#include "sys/environment.h"
#include "sys/files.h"
#include "sys/registry.h"
#include "sys/utf16.h"

namespace orv::shell {
namespace {

bool is_folder(const std::string& path) {
  auto i = sys::file_info(path);
  return i && i->is_dir;
}

bool is_file(const std::string& path) {
  auto i = sys::file_info(path);
  return i && !i->is_dir;
}

bool turned_off() {
  // "off", "Off" and "OFF" turn it off; another value, such as "0", doesn't.
  const auto v = sys::env_value("ORVANEL_POWERTOYS");
  return v && sys::is_valid_utf8(*v) && core::equals_ignore_ascii_case(*v, "off");
}

}  // namespace

std::optional<std::string> find_powertoys() {
  if (turned_off()) return std::nullopt;
  // Once set, the override decides alone: a bad folder gives none instead of falling back to the
  // search below. It needs no PowerToys.exe inside, unlike the searched folders.
  if (sys::env_is_set("ORVANEL_POWERTOYS_DIR")) {
    auto dir = env_path("ORVANEL_POWERTOYS_DIR");
    if (dir && is_folder(*dir)) return dir;
    return std::nullopt;
  }
  for (const char* var : {"LOCALAPPDATA", "ProgramFiles"}) {
    auto base = env_path(var);
    if (!base) continue;
    std::string candidate = core::join_path(*base, "PowerToys");
    if (is_file(core::join_path(candidate, "PowerToys.exe"))) return candidate;
  }
  return std::nullopt;
}

std::optional<std::string> powertoys_settings_dir() {
  if (sys::env_is_set("ORVANEL_POWERTOYS_SETTINGS")) return env_path("ORVANEL_POWERTOYS_SETTINGS");
  auto base = env_path("LOCALAPPDATA");
  if (!base) return std::nullopt;
  return core::join_path(core::join_path(*base, "Microsoft"), "PowerToys");
}

bool powertoys_module_enabled(std::string_view module) {
  if (!find_powertoys()) return false;
  auto dir = powertoys_settings_dir();
  if (!dir) return false;
  auto text = read_whole_file(core::join_path(*dir, "settings.json"));
  if (!text || !sys::is_valid_utf8(*text)) return false;
  // Leading byte order marks are skipped before the text is parsed.
  std::string_view body = *text;
  while (body.starts_with("\xEF\xBB\xBF")) body.remove_prefix(3);
  // With exceptions disabled, malformed JSON comes back as a discarded value, tested next.
  auto doc = nlohmann::json::parse(body, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) return false;
  auto enabled = doc.find("enabled");
  if (enabled == doc.end() || !enabled->is_object()) return false;
  auto member = enabled->find(std::string(module));
  // The type is tested before get<bool>, which would throw on a value such as "true" in quotes.
  return member != enabled->end() && member->is_boolean() && member->get<bool>();
}

std::optional<std::string> powertoys_file(std::string_view relative) {
  auto dir = find_powertoys();
  if (!dir) return std::nullopt;
  std::string path = core::join_path(*dir, relative);
  if (!is_file(path)) return std::nullopt;
  return path;
}

}  // namespace orv::shell
