// The Preferences dialog's backup and restore, its suggestions and its
// folder-opening row: the suggestion conditions as a table, then real
// windows on the offscreen platform over a real store file: backups written
// where the user points (read back with the sqlite3 program), restores
// staged or refused, the suggestions of each page with the search tool
// absent, present, hanging or started, "No thanks" kept in the store, and
// folder opening taken over and given back in a private desktop.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>

#include "app/base/pref_rows.h"
#include "app/base/prefs.h"
#include "app/base/test_hooks.h"
#include "app/preferences/prefs_dialog.h"
#include "app/preferences/prefs_suggestions.h"
#include "app/preferences/settings_backup.h"
#include "app/unit/window_fixture.h"
#include "shell/takeover.h"
#include "shell/test_hooks.h"
#include "store/migrations.h"
#include "store/settings.h"
#include "store/store.h"
#include "support/desktop_session.h"
#include "support/temp_dir.h"
#include "sys/desktop_apps.h"
#include "sys/msg_window.h"
#include "ui/record_model.h"
#include "ui/shared_globals.h"
#include "ui/surfaces_gen.h"

namespace orv::app {
namespace {

ToolStatus tool_status(bool running, std::optional<std::string> exe, bool powertoys, bool everything_hidden = false,
                       bool powertoys_hidden = false) {
  ToolStatus s;
  s.known = true;
  s.everything_running = running;
  s.everything_exe = std::move(exe);
  s.powertoys_installed = powertoys;
  s.everything_hidden = everything_hidden;
  s.powertoys_hidden = powertoys_hidden;
  return s;
}

// The one suggestion: this machine's file-name index, on Find (and Tools
// above it), when it is there but not in use. Nothing suggests getting a tool:
// the other platform's search tool and companion tools don't run here.
TEST(PrefSuggestions, WhichPageShowsWhichSuggestion) {
  using Ids = std::vector<std::string>;
  const ToolStatus nothing = tool_status(false, std::nullopt, false);
  const ToolStatus installed = tool_status(false, "C:\\usr\\bin\\plocate", false);
  struct Case {
    const char* what;
    uint32_t page;
    const char* search;
    bool use_everything;
    ToolStatus status;
    Ids ids;
  };
  const std::vector<Case> cases = {
      {"no index: nothing to get, on any page", 10, "", true, nothing, {}},
      {"Find, no index", 11, "", true, nothing, {}},
      {"an index not in use, on Tools", 10, "", true, installed, {"everything.start"}},
      {"an index not in use, on Find", 11, "", true, installed, {"everything.start"}},
      {"General: none", 0, "", true, installed, {}},
      {"Startup: none", 1, "", true, installed, {}},
      {"Appearance: none", 3, "", true, installed, {}},
      {"Files and folders: none", 6, "", true, installed, {}},
      {"Navigation: none", 12, "", true, installed, {}},
      {"the kept PowerToys settings: none", 15, "", true, nothing, {}},
      {"in use: nothing to suggest, whatever the path", 10, "", true, tool_status(true, "C:\\E.exe", false), {}},
      {"the working find.everything off", 10, "", false, installed, {}},
      {"the companion tools there or not: nothing", 10, "", true, tool_status(false, std::nullopt, true), {}},
      {"the suggestion dismissed", 11, "", true, tool_status(false, "C:\\x", false, true), {}},
      {"blanks are no search", 11, " \t ", true, installed, {"everything.start"}},
      {"a search typed hides it", 11, "x", true, installed, {}},
      {"a search with blanks around it too", 11, "  find ", true, installed, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(suggestion_ids(c.page, c.search, c.use_everything, c.status), c.ids);
  }
  // Until the look at the tools answers, no page suggests anything.
  EXPECT_EQ(suggestion_ids(11, "", true, ToolStatus{}), Ids{});
}

TEST(PrefSuggestions, TextsAndTheSettingThatHidesOne) {
  const SuggestionTexts t = suggestion_texts("everything.start");
  EXPECT_EQ(t.title, "A file-name index is here, but not in use");
  EXPECT_EQ(t.action, "Use the index");
  EXPECT_EQ(t.id, "everything.start");
  for (const std::string& text : {t.title, t.action, t.text})
    for (const char* word : {"Everything", "voidtools", "PowerToys", "Microsoft", "Windows"})
      EXPECT_EQ(text.find(word), std::string::npos) << text;
  struct Case {
    const char* id;
    const char* setting;
  };
  for (const Case& c : {Case{"everything.start", "suggest.everything.hidden"},
                        Case{"powertoys.get", "suggest.powertoys.hidden"}, Case{"plain", "suggest.plain.hidden"},
                        Case{"a.b.c", "suggest.a.hidden"}, Case{".x", "suggest..hidden"}})
    EXPECT_EQ(suggestion_setting(c.id), c.setting) << c.id;
}

// What the sqlite3 program answers to one statement on a database file.
std::string sqlite3_answer(const std::string& db, const std::string& sql) {
  const std::string command = "sqlite3 '" + db + "' \"" + sql + "\" 2>&1";
  std::string out;
  if (FILE* p = ::popen(command.c_str(), "r")) {
    char buf[512];
    while (size_t n = std::fread(buf, 1, sizeof buf, p)) out.append(buf, n);
    ::pclose(p);
  }
  while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
  return out;
}

unsigned mode_of(const std::string& host) {
  struct stat st{};
  return ::stat(host.c_str(), &st) == 0 ? unsigned(st.st_mode & 0777) : 0u;
}

class PrefsBackupWindow : public WindowTest {
 protected:
  void SetUp() override {
    db_ = dir_.host_path("store/orvanel.db");
    dir_.mkdir("store");
    store_ = *store::open_store(db_);
    use_store(store_);
    store::set_ui_store(store_);
    reload_preferences();
  }
  void TearDown() override {
    wait_for([] { return !settings_backup_running(); });
    WindowTest::TearDown();
    reload_preferences();
  }
  static ui::PrefsState* ui(WindowState& w) { return w.globals->prefs_state(); }
  static std::string message(WindowState& w) { return ui(w)->message().toStdString(); }
  static std::vector<std::string> shown_ids(WindowState& w) {
    std::vector<std::string> out;
    if (auto* m = dynamic_cast<ui::RecordListModel<ui::PrefSuggestion>*>(ui(w)->suggestions()))
      for (const ui::PrefSuggestion& s : m->rows()) out.push_back(s.id.toStdString());
    return out;
  }
  static int row_labelled(WindowState& w, const std::string& label) {
    auto* m = dynamic_cast<ui::RecordListModel<ui::PrefRow>*>(ui(w)->rows());
    if (!m) return -1;
    const auto rows = m->rows();
    for (size_t i = 0; i < rows.size(); ++i)
      if (rows[i].label.toStdString() == label) return int(i);
    return -1;
  }
  static std::optional<std::string> stored(const char* key) {
    auto v = store::store_get_setting_json(store::ui_store(), key);
    return v && *v ? std::optional<std::string>(**v) : std::nullopt;
  }
  // Backs up (or restores) and waits for the message.
  std::string backed_up(WindowState& w, const std::string& path) {
    EXPECT_TRUE(back_up_settings_to(w, path, set_preferences_status));
    EXPECT_TRUE(wait_for([] { return !settings_backup_running(); }));
    return message(w);
  }
  std::string restored(WindowState& w, const std::string& path) {
    EXPECT_TRUE(restore_settings_from(w, path, set_preferences_status));
    EXPECT_TRUE(wait_for([] { return !settings_backup_running(); }));
    return message(w);
  }

  // A private desktop: the registry, mimeapps.list and the message windows.
  test::XdgSandbox xdg_;
  test::ScopedEnv registry_{"ORVANEL_REGISTRY", "Software\\OrvanelPrefsTest"};
  // The search tool's window class, this process's own: the folder of the
  // message windows is shared by every test program running here.
  const std::string tool_class_ = "OrvanelPrefsTestTool" + std::to_string(::getpid());
  test::ScopedEnv tool_{"ORVANEL_EVERYTHING", tool_class_};
  test::TempDir dir_;
  test::ScopedEnv exe_{"ORVANEL_EVERYTHING_EXE", dir_.host_path("no-such-tool")};
  test::ScopedEnv powertoys_{"ORVANEL_POWERTOYS", "off"};
  std::string db_;
  store::Store store_;
};

TEST_F(PrefsBackupWindow, BackupDestinations) {
  ASSERT_EQ(::chmod(db_.c_str(), 0600), 0);
  WindowRef w = open(dir_.win());
  ASSERT_TRUE(w);
  open_preferences(*w);
  dir_.mkdir("backups");
  const std::string backup = dir_.win_path("backups/Orvanel backup.orvekbackup");
  const std::string backup_host = dir_.host_path("backups/Orvanel backup.orvekbackup");
  const std::string done = "Backed up everything to Orvanel backup.orvekbackup.";
  const std::string over_db = "Couldn't back up: The backup can't be written over the database it is made from; "
                              "choose another file.";
  struct Case {
    const char* what;
    std::string path;
    std::string said;  // the whole message, or its start for a system's text
    bool whole;
  };
  const std::vector<Case> cases = {
      {"the suggested name", backup, done, true},
      {"over the backup just made", backup, done, true},
      {"the database itself", dir_.win_path("store/orvanel.db"), over_db, true},
      {"its write-ahead log", dir_.win_path("store/orvanel.db-wal"), over_db, true},
      {"its shared memory", dir_.win_path("store/orvanel.db-shm"), over_db, true},
      {"a folder that is gone", dir_.win_path("gone/Orvanel backup.orvekbackup"), "Couldn't back up: ", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each backup holds what the store held just before it.
    ASSERT_TRUE(store::store_set_setting_text(store::ui_store(), "test.case", c.what));
    const std::string said = backed_up(*w, c.path);
    if (c.whole)
      EXPECT_EQ(said, c.said);
    else
      EXPECT_TRUE(said.starts_with(c.said)) << said;
    // Whatever was refused, the store stays sound.
    EXPECT_EQ(sqlite3_answer(db_, "PRAGMA integrity_check"), "ok");
    EXPECT_EQ(stored("test.case"), "\"" + std::string(c.what) + "\"");
  }
  // The backup is the second one, whole and at the store's version, and no
  // more readable than the database.
  EXPECT_EQ(sqlite3_answer(backup_host, "PRAGMA user_version"), std::to_string(store::kSchemaVersion));
  EXPECT_EQ(sqlite3_answer(backup_host, "PRAGMA integrity_check"), "ok");
  EXPECT_EQ(sqlite3_answer(backup_host, "SELECT value FROM settings WHERE key = 'test.case'"),
            "\"over the backup just made\"");
  EXPECT_EQ(mode_of(backup_host), 0600u);
  EXPECT_FALSE(std::filesystem::exists(dir_.host_path("gone")));
  // Nothing else was left in the folder (no half-written copy).
  size_t files = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir_.host_path("backups"))) files += e.is_regular_file();
  EXPECT_EQ(files, 1u);
}

TEST_F(PrefsBackupWindow, ASecondBackupWhileOneRunsIsIgnored) {
  WindowRef w = open(dir_.win());
  ASSERT_TRUE(w);
  open_preferences(*w);
  set_preferences_status(*w, "before");
  ASSERT_TRUE(back_up_settings_to(*w, dir_.win_path("one.orvekbackup"), set_preferences_status));
  EXPECT_TRUE(settings_backup_running());
  EXPECT_FALSE(back_up_settings_to(*w, dir_.win_path("two.orvekbackup"), set_preferences_status));
  EXPECT_FALSE(restore_settings_from(*w, dir_.win_path("one.orvekbackup"), set_preferences_status));
  EXPECT_EQ(message(*w), "before");
  ASSERT_TRUE(wait_for([] { return !settings_backup_running(); }));
  EXPECT_EQ(message(*w), "Backed up everything to one.orvekbackup.");
  EXPECT_TRUE(std::filesystem::exists(dir_.host_path("one.orvekbackup")));
  EXPECT_FALSE(std::filesystem::exists(dir_.host_path("two.orvekbackup")));
}

TEST_F(PrefsBackupWindow, RestoreStagesABackupAndRefusesAnythingElse) {
  WindowRef w = open(dir_.win());
  ASSERT_TRUE(w);
  open_preferences(*w);
  const std::string staged = db_ + ".restore";
  // A text file: the store's refusal, nothing staged.
  const std::string text = dir_.write("notes.orvekbackup", "not a database\n");
  const std::string refusal = restored(*w, dir_.win_path("notes.orvekbackup"));
  EXPECT_TRUE(refusal.ends_with("isn't a Orvanel backup.")) << refusal;
  EXPECT_FALSE(std::filesystem::exists(staged));
  // A backup: staged beside the database, the message naming only the file;
  // a second restore leaves one staged copy.
  ASSERT_EQ(backed_up(*w, dir_.win_path("Orvanel backup.orvekbackup")),
            "Backed up everything to Orvanel backup.orvekbackup.");
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(restored(*w, dir_.win_path("Orvanel backup.orvekbackup")),
              "Orvanel backup.orvekbackup goes back in when Orvanel next starts. What you have now is kept beside it.");
    EXPECT_EQ(sqlite3_answer(staged, "PRAGMA integrity_check"), "ok");
  }
  size_t restores = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir_.host_path("store")))
    restores += e.path().filename().string().find(".restore") != std::string::npos;
  EXPECT_EQ(restores, 1u);
  // A message arriving after the dialog closed is dropped.
  std::filesystem::copy_file(dir_.host_path("Orvanel backup.orvekbackup"), dir_.host_path("Second.orvekbackup"));
  save_preferences(*w, 0);
  EXPECT_EQ(restored(*w, dir_.win_path("Second.orvekbackup")).find("Second"), std::string::npos);
}

