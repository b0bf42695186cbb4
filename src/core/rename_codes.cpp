/*
 * Fills the bracketed codes of a new-name text with one item's values and changes the case of a
 * finished name. A code is looked up in lower case, its value passes through the caller's filter,
 * and a bracket that names no known code stays as typed. Code values and case changes share one
 * rule for where the extension begins. Nothing is kept between calls.
 */
#include "core/rename_codes.h"

#include <fmt/format.h>

#include <optional>

#include "core/filter_text.h"
#include "core/path.h"
#include "core/unicode.h"

namespace orv::core {

// Both parts are views into `name`, which must outlive them, and together they always give it
// back. "a.tar.gz" splits into "a.tar" and ".gz"; ".profile" is all stem.
std::pair<std::string_view, std::string_view> split_name_ext(std::string_view name, bool is_folder) {
  size_t dot = name.rfind('.');
  if (is_folder || dot == std::string_view::npos || dot == 0) return {name, {}};
  return {name.substr(0, dot), name.substr(dot)};
}

std::string code_value_as_is(std::string_view value) { return std::string(value); }

std::string code_value_dollars_doubled(std::string_view value) {
  std::string out;
  out.reserve(value.size());
  for (char c : value) {
    out += c;
    if (c == '$') out += '$';
  }
  return out;
}

std::string clean_code_value(std::string_view text) {
  std::string mapped;
  mapped.reserve(text.size());
  for (char c : text) {
    // The cast matters where char is signed: the bytes of a non-ASCII character would be negative
    // there and count as control characters.
    bool bad = static_cast<unsigned char>(c) < 0x20 ||
               std::string_view("\\/:*?\"<>|").find(c) != std::string_view::npos;
    mapped += bad ? '-' : c;
  }
  // Dots go after the trimming, so the one in "Vol. " is found at the end and the result is "Vol".
  std::string_view t = trim_white(mapped);
  while (!t.empty() && t.back() == '.') t.remove_suffix(1);
  return std::string(t);
}

namespace {

std::string date_code(const std::optional<LocalDate>& d) {
  if (!d) return {};
  return fmt::format("{:04}-{:02}-{:02}", d->year, d->month, d->day);
}

std::string detail_code(const RenameSource& source, std::string_view code) {
  auto it = source.details.find(std::string(code));
  // Empty text, not none: a known code without a value disappears from the name instead of staying
  // there in brackets.
  if (it == source.details.end()) return {};
  std::string v = clean_code_value(it->second);
  // Track numbers get at least two characters, so "7" becomes "07" and sorts before "12".
  if (code == "track") {
    size_t len = utf8_length(v);
    if (len < 2) v.insert(0, 2 - len, '0');
  }
  return v;
}

// The value of a code (lower-cased name between the brackets), or none.
std::optional<std::string> code_value(std::string_view code, const RenameSource& source,
                                      std::string_view number_text) {
  if (code == "#") return std::string(number_text);
  if (code == "name") return std::string(split_name_ext(source.name, source.is_folder).first);
  if (code == "ext") {
    std::string_view ext = split_name_ext(source.name, source.is_folder).second;
    // Drops the dot. The test is needed because substr(1) throws on an empty view.
    return std::string(ext.empty() ? ext : ext.substr(1));
  }
  if (code == "parent") return path_leaf_name(source.folder);
  if (code == "modified") return date_code(source.modified);
  if (code == "created") return date_code(source.created);
  for (std::string_view meta : METADATA_CODES)
    if (code == meta) return detail_code(source, meta);
  return std::nullopt;
}

}  // namespace

std::string expand_rename_codes(std::string_view pattern, const RenameSource& source,
                                std::string_view number_text, CodeValueFilter filter) {
  // One pass from left to right: inserted values go straight to the output, so brackets inside
  // them are never expanded.
  std::string out;
  size_t i = 0;
  while (i < pattern.size()) {
    size_t open = pattern.find('[', i);
    if (open == std::string_view::npos) {
      out.append(pattern.substr(i));
      break;
    }
    out.append(pattern.substr(i, open - i));
    size_t close = pattern.find(']', open + 1);
    if (close != std::string_view::npos) {
      std::string code = to_lower_full(pattern.substr(open + 1, close - open - 1));
      if (auto value = code_value(code, source, number_text)) {
        out += filter(*value);
        i = close + 1;
        continue;
      }
    }
    // Only the bracket itself is passed over, so a code right after it is still found: for
    // "a.txt", "[[name]" gives "[a".
    out += '[';
    i = open + 1;
  }
  return out;
}

bool rename_spec_uses_metadata(const RenameSpec& spec) {
  std::string lowered = to_lower_full(spec.new_);
  for (std::string_view code : METADATA_CODES) {
    // The brackets are part of the search, so the plain word "title" doesn't count while "[Title]"
    // does.
    if (lowered.find(fmt::format("[{}]", code)) != std::string::npos) return true;
  }
  return false;
}

namespace {

// An apostrophe or a dot starts no word, so "don't" becomes "Don't".
bool starts_next_word(char32_t c) {
  return is_white_space(c) || c == U'(' || c == U'-' || c == U'[' || c == U'_' || c == U'{';
}

std::string upper_char(char32_t c) {
  std::string one;
  utf8_append(one, c);
  return to_upper_full(one);
}

// The first character upper-cased and the rest lower-cased, the rest seen
// with the first character before it: a final capital sigma stays final in
// «ΑΣ» as in «ΟΔΟΣ».
std::string capitalised(char32_t first, std::string_view rest) {
  std::string head;
  utf8_append(head, first);
  std::string lowered = to_lower_full(head + std::string(rest));
  std::string lowered_head = to_lower_full(head);
  std::string_view tail = lowered;
  // The head is cut off by its lower-cased length, which can differ from its original one. Where
  // it lower-cases differently in front of the rest, the rest is converted alone.
  if (tail.starts_with(lowered_head)) tail.remove_prefix(lowered_head.size());
  else return upper_char(first) + to_lower_full(rest);
  return upper_char(first) + std::string(tail);
}

std::string title_case(std::string_view stem) {
  std::string out;
  size_t pos = 0, run_start = 0;
  std::optional<char32_t> word_first;  // the first character of the word the run belongs to
  // A run is what follows a word's first character, up to the next word. In "my cat" the "c"
  // flushes "y " with "m" as "My ", and the end flushes "at" with "c" as "Cat".
  auto flush_run = [&](size_t end) {
    std::string_view run = stem.substr(run_start, end - run_start);
    out += word_first ? capitalised(*word_first, run) : to_lower_full(run);
  };
  bool word_start = true;
  while (pos < stem.size()) {
    size_t at = pos;
    char32_t c = utf8_next(stem, pos);
    if (word_start) {
      // Has to run before word_first and run_start move on, since it writes the previous word from
      // them.
      flush_run(at);
      word_first = c;
      run_start = pos;
    }
    word_start = starts_next_word(c);
  }
  flush_run(stem.size());
  return out;
}

std::string sentence_case(std::string_view stem) {
  if (stem.empty()) return {};
  size_t pos = 0;
  char32_t first = utf8_next(stem, pos);
  return capitalised(first, stem.substr(pos));
}

}  // namespace

std::string apply_case_change(std::string_view name, CaseChange change, bool is_folder) {
  auto [stem, ext] = split_name_ext(name, is_folder);
  // Lower and upper take the extension along; title and sentence leave it alone. A folder has
  // none, so the two extension changes return its name as it was.
  switch (change) {
    case CaseChange::keep: return std::string(name);
    case CaseChange::lower: return to_lower_full(name);
    case CaseChange::upper: return to_upper_full(name);
    case CaseChange::title: return title_case(stem) + std::string(ext);
    case CaseChange::sentence: return sentence_case(stem) + std::string(ext);
    case CaseChange::lower_extension: return std::string(stem) + to_lower_full(ext);
    case CaseChange::upper_extension: return std::string(stem) + to_upper_full(ext);
  }
  return std::string(name);
}

}  // namespace orv::core
