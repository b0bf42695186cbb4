// The loose settings of the UI thread (window sizes, recent lists, the
// default window, looks, layouts ...) as typed values under dotted keys,
// through the UI thread's store. A read gives none for an absent key, a store
// error and a stored value of another type alike. A write returns the store's
// status: a save the user asked for reports its failure; incidental state is
// written with note_incidental(), which puts one line on standard error when
// the write failed.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/filter.h"
#include "records/customize.h"
#include "records/look.h"
#include "records/session.h"
#include "store/error.h"

namespace orv::app {

using SettingStatus = store::StoreStatus;

SettingStatus save_default_window(const std::optional<records::Session>& session);  // "window.default"
SettingStatus set_setting_themes(std::string_view key, const std::vector<records::NamedTheme>& list);
SettingStatus set_setting_styles(std::string_view key, const std::vector<records::Style>& list);
SettingStatus set_setting_layouts(std::string_view key, const std::vector<records::Layout>& list);
SettingStatus set_setting_strings(std::string_view key, const std::vector<std::string>& list);
SettingStatus save_look(const records::Look& look);  // "look"
SettingStatus set_setting_config(std::string_view key, const records::Config& config);
SettingStatus set_setting_text(std::string_view key, std::string_view text);
SettingStatus save_updates_from(std::string_view text);  // "updates.from"
SettingStatus set_setting_bool(std::string_view key, bool value);
SettingStatus set_setting_f32(std::string_view key, float value);  // not finite: null
SettingStatus save_theme_mode(uint64_t index);                     // "theme.mode"
SettingStatus set_setting_i64(std::string_view key, int64_t value);
SettingStatus set_setting_filter_options(std::string_view key, const core::FilterOptions& options);

// A stored null under "window.default" reads as none, like no row.
std::optional<records::Session> get_setting_session(std::string_view key);
std::optional<std::vector<records::NamedTheme>> get_setting_themes(std::string_view key);
std::optional<std::vector<records::Style>> get_setting_styles(std::string_view key);
std::optional<std::vector<records::Layout>> get_setting_layouts(std::string_view key);
std::optional<std::vector<std::string>> get_setting_strings(std::string_view key);
std::optional<records::Look> get_setting_look(std::string_view key);
std::optional<records::Config> get_setting_config(std::string_view key);
std::optional<std::string> get_setting_text(std::string_view key);
std::optional<bool> get_setting_bool(std::string_view key);
std::optional<float> get_setting_f32(std::string_view key);
std::optional<int64_t> get_setting_i64(std::string_view key);
std::optional<core::FilterOptions> get_setting_filter_options(std::string_view key);

// For incidental state: a failed write becomes one line on standard error.
void note_incidental(std::string_view key, const SettingStatus& status);

}  // namespace orv::app
