/*
 * Converts rename specs to JSON text and back, and also reads them from an already parsed JSON
 * value.
 */
#include "records/rename.h"

#include "records/value.h"

namespace orv::records {

void serialize_rename_spec(std::string& out, const core::RenameSpec& s) { append_json(out, s); }
ReadResult<core::RenameSpec> deserialize_rename_spec(std::string_view t) { return from_json<core::RenameSpec>(t); }
ReadResult<core::RenameSpec> rename_spec_from_value(nlohmann::json value) {
  return from_value<core::RenameSpec>(std::move(value));
}

}  // namespace orv::records
