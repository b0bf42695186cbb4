/*
 * Writes JSON pieces onto a string and reads JSON strictly, straight from the text without
 * building a tree. The reader keeps one position: typed reads check the first character, scan the
 * token and leave the position after it, and containers are walked with a begin call followed by
 * next_key or next_element until `done`. The first failure is kept with its line and column, and
 * calls return false from there up. finish has to come last, since only it notices text after the
 * value.
 */
#include "records/json.h"
#include "records/test_hooks.h"

#include <array>
#include <charconv>
#include <cstring>
#include <cmath>
#include <limits>
#include <vector>

#include "sys/expected.h"
#include "sys/hex_digit.h"
#include "sys/utf8.h"

namespace orv::records {

std::string ReadError::message() const {
  static constexpr std::string_view kNames[] = {
      "syntax error",   "nested too deep", "trailing text", "wrong kind of value", "number out of range",
      "unlisted name",  "missing key",     "duplicate key", "array too short",     "surplus values"};
  std::string m(kNames[static_cast<size_t>(kind)]);
  if (!what.empty()) m += " " + what;
  return m + " at line " + std::to_string(line) + ", column " + std::to_string(column);
}

// ---- Writing ---------------------------------------------------------------

namespace {

// The bytes each character adds when written in a JSON string: 0 as it is,
// 1 for a two-character escape, 5 for \u00XX.
constexpr std::array<uint8_t, 256> kEscapeExtra = [] {
  std::array<uint8_t, 256> t{};
  for (int c = 0; c < 0x20; ++c) t[c] = 5;
  // Runs after the loop above on purpose: \b, \t, \n, \f and \r are below 0x20 and have to drop
  // from 5 to 1.
  for (char c : {'\b', '\t', '\n', '\f', '\r', '"', '\\'}) t[static_cast<unsigned char>(c)] = 1;
  return t;
}();

}  // namespace

// The length is worked out first, so that text with nothing to escape is
// copied whole and the output grows once.
void write_string(std::string& out, std::string_view s) {
  static constexpr char kHex[] = "0123456789abcdef";
  size_t extra = 0;
  for (char c : s) extra += kEscapeExtra[static_cast<unsigned char>(c)];
  const size_t at = out.size();
  // The 2 is for the quotation marks: a"b has 3 bytes and 1 extra, so 6 are added. Growing may
  // move the buffer, so `s` must not be a view into `out`, and the write pointer is taken
  // afterwards.
  out.resize(at + s.size() + extra + 2);
  char* p = out.data() + at;
  *p++ = '"';
  if (extra == 0) {
    // An empty view may have a null pointer, which memcpy must not be given.
    if (!s.empty()) std::memcpy(p, s.data(), s.size());
    p += s.size();
  } else {
    for (char ch : s) {
      const auto c = static_cast<unsigned char>(ch);
      if (kEscapeExtra[c] == 0) {
        *p++ = ch;
        continue;
      }
      *p++ = '\\';
      // Each case must write exactly the bytes that kEscapeExtra counted. A short escape added
      // here but not in the table, or the reverse, would leave the string with the wrong length.
      switch (c) {
        case '"': *p++ = '"'; break;
        case '\\': *p++ = '\\'; break;
        case '\b': *p++ = 'b'; break;
        case '\t': *p++ = 't'; break;
        case '\n': *p++ = 'n'; break;
        case '\f': *p++ = 'f'; break;
        case '\r': *p++ = 'r'; break;
        default:
          *p++ = 'u';
          *p++ = '0';
          *p++ = '0';
          *p++ = kHex[c >> 4];
          *p++ = kHex[c & 15];
      }
    }
  }
  *p = '"';
}

void write_bool(std::string& out, bool b) { out += b ? "true" : "false"; }

void write_u64(std::string& out, uint64_t n) {
  // Enough for the 20 digits of the largest value, so the result of to_chars needs no check.
  char buf[24];
  auto r = std::to_chars(buf, buf + sizeof buf, n);
  out.append(buf, r.ptr);
}

void write_i64(std::string& out, int64_t n) {
  char buf[24];
  auto r = std::to_chars(buf, buf + sizeof buf, n);
  out.append(buf, r.ptr);
}

void write_f32(std::string& out, float f) {
  // JSON has no notation for infinity or NaN.
  if (!std::isfinite(f)) {
    out += "null";
    return;
  }
  char buf[48];
  // Shortest round-trip digits as "d.ddde±xx".
  auto r = std::to_chars(buf, buf + sizeof buf, f, std::chars_format::scientific);
  std::string_view s(buf, r.ptr - buf);
  if (s.starts_with('-')) {
    out.push_back('-');
    s.remove_prefix(1);
  }
  size_t e = s.find('e');
  // The digits without their dot; `exp` is the power of ten of the first one. 1.5 gives "15" and
  // 0, 100 gives "1" and 2.
  std::string digits;
  for (char c : s.substr(0, e))
    if (c != '.') digits.push_back(c);
  int exp = 0;
  std::string_view es = s.substr(e + 1);
  // from_chars does not accept a leading plus sign.
  if (es.starts_with('+')) es.remove_prefix(1);
  std::from_chars(es.data(), es.data() + es.size(), exp);
  // Plain notation for exponents -6 to 12, always with a decimal point. 100 is padded to "100" and
  // ends as 100.0; 0.001 has exponent -3, so two zeros go between "0." and "1".
  if (exp >= -6 && exp <= 12) {
    if (exp >= 0) {
      size_t whole = static_cast<size_t>(exp) + 1;
      if (digits.size() < whole) digits.append(whole - digits.size(), '0');
      out.append(digits, 0, whole);
      out.push_back('.');
      out += digits.size() > whole ? digits.substr(whole) : "0";
    } else {
      out += "0.";
      out.append(static_cast<size_t>(-exp - 1), '0');
      out += digits;
    }
    return;
  }
  // Exponent form outside that range, with no leading zeros in the exponent: 1e+13, 2.5e-7.
  out.push_back(digits[0]);
  if (digits.size() > 1) {
    out.push_back('.');
    out.append(digits, 1);
  }
  out += exp < 0 ? "e-" : "e+";
  out += std::to_string(exp < 0 ? -exp : exp);
}

// ---- Reading ---------------------------------------------------------------

bool JsonReader::fail(ReadErrorKind kind, std::string what) {
  // The first failure wins, so a caller further up that fails as a result cannot replace the real
  // cause. Returning false lets callers write `return fail(...)`.
  if (failed_) return false;
  failed_ = true;
  error_.kind = kind;
  error_.what = std::move(what);
  // Worked out from the start of the text only when something fails, which spares successful reads
  // the counting. `pos_` must already be at the fault. Both numbers start at 1, and columns count
  // bytes.
  size_t line = 1, col = 1;
  for (size_t i = 0; i < pos_ && i < text_.size(); ++i) {
    if (text_[i] == '\n') {
      ++line;
      col = 1;
    } else {
      ++col;
    }
  }
  error_.line = line;
  error_.column = col;
  return false;
}

bool JsonReader::wrong_kind() {
  if (failed_) return false;
  // The value is read over first: a malformed one is a syntax fault where it
  // goes wrong, a well-formed one of another kind is the wrong kind.
  skip_ws();
  size_t at = pos_;
  // When a bool is wanted, [1] is the wrong kind, reported at its bracket, but [1 is a syntax
  // error at its end; skip_value has then recorded that error already.
  if (!skip_value()) return false;
  pos_ = at;
  return fail(ReadErrorKind::WrongKind);
}

void JsonReader::skip_ws() {
  while (pos_ < text_.size()) {
    char c = text_[pos_];
    if (c != ' ' && c != '\t' && c != '\n' && c != '\r') break;
    ++pos_;
  }
}

// Moves past blanks but not past the character it returns. The end of the text gives '\0', which
// starts no token, so callers need no separate test for it.
char JsonReader::peek() {
  skip_ws();
  return pos_ < text_.size() ? text_[pos_] : '\0';
}

bool JsonReader::expect_word(std::string_view w) {
  // What follows the word is not looked at: in "nullx" the x is left for the next call to reject.
  if (text_.substr(pos_, w.size()) != w) return fail(ReadErrorKind::Syntax);
  pos_ += w.size();
  return true;
}

// A null `out` means check only, as skip_value needs. Text is appended, so the caller clears `out`
// first; after a failure it holds the part read so far.
bool JsonReader::scan_string(std::string* out) {
  // At the opening quotation mark.
  ++pos_;
  while (true) {
    if (pos_ >= text_.size()) return fail(ReadErrorKind::Syntax);
    auto c = static_cast<unsigned char>(text_[pos_]);
    if (c == '"') {
      ++pos_;
      return true;
    }
    // Control characters are accepted only in escaped form.
    if (c < 0x20) return fail(ReadErrorKind::Syntax);
    if (c >= 0x80) {
      size_t n = sys::utf8_sequence_length(text_, pos_);
      // Length 0 marks a malformed sequence; well-formed ones are copied whole.
      if (n == 0) return fail(ReadErrorKind::Syntax);
      if (out) out->append(text_.substr(pos_, n));
      pos_ += n;
      continue;
    }
    if (c != '\\') {
      if (out) out->push_back(static_cast<char>(c));
      ++pos_;
      continue;
    }
    if (++pos_ >= text_.size()) return fail(ReadErrorKind::Syntax);
    char e = text_[pos_++];
    char plain = 0;
    switch (e) {
      case '"': plain = '"'; break;
      case '\\': plain = '\\'; break;
      case '/': plain = '/'; break;
      case 'b': plain = '\b'; break;
      case 'f': plain = '\f'; break;
      case 'n': plain = '\n'; break;
      case 'r': plain = '\r'; break;
      case 't': plain = '\t'; break;
      case 'u': break;
      // Steps back so that the error points at the unknown escape letter.
      default: --pos_; return fail(ReadErrorKind::Syntax);
    }
    if (plain) {
      if (out) out->push_back(plain);
      continue;
    }
    // Reads four hex digits and moves on only when all are valid.
    auto unit = [&](char32_t& u) {
      if (pos_ + 4 > text_.size()) return false;
      u = 0;
      for (int k = 0; k < 4; ++k) {
        int h = sys::hex_value(text_[pos_ + k]);
        if (h < 0) return false;
        u = u * 16 + static_cast<char32_t>(h);
      }
      pos_ += 4;
      return true;
    };
    char32_t u;
    if (!unit(u)) return fail(ReadErrorKind::Syntax);
    if (u >= 0xDC00 && u <= 0xDFFF) return fail(ReadErrorKind::Syntax);  // lone low surrogate
    if (u >= 0xD800 && u <= 0xDBFF) {
      char32_t low;
      if (text_.substr(pos_, 2) != "\\u") return fail(ReadErrorKind::Syntax);
      pos_ += 2;
      if (!unit(low) || low < 0xDC00 || low > 0xDFFF) return fail(ReadErrorKind::Syntax);
      u = 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00);
    }
    if (out) sys::append_utf8(*out, u);
  }
}

