// Typed settings: one JSON value per dotted key in the settings table. A key
// with no row, and a stored text that does not read as the wanted type, both
// read as none. A write that fails returns its error and leaves the row as it
// was.
#pragma once
#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/archive_kind.h"
#include "core/filter.h"
#include "core/properties.h"
#include "core/rename.h"
#include "core/rules.h"
#include "core/sync.h"
#include "records/customize.h"
#include "records/look.h"
#include "records/options.h"
#include "records/session.h"
#include "store/store.h"
#include "sys/expected.h"

namespace orv::store {

template <class T>
using SettingResult = StoreResult<std::optional<T>>;

// The stored JSON text of a key, unread; none when the key has no row.
SettingResult<std::string> store_get_setting_json(const Store& store, std::string_view key);

StoreStatus store_set_setting_bool(const Store& store, std::string_view key, bool value);
SettingResult<bool> store_get_setting_bool(const Store& store, std::string_view key);
StoreStatus store_set_setting_u64(const Store& store, std::string_view key, uint64_t value);
StoreStatus store_set_setting_i64(const Store& store, std::string_view key, int64_t value);
SettingResult<int64_t> store_get_setting_i64(const Store& store, std::string_view key);
// A value that is not finite is stored as null, which reads as none.
StoreStatus store_set_setting_f32(const Store& store, std::string_view key, float value);
SettingResult<float> store_get_setting_f32(const Store& store, std::string_view key);
StoreStatus store_set_setting_text(const Store& store, std::string_view key, std::string_view value);
SettingResult<std::string> store_get_setting_text(const Store& store, std::string_view key);
StoreStatus store_set_setting_strings(const Store& store, std::string_view key, const std::vector<std::string>& value);
SettingResult<std::vector<std::string>> store_get_setting_strings(const Store& store, std::string_view key);
StoreStatus store_set_setting_value(const Store& store, std::string_view key, const nlohmann::json& value);
SettingResult<nlohmann::json> store_get_setting_value(const Store& store, std::string_view key);
// Writes every pair in one transaction: all of them or, on a failure, none.
StoreStatus store_set_setting_values(const Store& store,
                                     const std::vector<std::pair<std::string, nlohmann::json>>& values);
StoreStatus store_set_setting_archive_kind(const Store& store, std::string_view key, core::ArchiveKind value);
SettingResult<core::ArchiveKind> store_get_setting_archive_kind(const Store& store, std::string_view key);

// None is stored as null, which reads back as a present value that is none.
StoreStatus store_set_setting_session(const Store& store, std::string_view key,
                                      const std::optional<records::Session>& value);
SettingResult<std::optional<records::Session>> store_get_setting_session(const Store& store, std::string_view key);
StoreStatus store_set_setting_themes(const Store& store, std::string_view key,
                                     const std::vector<records::NamedTheme>& value);
SettingResult<std::vector<records::NamedTheme>> store_get_setting_themes(const Store& store, std::string_view key);
StoreStatus store_set_setting_styles(const Store& store, std::string_view key, const std::vector<records::Style>& value);
SettingResult<std::vector<records::Style>> store_get_setting_styles(const Store& store, std::string_view key);
StoreStatus store_set_setting_layouts(const Store& store, std::string_view key,
                                      const std::vector<records::Layout>& value);
SettingResult<std::vector<records::Layout>> store_get_setting_layouts(const Store& store, std::string_view key);
StoreStatus store_set_setting_custom_fields(const Store& store, std::string_view key,
                                            const std::vector<core::CustomField>& value);
SettingResult<std::vector<core::CustomField>> store_get_setting_custom_fields(const Store& store,
                                                                             std::string_view key);
StoreStatus store_set_setting_sync_options(const Store& store, std::string_view key, const core::SyncOptions& value);
SettingResult<core::SyncOptions> store_get_setting_sync_options(const Store& store, std::string_view key);
StoreStatus store_set_setting_rule(const Store& store, std::string_view key, const core::Rule& value);
SettingResult<core::Rule> store_get_setting_rule(const Store& store, std::string_view key);
StoreStatus store_set_setting_filter_options(const Store& store, std::string_view key,
                                             const core::FilterOptions& value);
SettingResult<core::FilterOptions> store_get_setting_filter_options(const Store& store, std::string_view key);
StoreStatus store_set_setting_config(const Store& store, std::string_view key, const records::Config& value);
SettingResult<records::Config> store_get_setting_config(const Store& store, std::string_view key);
StoreStatus store_set_setting_copy_options(const Store& store, std::string_view key,
                                           const records::CopyOptions& value);
SettingResult<records::CopyOptions> store_get_setting_copy_options(const Store& store, std::string_view key);
StoreStatus store_set_setting_convert_options(const Store& store, std::string_view key,
                                              const records::ConvertOptions& value);
SettingResult<records::ConvertOptions> store_get_setting_convert_options(const Store& store, std::string_view key);
StoreStatus store_set_setting_look(const Store& store, std::string_view key, const records::Look& value);
SettingResult<records::Look> store_get_setting_look(const Store& store, std::string_view key);

// The custom-field list to append a new field to; an unreadable stored list
// is first kept aside (its slots carried over). The text is a message for the user.
sys::Expected<std::vector<core::CustomField>, std::string> store_custom_fields_for_append(const Store& store);

// One line on standard error for a setting that could not be saved, for
// callers that carry on without it.
void warn_setting_not_saved(std::string_view key, const StoreError& error);

}  // namespace orv::store
