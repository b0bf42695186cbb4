// Detail values: the definition of an item detail (title, rating, tags, photo
// date, music tags, the user's custom fields), the kinds of value, and the
// conversions every editor needs: value to text, typed text to value, and the
// value several items share.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "core/format.h"
#include "sys/expected.h"

namespace orv::core {

enum class MetaKind : uint8_t { Text = 0, List, Number, Rating, Date };

struct MetaEmpty {
  bool operator==(const MetaEmpty&) const = default;
};
struct MetaText {
  std::string text;
  bool operator==(const MetaText&) const = default;
};
struct MetaList {
  std::vector<std::string> items;
  bool operator==(const MetaList&) const = default;
};
// A number; a rating is a number from 0 to 99 on the Windows scale.
struct MetaNumber {
  uint32_t value = 0;
  bool operator==(const MetaNumber&) const = default;
};
struct MetaDate {
  int64_t ms = 0;  // milliseconds since 1970 UTC
  bool operator==(const MetaDate&) const = default;
};

// The variant index is the value's tag: 0 Empty, 1 Text, 2 List, 3 Number, 4 Date.
using MetaValue = std::variant<MetaEmpty, MetaText, MetaList, MetaNumber, MetaDate>;

// Which items a detail suits.
enum MetaGroup : uint8_t { kMetaAnyFile = 0, kMetaPictures = 1, kMetaMusic = 2 };

struct MetaField {
  std::string label;  // English name, shown translated
  std::string key;    // Windows property name, or "custom:" + the custom field's id
  MetaKind kind = MetaKind::Text;
  uint8_t group = kMetaAnyFile;
  bool keep_beside = false;  // may also be kept in the item's own metadata stream

  bool operator==(const MetaField&) const = default;
};

// The 13 built-in details, in menu order.
const std::array<MetaField, 13>& builtin_meta_fields();

// Time-zone conversions supplied by the caller: local time of a UTC time, and
// the UTC time of a local time (none when it falls into a daylight-saving gap).
using LocalFromUtcFn = std::function<LocalDateTime(int64_t ms)>;
using UtcFromLocalFn = std::function<std::optional<int64_t>(const LocalDateTime&)>;

// The display text of a value.
std::string meta_value_text(MetaKind kind, const MetaValue& v, const LocalFromUtcFn& local_from_utc);

// A typed value, or the message for the user.
sys::Expected<MetaValue, std::string> parse_meta_value(MetaKind kind, std::string_view text,
                                                       const UtcFromLocalFn& utc_from_local);

// The value all items share; none for an empty list or when they differ.
std::optional<MetaValue> common_meta_value(std::span<const MetaValue> values);

}  // namespace orv::core