bool JsonReader::scan_number(Number& n) {
  size_t start = pos_;
  auto digit = [&] { return pos_ < text_.size() && text_[pos_] >= '0' && text_[pos_] <= '9'; };
  n.negative = pos_ < text_.size() && text_[pos_] == '-';
  if (n.negative) ++pos_;
  if (!digit()) return fail(ReadErrorKind::Syntax);
  // A leading zero stands alone: in "01" only the 0 is taken, and the 1 is left for the next call
  // to reject.
  if (text_[pos_] == '0') {
    ++pos_;
  } else {
    while (digit()) ++pos_;
  }
  // Decided by notation and not by value: 2.0 and 1e3 do not count as integers.
  n.integer = true;
  if (pos_ < text_.size() && text_[pos_] == '.') {
    n.integer = false;
    ++pos_;
    if (!digit()) return fail(ReadErrorKind::Syntax);
    while (digit()) ++pos_;
  }
  if (pos_ < text_.size() && (text_[pos_] == 'e' || text_[pos_] == 'E')) {
    n.integer = false;
    ++pos_;
    if (pos_ < text_.size() && (text_[pos_] == '+' || text_[pos_] == '-')) ++pos_;
    if (!digit()) return fail(ReadErrorKind::Syntax);
    while (digit()) ++pos_;
  }
  // A view into the input, with the sign included.
  n.text = text_.substr(start, pos_ - start);
  return true;
}

