/*
 * Binds the JSON templates to the synchronisation and find presets, and separately divides folders
 * by the search index's answer.
 */
#include "records/sync.h"

namespace orv::records {

void serialize_sync_settings(std::string& out, const SyncSettings& s) { append_json(out, s); }
ReadResult<SyncSettings> deserialize_sync_settings(std::string_view t) { return from_json<SyncSettings>(t); }
void serialize_find_settings(std::string& out, const FindSettings& s) { append_json(out, s); }
ReadResult<FindSettings> deserialize_find_settings(std::string_view t) { return from_json<FindSettings>(t); }

IndexedSplit split_indexed_folders(const std::vector<std::string>& folders,
                                   const std::function<bool(std::string_view)>& is_indexed) {
  IndexedSplit s;
  // The conditional yields a reference to one of the two vectors, so a folder lands in exactly one
  // list; duplicates are asked about and kept again.
  for (const std::string& f : folders) (is_indexed(f) ? s.covered : s.others).push_back(f);
  return s;
}

}  // namespace orv::records
