// The tip of the day with an injected clock over a real store file, the
// program menu, and a preference the store refuses to write.
#include <QCoreApplication>
#include <QQuickItem>
#include <QTest>
#include <QTimer>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <sqlite3.h>
#include <gtest/gtest.h>

#include "app/base/command_ids.h"
#include "app/base/notices.h"
#include "app/base/prefs.h"
#include "app/base/settings.h"
#include "app/base/test_hooks.h"
#include "app/tips/tips.h"
#include "app/unit/window_fixture.h"
#include "app/window/commands.h"
#include "app/window/prompt.h"
#include "app/window/window_notices.h"
#include "store/store.h"
#include "support/temp_dir.h"
#include "sys/clock.h"
#include "sys/systime.h"
#include "ui/records_gen.h"
#include "ui/record_model.h"
#include "ui/shared_globals.h"
#include "ui/surfaces_gen.h"

namespace orv::app {
namespace {

namespace fs = std::filesystem;

int64_t local_ms(uint16_t year, uint8_t month, uint8_t day, uint8_t hour, uint8_t minute) {
  return *sys::utc_from_local(sys::LocalDateTime{year, month, day, hour, minute});
}

TEST(TipDay, TheLocalDayWithLeadingZeros) {
  const int64_t midnight = local_ms(2026, 3, 1, 0, 0);
  struct Case {
    int64_t ms;
    const char* day;
  };
  const Case cases[] = {
      {midnight - 60'000, "2026-02-28"},
      {midnight, "2026-03-01"},
      {local_ms(2026, 1, 5, 23, 59), "2026-01-05"},
      {local_ms(2027, 12, 31, 12, 0), "2027-12-31"},
  };
  for (const Case& c : cases) EXPECT_EQ(tip_day_text(c.ms), c.day) << c.ms;
}

// Every tip a store starts with, as shown: none names the other platform's
// programs (their stored texts and ids stay as they were).
TEST(TipTexts, EveryTipSpeaksOfThisPlatform) {
  test::TempDir dir;
  const std::string path = dir.host_path("tips.db");
  {
    auto opened = store::open_store(path);
    ASSERT_TRUE(opened);
  }
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  sqlite3_stmt* rows = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT id, text FROM tips ORDER BY id", -1, &rows, nullptr), SQLITE_OK);
  int count = 0;
  std::string stored_28;
  while (sqlite3_step(rows) == SQLITE_ROW) {
    ++count;
    store::Tip tip{sqlite3_column_int64(rows, 0), reinterpret_cast<const char*>(sqlite3_column_text(rows, 1))};
    if (tip.id == 28) stored_28 = tip.text;
    const std::string shown = shown_tip_text(tip);
    for (const char* word : {"Windows", "File Explorer", "PowerShell", "Command prompt", "Credential Manager",
                             "TortoiseGit", "OneDrive", "Microsoft"})
      EXPECT_EQ(shown.find(word), std::string::npos) << tip.id << ": " << shown;
  }
  sqlite3_finalize(rows);
  sqlite3_close(db);
  EXPECT_GT(count, 0);
  EXPECT_NE(stored_28.find("File Explorer"), std::string::npos);  // the stored text itself is kept
}

class TipsTest : public WindowTest {
 protected:
  void SetUp() override {
    fs::create_directories(dir_.host_path("store"));
    auto opened = store::open_store(dir_.host_path("store/orvanel.db"));
    ASSERT_TRUE(opened);
    store_ = *opened;
    use_store(store_);
    reload_preferences();
    ::unsetenv("ORVANEL_SKIP_TIPS");
    set_tip_clock([this] { return now_; });
    while (take_next_start_notice()) {
    }
  }
  void TearDown() override {
    set_tip_clock({});
    set_tip_picker({});
    WindowTest::TearDown();
  }
  static bool tip_shown(WindowState& w) {
    return w.face->notice_open() && w.face->notice_is_tip() && w.face->notice_title() == QStringLiteral("Tip of the day");
  }
  test::TempDir dir_;
  store::Store store_;
  int64_t now_ = local_ms(2026, 5, 4, 9, 30);
};

TEST_F(TipsTest, AtMostOneTipADayAndTheFirstStartOnlyMarksTheDay) {
  WindowRef w = open(dir_.win());
  ASSERT_TRUE(w);
  maybe_show_tip(*w, true);
  EXPECT_FALSE(w->face->notice_open());
  EXPECT_EQ(get_setting_text("tips.last_day"), "2026-05-04");
  maybe_show_tip(*w, false);  // the same day
  EXPECT_FALSE(w->face->notice_open());

  now_ = local_ms(2026, 5, 5, 0, 1);
  maybe_show_tip(*w, false);
  ASSERT_TRUE(tip_shown(*w));
  EXPECT_EQ(get_setting_text("tips.last_day"), "2026-05-05");
  EXPECT_EQ(w->face->notice_action(), QStringLiteral("Don't show tips"));
  EXPECT_FALSE(w->face->notice_message().isEmpty());
  // It stays until closed: no hide timer runs.
  EXPECT_FALSE(w->notice.timer && w->notice.timer->isActive());
  const std::optional<int64_t> first = get_setting_i64("tips.last_id");
  ASSERT_TRUE(first);

  // Two tips in a row differ; the command shows one whatever "tips.show" says.
  std::set<int64_t> seen{*first};
  for (int i = 0; i < 5; ++i) {
    const std::optional<int64_t> before = get_setting_i64("tips.last_id");
    run_command(*w, cmd::kTip);
    ASSERT_TRUE(tip_shown(*w));
    EXPECT_NE(get_setting_i64("tips.last_id"), before);
  }
  dismiss_notice(*w);
  maybe_show_tip(*w, false);  // the day's tip was due already
  EXPECT_FALSE(w->face->notice_open());

  run_command(*w, cmd::kTip);
  run_notice_action(*w);
  EXPECT_FALSE(pref(kTipsShow));
  EXPECT_EQ(get_setting_bool("tips.show"), false);
  EXPECT_EQ(w->face->notice_title(), QStringLiteral("No more tips"));
  EXPECT_FALSE(w->face->notice_is_tip());
  now_ = local_ms(2026, 5, 6, 8, 0);
  maybe_show_tip(*w, false);
  EXPECT_EQ(w->face->notice_title(), QStringLiteral("No more tips"));
  EXPECT_EQ(get_setting_text("tips.last_day"), "2026-05-05");  // untouched while off
  run_command(*w, cmd::kTip);
  EXPECT_TRUE(tip_shown(*w));
}

TEST_F(TipsTest, NoTipWithTheSkipVariableOrWithoutATip) {
  WindowRef w = open(dir_.win());
  ASSERT_TRUE(w);
  ::setenv("ORVANEL_SKIP_TIPS", "", 1);
  maybe_show_tip(*w, false);
  ::unsetenv("ORVANEL_SKIP_TIPS");
  EXPECT_FALSE(w->face->notice_open());
  EXPECT_FALSE(get_setting_text("tips.last_day"));

  // A store that can't give a tip shows nothing, on demand or at start.
  set_tip_picker([](std::optional<int64_t>) -> store::StoreResult<std::optional<store::Tip>> {
    return store::store_fail(store::StoreError::Kind::sqlite, "disk I/O error");
  });
  run_command(*w, cmd::kTip);
  EXPECT_FALSE(w->face->notice_open());
  set_tip_picker([](std::optional<int64_t>) -> store::StoreResult<std::optional<store::Tip>> { return std::nullopt; });
  maybe_show_tip(*w, false);
  EXPECT_FALSE(w->face->notice_open());
  EXPECT_FALSE(get_setting_i64("tips.last_id"));
}

// The notices the start left come first, each readable; the tip follows them.
TEST_F(TipsTest, TheStartTipWaitsBehindTheStartNotices) {
  add_start_notice({NoticeKind::Warning, "2 jobs didn't finish", "Copy to D:"});
  add_start_notice({NoticeKind::Error, "Couldn't restore your backup", "It is damaged."});
  WindowRef w = open(dir_.win());
  ASSERT_TRUE(w);
  ASSERT_TRUE(wait_for([&] { return w->face->notice_open(); }));  // the window shows the first itself
  maybe_show_tip(*w, false);
  EXPECT_EQ(w->face->notice_title(), QStringLiteral("2 jobs didn't finish"));
  dismiss_notice(*w);
  EXPECT_EQ(w->face->notice_title(), QStringLiteral("Couldn't restore your backup"));
  EXPECT_TRUE(w->face->notice_open());
  dismiss_notice(*w);
  EXPECT_TRUE(tip_shown(*w));
  dismiss_notice(*w);
  EXPECT_FALSE(w->face->notice_open());
}

TEST_F(TipsTest, TheProgramMenu) {
  WindowRef w = open(dir_.win());
  ASSERT_TRUE(w);
  run_command(*w, cmd::kAppMenu, 40, 30);
  ASSERT_TRUE(w->face->popup_menu_open());
  EXPECT_EQ(popup_labels(*w), (std::vector<std::string>{"New", "-", "Preferences", "About Orvanel"}));
  auto* rows = static_cast<ui::RecordListModel<ui::MenuRow>*>(w->face->popup_rows());
  ASSERT_EQ(rows->rows().size(), 4u);
  EXPECT_FALSE(rows->rows()[0].disabled);
  EXPECT_FALSE(rows->rows()[2].disabled);
  // About is dimmed for as long as no about box is there to open.
  EXPECT_EQ(rows->rows()[3].disabled, !command_available(cmd::kAbout) || !has_command(*w, cmd::kAbout));
  emit w->face->popup_choose(2);
  EXPECT_TRUE(w->globals->prefs_state()->shown_flag());
  emit w->globals->prefs_state()->save(0);  // cancelled: closed again
  EXPECT_FALSE(w->globals->prefs_state()->shown_flag());

  run_command(*w, cmd::kAppMenu, 40, 30);
  emit w->face->popup_choose(0);
  ASSERT_TRUE(w->face->popup_menu_open());  // the New menu at the same place
  EXPECT_NE(popup_labels(*w), (std::vector<std::string>{"New", "-", "Preferences", "About Orvanel"}));
}

// Another connection holds the database's write lock: the bar's flag the
// store refuses is said in a notice and the bars stay as they were.
TEST_F(TipsTest, ABarFlagTheStoreRefusesLeavesTheBars) {
  WindowRef w = open(dir_.win());
  ASSERT_TRUE(w);
  const bool tabs = pref(kBarTabs);
  ui::MainState* main = w->globals->main_state();
  ASSERT_EQ(main->tab_bar_shown(), tabs);
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(dir_.host_path("store/orvanel.db").c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  emit w->face->show_toolbar_item_menu(-1, -1, 20, 60);
  const std::vector<std::string> labels = popup_labels(*w);
  const auto tab_bar = std::find(labels.begin(), labels.end(), "Tab bar");
  ASSERT_NE(tab_bar, labels.end());
  emit w->face->popup_choose(int(tab_bar - labels.begin()));
  EXPECT_TRUE(wait_for([&] { return w->face->notice_open(); }));
  EXPECT_TRUE(w->face->notice_title().startsWith("Couldn't save it: ")) << w->face->notice_title().toStdString();
  EXPECT_EQ(w->face->notice_kind(), int(NoticeKind::Error));
  EXPECT_EQ(pref(kBarTabs), tabs);
  EXPECT_EQ(main->tab_bar_shown(), tabs);
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);

  // With the lock gone the same row stores the flag and every window follows.
  emit w->face->show_toolbar_item_menu(-1, -1, 20, 60);
  emit w->face->popup_choose(int(tab_bar - labels.begin()));
  EXPECT_EQ(pref(kBarTabs), !tabs);
  EXPECT_EQ(get_setting_bool("bar.tabs"), !tabs);
  EXPECT_EQ(main->tab_bar_shown(), !tabs);
}

// The prompt's check box shows its caption only while a caption is set, and
// each click flips what the answer is given.
TEST_F(TipsTest, ThePromptsCheckBoxFollowsItsCaption) {
  WindowRef w = open(dir_.win());
  ASSERT_TRUE(w);
  ui::MainState* m = w->globals->main_state();
  auto check = [&]() -> QQuickItem* {
    return w->view->rootObject()->findChild<QQuickItem*>(QStringLiteral("promptCheck"));
  };
  bool answered = false, remembered = false;
  WindowPrompt plain{"Log in to host", "Password", "", "Log in", "", ""};
  open_window_prompt(*w, plain, [&](WindowState&, const std::string&, bool) -> PromptResult { return std::nullopt; });
  ASSERT_TRUE(wait_for([&] { return m->prompt_open(); }));
  QTest::qWait(50);
  EXPECT_EQ(check(), nullptr);
  window_prompt_done(*w, false);
  ASSERT_TRUE(wait_for([&] { return !m->prompt_open(); }));

  WindowPrompt with_box = plain;
  with_box.check_label = "Remember it";
  open_window_prompt(*w, with_box, [&](WindowState&, const std::string&, bool checked) -> PromptResult {
    answered = true;
    remembered = checked;
    return std::nullopt;
  });
  ASSERT_TRUE(wait_for([&] { return check() != nullptr; }));
  EXPECT_EQ(check()->property("text").toString(), QStringLiteral("Remember it"));
  EXPECT_FALSE(m->prompt_remember());
  for (bool expected : {true, false, true}) {
    QMetaObject::invokeMethod(check(), "toggle");
    EXPECT_EQ(m->prompt_remember(), expected);
  }
  m->set_prompt_text(QStringLiteral("pw"));
  window_prompt_done(*w, true);
  EXPECT_TRUE(answered);
  EXPECT_TRUE(remembered);
}

}  // namespace
}  // namespace orv::app
