// The site manager and the server sign-in in a real window on the offscreen
// platform: the form's rules, saving sites and folders in the store,
// connecting, and the prompts of a server folder against a real sshd.
#include <QCoreApplication>
#include <QQuickItem>
#include <QQuickView>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <gtest/gtest.h>

#include "app/ftp_log_lines.h"
#include "app/base/remote_sign_in.h"
#include "app/base/settings.h"
#include "app/base/sign_in.h"
#include "app/base/ui_thread.h"
#include "app/unit/window_fixture.h"
#include "app/display/navigation.h"
#include "app/window/prompt.h"
#include "app/sites/sites.h"
#include "app/window/window.h"
#include "app/window/window_list.h"
#include "remote/pool.h"
#include "store/ids.h"
#include "store/remote.h"
#include "store/store.h"
#include "shell/credentials.h"
#include "store/sqlite.h"
#include "support/desktop_session.h"
#include "support/remote_servers.h"
#include "support/temp_dir.h"
#include "ui/record_model.h"
#include "ui/shared_globals.h"
#include "ui/surfaces_gen.h"

namespace orv::app {
namespace {

using remote::RemoteProtocol;

// Runs the site manager and server sign-in as a user would: a test opens a window, fills the
// form's properties or fires its signals, then reads back the window's state, the store and the
// "ftp.recent" setting. Sites and folders live in one store shared by the tests, so the base
// fixture clears them first, while ServerSignIn adds a sign-in provider for the tests that talk to
// a server. Work inside the window is checked at once; whatever depends on a server, a file
// listing or the scene is polled through wait_for. A question from the window is answered by
// setting the prompt's fields and then calling prompt_done. Tests with a server forget passwords
// and drop pooled connections, since both outlive a window.
class SitesWindow : public WindowTest {
 protected:
  // GoogleTest calls this once before the first test of a suite, and ServerSignIn inherits it, so
  // its suite starts without a keyring too. The last argument of setenv replaces a bus address
  // already in the environment; without it a developer's own keyring would be used. Tests that
  // need a keyring ask for one with ensure_secret_service.
  static void SetUpTestSuite() {
    WindowTest::SetUpTestSuite();
    // No keyring here: saving a password fails, reading finds nothing.
    ::setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/orvanel-test-bus", 1);
  }
  // Leftovers would break the next test: rows are selected by index, list sizes are compared
  // exactly and a name already taken is refused. Sites go before folders. A list that can't be
  // read is skipped rather than failing here.
  void SetUp() override {
    const store::Store& s = store::ui_store();
    if (auto sites = store::store_list_ftp_sites(s))
      for (const auto& site : *sites) (void)store::store_delete_ftp_site(s, site.id);
    if (auto folders = store::store_list_ftp_folders(s))
      for (const auto& f : *folders) (void)store::store_delete_ftp_folder(s, f.id);
    (void)set_setting_strings("ftp.recent", {});
  }

  static ui::FtpSitesState* ui(WindowState& w) { return w.globals->ftp_sites_state(); }
  // The model is held by a base pointer, so the cast is right only while sites() is a list of
  // SiteListEntry. A missing model gives an empty list. The rows are returned as a copy, which
  // stays as it was when the model changes later.
  static std::vector<ui::SiteListEntry> rows(WindowState& w) {
    auto* m = static_cast<ui::RecordListModel<ui::SiteListEntry>*>(ui(w)->sites());
    return m ? m->rows() : std::vector<ui::SiteListEntry>{};
  }
  static std::string message(WindowState& w) { return ui(w)->message().toStdString(); }
  // Finds a site by its exact name, letter case included. GoogleTest's ASSERT macros need a
  // function that returns void, so a missing site is recorded with ADD_FAILURE and an empty one
  // returned; the caller goes on and its own comparisons fail as well.
  static store::FtpSite stored(const std::string& name) {
    const auto sites = store::store_list_ftp_sites(store::ui_store());
    for (const auto& s : *sites)
      if (s.name == name) return s;
    ADD_FAILURE() << "no site " << name;
    return {};
  }
  // Puts a site straight into the store, past the form and its checks, under a new id. That lets a
  // test store what the form is not asked for, such as the "agent" login. The fields are filled by
  // position, so their order here must follow the struct.
  static store::FtpSite site(std::string name, std::string protocol, std::string host, uint16_t port,
                             std::string user, std::string auth, std::optional<std::string> folder = std::nullopt) {
    store::FtpSite s{store::new_id(), std::move(folder), std::move(name), "", std::move(protocol), std::move(host),
                     port, std::move(user), std::move(auth), std::nullopt, "", "inherit"};
    EXPECT_TRUE(store::store_save_ftp_site(store::ui_store(), s));
    return s;
  }
  // The window's prompt answered with a text (and the check box).
  static void answer(WindowState& w, const std::string& text, bool checked = false) {
    ui::MainState* m = w.globals->main_state();
    m->set_prompt_text(QString::fromStdString(text));
    m->set_prompt_remember(checked);
    m->prompt_done(true);
  }
  // Items by their name through the visual tree (a list's rows have no object parent).
  static QList<QQuickItem*> find_items(WindowState& w, const char* name) {
    QList<QQuickItem*> found;
    std::function<void(QQuickItem*)> walk = [&](QQuickItem* item) {
      if (item->objectName() == QLatin1String(name)) found.append(item);
      for (QQuickItem* child : item->childItems()) walk(child);
    };
    walk(w.view->contentItem());
    return found;
  }

