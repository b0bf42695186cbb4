/*
 * Turns Windows virtual-key codes and modifier bits into X key codes and masks, grabs them on the
 * root window, and reports key events in the same modifier bits. A KeyGrabs works in one of two
 * modes: share() borrows a caller's xcb connection in shared_, open() owns a separate Xlib display
 * in display_, and the grabbing methods branch on shared_. A caller gets a key code from
 * keycode_of() and passes it to grab(). Events then come from next_event() on an owned display,
 * while events read from a shared connection go through key_event_of().
 */
#include "sys/key_grabs.h"

#include <X11/XF86keysym.h>
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <xcb/xcb.h>
#undef Status

#include <cstdlib>
#include <iterator>

namespace orv::sys {
namespace {

// Carries the error code from on_x_error() to grab(), since an Xlib error handler gets no user
// data. 0 means no error; the last of several wins.
int g_grab_error = 0;
// Stands in for Xlib's default handler, which would end the process when a grab is refused. Xlib
// ignores the returned value.
int on_x_error(::Display*, XErrorEvent* e) {
  g_grab_error = e->error_code;
  return 0;
}

// The lock keys vary while a hotkey is pressed; each combination is grabbed.
unsigned lock_masks[] = {0, LockMask, Mod2Mask, LockMask | Mod2Mask};

// Takes Alt as Mod1 and the Windows key as Mod4. Control with the Windows key gives 4 | 64 = 68.
unsigned x_mods(uint32_t mods) {
  unsigned m = 0;
  if (mods & KEY_MOD_ALT) m |= Mod1Mask;
  if (mods & KEY_MOD_CONTROL) m |= ControlMask;
  if (mods & KEY_MOD_SHIFT) m |= ShiftMask;
  if (mods & KEY_MOD_WIN) m |= Mod4Mask;
  return m;
}

// The reverse of x_mods(). Lock bits are dropped, so an event with Num Lock on reports the
// modifiers the hotkey was grabbed with: state 0x14 (Control and Mod2) gives KEY_MOD_CONTROL
// alone.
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
// Searched from the top for a code outside the ranges that keysym_of_virtual_key() computes. Both
// 0x2A and 0x2C give XK_Print, so the table has no unique inverse.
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

// Letters give the lowercase keysym, which is the one in a key's unshifted column.
uint32_t keysym_of_virtual_key(uint32_t vk) {
  if (vk >= 'A' && vk <= 'Z') return XK_a + (vk - 'A');
  if (vk >= '0' && vk <= '9') return XK_0 + (vk - '0');
  // X numbers the function keys in a row as Windows does: 0x74 gives XK_F1 + 4, which is F5.
  if (vk >= 0x70 && vk <= 0x87) return XK_F1 + (vk - 0x70);
  if (vk >= 0x60 && vk <= 0x69) return XK_KP_0 + (vk - 0x60);
  for (const auto& k : kNamedKeys)
    if (k.vk == vk) return k.sym;
  return NoSymbol;
}

namespace {
::Display* x(void* display) { return static_cast<::Display*>(display); }
}  // namespace

// The connection stays the caller's and must outlive the object; the destructor doesn't close it.
// The root window is that of the first screen.
std::unique_ptr<KeyGrabs> KeyGrabs::share(void* xcb_connection) {
  auto* c = static_cast<xcb_connection_t*>(xcb_connection);
  std::unique_ptr<KeyGrabs> g(new KeyGrabs());
  g->shared_ = c;
  xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(c));
  if (screens.rem) g->root_ = screens.data->root;
  return g;
}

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
  // Xlib buffers requests, so without the flush the selection could wait here while the caller
  // polls the descriptor.
  XFlush(d);
  return g;
}

KeyGrabs::~KeyGrabs() {
  if (display_) XCloseDisplay(x(display_));
}

// -1 on a shared connection: its owner polls it and reads its events.
int KeyGrabs::connection_fd() const { return shared_ ? -1 : ConnectionNumber(x(display_)); }

namespace {
xcb_connection_t* xcb(void* connection) { return static_cast<xcb_connection_t*>(connection); }

// The first key code whose keysyms have `sym`, the keysyms' columns in turn
// (as Xlib finds it); 0 when none has.
int xcb_keycode_of(xcb_connection_t* c, KeySym sym) {
  const xcb_setup_t* setup = xcb_get_setup(c);
  // Both ends count: key codes 8 to 255 make 248 rows, which still fits the request's one-byte
  // count.
  const int first = setup->min_keycode, count = setup->max_keycode - setup->min_keycode + 1;
  auto* reply = xcb_get_keyboard_mapping_reply(c, xcb_get_keyboard_mapping(c, uint8_t(first), uint8_t(count)), nullptr);
  if (!reply) return 0;
  const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(reply);
  const int per = reply->keysyms_per_keycode;
  // The reply is one flat array of rows, `per` keysyms each; the test avoids dividing by zero.
  const int rows = per ? xcb_get_keyboard_mapping_keysyms_length(reply) / per : 0;
  int found = 0;
  // Columns go outside, so a key that has the keysym unshifted wins over a lower key code that has
  // it only with Shift.
  for (int column = 0; column < per && !found; ++column)
    for (int row = 0; row < rows && !found; ++row)
      if (syms[row * per + column] == sym) found = first + row;
  std::free(reply);
  return found;
}
}  // namespace

