// The order in which a display lists the items of a folder under a sort.
#pragma once
#include <compare>
#include <string>
#include <vector>

#include "core/entry.h"
#include "core/view.h"

namespace orv::records {

// A property's value of one item: the text shown and the text it sorts by
// (empty when it has none of its own).
struct PropertyValue {
  std::string shown;
  std::string sort;
};

// One item of a listing as the displays hold and sort it.
struct ListedItem {
  core::Entry entry;
  std::string type_name;
  std::vector<PropertyValue> properties;  // by property number; beyond the end: no value
  std::string location;                   // the folder that holds the item
};

std::strong_ordering compare_by_column(const ListedItem& a, const ListedItem& b, const core::Column& column);

// True when `a` goes before `b`; for a stable sort.
bool compare_entries(const ListedItem& a, const ListedItem& b, const core::SortSpec& sort);

}  // namespace orv::records