// A FIFO (or a device, a folder) chosen for Restore is refused at once,
// never waited on, and Back up and Restore work again right after.
TEST_F(PrefsBackupWindow, RestoreRefusesWhatIsNoFileAndStaysUsable) {
  WindowRef w = open(dir_.win());
  ASSERT_TRUE(w);
  open_preferences(*w);
  ASSERT_EQ(::mkfifo(dir_.host_path("pipe.orvekbackup").c_str(), 0600), 0);
  dir_.mkdir("folder.orvekbackup");
  for (const char* name : {"pipe.orvekbackup", "folder.orvekbackup"}) {
    SCOPED_TRACE(name);
    const std::string refusal = restored(*w, dir_.win_path(name));
    EXPECT_TRUE(refusal.ends_with("isn't a Orvanel backup.")) << refusal;
    EXPECT_FALSE(settings_backup_running());
    if (settings_backup_running()) {
      // A restore stuck on the FIFO: a writer lets it go.
      const int fd = ::open(dir_.host_path("pipe.orvekbackup").c_str(), O_WRONLY | O_NONBLOCK);
      if (fd >= 0) ::close(fd);
      ASSERT_TRUE(wait_for([] { return !settings_backup_running(); }));
    }
    EXPECT_FALSE(std::filesystem::exists(db_ + ".restore"));
  }
  EXPECT_EQ(backed_up(*w, dir_.win_path("after.orvekbackup")), "Backed up everything to after.orvekbackup.");
  EXPECT_EQ(restored(*w, dir_.win_path("after.orvekbackup")),
            "after.orvekbackup goes back in when Orvanel next starts. What you have now is kept beside it.");
}

