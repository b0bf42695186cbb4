/*
 * Keeps labels, collections and custom values in SQLite tables, and carries or drops the rows kept
 * under a path when its item moves or vanishes. Functions given a Store take its lock for their
 * database work, and many of them also open a transaction that they commit as the last step.
 * Helpers given a Connection take no lock and commit nothing, so their caller must have done the
 * first and must do the second. Label changes hand back the earlier labels as pairs, which the
 * restore function accepts to undo them.
 */
#include "store/labels.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <map>
#include <utility>

#include "core/path.h"
#include "store/json_text.h"

namespace orv::store {
namespace {

// Sets or clears the label of each path inside the caller's transaction;
// `before`, when given, receives the label each path had.
StoreStatus apply_labels(Connection& c, const std::vector<LabelChange>& wanted, int64_t now,
                         std::vector<LabelChange>* before) {
  auto get = c.prepare("SELECT label_id FROM label_assignments WHERE path = ?1");
  if (!get) return std::unexpected(get.error());
  // ON CONFLICT (path) rests on a unique index over path: a path has at most one label, and a
  // second one overwrites it.
  auto set = c.prepare(
      "INSERT INTO label_assignments (path, label_id, assigned_at) VALUES (?1, ?2, ?3) "
      "ON CONFLICT (path) DO UPDATE SET label_id = excluded.label_id, assigned_at = excluded.assigned_at");
  if (!set) return std::unexpected(set.error());
  auto clear = c.prepare("DELETE FROM label_assignments WHERE path = ?1");
  if (!clear) return std::unexpected(clear.error());
  for (const auto& [path, label] : wanted) {
    // The old label is read just before the write, inside the loop, so a path given twice is seen
    // twice. With X stored and L wanted for both, before receives (a, X) and then (a, L).
    if (before) {
      get->reset();
      if (auto b = get->bind_all(path); !b) return b;
      // The outer result says whether the query worked; the optional inside it is empty when the
      // path has no label.
      auto old = get->first([](Row& r) { return r.text(0); });
      if (!old) return std::unexpected(old.error());
      before->emplace_back(path, *old);
    }
    Statement& st = label ? *set : *clear;
    st.reset();
    // The DELETE has only ?1, so a cleared label binds the path alone.
    auto b = label ? st.bind_all(path, *label, now) : st.bind_all(path);
    if (!b) return b;
    if (auto s = st.run(); !s) return s;
  }
  return {};
}

// Gives every path the label (none when empty) inside the caller's
// transaction; the labels they had before, in order.
StoreResult<std::vector<LabelChange>> label_paths(Connection& c, const std::vector<std::string>& paths,
                                                  const std::optional<std::string>& label_id, int64_t now) {
  std::vector<LabelChange> wanted;
  wanted.reserve(paths.size());
  for (const auto& p : paths) wanted.emplace_back(p, label_id);
  std::vector<LabelChange> before;
  before.reserve(paths.size());
  if (auto s = apply_labels(c, wanted, now, &before); !s) return std::unexpected(s.error());
  return before;
}

// A row of data kept under a path, by its table and rowid.
struct Kept {
  // The same index picks the row's statements in the updates and removals of follow_item_fates.
  int table = 0;  // an index of kKeptTables
  // Names the row while its path column is rewritten, twice for a moved row.
  int64_t rowid = 0;
  std::string path;  // as stored (custom values store the path's key)
};

// The three statements of one table share a fixed shape: select gives rowid then path, update
// takes the rowid as ?1 and the new path as ?2, remove takes the rowid as ?1. OR REPLACE lets an
// update delete a row that already holds the new path under a unique index, where a plain UPDATE
// would fail.
struct KeptTable {
  const char* select;
  const char* update;
  const char* remove;
};
constexpr KeptTable kKeptTables[] = {
    {"SELECT rowid, path FROM label_assignments", "UPDATE OR REPLACE label_assignments SET path = ?2 WHERE rowid = ?1",
     "DELETE FROM label_assignments WHERE rowid = ?1"},
    {"SELECT rowid, path FROM collection_items", "UPDATE OR REPLACE collection_items SET path = ?2 WHERE rowid = ?1",
     "DELETE FROM collection_items WHERE rowid = ?1"},
    {"SELECT rowid, path_key FROM custom_values", "UPDATE OR REPLACE custom_values SET path_key = ?2 WHERE rowid = ?1",
     "DELETE FROM custom_values WHERE rowid = ?1"},
};
// Positions in kKeptTables, to be changed along with its order.
constexpr int kCollectionItems = 1;
constexpr int kCustomValues = 2;

using KeptByKey = std::multimap<std::string, Kept>;

// Decides by the path's own form whether '/' or '\' ends a step in it.
char separator_of(std::string_view path) { return core::is_server_address(path) ? '/' : '\\'; }

// The rows kept for the item whose key is `key` and for everything inside it.
std::vector<KeptByKey::iterator> kept_inside(KeptByKey& kept, const std::string& key, char sep) {
  // Keys that share a prefix lie next to each other in the map, so the scan starts at the key and
  // ends at the first one without it. The separator test drops siblings: for c:\a it takes c:\a
  // and c:\a\x but not c:\ab. A sibling is skipped and does not end the scan, because c:\a b sorts
  // before c:\a\x.
  std::vector<KeptByKey::iterator> out;
  for (auto it = kept.lower_bound(key); it != kept.end() && it->first.starts_with(key); ++it)
    if (it->first.size() == key.size() || it->first[key.size()] == sep) out.push_back(it);
  return out;
}

// `path` (the item `from` or a path inside it) as it reads once `from` is `to`.
std::string moved_path(std::string_view path, std::string_view from, std::string_view to, char sep) {
  while (from.size() > 1 && from.back() == sep) from.remove_suffix(1);
  while (to.size() > 1 && to.back() == sep) to.remove_suffix(1);
  // Separators are counted instead of cutting at from's length, since the stored path matched by
  // key and may be spelled differently. With from C:\a\b (two separators), to D:\n and path
  // C:\A\B\x.txt, the copy starts at the third separator and gives D:\n\x.txt. The item itself has
  // no third separator and becomes exactly to.
  const auto steps = std::count(from.begin(), from.end(), sep);
  std::string out(to);
  long seen = 0;
  for (size_t i = 0; i < path.size(); ++i)
    if (path[i] == sep && ++seen > steps) {
      out.append(path.substr(i));
      break;
    }
  return out;
}

}  // namespace

// Reads all kept rows into a map by path key, then works in a fixed order: rows of gone items are
// deleted, rows of moved items are parked under interim names, what remains at the destinations is
// deleted, and the parked rows get their new paths. A row that is deleted or parked leaves the
// map, so no later step handles it again.
StoreStatus follow_item_fates(Connection& c, const ItemFates& fates) {
  if (fates.empty()) return {};
  // One cheap query spares reading and keying three tables when there is nothing to follow.
  auto any = c.prepare(
      "SELECT EXISTS (SELECT 1 FROM label_assignments) OR EXISTS (SELECT 1 FROM collection_items) "
      "OR EXISTS (SELECT 1 FROM custom_values)");
  if (!any) return std::unexpected(any.error());
  auto some = any->first([](Row& r) { return r.i64(0); });
  if (!some) return std::unexpected(some.error());
  if (some->value_or(0) == 0) return {};
  KeptByKey kept;
  std::vector<Statement> updates, removals;
  for (int t = 0; t < int(std::size(kKeptTables)); ++t) {
    auto st = c.prepare(kKeptTables[t].select);
    if (!st) return std::unexpected(st.error());
    auto rows = st->all([t](Row& r) { return Kept{t, r.i64(0), r.text(1)}; });
    if (!rows) return std::unexpected(rows.error());
    for (auto& k : *rows) {
      // The key is made before the row is moved into the map, because it is read from the row's
      // path.
      std::string key = core::path_key(k.path);
      kept.emplace(std::move(key), std::move(k));
    }
    auto up = c.prepare(kKeptTables[t].update);
    if (!up) return std::unexpected(up.error());
    // Pushed in the order of kKeptTables, so that Kept::table indexes both vectors.
    updates.push_back(std::move(*up));
    auto rm = c.prepare(kKeptTables[t].remove);
    if (!rm) return std::unexpected(rm.error());
    removals.push_back(std::move(*rm));
  }
  // A collection names an item where it is: it follows the item's moves, and
  // still names it (as missing) once it is gone, or the new item in its place.
  auto remove_inside = [&](const std::string& path) -> StoreStatus {
    for (auto it : kept_inside(kept, core::path_key(path), separator_of(path))) {
      if (it->second.table == kCollectionItems) continue;
      Statement& st = removals[size_t(it->second.table)];
      st.reset();
      if (auto b = st.bind_all(it->second.rowid); !b) return b;
      if (auto s = st.run(); !s) return s;
      // Erasing a multimap element leaves iterators to the others valid, so the list from
      // kept_inside can still be walked.
      kept.erase(it);
    }
    return {};
  };
  for (const auto& path : fates.gone)
    if (auto s = remove_inside(path); !s) return s;
  // The moves are taken as one: what each moved item carries is set apart
  // first (under a name no path has), so that items that trade names (a to
  // b, b to a) each keep their own.
  auto set_path = [&](const Kept& k, const std::string& path) -> StoreStatus {
    Statement& st = updates[size_t(k.table)];
    st.reset();
    if (auto b = st.bind_all(k.rowid, path); !b) return b;
    return st.run();
  };
  std::vector<Kept> moving;
  for (const auto& [from, to] : fates.moved) {
    const char sep = separator_of(from);
    for (auto it : kept_inside(kept, core::path_key(from), sep)) {
      // The row is taken out before the erase destroys its map element.
      Kept k = std::move(it->second);
      kept.erase(it);
      // Table and rowid make each interim name unique: row 7 of table 0 waits under byte 1
      // followed by "0:7". If two rows shared a name, UPDATE OR REPLACE could delete one of them.
      if (auto s = set_path(k, "\x01" + std::to_string(k.table) + ":" + std::to_string(k.rowid)); !s) return s;
      k.path = moved_path(k.path, from, to, sep);
      // Custom values are looked up by path key, so the new path is reduced to its key again.
      if (k.table == kCustomValues) k.path = core::path_key(k.path);
      moving.push_back(std::move(k));
    }
  }
  // Rows still in the map under a destination did not move, so they belonged to what stood there
  // before. When a and b trade names, both sets of rows have already left the map and nothing is
  // deleted here. This must run after all rows are parked and before any gets its final path.
  for (const auto& [from, to] : fates.moved)
    if (auto s = remove_inside(to); !s) return s;
  // A collection may already name the destination, as its rows are not removed above; OR REPLACE
  // then leaves one row for that path, the moved one.
  for (Kept& k : moving)
    if (auto s = set_path(k, k.path); !s) return s;
  return {};
}

StoreStatus store_follow_item_fates(const Store& store, const ItemFates& fates) {
  // Tested before locking, so that empty fates take neither the lock nor a transaction.
  if (fates.empty()) return {};
  auto lock = lock_store(store);
  auto tx = Transaction::begin(lock.conn());
  if (!tx) return std::unexpected(tx.error());
  if (auto s = follow_item_fates(lock.conn(), fates); !s) return s;
  return tx->commit();
}

StoreResult<std::vector<LabelRow>> store_list_labels(const Store& store, const std::vector<DefaultLabel>& defaults) {
  int64_t now = now_ms();
  auto lock = lock_store(store);
  auto count = lock->prepare("SELECT count(*) FROM labels");
  if (!count) return std::unexpected(count.error());
  auto n = count->first([](Row& r) { return r.i64(0); });
  if (!n) return std::unexpected(n.error());
  // Only the row count is looked at, so a table whose labels were all deleted is filled with the
  // defaults again at the next call.
  if (n->value_or(0) == 0) {
    for (size_t i = 0; i < defaults.size(); ++i) {
      const auto& d = defaults[i];
      // The position is the index in defaults, starting at 0, and ?6 fills both time columns.
      if (auto s = lock->run("INSERT INTO labels (id, name, color, bold, position, created_at, updated_at) "
                             "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?6)",
                             new_id(), d.name, d.color, d.bold, static_cast<int64_t>(i), now);
          !s)
        return std::unexpected(s.error());
    }
  }
  auto st = lock->prepare("SELECT id, name, color, bold FROM labels ORDER BY position");
  if (!st) return std::unexpected(st.error());
  // Any stored number but 0 reads as bold.
  return st->all([](Row& r) { return LabelRow{r.text(0), r.text(1), r.text(2), r.i64(3) != 0}; });
}

StoreResult<std::vector<LabelChange>> store_set_label_for_paths(const Store& store,
                                                                 const std::vector<std::string>& paths,
                                                                 const std::optional<std::string>& label_id) {
  // One time, taken before waiting for the lock, goes to all rows of the call.
  int64_t now = now_ms();
  auto lock = lock_store(store);
  auto tx = Transaction::begin(lock.conn());
  if (!tx) return std::unexpected(tx.error());
  auto before = label_paths(lock.conn(), paths, label_id, now);
  if (!before) return std::unexpected(before.error());
  // The earlier labels are returned only once the commit has succeeded, so a caller gets no undo
  // pairs for a change that failed.
  if (auto s = tx->commit(); !s) return std::unexpected(s.error());
  return std::move(*before);
}

StoreResult<std::vector<LabelChange>> store_set_label_with_undo(const Store& store,
                                                                 const std::vector<std::string>& paths,
                                                                 const std::optional<std::string>& label_id) {
  int64_t now = now_ms();
  auto lock = lock_store(store);
  auto tx = Transaction::begin(lock.conn());
  if (!tx) return std::unexpected(tx.error());
  auto before = label_paths(lock.conn(), paths, label_id, now);
  if (!before) return std::unexpected(before.error());
  nlohmann::json pairs = nlohmann::json::array();
  // A path that had no label is written with null: [["a", "L"], ["b", null]].
  for (const auto& [path, label] : *before)
    pairs.push_back(nlohmann::json::array({path, label ? nlohmann::json(*label) : nlohmann::json(nullptr)}));
  // The nested braces make an object with the single member "before". A path that is not UTF-8
  // fails here, ahead of the commit, so the label changes are not committed without their undo
  // record.
  auto text = json_text(nlohmann::json{{"before", std::move(pairs)}}, "undo items serialize");
  if (!text) return std::unexpected(text.error());
  if (auto s = lock->run("INSERT INTO undo_entries (job_id, action, items, created_at, updated_at) "
                         "VALUES (NULL, 'label', ?1, ?2, ?2)",
                         *text, now);
      !s)
    return std::unexpected(s.error());
  if (auto s = tx->commit(); !s) return std::unexpected(s.error());
  return std::move(*before);
}

StoreStatus store_restore_labels(const Store& store, const std::vector<LabelChange>& changes) {
  int64_t now = now_ms();
  // For a path given twice, the pairs (a, X) and (a, L) are applied as L first and X last, which
  // leaves X.
  std::vector<LabelChange> reversed(changes.rbegin(), changes.rend());
  auto lock = lock_store(store);
  auto tx = Transaction::begin(lock.conn());
  if (!tx) return std::unexpected(tx.error());
  // No earlier labels are collected here, so a restore gives nothing back to undo it with.
  if (auto s = apply_labels(lock.conn(), reversed, now, nullptr); !s) return s;
  return tx->commit();
}

StoreResult<std::vector<std::pair<std::string, std::string>>> store_list_label_assignments(const Store& store) {
  auto lock = lock_store(store);
  auto st = lock->prepare("SELECT path, label_id FROM label_assignments");
  if (!st) return std::unexpected(st.error());
  return st->all([](Row& r) { return std::pair<std::string, std::string>{r.text(0), r.text(1)}; });
}

StoreResult<std::vector<StoredCollection>> store_load_collections(const Store& store) {
  auto lock = lock_store(store);
  // The LEFT JOIN keeps a collection without items, as one row with a null path. Paths added in
  // one call share added_at, so rowid settles their order.
  auto st = lock->prepare(
      "SELECT c.name, i.path FROM collections c LEFT JOIN collection_items i ON i.collection_id = c.id "
      "ORDER BY c.name COLLATE NOCASE, i.added_at, i.rowid");
  if (!st) return std::unexpected(st.error());
  auto rows = st->all([](Row& r) { return std::pair{r.text(0), r.opt_text(1)}; });
  if (!rows) return std::unexpected(rows.error());
  std::vector<StoredCollection> out;
  for (auto& [name, path] : *rows) {
    // The sort puts the rows of one collection together, so comparing with the last entry is
    // enough. Rows (A, p1), (A, p2), (B, null) give A with two paths and B with none.
    if (out.empty() || out.back().first != name) out.emplace_back(name, std::vector<std::string>{});
    if (path) out.back().second.push_back(std::move(*path));
  }
  return out;
}

StoreResult<std::string> store_create_collection(const Store& store, std::string_view name) {
  int64_t now = now_ms();
  auto lock = lock_store(store);
  if (auto s = lock->run("INSERT INTO collections (id, name, created_at, updated_at) VALUES (?1, ?2, ?3, ?3) "
                         "ON CONFLICT (name) DO NOTHING",
                         new_id(), name, now);
      !s)
    return std::unexpected(s.error());
  // Read back because an existing collection keeps its own spelling: asking for "work" when "Work"
  // is stored gives "Work".
  auto st = lock->prepare("SELECT name FROM collections WHERE name = ?1");
  if (!st) return std::unexpected(st.error());
  if (auto b = st->bind_all(name); !b) return std::unexpected(b.error());
  auto stored = st->first([](Row& r) { return r.text(0); });
  if (!stored) return std::unexpected(stored.error());
  if (!*stored) return store_fail(StoreError::Kind::no_row, "Query returned no rows");
  return **stored;
}

StoreStatus store_add_to_collection(const Store& store, std::string_view name, const std::vector<std::string>& paths) {
  int64_t now = now_ms();
  auto lock = lock_store(store);
  auto tx = Transaction::begin(lock.conn());
  if (!tx) return std::unexpected(tx.error());
  auto find = lock->prepare("SELECT id FROM collections WHERE name = ?1");
  if (!find) return std::unexpected(find.error());
  if (auto b = find->bind_all(name); !b) return b;
  auto id = find->first([](Row& r) { return r.text(0); });
  if (!id) return std::unexpected(id.error());
  // An unknown collection is an error here; adding does not create it.
  if (!*id) return store_fail(StoreError::Kind::no_row, "Query returned no rows");
  // A path already in the collection keeps its first added_at, and with it its place in the list.
  auto add = lock->prepare(
      "INSERT INTO collection_items (collection_id, path, added_at) VALUES (?1, ?2, ?3) "
      "ON CONFLICT (collection_id, path) DO NOTHING");
  if (!add) return std::unexpected(add.error());
  for (const auto& p : paths) {
    add->reset();
    if (auto b = add->bind_all(**id, p, now); !b) return b;
    if (auto s = add->run(); !s) return s;
  }
  // The collection's time changes even when all the paths were already in it.
  if (auto s = lock->run("UPDATE collections SET updated_at = ?2 WHERE id = ?1", **id, now); !s) return s;
  return tx->commit();
}

StoreStatus store_remove_from_collection(const Store& store, std::string_view name,
                                         const std::vector<std::string>& paths) {
  auto lock = lock_store(store);
  auto tx = Transaction::begin(lock.conn());
  if (!tx) return std::unexpected(tx.error());
  // An unknown name makes the subquery NULL, which equals no id, so nothing is deleted and the
  // call still succeeds. NOCASE folds ASCII letters only: C:\A.txt also removes c:\a.txt.
  auto del = lock->prepare(
      "DELETE FROM collection_items WHERE collection_id = (SELECT id FROM collections WHERE name = ?1) "
      "AND path = ?2 COLLATE NOCASE");
  if (!del) return std::unexpected(del.error());
  for (const auto& p : paths) {
    del->reset();
    if (auto b = del->bind_all(name, p); !b) return b;
    if (auto s = del->run(); !s) return s;
  }
  return tx->commit();
}

StoreStatus store_delete_collection(const Store& store, std::string_view name) {
  auto lock = lock_store(store);
  // Deleting a name that does not exist affects no rows and is no error.
  return lock->run("DELETE FROM collections WHERE name = ?1", name);
}

// The key is compared as given, so the caller passes the form that core::path_key makes, which is
// what follow_item_fates writes for moved items. A missing row gives an empty optional, apart from
// a failed query.
StoreResult<std::optional<std::vector<uint8_t>>> store_get_custom_values(const Store& store, std::string_view key) {
  auto lock = lock_store(store);
  auto st = lock->prepare("SELECT value FROM custom_values WHERE path_key = ?1");
  if (!st) return std::unexpected(st.error());
  if (auto b = st->bind_all(key); !b) return std::unexpected(b.error());
  return st->first([](Row& r) { return r.blob(0); });
}

StoreStatus store_set_custom_values(const Store& store, std::string_view key,
                                    const std::optional<std::vector<uint8_t>>& value) {
  auto lock = lock_store(store);
  // Only a missing value deletes the row; an empty vector is still a value and goes to the insert
  // below.
  if (!value) return lock->run("DELETE FROM custom_values WHERE path_key = ?1", key);
  return lock->run(
      "INSERT INTO custom_values (path_key, value) VALUES (?1, ?2) "
      "ON CONFLICT (path_key) DO UPDATE SET value = excluded.value",
      key, *value);
}

}  // namespace orv::store
