// JSON form of folder formats and their parts.
#pragma once
#include <string>
#include <string_view>

#include "core/view.h"
#include "records/codec.h"

namespace orv::records {

// Appends to `out` and keeps what it already holds.
void serialize_folder_format(std::string& out, const core::FolderFormat& f);
ReadResult<core::FolderFormat> deserialize_folder_format(std::string_view text);

// A kind plus, for `Property`, an 8-bit number: the names in kind order and
// the kind that carries the number.
template <class V, class Kind, size_t N>
struct PropertyVariantCodec {
  // `names` is indexed by the numeric value of the kind, so it must follow the enumerators of
  // `Kind` exactly. A plain kind becomes "Name"; the Property kind with index 5 becomes
  // {"Property":5}.
  static void write(std::string& out, const V& v, const std::array<std::string_view, N>& names, Kind prop) {
    if (v.kind != prop) return write_string(out, names[static_cast<size_t>(v.kind)]);
    // The key is spelled out here, so the entry of `names` at `prop` must also be "Property" for
    // the value to be read back.
    out += "{\"Property\":";
    write_u64(out, v.index);
    out.push_back('}');
  }
  static bool read(JsonReader& r, V& v, const std::array<std::string_view, N>& names, Kind prop) {
    size_t i = 0;
    uint8_t number = 0;
    bool ok = read_variant(r, names, i, [&](size_t k, bool object) {
      // The numbered kind needs the object form; a bare "Property" is refused because its number
      // would be missing.
      if (k == static_cast<size_t>(prop)) return object && Codec<uint8_t>::read(r, number);
      return !object || r.read_null();
    });
    // `v` is assigned only on success, so a failed read leaves it as it was. Kinds without a
    // number get index 0, which keeps equal kinds equal whatever was read.
    if (ok) v = V{static_cast<Kind>(i), static_cast<Kind>(i) == prop ? number : uint8_t{0}};
    return ok;
  }
};

// These names are the stored text, so renaming one cuts off records already written with it.
template <>
struct EnumNames<core::ViewMode> {
  static constexpr std::array<std::string_view, 6> names = {"Details", "List", "SmallIcons",
                                                            "LargeIcons", "Tiles", "Thumbnails"};
};
template <>
struct EnumNames<core::FolderPlacement> {
  static constexpr std::array<std::string_view, 3> names = {"First", "Last", "Mixed"};
};
template <>
struct EnumNames<core::GroupOrder> {
  static constexpr std::array<std::string_view, 3> names = {"ByHeading", "MostFirst", "FewestFirst"};
};

template <>
struct Codec<core::Column> {
  // "Property" comes before "Location" here but last in the GroupBy names. Each list follows its
  // own kind enum, so neither can be copied to the other.
  static constexpr std::array<std::string_view, 9> names = {
      "Name", "Modified", "Type", "Size", "Created", "Extension", "Attributes", "Property", "Location"};
  using Impl = PropertyVariantCodec<core::Column, core::ColumnKind, 9>;
  static void write(std::string& out, const core::Column& c) { Impl::write(out, c, names, core::ColumnKind::Property); }
  static bool read(JsonReader& r, core::Column& c) { return Impl::read(r, c, names, core::ColumnKind::Property); }
};

template <>
struct Codec<core::GroupBy> {
  // A different order from the Column names: "Type" is at 1 here and at 2 there.
  static constexpr std::array<std::string_view, 9> names = {
      "Name", "Type", "Size", "Modified", "Created", "Extension", "Attributes", "Location", "Property"};
  using Impl = PropertyVariantCodec<core::GroupBy, core::GroupByKind, 9>;
  static void write(std::string& out, const core::GroupBy& g) { Impl::write(out, g, names, core::GroupByKind::Property); }
  static bool read(JsonReader& r, core::GroupBy& g) { return Impl::read(r, g, names, core::GroupByKind::Property); }
};

// `then`: always two slots, each a key or null.
template <>
struct Codec<std::array<std::optional<core::SortKey>, 2>> {
  using Slots = std::array<std::optional<core::SortKey>, 2>;
  // Declared ahead of Record<SortSpec>, whose `then` member has this type: a specialization must
  // be visible before its first use.
  static void write(std::string& out, const Slots& s);
  static bool read(JsonReader& r, Slots& s);
};

template <>
struct Record<core::ColumnSpec> {
  // A column entry needs both keys; a width is not filled in when it is missing.
  static constexpr auto fields = std::tuple{
      field("column", &core::ColumnSpec::column, Missing::Required),
      field("width", &core::ColumnSpec::width, Missing::Required)};
};
template <>
struct Record<core::SortKey> {
  static constexpr auto fields = std::tuple{
      field("column", &core::SortKey::column, Missing::Required),
      field("descending", &core::SortKey::descending, Missing::Required)};
};
template <>
struct Record<core::SortSpec> {
  // `folders` and `then` are not Required, unlike the column and direction, so a sort may be
  // stored with just those two.
  static constexpr auto fields = std::tuple{
      field("column", &core::SortSpec::column, Missing::Required),
      field("descending", &core::SortSpec::descending, Missing::Required),
      field("folders", &core::SortSpec::folders), field("then", &core::SortSpec::then)};
};
template <>
struct Record<core::FolderFormat> {
  static constexpr auto fields = std::tuple{
      field("view", &core::FolderFormat::view),
      field("columns", &core::FolderFormat::columns),
      field("sort", &core::FolderFormat::sort),
      field("thumb_size", &core::FolderFormat::thumb_size),
      field("show_hidden", &core::FolderFormat::show_hidden),
      field("show_files", &core::FolderFormat::show_files),
      field("hide", &core::FolderFormat::hide),
      field("group_by", &core::FolderFormat::group_by),
      field("group_order", &core::FolderFormat::group_order)};
  // Gives default_folder_format() as the defaults of this record, so they stay in one place with
  // the rest of the program instead of being repeated per field.
  static core::FolderFormat defaults() { return core::default_folder_format(); }
};

}  // namespace orv::records
