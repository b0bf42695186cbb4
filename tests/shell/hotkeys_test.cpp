#include "shell/hotkeys.h"

#include <gtest/gtest.h>
#include <poll.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <thread>

#include <QtCore/QAbstractEventDispatcher>
#include <QtCore/QCoreApplication>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <xcb/xcb.h>
#undef Status

#include "desktop.h"
#include "shell/test_hooks.h"
#include "support/desktop_session.h"
#include "sys/key_grabs.h"

namespace orv::shell {
namespace {

// Another program on the same display: presses keys, grabs keys.
class OtherClient {
 public:
  OtherClient() : d_(XOpenDisplay(nullptr)) {}
  ~OtherClient() {
    if (d_) XCloseDisplay(d_);
  }
  // After `delay` ms of the display's time (which sets the press apart from
  // earlier ones in one millisecond).
  void key(KeySym sym, bool down, unsigned long delay = CurrentTime) {
    XTestFakeKeyEvent(d_, XKeysymToKeycode(d_, sym), down, delay);
    XSync(d_, False);
  }
  void grab(KeySym sym, unsigned mods) {
    XGrabKey(d_, XKeysymToKeycode(d_, sym), mods, DefaultRootWindow(d_), False, GrabModeAsync, GrabModeAsync);
    XSync(d_, False);
  }
  Display* display() const { return d_; }

 private:
  Display* d_;
};

// Waits a little for the events of the hotkeys' connection and dispatches
// them: its own, or the toolkit's once a GUI application runs on this thread.
void wait_for_hotkey_events() {
  if (const int fd = hotkey_connection_fd(); fd >= 0) {
    pollfd p{fd, POLLIN, 0};
    ::poll(&p, 1, 50);
  } else {
    ::poll(nullptr, 0, 10);
    if (QCoreApplication::instance()) QCoreApplication::processEvents();
  }
  dispatch_hotkey_events();
}

// Dispatches hotkey events until `done` holds; false if it still doesn't
// after a minute.
template <class Done>
bool dispatch_until(Done done) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(1);
  while (!done()) {
    if (std::chrono::steady_clock::now() > until) return false;
    wait_for_hotkey_events();
  }
  return true;
}

class HotkeysTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string why;
    if (!test::ensure_x_display(&why)) ORV_SKIP_MISSING() << "no X display for this test: " << why;
    client_ = std::make_unique<OtherClient>();
    ASSERT_TRUE(client_->display());
  }
  std::unique_ptr<OtherClient> client_;
};

TEST_F(HotkeysTest, RegisteredKeysRunTheirActionOncePerPress) {
  int opened = 0, marks = 0;
  auto id = register_hotkey(MOD_CONTROL | MOD_ALT, 'E', [&] { ++opened; });
  ASSERT_TRUE(id) << id.error().message();
  // Pressed after the keys under test: once it has run, the events of every
  // earlier press have been dispatched too.
  auto mark = register_hotkey(MOD_CONTROL | MOD_SHIFT, 0x71 /* F2 */, [&] { ++marks; });
  ASSERT_TRUE(mark);
  EXPECT_EQ(*mark, *id + 1);
  auto press_mark = [&] {
    client_->key(XK_Control_L, true);
    client_->key(XK_Shift_L, true);
    client_->key(XK_F2, true);
    client_->key(XK_F2, false);
    client_->key(XK_Shift_L, false);
    client_->key(XK_Control_L, false);
  };

  client_->key(XK_Control_L, true);
  client_->key(XK_Alt_L, true);
  client_->key(XK_e, true);
  client_->key(XK_e, true);  // held down: the key repeats
  client_->key(XK_e, true);
  client_->key(XK_e, false);
  client_->key(XK_e, true);  // a second press
  client_->key(XK_e, false);
  client_->key(XK_Alt_L, false);
  client_->key(XK_Control_L, false);
  // Without its modifiers the key is not the hotkey.
  client_->key(XK_e, true);
  client_->key(XK_e, false);
  press_mark();
  ASSERT_TRUE(dispatch_until([&] { return marks == 1; }));
  EXPECT_EQ(opened, 2);
  EXPECT_EQ(marks, 1);

  // Unregistered: the key does nothing any more, and ids are not reused.
  ASSERT_TRUE(unregister_hotkey(*id));
  client_->key(XK_Control_L, true);
  client_->key(XK_Alt_L, true);
  client_->key(XK_e, true);
  client_->key(XK_e, false);
  client_->key(XK_Alt_L, false);
  client_->key(XK_Control_L, false);
  press_mark();
  ASSERT_TRUE(dispatch_until([&] { return marks == 2; }));
  EXPECT_EQ(opened, 2);
  auto id3 = register_hotkey(MOD_WIN, 'Q', [] {});
  ASSERT_TRUE(id3);
  EXPECT_EQ(*id3, *id + 2);
  EXPECT_TRUE(unregister_hotkey(99));  // never registered: nothing happens
  EXPECT_TRUE(unregister_hotkey(*mark));
}

