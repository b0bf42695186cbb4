// Item properties that can be shown as columns, grouped by and filtered on:
// the built-in table PROPERTIES (index 0 to 152) and the user's custom fields
// in the process-wide registry CUSTOM_FIELDS (index 200 + slot).
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/meta.h"
#include "core/column.h"

namespace orv::core {

// One row of PROPERTIES.
struct PropertyDef {
  std::string_view label;     // English name, shown translated
  std::string_view key;       // Windows property name, or an own key "orvek:..."
  std::string_view category;  // the menu category that lists it
  std::span<const std::string_view> extra_categories;  // further categories
};

inline constexpr std::string_view kOwnPropertyPrefix = "orvek:";
inline constexpr std::string_view kCustomKeyPrefix = "custom:";
// Slots an 8-bit index can address (200 to 255), and the ones menus offer.
inline constexpr size_t kMaxCustomSlots = 56;
inline constexpr size_t kMenuCustomSlots = 55;

// The built-in property rows; a row never changes its position.
extern const std::array<PropertyDef, kPropertyCount> PROPERTIES;

// The categories in menu order.
std::span<const std::string_view> property_categories();

// The row of an index below 153, else none.
const PropertyDef* property_row(uint8_t index);

bool property_in_category(const PropertyDef& p, std::string_view category);
bool is_own_property(const PropertyDef& p);
bool is_own_property(const MetaField& f);

// The stored definition of a user's field.
struct CustomField {
  std::string id;
  std::string name;
  std::string kind;  // "text", "list", "number", "rating" or "date"
  bool deleted = false;

  bool operator==(const CustomField&) const = default;
};

// The kind of a stored custom field's kind text ("text" for anything unknown).
MetaKind custom_field_kind(std::string_view kind);

// One slot of the registry as the caller hands it: none for a deleted field.
struct CustomFieldSlot {
  std::string id;
  std::string name;
  MetaKind kind = MetaKind::Text;
};

// Replaces the registry (CUSTOM_FIELDS). Definitions made earlier stay valid.
void set_custom_fields(const std::vector<std::optional<CustomFieldSlot>>& entries);

// The slots of a stored custom-field list, in order (deleted fields give empty slots).
std::vector<std::optional<CustomFieldSlot>> custom_field_slots(std::span<const CustomField> fields);

// The definition of a custom-field column (Property 200 + slot of a filled
// slot), else none. Definitions live until the process ends.
const MetaField* custom_field_for_column(const Column& c);

// The definition in a registry slot, else none.
const MetaField* custom_field_in_slot(size_t slot);

// Property 200 + s for each filled slot s among the first 55.
std::vector<Column> custom_field_columns();

// The definitions of the filled slots, in slot order.
std::vector<const MetaField*> live_custom_fields();

// True when a property index names a PROPERTIES row or a live custom field.
bool property_index_is_live(uint8_t index);

// The definition of a property key: a built-in one, or a live custom field's
// (exact comparison). The definition lives until the process ends.
const MetaField* meta_field_for_key(std::string_view key);

}  // namespace orv::core
