// The user's saved folder-format rules: their scopes and the kinds of
// folder a rule may name.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/view.h"

namespace orv::core {

enum class AutoFormatKind : uint8_t { Archive = 0, Network = 1, Collection = 2 };

enum class FormatScope : uint8_t {
  UserDefault = 0,  // "user_default"
  Path = 1,         // "path"
  PathPattern = 2,  // "path_pattern"
  Automatic = 3,    // "automatic": remembered by the window for one folder
  FolderType = 4,   // "folder_type"
};

// One saved folder-format rule, compiled from a stored row.
struct FormatRule {
  FolderFormat format;  // already normalized
  FormatScope scope = FormatScope::UserDefault;
  bool include_subfolders = false;  // Path: applies below the folder too
  bool regex = false;               // PathPattern: a regular expression, not wildcards
  AutoFormatKind auto_kind = AutoFormatKind::Archive;  // FolderType
  std::string pattern;  // folder path (Path, Automatic) or path pattern (PathPattern)
};

// "archive", "network", "collection" (case counts); none for anything else.
std::optional<AutoFormatKind> parse_auto_format_kind(std::string_view text);
std::string_view auto_format_label(AutoFormatKind kind);

}  // namespace orv::core
