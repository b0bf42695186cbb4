// The saved folder-format rules as the UI thread keeps them: read from the
// store once and after every change, compiled (regular expressions built
// once, on the linear-time engine), and the format a folder opens with
// chosen from memory in the rules' fixed order, with where it came from.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/filter_regex.h"
#include "core/format_choice.h"
#include "core/location.h"
#include "store/formats.h"
#include "store/store.h"
#include "sys/expected.h"

namespace orv::app {

// Where a tab's folder format came from.
enum class FormatSource : uint8_t {
  BuiltIn = 0, Default = 1, OwnSaved = 2, Ancestor = 3, Pattern = 4, Remembered = 5, Automatic = 6,
};

// A stored row made into a rule; none (with the reason) for a row that
// doesn't parse, has a wrong pattern for its scope, or a pattern that
// doesn't build.
struct CompiledRule {
  core::FormatRule rule;
  std::string key;                    // path_key of the pattern (Path, Automatic)
  std::optional<core::UserRegex> re;  // PathPattern with a regular expression
};
sys::Expected<CompiledRule, std::string> compile_format_rule(const store::FolderFormatRow& row);

// Reads the rules from the store and installs the ones that compile; the
// reasons of the others are written to the error output and kept for
// format_rule_problems. A store that can't be read installs no rules.
void reload_format_rules(const store::Store& store);
void install_format_rules(std::vector<CompiledRule> rules);

struct ChosenFormat {
  core::FolderFormat format;
  FormatSource source = FormatSource::BuiltIn;
  std::string origin;  // the folder above (Ancestor) or the pattern (Pattern)
  std::optional<core::AutoFormatKind> kind;  // Automatic (a kind of folder)
};
// The format of a location from the installed rules (never the database).
ChosenFormat choose_format(const core::Location& location);

// Whether the folder's own saved format covers its subfolders too.
bool own_format_includes_subfolders(std::string_view location);

// The kind of folder a location is for the kind rules: inside an archive,
// a collection, a network path; none for others.
std::optional<core::AutoFormatKind> folder_kind_of(const core::Location& location);

// Where a tab's format came from, in words ("Format saved for this folder"),
// with " (changed)" once the user changed it; empty for the built-in format.
std::string format_source_words(FormatSource source, const std::string& origin,
                                std::optional<core::AutoFormatKind> kind, bool changed);

// Writers of the stored rules; each reloads the rules after a write that
// succeeded. A folder's own format (none: the user's default).
store::StoreStatus store_folder_format(const store::Store& store, const std::optional<std::string>& folder,
                                       bool include_subfolders, const core::FolderFormat& format);
// "re:" followed by a regular expression, else a wildcard pattern over paths.
store::StoreStatus save_pattern_format(const store::Store& store, std::string_view typed,
                                       const core::FolderFormat& format);
// The format a changed tab leaves for its folder (formats.remember).
store::StoreStatus remember_folder_format(const store::Store& store, std::string_view folder,
                                          const core::FolderFormat& format);
// The format of every folder of a kind (inside archives, collections, network paths).
store::StoreStatus save_kind_format(const store::Store& store, core::AutoFormatKind kind,
                                    const core::FolderFormat& format);
// Deletes the rule that gave a folder its format (its own rule for the
// built-in, default, own and inherited sources).
store::StoreStatus forget_source_format(const store::Store& store, std::string_view folder, FormatSource source,
                                        const std::string& origin, std::optional<core::AutoFormatKind> kind);

}  // namespace orv::app
