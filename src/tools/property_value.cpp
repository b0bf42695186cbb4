/*
 * Produces the text and the sort key of one property of one item. item_property_text sends a
 * property number to its source: a custom metadata field, a value worked out here, a fact taken
 * from the path or file system, or the shell's property reader. An empty pair stands for no value
 * throughout. read_property_value wraps this for rules and turns a numeric sort key back into a
 * number. The age is measured against a clock that can be replaced.
 */
#include "tools/property_value.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numeric>
#include <optional>

#include "core/format.h"
#include "core/meta.h"
#include "core/path.h"
#include "core/properties.h"
#include "core/unicode.h"
#include "i18n/translate.h"
#include "jobs/metadata_stream.h"
#include "shell/computed_props.h"
#include "shell/local_time.h"
#include "shell/propstore.h"
#include "sys/clock.h"
#include "sys/files.h"
#include "sys/fs_links.h"
#include "sys/fs_list.h"
#include "sys/host_names.h"
#include "sys/systime.h"
#include "tools/test_hooks.h"

namespace orv::tools {
namespace {
// The key comes from the number and not from the shown text, so grouping and units don't affect
// sorting.
std::pair<std::string, std::string> number_cell(uint64_t n, std::string shown) {
  return {std::move(shown), shell::number_sort_key(double(n))};
}

std::pair<std::string, std::string> text_cell(std::string text) {
  // Copied before the move below empties `text`.
  std::string key = text;
  return {std::move(text), std::move(key)};
}

// The function-local static is created on first use, so the clock can be set or read during
// start-up of other static objects.
std::function<int64_t()>& clock_fn() {
  static std::function<int64_t()> f;
  return f;
}

// An empty function means the system clock.
int64_t now() { return clock_fn() ? clock_fn()() : sys::now_ms(); }

using Cell = std::pair<std::string, std::string>;

std::string bytes_text(uint64_t n) {
  return i18n::fill_placeholders(i18n::translate("", "{0} bytes"), {core::group_digits(n)});
}

constexpr std::string_view kMonthNames[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                              "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

Cell date_cell(int64_t ms) {
  const shell::LocalDateTime t = shell::local_date_time(ms);
  // Guards the index into the month names as well as rejecting a date that couldn't be worked out.
  if (t.month < 1 || t.month > 12) return {};
  // The key reads as year, month, day in one number: 5 March 2024 gives 20240305. The time of day
  // isn't in it, so items of one day sort as equal.
  return {std::to_string(t.day) + " " + i18n::translate("", kMonthNames[t.month - 1]) + " " + std::to_string(t.year),
          shell::number_sort_key(double(t.year) * 10000 + t.month * 100 + t.day)};
}

Cell time_cell(int64_t ms) {
  const shell::LocalDateTime t = shell::local_date_time(ms);
  char text[8];
  std::snprintf(text, sizeof text, "%02u:%02u", unsigned(t.hour), unsigned(t.minute));
  // Minutes since midnight: 14:05 gives 14 * 60 + 5 = 845. Seconds are dropped from the key as
  // from the text.
  return {text, shell::number_sort_key(double(t.hour) * 60 + t.minute)};
}

// The counts of a folder's files and folders, directly in it or at every
// level below; a link or junction to a folder counts as a file and is never
// entered. None when stopped or when the folder itself can't be listed.
std::optional<std::pair<uint64_t, uint64_t>> folder_counts(const std::string& path, bool all_levels,
                                                           const std::atomic<uint8_t>& stop) {
  uint64_t files = 0, folders = 0;
  std::vector<std::string> todo{path};
  // Tells the asked folder from those below it: if the first can't be listed there is no result,
  // while an unreadable one further down is skipped and the counting goes on.
  bool first = true;
  while (!todo.empty()) {
    // Checked once per folder, so a listing already begun is still counted before a stop takes
    // effect.
    if (stop.load()) return std::nullopt;
    const std::string folder = std::move(todo.back());
    todo.pop_back();
    std::vector<sys::FindData> items;
    bool listed = false;
    if (auto handle = sys::find_first_file_ex(folder + "\\*"))
      if (auto found = sys::find_next_files(*handle)) {
        items = std::move(*found);
        listed = true;
      }
    if (!listed) {
      if (first) return std::nullopt;
      continue;
    }
    first = false;
    for (const sys::FindData& d : items) {
      // Leaving out reparse points keeps the count from running in circles through a junction that
      // leads back to a parent.
      const bool dir = (d.attributes & sys::FILE_ATTRIBUTE_DIRECTORY) && !(d.attributes & sys::FILE_ATTRIBUTE_REPARSE_POINT);
      if (!dir) {
        ++files;
        continue;
      }
      // The folder is counted here, before it is opened, so it is included even if its own listing
      // fails later.
      ++folders;
      if (all_levels) todo.push_back(core::join_path(folder, d.name));
    }
  }
  return std::pair{files, folders};
}

// Width, height and the two resolutions the picture's properties give.
std::vector<double> picture_numbers(const std::string& path) {
  const std::vector<std::optional<double>> n = shell::read_property_numbers(
      path, {"System.Image.HorizontalSize", "System.Image.VerticalSize", "System.Image.HorizontalResolution",
             "System.Image.VerticalResolution"});
  std::vector<double> out;
  // The result has four entries in every case, with 0 for a missing or non-positive number.
  // Callers index it without a size check and test for 0 instead.
  for (size_t i = 0; i < 4; ++i) out.push_back(i < n.size() && n[i] && *n[i] > 0 ? *n[i] : 0.0);
  return out;
}

std::string coordinates_text(const std::string& path) {
  const std::vector<std::string> t = shell::read_property_display_texts(
      path, {"System.GPS.Latitude", "System.GPS.LatitudeRef", "System.GPS.Longitude", "System.GPS.LongitudeRef"});
  // Latitude and longitude are both required, while the two direction letters may be empty.
  if (t.size() < 4 || t[0].empty() || t[2].empty()) return {};
  const std::string joined = t[0] + " " + t[1] + ", " + t[2] + " " + t[3];
  std::string once;
  for (size_t i = 0; i < joined.size(); ++i) {
    // A pair of spaces becomes one, and the extra step of i skips the second.
    if (joined[i] == ' ' && i + 1 < joined.size() && joined[i + 1] == ' ') {
      once += ' ';
      ++i;
      continue;
    }
    once += joined[i];
  }
  // Cuts the blank left at the end when the longitude has no direction.
  const size_t a = once.find_first_not_of(' '), b = once.find_last_not_of(' ');
  return a == std::string::npos ? std::string() : once.substr(a, b - a + 1);
}

// The properties every item has, worked out from its path and the file
// system, and a picture's dimensions from its sides; none for other keys.
std::optional<Cell> item_fact(std::string_view key, const std::string& path, bool is_dir) {
  if (key == "System.ItemPathDisplay") return text_cell(sys::display_name(path));
  if (key == "System.ItemFolderPathDisplay") return text_cell(sys::display_name(core::parent_path(path).value_or("")));
  if (key == "System.ItemFolderNameDisplay") {
    const std::optional<std::string> folder = core::parent_path(path);
    return text_cell(folder ? sys::display_name(core::path_leaf_name(*folder)) : std::string());
  }
  if (key == "System.FileOwner") {
    auto owner = sys::item_ownership(path);
    return text_cell(owner ? owner->owner : std::string());
  }
  if (key == "System.Link.TargetParsingPath") {
    auto target = sys::read_link_target(path);
    return text_cell(target ? sys::display_name(*target) : std::string());
  }
  if (key == "System.Image.Dimensions") {
    if (is_dir) return Cell{};
    const std::vector<double> n = picture_numbers(path);
    if (n[0] <= 0 || n[1] <= 0) return Cell{};
    // Sorted by area: 4000 × 3000 gets the key for 12000000.
    return Cell{decimal_text(n[0], 0) + " \u00D7 " + decimal_text(n[1], 0), shell::number_sort_key(n[0] * n[1])};
  }
  return std::nullopt;
}

// Answers the program's own property keys, one block per key or group of related keys. Values that
// make no sense for the item, such as a checksum of a folder, come back as an empty pair, and so
// does an unknown key at the end.
std::pair<std::string, std::string> own_value(std::string_view key, const std::string& path, bool is_dir,
                                              uint64_t size, int64_t modified_ms, const std::atomic<uint8_t>& stop) {
  const std::string name = core::path_leaf_name(path);
  if (key == "orvek:age") {
    // A time of 0 stands for unknown, so no age is shown instead of one counted from 1970.
    if (modified_ms <= 0) return {};
    const int64_t age = now() - modified_ms;
    return {age_text(age), shell::number_sort_key(double(age))};
  }
  if (key == "orvek:modified-date" || key == "orvek:modified-time") {
    if (modified_ms <= 0) return {};
    // The key's ending picks the cell; the created and accessed keys below use the same test.
    return key.ends_with("date") ? date_cell(modified_ms) : time_cell(modified_ms);
  }
  if (key.starts_with("orvek:created-") || key.starts_with("orvek:accessed-")) {
    auto info = sys::file_info(path, false);
    if (!info) return {};
    const int64_t ms = key.starts_with("orvek:created-") ? info->created_ms : info->accessed_ms;
    if (ms <= 0) return {};
    return key.ends_with("date") ? date_cell(ms) : time_cell(ms);
  }
  if (key == "orvek:files" || key == "orvek:folders" || key == "orvek:files-total" || key == "orvek:folders-total") {
    if (!is_dir) return {};
    // The "-total" keys go through every level below and can take long on a large tree, hence the
    // stop flag.
    auto counts = folder_counts(path, key.ends_with("-total"), stop);
    if (!counts) return {};
    // The prefix covers both "orvek:files" and "orvek:files-total"; the remaining keys of this
    // block ask for folders.
    const uint64_t n = key.starts_with("orvek:files") ? counts->first : counts->second;
    return number_cell(n, core::group_digits(n));
  }
  if (key == "orvek:items") {
    if (!is_dir) return {};
    auto counts = folder_counts(path, false, stop);
    if (!counts) return {};
    const uint64_t n = counts->first + counts->second;
    return number_cell(n, core::group_digits(n));
  }
  if (key == "orvek:disk-size") {
    if (is_dir) return {};
    auto disk = shell::size_on_disk(path);
    return disk ? number_cell(*disk, core::format_size_kb(*disk)) : Cell{};
  }
  if (key == "orvek:aspect" || key == "orvek:megapixels" || key == "orvek:print-size") {
    if (is_dir) return {};
    const std::vector<double> n = picture_numbers(path);
    const double w = n[0], h = n[1];
    // Checked once for the three keys and needed before the division by h.
    if (w <= 0 || h <= 0) return {};
    if (key == "orvek:aspect") return {aspect_ratio_text(w, h), shell::number_sort_key(w / h)};
    // The key holds the full pixel count, so pictures that round to the same text still sort by
    // their real size.
    if (key == "orvek:megapixels") return {decimal_text(w * h / 1e6, 1) + " MP", shell::number_sort_key(w * h)};
    if (n[2] <= 0 || n[3] <= 0) return {};
    // Pixels divided by dots per inch: 3000 pixels at 300 give 10 inches, shown as 25.4 cm as
    // well. The check above keeps a missing resolution from dividing by zero.
    const double wi = w / n[2], hi = h / n[3];
    return {i18n::fill_placeholders(i18n::translate("", "{0} × {1} in ({2} × {3} cm)"),
                              {decimal_text(wi, 1), decimal_text(hi, 1), decimal_text(wi * 2.54, 1),
                               decimal_text(hi * 2.54, 1)}),
            shell::number_sort_key(wi * hi)};
  }
  if (key == "orvek:coordinates") return is_dir ? Cell{} : text_cell(coordinates_text(path));
  // Shared by the checksum keys below. The whole file may have to be read, so the stop flag is
  // passed on; no digest gives an empty pair.
  auto digest = [&](shell::HashKind kind) -> std::pair<std::string, std::string> {
    if (is_dir) return {};
    auto hex = shell::hash_file(path, kind, stop);
    return hex ? text_cell(*hex) : std::pair<std::string, std::string>{};
  };
  if (key == "orvek:md5") return digest(shell::HashKind::MD5);
  if (key == "orvek:sha1") return digest(shell::HashKind::SHA1);
  if (key == "orvek:sha256") return digest(shell::HashKind::SHA256);
  if (key == "orvek:sha512") return digest(shell::HashKind::SHA512);
  if (key == "orvek:crc32") return digest(shell::HashKind::CRC32);
  if (key == "orvek:blake3") return digest(shell::HashKind::BLAKE3);
  if (key == "orvek:bytes") return is_dir ? std::pair<std::string, std::string>{} : number_cell(size, bytes_text(size));
  if (key == "orvek:kb") {
    if (is_dir) return {};
    // Rounds up, so a file of 1 byte counts as 1 KB while an empty one stays at 0.
    const uint64_t kb = (size + core::kKB - 1) / core::kKB;
    return number_cell(kb, core::group_digits(kb) + " KB");
  }
  if (key == "orvek:mb") {
    if (is_dir) return {};
    // Sorted by the exact size, not by the two decimals shown, unlike the KB value above, whose
    // key is the rounded count.
    return number_cell(size, decimal_text(double(size) / double(core::kMB), 2) + " MB");
  }
  if (key == "orvek:disk-bytes") {
    if (is_dir) return {};
    auto disk = shell::size_on_disk(path);
    return disk ? number_cell(*disk, bytes_text(*disk)) : std::pair<std::string, std::string>{};
  }
  if (key == "orvek:name-length" || key == "orvek:path-length") {
    const size_t n = core::utf8_length(key == "orvek:name-length" ? name : path);
    return number_cell(n, core::group_digits(n));
  }
  if (key == "orvek:stem") {
    const size_t dot = name.rfind('.');
    // Cuts at the last dot: "a.tar.gz" gives "a.tar". A name whose only dot comes first, like
    // ".profile", is kept whole, and so is a folder's name, where a dot starts no extension.
    return text_cell(is_dir || dot == std::string::npos || dot == 0 ? name : name.substr(0, dot));
  }
  if (key == "orvek:short-name") return text_cell(shell::short_name(path));
  if (key == "orvek:links") {
    auto links = shell::hard_link_count(path);
    return links ? number_cell(*links, core::group_digits(*links)) : std::pair<std::string, std::string>{};
  }
  if (key == "orvek:streams") {
    const std::vector<std::string> names = shell::stream_names(path);
    std::string joined;
    for (const std::string& s : names) joined += (joined.empty() ? "" : "; ") + s;
    return text_cell(joined);
  }
  if (key == "orvek:zone") return text_cell(shell::download_zone(path));
  return {};
}

}  // namespace

// Passing an empty function brings the system clock back.
void set_property_clock(std::function<int64_t()> now_ms) { clock_fn() = std::move(now_ms); }

std::string decimal_text(double x, int decimals) {
  char buf[64];
  // The number of decimals is held between 0 and 12, and trailing zeros are cut afterwards: with
  // two decimals 1.5 gives "1.5" and 2 gives "2".
  std::snprintf(buf, sizeof buf, "%.*f", std::clamp(decimals, 0, 12), x);
  std::string t = buf;
  // Without this test the zeros of a whole number would go too, turning "100" into "1".
  if (t.find('.') != std::string::npos) {
    while (t.ends_with('0')) t.pop_back();
    if (t.ends_with('.')) t.pop_back();
  }
  return t;
}

std::string aspect_ratio_text(double width, double height) {
  // Makes the double fit for an integer cast, which is undefined out of range. The negated
  // comparison also catches NaN, and values near the 64-bit limit are capped.
  auto whole = [](double v) -> uint64_t {
    if (!(v > 0)) return 0;
    if (v >= 1.8e19) return UINT64_MAX;
    return uint64_t(v);
  };
  const uint64_t w = whole(width), h = whole(height);
  // The divisor is 0 when both sides are 0, so 1 takes its place.
  const uint64_t g = std::gcd(w, h) ? std::gcd(w, h) : 1;
  // 1920 × 1080 has the divisor 120 and gives "16:9". 1366 × 768 reduces to 683:384, which is too
  // large to read easily, so it is written as "1.78:1".
  if (w / g <= 32 && h / g <= 32) return std::to_string(w / g) + ":" + std::to_string(h / g);
  return decimal_text(h ? double(w) / double(h) : 0.0, 2) + ":1";
}

std::string age_text(int64_t age_ms) {
  // Also catches negative ages, which a modification time in the future gives.
  if (age_ms < 60'000) return i18n::translate("", "Just now");
  struct Step {
    int64_t below, unit;
    const char* word;
  };
  // Rows must stay in rising order of `below`, as the first limit above the age wins. A month
  // counts as 30 days and a year as 365, so 45 days fall in the month row and give "1 month",
  // rounded down; 360 to 364 days read "12 months".
  constexpr Step steps[] = {{3'600'000, 60'000, "minute"},
                            {86'400'000, 3'600'000, "hour"},
                            {2'592'000'000, 86'400'000, "day"},
                            {31'536'000'000, 2'592'000'000, "month"}};
  // The answer when no row fits, that is from 365 days on.
  int64_t n = age_ms / 31'536'000'000;
  std::string word = "year";
  for (const Step& s : steps)
    if (age_ms < s.below) {
      n = age_ms / s.unit;
      word = s.word;
      break;
    }
  return std::to_string(n) + " " + word + (n == 1 ? "" : "s");
}

std::pair<std::string, std::string> item_property_text(const std::string& path, bool is_dir, uint64_t size,
                                                       uint8_t number, const std::atomic<uint8_t>& stop) {
  // Passes 0 as the modification time, so the age and modified keys have no value through this
  // overload.
  return item_property_text(path, is_dir, size, 0, number, stop);
}

std::pair<std::string, std::string> item_property_text(const std::string& path, bool is_dir, uint64_t size,
                                                       int64_t modified_ms, uint8_t number,
                                                       const std::atomic<uint8_t>& stop) {
  // Numbers from kFirstCustomIndex up are slots of custom fields; a slot without a field has no
  // value.
  if (number >= core::kFirstCustomIndex) {
    const core::MetaField* field = core::custom_field_in_slot(number - core::kFirstCustomIndex);
    if (!field) return {};
    // One field is asked for, so the first entry is its value.
    const core::MetaValue v = jobs::read_item_details(path, {*field}).front();
    if (v.index() == 0) return {};
    std::string shown = core::meta_value_text(field->kind, v, sys::local_from_utc);
    // Numbers and dates sort by value, and other kinds by their shown text. The text is made
    // before this point because both parts come from the same value.
    if (const auto* n = std::get_if<core::MetaNumber>(&v)) return {std::move(shown), shell::number_sort_key(n->value)};
    if (const auto* d = std::get_if<core::MetaDate>(&v)) return {std::move(shown), shell::number_sort_key(double(d->ms))};
    return text_cell(std::move(shown));
  }
  const core::PropertyDef* row = core::property_row(number);
  if (!row) return {};
  // The order matters: own keys end here even without a value, then the facts worked out from the
  // path get their turn, and the shell is asked last.
  if (core::is_own_property(*row)) return own_value(row->key, path, is_dir, size, modified_ms, stop);
  if (auto fact = item_fact(row->key, path, is_dir)) return std::move(*fact);
  std::vector<shell::PropertyText> texts = shell::read_property_texts(path, {std::string(row->key)});
  if (texts.empty()) return {};
  return {std::move(texts.front().display), std::move(texts.front().sort_key)};
}


// Gives a rule the value of one property for a path alone, reading size, attributes and
// modification time itself. An item that can't be read and a property without text both give none.
std::optional<core::PropertyValue> read_property_value(std::string_view path, uint8_t number) {
  const std::string full(path);
  auto info = sys::file_info(full, false);
  if (!info) return std::nullopt;
  // The same test as in folder_counts: a link or junction to a folder is treated as a file.
  const bool folder = (info->attributes & sys::FILE_ATTRIBUTE_DIRECTORY) &&
                      !(info->attributes & sys::FILE_ATTRIBUTE_REPARSE_POINT);
  // There is no caller's flag to pass on, so a checksum or a total count started here runs to its
  // end.
  const std::atomic<uint8_t> never{0};
  auto [shown, key] = item_property_text(full, folder, folder ? 0 : info->size, info->modified_ms, number, never);
  if (shown.empty()) return std::nullopt;
  core::PropertyValue value;
  // A text's sort key is the text itself; a number's is its fixed-width key.
  if (key != shown)
    if (auto n = shell::number_of_sort_key(key)) {
      value.has_number = true;
      value.number = *n;
    }
  // Moved last, since the comparison with the key above still needs the text.
  value.text = std::move(shown);
  return value;
}

}  // namespace orv::tools
