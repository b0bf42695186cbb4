#include "shell/hotkeys.h"

#include <gtest/gtest.h>
#include <poll.h>

#include <memory>
#include <thread>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#undef Status

#include "helpers.h"

namespace orv::shell {
namespace {

// Another program on the same display: presses keys, grabs keys.
class OtherClient {
 public:
  OtherClient() : d_(XOpenDisplay(nullptr)) {}
  ~OtherClient() {
    if (d_) XCloseDisplay(d_);
  }
  void key(KeySym sym, bool down) {
    XTestFakeKeyEvent(d_, XKeysymToKeycode(d_, sym), down, CurrentTime);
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

// Dispatches the hotkey events that arrive within a short while.
int settle() {
  int ran = 0;
  for (int i = 0; i < 10; ++i) {
    pollfd p{hotkey_connection_fd(), POLLIN, 0};
    ::poll(&p, 1, 30);
    ran += dispatch_hotkey_events();
  }
  return ran;
}

class HotkeysTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string why;
    if (!test::ensure_x_display(&why)) GTEST_SKIP() << "no X display for this test: " << why;
    client_ = std::make_unique<OtherClient>();
    ASSERT_TRUE(client_->display());
  }
  std::unique_ptr<OtherClient> client_;
};

TEST_F(HotkeysTest, RegisteredKeysRunTheirActionOncePerPress) {
  int opened = 0, other = 0;
  auto id = register_hotkey(MOD_CONTROL | MOD_ALT, 'E', [&] { ++opened; });
  ASSERT_TRUE(id) << id.error().message();
  EXPECT_EQ(*id, 0);
  auto id2 = register_hotkey(MOD_CONTROL | MOD_SHIFT, 0x71 /* F2 */, [&] { ++other; });
  ASSERT_TRUE(id2);
  EXPECT_EQ(*id2, 1);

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
  EXPECT_EQ(settle(), 2);
  EXPECT_EQ(opened, 2);
  EXPECT_EQ(other, 0);

  // Unregistered: the key does nothing any more, and ids are not reused.
  ASSERT_TRUE(unregister_hotkey(*id));
  client_->key(XK_Control_L, true);
  client_->key(XK_Alt_L, true);
  client_->key(XK_e, true);
  client_->key(XK_e, false);
  client_->key(XK_Alt_L, false);
  client_->key(XK_Control_L, false);
  settle();
  EXPECT_EQ(opened, 2);
  auto id3 = register_hotkey(MOD_WIN, 'Q', [] {});
  ASSERT_TRUE(id3);
  EXPECT_EQ(*id3, 2);
  EXPECT_TRUE(unregister_hotkey(99));  // never registered: nothing happens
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
  EXPECT_TRUE(register_global_hotkeys({{MOD_CONTROL | MOD_ALT, 'O', [] {}}}).empty());
  client_->key(XK_Control_L, true);
  client_->key(XK_Alt_L, true);
  client_->key(XK_n, true);
  client_->key(XK_n, false);
  client_->key(XK_Alt_L, false);
  client_->key(XK_Control_L, false);
  settle();
  EXPECT_EQ(ran, 0);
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
