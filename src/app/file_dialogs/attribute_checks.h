// What the attributes-and-dates dialog decides without a window: its seven
// rows, the state each row opens with, the items' common minute, the change
// that the answered rows ask for, and the reading of a typed date.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace orv::app {

// A row's state, as the three-state box holds it: 0 clears the attribute on
// every item, 1 sets it, 2 leaves each item as it is (a dash).
enum AttributeChoice : int { kChoiceClear = 0, kChoiceSet = 1, kChoiceLeave = 2 };

struct AttributeRowDef {
  std::string_view letter;
  uint32_t bit = 0;
  std::string_view label;  // English; the dialog shows its translation
};

// The seven rows in the dialog's order: Archive, Compressed, Encrypted,
// Hidden, Not indexed, Read-only, System.
const std::array<AttributeRowDef, 7>& attribute_rows();

using AttributeChoices = std::array<int, 7>;

// Filled when every item has the bit, empty when none has, a dash otherwise;
// no items give empty rows.
AttributeChoices opening_choices(const std::vector<uint32_t>& bits);

// The bits to set and to clear: rows changed to filled set, rows changed to
// empty clear; dashes and unchanged rows change nothing.
struct AttributeMasks {
  uint32_t set = 0;
  uint32_t clear = 0;
};
AttributeMasks attribute_change_of(const AttributeChoices& found, const AttributeChoices& now);

// What the items are now, each read once (its link not followed); items
// that can't be read are passed over.
struct ItemsAttributes {
  std::vector<uint32_t> bits;
  std::vector<int64_t> created, modified;
  bool has_folders = false;  // a folder that is no link
};
ItemsAttributes read_items_attributes(const std::vector<std::string>& paths);

// The message while Compressed and Encrypted are both filled, else "".
std::string compress_encrypt_error(const AttributeChoices& now);

// The minute the times share, in local time ("2026-11-01 14:30"), or
// "Varies"; "" without times.
std::string common_minute_text(const std::vector<int64_t>& times_ms);

// A typed date: none for an empty text (the date is kept), the time in ms
// since 1970, or the message saying why it can't be used. A local time that
// a clock change skips gives "That time doesn't exist here"; one that occurs
// twice is taken at its first occurrence.
struct KeepDate {};
using TypedTime = std::variant<KeepDate, int64_t, std::string>;
TypedTime parse_typed_time(std::string_view text);

// The message under a date box: "" for an empty or usable text.
std::string date_hint(std::string_view text);

// The current local minute in the typed form.
std::string now_minute_text();

}  // namespace orv::app
