/*
 * Stores each setting as JSON text in one row per key, with typed functions that are thin shells
 * over set_as and get_as. A write goes from to_json through record_json to set_json, which takes
 * the lock and upserts; a read fetches the text under the lock and decodes it after the lock is
 * released. For records marked to be kept, the write first sets aside a stored text that no longer
 * reads, in the same transaction as the save. LockedSettingRows lends that step access to the rows
 * over the connection already locked.
 */
#include "store/settings.h"

#include <cmath>
#include <cstdio>

#include "records/archive_kind.h"
#include "records/codec.h"
#include "records/edge.h"
#include "records/rename.h"
#include "records/rules.h"
#include "records/sync.h"
#include "store/json_text.h"
#include "store/setting_rows.h"
#include "sys/expected.h"

namespace orv::store {

// ---- rows kept aside ----

sys::Expected<std::optional<std::string>, std::string> LockedSettingRows::get(std::string_view key) {
  // The last session is stored in the layouts table and its query has no parameter, which is why
  // the bind below is skipped for that key.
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

// Never overwrites: true means the row was added, false that the key was already taken and its
// text left alone. New rows go to the settings table whatever the key, "last_session" included.
sys::Expected<bool, std::string> LockedSettingRows::insert(std::string_view key, std::string_view text) {
  auto s = conn_.run(
      "INSERT INTO settings (key, value, created_at, updated_at) VALUES (?1, ?2, ?3, ?3) ON CONFLICT (key) DO NOTHING",
      key, text, now_);
  if (!s) return std::unexpected(s.error().text());
  // The count belongs to the latest statement on the connection, so it has to be read straight
  // after the INSERT and under the same lock.
  return conn_.changes() == 1;
}

// Opens no transaction and takes no lock itself; the caller holds the lock, and set_json also
// wraps this call and the save in one transaction. The plain text error is turned into a
// StoreError of kind internal.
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
  // Declared after the lock, so it is destroyed first and the transaction ends while the
  // connection is still locked. It stays empty for a plain write, which is a single statement.
  std::optional<Transaction> tx;
  if (keep_aside) {
    auto t = Transaction::begin(lock.conn());
    if (!t) return std::unexpected(t.error());
    tx.emplace(std::move(*t));
    // Has to come before the upsert, which would replace the old text. If it fails, the function
    // returns without writing the new value or committing.
    if (auto s = keep_unreadable_before_save(lock.conn(), key, now); !s) return s;
  }
  if (auto s = lock->run("INSERT INTO settings (key, value, created_at, updated_at) VALUES (?1, ?2, ?3, ?3) "
                         "ON CONFLICT (key) DO UPDATE SET value = excluded.value, updated_at = excluded.updated_at",
                         key, json, now);
      !s)
    return s;
  // With a transaction, success is known only from the commit, so its status is the result.
  return tx ? tx->commit() : StoreStatus{};
}

template <class T>
StoreStatus set_as(const Store& store, std::string_view key, const T& value, bool keep_aside = false) {
  // Serializes before set_json takes the lock, so a failure here leaves the stored row as it was.
  auto json = record_json(records::to_json(value), "settings serialize");
  if (!json) return std::unexpected(json.error());
  return set_json(store, key, *json, keep_aside);
}

// Tells a database failure, which is an error, from a missing row or a text from_json rejects,
// which both give none. A caller can't tell those last two apart and would normally use its
// default for either.
template <class T>
SettingResult<T> get_as(const Store& store, std::string_view key) {
  auto text = store_get_setting_json(store, key);
  if (!text) return std::unexpected(text.error());
  if (!*text) return std::optional<T>{};
  auto v = records::from_json<T>(**text);
  if (!v) return std::optional<T>{};
  // The wrapping is spelled out because T can itself be an optional, as for the session: a stored
  // null then gives a present value holding none, not an absent setting.
  return std::optional<T>(std::move(*v));
}

}  // namespace

// The base of every typed read here. Its lock is gone when it returns, so a read followed by a
// write is two separate steps that another writer can come between.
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
StoreStatus store_set_setting_i64(const Store& s, std::string_view k, int64_t v) { return set_as(s, k, v); }
SettingResult<int64_t> store_get_setting_i64(const Store& s, std::string_view k) { return get_as<int64_t>(s, k); }
StoreStatus store_set_setting_f32(const Store& s, std::string_view k, float v) { return set_as(s, k, v); }
SettingResult<float> store_get_setting_f32(const Store& s, std::string_view k) { return get_as<float>(s, k); }

