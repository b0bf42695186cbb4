#include "jobs/cut_off.h"

#include <functional>
#include <mutex>
#include <optional>
#include <type_traits>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "core/path.h"
#include "i18n/translate.h"
#include "jobs/item_steps.h"
#include "jobs/job_json.h"
#include "jobs/stored_texts.h"
#include "jobs/test_hooks.h"
#include "records/codec.h"
#include "store/ids.h"
#include "store/jobs.h"
#include "sys/entry_kinds.h"
#include "sys/files.h"
#include "sys/fs_file.h"
#include "sys/fs_walk.h"
#include "sys/held_tree.h"
#include "sys/trash.h"
#include "vfs/archive_list.h"

namespace orv::jobs {
namespace {

// What a test runs once a record's folder is held (on_cut_off_reading_for_testing).
std::mutex g_reading_act_mutex;
std::function<void()> g_reading_act;

void run_reading_act() {
  std::function<void()> act;
  {
    std::lock_guard lock(g_reading_act_mutex);
    act = g_reading_act;
  }
  if (act) act();
}

// A recycled item's trash entry may carry a time up to this much before the job's start.
constexpr int64_t kClockSlackMs = 2000;
// The most items an extraction's trees are read for, in all.
constexpr size_t kTreeBudget = 200000;

// The elements of the record's write-ahead names that read as T (each one
// by itself: one that doesn't read is passed over).
template <class T>
std::vector<T> read_named(const nlohmann::json& items) {
  std::vector<T> out;
  if (!items.is_object()) return out;
  auto it = items.find("intents");
  if (it == items.end() || !it->is_array()) return out;
  out.reserve(it->size());
  for (const auto& e : *it) {
    std::string text;
    try {
      text = e.dump();
    } catch (const nlohmann::json::exception&) {
      continue;
    }
    if (auto v = records::from_json<T>(text)) out.push_back(std::move(*v));
  }
  return out;
}

// Whether the folder a job's record says it worked in is still the one the
// job started in (the same device and inode, links followed): true also for
// a record that holds no such folder or doesn't say who it was.
bool record_folder_still_there(const nlohmann::json& items) {
  const UndoOpened opened = undo_record<UndoOpened>(items);
  if (!opened.dest || !opened.dest_device || !opened.dest_inode) return true;
  auto now = sys::item_identity(*opened.dest);
  return now && now->device == *opened.dest_device && now->inode == *opened.dest_inode;
}

// The paths the record holds already: items recorded whole (and so
// everything inside them), and folders it made (only the folders themselves).
class Held {
 public:
  void whole(const std::string& path) { whole_.insert(core::path_key(path)); }
  void folder(const std::string& path) { folders_.insert(core::path_key(path)); }
  bool has_whole(const std::string& path) const {
    std::optional<std::string> at = path;
    while (at) {
      if (whole_.contains(core::path_key(*at))) return true;
      auto up = core::parent_path(*at);
      if (!up || *up == *at) break;
      at = std::move(up);
    }
    return false;
  }
  bool has_folder(const std::string& path) const { return folders_.contains(core::path_key(path)); }

 private:
  std::unordered_set<std::string> whole_, folders_;
};

// The copy at `copy` is what a copy of `source` leaves: a file of its size
// and time, a link for a link.
bool is_copy_of(const sys::FileInfo& copy, const sys::FileInfo& source) {
  if (copy.is_link || source.is_link) return copy.is_link && source.is_link;
  if (copy.is_dir || source.is_dir) return false;
  return copy.size == source.size && copy.modified_ms == source.modified_ms;
}

// Whether a partial file's name part stands for `leaf` (a long name is cut short in it).
bool partial_for(std::string_view part, std::string_view leaf) {
  return part == leaf || (part.size() >= 128 && leaf.starts_with(part));
}

bool made_since(const sys::FileInfo& info, int64_t opened_at) {
  return opened_at == 0 || info.created_ms + kClockSlackMs >= opened_at;
}

// What an extraction of an archive writes below a top item: its entries and
// the folders their paths pass through, by their leaf names.
class ArchiveShape {
 public:
  explicit ArchiveShape(const std::vector<vfs::ArchiveEntry>& entries) {
    std::unordered_set<std::string> folders;
    for (const auto& e : entries) {
      add(e.path, e.is_dir, e.size, e.modified);
      for (size_t at = e.path.find('\\'); at != std::string::npos; at = e.path.find('\\', at + 1))
        if (std::string up = e.path.substr(0, at); folders.insert(up).second) add(up, true, 0, 0);
    }
  }
  // Whether the item at `rel` below a top item (its path there, joined with
  // "\\") is one the extraction writes: a folder of the archive for a
  // folder, else an entry of its size and time.
  bool holds(const std::string& rel, const MadeItem& m) const {
    const size_t cut = rel.rfind('\\');
    const std::string leaf = cut == std::string::npos ? rel : rel.substr(cut + 1);
    auto [from, to] = by_leaf_.equal_range(leaf);
    for (auto it = from; it != to; ++it) {
      const Shape& e = it->second;
      if (e.path != rel && !(e.path.size() > rel.size() && e.path.ends_with(rel) &&
                             e.path[e.path.size() - rel.size() - 1] == '\\'))
        continue;
      if (e.folder != m.folder) continue;
      if (m.folder || same_file(e, m)) return true;
    }
    return false;
  }
  // A top file: an entry of its size and time (its name may be a numbered one).
  bool holds_file(const MadeItem& m) const {
    for (const auto& [leaf, e] : by_leaf_)
      if (!e.folder && same_file(e, m)) return true;
    return false;
  }