TEST_F(PrefsBackupWindow, ARunInMemoryHasNothingToRestoreInto) {
  const store::Store memory = *store::open_store_in_memory();
  store::set_ui_store(memory);
  WindowRef w = open(dir_.win());
  ASSERT_TRUE(w);
  open_preferences(*w);
  const std::string backup = dir_.win_path("Orvanel backup.orvekbackup");
  EXPECT_EQ(backed_up(*w, backup), "Backed up everything to Orvanel backup.orvekbackup.");
  EXPECT_EQ(mode_of(dir_.host_path("Orvanel backup.orvekbackup")), 0600u);
  EXPECT_EQ(restored(*w, backup), "This run keeps its settings in memory; there's nothing to restore into.");
  store::set_ui_store(store_);
}

TEST_F(PrefsBackupWindow, SuggestionsByPageSearchAndWorkingValue) {
  // An index that is there but not in use: a program standing in for it.
  const std::string tool = dir_.write("tool/index-tool", "#!/bin/sh\n");
  ASSERT_EQ(::chmod(tool.c_str(), 0755), 0);
  test::ScopedEnv exe("ORVANEL_EVERYTHING_EXE", tool);
  WindowRef w = open(dir_.win());
  ASSERT_TRUE(w);
  open_preferences(*w);
  choose_preferences_section(*w, 10);
  ASSERT_TRUE(wait_for([&] { return !shown_ids(*w).empty(); }));
  EXPECT_EQ(shown_ids(*w), (std::vector<std::string>{"everything.start"}));
  const std::vector<std::pair<int, std::vector<std::string>>> pages = {
      {11, {"everything.start"}}, {0, {}}, {12, {}}, {13, {}}, {14, {}}, {10, {"everything.start"}}};
  for (const auto& [page, ids] : pages) {
    choose_preferences_section(*w, page);
    EXPECT_EQ(shown_ids(*w), ids) << page;
  }
  // A search hides it; emptied, it comes back.
  set_preferences_search(*w, "find");
  EXPECT_EQ(shown_ids(*w), std::vector<std::string>{});
  set_preferences_search(*w, "");
  EXPECT_EQ(shown_ids(*w), (std::vector<std::string>{"everything.start"}));
  // The working value of "Use the file-name index when there is one" decides, before it is stored.
  choose_preferences_section(*w, 11);
  const int row = row_labelled(*w, "Use the file-name index when there is one");
  ASSERT_GE(row, 0);
  stage_preference(*w, row, false);
  EXPECT_EQ(shown_ids(*w), std::vector<std::string>{});
  save_preferences(*w, 1);
}

