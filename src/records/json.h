// The JSON form of stored records: compact writing of each kind of value and
// a reader that goes straight from the text to the typed record, with no
// tree in between. Record codecs (codec.h) are built on these.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "sys/expected.h"

namespace orv::records {

enum class ReadErrorKind : uint8_t {
  Syntax,         // not well-formed JSON
  Nesting,        // arrays and objects nested too deep
  TrailingText,   // something other than white space after the value
  WrongKind,      // a value of another kind than the field needs
  OutOfRange,     // an integer outside the field's range
  UnlistedName,   // none of an enumeration's variants
  MissingKey,     // `what` names the key
  DuplicateKey,   // `what` names the key
  ShortArray,     // `what` is the index of the first value the array lacks
  SurplusValues,  // an array form with more values than the record has fields
};

struct ReadError {
  ReadErrorKind kind = ReadErrorKind::Syntax;
  std::string what;
  size_t line = 1;    // of the stored text, from 1
  size_t column = 1;  // byte in the line, from 1

  std::string message() const;
  bool operator==(const ReadError&) const = default;
};

template <class T>
using ReadResult = sys::Expected<T, ReadError>;

// Writers append to `out`.
void write_string(std::string& out, std::string_view s);
void write_bool(std::string& out, bool b);
void write_u64(std::string& out, uint64_t n);
void write_i64(std::string& out, int64_t n);
// Shortest digits that read back to the same value; "2.0", "-0.0", "1e-7",
// "1e+13"; null when not finite.
void write_f32(std::string& out, float f);

// Arrays and objects read as values may nest this deep; skipped values may
// nest deeper.
inline constexpr int kMaxDepth = 127;

// A reader positioned in a JSON text. Each read returns false on failure and
// keeps the first failure; nothing is read after it.
class JsonReader {
 public:
  explicit JsonReader(std::string_view text) : text_(text) {}

  // The next character after white space; '\0' at the end of the text.
  char peek();

  bool read_string(std::string& out);
  bool read_bool(bool& out);
  bool read_null();
  bool read_u64(uint64_t max, uint64_t& out);
  bool read_i64(int64_t min, int64_t max, int64_t& out);
  bool read_f32(float& out);
  // Reads over one well-formed value of any kind and depth, without recursion.
  bool skip_value();

  // Objects: begin_object(), then next_key() until it sets `done`.
  bool begin_object();
  bool next_key(std::string& key, bool& done);
  // Arrays: begin_array(), then next_element() until it sets `done`.
  bool begin_array();
  bool next_element(bool& done);

  // Only white space may follow.
  bool finish();

  // Records a failure at the current position (the first one stays).
  bool fail(ReadErrorKind kind, std::string what = {});
  // A value of the wrong kind at the next value, or a syntax fault where
  // that value is not well-formed.
  bool wrong_kind();
  const ReadError& error() const { return error_; }
  bool failed() const { return failed_; }

 private:
  struct Number {
    std::string_view text;
    bool negative = false;
    bool integer = true;  // no fraction, no exponent
  };
  void skip_ws();
  bool scan_number(Number& n);
  // An integer literal; `at` is where it starts.
  bool scan_integer(Number& n, size_t& at);
  bool scan_string(std::string* out);
  bool expect_word(std::string_view w);
  bool after_value(bool object, bool& done);

  std::string_view text_;
  size_t pos_ = 0;
  int depth_ = 0;
  bool failed_ = false;
  bool first_ = false;  // the container just opened has had no member yet
  ReadError error_;
};

// Reads the whole text as one value: `read` then only white space.
template <class T, class F>
ReadResult<T> read_whole(std::string_view text, F&& read) {
  JsonReader r(text);
  T value{};
  if (!read(r, value) || !r.finish()) return std::unexpected(r.error());
  return value;
}

}  // namespace orv::records
