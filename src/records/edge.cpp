/*
 * Reads the user's custom field list from JSON text.
 */
#include "records/edge.h"

namespace orv::records {

ReadResult<std::vector<core::CustomField>> deserialize_custom_field_list(std::string_view t) {
  return from_json<std::vector<core::CustomField>>(t);
}

}  // namespace orv::records