  // GoogleTest builds a new fixture object for each test, so each gets a folder of its own. win()
  // and win_path() give paths in the form the window takes, host() and host_path() the ones for
  // the shell and plain file access.
  test::TempDir dir_;
};

// Saved on purpose in another order than shown: zeta is stored before beta but must be listed
// after it, and Alpha, inside a folder, must come below that folder rather than first.
TEST_F(SitesWindow, ListsQuickConnectRecentSitesAndFoldersInOrder) {
  store::FtpFolder work{store::new_id(), std::nullopt, "Work"};
  ASSERT_TRUE(store::store_save_ftp_folder(store::ui_store(), work));
  site("zeta", "ftps_implicit", "z.test", 990, "u", "password");
  site("Alpha", "sftp", "a.test", 22, "u", "password", work.id);
  site("beta", "ftps_explicit", "b.test", 21, "", "anonymous");
  (void)set_setting_strings("ftp.recent", {"sftp://me@files.test/pub/docs", "ftp://only.test/"});
  WindowRef w = open(dir_.win());
  ASSERT_TRUE(w);
  open_ftp_window(*w);
  ASSERT_TRUE(ui(*w)->open());
  struct Row {
    std::string name, detail;
    int kind, level;
  };
  // Kind 0 is quick connect, 1 a recent address, 2 a folder and 3 a saved site; level 1 means
  // inside a folder. A recent address is named after the last part of its path, so /pub/docs gives
  // "docs", and after its host when the path is just "/". The detail is the address scheme:
  // ftps_explicit shows as "ftpes", ftps_implicit as "ftps". The positions in this list are the
  // indexes given to select_ftp_site further down.
  const std::vector<Row> expected = {{"Quick connect", "", 0, 0}, {"docs", "recent", 1, 0}, {"only.test", "recent", 1, 0},
                                     {"beta", "ftpes", 3, 0},     {"zeta", "ftps", 3, 0},    {"Work", "", 2, 0},
                                     {"Alpha", "sftp", 3, 1}};
  const auto shown = rows(*w);
  // Must stop the test on a mismatch, because the loop below uses one index for both lists.
  ASSERT_EQ(shown.size(), expected.size());
  for (size_t i = 0; i < shown.size(); ++i) {
    EXPECT_EQ(shown[i].name.toStdString(), expected[i].name) << i;
    EXPECT_EQ(shown[i].detail.toStdString(), expected[i].detail) << i;
    EXPECT_EQ(shown[i].kind, expected[i].kind) << i;
    EXPECT_EQ(shown[i].level, expected[i].level) << i;
  }
  // The dialog shows those rows' own names, and its card keeps 16 px from the edges of a small window.
  ASSERT_TRUE(wait_for([&] { return size_t(find_items(*w, "siteRowName").size()) == expected.size(); }));
  std::vector<std::string> names;
  for (QQuickItem* item : find_items(*w, "siteRowName")) names.push_back(item->property("text").toString().toStdString());
  // Both lists are sorted because the items come in tree order; the order of the rows was already
  // checked on the model above.
  std::sort(names.begin(), names.end());
  std::vector<std::string> wanted;
  for (const Row& r : expected) wanted.push_back(r.name);
  std::sort(wanted.begin(), wanted.end());
  EXPECT_EQ(names, wanted);
  w->view->resize(600, 400);
  // The sites dialog's own card (dialogs kept while closed have cards too).
  auto card_of_sites = [&]() -> QQuickItem* {
    QQuickItem* dialog = find_item(*w, "sitesDialog");
    return dialog ? dialog->findChild<QQuickItem*>(QStringLiteral("dialogPanel")) : nullptr;
  };
  // A 600 by 400 window less 16 px on either side leaves 600 - 32 = 568 by 400 - 32 = 368. The
  // resize reaches the card through the scene, hence the wait, and the position is read after it.
  ASSERT_TRUE(wait_for([&] {
    QQuickItem* card = card_of_sites();
    return card && card->width() == 568 && card->height() == 368;
  }));
  const QPointF at = card_of_sites()->mapToScene({0, 0});
  EXPECT_EQ(at, QPointF(16, 16));

  // A local folder gives an SFTP form on port 22 with nothing else in it.
  EXPECT_EQ(ui(*w)->entry_kind(), 0);
  EXPECT_EQ(ui(*w)->selected_site(), 0);
  EXPECT_TRUE(ui(*w)->is_sftp());
  EXPECT_EQ(ui(*w)->protocol_text(), QStringLiteral("SFTP (over SSH)"));
  EXPECT_EQ(ui(*w)->port_text(), QStringLiteral("22"));
  // The login kinds are plain numbers in the form: 0 is anonymous, 1 a password and 2 a key file.
  EXPECT_EQ(ui(*w)->login_kind(), 1);
  EXPECT_EQ(ui(*w)->folder(), QString());

  // A recent address fills the form; a site fills it with its folder's name; a folder shows only its name.
  select_ftp_site(*w, 1);
  EXPECT_EQ(ui(*w)->host(), QStringLiteral("files.test"));
  EXPECT_EQ(ui(*w)->user(), QStringLiteral("me"));
  EXPECT_EQ(ui(*w)->folder(), QStringLiteral("/pub/docs"));
  // The entry kind isn't the row kind: it is 0 for a form that isn't a saved entry, which covers
  // quick connect and recent addresses, 1 for a site and 2 for a folder.
  EXPECT_EQ(ui(*w)->entry_kind(), 0);
  select_ftp_site(*w, 6);
  EXPECT_EQ(ui(*w)->entry_kind(), 1);
  EXPECT_EQ(ui(*w)->site_name(), QStringLiteral("Alpha"));
  EXPECT_EQ(ui(*w)->folders_text(), QStringLiteral("Work"));
  select_ftp_site(*w, 3);
  EXPECT_EQ(ui(*w)->login_kind(), 0);  // an anonymous site
  EXPECT_EQ(ui(*w)->folders_text(), QStringLiteral("(the top)"));
  EXPECT_TRUE(ui(*w)->passive());
  select_ftp_site(*w, 5);
  EXPECT_EQ(ui(*w)->entry_kind(), 2);
  EXPECT_EQ(ui(*w)->site_name(), QStringLiteral("Work"));
  // Escape closes the dialog.
  w->view->requestActivate();
  click_key(w->view.get(), Qt::Key_Escape);
  // Checks the state and the item, since the flag alone would pass while the dialog was still in
  // the scene.
  EXPECT_TRUE(wait_for([&] { return !ui(*w)->open() && find_item(*w, "sitesDialog") == nullptr; }));
}

TEST_F(SitesWindow, KindOfServerSetsPortAndSignIn) {
  WindowRef w = open(dir_.win());
  ASSERT_TRUE(w);
  open_ftp_window(*w);
  // The "before" values are what the form holds while it is on the kind `from`; the "after" values
  // are what the switch to `to` must leave.
  struct Case {
    RemoteProtocol from, to;
    std::string port_before, port_after;
    int login_before, login_after;
  };
  // The port follows the kind when it is blank or the old kind's default, and a typed one stays:
  // "22" becomes "21" on the way from SFTP to FTP, but "2121" is kept. A login the new kind
  // doesn't offer falls back to the password: a key file (2) on leaving SFTP, anonymous (0) on
  // entering it. Between the FTP kinds anonymous stays.
  const Case cases[] = {
      {RemoteProtocol::sftp, RemoteProtocol::ftp, "22", "21", 2, 1},
      {RemoteProtocol::ftp, RemoteProtocol::sftp, "21", "22", 0, 1},
      {RemoteProtocol::ftp, RemoteProtocol::sftp, " ", "22", 1, 1},
      {RemoteProtocol::ftp, RemoteProtocol::sftp, "2121", "2121", 1, 1},
      {RemoteProtocol::ftp, RemoteProtocol::ftps, "21", "990", 0, 0},
      {RemoteProtocol::ftps, RemoteProtocol::ftpes, "990", "21", 0, 0},
      {RemoteProtocol::sftp, RemoteProtocol::ftpes, "2222", "2222", 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.port_before + " -> " + c.port_after);
    // The starting kind goes first because setting it can itself rewrite the port and the login,
    // which would undo the two lines below.
    set_ftp_protocol(*w, c.from);
    ui(*w)->set_port_text(QString::fromStdString(c.port_before));
    ui(*w)->set_login_kind(c.login_before);
    set_ftp_protocol(*w, c.to);
    EXPECT_EQ(ui(*w)->port_text().toStdString(), c.port_after);
    EXPECT_EQ(ui(*w)->login_kind(), c.login_after);
    EXPECT_EQ(ui(*w)->is_sftp(), c.to == RemoteProtocol::sftp);
    EXPECT_EQ(ui(*w)->protocol_text().toStdString(), remote::protocol_kind_name(c.to));
  }
}

// The kind menu's rows carry their protocol, SFTP first; a row chosen once the
// dialog closed changes nothing in it.
TEST_F(SitesWindow, KindMenuRowsCarryTheirProtocol) {
  WindowRef w = open(dir_.win());
  ASSERT_TRUE(w);
  open_ftp_window(*w);
  // Hides the fixture's rows() inside this test: these are the labels of the popup menu, read
  // again at each call because the menu is filled when it opens. A missing model gives no labels.
  auto rows = [&] {
    std::vector<std::string> out;
    auto* m = static_cast<ui::RecordListModel<ui::MenuRow>*>(w->face->popup_rows());
    for (int i = 0; m && i < m->rowCount(); ++i) out.push_back(m->rows()[size_t(i)].label.toStdString());
    return out;
  };
  emit ui(*w)->protocol_menu(10, 10);
  ASSERT_TRUE(w->face->popup_menu_open());
  const std::vector<std::string> labels = rows();
  ASSERT_EQ(labels.size(), 4u);
  EXPECT_EQ(labels[0], "SFTP (over SSH)");
  EXPECT_EQ(labels[0], remote::protocol_kind_name(RemoteProtocol::sftp));
  EXPECT_EQ(labels[1], remote::protocol_kind_name(RemoteProtocol::ftp));
  // popup_choose takes a row's index, so the labels were checked first: row 1 is FTP, and the port
  // moves from 22 to 21 with it.
  emit w->face->popup_choose(1);
  EXPECT_EQ(ui(*w)->protocol_text().toStdString(), remote::protocol_kind_name(RemoteProtocol::ftp));
  EXPECT_EQ(ui(*w)->port_text(), QStringLiteral("21"));
  EXPECT_FALSE(ui(*w)->is_sftp());

  emit ui(*w)->protocol_menu(10, 10);
  ASSERT_TRUE(w->face->popup_menu_open());
  emit ui(*w)->close();
  ASSERT_FALSE(ui(*w)->open());
  const QString port = ui(*w)->port_text(), kind = ui(*w)->protocol_text();
  // Row 0 is SFTP while the form is on FTP with port 21, so if the late choice still reached the
  // form, both the port and the kind would differ from the values saved above.
  emit w->face->popup_choose(0);
  EXPECT_EQ(ui(*w)->port_text(), port);
  EXPECT_EQ(ui(*w)->protocol_text(), kind);
  EXPECT_FALSE(ui(*w)->open());
}

TEST_F(SitesWindow, ReadsTheFormOrSaysWhatIsWrong) {
  WindowRef w = open(dir_.win());
  ASSERT_TRUE(w);
  open_ftp_window(*w);
  // One string holds either outcome, since a form reads as an address or as a message and never as
  // both.
  struct Case {
    RemoteProtocol protocol;
    std::string host, port, user, folder;
    int login;
    std::string result;  // the address, or the message
  };
  const Case cases[] = {
      {RemoteProtocol::sftp, "  ", "22", "me", "", 1, "Type the server's name or address."},
      {RemoteProtocol::sftp, "h", "0", "me", "", 1, "The port is a number from 1 to 65535."},
      {RemoteProtocol::sftp, "h", "65536", "me", "", 1, "The port is a number from 1 to 65535."},
      {RemoteProtocol::sftp, "h", "21a", "me", "", 1, "The port is a number from 1 to 65535."},
      {RemoteProtocol::sftp, "h", "-21", "me", "", 1, "The port is a number from 1 to 65535."},
      {RemoteProtocol::sftp, "h", "+2121", "me", "", 1, "sftp://me@h:2121/"},
      {RemoteProtocol::sftp, "h", "", "me", " /pub ", 1, "sftp://me@h/pub"},
      {RemoteProtocol::ftp, "h", "21", " ", "", 1, "Type the user name."},
      {RemoteProtocol::ftp, "h", "21", "ignored", "", 0, "ftp://h/"},
      {RemoteProtocol::ftps, "h", "", "", "", 0, "ftps://h/"},
      {RemoteProtocol::sftp, "h", "22", "me\r\nDELE x", "", 1, std::string(remote::kNotWireSafe)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.host + " " + c.port + " " + c.user);
    // The kind comes before the other fields because changing it may replace the port and the
    // login of the previous case.
    set_ftp_protocol(*w, c.protocol);
    ui(*w)->set_host(QString::fromStdString(c.host));
    ui(*w)->set_port_text(QString::fromStdString(c.port));
    ui(*w)->set_user(QString::fromStdString(c.user));
    ui(*w)->set_folder(QString::fromStdString(c.folder));
    ui(*w)->set_login_kind(c.login);
    auto read = read_ftp_form(*w);
    // Compares the address when the form could be read and the message when it couldn't.
    EXPECT_EQ(read ? remote::remote_target_url(*read) : read.error(), c.result);
  }
  // A failed Connect says why and opens nothing.
  ui(*w)->set_host({});
  connect_ftp(*w);
  EXPECT_EQ(message(*w), "Type the server's name or address.");
  EXPECT_TRUE(ui(*w)->open());
  // A key file needs a saved site.
  set_ftp_protocol(*w, RemoteProtocol::sftp);
  ui(*w)->set_host(QStringLiteral("h"));
  ui(*w)->set_port_text(QStringLiteral("22"));
  ui(*w)->set_user(QStringLiteral("me"));
  // Host, port and user are valid at this point, so the login kind is the one reason left to
  // refuse.
  ui(*w)->set_login_kind(2);
  connect_ftp(*w);
  EXPECT_EQ(message(*w), "Save it as a site to log in with a key file.");
  // ...and an existing file, not a folder.
  ui(*w)->set_key_path(QString::fromStdString(dir_.win()));
  EXPECT_EQ(site_from_form(*w, std::nullopt).error(), "Choose the key file (an OpenSSH private key).");
  // The file holds just the word "key" and is still accepted below: the form checks that the path
  // is a file, not that it holds a usable key.
  dir_.write("id_test", "key");
  ui(*w)->set_key_path(QString::fromStdString(dir_.win_path("id_test")));
  auto made = site_from_form(*w, std::nullopt);
  ASSERT_TRUE(made);
  EXPECT_EQ(made->auth, "key");
  EXPECT_EQ(made->key_path, dir_.win_path("id_test"));
}

TEST_F(SitesWindow, SavesSitesAndFolders) {
  WindowRef w = open(dir_.win());
  ASSERT_TRUE(w);
  open_ftp_window(*w);
  // A new site from quick connect, named after its host.
  set_ftp_protocol(*w, RemoteProtocol::ftp);
  ui(*w)->set_host(QStringLiteral("files.test"));
  ui(*w)->set_port_text(QStringLiteral("2121"));
  ui(*w)->set_user(QStringLiteral("ann"));
  ui(*w)->set_login_kind(1);
  ui(*w)->set_passive(false);
  // No name was set, so the host becomes the name; saving also turns the quick connect form into a
  // saved site, entry kind 1.
  ASSERT_TRUE(site_editor_save(*w));
  EXPECT_EQ(ui(*w)->note(), QStringLiteral("Saved."));
  EXPECT_EQ(ui(*w)->entry_kind(), 1);
  const store::FtpSite first = stored("files.test");
  EXPECT_EQ(first.protocol, "ftp");
  EXPECT_EQ(first.port, 2121);
  EXPECT_EQ(first.username, "ann");
  EXPECT_EQ(first.auth, "password");
  EXPECT_EQ(first.passive, "off");
  EXPECT_EQ(first.comment, "");

  // The same name in other letters is refused, and nothing is stored.
  select_ftp_site(*w, 0);
  // Again no name is typed, so the new site would be called FILES.test, which differs from
  // files.test in letter case alone.
  ui(*w)->set_host(QStringLiteral("FILES.test"));
  EXPECT_FALSE(site_editor_save(*w));
  EXPECT_EQ(message(*w), "There's a site with that name already.");
  EXPECT_EQ(store::store_list_ftp_sites(store::ui_store())->size(), 1u);

  // A site stored with "agent" and passive "on" keeps both after its name is edited.
  store::FtpSite agent = site("agent box", "sftp", "a.test", 22, "me", "agent");
  agent.passive = "on";
  ASSERT_TRUE(store::store_save_ftp_site(store::ui_store(), agent));
  // The form shows the login as a number and passive mode as a yes or no, which can't express each
  // stored word. A save that rebuilt both from the form would turn "agent" into another login, so
  // fields the user didn't touch must keep what is stored.
  show_ftp_sites(*w, agent.id);
  EXPECT_EQ(ui(*w)->site_name(), QStringLiteral("agent box"));
  ui(*w)->set_site_name(QStringLiteral("agent box 2"));
  ASSERT_TRUE(site_editor_save(*w));
  const store::FtpSite renamed = stored("agent box 2");
  // The same id shows that the site was changed in place and not saved a second time under the new
  // name.
  EXPECT_EQ(renamed.id, agent.id);
  EXPECT_EQ(renamed.auth, "agent");
  EXPECT_EQ(renamed.passive, "on");

  // A folder is renamed from the name box; an empty name is refused.
  store::FtpFolder folder{store::new_id(), std::nullopt, "Old"};
  ASSERT_TRUE(store::store_save_ftp_folder(store::ui_store(), folder));
  show_ftp_sites(*w, folder.id);
  EXPECT_EQ(ui(*w)->entry_kind(), 2);
  // A name of blanks counts as empty, because names are trimmed before they are checked.
  ui(*w)->set_site_name(QStringLiteral("  "));
  EXPECT_FALSE(site_editor_save(*w));
  EXPECT_EQ(message(*w), "Type a name.");
  ui(*w)->set_site_name(QStringLiteral("New name"));
  ASSERT_TRUE(site_editor_save(*w));
  EXPECT_EQ(store::store_list_ftp_folders(store::ui_store())->front().name, "New name");
  EXPECT_EQ(ui(*w)->entry_kind(), 2);
  EXPECT_EQ(ui(*w)->site_name(), QStringLiteral("New name"));

  // "New site" twice: the next free name each time.
  add_ftp_site(*w, std::nullopt);
  add_ftp_site(*w, std::nullopt);
  EXPECT_EQ(stored("New site (2)").protocol, "sftp");
  EXPECT_EQ(ui(*w)->site_name(), QStringLiteral("New site (2)"));
}

TEST_F(SitesWindow, NewFolderAndDeletionAskThroughThePrompt) {
  WindowRef w = open(dir_.win());
  ASSERT_TRUE(w);
  open_ftp_window(*w);
  ui::MainState* m = w->globals->main_state();
  // Firing the signal just opens the prompt; the folder is stored once the prompt is answered with
  // a usable name.
  ui(*w)->new_folder();
  ASSERT_TRUE(m->prompt_open());
  EXPECT_EQ(m->prompt_title(), QStringLiteral("New folder for sites"));
  // The keyboard is in the prompt's box, over the site manager.
  w->view->requestActivate();
  // The focused item may be the prompt's box or something inside it, so both count. Focus moves
  // once the window is active and the prompt's item exists, which is why this polls.
  EXPECT_TRUE(wait_for([&] {
    QQuickItem* box = find_item(*w, "promptText");
    QQuickItem* typing = w->view->activeFocusItem();
    return box && typing && (box == typing || box->isAncestorOf(typing));
  }, 5000));
  // A refused name leaves the same prompt open, and so the next answer still goes to it. That one
  // is accepted with the blanks around it removed.
  answer(*w, "   ");
  EXPECT_EQ(m->prompt_error(), QStringLiteral("Type a name."));
  answer(*w, " Clients ");
  EXPECT_FALSE(m->prompt_open());
  ASSERT_EQ(store::store_list_ftp_folders(store::ui_store())->size(), 1u);
  EXPECT_EQ(ui(*w)->site_name(), QStringLiteral("Clients"));  // the new folder is selected
  const std::string folder_id = store::store_list_ftp_folders(store::ui_store())->front().id;
  // Gives the folder something to lose, so that the empty site list below shows the site went with
  // its folder.
  store::FtpSite inside = site("in it", "ftp", "h.test", 21, "", "anonymous", folder_id);

  // Cancel keeps it; Delete removes the folder with its sites.
  ui(*w)->delete_entry();
  ASSERT_TRUE(m->prompt_open());
  EXPECT_EQ(m->prompt_title(), QStringLiteral("Delete the folder Clients?"));
  EXPECT_TRUE(m->prompt_confirm_only());
  // prompt_done(false) is what Cancel does: the pending deletion is dropped.
  m->prompt_done(false);
  EXPECT_EQ(store::store_list_ftp_folders(store::ui_store())->size(), 1u);
  ui(*w)->delete_entry();
  answer(*w, "");
  EXPECT_FALSE(m->prompt_open());
  EXPECT_TRUE(store::store_list_ftp_folders(store::ui_store())->empty());
  EXPECT_TRUE(store::store_list_ftp_sites(store::ui_store())->empty());
  // With its entry gone, the selection falls back to quick connect, which is also why the next
  // delete_entry asks nothing.
  EXPECT_EQ(ui(*w)->entry_kind(), 0);
  // Quick connect can't be deleted.
  ui(*w)->delete_entry();
  EXPECT_FALSE(m->prompt_open());
}

TEST_F(SitesWindow, ConnectOpensTheAddressAndKeepsRecentAddresses) {
  WindowRef w = open(dir_.win());
  ASSERT_TRUE(w);
  std::vector<std::string> recent;
  // Ten addresses fill the list to its limit, with old0 the newest at the front and old9 the
  // oldest at the end.
  for (int i = 0; i < 10; ++i) recent.push_back("ftp://old" + std::to_string(i) + ".test/");
  (void)set_setting_strings("ftp.recent", recent);
  open_ftp_window(*w);
  set_ftp_protocol(*w, RemoteProtocol::ftp);
  ui(*w)->set_host(QStringLiteral("old3.test"));
  ui(*w)->set_login_kind(0);
  ui(*w)->set_password(QStringLiteral("never kept"));
  connect_ftp(*w);
  EXPECT_FALSE(ui(*w)->open());
  // Read without waiting, since the tab takes its address at once, before a connection is tried.
  // The hosts end in .test, a name reserved for tests, so no real server is meant.
  EXPECT_EQ(display_active_tab(*w, 0)->location.text(), "ftp://old3.test/");
  auto now = *get_setting_strings("ftp.recent");
  // An address already in the list moves to the front instead of being added: old3 stands there
  // once and the list still has ten entries.
  ASSERT_EQ(now.size(), 10u);
  EXPECT_EQ(now.front(), "ftp://old3.test/");
  EXPECT_EQ(std::count(now.begin(), now.end(), "ftp://old3.test/"), 1);
  // A typed password goes with the address nowhere, and a new address pushes out the oldest.
  open_ftp_window(*w);
  set_ftp_protocol(*w, RemoteProtocol::sftp);
  ui(*w)->set_host(QStringLiteral("new.test"));
  ui(*w)->set_user(QStringLiteral("me"));
  ui(*w)->set_password(QStringLiteral("s3cret"));
  connect_ftp(*w);
  EXPECT_EQ(ui(*w)->password(), QString());
  now = *get_setting_strings("ftp.recent");
  EXPECT_EQ(now.front(), "sftp://me@new.test/");
  EXPECT_EQ(now.size(), 10u);
  // The new address goes to the front and makes eleven, so old9 drops off the end.
  EXPECT_EQ(std::count(now.begin(), now.end(), "ftp://old9.test/"), 0);
  for (const auto& a : now) EXPECT_EQ(a.find("s3cret"), std::string::npos);
  // The password is looked up by host, port, protocol and user together, never through the
  // address. It is forgotten right after, so that a later test doesn't find it.
  EXPECT_EQ(remembered_password({"new.test", 22, RemoteProtocol::sftp, "me"}), "s3cret");
  (void)forget_password({"new.test", 22, RemoteProtocol::sftp, "me"});

  // A saved site connects without touching the recent addresses; a folder row does nothing.
  store::FtpFolder f{store::new_id(), std::nullopt, "F"};
  ASSERT_TRUE(store::store_save_ftp_folder(store::ui_store(), f));
  store::FtpSite s = site("box", "ftp", "box.test", 21, "", "anonymous");
  open_ftp_window(*w);
  // With a folder selected there is no server to connect to, so the dialog stays open; the site
  // selected next closes it.
  show_ftp_sites(*w, f.id);
  connect_ftp(*w);
  EXPECT_TRUE(ui(*w)->open());
  show_ftp_sites(*w, s.id);
  connect_ftp(*w);
  EXPECT_FALSE(ui(*w)->open());
  EXPECT_EQ(display_active_tab(*w, 0)->location.text(), "ftp://box.test/");
  EXPECT_EQ(*get_setting_strings("ftp.recent"), now);
}

// The sign-in of a server folder against a real sshd, through the window's prompt.
class ServerSignIn : public SitesWindow {
 protected:
  // The base runs first to clear the store. GTEST_SKIP returns from here, so a skipped test sets
  // no provider and its body doesn't run.
  void SetUp() override {
    SitesWindow::SetUp();
    if (!test::test_account()) GTEST_SKIP() << "the servers need root";
    remote::set_sign_in_provider(store_sign_in_provider(store::ui_store()));
  }
  // Runs after a skipped SetUp too; clearing a provider that was never set does no harm.
  void TearDown() override {
    SitesWindow::TearDown();
    remote::set_sign_in_provider(nullptr);
  }
};

TEST_F(ServerSignIn, TrustTheKeyThenThePasswordThenTheFolderLists) {
  test::Sshd server;
  server.put("hello.txt", "hi");
  const auto& account = server.account();
  const std::string address =
      "sftp://" + account.user + "@127.0.0.1:" + std::to_string(server.port()) + server.data();
  WindowRef w = open(dir_.win());
  ASSERT_TRUE(w);
  ui::MainState* m = w->globals->main_state();
  // Returns before the server has answered. The questions below come up as the connection gets
  // further: first the host key, then the password.
  open_location(*w, 0, address, HistoryMode::New);

  // A key never seen: its fingerprint, as ssh-keygen gives it, and a trust question.
  ASSERT_TRUE(wait_for([&] { return m->prompt_open(); }));
  EXPECT_EQ(m->prompt_title(), QStringLiteral("Trust 127.0.0.1?"));
  EXPECT_TRUE(m->prompt_confirm_only());
  EXPECT_TRUE(m->prompt_label().contains(QString::fromStdString(server.host_fingerprint("ed25519"))));
  EXPECT_EQ(display_active_tab(*w, 0)->status.panel_title, "A server this PC hasn't seen before");
  answer(*w, "");
  auto known = store::store_known_host_fingerprint(store::ui_store(), "127.0.0.1", server.port(), "ssh-ed25519");
  // Two checks in one: that the store could be read, and that it holds a key for this host, port
  // and key type.
  ASSERT_TRUE(known && *known);
  EXPECT_EQ(**known, server.host_fingerprint("ed25519"));

  // Then the password: a wrong one is refused and kept nowhere; the right one lists the folder.
  ASSERT_TRUE(wait_for([&] { return m->prompt_open() && m->prompt_password(); }));
  EXPECT_EQ(m->prompt_title(), QStringLiteral("Log in to 127.0.0.1"));
  EXPECT_EQ(m->prompt_check_label(), QStringLiteral("Remember it in the desktop's keyring"));
  EXPECT_FALSE(m->prompt_remember());
  answer(*w, "");
  // An empty password is refused in the window itself, so there is nothing to wait for; the wrong
  // one after it has to go to the server.
  EXPECT_EQ(m->prompt_error(), QStringLiteral("Type the password."));
  answer(*w, "wrong password");
  // Relies on the new answer clearing the previous error. If "Type the password." were still
  // there, the wait would end at once and the next line would compare the old text.
  ASSERT_TRUE(wait_for([&] { return !m->prompt_error().isEmpty(); }));
  EXPECT_EQ(m->prompt_error(), QStringLiteral("The server didn't take that password."));
  const remote::ServerKey key{"127.0.0.1", server.port(), RemoteProtocol::sftp, account.user};
  EXPECT_EQ(remembered_password(key), std::nullopt);
  answer(*w, account.password);
  ASSERT_TRUE(wait_for([&] { return !m->prompt_open(); }));
  // The prompt closes before the folder has been read, so the listing gets a wait of its own. The
  // tab is fetched again at each poll.
  ASSERT_TRUE(wait_for([&] {
    TabRef tab = display_active_tab(*w, 0);
    return tab->loaded && !tab->listing_error &&
           std::any_of(tab->entries.begin(), tab->entries.end(), [](const ListedEntry& e) { return e.name() == "hello.txt"; });
  }));
  // The box wasn't ticked, yet the password is held for this server once it has been accepted, so
  // that further connections don't ask again.
  EXPECT_EQ(remembered_password(key), account.password);
  (void)forget_password(key);
  // Pooled connections outlive the window. Dropping them keeps a logged-in connection from being
  // left behind when the server stops.
  remote::drop_pooled_connections(remote::RemoteTarget{"127.0.0.1", account.user, "/", server.port(), RemoteProtocol::sftp});
}

// "Remember it" keeps the password in the login keyring once the server took it, and nowhere in the
// store; with no keyring to keep it in, the folder still opens and a notice says it wasn't kept.
TEST_F(ServerSignIn, ARememberedPasswordIsKeptInTheKeyringOnly) {
  test::Sshd server;
  const auto& account = server.account();
  // Stores the server's real key beforehand, so no trust question comes up and the first prompt is
  // the one for the password.
  ASSERT_TRUE(store::store_save_known_host(store::ui_store(), "127.0.0.1", server.port(), "ssh-ed25519",
                                           server.host_fingerprint("ed25519")));
  const std::string address =
      "sftp://" + account.user + "@127.0.0.1:" + std::to_string(server.port()) + server.data();
  const remote::ServerKey key{"127.0.0.1", server.port(), RemoteProtocol::sftp, account.user};
  const remote::RemoteTarget target{"127.0.0.1", account.user, "/", server.port(), RemoteProtocol::sftp};
  // Signs in with the box ticked and returns once the folder is listed. A failed ASSERT in a
  // lambda leaves just the lambda, so the test itself carries on after it.
  const auto sign_in = [&](WindowState& w) {
    ui::MainState* m = w.globals->main_state();
    open_location(w, 0, address, HistoryMode::New);
    ASSERT_TRUE(wait_for([&] { return m->prompt_open() && m->prompt_password(); }));
    answer(w, account.password, true);
    ASSERT_TRUE(wait_for([&] {
      TabRef tab = display_active_tab(w, 0);
      return !m->prompt_open() && tab->loaded && !tab->listing_error;
    }));
  };

  // No Secret Service (the suite's bus goes nowhere): the folder opens, the notice tells.
  {
    // Comes before ensure_secret_service, while the bus address still leads nowhere and the
    // password can't be kept.
    WindowRef w = open(dir_.win());
    ASSERT_TRUE(w);
    sign_in(*w);
    EXPECT_EQ(w->face->notice_title().toStdString(), "Couldn't keep the password");
    (void)forget_password(key);
    // Together with forgetting the password above, this makes the second sign-in start from
    // nothing. With either one left, the folder could open without asking, and sign_in would wait
    // for a prompt that doesn't come.
    remote::drop_pooled_connections(target);
    w->view->close();
    QCoreApplication::processEvents();
  }

  std::string why;
  if (!test::ensure_secret_service(&why)) ORV_SKIP_MISSING() << why;
  WindowRef w = open(dir_.win());
  ASSERT_TRUE(w);
  sign_in(*w);
  // The name of the keyring entry is built from scheme, host, port and user, so the lookup has to
  // use the same four values as the sign-in.
  const std::string entry = shell::credential_target("sftp", "127.0.0.1", server.port(), account.user);
  std::string found;
  // secret-tool is a separate program, so what it prints comes from the keyring itself and not
  // from a password this process still holds. With no such entry it prints nothing and the
  // comparison below fails.
  if (FILE* p = ::popen(("secret-tool lookup target '" + entry + "' 2>/dev/null").c_str(), "r")) {
    char buf[256];
    while (size_t n = std::fread(buf, 1, sizeof buf, p)) found.append(buf, n);
    ::pclose(p);
  }
  EXPECT_EQ(found, account.password);
  // Nowhere in the store: a copy of the whole database holds no trace of it.
  const std::string copy = dir_.host_path("copy.db");
  // VACUUM INTO writes the whole database to one new file, including changes that may still sit in
  // a write-ahead log beside the main file. The target must not hold data already, which the
  // test's own folder ensures.
  ASSERT_TRUE(store::lock_store(store::ui_store())->exec("VACUUM INTO '" + copy + "'"));
  std::ifstream in(copy, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // An unreadable copy would give an empty string, and the search below would then pass without
  // having looked at anything.
  ASSERT_FALSE(bytes.empty());
  EXPECT_EQ(bytes.find(account.password), std::string::npos);
  (void)forget_password(key);
  (void)shell::delete_credential(entry);
  remote::drop_pooled_connections(target);
}

// A password to be remembered goes into the keyring only once the server
// took it, from the site manager's Save and Connect as from the sign-in
// prompt: a refused one leaves the keyring as it was.
TEST_F(ServerSignIn, ARefusedPasswordLeavesTheKeyringAsItWas) {
  std::string why;
  if (!test::ensure_secret_service(&why)) ORV_SKIP_MISSING() << why;
  test::Sshd server;
  server.put("hello.txt", "hi");
  const auto& account = server.account();
  ASSERT_TRUE(store::store_save_known_host(store::ui_store(), "127.0.0.1", server.port(), "ssh-ed25519",
                                           server.host_fingerprint("ed25519")));
  const remote::ServerKey key{"127.0.0.1", server.port(), RemoteProtocol::sftp, account.user};
  const std::string entry = shell::credential_target("sftp", "127.0.0.1", server.port(), account.user);
  // Puts a password the server won't accept in the keyring. It serves twice: as the value that
  // must survive each refusal, and as the one the folder's own sign-in tries first, and fails
  // with, before it asks.
  ASSERT_TRUE(shell::write_credential(entry, account.user, "kept before"));
  // Reads the keyring at each call. A missing entry gives "(none)", so a deleted password can't be
  // mistaken for one left alone.
  const auto in_keyring = [&] {
    auto saved = shell::read_credential(entry);
    return saved ? saved->secret : std::string("(none)");
  };
  WindowRef w = open(dir_.win());
  ASSERT_TRUE(w);
  ui::FtpSitesState* f = ui(*w);
  open_ftp_window(*w);
  set_ftp_protocol(*w, RemoteProtocol::sftp);
  f->set_host(QStringLiteral("127.0.0.1"));
  f->set_port_text(QString::number(server.port()));
  f->set_user(QString::fromStdString(account.user));
  f->set_login_kind(1);
  f->set_folder(QString::fromStdString(server.data()));
  // Shared by Save and Connect: waits for the server's answer, then checks that neither the
  // keyring nor the process took over the wrong password. It needs the message of an earlier try
  // to be cleared when a new one starts, or the wait would end on the old one.
  const auto refused = [&] {
    EXPECT_TRUE(wait_for([&] { return !f->message().isEmpty(); }, 60'000));
    EXPECT_EQ(message(*w), "The server didn't take that password.");
    EXPECT_EQ(in_keyring(), "kept before");
    EXPECT_EQ(remembered_password(key), std::nullopt);
    EXPECT_TRUE(f->has_password());
  };

  // Save stores the site; the password it was to remember is refused.
  f->set_password(QStringLiteral("wrong"));
  f->set_save_password(true);
  // Succeeds although the password is wrong: the site is stored at once, under its host as the
  // name, and the password is tried at the server afterwards. Its refusal arrives later as the
  // form's message.
  ASSERT_TRUE(site_editor_save(*w));
  EXPECT_EQ(stored("127.0.0.1").username, account.user);
  refused();

  // Connect with another wrong one: the dialog stays open and says so.
  f->set_password(QStringLiteral("wrong again"));
  f->set_save_password(true);
  // With a password to be saved, the dialog stays until the server has answered, unlike the
  // anonymous connections in the earlier test, which close it at once.
  connect_ftp(*w);
  refused();
  EXPECT_TRUE(f->open());

  // The sign-in prompt of the folder, after the keyring's password failed there too.
  close_ftp_window(*w);
  ui::MainState* m = w->globals->main_state();
  open_location(*w, 0, "sftp://" + account.user + "@127.0.0.1:" + std::to_string(server.port()) + server.data(),
                HistoryMode::New);
  // The wait covers two logins: the one with the keyring's password, which is refused, and then
  // the question to the user.
  ASSERT_TRUE(wait_for([&] { return m->prompt_open() && m->prompt_password(); }, 60'000));
  answer(*w, "wrong once more", true);
  ASSERT_TRUE(wait_for([&] { return !m->prompt_error().isEmpty(); }, 60'000));
  EXPECT_EQ(m->prompt_error(), QStringLiteral("The server didn't take that password."));
  EXPECT_EQ(in_keyring(), "kept before");
  m->prompt_done(false);

  // Connect with the right one: kept, and the folder lists.
  open_ftp_window(*w);
  // Picks the site that Save stored earlier, which fills in host, port, user and folder again; the
  // password is all that has to be typed.
  show_ftp_sites(*w, stored("127.0.0.1").id);
  f->set_password(QString::fromStdString(account.password));
  f->set_save_password(true);
  connect_ftp(*w);
  // The dialog closing is the sign that the password was accepted; if it doesn't close, the form's
  // message is printed with the failure.
  ASSERT_TRUE(wait_for([&] { return !f->open(); }, 60'000)) << message(*w);
  EXPECT_EQ(in_keyring(), account.password);
  ASSERT_TRUE(wait_for([&] {
    TabRef tab = display_active_tab(*w, 0);
    return tab->loaded && !tab->listing_error &&
           std::any_of(tab->entries.begin(), tab->entries.end(), [](const ListedEntry& e) { return e.name() == "hello.txt"; });
  }, 60'000));
  (void)forget_password(key);
  remote::drop_pooled_connections(remote::RemoteTarget{"127.0.0.1", account.user, "/", server.port(), RemoteProtocol::sftp});
}

TEST_F(ServerSignIn, AChangedKeyIsShownAndTrustedOnlyWhenConfirmed) {
  test::Sshd server;
  const std::string address = "sftp://" + server.account().user + "@127.0.0.1:" + std::to_string(server.port()) + "/";
  const std::string old_fingerprint = "SHA256:AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA";
  // A fingerprint other than the server's own, stored for the same host, port and key type, makes
  // this first visit count as a changed key instead of an unknown server.
  ASSERT_TRUE(store::store_save_known_host(store::ui_store(), "127.0.0.1", server.port(), "ssh-ed25519", old_fingerprint));
  WindowRef w = open(dir_.win());
  ASSERT_TRUE(w);
  ui::MainState* m = w->globals->main_state();
  open_location(*w, 0, address, HistoryMode::New);
  ASSERT_TRUE(wait_for([&] { return m->prompt_open(); }));
  EXPECT_EQ(display_active_tab(*w, 0)->status.panel_title, "This server's key has changed");
  EXPECT_EQ(display_active_tab(*w, 0)->status.panel_action, "Check the key");
  EXPECT_EQ(m->prompt_title(), QStringLiteral("127.0.0.1's key has changed"));
  EXPECT_EQ(m->prompt_ok_text(), QStringLiteral("Trust the new key"));
  EXPECT_TRUE(m->prompt_confirm_only());
  // The question must show the new fingerprint and the stored one, so that the user can compare
  // them.
  EXPECT_TRUE(m->prompt_label().contains(QString::fromStdString(server.host_fingerprint("ed25519"))));
  EXPECT_TRUE(m->prompt_label().contains(QString::fromStdString(old_fingerprint)));
  // Escape and Return both decline: the old key stays and the panel's action asks again; only the
  // button trusts the new key.
  const auto stored = [&] {
    return **store::store_known_host_fingerprint(store::ui_store(), "127.0.0.1", server.port(), "ssh-ed25519");
  };
  w->view->requestActivate();
  // In each round the key closes the prompt, the stored key is compared, and the panel's action
  // opens the prompt again for the next round. After the third round it is open once more, ready
  // for the button.
  for (Qt::Key key : {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Enter}) {
    SCOPED_TRACE(key);
    // The prompt's state opens before its item is in the scene; a key sent earlier would not reach
    // it.
    ASSERT_TRUE(wait_for([&] { return find_item(*w, "textPrompt") != nullptr; }));
    click_key(w->view.get(), key);
    ASSERT_TRUE(wait_for([&] { return !m->prompt_open(); }));
    EXPECT_EQ(stored(), old_fingerprint);
    w->face->panel_action(0);
    ASSERT_TRUE(m->prompt_open());
  }
  ASSERT_TRUE(wait_for([&] { return find_item(*w, "promptOk") != nullptr; }));
  // Calls the button's own function by name. Return can't be used to press it, since in this
  // prompt Return declines.
  QMetaObject::invokeMethod(find_item(*w, "promptOk"), "activate");
  ASSERT_TRUE(wait_for([&] { return !m->prompt_open(); }));
  EXPECT_EQ(stored(), server.host_fingerprint("ed25519"));
}

TEST_F(ServerSignIn, AnAddressWithoutAUserAsksForTheUserFirst) {
  test::Sshd server;
  ASSERT_TRUE(store::store_save_known_host(store::ui_store(), "127.0.0.1", server.port(), "ssh-ed25519",
                                           server.host_fingerprint("ed25519")));
  WindowRef w = open(dir_.win());
  ASSERT_TRUE(w);
  ui::MainState* m = w->globals->main_state();
  open_location(*w, 0, "sftp://127.0.0.1:" + std::to_string(server.port()) + "/", HistoryMode::New);
  ASSERT_TRUE(wait_for([&] { return m->prompt_open(); }));
  EXPECT_EQ(display_active_tab(*w, 0)->status.panel_title, "Log in to see this folder");
  // The user name is asked in a readable box; the password follows in a second prompt, hence
  // "Next" on the button.
  EXPECT_FALSE(m->prompt_password());
  EXPECT_EQ(m->prompt_ok_text(), QStringLiteral("Next"));
  answer(*w, " ");
  EXPECT_EQ(m->prompt_error(), QStringLiteral("Type your user name."));
  answer(*w, server.account().user);
  // The name goes into the tab's address at once, before the server is asked, so this is compared
  // without a wait.
  EXPECT_EQ(display_active_tab(*w, 0)->location.text(),
            "sftp://" + server.account().user + "@127.0.0.1:" + std::to_string(server.port()) + "/");
  ASSERT_TRUE(wait_for([&] { return m->prompt_open() && m->prompt_password(); }));
  // Cancels the login, as the test ends with the question for the password.
  m->prompt_done(false);
}

// A plain FTP server and the two kinds of FTP over TLS: the password prompt,
// then the folder lists; the window's transcript lines never hold the password.
TEST_F(ServerSignIn, FtpServersAskThePasswordAndList) {
  // Has to come before the first connection, or its lines would be missing from ftp_log(). The
  // receiver belongs to the process and is removed at the end of the test.
  install_transcript_receiver();
  struct Case {
    test::Vsftpd::Tls tls;
    const char* scheme;
  };
  for (const Case& c : {Case{test::Vsftpd::Tls::None, "ftp"}, Case{test::Vsftpd::Tls::Explicit, "ftpes"},
                        Case{test::Vsftpd::Tls::Implicit, "ftps"}}) {
    SCOPED_TRACE(c.scheme);
    test::Vsftpd server(c.tls);
    server.mkdir("docs");
    server.put("docs/notes.txt", "n");
    ::setenv("SSL_CERT_FILE", server.certificate().c_str(), 1);
    const auto& account = server.account();
    const std::string host = c.tls == test::Vsftpd::Tls::None ? "127.0.0.1" : "localhost";
    WindowRef w = open(dir_.win());
    ASSERT_TRUE(w);
    ui::MainState* m = w->globals->main_state();
    // The log keeps growing over the three servers, so only the lines from here on belong to this
    // one.
    const size_t log_before = ftp_log().size();
    open_location(*w, 0, std::string(c.scheme) + "://" + account.user + "@" + host + ":" + std::to_string(server.port()) + "/docs",
                  HistoryMode::New);
    ASSERT_TRUE(wait_for([&] { return m->prompt_open() && m->prompt_password(); }));
    EXPECT_EQ(m->prompt_title(), QString::fromStdString("Log in to " + host));
    // The wrong password contains the right one, so the search through the log below would also
    // find a line that held the refused attempt.
    answer(*w, "not " + account.password);
    ASSERT_TRUE(wait_for([&] { return !m->prompt_error().isEmpty(); }));
    EXPECT_EQ(m->prompt_error(), QStringLiteral("The server didn't take that password."));
    answer(*w, account.password);
    ASSERT_TRUE(wait_for([&] { return !m->prompt_open(); }));
    ASSERT_TRUE(wait_for([&] {
      TabRef tab = display_active_tab(*w, 0);
      return tab->loaded && !tab->listing_error && tab->entries.size() == 1 && tab->entries[0].name() == "notes.txt";
    }));
    // Lets lines still queued for the window's thread arrive before the log is read.
    QCoreApplication::processEvents();
    // Without new lines the loop below would check nothing and still pass.
    ASSERT_GT(ftp_log().size(), log_before);
    for (size_t i = log_before; i < ftp_log().size(); ++i) {
      EXPECT_EQ(ftp_log()[i].text.find(account.password), std::string::npos) << ftp_log()[i].text;
      EXPECT_EQ(ftp_log()[i].server.find(account.password), std::string::npos);
    }
    // Maps the server's TLS mode to the protocol of its address: none is ftp, explicit is ftpes
    // and implicit is ftps.
    const remote::ServerKey key{host, server.port(), c.tls == test::Vsftpd::Tls::None ? RemoteProtocol::ftp
                                                     : c.tls == test::Vsftpd::Tls::Explicit ? RemoteProtocol::ftpes
                                                                                            : RemoteProtocol::ftps,
                                account.user};
    EXPECT_EQ(remembered_password(key), account.password);
    (void)forget_password(key);
    // The window goes before this round's server does, and the events it leaves behind are handled
    // before the next round starts.
    w->view->close();
    QCoreApplication::processEvents();
    ::unsetenv("SSL_CERT_FILE");
  }
  remote::set_transcript_receiver({});
}

// A protected archive opened in the window. A 7z whose names are hidden too:
// its panel, the prompt that asks at once, a wrong password refused with the
// prompt still open, the right one lists it. A zip of `zip -P` hides only the
// contents of its files: its names list without a question.
TEST_F(SitesWindow, AProtectedArchiveAsksItsPassword) {
  dir_.write("inside.txt", "inside");
  // `make` is a shell command that builds the archive inside the test's folder; `asks` says
  // whether listing it needs the password.
  struct Case {
    const char* name;
    std::string make;
    bool asks;
  };
  const std::vector<Case> cases = {
      {"locked.7z", "cd " + dir_.host() + " && 7zz a -bso0 -bsp0 -pright -mhe=on locked.7z inside.txt", true},
      {"locked.zip", "cd " + dir_.host() + " && zip -q -P right locked.zip inside.txt", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A missing tool or a failed command stops the test here, since there would be no archive to
    // open.
    ASSERT_EQ(std::system(c.make.c_str()), 0);
    WindowRef w = open(dir_.win());
    ASSERT_TRUE(w);
    ui::MainState* m = w->globals->main_state();
    // A question already open (a new folder of sites) gives way to the archive's: its answer never runs.
    open_ftp_window(*w);
    emit ui(*w)->new_folder();
    ASSERT_TRUE(m->prompt_open());
    close_ftp_window(*w);
    open_location(*w, 0, dir_.win_path(c.name), HistoryMode::New);
    auto listed = [&] {
      TabRef t = display_active_tab(*w, 0);
      return t->loaded && !t->listing_error && t->entries.size() == 1 && t->entries[0].name() == "inside.txt";
    };
    if (c.asks) {
      // The folder question from above may still be open, so prompt_open alone could be true at
      // once; waiting for a password prompt makes sure it is the archive's.
      ASSERT_TRUE(wait_for([&] { return m->prompt_open() && m->prompt_password(); }))
          << display_active_tab(*w, 0)->status.panel_title;
      TabRef tab = display_active_tab(*w, 0);
      EXPECT_EQ(tab->status.panel_title, "This archive is protected with a password");
      EXPECT_EQ(tab->status.panel_action, "Enter the password");
      EXPECT_EQ(m->prompt_title(), QStringLiteral("This archive has a password"));
      answer(*w, "wrong");
      ASSERT_TRUE(wait_for([&] { return !m->prompt_error().isEmpty(); }));
      EXPECT_EQ(m->prompt_error(), QStringLiteral("That isn't its password."));
      EXPECT_TRUE(m->prompt_open());
      answer(*w, "right");
      ASSERT_TRUE(wait_for([&] { return !m->prompt_open(); }));
    }
    ASSERT_TRUE(wait_for(listed));
    // Where the archive asked, its prompt must be gone by now. The zip asked nothing, so a prompt
    // still left from before is cancelled instead.
    if (c.asks) EXPECT_FALSE(m->prompt_open());
    else m->prompt_done(false);
    // Had "wrong" or "right" reached the earlier question, there would now be a sites folder with
    // that name.
    EXPECT_TRUE(store::store_list_ftp_folders(store::ui_store())->empty());
    w->view->close();
    QCoreApplication::processEvents();
  }
}

}  // namespace
}  // namespace orv::app
