/*
 * Returns views of the texts in the generated header, so that callers needn't include that header
 * themselves.
 */
#include "app/base/version.h"

#include "app/version_gen.h"

namespace orv::app {

std::string_view program_version() { return ORV_VERSION_TEXT; }
std::string_view build_id() { return ORV_BUILD_ID_TEXT; }
std::string_view built_in_update_address() { return ORV_UPDATE_ADDRESS_TEXT; }
std::string_view built_in_update_key() { return ORV_UPDATE_KEY_TEXT; }

}  // namespace orv::app
