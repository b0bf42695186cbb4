// Every key of the preferences table takes effect: a table over the whole
// table, each row turning its key away from its default and seeing what it
// changes in a real window on the offscreen platform (or in the part that
// reads it), then back. A key read by a part with tests of its own names
// them; a key whose feature isn't built yet is a row waiting for it.
#include <QTest>
#include <functional>
#include <map>
#include <set>
#include <gtest/gtest.h>

#include "app/base/prefs.h"
#include "app/base/test_hooks.h"
#include "app/display/navigation.h"
#include "app/display/pictures.h"
#include "app/display/window_keys.h"
#include "app/tab/selection_lists.h"
#include "app/unit/window_fixture.h"
#include "app/window/window.h"
#include "jobs/remote_items.h"
#include "store/settings.h"
#include "store/store.h"
#include "support/temp_dir.h"
#include "ui/display_models.h"
#include "ui/objects_gen.h"
#include "ui/records_gen.h"
#include "ui/shared_globals.h"
#include "ui/surfaces_gen.h"

namespace orv::app {
namespace {

// The fixture's window helpers for the rows.
class Windows : public WindowTest {
 public:
  using WindowTest::open;
  using WindowTest::wait_for;
};

std::vector<std::string> shown_names(WindowState& w) {
  std::vector<std::string> out;
  ui::ListRowModel* rows = w.displays_model->at(0)->rows_model();
  for (int i = 0; i < rows->rowCount(); ++i) out.push_back(rows->row(i).name.toStdString());
  return out;
}

class PrefEffects : public WindowTest {
 protected:
  void SetUp() override {
    store_ = *store::open_store_in_memory();
    use_store(store_);
    store::set_ui_store(store_);
    reload_preferences();
    dir_.write("a.txt", "x");
    dir_.write("scratch.tmp", "x");
    dir_.mkdir("sub");
    dir_.mkdir("sub\\deep");
  }
  void TearDown() override {
    WindowTest::TearDown();
    reset_pictures_for_testing();
    reload_preferences();
  }

 public:
  // Stores the value and reads the preferences again, as a start does.
  static void put(std::string_view key, const nlohmann::json& value) {
    ASSERT_TRUE(store::store_set_setting_value(store::ui_store(), key, value));
    reload_preferences();
  }
  void close_windows() { WindowTest::TearDown(); }

