// What a drop onto the window does and what the menus of labels, links and
// collections offer: plain values in and out, no window, so that the rules
// are tested as tables.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "jobs/spec.h"

namespace orv::app {

// Drop effects the window answers (links come only from the drop menu).
inline constexpr uint32_t kDropNone = 0, kDropCopy = 1, kDropMove = 2;

// Whether the dragged item and the target lie on one volume: both volumes
// unknown, or both known and equal after lower-casing.
bool same_drop_volume(const std::optional<std::string>& item_volume, const std::optional<std::string>& target_volume);

// The effect of dropping the paths into the folder with the keys held
// (shell MK_* flags): none without a target or paths, when a path is the
// target or holds it, or when every path is in the target already; then by
// the keys: Ctrl copies, Shift moves, Alt or Ctrl with Shift or Alt do
// nothing, no key moves on one volume and copies across volumes.
uint32_t drop_effect(const std::vector<std::string>& paths, std::string_view target, uint32_t key_state,
                     bool same_volume);

// One row of a small menu of these features: a label, a check mark, what
// it runs (a job, a label id), or a separator.
struct ChoiceRow {
  std::string label;
  bool checked = false;
  bool separator = false;
  std::optional<jobs::JobSpec> job;        // the drop menu's and the link chooser's rows
  std::optional<std::string> label_id;     // the label chooser's rows (none with no_label)
  bool no_label = false;                   // "No label"
};

// The drop menu after a right-button drag: "Copy here", "Move here" (the
// one checked that the pointer's effect was), symbolic links, junctions
// when every path is a folder, hard links when none is, a separator and
// "Cancel". `folders` says of each path whether it is a real folder.
std::vector<ChoiceRow> drop_menu_rows(const std::vector<core::Location>& items, const std::vector<bool>& folders,
                                      const core::Location& target, uint32_t effect);

// Where "Make a link…" may make links: a folder, with the title shown for
// it (none: this display's own folder, "here").
struct LinkPlace {
  core::Location folder;
  std::optional<std::string> title;
};
// The link chooser's rows: per place a separator between places, then the
// kinds that fit (a symbolic link always, a junction when every path is a
// folder, a hard link when none is). Empty when nothing fits.
std::vector<ChoiceRow> link_rows(const std::vector<core::Location>& items, const std::vector<bool>& folders,
                                 const std::vector<LinkPlace>& places);

// A label as the chooser shows it.
struct LabelChoice {
  std::string id;
  std::string name;
};
// The label all paths share (by name): the first path's, when every other
// path has a label of that name, or likewise none; else none.
std::optional<std::string> common_label_name(const std::vector<std::optional<std::string>>& names);
// The label chooser's rows: every label (the common one checked), a
// separator and "No label".
std::vector<ChoiceRow> label_rows(const std::vector<LabelChoice>& labels, const std::optional<std::string>& common);

// The prompt's text for adding to a collection, with the names there are.
std::string collection_prompt_label(const std::vector<std::string>& names);
// The notice's detail after adding `given` paths of which `added` were new.
std::string collection_added_detail(size_t given, size_t added);

}  // namespace orv::app
