// Steps on single items that the engine's own work and undo need: existence,
// free names and counts, attribute states, renames in batches, folders made
// and removed again, attribute changes. Each runs on the calling job thread
// and answers a text for the file log on failure.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "jobs/job_json.h"
#include "jobs/spec.h"
#include "store/store.h"
#include "sys/entry_kinds.h"
#include "sys/error.h"
#include "sys/expected.h"
#include "sys/files.h"
#include "sys/fs_walk.h"

namespace orv::sys {
class HeldTrees;
}  // namespace orv::sys

namespace orv::jobs {

using StepResult = sys::Expected<void, std::string>;

// True when the item's metadata can be read (a link itself counts).
bool item_exists(std::string_view path);

// Whether there is an item at the location, as its place's stat finds (one
// that can't be looked at counts as not there).
bool item_there(const core::Location& item);
// The texts of the given locations whose item is gone, as their places' stat
// finds (a link left dangling still counts as there; an item that can't be
// looked at counts as gone).
std::vector<std::string> gone_items(const std::vector<core::Location>& items);

// A folder that is no link (the item's own metadata decides).
bool is_real_folder(std::string_view path);

// The path itself when nothing is there, else the first free numbered name
// beside it ("report (2).txt"); a folder's name is not split at a dot.
std::string free_name_beside(std::string_view path);

// Files (links count as files) at or below the paths and their bytes;
// unreadable items are passed over.
std::pair<uint64_t, uint64_t> count_items(const std::vector<std::string>& paths);

// What the item at the path is now, its link not followed; none when its
// metadata can't be read. A job records it for what it made, and undo takes
// the item away only while it still is that item.
std::optional<MadeItem> read_made_item(const std::string& path);
// The same from what file_info(follow_links=false) (or file_info_in) read of it.
MadeItem made_item_of(const std::string& path, const sys::FileInfo& info);
bool still_made(const MadeItem& m);
// What the items at the pairs' second paths are now (those that read), for
// the undo record of the job that made them.
std::vector<MadeItem> read_made_items(const std::vector<PathPair>& pairs);
// Calls `visit` with the path and entry of every item below the folder `top`,
// a folder's items after it where `visit` answers true for the folder; false
// when a folder on the way couldn't be listed (the walk ends there).
bool walk_below(const std::string& top,
                const std::function<bool(const std::string& path, const sys::KindEntry& entry)>& visit);
// The item at `top` and, for a real folder, every item inside it, the top
// first: a folder whose items were all read is marked `inside` (its undo
// then takes back only those). Each item read takes one of `budget`; a tree
// past it, or one that can't be listed, gives its top alone, unmarked.
std::vector<MadeItem> read_made_tree(const std::string& top, size_t& budget);
// The name of a hidden partial file a job writes beside an item ("." name
// ".orv-<tag>-<hex>", the tag in lower-case letters) gives the name it was
// for (as much of it as fitted), also through a partial file of a partial
// file; none for any other name.
std::optional<std::string_view> partial_leaf_of(std::string_view name);
// The same one step at a time: the name a partial file is for, itself
// perhaps a partial file's (a job's hidden file, which an encoder's own is
// written beside).
std::optional<std::string_view> partial_leaf_once(std::string_view name);

// The item's own attribute bits; none when they can't be read.
std::optional<uint32_t> read_attributes(std::string_view path);
// The item's attributes and times as an attribute change records them.
std::optional<AttrState> capture_attr_state(std::string_view path);
// The same from what file_info(follow_links=false) read of it.
AttrState attr_state_of(std::string_view path, const sys::FileInfo& info);

// The system's message for a platform error, trimmed, without trailing full stops.
std::string system_error_text(uint32_t code);
// The system's message of an error without a path or code, trailing full stops removed.
std::string os_error_text(const sys::Error& e);

// Removes the read-only attribute when the item has it; failures are ignored.
void clear_read_only(std::string_view path);

// Renames without replacing anything; access denied and sharing violations
// are tried again, 11 attempts 50 ms apart.
StepResult move_with_retry(std::string_view from, std::string_view to);

// Why an item isn't renamed or moved in a folder: a folder on its way was
// moved or replaced (by a link) while the job ran.
std::string folder_replaced_text();
// Why nothing is written to an item (its details): the same.
std::string folder_replaced_writing_text();

// The rename of the item `from` of the open folder to `to`, both paths in
// that folder, by their names there; never over an existing item, busy
// items tried again as move_with_retry does.
StepResult rename_in_folder(const sys::OpenFolder& folder, std::string_view from, std::string_view to);

// A rename of an item to another name in its own folder (a rename aside and
// back), by their names in that folder as `held` holds it, once it and
// every folder on its way are checked to stand where they were entered: one
// moved away or replaced (by a link) renames nothing and fails with
// folder_replaced_text. Never over an existing item; busy items tried again
// as move_with_retry does; a folder no tree holds goes by the paths.
StepResult rename_beside_held(sys::HeldTrees& held, std::string_view from, std::string_view to);

// Makes the folder and its missing parents, outermost first, appending each
// one made to `made`; `before`, when given, hears of each one before it is
// made, and a failure it answers is the making's own (that folder isn't
// made). Each is made by name in its parent as `held` holds it, never
// through a link: one on the way moved away or replaced (by a link) fails
// with `replaced_text` (folder_replaced_text when empty) and makes nothing;
// one no tree holds is made by its path.
StepResult make_missing_held_folders(sys::HeldTrees& held, const std::string& folder, std::vector<std::string>& made,
                                     const std::function<StepResult(const std::string&)>& before = {},
                                     const std::string& replaced_text = {});

struct RenameResult {
  std::vector<PathPair> done;                  // in the order done; each stays in place once there
  std::vector<std::string> created_folders;    // made for targets, outermost first
  std::vector<std::pair<std::string, std::string>> failed;  // path, reason
  // The pair whose item `before_item` held back: it and those after it were left alone.
  std::optional<size_t> held_at;
};

// The text of a local path up to and with its last separator; empty without one.
std::string_view text_to_last_separator(std::string_view path);
// Whether `path` is `prefix` (text_to_last_separator of another path) followed
// by a name: both paths then have the same parent_path, and when they have
// one, that name is the path's leaf.
bool plain_name_after(std::string_view path, std::string_view prefix);

// Renames the pairs in order, group by group of equal depth; a group whose
// targets are its own sources (a swap, a change of letter case) goes through
// temporary names. A failing pair doesn't stop the others. `on_done`, when
// given, hears of each pair as it is renamed: the pair it is handed is the
// result's own, which stays where it is (the result moved along with it).
// `before_folder`, when given, hears of each folder made for the targets
// before it is made (a failure it answers fails that pair). `before_item`,
// when given, hears of the index of each pair before its item is first moved
// (in rising order, some more than once); when it answers false, that pair
// and the rest are left alone (an item of the group already moved aside goes
// back) and the renames end.
RenameResult rename_items(const std::vector<PathPair>& pairs,
                          const std::function<void(const PathPair&)>& on_done = {},
                          const std::function<StepResult(const std::string&)>& before_folder = {},
                          const std::function<bool(size_t)>& before_item = {});

// Removes the folders that still exist and are empty, longest path first;
// answers how many existing ones stay.
// With `held`, each is looked at and removed by its name in its folder as
// `held` holds it (one whose folder was moved or replaced by a link
// meanwhile stays); one in no held folder goes by its path.
size_t remove_created_folders(std::vector<std::string> paths, sys::HeldTrees* held = nullptr);

// Sets and clears attribute bits and sets the times of one item. On failure
// the plain attributes it had are put back.
StepResult set_item_attributes(std::string_view path, const AttrChange& change);
// The same for an item whose state file_info(follow_links=false) just read:
// it isn't read again before the change.
StepResult set_item_attributes(std::string_view path, const AttrChange& change, const sys::FileInfo& known);
// The same for an item of an open folder that sys::file_info_in just read:
// its plain bits and dates are written there, by the item's name;
// compression and encryption by its path.
StepResult set_item_attributes_in(const sys::ItemIn& item, const AttrChange& change, const sys::FileInfo& known);
// The same for a change of the read-only bit alone, without dates, from what
// sys::mode_info_in read: only a file's mode is written; the bits kept
// beside the item are neither read nor written, so they stay as they are.
StepResult set_read_only_in(const sys::ItemIn& item, const AttrChange& change, const sys::FileInfo& known);

}  // namespace orv::jobs
