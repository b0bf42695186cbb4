// Windows and the pipe's commands on the offscreen platform.
#include <QCoreApplication>
#include <QQuickView>
#include <QTest>
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "app/base/command_ids.h"
#include "app/base/test_hooks.h"
#include "app/pipe_commands.h"
#include "app/base/ui_thread.h"
#include "app/unit/window_fixture.h"
#include "app/window/commands.h"
#include "app/window/window.h"
#include "app/window/window_list.h"
#include "shell/places.h"
#include "store/store.h"
#include "ui/objects_gen.h"
#include "ui/shared_globals.h"
#include "ui/surfaces_gen.h"

namespace orv::app {
namespace {

// Adds nothing to the fixture, so these tests share the one in-memory store of their suite. Each
// still starts with no window open, since TearDown closes them all.
class Windows : public WindowTest {};

TEST_F(Windows, KeysListAndClosing) {
  auto a = open_window(std::nullopt, std::string("C:\\tmp"), std::string("/usr"), std::nullopt);
  auto b = open_window(std::nullopt, std::nullopt, std::nullopt, std::nullopt);
  ASSERT_TRUE(a && b) << (a ? b.error() : a.error());
  EXPECT_EQ((*b)->window_key, (*a)->window_key + 1);
  EXPECT_EQ(all_windows().size(), 2u);
  EXPECT_EQ(window_by_key((*a)->window_key), *a);
  // Folders are made regular; without one the window opens on the home folder.
  ASSERT_EQ((*a)->displays.size(), 2u);
  EXPECT_EQ(display_active_tab(**a, 0)->location.text(), "C:\\tmp");
  // Index 5 lies past the window's two displays and gives the last one, index 1, here the folder
  // passed as the second argument.
  EXPECT_EQ(display_active_tab(**a, 5)->location.text(), "C:\\usr");
  EXPECT_EQ(display_active_tab(**b, 0)->location.text(), home_folder());
  EXPECT_EQ((*a)->view->size(), QSize(kWindowWidth, kWindowHeight));
  EXPECT_EQ((*a)->view->minimumSize(), QSize(kMinWindowWidth, kMinWindowHeight));
  const uint64_t key = (*a)->window_key;
  (*a)->view->close();
  // The test still holds the window through a, so null here means that closing took it out of the
  // list, not that its state was destroyed.
  EXPECT_EQ(window_by_key(key), nullptr);
  EXPECT_EQ(all_windows().size(), 1u);
}

// Alt+F4 closes the one window it was pressed in, wherever its keyboard is:
// the list, the tree, a dialog; the others stay.
TEST_F(Windows, AltF4ClosesOnlyItsWindow) {
  WindowRef kept = open("/usr");
  ASSERT_TRUE(kept);
  struct Case {
    const char* where;
    std::function<void(WindowState&)> focus;
  };
  // Each case moves the keyboard in its own way: a new window is left as it opened, raising the
  // tree serial asks the tree for focus, and the command opens the dialog over the window.
  const Case cases[] = {
      {"the file list", [](WindowState&) {}},
      {"the folder tree", [](WindowState& w) { w.face->set_tree_serial(w.face->tree_serial() + 1); }},
      {"the Preferences dialog", [](WindowState& w) { run_command(w, cmd::kPrefs); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    WindowRef w = open("/usr");
    ASSERT_TRUE(w);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w->view.get()));
    c.focus(*w);
    QCoreApplication::processEvents();
    const uint64_t key = w->window_key;
    click_key(w->view.get(), Qt::Key_F4, Qt::AltModifier);
    EXPECT_TRUE(wait_for([&] { return window_by_key(key) == nullptr; }));
    EXPECT_FALSE(w->view->isVisible());
    // Comparing the whole list catches both mistakes at once: the closed window left behind, or
    // the kept one gone with it.
    EXPECT_EQ(all_windows(), std::vector<WindowRef>{kept});
  }
  EXPECT_TRUE(kept->view->isVisible());
}

// A window opens without motion; the desktop's choice holds once it has settled.
TEST_F(Windows, MotionStartsOnceTheOpeningHasSettled) {
  WindowRef w = open("/usr");
  ASSERT_TRUE(w);
  ui::Theme* theme = w->globals->theme();
  EXPECT_TRUE(w->face->reduce_motion());
  EXPECT_TRUE(theme->reduce_motion());
  EXPECT_EQ(theme->motion_fast(), 0);
  const bool motion = shell::client_area_animations_on();
  // With animations on, this waits for reduce_motion to fall from true to false. With them off,
  // motion is false and reduce_motion already true, so the condition holds at once and the checks
  // below expect no change.
  EXPECT_TRUE(wait_for([&] { return theme->reduce_motion() != motion; }, kOpeningSettledMs + 20000));
  EXPECT_EQ(w->face->reduce_motion(), !motion);
  EXPECT_EQ(theme->motion_fast() > 0, motion);
}

// A stored session may hold values no window can take. Each value here is out of range, and the
// window must still open, with every one of them replaced or limited.
TEST_F(Windows, SessionValues) {
  records::Session s;
  s.split = 0.04f;
  s.width = 600;
  s.height = 400;
  s.active = 7;
  s.displays = {records::DisplaySnap{{{"C:\\a"}, {"C:\\b"}}, 9}, records::DisplaySnap{{}, 0}, records::DisplaySnap{{{"C:\\c"}}, 0}};
  auto w = open_window(s, std::nullopt, std::nullopt, std::nullopt);
  ASSERT_TRUE(w);
  // A split of 0.04 isn't moved to the nearest allowed value but replaced by the even split.
  EXPECT_EQ((*w)->split, 0.5f);
  EXPECT_EQ((*w)->view->size(), QSize(kMinWindowWidth, kMinWindowHeight));
  ASSERT_EQ((*w)->displays.size(), 2u);  // at most two
  EXPECT_EQ(display_active_tab(**w, 0)->location.text(), "C:\\b");  // the index limited to the last tab
  EXPECT_EQ(display_active_tab(**w, 1)->location.text(), home_folder());  // no tab came out of it
  // The stored 7 is limited to the last display. Three were stored and two kept, so it becomes
  // index 1.
  EXPECT_EQ((*w)->active_display, 1u);
}

TEST_F(Windows, PipeCommands) {
  const std::string help(pipe_help_text());
  EXPECT_EQ(help.size(), 690u);
  EXPECT_EQ(handle_pipe_command({}), (Reply{false, help}));
  // With no window open even help is refused. Only the empty command, above, still carries the
  // help text, and its reply is marked as failed too.
  EXPECT_EQ(handle_pipe_command({"path"}), (Reply{false, "No window is open"}));
  EXPECT_EQ(handle_pipe_command({"help"}), (Reply{false, "No window is open"}));

  // The words after the command are joined with a space into one folder, so this opens "/usr
  // share", not two folders. It is also the one command here that succeeds without a window.
  EXPECT_EQ(handle_pipe_command({"new-window", "/usr", "share"}), (Reply{true, ""}));
  ASSERT_EQ(all_windows().size(), 1u);
  EXPECT_EQ(handle_pipe_command({"PATH"}), (Reply{true, "/usr share"}));  // a host path
  // A new window without a folder opens on the target window's folder.
  EXPECT_EQ(handle_pipe_command({"new-window"}), (Reply{true, ""}));
  EXPECT_EQ(display_active_tab(*all_windows().back(), 0)->location.text(), "C:\\usr share");
  EXPECT_EQ(handle_pipe_command({"?"}), (Reply{true, help}));
  EXPECT_EQ(handle_pipe_command({"Help", "me"}), (Reply{true, help}));
  EXPECT_EQ(handle_pipe_command({"??"}), (Reply{false, "??? Send help for the list of commands."}));
  EXPECT_EQ(handle_pipe_command({"BOGUS", "x"}), (Reply{false, "bogus? Send help for the list of commands."}));
  EXPECT_EQ(handle_pipe_command({"layout", "x"}), (Reply{false, "There's no layout called x"}));
  EXPECT_EQ(handle_pipe_command({"style", "x"}), (Reply{false, "There's no style called x"}));
}

TEST_F(Windows, PostedResultsFindTheirWindowOrAreDropped) {
  set_ui_loop(QCoreApplication::instance());
  auto w = open_window(std::nullopt, std::nullopt, std::nullopt, std::nullopt);
  ASSERT_TRUE(w);
  const uint64_t key = (*w)->window_key;
  int ran = 0;
  // True means only that the call was queued. The window is looked up by its key when the event
  // loop runs the call, which is not before processEvents below.
  EXPECT_TRUE(post_to_window(key, [&](WindowState& s) { ran += s.window_key == key; }));
  EXPECT_TRUE(post_to_window(key, [&](WindowState&) { ++ran; }));
  (*w)->view->close();  // closed before the results arrive
  w->reset();
  // Posting to a window already closed is still accepted, because the loop exists; the call is
  // dropped later, when the key finds no window.
  EXPECT_TRUE(post_to_window(key, [&](WindowState&) { ran += 100; }));
  QCoreApplication::processEvents();
  // The amounts tell failures apart: 1 or 2 would mean that calls posted before the close ran, 100
  // or more that the one posted after it did.
  EXPECT_EQ(ran, 0);
  set_ui_loop(nullptr);
  EXPECT_FALSE(post_to_ui([] {}));  // no loop: dropped
}

TEST(Workers, TheExitWaitsForRunningWorkersUpToItsLimit) {
  std::atomic<bool> release = false;
  std::atomic<bool> ended = false;
  // The worker uses release and ended by reference, so it has to finish before this function
  // returns and they go out of scope.
  ASSERT_TRUE(start_worker([&] {
    while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ended = true;
  }));
  // An EXPECT, not an ASSERT: a failure here must not leave the test before release is set, or the
  // worker would go on reading variables that no longer exist.
  EXPECT_FALSE(wait_for_workers(std::chrono::milliseconds(50)));  // still held: the wait gives up
  release = true;
  EXPECT_TRUE(wait_for_workers(std::chrono::seconds(20)));
  // The worker sets ended as its last step, so this shows that the wait returned after the work
  // was done, not merely after release.
  EXPECT_TRUE(ended);
  // A start that fails leaves nothing to wait for.
  fail_worker_starts_for_testing("Resource temporarily unavailable");
  EXPECT_FALSE(start_worker([] {}));
  // Clears the forced failure, which would otherwise hold for later tests in the same process.
  fail_worker_starts_for_testing(std::nullopt);
  // A limit of zero leaves no time for anything to finish, so this passes only if the failed start
  // was never counted as running.
  EXPECT_TRUE(wait_for_workers(std::chrono::milliseconds(0)));
}

}  // namespace
}  // namespace orv::app
