// What the start wires into the libraries for the whole process: sign-in
// answers from the store, the keep-alive period, the FTP log, job events back
// on the UI thread.
#include <QCoreApplication>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <thread>

#include "app/ftp_log/ftp_log.h"
#include "app/ftp_log_lines.h"
#include "app/server_keepalive.h"
#include "app/base/job_engine.h"
#include "app/base/sign_in.h"
#include "app/base/test_hooks.h"
#include "app/base/ui_thread.h"
#include "app/unit/window_fixture.h"
#include "app/window/window_list.h"
#include "app/window/window_state.h"
#include "support/temp_dir.h"
#include "store/remote.h"
#include "store/store.h"
#include "vfs/places.h"

namespace orv::app {
namespace {

// The tests put hooks of their own in the place of the program's: the
// program's are put back after each, as the windows of later tests hear of
// their jobs and FTP lines through them, and the FTP log is left empty.
class ProcessWiring : public testing::Test {
 protected:
  void SetUp() override {
    job_handler_ = job_event_handler_for_testing();
    clear_ftp_log_lines();
  }
  void TearDown() override {
    set_job_event_handler(job_handler_);
    set_ftp_log_listener(ftp_log_line_added);  // as the start sets it
    clear_ftp_log_lines();
  }

 private:
  std::function<void(jobs::JobEvent)> job_handler_;
};

TEST_F(ProcessWiring, SignInAnswersFromTheStore) {
  auto store = *store::open_store_in_memory();
  store::FtpSite site;
  site.id = "s1";
  site.name = "box";
  site.protocol = "sftp";
  site.host = "Example.org";
  site.port = 2222;
  site.username = "me";
  site.auth = "key";
  site.key_path = "C:\\keys\\id";
  site.passive = "off";
  ASSERT_TRUE(store::store_save_ftp_site(store, site));
  ASSERT_TRUE(store::store_save_known_host(store, "example.org", 2222, "ssh-ed25519", "SHA256:abc"));
  auto provider = store_sign_in_provider(store);

  remote::RemoteTarget t{"example.org", "me", "/", 2222, remote::RemoteProtocol::sftp};
  const remote::SignIn answer = provider->sign_in_for(t);
  EXPECT_EQ(answer.key_path, "C:\\keys\\id");
  EXPECT_FALSE(answer.passive);
  t.user = "other";  // another user's sign-in is not that site's
  EXPECT_FALSE(provider->sign_in_for(t).key_path);

  EXPECT_EQ(provider->host_key_verdict("example.org", 2222, "ssh-ed25519", "SHA256:abc"), remote::HostKeyVerdict::Trusted);
  EXPECT_EQ(provider->host_key_verdict("example.org", 2222, "ssh-ed25519", "SHA256:xyz"), remote::HostKeyVerdict::Changed);
  EXPECT_EQ(provider->host_key_verdict("example.org", 22, "ssh-ed25519", "SHA256:abc"), remote::HostKeyVerdict::Unknown);
}

TEST_F(ProcessWiring, KeepAlivePeriods) {
  const std::pair<uint64_t, int> cases[] = {{0, 30}, {1, 60}, {2, 120}, {3, 300}, {4, 60}, {99, 60}};
  for (auto [choice, seconds] : cases) EXPECT_EQ(keepalive_period_seconds(choice), seconds) << choice;
}

TEST_F(ProcessWiring, TheFtpLogKeepsTheNewest1000Lines) {
  int told = 0;
  set_ftp_log_listener([&] { ++told; });
  for (int i = 0; i < 1001; ++i) receive_remote_log_line({"host", std::to_string(i), i, false});
  set_ftp_log_listener({});
  ASSERT_EQ(ftp_log().size(), 1000u);
  EXPECT_EQ(ftp_log().front().text, "1");
  EXPECT_EQ(ftp_log().back().text, "1000");
  EXPECT_EQ(told, 1001);
}

TEST_F(ProcessWiring, JobEventsReachTheUiThreadOrAreDropped) {
  std::vector<std::string> seen;
  set_job_event_handler([&](jobs::JobEvent e) { seen.push_back(std::get<jobs::event::Started>(e).id); });
  set_ui_loop(nullptr);
  post_job_event(jobs::event::Started{"lost", ""});  // no event loop yet
  set_ui_loop(QCoreApplication::instance());
  std::thread worker([] { post_job_event(jobs::event::Started{"j1", "Copying"}); });
  worker.join();
  QCoreApplication::processEvents();
  set_ui_loop(nullptr);
  set_job_event_handler({});
  EXPECT_EQ(seen, std::vector<std::string>{"j1"});
  // Routing: a finished job forgets the window that started it.
  remember_job_window("j2", 7);
  EXPECT_EQ(job_window_key("j2"), 7u);
  EXPECT_TRUE(forget_job_window("j2"));
  EXPECT_FALSE(forget_job_window("j2"));
}

// The keep-alive pass takes each server that an active tab of any window
// shows once (protocol, host, port and user); local folders and tabs behind
// the active one count for nothing.
class KeepAliveTargets : public WindowTest {
 protected:
  test::TempDir dir_;
};

TEST_F(KeepAliveTargets, EachServerOnScreenOnce) {
  struct Case {
    const char* what;
    std::vector<std::string> shown;  // the active tab of one window each
    std::string hidden;              // a tab behind the active one of the first window
    std::vector<std::string> servers;
  } cases[] = {
      {"one server, two windows", {"sftp://me@srv.test/a", "sftp://me@srv.test:22/b/c"}, "", {"sftp:me@srv.test:22"}},
      {"a local folder and a hidden tab", {"C:\\x"}, "sftp://me@srv.test/", {}},
      {"other user, port and protocol",
       {"sftp://me@srv.test/", "sftp://you@srv.test/", "sftp://me@srv.test:2222/", "ftp://me@srv.test/"},
       "",
       {"sftp:me@srv.test:22", "sftp:you@srv.test:22", "sftp:me@srv.test:2222", "ftp:me@srv.test:21"}},
  };
  for (const Case& c : cases) {
    std::vector<WindowRef> windows;
    for (const std::string& location : c.shown) {
      WindowRef w = open(dir_.win());
      ASSERT_TRUE(w);
      w->displays[0].tabs[w->displays[0].active]->location = vfs::location_of(location);
      windows.push_back(w);
    }
    if (!c.hidden.empty()) {
      auto tab = std::make_shared<Tab>();
      tab->location = vfs::location_of(c.hidden);
      windows[0]->displays[0].tabs.insert(windows[0]->displays[0].tabs.begin(), tab);
      ++windows[0]->displays[0].active;
    }
    std::vector<std::string> servers;
    for (const remote::RemoteTarget& t : servers_on_screen())
      servers.push_back(std::string(t.protocol == remote::RemoteProtocol::sftp ? "sftp" : "ftp") + ":" + t.user + "@" +
                        t.host + ":" + std::to_string(t.port));
    EXPECT_EQ(servers, c.servers) << c.what;
    for (const WindowRef& w : windows) w->view->close();
    QCoreApplication::processEvents();
    ASSERT_TRUE(wait_for([] { return all_windows().empty(); })) << c.what;
  }
}


// A job still writing as the program ends posts once the application object
// has started going: the post finds no loop and is dropped, not sent to the
// dead object (a crash at the exit).
TEST(UiLoop, APostAsTheApplicationGoesIsDropped) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        set_ui_loop(QCoreApplication::instance());
        // The exit's start; the child ends below without going on to main's own end.
        QCoreApplication::instance()->~QCoreApplication();
        bool posted = true;
        std::thread worker([&] { posted = post_to_ui([] {}); });
        worker.join();
        std::fputs(posted ? "posted\n" : "dropped\n", stderr);
        std::_Exit(posted ? 1 : 0);
      },
      testing::ExitedWithCode(0), "dropped");
}
}  // namespace
}  // namespace orv::app
