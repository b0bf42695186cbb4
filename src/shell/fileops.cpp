#include "shell/fileops.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>

#include "sys/clock.h"
#include "core/path.h"
#include "shell/shell_folders.h"
#include "shell/shell_items.h"
#include "sys/entry_kinds.h"
#include "sys/files.h"
#include "sys/fs_file.h"
#include "sys/held_tree.h"
#include "sys/whole_items.h"
#include "sys/trash.h"
#include "core/name.h"
#include "sys/fs_walk.h"

namespace orv::shell {
namespace {

constexpr int64_t kRecycleSlackMs = 2000;

}  // namespace

ShellOpResult copy_or_move_items(WindowHandle, const std::vector<CopyMoveItem>& items, bool move) {
  std::vector<std::string> targets;
  for (const auto& item : items) {
    auto source = shell_item_from_path(item.source);
    if (!source) return std::unexpected(source.error());
    auto folder = shell_item_from_path(item.dest_folder);
    if (!folder) return std::unexpected(folder.error());
    std::string name = item.new_name.empty() ? core::path_leaf_name(item.source) : item.new_name;
    targets.push_back(core::join_path(item.dest_folder, name));
  }
  for (size_t i = 0; i < items.size(); ++i) {
    auto r = move ? sys::move_tree(items[i].source, targets[i]) : sys::copy_tree(items[i].source, targets[i]);
    if (!r) return std::unexpected(r.error());
  }
  return true;
}

ShellOpResult recycle_items(WindowHandle, const std::vector<std::string>& paths) {
  // Every item must be there before any goes; its metadata is read once
  // (a drive root, which has no name, the full way).
  for (const auto& p : paths) {
    if (p.starts_with("::")) return sys::fail(sys::ERROR_NOT_SUPPORTED, p);
    if (sys::item_kind(p)) continue;
    if (auto item = shell_item_from_path(p); !item) return std::unexpected(item.error());
  }
  if (auto r = sys::move_all_to_trash(paths, [] { return sys::now_ms(); }); !r) return std::unexpected(r.error());
  return true;
}

ShellOpResult delete_items(WindowHandle, const std::vector<std::string>& paths, std::vector<std::string>* removed) {
  auto array = shell_item_array_from_paths(paths);
  if (!array) return std::unexpected(array.error());
  for (const auto& item : array->items)
    if (auto r = sys::remove_tree(item.path, removed); !r) return std::unexpected(r.error());
  return true;
}

namespace {

// Why an item didn't go back: its folder was moved away or replaced (by a
// link) while the items went back.
constexpr std::string_view kFolderReplacedText =
    "A folder on its way was moved or replaced meanwhile, so it isn't put back there.";

}  // namespace

BinRestoreOutcome restore_bin_items(const std::vector<std::string>& bin_paths) {
  BinRestoreOutcome out;
  const auto entries = recycle_bin_entries_of(bin_paths);
  // The folders the items go back to are held from here on: none goes
  // through a link put in one's place meanwhile.
  sys::HeldTrees folders([&] {
    std::vector<std::string> parents;
    for (const auto& entry : entries)
      if (entry)
        if (auto parent = core::parent_path(entry->former_path)) parents.push_back(std::move(*parent));
    return parents;
  }());
  for (size_t i = 0; i < bin_paths.size(); ++i) {
    const std::string& path = bin_paths[i];
    const auto& entry = entries[i];
    if (!entry) {
      out.failed.emplace_back(path, sys::system_message(sys::ERROR_FILE_NOT_FOUND));
      continue;
    }
    if (sys::file_info(entry->former_path, false)) {
      out.taken.push_back(path);
      continue;
    }
    auto parent = core::parent_path(entry->former_path);
    if (!parent) {
      out.failed.emplace_back(path, sys::system_message(sys::ERROR_PATH_NOT_FOUND));
      continue;
    }
    // The folder it came from may be gone too: it is made again.
    sys::Status moved;
    if (auto held = folders.enter(*parent)) {
      if (!*held) {
        out.failed.emplace_back(path, held->error().code == sys::ERROR_DIRECTORY
                                          ? std::string(kFolderReplacedText)
                                          : held->error().message());
        continue;
      }
      moved = sys::restore_from_trash_in(*entry, ***held, core::path_leaf_name(entry->former_path), entry->former_path);
    } else {
      if (!sys::path_exists(*parent))
        if (auto made = sys::create_directories(*parent); !made) {
          out.failed.emplace_back(path, made.error().message());
          continue;
        }
      moved = sys::restore_from_trash(*entry, entry->former_path);
    }
    if (!moved) {
      if (moved.error().code == sys::ERROR_ALREADY_EXISTS || moved.error().code == sys::ERROR_FILE_EXISTS)
        out.taken.push_back(path);
      else
        out.failed.emplace_back(path, moved.error().message());
      continue;
    }
    out.restored.push_back(entry->former_path);
  }
  return out;
}

sys::Result<std::string> restore_bin_item_anyway(std::string_view bin_path, bool replace) {
  auto entry = recycle_bin_entry(bin_path);
  if (!entry) return sys::fail(sys::ERROR_FILE_NOT_FOUND, std::string(bin_path));
  return restore_bin_item_anyway(*entry, replace);
}

namespace {

// The held folder an item goes back into, made where missing, or why it
// can't go there (a folder on its way moved or replaced meanwhile).
sys::Result<const sys::OpenFolder*> held_folder_of(sys::HeldTrees& folders, const std::string& folder) {
  auto held = folders.enter(folder);
  if (!held) return sys::fail(sys::ERROR_INVALID_PARAMETER, folder);
  if (!*held && held->error().code == sys::ERROR_DIRECTORY)
    return std::unexpected(sys::Error{sys::ERROR_DIRECTORY, folder, std::string(kFolderReplacedText)});
  return *held;
}

// Whether a name is taken in a held folder (a link counts); a failure other
// than "not found" is an error, never "free".
sys::Result<bool> taken_in(const sys::OpenFolder& folder, std::string_view name, const std::string& path) {
  auto kind = sys::item_kind_in({folder, name, path});
  if (kind) return true;
  if (kind.error().code == sys::ERROR_FILE_NOT_FOUND || kind.error().code == sys::ERROR_PATH_NOT_FOUND) return false;
  return std::unexpected(kind.error());
}

// Puts the entry's item back as a free "name (2)" style name in its held
// folder `folder`, the path `parent`; the path it went to.
sys::Result<std::string> restore_with_free_name(const sys::TrashEntry& entry, const sys::OpenFolder& folder,
                                                const std::string& parent, std::string_view name) {
  auto info = sys::file_info(entry.item_path, false);
  const bool is_folder = info && info->is_dir && !info->is_link;
  sys::Status moved = sys::fail(sys::ERROR_ALREADY_EXISTS, entry.former_path);
  std::string target;
  for (int tries = 0; tries < 10 && !moved; ++tries) {  // the free name may be taken meanwhile
    auto free = core::free_name(name, is_folder, [&](std::string_view candidate) {
      return taken_in(folder, candidate, core::join_path(parent, candidate));
    });
    if (!free) return std::unexpected(free.error());
    target = core::join_path(parent, *free);
    moved = sys::restore_from_trash_in(entry, folder, *free, target);
    if (!moved && moved.error().code != sys::ERROR_ALREADY_EXISTS && moved.error().code != sys::ERROR_FILE_EXISTS)
      return std::unexpected(moved.error());
  }
  if (!moved) return std::unexpected(moved.error());
  return target;
}

// restore_bin_item_anyway with the former folder held in `folders`.
sys::Result<std::string> restore_anyway_in(sys::HeldTrees& folders, const sys::TrashEntry& entry, bool replace) {
  auto parent = core::parent_path(entry.former_path);
  if (!parent) return sys::fail(sys::ERROR_PATH_NOT_FOUND, entry.former_path);
  auto folder = held_folder_of(folders, *parent);
  if (!folder) return std::unexpected(folder.error());
  const std::string name = core::path_leaf_name(entry.former_path);
  if (!replace) return restore_with_free_name(entry, **folder, *parent, name);
  if (auto there = taken_in(**folder, name, entry.former_path); there && *there)
    if (auto gone = sys::remove_tree_in(**folder, name, entry.former_path); !gone) return std::unexpected(gone.error());
  if (auto moved = sys::restore_from_trash_in(entry, **folder, name, entry.former_path); !moved)
    return std::unexpected(moved.error());
  return entry.former_path;
}

// The former folders of the entries, for a HeldTrees.
std::vector<std::string> former_folders(const std::vector<const sys::TrashEntry*>& entries) {
  std::vector<std::string> parents;
  for (const sys::TrashEntry* entry : entries)
    if (entry)
      if (auto parent = core::parent_path(entry->former_path)) parents.push_back(std::move(*parent));
  return parents;
}

}  // namespace

sys::Result<std::string> restore_bin_item_anyway(const sys::TrashEntry& entry, bool replace) {
  return std::move(restore_bin_items_anyway({entry}, replace).front());
}

std::vector<sys::Result<std::string>> restore_bin_items_anyway(const std::vector<sys::TrashEntry>& entries,
                                                               bool replace) {
  std::vector<const sys::TrashEntry*> all;
  for (const auto& e : entries) all.push_back(&e);
  // The folders the items go back to are held from here on: none goes, and
  // nothing is removed, through a link put in one's place meanwhile.
  sys::HeldTrees folders(former_folders(all));
  std::vector<sys::Result<std::string>> out;
  out.reserve(entries.size());
  for (const auto& e : entries) out.push_back(restore_anyway_in(folders, e, replace));
  return out;
}

int choose_recycled_entry(const std::vector<int64_t>& deleted_ms, const std::vector<bool>& taken,
                          int64_t recycled_ms) {
  int best = -1;
  uint64_t best_gap = 0;
  for (size_t i = 0; i < deleted_ms.size(); ++i) {
    if (taken[i] || deleted_ms[i] < recycled_ms - kRecycleSlackMs) continue;
    uint64_t gap = deleted_ms[i] >= recycled_ms ? uint64_t(deleted_ms[i] - recycled_ms)
                                                : uint64_t(recycled_ms - deleted_ms[i]);
    if (best < 0 || gap <= best_gap) {
      best = int(i);
      best_gap = gap;
    }
  }
  return best;
}

sys::Result<std::vector<std::string>> restore_recycled_items(WindowHandle, const std::vector<RecycledItem>& items,
                                                             const std::vector<std::string>& passed_over) {
  auto entries = sys::list_trash();
  if (!entries) return std::unexpected(entries.error());
  std::vector<std::string> keys;
  for (const auto& e : *entries) keys.push_back(core::path_key(e.former_path));
  std::vector<bool> taken(entries->size(), false);
  for (size_t i = 0; i < entries->size(); ++i)
    taken[i] = std::find(passed_over.begin(), passed_over.end(), (*entries)[i].item_path) != passed_over.end();

  struct Move {
    size_t entry;
    std::string folder, name, former;
  };
  std::vector<Move> moves;
  for (const auto& item : items) {
    std::string key = core::path_key(item.former_path);
    std::vector<size_t> index;
    std::vector<int64_t> times;
    std::vector<bool> used;
    for (size_t i = 0; i < keys.size(); ++i) {
      if (keys[i] != key) continue;
      index.push_back(i);
      times.push_back((*entries)[i].deleted_ms);
      used.push_back(taken[i]);
    }
    int pick = choose_recycled_entry(times, used, item.recycled_ms);
    auto parent = core::parent_path(item.former_path);
    if (pick < 0 || !parent) continue;
    if (auto folder = shell_item_from_path(*parent); !folder) return std::unexpected(folder.error());
    taken[index[size_t(pick)]] = true;
    moves.push_back({index[size_t(pick)], *parent, core::path_leaf_name(item.former_path), item.former_path});
  }

  // The folders the items go back to are held from here on: none goes
  // through a link put in one's place meanwhile.
  std::vector<const sys::TrashEntry*> chosen;
  for (const auto& m : moves) chosen.push_back(&(*entries)[m.entry]);
  sys::HeldTrees folders(former_folders(chosen));
  std::vector<std::string> restored;
  for (const auto& m : moves) {
    auto folder = held_folder_of(folders, m.folder);
    if (!folder) return std::unexpected(folder.error());
    if (auto moved = restore_with_free_name((*entries)[m.entry], **folder, m.folder, m.name); !moved)
      return std::unexpected(moved.error());
    restored.push_back(m.former);
  }
  return restored;
}

}  // namespace orv::shell
