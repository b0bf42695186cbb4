#include "app/base/window_memory.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QJSValue>
#include <QPointer>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>
#include <malloc.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "app/base/command_ids.h"
#include "app/base/ui_thread.h"
#include "app/preferences/prefs_dialog.h"
#include "app/unit/window_fixture.h"
#include "app/window/commands.h"
#include "app/window/window.h"
#include "app/window/window_state.h"
#include "support/temp_dir.h"
#include "sys/environment.h"
#include "ui/window_engine.h"

namespace orv::app {
namespace {

TEST(WindowMemory, LimitsFollowTheLargestScreen) {
  struct Case {
    int64_t width, height;
    bool apply;
    size_t picture;  // one screen-sized picture with its slack; 0 where nothing is set
  };
  const size_t slack = 64 << 10;
  const Case cases[] = {
      {1600, 1000, true, 1600 * 1000 * 4 + slack},
      {1920, 1080, true, 1920 * 1080 * 4 + slack},
      {2560, 1600, true, 2560 * 1600 * 4 + slack},
      {3840, 2160, true, size_t(3840) * 2160 * 4 + slack},
      // A 5K screen's picture is larger than the heap's blocks may be: the system's own limits stay.
      {5120, 2880, false, 0},
      // Too small to need anything, or no screen at all.
      {100, 100, false, 0},
      {0, 0, false, 0},
      {-1, 800, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    const HeapLimits limits = heap_limits_for_screen(c.width, c.height);
    EXPECT_EQ(limits.apply, c.apply);
    EXPECT_EQ(limits.mmap_threshold, c.picture);
    // The picture of a resize's old size and the one of its new size stay mapped together.
    EXPECT_EQ(limits.trim_threshold, 2 * c.picture);
  }
}

TEST(WindowMemory, HeapCountOfTheEnvironmentHolds) {
  struct Case {
    const char* arena_max;
    const char* tunables;
    bool set;
  };
  const Case cases[] = {
      {nullptr, nullptr, false},
      {"", "", false},
      {"1", nullptr, true},
      {"4", "glibc.malloc.tcache_count=0", true},
      {nullptr, "glibc.malloc.arena_max=1", true},
      {nullptr, "glibc.malloc.tcache_count=0:glibc.malloc.arena_max=8", true},
      {nullptr, "glibc.malloc.arena_test=2:glibc.malloc.mmap_threshold=131072", false},
      // A name that only ends like it, or the name without a value's sign.
      {nullptr, "x.glibc.malloc.arena_max=1", false},
      {nullptr, "glibc.malloc.arena_max", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.arena_max ? c.arena_max : "(none)") + " / " + (c.tunables ? c.tunables : "(none)"));
    EXPECT_EQ(environment_sets_heap_arenas(c.arena_max, c.tunables), c.set);
  }
}

TEST(WindowMemory, ToolkitPatternsAreInterpretedUnlessTheEnvironmentSaysSo) {
  const std::optional<std::string> before = sys::env_value("QT_ENABLE_REGEXP_JIT");
  struct Case {
    std::optional<std::string> given;
    std::string after;
  };
  // Like the toolkit, an empty value counts as none.
  const Case cases[] = {{std::nullopt, "0"}, {"", "0"}, {"1", "1"}, {"0", "0"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.given ? "\"" + *c.given + "\"" : "(none)");
    if (c.given) {
      sys::set_env("QT_ENABLE_REGEXP_JIT", *c.given);
    } else {
      ::unsetenv("QT_ENABLE_REGEXP_JIT");
    }
    interpret_toolkit_patterns();
    EXPECT_EQ(sys::env_value("QT_ENABLE_REGEXP_JIT").value_or("(none)"), c.after);
  }
  if (before) {
    sys::set_env("QT_ENABLE_REGEXP_JIT", *before);
  } else {
    ::unsetenv("QT_ENABLE_REGEXP_JIT");
  }
}

TEST(WindowMemory, KeptRoomTakesTheNextPictureWithoutPageFaults) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  GTEST_SKIP() << "the sanitizer's allocator replaces the heap";
#else
  auto minor_faults = [] {
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return usage.ru_minflt;
  };
  // The limits of a 1600 x 1000 screen, as the program sets them.
  const HeapLimits limits = heap_limits_for_screen(1600, 1000);
  ASSERT_TRUE(limits.apply);
  mallopt(M_TRIM_THRESHOLD, int(limits.trim_threshold));
  mallopt(M_MMAP_THRESHOLD, int(limits.mmap_threshold));
  const size_t picture = 1600 * 1000 * 4;
  auto faults_of_a_picture = [&] {
    const long before = minor_faults();
    auto* p = static_cast<volatile char*>(std::malloc(picture));
    for (size_t at = 0; at < picture; at += 4096) p[at] = 1;
    const long taken = minor_faults() - before;
    std::free(const_cast<char*>(p));
    return taken;
  };
  // Nothing free at the heap's top: the next picture would take fresh pages.
  malloc_trim(0);
  keep_heap_room(picture, true);
  // A picture is 1,563 pages; on kept room almost none of them faults.
  EXPECT_LT(faults_of_a_picture(), 100);
  mallopt(M_TRIM_THRESHOLD, 128 << 10);
  mallopt(M_MMAP_THRESHOLD, 128 << 10);
#endif
}

// A window's making leaves garbage in the engine's script heap, which the
// engine would keep until the scripts allocate much more.
class ScriptHeap : public WindowTest {
 protected:
  // A window on a folder of one file, past the stages of its opening.
  WindowRef open_settled() {
    dir_.write("a.txt", "a");
    WindowRef window = open(dir_.host());
    if (window) QTest::qWait(kOpeningIdleMs + 300);
    return window;
  }
  // An object only a dropped script value of `engine` held: garbage the next collection deletes.
  static QPointer<QObject> garbage_of(QJSEngine* engine) {
    QPointer<QObject> garbage = new QObject;
    { QJSValue held = engine->newQObject(garbage); }
    return garbage;
  }
  test::TempDir dir_;
};

TEST_F(ScriptHeap, GarbageOfAWindowsStartIsCollectedOnceItHasBeenIdleAMoment) {
  dir_.write("a.txt", "a");
  WindowRef window = open(dir_.host());
  ASSERT_TRUE(window);
  QPointer<QObject> garbage = garbage_of(window->ui->engine());
  ASSERT_EQ(QQmlEngine::objectOwnership(garbage), QQmlEngine::JavaScriptOwnership);
  // Collected once the window has been idle a moment, before the trim its listing asked for.
  EXPECT_TRUE(wait_for([&] { return garbage.isNull(); }, kOpeningIdleMs + 1200));
}

TEST_F(ScriptHeap, GarbageAfterASecondWindowOpensIsCollectedOnceTheUserIsQuiet) {
  WindowRef first = open_settled();
  ASSERT_TRUE(first);
  WindowRef second = open(dir_.host());
  ASSERT_TRUE(second);
  QPointer<QObject> garbage = garbage_of(second->ui->engine());
  EXPECT_EQ(QQmlEngine::objectOwnership(garbage), QQmlEngine::JavaScriptOwnership);
  // Collected kTrimAfterMs after the second window's opening (no input since), with no script at work.
  EXPECT_TRUE(wait_for([&] { return garbage.isNull(); }, kTrimAfterMs + 2000));
}

TEST_F(ScriptHeap, GarbageOfAWindowAloneIsCollectedAtEachTrim) {
  WindowRef window = open_settled();
  ASSERT_TRUE(window);
  // Two trims, each asked for where much was let go: the garbage made before each is gone after it.
  for (int turn = 0; turn < 2; ++turn) {
    SCOPED_TRACE(turn);
    QPointer<QObject> garbage = garbage_of(window->ui->engine());
    ASSERT_EQ(QQmlEngine::objectOwnership(garbage), QQmlEngine::JavaScriptOwnership);
    trim_heap_when_quiet();
    EXPECT_TRUE(wait_for([&] { return garbage.isNull(); }, kTrimAfterMs + 2000));
  }
}

// The dialogs a window keeps between openings are none of its memory until
// first opened: past every stage of its opening, idle, none is made; the
// first opening makes one, with the keyboard in it, and the next reuses it.
class FirstOpening : public WindowTest {
 protected:
  test::TempDir dir_;
};

TEST_F(FirstOpening, MakesTheDialogsKeptBetweenOpeningsOnlyWhenFirstOpened) {
  dir_.write("a.txt", "a");
  WindowRef w = open(dir_.host());
  ASSERT_TRUE(w);
  ASSERT_TRUE(wait_for([&] { return w->face->opening_stage() >= 2 && display_active_tab(*w, 0)->loaded; }));
  QCoreApplication::processEvents();
  for (const char* dialog : {"folderFormatDialog", "preferencesDialog", "tabSwitcher", "metadataViewer"})
    EXPECT_EQ(find_item(*w, dialog), nullptr) << dialog;

  auto keyboard_in = [&](QQuickItem* dialog) {
    for (QQuickItem* at = w->view->activeFocusItem(); at; at = at->parentItem())
      if (at == dialog) return true;
    return false;
  };
  QQuickItem* made = nullptr;
  run_command(*w, cmd::kPrefs);
  ASSERT_TRUE(wait_for([&] { return (made = find_item(*w, "preferencesDialog")) && made->isVisible(); }));
  EXPECT_TRUE(wait_for([&] { return keyboard_in(made); }));
  EXPECT_EQ(find_item(*w, "folderFormatDialog"), nullptr);
  save_preferences(*w, 0);
  ASSERT_TRUE(wait_for([&] { return made->parentItem() == nullptr; }));
  run_command(*w, cmd::kPrefs);
  ASSERT_TRUE(wait_for([&] { return made->parentItem() != nullptr && made->isVisible(); }));
  EXPECT_EQ(find_item(*w, "preferencesDialog"), made);
  EXPECT_TRUE(wait_for([&] { return keyboard_in(made); }));
  save_preferences(*w, 0);
}

TEST(WindowMemory, TrimKeepsNoRoomAtTheHeapsTopForPicturesOutsideIt) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  GTEST_SKIP() << "the sanitizer's allocator replaces the heap";
#else
  // The tests' windows are drawn in software on the offscreen platform: their pictures aren't in the
  // heap, as with pictures shared with the X server. A heap that holds large blocks under limits such
  // as those of the tests' screen, set by hand.
  const QSize screen = QGuiApplication::primaryScreen()->size();
  const HeapLimits limits = heap_limits_for_screen(screen.width(), screen.height());
  ASSERT_TRUE(limits.apply);
  mallopt(M_TRIM_THRESHOLD, int(limits.trim_threshold));
  mallopt(M_MMAP_THRESHOLD, int(limits.mmap_threshold));
  const size_t room = limits.mmap_threshold;
  // Blocks under the map limit until the heap has grown by one and a half pictures at its top, all
  // touched and freed again: that much lies free at the top, short of the system's own trim.
  malloc_trim(0);
  const size_t base = mallinfo2().arena;
  std::vector<char*> blocks;
  while (mallinfo2().arena < base + room + room / 2 && blocks.size() < 4096) {
    auto* p = static_cast<char*>(std::malloc(room / 4));
    for (size_t at = 0; at < room / 4; at += 4096) static_cast<volatile char*>(p)[at] = 1;
    blocks.push_back(p);
  }
  for (auto it = blocks.rbegin(); it != blocks.rend(); ++it) std::free(*it);
  ASSERT_GE(mallinfo2().keepcost, room);
  // The trim comes kTrimAfterMs after it is asked for, on a worker.
  trim_heap_when_quiet();
  QElapsedTimer clock;
  clock.start();
  while (clock.elapsed() < kTrimAfterMs + 500) {
    QCoreApplication::processEvents();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  ASSERT_TRUE(wait_for_workers(std::chrono::seconds(10)));
  // Given back down to its last pages: room kept there would only stay resident.
  EXPECT_LT(mallinfo2().keepcost, size_t(256) << 10);
  mallopt(M_TRIM_THRESHOLD, 128 << 10);
  mallopt(M_MMAP_THRESHOLD, 128 << 10);
#endif
}

TEST(WindowMemory, LargeBlocksAreMappedOnTheirOwnWherePicturesAreOutsideTheHeap) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  GTEST_SKIP() << "the sanitizer's allocator replaces the heap";
#else
  // Pictures outside the heap, as on the tests' offscreen platform.
  keep_window_pictures_in_heap();
  // A large block freed first, which the system would take as its new limit.
  std::free(std::malloc(size_t(6) << 20));
  // Blocks of the size of a folder's array of rows, more than the heap has free: those that don't
  // fit in its free room are each mapped on their own, none of them grows the heap, and each is
  // given back when freed.
  const size_t size = size_t(256) << 10;
  const size_t more = 32;
  const size_t mapped = mallinfo2().hblks;
  std::vector<void*> blocks(mallinfo2().fordblks / size + more);
  for (void*& block : blocks) {
    block = std::malloc(size);
    ASSERT_TRUE(block);
    static_cast<volatile char*>(block)[size - 1] = 1;
  }
  EXPECT_GE(mallinfo2().hblks, mapped + more);
  for (void* block : blocks) std::free(block);
  EXPECT_EQ(mallinfo2().hblks, mapped);
  mallopt(M_TRIM_THRESHOLD, 128 << 10);
  mallopt(M_MMAP_THRESHOLD, 128 << 10);
#endif
}

}  // namespace
}  // namespace orv::app
