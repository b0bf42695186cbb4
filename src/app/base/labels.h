// The labels of items for the run: the store's labels (name, colour, bold)
// and which path carries which, so that the file list shows each row's label
// without asking the store. Changes go to the store first; the registry
// follows only what the store took.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "store/store.h"
#include "sys/expected.h"

namespace orv::app {

struct Label {
  std::string id;
  std::string name;
  std::string color;  // "#rrggbb"
  bool bold = false;
};

struct LabelColour {
  uint8_t red = 0, green = 0, blue = 0, alpha = 0;
  bool operator==(const LabelColour&) const = default;
};

std::optional<Label> label_for_path(std::string_view path);
// Raised by every change of the labels or of which path carries which, so
// that rows made before a change are known to be out of date.
uint64_t labels_revision();
std::vector<Label> labels_snapshot();
// "#rrggbb" (any number of leading "#", either letter case) as an opaque
// colour; anything else is fully transparent.
LabelColour parse_label_color(std::string_view text);
// The colour packed as the rows carry it: 0xAABBGGRR, 0 for none.
uint32_t packed_label_colour(std::string_view text);

// Gives the paths the label (none removes it): the label each had before, in
// order, or the message ("Labels aren't available", the store's error). The
// change's undo record is written in one store transaction with the change:
// both happen or neither does.
sys::Expected<std::vector<std::optional<std::string>>, std::string> assign_label_with_undo(
    const std::vector<std::string>& paths, const std::optional<std::string>& label_id);
// Reloads the labels and assignments from the store (a new table gets the
// six default labels).
void seed_default_labels();
// Reads which path carries which label from the store again (after a job,
// whose moves, renames and deletions the store's assignments follow); the
// revision rises only when they changed.
void reload_label_assignments();
// A label's name as shown: one of the built-in labels under its English name
// (the name it got when the store was made in English) in the user's
// language; any other name as it is.
std::string shown_label_name(std::string_view name);

// Start-up: keeps the store and fills the registry.
void load_labels(const store::Store& store);

}  // namespace orv::app
