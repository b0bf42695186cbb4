/*
 * Names the folder an installed copy's update is downloaded into and gets it ready.
 * private_update_folder refuses a place under the temporary folder before it makes anything, then
 * makes the missing levels and tests the finished folder last. Its failures come back as
 * translated sentences.
 */
#include "app/updates/update_folder.h"


#include <cerrno>
#include <cstring>

#include "app/launch/locations.h"
#include "core/path.h"
#include "i18n/translate.h"
#include "sys/host_files.h"
#include "sys/paths.h"
#include "sys/private_folder.h"
#include "sys/split.h"

namespace orv::app {
namespace {

std::string folder_message(const char* text, std::vector<std::string> args) {
  return i18n::fill_placeholders(i18n::tr(text), args);
}

// Whether `path` is `folder` or lies below it (host paths).
bool host_path_under(const std::string& path, const std::string& folder) {
  std::string base = folder;
  while (base.size() > 1 && base.back() == '/') base.pop_back();
  // The added slash keeps "/tmpx" from counting as below "/tmp".
  return path == base || path.starts_with(base + "/");
}

}  // namespace

std::string update_folder() { return core::join_path(core::join_path(local_folder(), "Orvanel"), "updates"); }

sys::Expected<std::string, std::string> private_update_folder() {
  const std::string shown = update_folder();
  auto host = sys::to_host(shown);
  auto temp = sys::to_host(temp_folder());
  if (!host) return std::unexpected(folder_message(ORV_N("Couldn't make {0}: {1}"), {shown, host.error().message()}));
  if (temp && host_path_under(*host, *temp))
    return std::unexpected(std::string(i18n::tr("There's no folder of your own to download the update into")));
  // Each missing level is made owner-only; the last one must be private.
  std::string at;
  // Goes from the top down, since a folder can only be made inside an existing one: "/a/b" tries
  // "/a", then "/a/b". The leading slash gives an empty step, which is skipped.
  for (std::string_view step : sys::split(*host, '/')) {
    if (step.empty()) continue;
    at += '/';
    at += step;
    if (auto made = sys::make_host_folder(at, 0700); !made)
      return std::unexpected(folder_message(ORV_N("Couldn't make {0}: {1}"), {shown, made.error().message()}));
  }
  if (!sys::is_private_folder(shown))
    return std::unexpected(folder_message(ORV_N("{0} isn't a folder only you can use"), {shown}));
  return *host;
}

}  // namespace orv::app