// On the UI thread of a program on X the keys are grabbed on the toolkit's
// own connection, not on one of their own; a held key, which the display
// repeats there as releases and presses, still runs its action once per press.
TEST_F(HotkeysTest, OnTheToolkitsConnectionAHeldKeyRunsOncePerPress) {
  bool on_x = false;
  test::desktop_app(&on_x);
  if (!on_x) ORV_SKIP_MISSING() << "the test application is not on X";
  forget_hotkeys_for_testing();
  int opened = 0, marks = 0;
  auto id = register_hotkey(MOD_CONTROL | MOD_ALT, 'E', [&] { ++opened; });
  ASSERT_TRUE(id) << id.error().message();
  EXPECT_EQ(hotkey_connection_fd(), -1);  // no connection of its own
  auto mark = register_hotkey(MOD_CONTROL | MOD_SHIFT, 0x71 /* F2 */, [&] { ++marks; });
  ASSERT_TRUE(mark);
  auto press = [&](std::initializer_list<KeySym> modifiers, KeySym key, int times) {
    for (KeySym m : modifiers) client_->key(m, true);
    for (int i = 0; i < times; ++i) client_->key(key, true, i == 0 ? 20 : CurrentTime);
    client_->key(key, false);
    for (KeySym m : modifiers) client_->key(m, false);
  };
  press({XK_Control_L, XK_Alt_L}, XK_e, 3);  // held down
  press({XK_Control_L, XK_Alt_L}, XK_e, 1);  // a second press
  press({}, XK_e, 1);                        // without its modifiers
  press({XK_Control_L, XK_Shift_L}, XK_F2, 1);
  ASSERT_TRUE(dispatch_until([&] { return marks == 1; }));
  EXPECT_EQ(opened, 2);

  // The display's repeats of a held key there: a release and a press of one
  // time each, which the toolkit hands on like any event.
  const auto root = xcb_window_t(DefaultRootWindow(client_->display()));
  auto event = [&](KeySym sym, uint16_t state, bool down, uint32_t time) {
    xcb_key_press_event_t ev{};
    ev.response_type = down ? XCB_KEY_PRESS : XCB_KEY_RELEASE;
    ev.detail = xcb_keycode_t(XKeysymToKeycode(client_->display(), sym));
    ev.time = time;
    ev.root = ev.event = root;
    ev.state = state;
    qintptr result = 0;
    return QAbstractEventDispatcher::instance()->filterNativeEvent("xcb_generic_event_t", &ev, &result);
  };
  const uint16_t ctrl_alt = XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1;
  EXPECT_TRUE(event(XK_e, ctrl_alt, true, 1000));
  for (uint32_t repeat : {1500u, 1540u, 1580u}) {
    EXPECT_TRUE(event(XK_e, ctrl_alt, false, repeat));
    EXPECT_TRUE(event(XK_e, ctrl_alt, true, repeat));
  }
  EXPECT_TRUE(event(XK_e, ctrl_alt, false, 1600));
  EXPECT_TRUE(event(XK_e, ctrl_alt, true, 1700));  // pressed again
  EXPECT_TRUE(event(XK_e, ctrl_alt, false, 1750));
  EXPECT_TRUE(event(XK_F2, XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_SHIFT, true, 1800));
  ASSERT_TRUE(dispatch_until([&] { return marks == 2; }));
  EXPECT_EQ(opened, 4);
  EXPECT_TRUE(event(XK_F2, XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_SHIFT, false, 1850));

  // A key another program holds is refused on this connection too.
  client_->grab(XK_k, ControlMask | ShiftMask);
  auto refused = register_hotkey(MOD_CONTROL | MOD_SHIFT, 'K', [] {});
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error().code, sys::ERROR_BUSY);

  // Unregistered, the key does nothing any more.
  ASSERT_TRUE(unregister_hotkey(*id));
  press({XK_Control_L, XK_Alt_L}, XK_e, 1);
  press({XK_Control_L, XK_Shift_L}, XK_F2, 1);
  ASSERT_TRUE(dispatch_until([&] { return marks == 3; }));
  EXPECT_EQ(opened, 4);
  forget_hotkeys_for_testing();
}

