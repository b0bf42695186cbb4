// Labels and their assignments, collections and custom property values in the store.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "store/store.h"

namespace orv::store {

struct LabelRow {
  std::string id;
  std::string name;
  std::string color;  // "#" and six hexadecimal digits
  bool bold = false;
};

struct DefaultLabel {
  std::string name;
  std::string color;
  bool bold = false;
};

// A path and the label it had before a change (none: no label).
using LabelChange = std::pair<std::string, std::optional<std::string>>;

// Every label by position; an empty table is first filled with the defaults.
StoreResult<std::vector<LabelRow>> store_list_labels(const Store& store, const std::vector<DefaultLabel>& defaults);
// Gives each path the label (none clears it), all or nothing; one pair per
// path given, in order, with the label it had just before.
StoreResult<std::vector<LabelChange>> store_set_label_for_paths(const Store& store,
                                                                 const std::vector<std::string>& paths,
                                                                 const std::optional<std::string>& label_id);
// The same, and the change's undo record (action "label", no job, items
// {"before": [[path, label id or null], ...]}) in one transaction: both
// are written or neither is.
StoreResult<std::vector<LabelChange>> store_set_label_with_undo(const Store& store,
                                                                 const std::vector<std::string>& paths,
                                                                 const std::optional<std::string>& label_id);
// Undoes a label change from its pairs, all or nothing. Pairs are applied
// last to first, so a path given twice gets back the label it had before the
// whole change.
StoreStatus store_restore_labels(const Store& store, const std::vector<LabelChange>& changes);
// Every (path, label id) pair, in no particular order.
StoreResult<std::vector<std::pair<std::string, std::string>>> store_list_label_assignments(const Store& store);

using StoredCollection = std::pair<std::string, std::vector<std::string>>;  // name, paths

StoreResult<std::vector<StoredCollection>> store_load_collections(const Store& store);
// Creates the collection unless one of that name (ASCII case ignored)
// exists; gives the name as stored.
StoreResult<std::string> store_create_collection(const Store& store, std::string_view name);
StoreStatus store_add_to_collection(const Store& store, std::string_view name, const std::vector<std::string>& paths);
StoreStatus store_remove_from_collection(const Store& store, std::string_view name,
                                         const std::vector<std::string>& paths);
StoreStatus store_delete_collection(const Store& store, std::string_view name);

// What became of items, for the data kept under their paths (labels,
// collection items, custom values): each moved or renamed item (from, to),
// in order, takes its data and that of everything inside it along, and what
// stood at its new path loses its own; each item gone (deleted, recycled,
// replaced) loses its data and that of everything inside it.
struct ItemFates {
  std::vector<std::pair<std::string, std::string>> moved;
  std::vector<std::string> gone;
  bool empty() const { return moved.empty() && gone.empty(); }
};
// The same inside the caller's transaction.
StoreStatus follow_item_fates(Connection& c, const ItemFates& fates);
StoreStatus store_follow_item_fates(const Store& store, const ItemFates& fates);

StoreResult<std::optional<std::vector<uint8_t>>> store_get_custom_values(const Store& store, std::string_view key);
// Stores the value under the path key; none deletes it.
StoreStatus store_set_custom_values(const Store& store, std::string_view key,
                                    const std::optional<std::vector<uint8_t>>& value);

}  // namespace orv::store
