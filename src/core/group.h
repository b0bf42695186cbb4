// Natural order of names ("file9" before "file10", case ignored) and the
// groups of a grouped display.
#pragma once
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/format.h"
#include "core/view.h"

namespace orv::core {

// The order of names wherever the program sorts them: characters compared by
// the first character of their lower-case mapping, runs of ASCII digits as
// numbers of any length (more leading zeros sort after).
std::strong_ordering natural_cmp(std::string_view a, std::string_view b);

// The facts of one item that group_heading reads, filled by the listing.
struct GroupItem {
  std::optional<LocalDate> date;  // local date of the modified/created time; none when missing
  std::string name;
  std::string type_text;
  std::string extension;   // as entry_extension gives it
  std::string attributes;  // as attribute_letters gives it
  std::string location;    // empty for an item of the shown folder itself
  std::string property_text;
  std::string sort_text;
  uint64_t size = 0;
  bool is_dir = false;
};

struct GroupHeading {
  std::string heading;    // shown on the heading row; equal headings form one group
  std::string sort_text;  // empty except for property groups
  uint32_t order = 0;

  bool operator==(const GroupHeading&) const = default;
};

GroupHeading group_heading(const GroupBy& by, const GroupItem& item, const LocalDate& today);

// Text of the grouping choice and of the group order.
std::string group_by_label(const GroupBy& by);
std::string group_order_label(GroupOrder order);

}  // namespace orv::core
