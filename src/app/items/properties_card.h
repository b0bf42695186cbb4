// The program's own properties card of the selected items (or of a folder
// shown): name, kind, location, size, the three times, owner and
// permissions, a link's target, and for several items their count and total
// size. The card shows on the window's dialog host at once; the facts are read
// on a worker and a folder's size is counted on another, so a slow disk never
// holds up the window. UI thread except where said.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/window/window_state.h"
#include "sys/fs_measure.h"

namespace orv::app {

// What the worker read of one item.
struct ItemFacts {
  std::string path;          // where it is read (inside the trash for an item of the bin)
  std::string name;          // as shown
  std::string kind;          // "Folder", the file type's name, ...
  std::string location;      // the folder it is in, as shown
  std::string deleted_from;  // an item of the Recycle Bin: where it was deleted from
  bool found = false;        // the item could be read
  std::string error;         // why not
  bool is_dir = false;
  bool is_link = false;
  uint64_t size = 0;
  int64_t created_ms = 0, modified_ms = 0, accessed_ms = 0;
  std::string owner, group;
  std::optional<uint32_t> mode;
  std::string link_target;
};

// One line of the card.
struct PropertyLine {
  std::string name, value;
  bool heading = false;
  bool operator==(const PropertyLine&) const = default;
};

// The folders' sizes as counted so far: none while counting, else the
// total of every folder among the items.
struct CountedSize {
  bool done = false;
  sys::TreeSize total;
};

// The card's lines for the items (a folder's or several items' size reads
// "Counting…" until `counted` is done). Times go through `when`.
std::vector<PropertyLine> property_lines(const std::vector<ItemFacts>& items, const CountedSize& counted,
                                         const std::function<std::string(int64_t)>& when);

// The facts of one item (on a worker: it touches the disk).
ItemFacts read_item_facts(const std::string& path);

// Opens the card for the items (paths of a list, the bin's included).
void open_properties_card(WindowState& window, std::vector<std::string> paths);

// The card's callbacks (once per window).
void wire_properties_card(WindowState& window);

}  // namespace orv::app
