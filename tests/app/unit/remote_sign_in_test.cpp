// Sign-in state of this run: passwords typed for a server, the remembered
// failures of server folders, the address of a stored site.
#include "app/base/remote_sign_in.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <thread>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include "app/base/sign_in.h"
#include "remote/server_place.h"
#include "store/remote.h"
#include "store/store.h"
#include "support/temp_dir.h"

namespace orv::app {
namespace {

using remote::RemoteProtocol;

// No keyring in these tests: saving fails, reading finds nothing.
struct NoKeyring {
  NoKeyring() { ::setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/orvanel-test-bus", 1); }
};

TEST(RemoteSignIn, KeyringNamesOfServerAccounts) {
  const char* old = std::getenv("ORVANEL_CREDENTIALS");
  std::optional<std::string> kept = old ? std::optional<std::string>(old) : std::nullopt;
  ::unsetenv("ORVANEL_CREDENTIALS");
  EXPECT_EQ(credential_target({"files.example.org", 2222, RemoteProtocol::sftp, "Me"}),
            "Orvanel/ftp/sftp://Me@files.example.org:2222");
  EXPECT_EQ(credential_target({"h", 990, RemoteProtocol::ftps, ""}), "Orvanel/ftp/ftps://@h:990");
  ::setenv("ORVANEL_CREDENTIALS", "", 1);
  EXPECT_EQ(credential_target({"h", 21, RemoteProtocol::ftpes, "u"}), "/ftp/ftpes://u@h:21");
  if (kept)
    ::setenv("ORVANEL_CREDENTIALS", kept->c_str(), 1);
  else
    ::unsetenv("ORVANEL_CREDENTIALS");
}

TEST(RemoteSignIn, PasswordsOfTheRunGoByAccountWithTheHostInAnyCase) {
  NoKeyring none;
  const remote::ServerKey upper{"BOX.Example.ORG", 22, RemoteProtocol::sftp, "me"};
  const remote::ServerKey lower{"box.example.org", 22, RemoteProtocol::sftp, "me"};
  // Saving to a keyring that isn't there fails, the password still counts for the run.
  EXPECT_FALSE(remember_password(upper, "pw one", true));
  EXPECT_EQ(remembered_password(lower), "pw one");
  EXPECT_FALSE(has_saved_password(lower));
  const remote::ServerKey others[] = {
      {"box.example.org", 2222, RemoteProtocol::sftp, "me"},
      {"box.example.org", 22, RemoteProtocol::ftp, "me"},
      {"box.example.org", 22, RemoteProtocol::sftp, "Me"},
  };
  for (const auto& k : others) EXPECT_EQ(remembered_password(k), std::nullopt) << k.port << " " << k.user;
  ASSERT_TRUE(remember_password(lower, "pw two", false));
  EXPECT_EQ(remembered_password(upper), "pw two");
  (void)forget_password(upper);
  EXPECT_EQ(remembered_password(lower), std::nullopt);
}

TEST(RemoteSignIn, TheSignInProviderOffersThePasswordOfTheRun) {
  NoKeyring none;
  auto store = *store::open_store_in_memory();
  auto provider = store_sign_in_provider(store);
  const remote::RemoteTarget t{"srv.test", "ann", "/", 22, RemoteProtocol::sftp};
  EXPECT_EQ(provider->sign_in_for(t).password, std::nullopt);
  ASSERT_TRUE(remember_password(remote::server_key(t), "typed", false));
  EXPECT_EQ(provider->sign_in_for(t).password, "typed");
  store::FtpSite agent{"s1", {}, "srv", "", "sftp", "srv.test", 22, "ann", "agent", {}, "", "on"};
  ASSERT_TRUE(store::store_save_ftp_site(store, agent));
  EXPECT_EQ(provider->sign_in_for(t).password, std::nullopt);  // the agent signs in, never a password
  (void)forget_password(remote::server_key(t));
}

// A server's sign-in and host key are looked up while the window's store
// is in a write (whose commit waits on the disk): what was saved before is
// read at once, not after the write.
TEST(RemoteSignIn, TheSignInIsLookedUpWhileTheWindowsStoreWrites) {
  NoKeyring none;
  test::TempDir dir;
  auto store = *store::open_store(dir.host_path("orvanel.db"));
  ASSERT_TRUE(store::store_save_ftp_site(store, {"s1", {}, "srv", "", "ftp", "srv.test", 21, "", "anonymous", {}, "", "off"}));
  ASSERT_TRUE(store::store_save_known_host(store, "ssh.test", 22, "ssh-ed25519", "SHA256:k"));
  auto provider = store_sign_in_provider(store);
  const remote::RemoteTarget ftp{"srv.test", "", "/", 21, RemoteProtocol::ftp};
  std::optional<remote::SignIn> found;
  std::optional<remote::HostKeyVerdict> verdict;
  std::atomic<bool> done{false};
  // A write of the window's, not yet committed: its passive mode turned on.
  std::optional<store::StoreLock> writing(std::in_place, store);
  ASSERT_TRUE(writing->conn().exec("BEGIN IMMEDIATE; UPDATE ftp_sites SET passive = 'on';"));
  std::thread lookup([&] {
    found = provider->sign_in_for(ftp);
    verdict = provider->host_key_verdict("ssh.test", 22, "ssh-ed25519", "SHA256:k");
    done = true;
  });
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!done && std::chrono::steady_clock::now() < end) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_TRUE(done) << "the look-up waited for the window's write";
  EXPECT_TRUE(writing->conn().exec("ROLLBACK;"));
  writing.reset();
  lookup.join();
  ASSERT_TRUE(found);
  EXPECT_FALSE(found->passive) << "the site as saved, not as the write left it";
  EXPECT_EQ(verdict, remote::HostKeyVerdict::Trusted);
}

// A session bus that takes connections and never answers: a keyring look-up
// through it waits until the listener closes.
struct SilentBus {
  explicit SilentBus(const std::string& path) {
    fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un a{};
    a.sun_family = AF_UNIX;
    std::snprintf(a.sun_path, sizeof a.sun_path, "%s", path.c_str());
    ok = fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 && ::listen(fd, 8) == 0;
    ::setenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + path).c_str(), 1);
  }
  ~SilentBus() {
    ::setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/orvanel-test-bus", 1);
    if (fd >= 0) ::close(fd);
  }
  int fd = -1;
  bool ok = false;
};

