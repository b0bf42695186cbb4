// Saved folder formats and the last session in the store.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/view.h"
#include "records/session.h"
#include "store/store.h"

namespace orv::store {

struct FolderFormatRow {
  std::string scope;  // "path", "user_default", "path_pattern", "automatic", "folder_type"
  std::optional<std::string> pattern;
  std::optional<std::string> pattern_kind;  // "wildcard" or "regex" for "path_pattern"
  bool include_subfolders = false;
  std::string sections;  // the FolderFormat's JSON, as stored
  bool operator==(const FolderFormatRow&) const = default;
};

// Patterns name one folder when their path_key is equal (full Unicode case
// folding), so a save replaces the row of the same folder in any letter case.
StoreStatus store_save_folder_format(const Store& store, std::string_view scope, std::string_view pattern,
                                     const std::optional<std::string>& pattern_kind, const core::FolderFormat& format);
// A folder's own format, or with no path the user's default.
StoreStatus store_save_own_folder_format(const Store& store, const std::optional<std::string>& folder,
                                         bool include_subfolders, const core::FolderFormat& format);
// In the order the rules are tried.
StoreResult<std::vector<FolderFormatRow>> store_list_folder_formats(const Store& store);
StoreStatus store_forget_folder_format(const Store& store, const std::optional<std::string>& folder);
StoreStatus store_delete_folder_format(const Store& store, std::string_view scope, std::string_view pattern);

StoreResult<std::optional<records::Session>> store_load_last_session(const Store& store);
StoreStatus store_save_last_session(const Store& store, const records::Session& session);

}  // namespace orv::store
