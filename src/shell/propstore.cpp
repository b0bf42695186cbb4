/*
 * Reads the properties of a file or folder as named values, shows them as text, numbers, sort keys
 * or rename fields, and writes edited ones back. Each request opens a Store, which holds the basic
 * values from the item's metadata and, for a file, those a separately loaded picture and audio
 * module adds. The property table then links a name to its label and to the shape that decides how
 * a value is formatted on the way out and coerced on the way in. Writes go through the handler
 * that read the file, so opening the store comes before checking the edits, and checking them
 * before a copy is changed and committed. The loaded module is the one state that calls share, set
 * up once at its first use.
 */
#include "shell/propstore.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/format.h"
#include "core/path.h"
#include "core/rename_codes.h"
#include "core/unicode.h"
#include "i18n/translate.h"
#include "shell/local_time.h"
#include "shell/pictures.h"
#include "shell/property_module.h"
#include "shell/test_hooks.h"
#include "shell/typenames.h"
#include "sys/error.h"
#include "sys/expected.h"
#include "sys/file_edit.h"
#include "sys/files.h"
#include "sys/fs_walk.h"
#include "sys/host_files.h"
#include "sys/paths.h"
#include "sys/process.h"
#include "sys/shared_library.h"
#include "sys/systime.h"
#include "sys/split.h"

