#include "shell/hotkeys.h"

#include <cstdio>
#include <exception>
#include <memory>
#include <vector>

#include <QtCore/QCoreApplication>
#include <QtCore/QSocketNotifier>
#include <QtCore/QThread>

#include <X11/XF86keysym.h>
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

// Windows virtual-key codes and the X keysyms of the same keys (the
// punctuation keys as a US keyboard labels them).
struct KeyPair {
  uint32_t vk;
  KeySym sym;
};
constexpr KeyPair kNamedKeys[] = {
    {0x08, XK_BackSpace},    {0x09, XK_Tab},          {0x0C, XK_Clear},        {0x0D, XK_Return},
    {0x13, XK_Pause},        {0x14, XK_Caps_Lock},    {0x1B, XK_Escape},       {0x20, XK_space},
    {0x21, XK_Prior},        {0x22, XK_Next},         {0x23, XK_End},          {0x24, XK_Home},
    {0x25, XK_Left},         {0x26, XK_Up},           {0x27, XK_Right},        {0x28, XK_Down},
    {0x29, XK_Select},       {0x2A, XK_Print},        {0x2B, XK_Execute},      {0x2C, XK_Print},
    {0x2D, XK_Insert},       {0x2E, XK_Delete},       {0x2F, XK_Help},         {0x5D, XK_Menu},
    {0x5F, XF86XK_Sleep},
    // The numeric keypad's operators.
    {0x6A, XK_KP_Multiply},  {0x6B, XK_KP_Add},       {0x6C, XK_KP_Separator}, {0x6D, XK_KP_Subtract},
    {0x6E, XK_KP_Decimal},   {0x6F, XK_KP_Divide},
    {0x90, XK_Num_Lock},     {0x91, XK_Scroll_Lock},
    // Browser, sound and launch keys.
    {0xA6, XF86XK_Back},     {0xA7, XF86XK_Forward},  {0xA8, XF86XK_Refresh},  {0xA9, XF86XK_Stop},
    {0xAA, XF86XK_Search},   {0xAB, XF86XK_Favorites}, {0xAC, XF86XK_HomePage}, {0xAD, XF86XK_AudioMute},
    {0xAE, XF86XK_AudioLowerVolume}, {0xAF, XF86XK_AudioRaiseVolume}, {0xB0, XF86XK_AudioNext},
    {0xB1, XF86XK_AudioPrev}, {0xB2, XF86XK_AudioStop}, {0xB3, XF86XK_AudioPlay}, {0xB4, XF86XK_Mail},
    {0xB5, XF86XK_AudioMedia}, {0xB6, XF86XK_MyComputer}, {0xB7, XF86XK_Calculator},
    // Punctuation: ; = , - . / ` [ \ ] ' and the key between left Shift and Z.
    {0xBA, XK_semicolon},    {0xBB, XK_equal},        {0xBC, XK_comma},        {0xBD, XK_minus},
    {0xBE, XK_period},       {0xBF, XK_slash},        {0xC0, XK_grave},        {0xDB, XK_bracketleft},
    {0xDC, XK_backslash},    {0xDD, XK_bracketright}, {0xDE, XK_apostrophe},   {0xE2, XK_less},
};

KeySym keysym_of(uint32_t vk) {
  if (vk >= 'A' && vk <= 'Z') return XK_a + (vk - 'A');
  if (vk >= '0' && vk <= '9') return XK_0 + (vk - '0');
  if (vk >= 0x70 && vk <= 0x87) return XK_F1 + (vk - 0x70);
  if (vk >= 0x60 && vk <= 0x69) return XK_KP_0 + (vk - 0x60);
  for (const auto& k : kNamedKeys)
    if (k.vk == vk) return k.sym;
  return NoSymbol;
}

// Runs one action; nothing it throws leaves the event loop: it is reported
// once on standard error, and the key stays registered.
bool run_action(size_t id, const HotkeyAction& action) {
  try {
    action();
    return true;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "hotkey %zu: its action failed: %s\n", id, e.what());
  } catch (...) {
    std::fprintf(stderr, "hotkey %zu: its action failed\n", id);
  }
  return false;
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
  s->table.push_back(Entry{.action = std::move(action), .grab = g, .active = true});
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
        run_action(id, action);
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

uint32_t hotkey_keysym(uint32_t virtual_key) { return uint32_t(keysym_of(virtual_key)); }

int hotkey_connection_fd() { return t_state ? ConnectionNumber(t_state->display) : -1; }

}  // namespace orv::shell