 private:
  struct Shape {
    std::string path;
    bool folder = false;
    uint64_t size = 0;
    int64_t modified = 0;
  };
  std::unordered_multimap<std::string, Shape> by_leaf_;

  void add(const std::string& path, bool folder, uint64_t size, int64_t modified) {
    const size_t cut = path.rfind('\\');
    by_leaf_.emplace(cut == std::string::npos ? path : path.substr(cut + 1), Shape{path, folder, size, modified});
  }
  // An archive keeps times to the second or two.
  static bool same_file(const Shape& e, const MadeItem& m) {
    return e.size == m.size && (e.modified == 0 || (e.modified > m.modified ? e.modified - m.modified
                                                                            : m.modified - e.modified) <= 2000);
  }
};

// The folders a cut-off job's record is read in. The folder the record says
// the job worked in is held open from the start of the reading: reached by
// its path as the job reached it, and taken only while it is the folder the
// record says it was; every folder below it is entered by name from there,
// never through a link. Each look at an item, listing and removal below it
// goes by name in its folder held so, and only while that folder and every
// one on its way, the record's folder too, still stand where they were
// entered: a folder moved or replaced (by a link) meanwhile gets nothing
// more read or removed in it, and the record's folder moved so is told.
// Items elsewhere (a source, a record that names no folder) are looked at by
// their paths, and a folder there is held by its path while it is listed.
class RecordFolders {
 public:
  // `named`: the record's write-ahead names, whose "in" names say who the
  // folders of the items named after them were.
  RecordFolders(const nlohmann::json& items, const std::vector<UndoIntent>& named) {
    for (const auto& n : named) {
      if (n.flag != kFolderIdentityFlag || n.path.empty() || !(n.device || n.inode)) continue;
      if (named_at_.try_emplace(core::path_key(n.path), named_.size()).second)
        named_.push_back({n.path, sys::ItemIdentity{n.device, n.inode}});
    }
    // Each held from the start, the first so many of them (each takes a
    // descriptor); the rest once their items are read.
    for (size_t k = 0; k < named_.size() && k < sys::HeldTrees::kMostRoots; ++k) hold_named(named_[k]);
    const UndoOpened opened = undo_record<UndoOpened>(items);
    if (!opened.dest) return;
    dest_ = opened.dest;
    const bool known = opened.dest_device && opened.dest_inode;
    if (auto tree = sys::HeldTree::open(*dest_)) {
      bool same = !known;
      if (auto root = tree->enter(*dest_, /*make=*/false); root && known)
        if (auto facts = sys::open_folder_facts(**root))
          same = facts->identity == sys::ItemIdentity{*opened.dest_device, *opened.dest_inode};
      if (same) {
        held_.emplace(std::move(*tree));
        return;
      }
    }
    // A folder that can't be held, or isn't who the record says: nothing in it is the job's.
    left_ = known;
  }

  // The record's folder isn't the one the job started in (another was held
  // at its path, or none could be).
  bool left() const { return left_; }
  // The record's folder held was moved or replaced since it was held.
  bool moved() {
    if (!moved_ && held_ && !held_->root_in_place()) moved_ = true;
    return moved_;
  }
  // Whether the record names folders with who they were.
  bool names_folders() const { return !named_.empty(); }
  // A folder the record names with who it was isn't that folder any more,
  // or was moved or replaced since it was held.
  bool named_moved() {
    for (auto& n : named_)
      if (!n.left && n.tree && !n.tree->root_in_place()) n.left = true;
    return std::any_of(named_.begin(), named_.end(), [](const Named& n) { return n.left; });
  }
  // Whether the item lies in a folder the record names with who it was,
  // and that folder isn't the one named now (nothing in it is the job's).
  bool in_named_left(const std::string& path) {
    auto parent = core::parent_path(path);
    Named* n = parent ? named_for(*parent) : nullptr;
    if (!n) return false;
    if (held(*n) && !n->tree->root_in_place()) n->left = true;
    return n->left;
  }

  // What the item is (a link itself), none when it can't be looked at.
  std::optional<sys::FileInfo> info(const std::string& path) {
    auto parent = core::parent_path(path);
    if (!parent || !held_here(*parent)) {
      auto fi = sys::file_info(path, /*follow_links=*/false);
      return fi ? std::optional(std::move(*fi)) : std::nullopt;
    }
    const sys::OpenFolder* open = enter(*parent);
    if (!open) return std::nullopt;
    const std::string name = core::path_leaf_name(path);
    auto fi = sys::file_info_in({*open, name, path});
    return fi ? std::optional(std::move(*fi)) : std::nullopt;
  }
  bool exists(const std::string& path) { return info(path).has_value(); }
  // Whether no item is at the path, its folder looked in: one whose folder
  // can't be looked in (moved or replaced since) isn't taken as gone.
  bool absent(const std::string& path) {
    if (exists(path)) return false;
    auto parent = core::parent_path(path);
    return !parent || !held_here(*parent) || enter(*parent) != nullptr;
  }

