/*
 * Finds the preview handler class of a file extension by reading default values under the classes
 * root, first below the extension's own key, then below the key its default value names, and
 * parses the text as a GUID; opening a host ends in ERROR_NOT_SUPPORTED.
 */
#include "shell/preview_host.h"

#include "sys/error.h"
#include "sys/expected.h"
#include "sys/registry.h"
#include "sys/utf16.h"

namespace orv::shell {
namespace {

constexpr std::string_view kPreviewHandler = "{8895b1c6-b41f-4c1c-a562-0d564250836f}";

std::optional<std::string> default_text(const std::string& key_path) {
  auto key = sys::reg_open_key(sys::RegHive::ClassesRoot, key_path);
  if (!key) return std::nullopt;
  auto v = sys::reg_query_value(*key, "");
  if (!v || (v->type != sys::REG_SZ && v->type != sys::REG_EXPAND_SZ)) return std::nullopt;
  std::u16string units = sys::utf16le_units(v->data);
  // The stored data may include its terminator, so the text ends at the first NUL, before its
  // length is tested.
  if (auto nul = units.find(u'\0'); nul != std::u16string::npos) units.resize(nul);
  // The answer buffer holds 64 units with the NUL.
  if (units.size() > 63 || units.empty()) return std::nullopt;
  return sys::utf16_to_utf8_lossy(units);
}

}  // namespace

std::optional<sys::Guid> preview_handler_for(std::string_view extension) {
  std::string ext(extension);
  auto id = default_text(ext + "\\ShellEx\\" + std::string(kPreviewHandler));
  if (!id) {
    // If .abc has the default value abcfile, the second lookup goes below abcfile\ShellEx.
    if (auto prog_id = default_text(ext)) id = default_text(*prog_id + "\\ShellEx\\" + std::string(kPreviewHandler));
  }
  if (!id) return std::nullopt;
  return sys::parse_guid(*id);
}

sys::Expected<PreviewHost, PreviewError> open_preview_host(WindowHandle, std::string_view, const sys::Guid&,
                                                           const PreviewRect&) {
  // No handler can be created on this platform: the step "start" fails.
  return std::unexpected(
      PreviewError{sys::ERROR_NOT_SUPPORTED, "start: " + sys::system_message(sys::ERROR_NOT_SUPPORTED)});
}

}  // namespace orv::shell
