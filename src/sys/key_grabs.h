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
  // Grabs on a connection the program holds already (an xcb_connection_t,
  // the toolkit's), which stays its owner's: the owner reads the events and
  // hands each to key_event_of. The display repeats a held key there as
  // a release and a press of the same time.
  static std::unique_ptr<KeyGrabs> share(void* xcb_connection);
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
    uint32_t time = 0;       // the display's time of the event
  };
  // The next key event that arrived; none when no more are waiting (always
  // none on a shared connection).
  std::optional<KeyEvent> next_event();
  // The key event that an event of a shared connection (an
  // xcb_generic_event_t) is when it comes to the root window, as the grabbed
  // keys' events do; none for every other event.
  std::optional<KeyEvent> key_event_of(const void* xcb_event) const;
  // Whether the connection is shared (see share()).
  bool shared() const { return shared_ != nullptr; }

 private:
  KeyGrabs() = default;
  void* display_ = nullptr;  // the X display connection of its own
  void* shared_ = nullptr;   // else the shared xcb connection
  uint64_t root_ = 0;
};

}  // namespace orv::sys
