#include "store/places.h"

namespace orv::store {

StoreResult<std::string> store_add_favorite(const Store& store, const std::optional<std::string>& parent_id,
                                            std::string_view name, const std::optional<std::string>& path) {
  std::string id = new_id();
  int64_t now = now_ms();
  auto lock = lock_store(store);
  auto st = lock->prepare("SELECT coalesce(max(sort_order) + 1, 0) FROM favorites WHERE parent_id IS ?1");
  if (!st) return std::unexpected(st.error());
  if (auto b = st->bind_all(parent_id); !b) return std::unexpected(b.error());
  auto next = st->first([](Row& r) { return r.i64(0); });
  if (!next) return std::unexpected(next.error());
  if (auto s = lock->run("INSERT INTO favorites (id, parent_id, name, path, sort_order, created_at, updated_at) "
                         "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?6)",
                         id, parent_id, name, path, next->value_or(0), now);
      !s)
    return std::unexpected(s.error());
  return id;
}

StoreStatus store_delete_favorite(const Store& store, std::string_view id) {
  auto lock = lock_store(store);
  return lock->run("DELETE FROM favorites WHERE id = ?1", id);
}

StoreResult<std::vector<FavoriteRow>> store_list_favorites(const Store& store) {
  auto lock = lock_store(store);
  auto st = lock->prepare(
      "SELECT id, parent_id, name, path, sort_order FROM favorites ORDER BY sort_order, name COLLATE NOCASE");
  if (!st) return std::unexpected(st.error());
  return st->all([](Row& r) { return FavoriteRow{r.text(0), r.opt_text(1), r.text(2), r.opt_text(3), r.i64(4)}; });
}

StoreStatus store_record_folder_visit(const Store& store, std::string_view key, std::string_view path) {
  int64_t now = now_ms();
  auto lock = lock_store(store);
  auto st = lock->prepare("SELECT coalesce(max(last_at), 0) FROM folder_visits");
  if (!st) return std::unexpected(st.error());
  auto newest = st->first([](Row& r) { return r.i64(0); });
  if (!newest) return std::unexpected(newest.error());
  int64_t t = std::max(now, newest->value_or(0) + 1);
  return lock->run(
      "INSERT INTO folder_visits (path_key, path, first_at, last_at, created_at, updated_at) "
      "VALUES (?1, ?2, ?3, ?3, ?3, ?3) "
      "ON CONFLICT (path_key) DO UPDATE SET path = excluded.path, last_at = excluded.last_at, "
      "visit_count = visit_count + 1, hidden = 0, updated_at = excluded.updated_at",
      key, path, t);
}

StoreStatus store_hide_recent_folders(const Store& store) {
  int64_t now = now_ms();
  auto lock = lock_store(store);
  return lock->run("UPDATE folder_visits SET hidden = 1, updated_at = ?1", now);
}

StoreResult<std::vector<std::string>> store_recent_folders(const Store& store, int64_t limit) {
  auto lock = lock_store(store);
  auto st = lock->prepare("SELECT path FROM folder_visits WHERE hidden = 0 ORDER BY last_at DESC, id DESC LIMIT ?1");
  if (!st) return std::unexpected(st.error());
  if (auto b = st->bind_all(limit); !b) return std::unexpected(b.error());
  return st->all([](Row& r) { return r.text(0); });
}

StoreStatus store_save_alias(const Store& store, std::string_view name, std::string_view target) {
  int64_t now = now_ms();
  auto lock = lock_store(store);
  return lock->run(
      "INSERT INTO aliases (name, target, builtin, created_at, updated_at) VALUES (?1, ?2, 0, ?3, ?3) "
      "ON CONFLICT (name) DO UPDATE SET target = excluded.target, updated_at = excluded.updated_at",
      name, target, now);
}

StoreStatus store_delete_alias(const Store& store, std::string_view name) {
  auto lock = lock_store(store);
  return lock->run("DELETE FROM aliases WHERE name = ?1 AND builtin = 0", name);
}

StoreResult<std::vector<std::pair<std::string, std::string>>> store_list_aliases(const Store& store) {
  auto lock = lock_store(store);
  auto st = lock->prepare("SELECT name, target FROM aliases WHERE builtin = 0 ORDER BY name COLLATE NOCASE");
  if (!st) return std::unexpected(st.error());
  return st->all([](Row& r) { return std::pair<std::string, std::string>{r.text(0), r.text(1)}; });
}

}  // namespace orv::store