namespace orv::shell {
namespace {

using props::Edit;
using props::Props;
using props::Value;
using props::find_value;
using props::join_texts;
using props::put;

// Milliseconds from the start of 1601, where file times count from, to the start of 1970, where
// this program's dates count from. File times are in units of 100 ns, so they are divided by 10000
// before this is subtracted.
constexpr int64_t kEpochDiffMs = 11644473600000LL;

// How a property's value is shown.
enum class Shape { Text, Texts, UInt, Size, Date, Rating, Duration, Bitrate, Pixels, FNumber, Exposure, Focal, Iso, Hertz, Dpi, Bits };

// The shape serves both directions: display_of picks the format by it and coerce picks the type an
// edit is stored as, so changing a row's shape changes what gets written too. A null label keeps
// the property readable by name but out of list_item_properties.
struct Desc {
  std::string_view name;
  sys::Guid fmtid;
  uint32_t pid;
  const char* label;
  Shape shape;
};

constexpr sys::Guid kStorage{0xB725F130, 0x47EF, 0x101A, {0xA5, 0xF1, 0x02, 0x60, 0x8C, 0x9E, 0xEB, 0xAC}};
constexpr sys::Guid kSummary{0xF29F85E0, 0x4FF9, 0x1068, {0xAB, 0x91, 0x08, 0x00, 0x2B, 0x27, 0xB3, 0xD9}};
constexpr sys::Guid kMediaFile{0x64440492, 0x4C8B, 0x11D1, {0x8B, 0x70, 0x08, 0x00, 0x36, 0xB1, 0x1A, 0x03}};
constexpr sys::Guid kPhoto{0x14B81DA1, 0x0135, 0x4D31, {0x96, 0xD9, 0x6C, 0xBF, 0xC9, 0x67, 0x1A, 0x99}};
constexpr sys::Guid kImage{0x6444048F, 0x4C8B, 0x11D1, {0x8B, 0x70, 0x08, 0x00, 0x36, 0xB1, 0x1A, 0x03}};
constexpr sys::Guid kMusic{0x56A3372E, 0xCE9C, 0x11D2, {0x9F, 0x0E, 0x00, 0x60, 0x97, 0xC6, 0x86, 0xF6}};
constexpr sys::Guid kAudio{0x64440490, 0x4C8B, 0x11D1, {0x8B, 0x70, 0x08, 0x00, 0x36, 0xB1, 0x1A, 0x03}};
constexpr sys::Guid kLatitude{0x8727CFFF, 0x4868, 0x4EC6, {0xAD, 0x5B, 0x81, 0xB9, 0x85, 0x21, 0xD1, 0xAB}};
constexpr sys::Guid kLatitudeRef{0x029C0252, 0x5B86, 0x46C7, {0xAC, 0xA0, 0x27, 0x69, 0xFF, 0xC8, 0xE3, 0xD4}};
constexpr sys::Guid kLongitude{0xC4C4DBB2, 0xB593, 0x466B, {0xBB, 0xDA, 0xD0, 0x3D, 0x27, 0xD5, 0xE4, 0x3A}};
constexpr sys::Guid kLongitudeRef{0x33DCF22B, 0x28D5, 0x464C, {0x80, 0x35, 0x1E, 0xE9, 0xEF, 0xD2, 0x52, 0x78}};
constexpr sys::Guid kLensMaker{0xE6DDCAF7, 0x29C5, 0x4F0A, {0x9A, 0x68, 0xD1, 0x94, 0x12, 0xEC, 0x70, 0x90}};
constexpr sys::Guid kLensModel{0xE1277516, 0x2B5F, 0x4869, {0x89, 0xB1, 0x2E, 0x58, 0x5B, 0xD3, 0x8B, 0x7A}};
constexpr sys::Guid kFocalInFilm{0xA0E74609, 0xB84D, 0x4F49, {0xB8, 0x60, 0x46, 0x2B, 0xD9, 0x97, 0x1F, 0x98}};
constexpr sys::Guid kDateReleased{0xDE41CC29, 0x6971, 0x4290, {0xB4, 0x72, 0xF5, 0x9F, 0x2E, 0x2F, 0x31, 0xE2}};

// Every property this program can read, with its key and label.
const Desc kProperties[] = {
    {"System.ItemNameDisplay", kStorage, 10, ORV_N("Name"), Shape::Text},
    {"System.ItemTypeText", kStorage, 4, ORV_N("Item type"), Shape::Text},
    {"System.Size", kStorage, 12, ORV_N("Size"), Shape::Size},
    {"System.DateModified", kStorage, 14, ORV_N("Date modified"), Shape::Date},
    {"System.DateCreated", kStorage, 15, ORV_N("Date created"), Shape::Date},
    {"System.DateAccessed", kStorage, 16, ORV_N("Date accessed"), Shape::Date},
    {"System.Title", kSummary, 2, ORV_N("Title"), Shape::Text},
    {"System.Subject", kSummary, 3, ORV_N("Subject"), Shape::Text},
    {"System.Author", kSummary, 4, ORV_N("Authors"), Shape::Texts},
    {"System.Keywords", kSummary, 5, ORV_N("Tags"), Shape::Texts},
    {"System.Comment", kSummary, 6, ORV_N("Comments"), Shape::Text},
    {"System.Rating", kMediaFile, 9, ORV_N("Rating"), Shape::Rating},
    {"System.Copyright", kMediaFile, 11, ORV_N("Copyright"), Shape::Text},
    {"System.Music.Composer", kMediaFile, 19, ORV_N("Composers"), Shape::Texts},
    {"System.Photo.DateTaken", kPhoto, 36867, ORV_N("Date taken"), Shape::Date},
    {"System.Photo.CameraManufacturer", kPhoto, 271, ORV_N("Camera maker"), Shape::Text},
    {"System.Photo.CameraModel", kPhoto, 272, ORV_N("Camera model"), Shape::Text},
    {"System.Photo.Orientation", kPhoto, 274, ORV_N("Orientation"), Shape::UInt},
    {"System.Photo.ExposureTime", kPhoto, 33434, ORV_N("Exposure time"), Shape::Exposure},
    {"System.Photo.FNumber", kPhoto, 33437, ORV_N("F-stop"), Shape::FNumber},
    {"System.Photo.ISOSpeed", kPhoto, 34855, ORV_N("ISO speed"), Shape::Iso},
    {"System.Photo.FocalLength", kPhoto, 37386, ORV_N("Focal length"), Shape::Focal},
    {"System.Image.HorizontalSize", kImage, 3, ORV_N("Width"), Shape::Pixels},
    {"System.Image.VerticalSize", kImage, 4, ORV_N("Height"), Shape::Pixels},
    {"System.Image.HorizontalResolution", kImage, 5, ORV_N("Horizontal resolution"), Shape::Dpi},
    {"System.Image.VerticalResolution", kImage, 6, ORV_N("Vertical resolution"), Shape::Dpi},
    {"System.GPS.Latitude", kLatitude, 100, ORV_N("Latitude"), Shape::Texts},
    {"System.GPS.Longitude", kLongitude, 100, ORV_N("Longitude"), Shape::Texts},
    // The hemispheres ("N", "E"...) read as values but show no row of their own.
    {"System.GPS.LatitudeRef", kLatitudeRef, 100, nullptr, Shape::Text},
    {"System.GPS.LongitudeRef", kLongitudeRef, 100, nullptr, Shape::Text},
    {"System.Music.Artist", kMusic, 2, ORV_N("Contributing artists"), Shape::Texts},
    {"System.Music.AlbumTitle", kMusic, 4, ORV_N("Album"), Shape::Text},
    {"System.Media.Year", kMusic, 5, ORV_N("Year"), Shape::UInt},
    {"System.Music.TrackNumber", kMusic, 7, ORV_N("#"), Shape::UInt},
    {"System.Music.Genre", kMusic, 11, ORV_N("Genre"), Shape::Texts},
    {"System.Music.AlbumArtist", kMusic, 13, ORV_N("Album artist"), Shape::Text},
    {"System.Media.Duration", kAudio, 3, ORV_N("Length"), Shape::Duration},
    {"System.Audio.EncodingBitrate", kAudio, 4, ORV_N("Bit rate"), Shape::Bitrate},
    {"System.Audio.SampleRate", kAudio, 5, ORV_N("Audio sample rate"), Shape::Hertz},
    {"System.Audio.ChannelCount", kAudio, 7, ORV_N("Channels"), Shape::UInt},
    {"System.Audio.SampleSize", kAudio, 8, ORV_N("Audio sample size"), Shape::Bits},
    {"System.ApplicationName", kSummary, 18, ORV_N("Program name"), Shape::Text},
    {"System.Photo.LensManufacturer", kLensMaker, 100, ORV_N("Lens maker"), Shape::Text},
    {"System.Photo.LensModel", kLensModel, 100, ORV_N("Lens model"), Shape::Text},
    {"System.Photo.FocalLengthInFilm", kFocalInFilm, 100, ORV_N("35mm focal length"), Shape::Focal},
    {"System.Music.PartOfSet", kMusic, 37, ORV_N("Disc"), Shape::Text},
    {"System.Music.Conductor", kMusic, 36, ORV_N("Conductors"), Shape::Texts},
    {"System.Media.Publisher", kMediaFile, 30, ORV_N("Publisher"), Shape::Text},
    {"System.Music.BeatsPerMinute", kMusic, 35, ORV_N("Beats per minute"), Shape::Text},
    {"System.Media.SubTitle", kMusic, 38, ORV_N("Subtitle"), Shape::Text},
    {"System.Media.EncodedBy", kMediaFile, 36, ORV_N("Encoded by"), Shape::Text},
    {"System.Media.EncodingSettings", kMediaFile, 37, ORV_N("Encoding settings"), Shape::Text},
    {"System.Music.Lyrics", kMusic, 12, ORV_N("Lyrics"), Shape::Text},
    {"System.Music.Mood", kMusic, 39, ORV_N("Mood"), Shape::Text},
    {"System.Music.InitialKey", kMusic, 34, ORV_N("Initial key"), Shape::Text},
    {"System.Media.DateReleased", kDateReleased, 100, ORV_N("Release date"), Shape::Text},
};

// The match is exact, case included, and an unknown name gives null. The pointer goes into the
// static table, so it stays good for the life of the program.
const Desc* find_desc(std::string_view name) {
  for (const auto& d : kProperties)
    if (d.name == name) return &d;
  return nullptr;
}

std::string plain_number(double x) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.15g", x);
  return buf;
}

// ---- conversions of values (the property system's coercions) ----

std::optional<double> to_double(const Value& v) {
  // Text counts as a number only when the whole of it parses after trimming: " 7 " gives 7, while
  // "7 of 12" gives none. Dates and lists are never numbers here, which lets callers tell a date
  // from a number by trying both.
  switch (v.kind) {
    case Value::UInt: return double(v.u);
    case Value::Double: return v.d;
    case Value::Text: {
      std::string t(core::trim_white(v.text));
      if (t.empty()) return std::nullopt;
      char* end = nullptr;
      double x = std::strtod(t.c_str(), &end);
      // The end check refuses trailing characters, and isfinite refuses "inf", "nan" and values
      // too large for a double, which strtod would otherwise accept.
      if (end != t.c_str() + t.size() || !std::isfinite(x)) return std::nullopt;
      return x;
    }
    default: return std::nullopt;
  }
}

// Text that looks like a date isn't parsed; a value has to be stored as a date to count as one.
std::optional<int64_t> to_date(const Value& v) {
  if (v.kind != Value::Date) return std::nullopt;
  return v.ms;
}

// Seconds are dropped, so two dates within the same local minute show the same text.
std::string local_stamp(int64_t ms) {
  auto t = local_date_time(ms);
  return core::format_date_iso(core::LocalDateTime{t.year, t.month, t.day, t.hour, t.minute});
}

// None means there is no value, which differs from a text that is present but empty. Callers that
// treat the two alike have to check for both.
std::optional<std::string> to_string(const Value& v) {
  switch (v.kind) {
    case Value::Empty: return std::nullopt;
    case Value::Text: return v.text;
    case Value::Texts: return join_texts(v.texts);
    case Value::UInt: return std::to_string(v.u);
    case Value::Double: return plain_number(v.d);
    case Value::Date: return local_stamp(v.ms);
  }
  return std::nullopt;
}

// Pieces are trimmed but blank ones are not removed: "a; ;b" gives "a", "" and "b". The reading
// side drops the blanks in values_of.
std::vector<std::string> split_list(std::string_view text) {
  std::vector<std::string> out;
  for (std::string_view piece : sys::split(text, ';')) out.emplace_back(core::trim_white(piece));
  return out;
}

// A text is cut at its semicolons into several items, while a number or a date becomes a list of
// one, in the same form to_string gives it.
std::optional<std::vector<std::string>> to_strings(const Value& v) {
  switch (v.kind) {
    case Value::Texts: return v.texts;
    case Value::Text: return split_list(v.text);
    case Value::Empty: return std::nullopt;
    default: {
      auto s = to_string(v);
      if (!s) return std::nullopt;
      return std::vector<std::string>{*s};
    }
  }
}

std::optional<uint32_t> to_uint32(const Value& v) {
  auto d = to_double(v);
  // The range is checked before the cast because converting a double outside the target's range is
  // undefined in C++. A fraction within the range is cut off, so 2.9 becomes 2.
  if (!d || *d < 0 || *d > 4294967295.0) return std::nullopt;
  return uint32_t(*d);
}

// ---- display texts ----

std::string display_of(const Desc& desc, const Value& v) {
  // An empty result means there is nothing to show, and the callers then leave the property out.
  // The number is worked out once up front; the shapes that need it give an empty text when the
  // value isn't numeric.
  if (v.kind == Value::Empty) return {};
  auto num = to_double(v);
  switch (desc.shape) {
    case Shape::Text:
    case Shape::Texts:
    case Shape::UInt: return to_string(v).value_or("");
    case Shape::Date: return v.kind == Value::Date ? local_stamp(v.ms) : to_string(v).value_or("");
    case Shape::Size: return num ? core::format_size(uint64_t(*num)) : to_string(v).value_or("");
    case Shape::Rating: {
      if (!num) return {};
      // Stored ratings run on a scale of about a hundred, and each star covers a band of it: 1 to
      // 12 is one star, 13 to 37 two, 38 to 62 three, 63 to 87 four, and 88 up five. A stored 75
      // therefore shows four stars, and 0 or less shows none.
      int stars = *num <= 0 ? 0 : *num < 13 ? 1 : *num < 38 ? 2 : *num < 63 ? 3 : *num < 88 ? 4 : 5;
      return i18n::fill_placeholders(i18n::translate_plural("", "{n} star", "{n} stars", stars), {}, stars);
    }
    case Shape::Duration: {
      if (!num) return {};
      // Durations are stored in units of 100 ns, ten million to the second, and the part second is
      // cut. 2255000000 gives 225 seconds, shown as 00:03:45. Hours aren't wrapped into days, so
      // they can grow past two digits.
      uint64_t s = uint64_t(*num / 1e7);
      char buf[32];
      std::snprintf(buf, sizeof buf, "%02llu:%02llu:%02llu", (unsigned long long)(s / 3600),
                    (unsigned long long)(s / 60 % 60), (unsigned long long)(s % 60));
      return buf;
    }
    // Bits per second are cut to whole thousands, so 128500 shows as 128kbps, whereas the sample
    // rate below keeps its fraction and 44100 shows as 44.1 kHz.
    case Shape::Bitrate: return num ? std::to_string(uint64_t(*num / 1000)) + "kbps" : std::string();
    case Shape::Hertz: return num ? plain_number(*num / 1000) + " kHz" : std::string();
    case Shape::Pixels: return num ? i18n::fill_placeholders(i18n::translate("", "{0} pixels"), {plain_number(*num)}) : "";
    // Rounding matters because a resolution converted from dots per centimetre is seldom whole: 28
    // per cm is 71.12 per inch and shows as 71 dpi. Zero stands for an unknown resolution and
    // shows nothing.
    case Shape::Dpi: return num && *num > 0 ? plain_number(std::round(*num)) + " dpi" : std::string();
    case Shape::FNumber: {
      if (!num) return {};
      char buf[32];
      std::snprintf(buf, sizeof buf, "f/%.1f", *num);
      return buf;
    }
    case Shape::Exposure: {
      // Zero and negative times are turned away first, as the next step divides by the value.
      if (!num || *num <= 0) return {};
      // Times under a second show as a fraction with a rounded denominator: 0.008 has the
      // reciprocal 125 and shows as "1/125 sec."
      if (*num < 1) return "1/" + plain_number(std::round(1 / *num)) + " sec.";
      return plain_number(*num) + " sec.";
    }
    case Shape::Focal: return num ? plain_number(std::round(*num)) + " mm" : std::string();
    case Shape::Iso: return num ? "ISO-" + plain_number(*num) : std::string();
    case Shape::Bits: return num ? plain_number(*num) + " bit" : std::string();
  }
  return {};
}

// ---- local calendar stamps of EXIF ("YYYY:MM:DD HH:MM:SS", local time) ----

std::optional<int64_t> exif_stamp_to_ms(std::string_view s) {
  unsigned y, mo, d, h, mi, se;
  // Only the first 19 characters, the length of a full stamp, are looked at, so whatever follows
  // them is ignored.
  std::string text(s.substr(0, 19));
  // All six fields have to be read; a stamp with only a date gives none rather than midnight. The
  // fields' ranges aren't checked here, so a refusal of an impossible date rests with the
  // conversions below.
  if (std::sscanf(text.c_str(), "%4u:%2u:%2u %2u:%2u:%2u", &y, &mo, &d, &h, &mi, &se) != 6) return std::nullopt;
  sys::SystemTime local{uint16_t(y), uint16_t(mo), 0, uint16_t(d), uint16_t(h), uint16_t(mi), uint16_t(se), 0}, utc;
  uint64_t ft;
  if (!sys::tz_local_to_system_time(local, utc) || !sys::system_time_to_file_time(utc, ft)) return std::nullopt;
  // For example, the file time 116444736000000000 divides to 11644473600000 ms, which less the
  // offset is 0, the start of 1970.
  return int64_t(ft / 10000) - kEpochDiffMs;
}

std::string ms_to_exif_stamp(int64_t ms) {
  sys::SystemTime utc, local;
  // A date before 1601 would be negative and wrap to a huge unsigned number, so it is held at 0,
  // the earliest file time.
  if (!sys::file_time_to_system_time(uint64_t(std::max<int64_t>(ms + kEpochDiffMs, 0)) * 10000, utc)) return {};
  // When the time zone conversion fails the stamp falls back to UTC, so a date is still written
  // instead of an empty text.
  if (!sys::system_time_to_tz_local(utc, local)) local = utc;
  char buf[48];
  std::snprintf(buf, sizeof buf, "%04u:%02u:%02u %02u:%02u:%02u", local.year, local.month, local.day, local.hour,
                local.minute, local.second);
  return buf;
}

// ---- the handlers: what reads (and writes) each kind of file ----

enum class Handler { None, Picture, Audio };

// Declared ahead of its body because the table of functions handed to the module, just below,
// takes its address.
std::pair<double, double> jfif_resolution(const unsigned char* head, size_t size);

// The picture and audio module, loaded at the first use: from beside the
// program, else from the folder the build made it in (a test's program lies
// elsewhere). Its table, or none with the reason in `failure`.
struct LoadedModule {
  const props::Module* module = nullptr;
  std::string failure;
};

const LoadedModule& property_module() {
  // A static initialised by a lambda runs once even when several threads arrive together; the
  // others wait for it. A failed load is remembered just as a successful one is, so it isn't tried
  // again until the program restarts.
  static const LoadedModule loaded = [] {
    // Static because the module gets its address and may call through it long after this lambda
    // has returned. The functions are matched to the table by position, so their order has to
    // follow the declaration of Host.
    static const props::Host host{core::trim_white, split_list, plain_number, exif_stamp_to_ms, ms_to_exif_stamp,
                                  jfif_resolution};
    LoadedModule m;
    if (auto program = sys::own_program_file()) {
      // Adding 1 to the position keeps the slash. With no slash, rfind gives npos, which wraps to
      // 0 and leaves just the module's file name.
      std::string file = program->substr(0, program->rfind('/') + 1) + props::kModuleFile;
#ifdef ORV_PROPERTY_MODULE_DIR
      if (!sys::host_item_exists(file)) file = std::string(ORV_PROPERTY_MODULE_DIR "/") + props::kModuleFile;
#endif
      void* library = sys::load_shared_library(file.c_str(), &m.failure);
      auto entry = reinterpret_cast<props::Entry>(sys::shared_library_symbol(library, props::kModuleEntry));
      // A library that didn't load keeps the reason the loader put in `failure`; this message is
      // for one that loaded but lacks the entry point.
      if (library && !entry) m.failure = file + ": no " + props::kModuleEntry;
      if (entry) {
        // The module is told which version of the interface the program speaks and answers null
        // when it won't serve it. Its functions aren't called in that case, since the two sides
        // could disagree about the layout of what they pass.
        m.module = entry(props::kVersion, &host);
        if (!m.module) m.failure = file + ": of another build";
      }
    } else {
      m.failure = "the program's own folder is unknown";
    }
    // Printed at most once per run, as the lambda runs once. The program carries on with the basic
    // properties alone.
    if (!m.module) std::fprintf(stderr, "picture and audio properties can't be read: %s\n", m.failure.c_str());
    return m;
  }();
  return loaded;
}

bool read_picture(const std::string& host, uint64_t size, Props& p) {
  // The size is checked before the module is asked for, so an oversized file doesn't cause it to
  // be loaded.
  if (size > kMaxPictureFileBytes) return false;
  const auto* module = property_module().module;
  return module && module->read_picture(host, p);
}

bool read_audio(const std::string& host, Props& p) {
  const auto* module = property_module().module;
  return module && module->read_audio(host, p);
}

// The dots per inch a JFIF header gives (units 1: per inch, 2: per cm);
// none for a file without one or with a bare aspect ratio.
std::pair<double, double> jfif_resolution(const unsigned char* head, size_t size) {
  // The size test has to come first: the last byte used below is at index 17, and the checks after
  // it already read into the buffer. The five bytes compared at offset 6 include the zero that
  // ends the name.
  if (size < 18 || head[0] != 0xFF || head[1] != 0xD8 || head[2] != 0xFF || head[3] != 0xE0 ||
      std::memcmp(head + 6, "JFIF", 5) != 0)
    return {0, 0};
  // Both densities are stored high byte first, so the bytes 0x01 0x2C give 300.
  const double x = double(head[14] << 8 | head[15]), y = double(head[16] << 8 | head[17]);
  if (head[13] == 1) return {x, y};
  if (head[13] == 2) return {x * 2.54, y * 2.54};
  return {0, 0};
}

bool is_audio_name(std::string_view name) {
  // The extension is compared with its dot and in lower case, so "Song.MP3" matches. A match only
  // means audio is tried first; when the audio reader declines, the callers go on to the picture
  // reader.
  auto ext = core::to_lower_ascii(core::split_name_ext(name, false).second);
  for (const char* e : {".mp3", ".flac", ".ogg", ".oga", ".opus", ".m4a", ".mp4", ".aac", ".wav", ".aif", ".aiff",
                        ".wma", ".ape", ".wv", ".mpc", ".spx", ".tta", ".dsf"})
    if (ext == e) return true;
  return false;
}

// An opened item: its properties in reading order and which handler read them.
struct Store {
  // `host` is filled only by open_store. A store opened through its folder leaves it empty,
  // because the file is then read through an open handle and not by path.
  std::string path, host;
  Handler handler = Handler::None;
  Props props;
  // The pointer goes into this store's own properties, so it must not be kept after the store is
  // gone. Null means the item has no such property.
  const Value* find(std::string_view name) const { return find_value(props, name); }
};

// The item's properties that its metadata gives.
Store store_of(std::string_view path, std::string host, const sys::FileInfo* info) {
  // `info` must not be null. The basic properties go in before the media ones, and that order
  // shows later, where the first of two rows with the same label is the one kept.
  Store s{std::string(path), std::move(host), Handler::None, {}};
  std::string name = core::path_leaf_name(path);
  put(s.props, "System.ItemNameDisplay", Value::of_text(name));
  auto ext = core::split_name_ext(name, info->is_dir).second;
  // The type name is looked up without the extension's dot. The test for an empty extension is
  // needed because substr(1) of an empty string throws.
  put(s.props, "System.ItemTypeText",
      Value::of_text(file_type_name(ext.empty() ? ext : ext.substr(1), info->is_dir)));
  if (!info->is_dir) put(s.props, "System.Size", Value::of_uint(info->size));
  put(s.props, "System.DateModified", Value::of_date(info->modified_ms));
  put(s.props, "System.DateCreated", Value::of_date(info->created_ms));
  put(s.props, "System.DateAccessed", Value::of_date(info->accessed_ms));
  return s;
}

// Only missing metadata or a path that can't be turned into a host path is an error. A file the
// module can't read still gives a store with its basic properties and no handler, which makes it
// readable but not writable.
sys::Result<Store> open_store(std::string_view path) {
  auto info = sys::file_info(path);
  if (!info) return std::unexpected(info.error());
  auto host = sys::to_host(path);
  if (!host) return std::unexpected(host.error());
  Store s = store_of(path, *host, &*info);
  if (!info->is_dir) {
    if (is_audio_name(core::path_leaf_name(path)) && read_audio(*host, s.props)) s.handler = Handler::Audio;
    else if (read_picture(*host, info->size, s.props)) s.handler = Handler::Picture;
  }
  return s;
}

Handler read_media(sys::File& file, std::string_view name, Props& props);

// The same of an item of an open folder, by its name there: a link's own
// metadata, and the media properties of a file only.
sys::Result<Store> open_store_in(const sys::ItemIn& item) {
  auto info = sys::file_info_in(item);
  if (!info) return std::unexpected(info.error());
  Store s = store_of(item.path, {}, &*info);
  // A link is left out because the metadata above is the link's own, and adding its target's media
  // values would mix two items in one store. A file that won't open isn't an error either: it
  // keeps its basic properties and gets no handler.
  if (!info->is_dir && !info->is_link)
    if (auto file = sys::open_file_in(item)) s.handler = read_media(*file, item.name, s.props);
  return s;
}

// ---- writing ----

// The value an edit stores, coerced to the property's own type; none when it
// can't be (the system's "the parameter is incorrect").
std::optional<Value> coerce(const Desc& desc, const core::MetaValue& mv) {
  Value v = std::visit(
      [](const auto& x) -> Value {
        using T = std::decay_t<decltype(x)>;
        if constexpr (std::is_same_v<T, core::MetaEmpty>) return Value{};
        else if constexpr (std::is_same_v<T, core::MetaText>) return Value::of_text(x.text);
        else if constexpr (std::is_same_v<T, core::MetaList>) return Value::of_texts(x.items);
        else if constexpr (std::is_same_v<T, core::MetaNumber>) return Value::of_uint(x.value);
        else return Value::of_date(x.ms);
      },
      mv);
  // Empty leaves before the switch since the conversions below give none for it, which would turn
  // a request to clear into a refusal.
  if (v.kind == Value::Empty) return v;  // clears the property; no coercion
  switch (desc.shape) {
    case Shape::Text: {
      auto s = to_string(v);
      if (!s) return std::nullopt;
      return Value::of_text(*s);
    }
    case Shape::Texts: {
      auto l = to_strings(v);
      if (!l) return std::nullopt;
      return Value::of_texts(*l);
    }
    // Dates are strict: a text or a number isn't interpreted as one, and the edit is refused.
    case Shape::Date: return v.kind == Value::Date ? std::optional(v) : std::nullopt;
    // The remaining shapes are stored as 32-bit unsigned numbers. A text "7" is taken as 7, while
    // "abc", a list, a date, a negative number or 4294967296 is refused.
    default: {
      auto n = to_uint32(v);
      if (!n) return std::nullopt;
      return Value::of_uint(*n);
    }
  }
}

std::string message_of(uint32_t code) { return sys::system_message(code); }

// The system's "module not found" with the reason beside it.
std::string missing_module(const LoadedModule& loaded) {
  return message_of(sys::ERROR_MOD_NOT_FOUND) + " " + loaded.failure;
}

// An open file as the module reads and writes it, by offsets.
props::FileIo file_io(sys::File& file, std::string name) {
  props::FileIo io;
  // The result holds a bare pointer to the file, which has to outlive it. The functions capture
  // nothing and get the file back through that pointer on each call.
  io.file = &file;
  io.name = std::move(name);
  io.read_at = [](void* f, uint64_t at, void* into, size_t n) -> int64_t {
    auto& file = *static_cast<sys::File*>(f);
    // Seeking and reading are two steps on the file's one position, so calls on the same file must
    // not run at the same time. A failure gives -1, which can't be mistaken for a count of 0 or a
    // short read.
    if (!file.seek(int64_t(at), SEEK_SET)) return -1;
    auto got = file.read(into, n);
    return got ? int64_t(*got) : -1;
  };
  io.write_at = [](void* f, uint64_t at, const void* from, size_t n) {
    auto& file = *static_cast<sys::File*>(f);
    return file.seek(int64_t(at), SEEK_SET) && file.write_all(from, n);
  };
  io.resize = [](void* f, uint64_t size) { return bool(static_cast<sys::File*>(f)->truncate(size)); };
  io.size = [](void* f) -> int64_t {
    auto size = static_cast<sys::File*>(f)->size();
    return size ? int64_t(*size) : -1;
  };
  return io;
}

// Reads the open file's media properties into `props`, and which part of
// the module read them: audio by its name, else a picture of a size the
// program reads.
Handler read_media(sys::File& file, std::string_view name, Props& props) {
  const auto* module = property_module().module;
  if (!module) return Handler::None;
  const props::FileIo io = file_io(file, std::string(name));
  // When the audio reader declines a file with an audio name, the picture reader below still gets
  // its turn. The name isn't consulted for pictures, just the size.
  if (is_audio_name(name) && module->read_audio_file(io, props)) return Handler::Audio;
  auto size = file.size();
  if (size && *size <= kMaxPictureFileBytes && module->read_picture_file(io, props)) return Handler::Picture;
  return Handler::None;
}

std::string sort_key_of_scaled(double y) {
  uint64_t n;
  double r = std::round(y);  // halves away from zero
  // NaN and negatives sort lowest and huge values highest. The limit as a double is rounded up to
  // 2 to the 64th, so >= catches exactly the values the cast couldn't hold.
  if (std::isnan(r) || r < 0) n = 0;
  else if (r >= 18446744073709551615.0) n = UINT64_MAX;
  else n = uint64_t(r);
  char buf[32];
  // Twenty digits fit the largest 64-bit number, and padding to that width makes comparing the
  // texts give the same order as comparing the numbers.
  std::snprintf(buf, sizeof buf, "%020llu", (unsigned long long)n);
  return buf;
}

}  // namespace

