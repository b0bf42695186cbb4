/*
 * Keeps a registry of collections keyed by lower-cased path, writes changes of the stored ones
 * through to the store, and presents the registry as a place that can be listed. Item paths are
 * packed into PathList objects that the registry shares with snapshot readers; a writer copies one
 * first while a reader still holds it. Adding or removing items looks the entry up under the lock,
 * releases the lock for the store call, then locks again and looks the entry up anew. The listing
 * works from a snapshot, so it holds no lock while it reads the items.
 */
#include "store/collections.h"

#include <algorithm>
#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <unordered_set>

#include "store/test_hooks.h"
#include "core/group.h"
#include "core/name.h"
#include "core/path.h"
#include "core/unicode.h"
#include "i18n/translate.h"
#include "store/labels.h"
#include "sys/expected.h"
#include "vfs/places.h"

namespace orv::store {

PathList::PathList(const std::vector<std::string>& paths) { append(paths); }

// A name starts where the previous slot's name ends, so only ends are stored. After "C:\a\x.txt"
// and "C:\a\yy", names_ is "x.txtyy" with ends 5 and 7, and index 1 reads characters 5 to 7 behind
// the shared folder "C:\a\". The index must be below size(); it isn't checked.
std::string PathList::operator[](size_t index) const {
  const Slot& slot = slots_[index];
  const size_t from = index == 0 ? 0 : slots_[index - 1].name_end;
  const std::string& folder = folders_[slot.folder];
  std::string path;
  path.reserve(folder.size() + slot.name_end - from);
  path.append(folder).append(names_, from, slot.name_end - from);
  return path;
}

// The folder keeps its separator, so joining the two parts gives back the exact text. A path
// without a separator gets an empty folder, and one that ends in a separator gets an empty name.
void PathList::push_back(std::string_view path) {
  const size_t cut = path.find_last_of("\\/");
  const std::string_view folder = cut == std::string_view::npos ? std::string_view() : path.substr(0, cut + 1);
  // Only the latest folder is compared, so a folder that comes back after another one is stored
  // again. The test for an empty list matters for a first path without a separator, which still
  // needs an entry to point at.
  if (folders_.empty() || folders_.back() != folder) folders_.emplace_back(folder);
  names_.append(path.substr(folder.size()));
  Slot& slot = slots_.emplace_back();
  slot.folder = folders_.size() - 1;
  slot.name_end = names_.size();
}

void PathList::append(const std::vector<std::string>& paths) {
  // Batch after batch: the room grows by half at least, not by each batch.
  const size_t wanted = slots_.size() + paths.size();
  // With room for 100 and 101 wanted this reserves 150; with 400 wanted it reserves 400. Reserving
  // exactly what each batch wants would move all the slots on every small batch.
  if (slots_.capacity() < wanted) slots_.reserve(std::max(wanted, slots_.capacity() + slots_.capacity() / 2));
  for (const std::string& p : paths) push_back(p);
}

std::vector<std::string> PathList::to_vector() const {
  std::vector<std::string> out;
  out.reserve(size());
  for (size_t i = 0; i < size(); ++i) out.push_back((*this)[i]);
  return out;
}

size_t PathList::bytes() const {
  size_t n = folders_.capacity() * sizeof(std::string) + names_.capacity() + slots_.capacity() * sizeof(Slot);
  // A capacity above 15 counts as a block of its own with its terminator; a shorter text counts as
  // lying inside the string object, which the line above has already added.
  for (const std::string& f : folders_) n += f.capacity() > 15 ? f.capacity() + 1 : 0;
  return n;
}

bool PathList::operator==(const std::vector<std::string>& paths) const {
  if (paths.size() != size()) return false;
  for (size_t i = 0; i < size(); ++i)
    if ((*this)[i] != paths[i]) return false;
  return true;
}

namespace {

// A collection as the registry holds it: its items and headings shared with
// the readers that took a snapshot, copied before a change only while one
// still holds them.
using Paths = std::shared_ptr<PathList>;
using Lines = std::shared_ptr<std::vector<std::string>>;
// Null items or groups mean the same as empty ones, so readers must test them first. An entry made
// by append_to_collection alone has an empty name.
struct Held {
  std::string name;
  Paths items;
  Lines groups;
  bool stored = false;
};

// Guards g_map and the decision to change shared lines in place. It is never held together with
// g_store_mutex, so the two have no locking order to keep. It isn't recursive: functions that lock
// it can't be called while it is held.
std::mutex g_map_mutex;
std::map<std::string, Held> g_map;  // by the lower-cased path

Lines lines(std::vector<std::string> v = {}) { return std::make_shared<std::vector<std::string>>(std::move(v)); }
Paths paths_of(const std::vector<std::string>& v = {}) { return std::make_shared<PathList>(v); }

template <class T>
size_t count_of(const std::shared_ptr<T>& l) {
  return l ? l->size() : 0;
}

// The lines to change in place (the map's lock held): a copy first while a
// snapshot still reads them. A count of one under the lock stays one, since
// snapshots are handed out only under it.
template <class T>
T& writable(std::shared_ptr<T>& l) {
  if (!l) {
    l = std::make_shared<T>();
  } else if (l.use_count() > 1) {
    l = std::make_shared<T>(*l);
  } else {
    std::atomic_thread_fence(std::memory_order_acquire);  // the last reader's reads are over
  }
  return *l;
}

// A full copy of the texts, to be made with the map's lock held.
Collection copy_of(const Held& h) {
  return Collection{h.name, h.items ? h.items->to_vector() : std::vector<std::string>{},
                    h.groups ? *h.groups : std::vector<std::string>{}, h.stored};
}

// Guards the handle only; callers copy it out and use the store after the lock is released. An
// empty Store means that changes stay in memory.
std::mutex g_store_mutex;
Store g_store;

std::string key_of(std::string_view path) { return core::to_lower_full(path); }

// Folds only A to Z; bytes of other letters must match exactly.
bool ascii_ieq(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = char(x + 32);
    if (y >= 'A' && y <= 'Z') y = char(y + 32);
    if (x != y) return false;
  }
  return true;
}

Store collections_store() {
  std::lock_guard lock(g_store_mutex);
  return g_store;
}

// Cuts by length without comparing the prefix, so the caller must pass a collection path. A text
// shorter than the root comes back whole.
std::string name_of_path(std::string_view path) {
  return std::string(path.size() >= kCollectionsRoot.size() ? path.substr(kCollectionsRoot.size()) : path);
}

}  // namespace