StoreStatus store_set_setting_text(const Store& s, std::string_view k, std::string_view v) {
  // Copied so that T is std::string, the type store_get_setting_text reads the value back as.
  return set_as(s, k, std::string(v));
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

// The value is JSON already, so it skips to_json and goes to set_json with keep_aside off:
// whatever text the key held is replaced.
StoreStatus store_set_setting_value(const Store& s, std::string_view k, const nlohmann::json& v) {
  auto text = json_text(v, "settings serialize");
  if (!text) return std::unexpected(text.error());
  return set_json(s, k, *text);
}
// Runs in two passes: all values become text first, then all are written. One that can't be
// serialized thus ends the call before a transaction is opened.
StoreStatus store_set_setting_values(const Store& s, const std::vector<std::pair<std::string, nlohmann::json>>& values) {
  // The keys are views into `values`, which outlives this list.
  std::vector<std::pair<std::string_view, std::string>> texts;
  for (const auto& [key, value] : values) {
    auto text = json_text(value, "settings serialize");
    if (!text) return std::unexpected(text.error());
    texts.emplace_back(key, std::move(*text));
  }
  const int64_t now = now_ms();
  auto lock = lock_store(s);
  auto tx = Transaction::begin(lock.conn());
  if (!tx) return std::unexpected(tx.error());
  // Written in the order given, so a key listed twice ends with its later value: ("a", 1), ("a",
  // 2) stores 2. An early return skips the commit.
  for (const auto& [key, text] : texts)
    if (auto w = lock->run("INSERT INTO settings (key, value, created_at, updated_at) VALUES (?1, ?2, ?3, ?3) "
                           "ON CONFLICT (key) DO UPDATE SET value = excluded.value, updated_at = excluded.updated_at",
                           key, text, now);
        !w)
      return w;
  return tx->commit();
}
SettingResult<nlohmann::json> store_get_setting_value(const Store& s, std::string_view k) {
  auto text = store_get_setting_json(s, k);
  if (!text) return std::unexpected(text.error());
  if (!*text) return std::optional<nlohmann::json>{};
  return parse_json(**text);
}

StoreStatus store_set_setting_archive_kind(const Store& s, std::string_view k, core::ArchiveKind v) {
  return set_as(s, k, v);
}
SettingResult<core::ArchiveKind> store_get_setting_archive_kind(const Store& s, std::string_view k) {
  return get_as<core::ArchiveKind>(s, k);
}

// The record-typed pairs. `keep` marks the records whose unreadable stored
// text a save would lose: it is kept aside first.
#define ORV_RECORD_SETTING(name, Type, keep)                                                   \
  StoreStatus store_set_setting_##name(const Store& s, std::string_view k, const Type& v) {  \
    return set_as(s, k, v, keep);                                                            \
  }                                                                                          \
  SettingResult<Type> store_get_setting_##name(const Store& s, std::string_view k) { return get_as<Type>(s, k); }

// True goes with the records that a save would lose if the old text didn't read, false with option
// sets that are simply replaced. Each line defines a set and get pair that must match its
// declarations in the header. A type with a comma outside parentheses would be split into two
// macro arguments, so it needs an alias first.
ORV_RECORD_SETTING(session, std::optional<records::Session>, true)
ORV_RECORD_SETTING(themes, std::vector<records::NamedTheme>, true)
ORV_RECORD_SETTING(styles, std::vector<records::Style>, true)
ORV_RECORD_SETTING(layouts, std::vector<records::Layout>, true)
ORV_RECORD_SETTING(custom_fields, std::vector<core::CustomField>, true)
ORV_RECORD_SETTING(sync_options, core::SyncOptions, false)
ORV_RECORD_SETTING(rule, core::Rule, false)
ORV_RECORD_SETTING(filter_options, core::FilterOptions, false)
ORV_RECORD_SETTING(config, records::Config, true)
ORV_RECORD_SETTING(copy_options, records::CopyOptions, false)
ORV_RECORD_SETTING(convert_options, records::ConvertOptions, false)
ORV_RECORD_SETTING(look, records::Look, true)

#undef ORV_RECORD_SETTING

sys::Expected<std::vector<core::CustomField>, std::string> store_custom_fields_for_append(const Store& store) {
  // Reads through the rows adapter with the lock held for the whole call, so reading the list and
  // setting it aside see the same stored text. The same time serves the rows written and the
  // records call.
  int64_t now = now_ms();
  auto lock = lock_store(store);
  LockedSettingRows rows(lock.conn(), now);
  return records::custom_fields_for_append(rows, now);
}

void warn_setting_not_saved(std::string_view key, const StoreError& error) {
  // A string_view need not end in a zero byte, so its length is passed as the precision, which
  // printf takes as an int.
  std::fprintf(stderr, "orvanel: the setting %.*s couldn't be saved: %s\n", static_cast<int>(key.size()), key.data(),
               error.text().c_str());
}

}  // namespace orv::store
