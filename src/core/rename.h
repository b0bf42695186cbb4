// Batch rename: the compiled match pattern and the new name of one item
// (the RenameSpec and the items are in rename_spec.h).
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "core/filter_regex.h"
#include "core/rename_spec.h"
#include "sys/expected.h"

namespace orv::core {

struct NoPattern {};
struct WholeNamePattern {
  UserRegex regex;     // anchored at both ends
  bool star = false;   // the wildcard "*" alone: any one line of valid text matches whole
};
struct SearchPattern {
  UserRegex regex;  // not anchored
};
using CompiledPattern = std::variant<NoPattern, WholeNamePattern, SearchPattern>;

// Compiles `old` once per plan; the failure text is for the user.
sys::Expected<CompiledPattern, std::string> compile_rename_pattern(const RenameSpec& spec);

// The rule made ready for many items: the pattern compiled, and what the new
// text asks of every name worked out once.
struct CompiledRename {
  CompiledPattern pattern;
  bool tidies_spaces = false;   // the new text holds detail codes
  bool appends_number = false;  // numbered, and the new text has no "[#]"
};
sys::Expected<CompiledRename, std::string> compile_rename(const RenameSpec& spec);

// The new full name of the source, or none when the pattern does not match.
// `number_text` is the item's number, already padded.
std::optional<std::string> apply_rename_spec(const RenameSpec& spec, const CompiledRename& compiled,
                                             const RenameSource& source, std::string_view number_text);

// "\N" (one or more digits) becomes "${N}"; everything else is copied.
std::string convert_backslash_groups(std::string_view text);

std::string_view rename_mode_label(RenameMode mode);
std::string_view case_change_label(CaseChange change);

}  // namespace orv::core