TEST_F(PrefsBackupWindow, NoThanksIsKeptInTheStore) {
  const std::string tool = dir_.write("tool/index-tool", "#!/bin/sh\n");
  ASSERT_EQ(::chmod(tool.c_str(), 0755), 0);
  test::ScopedEnv exe("ORVANEL_EVERYTHING_EXE", tool);
  WindowRef w = open(dir_.win());
  ASSERT_TRUE(w);
  open_preferences(*w);
  choose_preferences_section(*w, 11);
  ASSERT_TRUE(wait_for([&] { return shown_ids(*w).size() == 1; }));
  dismiss_preferences_suggestion(*w, "everything.start");
  EXPECT_EQ(message(*w), "Orvanel won't suggest it again.");
  EXPECT_EQ(shown_ids(*w), std::vector<std::string>{});
  EXPECT_EQ(stored("suggest.everything.hidden"), "true");
  save_preferences(*w, 0);

  // What the stored flag must be to hide a suggestion.
  struct Case {
    const char* json;
    bool hidden;
  };
  for (const Case& c : {Case{"true", true}, Case{"false", false}, Case{"\"true\"", false}, Case{"1", false}}) {
    ASSERT_TRUE(store::store_set_setting_value(store::ui_store(), "suggest.powertoys.hidden", nlohmann::json::parse(c.json)));
    ToolStatus s;
    read_suggestion_dismissals(s);
    EXPECT_EQ(s.powertoys_hidden, c.hidden) << c.json;
    EXPECT_TRUE(s.everything_hidden);
  }
}

