// Changing the interface language in a real window: the restart notice in the
// chosen language while the run keeps its own, nothing for the language in
// use, the labels of the choices in the Language menu and in Preferences, the
// Preferences' save, and "Restart now" refused while a copy runs.
#include <QCoreApplication>
#include <QTest>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <gtest/gtest.h>

#include "app/base/command_ids.h"
#include "app/base/job_engine.h"
#include "app/base/prefs.h"
#include "app/language/language.h"
#include "app/toolbar/menu_bar.h"
#include "app/unit/window_fixture.h"
#include "app/window/commands.h"
#include "app/window/restart.h"
#include "app/window/window.h"
#include "app/window/window_jobs.h"
#include "app/window/window_list.h"
#include "app/window/window_notices.h"
#include "i18n/translate.h"
#include "store/formats.h"
#include "store/settings.h"
#include "sys/elevation.h"
#include "sys/faults.h"
#include "store/store.h"
#include "support/temp_dir.h"
#include "sys/test_hooks.h"
#include "ui/record_model.h"
#include "ui/records_gen.h"
#include "ui/shared_globals.h"
#include "ui/surfaces_gen.h"

namespace orv::app {
namespace {

namespace fs = std::filesystem;

// The desktop's language for one test, and the run's language put back after it.
class LanguageWindow : public WindowTest {
 protected:
  void SetUp() override {
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG", "ORVANEL_LANG"}) {
      const char* old = std::getenv(name);
      saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
      ::unsetenv(name);
    }
    store_ = *store::open_store_in_memory();
    use_store(store_);
    reload_preferences();
    i18n::set_language("en");
  }
  void TearDown() override {
    WindowTest::TearDown();
    i18n::set_language("en");
    for (const auto& [name, value] : saved_) {
      if (value)
        ::setenv(name.c_str(), value->c_str(), 1);
      else
        ::unsetenv(name.c_str());
    }
  }
  static ui::PrefsState* prefs(WindowState& w) { return w.globals->prefs_state(); }
  static int pref_row_labelled(WindowState& w, const std::string& label) {
    auto* m = dynamic_cast<ui::RecordListModel<ui::PrefRow>*>(prefs(w)->rows());
    const auto rows = m ? m->rows() : std::vector<ui::PrefRow>{};
    for (size_t i = 0; i < rows.size(); ++i)
      if (rows[i].label.toStdString() == label) return int(i);
    return -1;
  }
  static std::string pref_value_text(WindowState& w, int row) {
    auto* m = dynamic_cast<ui::RecordListModel<ui::PrefRow>*>(prefs(w)->rows());
    return m ? m->rows().at(size_t(row)).value_text.toStdString() : std::string();
  }
  static std::string notice_title(WindowState& w) { return w.face->notice_title().toStdString(); }

