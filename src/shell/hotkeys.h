// System-wide hotkeys: keys that work while another program has the focus.
// Grabbed on the X display when there is one (on the UI thread through the
// toolkit's own connection); they arrive through the UI thread's event loop,
// and each runs its action there.
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "sys/error.h"

namespace orv::shell {

using HotkeyAction = std::function<void()>;

// Modifier flags.
enum : uint32_t {
  MOD_ALT = 0x1,
  MOD_CONTROL = 0x2,
  MOD_SHIFT = 0x4,
  MOD_WIN = 0x8,
  MOD_NOREPEAT = 0x4000,
};

// Registers the key (a Windows virtual-key code) with the modifiers; holding
// it down runs the action once. Gives the hotkey's id: ids count up from 0
// per thread and are never reused. A key another program (or an earlier
// registration of this thread) holds fails with ERROR_BUSY; with no X display
// every call fails with ERROR_NOT_SUPPORTED.
sys::Result<int> register_hotkey(uint32_t modifiers, uint32_t virtual_key, HotkeyAction action);

// Releases the key of the id; its action then does nothing.
sys::Status unregister_hotkey(int id);

// One of the user's global hotkeys.
struct GlobalHotkey {
  uint32_t modifiers = 0;
  uint32_t virtual_key = 0;
  HotkeyAction action;
};

// Replaces the global hotkeys of the previous call on this thread with these
// (unregistering the old ones, results ignored); the indexes of the keys that
// were refused (with `reasons`, the error code of each, in the same order).
std::vector<size_t> register_global_hotkeys(std::vector<GlobalHotkey> keys, std::vector<uint32_t>* reasons = nullptr);

// Runs the actions of the hotkey events that arrived on a connection of the
// thread's own; the UI event loop calls this when the display has events
// (tests may call it directly). The toolkit's connection hands its hotkey
// events on by itself. An action
// that throws is reported on standard error and its key stays registered.
// The number of actions run.
int dispatch_hotkey_events();

}  // namespace orv::shell
