// Keys grabbed on the X display for the whole desktop: a connection of its
// own that grabs keys with their modifiers (whatever the lock keys) and hands
// over the presses and releases of the grabbed keys.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>

#include "sys/error.h"

namespace orv::sys {

// Modifier bits as Windows numbers them.
enum KeyModifier : uint32_t { KEY_MOD_ALT = 0x1, KEY_MOD_CONTROL = 0x2, KEY_MOD_SHIFT = 0x4, KEY_MOD_WIN = 0x8 };

// The X keysym a Windows virtual-key code is grabbed as: letters, digits,
// F1-F24, the numeric keypad (digits and operators), the punctuation keys
// (VK_OEM_*, as a US keyboard labels them), the editing, browser and sound
// keys; 0 for a code with no key here.
uint32_t keysym_of_virtual_key(uint32_t virtual_key);

class KeyGrabs {
 public:
  // The connection to the display; ERROR_NOT_SUPPORTED when there is none.
  static Result<std::unique_ptr<KeyGrabs>> open();
  ~KeyGrabs();
  KeyGrabs(const KeyGrabs&) = delete;
  KeyGrabs& operator=(const KeyGrabs&) = delete;

  // The descriptor to wait on for events.
  int connection_fd() const;
  // The display's key code of a virtual-key code; 0 when it has none.
  int keycode_of(uint32_t virtual_key) const;
  // Grabs the key with exactly these KEY_MOD_* modifiers: ERROR_BUSY when
  // another program holds it, ERROR_INVALID_PARAMETER when the display refuses.
  Status grab(int keycode, uint32_t modifiers);
  void ungrab(int keycode, uint32_t modifiers);

  struct KeyEvent {
    int keycode = 0;
    uint32_t modifiers = 0;  // KEY_MOD_* held
    bool press = false;      // else a release
  };
  // The next key event that arrived; none when no more are waiting.
  std::optional<KeyEvent> next_event();

 private:
  KeyGrabs() = default;
  void* display_ = nullptr;  // the X display connection
  uint64_t root_ = 0;
};

}  // namespace orv::sys
