// Saved filters, rename presets and history, tool presets and tab groups in
// the store. Lists return each record's JSON text as stored.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/rename.h"
#include "core/rules.h"
#include "records/session.h"
#include "records/sync.h"
#include "store/store.h"

namespace orv::store {

struct SavedFilter {
  std::string id;
  std::string name;
  std::string clauses;  // the Rule's JSON
  bool operator==(const SavedFilter&) const = default;
};

struct RenamePreset {
  std::string id;
  std::string group_name;  // empty: no group
  std::string name;
  bool favorite = false;
  std::string spec;  // the RenameSpec's JSON
  bool operator==(const RenamePreset&) const = default;
};

struct ToolPreset {
  std::string name;
  std::string spec;  // the tool's settings as JSON
  bool operator==(const ToolPreset&) const = default;
};

struct TabGroup {
  std::string id;
  std::string name;
  std::string tabs;  // JSON array of the tabs' TabSnapshot objects
  bool operator==(const TabGroup&) const = default;
};

// Saves under the name (an existing filter of that name, ASCII case ignored,
// is updated and renamed); gives the filter's id.
StoreResult<std::string> store_save_filter(const Store& store, std::string_view name, const core::Rule& rule);
StoreResult<std::vector<SavedFilter>> store_list_filters(const Store& store);
StoreStatus store_delete_filter(const Store& store, std::string_view id);

StoreResult<std::string> store_save_rename_preset(const Store& store, std::string_view group_name,
                                                  std::string_view name, const core::RenameSpec& spec);
StoreResult<std::vector<RenamePreset>> store_list_rename_presets(const Store& store);
StoreStatus store_set_rename_preset_favorite(const Store& store, std::string_view id, bool favorite);
StoreStatus store_delete_rename_preset(const Store& store, std::string_view id);

// Adds to the last renames unless it equals the newest one; keeps ten.
StoreStatus store_add_rename_history(const Store& store, const core::RenameSpec& spec);
StoreResult<std::vector<std::string>> store_list_rename_history(const Store& store);

StoreStatus store_save_find_preset(const Store& store, std::string_view tool, std::string_view name,
                                   const records::FindSettings& settings);
StoreStatus store_save_sync_preset(const Store& store, std::string_view tool, std::string_view name,
                                   const records::SyncSettings& settings);
StoreResult<std::vector<ToolPreset>> store_list_tool_presets(const Store& store, std::string_view tool);
StoreStatus store_delete_tool_preset(const Store& store, std::string_view tool, std::string_view name);

StoreResult<std::string> store_save_tab_group(const Store& store, std::string_view name,
                                              const std::vector<records::TabSnapshot>& tabs);
StoreResult<std::vector<TabGroup>> store_list_tab_groups(const Store& store);
StoreStatus store_delete_tab_group(const Store& store, std::string_view id);

}  // namespace orv::store