// The root gets its translated title, a registered collection its stored name with the user's
// capitals, and anything else the text after the root. Takes the map's lock, so callers mustn't
// hold it.
std::string collection_title(std::string_view path) {
  if (path.size() == kCollectionsRoot.size() && ascii_ieq(path, kCollectionsRoot))
    return std::string(i18n::tr("Collections"));
  {
    std::lock_guard lock(g_map_mutex);
    if (auto it = g_map.find(key_of(path)); it != g_map.end() && !it->second.name.empty()) return it->second.name;
  }
  return path.size() < kCollectionsRoot.size() ? std::string(path) : name_of_path(path);
}

std::optional<Collection> find_collection(std::string_view path) {
  std::lock_guard lock(g_map_mutex);
  if (auto it = g_map.find(key_of(path)); it != g_map.end()) return copy_of(it->second);
  return std::nullopt;
}

// Copying the shared pointers under the lock raises their use count, which is what makes
// writable() copy before a later change.
std::optional<CollectionSnapshot> collection_snapshot(std::string_view path) {
  static const std::shared_ptr<const std::vector<std::string>> none = std::make_shared<const std::vector<std::string>>();
  static const std::shared_ptr<const PathList> no_paths = std::make_shared<const PathList>();
  std::lock_guard lock(g_map_mutex);
  auto it = g_map.find(key_of(path));
  if (it == g_map.end()) return std::nullopt;
  const Held& h = it->second;
  return CollectionSnapshot{h.items ? h.items : no_paths, h.groups ? h.groups : none};
}

