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
#include "tools/property_value.h"

namespace orv::app {

inline constexpr size_t kPropertyBatch = 64;

// The per-item values, read on the load's worker.
using tools::age_text;
using tools::aspect_ratio_text;
using tools::decimal_text;
using tools::item_property_text;

// The property numbers the tab's format reads (columns, sort keys, grouping).
std::vector<uint8_t> properties_in_use(const Tab& tab);

// Starts loading the tab's property cells (stopping an earlier load of it).
void start_property_values(WindowState& window, Tab& tab);

// Loads after every listing the window applies.
void wire_property_values(WindowState& window);

}  // namespace orv::app
