/*
 * Cuts text through one cursor-driven scanner that hands out raw views, which the splitters trim,
 * filter and lower-case. The list splitters run a cursor of their own to its end and return owned
 * strings. The line reader advances the caller's cursor instead and returns views into the
 * caller's text, which must outlive them. Two functions stand apart: one builds a regular
 * expression, the other measures cells in characters.
 */
#include "core/text_split.h"

#include <algorithm>

#include "core/unicode.h"

namespace orv::core {
namespace {

// The next raw piece up to the separator (or any of `separators`).
std::optional<std::string_view> next_raw(TextCursor& c, std::string_view separators) {
  // The flag, not the position, ends the walk: "a;" gives "a" and then an empty piece, and an
  // empty text gives one empty piece.
  if (c.done) return std::nullopt;
  const size_t end = c.text.find_first_of(separators, c.pos);
  std::string_view piece;
  if (end == std::string_view::npos) {
    // substr throws for a start past the end, so a cursor set beyond the text is pulled back to
    // it.
    piece = c.text.substr(std::min(c.pos, c.text.size()));
    c.done = true;
  } else {
    piece = c.text.substr(c.pos, end - c.pos);
    c.pos = end + 1;
  }
  return piece;
}

std::vector<std::string> all_parts(std::string_view text, std::string_view separators) {
  std::vector<std::string> out;
  TextCursor c{text};
  while (auto raw = next_raw(c, separators))
    if (std::string_view piece = trim_white(*raw); !piece.empty()) out.emplace_back(piece);
  return out;
}

}  // namespace

std::vector<std::string> trimmed_parts(std::string_view text, char separator) {
  return all_parts(text, std::string_view(&separator, 1));
}

std::vector<std::string> split_extension_list(std::string_view text) {
  std::vector<std::string> out;
  for (std::string piece : all_parts(text, ";, ")) {
    std::string_view p = piece;
    while (p.starts_with("*.")) p.remove_prefix(2);
    while (p.starts_with('.')) p.remove_prefix(1);
    // "*.TXT" arrives as "TXT" and is stored as "txt"; a piece of nothing but dots has become
    // empty and is dropped.
    if (!p.empty()) out.push_back(to_lower_full(p));
  }
  return out;
}

std::vector<std::string> quick_filter_type_patterns(std::string_view text) {
  std::vector<std::string> out;
  TextCursor c{text};
  while (auto raw = next_raw(c, ";")) {
    std::string pattern = to_lower_full(trim_white(*raw));
    if (pattern.size() >= 2 && pattern.starts_with("*.")) out.push_back(std::move(pattern));
  }
  return out;
}

std::vector<std::string> quick_filter_extensions(std::string_view text) {
  std::vector<std::string> out = quick_filter_type_patterns(text);
  // Each pattern is known to start with "*.", so exactly those two characters go.
  for (std::string& p : out) p.erase(0, 2);
  return out;
}

std::vector<std::string> split_key_parts(std::string_view text) { return all_parts(text, "+"); }

std::pair<std::vector<std::string>, std::vector<std::string>> split_select_patterns(std::string_view text) {
  std::pair<std::vector<std::string>, std::vector<std::string>> out;
  for (std::string& piece : all_parts(text, ";"))
    (piece.starts_with('-') ? out.first : out.second).push_back(std::move(piece));
  return out;
}

std::optional<std::string_view> next_trimmed_line(TextCursor& cursor) {
  while (auto raw = next_raw(cursor, "\n")) {
    std::string_view line = *raw;
    if (line.ends_with('\r')) line.remove_suffix(1);
    if (line = trim_white(line); !line.empty()) return line;
  }
  return std::nullopt;
}

// Works byte by byte: "a*.t?t" becomes "^a.*\.t.t$". Bytes of non-ASCII characters match none of
// the tests and are copied unchanged.
std::string anchored_name_regex(std::string_view pattern) {
  static constexpr std::string_view kEscaped = "\\.+()|[]{}^$#&-~";
  std::string out = "^";
  for (char c : pattern) {
    if (c == '*') {
      out += ".*";
    } else if (c == '?') {
      out += '.';
    } else {
      if (kEscaped.find(c) != std::string_view::npos) out += '\\';
      out += c;
    }
  }
  return out + "$";
}

size_t widest_cell(const std::vector<std::vector<std::string>>& rows, size_t column, size_t start) {
  size_t widest = start;
  for (const auto& row : rows) {
    if (column >= row.size()) continue;
    const std::string_view cell = row[column];
    size_t count = 0;
    // utf8_next moves pos, so the loop counts characters, not bytes.
    for (size_t pos = 0; pos < cell.size(); ++count) utf8_next(cell, pos);
    widest = std::max(widest, count);
  }
  return widest;
}

}  // namespace orv::core