// True only for a registered collection with at least one heading.
bool collection_flag(std::string_view path) {
  std::lock_guard lock(g_map_mutex);
  auto it = g_map.find(key_of(path));
  return it != g_map.end() && count_of(it->second.groups) != 0;
}

// The summaries are copied under the lock and sorted after it is released. Equal names keep the
// order of their keys.
std::vector<CollectionSummary> collections_sorted() {
  std::vector<CollectionSummary> list;
  {
    std::lock_guard lock(g_map_mutex);
    // A collection without a name (the root itself registered) is none to list.
    const std::string root = key_of(kCollectionsRoot);
    for (const auto& [key, c] : g_map)
      if (!c.name.empty() && key != root)
        list.push_back(CollectionSummary{std::string(kCollectionsRoot) + c.name, c.name, count_of(c.items), c.stored});
  }
  std::stable_sort(list.begin(), list.end(),
                   [](const CollectionSummary& a, const CollectionSummary& b) { return core::natural_cmp(a.name, b.name) < 0; });
  return list;
}

// The store comes first: when it refuses, nothing is registered. The name it answers, not the
// typed one, becomes the name and key here.
sys::Expected<std::string, std::string> create_collection(std::string_view typed_name) {
  const std::string name(core::trim_white(typed_name));
  if (auto problem = core::check_item_name(name)) return std::unexpected(*problem);
  const std::string path = std::string(kCollectionsRoot) + name;
  if (ascii_ieq(path, kFindResults) || ascii_ieq(path, kDuplicates))
    return std::unexpected(i18n::fill_placeholders(i18n::tr("“{0}” is Orvanel's own; pick another name"), {name}));
  std::string stored_name = name;
  if (Store s = collections_store()) {
    auto created = store_create_collection(s, name);
    if (!created) return std::unexpected(created.error().text());
    stored_name = *created;
  }
  const std::string stored_path = std::string(kCollectionsRoot) + stored_name;
  std::lock_guard lock(g_map_mutex);
  // try_emplace leaves an entry already under this key as it is, with its items, instead of
  // emptying it.
  g_map.try_emplace(key_of(stored_path), Held{stored_name, paths_of(), nullptr, true});
  return stored_path;
}

// Works in three steps: pick the new paths under the lock, write them to the store without it,
// then append them under the lock again. An unknown collection gives 0, not an error.
sys::Expected<size_t, std::string> add_to_collection(std::string_view path, const std::vector<std::string>& paths) {
  std::vector<std::string> accepted;
  std::string name;
  bool stored = false;
  {
    std::lock_guard lock(g_map_mutex);
    auto it = g_map.find(key_of(path));
    if (it == g_map.end()) return 0;
    std::unordered_set<std::string> keys;
    if (const Paths& items = it->second.items)
      for (size_t i = 0; i < items->size(); ++i) keys.insert(core::path_key((*items)[i]));
    // The set holds the present items' keys and grows as paths are accepted, so repeats within
    // `paths` are dropped too. With A present, adding A, B, B accepts B once and returns 1.
    for (const std::string& p : paths)
      if (keys.insert(core::path_key(p)).second) accepted.push_back(p);
    name = it->second.name;
    stored = it->second.stored;
  }
  if (stored) {
    if (Store s = collections_store()) {
      if (auto done = store_add_to_collection(s, name, accepted); !done) return std::unexpected(done.error().text());
    }
  }
  std::lock_guard lock(g_map_mutex);
  // Looked up again, since the entry may have been erased or replaced while the lock was free; an
  // iterator from the first step could be dangling.
  if (auto it = g_map.find(key_of(path)); it != g_map.end()) {
    writable(it->second.items).append(accepted);
  }
  return accepted.size();
}

