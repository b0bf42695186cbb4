// The administrator period with the platform layer's elevation answer faked:
// the banner's texts, the timer with an injected clock, the two restarts with
// their starts recorded, the hand-off file on real folders, and the
// administrator terminal handed to a recording consent program.
#include <QCoreApplication>
#include <QQuickItem>
#include <QTest>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sys/stat.h>
#include <unistd.h>
#include <gtest/gtest.h>

#include "app/admin/admin.h"
#include "app/admin/handoff.h"
#include "app/base/command_ids.h"
#include "app/base/test_hooks.h"
#include "app/base/ui_thread.h"
#include "app/naming/naming_window.h"
#include "app/naming/terminal_here.h"
#include "app/unit/window_fixture.h"
#include "app/window/commands.h"
#include "app/window/window_list.h"
#include "support/error_output.h"
#include "support/remote_servers.h"
#include "support/temp_dir.h"
#include "sys/elevation.h"
#include "sys/handoff_file.h"
#include "sys/process.h"
#include "sys/test_hooks.h"
#include "ui/record_model.h"
#include "ui/shared_globals.h"
#include "ui/surfaces_gen.h"

namespace orv::app {
namespace {

namespace fs = std::filesystem;

TEST(AdminBannerText, ByTheSecondsLeft) {
  const std::string plain = "Orvanel is running as administrator: what it does, it does with full rights.";
  auto timed = [](const std::string& span) {
    return "Orvanel is running as administrator for " + span + " more: what it does, it does with full rights.";
  };
  struct Case {
    std::optional<int64_t> remaining_ms;
    std::string text;
  };
  const Case cases[] = {
      {std::nullopt, plain},
      {15 * 60'000, timed("15 minutes")},
      {14 * 60'000 + 1'000, timed("15 minutes")},
      {14 * 60'000 + 999, timed("14 minutes")},  // the fraction of a second is dropped
      {121'000, timed("3 minutes")},
      {120'999, timed("2 minutes")},
      {90'000, timed("2 minutes")},
      {61'000, timed("2 minutes")},
      {60'999, timed("less than a minute")},  // the fraction of a second is dropped
      {60'000, timed("less than a minute")},
      {30'000, timed("less than a minute")},
      {0, timed("less than a minute")},
  };
  for (const Case& c : cases) EXPECT_EQ(admin_banner_text(c.remaining_ms), c.text) << c.remaining_ms.value_or(-1);
}

TEST(Handoff, StampsLinesAndFields) {
  const int64_t now = 1'700'000'000'000;
  struct Case {
    std::string text;
    std::optional<Handoff> handoff;
  };
  const std::string fresh = std::to_string(now - 29'999);
  const Case cases[] = {
      {fresh + "\nC:\\work\nC:\\db\\orvanel.db", Handoff{"C:\\work", "C:\\db\\orvanel.db"}},
      {std::to_string(now) + "\n\n", Handoff{}},
      {std::to_string(now - 30'000) + "\nC:\\work\n", std::nullopt},
      {std::to_string(now + 1) + "\nC:\\work\n", std::nullopt},  // in the future
      {"  " + fresh + " \t\n  C:\\work  \n C:\\db \n", Handoff{"C:\\work", "C:\\db"}},
      {"+" + fresh + "\nC:\\a", Handoff{"C:\\a", std::nullopt}},
      {fresh + "\r\nC:\\a\r\nC:\\b\r\n", Handoff{"C:\\a", "C:\\b"}},
      {fresh + "\n\nC:\\db", Handoff{std::nullopt, "C:\\db"}},
      {fresh, Handoff{}},
      {"+-" + fresh.substr(1) + "\nC:\\a", std::nullopt},
      {fresh + "x\nC:\\a", std::nullopt},
      {"0x10\nC:\\a", std::nullopt},
      {"99999999999999999999\nC:\\a", std::nullopt},
      {"\nC:\\a", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(parse_handoff(c.text, now), c.handoff) << c.text;
  EXPECT_EQ(parse_handoff(handoff_text(now, "C:\\w", std::nullopt), now), (Handoff{"C:\\w", std::nullopt}));
  EXPECT_EQ(handoff_text(5, std::nullopt, "C:\\d"), "5\n\nC:\\d");
}

// The reader takes only a regular file of its own with owner-only access,
// and deletes whatever is at the name in every case.
TEST(Handoff, TheReaderTakesOnlyItsOwnPrivateFile) {
  test::TempDir dir;
  const uint32_t me = sys::effective_user_id();
  const std::string name(kHandoffFileName);
  const std::string path = dir.host_path(name);
  auto plant = [&](mode_t mode, uid_t owner) {
    fs::remove(path);
    std::ofstream(path) << "text";
    ::chmod(path.c_str(), mode);
    if (owner != me) {
      ASSERT_EQ(::chown(path.c_str(), owner, owner), 0);
    }
  };
  struct Case {
    const char* what;
    mode_t mode;
    bool other_owner;
    bool taken;
  };
  const Case cases[] = {
      {"own 0600", 0600, false, true},
      {"own 0400", 0400, false, true},
      {"group readable", 0640, false, false},
      {"others readable", 0604, false, false},
      {"group writable", 0620, false, false},
      {"another user's", 0600, true, false},
  };
  for (const Case& c : cases) {
    if (c.other_owner && me != 0) continue;  // only root can plant another's file
    plant(c.mode, c.other_owner ? 4242 : me);
    EXPECT_EQ(sys::read_private_file(dir.host(), name, me, true).has_value(), c.taken) << c.what;
    EXPECT_FALSE(fs::exists(fs::symlink_status(path))) << c.what;
  }
  // A link to a good file is not followed; the link goes, its target stays.
  const std::string target = dir.host_path("target");
  std::ofstream(target) << "text";
  ::chmod(target.c_str(), 0600);
  fs::create_symlink(target, path);
  EXPECT_FALSE(sys::read_private_file(dir.host(), name, me, true));
  EXPECT_FALSE(fs::exists(fs::symlink_status(path)));
  EXPECT_TRUE(fs::exists(target));
  // A folder of that name is not read.
  fs::create_directory(path);
  EXPECT_FALSE(sys::read_private_file(dir.host(), name, me, true));
  fs::remove(path);
  // Without `remove` a good file stays.
  plant(0600, me);
  EXPECT_EQ(sys::read_private_file(dir.host(), name, me, false), "text");
  EXPECT_TRUE(fs::exists(path));
  // Names that are no plain name are refused.
  EXPECT_FALSE(sys::read_private_file(dir.host(), "../x", me, true));
}

// An unelevated run (faked) whose runtime folder is a private temporary one
// holding the folder of its instance sockets, for the length of a test.
struct OwnRuntimeFolder {
  test::TempDir dir;
  std::string folder = dir.host_path("orvanel-msg");
  std::optional<std::string> kept;
  OwnRuntimeFolder() {
    ::chmod(dir.host().c_str(), 0700);
    if (const char* old = std::getenv("XDG_RUNTIME_DIR")) kept = old;
    ::setenv("XDG_RUNTIME_DIR", dir.host().c_str(), 1);
    sys::set_elevation_for_testing(sys::Elevation{});
    fs::create_directory(folder);
    ::chmod(folder.c_str(), 0700);
  }
  ~OwnRuntimeFolder() {
    sys::set_elevation_for_testing(std::nullopt);
    if (kept)
      ::setenv("XDG_RUNTIME_DIR", kept->c_str(), 1);
    else
      ::unsetenv("XDG_RUNTIME_DIR");
  }
};

// An unelevated start takes the hand-off of its own runtime folder once.
TEST(Handoff, TakenOnceFromTheRuntimeFolder) {
  const OwnRuntimeFolder runtime;
  const std::string& folder = runtime.folder;
  const int64_t now = 1'700'000'000'000;
  ASSERT_TRUE(sys::write_file_for_user(folder, kHandoffFileName, sys::effective_user_id(),
                                       handoff_text(now - 29'999, "C:\\w", "C:\\d")));
  EXPECT_EQ(take_handoff(now), (Handoff{"C:\\w", "C:\\d"}));
  EXPECT_FALSE(fs::exists(folder + "/" + std::string(kHandoffFileName)));
  EXPECT_FALSE(take_handoff(now));
  // A stale one is deleted as well.
  ASSERT_TRUE(sys::write_file_for_user(folder, kHandoffFileName, sys::effective_user_id(),
                                       handoff_text(now - 30'000, "C:\\w", std::nullopt)));
  EXPECT_FALSE(take_handoff(now));
  EXPECT_FALSE(fs::exists(folder + "/" + std::string(kHandoffFileName)));
  // An elevated start takes none.
  ASSERT_TRUE(sys::write_file_for_user(folder, kHandoffFileName, sys::effective_user_id(), handoff_text(now, "C:\\w", {})));
  sys::set_elevation_for_testing(sys::Elevation{true, true, 4242});
  EXPECT_FALSE(take_handoff(now));
  EXPECT_TRUE(fs::exists(folder + "/" + std::string(kHandoffFileName)));
}

// The tabs an elevated run leaves for the user's copy: stamped as the
// hand-off is, taken once from the runtime folder, deleted when stale or
// unreadable, and never taken by an elevated start.
TEST(SessionHandoff, TheTabsGoToTheUsersCopyOnceAndFresh) {
  const int64_t now = 1'700'000'000'000;
  records::Session tabs;
  tabs.displays = {records::DisplaySnap{{{"C:\\work"}, {"C:\\work\\b", true}}, 1}, records::DisplaySnap{{{"C:\\other"}}, 0}};
  tabs.active = 1;
  struct Case {
    std::string text;
    bool taken;
  };
  const std::string session = session_handoff_text(now, tabs).substr(std::to_string(now).size() + 1);
  const Case cases[] = {
      {session_handoff_text(now - 29'999, tabs), true},
      {session_handoff_text(now - 30'000, tabs), false},
      {session_handoff_text(now + 1, tabs), false},  // in the future
      {std::to_string(now) + "\n{\"panes\":", false},
      {std::to_string(now) + session, false},  // no line after the stamp
      {"\n" + session, false},
      {"", false},
  };
  for (const Case& c : cases) {
    const auto got = parse_session_handoff(c.text, now);
    EXPECT_EQ(got.has_value(), c.taken) << c.text;
    if (got) {
      EXPECT_EQ(*got, tabs);
    }
  }

  const OwnRuntimeFolder runtime;
  const std::string& folder = runtime.folder;
  const std::string file = folder + "/" + std::string(kSessionHandoffFileName);
  ASSERT_TRUE(sys::write_file_for_user(folder, kSessionHandoffFileName, sys::effective_user_id(),
                                       session_handoff_text(now - 10, tabs)));
  EXPECT_EQ(take_session_handoff(now), tabs);
  EXPECT_FALSE(fs::exists(file));
  EXPECT_FALSE(take_session_handoff(now));
  ASSERT_TRUE(sys::write_file_for_user(folder, kSessionHandoffFileName, sys::effective_user_id(),
                                       session_handoff_text(now - 30'000, tabs)));
  EXPECT_FALSE(take_session_handoff(now));
  EXPECT_FALSE(fs::exists(file));
  ASSERT_TRUE(sys::write_file_for_user(folder, kSessionHandoffFileName, sys::effective_user_id(),
                                       session_handoff_text(now, tabs)));
  sys::set_elevation_for_testing(sys::Elevation{true, true, 4242});
  EXPECT_FALSE(take_session_handoff(now));
  EXPECT_TRUE(fs::exists(file));
}

// Elevated (faked) for the test user: the hand-off goes into that user's
// runtime folder, 0600 and the user's own, and the copy is started once.
TEST(Handoff, AnElevatedStartHandsOverToTheUserWhoAsked) {
  auto account = test::test_account();
  if (!account) GTEST_SKIP() << "needs root and the test user";
  sys::set_elevation_for_testing(sys::Elevation{true, true, uint32_t(account->uid)});
  auto folder = sys::private_folder_of_user(account->uid);
  ASSERT_TRUE(folder) << folder.error().message();
  struct stat st;
  ASSERT_EQ(::lstat(folder->path.c_str(), &st), 0);
  EXPECT_EQ(st.st_uid, account->uid);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  const std::string file = folder->path + "/" + std::string(kHandoffFileName);
  // Something planted at the name, a link to a file of root, is replaced, never written through.
  test::TempDir elsewhere;
  const std::string bait = elsewhere.write("bait", "root's");
  fs::remove(file);
  fs::create_symlink(bait, file);
  int started = 0;
  std::string program;
  ::setenv("ORVANEL_DB", "C:\\tmp\\their.db", 1);
  const int64_t now = 1'700'000'000'000;
  EXPECT_TRUE(relaunch_as_user(std::string("C:\\home\\work"), now, [&](const std::string& p) {
    ++started;
    program = p;
    return true;
  }));
  ::unsetenv("ORVANEL_DB");
  EXPECT_EQ(started, 1);
  EXPECT_EQ(program, sys::own_program_file());
  ASSERT_EQ(::lstat(file.c_str(), &st), 0);
  EXPECT_TRUE(S_ISREG(st.st_mode));
  EXPECT_EQ(st.st_uid, account->uid);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  std::ifstream in(bait);
  EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), {}), "root's");
  EXPECT_EQ(parse_handoff(*sys::read_private_file(*folder, kHandoffFileName, account->uid, false), now),
            (Handoff{"C:\\home\\work", "C:\\tmp\\their.db"}));
  // A fresh hand-off already there: no second relaunch.
  EXPECT_FALSE(relaunch_as_user(std::nullopt, now + 1000, [&](const std::string&) { return ++started, true; }));
  EXPECT_EQ(started, 1);
  // Not fully elevated, or not elevated: none.
  sys::set_elevation_for_testing(sys::Elevation{});
  EXPECT_FALSE(relaunch_as_user(std::nullopt, now + 60'000, [&](const std::string&) { return ++started, true; }));
  EXPECT_EQ(started, 1);
  fs::remove(file);
  sys::set_elevation_for_testing(std::nullopt);
}

class AdminPeriodTest : public WindowTest {
 protected:
  void SetUp() override {
    sys::set_elevation_for_testing(sys::Elevation{true, true, 4242});
    set_admin_clock([this] { return now_; });
    AdminRestartSteps steps;
    steps.busy = [this] { return busy_; };
    steps.save_sessions = [this] { ++saved_; };
    steps.start_as_user = [this](const std::vector<std::string>& args) -> std::optional<std::string> {
      user_starts_.push_back(args);
      return user_failure_;
    };
    steps.start_as_admin = [this](const std::vector<std::string>& args) {
      admin_starts_.push_back(args);
      return admin_answer_;
    };
    steps.close_all = [this] { ++closed_; };
    set_admin_restart_steps(std::move(steps));
  }
  void TearDown() override {
    reset_admin_period();
    set_admin_restart_steps({});
    set_admin_clock({});
    sys::set_elevation_for_testing(std::nullopt);
    WindowTest::TearDown();
  }
  static QString banner(WindowState& w) { return w.face->admin_banner_shown() ? w.face->admin_banner_text() : QString(); }
  static QString timed(const char* span) {
    return QStringLiteral("Orvanel is running as administrator for %1 more: what it does, it does with full rights.")
        .arg(QLatin1String(span));
  }
  std::vector<std::string> wait_args() const { return {"--wait-for", std::to_string(sys::own_process_id())}; }

  test::TempDir dir_;
  int64_t now_ = 5'000'000;
  bool busy_ = false;
  int saved_ = 0, closed_ = 0;
  std::optional<std::string> user_failure_;
  sys::AdminStart admin_answer_{sys::AdminStartKind::Started, {}};
  std::vector<std::vector<std::string>> user_starts_, admin_starts_;
};

TEST_F(AdminPeriodTest, TheBannerCountsDownAndTheDeadlineGoesBackToTheUser) {
  WindowRef a = open(dir_.win());
  ASSERT_TRUE(a);
  start_admin_timer(15);
  EXPECT_EQ(banner(*a), timed("15 minutes"));
  ASSERT_TRUE(kept_timer(TimerSlot::Admin));
  EXPECT_EQ(kept_timer(TimerSlot::Admin)->interval(), 5000);
  // A window opened later shows it from the start.
  WindowRef b = open(dir_.win());
  ASSERT_TRUE(b);
  EXPECT_EQ(banner(*b), timed("15 minutes"));
  ASSERT_TRUE(wait_for([&] { return find_item(*b, "adminBannerStrip") != nullptr; }));
  QQuickItem* strip = find_item(*b, "adminBannerStrip");
  EXPECT_EQ(strip->height(), 36);
  EXPECT_EQ(strip->parentItem()->y(), 28);  // under the menu bar

  now_ += 15 * 60'000 - 90'000;
  admin_tick();
  EXPECT_EQ(banner(*a), timed("2 minutes"));
  EXPECT_EQ(banner(*b), timed("2 minutes"));
  now_ += 60'000;
  admin_tick();
  EXPECT_EQ(banner(*a), timed("less than a minute"));

  // Past the deadline while a copy runs: the banner stays and the restart waits.
  now_ += 31'000;
  busy_ = true;
  admin_tick();
  admin_tick();
  EXPECT_TRUE(user_starts_.empty());
  EXPECT_EQ(saved_, 0);
  EXPECT_EQ(banner(*a), timed("less than a minute"));
  EXPECT_FALSE(a->face->notice_open());  // nobody asked: no notice
  // The copy ended: the next tick saves every session and starts the user's copy.
  busy_ = false;
  admin_tick();
  EXPECT_EQ(saved_, 1);
  ASSERT_EQ(user_starts_.size(), 1u);
  EXPECT_EQ(user_starts_[0], wait_args());
  EXPECT_EQ(closed_, 1);
  EXPECT_FALSE(admin_period_running());
}

TEST_F(AdminPeriodTest, UntilClosedNeverRestarts) {
  WindowRef w = open(dir_.win());
  ASSERT_TRUE(w);
  start_admin_timer(0);
  EXPECT_EQ(banner(*w), QStringLiteral("Orvanel is running as administrator: what it does, it does with full rights."));
  now_ += int64_t(24) * 3600'000;
  admin_tick();
  EXPECT_TRUE(user_starts_.empty());
  EXPECT_TRUE(admin_period_running());
  reset_admin_period();
  // Not elevated: no period at all.
  sys::set_elevation_for_testing(sys::Elevation{});
  start_admin_timer(15);
  EXPECT_FALSE(admin_period_running());
  EXPECT_FALSE(w->face->admin_banner_shown());
}

TEST_F(AdminPeriodTest, BackToNormalNow) {
  WindowRef w = open(dir_.win());
  ASSERT_TRUE(w);
  start_admin_timer(15);
  // A running copy refuses it with a notice, and nothing more.
  busy_ = true;
  emit w->face->restart_as_user();
  EXPECT_EQ(w->face->notice_title(), QStringLiteral("Orvanel is still copying"));
  EXPECT_TRUE(user_starts_.empty());
  EXPECT_EQ(saved_, 0);
  busy_ = false;
  // A copy that can't start: the notice, and the windows stay, elevated without a timer.
  user_failure_ = "setpriv: not allowed";
  ASSERT_TRUE(wait_for([&] { return find_item(*w, "adminBackButton") != nullptr; }));
  QMetaObject::invokeMethod(find_item(*w, "adminBackButton"), "activate");
  EXPECT_EQ(saved_, 1);
  ASSERT_EQ(user_starts_.size(), 1u);
  EXPECT_EQ(w->face->notice_title(), QStringLiteral("Couldn't start Orvanel again as yourself"));
  EXPECT_EQ(w->face->notice_message(), QStringLiteral("setpriv: not allowed"));
  EXPECT_EQ(closed_, 0);
  EXPECT_TRUE(w->face->admin_banner_shown());
  now_ += 60 * 60'000;
  admin_tick();
  EXPECT_EQ(user_starts_.size(), 1u);  // no deadline any more
  // It starts: the run ends.
  user_failure_.reset();
  emit w->face->restart_as_user();
  EXPECT_EQ(user_starts_.size(), 2u);
  EXPECT_EQ(closed_, 1);
}

TEST_F(AdminPeriodTest, RunAsAdministrator) {
  sys::set_elevation_for_testing(sys::Elevation{});
  WindowRef w = open(dir_.win());
  ASSERT_TRUE(w);
  CommandState s;
  command_state(*w, cmd::kAdmin, s);
  EXPECT_TRUE(s.enabled);
  run_command(*w, cmd::kAdmin, 30, 40);
  EXPECT_EQ(popup_labels(*w),
            (std::vector<std::string>{"For 5 minutes", "For 15 minutes", "For an hour", "Until I close it"}));
  struct Case {
    int row;
    const char* minutes;
  };
  for (const Case& c : {Case{0, "5"}, Case{1, "15"}, Case{2, "60"}, Case{3, "0"}}) {
    run_command(*w, cmd::kAdmin, 30, 40);
    emit w->face->popup_choose(c.row);
    std::vector<std::string> expected = wait_args();
    expected.push_back("--admin-for");
    expected.push_back(c.minutes);
    ASSERT_FALSE(admin_starts_.empty());
    EXPECT_EQ(admin_starts_.back(), expected);
  }
  EXPECT_EQ(saved_, 4);
  EXPECT_EQ(closed_, 4);

  // A cancelled prompt leaves every window open and says nothing.
  admin_answer_ = {sys::AdminStartKind::Cancelled, {}};
  run_command(*w, cmd::kAdmin, 30, 40);
  emit w->face->popup_choose(1);
  EXPECT_EQ(closed_, 4);
  EXPECT_FALSE(w->face->notice_open());
  // Another failure is said.
  admin_answer_ = {sys::AdminStartKind::Failed, "No consent program"};
  run_command(*w, cmd::kAdmin, 30, 40);
  emit w->face->popup_choose(1);
  EXPECT_EQ(closed_, 4);
  EXPECT_EQ(w->face->notice_title(), QStringLiteral("Couldn't start Orvanel as administrator"));
  EXPECT_EQ(w->face->notice_message(), QStringLiteral("No consent program"));
  // While a copy runs nothing is started.
  busy_ = true;
  const size_t before = admin_starts_.size();
  restart_as_admin(*w, 15);
  EXPECT_EQ(admin_starts_.size(), before);
  EXPECT_EQ(w->face->notice_title(), QStringLiteral("Orvanel is still copying"));

  // Elevated: dimmed, and running it shows nothing.
  sys::set_elevation_for_testing(sys::Elevation{true, true, 4242});
  s = {};
  command_state(*w, cmd::kAdmin, s);
  EXPECT_FALSE(s.enabled);
  w->face->set_popup_menu_open(false);
  run_command(*w, cmd::kAdmin, 30, 40);
  EXPECT_FALSE(w->face->popup_menu_open());
}

// The administrator terminal goes to the consent program with the folder as
// the working folder and one argument: no shell line is ever made of it.
TEST_F(AdminPeriodTest, TheAdministratorTerminalGoesToTheConsentProgram) {
  sys::set_elevation_for_testing(sys::Elevation{});
  test::TempDir bin;
  const std::string record = bin.host_path("record");
  const std::string terminal = bin.write("x-terminal-emulator", "#!/bin/sh\nexit 0\n");
  ::chmod(terminal.c_str(), 0755);
  const std::string consent = bin.write("consent", "#!/bin/sh\nfor a in \"$@\"; do echo \"[$a]\"; done > '" + record +
                                                       "'\n[ -z \"$CONSENT_SAYS\" ] || echo \"$CONSENT_SAYS\" >&2\n"
                                                       "exit ${CONSENT_EXIT:-0}\n");
  ::chmod(consent.c_str(), 0755);
  const std::string old_path = getenv("PATH") ? getenv("PATH") : "";
  setenv("PATH", (bin.host() + ":" + old_path).c_str(), 1);
  set_admin_terminal_launcher(consent);
  dir_.mkdir("it's $(touch pwned) ; x");
  WindowRef w = open(dir_.win());
  ASSERT_TRUE(w);
  select(*w, {"it's $(touch pwned) ; x"});
  run_command(*w, cmd::kTerminalCmdAdmin);
  ASSERT_TRUE(fs::exists(record));
  std::ifstream in(record);
  std::string text((std::istreambuf_iterator<char>(in)), {});
  EXPECT_EQ(text, "[/usr/bin/env]\n[-C]\n[" + dir_.host_path("it's $(touch pwned) ; x") + "]\n[" + terminal + "]\n");
  EXPECT_FALSE(fs::exists(dir_.host_path("pwned")));
  EXPECT_FALSE(w->face->notice_open());
  // A cancelled prompt ends quietly; a refused one is said.
  setenv("CONSENT_EXIT", "126", 1);
  run_command(*w, cmd::kTerminalCmdAdmin);
  EXPECT_FALSE(w->face->notice_open());
  setenv("CONSENT_EXIT", "127", 1);
  run_command(*w, cmd::kTerminalCmdAdmin);
  EXPECT_EQ(w->face->notice_title(), QStringLiteral("Couldn't open the terminal"));
  // Without its daemon the consent program says why: its first line is the notice's, and none of it is printed.
  setenv("CONSENT_SAYS", "Error getting authority: Error initializing authority: Could not connect", 1);
  test::CaughtErrorOutput caught;
  run_command(*w, cmd::kTerminalCmdAdmin);
  EXPECT_EQ(w->face->notice_message(), QStringLiteral("Error getting authority: Error initializing authority: Could not connect"));
  EXPECT_EQ(caught.text(), "");
  caught.restore();
  unsetenv("CONSENT_SAYS");
  unsetenv("CONSENT_EXIT");
  set_admin_terminal_launcher({});
  setenv("PATH", old_path.c_str(), 1);
}

}  // namespace
}  // namespace orv::app
