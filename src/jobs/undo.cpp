#include "jobs/undo.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "core/meta.h"
#include "core/path.h"
#include "core/properties.h"
#include "i18n/translate.h"
#include "jobs/copy.h"
#include "jobs/cut_off.h"
#include "jobs/item_steps.h"
#include "jobs/job_json.h"
#include "jobs/metadata_stream.h"
#include "jobs/remote_items.h"
#include "shell/propstore.h"
#include "store/labels.h"
#include "vfs/links.h"
#include "jobs/kinds.h"
#include "store/jobs.h"
#include "sys/clock.h"
#include "sys/held_tree.h"
#include "sys/systime.h"
#include "sys/trash.h"

namespace orv::jobs {
namespace {

using i18n::fill_placeholders;
using i18n::translate;
using i18n::translate_plural;

// The most items of a new item (from a template) its record names one by one.
constexpr size_t kNewItemBudget = 10000;

constexpr std::array<std::pair<std::string_view, std::string_view>, 13> kUndoNames = {{
    {"copy", ORV_N("Copy")},
    {"move", ORV_N("Move")},
    {"sync", ORV_N("Synchronize")},
    {"rename", ORV_N("Rename")},
    {"link", ORV_N("New link")},
    {"recycle", ORV_N("Delete")},
    {"extract", ORV_N("Extract")},
    {"convert", ORV_N("Picture conversion")},
    {"zip", ORV_N("New zip")},
    {"create_folder", ORV_N("New folder")},
    {"label", ORV_N("Label change")},
    {"metadata", ORV_N("Details change")},
    {"attributes", ORV_N("Attribute change")},
}};

const nlohmann::json* array_member(const nlohmann::json& items, const char* key) {
  if (!items.is_object()) return nullptr;
  auto it = items.find(key);
  return it != items.end() && it->is_array() ? &*it : nullptr;
}

template <class Pred>
size_t count_elements(const nlohmann::json& items, const char* key, Pred readable) {
  const auto* a = array_member(items, key);
  if (!a) return 0;
  size_t n = 0;
  for (const auto& e : *a)
    if (readable(e)) ++n;
  return n;
}

// What undoing one action came to.
struct Undone {
  bool failed = false;
  std::string text;
  std::vector<std::string> folders;
  bool nothing = false;  // nothing was there to take back
  bool refused = false;  // it took nothing back: all it would take back changed since
};

Undone done(std::string text, std::vector<std::string> folders) { return {false, std::move(text), std::move(folders)}; }
Undone failed(std::string text, std::vector<std::string> folders) { return {true, std::move(text), std::move(folders)}; }

void add_parent(std::vector<std::string>& folders, std::string_view path) {
  if (auto p = core::parent_path(path)) folders.push_back(std::move(*p));
}

std::string fill(std::string_view tmpl, std::vector<std::string> args) { return fill_placeholders(tmpl, args); }

// What came since the job of the items its undo would take away or move
// back: a later job replaced some (the record's "changed"), and where the
// job recorded what it made, an item that is no longer that item has
// changed too (an item it made but didn't record counts as changed).
class Since {
 public:
  Since(const std::optional<std::vector<std::string>>& changed, const std::optional<std::vector<MadeItem>>& made) {
    for (const auto& p : items_of(changed)) replaced_.insert(core::path_key(p));
    if (made) {
      made_.emplace();
      // A later record of an item holds over an earlier one (what it was before
      // it took its name, then what it was after).
      for (const auto& m : *made) made_->insert_or_assign(core::path_key(m.path), m);
    }
  }
  template <class Record>
  explicit Since(const Record& r) : Since(r.changed, r.made) {}
  bool changed(const std::string& path) const {
    std::string key = core::path_key(path);
    if (replaced_.contains(key)) return true;
    if (!made_) return false;
    auto it = made_->find(key);
    return it == made_->end() || !still_made(it->second);
  }
  // What the job recorded of the item at the path; none where it recorded nothing of it.
  const MadeItem* made(const std::string& path) const {
    if (!made_) return nullptr;
    auto it = made_->find(core::path_key(path));
    return it == made_->end() ? nullptr : &it->second;
  }
  bool replaced(const std::string& path) const { return replaced_.contains(core::path_key(path)); }

