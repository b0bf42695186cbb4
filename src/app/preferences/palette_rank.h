// Matching and ranking the command palette's entries against the typed text.
// Each entry is lower-cased once, when the palette collects it; every
// keystroke lower-cases only the query.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orv::app {

// An entry as the ranking reads it: its title and the words searched
// besides, both lower-cased (full Unicode lower-casing).
struct PaletteEntryText {
  std::string title;
  std::string extra;
};
PaletteEntryText palette_entry_text(std::string_view title, std::string_view extra);

// The typed text made ready: trimmed, lower-cased, split at white space.
struct PaletteQuery {
  std::string whole;
  std::vector<std::string> words;
  bool empty() const { return whole.empty(); }
};
PaletteQuery palette_query(std::string_view text);

// The entry's rank (lower is better): 0 its title begins with the whole
// query; 1 every word is in the title and a word of the title begins with
// the first word; 2 every word is in the title; 3 a word only in the extra
// words. None: some word is in neither, or the query is blank.
std::optional<uint32_t> palette_rank(const PaletteQuery& query, const PaletteEntryText& entry);

// The positions of at most `limit` matching entries, best rank first, ties
// in list order.
std::vector<size_t> palette_matches(const PaletteQuery& query, const std::vector<PaletteEntryText>& entries,
                                    size_t limit = 12);

}  // namespace orv::app
