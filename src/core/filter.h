// The filter box, the select-by-pattern prompt and the "skip" texts: typed
// text turned into ready tests on names and paths. Also the shared wildcard
// test, the ';'-list splitting and the removal of accents.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "core/filter_regex.h"
#include "sys/expected.h"

namespace orv::core {

// How the filter box reads its text (global to the program).
struct FilterOptions {
  bool regex = false;           // the text is one regular expression
  bool any_word = false;        // spaces separate terms as well as ';'
  bool whole_name = false;      // a term without wildcards must equal the whole name
  bool ignore_accents = false;  // accents removed from text and names before comparing
  bool operator==(const FilterOptions&) const = default;
};

struct SubstringTerm {
  std::string text;    // lower-cased
  bool ascii = false;  // the text is known to be all ASCII (saves testing it for each name)
};
struct WildcardTerm {
  std::string pattern;
};
struct RegexTerm {
  UserRegex regex;  // case-insensitive
};
using NameTerm = std::variant<SubstringTerm, WildcardTerm, RegexTerm>;

// A compiled filter text: a name passes when any term matches.
struct NameFilter {
  std::vector<NameTerm> terms;  // at least one, in typed order
  bool ignore_accents = false;
};

// Items to leave out: the expression when present, else the wildcard patterns.
struct SkipPattern {
  std::vector<std::string> patterns;
  std::optional<UserRegex> regex;
};

// None when there is nothing to filter by; the message "That isn't a regular
// expression that works" for a regex that does not build.
sys::Expected<std::optional<NameFilter>, std::string> compile_name_filter(std::string_view text,
                                                                          const FilterOptions& options);
// compile_name_filter with every option off.
std::optional<NameFilter> plain_name_filter(std::string_view text);
bool name_filter_matches(const NameFilter& filter, std::string_view name);

// Case-insensitive (full lower-case mapping); '*' any run, '?' one character;
// the whole text must match.
bool wildcard_match(std::string_view pattern, std::string_view text);
// Split at ';', pieces trimmed of white space, empty pieces dropped.
std::vector<std::string> split_on_semicolons(std::string_view text);
bool any_wildcard_matches(const std::vector<std::string>& patterns, std::string_view text);
// Canonical decomposition with every combining mark dropped; case unchanged.
std::string fold_accents(std::string_view text);

// "re:" followed by an expression, or a ';'-list of wildcard patterns. The
// message "The skip pattern isn't a valid regular expression" for a bad one.
sys::Expected<SkipPattern, std::string> parse_skip_pattern(std::string_view text);
// Whether a step of `path` below `root` is skipped.
bool skip_pattern_matches_path(const SkipPattern& skip, std::string_view root, std::string_view path);
bool skip_pattern_matches_name(const SkipPattern& skip, std::string_view name);

}  // namespace orv::core
