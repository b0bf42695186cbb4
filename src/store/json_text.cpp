/*
 * Writes, checks and parses the JSON texts the store keeps. The two writers turn a failure into a
 * store error instead of an exception. The check is a recursive descent that builds no values: one
 * pointer moves through the text, value() picks a reader by the first character, and members()
 * calls back into value() for nested content.
 */
#include "store/json_text.h"

#include "store/sqlite.h"

#include <array>

namespace orv::store {

StoreResult<std::string> json_text(const nlohmann::json& value, std::string_view what) {
  try {
    return value.dump();
  } catch (const nlohmann::json::exception& e) {
    return store_fail(StoreError::Kind::internal, std::string(what) + ": " + e.what());
  }
}

StoreResult<std::string> record_json(std::string json, std::string_view what) {
  if (!is_clean_text(json)) return store_fail(StoreError::Kind::internal, std::string(what) + ": text is not valid UTF-8");
  return json;
}

namespace {

// What may follow in a JSON string without ending it or starting an escape.
constexpr std::array<bool, 256> kPlainInString = [] {
  std::array<bool, 256> t{};
  // Bytes below 0x20 stay false, so a raw newline inside a string fails the check. Bytes from 0x80
  // up pass, so this table does not judge UTF-8.
  for (int c = 0x20; c < 256; ++c) t[c] = c != '"' && c != '\\';
  return t;
}();

// Well within json_valid()'s own limit; deeper text is left to SQLite to judge.
constexpr int kMostDepth = 1000;

class JsonCheck {
 public:
  explicit JsonCheck(std::string_view text) : p_(text.data()), end_(text.data() + text.size()) {}

  bool whole() {
    if (!value(0)) return false;
    // Only whitespace may follow the value: "1 2" stops at the 2 and fails.
    space();
    return p_ == end_;
  }

 private:
  void space() {
    while (p_ != end_ && (*p_ == ' ' || *p_ == '\n' || *p_ == '\r' || *p_ == '\t')) ++p_;
  }
  bool take(char c) {
    if (p_ == end_ || *p_ != c) return false;
    ++p_;
    return true;
  }
  bool word(std::string_view w) {
    if (size_t(end_ - p_) < w.size() || std::string_view(p_, w.size()) != w) return false;
    p_ += w.size();
    return true;
  }
  static bool digit(char c) { return c >= '0' && c <= '9'; }
  static bool hex(char c) { return digit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
  bool digits() {
    if (p_ == end_ || !digit(*p_)) return false;
    while (p_ != end_ && digit(*p_)) ++p_;
    return true;
  }
  bool number() {
    take('-');
    if (take('0')) {
      // A leading zero stands alone: "0" and "-0.5" pass, "01" fails.
      if (p_ != end_ && digit(*p_)) return false;
    } else if (!digits()) {
      return false;
    }
    if (take('.') && !digits()) return false;
    if (p_ != end_ && (*p_ == 'e' || *p_ == 'E')) {
      ++p_;
      // At most one sign is taken, so "1e+-5" fails at the minus.
      if (!take('+')) take('-');
      if (!digits()) return false;
    }
    return true;
  }
  bool string() {
    ++p_;  // the opening quote
    for (;;) {
      while (p_ != end_ && kPlainInString[static_cast<unsigned char>(*p_)]) ++p_;
      if (p_ == end_) return false;
      const char c = *p_++;
      if (c == '"') return true;
      // What stops the loop besides a quote is a control character or a backslash; a backslash
      // that ends the text fails before the next byte is read.
      if (c != '\\' || p_ == end_) return false;
      const char e = *p_++;
      if (e == 'u') {
        // The length test comes first, so the four reads stay inside the text.
        if (end_ - p_ < 4 || !hex(p_[0]) || !hex(p_[1]) || !hex(p_[2]) || !hex(p_[3])) return false;
        p_ += 4;
      } else if (e != '"' && e != '\\' && e != '/' && e != 'b' && e != 'f' && e != 'n' && e != 'r' && e != 't') {
        return false;
      }
    }
  }
  bool value(int depth) {
    space();
    if (p_ == end_) return false;
    switch (*p_) {
      case '"': return string();
      case '{': return members(depth + 1, '}');
      case '[': return members(depth + 1, ']');
      case 't': return word("true");
      case 'f': return word("false");
      case 'n': return word("null");
      default: return number();
    }
  }
  // An object's members or an array's elements, from its opening bracket.
  bool members(int depth, char close) {
    // The outermost bracket has depth 1, so 1,000 nested brackets pass and one more fails, which
    // also bounds the recursion.
    if (depth > kMostDepth) return false;
    ++p_;
    space();
    if (take(close)) return true;
    for (;;) {
      if (close == '}') {
        space();
        if (p_ == end_ || *p_ != '"' || !string()) return false;
        space();
        if (!take(':')) return false;
      }
      // A value must follow each comma: in "[1,]" the closing bracket lands in number() and fails.
      if (!value(depth)) return false;
      space();
      if (take(close)) return true;
      if (!take(',')) return false;
    }
  }

  const char* p_;
  const char* end_;
};

}  // namespace

bool is_json_text(std::string_view text) { return JsonCheck(text).whole(); }

std::optional<nlohmann::json> parse_json(std::string_view text) {
  auto v = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
  // Text that does not parse comes back as a discarded value; the JSON text null is an ordinary
  // value and passes.
  if (v.is_discarded()) return std::nullopt;
  return v;
}

}  // namespace orv::store
