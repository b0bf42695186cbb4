#include "app/base/version.h"

#include "app/version_gen.h"

namespace orv::app {

std::string_view program_version() { return ORV_VERSION_TEXT; }
std::string_view build_id() { return ORV_BUILD_ID_TEXT; }

}  // namespace orv::app