bool JsonReader::read_string(std::string& out) {
  if (peek() != '"') return wrong_kind();
  // Cleared only once a string is certain, so a value of the wrong kind leaves `out` alone.
  out.clear();
  return scan_string(&out);
}

bool JsonReader::read_bool(bool& out) {
  char c = peek();
  if (c == 't') {
    // Set before the rest of the word is checked, so "tru" fails but still changes `out`.
    out = true;
    return expect_word("true");
  }
  if (c == 'f') {
    out = false;
    return expect_word("false");
  }
  return wrong_kind();
}

bool JsonReader::read_null() {
  if (peek() != 'n') return wrong_kind();
  return expect_word("null");
}

bool JsonReader::scan_integer(Number& n, size_t& at) {
  char c = peek();
  if (c != '-' && !(c >= '0' && c <= '9')) return wrong_kind();
  at = pos_;
  if (!scan_number(n)) return false;
  if (n.integer) return true;
  // Back to the start of the number, so that the error points there and not behind it.
  pos_ = at;
  return fail(ReadErrorKind::WrongKind);
}

bool JsonReader::read_u64(uint64_t max, uint64_t& out) {
  Number n;
  size_t at;
  if (!scan_integer(n, at)) return false;
  // from_chars takes no minus sign for unsigned types. It is cut off here and judged below, where
  // -0 passes as 0 and -1 is out of range.
  std::string_view digits = n.negative ? n.text.substr(1) : n.text;
  uint64_t v = 0;
  auto r = std::from_chars(digits.data(), digits.data() + digits.size(), v);
  // `ec` catches numbers too long for 64 bits, `max` those too large for the caller's type.
  if (r.ec != std::errc() || v > max || (n.negative && v != 0)) {
    pos_ = at;
    return fail(ReadErrorKind::OutOfRange);
  }
  out = v;
  return true;
}

