// The property cells of a listing (the program's own details, Windows
// properties, custom fields): read on a worker for the property columns, the
// sort keys and the grouping a tab's format uses, posted in batches of 64 and
// matched to entries by full path; a newer listing stops the older load. Once
// the last batch is in, a tab sorted or grouped by a property is put in order
// again (selection and focus kept).
#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/window/window_state.h"

namespace orv::app {

inline constexpr size_t kPropertyBatch = 64;

// What one item reads for property `number` as (shown text, sort text);
// empty texts for nothing. `size` is the listed size of a file.
std::pair<std::string, std::string> item_property_text(const std::string& path, bool is_dir, uint64_t size,
                                                       uint8_t number, const std::atomic<uint8_t>& stop);
// As above, with the item's modified time (milliseconds since 1970; 0 or less
// for none), which the age and the modified date and time read.
std::pair<std::string, std::string> item_property_text(const std::string& path, bool is_dir, uint64_t size,
                                                       int64_t modified_ms, uint8_t number,
                                                       const std::atomic<uint8_t>& stop);

// The clock the age reads (milliseconds since 1970); an empty one restores
// the system's (tests).
void set_property_clock(std::function<int64_t()> now_ms);

// A number with at most `decimals` decimals, a full stop between, trailing
// zeros dropped (2.50 gives "2.5", 3.00 gives "3").
std::string decimal_text(double x, int decimals);
// The ratio of a picture's sides: "16:9" when both reduced sides are at most
// 32, else the width over the height with two decimals, then ":1".
std::string aspect_ratio_text(double width, double height);
// How long ago a time was: "Just now" below a minute, else "n minutes",
// hours, days, months (30 days) or years (365 days).
std::string age_text(int64_t age_ms);

// The property numbers the tab's format reads (columns, sort keys, grouping).
std::vector<uint8_t> properties_in_use(const Tab& tab);

// Starts loading the tab's property cells (stopping an earlier load of it).
void start_property_values(WindowState& window, Tab& tab);

// Loads after every listing the window applies.
void wire_property_values(WindowState& window);

}  // namespace orv::app