  // The entries of the folder, none when it can't be held or listed.
  std::optional<std::vector<sys::KindEntry>> list(const std::string& folder) {
    const sys::OpenFolder* open = enter(folder);
    if (!open) return std::nullopt;
    std::vector<sys::KindEntry> out;
    auto read = sys::read_folder_kinds(*open, folder, SIZE_MAX,
                                       [&](std::string_view name, std::optional<sys::EntryKind> kind) {
                                         // A kind the listing doesn't tell is read by the item's name.
                                         if (!kind)
                                           if (auto k = sys::item_kind_in({*open, name, core::join_path(folder, name)}))
                                             kind = k->kind;
                                         out.push_back({std::string(name), kind.value_or(sys::EntryKind::File)});
                                       });
    if (!read) return std::nullopt;
    return out;
  }

  // Deletes the file or link `name` of the folder: true when it went (a
  // folder there stays).
  bool remove(const std::string& folder, std::string_view name) {
    const sys::OpenFolder* open = enter(folder);
    if (!open) return false;
    const std::string path = core::join_path(folder, name);
    const sys::ItemIn item{*open, name, path};
    auto kind = sys::item_kind_in(item);
    return kind && kind->kind != sys::EntryKind::Folder && sys::delete_file_at(item);
  }

 private:
  std::optional<std::string> dest_;
  std::optional<sys::HeldTree> held_;  // the record's folder, while it is who the record says
  bool left_ = false, moved_ = false;
  std::optional<sys::HeldTree> other_;  // the folder elsewhere listed last
  std::string other_key_;

  // A folder the record names with who it was, held while it is that one.
  struct Named {
    std::string path;
    sys::ItemIdentity id;
    std::optional<sys::HeldTree> tree;
    bool left = false;  // it isn't that folder now, or was moved or replaced while held
  };
  std::vector<Named> named_;
  std::unordered_map<std::string, size_t> named_at_;  // path key: its index in named_
  Named* spare_ = nullptr;  // the one held past the first so many, while its items are read

  bool in_dest(const std::string& folder) const { return dest_ && core::is_same_or_inside(folder, *dest_); }
  // Whether the items of the folder are read through a folder held.
  bool held_here(const std::string& folder) { return in_dest(folder) || named_for(folder) != nullptr; }

  // The nearest folder named with who it was that is the folder or holds it.
  Named* named_for(const std::string& folder) {
    if (named_.empty()) return nullptr;
    std::optional<std::string> at = folder;
    while (at) {
      if (auto it = named_at_.find(core::path_key(*at)); it != named_at_.end()) return &named_[it->second];
      auto up = core::parent_path(*at);
      if (!up || *up == *at) break;
      at = std::move(up);
    }
    return nullptr;
  }

  // Holds the named folder, reached by its path, when it is who the record
  // says; else nothing in it is read from then on.
  void hold_named(Named& n) {
    if (auto tree = sys::HeldTree::open(n.path))
      if (auto root = tree->enter(n.path, /*make=*/false))
        if (auto facts = sys::open_folder_facts(**root); facts && facts->identity == n.id) {
          n.tree.emplace(std::move(*tree));
          return;
        }
    n.left = true;
  }

  // Whether the named folder is held (held now where it wasn't yet), being who the record says.
  bool held(Named& n) {
    if (n.left) return false;
    if (n.tree) return true;
    // Past the first so many only one more is held at a time: the one
    // before is let go (and checked again should its items come back).
    if (spare_ && spare_ != &n) spare_->tree.reset();
    hold_named(n);
    if (n.left) return false;
    spare_ = &n;
    return true;
  }

  // The folder held open through the named folder that holds it, checked
  // to stand where it was entered.
  const sys::OpenFolder* enter_named(Named& n, const std::string& folder) {
    if (!held(n)) return nullptr;
    auto in = n.tree->enter(folder, /*make=*/false);
    if (in && n.tree->still_in_place() && n.tree->root_in_place()) return *in;
    if (!n.tree->root_in_place()) n.left = true;
    n.tree->let_go();
    return nullptr;
  }

  // The folder held open, checked to stand where it was entered; none when it can't be held there.
  const sys::OpenFolder* enter(const std::string& folder) {
    if (!in_dest(folder))
      if (Named* n = named_for(folder)) return enter_named(*n, folder);
    if (!in_dest(folder)) {
      if (std::string key = core::path_key(folder); !other_ || key != other_key_) {
        other_.reset();
        auto tree = sys::HeldTree::open(folder);
        if (!tree) return nullptr;
        other_.emplace(std::move(*tree));
        other_key_ = std::move(key);
      }
      auto in = other_->enter(folder, /*make=*/false);
      return in ? *in : nullptr;
    }
    if (!held_ || moved_) return nullptr;
    auto in = held_->enter(folder, /*make=*/false);
    if (in && held_->still_in_place() && !moved()) return *in;
    held_->let_go();
    return nullptr;
  }
};

class Finder {
 public:
  Finder(std::string_view action, const nlohmann::json& items, const std::vector<UndoIntent>& named,
         int64_t opened_at)
      : folders_(items, named), move_(action == "move"), opened_at_(opened_at) {
    // A folder that isn't the one the job started in gets nothing done in it.
    if (folders_.left()) left_ = undo_record<UndoOpened>(items).dest;
    const UndoCopy held = undo_record<UndoCopy>(items);
    for (auto& p : items_of(held.pairs)) held_.whole(p.second);
    for (auto& p : items_of(held.copies)) held_.whole(p.second);
    for (auto& p : items_of(held.aside)) held_.whole(p.second);
    for (auto& d : items_of(held.dirs)) held_.folder(d);
    for (auto& p : undo_record<UndoPaths>(items).paths) held_.whole(p);
    for (auto& p : undo_record<UndoLinks>(items).links) held_.whole(p);
    for (auto& r : undo_record<UndoRecycle>(items).recycled) held_.whole(r.former_path);
    // What the job recorded of the items it made as it went: what they were as it left them.
    const UndoPaths paths = undo_record<UndoPaths>(items);
    for (auto& m : items_of(paths.made)) recorded_.insert(core::path_key(m.path));
  }

