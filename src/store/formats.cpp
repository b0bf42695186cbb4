/*
 * Keeps folder formats and the last session as JSON text in the tables folder_formats and layouts.
 * A save serializes and checks its text first, then takes the store lock and replaces the stored
 * value in one transaction. Formats are listed with their JSON unparsed, while the session is
 * parsed on loading.
 */
#include "store/formats.h"

#include "core/path.h"
#include "records/folder_format.h"
#include "store/json_text.h"
#include "store/setting_rows.h"

namespace orv::store {
namespace {

// Deletes the rows of a scope whose pattern names the same location as
// `pattern` (equal path_key); with no pattern, the rows without one.
StoreStatus delete_matching(Connection& c, std::string_view scope, const std::optional<std::string>& pattern) {
  // In SQL `pattern = NULL` is not true for any row, so the rows without a pattern need a
  // statement of their own.
  if (!pattern) return c.run("DELETE FROM folder_formats WHERE scope = ?1 AND pattern IS NULL", scope);
  auto st = c.prepare("SELECT id, pattern FROM folder_formats WHERE scope = ?1 AND pattern IS NOT NULL");
  if (!st) return std::unexpected(st.error());
  if (auto b = st->bind_all(scope); !b) return b;
  // The rows are collected before the first delete, because path_key can't be computed in SQL and
  // the table shouldn't change under a running SELECT. With `C:\Docs` and `c:\docs` both stored,
  // saving either one removes both.
  auto rows = st->all([](Row& r) { return std::pair{r.text(0), r.text(1)}; });
  if (!rows) return std::unexpected(rows.error());
  std::string key = core::path_key(*pattern);
  for (const auto& [id, stored] : *rows)
    if (core::path_key(stored) == key)
      if (auto s = c.run("DELETE FROM folder_formats WHERE id = ?1", id); !s) return s;
  return {};
}

// Replaces the rows of the same scope and location by one new row, all or nothing.
StoreStatus replace_format(const Store& store, std::string_view scope, const std::optional<std::string>& pattern,
                           const std::optional<std::string>& pattern_kind, bool include_subfolders,
                           const core::FolderFormat& format) {
  // The text is made and checked before the lock is taken, so a format that fails to serialize
  // leaves the stored rows as they are.
  std::string text;
  records::serialize_folder_format(text, format);
  auto json = record_json(std::move(text), "format serialize");
  if (!json) return std::unexpected(json.error());
  int64_t now = now_ms();
  auto lock = lock_store(store);
  auto tx = Transaction::begin(lock.conn());
  if (!tx) return std::unexpected(tx.error());
  if (auto s = delete_matching(lock.conn(), scope, pattern); !s) return s;
  // The new row gets a fresh id and created_at. As the listing sorts by sort_order and then
  // created_at, a format saved again moves behind the others of its sort_order.
  if (auto s = lock->run("INSERT INTO folder_formats (id, scope, pattern, pattern_kind, include_subfolders, sections, "
                         "created_at, updated_at) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?7)",
                         new_id(), scope, pattern, pattern_kind, include_subfolders, *json, now);
      !s)
    return s;
  return tx->commit();
}

StoreStatus delete_format(const Store& store, std::string_view scope, const std::optional<std::string>& pattern) {
  auto lock = lock_store(store);
  auto tx = Transaction::begin(lock.conn());
  if (!tx) return std::unexpected(tx.error());
  if (auto s = delete_matching(lock.conn(), scope, pattern); !s) return s;
  return tx->commit();
}

// Without a folder the scope is "user_default" and the pattern is absent as well, so
// delete_matching takes its IS NULL branch.
std::string_view own_scope(const std::optional<std::string>& folder) { return folder ? "path" : "user_default"; }

}  // namespace

StoreStatus store_save_folder_format(const Store& store, std::string_view scope, std::string_view pattern,
                                     const std::optional<std::string>& pattern_kind, const core::FolderFormat& format) {
  // The pattern is passed as present even when it is empty, so this path doesn't reach the rows
  // whose pattern is NULL.
  return replace_format(store, scope, std::string(pattern), pattern_kind, false, format);
}

StoreStatus store_save_own_folder_format(const Store& store, const std::optional<std::string>& folder,
                                         bool include_subfolders, const core::FolderFormat& format) {
  return replace_format(store, own_scope(folder), folder, std::nullopt, include_subfolders, format);
}

StoreResult<std::vector<FolderFormatRow>> store_list_folder_formats(const Store& store) {
  auto lock = lock_store(store);
  // Disabled rows and rows of other scopes are left out. The rowid settles the order of rows
  // created in the same millisecond.
  auto st = lock->prepare(
      "SELECT scope, pattern, pattern_kind, include_subfolders, sections FROM folder_formats "
      "WHERE enabled = 1 AND scope IN ('path', 'user_default', 'path_pattern', 'automatic', 'folder_type') "
      "ORDER BY sort_order, created_at, rowid");
  if (!st) return std::unexpected(st.error());
  return st->all(
      [](Row& r) { return FolderFormatRow{r.text(0), r.opt_text(1), r.opt_text(2), r.i64(3) != 0, r.text(4)}; });
}

StoreStatus store_forget_folder_format(const Store& store, const std::optional<std::string>& folder) {
  return delete_format(store, own_scope(folder), folder);
}

StoreStatus store_delete_folder_format(const Store& store, std::string_view scope, std::string_view pattern) {
  return delete_format(store, scope, std::string(pattern));
}

// No stored session and a stored one that doesn't parse both give an empty optional; an error
// means that the database failed. The lock is held for the read alone, not for the parsing.
StoreResult<std::optional<records::Session>> store_load_last_session(const Store& store) {
  std::optional<std::string> text;
  {
    auto lock = lock_store(store);
    auto st = lock->prepare("SELECT snapshot FROM layouts WHERE kind = 'last_session'");
    if (!st) return std::unexpected(st.error());
    auto row = st->first([](Row& r) { return r.text(0); });
    if (!row) return std::unexpected(row.error());
    text = std::move(*row);
  }
  if (!text) return std::optional<records::Session>{};
  auto session = records::deserialize_session(*text);
  if (!session) return std::optional<records::Session>{};
  return std::optional<records::Session>(std::move(*session));
}

StoreStatus store_save_last_session(const Store& store, const records::Session& session) {
  std::string text;
  records::serialize_session(text, session);
  auto json = record_json(std::move(text), "session serialize");
  if (!json) return std::unexpected(json.error());
  int64_t now = now_ms();
  auto lock = lock_store(store);
  // The session saved again as it is stored (each start's first listing saves it) is
  // not written: a commit waits for the disk.
  {
    auto st = lock->prepare("SELECT snapshot FROM layouts WHERE kind = 'last_session'");
    if (!st) return std::unexpected(st.error());
    auto stored = st->first([](Row& r) { return r.text(0); });
    if (!stored) return std::unexpected(stored.error());
    // The comparison is of the exact JSON text, so any difference in the serialized form leads to
    // a write.
    if (*stored && **stored == *json) return {};
  }
  auto tx = Transaction::begin(lock.conn());
  if (!tx) return std::unexpected(tx.error());
  // A snapshot another build wrote, unreadable here, is kept before it is replaced.
  if (auto s = keep_unreadable_before_save(lock.conn(), "last_session", now); !s) return s;
  if (auto s = lock->run("UPDATE layouts SET snapshot = ?1, updated_at = ?2 WHERE kind = 'last_session'", *json, now);
      !s)
    return s;
  // changes() tells about the latest statement, so it has to be read right after the UPDATE. Zero
  // means there is no last_session row yet, and the first save inserts it.
  if (lock->changes() == 0)
    if (auto s = lock->run("INSERT INTO layouts (id, kind, name, snapshot, created_at, updated_at) "
                           "VALUES (?1, 'last_session', 'Last session', ?2, ?3, ?3)",
                           new_id(), *json, now);
        !s)
      return s;
  return tx->commit();
}

}  // namespace orv::store
