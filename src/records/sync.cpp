#include "records/sync.h"

namespace orv::records {

void serialize_sync_options(std::string& out, const core::SyncOptions& o) { append_json(out, o); }
ReadResult<core::SyncOptions> deserialize_sync_options(std::string_view t) { return from_json<core::SyncOptions>(t); }
void serialize_sync_settings(std::string& out, const SyncSettings& s) { append_json(out, s); }
ReadResult<SyncSettings> deserialize_sync_settings(std::string_view t) { return from_json<SyncSettings>(t); }
void serialize_find_settings(std::string& out, const FindSettings& s) { append_json(out, s); }
ReadResult<FindSettings> deserialize_find_settings(std::string_view t) { return from_json<FindSettings>(t); }
void serialize_sync_direction(std::string& out, core::SyncDirection d) { append_json(out, d); }
ReadResult<core::SyncDirection> deserialize_sync_direction(std::string_view t) {
  return from_json<core::SyncDirection>(t);
}
void serialize_sync_method(std::string& out, core::SyncMethod m) { append_json(out, m); }
ReadResult<core::SyncMethod> deserialize_sync_method(std::string_view t) { return from_json<core::SyncMethod>(t); }

IndexedSplit split_indexed_folders(const std::vector<std::string>& folders,
                                   const std::function<bool(std::string_view)>& is_indexed) {
  IndexedSplit s;
  for (const std::string& f : folders) (is_indexed(f) ? s.covered : s.others).push_back(f);
  return s;
}

}  // namespace orv::records