  // A copy's, a move's or a sync's copy.
  void take_copy(const UndoIntent& n) {
    if (n.flag == "aside") {
      if (folders_.exists(n.path) && !held_.has_whole(n.path)) {
        held_.whole(n.path);
        found.aside.emplace_back(n.source, n.path);
        found.rows.push_back({n.source, n.path, std::nullopt});
      }
      return;
    }
    if (n.flag == "upload") return;  // on a server: its hidden file goes once the start reaches it
    beside(n.path);
    if (n.flag == "download") {
      if (auto there = folders_.info(n.path); there && !there->is_dir) ++found.came;
      return;
    }
    if (held_.has_whole(n.path)) return;
    auto there = folders_.info(n.path);
    if (!there) return;
    auto source = folders_.info(n.source);
    if (n.flag == "replace") {
      // What took an existing item's place: a move's item comes back, a
      // copy's stays with what it replaced.
      if (move_ && !source) add_pair(n.source, n.path);
      if ((move_ && !source) || (!move_ && source && is_copy_of(*there, *source))) found.replaced.push_back(n.path);
      return;
    }
    if (move_ && !source) {
      add_pair(n.source, n.path);
    } else if (source && there->is_dir && !there->is_link && source->is_dir && !source->is_link) {
      tree(n.source, n.path);
    } else if (source && is_copy_of(*there, *source)) {
      if (move_)
        add_copy(n.source, n.path);
      else
        add_pair(n.source, n.path);
    }
  }

  // Items gone from their places that are in the Recycle Bin since the job started.
  void take_recycled(const std::vector<UndoIntent>& named) {
    std::vector<const UndoIntent*> gone;
    for (const auto& n : named)
      if (n.flag == "recycle" && !held_.has_whole(n.path) && folders_.absent(n.path)) gone.push_back(&n);
    if (gone.empty()) return;
    auto trash = sys::list_trash();
    if (!trash) return;
    std::unordered_map<std::string, size_t> there;  // path key: entries deleted since the job started
    for (const auto& e : *trash)
      if (e.deleted_ms == 0 || e.deleted_ms + kClockSlackMs >= opened_at_) ++there[core::path_key(e.former_path)];
    for (const UndoIntent* n : gone) {
      auto it = there.find(core::path_key(n->path));
      if (it == there.end() || it->second == 0) continue;
      --it->second;
      held_.whole(n->path);
      found.recycled.push_back({n->path, opened_at_});
      found.rows.push_back({n->path, std::nullopt, std::nullopt});
      ++found.finished;
    }
  }

  // A rename done: the item is under its new name; one set aside under a
  // temporary name beside its old one comes back too.
  void take_rename(const UndoIntent& n) {
    if (n.flag == "folder") {
      take_folder(n);
      return;
    }
    if (n.flag != "rename" || held_.has_whole(n.path)) return;
    const bool known = n.device || n.inode;
    auto same = [&](const sys::FileInfo& info) { return info.device == n.device && info.inode == n.inode; };
    if (auto there = folders_.info(n.path);
        there && (known ? same(*there) : !folders_.exists(n.source))) {
      held_.whole(n.path);
      found.pairs.emplace_back(n.source, n.path);
      found.rows.push_back({n.source, n.path, std::nullopt});
      ++found.finished;
      return;
    }
    if (!known) return;
    auto parent = core::parent_path(n.source);
    if (!parent) return;
    const std::string prefix = core::path_leaf_name(n.source) + ".ks-rename-";
    for (const auto& name : names_in(*parent)) {
      if (!name.starts_with(prefix)) continue;
      const std::string temp = core::join_path(*parent, name);
      if (auto info = folders_.info(temp); info && same(*info)) {
        held_.whole(temp);
        found.pairs.emplace_back(n.source, temp);
        return;
      }
    }
  }

  void take_folder(const UndoIntent& n) {
    if (held_.has_folder(n.path) || !real_folder(n.path)) return;
    held_.folder(n.path);
    found.dirs.push_back(n.path);
    found.rows.push_back({n.path, std::nullopt, std::nullopt});
    ++found.finished;
  }

