// What the window tests share: real windows on the offscreen platform over an
// in-memory store, opened on a folder and closed at the end of each test,
// keys sent through the window system, and waiting for a condition.
#pragma once
#include <QQuickItem>
#include <QWindow>
#include <functional>
#include <optional>
#include <string>
#include <vector>
#include <gtest/gtest.h>

#include "app/window/window.h"
#include "remote/target.h"
#include "store/store.h"
#include "support/remote_servers.h"

namespace orv::app {

// A key press and release through the window system queue, as QTest's
// keyClick does, but without its use of qApp as a QApplication (these tests
// run in a QGuiApplication).
void click_key(QWindow* window, Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier);

class WindowTest : public testing::Test {
 protected:
  // A store of its own for the suite. A fixture that wants a store for each
  // test calls use_store.
  static void SetUpTestSuite();
  void TearDown() override;

  // The windows' store, and the job engine's and the format rules' from now on.
  static void use_store(const store::Store& store);
  // A window on `folder` (and `second`); with `listed`, once its first
  // display lists the folder.
  static WindowRef open(const std::string& folder, const std::optional<std::string>& second = std::nullopt,
                        bool listed = true);
  static bool wait_for(const std::function<bool()>& ok, int ms = 20000);
  // Selects the items of those names in the display's active tab, the last
  // one focused.
  static void select(WindowState& w, const std::vector<std::string>& names, size_t display = 0);
  static QQuickItem* find_item(WindowState& w, const char* name);
  // The labels of the popup menu's rows ("-" for a separator).
  static std::vector<std::string> popup_labels(WindowState& w);
};

// While it lives, windows sign in to a test server by themselves: the
// account's password is remembered and, over SFTP, the server's key trusted.
// At its end the password is forgotten and the server's pooled connections
// are closed.
class SignedInServer {
 public:
  explicit SignedInServer(const test::Sshd& server);
  explicit SignedInServer(const test::Vsftpd& server);
  ~SignedInServer();
  SignedInServer(const SignedInServer&) = delete;
  SignedInServer& operator=(const SignedInServer&) = delete;
  // The address of a path on the server.
  std::string address(const std::string& path) const;

 private:
  SignedInServer(remote::RemoteProtocol protocol, uint16_t port, const test::TestAccount& account);
  remote::ServerKey key_;
};

}  // namespace orv::app
