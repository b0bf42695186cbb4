// What the program and its picture and audio property module share. The
// module (orvanel-properties.so, built beside the program) holds the code
// that calls Exiv2 and TagLib, so that neither library is loaded before the
// first property of a picture or an audio file is read. Both sides are built
// from this header by the same build: a change of it raises kVersion.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace orv::shell::props {

inline constexpr uint32_t kVersion = 3;
// The module's file, and the function it exports.
inline constexpr const char* kModuleFile = "orvanel-properties.so";
inline constexpr const char* kModuleEntry = "orv_property_module";

// A property value as the file holds it.
struct Value {
  enum Kind { Empty, Text, Texts, UInt, Double, Date } kind = Empty;
  std::string text;
  std::vector<std::string> texts;
  uint64_t u = 0;
  double d = 0;
  int64_t ms = 0;

  static Value of_text(std::string s) { return {Text, std::move(s)}; }
  static Value of_texts(std::vector<std::string> v) { return {Texts, {}, std::move(v)}; }
  static Value of_uint(uint64_t v) { return {UInt, {}, {}, v}; }
  static Value of_double(double v) { return {Double, {}, {}, 0, v}; }
  static Value of_date(int64_t v) { return {Date, {}, {}, 0, 0, v}; }
};

// An item's properties by canonical name, in reading order.
using Props = std::vector<std::pair<std::string, Value>>;

// A value to write (Empty clears the property), already of the property's type.
struct Edit {
  std::string_view name;
  Value value;
};

// Adds a value that holds something.
inline void put(Props& p, std::string_view name, Value v) {
  if (v.kind == Value::Empty) return;
  if (v.kind == Value::Text && v.text.empty()) return;
  if (v.kind == Value::Texts && v.texts.empty()) return;
  p.emplace_back(std::string(name), std::move(v));
}

inline const Value* find_value(const Props& p, std::string_view name) {
  for (const auto& [n, v] : p)
    if (n == name) return &v;
  return nullptr;
}

inline std::string join_texts(const std::vector<std::string>& v) {
  std::string out;
  for (const auto& t : v) out += (out.empty() ? "" : "; ") + t;
  return out;
}

// Windows' rating scale (1..99) from stars and back.
inline uint64_t rating_of_stars(long stars) {
  static constexpr uint64_t kPercent[] = {0, 1, 25, 50, 75, 99};
  return stars <= 0 ? 0 : kPercent[stars < 5 ? stars : 5];
}
inline long stars_of_rating(uint64_t r) { return r == 0 ? 0 : r < 13 ? 1 : r < 38 ? 2 : r < 63 ? 3 : r < 88 ? 4 : 5; }

// What the module takes from the program: the program's own text and time
// rules, so that both read and write values alike.
struct Host {
  std::string_view (*trim_white)(std::string_view);
  std::vector<std::string> (*split_list)(std::string_view);
  std::string (*plain_number)(double);
  // An EXIF stamp ("YYYY:MM:DD HH:MM:SS", local time) as UTC milliseconds and back.
  std::optional<int64_t> (*exif_stamp_to_ms)(std::string_view);
  std::string (*ms_to_exif_stamp)(int64_t);
  // The dots per inch the first bytes of a JPEG tell in its JFIF header;
  // zeros without one.
  std::pair<double, double> (*jfif_resolution)(const unsigned char* head, size_t size);
};

// An open file the program hands the module: its bytes read and written at
// offsets through the program's own calls, so the module never opens a file
// by a path of its own.
struct FileIo {
  void* file = nullptr;
  std::string name;  // its name, whose extension tells an audio file's kind
  // Up to `n` bytes at `at`: how many were read (0 past the end), -1 on a failure.
  int64_t (*read_at)(void* file, uint64_t at, void* into, size_t n) = nullptr;
  // All `n` bytes at `at`: false on a failure.
  bool (*write_at)(void* file, uint64_t at, const void* from, size_t n) = nullptr;
  // Cuts or extends it to `size` bytes: false on a failure.
  bool (*resize)(void* file, uint64_t size) = nullptr;
  // Its size; -1 on a failure.
  int64_t (*size)(void* file) = nullptr;
};

// The module's work. A read gives false for a file the library can't read;
// a write gives 0 or the system error code of its failure. Reads go by a
// host path, or through a file the program opened; writes only through
// one. A picture's file is read into memory whole (the program hands none
// larger than the pictures it reads) and written back whole; an audio
// file's tags are read and written in place through its offsets, whatever
// its size.
struct Module {
  bool (*read_picture)(const std::string& host_path, Props& props);
  bool (*read_audio)(const std::string& host_path, Props& props);
  bool (*read_picture_file)(const FileIo& file, Props& props);
  bool (*read_audio_file)(const FileIo& file, Props& props);
  uint32_t (*write_picture)(const FileIo& file, const std::vector<Edit>& edits);
  uint32_t (*write_audio)(const FileIo& file, const std::vector<Edit>& edits);
  // Whether a picture's or an audio file's writes take the property, known
  // without a file: a write holding one they don't take fails whole with
  // ERROR_ACCESS_DENIED before it changes anything.
  bool (*picture_takes)(std::string_view name);
  bool (*audio_takes)(std::string_view name);
};

// The module's entry (kModuleEntry): its table, or none when `version` is
// not the one it was built with.
using Entry = const Module* (*)(uint32_t version, const Host* host);

}  // namespace orv::shell::props
