/*
 * Reads and writes folder formats as JSON, with a hand-written codec for the fixed pair of further
 * sort keys.
 */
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
    // `i` counts the slots already read: [null] ends with 1 and fails as ShortArray "1", while a
    // third element fails as SurplusValues before s[2] could be touched.
    if (done) return i == 2 || r.fail(ReadErrorKind::ShortArray, std::to_string(i));
    if (i == 2) return r.fail(ReadErrorKind::SurplusValues);
    if (!Codec<std::optional<core::SortKey>>::read(r, s[i])) return false;
  }
}

void serialize_folder_format(std::string& out, const core::FolderFormat& f) { append_json(out, f); }
ReadResult<core::FolderFormat> deserialize_folder_format(std::string_view t) { return from_json<core::FolderFormat>(t); }

}  // namespace orv::records
