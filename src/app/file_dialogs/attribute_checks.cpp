/*
 * Works out changes to the attributes and dates of several items at once. `read_items_attributes`
 * collects the present values, `opening_choices` turns the bits into one choice per attribute, and
 * `attribute_change_of` compares those with the later choices to give the bits to set and to
 * clear. The date half turns times into text, and typed text into a UTC moment, a message or
 * "keep".
 */
#include "app/file_dialogs/attribute_checks.h"

#include "core/format.h"
#include "core/unicode.h"
#include "i18n/translate.h"
#include "sys/clock.h"
#include "sys/files.h"
#include "sys/systime.h"

namespace orv::app {
namespace {

constexpr uint32_t kCompressedBit = sys::FILE_ATTRIBUTE_COMPRESSED;
constexpr uint32_t kEncryptedBit = sys::FILE_ATTRIBUTE_ENCRYPTED;

}  // namespace

// The order is fixed: choices are indexed by row, and `compress_encrypt_error` reads Compressed at
// 1 and Encrypted at 2.
const std::array<AttributeRowDef, 7>& attribute_rows() {
  static const std::array<AttributeRowDef, 7> rows = {{
      {"A", sys::FILE_ATTRIBUTE_ARCHIVE, ORV_N("Archive")},
      {"C", kCompressedBit, ORV_N("Compressed")},
      {"E", kEncryptedBit, ORV_N("Encrypted")},
      {"H", sys::FILE_ATTRIBUTE_HIDDEN, ORV_N("Hidden")},
      {"I", sys::FILE_ATTRIBUTE_NOT_CONTENT_INDEXED, ORV_N("Not indexed")},
      {"R", sys::FILE_ATTRIBUTE_READONLY, ORV_N("Read-only")},
      {"S", sys::FILE_ATTRIBUTE_SYSTEM, ORV_N("System")},
  }};
  return rows;
}

AttributeChoices opening_choices(const std::vector<uint32_t>& bits) {
  AttributeChoices out{};
  const auto& rows = attribute_rows();
  for (size_t r = 0; r < rows.size(); ++r) {
    size_t with = 0;
    for (uint32_t b : bits)
      if (b & rows[r].bit) ++with;
    // For two items, 0 with the bit gives clear, 2 gives set and 1 gives leave. Zero is tested
    // first, so an empty list gives clear.
    out[r] = with == 0 ? kChoiceClear : with == bits.size() ? kChoiceSet : kChoiceLeave;
  }
  return out;
}

AttributeMasks attribute_change_of(const AttributeChoices& found, const AttributeChoices& now) {
  AttributeMasks m;
  const auto& rows = attribute_rows();
  for (size_t r = 0; r < rows.size(); ++r) {
    // A choice put back to its opening value changes nothing; neither does a move to leave, which
    // matches no branch below.
    if (now[r] == found[r]) continue;
    if (now[r] == kChoiceSet) m.set |= rows[r].bit;
    else if (now[r] == kChoiceClear) m.clear |= rows[r].bit;
  }
  return m;
}

ItemsAttributes read_items_attributes(const std::vector<std::string>& paths) {
  ItemsAttributes out;
  out.bits.reserve(paths.size());
  out.created.reserve(paths.size());
  out.modified.reserve(paths.size());
  for (const std::string& p : paths) {
    auto info = sys::file_info(p, /*follow_links=*/false);
    // An unreadable item is left out of all three lists, which stay in step with each other but
    // not with `paths`.
    if (!info) continue;
    out.bits.push_back(info->attributes);
    out.created.push_back(info->created_ms);
    out.modified.push_back(info->modified_ms);
    if (info->is_dir && !info->is_link) out.has_folders = true;
  }
  return out;
}

std::string compress_encrypt_error(const AttributeChoices& now) {
  if (now[1] == kChoiceSet && now[2] == kChoiceSet)
    return i18n::translate("", "An item can't be compressed and encrypted at once. Pick one.");
  return {};
}

std::string common_minute_text(const std::vector<int64_t>& times_ms) {
  if (times_ms.empty()) return {};
  // Rounds down below zero too, where plain division would round up: -1 ms gives minute -1, not 0.
  auto minute = [](int64_t ms) { return ms >= 0 ? ms / 60'000 : -((-ms + 59'999) / 60'000); };
  const int64_t first = minute(times_ms.front());
  for (int64_t t : times_ms)
    if (minute(t) != first) return i18n::translate("", "Varies");
  return core::format_date_iso(sys::local_from_utc(times_ms.front()));
}

TypedTime parse_typed_time(std::string_view text) {
  const std::string_view trimmed = core::trim_white(text);
  if (trimmed.empty()) return KeepDate{};
  auto parsed = core::parse_date_text(trimmed);
  if (!parsed) return parsed.error();
  std::optional<int64_t> ms = sys::utc_from_local(*parsed);
  if (!ms) return std::string("That time doesn't exist here");
  // A local time that occurs twice (the hour after the clock goes back): the
  // earlier of its moments, whichever one the conversion gave.
  int64_t first = *ms;
  // The steps grow, so the last match is the earliest. If 03:00 goes back to 02:00 and 02:30
  // became the later moment, 60 minutes before it also reads 02:30 and is taken.
  for (int64_t back : {15, 30, 45, 60, 90, 120, 180}) {
    const int64_t candidate = *ms - back * 60'000;
    if (sys::local_from_utc(candidate) == *parsed) first = candidate;
  }
  return first;
}

std::string date_hint(std::string_view text) {
  TypedTime t = parse_typed_time(text);
  if (auto* message = std::get_if<std::string>(&t)) return *message;
  return {};
}

std::string now_minute_text() { return core::format_date_iso(sys::local_from_utc(sys::now_ms())); }

}  // namespace orv::app