// Doesn't look for duplicates and doesn't write to the store. A fresh entry has no name, so
// collections_sorted() leaves it out until it is registered.
void append_to_collection(std::string_view path, const std::vector<std::string>& paths) {
  std::lock_guard lock(g_map_mutex);
  auto [it, fresh] = g_map.try_emplace(key_of(path));
  writable(it->second.items).append(paths);
}

void register_collection(std::string_view path) {
  // Must come before the lock, because collection_title() takes the same mutex.
  std::string title = collection_title(path);
  std::lock_guard lock(g_map_mutex);
  // The old entry is replaced as a whole; snapshots of it keep their lines alive.
  g_map[key_of(path)] = Held{std::move(title), paths_of(), nullptr, false};
}

void register_grouped_collection(std::string_view path, const std::vector<std::pair<std::string, std::string>>& pairs) {
  auto items = std::make_shared<PathList>();
  std::vector<std::string> groups;
  for (const auto& [item, heading] : pairs) {
    items->push_back(item);
    groups.push_back(heading);
  }
  // With no pairs the headings stay null, so collection_flag() answers false. The title is again
  // found before the lock is taken.
  Held c{collection_title(path), std::move(items), groups.empty() ? nullptr : lines(std::move(groups)), false};
  std::lock_guard lock(g_map_mutex);
  g_map[key_of(path)] = std::move(c);
}

// Compares by path key, so a path spelled differently but with the same key is taken out too. An
// unknown collection counts as success.
sys::Expected<void, std::string> remove_from_collection(std::string_view path, const std::vector<std::string>& paths) {
  std::unordered_set<std::string> gone;
  for (const std::string& p : paths) gone.insert(core::path_key(p));
  std::string name;
  bool stored = false;
  {
    std::lock_guard lock(g_map_mutex);
    auto it = g_map.find(key_of(path));
    if (it == g_map.end()) return {};
    name = it->second.name;
    stored = it->second.stored;
  }
  if (stored) {
    if (Store s = collections_store()) {
      if (auto done = store_remove_from_collection(s, name, paths); !done)
        return std::unexpected(done.error().text());
    }
  }
  std::lock_guard lock(g_map_mutex);
  auto it = g_map.find(key_of(path));
  if (it == g_map.end()) return {};
  // Its own lines (a snapshot taken before keeps what it read) give up the items kept.
  Held& c = it->second;
  PathList& had = writable(c.items);
  // An empty vector takes the place of missing headings, so the loops below need no separate case.
  std::vector<std::string> none, &headings = c.groups ? writable(c.groups) : none;
  // The kept paths go into a new list, because each slot's end counts from the start of the shared
  // name buffer, and taking a name out of the middle would shift all later ends.
  PathList items;
  std::vector<std::string> groups;
  // The index also moves past items taken out, so their headings go with them. Items a, b, c under
  // headings 1, 2, 3 become a, c under 1, 3 when b goes.
  for (size_t i = 0; i < had.size(); ++i) {
    const std::string item = had[i];
    if (gone.contains(core::path_key(item))) continue;
    items.push_back(item);
    if (i < headings.size()) groups.push_back(std::move(headings[i]));
  }
  // Headings past the end of the items stay.
  for (size_t i = had.size(); i < headings.size(); ++i) groups.push_back(std::move(headings[i]));
  had = std::move(items);
  if (!headings.empty()) headings = std::move(groups);
  return {};
}

// The store is asked by the collection's name, the registry by its key. Deleting an unknown
// collection succeeds, so a repeated call does no harm.
sys::Expected<void, std::string> delete_collection(std::string_view path) {
  std::optional<Collection> found = find_collection(path);
  if (!found) return {};
  if (found->stored) {
    if (Store s = collections_store()) {
      if (auto done = store_delete_collection(s, found->name); !done) return std::unexpected(done.error().text());
    }
  }
  std::lock_guard lock(g_map_mutex);
  g_map.erase(key_of(path));
  return {};
}

