// A list column: one of the built-in ones, or a property (a row of
// PROPERTIES or a user's custom field) by its index.
#pragma once
#include <cstdint>

namespace orv::core {

enum class ColumnKind : uint8_t {
  Name = 0, Modified, Type, Size, Created, Extension, Attributes, Property, Location,
};

// Property indexes: below kPropertyCount a row of PROPERTIES, from
// kFirstCustomIndex a slot of CUSTOM_FIELDS (index - 200); the rest name nothing.
inline constexpr uint8_t kPropertyCount = 153;
inline constexpr uint8_t kFirstCustomIndex = 200;

// A list column; `index` is read only for Property columns.
struct Column {
  ColumnKind kind = ColumnKind::Name;
  uint8_t index = 0;

  static constexpr Column property(uint8_t i) { return Column{ColumnKind::Property, i}; }
  static const Column Name, Modified, Type, Size, Created, Extension, Attributes, Location;

  bool is_property() const { return kind == ColumnKind::Property; }
  constexpr bool operator==(const Column& o) const {
    return kind == o.kind && (kind != ColumnKind::Property || index == o.index);
  }
};
inline constexpr Column Column::Name{ColumnKind::Name};
inline constexpr Column Column::Modified{ColumnKind::Modified};
inline constexpr Column Column::Type{ColumnKind::Type};
inline constexpr Column Column::Size{ColumnKind::Size};
inline constexpr Column Column::Created{ColumnKind::Created};
inline constexpr Column Column::Extension{ColumnKind::Extension};
inline constexpr Column Column::Attributes{ColumnKind::Attributes};
inline constexpr Column Column::Location{ColumnKind::Location};

}  // namespace orv::core
