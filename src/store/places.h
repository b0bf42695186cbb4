// Favorites, recent folders and folder aliases in the store.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "store/store.h"

namespace orv::store {

struct FavoriteRow {
  std::string id;
  std::optional<std::string> parent_id;  // none at the top level
  std::string name;
  std::optional<std::string> path;       // none: a branch that holds other favorites
  int64_t sort_order = 0;
};

// Adds a favorite after its parent's last one; gives its id.
StoreResult<std::string> store_add_favorite(const Store& store, const std::optional<std::string>& parent_id,
                                            std::string_view name, const std::optional<std::string>& path);
// Deletes a favorite and, for a branch, everything inside it.
StoreStatus store_delete_favorite(const Store& store, std::string_view id);
// Every favorite, by sort_order and then name (ASCII case ignored).
StoreResult<std::vector<FavoriteRow>> store_list_favorites(const Store& store);

// Records a visit of the folder whose path_key is `key`; every visit is later than the one before.
StoreStatus store_record_folder_visit(const Store& store, std::string_view key, std::string_view path);
StoreStatus store_hide_recent_folders(const Store& store);
StoreResult<std::vector<std::string>> store_recent_folders(const Store& store, int64_t limit);

StoreStatus store_save_alias(const Store& store, std::string_view name, std::string_view target);
StoreStatus store_delete_alias(const Store& store, std::string_view name);
StoreResult<std::vector<std::pair<std::string, std::string>>> store_list_aliases(const Store& store);

}  // namespace orv::store
