// Cutting typed lists into pieces: patterns and folders separated by ";",
// extensions by ";", "," or spaces, keys joined by "+", names one per line;
// a wildcard pattern as an anchored regular expression; and the small texts
// of lists (a find criterion, translated rows, a column's widest cell).
// Pure functions, for any thread; none fails.
#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace orv::core {

// Where the next cut starts in a text; `pos` past the end means done.
struct TextCursor {
  std::string_view text;
  size_t pos = 0;
  bool done = false;
};

// The pieces between separators, trimmed of white space and not empty.
std::vector<std::string> trimmed_parts(std::string_view text, char separator);

// Extensions typed for a group of file types: cut at ";", "," and spaces,
// "*." and leading dots taken off, lower-cased; blanks left out.
std::vector<std::string> split_extension_list(std::string_view text);

// The "*.ext" pieces of a quick-filter text, trimmed and lower-cased.
std::vector<std::string> quick_filter_type_patterns(std::string_view text);
// Their extensions (the text after "*.").
std::vector<std::string> quick_filter_extensions(std::string_view text);

// The parts of a key combination cut at "+", trimmed, blanks left out.
std::vector<std::string> split_key_parts(std::string_view text);

// A select-by-pattern answer: (pieces that unselect, pieces that select).
// An unselecting piece keeps its leading "-".
std::pair<std::vector<std::string>, std::vector<std::string>> split_select_patterns(std::string_view text);

// The next line, one carriage return at its end dropped, trimmed and not
// empty; none at the end.
std::optional<std::string_view> next_trimmed_line(TextCursor& cursor);

// "^" + the pattern with * as .*, ? as . and the regex punctuation escaped + "$".
std::string anchored_name_regex(std::string_view pattern);

// The larger of `start` and the characters of each row's cell `column`
// (a row without it counts 0).
size_t widest_cell(const std::vector<std::vector<std::string>>& rows, size_t column, size_t start);

}  // namespace orv::core