// Lets a caller choose when the loading happens. The outcome isn't returned; a failure shows up on
// stderr and in later write refusals.
void load_property_module() { (void)property_module(); }

// Judged by the name alone, without opening anything. The readers don't ask this first, so a
// picture under another extension can still be read.
bool has_media_properties(std::string_view name) {
  if (is_audio_name(name)) return true;
  const std::string ext = core::to_lower_ascii(core::split_name_ext(name, false).second);
  for (const char* e : {".jpg", ".jpeg", ".jfif", ".tif", ".tiff", ".png", ".webp", ".heic", ".heif", ".gif", ".bmp"})
    if (ext == e) return true;
  return false;
}

std::string number_sort_key(double x) { return sort_key_of_scaled((x + 1e12) * 1000); }

std::optional<double> number_of_sort_key(std::string_view key) {
  // Exactly twenty digits are required, so an empty key, as left for a property that isn't
  // numeric, gives none.
  if (key.size() != 20 || !std::all_of(key.begin(), key.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return std::nullopt;
  uint64_t n = 0;
  for (char c : key) n = n * 10 + uint64_t(c - '0');
  // Undoes the scaling of number_sort_key: 1000000000002500 divided by 1000 less 1e12 is 2.5
  // again, to the three decimals the key kept.
  return double(n) / 1000 - 1e12;
}

namespace {

// Why the file the store read takes no edit; none when its handler writes.
std::optional<std::string> unwritable(const sys::Result<Store>& store) {
  if (!store) return store.error().message();
  if (store->handler == Handler::None) {
    // Without the module no file has a handler: its absence is the failure.
    if (const auto& loaded = property_module(); !loaded.module) return missing_module(loaded);
    return message_of(sys::ERROR_NOT_SUPPORTED);
  }
  return std::nullopt;
}

// Why an edit can't be written at all (an unknown name, a value that isn't
// of the property's type); none with its value in `value` when it can.
std::optional<std::string> edit_refusal(const PropertyEdit& e, Edit& value) {
  const Desc* d = find_desc(e.name);
  if (!d) return i18n::fill_placeholders(i18n::translate("", "There's no property called {0}"), {e.name});
  auto v = coerce(*d, e.value);
  if (!v) return message_of(sys::ERROR_INVALID_PARAMETER);
  // The name comes from the table and not from the edit, so it doesn't depend on how long the edit
  // lives. On a refusal `value` is left untouched.
  value = {d->name, std::move(*v)};
  return std::nullopt;
}

// Whether the handler's writes keep the property.
bool handler_takes(Handler handler, std::string_view name) {
  const auto* module = property_module().module;
  // Anything but Picture is asked as audio, so the caller has to rule out a store without a
  // handler first, which unwritable does.
  return module && (handler == Handler::Picture ? module->picture_takes(name) : module->audio_takes(name));
}

// Writes the values, all of properties the handler takes, in one change:
// the module changes a copy of the file, which takes the file's name only
// when whole. `stopped` tells whether the progress stopped the copy.
sys::Expected<void, std::string> write_values(const sys::ItemIn& item, Handler handler, const std::vector<Edit>& values,
                                              const EditProgressFn& progress, bool& stopped) {
  auto edit = sys::begin_file_edit_in(item);
  if (!edit) return std::unexpected(edit.error().message());
  sys::CopyProgressFn copied;
  // Without a progress function `copied` stays empty. With one, the lambda refers to locals of
  // this function, so it may be used no longer than this call lasts.
  if (progress)
    copied = [&](uint64_t n) {
      stopped = !progress(n, edit->size());
      return !stopped;
    };
  auto target = edit->target(copied);
  if (!target) return std::unexpected(target.error().message());
  // The module works on the copy, but under the item's own name, the same one it was given when
  // reading.
  const props::FileIo io = file_io(**target, std::string(item.name));
  // Not checked for null, because the handler passed in can only have been set by a loaded module.
  const auto* module = property_module().module;
  // The module answers 0 for success and otherwise a system error code. Returning here skips the
  // commit, so the file under its own name keeps its old content.
  if (const uint32_t code = handler == Handler::Picture ? module->write_picture(io, values) : module->write_audio(io, values))
    return std::unexpected(message_of(code));
  // Comes last, once the module has finished with the copy. Its failure counts as a failed write.
  if (auto done = edit->commit(); !done) return std::unexpected(done.error().message());
  return {};
}

}  // namespace

sys::Expected<void, std::string> write_shell_properties_in(const sys::ItemIn& item,
                                                           const std::vector<PropertyEdit>& edits) {
  // The handler that reads the item (only a file, reached by its name).
  auto store = open_store_in(item);
  if (auto why = unwritable(store)) return std::unexpected(*why);
  std::vector<Edit> values(edits.size());
  // The first edit that can't be written ends the call, and nothing is written for the others
  // either. save_shell_properties_in differs here: it refuses edits one by one and writes the
  // rest.
  for (size_t i = 0; i < edits.size(); ++i)
    if (auto why = edit_refusal(edits[i], values[i])) return std::unexpected(*why);
  // A property the file's kind doesn't keep fails the whole before anything is copied.
  for (const auto& v : values)
    if (!handler_takes(store->handler, v.name)) return std::unexpected(message_of(sys::ERROR_ACCESS_DENIED));
  bool stopped = false;
  return write_values(item, store->handler, values, {}, stopped);
}

sys::Expected<void, std::string> write_shell_properties(std::string_view path, const std::vector<PropertyEdit>& edits) {
  // The parent folder is opened and the item reached by its name inside it. `parent` has to live
  // until the write is over, since the item passed on refers to it.
  auto parent = sys::open_walk_parent(path);
  if (!parent) return std::unexpected(parent.error().message());
  return write_shell_properties_in({parent->first, parent->second, path}, edits);
}

namespace {

std::vector<core::MetaValue> values_of(const sys::Result<Store>& store, const std::vector<PropertyField>& fields) {
  // The result lines up with `fields` by index. An unknown name, a missing value and an item that
  // couldn't be opened all leave an empty entry, so callers can't tell them apart from this
  // result.
  std::vector<core::MetaValue> out(fields.size(), core::MetaEmpty{});
  if (!store) return out;
  for (size_t i = 0; i < fields.size(); ++i) {
    const Value* v = find_desc(fields[i].name) ? store->find(fields[i].name) : nullptr;
    if (!v) continue;
    switch (fields[i].kind) {
      case core::MetaKind::Text:
        if (auto s = to_string(*v); s && !s->empty()) out[i] = core::MetaText{*s};
        break;
      case core::MetaKind::List: {
        std::vector<std::string> items;
        for (auto& s : to_strings(*v).value_or(std::vector<std::string>{}))
          if (!s.empty()) items.push_back(std::move(s));
        if (!items.empty()) out[i] = core::MetaList{std::move(items)};
        break;
      }
      case core::MetaKind::Date:
        if (auto ms = to_date(*v)) out[i] = core::MetaDate{*ms};
        break;
      case core::MetaKind::Number:
      case core::MetaKind::Rating:
        // A 0 is reported as empty, so a rating or track number of 0 reads the same as one that
        // was never set.
        if (auto n = to_uint32(*v); n && *n != 0) out[i] = core::MetaNumber{*n};
        break;
    }
  }
  return out;
}

}  // namespace

PropertiesSaved save_shell_properties_in(const sys::ItemIn& item, const std::vector<PropertyField>& fields,
                                         const std::vector<PropertyEdit>& edits, const EditProgressFn& progress) {
  PropertiesSaved out;
  out.refused.resize(edits.size());
  auto store = open_store_in(item);
  // Taken before anything is written, so that it holds the old values. It is filled in even when
  // the file turns out not to be writable.
  out.before = values_of(store, fields);
  if (auto why = unwritable(store)) {
    std::fill(out.refused.begin(), out.refused.end(), *why);
    return out;
  }
  std::vector<Edit> values;
  // `held` runs parallel to `values`: with edits 0 and 2 accepted and 1 refused it holds 0 and 2,
  // which leads a later write error back to the right edits.
  std::vector<size_t> held;  // the edits the values are of
  for (size_t i = 0; i < edits.size(); ++i) {
    Edit v;
    if (auto why = edit_refusal(edits[i], v)) out.refused[i] = std::move(why);
    else if (!handler_takes(store->handler, v.name)) out.refused[i] = message_of(sys::ERROR_ACCESS_DENIED);
    else {
      values.push_back(std::move(v));
      held.push_back(i);
    }
  }
  // With no edit left to write, the file isn't copied at all.
  if (values.empty()) return out;
  // The accepted values go in as one change, so a failure applies to each of them. Edits refused
  // earlier keep their own reasons.
  if (auto written = write_values(item, store->handler, values, progress, out.stopped); !written)
    for (size_t i : held) out.refused[i] = written.error();
  return out;
}

PropertiesSaved save_shell_properties(std::string_view path, const std::vector<PropertyField>& fields,
                                      const std::vector<PropertyEdit>& edits, const EditProgressFn& progress) {
  auto parent = sys::open_walk_parent(path);
  if (!parent) {
    PropertiesSaved out;
    // The old values are still looked up by the full path, since failing to open the folder
    // doesn't have to mean that the item itself can't be read.
    out.before = values_of(open_store(path), fields);
    out.refused.assign(edits.size(), parent.error().message());
    return out;
  }
  return save_shell_properties_in({parent->first, parent->second, path}, fields, edits, progress);
}

std::vector<core::MetaValue> read_shell_properties(std::string_view path, const std::vector<PropertyField>& fields) {
  return values_of(open_store(path), fields);
}

std::vector<core::MetaValue> read_shell_properties_in(const sys::ItemIn& item, const std::vector<PropertyField>& fields) {
  return values_of(open_store_in(item), fields);
}

std::vector<PropertyText> read_property_texts(std::string_view path, const std::vector<std::string>& names) {
  // One entry per name, in the same order. Entries stay blank for unknown names, missing values
  // and values with nothing to display.
  std::vector<PropertyText> out(names.size());
  auto store = open_store(path);
  if (!store) return out;
  for (size_t i = 0; i < names.size(); ++i) {
    const Desc* d = find_desc(names[i]);
    const Value* v = d ? store->find(names[i]) : nullptr;
    if (!v) continue;
    std::string display = display_of(*d, *v);
    if (display.empty()) continue;
    out[i].display = display;
    // A date gets the same shift and scale as a plain number, added up in integers, so
    // number_of_sort_key gives its milliseconds back. The start of 1970 becomes
    // "00001000000000000000". Text that isn't a number leaves the key empty.
    if (auto ms = to_date(*v)) out[i].sort_key = sort_key_of_scaled(double(*ms + 1'000'000'000'000) * 1000);
    else if (auto x = to_double(*v)) out[i].sort_key = number_sort_key(*x);
  }
  return out;
}

std::vector<std::string> read_property_display_texts(std::string_view path, const std::vector<std::string>& names) {
  std::vector<std::string> out;
  for (auto& t : read_property_texts(path, names)) out.push_back(std::move(t.display));
  return out;
}

std::vector<std::optional<double>> read_property_numbers(std::string_view path, const std::vector<std::string>& names) {
  // The numbers are the stored ones, not those displayed: a length comes in units of 100 ns and a
  // rating on its stored scale. Dates and lists give none.
  std::vector<std::optional<double>> out(names.size());
  auto store = open_store(path);
  if (!store) return out;
  for (size_t i = 0; i < names.size(); ++i)
    if (const Value* v = find_desc(names[i]) ? store->find(names[i]) : nullptr) out[i] = to_double(*v);
  return out;
}

std::optional<std::pair<std::string, std::optional<double>>> read_property_display(std::string_view path,
                                                                                   std::string_view name) {
  const Desc* d = find_desc(name);
  // Checked before the store is opened, so an unknown name costs no access to the disk.
  if (!d) return std::nullopt;
  auto store = open_store(path);
  if (!store) return std::nullopt;
  const Value* v = store->find(name);
  if (!v) return std::nullopt;
  std::string display = display_of(*d, *v);
  if (display.empty()) return std::nullopt;
  // The number beside the text is the raw value, such as 75 next to "4 stars", and is missing for
  // a date, a list or a text that isn't numeric.
  return std::pair{display, to_double(*v)};
}

std::vector<ItemProperty> list_item_properties(std::string_view path) {
  std::vector<ItemProperty> rows;
  auto store = open_store(path);
  if (!store) return rows;
  for (const auto& [name, v] : store->props) {
    const Desc* d = find_desc(name);
    // The lookup also drops a property the module may give that the table doesn't know, since
    // there would be no label or shape to show it with.
    if (!d || !d->label) continue;
    std::string display = display_of(*d, v);
    if (core::trim_white(display).empty()) continue;
    std::string label(i18n::tr(d->label));
    if (label.empty()) label = name;
    // Two properties can end up with the same label, above all once translated. The first in
    // reading order is kept, so no label appears twice.
    if (std::any_of(rows.begin(), rows.end(), [&](const ItemProperty& r) { return r.label == label; })) continue;
    rows.push_back({label, display});
  }
  std::vector<std::pair<std::string, ItemProperty>> keyed;
  // The lower-case key is made once per row instead of at each comparison. std::move is only a
  // cast here; the row is moved when the pair is built, after the key was taken from its label.
  for (auto& r : rows) keyed.emplace_back(core::to_lower_full(r.label), std::move(r));
  // Rows whose labels differ only in case compare equal, and the stable sort keeps those in
  // reading order.
  std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  rows.clear();
  for (auto& [k, r] : keyed) rows.push_back(std::move(r));
  return rows;
}

std::map<std::string, std::string> read_rename_metadata(std::string_view path) {
  std::map<std::string, std::string> out;
  auto store = open_store(path);
  if (!store) return out;
  const std::pair<const char*, const char*> rows[] = {
      {"taken", "System.Photo.DateTaken"},    {"camera", "System.Photo.CameraModel"},
      {"width", "System.Image.HorizontalSize"}, {"height", "System.Image.VerticalSize"},
      {"artist", "System.Music.Artist"},        {"album", "System.Music.AlbumTitle"},
      {"title", "System.Title"},                {"track", "System.Music.TrackNumber"},
      {"year", "System.Media.Year"},
  };
  for (auto [key, name] : rows) {
    const Value* v = store->find(name);
    if (!v) continue;
    std::optional<std::string> text;
    if (std::string_view(key) == "taken") {
      auto ms = to_date(*v);
      if (!ms) continue;
      auto t = local_date_time(*ms);
      char buf[32];
      // Renaming gets the local calendar day without the time, as in 2024-03-09, zero-padded so
      // that names sort by date.
      std::snprintf(buf, sizeof buf, "%04u-%02u-%02u", unsigned(t.year), unsigned(t.month), unsigned(t.day));
      text = buf;
    } else {
      text = to_string(*v);
    }
    if (!text) continue;
    std::string trimmed(core::trim_white(*text));
    // A bare "0" is how an unset width, track or year reads, so it is left out like a blank. Such
    // keys are missing from the map, not present with an empty text.
    if (trimmed.empty() || *text == "0") continue;
    out[key] = trimmed;
  }
  return out;
}

}  // namespace orv::shell