  void take_link(const UndoIntent& n) {
    if (held_.has_whole(n.path)) return;
    auto there = folders_.info(n.path);
    if (!there) return;
    bool made = there->is_link;
    if (n.flag == "hard") {
      auto source = folders_.info(n.source);
      made = !there->is_link && !there->is_dir && source && source->device == there->device &&
             source->inode == there->inode;
    }
    if (!made) return;
    held_.whole(n.path);
    found.links.push_back(n.path);
    found.rows.push_back({n.source, n.path, std::nullopt});
    ++found.finished;
  }

  // An extraction's top item, with everything in it that is what the
  // archive holds (its partial files go): an item that came or changed
  // since stays out of what it made, so that its undo leaves it and names it.
  void take_extracted(const UndoIntent& n) {
    beside(n.path);
    if (held_.has_whole(n.path)) return;
    auto tree = made_tree(n.path);
    if (tree.empty()) return;
    std::optional<ArchiveShape> shape;
    if (auto entries = vfs::list_archive(n.source)) shape.emplace(*entries);
    if (shape && !tree.front().folder && !shape->holds_file(tree.front())) return;
    held_.whole(n.path);
    found.paths.push_back(n.path);
    found.rows.push_back({n.source, n.path, std::nullopt});
    const size_t below = n.path.size() + 1;
    for (size_t k = 0; k < tree.size(); ++k) {
      MadeItem& m = tree[k];
      if (k > 0 && shape && (m.path.size() <= below || !shape->holds(m.path.substr(below), m))) continue;
      if (!m.folder) ++found.finished;
      found.made.push_back(std::move(m));
    }
  }

  // A new archive or picture: its temporary file goes; the item is the job's
  // when its final name came since the job started.
  void take_published(const UndoIntent& n) {
    // The hidden file it was written under, with an encoder's own partial file of that beside it.
    if (!n.source.empty()) beside(n.source);
    if (auto folder = core::parent_path(n.source);
        folder && partial_leaf_of(core::path_leaf_name(n.source)) &&
        folders_.remove(*folder, core::path_leaf_name(n.source))) {
      ++found.partials_removed;
      return;
    }
    if (n.path.empty() || held_.has_whole(n.path)) return;
    auto there = folders_.info(n.path);
    if (!there || there->is_dir || !made_since(*there, opened_at_)) return;
    // What it was as the job gave it its name, where the job recorded that.
    std::optional<MadeItem> item;
    if (!recorded_.contains(core::path_key(n.path)) && !(item = made_item(n.path))) return;
    held_.whole(n.path);
    found.paths.push_back(n.path);
    if (item) found.made.push_back(std::move(*item));
    found.rows.push_back({n.path, std::nullopt, std::nullopt});
    ++found.finished;
  }

  // The partial files beside the named items, each folder listed once.
  void remove_partials() {
    for (auto& [folder, leaves] : partial_places_) {
      auto entries = folders_.list(folder);
      if (!entries) continue;
      for (const auto& e : *entries) {
        if (e.kind == sys::EntryKind::Folder) continue;
        // A partial file of a named item, or of a named item's partial file.
        bool ours = false;
        for (auto part = partial_leaf_once(e.name); part && !ours; part = partial_leaf_once(*part))
          for (const auto& leaf : leaves) ours = ours || partial_for(*part, leaf);
        if (ours && folders_.remove(folder, e.name)) ++found.partials_removed;
      }
    }
  }

  // Whether the write-ahead name is of an item in the folder left alone:
  // it is passed over, and that is told.
  bool passed_over(const UndoIntent& n) {
    auto in_left = [&](const std::string& path) {
      return !path.empty() && ((left_ && core::is_same_or_inside(path, *left_)) || folders_.in_named_left(path));
    };
    if (!in_left(n.path) && !in_left(n.source)) return false;
    found.dest_left = true;
    return true;
  }

  // The states whose item changed since they were read: what the job
  // changed. Those in a folder that isn't the one named are left alone.
  void take_attribute_states(std::vector<AttrState> states) {
    for (auto& st : states) {
      if (folders_.in_named_left(st.path)) {
        found.dest_left = true;
        continue;
      }
      // A record that names no folder (an older version's) is read by its paths.
      std::optional<AttrState> now;
      if (!folders_.names_folders())
        now = capture_attr_state(st.path);
      else if (auto info = folders_.info(st.path))
        now = attr_state_of(st.path, *info);
      if (!now || (now->attrs == st.attrs && now->created == st.created && now->modified == st.modified)) continue;
      found.rows.push_back({st.path, std::nullopt, std::nullopt});
      found.before.push_back(std::move(st));
      ++found.finished;
    }
  }

  // What the items at the pairs' second paths are now (those that read).
  std::vector<MadeItem> made_items(const std::vector<PathPair>& pairs) {
    std::vector<MadeItem> out;
    out.reserve(pairs.size());
    for (const auto& [from, to] : pairs)
      if (auto m = made_item(to)) out.push_back(std::move(*m));
    return out;
  }

  // Whether the record's folder, or a folder it names with who it was, was
  // moved or replaced while it was read, or isn't that folder.
  bool folder_moved() { return folders_.moved() || folders_.named_moved(); }

  FoundMade found;

