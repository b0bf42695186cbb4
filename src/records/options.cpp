#include "records/options.h"

namespace orv::records {

void serialize_copy_options(std::string& out, const CopyOptions& o) { append_json(out, o); }
ReadResult<CopyOptions> deserialize_copy_options(std::string_view t) { return from_json<CopyOptions>(t); }
void serialize_convert_options(std::string& out, const ConvertOptions& o) { append_json(out, o); }
ReadResult<ConvertOptions> deserialize_convert_options(std::string_view t) { return from_json<ConvertOptions>(t); }
void serialize_copy_update(std::string& out, CopyUpdate u) { append_json(out, u); }
ReadResult<CopyUpdate> deserialize_copy_update(std::string_view t) { return from_json<CopyUpdate>(t); }
void serialize_picture_format(std::string& out, PictureFormat f) { append_json(out, f); }
ReadResult<PictureFormat> deserialize_picture_format(std::string_view t) { return from_json<PictureFormat>(t); }

}  // namespace orv::records
