#include "records/edge.h"

namespace orv::records {

ReadResult<core::CustomField> deserialize_custom_field(std::string_view t) { return from_json<core::CustomField>(t); }
void serialize_custom_field_list(std::string& out, const std::vector<core::CustomField>& f) { append_json(out, f); }
ReadResult<std::vector<core::CustomField>> deserialize_custom_field_list(std::string_view t) {
  return from_json<std::vector<core::CustomField>>(t);
}
ReadResult<Release> deserialize_release(std::string_view t) { return from_json<Release>(t); }
ReadResult<Reply> deserialize_reply(std::string_view t) { return from_json<Reply>(t); }
void serialize_pipe_request(std::string& out, const std::vector<std::string>& words) { append_json(out, words); }

}  // namespace orv::records