// 0 means that no key gives the virtual key; X key codes start at 8, so it can't be a real one.
int KeyGrabs::keycode_of(uint32_t virtual_key) const {
  KeySym sym = keysym_of_virtual_key(virtual_key);
  if (sym == NoSymbol) return 0;
  return shared_ ? xcb_keycode_of(xcb(shared_), sym) : XKeysymToKeycode(x(display_), sym);
}

// All or nothing: X matches a grab's modifiers exactly, so each lock combination needs its own
// grab, and one refusal releases the whole set.
Status KeyGrabs::grab(int keycode, uint32_t modifiers) {
  if (shared_) {
    xcb_connection_t* c = xcb(shared_);
    const auto window = xcb_window_t(root_);
    const auto mods = uint16_t(x_mods(modifiers));
    xcb_void_cookie_t cookies[std::size(lock_masks)];
    // All requests go out before the first check, so the replies don't cost a round trip for each
    // grab.
    for (size_t i = 0; i < std::size(lock_masks); ++i)
      cookies[i] = xcb_grab_key_checked(c, 0, window, uint16_t(mods | lock_masks[i]), xcb_keycode_t(keycode),
                                        XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
    int err = 0;
    // The loop goes on after an error, because each cookie may hold an error that has to be freed.
    // The first one decides the result.
    for (xcb_void_cookie_t cookie : cookies)
      if (xcb_generic_error_t* e = xcb_request_check(c, cookie)) {
        if (!err) err = e->error_code;
        std::free(e);
      }
    if (!err) return {};
    for (unsigned lock : lock_masks) xcb_ungrab_key(c, xcb_keycode_t(keycode), window, uint16_t(mods | lock));
    xcb_flush(c);
    return fail(err == XCB_ACCESS ? ERROR_BUSY : ERROR_INVALID_PARAMETER, "hotkey");
  }
  ::Display* d = x(display_);
  const unsigned mods = x_mods(modifiers);
  // Errors of earlier requests arrive now, at the previous handler, and aren't taken for a failed
  // grab.
  XSync(d, False);
  g_grab_error = 0;
  auto* old = XSetErrorHandler(on_x_error);
  for (unsigned lock : lock_masks) XGrabKey(d, keycode, mods | lock, root_, False, GrabModeAsync, GrabModeAsync);
  // A grab has no reply; only after this round trip is g_grab_error final.
  XSync(d, False);
  int err = g_grab_error;
  if (err) {
    for (unsigned lock : lock_masks) XUngrabKey(d, keycode, mods | lock, root_);
    // Waits for the server before the old handler returns, so errors from the releases don't reach
    // it.
    XSync(d, False);
  }
  XSetErrorHandler(old);
  if (err) return fail(err == BadAccess ? ERROR_BUSY : ERROR_INVALID_PARAMETER, "hotkey");
  return {};
}

// Takes the key code and modifiers given to grab(), and releases the same four combinations.
void KeyGrabs::ungrab(int keycode, uint32_t modifiers) {
  if (shared_) {
    xcb_connection_t* c = xcb(shared_);
    for (unsigned lock : lock_masks)
      xcb_ungrab_key(c, xcb_keycode_t(keycode), xcb_window_t(root_), uint16_t(x_mods(modifiers) | lock));
    xcb_flush(c);
    return;
  }
  ::Display* d = x(display_);
  for (unsigned lock : lock_masks) XUngrabKey(d, keycode, x_mods(modifiers) | lock, root_);
  XFlush(d);
}

std::optional<KeyGrabs::KeyEvent> KeyGrabs::key_event_of(const void* xcb_event) const {
  const auto* e = static_cast<const xcb_generic_event_t*>(xcb_event);
  // The top bit only marks an event sent by another client with SendEvent.
  const uint8_t type = e->response_type & 0x7f;
  if (type != XCB_KEY_PRESS && type != XCB_KEY_RELEASE) return std::nullopt;
  // Presses and releases have one layout.
  const auto* key = static_cast<const xcb_key_press_event_t*>(xcb_event);
  // A shared connection also carries the key events of the caller's own windows; those are left to
  // the caller.
  if (key->event != root_) return std::nullopt;
  return KeyEvent{key->detail, key_mods(key->state), type == XCB_KEY_PRESS, key->time};
}

// Never waits: it takes what is queued, discards events that aren't key events, and returns
// nothing once the queue is empty.
std::optional<KeyGrabs::KeyEvent> KeyGrabs::next_event() {
  if (shared_) return std::nullopt;
  ::Display* d = x(display_);
  while (XPending(d) > 0) {
    XEvent ev;
    XNextEvent(d, &ev);
    if (ev.type != KeyPress && ev.type != KeyRelease) continue;
    return KeyEvent{static_cast<int>(ev.xkey.keycode), key_mods(ev.xkey.state), ev.type == KeyPress,
                    static_cast<uint32_t>(ev.xkey.time)};
  }
  return std::nullopt;
}

}  // namespace orv::sys