  std::map<std::string, std::optional<std::string>> saved_;
  store::Store store_;
  test::TempDir dir_;
};

TEST_F(LanguageWindow, TheNoticeIsInTheChosenLanguageAndNothingElseChanges) {
  WindowRef w = open(dir_.win());
  ASSERT_TRUE(w);
  set_pref(kUiLanguage, 2);
  run_command(*w, kLanguageChanged);
  ASSERT_TRUE(w->face->notice_open());
  const i18n::Catalog german("de");
  EXPECT_EQ(notice_title(*w), i18n::fill_placeholders(german.translate("", "Orvanel will be in {0} after a restart"),
                                                       {"Deutsch"}));
  EXPECT_NE(notice_title(*w), "Orvanel will be in Deutsch after a restart");  // the catalog has it
  EXPECT_EQ(w->face->notice_message().toStdString(), german.translate("", "Your windows and tabs come back as they are."));
  EXPECT_EQ(w->face->notice_action().toStdString(), german.translate("", "Restart now"));
  EXPECT_EQ(w->face->notice_kind(), int(NoticeKind::Info));
  // The run itself keeps its language, and the notice stays past the usual 8 s.
  EXPECT_EQ(i18n::current_language(), "en");
  EXPECT_EQ(i18n::tr("Restart now"), "Restart now");
  ASSERT_TRUE(w->notice.timer);
  EXPECT_FALSE(w->notice.timer->isActive());
  EXPECT_EQ(w->notice.action, NoticeAction::Custom);
}

TEST_F(LanguageWindow, WhatAChoiceMeansAgainstTheLanguageInUse) {
  WindowRef w = open(dir_.win());
  ASSERT_TRUE(w);
  struct Case {
    const char* in_use;
    uint64_t choice;
    const char* desktop;  // LANG
    std::optional<std::string> title;  // none: no notice
  };
  const i18n::Catalog french("fr");
  const Case cases[] = {
      // The desktop's language, when it is the one in use: nothing to restart for.
      {"de", 0, "de_DE.UTF-8", std::nullopt},
      {"en", 1, nullptr, std::nullopt},
      {"fr", 3, nullptr, std::nullopt},
      // English while French is in use: the notice in English, naming English.
      {"fr", 1, nullptr, "Orvanel will be in English after a restart"},
      // A desktop language the program lacks means English.
      {"en", 0, "it_IT", std::nullopt},
      {"de", 0, "it_IT", "Orvanel will be in English after a restart"},
      {"en", 0, "fr_CA", i18n::fill_placeholders(french.translate("", "Orvanel will be in {0} after a restart"),
                                                 {"Français"})},
  };
  for (const Case& c : cases) {
    dismiss_notice(*w);
    i18n::set_language(c.in_use);
    if (c.desktop)
      ::setenv("LANG", c.desktop, 1);
    else
      ::unsetenv("LANG");
    set_pref(kUiLanguage, c.choice);
    w->face->set_notice_title(QString());
    change_ui_language(*w);
    const std::string what = std::string(c.in_use) + " " + std::to_string(c.choice);
    if (!c.title) {
      EXPECT_FALSE(w->face->notice_open()) << what;
      continue;
    }
    EXPECT_TRUE(w->face->notice_open()) << what;
    EXPECT_EQ(notice_title(*w), *c.title) << what;
    EXPECT_EQ(i18n::current_language(), c.in_use) << what;
  }
}

TEST_F(LanguageWindow, TheChoicesShowTheirLabelsInTheMenuAndInPreferences) {
  ::setenv("LANG", "ja_JP.UTF-8", 1);
  WindowRef w = open(dir_.win());
  ASSERT_TRUE(w);
  // The first row in the language in use ("システムの言語 (日本語)" once Japanese is), the others in their own.
  const auto labels = [] {
    return std::vector<std::string>{i18n::fill_placeholders(i18n::tr("The system's language ({0})"), {"日本語"}),
                                    "English", "Deutsch", "Français", "Español", "Português (Brasil)", "日本語",
                                    "简体中文"};
  };
  // The Language menu of the menu bar (Tools › Language); choosing the language in use shows nothing.
  const auto language_menu = [&] {
    const auto titles = menu_bar_menus();
    const auto tools = std::ranges::find_if(titles, [](const MenuBarMenu& m) { return m.title == "Tools"; });
    show_menubar_menu(*w, int(tools - titles.begin()), 10, 10);
    const auto rows = popup_labels(*w);
    const auto language = std::ranges::find(rows, std::string(i18n::tr("Language")));
    if (language == rows.end()) {
      ADD_FAILURE() << "no Language row in " << testing::PrintToString(rows);
      return false;
    }
    emit w->face->popup_choose(int(language - rows.begin()));
    if (wait_for([&] { return popup_labels(*w) == labels(); }, 5000)) return true;
    ADD_FAILURE() << testing::PrintToString(popup_labels(*w));
    return false;
  };
  ASSERT_TRUE(language_menu());
  emit w->face->popup_choose(6);  // 日本語, the desktop's language and the one in use... once it is
  EXPECT_EQ(pref(kUiLanguage), 6u);
  i18n::set_language("ja");
  ASSERT_TRUE(w->face->notice_open());  // Japanese wasn't in use yet
  dismiss_notice(*w);
  ASSERT_TRUE(language_menu());
  emit w->face->popup_choose(0);  // The system's language: Japanese here, now in use
  EXPECT_EQ(pref(kUiLanguage), 0u);
  EXPECT_FALSE(w->face->notice_open());
  i18n::set_language("en");
  // Preferences: the choice field and its menu.
  run_command(*w, cmd::kPrefs);
  emit prefs(*w)->refresh(2);
  const int row = pref_row_labelled(*w, "Show Orvanel in");
  ASSERT_GE(row, 0);
  EXPECT_EQ(pref_value_text(*w, row), "The system's language (日本語)");
  emit prefs(*w)->choices_menu(row, 10, 10);
  ASSERT_TRUE(w->face->popup_menu_open());
  EXPECT_EQ(popup_labels(*w), labels());
  {
    auto* rows = dynamic_cast<ui::RecordListModel<ui::MenuRow>*>(w->face->popup_rows());
    ASSERT_TRUE(rows);
    EXPECT_EQ(rows->rows().at(6).font.toStdString(), "Noto Sans CJK JP");
    EXPECT_EQ(rows->rows().at(7).font.toStdString(), "Noto Sans CJK SC");
    EXPECT_TRUE(rows->rows().at(2).font.isEmpty());
  }
  // Choosing Deutsch and saving stores it and offers the restart in German.
  emit w->face->popup_choose(2);
  ASSERT_TRUE(wait_for([&] { return prefs(*w)->saved_flag(); }));
  EXPECT_EQ(pref_value_text(*w, row), "Deutsch");
  EXPECT_FALSE(w->face->notice_open());
  emit prefs(*w)->save(2);
  EXPECT_EQ(pref(kUiLanguage), 2u);
  ASSERT_TRUE(w->face->notice_open());
  EXPECT_EQ(w->face->notice_action().toStdString(), i18n::Catalog("de").translate("", "Restart now"));
  // Saving again without a change of language offers nothing new.
  dismiss_notice(*w);
  emit prefs(*w)->save(2);
  EXPECT_FALSE(w->face->notice_open());
}

TEST_F(LanguageWindow, RestartNowIsRefusedWhileACopyRuns) {
  dir_.mkdir("out");
  {
    std::ofstream big(dir_.host_path("big.bin"));
  }
  fs::resize_file(dir_.host_path("big.bin"), uint64_t(64) << 20);
  WindowRef w = open(dir_.win());
  WindowRef other = open(dir_.win());
  ASSERT_TRUE(w && other);
  other->next_job_paused = true;
  auto id = submit_window_job(*other, jobs::spec::Copy{{dir_.win_path("big.bin")}, dir_.win_path("out")});
  ASSERT_TRUE(id);
  set_pref(kUiLanguage, 2);
  change_ui_language(*w);
  ASSERT_TRUE(w->face->notice_open());
  run_notice_action(*w);
  // The warning, and the windows stay.
  EXPECT_TRUE(w->face->notice_open());
  EXPECT_EQ(notice_title(*w), "Orvanel is still copying");
  EXPECT_EQ(w->face->notice_message().toStdString(),
            "Wait until nothing is being copied, moved or deleted, then restart it.");
  EXPECT_EQ(w->face->notice_kind(), int(NoticeKind::Warning));
  EXPECT_EQ(all_windows().size(), 2u);
  ASSERT_TRUE(engine_cancel(*id));
  ASSERT_TRUE(wait_for([&] { return !file_jobs_busy(); }));
}

TEST_F(LanguageWindow, AnElevatedRunComesBackElevatedAndTheRunsLanguageIsNotCarried) {
  struct Case {
    sys::Elevation elevation;
    std::vector<std::string> want;
  };
  const Case cases[] = {
      {{}, {"--restarted"}},
      {{.elevated = true, .full = true, .invoking_uid = 1000}, {"--restarted", "--admin-for", "0"}},
      {{.elevated = true}, {"--restarted", "--admin-for", "0"}},
  };
  for (const Case& c : cases) {
    sys::set_elevation_for_testing(c.elevation);
    const RestartRequest request = language_restart_request();
    EXPECT_EQ(request.arguments, c.want);
    EXPECT_EQ(request.drop_environment, std::vector<std::string>{"ORVANEL_LANG"});
    EXPECT_FALSE(request.program);
  }
  sys::set_elevation_for_testing(std::nullopt);
}

TEST_F(LanguageWindow, ARestartThatCantStartSaysSoAndTheWindowsStay) {
  dir_.mkdir("first");
  dir_.mkdir("second");
  WindowRef asked = open(dir_.win_path("first"));
  WindowRef other = open(dir_.win_path("second"));
  ASSERT_TRUE(asked && other);
  set_pref(kUiLanguage, 3);
  change_ui_language(*asked);
  ASSERT_TRUE(asked->face->notice_open());
  {
    const sys::ScopedFault refused({.op = "spawn", .code = sys::ERROR_ACCESS_DENIED});
    run_notice_action(*asked);
  }
  EXPECT_TRUE(asked->face->notice_open());
  EXPECT_EQ(notice_title(*asked), "Couldn't restart Orvanel");
  EXPECT_FALSE(asked->face->notice_message().isEmpty());
  EXPECT_EQ(asked->face->notice_kind(), int(NoticeKind::Error));
  EXPECT_EQ(all_windows().size(), 2u);
  // Every window's session was saved, the asking window's last: it is the one that comes back.
  auto last = store::store_load_last_session(store::ui_store());
  ASSERT_TRUE(last && *last);
  ASSERT_FALSE((*last)->displays.empty());
  ASSERT_FALSE((*last)->displays[0].tabs.empty());
  EXPECT_EQ((*last)->displays[0].tabs[0].path, dir_.win_path("first"));
}

}  // namespace
}  // namespace orv::app
