#include "shell/hotkeys.h"

#include <memory>
#include <vector>

#include <QtCore/QCoreApplication>
#include <QtCore/QSocketNotifier>
#include <QtCore/QThread>

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>
#undef Status

namespace orv::shell {
namespace {

struct Grab {
  int keycode = 0;
  unsigned mods = 0;
};

struct Entry {
  HotkeyAction action;  // empty: does nothing
  Grab grab;
  bool active = false;
  bool down = false;
};

// The thread's connection to the display (its hidden hotkey window) and table.
struct HotkeyState {
  Display* display = nullptr;
  Window root = 0;
  std::vector<Entry> table;
  std::unique_ptr<QSocketNotifier> notifier;
  ~HotkeyState() {
    notifier.reset();
    if (display) XCloseDisplay(display);
  }
};

thread_local std::unique_ptr<HotkeyState> t_state;

int g_grab_error = 0;
int on_x_error(Display*, XErrorEvent* e) {
  g_grab_error = e->error_code;
  return 0;
}

// The lock keys vary while a hotkey is pressed; each combination is grabbed.
unsigned lock_masks[] = {0, LockMask, Mod2Mask, LockMask | Mod2Mask};

unsigned x_mods(uint32_t mods) {
  unsigned m = 0;
  if (mods & MOD_ALT) m |= Mod1Mask;
  if (mods & MOD_CONTROL) m |= ControlMask;
  if (mods & MOD_SHIFT) m |= ShiftMask;
  if (mods & MOD_WIN) m |= Mod4Mask;
  return m;
}

KeySym keysym_of(uint32_t vk) {
  if (vk >= 'A' && vk <= 'Z') return XK_a + (vk - 'A');
  if (vk >= '0' && vk <= '9') return XK_0 + (vk - '0');
  if (vk >= 0x70 && vk <= 0x87) return XK_F1 + (vk - 0x70);
  if (vk >= 0x60 && vk <= 0x69) return XK_KP_0 + (vk - 0x60);
  switch (vk) {
    case 0x08:
      return XK_BackSpace;
    case 0x09:
      return XK_Tab;
    case 0x0D:
      return XK_Return;
    case 0x1B:
      return XK_Escape;
    case 0x20:
      return XK_space;
    case 0x21:
      return XK_Prior;
    case 0x22:
      return XK_Next;
    case 0x23:
      return XK_End;
    case 0x24:
      return XK_Home;
    case 0x25:
      return XK_Left;
    case 0x26:
      return XK_Up;
    case 0x27:
      return XK_Right;
    case 0x28:
      return XK_Down;
    case 0x2D:
      return XK_Insert;
    case 0x2E:
      return XK_Delete;
    case 0x13:
      return XK_Pause;
    case 0x2C:
      return XK_Print;
    default:
      return NoSymbol;
  }
}

// Gets or makes the thread's connection; the error when there is no display.
HotkeyState* state(uint32_t* error) {
  if (t_state) return t_state.get();
  Display* d = XOpenDisplay(nullptr);
  if (!d) {
    *error = orv::sys::ERROR_NOT_SUPPORTED;
    return nullptr;
  }
  auto s = std::make_unique<HotkeyState>();
  s->display = d;
  s->root = DefaultRootWindow(d);
  // Held keys repeat as presses without releases, so a hold fires once.
  Bool supported = False;
  XkbSetDetectableAutoRepeat(d, True, &supported);
  XSelectInput(d, s->root, KeyPressMask | KeyReleaseMask);
  XFlush(d);
  auto* app = QCoreApplication::instance();
  if (app && app->thread() == QThread::currentThread()) {
    s->notifier = std::make_unique<QSocketNotifier>(ConnectionNumber(d), QSocketNotifier::Read);
    QObject::connect(s->notifier.get(), &QSocketNotifier::activated, [] { dispatch_hotkey_events(); });
  }
  t_state = std::move(s);
  return t_state.get();
}

void ungrab(HotkeyState* s, const Grab& g) {
  for (unsigned lock : lock_masks) XUngrabKey(s->display, g.keycode, g.mods | lock, s->root);
}

}  // namespace

sys::Result<int> register_hotkey(uint32_t modifiers, uint32_t virtual_key, HotkeyAction action) {
  uint32_t code = 0;
  HotkeyState* s = state(&code);
  if (!s) return sys::fail(code, "hotkey display");
  KeySym sym = keysym_of(virtual_key);
  int keycode = sym == NoSymbol ? 0 : XKeysymToKeycode(s->display, sym);
  if (!keycode) return sys::fail(sys::ERROR_INVALID_PARAMETER, "hotkey key");
  Grab g{keycode, x_mods(modifiers)};
  // A key this thread holds already is refused like a key of another program;
  // grabbing it again would go unnoticed by the display.
  for (const Entry& e : s->table)
    if (e.active && e.grab.keycode == g.keycode && e.grab.mods == g.mods) return sys::fail(sys::ERROR_BUSY, "hotkey");
  XSync(s->display, False);
  g_grab_error = 0;
  auto* old = XSetErrorHandler(on_x_error);
  for (unsigned lock : lock_masks)
    XGrabKey(s->display, keycode, g.mods | lock, s->root, False, GrabModeAsync, GrabModeAsync);
  XSync(s->display, False);
  int err = g_grab_error;
  if (err) {
    ungrab(s, g);
    XSync(s->display, False);
  }
  XSetErrorHandler(old);
  if (err) return sys::fail(err == BadAccess ? sys::ERROR_BUSY : sys::ERROR_INVALID_PARAMETER, "hotkey");
  int id = static_cast<int>(s->table.size());
  s->table.push_back(Entry{std::move(action), g, true, false});
  return id;
}

sys::Status unregister_hotkey(int id) {
  uint32_t code = 0;
  HotkeyState* s = state(&code);
  if (!s) return sys::fail(code, "hotkey display");
  if (id < 0 || static_cast<size_t>(id) >= s->table.size()) return {};
  Entry& e = s->table[id];
  if (e.active) {
    ungrab(s, e.grab);
    XFlush(s->display);
  }
  e = Entry{};
  return {};
}

int dispatch_hotkey_events() {
  if (!t_state) return 0;
  HotkeyState* s = t_state.get();
  int ran = 0;
  const unsigned relevant = ShiftMask | ControlMask | Mod1Mask | Mod4Mask;
  while (XPending(s->display) > 0) {
    XEvent ev;
    XNextEvent(s->display, &ev);
    if (ev.type != KeyPress && ev.type != KeyRelease) continue;
    for (size_t id = 0; id < s->table.size(); ++id) {
      Entry& e = s->table[id];
      if (!e.active || e.grab.keycode != static_cast<int>(ev.xkey.keycode)) continue;
      if (ev.type == KeyRelease) {
        e.down = false;
        continue;
      }
      if ((ev.xkey.state & relevant) != e.grab.mods || e.down) continue;
      e.down = true;
      // A copy: the action may change the table while it runs.
      HotkeyAction action = e.action;
      if (action) {
        action();
        ++ran;
      }
      break;
    }
  }
  return ran;
}

std::vector<size_t> register_global_hotkeys(std::vector<GlobalHotkey> keys) {
  thread_local std::vector<int> t_registered;
  for (int id : t_registered) (void)unregister_hotkey(id);
  t_registered.clear();
  std::vector<size_t> refused;
  for (size_t i = 0; i < keys.size(); ++i) {
    auto id = register_hotkey(keys[i].modifiers, keys[i].virtual_key, std::move(keys[i].action));
    if (id)
      t_registered.push_back(*id);
    else
      refused.push_back(i);
  }
  return refused;
}

int hotkey_connection_fd() { return t_state ? ConnectionNumber(t_state->display) : -1; }

}  // namespace orv::shell
