/*
 * Passes typed reads and writes of single settings on to the UI thread's store, with no cache or
 * state of its own. Writers hand back the store's status untouched, while readers fold failure and
 * absence into an empty optional, so a caller that needs a default supplies it at the read. A key
 * has to be read with the getter that matches its setter.
 */
#include "app/base/settings.h"

#include "app/base/prefs.h"
#include "store/settings.h"

namespace orv::app {
namespace {

// A read has two layers: the outer one says whether the store answered, the inner one whether
// there is a value. Both tests look at presence and not at the value itself, so a stored false or
// 0 comes back as a filled optional holding false or 0. The result is copied out, because the
// argument is usually a temporary that ends with the caller's statement.
template <class T>
std::optional<T> value_of(const store::SettingResult<T>& read) {
  if (!read || !*read) return std::nullopt;
  return **read;
}

// The store is asked for at each call and not kept here. Since it is the UI thread's own, the
// functions below belong on that thread.
const store::Store& st() { return store::ui_store(); }

}  // namespace

// Passing std::nullopt clears the default window: get_setting_session("window.default") then gives
// none.
SettingStatus save_default_window(const std::optional<records::Session>& session) {
  return store::store_set_setting_session(st(), "window.default", session);
}
SettingStatus set_setting_themes(std::string_view key, const std::vector<records::NamedTheme>& list) {
  return store::store_set_setting_themes(st(), key, list);
}
SettingStatus set_setting_styles(std::string_view key, const std::vector<records::Style>& list) {
  return store::store_set_setting_styles(st(), key, list);
}
SettingStatus set_setting_layouts(std::string_view key, const std::vector<records::Layout>& list) {
  return store::store_set_setting_layouts(st(), key, list);
}
SettingStatus set_setting_strings(std::string_view key, const std::vector<std::string>& list) {
  return store::store_set_setting_strings(st(), key, list);
}
SettingStatus save_look(const records::Look& look) { return store::store_set_setting_look(st(), "look", look); }
SettingStatus set_setting_config(std::string_view key, const records::Config& config) {
  return store::store_set_setting_config(st(), key, config);
}
SettingStatus set_setting_text(std::string_view key, std::string_view text) {
  return store::store_set_setting_text(st(), key, text);
}
SettingStatus save_updates_from(std::string_view text) { return set_setting_text("updates.from", text); }
SettingStatus set_setting_bool(std::string_view key, bool value) {
  return store::store_set_setting_bool(st(), key, value);
}
SettingStatus set_setting_f32(std::string_view key, float value) {
  return store::store_set_setting_f32(st(), key, value);
}
// The key comes from the preference row, so this and the preferences' table can't drift apart.
// Only the store is written here; the preferences' cache is filled separately, by
// fill_pref_cache() or reload_preferences().
SettingStatus save_theme_mode(uint64_t index) { return store::store_set_setting_u64(st(), kThemeMode.key, index); }
SettingStatus set_setting_i64(std::string_view key, int64_t value) {
  return store::store_set_setting_i64(st(), key, value);
}
SettingStatus set_setting_filter_options(std::string_view key, const core::FilterOptions& options) {
  return store::store_set_setting_filter_options(st(), key, options);
}

// Not done through value_of, because the stored value may itself be null. The checks drop a store
// error and an absent row; the last dereference passes on the value, which is either a session or
// that null.
std::optional<records::Session> get_setting_session(std::string_view key) {
  auto read = store::store_get_setting_session(st(), key);
  if (!read || !*read) return std::nullopt;
  return **read;  // the stored null is none
}
std::optional<std::vector<records::NamedTheme>> get_setting_themes(std::string_view key) {
  return value_of(store::store_get_setting_themes(st(), key));
}
std::optional<std::vector<records::Style>> get_setting_styles(std::string_view key) {
  return value_of(store::store_get_setting_styles(st(), key));
}
std::optional<std::vector<records::Layout>> get_setting_layouts(std::string_view key) {
  return value_of(store::store_get_setting_layouts(st(), key));
}
std::optional<std::vector<std::string>> get_setting_strings(std::string_view key) {
  return value_of(store::store_get_setting_strings(st(), key));
}
std::optional<records::Look> get_setting_look(std::string_view key) {
  return value_of(store::store_get_setting_look(st(), key));
}
std::optional<records::Config> get_setting_config(std::string_view key) {
  return value_of(store::store_get_setting_config(st(), key));
}
std::optional<std::string> get_setting_text(std::string_view key) {
  return value_of(store::store_get_setting_text(st(), key));
}
std::optional<bool> get_setting_bool(std::string_view key) {
  return value_of(store::store_get_setting_bool(st(), key));
}
std::optional<float> get_setting_f32(std::string_view key) {
  return value_of(store::store_get_setting_f32(st(), key));
}
std::optional<int64_t> get_setting_i64(std::string_view key) {
  return value_of(store::store_get_setting_i64(st(), key));
}
std::optional<core::FilterOptions> get_setting_filter_options(std::string_view key) {
  return value_of(store::store_get_setting_filter_options(st(), key));
}

// A success is silent. The setter's result can be passed straight in, as in note_incidental(key,
// set_setting_i64(key, 5)); the key is repeated because the warning names the setting.
void note_incidental(std::string_view key, const SettingStatus& status) {
  if (!status) store::warn_setting_not_saved(key, status.error());
}

}  // namespace orv::app