TEST_F(HotkeysTest, KeysHeldByAnotherProgramAreRefusedWithoutUsingAnId) {
  client_->grab(XK_k, ControlMask | ShiftMask);
  auto first = register_hotkey(MOD_ALT, 'J', [] {});
  ASSERT_TRUE(first);
  auto refused = register_hotkey(MOD_CONTROL | MOD_SHIFT, 'K', [] {});
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error().code, sys::ERROR_BUSY);
  auto next = register_hotkey(MOD_ALT, 'L', [] {});
  ASSERT_TRUE(next);
  EXPECT_EQ(*next, *first + 1);
  EXPECT_EQ(register_hotkey(MOD_ALT, 0xFF, [] {}).error().code, sys::ERROR_INVALID_PARAMETER);
}

TEST_F(HotkeysTest, GlobalHotkeysReplaceTheirPredecessors) {
  client_->grab(XK_m, ControlMask | Mod1Mask);
  int ran = 0;
  auto refused =
      register_global_hotkeys({{MOD_CONTROL | MOD_ALT, 'N', [&] { ++ran; }}, {MOD_CONTROL | MOD_ALT, 'M', [] {}}});
  EXPECT_EQ(refused, std::vector<size_t>{1});
  // The second set releases the first: N can be had by another program again.
  int marks = 0;
  EXPECT_TRUE(register_global_hotkeys({{MOD_CONTROL | MOD_ALT, 'O', [&] { ++marks; }}}).empty());
  client_->key(XK_Control_L, true);
  client_->key(XK_Alt_L, true);
  client_->key(XK_n, true);
  client_->key(XK_n, false);
  // O, pressed after N, has run once N's events would have been dispatched.
  client_->key(XK_o, true);
  client_->key(XK_o, false);
  client_->key(XK_Alt_L, false);
  client_->key(XK_Control_L, false);
  ASSERT_TRUE(dispatch_until([&] { return marks == 1; }));
  EXPECT_EQ(ran, 0);
  EXPECT_TRUE(register_global_hotkeys({}).empty());
}

TEST(HotkeyKeys, VirtualKeysAndTheirKeysyms) {
  struct Case {
    uint32_t vk;
    const char* keysym;
  };
  const Case cases[] = {
      {'A', "a"},           {'Z', "z"},           {'0', "0"},           {'9', "9"},
      {0x70, "F1"},         {0x7B, "F12"},        {0x87, "F24"},        {0x60, "KP_0"},
      {0x69, "KP_9"},       {0x6A, "KP_Multiply"}, {0x6B, "KP_Add"},    {0x6C, "KP_Separator"},
      {0x6D, "KP_Subtract"}, {0x6E, "KP_Decimal"}, {0x6F, "KP_Divide"}, {0xBA, "semicolon"},
      {0xBB, "equal"},      {0xBC, "comma"},      {0xBD, "minus"},      {0xBE, "period"},
      {0xBF, "slash"},      {0xC0, "grave"},      {0xDB, "bracketleft"}, {0xDC, "backslash"},
      {0xDD, "bracketright"}, {0xDE, "apostrophe"}, {0xE2, "less"},     {0x0D, "Return"},
      {0x1B, "Escape"},     {0x09, "Tab"},        {0x08, "BackSpace"},  {0x2E, "Delete"},
      {0x2D, "Insert"},     {0x20, "space"},      {0x24, "Home"},       {0x23, "End"},
      {0x21, "Prior"},      {0x22, "Next"},       {0x25, "Left"},       {0x26, "Up"},
      {0x27, "Right"},      {0x28, "Down"},       {0x2C, "Print"},      {0x13, "Pause"},
      {0x5D, "Menu"},       {0xAD, "XF86AudioMute"}, {0xB3, "XF86AudioPlay"},
  };
  for (const auto& c : cases) {
    KeySym sym = sys::keysym_of_virtual_key(c.vk);
    const char* name = sym ? XKeysymToString(sym) : nullptr;
    EXPECT_STREQ(name, c.keysym) << std::hex << c.vk;
  }
  for (uint32_t none : {0u, 0x07u, 0xFFu, 0x5Bu /* the Win key is a modifier here */})
    EXPECT_EQ(sys::keysym_of_virtual_key(none), 0u) << none;
}

