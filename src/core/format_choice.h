// The choice of the folder format that applies to a location, from the
// user's saved rules, with where it came from.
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

enum class FormatSource : uint8_t {
  BuiltIn = 0,
  UserDefault = 1,
  ThisFolder = 2,
  ParentFolder = 3,
  Pattern = 4,
  Remembered = 5,
  FolderType = 6,
};

struct ResolvedFormat {
  FolderFormat format;
  FormatSource source = FormatSource::BuiltIn;
  std::string origin;  // ancestor folder (ParentFolder) or pattern (Pattern), else empty
  std::optional<AutoFormatKind> auto_kind;  // FolderType
};

ResolvedFormat choose_folder_format(const std::vector<FormatRule>& rules, std::string_view path,
                                    std::optional<AutoFormatKind> kind);

// "archive", "network", "collection" (case counts); none for anything else.
std::optional<AutoFormatKind> parse_auto_format_kind(std::string_view text);
std::string_view auto_format_label(AutoFormatKind kind);

// Whether the text builds as a regular expression with default options.
bool regex_is_valid(std::string_view text);

}  // namespace orv::core
