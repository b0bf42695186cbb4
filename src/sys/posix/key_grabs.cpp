#include "sys/key_grabs.h"

#include <X11/XF86keysym.h>
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>
#undef Status

namespace orv::sys {
namespace {

int g_grab_error = 0;
int on_x_error(::Display*, XErrorEvent* e) {
  g_grab_error = e->error_code;
  return 0;
}

// The lock keys vary while a hotkey is pressed; each combination is grabbed.
unsigned lock_masks[] = {0, LockMask, Mod2Mask, LockMask | Mod2Mask};

unsigned x_mods(uint32_t mods) {
  unsigned m = 0;
  if (mods & KEY_MOD_ALT) m |= Mod1Mask;
  if (mods & KEY_MOD_CONTROL) m |= ControlMask;
  if (mods & KEY_MOD_SHIFT) m |= ShiftMask;
  if (mods & KEY_MOD_WIN) m |= Mod4Mask;
  return m;
}

uint32_t key_mods(unsigned state) {
  uint32_t m = 0;
  if (state & Mod1Mask) m |= KEY_MOD_ALT;
  if (state & ControlMask) m |= KEY_MOD_CONTROL;
  if (state & ShiftMask) m |= KEY_MOD_SHIFT;
  if (state & Mod4Mask) m |= KEY_MOD_WIN;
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

}  // namespace

uint32_t keysym_of_virtual_key(uint32_t vk) {
  if (vk >= 'A' && vk <= 'Z') return XK_a + (vk - 'A');
  if (vk >= '0' && vk <= '9') return XK_0 + (vk - '0');
  if (vk >= 0x70 && vk <= 0x87) return XK_F1 + (vk - 0x70);
  if (vk >= 0x60 && vk <= 0x69) return XK_KP_0 + (vk - 0x60);
  for (const auto& k : kNamedKeys)
    if (k.vk == vk) return k.sym;
  return NoSymbol;
}

namespace {
::Display* x(void* display) { return static_cast<::Display*>(display); }
}  // namespace

Result<std::unique_ptr<KeyGrabs>> KeyGrabs::open() {
  ::Display* d = XOpenDisplay(nullptr);
  if (!d) return fail(ERROR_NOT_SUPPORTED, "hotkey display");
  std::unique_ptr<KeyGrabs> g(new KeyGrabs());
  g->display_ = d;
  g->root_ = DefaultRootWindow(d);
  // Held keys repeat as presses without releases, so a hold fires once.
  Bool supported = False;
  XkbSetDetectableAutoRepeat(d, True, &supported);
  XSelectInput(d, g->root_, KeyPressMask | KeyReleaseMask);
  XFlush(d);
  return g;
}

KeyGrabs::~KeyGrabs() {
  if (display_) XCloseDisplay(x(display_));
}

int KeyGrabs::connection_fd() const { return ConnectionNumber(x(display_)); }

int KeyGrabs::keycode_of(uint32_t virtual_key) const {
  KeySym sym = keysym_of_virtual_key(virtual_key);
  return sym == NoSymbol ? 0 : XKeysymToKeycode(x(display_), sym);
}

Status KeyGrabs::grab(int keycode, uint32_t modifiers) {
  ::Display* d = x(display_);
  const unsigned mods = x_mods(modifiers);
  XSync(d, False);
  g_grab_error = 0;
  auto* old = XSetErrorHandler(on_x_error);
  for (unsigned lock : lock_masks) XGrabKey(d, keycode, mods | lock, root_, False, GrabModeAsync, GrabModeAsync);
  XSync(d, False);
  int err = g_grab_error;
  if (err) {
    for (unsigned lock : lock_masks) XUngrabKey(d, keycode, mods | lock, root_);
    XSync(d, False);
  }
  XSetErrorHandler(old);
  if (err) return fail(err == BadAccess ? ERROR_BUSY : ERROR_INVALID_PARAMETER, "hotkey");
  return {};
}

void KeyGrabs::ungrab(int keycode, uint32_t modifiers) {
  ::Display* d = x(display_);
  for (unsigned lock : lock_masks) XUngrabKey(d, keycode, x_mods(modifiers) | lock, root_);
  XFlush(d);
}

std::optional<KeyGrabs::KeyEvent> KeyGrabs::next_event() {
  ::Display* d = x(display_);
  while (XPending(d) > 0) {
    XEvent ev;
    XNextEvent(d, &ev);
    if (ev.type != KeyPress && ev.type != KeyRelease) continue;
    return KeyEvent{static_cast<int>(ev.xkey.keycode), key_mods(ev.xkey.state), ev.type == KeyPress};
  }
  return std::nullopt;
}

}  // namespace orv::sys
