#include "records/folder_format.h"

namespace orv::records {

void Codec<std::array<std::optional<core::SortKey>, 2>>::write(std::string& out, const Slots& s) {
  out.push_back('[');
  Codec<std::optional<core::SortKey>>::write(out, s[0]);
  out.push_back(',');
  Codec<std::optional<core::SortKey>>::write(out, s[1]);
  out.push_back(']');
}

bool Codec<std::array<std::optional<core::SortKey>, 2>>::read(JsonReader& r, Slots& s) {
  if (!r.begin_array()) return false;
  for (size_t i = 0;; ++i) {
    bool done;
    if (!r.next_element(done)) return false;
    if (done) return i == 2 || r.fail(ReadErrorKind::ShortArray, std::to_string(i));
    if (i == 2) return r.fail(ReadErrorKind::SurplusValues);
    if (!Codec<std::optional<core::SortKey>>::read(r, s[i])) return false;
  }
}

void serialize_folder_format(std::string& out, const core::FolderFormat& f) { append_json(out, f); }
ReadResult<core::FolderFormat> deserialize_folder_format(std::string_view t) { return from_json<core::FolderFormat>(t); }
void serialize_column_spec(std::string& out, const core::ColumnSpec& c) { append_json(out, c); }
ReadResult<core::ColumnSpec> deserialize_column_spec(std::string_view t) { return from_json<core::ColumnSpec>(t); }
void serialize_sort_spec(std::string& out, const core::SortSpec& s) { append_json(out, s); }
ReadResult<core::SortSpec> deserialize_sort_spec(std::string_view t) { return from_json<core::SortSpec>(t); }
void serialize_sort_key(std::string& out, const core::SortKey& k) { append_json(out, k); }
ReadResult<core::SortKey> deserialize_sort_key(std::string_view t) { return from_json<core::SortKey>(t); }
void serialize_column(std::string& out, const core::Column& c) { append_json(out, c); }
ReadResult<core::Column> deserialize_column(std::string_view t) { return from_json<core::Column>(t); }
void serialize_view_mode(std::string& out, core::ViewMode m) { append_json(out, m); }
ReadResult<core::ViewMode> deserialize_view_mode(std::string_view t) { return from_json<core::ViewMode>(t); }
void serialize_folder_placement(std::string& out, core::FolderPlacement p) { append_json(out, p); }
ReadResult<core::FolderPlacement> deserialize_folder_placement(std::string_view t) {
  return from_json<core::FolderPlacement>(t);
}
void serialize_group_by(std::string& out, const core::GroupBy& g) { append_json(out, g); }
ReadResult<core::GroupBy> deserialize_group_by(std::string_view t) { return from_json<core::GroupBy>(t); }
void serialize_group_order(std::string& out, core::GroupOrder o) { append_json(out, o); }
ReadResult<core::GroupOrder> deserialize_group_order(std::string_view t) { return from_json<core::GroupOrder>(t); }

}  // namespace orv::records
