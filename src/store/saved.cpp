/*
 * Turns filters, rename specs, tool settings and tab lists into JSON text and keeps that text in
 * rows found by name. Saves serialize before they take the store's lock, so a value that can't be
 * serialized fails without touching the database. Where a save has to look up a row as well as
 * write it, both steps run under the same lock, so no other holder of the lock can come between
 * them. Lists hand the JSON back undecoded, and the functions that save filters, rename presets
 * and tab groups return the id the row really has.
 */
#include "store/saved.h"

#include "records/rename.h"
#include "records/rules.h"
#include "store/json_text.h"

namespace orv::store {
namespace {

// The id of the one row a query names, or none.
StoreResult<std::optional<std::string>> find_id(Connection& c, std::string_view sql, auto... args) {
  // Works on a connection rather than a Store so that callers can run it under the lock they
  // already hold.
  auto st = c.prepare(sql);
  if (!st) return std::unexpected(st.error());
  if (auto b = st->bind_all(args...); !b) return std::unexpected(b.error());
  // The reader itself gives an optional, so the result has two layers: the outer one is empty when
  // there is no row, the inner one when the id column is null.
  auto id = st->first([](Row& r) { return r.opt_text(0); });
  if (!id) return std::unexpected(id.error());
  return *id ? **id : std::nullopt;  // a row whose id is null counts as none
}

// Shared by the find and sync presets, which live in one table and are told apart by `tool`. The
// pair (tool, name) is the key: one name under two tools makes two rows, while a repeat of the
// same pair replaces the spec.
StoreStatus save_tool_preset(const Store& store, std::string_view tool, std::string_view name, std::string text) {
  auto json = record_json(std::move(text), "tool preset serialize");
  if (!json) return std::unexpected(json.error());
  int64_t now = now_ms();
  auto lock = lock_store(store);
  // A fresh id is passed on every save, but on a conflict it is dropped and the row keeps its own.
  return lock->run(
      "INSERT INTO tool_presets (id, tool, name, spec, created_at, updated_at) VALUES (?1, ?2, ?3, ?4, ?5, ?5) "
      "ON CONFLICT (tool, name) DO UPDATE SET spec = excluded.spec, updated_at = excluded.updated_at",
      new_id(), tool, name, *json, now);
}

// Used for both presets and history. store_add_rename_history compares texts, so the specs it
// compares must come from the same serializer.
StoreResult<std::string> rename_spec_json(const core::RenameSpec& spec) {
  std::string text;
  records::serialize_rename_spec(text, spec);
  return record_json(std::move(text), "rename spec serialize");
}

}  // namespace

StoreResult<std::string> store_save_filter(const Store& store, std::string_view name, const core::Rule& rule) {
  std::string text;
  records::serialize_rule(text, rule);
  auto json = record_json(std::move(text), "filter serialize");
  if (!json) return std::unexpected(json.error());
  int64_t now = now_ms();
  auto lock = lock_store(store);
  // The name is in the SET list too, because a conflict can come from a name that differs only in
  // case: saving "Images" over "images" leaves one row, now spelled "Images".
  if (auto s = lock->run(
          "INSERT INTO filters (id, name, clauses, created_at, updated_at) VALUES (?1, ?2, ?3, ?4, ?4) "
          "ON CONFLICT (name) DO UPDATE SET name = excluded.name, clauses = excluded.clauses, "
          "updated_at = excluded.updated_at",
          new_id(), name, *json, now);
      !s)
    return std::unexpected(s.error());
  // Read back instead of returning the id passed above, since after a conflict the row still
  // carries its earlier id and the new one was never stored.
  auto id = find_id(lock.conn(), "SELECT id FROM filters WHERE name = ?1", name);
  if (!id) return std::unexpected(id.error());
  // An absent row right after a successful write is reported as an error, so the caller never gets
  // an empty id.
  if (!*id) return store_fail(StoreError::Kind::no_row, "Query returned no rows");
  return **id;
}

StoreResult<std::vector<SavedFilter>> store_list_filters(const Store& store) {
  auto lock = lock_store(store);
  auto st = lock->prepare("SELECT id, name, clauses FROM filters ORDER BY name COLLATE NOCASE");
  if (!st) return std::unexpected(st.error());
  return st->all([](Row& r) { return SavedFilter{r.text(0), r.text(1), r.text(2)}; });
}

StoreStatus store_delete_filter(const Store& store, std::string_view id) {
  auto lock = lock_store(store);
  return lock->run("DELETE FROM filters WHERE id = ?1", id);
}

// Looks up the group and name first, then updates or inserts. Group and name together identify a
// preset, so the same name may exist in two groups.
StoreResult<std::string> store_save_rename_preset(const Store& store, std::string_view group_name,
                                                  std::string_view name, const core::RenameSpec& spec) {
  auto json = rename_spec_json(spec);
  if (!json) return std::unexpected(json.error());
  int64_t now = now_ms();
  auto lock = lock_store(store);
  auto existing =
      find_id(lock.conn(), "SELECT id FROM rename_presets WHERE group_name = ?1 AND name = ?2", group_name, name);
  if (!existing) return std::unexpected(existing.error());
  if (*existing) {
    // favorite is left out, so saving a preset again with a new spec doesn't change its mark;
    // store_set_rename_preset_favorite is what sets it.
    if (auto s = lock->run("UPDATE rename_presets SET spec = ?2, updated_at = ?3 WHERE id = ?1", **existing, *json, now);
        !s)
      return std::unexpected(s.error());
    return **existing;
  }
  std::string id = new_id();
  if (auto s = lock->run("INSERT INTO rename_presets (id, group_name, name, spec, created_at, updated_at) "
                         "VALUES (?1, ?2, ?3, ?4, ?5, ?5)",
                         id, group_name, name, *json, now);
      !s)
    return std::unexpected(s.error());
  return id;
}

StoreResult<std::vector<RenamePreset>> store_list_rename_presets(const Store& store) {
  auto lock = lock_store(store);
  // The flag is stored as a number, so descending order puts favorites (1) ahead of the rest (0);
  // group and name then sort within each part.
  auto st = lock->prepare(
      "SELECT id, group_name, name, favorite, spec FROM rename_presets "
      "ORDER BY favorite DESC, group_name COLLATE NOCASE, name COLLATE NOCASE");
  if (!st) return std::unexpected(st.error());
  return st->all([](Row& r) { return RenamePreset{r.text(0), r.text(1), r.text(2), r.i64(3) != 0, r.text(4)}; });
}

StoreStatus store_set_rename_preset_favorite(const Store& store, std::string_view id, bool favorite) {
  int64_t now = now_ms();
  auto lock = lock_store(store);
  return lock->run("UPDATE rename_presets SET favorite = ?2, updated_at = ?3 WHERE id = ?1", id, favorite, now);
}

StoreStatus store_delete_rename_preset(const Store& store, std::string_view id) {
  auto lock = lock_store(store);
  return lock->run("DELETE FROM rename_presets WHERE id = ?1", id);
}

// Only the newest entry is compared, and as text. Adding A, A, B, A therefore stores A, B, A: the
// direct repeat is dropped, the later return to A is kept.
StoreStatus store_add_rename_history(const Store& store, const core::RenameSpec& spec) {
  auto json = rename_spec_json(spec);
  if (!json) return std::unexpected(json.error());
  auto lock = lock_store(store);
  auto st = lock->prepare("SELECT spec FROM rename_history ORDER BY id DESC LIMIT 1");
  if (!st) return std::unexpected(st.error());
  // None here means an empty history, in which case the spec is always inserted.
  auto newest = st->first([](Row& r) { return r.text(0); });
  if (!newest) return std::unexpected(newest.error());
  *st = Statement();
  // The SELECT's statement has been replaced by an empty one by this point, so it is no longer
  // open when the INSERT runs. Nothing to add counts as success.
  if (*newest && **newest == *json) return {};
  return lock->run("INSERT INTO rename_history (spec, created_at) VALUES (?1, ?2)", *json, now_ms());
}

StoreResult<std::vector<std::string>> store_list_rename_history(const Store& store) {
  auto lock = lock_store(store);
  // Ordered by id and not by created_at, so entries written within the same millisecond still have
  // a definite order.
  auto st = lock->prepare("SELECT spec FROM rename_history ORDER BY id DESC");
  if (!st) return std::unexpected(st.error());
  return st->all([](Row& r) { return r.text(0); });
}

// Shares its key space with store_save_sync_preset: the row records the tool but not which kind of
// settings it holds, so the two need different `tool` values to stay apart.
StoreStatus store_save_find_preset(const Store& store, std::string_view tool, std::string_view name,
                                   const records::FindSettings& settings) {
  std::string json;
  records::serialize_find_settings(json, settings);
  return save_tool_preset(store, tool, name, std::move(json));
}

StoreStatus store_save_sync_preset(const Store& store, std::string_view tool, std::string_view name,
                                   const records::SyncSettings& settings) {
  std::string json;
  records::serialize_sync_settings(json, settings);
  return save_tool_preset(store, tool, name, std::move(json));
}

StoreResult<std::vector<ToolPreset>> store_list_tool_presets(const Store& store, std::string_view tool) {
  auto lock = lock_store(store);
  auto st = lock->prepare("SELECT name, spec FROM tool_presets WHERE tool = ?1 ORDER BY name COLLATE NOCASE");
  if (!st) return std::unexpected(st.error());
  if (auto b = st->bind_all(tool); !b) return std::unexpected(b.error());
  return st->all([](Row& r) { return ToolPreset{r.text(0), r.text(1)}; });
}

StoreStatus store_delete_tool_preset(const Store& store, std::string_view tool, std::string_view name) {
  auto lock = lock_store(store);
  return lock->run("DELETE FROM tool_presets WHERE tool = ?1 AND name = ?2", tool, name);
}

// Replaces the whole tab list of a group with this name, or creates the group; tabs are not merged
// with those stored before.
StoreResult<std::string> store_save_tab_group(const Store& store, std::string_view name,
                                              const std::vector<records::TabSnapshot>& tabs) {
  std::string text = "[";
  for (size_t i = 0; i < tabs.size(); ++i) {
    // The comma goes before every element but the first: no tabs give "[]", two give "[a,b]".
    if (i) text += ',';
    records::serialize_tab_snapshot(text, tabs[i]);
  }
  text += ']';
  auto json = record_json(std::move(text), "tab group serialize");
  if (!json) return std::unexpected(json.error());
  int64_t now = now_ms();
  auto lock = lock_store(store);
  auto existing = find_id(lock.conn(), "SELECT id FROM tab_groups WHERE name = ?1", name);
  if (!existing) return std::unexpected(existing.error());
  // value_or belongs to the inner optional, the error case having been dealt with above. new_id()
  // runs either way, and its result is used only when no group has the name.
  std::string id = existing->value_or(new_id());
  // The conflict is on id, so a known group takes the update branch and keeps created_at, while a
  // new id inserts.
  if (auto s = lock->run("INSERT INTO tab_groups (id, name, tabs, created_at, updated_at) VALUES (?1, ?2, ?3, ?4, ?4) "
                         "ON CONFLICT (id) DO UPDATE SET name = excluded.name, tabs = excluded.tabs, "
                         "updated_at = excluded.updated_at",
                         id, name, *json, now);
      !s)
    return std::unexpected(s.error());
  return id;
}

StoreResult<std::vector<TabGroup>> store_list_tab_groups(const Store& store) {
  auto lock = lock_store(store);
  auto st = lock->prepare("SELECT id, name, tabs FROM tab_groups ORDER BY name COLLATE NOCASE");
  if (!st) return std::unexpected(st.error());
  return st->all([](Row& r) { return TabGroup{r.text(0), r.text(1), r.text(2)}; });
}

StoreStatus store_delete_tab_group(const Store& store, std::string_view id) {
  auto lock = lock_store(store);
  return lock->run("DELETE FROM tab_groups WHERE id = ?1", id);
}

}  // namespace orv::store