 private:
  std::unordered_set<std::string> replaced_;
  std::optional<std::unordered_map<std::string, MadeItem>> made_;
};

// Whether the item read now (its link not followed) is still the one the
// job recorded, as still_made tells of the item at its path.
bool made_as(const sys::FileInfo& now, const MadeItem& m) {
  return now.device == m.device && now.inode == m.inode && now.is_dir == m.folder &&
         (now.is_dir ? 0 : now.size) == m.size && (now.is_dir ? 0 : now.modified_ms) == m.modified &&
         (!m.changed || (!now.is_dir && now.changed_ns == m.changed));
}

// The items at the paths that are still there: those the same as the job
// left them, and those changed since.
struct Sorted {
  std::vector<std::string> same, changed;
};

Sorted sort_items(const std::vector<std::string>& paths, const Since& since) {
  Sorted out;
  for (const auto& p : paths)
    if (item_exists(p)) (since.changed(p) ? out.changed : out.same).push_back(p);
  return out;
}

// What an undo finds of the items a job made: what goes as it is (with
// everything in it), the made folders that go once empty, the items no
// longer as the job left them, and, inside the job's folders, the items
// that changed or came since (which stay, and so do the folders holding them).
struct MadeNow {
  std::vector<std::string> whole;
  std::vector<std::string> folders;
  std::vector<std::string> changed;
  std::vector<std::string> added;
};

// Sorts one item the job made. A folder whose items the record names one
// by one goes whole only while everything in it is still the job's; else
// its items that still are go one by one, and what changed or came stays.
void sort_made(const std::string& top, const Since& since, MadeNow& out) {
  if (!item_exists(top)) return;
  if (since.changed(top)) {
    out.changed.push_back(top);
    return;
  }
  const MadeItem* m = since.made(top);
  if (!m || !m->folder || !m->inside.value_or(false)) {
    out.whole.push_back(top);
    return;
  }
  std::vector<std::string> mine, mine_folders{top}, added;
  const bool listed = walk_below(top, [&](const std::string& path, const sys::KindEntry&) {
    const MadeItem* c = since.made(path);
    if (!c || since.replaced(path) || !still_made(*c)) {
      added.push_back(path);
      return false;
    }
    if (c->folder && c->inside.value_or(false)) {
      mine_folders.push_back(path);
      return true;
    }
    mine.push_back(path);
    return false;
  });
  if (!listed) {
    // What can't be read is left as it is.
    out.changed.push_back(top);
    return;
  }
  if (added.empty()) {
    out.whole.push_back(top);
    return;
  }
  out.whole.insert(out.whole.end(), mine.begin(), mine.end());
  out.folders.insert(out.folders.end(), mine_folders.begin(), mine_folders.end());
  out.added.insert(out.added.end(), added.begin(), added.end());
}

// Why an item isn't taken back: a folder on its way was moved or replaced
// (by a link) while the undo ran.
std::string folder_replaced_deleting_text() {
  return translate("", "A folder on its way was moved or replaced meanwhile, so nothing is deleted there");
}

// Sends the items to the Recycle Bin in turn, each by its name in its folder
// held from here on (none through a link put in one's place meanwhile), and
// those in no held folder together by their paths; `gone` takes each that
// went. Stops at the first failure, with its text.
StepResult recycle_each(JobContext& ctx, const std::vector<std::string>& items, std::vector<std::string>& gone) {
  sys::HeldTrees held([&] {
    std::vector<std::string> parents;
    for (const auto& p : items)
      if (auto parent = core::parent_path(p)) parents.push_back(std::move(*parent));
    return parents;
  }());
  std::vector<std::string> by_path;
  for (const auto& p : items) {
    const std::optional<std::string> parent = core::parent_path(p);
    auto in = parent ? held.enter(*parent, /*make=*/false) : std::nullopt;
    if (!in) {
      by_path.push_back(p);
      continue;
    }
    if (!*in)
      return std::unexpected(p + ": " + (in->error().code == sys::ERROR_DIRECTORY ? folder_replaced_deleting_text()
                                                                                  : sys::io_error_text(in->error())));
    if (auto went = sys::move_to_trash_in(***in, core::path_leaf_name(p), p, sys::now_ms()); !went)
      return std::unexpected(went.error().message());
    gone.push_back(p);
  }
  if (by_path.empty()) return {};
  auto r = shell::recycle_items(ctx.owner_window, by_path);
  for (const auto& p : by_path)
    if (r || !item_exists(p)) gone.push_back(p);
  if (!r) return std::unexpected(r.error().message());
  return {};
}

// recycle_each with what went before a failure told in its text ("Removed
// 2 items; ...").
StepResult recycle_from_held(JobContext& ctx, const std::vector<std::string>& items, std::vector<std::string>& gone) {
  auto r = recycle_each(ctx, items, gone);
  if (r || gone.empty()) return r;
  return std::unexpected(fill(translate("", "Removed {0}"), {items_text(gone.size())}) + "; " + r.error());
}

// The folders that hold `folders`, held from here on: a job's made folders
// removed through them never go through a link put in one's place meanwhile.
sys::HeldTrees held_parents(const std::vector<std::string>& folders) {
  std::vector<std::string> parents;
  for (const auto& f : folders)
    if (auto parent = core::parent_path(f)) parents.push_back(std::move(*parent));
  return sys::HeldTrees(std::move(parents));
}

// Takes back what sort_made found: the items recycled one by one, then the
// made folders (and the record's own, `dirs`) removed where empty; the
// items left in the folders that stay are added to `added`. The count of
// items taken back, or the shell's failure.
sys::Expected<size_t, std::string> take_back(JobContext& ctx, MadeNow& now, const std::vector<std::string>& dirs) {
  std::vector<std::string> folders = now.folders;
  folders.insert(folders.end(), dirs.begin(), dirs.end());
  // The folders that hold the made folders are held from the start.
  sys::HeldTrees made_in = held_parents(folders);
  if (!now.whole.empty()) {
    std::vector<std::string> gone;
    auto recycled = recycle_from_held(ctx, now.whole, gone);
    (void)store::store_follow_item_fates(ctx.store, {.moved = {}, .gone = gone});
    if (!recycled) return std::unexpected(std::move(recycled.error()));
  }
  const size_t stayed = remove_created_folders(folders, &made_in);
  // A folder of the job's that stays holds what came since.
  if (stayed > 0) {
    std::unordered_set<std::string> known;
    for (const auto& f : folders) known.insert(core::path_key(f));
    for (const auto& a : now.added) known.insert(core::path_key(a));
    for (const auto& f : dirs) {
      if (!is_real_folder(f)) continue;
      if (auto entries = sys::list_folder_kinds(f))
        for (const auto& e : *entries)
          if (std::string p = core::join_path(f, e.name); known.insert(core::path_key(p)).second)
            now.added.push_back(std::move(p));
    }
  }
  const auto removed = std::count_if(now.folders.begin(), now.folders.end(), [](const std::string& f) { return !item_exists(f); });
  return now.whole.size() + size_t(removed);
}

// The end of an undo that took back `taken` items and left those changed
// since as they are: `text` tells what was taken back.
Undone with_changed(std::string text, size_t taken, const std::vector<std::string>& changed,
                    std::vector<std::string> folders) {
  if (changed.empty()) return done(std::move(text), std::move(folders));
  const std::string first = core::path_leaf_name(changed.front());
  std::string told;
  if (taken > 0)
    told = fill(translate("", "{0}; left {1} that changed since ({2})"), {text, items_text(changed.size()), first});
  else if (changed.size() == 1)
    told = fill(translate("", "It was changed since; left as it is ({0})"), {first});
  else
    told = fill(translate("", "Left {0} that changed since ({1})"), {items_text(changed.size()), first});
  Undone r = failed(std::move(told), std::move(folders));
  r.refused = taken == 0;
  return r;
}

// The same with the items inside the job's folders that changed or came
// since named ("Removed 40 items; left 2 changed or added since: in1.txt,
// mine.txt").
Undone with_left(Undone r, const std::vector<std::string>& added) {
  if (added.empty()) return r;
  std::vector<std::string> sorted = added;
  std::sort(sorted.begin(), sorted.end());
  std::vector<std::string> names;
  for (const auto& a : sorted) names.push_back(core::path_leaf_name(a));
  r.text = fill(translate("", "{0}; left {1} changed or added since: {2}"),
                {std::move(r.text), std::to_string(added.size()), first_names(names, names.size())});
  r.failed = true;
  return r;
}

std::vector<std::string> second_paths(const std::vector<PathPair>& pairs) {
  std::vector<std::string> out;
  for (const auto& [from, to] : pairs) out.push_back(to);
  return out;
}

// What the undo can't bring back: the items the job replaced ("; the 3 items
// it replaced can't come back (a.txt, b.txt, c.txt)").
std::string with_replaced(std::string text, const std::vector<std::string>& replaced) {
  if (replaced.empty()) return text;
  std::vector<std::string> names;
  for (const auto& r : replaced) names.push_back(core::path_leaf_name(r));
  const auto n = static_cast<int64_t>(replaced.size());
  return fill_placeholders(translate_plural("", "{0}; the {n} item it replaced can't come back ({1})",
                                            "{0}; the {n} items it replaced can't come back ({1})", n),
                           {std::move(text), first_names(names, names.size())}, n);
}

// The existing items the job renamed out of its way get their names back,
// last first, where the name is free again; the text tells those that can't.
// Each is looked at and renamed by name in its folder held from here on:
// none is renamed through a link put in that folder's place meanwhile.
std::optional<std::string> put_aside_back(JobContext& ctx, const std::vector<PathPair>& aside,
                                          std::vector<std::string>& folders) {
  sys::HeldTrees held([&] {
    std::vector<std::string> parents;
    for (const auto& [former, now] : aside)
      if (auto parent = core::parent_path(former)) parents.push_back(std::move(*parent));
    return parents;
  }());
  std::vector<std::string> stayed;
  std::optional<std::string> unreached;  // the first left in a folder moved or replaced meanwhile
  store::ItemFates back;
  for (auto it = aside.rbegin(); it != aside.rend(); ++it) {
    const auto& [former, now] = *it;
    const std::optional<std::string> parent = core::parent_path(former);
    auto in = parent && parent == core::parent_path(now) ? held.enter(*parent, /*make=*/false) : std::nullopt;
    if (in && !*in) {
      add_parent(folders, former);
      if (!unreached)
        unreached = now + ": " + (in->error().code == sys::ERROR_DIRECTORY ? folder_replaced_text()
                                                                          : sys::io_error_text(in->error()));
      continue;
    }
    auto there = [&](const std::string& p) {
      if (!in) return item_exists(p);
      const std::string name = core::path_leaf_name(p);
      return sys::item_kind_in({***in, name, p}).has_value();
    };
    if (!there(now)) continue;
    add_parent(folders, former);
    if (there(former)) {
      stayed.push_back(core::path_leaf_name(now));
    } else if (auto moved = rename_beside_held(held, now, former); !moved) {
      if (moved.error() == folder_replaced_text()) {
        if (!unreached) unreached = now + ": " + moved.error();
      } else {
        stayed.push_back(core::path_leaf_name(now));
      }
    } else {
      back.moved.emplace_back(now, former);
    }
  }
  (void)store::store_follow_item_fates(ctx.store, back);
  std::optional<std::string> text;
  if (!stayed.empty())
    text = fill(translate("", "{0} keeps its new name: its former name is taken"), {first_names(stayed, stayed.size())});
  if (unreached) text = text ? *text + "; " + *unreached : *unreached;
  return text;
}

// The undo's text with what it left: the replaced items, and items set aside
// that couldn't get their names back (which fails it).
Undone finished(Undone r, const std::vector<std::string>& replaced, const std::optional<std::string>& aside_left) {
  r.text = with_replaced(std::move(r.text), replaced);
  if (aside_left) {
    r.text += "; " + *aside_left;
    r.failed = true;
  }
  return r;
}

// The record of a job cut off before it made anything.
bool holds_nothing(const UndoCopy& r) {
  return items_of(r.pairs).empty() && items_of(r.copies).empty() && items_of(r.dirs).empty() &&
         items_of(r.aside).empty();
}

Undone nothing_made() {
  Undone r = done(translate("", "Nothing to take back: the job hadn't made anything yet"), {});
  r.nothing = true;
  return r;
}

// The record of a cut-off job (the next start marks it "cut") that holds
// nothing to take back.
bool cut_off_empty(const nlohmann::json& items) {
  if (!array_member(items, "cut")) return false;
  for (const char* key : {"pairs", "copies", "dirs", "aside", "recycled", "links", "paths", "before", "files"})
    if (const auto* a = array_member(items, key); a && !a->empty()) return false;
  return true;
}

// The record of a server transfer cut off (it keeps no undo): nothing goes,
// and the files that came whole stay where they came, counted.
std::optional<Undone> server_transfer_undone(const nlohmann::json& items) {
  if (!items.is_object() || !items.value("remote", false)) return std::nullopt;
  int64_t came = 0;
  if (const auto* a = array_member(items, "came"))
    for (const auto& n : *a)
      if (n.is_number_integer()) came = std::max(came, n.get<int64_t>());
  if (came <= 0) return nothing_made();
  const std::string folder = core::path_leaf_name(undo_record<UndoOpened>(items).dest.value_or(""));
  Undone r = done(fill_placeholders(translate_plural("",
                                                     "Nothing to take back: a transfer with a server keeps no undo; "
                                                     "the {n} file that came stays in {0}",
                                                     "Nothing to take back: a transfer with a server keeps no undo; "
                                                     "the {n} files that came stay in {0}",
                                                     came),
                                    {folder}, came),
                  {});
  r.nothing = true;
  return r;
}

Undone undo_copy(JobContext& ctx, const UndoCopy& items) {
  if (holds_nothing(items)) return nothing_made();
  // Only what is still the copy goes: an item put in a copy's place since
  // (a replacing move, the user's own file) stays, and so does what changed
  // or came since inside a copied folder.
  const Since since(items);
  MadeNow now;
  for (const auto& c : second_paths(items_of(items.pairs))) sort_made(c, since, now);
  std::vector<std::string> folders;
  for (const auto& c : now.whole) add_parent(folders, c);
  for (const auto& c : now.changed) add_parent(folders, c);
  for (const auto& c : now.folders) add_parent(folders, c);
  // The folders it made whose items it recorded one by one go once empty.
  const std::vector<std::string>& made = items_of(items.dirs);
  for (const auto& m : made) add_parent(folders, m);
  if (now.whole.empty() && now.changed.empty() && now.folders.empty()) {
    (void)take_back(ctx, now, made);
    auto aside_left = put_aside_back(ctx, items_of(items.aside), folders);
    Undone gone = with_left(done(translate("", "The copies were already gone"), folders), now.added);
    gone.nothing = now.added.empty();
    return finished(std::move(gone), items_of(items.replaced), aside_left);
  }
  auto taken = take_back(ctx, now, made);
  if (!taken) return failed(taken.error(), folders);
  auto aside_left = put_aside_back(ctx, items_of(items.aside), folders);
  return finished(with_left(with_changed(undid_copy_text(*taken), *taken, now.changed, std::move(folders)), now.added),
                  items_of(items.replaced), aside_left);
}

// Why a moved item stays where it is: "a.txt (its former place is taken)".
std::string left_with_reason(const std::string& path, std::string_view reason) {
  return fill(translate("", "{0} ({1})"), {core::path_leaf_name(path), std::string(reason)});
}

Undone undo_move(JobContext& ctx, const UndoCopy& items) {
  if (holds_nothing(items)) return nothing_made();
  std::vector<std::string> folders, changed;
  std::vector<std::string> left;  // items left where they are, each with its reason
  size_t moved = 0;
  // Only what is still the moved item goes back (where the record says what
  // it was); the copies whose sources stayed go while they are still the copies.
  const Since since(items);
  // The folders that hold the folders it made are held from the start.
  const std::vector<std::string>& made_dirs = items_of(items.dirs);
  sys::HeldTrees made_in = held_parents(made_dirs);
  auto [copies, changed_copies] = sort_items(second_paths(items_of(items.copies)), since);
  for (const auto& c : copies) add_parent(folders, c);
  if (!copies.empty()) {
    std::vector<std::string> gone;
    auto r = recycle_from_held(ctx, copies, gone);
    (void)store::store_follow_item_fates(ctx.store, {.moved = {}, .gone = gone});
    if (!r)
      return failed(r.error(), folders);
  }
  changed = std::move(changed_copies);
  for (const auto& p : changed) left.push_back(left_with_reason(p, translate("", "changed since")));
  // The folders the items go back to are held from here on: none goes back
  // through a link put in one's place meanwhile.
  sys::HeldTrees back_into([&] {
    std::vector<std::string> parents;
    for (const auto& [former, now] : items_of(items.pairs))
      if (auto parent = core::parent_path(former)) parents.push_back(std::move(*parent));
    return parents;
  }());
  // So are the folders they are taken from: each item is looked at and
  // taken by its name there, never from a folder put in one's place.
  sys::HeldTrees take_from([&] {
    std::vector<std::string> parents;
    for (const auto& [former, now] : items_of(items.pairs))
      if (auto parent = core::parent_path(now); parent && (parents.empty() || parents.back() != *parent))
        parents.push_back(std::move(*parent));
    return parents;
  }());
  for (const auto& [former, now] : items_of(items.pairs)) {
    add_parent(folders, now);
    const std::optional<std::string> parent = core::parent_path(now);
    auto from = parent ? take_from.enter(*parent, /*make=*/false) : std::nullopt;
    if (from && !*from && from->error().code == sys::ERROR_DIRECTORY)
      return failed(now + ": " + folder_replaced_text(), folders);
    const std::string name = core::path_leaf_name(now);
    const sys::OpenFolder* held_from = from && *from ? **from : nullptr;
    // What is at the item's place now, read where it is taken from.
    const std::optional<sys::FileInfo> there = [&]() -> std::optional<sys::FileInfo> {
      if (from && !*from) return std::nullopt;
      auto info = held_from ? sys::file_info_in({*held_from, name, now}) : sys::file_info(now, false);
      return info ? std::optional<sys::FileInfo>(*info) : std::nullopt;
    }();
    if (!there) {
      left.push_back(left_with_reason(now, translate("", "no longer there")));
      continue;
    }
    // An item that a later job or someone else put in the moved item's place stays.
    const MadeItem* m = since.made(now);
    if (since.replaced(now) || (m && !made_as(*there, *m))) {
      changed.push_back(now);
      left.push_back(left_with_reason(now, translate("", "changed since")));
      continue;
    }
    add_parent(folders, former);
    if (item_exists(former)) {
      left.push_back(left_with_reason(now, translate("", "its former place is taken")));
      continue;
    }
    if (auto r = copy_back(now, former, *ctx.control, &back_into, held_from); !r) return failed(r.error(), folders);
    (void)store::store_follow_item_fates(ctx.store, {.moved = {{now, former}}, .gone = {}});
    ++moved;
  }
  // The folders it made whose items it recorded one by one go once empty.
  (void)remove_created_folders(made_dirs, &made_in);
  auto aside_left = put_aside_back(ctx, items_of(items.aside), folders);
  std::string text;
  if (copies.empty())
    text = fill(translate("", "Moved {0} back"), {items_text(moved)});
  else if (moved == 0)
    text = fill(translate("", "Removed the copies of {0} whose originals stayed"), {items_text(copies.size())});
  else
    text = fill(translate("", "Moved {0} back and removed the copies of {1} whose originals stayed"),
                {items_text(moved), items_text(copies.size())});
  // Only items changed since: told as before; any other left item names every one with its reason.
  if (left.size() == changed.size())
    return finished(with_changed(std::move(text), moved + copies.size(), changed, std::move(folders)),
                    items_of(items.replaced), aside_left);
  Undone r = failed(fill(translate("", "{0}; left {1}: {2}"), {std::move(text), items_text(left.size()),
                                                             first_names(left, left.size())}),
                    std::move(folders));
  r.nothing = moved + copies.size() == 0;
  return finished(std::move(r), items_of(items.replaced), aside_left);
}

Undone undo_recycle(JobContext& ctx, const nlohmann::json& items) {
  auto recycled = undo_recycled_items(items);
  std::vector<std::string> folders;
  for (const auto& r : recycled) add_parent(folders, r.former_path);
  auto restored = shell::restore_recycled_items(ctx.owner_window, recycled);
  if (!restored) return failed(restored.error().message(), folders);
  if (restored->size() == recycled.size())
    return done(fill(translate("", "Restored {0}"), {items_text(restored->size())}), folders);
  return failed(fill(translate("", "Restored {0} of {1}; the rest are no longer in the Recycle Bin"),
                     {std::to_string(restored->size()), std::to_string(recycled.size())}),
                folders);
}

Undone undo_rename(JobContext& ctx, const nlohmann::json& items) {
  auto [pairs, dirs] = undo_record<UndoRename>(items);
  // The folders that hold the folders it made are held from the start.
  sys::HeldTrees made_in = held_parents(dirs);
  std::vector<std::string> folders;
  std::vector<PathPair> back;
  for (auto it = pairs.rbegin(); it != pairs.rend(); ++it) {
    add_parent(folders, it->first);
    add_parent(folders, it->second);
    back.emplace_back(it->second, it->first);
  }
  auto result = rename_items(back);
  (void)store::store_follow_item_fates(ctx.store, {.moved = result.done, .gone = {}});
  (void)remove_created_folders(dirs, &made_in);
  if (!result.failed.empty()) {
    const auto& [path, reason] = result.failed.front();
    return failed(fill(translate("", "Renamed {0} back; {1} couldn't be ({2}: {3})"),
                       {items_text(result.done.size()), std::to_string(result.failed.size()),
                        core::path_leaf_name(path), reason}),
                  folders);
  }
  return done(fill(translate("", "Undid rename of {0}"), {items_text(result.done.size())}), folders);
}

// Removes the link `name` of an open folder (a symbolic link, or another
// name of a file), by its name there; anything else at the name stays.
bool remove_link_in(const sys::ItemIn& item) {
  auto info = sys::file_info_in(item);
  if (!info || !(info->is_link || (!info->is_dir && info->links > 1))) return false;
  return sys::delete_file_at(item).has_value();
}

Undone undo_link(const nlohmann::json& items) {
  auto links = undo_record<UndoLinks>(items).links;
  // The links' folders are held from the start: none is removed through a
  // link put in one's place meanwhile.
  sys::HeldTrees made_in = held_parents(links);
  std::vector<std::string> folders;
  size_t removed = 0;
  for (const auto& l : links) {
    add_parent(folders, l);
    // Only what is still a link goes; an item that took a link's place stays.
    const std::optional<std::string> parent = core::parent_path(l);
    auto in = parent ? made_in.enter(*parent, /*make=*/false) : std::nullopt;
    if (!in) {
      if (vfs::remove_link_itself(l)) ++removed;
    } else if (*in) {
      const std::string name = core::path_leaf_name(l);
      if (remove_link_in(sys::ItemIn{***in, name, l})) ++removed;
    }
  }
  if (removed < links.size())
    return failed(fill(translate("", "Removed {0} of {1} new links; the rest are gone or in use"),
                       {std::to_string(removed), std::to_string(links.size())}),
                  folders);
  if (removed == 1) return done(translate("", "Removed the new link"), folders);
  return done(fill(translate("", "Removed {0} new links"), {std::to_string(removed)}), folders);
}

Undone undo_create_folder(const nlohmann::json& items) {
  auto dirs = undo_record<UndoDirs>(items).dirs;
  std::vector<std::string> folders;
  for (const auto& d : dirs) add_parent(folders, d);
  sys::HeldTrees made_in = held_parents(dirs);
  size_t stayed = remove_created_folders(dirs, &made_in);
  if (stayed > 0) {
    const auto n = static_cast<int64_t>(stayed);
    return failed(fill_placeholders(translate_plural("", "{n} of the new folders has something in it now, so it stays",
                                                     "{n} of the new folders have something in them now, so they stay",
                                                     n),
                                    {}, n),
                  folders);
  }
  if (dirs.size() == 1) return done(translate("", "Removed the new folder"), folders);
  return done(fill(translate("", "Removed {0} new folders"), {std::to_string(dirs.size())}), folders);
}

Undone undo_attributes(const nlohmann::json& items) {
  // The bits an undo puts back: read-only, hidden, system, archive,
  // compressed, not content indexed, encrypted.
  constexpr uint32_t kBack = 0x6827;
  auto states = undo_record<UndoAttributes>(items).before;
  // The items' folders are held from the start: nothing is changed through
  // a link put in one's place meanwhile.
  sys::HeldTrees held = held_parents([&] {
    std::vector<std::string> paths;
    for (const auto& st : states) paths.push_back(st.path);
    return paths;
  }());
  std::vector<std::string> folders;
  size_t failures = 0;
  for (const auto& st : states) {
    add_parent(folders, st.path);
    AttrChange change{st.attrs & kBack, (st.attrs & kBack) ^ kBack, std::nullopt, std::nullopt, false};
    if (st.created > 0) change.created = st.created;
    if (st.modified > 0) change.modified = st.modified;
    const std::optional<std::string> parent = core::parent_path(st.path);
    auto in = parent ? held.enter(*parent, /*make=*/false) : std::nullopt;
    if (!in) {
      if (!set_item_attributes(st.path, change)) ++failures;
      continue;
    }
    if (!*in) {
      ++failures;
      continue;
    }
    const std::string name = core::path_leaf_name(st.path);
    const sys::ItemIn item{***in, name, st.path};
    auto known = sys::file_info_in(item);
    if (!known || !set_item_attributes_in(item, change, *known)) ++failures;
  }
  if (failures > 0)
    return failed(fill(translate("", "{0} items couldn't be put back"), {std::to_string(failures)}), folders);
  return done(fill(translate("", "Put back the attributes of {0}"), {items_text(states.size())}), folders);
}

Undone undo_sync(JobContext& ctx, const UndoSync& items) {
  auto [copies, changed] = sort_items(second_paths(items.pairs), Since(items));
  const std::vector<shell::RecycledItem>& recycled = items.recycled;
  std::vector<std::string> folders;
  for (const auto& c : copies) add_parent(folders, c);
  for (const auto& c : changed) add_parent(folders, c);
  for (const auto& r : recycled) add_parent(folders, r.former_path);
  // A copy that took a deleted item's place goes to the bin under the same
  // former path: the entries it makes there are not the ones to restore.
  std::vector<std::string> before;
  const bool same_places = std::any_of(recycled.begin(), recycled.end(), [&](const shell::RecycledItem& r) {
    return std::any_of(copies.begin(), copies.end(),
                       [&](const std::string& c) { return core::path_key(c) == core::path_key(r.former_path); });
  });
  if (same_places)
    if (auto listed = sys::list_trash())
      for (const auto& e : *listed) before.push_back(e.item_path);
  if (!copies.empty()) {
    std::vector<std::string> gone;
    if (auto r = recycle_from_held(ctx, copies, gone); !r)
      return failed(r.error(), folders);
  }
  std::vector<std::string> made_now;
  if (same_places)
    if (auto listed = sys::list_trash())
      for (const auto& e : *listed)
        if (std::find(before.begin(), before.end(), e.item_path) == before.end()) made_now.push_back(e.item_path);
  size_t restored = 0;
  if (!recycled.empty()) {
    auto r = shell::restore_recycled_items(ctx.owner_window, recycled, made_now);
    if (!r) return failed(r.error().message(), folders);
    restored = r->size();
  }
  if (restored < recycled.size())
    return failed(fill(translate("", "Removed the copies; restored {0} of {1} deleted items"),
                       {std::to_string(restored), std::to_string(recycled.size())}),
                  folders);
  return finished(with_changed(fill(translate("", "Undid the sync: removed {0}, restored {1}"),
                                    {items_text(copies.size()), items_text(restored)}),
                               copies.size() + restored, changed, std::move(folders)),
                  items_of(items.replaced), std::nullopt);
}

Undone undo_label(JobContext& ctx, const nlohmann::json& items) {
  auto before = undo_record<UndoLabel>(items).before;
  std::vector<std::string> folders;
  for (const auto& [path, label] : before) add_parent(folders, path);
  // Applied last to first, so a path listed twice gets back the label it had
  // before the whole change.
  if (auto s = store::store_restore_labels(ctx.store, before); !s)
    return failed(fill(translate("", "Couldn't put back the labels: {0}"), {s.error().text()}), folders);
  return done(fill(translate("", "Put back the labels of {0}"), {items_text(before.size())}), folders);
}

Undone undo_metadata(JobContext& ctx, const nlohmann::json& items) {
  auto files = undo_record<UndoMetadata>(items).files;
  // The files' folders are held from the start: nothing is written through
  // a link put in one's place meanwhile.
  sys::HeldTrees held = held_parents([&] {
    std::vector<std::string> paths;
    for (const auto& f : files) paths.push_back(f.path);
    return paths;
  }());
  std::vector<std::string> folders;
  size_t restored = 0;
  std::vector<std::pair<std::string, std::string>> failures;
  for (const auto& f : files) {
    add_parent(folders, f.path);
    const std::optional<std::string> parent = core::parent_path(f.path);
    auto in = parent ? held.enter(*parent, /*make=*/false) : std::nullopt;
    if (in && !*in && in->error().code == sys::ERROR_DIRECTORY) {
      failures.emplace_back(f.path, folder_replaced_writing_text());
      continue;
    }
    // One whose folder can't be entered otherwise (it's gone) is looked for by its path as before.
    if (auto r = restore_item_details(f.path, f.before, f.stream, in && *in ? **in : nullptr))
      ++restored;
    else
      failures.emplace_back(f.path, r.error());
  }
  if (!failures.empty())
    return failed(fill(translate("", "Put back the details of {0}; {1} couldn't be ({2}: {3})"),
                       {items_text(restored), std::to_string(failures.size()),
                        core::path_leaf_name(failures[0].first), failures[0].second}),
                  folders);
  return done(fill(translate("", "Put back the details of {0}"), {items_text(restored)}), folders);
}

Undone undo_made_items(JobContext& ctx, const UndoPaths& items, bool zip) {
  // Where the job recorded what it made, an item put under one of its names
  // since (another file, the user's own) stays; so does one a later job
  // replaced, and what changed or came since inside a folder it made.
  const Since since(items);
  MadeNow now;
  for (const auto& p : items.paths) sort_made(p, since, now);
  std::vector<std::string> folders;
  for (const auto& p : now.whole) add_parent(folders, p);
  for (const auto& p : now.changed) add_parent(folders, p);
  for (const auto& p : now.folders) add_parent(folders, p);
  if (now.whole.empty() && now.changed.empty() && now.folders.empty()) {
    Undone gone = done(translate("", "It was already gone"), {});
    gone.nothing = true;
    return gone;
  }
  auto taken = take_back(ctx, now, {});
  if (!taken) return failed(taken.error(), folders);
  std::string what = zip && now.added.empty() ? std::string(i18n::translate_static("", "the new zip")) : items_text(*taken);
  if (!now.changed.empty())
    return with_left(failed(fill(translate("", "Removed {0}; {1} wasn't the item the job made and stays ({2})"),
                                 {items_text(*taken), std::to_string(now.changed.size()),
                                  core::path_leaf_name(now.changed.front())}),
                            folders),
                     now.added);
  return with_left(done(fill(translate("", "Removed {0}"), {what}), folders), now.added);
}

Undone undo_action(JobContext& ctx, const std::string& action, const nlohmann::json& given, int64_t made_at) {
  auto kind = undo_action_from_text(action);
  if (!kind) return failed(fill(translate("", "Can't undo {0} yet"), {action}), {});
  // A record of a job cut off by the end of the program that the start
  // couldn't settle: what it named ahead is looked for now.
  // A cut-off job's whose folder was moved or replaced since takes nothing
  // back there: it stays, to be undone should the folder come back.
  if (cut_off_folder_left(given)) {
    const std::string folder = shown_folder_name(undo_record<UndoOpened>(given).dest.value_or(""));
    Undone r = failed(fill(translate("", "Nothing taken back: {0} was moved or replaced since Orvanel closed during "
                                         "the job, so nothing in it is touched"),
                           {folder}),
                      {});
    r.refused = true;
    return r;
  }
  nlohmann::json settled;
  const bool unsettled = given.is_object() && given.contains("intents");
  if (unsettled) settled = with_found(action, given, find_made(action, given, made_at));
  const nlohmann::json& items = unsettled ? settled : given;
  if (auto transfer = server_transfer_undone(items)) return *transfer;
  // A cut-off job's record that holds nothing: the job hadn't changed anything yet.
  if (*kind != UndoAction::Copy && *kind != UndoAction::Move && cut_off_empty(items)) {
    Undone r = done(translate("", "Nothing to take back: the job hadn't changed anything yet"), {});
    r.nothing = true;
    return r;
  }
  switch (*kind) {
    case UndoAction::Copy: return undo_copy(ctx, undo_record<UndoCopy>(items));
    case UndoAction::Move: return undo_move(ctx, undo_record<UndoCopy>(items));
    case UndoAction::Recycle: return undo_recycle(ctx, items);
    case UndoAction::Rename: return undo_rename(ctx, items);
    case UndoAction::Link: return undo_link(items);
    // An item made outside of a job (a new file, an item from a template) goes while it is still as made.
    case UndoAction::CreateFolder:
      return array_member(items, "paths") ? undo_made_items(ctx, undo_record<UndoPaths>(items), false)
                                          : undo_create_folder(items);
    case UndoAction::Attributes: return undo_attributes(items);
    case UndoAction::Sync: return undo_sync(ctx, undo_record<UndoSync>(items));
    case UndoAction::Label: return undo_label(ctx, items);
    case UndoAction::Metadata: return undo_metadata(ctx, items);
    case UndoAction::Zip: return undo_made_items(ctx, undo_record<UndoPaths>(items), true);
    case UndoAction::Extract:
    case UndoAction::Convert: return undo_made_items(ctx, undo_record<UndoPaths>(items), false);
  }
  return failed(fill(translate("", "Can't undo {0} yet"), {action}), {});
}

}  // namespace

std::string describe_undo_entry(std::string_view action, const nlohmann::json& items) {
  std::string_view english;
  for (const auto& [a, name] : kUndoNames)
    if (a == action) english = name;
  if (action == "create_folder" && array_member(items, "paths")) english = ORV_N("New item");
  if (english.empty()) return std::string(action);
  std::string name(i18n::translate_static("", english));

  auto pair_ok = [](const nlohmann::json& e) { return parse_path_pair(e).has_value(); };
  auto any = [](const nlohmann::json&) { return true; };
  size_t count = 0;
  switch (*undo_action_from_text(action)) {
    case UndoAction::Copy:
    case UndoAction::Move:
    case UndoAction::Sync:
    case UndoAction::Rename:
      count = count_elements(items, "pairs", pair_ok);
      // A copy that only replaced items names those.
      if (count == 0 && action != "rename")
        count = count_elements(items, "replaced", [](const nlohmann::json& e) { return e.is_string(); });
      break;
    case UndoAction::Recycle:
      count = count_elements(items, "recycled", [](const nlohmann::json& e) { return parse_recycled_item(e).has_value(); });
      break;
    case UndoAction::Extract:
    case UndoAction::Convert:
    case UndoAction::Zip:
      count = count_elements(items, "paths", [](const nlohmann::json& e) { return e.is_string(); });
      break;
    case UndoAction::Label: count = count_elements(items, "before", any); break;
    case UndoAction::Metadata: count = count_elements(items, "files", any); break;
    // Links, new folders and attribute changes read without a count.
    case UndoAction::Link:
    case UndoAction::CreateFolder:
    case UndoAction::Attributes: break;
  }
  if (count == 0) return name;
  return fill(translate("undo", "{0} of {1}"), {name, items_text(count)});
}

bool undo_takes_nothing_back(std::string_view action, const nlohmann::json& items) {
  const auto kind = undo_action_from_text(action);
  if (kind == UndoAction::Sync) {
    const UndoSync record = undo_record<UndoSync>(items);
    return record.pairs.empty() && record.recycled.empty() && !items_of(record.replaced).empty();
  }
  if (kind != UndoAction::Copy && kind != UndoAction::Move) return false;
  const UndoCopy record = undo_record<UndoCopy>(items);
  return holds_nothing(record) && !items_of(record.replaced).empty();
}

std::vector<PathPair> undo_pairs(const nlohmann::json& items) {
  return undo_record<UndoPairs>(items).pairs;
}

std::vector<shell::RecycledItem> undo_recycled_items(const nlohmann::json& items) {
  return undo_record<UndoRecycle>(items).recycled;
}

std::string undid_copy_text(uint64_t n) { return fill(translate("", "Undid copy of {0}"), {items_text(n)}); }

void record_new_item(const store::Store& store, const std::string& path) {
  size_t budget = kNewItemBudget;
  std::vector<MadeItem> made = read_made_tree(path, budget);
  if (made.empty()) return;
  // An empty new folder is a new folder; anything else goes only as it was made.
  if (made.size() == 1 && made.front().folder) {
    (void)store::store_push_undo_record(store, std::nullopt, undo_action_text(UndoAction::CreateFolder),
                                        records::to_json(UndoDirs{{path}}));
    return;
  }
  (void)store::store_push_undo_record(store, std::nullopt, undo_action_text(UndoAction::CreateFolder),
                                      records::to_json(UndoNewItem{{}, {path}, std::move(made)}));
}

namespace {

// The folder a record's job worked in, for its name: its destination, else
// the folder of its first item; none when it names no path.
std::optional<std::string> entry_folder(const nlohmann::json& items) {
  if (!items.is_object()) return std::nullopt;
  if (auto dest = undo_record<UndoOpened>(items).dest) return dest;
  if (auto pairs = undo_pairs(items); !pairs.empty()) return core::parent_path(pairs.front().second);
  if (auto recycled = undo_recycled_items(items); !recycled.empty()) return core::parent_path(recycled.front().former_path);
  for (const auto& paths :
       {undo_record<UndoPaths>(items).paths, undo_record<UndoDirs>(items).dirs, undo_record<UndoLinks>(items).links})
    if (!paths.empty()) return core::parent_path(paths.front());
  return std::nullopt;
}

// "Undid the move of 1 item into Work, made at 11:02": what the undo took
// back when a later job still stands, so that it never passes for the last
// one; when nothing was there to take back, the undo's own text `nothing`
// follows the job's name ("Nothing undone for “Copy of 103 items” in Work,
// made at 17:02: The copies were already gone").
std::string older_job_text(const store::UndoEntry& entry, const std::optional<std::string>& nothing) {
  const sys::SystemTime at = sys::local_fields_of_ms(entry.created_at);
  char clock[8];
  std::snprintf(clock, sizeof clock, "%02u:%02u", unsigned(at.hour % 100), unsigned(at.minute % 100));
  const auto folder = entry_folder(entry.items);
  const std::string where = folder ? shown_folder_name(*folder) : std::string();
  if (nothing) {
    const std::string name = describe_undo_entry(entry.action, entry.items);
    if (folder)
      return fill(translate("", "Nothing undone for \u201C{0}\u201D in {1}, made at {2}: {3}"),
                  {name, where, clock, *nothing});
    return fill(translate("", "Nothing undone for \u201C{0}\u201D, made at {1}: {2}"), {name, clock, *nothing});
  }
  const size_t count = undo_pairs(entry.items).size();
  if (folder && entry.action == "copy")
    return fill(translate("", "Undid the copy of {0} into {1}, made at {2}"), {items_text(count), where, clock});
  if (folder && entry.action == "move")
    return fill(translate("", "Undid the move of {0} into {1}, made at {2}"), {items_text(count), where, clock});
  const std::string name = describe_undo_entry(entry.action, entry.items);
  if (folder) return fill(translate("", "Undid \u201C{0}\u201D in {1}, made at {2}"), {name, where, clock});
  return fill(translate("", "Undid \u201C{0}\u201D, made at {1}"), {name, clock});
}

}  // namespace

JobOutcome run_undo(JobContext& ctx, store::UndoEntry entry, bool name_older) {
  ctx.start_row(JobKind::Undo, records::to_json(SpecUndo{entry.id}), JobState::Running);
  bool older = false;
  if (name_older)
    if (auto newer = store::store_newer_file_jobs(ctx.store, entry); newer && *newer > 0) older = true;
  Undone r = undo_action(ctx, entry.action, entry.items, entry.created_at);
  if (older && r.nothing)
    r.text = older_job_text(entry, r.text);
  else if (older)
    r.text = r.failed ? older_job_text(entry, std::nullopt) + ". " + r.text : older_job_text(entry, std::nullopt);
  // Tried is enough: the record leaves the undo stack whatever came of it,
  // unless it was refused whole (it took nothing back) and stays to be tried again.
  if (!r.refused) (void)store::store_mark_undo_undone(ctx.store, entry.id);
  sorted_unique_paths(r.folders);
  if (r.failed) {
    ctx.set_state(JobState::Failed, r.text);
    return JobFailed{std::move(r.text), std::move(r.folders)};
  }
  ctx.set_state(JobState::Done);
  return JobDone{std::move(r.text), std::move(r.folders), {}};
}

JobOutcome run_kind(JobContext& ctx, spec::UndoLast&) {
  auto last = store::store_last_done_undo(ctx.store);
  // A job that ran without its record stands between the newest record and
  // now: taking that record back would undo an older job in its place.
  if (auto since = store::store_unrecorded_since(ctx.store); since && (!last || !*last || (*last)->created_at <= *since))
    return JobFailed{i18n::translate("", "Nothing undone: the last job couldn't be recorded for undo, so Ctrl+Z doesn't "
                                         "go back past it to an older one. The undo log can still take older jobs back."),
                     {}};
  if (!last || !*last) return JobFailed{i18n::translate("", "Nothing to undo"), {}};
  return run_undo(ctx, std::move(**last), /*name_older=*/true);
}

JobOutcome run_kind(JobContext& ctx, spec::UndoEntries& s) {
  std::vector<store::UndoEntry> records;
  for (int64_t id : s.ids)
    if (auto r = store::store_done_undo_entry(ctx.store, id); r && *r) records.push_back(std::move(**r));
  if (records.empty()) return JobFailed{i18n::translate("", "Nothing to undo: those were undone already"), {}};
  std::stable_sort(records.begin(), records.end(), [](const auto& a, const auto& b) {
    return a.created_at != b.created_at ? a.created_at > b.created_at : a.id > b.id;
  });

  size_t undone = 0;
  std::vector<std::string> folders, failures;
  for (auto& r : records) {
    JobOutcome o = run_undo(ctx, std::move(r));
    if (auto* done = std::get_if<JobDone>(&o)) {
      ++undone;
      folders.insert(folders.end(), done->refresh.begin(), done->refresh.end());
    } else {
      auto& failed = std::get<JobFailed>(o);
      failures.push_back(std::move(failed.text));
      folders.insert(folders.end(), failed.refresh.begin(), failed.refresh.end());
    }
  }
  std::stable_sort(folders.begin(), folders.end(),
                   [](const auto& a, const auto& b) { return core::path_key(a) < core::path_key(b); });
  folders.erase(std::unique(folders.begin(), folders.end(),
                            [](const auto& a, const auto& b) { return core::path_key(a) == core::path_key(b); }),
                folders.end());

  std::string text = undone == 1 ? std::string(i18n::translate_static("", "Undid 1 action"))
                                 : i18n::fill_placeholders(i18n::translate("", "Undid {0} actions"),
                                                           {std::to_string(undone)});
  if (failures.empty()) return JobDone{std::move(text), std::move(folders), {}};
  for (const auto& f : failures) text += "; " + f;
  // Every record wrote the same row; it ends as the whole job did, not as
  // the last record did.
  ctx.set_state(JobState::Failed, text);
  return JobFailed{std::move(text), std::move(folders)};
}

StepResult copy_back(std::string_view current, std::string_view former, JobControl& control, sys::HeldTrees* held,
                     const sys::OpenFolder* from) {
  const std::optional<std::string> parent = core::parent_path(former);
  std::optional<sys::Result<const sys::OpenFolder*>> into;
  if (held && parent) into = held->enter(*parent);
  if (into && !*into)
    return std::unexpected(
        std::string(former) + ": " +
        (into->error().code == sys::ERROR_DIRECTORY
             ? translate("", "A folder on its way was moved or replaced meanwhile, so it isn't moved there")
             : sys::io_error_text(into->error())));
  if (!into && parent) (void)sys::create_directories(*parent);
  // A move of one item by the copy engine: one step on one volume, copied
  // and removed across volumes. Whatever is at the former place by now stays.
  CopyRun run(control, {}, /*move=*/true);
  const ConflictHandler skip = [](std::string_view, std::string_view, const sys::OpenFolder*) -> CopyAction {
    return copy_action::Skip{};
  };
  auto outcome = into && from ? copy_item_between(run, current, former, skip, *from, ***into)
                : into        ? copy_item_into(run, current, former, skip, ***into)
                              : copy_item(run, current, former, skip);
  if (std::holds_alternative<copy_outcome::Stopped>(outcome)) return std::unexpected("cancelled");
  if (const auto* f = std::get_if<copy_outcome::Failed>(&outcome)) return std::unexpected(f->text);
  if (!run.kept.empty())
    return std::unexpected(fill_placeholders(translate("", "{0} was copied back, but couldn't be removed from {1}: {2}"),
                                             {core::path_leaf_name(current), core::parent_path(current).value_or(""),
                                              run.kept.front().reason}));
  if (!run.denied.empty())
    return std::unexpected(fill_placeholders(translate("", "Access denied: {0}"), {run.denied.front().first}));
  return {};
}

StepResult restore_item_details(std::string_view path, const std::vector<DetailPair>& before,
                                const std::optional<std::string>& stream, const sys::OpenFolder* in) {
  const std::string leaf = core::path_leaf_name(path);
  if (in ? !sys::file_info_in({*in, leaf, path}) : !item_exists(path))
    return std::unexpected(translate("", "It's no longer there"));
  // The properties a picture or audio file holds and its own values beside
  // it are written by its name in the held folder where there is one: all
  // those the file takes in one write, from one look at it that also reads
  // what it holds of the others.
  std::vector<shell::PropertyEdit> edits;
  std::vector<shell::PropertyField> asked;
  std::vector<const core::MetaField*> fields;
  for (const auto& [name, value] : before) {
    edits.push_back({name, value});
    fields.push_back(core::meta_field_for_key(name));
    if (fields.back()) asked.push_back({fields.back()->key, fields.back()->kind});
  }
  shell::PropertiesSaved written;
  if (!edits.empty())
    written = in ? shell::save_shell_properties_in({*in, leaf, path}, asked, edits)
                 : shell::save_shell_properties(path, asked, edits);
  if (auto own = in ? write_own_text_in({*in, leaf, path}, stream) : write_own_text(path, stream); !own) return own;
  // A value the file didn't take is back only when the file already has it,
  // or when it can be kept only beside the file (its own values, just put back).
  size_t next = 0;
  for (size_t i = 0; i < written.refused.size(); ++i) {
    const core::MetaField* field = fields[i];
    const core::MetaValue* held = field ? &written.before[next++] : nullptr;
    if (!written.refused[i]) continue;
    if (held) {
      if (*held == before[i].second) continue;
      if (field->keep_beside && std::holds_alternative<core::MetaEmpty>(*held)) continue;
    }
    return std::unexpected(*written.refused[i]);
  }
  return {};
}

}  // namespace orv::jobs