  store::Store store_;
  test::TempDir dir_;
};

// What a row's key changes, as text: read in a window opened on the test
// folder, or in the part that reads it.
using Effect = std::function<std::string(const test::TempDir&)>;

struct Row {
  const char* key;
  nlohmann::json changed;  // a value other than the default
  Effect effect;           // none: read by a part tested in `where`
  const char* where = "";  // the tests of the part that reads it, or what it waits for
};

std::string yes(bool b) { return b ? "yes" : "no"; }

template <class F>
Effect in_window(F f) {
  return [f](const test::TempDir& dir) {
    WindowRef w = Windows::open(dir.win());
    return w ? f(*w) : std::string("no window");
  };
}

std::vector<Row> rows() {
  return {
      {"startup.restore", false, nullptr, "read at start for the first window's session (startup.cpp)"},
      {"explorer.replace", false, nullptr,
       "waiting: the folder takeover runs only in an installed copy, and this build is portable"},
      {"updates.auto", false, nullptr, "waiting: the update check isn't built"},
      {"tips.show", false, nullptr, "waiting: the tip of the day isn't built (its Don't show tips writes it)"},
      {"hotkey.enabled", false, nullptr, "read at start by the global hotkey (global_hotkeys.cpp)"},
      {"bar.favorites", false, in_window([](WindowState& w) { return yes(w.face->favorites_bar_shown()); })},
      {"bar.tabs", false,
       in_window([](WindowState& w) { return yes(w.globals->main_state()->tab_bar_shown()); })},
      {"bar.address", false,
       in_window([](WindowState& w) { return yes(w.globals->main_state()->address_bar_shown()); })},
      {"bar.drives", false,
       in_window([](WindowState& w) { return yes(w.globals->main_state()->drives_bar_shown()); })},
      {"tips.items", false, in_window([](WindowState& w) { return yes(w.globals->info_tip_state()->enabled()); })},
      {"keys.backspace", 1, in_window([](WindowState& w) {
         // Into sub\\deep straight from the folder: Back is the folder, Up is sub.
         const std::string start = display_active_tab(w, 0)->location.text();
         open_location(w, 0, start + "\\sub\\deep", HistoryMode::New);
         Windows::wait_for([&] { return display_active_tab(w, 0)->location.text().ends_with("\\deep"); });
         window_key_last(w, 0, QString(QChar(0x08)), false, false, false);
         Windows::wait_for([&] { return !display_active_tab(w, 0)->location.text().ends_with("\\deep"); });
         const std::string now = display_active_tab(w, 0)->location.text();
         return now.ends_with("\\sub") ? std::string("up") : now == start ? std::string("back") : now;
       })},
      {"sizes.auto", false, nullptr, "read as a folder opens and by its info tip (folder_read.cpp, display_callbacks.cpp)"},
      {"formats.remember", true, nullptr, "read when a format changes (display_format.cpp)"},
      {"thumbs.fill", true, in_window([](WindowState& w) { return yes(w.globals->thumbs_state()->fill()); })},
      {"icons.overlays", false,
       [](const test::TempDir&) {
         apply_picture_preferences(1.0f);
         return yes(overlay_icons());
       }},
      {"theme.mode", 2, in_window([](WindowState& w) { return std::to_string(w.face->theme_mode()); })},
      {"jobs.bar", false, nullptr, "read as the jobs bar is built (jobs_window.cpp)"},
      {"ftp.connections", 0,
       [](const test::TempDir&) { return std::to_string(jobs::transfer_limit()); }},
      {"ftp.keepalive", false, nullptr, "read by the keep-alive of servers (server_keepalive.cpp)"},
      {"ftp.keepalive.every", 3, nullptr, "read by the keep-alive of servers (server_keepalive.cpp)"},
      {"confirm.recycle", false, nullptr, "the delete question (jobs_window_test.cpp)"},
      {"confirm.each", true, nullptr, "the delete question (jobs_window_test.cpp)"},
      {"hide.always", "*.tmp", in_window([](WindowState& w) {
         std::string shown;
         for (const std::string& n : shown_names(w)) shown += n + ";";
         return shown;
       })},
      {"zip.browse", false, [](const test::TempDir&) { return yes(zip_browse_on()); }},
      {"zip.level", 0, nullptr, "read as Add to a zip opens (tools_archive.cpp; prefs_test.cpp)"},
      {"rename.select", 1, nullptr, "read as a rename in place starts (display_rows.cpp; prefs_test.cpp)"},
      {"find.subfolders", false,
       in_window([](WindowState& w) { return yes(w.globals->tools_state()->find_subfolders()); })},
      {"find.everything", false, nullptr, "read as Find starts (tools.cpp)"},
      {"powertoys.peek", false, nullptr, "waiting: the quick peek isn't built"},
      {"powertoys.preview", false, nullptr,
       "waiting: preview handlers of other programs can't be hosted here, so there is none to prefer"},
      {"powertoys.newplus", false, nullptr, "the New menu (popup_menu_test.cpp)"},
      {"ui.language", 2, nullptr, "read at start and by the Language menu (startup.cpp, menu_bar.cpp)"},
  };
}


TEST_F(PrefEffects, EveryKeyOfTheTableTakesEffect) {
  const std::vector<Row> table = rows();
  std::set<std::string> keys, listed;
  for (const PrefDef& p : preferences()) keys.insert(std::string(p.key));
  for (const Row& r : table) EXPECT_TRUE(listed.insert(r.key).second) << r.key << " twice";
  EXPECT_EQ(listed, keys) << "every key of the preferences table has its row";

  for (const Row& r : table) {
    const PrefDef* def = find_pref(r.key);
    ASSERT_NE(def, nullptr) << r.key;
    if (!r.effect) {
      EXPECT_STRNE(r.where, "") << r.key << " says where it takes effect";
      continue;
    }
    const nlohmann::json original = *cached_pref_value(r.key);
    EXPECT_NE(original, r.changed) << r.key;
    const std::string before = r.effect(dir_);
    close_windows();
    put(r.key, r.changed);
    const std::string after = r.effect(dir_);
    close_windows();
    put(r.key, original);
    const std::string again = r.effect(dir_);
    close_windows();
    EXPECT_NE(before, after) << r.key << ": " << before;
    EXPECT_EQ(before, again) << r.key;
  }
}

}  // namespace
}  // namespace orv::app
