#include "store/settings.h"

#include <cmath>
#include <cstdio>

#include "records/codec.h"
#include "records/edge.h"
#include "records/rename.h"
#include "records/rules.h"
#include "records/sync.h"
#include "store/json_bridge.h"
#include "store/json_text.h"
#include "store/setting_rows.h"

namespace orv::store {

// ---- rows kept aside ----

std::expected<std::optional<std::string>, std::string> LockedSettingRows::get(std::string_view key) {
  const char* sql = key == "last_session" ? "SELECT snapshot FROM layouts WHERE kind = 'last_session'"
                                          : "SELECT value FROM settings WHERE key = ?1";
  auto st = conn_.prepare(sql);
  if (!st) return std::unexpected(st.error().text());
  if (key != "last_session")
    if (auto b = st->bind_all(key); !b) return std::unexpected(b.error().text());
  auto v = st->first([](Row& r) { return r.text(0); });
  if (!v) return std::unexpected(v.error().text());
  return *v;
}

std::expected<bool, std::string> LockedSettingRows::insert(std::string_view key, std::string_view text) {
  auto s = conn_.run(
      "INSERT INTO settings (key, value, created_at, updated_at) VALUES (?1, ?2, ?3, ?3) ON CONFLICT (key) DO NOTHING",
      key, text, now_);
  if (!s) return std::unexpected(s.error().text());
  return conn_.changes() == 1;
}

StoreStatus keep_unreadable_before_save(Connection& conn, std::string_view key, int64_t now) {
  LockedSettingRows rows(conn, now);
  auto kept = records::keep_unreadable(rows, key, now);
  if (!kept) return store_fail(StoreError::Kind::internal, kept.error());
  return {};
}

namespace {

// Writes one setting's JSON text. `keep_aside`: first keep an unreadable
// stored text of the key (records whose loss a save would cause).
StoreStatus set_json(const Store& store, std::string_view key, const std::string& json, bool keep_aside = false) {
  int64_t now = now_ms();
  auto lock = lock_store(store);
  std::optional<Transaction> tx;
  if (keep_aside) {
    auto t = Transaction::begin(lock.conn());
    if (!t) return std::unexpected(t.error());
    tx.emplace(std::move(*t));
    if (auto s = keep_unreadable_before_save(lock.conn(), key, now); !s) return s;
  }
  if (auto s = lock->run("INSERT INTO settings (key, value, created_at, updated_at) VALUES (?1, ?2, ?3, ?3) "
                         "ON CONFLICT (key) DO UPDATE SET value = excluded.value, updated_at = excluded.updated_at",
                         key, json, now);
      !s)
    return s;
  return tx ? tx->commit() : StoreStatus{};
}

template <class T>
StoreStatus set_as(const Store& store, std::string_view key, const T& value, bool keep_aside = false) {
  return set_json(store, key, records::to_json(value), keep_aside);
}

template <class T>
SettingResult<T> get_as(const Store& store, std::string_view key) {
  auto text = store_get_setting_json(store, key);
  if (!text) return std::unexpected(text.error());
  if (!*text) return std::optional<T>{};
  auto v = records::from_json<T>(**text);
  if (!v) return std::optional<T>{};
  return std::optional<T>(std::move(*v));
}

}  // namespace

SettingResult<std::string> store_get_setting_json(const Store& store, std::string_view key) {
  auto lock = lock_store(store);
  auto st = lock->prepare("SELECT value FROM settings WHERE key = ?1");
  if (!st) return std::unexpected(st.error());
  if (auto b = st->bind_all(key); !b) return std::unexpected(b.error());
  return st->first([](Row& r) { return r.text(0); });
}

StoreStatus store_set_setting_bool(const Store& s, std::string_view k, bool v) { return set_as(s, k, v); }
SettingResult<bool> store_get_setting_bool(const Store& s, std::string_view k) { return get_as<bool>(s, k); }
StoreStatus store_set_setting_u64(const Store& s, std::string_view k, uint64_t v) { return set_as(s, k, v); }
SettingResult<uint64_t> store_get_setting_u64(const Store& s, std::string_view k) { return get_as<uint64_t>(s, k); }
StoreStatus store_set_setting_i64(const Store& s, std::string_view k, int64_t v) { return set_as(s, k, v); }
SettingResult<int64_t> store_get_setting_i64(const Store& s, std::string_view k) { return get_as<int64_t>(s, k); }
StoreStatus store_set_setting_f32(const Store& s, std::string_view k, float v) { return set_as(s, k, v); }
SettingResult<float> store_get_setting_f32(const Store& s, std::string_view k) { return get_as<float>(s, k); }

StoreStatus store_set_setting_text(const Store& s, std::string_view k, std::string_view v) {
  return set_as(s, k, std::string(v));
}
StoreStatus store_set_setting_str(const Store& s, std::string_view k, std::string_view v) {
  return store_set_setting_text(s, k, v);
}
SettingResult<std::string> store_get_setting_text(const Store& s, std::string_view k) {
  return get_as<std::string>(s, k);
}
StoreStatus store_set_setting_strings(const Store& s, std::string_view k, const std::vector<std::string>& v) {
  return set_as(s, k, v);
}
SettingResult<std::vector<std::string>> store_get_setting_strings(const Store& s, std::string_view k) {
  return get_as<std::vector<std::string>>(s, k);
}

StoreStatus store_set_setting_value(const Store& s, std::string_view k, const nlohmann::json& v) {
  auto text = json_text(v, "settings serialize");
  if (!text) return std::unexpected(text.error());
  return set_json(s, k, *text);
}
SettingResult<nlohmann::json> store_get_setting_value(const Store& s, std::string_view k) {
  auto text = store_get_setting_json(s, k);
  if (!text) return std::unexpected(text.error());
  if (!*text) return std::optional<nlohmann::json>{};
  return parse_json(**text);
}

StoreStatus store_set_setting_archive_kind(const Store& s, std::string_view k, vfs::ArchiveKind v) {
  std::string text;
  bridge::serialize_archive_kind(text, v);
  return set_json(s, k, text);
}
SettingResult<vfs::ArchiveKind> store_get_setting_archive_kind(const Store& s, std::string_view k) {
  auto text = store_get_setting_json(s, k);
  if (!text) return std::unexpected(text.error());
  if (!*text) return std::optional<vfs::ArchiveKind>{};
  return bridge::deserialize_archive_kind(**text);
}

StoreStatus store_set_setting_session(const Store& s, std::string_view k, const std::optional<records::Session>& v) {
  return set_as(s, k, v, true);
}
SettingResult<std::optional<records::Session>> store_get_setting_session(const Store& s, std::string_view k) {
  return get_as<std::optional<records::Session>>(s, k);
}
StoreStatus store_set_setting_themes(const Store& s, std::string_view k, const std::vector<records::NamedTheme>& v) {
  return set_as(s, k, v, true);
}
SettingResult<std::vector<records::NamedTheme>> store_get_setting_themes(const Store& s, std::string_view k) {
  return get_as<std::vector<records::NamedTheme>>(s, k);
}
StoreStatus store_set_setting_styles(const Store& s, std::string_view k, const std::vector<records::Style>& v) {
  return set_as(s, k, v, true);
}
SettingResult<std::vector<records::Style>> store_get_setting_styles(const Store& s, std::string_view k) {
  return get_as<std::vector<records::Style>>(s, k);
}
StoreStatus store_set_setting_layouts(const Store& s, std::string_view k, const std::vector<records::Layout>& v) {
  return set_as(s, k, v, true);
}
SettingResult<std::vector<records::Layout>> store_get_setting_layouts(const Store& s, std::string_view k) {
  return get_as<std::vector<records::Layout>>(s, k);
}
StoreStatus store_set_setting_custom_fields(const Store& s, std::string_view k, const std::vector<core::CustomField>& v) {
  return set_as(s, k, v, true);
}
SettingResult<std::vector<core::CustomField>> store_get_setting_custom_fields(const Store& s, std::string_view k) {
  return get_as<std::vector<core::CustomField>>(s, k);
}
StoreStatus store_set_setting_sync_options(const Store& s, std::string_view k, const core::SyncOptions& v) {
  return set_as(s, k, v);
}
SettingResult<core::SyncOptions> store_get_setting_sync_options(const Store& s, std::string_view k) {
  return get_as<core::SyncOptions>(s, k);
}
StoreStatus store_set_setting_rule(const Store& s, std::string_view k, const core::Rule& v) { return set_as(s, k, v); }
SettingResult<core::Rule> store_get_setting_rule(const Store& s, std::string_view k) {
  return get_as<core::Rule>(s, k);
}
StoreStatus store_set_setting_filter_options(const Store& s, std::string_view k, const core::FilterOptions& v) {
  return set_as(s, k, v);
}
SettingResult<core::FilterOptions> store_get_setting_filter_options(const Store& s, std::string_view k) {
  return get_as<core::FilterOptions>(s, k);
}
StoreStatus store_set_setting_rename_spec(const Store& s, std::string_view k, const core::RenameSpec& v) {
  return set_as(s, k, v);
}
SettingResult<core::RenameSpec> store_get_setting_rename_spec(const Store& s, std::string_view k) {
  return get_as<core::RenameSpec>(s, k);
}
StoreStatus store_set_setting_config(const Store& s, std::string_view k, const records::Config& v) {
  return set_as(s, k, v, true);
}
SettingResult<records::Config> store_get_setting_config(const Store& s, std::string_view k) {
  return get_as<records::Config>(s, k);
}
StoreStatus store_set_setting_copy_options(const Store& s, std::string_view k, const records::CopyOptions& v) {
  return set_as(s, k, v);
}
SettingResult<records::CopyOptions> store_get_setting_copy_options(const Store& s, std::string_view k) {
  return get_as<records::CopyOptions>(s, k);
}
StoreStatus store_set_setting_convert_options(const Store& s, std::string_view k, const records::ConvertOptions& v) {
  return set_as(s, k, v);
}
SettingResult<records::ConvertOptions> store_get_setting_convert_options(const Store& s, std::string_view k) {
  return get_as<records::ConvertOptions>(s, k);
}
StoreStatus store_set_setting_look(const Store& s, std::string_view k, const records::Look& v) {
  return set_as(s, k, v, true);
}
SettingResult<records::Look> store_get_setting_look(const Store& s, std::string_view k) {
  return get_as<records::Look>(s, k);
}

std::expected<std::vector<core::CustomField>, std::string> store_custom_fields_for_append(const Store& store) {
  int64_t now = now_ms();
  auto lock = lock_store(store);
  LockedSettingRows rows(lock.conn(), now);
  return records::custom_fields_for_append(rows, now);
}

void warn_setting_not_saved(std::string_view key, const StoreError& error) {
  std::fprintf(stderr, "orvanel: the setting %.*s couldn't be saved: %s\n", static_cast<int>(key.size()), key.data(),
               error.text().c_str());
}

}  // namespace orv::store
