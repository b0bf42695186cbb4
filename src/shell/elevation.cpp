/*
 * Wraps sys elevation calls for callers that hold Windows paths: both paths are turned into host
 * form first, so one that can't be converted gives Failed before any start is tried.
 */
#include "shell/elevation.h"

#include "sys/elevation.h"
#include "sys/paths.h"
#include "sys/process.h"

namespace orv::shell {

bool is_elevated() { return sys::process_elevation().elevated; }

AdminStart run_as_admin(std::string_view program_path, std::string_view parameters,
                        std::optional<std::string_view> working_folder) {
  auto host = sys::to_host(program_path);
  if (!host) return {AdminStart::Failed, host.error().message()};
  std::optional<std::string> folder;
  if (working_folder) {
    auto f = sys::to_host(*working_folder);
    if (!f) return {AdminStart::Failed, f.error().message()};
    folder = *f;
  }
  auto r = sys::run_as_admin(*host, sys::split_command_line(parameters), folder);
  switch (r.kind) {
    case sys::AdminStartKind::Started:
      return {AdminStart::Started, {}};
    case sys::AdminStartKind::Cancelled:
      return {AdminStart::Cancelled, {}};
    // Any kind but Started and Cancelled lands here, with r.error as the text for the caller.
    default:
      return {AdminStart::Failed, r.error};
  }
}

}  // namespace orv::shell