TEST_F(PrefsBackupWindow, StartingTheSearchToolFromItsBanner) {
  // A stand-in program that notes how it was started.
  const std::string marker = dir_.host_path("started");
  const std::string tool = dir_.write("tool/Everything.exe", "#!/bin/sh\necho \"$@\" > '" + marker + "'\n");
  ASSERT_EQ(::chmod(tool.c_str(), 0644), 0);
  test::ScopedEnv exe("ORVANEL_EVERYTHING_EXE", tool);
  WindowRef w = open(dir_.win());
  ASSERT_TRUE(w);
  open_preferences(*w);
  choose_preferences_section(*w, 11);
  ASSERT_TRUE(wait_for([&] { return !shown_ids(*w).empty(); }));
  EXPECT_EQ(shown_ids(*w), std::vector<std::string>{"everything.start"});
  // A program that can't be started: the reason, and the banner stays.
  run_preferences_suggestion(*w, "everything.start");
  EXPECT_TRUE(message(*w).starts_with("Couldn't use the index: ")) << message(*w);
  EXPECT_EQ(shown_ids(*w), std::vector<std::string>{"everything.start"});
  ASSERT_EQ(::chmod(tool.c_str(), 0755), 0);
  run_preferences_suggestion(*w, "everything.start");
  EXPECT_EQ(message(*w), "Find uses the index from the next search.");
  EXPECT_EQ(shown_ids(*w), std::vector<std::string>{});
  ASSERT_TRUE(wait_for([&] { return test::read_file(marker) == "-startup\n"; }));
}