// When the store can't be read, no entry changes, but the store is still kept for later writes.
void load_collections(const Store& store) {
  if (auto stored = store_load_collections(store)) {
    std::lock_guard lock(g_map_mutex);
    for (auto& [name, paths] : *stored)
      g_map[key_of(std::string(kCollectionsRoot) + name)] = Held{name, paths_of(paths), nullptr, true};
  }
  std::lock_guard lock(g_store_mutex);
  g_store = store;
}

// The store is read before the map's lock is taken, and a failed read leaves the present entries
// alone.
void reload_collections() {
  Store store;
  {
    std::lock_guard lock(g_store_mutex);
    store = g_store;
  }
  if (!store) return;
  auto stored = store_load_collections(store);
  if (!stored) return;
  std::lock_guard lock(g_map_mutex);
  // Only stored entries go; those of this session stay. Erasing and refilling happen under one
  // lock, so readers never see the registry half filled.
  std::erase_if(g_map, [](const auto& entry) { return entry.second.stored; });
  for (auto& [name, paths] : *stored)
    g_map[key_of(std::string(kCollectionsRoot) + name)] = Held{name, paths_of(paths), nullptr, true};
}

size_t collection_bytes_for_testing(std::string_view path) {
  std::lock_guard lock(g_map_mutex);
  auto it = g_map.find(key_of(path));
  return it == g_map.end() || !it->second.items ? 0 : it->second.items->bytes();
}

void reset_collections_for_testing() {
  {
    std::lock_guard lock(g_map_mutex);
    g_map.clear();
  }
  std::lock_guard lock(g_store_mutex);
  g_store = Store();
}