 private:
  RecordFolders folders_;
  std::optional<std::string> left_;  // the folder the job worked in, when it isn't the one it started in
  bool move_;
  int64_t opened_at_;
  Held held_;
  std::unordered_set<std::string> recorded_;  // path keys of the made items the record holds
  size_t budget_ = kTreeBudget;
  std::unordered_map<std::string, std::vector<std::string>> partial_places_;  // folder: leaves named there
  std::unordered_map<std::string, std::vector<std::string>> listed_;          // folder: its names

  const std::vector<std::string>& names_in(const std::string& folder) {
    auto [it, added] = listed_.try_emplace(core::path_key(folder));
    if (added)
      if (auto entries = folders_.list(folder))
        for (auto& e : *entries) it->second.push_back(std::move(e.name));
    return it->second;
  }

  bool real_folder(const std::string& path) {
    auto there = folders_.info(path);
    return there && there->is_dir && !there->is_link;
  }
  std::optional<MadeItem> made_item(const std::string& path) {
    auto there = folders_.info(path);
    return there ? std::optional(made_item_of(path, *there)) : std::nullopt;
  }

  // The item at `top` and, for a real folder, every item inside it, the top
  // first, as read_made_tree reads them, each through the folders held; the
  // hidden partial files in the tree are removed instead.
  std::vector<MadeItem> made_tree(const std::string& top) {
    std::vector<MadeItem> out;
    auto first = made_item(top);
    if (!first) return out;
    out.push_back(std::move(*first));
    if (!out.front().folder || budget_ == 0) return out;
    --budget_;
    bool within = true;
    std::vector<std::string> stack{top};
    while (!stack.empty()) {
      const std::string folder = std::move(stack.back());
      stack.pop_back();
      auto entries = folders_.list(folder);
      if (!entries) {
        out.resize(1);
        return out;
      }
      for (const auto& e : *entries) {
        if (e.kind != sys::EntryKind::Folder && partial_leaf_of(e.name)) {
          if (folders_.remove(folder, e.name)) ++found.partials_removed;
          continue;
        }
        // Past the budget the folders already found are still looked through for partial files.
        if (!within || budget_ == 0) {
          within = false;
          continue;
        }
        std::string path = core::join_path(folder, e.name);
        auto m = made_item(path);
        if (!m) continue;  // gone meanwhile
        --budget_;
        if (m->folder) {
          m->inside = true;
          stack.push_back(std::move(path));
        }
        out.push_back(std::move(*m));
      }
    }
    if (!within) {
      out.resize(1);
      return out;
    }
    out.front().inside = true;
    return out;
  }

  void beside(const std::string& destination) {
    if (auto parent = core::parent_path(destination))
      partial_places_[*parent].push_back(core::path_leaf_name(destination));
  }
  void add_pair(const std::string& source, const std::string& destination) {
    held_.whole(destination);
    found.pairs.emplace_back(source, destination);
    found.rows.push_back({source, destination, std::nullopt});
    ++found.finished;
  }
  void add_copy(const std::string& source, const std::string& destination) {
    held_.whole(destination);
    found.copies.emplace_back(source, destination);
    found.rows.push_back({source, destination, i18n::translate("", "copied; the original stayed")});
    ++found.finished;
  }

