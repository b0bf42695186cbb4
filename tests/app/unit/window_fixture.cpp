/*
 * Opens real windows for the tests, drives them by key events and direct selection, and puts the
 * process-wide state back afterwards. A suite first installs a store through use_store, which also
 * points the UI loop, job engine and format rules at it; open then makes windows over that store.
 * TearDown closes the windows before it cleans the store and the shared collections.
 * SignedInServer registers a test server's sign-in with the current UI store, so it has to be
 * created after use_store and outlive the connections made through it.
 */
#include "app/unit/window_fixture.h"

#include <QCoreApplication>
#include <QQuickView>
#include <QTest>
#include <algorithm>
#include <set>
#include <string>

#include "app/base/remote_sign_in.h"
#include "app/base/sign_in.h"
#include "app/base/test_hooks.h"
#include "app/base/ui_thread.h"
#include "app/ftp_log/ftp_log.h"
#include "app/tab/format_rules.h"
#include "app/tab/rows.h"
#include "app/window/window_list.h"
#include "remote/sign_in_and_transcript.h"
#include "remote/pool.h"
#include "store/test_hooks.h"
#include "ui/record_model.h"
#include "ui/records_gen.h"
#include "ui/surfaces_gen.h"

namespace orv::app {

// Letters are sent in lower case whatever the modifiers: Key_P is 15 past Key_A and gives "p".
// Keys not listed here carry no text. Events are processed before returning, so callers can check
// the effect at once.
void click_key(QWindow* window, Qt::Key key, Qt::KeyboardModifiers mods) {
  QString text;
  if (key == Qt::Key_Return || key == Qt::Key_Enter) text = QStringLiteral("\r");
  else if (key == Qt::Key_Space) text = QStringLiteral(" ");
  else if (key == Qt::Key_Escape) text = QString(QChar(27));
  else if (key >= Qt::Key_A && key <= Qt::Key_Z) text = QString(QChar(char('a' + (key - Qt::Key_A))));
  qt_handleKeyEvent(window, QEvent::KeyPress, key, mods, text);
  qt_handleKeyEvent(window, QEvent::KeyRelease, key, mods, text);
  QCoreApplication::processEvents();
}

namespace {

// The triggers of a store (its own and temporary ones).
std::set<std::string> triggers_of(const store::Store& store) {
  std::set<std::string> out;
  auto lock = store::lock_store(store);
  // SQLite lists temporary triggers in a table of their own, so reading sqlite_master alone would
  // miss them.
  for (const char* table : {"sqlite_master", "sqlite_temp_master"}) {
    auto st = lock->prepare(std::string("SELECT name FROM ") + table + " WHERE type = 'trigger'");
    if (!st) continue;
    if (auto names = st->all([](store::Row& r) { return r.text(0); }))
      out.insert(names->begin(), names->end());
  }
  return out;
}

// A test that makes the store refuse writes adds triggers; a later test of a
// suite sharing that store would meet them. A new store's own are kept.
void drop_added_triggers(const store::Store& store) {
  // Read once from a fresh store and kept for the whole run, as the triggers a new store creates
  // for itself don't differ between tests.
  static const std::set<std::string> own = triggers_of(*store::open_store_in_memory());
  // The names are collected in full first, so the lock taken for reading is released before each
  // DROP takes its own.
  for (const std::string& name : triggers_of(store))
    if (!own.contains(name)) (void)store::lock_store(store)->exec("DROP TRIGGER IF EXISTS \"" + name + "\"");
}

}  // namespace

void WindowTest::SetUpTestSuite() { use_store(*store::open_store_in_memory()); }

void WindowTest::TearDown() {
  for (const WindowRef& w : all_windows()) w->view->close();
  // Lets events queued by the closing windows run while the store and collections they may use are
  // still in place.
  QCoreApplication::processEvents();
  drop_added_triggers(store::ui_store());
  // The process-wide collections, labels and FTP log lines a test filled (a
  // full log keeps its size as lines come).
  store::reset_collections_for_testing();
  reset_labels_for_testing();
  clear_ftp_log();
}

void WindowTest::use_store(const store::Store& store) {
  store::set_ui_store(store);
  // Without a loop, whatever is posted to the UI thread is dropped, and windows would never see
  // their workers' results.
  set_ui_loop(QCoreApplication::instance());
  // An engine made in an earlier suite would write its undo entries and file
  // log to that suite's store.
  remake_job_engine_for_testing();
  // The folder format rules an earlier suite's store had would choose the views.
  reload_format_rules(store);
}

WindowRef WindowTest::open(const std::string& folder, const std::optional<std::string>& second, bool listed) {
  auto w = open_window(std::nullopt, folder, second, std::nullopt);
  EXPECT_TRUE(w) << (w ? "" : w.error());
  if (!w) return nullptr;
  if (listed) {
    // Only the first display is waited for. A timeout is recorded as a failure but the window is
    // still returned, and loaded doesn't promise success: a caller that depends on the listing
    // checks listing_error.
    EXPECT_TRUE(QTest::qWaitFor([&] { return display_active_tab(**w, 0)->loaded; }, 20000));
  }
  return *w;
}

bool WindowTest::wait_for(const std::function<bool()>& ok, int ms) { return QTest::qWaitFor(ok, ms); }

void WindowTest::select(WindowState& w, const std::vector<std::string>& names, size_t display) {
  TabRef tab = display_active_tab(w, display);
  // Sized to the entries as they are now, one flag each, so the tab should be listed before this
  // is called.
  tab->selection.selected.assign(tab->entries.size(), false);
  for (size_t i = 0; i < tab->entries.size(); ++i)
    if (std::find(names.begin(), names.end(), tab->entries[i].name()) != names.end()) {
      tab->selection.selected[i] = true;
      // The focus ends on the last match in the tab's order, not in the order of names. If nothing
      // matches, the selection is empty and the focus stays where it was.
      tab->selection.focus = i;
    }
  tab_put_selection(*tab);
}

std::vector<std::string> WindowTest::popup_labels(WindowState& w) {
  std::vector<std::string> out;
  // Gives null if the popup has no model or one with other rows; the result is then an empty list.
  auto* m = dynamic_cast<ui::RecordListModel<ui::MenuRow>*>(w.face->popup_rows());
  for (const ui::MenuRow& r : m ? m->rows() : std::vector<ui::MenuRow>{})
    out.push_back(r.separator ? "-" : r.label.toStdString());
  return out;
}

QQuickItem* WindowTest::find_item(WindowState& w, const char* name) {
  return w.view->rootObject()->findChild<QQuickItem*>(QString::fromLatin1(name));
}

SignedInServer::SignedInServer(remote::RemoteProtocol protocol, uint16_t port, const test::TestAccount& account)
    : key_{"127.0.0.1", port, protocol, account.user} {
  remote::set_sign_in_provider(store_sign_in_provider(store::ui_store()));
  EXPECT_TRUE(remember_password(key_, account.password, false));
}

SignedInServer::SignedInServer(const test::Sshd& server)
    : SignedInServer(remote::RemoteProtocol::sftp, server.port(), server.account()) {
  EXPECT_TRUE(store::store_save_known_host(store::ui_store(), "127.0.0.1", server.port(), "ssh-ed25519",
                                           server.host_fingerprint("ed25519")));
}

SignedInServer::SignedInServer(const test::Vsftpd& server)
    : SignedInServer(remote::RemoteProtocol::ftp, server.port(), server.account()) {}

SignedInServer::~SignedInServer() {
  (void)forget_password(key_);
  remote::drop_pooled_connections(remote::RemoteTarget{key_.host, key_.user, "/", key_.port, key_.protocol});
  // The provider is shared by the whole process, so two of these objects shouldn't overlap: the
  // first to end takes sign-in away from the other.
  remote::set_sign_in_provider(nullptr);
}

// The path follows the port directly and must begin with a slash; with port 2222, "data" would run
// into it as "2222data".
std::string SignedInServer::address(const std::string& path) const {
  const char* scheme = key_.protocol == remote::RemoteProtocol::sftp ? "sftp" : "ftp";
  return std::string(scheme) + "://" + key_.user + "@127.0.0.1:" + std::to_string(key_.port) + path;
}

}  // namespace orv::app