namespace {

// One collection's items, or every collection for "coll://"; the listing
// filter leaves nothing out of a collection.
vfs::PlaceListing list_collection_place(const vfs::ListRequest& r) {
  // Three cases follow: a text in other capitals is listed as a local path, the bare root lists
  // the collections, and a name lists that collection's items. An unregistered name gives an empty
  // listing.
  vfs::PlaceListing out;
  const std::string& location = r.location.text();
  // Only the lower-case form names one collection: a longer text in capitals reads as a path.
  if (!r.location.collection().empty() && !location.starts_with(kCollectionsRoot)) return vfs::list_local(r);
  if (r.location.collection().empty()) {
    for (const CollectionSummary& c : collections_sorted()) {
      vfs::PlaceItem e;
      e.facts.name = c.name;
      e.facts.is_dir = true;
      e.location = r.location.item(c.path, core::LocationKind::Collection);
      e.on_disk = false;
      e.place_texts = true;
      e.type_text = std::string(c.stored ? "Collection" : "For this session") + " · " +
                    (c.count == 1 ? std::string("1 item") : std::to_string(c.count) + " items");
      out.items.push_back(std::move(e));
    }
    out.total = out.items.size();
    return out;
  }
  // The registry's items themselves, not a copy: a change meanwhile makes its own.
  auto found = collection_snapshot(location);
  if (!found) return out;
  // These references stay valid because `found` holds the shared lines until the function returns.
  const PathList& paths = *found->items;
  const std::vector<std::string>& groups = *found->groups;
  // With a stream the items go there part by part, none of them kept here.
  constexpr size_t kPart = 4096;
  std::vector<vfs::PlaceItem> part;
  // One callback serves both ways: it fills `part`, which is emptied again and again, or the
  // listing itself.
  std::vector<vfs::PlaceItem>& into = r.stream ? part : out.items;
  size_t index = 0;
  // Announces the number of paths; fewer items may arrive, since those that are gone are left out,
  // and out.total counts only the ones found.
  if (r.stream) r.stream->expect(paths.size());
  vfs::read_items(
      paths.size(), [&](size_t i) { return paths[i]; },
      [&](std::optional<vfs::PlaceItem> item) {
        // Counted before the test for a gone item, because headings go by position in the
        // collection. If path 1 of 3 is gone, path 2 must still get groups[2]. This relies on the
        // calls coming in path order.
        const size_t i = index++;
        if (!item) return;  // an item that is gone is left out
        vfs::PlaceItem& e = into.emplace_back(std::move(*item));
        // Where each item is, since a collection shows no folder of its own:
        // its whole folder, wherever it lies; read from its location's text
        // where that starts with it, not kept a second time.
        std::string folder = core::parent_path(e.location.text()).value_or("");
        const std::string_view text = e.location.text();
        const size_t cut = text.find_last_of("\\/");
        // The compared text ends before the separator, so a parent that keeps its own separator
        // doesn't match and is stored in full.
        if (cut != std::string_view::npos && text.substr(0, cut) == folder)
          e.folder_is_parent = true;
        else
          e.folder = std::move(folder);
        if (i < groups.size()) e.heading = groups[i];
        ++out.total;
        // With 10000 items found, two parts of 4096 go out here and the last 1808 after the loop.
        if (r.stream && part.size() == kPart) {
          r.stream->take(part);
          part.clear();
        }
      });
  if (r.stream) {
    // An exact multiple of the part size leaves nothing over, and no empty part is sent.
    if (!part.empty()) r.stream->take(part);
    out.streamed = true;
  }
  return out;
}

// Carries a ready message inside a sys::Error, the form in which the place's functions report
// failure.
std::unexpected<sys::Error> failure(std::string text) {
  return std::unexpected(sys::Error{sys::ERROR_GEN_FAILURE, {}, std::move(text)});
}

sys::Status take_out_of(const core::Location& folder, const std::vector<std::string>& paths) {
  if (auto done = remove_from_collection(folder.text(), paths); !done) return failure(std::move(done.error()));
  return {};
}

// A collection's own location (a row of "coll://"): the collection goes; the
// files in it stay where they are.
sys::Status delete_one(const core::Location& here, vfs::Removal, const vfs::Removing& how) {
  // The root stands for the whole list and can't be deleted itself.
  if (here.collection().empty()) return sys::fail(sys::ERROR_ACCESS_DENIED, here.text());
  if (auto done = delete_collection(here.text()); !done) return failure(std::move(done.error()));
  // Reported only after the deletion succeeded, and only when the caller asked for the list.
  if (how.removed) how.removed->gone.push_back(here);
  return {};
}

bool grouped(const core::Location& here) { return collection_flag(here.text()); }

std::string title_of(const core::Location& here) { return collection_title(here.text()); }

// The root's crumb always comes first; a named collection adds its own after it.
std::vector<core::Crumb> crumbs_of(const core::Location& here) {
  std::vector<core::Crumb> crumbs{core::Crumb{collection_title(kCollectionsRoot), std::string(kCollectionsRoot)}};
  if (!here.collection().empty()) crumbs.push_back(core::Crumb{collection_title(here.text()), here.text()});
  return crumbs;
}

// "coll://" above each collection; nothing above it.
std::optional<core::Location> parent_of(const core::Location& here) {
  if (here.collection().empty()) return std::nullopt;
  return core::Location::parse(std::string(kCollectionsRoot));
}

vfs::Panel empty_panel(const core::Location&) {
  return vfs::Panel{std::string(i18n::tr("Nothing found yet")), std::string(i18n::tr("What Find finds shows up here.")),
                    vfs::PanelAction::None, {}};
}

// Its items are files of this computer wherever they are.
vfs::Place collection_place() {
  vfs::Place p;
  p.kind = core::LocationKind::Collection;
  p.abilities =
      vfs::abilities({vfs::Ability::Nearby, vfs::Ability::HandOut, vfs::Ability::Wipe, vfs::Ability::LocalFiles,
                      vfs::Ability::References, vfs::Ability::Deletes});
  p.list = &list_collection_place;
  p.take_out = &take_out_of;
  p.remove = &delete_one;
  p.grouped = &grouped;
  p.title = &title_of;
  p.crumbs = &crumbs_of;
  p.parent = &parent_of;
  p.job_item = &vfs::item_by_its_path;
  p.empty_panel = &empty_panel;
  p.auto_format = core::AutoFormatKind::Collection;
  return p;
}

}  // namespace

void install_collection_place() { vfs::install_place(collection_place()); }

}  // namespace orv::store
