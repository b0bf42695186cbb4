// Shell preview handlers for the preview pane: finding the handler registered
// for a file type, and hosting one over the pane. This platform has no
// preview handlers to run, so hosting one fails at its start.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "shell/window.h"
#include "sys/expected.h"
#include "sys/guid.h"

namespace orv::shell {

struct PreviewRect {
  int32_t x = 0;
  int32_t y = 0;
  int32_t width = 0;
  int32_t height = 0;
  bool operator==(const PreviewRect&) const = default;
};

// A running preview (never made here).
struct PreviewHost {
  void* handler = nullptr;
  WindowHandle window = nullptr;
};

// A failure of the host: the error code and its text; a failure of one of the
// handler's own steps reads "<step>: <message>".
struct PreviewError {
  uint32_t code = 0;
  std::string text;
};

// The preview handler's class id registered for the extension (with its dot):
// the ShellEx\{8895b1c6-b41f-4c1c-a562-0d564250836f} default value of the
// extension's key or, failing that, of its ProgID's key.
std::optional<sys::Guid> preview_handler_for(std::string_view extension);

sys::Expected<PreviewHost, PreviewError> open_preview_host(WindowHandle parent, std::string_view path,
                                                           const sys::Guid& clsid, const PreviewRect& rect);

}  // namespace orv::shell