  // A folder the job made: what inside it is the copy of (or, for a move,
  // moved from) the source's items; its own partial files go.
  void tree(const std::string& source, const std::string& destination) {
    std::vector<PathPair> stack{{source, destination}};
    while (!stack.empty()) {
      auto [s, d] = std::move(stack.back());
      stack.pop_back();
      if (!held_.has_folder(d)) {
        held_.folder(d);
        found.dirs.push_back(d);
      }
      auto entries = folders_.list(d);
      if (!entries) continue;
      for (const auto& e : *entries) {
        std::string dn = core::join_path(d, e.name), sn = core::join_path(s, e.name);
        if (auto part = partial_leaf_of(e.name); part && e.kind != sys::EntryKind::Folder) {
          if (folders_.exists(core::join_path(s, *part)) && folders_.remove(d, e.name)) ++found.partials_removed;
          continue;
        }
        if (held_.has_whole(dn)) continue;
        auto from = folders_.info(sn);
        if (!from) {
          if (move_) add_pair(sn, dn);
          continue;
        }
        if (e.kind == sys::EntryKind::Folder) {
          if (from->is_dir && !from->is_link) stack.emplace_back(std::move(sn), std::move(dn));
          continue;
        }
        auto there = folders_.info(dn);
        if (!there || !is_copy_of(*there, *from)) continue;
        if (move_)
          add_copy(sn, dn);
        else
          add_pair(sn, dn);
      }
    }
  }
};

void append(nlohmann::json& items, const std::string& key, nlohmann::json values) {
  if (!values.is_array() || values.empty()) return;
  auto& into = items[key];
  if (!into.is_array()) into = nlohmann::json::array();
  for (auto& v : values) into.push_back(std::move(v));
}

// The members what was found adds to a record, each a JSON array text,
// through the records of the kinds they belong to.
std::vector<std::pair<std::string, std::string>> found_members(const FoundMade& f) {
  auto some = [](const auto& values) {
    using V = std::remove_cvref_t<decltype(values)>;
    return values.empty() ? std::optional<V>() : std::optional<V>(values);
  };
  auto out = record_parts(UndoCopy{.pairs = some(f.pairs),
                                   .dirs = some(f.dirs),
                                   .made = some(f.made),
                                   .copies = some(f.copies),
                                   .replaced = some(f.replaced),
                                   .aside = some(f.aside)});
  auto add = [&out](const auto& record, bool any) {
    if (!any) return;
    for (auto& part : record_parts(record)) out.push_back(std::move(part));
  };
  add(UndoRecycle{f.recycled}, !f.recycled.empty());
  add(UndoLinks{f.links}, !f.links.empty());
  add(UndoPaths{.paths = f.paths}, !f.paths.empty());
  add(UndoAttributes{f.before}, !f.before.empty());
  return out;
}

size_t member_size(const nlohmann::json& items, const char* key) {
  if (!items.is_object()) return 0;
  auto it = items.find(key);
  return it != items.end() && it->is_array() ? it->size() : 0;
}

// The items a record already held when its job was cut off: what its job
// wrote as it went.
uint64_t held_finished(std::string_view action, const nlohmann::json& items) {
  if (action == "copy" || action == "move") {
    const UndoCopy held = undo_record<UndoCopy>(items);
    return items_of(held.pairs).size() + items_of(held.copies).size();
  }
  if (action == "sync") {
    const UndoSync held = undo_record<UndoSync>(items);
    return held.pairs.size() + held.recycled.size();
  }
  if (action == "rename") return undo_record<UndoRename>(items).pairs.size();
  return 0;
}

// The hidden files a server transfer's record named for its uploads.
std::vector<std::string> upload_leftovers(const nlohmann::json& items) {
  std::vector<std::string> out;
  for (auto& n : read_named<UndoIntent>(items))
    if (n.flag == "upload" && !n.source.empty()) out.push_back(std::move(n.source));
  return out;
}

// Whether the record holds anything its undo takes back.
bool holds_something(const nlohmann::json& items) {
  for (const char* key : {"pairs", "copies", "aside", "dirs", "recycled", "links", "paths", "before"})
    if (member_size(items, key) > 0) return true;
  return false;
}

std::vector<store::UndoPart> parts_of(int64_t entry, const FoundMade& found) {
  std::vector<store::UndoPart> parts;
  for (auto& [member, text] : found_members(found)) parts.push_back({entry, member, std::move(text)});
  return parts;
}

std::vector<store::FileLogEntry> rows_of(const std::optional<std::string>& job_id, const std::string& action,
                                         const FoundMade& found) {
  std::vector<store::FileLogEntry> rows;
  for (const auto& r : found.rows) rows.push_back({job_id, action, r.path, r.dest, "ok", r.detail});
  return rows;
}

// What a cut-off job without a record of its own finished: its file log's
// items, or for a deletion here what is gone of the items it was given.
uint64_t finished_without_record(const store::Store& store, const std::string& job_id) {
  const int64_t logged = store::store_count_file_log(store, job_id, "ok").value_or(0);
  if (logged > 0) return uint64_t(logged);
  auto job = store::store_job_settings(store, job_id);
  if (!job || !*job) return 0;
  const auto& [kind, settings] = **job;
  if (kind != "delete" && kind != "secure_delete") return 0;
  const auto spec = records::from_json<SpecPaths>(settings);
  if (!spec || spec->remote.value_or(false)) return 0;
  return gone_items(spec->paths).size();
}

}  // namespace

bool cut_off_folder_left(const nlohmann::json& items) {
  if (!items.is_object() || !(items.contains("cut") || items.contains("intents"))) return false;
  if (!holds_something(items) && member_size(items, "intents") == 0) return false;
  return !record_folder_still_there(items);
}

void FoldersAhead::add(std::string_view item, std::vector<UndoIntent>& out) {
  auto folder = core::parent_path(item);
  while (folder) {
    if (!seen_.insert(core::path_key(*folder)).second) return;
    if (auto id = sys::item_identity(*folder)) {
      out.push_back({"", std::move(*folder), std::string(kFolderIdentityFlag), id->device, id->inode});
      return;
    }
    // Not there yet (the job makes it): the folder above that is there.
    auto up = core::parent_path(*folder);
    if (!up || *up == *folder) return;
    folder = std::move(up);
  }
}

std::vector<UndoIntent> FoldersAhead::of(const std::vector<std::string>& items) {
  std::vector<UndoIntent> out;
  for (const auto& item : items) add(item, out);
  return out;
}

void on_cut_off_reading_for_testing(std::function<void()> act) {
  std::lock_guard lock(g_reading_act_mutex);
  g_reading_act = std::move(act);
}

FoundMade find_made(std::string_view action, const nlohmann::json& items, int64_t opened_at) {
  std::vector<UndoIntent> named = read_named<UndoIntent>(items);
  Finder finder(action, items, named, opened_at);
  run_reading_act();
  auto kind = undo_action_from_text(action);
  if (!kind) return {};
  std::erase_if(named, [&](const UndoIntent& n) { return n.flag == kFolderIdentityFlag || finder.passed_over(n); });
  switch (*kind) {
    case UndoAction::Copy:
    case UndoAction::Move:
    case UndoAction::Sync: {
      for (const auto& n : named)
        if (n.flag != "recycle") finder.take_copy(n);
      if (*kind == UndoAction::Sync) finder.take_recycled(named);
      break;
    }
    case UndoAction::Recycle: finder.take_recycled(named); break;
    case UndoAction::Rename:
      for (const auto& n : named) finder.take_rename(n);
      break;
    case UndoAction::CreateFolder:
      for (const auto& n : named) finder.take_folder(n);
      break;
    case UndoAction::Link:
      for (const auto& n : named) finder.take_link(n);
      break;
    case UndoAction::Extract:
      for (const auto& n : named) finder.take_extracted(n);
      break;
    case UndoAction::Zip:
    case UndoAction::Convert:
      for (const auto& n : named) finder.take_published(n);
      break;
    case UndoAction::Attributes:
      finder.take_attribute_states(read_named<AttrState>(items));
      // Past the most states a record keeps, the job's changes can't all come back.
      finder.found.drop = member_size(items, "over") > 0;
      break;
    case UndoAction::Label:
    case UndoAction::Metadata: break;
  }
  finder.remove_partials();
  // What each copy (a move's: each moved item and copy) is, so that its undo
  // takes it only while it still is.
  std::vector<MadeItem> made;
  if (*kind == UndoAction::Copy || *kind == UndoAction::Sync) {
    made = finder.made_items(finder.found.pairs);
  } else if (*kind == UndoAction::Move) {
    made = finder.made_items(finder.found.copies);
    auto moved = finder.made_items(finder.found.pairs);
    made.insert(made.end(), moved.begin(), moved.end());
  }
  if (finder.folder_moved()) finder.found.dest_left = true;
  FoundMade found = std::move(finder.found);
  found.made.insert(found.made.end(), made.begin(), made.end());
  return found;
}

nlohmann::json with_found(std::string_view, const nlohmann::json& items, const FoundMade& found) {
  nlohmann::json out = items.is_object() ? items : nlohmann::json::object();
  out.erase("intents");
  out.erase("over");
  for (auto& [member, text] : found_members(found)) append(out, member, json_value(text));
  if (found.came > 0) append(out, "came", nlohmann::json::array({int64_t(found.came)}));
  return out;
}

std::vector<SettledJob> settle_cut_off_jobs(const store::Store& store, const std::vector<std::string>& job_ids) {
  std::vector<SettledJob> settled;
  std::unordered_set<std::string> with_record;
  if (auto entries = store::store_cut_off_undo_entries(store, job_ids)) {
    for (auto& [entry, cut_at] : *entries) {
      const nlohmann::json& items = entry.items;
      const bool remote = items.is_object() && items.value("remote", false);
      FoundMade found = find_made(entry.action, items, entry.created_at);
      const uint64_t finished = held_finished(entry.action, items) + found.finished;
      // Every record stays (a server transfer's too, which has nothing to take
      // back), so that Ctrl+Z never passes over a job cut off to an older one.
      const bool keep = !found.drop;
      const bool something = holds_something(items) || found.any();
      if (auto rows = rows_of(entry.job_id, entry.action, found); !rows.empty())
        (void)store::store_add_file_log_rows(store, rows);
      // A server transfer's finished files are those its log has.
      uint64_t done = finished;
      if (remote && entry.job_id) done = uint64_t(store::store_count_file_log(store, *entry.job_id, "ok").value_or(0));
      auto parts = parts_of(entry.id, found);
      // Marked as a cut-off job's, so that its undo can tell that it hadn't done anything yet.
      parts.push_back({entry.id, "cut", records::to_json(std::vector<int64_t>{cut_at})});
      // A server transfer's files that came whole stay (it keeps no undo): its undo says how many.
      if (remote) parts.push_back({entry.id, "came", records::to_json(std::vector<int64_t>{int64_t(done)})});
      (void)store::store_settle_undo(store, entry.id, std::move(parts), cut_at, keep, int64_t(finished));
      if (!entry.job_id) continue;
      with_record.insert(*entry.job_id);
      // A record whose folder was moved or replaced since takes nothing back there.
      const bool left = found.dest_left || (something && !record_folder_still_there(items));
      settled.push_back({*entry.job_id, done, found.partials_removed, keep && something && !left, left,
                         remote ? upload_leftovers(items) : std::vector<std::string>{}});
    }
  }
  for (const auto& id : job_ids) {
    if (with_record.contains(id)) continue;
    const uint64_t done = finished_without_record(store, id);
    (void)store::store_count_job_done(store, id, int64_t(done));
    settled.push_back({id, done, 0, false});
  }
  return settled;
}

void settle_ended_record(const store::Store& store, int64_t entry_id) {
  auto pending = store::store_pending_undo_entry(store, entry_id);
  if (!pending || !*pending) return;
  const store::UndoEntry& entry = **pending;
  FoundMade found = find_made(entry.action, entry.items, entry.created_at);
  if (found.drop || (!holds_something(entry.items) && !found.any())) {
    (void)store::store_drop_undo(store, entry_id);
    return;
  }
  if (auto rows = rows_of(entry.job_id, entry.action, found); !rows.empty())
    (void)store::store_add_file_log_rows(store, rows);
  (void)store::store_settle_undo(store, entry_id, parts_of(entry_id, found), entry.created_at, true);
  (void)store::store_close_undo(store, entry_id);
}

}  // namespace orv::jobs
