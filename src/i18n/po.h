// Reader of the gettext catalog texts (.po) that the program carries.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orv::i18n {

struct PoEntry {
  std::string context;                 // msgctxt; empty without one
  std::string id;                      // msgid; empty for the header
  std::vector<std::string> forms;      // msgstr, or msgstr[N] at index N
  std::optional<std::string> id_plural;
  bool fuzzy = false;

  bool operator==(const PoEntry&) const = default;
};

// The entries of a catalog text in the order they close. Lenient: a line it
// does not understand is skipped; it never fails.
std::vector<PoEntry> parse_po(std::string_view text);

}  // namespace orv::i18n