bool JsonReader::read_i64(int64_t min, int64_t max, int64_t& out) {
  Number n;
  size_t at;
  if (!scan_integer(n, at)) return false;
  int64_t v = 0;
  // The signed from_chars reads the minus sign itself, so the lowest int64_t value gets through.
  auto r = std::from_chars(n.text.data(), n.text.data() + n.text.size(), v);
  if (r.ec != std::errc() || v < min || v > max) {
    pos_ = at;
    return fail(ReadErrorKind::OutOfRange);
  }
  out = v;
  return true;
}

namespace {

// Whether a well-formed number too large or too small for a double is large.
bool magnitude_is_large(std::string_view t) {
  if (t.starts_with('-')) t.remove_prefix(1);
  size_t e = t.find_first_of("eE");
  std::string_view mant = t.substr(0, e);
  int64_t exp = 0;
  if (e != std::string_view::npos) {
    std::string_view es = t.substr(e + 1);
    bool neg = es.starts_with('-');
    if (es.starts_with('+') || neg) es.remove_prefix(1);
    uint64_t v = 0;
    auto r = std::from_chars(es.data(), es.data() + es.size(), v);
    // On overflow from_chars leaves `v` untouched, so it is set to the cap here. The cap also
    // keeps the sum at the end well within int64_t.
    if (r.ec != std::errc() || v > 1'000'000'000) v = 1'000'000'000;
    exp = neg ? -static_cast<int64_t>(v) : static_cast<int64_t>(v);
  }
  // The power of ten of the first significant digit.
  size_t dot = mant.find('.');
  std::string_view whole = mant.substr(0, dot);
  // With digits before the point, "12e-400" has order 1, and 1 - 400 is below zero: small.
  // Otherwise the zeros after the point count: "0.00123e400" has order -3, and 397 is large.
  size_t nz = whole.find_first_not_of('0');
  int64_t order;
  if (nz != std::string_view::npos) {
    order = static_cast<int64_t>(whole.size() - nz) - 1;
  } else {
    std::string_view frac = dot == std::string_view::npos ? std::string_view() : mant.substr(dot + 1);
    size_t fnz = frac.find_first_not_of('0');
    if (fnz == std::string_view::npos) return false;  // zero
    order = -static_cast<int64_t>(fnz) - 1;
  }
  return order + exp > 0;
}

}  // namespace

bool JsonReader::read_f32(float& out) {
  char c = peek();
  if (c != '-' && !(c >= '0' && c <= '9')) return wrong_kind();
  size_t at = pos_;
  Number n;
  if (!scan_number(n)) return false;
  const char* b = n.text.data();
  const char* e = b + n.text.size();
  float f;
  // Tried as a float first, since going through double could round twice. The steps below only run
  // when the number does not fit a float.
  auto r = std::from_chars(b, e, f);
  if (r.ec == std::errc()) {
    out = f;
    return true;
  }
  double d;
  // 1e39 fits a double but not a float and becomes infinity; 1e-50 becomes 0. Neither is an error.
  auto rd = std::from_chars(b, e, d);
  if (rd.ec == std::errc()) {
    // Beyond the float range, or below its smallest value.
    out = std::fabs(d) > std::numeric_limits<float>::max()
              ? std::copysign(std::numeric_limits<float>::infinity(), static_cast<float>(n.negative ? -1 : 1))
              : static_cast<float>(d);
    return true;
  }
  // Out of range even for a double: 1e400 is refused, while -1e-400 is read as -0.
  if (magnitude_is_large(n.text)) {
    pos_ = at;
    return fail(ReadErrorKind::Syntax);  // beyond the range of doubles
  }
  out = n.negative ? -0.0f : 0.0f;
  return true;
}

bool JsonReader::skip_value() {
  // Takes the place of recursion, so nesting uses this vector and not the call stack. `depth_` and
  // `first_` are left alone, which lets wrong_kind call this in the middle of a container.
  std::vector<char> open;  // '{' or '[' of each container entered
  // Leaves the position after the colon, ready for the member's value.
  auto key = [&] {
    if (peek() != '"') return fail(ReadErrorKind::Syntax);
    if (!scan_string(nullptr)) return false;
    if (peek() != ':') return fail(ReadErrorKind::Syntax);
    ++pos_;
    return true;
  };
  while (true) {
    // One value, or the start of a container.
    char c = peek();
    bool complete = true;
    if (c == '{' || c == '[') {
      ++pos_;
      char close = c == '{' ? '}' : ']';
      // An empty container is a complete value at once, so it is never pushed.
      if (peek() == close) {
        ++pos_;
      } else {
        open.push_back(c);
        if (c == '{' && !key()) return false;
        complete = false;
      }
    } else if (c == '"') {
      if (!scan_string(nullptr)) return false;
    } else if (c == '-' || (c >= '0' && c <= '9')) {
      Number n;
      if (!scan_number(n)) return false;
    } else if (c == 't') {
      if (!expect_word("true")) return false;
    } else if (c == 'f') {
      if (!expect_word("false")) return false;
    } else if (c == 'n') {
      if (!expect_word("null")) return false;
    } else {
      return fail(ReadErrorKind::Syntax);
    }
    // The container just entered has a first value, which the next round reads.
    if (!complete) continue;
    // After a value: the next member, or the end of containers.
    while (true) {
      if (open.empty()) return true;
      char d = peek();
      if (d == ',') {
        // After a comma another value is due. A closing bracket there is a syntax error: key()
        // refuses it in an object, and the next round refuses it in an array.
        ++pos_;
        if (open.back() == '{' && !key()) return false;
        break;
      }
      if (d != (open.back() == '{' ? '}' : ']')) return fail(ReadErrorKind::Syntax);
      ++pos_;
      // The closed container is itself a finished value, so the loop goes on with the one around
      // it. In {"a":[1]} the ] and then the } are handled here, and the empty stack ends the scan.
      open.pop_back();
    }
  }
}

bool JsonReader::begin_object() {
  if (peek() != '{') return wrong_kind();
  if (++depth_ > kMaxDepth) return fail(ReadErrorKind::Nesting);
  ++pos_;
  // Tells after_value to expect no comma yet. One flag serves all levels: closing an inner
  // container leaves it false, which is right for the outer one, as it has just had a value.
  first_ = true;
  return true;
}

bool JsonReader::begin_array() {
  if (peek() != '[') return wrong_kind();
  if (++depth_ > kMaxDepth) return fail(ReadErrorKind::Nesting);
  ++pos_;
  first_ = true;
  return true;
}

bool JsonReader::after_value(bool object, bool& done) {
  char close = object ? '}' : ']';
  char c = peek();
  bool first = first_;
  first_ = false;
  done = false;
  // The only place where an empty container may close.
  if (c == close && first) {
    ++pos_;
    // Undoes the increment of begin_object or begin_array, so `depth_` counts open containers and
    // not all those seen.
    --depth_;
    done = true;
    return true;
  }
  if (!first) {
    if (c == close) {
      ++pos_;
      --depth_;
      done = true;
      return true;
    }
    if (c != ',') return fail(ReadErrorKind::Syntax);
    ++pos_;
  }
  return true;
}

bool JsonReader::next_key(std::string& key, bool& done) {
  // Handles the comma or the end first. At the end `key` keeps its old text, so callers must test
  // `done` before using it.
  if (!after_value(true, done)) return false;
  if (done) return true;
  if (peek() != '"') return fail(ReadErrorKind::Syntax);
  key.clear();
  if (!scan_string(&key)) return false;
  if (peek() != ':') return fail(ReadErrorKind::Syntax);
  ++pos_;
  return true;
}

bool JsonReader::next_element(bool& done) {
  if (!after_value(false, done)) return false;
  if (done) return true;
  // A closing bracket after a comma is a trailing comma.
  if (peek() == ']') return fail(ReadErrorKind::Syntax);
  return true;
}

bool JsonReader::finish() {
  if (failed_) return false;
  skip_ws();
  // Blanks after the value are allowed, anything else is not.
  if (pos_ != text_.size()) return fail(ReadErrorKind::TrailingText);
  return true;
}

// Checks form only: one value and nothing after it. Keys are not stored, so duplicate ones pass,
// and numbers are not tested for range.
sys::Expected<void, ReadError> check_json(std::string_view text) {
  JsonReader r(text);
  if (!r.skip_value() || !r.finish()) return std::unexpected(r.error());
  return {};
}

}  // namespace orv::records