// An anonymous visit has no saved password (one is asked for and kept for a
// named user only): its sign-in is made without the keyring, at once even
// where the keyring never answers; a saved site still gives its passive mode.
TEST(RemoteSignIn, AnAnonymousSignInNeverWaitsOnTheKeyring) {
  test::TempDir dir;
  auto store = *store::open_store_in_memory();
  ASSERT_TRUE(store::store_save_ftp_site(store, {"s1", {}, "srv", "", "ftp", "srv.test", 21, "", "anonymous", {}, "", "off"}));
  auto provider = store_sign_in_provider(store);
  const remote::RemoteTarget anonymous{"srv.test", "", "/", 21, RemoteProtocol::ftp};
  auto found = std::make_shared<std::optional<remote::SignIn>>();
  auto done = std::make_shared<std::atomic<bool>>(false);
  std::thread lookup;
  {
    SilentBus bus(dir.host_path("bus"));
    ASSERT_TRUE(bus.ok);
    lookup = std::thread([provider, anonymous, found, done] {
      *found = provider->sign_in_for(anonymous);
      *done = true;
    });
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!*done && std::chrono::steady_clock::now() < end) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_TRUE(*done) << "the anonymous sign-in waited on the keyring";
  }  // the listener closed: a look-up still waiting fails now
  lookup.join();
  ASSERT_TRUE(*found);
  EXPECT_EQ((*found)->password, std::nullopt);
  EXPECT_FALSE((*found)->passive);
}

TEST(RemoteSignIn, FailuresOfServerFoldersAreKeptAndShown) {
  const remote::HostKeyInfo key{"h", 22, "ssh-ed25519", "SHA256:x"};
  const struct {
    remote::RemoteError error;
    vfs::ListError shown;
  } cases[] = {
      {remote::err::Unreachable{"refused"}, {vfs::ListError::Unavailable, ""}},
      {remote::err::NotFound{}, {vfs::ListError::NotFound, ""}},
      {remote::err::NotAllowed{}, {vfs::ListError::AccessDenied, ""}},
      {remote::err::LoginNeeded{}, {vfs::ListError::Other, "The server wants a user name and password"}},
      {remote::err::UnknownHostKey{key}, {vfs::ListError::Other, "h hasn't been seen from this PC before"}},
      {remote::err::HostKeyChanged{key},
       {vfs::ListError::Other, "h has a different key than before: someone may be in between"}},
      {remote::err::Other{"odd"}, {vfs::ListError::Other, "odd"}},
  };
  for (const auto& c : cases) {
    const std::string folder = "sftp://me@Host.test/data/";
    EXPECT_EQ(remote::remember_remote_error(folder, c.error), c.shown) << c.error.index();
    // Found under the same folder however it is spelled.
    EXPECT_EQ(remote::lookup_remote_error("sftp://me@host.test/data"), c.error) << c.error.index();
  }
  remote::forget_remote_error("sftp://me@host.test/data");
  EXPECT_EQ(remote::lookup_remote_error("sftp://me@Host.test/data/"), std::nullopt);
  EXPECT_EQ(remote::lookup_remote_error("sftp://me@host.test/other"), std::nullopt);
}

TEST(RemoteSignIn, AddressesOfStoredSites) {
  const struct {
    const char* protocol;
    const char* auth;
    const char* dir;
    const char* url;
  } cases[] = {
      {"sftp", "password", "", "sftp://me@srv:2200/"},
      {"ftps_explicit", "password", "/pub/x", "ftpes://me@srv:2200/pub/x"},
      {"ftps_implicit", "key", "pub", "ftps://me@srv:2200/pub"},
      {"ftp", "anonymous", "", "ftp://srv:2200/"},
      {"gopher", "ask", "", "ftp://me@srv:2200/"},
  };
  for (const auto& c : cases) {
    store::FtpSite site{"id", {}, "n", "", c.protocol, "srv", 2200, "me", c.auth, {}, c.dir, "inherit"};
    EXPECT_EQ(remote::remote_target_url(site_remote_target(site)), c.url) << c.protocol << " " << c.auth;
  }
}

}  // namespace
}  // namespace orv::app
