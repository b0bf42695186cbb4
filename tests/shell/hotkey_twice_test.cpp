// A key combination registered twice on one thread: the second registration
// is refused, and the first keeps its key.
#include <gtest/gtest.h>
#include <poll.h>

#include <QtCore/QCoreApplication>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#undef Status

#include "shell/test_hooks.h"
#include "support/desktop_session.h"
#include "shell/hotkeys.h"

namespace orv::shell {
namespace {

TEST(HotkeyTwice, TheSecondRegistrationOfAKeyIsRefused) {
  std::string why;
  if (!test::ensure_x_display(&why)) ORV_SKIP_MISSING() << "no X display for this test: " << why;
  Display* other = XOpenDisplay(nullptr);
  ASSERT_TRUE(other);

  int first_ran = 0, second_ran = 0;
  auto first = register_hotkey(MOD_CONTROL | MOD_ALT, 'D', [&] { ++first_ran; });
  ASSERT_TRUE(first) << first.error().message();
  auto second = register_hotkey(MOD_CONTROL | MOD_ALT, 'D', [&] { ++second_ran; });
  ASSERT_FALSE(second);
  EXPECT_EQ(second.error().code, sys::ERROR_BUSY);
  // The same key with other modifiers is another hotkey; the refusal used no id.
  auto shifted = register_hotkey(MOD_CONTROL | MOD_ALT | MOD_SHIFT, 'D', [] {});
  ASSERT_TRUE(shifted);
  EXPECT_EQ(*shifted, *first + 1);

  for (KeySym k : {XK_Control_L, XK_Alt_L, XK_d}) XTestFakeKeyEvent(other, XKeysymToKeycode(other, k), True, 0);
  for (KeySym k : {XK_d, XK_Alt_L, XK_Control_L}) XTestFakeKeyEvent(other, XKeysymToKeycode(other, k), False, 0);
  XSync(other, False);
  // Generous: the machine may be loaded.
  for (int i = 0; i < 1000 && first_ran == 0; ++i) {
    pollfd p{hotkey_connection_fd(), POLLIN, 0};
    ::poll(&p, 1, 30);
    // The toolkit's connection, once a GUI application runs here, brings them with its events.
    if (p.fd < 0 && QCoreApplication::instance()) QCoreApplication::processEvents();
    dispatch_hotkey_events();
  }
  EXPECT_EQ(first_ran, 1);
  EXPECT_EQ(second_ran, 0);

  // Released, the key can be had again.
  ASSERT_TRUE(unregister_hotkey(*first));
  auto again = register_hotkey(MOD_CONTROL | MOD_ALT, 'D', [] {});
  EXPECT_TRUE(again);
  for (int id : {*shifted, again.value_or(-1)}) (void)unregister_hotkey(id);
  XCloseDisplay(other);
}

}  // namespace
}  // namespace orv::shell
