/*
 * Reads .po text line by line into PoEntry records. parse_po feeds the lines to a Reader, which
 * gathers one entry at a time in entry_ and moves it to out_ when a blank line, a "#," line or the
 * next msgctxt or msgid closes it. field_ remembers the part set last, so that a quoted line after
 * it is joined to that part. finish closes the last entry and moves the list out, so a Reader
 * serves one text.
 */
#include "i18n/po.h"

#include <charconv>

#include "i18n/text.h"

namespace orv::i18n {
namespace {

// Form indexes above this are ignored: a catalog has one or two forms, and a
// huge index must not make the reader allocate without bound.
constexpr uint64_t kMaxFormIndex = 255;

std::string decode_value(std::string_view v) {
  // Quotes go only as a pair; the size check keeps a lone quote from being taken for both ends.
  if (v.size() > 1 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
  std::string out;
  out.reserve(v.size());
  for (size_t i = 0; i < v.size(); ++i) {
    char c = v[i];
    if (c != '\\') {
      out.push_back(c);
      continue;
    }
    if (++i == v.size()) break;  // a backslash at the end is dropped
    switch (v[i]) {
      case 'n': out.push_back('\n'); break;
      case 'r': out.push_back('\r'); break;
      case 't': out.push_back('\t'); break;
      // Any other escaped character stands for itself, which covers \" and \\.
      default: out.push_back(v[i]);
    }
  }
  return out;
}

// "msgstr[" index "]" -> the index, or none for any other keyword.
std::optional<uint64_t> form_index(std::string_view kw) {
  constexpr std::string_view head = "msgstr[";
  if (!kw.starts_with(head) || !kw.ends_with("]")) return std::nullopt;
  std::string_view digits = kw.substr(head.size(), kw.size() - head.size() - 1);
  // from_chars accepts no plus sign, so it is taken off first.
  if (digits.starts_with('+')) digits.remove_prefix(1);
  if (digits.empty()) return std::nullopt;
  uint64_t n = 0;
  auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
  // Digits have to fill the brackets: "msgstr[1x]" stops early and is no form, nor is a number too
  // large for 64 bits.
  if (ec != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  return n;
}

class Reader {
 public:
  void line(std::string_view raw) {
    std::string_view l = detail::trim(raw);
    if (l.empty()) {
      if (open_) close();
      return;
    }
    if (l.starts_with("#,")) {
      // Flags stand ahead of their entry, so the entry before has to be closed first or it would
      // be marked fuzzy itself. The flag then waits in entry_ while open_ is false, and the next
      // msgid doesn't clear it.
      if (open_) close();
      std::string_view rest = l.substr(2);
      while (true) {
        size_t comma = rest.find(',');
        if (detail::trim(rest.substr(0, comma)) == "fuzzy") entry_.fuzzy = true;
        if (comma == std::string_view::npos) break;
        rest.remove_prefix(comma + 1);
      }
      return;
    }
    if (l.starts_with('#')) return;
    if (l.starts_with('"')) return append(l);
    // Keyword: the run up to the first white space.
    size_t p = 0, ws = std::string_view::npos;
    while (p < l.size()) {
      size_t at = p;
      if (detail::is_white(detail::next_char(l, p))) {
        ws = at;
        break;
      }
    }
    if (ws == std::string_view::npos) return append(l);
    std::string_view kw = l.substr(0, ws);
    std::string value = decode_value(detail::trim(l.substr(ws)));
    if (kw == "msgctxt" || kw == "msgid") {
      // A msgid right after msgctxt belongs to the same entry. In the order msgctxt, msgid,
      // msgstr, msgid, the second msgid closes the first entry and starts another.
      if (open_ && field_ != Field::Context) close();
      open_ = true;
      if (kw == "msgctxt") {
        entry_.context = std::move(value);
        field_ = Field::Context;
      } else {
        entry_.id = std::move(value);
        field_ = Field::Id;
      }
    } else if (kw == "msgid_plural") {
      entry_.id_plural = std::move(value);
      field_ = Field::Plural;
    } else if (kw == "msgstr") {
      set_form(0, std::move(value));
    } else if (auto n = form_index(kw); n && *n <= kMaxFormIndex) {
      set_form(static_cast<size_t>(*n), std::move(value));
    }
  }

  std::vector<PoEntry> finish() {
    if (open_) close();
    return std::move(out_);
  }

 private:
  enum class Field { None, Context, Id, Plural, Form };

  void set_form(size_t n, std::string value) {
    // Forms may come in any order; a gap is filled with empty strings. With msgstr[1] alone, form
    // 0 stays empty, and load_entries in translate.cpp leaves such an entry out.
    if (entry_.forms.size() < n + 1) entry_.forms.resize(n + 1);
    entry_.forms[n] = std::move(value);
    field_ = Field::Form;
    form_ = n;
  }

  void append(std::string_view l) {
    std::string v = decode_value(l);
    switch (field_) {
      case Field::None: break;
      case Field::Context: entry_.context += v; break;
      case Field::Id: entry_.id += v; break;
      case Field::Plural:
        if (entry_.id_plural) *entry_.id_plural += v;
        break;
      case Field::Form:
        if (form_ < entry_.forms.size()) entry_.forms[form_] += v;
        break;
    }
  }

  void close() {
    out_.push_back(std::move(entry_));
    // A move leaves the fuzzy flag as it was, so without a new entry it would pass on to the next
    // one.
    entry_ = PoEntry{};
    open_ = false;
    field_ = Field::None;
  }

  std::vector<PoEntry> out_;
  PoEntry entry_;
  // Set by msgctxt and msgid, cleared by close; an entry is put out only while this is true.
  bool open_ = false;
  Field field_ = Field::None;
  // The form that further quoted lines are added to while field_ is Form.
  size_t form_ = 0;
};

}  // namespace

std::vector<PoEntry> parse_po(std::string_view text) {
  Reader r;
  size_t start = 0;
  while (start < text.size()) {
    size_t nl = text.find('\n', start);
    if (nl == std::string_view::npos) {
      r.line(text.substr(start));
      break;
    }
    std::string_view l = text.substr(start, nl - start);
    if (l.ends_with('\r')) l.remove_suffix(1);
    r.line(l);
    start = nl + 1;
  }
  return r.finish();
}

}  // namespace orv::i18n
