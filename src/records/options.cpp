/*
 * Reads the remembered copy and convert options from JSON text through their Record field tables.
 */
#include "records/options.h"

namespace orv::records {

ReadResult<CopyOptions> deserialize_copy_options(std::string_view t) { return from_json<CopyOptions>(t); }
ReadResult<ConvertOptions> deserialize_convert_options(std::string_view t) { return from_json<ConvertOptions>(t); }

}  // namespace orv::records
