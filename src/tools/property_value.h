// The value of a property for one item: the program's own details (sizes,
// counts, digests, dates, picture ratios), a user's custom fields, else the
// Windows property read through the property store. The listing's property
// columns read many items at once; filter and find rules one at a time.
#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "core/rule_match.h"

namespace orv::tools {

// What one item reads for property `number` as (shown text, sort text);
// empty texts for nothing. `size` is the listed size of a file.
std::pair<std::string, std::string> item_property_text(const std::string& path, bool is_dir, uint64_t size,
                                                       uint8_t number, const std::atomic<uint8_t>& stop);
// As above, with the item's modified time (milliseconds since 1970; 0 or less
// for none), which the age and the modified date and time read.
std::pair<std::string, std::string> item_property_text(const std::string& path, bool is_dir, uint64_t size,
                                                       int64_t modified_ms, uint8_t number,
                                                       const std::atomic<uint8_t>& stop);

// The value a rule's property line tests: the shown text with the number its
// sort key holds; none for an empty text. The item's facts are read from the
// file system (a link to a folder is no folder).
std::optional<core::PropertyValue> read_property_value(std::string_view path, uint8_t number);

// A number with at most `decimals` decimals, a full stop between, trailing
// zeros dropped (2.50 gives "2.5", 3.00 gives "3").
std::string decimal_text(double x, int decimals);
// The ratio of a picture's sides: "16:9" when both reduced sides are at most
// 32, else the width over the height with two decimals, then ":1".
std::string aspect_ratio_text(double width, double height);
// How long ago a time was: "Just now" below a minute, else "n minutes",
// hours, days, months (30 days) or years (365 days).
std::string age_text(int64_t age_ms);

}  // namespace orv::tools
