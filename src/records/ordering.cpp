/*
 * Decides which of two listed items goes first: by folder placement, then the main column, then
 * the further sort keys, then the name. compare_by_column gives the ascending result for one
 * column, and compare_entries turns it round for a descending key.
 */
#include "records/ordering.h"

#include "core/group.h"

namespace orv::records {
namespace {

std::strong_ordering reversed(std::strong_ordering o, bool reverse) {
  if (!reverse || o == 0) return o;
  return o < 0 ? std::strong_ordering::greater : std::strong_ordering::less;
}

const std::string& property_text(const ListedItem& i, uint8_t n) {
  static const std::string kEmpty;
  // Items without this property compare as empty text; the static string keeps the returned
  // reference valid.
  if (n >= i.properties.size()) return kEmpty;
  const PropertyValue& v = i.properties[n];
  return v.sort.empty() ? v.shown : v.sort;
}

}  // namespace

std::strong_ordering compare_by_column(const ListedItem& a, const ListedItem& b, const core::Column& c) {
  using K = core::ColumnKind;
  switch (c.kind) {
    case K::Name: return core::natural_cmp(a.entry.name, b.entry.name);
    case K::Modified: return a.entry.modified <=> b.entry.modified;
    case K::Type: return core::natural_cmp(a.type_name, b.type_name);
    case K::Size: return a.entry.size <=> b.entry.size;
    case K::Created: return a.entry.created <=> b.entry.created;
    case K::Extension: return core::natural_cmp(core::entry_extension(a.entry), core::entry_extension(b.entry));
    case K::Attributes: return core::attribute_letters(a.entry) <=> core::attribute_letters(b.entry);
    case K::Property: return core::natural_cmp(property_text(a, c.index), property_text(b, c.index));
    case K::Location: return core::natural_cmp(a.location, b.location);
  }
  return std::strong_ordering::equal;
}

bool compare_entries(const ListedItem& a, const ListedItem& b, const core::SortSpec& s) {
  // Settled before any direction applies, so a descending sort still leaves folders first when
  // they are placed first.
  if (a.entry.is_dir != b.entry.is_dir && s.folders != core::FolderPlacement::Mixed)
    return s.folders == core::FolderPlacement::First ? a.entry.is_dir : b.entry.is_dir;
  auto o = reversed(compare_by_column(a, b, s.column), s.descending);
  // A further key counts only while everything before it ties.
  for (const auto& key : s.then)
    if (o == 0 && key) o = reversed(compare_by_column(a, b, key->column), key->descending);
  // Follows the main column's direction; a full tie gives false both ways round.
  if (o == 0) o = reversed(core::natural_cmp(a.entry.name, b.entry.name), s.descending);
  return o < 0;
}

}  // namespace orv::records
