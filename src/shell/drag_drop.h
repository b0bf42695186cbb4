// Drag and drop of files: a drop target on a main window that hands the
// dragged file list to the window's handler, and dragging paths out to other
// programs. All on the UI thread.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "shell/window.h"
#include "sys/error.h"

namespace orv::shell {

// Key-state flags of a drag event.
enum : uint32_t {
  MK_LBUTTON = 0x1,
  MK_RBUTTON = 0x2,
  MK_SHIFT = 0x4,
  MK_CONTROL = 0x8,
  MK_MBUTTON = 0x10,
  MK_ALT = 0x20,
};

// Drop effects.
enum : uint32_t {
  DROPEFFECT_NONE = 0,
  DROPEFFECT_COPY = 1,
  DROPEFFECT_MOVE = 2,
  DROPEFFECT_LINK = 4,
};

struct DropEvent {
  std::vector<std::string> paths;  // Windows paths of the dragged items
  int32_t x = 0;                   // in the window's client coordinates
  int32_t y = 0;
  uint32_t key_state = 0;  // MK_* flags
  uint32_t allowed = 0;    // the effects the source offers
  // File addresses that name no local path (read_file_drop's refused): a
  // drop of only these is told to the handler so that it can say why; the
  // drop event is refused.
  std::vector<std::string> refused;
};

// The window's handler; called on the UI thread only.
class DropHandler {
 public:
  virtual ~DropHandler() = default;
  // The effects the window accepts at the point (0 for none).
  virtual uint32_t over(const DropEvent& event) = 0;
  // The drag left the window or ended without a drop.
  virtual void leave() = 0;
  // The items were dropped with the effect.
  virtual void drop(const DropEvent& event, uint32_t effect) = 0;
};

// Registers the window's drop target (replacing an earlier one). The target
// and its handler are released when the window closes or goes away.
sys::Status register_drop_target(WindowHandle window, std::shared_ptr<DropHandler> handler);

// Lets the user drag the items out; blocks until the drag ends and gives the
// effect the target chose.
sys::Result<uint32_t> drag_out_files(WindowHandle window, const std::vector<std::string>& paths);

}  // namespace orv::shell