TEST_F(HotkeysTest, PunctuationAndNumpadKeysFireAndAThrowingActionIsContained) {
  std::vector<std::string> fired;
  struct Key {
    uint32_t vk;
    const char* xdotool;
  };
  const Key keys[] = {{0x6B, "KP_Add"}, {0x6D, "KP_Subtract"}, {0x6A, "KP_Multiply"}, {0x6F, "KP_Divide"},
                      {0xBF, "slash"},  {0xBB, "equal"},       {0xBA, "semicolon"},   {0xDC, "backslash"}};
  std::vector<int> ids;
  for (const auto& k : keys) {
    // (Ctrl+Alt with the keypad's plus and minus is the X server's own video
    // mode switch, which no program receives.)
    auto id = register_hotkey(MOD_CONTROL | MOD_SHIFT, k.vk, [&fired, name = std::string(k.xdotool)] {
      fired.push_back(name);
    });
    ASSERT_TRUE(id) << k.xdotool << ": " << id.error().message();
    ids.push_back(*id);
  }
  int throws = 0;
  auto bad = register_hotkey(MOD_CONTROL | MOD_SHIFT, 0xDB /* [ */, [&] {
    ++throws;
    throw std::runtime_error("no window to run it in");
  });
  ASSERT_TRUE(bad);

  std::string command = "xdotool key";
  for (const auto& k : keys) command += std::string(" ctrl+shift+") + k.xdotool;
  command += " ctrl+shift+bracketleft";
  ASSERT_EQ(std::system(command.c_str()), 0);
  ::testing::internal::CaptureStderr();
  ASSERT_TRUE(dispatch_until([&] { return throws == 1; }));
  std::string err = ::testing::internal::GetCapturedStderr();
  std::vector<std::string> want;
  for (const auto& k : keys) want.push_back(k.xdotool);
  EXPECT_EQ(fired, want);
  EXPECT_EQ(err, "hotkey " + std::to_string(*bad) + ": its action failed: no window to run it in\n");

  // The program goes on, and the key that threw is still registered.
  ASSERT_EQ(std::system("xdotool key ctrl+shift+bracketleft ctrl+shift+KP_Add"), 0);
  ::testing::internal::CaptureStderr();
  ASSERT_TRUE(dispatch_until([&] { return fired.size() == want.size() + 1; }));
  err = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(throws, 2);
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1);
  for (int id : ids) EXPECT_TRUE(unregister_hotkey(id));
  EXPECT_TRUE(unregister_hotkey(*bad));
}

TEST(HotkeysNoDisplay, EveryCallSaysNotAvailable) {
  // A thread of its own: the display connection is per thread.
  test::ScopedEnv no_display("DISPLAY", std::string(":999"));
  std::thread([] {
    EXPECT_EQ(register_hotkey(MOD_ALT, 'E', [] {}).error().code, sys::ERROR_NOT_SUPPORTED);
    EXPECT_EQ(unregister_hotkey(0).error().code, sys::ERROR_NOT_SUPPORTED);
  }).join();
}

}  // namespace
}  // namespace orv::shell
