// Rename presets apart from the UI: the "Group / name" box, the export file
// (UTF-8 JSON, written exactly as Python's json.dumps(obj, indent=2,
// sort_keys=True, ensure_ascii=False) writes it) and reading a file to import.
#pragma once
#include <cstddef>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "core/rename.h"
#include "store/saved.h"

namespace orv::app {

// An import file larger than this is refused unread.
inline constexpr size_t kMaxPresetsFileBytes = 4 * 1024 * 1024;
// Deeper JSON than this is not a presets file.
inline constexpr int kMaxPresetsFileDepth = 64;

// (group, name) of the box's text: split at the last "/", both trimmed;
// none when the name is empty.
std::optional<std::pair<std::string, std::string>> split_preset_name(std::string_view text);
// What the box shows for a preset: "Holiday / Photos", or the name alone.
std::string preset_label(std::string_view group, std::string_view name);

// The value as json.dumps(value, indent=2, sort_keys=True, ensure_ascii=False).
std::string python_json_text(const nlohmann::json& value);

// The export file's text of the presets, in their order.
std::string rename_presets_file_text(const std::vector<store::RenamePreset>& presets);

struct ImportedPreset {
  std::string group, name;
  core::RenameSpec spec;
  bool favorite = false;
};
// The usable presets of an import file's bytes (elements without a name or a
// rule left out), or nothing when the bytes are not a presets file: too
// large, too deep, not JSON, or no "presets" array at the top.
std::optional<std::vector<ImportedPreset>> read_rename_presets_file(std::string_view bytes);

}  // namespace orv::app
