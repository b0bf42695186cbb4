/*
 * Lower-cases and splits the typed text, ranks entries against it from 0 to 3 and returns the
 * positions of the best. palette_matches goes through palette_rank, which compares bytes and folds
 * no case itself, so query and entry must come from palette_query and palette_entry_text. Nothing
 * is kept between calls.
 */
#include "app/preferences/palette_rank.h"

#include <algorithm>

#include "core/unicode.h"

namespace orv::app {
namespace {

bool letter_or_digit(char32_t c) {
  if (c < 0x80) return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
  return core::is_alphabetic(c) || core::is_numeric(c);
}

// Whether a word of the title (a run of letters and digits) begins with `word`.
bool title_word_begins_with(std::string_view title, std::string_view word) {
  size_t pos = 0;
  bool at_start = true;
  while (pos < title.size()) {
    const size_t here = pos;
    const char32_t c = core::utf8_next(title, pos);
    const bool inside = letter_or_digit(c);
    // A match counts only where a run starts: in "open recent", "re" matches at "recent", but
    // "pen" doesn't match, as its p follows a letter.
    if (inside && at_start && title.substr(here).starts_with(word)) return true;
    at_start = !inside;
  }
  return false;
}

}  // namespace

PaletteEntryText palette_entry_text(std::string_view title, std::string_view extra) {
  return {core::to_lower_full(title), core::to_lower_full(extra)};
}

PaletteQuery palette_query(std::string_view text) {
  PaletteQuery q;
  q.whole = core::to_lower_full(core::trim_white(text));
  size_t pos = 0;
  std::string word;
  while (pos < q.whole.size()) {
    const size_t here = pos;
    const char32_t c = core::utf8_next(q.whole, pos);
    if (core::is_white_space(c)) {
      if (!word.empty()) q.words.push_back(std::move(word));
      word.clear();
    } else {
      word.append(q.whole, here, pos - here);
    }
  }
  if (!word.empty()) q.words.push_back(std::move(word));
  return q;
}

std::optional<uint32_t> palette_rank(const PaletteQuery& query, const PaletteEntryText& entry) {
  if (query.empty()) return std::nullopt;
  bool all_in_title = true;
  for (const std::string& word : query.words) {
    if (entry.title.find(word) != std::string::npos) continue;
    if (entry.extra.find(word) == std::string::npos) return std::nullopt;
    all_in_title = false;
  }
  // "open  tab" typed with two spaces keeps both in whole, so the title "open tab" misses rank 0
  // and gets 1 through its words.
  if (entry.title.starts_with(query.whole)) return 0;
  if (!all_in_title) return 3;
  return title_word_begins_with(entry.title, query.words.front()) ? 1 : 2;
}

std::vector<size_t> palette_matches(const PaletteQuery& query, const std::vector<PaletteEntryText>& entries,
                                    size_t limit) {
  std::vector<std::pair<uint32_t, size_t>> found;
  if (query.empty()) return {};
  for (size_t i = 0; i < entries.size(); ++i)
    if (auto rank = palette_rank(query, entries[i])) found.emplace_back(*rank, i);
  // Only ranks are compared, so the stable sort leaves ties in list order. The limit is applied
  // afterwards, or a better entry late in the list would be lost.
  std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<size_t> out;
  for (size_t i = 0; i < found.size() && i < limit; ++i) out.push_back(found[i].second);
  return out;
}

}  // namespace orv::app
