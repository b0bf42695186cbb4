// The pseudo-language "qps": accented look-alikes and a tail of "~" that
// shows where a text is not translated and how much room longer texts need.
#include <cmath>

#include "i18n/catalogs.h"
#include "i18n/po.h"
#include "i18n/text.h"

namespace orv::i18n {
namespace {

// Both tables are indexed by the letter's distance from 'A' or 'a', so the 26 entries have to stay
// in alphabetical order: 'O' is entry 14, Ö.
constexpr char32_t kUpper[26] = {
    0x00C5, 0x0181, 0x00C7, 0x0110, 0x00C9, 0x0191, 0x011C, 0x0124, 0x00CE, 0x0134, 0x0136, 0x013B, 0x1E40,
    0x00D1, 0x00D6, 0x00DE, 0x01EA, 0x0154, 0x0160, 0x0162, 0x00DB, 0x1E7C, 0x0174, 0x1E8A, 0x00DD, 0x017D};
constexpr char32_t kLower[26] = {
    0x00E5, 0x0180, 0x00E7, 0x0111, 0x00E9, 0x0192, 0x011D, 0x0125, 0x00EE, 0x0135, 0x0137, 0x013C, 0x0271,
    0x00F1, 0x00F6, 0x00FE, 0x01EB, 0x0155, 0x0161, 0x0163, 0x00FB, 0x1E7D, 0x0175, 0x1E8B, 0x00FD, 0x017E};

// A .po value: one quoted line.
void append_quoted(std::string& out, std::string_view s) {
  // The counterpart of decode_value in po.cpp, so parse_po gives back the same text. Line breaks
  // have to be escaped, since the reader works line by line.
  out.push_back('"');
  for (char c : s) {
    if (c == '"' || c == '\\') {
      out.push_back('\\');
      out.push_back(c);
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c == '\t') {
      out += "\\t";
    } else {
      out.push_back(c);
    }
  }
  out += "\"\n";
}

}  // namespace

std::string pseudo_text(std::string_view english) {
  std::string out = "[";
  out.reserve(english.size() * 2 + 8);
  for (size_t i = 0; i < english.size(); ++i) {
    char c = english[i];
    // "{n}" has to stay as it is, or fill_placeholders wouldn't find it; "{}" and "{0}" hold no
    // letters and need no such care. Adding 2 here and 1 in the loop passes all three characters.
    if (c == '{' && english.substr(i).starts_with("{n}")) {
      out += "{n}";
      i += 2;
    } else if (c >= 'A' && c <= 'Z') {
      sys::append_utf8(out, kUpper[c - 'A']);
    } else if (c >= 'a' && c <= 'z') {
      sys::append_utf8(out, kLower[c - 'a']);
    } else {
      // Bytes of characters outside ASCII are copied one by one, which keeps their sequences
      // whole.
      out.push_back(c);
    }
  }
  // Default rounding is to nearest with ties to even.
  double tail = std::nearbyint(0.35 * static_cast<double>(detail::char_count(english)));
  out.push_back(' ');
  // About 35% of the character count, but at least one: "OK" gives 0.7, rounded to 1, and 20
  // characters give 7.
  out.append(tail < 1 ? 1 : static_cast<size_t>(tail), '~');
  out.push_back(']');
  return out;
}

std::string_view pseudo_catalog_text() {
  // Built at the first call and kept until the program ends, so the returned view stays valid.
  static const std::string text = [] {
    std::string out =
        "msgid \"\"\nmsgstr \"\"\n\"Project-Id-Version: Orvanel\\n\"\n\"Language: qps\\n\"\n"
        "\"MIME-Version: 1.0\\n\"\n\"Content-Type: text/plain; charset=UTF-8\\n\"\n"
        "\"Content-Transfer-Encoding: 8bit\\n\"\n\"Plural-Forms: nplurals=2; plural=(n != 1);\\n\"\n";
    for (const PoEntry& e : parse_po(carried_template_text())) {
      // The entry with the empty id is the template's own header, already replaced by the one
      // above.
      if (e.id.empty()) continue;
      out += '\n';
      if (!e.context.empty()) {
        out += "msgctxt ";
        append_quoted(out, e.context);
      }
      out += "msgid ";
      append_quoted(out, e.id);
      if (e.id_plural) {
        out += "msgid_plural ";
        append_quoted(out, *e.id_plural);
        out += "msgstr[0] ";
        append_quoted(out, pseudo_text(e.id));
        out += "msgstr[1] ";
        append_quoted(out, pseudo_text(*e.id_plural));
      } else {
        out += "msgstr ";
        append_quoted(out, pseudo_text(e.id));
      }
    }
    return out;
  }();
  return text;
}

}  // namespace orv::i18n
