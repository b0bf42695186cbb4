#include "records/archive_kind.h"

namespace orv::records {

void serialize_archive_kind(std::string& out, core::ArchiveKind kind) { append_json(out, kind); }

ReadResult<core::ArchiveKind> deserialize_archive_kind(std::string_view text) {
  return from_json<core::ArchiveKind>(text);
}

}  // namespace orv::records
