/*
 * Decides whether the registry file viewer can be offered for the selection, and starts it with
 * the file. The path found by the first function is what the second expects as `program`.
 */
#include "app/items/registry_preview.h"

#include "app/window/window_notices.h"
#include "core/path.h"
#include "core/unicode.h"
#include "i18n/translate.h"
#include "shell/powertoys.h"
#include "sys/files.h"
#include "sys/paths.h"
#include "sys/process.h"
#include "vfs/places.h"

namespace orv::app {

std::optional<std::string> registry_preview_program(const std::vector<std::string>& items) {
  // The count is tested first, which makes items[0] valid for an empty selection too. The place
  // and the name then rule out most items before the disk is asked.
  if (items.size() != 1 || !vfs::place_at(items[0]).can(vfs::Ability::Nearby) ||
      !core::to_lower_full(items[0]).ends_with(".reg"))
    return std::nullopt;
  const auto info = sys::file_info(items[0]);
  if (!info || info->is_dir) return std::nullopt;
  auto program = shell::powertoys_file("WinUI3Apps\\PowerToys.RegistryPreview.exe");
  if (!program || !shell::powertoys_module_enabled("RegistryPreview")) return std::nullopt;
  return program;
}

void open_in_registry_preview(WindowState& w, const std::string& program, const std::string& file) {
  auto host_program = sys::to_host(program);
  auto host_file = sys::to_host(file);
  // Both paths must convert before anything starts; the first error is carried into `started`, so
  // one notice covers conversion and start alike.
  sys::Result<int> started = !host_program ? sys::Result<int>(std::unexpected(host_program.error()))
                             : !host_file  ? sys::Result<int>(std::unexpected(host_file.error()))
                                           : sys::spawn_detached(*host_program, {*host_file});
  if (!started)
    show_notice(w, NoticeKind::Error, i18n::translate("", "Registry Preview didn't start"),
                started.error().message());
}

}  // namespace orv::app