TEST_F(PrefsBackupWindow, AHangingSearchToolDoesntHoldTheDialogBack) {
  // The time the page takes to open here with no tool, then with a window of
  // the tool's class that never answers: the second doesn't wait out a
  // question to the tool (made 20 s long here, so that a loaded machine's slower
  // opening, measured on both sides, stays far within it).
  auto open_find_page = [](WindowState& window) {
    const auto before = std::chrono::steady_clock::now();
    open_preferences(window);
    choose_preferences_section(window, 11);
    return std::chrono::steady_clock::now() - before;
  };
  // The first opening of the program makes the page's parts: not measured.
  WindowRef first = open(dir_.win());
  ASSERT_TRUE(first);
  open_find_page(*first);
  WindowRef plain = open(dir_.win());
  ASSERT_TRUE(plain);
  const auto without_tool = open_find_page(*plain);
  auto hanging = sys::MessageWindow::create(tool_class_);
  ASSERT_TRUE(hanging);
  shell::set_everything_ask_timeout_for_testing(20'000);
  WindowRef w = open(dir_.win());
  ASSERT_TRUE(w);
  const auto took = open_find_page(*w);
  shell::set_everything_ask_timeout_for_testing(2000);
  EXPECT_LT(took, without_tool + std::chrono::seconds(10));
  EXPECT_TRUE(ui(*w)->shown_flag());
  EXPECT_EQ(shown_ids(*w), std::vector<std::string>{});
  // Not serving and no program: nothing to suggest (no tool to get here).
}

TEST_F(PrefsBackupWindow, TheFolderOpeningRowShowsAndSetsTheRealState) {
  ASSERT_TRUE(sys::set_user_default_entry("inode/directory", std::string("other-files.desktop;")));
  WindowRef w = open(dir_.win());
  ASSERT_TRUE(w);
  const std::string label = "Open folders in Orvanel instead of the desktop's file manager";
  auto ticked = [&] {
    choose_preferences_section(*w, 1);
    auto* m = dynamic_cast<ui::RecordListModel<ui::PrefRow>*>(ui(*w)->rows());
    const int row = row_labelled(*w, label);
    return row >= 0 && m->rows()[size_t(row)].ticked;
  };
  // Opening stores the real state.
  open_preferences(*w);
  EXPECT_EQ(stored("explorer.replace"), "false");
  EXPECT_FALSE(ticked());
  stage_preference(*w, row_labelled(*w, label), true);
  save_preferences(*w, 1);
  EXPECT_TRUE(shell::folders_open_here(shell::registry_root()));
  EXPECT_EQ(sys::user_default_entry("inode/directory"), "orvanel.desktop;");
  open_preferences(*w);
  EXPECT_TRUE(ticked());
  stage_preference(*w, row_labelled(*w, label), false);
  save_preferences(*w, 1);
  EXPECT_FALSE(shell::folders_open_here(shell::registry_root()));
  EXPECT_EQ(sys::user_default_entry("inode/directory"), "other-files.desktop;");
  EXPECT_EQ(stored("explorer.replace"), "false");

  // Changed outside the dialog: the next opening shows it.
  ASSERT_EQ(shell::set_own_folder_takeover(true), std::nullopt);
  open_preferences(*w);
  EXPECT_TRUE(ticked());
  EXPECT_EQ(stored("explorer.replace"), "true");
  save_preferences(*w, 0);
  shell::give_back_folders();

  // A takeover that fails: the notice with the reason, the row back at the real state.
  std::filesystem::remove_all(xdg_.data_home() + "/applications");
  xdg_.write("data/applications", "a file where the folder should be");
  open_preferences(*w);
  stage_preference(*w, row_labelled(*w, label), true);
  save_preferences(*w, 2);
  EXPECT_EQ(w->face->notice_title().toStdString(), "Folders still open in the other file manager");
  EXPECT_FALSE(w->face->notice_message().isEmpty());
  EXPECT_EQ(stored("explorer.replace"), "false");
  EXPECT_FALSE(ticked());
  // Nothing of it is left half-written.
  EXPECT_FALSE(shell::folders_open_here(shell::registry_root()));
  EXPECT_EQ(sys::user_default_entry("inode/directory"), "other-files.desktop;");
  save_preferences(*w, 0);
}

// The window's immediate folder-opening switch: each raise takes folder
// opening over or gives it back at once, the row following the real state;
// a failure says why and leaves the preference as it was.
TEST_F(PrefsBackupWindow, TheImmediateSwitchTakesFolderOpeningOverAndGivesItBack) {
  ASSERT_TRUE(sys::set_user_default_entry("inode/directory", std::string("other-files.desktop;")));
  WindowRef w = open(dir_.win());
  ASSERT_TRUE(w);
  emit w->face->explorer_replace_toggled();
  EXPECT_TRUE(shell::folders_open_here(shell::registry_root()));
  EXPECT_EQ(sys::user_default_entry("inode/directory"), "orvanel.desktop;");
  EXPECT_EQ(stored("explorer.replace"), "true");
  emit w->face->explorer_replace_toggled();
  EXPECT_FALSE(shell::folders_open_here(shell::registry_root()));
  EXPECT_EQ(sys::user_default_entry("inode/directory"), "other-files.desktop;");
  EXPECT_EQ(stored("explorer.replace"), "false");

  std::filesystem::remove_all(xdg_.data_home() + "/applications");
  xdg_.write("data/applications", "a file where the folder should be");
  emit w->face->explorer_replace_toggled();
  EXPECT_EQ(w->face->notice_title().toStdString(), "Folders still open in the other file manager");
  EXPECT_FALSE(w->face->notice_message().isEmpty());
  EXPECT_EQ(stored("explorer.replace"), "false");
  EXPECT_FALSE(shell::folders_open_here(shell::registry_root()));
}

}  // namespace
}  // namespace orv::app
