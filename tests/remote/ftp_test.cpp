// FTP and FTPS sessions against vsftpd, and against a scripted server for the
// replies and data-connection tricks vsftpd doesn't show.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include <atomic>
#include <thread>

#include "remote/cancel.h"
#include "remote/limits.h"
#include "remote/test_hooks.h"
#include "support/fake_peers.h"
#include "helpers.h"
#include "remote/connectors.h"
#include "remote/pool.h"
#include "support/remote_servers.h"
#include "support/temp_dir.h"

namespace orv::remote {
namespace {

using test::FakeFtpServer;
using test::StringSink;
using test::StringSource;
using test::Vsftpd;

// Builds the targets for the tests below. The sign-in itself comes from the provider of the base
// class, so a test changes the password or the passive setting there before it connects.
class FtpTest : public test::ServerTest {
 protected:
  // The path is put right behind the port, so it has to begin with a slash. The user name comes
  // from the server's own account; the password is left out of the URL.
  RemoteTarget target(const Vsftpd& s, const std::string& path, const char* scheme = "ftp",
                      const char* host = "127.0.0.1") {
    return *parse_remote_target(std::string(scheme) + "://" + s.account().user + "@" + host + ":" +
                                std::to_string(s.port()) + path);
  }
  // An empty user leaves out the at sign too. The target then has no user name at all, which is
  // what makes the session sign in anonymously.
  static RemoteTarget at_fake(const FakeFtpServer& f, const std::string& path, const std::string& user = "u") {
    return *parse_remote_target("ftp://" + (user.empty() ? "" : user + "@") + "127.0.0.1:" + std::to_string(f.port()) +
                                path);
  }

};

// Sorted, because the order in which a server lists a folder is not part of what the tests
// promise.
std::vector<std::string> names(const std::vector<RemoteEntry>& entries) {
  std::vector<std::string> out;
  for (auto& e : entries) out.push_back(e.name);
  std::sort(out.begin(), out.end());
  return out;
}

// The nine operations on one server kind.
void exercise_operations(const Vsftpd& server, const std::function<RemoteTarget(const std::string&)>& at) {
  // The files are put straight into the server's folder, so the reads below don't depend on an
  // upload having worked.
  server.put("docs/a.txt", "hello");
  server.put("docs/sub/b.bin", test::pattern_bytes(700000));
  auto listed = remote_list(at("/docs"));
  ASSERT_TRUE(listed) << remote_error_text(listed.error());
  EXPECT_EQ(names(*listed), (std::vector<std::string>{"a.txt", "sub"}));
  for (auto& e : *listed) {
    if (e.name == "a.txt") {
      EXPECT_EQ(e.size, 5u);
    }
    if (e.name == "sub") {
      EXPECT_TRUE(e.is_dir);
    }
    // Both entries were made moments ago, so a zero here would mean that the date in the server's
    // line wasn't understood.
    EXPECT_GT(e.modified, 0);
  }

  auto st = remote_stat(at("/docs/sub/b.bin"));
  // Two layers: the outer result tells whether the question could be answered, the inner one
  // whether there is such an entry.
  ASSERT_TRUE(st && *st);
  EXPECT_EQ((*st)->size, 700000u);
  EXPECT_FALSE(*remote_stat(at("/docs/none")));
  EXPECT_FALSE(*remote_stat(at("/nowhere/none"))) << "a missing parent is no entry, not an error";
  auto root = remote_stat(at("/"));
  ASSERT_TRUE(root && *root);
  // No folder lists the root, so its entry can't come from a parent's listing and carries the path
  // as its name.
  EXPECT_EQ((*root)->name, "/");

  StringSink sink;
  auto read = remote_read(at("/docs/sub/b.bin"), 0, sink, {});
  ASSERT_TRUE(read) << remote_error_text(read.error());
  EXPECT_EQ(*read, 700000u);
  EXPECT_EQ(test::sha256_hex(sink.data), test::sha256_hex(test::pattern_bytes(700000)));

  StringSink tail;
  // Starts ten bytes before the end of 700000, so a start offset that was ignored would show as a
  // far longer result.
  ASSERT_TRUE(remote_read(at("/docs/sub/b.bin"), 699990, tail, {}));
  EXPECT_EQ(tail.data, test::pattern_bytes(700000).substr(699990));

  // The source hands out 100000 bytes at a time, which is why the progress callback is expected at
  // exactly three steps. Its argument is the running total, not the size of the last piece.
  StringSource source(test::pattern_bytes(300000, 7), 100000);
  std::vector<uint64_t> steps;
  auto wrote = remote_write(at("/up.bin"), 0, source, [&](uint64_t n) {
    steps.push_back(n);
    return true;
  });
  ASSERT_TRUE(wrote) << remote_error_text(wrote.error());
  EXPECT_EQ(*wrote, 300000u);
  EXPECT_EQ(steps, (std::vector<uint64_t>{100000, 200000, 300000}));
  EXPECT_EQ(test::read_file(server.root() + "/up.bin"), test::pattern_bytes(300000, 7));

  // Resuming an upload appends after checking the size on the server.
  StringSource more("tail!");
  // The offset equals the file's present size of 300000, so the five bytes of "tail!" bring it to
  // 300005.
  auto resumed = remote_write(at("/up.bin"), 300000, more, {});
  ASSERT_TRUE(resumed) << remote_error_text(resumed.error());
  EXPECT_EQ(test::read_file(server.root() + "/up.bin").size(), 300005u);
  StringSource wrong_offset("x");
  // Offset 10 doesn't match the 300005 bytes on the server. Appending there would put the data in
  // the wrong place, so the upload has to be refused before the source is read.
  auto refused = remote_write(at("/up.bin"), 10, wrong_offset, {});
  ASSERT_FALSE(refused);
  EXPECT_NE(remote_error_text(refused.error()).find("can't be continued"), std::string::npos);
  EXPECT_EQ(wrong_offset.pos, 0u) << "nothing was sent";

  ASSERT_TRUE(remote_mkdir(at("/newdir")));
  EXPECT_TRUE(std::filesystem::is_directory(server.root() + "/newdir"));
  // The new name is a plain path on the same server, not a second target.
  ASSERT_TRUE(remote_rename(at("/up.bin"), "/newdir/moved.bin"));
  EXPECT_TRUE(std::filesystem::exists(server.root() + "/newdir/moved.bin"));
  // The file goes first, since the folder must be empty when rmdir is called.
  ASSERT_TRUE(remote_remove_file(at("/newdir/moved.bin")));
  ASSERT_TRUE(remote_rmdir(at("/newdir")));
  EXPECT_FALSE(std::filesystem::exists(server.root() + "/newdir"));
  auto gone = remote_remove_file(at("/newdir/moved.bin"));
  ASSERT_FALSE(gone);
  // A second removal has to be recognisable as "not found", so that callers can tell it from a
  // refusal.
  EXPECT_TRUE(is_not_found(gone.error()));
  // The folder still holds a.txt and sub/b.bin, so this works only if the contents are removed
  // before their folders.
  ASSERT_TRUE(remote_remove_tree(at("/docs")));
  EXPECT_FALSE(std::filesystem::exists(server.root() + "/docs"));
}

// Runs the shared operations without TLS and then reads the transcript for what happened on the
// connection.
TEST_F(FtpTest, PlainFtpServesEveryOperation) {
  Vsftpd server;
  test::Transcript transcript;
  exercise_operations(server, [&](const std::string& p) { return target(server, p); });
  // The many calls above share one connection and one sign-in: the session is kept and used again
  // from call to call.
  EXPECT_EQ(transcript.count_starting("Connecting to 127.0.0.1:"), 1) << transcript.joined();
  EXPECT_EQ(transcript.count_starting("Logged in as orvtest"), 1);
  // The password must not show up anywhere in what the transcript collected, failed commands
  // included.
  EXPECT_EQ(transcript.joined().find(provider->sign_in.password.value()), std::string::npos);
}

// Explicit TLS starts in the clear and switches with a command, implicit TLS is encrypted from the
// first byte. Both have to give the same results and check the certificate the same way.
TEST_F(FtpTest, ExplicitAndImplicitTlsServeEveryOperation) {
  for (auto kind : {Vsftpd::Tls::Explicit, Vsftpd::Tls::Implicit}) {
    Vsftpd server(kind);
    // OpenSSL takes its trusted issuers from the file named here. The variable has to be set
    // before the first connection, because the server's certificate is known to no system store.
    setenv("SSL_CERT_FILE", server.certificate().c_str(), 1);
    const char* scheme = kind == Vsftpd::Tls::Explicit ? "ftpes" : "ftps";
    SCOPED_TRACE(scheme);
    exercise_operations(server, [&](const std::string& p) { return target(server, p, scheme, "localhost"); });

    // The certificate names "localhost" only: by address it is refused.
    auto wrong_name = remote_list(target(server, "/", scheme, "127.0.0.1"));
    ASSERT_FALSE(wrong_name);
    EXPECT_TRUE(is_unreachable(wrong_name.error()));
    EXPECT_NE(remote_error_text(wrong_name.error()).find("the secure connection failed"), std::string::npos)
        << remote_error_text(wrong_name.error());
    // From here on the issuer is unknown again. The target below also has another user name, so a
    // session left from the operations above doesn't fit it and a new handshake is needed.
    unsetenv("SSL_CERT_FILE");
    auto untrusted = remote_list(*parse_remote_target(std::string(scheme) + "://other@localhost:" +
                                                      std::to_string(server.port()) + "/"));
    ASSERT_FALSE(untrusted);
    EXPECT_TRUE(is_unreachable(untrusted.error())) << "an unknown issuer is refused";
  }
}

// In active mode the server opens the data connection to the client, so this read works only if
// the client listens and tells the server where.
TEST_F(FtpTest, ActiveModeWhenPassiveIsOff) {
  Vsftpd server;
  provider->sign_in.passive = false;
  server.put("x.txt", "active bytes");
  StringSink sink;
  auto r = remote_read(target(server, "/x.txt"), 0, sink, {});
  ASSERT_TRUE(r) << remote_error_text(r.error());
  EXPECT_EQ(sink.data, "active bytes");
}

// A refused or missing password has to end as "login needed" and not as a general failure, since
// that is the answer on which a caller can ask for a password.
TEST_F(FtpTest, SignInFailures) {
  Vsftpd server;
  provider->sign_in.password = "wrong-password";
  test::Transcript transcript;
  auto wrong = remote_list(target(server, "/"));
  ASSERT_FALSE(wrong);
  EXPECT_TRUE(is_login_needed(wrong.error()));
  EXPECT_EQ(transcript.count_starting("Couldn't connect: The server wants a user name and password"), 1);

  // A user name without a password: no connection at all.
  FakeFtpServer fake({});
  // From here on there is no password at all, which differs from the wrong one above: nothing can
  // be tried, so the fake server must see no connection.
  provider->sign_in.password.reset();
  auto none = remote_list(at_fake(fake, "/"));
  ASSERT_FALSE(none);
  EXPECT_TRUE(is_login_needed(none.error()));
  EXPECT_EQ(fake.connections(), 0);

  // Without a user name: anonymous with the word and an at sign.
  auto anon = remote_list(at_fake(fake, "/", ""));
  // The provider still has no password, yet this succeeds: without a user name a missing password
  // is no obstacle.
  ASSERT_TRUE(anon) << remote_error_text(anon.error());
  auto cmds = fake.commands();
  EXPECT_EQ(cmds[0], "USER anonymous");
  EXPECT_EQ(cmds[1], "PASS anonymous@");
  EXPECT_EQ(transcript.count_starting("Logged in (anonymous)"), 1);

  // A sign-in refused with something other than 530 still asks for a password.
  FakeFtpServer odd({.replies = {{"PASS", "500 Not today"}}});
  provider->sign_in.password = "pw";
  auto refused = remote_list(at_fake(odd, "/"));
  ASSERT_FALSE(refused);
  // The reply to PASS decides by its place in the sign-in. A 500 elsewhere is reported as the
  // server's words, as ReplyCodesBecomeErrors shows.
  EXPECT_TRUE(is_login_needed(refused.error()));
}

// A provider whose look-up takes its time: until the server has the user's
// name, or ten seconds at most (a loaded machine).
class SlowProvider : public test::TestProvider {
 public:
  // A null server makes the look-up return without waiting, for the case where nobody will ever
  // receive a user name.
  explicit SlowProvider(const FakeFtpServer* server) : server_(server) {}
  SignIn sign_in_for(const RemoteTarget& target) override {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (server_ && !server_->saw("USER ") && std::chrono::steady_clock::now() < end)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // Asked again after the loop, because the loop also ends when its ten seconds are over. In
    // that case the flag stays false and the test reports it.
    named_during_lookup = server_ && server_->saw("USER ");
    return test::TestProvider::sign_in_for(target);
  }
  // Atomic, since the look-up has to run beside the thread that sends USER and the test reads the
  // flag from its own thread.
  std::atomic<bool> named_during_lookup{false};

 private:
  const FakeFtpServer* server_;
};

// Without a user name in the target, USER can go out before the password is known, which saves the
// time of the look-up. The slow provider proves the overlap: it holds the password back until the
// server has seen USER.
TEST_F(FtpTest, AnAnonymousSignInLooksUpItsPasswordWhileItsUserNameGoes) {
  struct Case {
    const char* what;
    // Empty means that nothing is saved, and the usual anonymous password is sent. A saved one
    // takes its place.
    std::optional<std::string> saved;
    std::vector<std::string> sent;  // the sign-in's commands; the user name alone: refused before the password
  };
  const Case cases[] = {
      {"nothing saved", std::nullopt, {"USER anonymous", "PASS anonymous@"}},
      {"a saved password", "saved-pw", {"USER anonymous", "PASS saved-pw"}},
      {"a saved password with a line break", "pw\r\nDELE /x", {"USER anonymous"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FakeFtpServer fake({.listings = {{"/", "-rw-r--r-- 1 u g 1 Jan 01 2020 one\r\n"}}});
    auto slow = std::make_shared<SlowProvider>(&fake);
    slow->sign_in.password = c.saved;
    set_sign_in_provider(slow);
    test::Transcript transcript;
    auto listed = remote_list(at_fake(fake, "/", ""));
    EXPECT_EQ(slow->sign_in_calls, 1);
    EXPECT_TRUE(slow->named_during_lookup) << "the user name waited for the look-up";
    auto commands = fake.commands();
    // A single expected command marks the case that is refused. USER is already on its way when
    // the look-up brings a password with a line break, so the sign-in has to stop there; sent on,
    // the text after the break would be a command of its own.
    if (c.sent.size() == 1) {
      ASSERT_FALSE(listed);
      EXPECT_EQ(remote_error_text(listed.error()), kNotWireSafe);
      EXPECT_EQ(commands, c.sent) << "nothing of the password goes";
      EXPECT_EQ(transcript.count_starting("Couldn't connect: " + std::string(kNotWireSafe)), 1);
    } else {
      ASSERT_TRUE(listed) << remote_error_text(listed.error());
      EXPECT_EQ(listed->size(), 1u);
      ASSERT_GE(commands.size(), c.sent.size());
      // Compares just the beginning, as the commands of the listing follow the sign-in.
      EXPECT_EQ(std::vector<std::string>(commands.begin(), commands.begin() + long(c.sent.size())), c.sent);
      EXPECT_EQ(transcript.texts().front(), "Connecting to 127.0.0.1:" + std::to_string(fake.port()) + " (FTP)");
      EXPECT_EQ(transcript.count_starting("Logged in (anonymous)"), 1);
    }
  }

  // A server that can't be reached: its error, the look-up waited for.
  auto slow = std::make_shared<SlowProvider>(nullptr);
  set_sign_in_provider(slow);
  auto refused = remote_list(*parse_remote_target("ftp://127.0.0.1:" + std::to_string(test::free_port()) + "/"));
  ASSERT_FALSE(refused);
  EXPECT_TRUE(is_unreachable(refused.error())) << remote_error_text(refused.error());
  EXPECT_EQ(slow->sign_in_calls, 1);
  // Puts the fixture's provider back in place of the slow one.
  set_sign_in_provider(provider);
}

// A target that asks for TLS must fail when TLS can't be had. Going on without it would send the
// user name and password readable to anyone on the way.
TEST_F(FtpTest, RefusedTlsNeverFallsBackToClearText) {
  Vsftpd plain;  // offers no TLS
  auto r = remote_list(target(plain, "/", "ftpes"));
  ASSERT_FALSE(r);
  SCOPED_TRACE(remote_error_text(r.error()));
  EXPECT_TRUE(is_unreachable(r.error()));
  // The reason has to carry the server's own reply, here a 530. In a sign-in that code means a
  // wrong password, but before TLS it must not lead to a password prompt.
  EXPECT_NE(remote_error_text(r.error()).find("the secure connection failed (the server refused TLS: 530"),
            std::string::npos);

  FakeFtpServer fake({.replies = {{"AUTH", "502 No TLS here"}}});
  provider->sign_in.password = "secret";
  auto f = remote_list(*parse_remote_target("ftpes://u@127.0.0.1:" + std::to_string(fake.port()) + "/"));
  ASSERT_FALSE(f);
  EXPECT_EQ(fake.commands(), (std::vector<std::string>{"AUTH TLS"})) << "no USER or PASS in clear text";

  // Replies sent in the clear behind the switch's own never pass as TLS replies.
  FakeFtpServer injecting({.replies = {{"AUTH", "234 Go ahead\r\n230 Logged in"}}});
  auto i = remote_list(*parse_remote_target("ftpes://u@127.0.0.1:" + std::to_string(injecting.port()) + "/"));
  ASSERT_FALSE(i);
  EXPECT_EQ(remote_error_text(i.error()),
            "The server couldn't be reached: the secure connection failed (the server sent more than its reply "
            "before the secure connection began)");
  // The handshake isn't followed by a sign-in: AUTH remains the last command.
  EXPECT_EQ(injecting.commands(), (std::vector<std::string>{"AUTH TLS"}));
}

// The scripted replies are picked by the beginning of the command, path included, so one server
// can give a different code for each file.
TEST_F(FtpTest, ReplyCodesBecomeErrors) {
  FakeFtpServer fake({.replies = {{"DELE /530", "530 Not logged in"},
                                  {"DELE /550", "550 No such file"},
                                  {"DELE /552", "552 Quota"},
                                  {"DELE /500", "500 What?\xff"},
                                  {"DELE /421", "421 Too many connections"}}});
  provider->sign_in.password = "pw";
  EXPECT_TRUE(is_login_needed(remote_remove_file(at_fake(fake, "/530")).error()));
  EXPECT_TRUE(is_not_found(remote_remove_file(at_fake(fake, "/550")).error()));
  EXPECT_TRUE(std::holds_alternative<err::NotAllowed>(remote_remove_file(at_fake(fake, "/552")).error()));
  // The reply ends in a byte that isn't valid UTF-8. It is shown as the replacement character
  // U+FFFD, the three bytes EF BF BD, so the error text itself stays valid.
  EXPECT_EQ(remote_error_text(remote_remove_file(at_fake(fake, "/500")).error()), "The server said: 500 What?\xEF\xBF\xBD");
  auto busy = remote_remove_file(at_fake(fake, "/421"));
  EXPECT_TRUE(is_unreachable(busy.error())) << "421 closes the connection: worth another try later";
}

// Where a data connection leads, or comes from, must not be left to what the server claims. The
// test goes through the passive commands, an append and the active mode.
TEST_F(FtpTest, DataConnectionsGoOnlyToTheServer) {
  provider->sign_in.password = "pw";
  // EPSV refused: the first transfer falls back to PASV, whose address is ignored, and the
  // session asks no more for EPSV.
  FakeFtpServer fake({.epsv_fails = true,
                      .files = {{"/f", "0123456789"}},
                      .listings = {{"/", ""}}});
  StringSink sink;
  // Starting at offset 4 of the ten digits leaves "456789", which shows that the server was told
  // the offset and that nothing was skipped twice.
  auto r = remote_read(at_fake(fake, "/f"), 4, sink, {});
  ASSERT_TRUE(r) << remote_error_text(r.error());
  EXPECT_EQ(sink.data, "456789");
  auto cmds = fake.commands();
  auto rest = std::find(cmds.begin(), cmds.end(), "REST 4");
  ASSERT_NE(rest, cmds.end());
  // The offset holds for the command that comes next, so another command in between could lose it.
  EXPECT_EQ(*(rest + 1), "RETR /f") << "REST goes right before RETR";
  EXPECT_TRUE(fake.saw("PASV"));
  StringSink again;
  ASSERT_TRUE(remote_read(at_fake(fake, "/f"), 0, again, {}));
  EXPECT_EQ(again.data, "0123456789");
  cmds = fake.commands();
  // Two reads but one EPSV: the session remembers the refusal, and the second read uses the same
  // session.
  EXPECT_EQ(std::count(cmds.begin(), cmds.end(), "EPSV"), 1);

  // Appending sends APPE and no REST.
  StringSource src("more");
  // The listing gives f a size of 4, the same as the offset of the upload below, so the size check
  // before the append can pass.
  FakeFtpServer appender({.files = {{"/f", "0123"}}, .listings = {{"/", "-rw-r--r-- 1 u g 4 Jan 01 2020 f\r\n"}}});
  ASSERT_TRUE(remote_write(at_fake(appender, "/f"), 4, src, {}));
  EXPECT_TRUE(appender.saw("APPE /f"));
  EXPECT_FALSE(appender.saw("REST"));
  // The fake server keeps the bytes of the upload by themselves, hence "more" and not "0123more".
  EXPECT_EQ(appender.stored("/f"), "more");

  // Active mode: a connection from another address is turned away.
  provider->sign_in.passive = false;
  // The first connection to the client's port comes from 127.0.0.2. The client has to drop it and
  // go on waiting for the real one, or the file would come from a stranger.
  FakeFtpServer active({.active_first_from = "127.0.0.2", .files = {{"/f", "the right bytes"}}});
  StringSink got;
  auto a = remote_read(at_fake(active, "/f"), 0, got, {});
  ASSERT_TRUE(a) << remote_error_text(a.error());
  EXPECT_EQ(got.data, "the right bytes");
}

// A listing past the limits (names without end, or bytes without end) fails
// with a clear text instead of growing without bound.
TEST_F(FtpTest, AListingPastTheLimitsFails) {
  provider->sign_in.password = "pw";
  std::string many, long_lines;
  // 3000 short lines come to little more than 100 KB, far below 1 MiB, so this listing can fail
  // only by its number of entries.
  for (int i = 0; i < 3000; ++i) many += "-rw-r--r-- 1 u g 3 Jan 01 2020 f" + std::to_string(i) + "\r\n";
  // The opposite case: 40 lines of about 60000 bytes make some 2.4 MB, with far fewer than 1000
  // entries.
  for (int i = 0; i < 40; ++i) long_lines += "-rw-r--r-- 1 u g 3 Jan 01 2020 " + std::string(60000, 'n') + "\r\n";
  FakeFtpServer fake({.feat_fails = true, .listings = {{"/many", many}, {"/long", long_lines}, {"/few", "-rw-r--r-- 1 u g 3 Jan 01 2020 a\r\n"}}});
  set_listing_limits({.max_bytes = 1 << 20, .max_entries = 1000});
  auto entries = remote_list(at_fake(fake, "/many"));
  auto bytes = remote_list(at_fake(fake, "/long"));
  auto few = remote_list(at_fake(fake, "/few"));
  // The limits hold beyond this test, so they are reset before the first ASSERT, which could leave
  // the function early and keep the small values for the tests that follow.
  set_listing_limits({});
  ASSERT_FALSE(entries);
  EXPECT_EQ(remote_error_text(entries.error()), "The folder's listing goes on past 1000 entries or 1 MiB");
  ASSERT_FALSE(bytes);
  EXPECT_EQ(remote_error_text(bytes.error()), "The folder's listing goes on past 1000 entries or 1 MiB");
  EXPECT_TRUE(few) << "a listing within the limits is read as ever";
}

// The server's feature reply decides the command: MLSD if it offers MLST, LIST if it doesn't or if
// the feature command fails.
TEST_F(FtpTest, ListingsByMlsdOrList) {
  provider->sign_in.password = "pw";
  FakeFtpServer mlsd({.mlst = true,
                      .listings = {{"/d", "type=cdir; .\r\ntype=pdir; ..\r\ntype=file;size=3;modify=20200101000000; a b\r\n"
                                          "type=dir; sub\r\ntype=cdir; d\r\ntype=pdir; /\r\n"}}});
  auto l = remote_list(at_fake(mlsd, "/d"));
  ASSERT_TRUE(l) << remote_error_text(l.error());
  // Four of the six lines describe the folder itself or its parent. They are left out by their
  // type and not by their name, as "d" and "/" would pass for ordinary entries.
  EXPECT_EQ(names(*l), (std::vector<std::string>{"a b", "sub"}));
  EXPECT_TRUE(mlsd.saw("MLSD /d"));

  FakeFtpServer list({.feat_fails = true,
                      .listings = {{"/d", "total 3\r\n-rw-r--r-- 1 u g 3 Jan 01 2020 one\r\nnonsense\r\n"
                                          "drwxr-xr-x 2 u g 4096 Jan 01 2020 folder\r\n"}}});
  auto l2 = remote_list(at_fake(list, "/d"));
  ASSERT_TRUE(l2) << remote_error_text(l2.error());
  // The "total" line and the nonsense line are skipped, and neither makes the listing fail.
  ASSERT_EQ(names(*l2), (std::vector<std::string>{"folder", "one"}));
  for (auto& e : *l2)
    if (e.name == "folder") {
      EXPECT_EQ(e.size, 4096u) << "a folder keeps the size its line shows";
    }
  EXPECT_TRUE(list.saw("LIST /d"));

  // MLST offered but MLSD failing: the listing fails, LIST is not tried instead.
  FakeFtpServer broken({.mlst = true, .replies = {{"MLSD", "500 MLSD broken"}}, .listings = {{"/d", ""}}});
  auto l3 = remote_list(at_fake(broken, "/d"));
  ASSERT_FALSE(l3);
  EXPECT_EQ(remote_error_text(l3.error()), "The server said: 500 MLSD broken");
  EXPECT_FALSE(broken.saw("LIST /d"));
}

// A listing read in pieces, lines and line ends cut anywhere, the last line
// without its line break, gives the same entries as one read whole.
TEST_F(FtpTest, AListingReadInPiecesGivesTheSameEntries) {
  provider->sign_in.password = "pw";
  // Holds a header, an empty line, a line that can't be read, a name with a space, and a last line
  // without a line break.
  const std::string list = "total 3\r\n-rw-r--r-- 1 u g 3 Jan 01 2020 one\r\n\r\nnonsense\r\n"
                           "drwxr-xr-x 2 u g 4096 Feb 02 2021 a folder\r\n-rw-r--r-- 1 u g 12345 Mar 03 2022 last.txt";
  // The second line ends in a bare line feed and the others in CR LF, so both ends have to be
  // recognised, even when a cut falls between CR and LF.
  const std::string mlsd = "type=cdir; .\r\ntype=file;size=3;modify=20200101000000; a b\ntype=dir; sub\r\n"
                           "type=file;size=9;modify=20210101000000; end";
  std::vector<RemoteEntry> whole_list, whole_mlsd;
  // Zero sends the listing whole and has to come first, because its entries are what the other
  // sizes are compared with. With pieces of 1 byte every line end is split.
  for (size_t piece : {size_t(0), size_t(1), size_t(2), size_t(7)}) {
    FakeFtpServer by_list({.feat_fails = true, .listing_piece = piece, .listings = {{"/d", list}}});
    FakeFtpServer by_mlsd({.mlst = true, .listing_piece = piece, .listings = {{"/d", mlsd}}});
    auto l = remote_list(at_fake(by_list, "/d"));
    auto m = remote_list(at_fake(by_mlsd, "/d"));
    ASSERT_TRUE(l && m) << piece;
    EXPECT_EQ(names(*l), (std::vector<std::string>{"a folder", "last.txt", "one"})) << piece;
    EXPECT_EQ(names(*m), (std::vector<std::string>{"a b", "end", "sub"})) << piece;
    if (piece == 0) {
      whole_list = *l;
      whole_mlsd = *m;
      for (auto& e : *l)
        if (e.name == "last.txt") {
          EXPECT_EQ(e.size, 12345u) << "the line without a line break is whole";
        }
    }
    // Compares whole entries, so a size or date cut in two by a piece would show here even if the
    // names were right.
    EXPECT_EQ(*l, whole_list) << piece;
    EXPECT_EQ(*m, whole_mlsd) << piece;
  }
}

// A listing's entries all reach the stream once its data ends: none of them
// waits for the server's final reply, which may come some time after.
TEST_F(FtpTest, AListingsLastEntriesDontWaitForTheFinalReply) {
  provider->sign_in.password = "pw";
  // Builds count lines whose sizes and names carry their index. Without the last break the text is
  // two bytes shorter, and the final line is complete only when the data connection ends.
  auto lines = [](size_t count, bool ends_with_break) {
    std::string text;
    for (size_t i = 0; i < count; ++i)
      text += "-rw-r--r-- 1 u g " + std::to_string(i) + " Jan 01 2020 f" + std::to_string(i) + "\r\n";
    if (!ends_with_break) text.resize(text.size() - 2);
    return text;
  };
  // Fewer entries than the stream takes at once, more (a part and some), and two whole parts.
  for (const auto& [count, ends_with_break] :
       {std::pair<size_t, bool>{3, false}, {600, true}, {1024, true}, {1500, false}}) {
    // The server holds back the reply that follows the data until the stream below lets it go.
    FakeFtpServer fake(
        {.feat_fails = true, .final_reply_held = true, .listings = {{"/d", lines(count, ends_with_break)}}});
    // Releases the final reply at the moment the last expected entry arrives. If the client kept
    // even one entry until that reply came, the count would fall short and the release would not
    // happen.
    struct Counted final : EntryStream {
      FakeFtpServer& fake;
      size_t wanted, taken = 0;
      Counted(FakeFtpServer& f, size_t w) : fake(f), wanted(w) {}
      // Starts the count again, so entries delivered a second time after a new attempt aren't
      // counted twice.
      void restart() override { taken = 0; }
      void take(std::vector<RemoteEntry>& part) override {
        taken += part.size();
        // The part is handed over by reference and given back empty, so its entries aren't
        // delivered again with the next one.
        part.clear();
        if (taken == wanted) fake.release_final_reply();
      }
    } stream(fake, count);
    auto listed = remote_list_into(at_fake(fake, "/d"), stream);
    ASSERT_TRUE(listed) << remote_error_text(listed.error());
    EXPECT_EQ(*listed, count);
    EXPECT_EQ(stream.taken, count);
    EXPECT_TRUE(fake.final_reply_was_released()) << count << " entries: some waited for the final reply";
  }
}

// Replies carry no sign of which command they answer, so a reply left unread would be taken for
// the answer to the next command. The test brings about a failed transfer and then uses the same
// session again.
TEST_F(FtpTest, SessionsStayInStepWithTheServer) {
  FakeFtpServer fake({.first_data_fails = true, .files = {{"/f", "bytes"}}, .listings = {{"/", ""}}});
  test::ShortLimits limits(400);
  // Connects directly, so that both reads surely use one session and its alive state can be asked.
  // Active mode makes the server the side that has to open the data connection.
  auto session = connect_ftp_session(at_fake(fake, "/"), SignIn{.password = "pw", .passive = false});
  ASSERT_TRUE(session) << remote_error_text(session.error());
  RemoteSession& s = **session;

  // The root and an empty path need no command.
  size_t sent = fake.commands().size();
  for (const char* path : {"", "/"}) {
    auto root = s.stat(path);
    ASSERT_TRUE(root && *root) << path;
    EXPECT_EQ(**root, (RemoteEntry{"/", 0, 0, true, false}));
  }
  // The count hasn't moved since before the loop, so both answers came without asking the server.
  EXPECT_EQ(fake.commands().size(), sent);

  // The server answers RETR but never opens the data connection, then says 425:
  // that reply is taken, so the next command reads its own.
  StringSink sink;
  auto failed = s.read("/f", 0, sink, {});
  ASSERT_FALSE(failed);
  EXPECT_TRUE(is_unreachable(failed.error())) << remote_error_text(failed.error());
  // The transfer failed but the control connection is in order, so the session must not be given
  // up.
  EXPECT_TRUE(s.alive());
  // Only the first data connection fails on this server. If the 425 were still unread, RETR would
  // get it as its answer and this read would fail as well.
  auto again = s.read("/f", 0, sink, {});
  ASSERT_TRUE(again) << remote_error_text(again.error());
  EXPECT_EQ(sink.data, "bytes");
}

// A listing reads in the server's own type; files move as bytes, the type
// set once before the first of them. A server that refuses the type fails
// the transfer with its words and still lists.
TEST_F(FtpTest, FilesMoveAsBytesAndListingsWaitForNoType) {
  const std::string listing = "-rw-r--r-- 1 u g 5 Jan 01 2020 f\r\n";
  FakeFtpServer fake({.files = {{"/f", "bytes"}}, .listings = {{"/", listing}}});
  auto session = connect_ftp_session(at_fake(fake, "/"), SignIn{.password = "pw"});
  ASSERT_TRUE(session) << remote_error_text(session.error());
  RemoteSession& s = **session;
  auto listed = s.list("/");
  ASSERT_TRUE(listed) << remote_error_text(listed.error());
  EXPECT_EQ(names(*listed), (std::vector<std::string>{"f"}));
  // Skipping the type for a listing saves a round trip for sessions that never move a file.
  EXPECT_FALSE(fake.saw("TYPE")) << "a listing asks for no type";
  StringSink first, second;
  ASSERT_TRUE(s.read("/f", 0, first, {}));
  StringSource up("new");
  ASSERT_TRUE(s.write("/up", 0, up, {}));
  ASSERT_TRUE(s.read("/f", 2, second, {}));
  // The first read gives "bytes" and the second, from offset 2, gives "tes".
  EXPECT_EQ(first.data + second.data, "bytestes");
  EXPECT_EQ(fake.stored("/up"), "new");
  std::vector<std::string> sent = fake.commands();
  // Three transfers, one TYPE: the session remembers that it is set, for uploads and downloads
  // together.
  EXPECT_EQ(std::count(sent.begin(), sent.end(), "TYPE I"), 1);
  const auto type = std::find(sent.begin(), sent.end(), "TYPE I");
  const auto retr = std::find(sent.begin(), sent.end(), "RETR /f");
  EXPECT_LT(type, retr) << "the type goes before the first file";

  FakeFtpServer refusing({.replies = {{"TYPE", "504 No such type"}}, .files = {{"/f", "bytes"}},
                          .listings = {{"/", listing}}});
  auto other = connect_ftp_session(at_fake(refusing, "/"), SignIn{.password = "pw"});
  ASSERT_TRUE(other) << remote_error_text(other.error());
  StringSink none;
  // The type was refused, so the transfer ends before RETR. In a text type the server may change
  // line ends, which would damage a binary file.
  auto refused = (*other)->read("/f", 0, none, {});
  ASSERT_FALSE(refused);
  EXPECT_EQ(remote_error_text(refused.error()), "The server said: 504 No such type");
  EXPECT_FALSE(refusing.saw("RETR")) << "no file moves in the server's text type";
  EXPECT_TRUE((*other)->list("/")) << "the session stays in step";
}

// Goes through servers that fail in different ways: one that never speaks, one that breaks off,
// one that speaks another protocol, and a port without a server.
TEST_F(FtpTest, SilentDroppedAndForeignServers) {
  provider->sign_in.password = "pw";
  test::ShortLimits limits(400);
  FakeFtpServer silent({.silent = true});
  auto start = std::chrono::steady_clock::now();
  auto r = remote_list(at_fake(silent, "/"));
  ASSERT_FALSE(r);
  EXPECT_TRUE(is_unreachable(r.error()));
  // Within the short limits, not the usual ones (30 s for a reply).
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(15));

  // The connection breaks inside one long line. What has arrived must not pass as a complete
  // listing, even though the data connection has ended.
  FakeFtpServer dropping({.drop_mid_listing = true, .listings = {{"/big", std::string(200000, 'x') + "\r\n"}}});
  auto d = remote_list(at_fake(dropping, "/big"));
  ASSERT_FALSE(d);
  EXPECT_TRUE(is_unreachable(d.error())) << remote_error_text(d.error());

  // An SSH greeting has no three-digit reply code. It gets a text of its own, since mixing up FTP
  // and SFTP is an easy mistake in an address.
  FakeFtpServer ssh({.greeting = "SSH-2.0-OpenSSH_9.2p1"});
  auto s = remote_list(at_fake(ssh, "/"));
  ASSERT_FALSE(s);
  EXPECT_EQ(remote_error_text(s.error()),
            "The server couldn't be reached: it doesn't answer like an FTP server (is it SFTP?)");

  auto refused = remote_list(*parse_remote_target("ftp://u@127.0.0.1:" + std::to_string(test::free_port()) + "/"));
  ASSERT_FALSE(refused);
  EXPECT_TRUE(is_unreachable(refused.error()));
}

// FTP commands end at a line break, so a path with one in it could carry a second command, here a
// DELE. Such text has to be refused before it reaches the connection.
TEST_F(FtpTest, LineBreaksAndNulsAreRefusedBeforeAnythingIsSent) {
  FakeFtpServer fake({});
  provider->sign_in.password = "pw";
  // The last string is given its length, because a plain literal would end at the NUL.
  for (std::string bad : {std::string("/a\r\nDELE /b"), std::string("/a\nb"), std::string("/a\0b", 4)}) {
    RemoteTarget t = at_fake(fake, "/");
    // Set on the parsed target, so that the check under test is the one in the operations and not
    // one in the URL parser.
    t.path = bad;
    EXPECT_FALSE(remote_list(t));
    EXPECT_FALSE(remote_remove_file(t));
    // Here the target is fine and the new name is bad: both paths of a rename have to be checked.
    EXPECT_FALSE(remote_rename(at_fake(fake, "/ok"), bad));
  }
  RemoteTarget user = at_fake(fake, "/");
  user.user = "u\r\nDELE /x";
  EXPECT_FALSE(remote_list(user));
  provider->sign_in.password = "pw\r\nDELE /x";
  EXPECT_FALSE(remote_list(at_fake(fake, "/")));
  // Path, user name and password were all refused before a connection was made.
  EXPECT_EQ(fake.connections(), 0);

  // A session used directly refuses them too, and stays usable.
  auto session = connect_ftp_session(at_fake(fake, "/"), SignIn{.password = "pw", .passive = false});
  ASSERT_TRUE(session) << remote_error_text(session.error());
  size_t sent = fake.commands().size();
  // The session checks for itself, as a caller may use it without the operations above. The
  // refusal touches nothing on the wire, so the session stays alive.
  auto dele = (*session)->remove("/a\r\nDELE /b");
  ASSERT_FALSE(dele);
  EXPECT_EQ(remote_error_text(dele.error()), kNotWireSafe);
  EXPECT_FALSE((*session)->rename(std::string("/x\0y", 5), "/ok"));
  EXPECT_EQ(fake.commands().size(), sent) << "nothing was sent";
  EXPECT_TRUE((*session)->alive());
}

TEST_F(FtpTest, CancelledTransfersKeepTheSession) {
  Vsftpd server;
  server.put("big.bin", test::pattern_bytes(3 << 20));
  test::Transcript transcript;
  StringSink sink;
  // The callback says no at its first call. By then one piece has been delivered, so the sink is
  // neither empty nor holds more than kTransferPiece.
  auto r = remote_read(target(server, "/big.bin"), 0, sink, [](uint64_t) { return false; });
  ASSERT_FALSE(r);
  EXPECT_EQ(remote_error_text(r.error()), "Cancelled");
  EXPECT_FALSE(sink.data.empty());
  EXPECT_LE(sink.data.size(), kTransferPiece) << "the piece before the cancel, nothing after";

  StringSource src(test::pattern_bytes(2 << 20), kTransferPiece);
  // The callback gets the running total: after one piece it is below the limit and the upload goes
  // on, after two it isn't and the upload stops. So two pieces have reached the server.
  auto w = remote_write(target(server, "/part.bin"), 0, src, [](uint64_t n) { return n < 2 * kTransferPiece; });
  ASSERT_FALSE(w);
  EXPECT_EQ(remote_error_text(w.error()), "Cancelled");
  EXPECT_EQ(test::read_file(server.root() + "/part.bin"), test::pattern_bytes(2 << 20).substr(0, 2 * kTransferPiece))
      << "the server keeps what it received";
  ASSERT_TRUE(remote_list(target(server, "/")));
  // Both cancels and the listing used one connection: the rest of each transfer was cleared away
  // without signing in again.
  EXPECT_EQ(transcript.count_starting("Connecting to"), 1) << transcript.joined();
}

// A reply that never ends (continuation lines that keep coming, or more of
// them than any reply has) fails within its bounds, and its connection is closed.
TEST_F(FtpTest, AReplyIsBoundInTimeAndInLines) {
  provider->sign_in.password = "pw";
  struct Case {
    const char* what;
    size_t lines;
    int drip_ms;
    int reply_ms;
  };
  // The first case meets the time bound: a line every 50 ms is steady progress, so the idle limit
  // of 20 s never runs out and the 1000 ms for the whole reply must end it. The second arrives at
  // once with 20 s allowed, so the number of lines must end it.
  for (const Case& c : {Case{"a line every 50 ms", 1, 50, 1000}, Case{"5000 lines at once", 5000, 0, 20000}}) {
    FakeFtpServer endless({.greeting_lines = c.lines, .greeting_drip_ms = c.drip_ms});
    set_time_limits({.ftp_idle_ms = 20000, .ftp_reply_ms = c.reply_ms});
    const auto start = std::chrono::steady_clock::now();
    auto r = remote_list(at_fake(endless, "/"));
    const auto took = std::chrono::steady_clock::now() - start;
    // Back to the usual limits before the first ASSERT, which could leave the test early.
    set_time_limits({});
    ASSERT_FALSE(r) << c.what;
    EXPECT_EQ(remote_error_text(r.error()), "The server couldn't be reached: its reply goes on without end") << c.what;
    EXPECT_LT(took, std::chrono::seconds(10)) << c.what;  // well within the idle limit (20 s)
    // Asked repeatedly, because the server notices the closed connection a little later than the
    // client closes it.
    EXPECT_TRUE(test::eventually([&] { return endless.open_connections() == 0; })) << c.what;
  }
}

// A cancel from another thread ends an operation blocked in a read at once:
// in an endless greeting, in one that fell silent, and in a download whose
// server fell silent. The connection is closed, and later operations of the
// thread fail before they connect.
TEST_F(FtpTest, ACancelEndsABlockedReadAtOnce) {
  provider->sign_in.password = "pw";
  struct Case {
    const char* what;
    size_t greeting_lines;
    int drip_ms;
    // False lets the test stall in the greeting, before any sign-in. True uses a greeting without
    // extra lines and stalls once RETR has been sent.
    bool in_download;
  };
  for (const Case& c : {Case{"a greeting that keeps coming", 1, 100, false},
                        Case{"a greeting that fell silent", 1, 0, false},
                        Case{"a download that fell silent", 0, 0, true}}) {
    FakeFtpServer stalling({.greeting_lines = c.greeting_lines,
                            .greeting_drip_ms = c.drip_ms,
                            .retr_stalls = c.in_download,
                            .files = {{"/f", std::string(100000, 'x')}}});
    auto cancel = std::make_shared<RemoteCancel>();
    std::atomic<bool> ended{false};
    RemoteResult<uint64_t> result = 0;
    std::thread worker([&] {
      // Ties the cancel to this thread for the life of the scope, which is why remote_read and the
      // later remote_list need no extra argument.
      CancelScope scope(cancel);
      StringSink sink;
      result = remote_read(at_fake(stalling, "/f"), 0, sink, {});
      // Set after the result is stored, and before the second operation, so it tells about the
      // blocked read alone.
      ended = true;
      auto again = remote_list(at_fake(stalling, "/"));
      EXPECT_EQ(remote_error_text(again.error()), "Cancelled");
    });
    // Cancelling too early would end the worker before it blocks and prove nothing. With a
    // dripping greeting an open connection is enough, since the read keeps waking up; with a
    // silent one the cancel itself has to report a waiting read.
    ASSERT_TRUE(test::eventually([&] {
      // Blocked: in the download, or waiting on the silent greeting.
      return stalling.open_connections() == 1 &&
             (c.in_download ? stalling.saw("RETR") : c.drip_ms > 0 || cancel->waiting() == 1);
    })) << c.what;
    EXPECT_FALSE(ended);
    const auto start = std::chrono::steady_clock::now();
    cancel->cancel();
    EXPECT_TRUE(test::eventually([&] { return ended.load(); }));
    // Not at the end of a limit (30 s for a read that makes no progress).
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10)) << c.what;
    // The result is a plain variable written by the worker, so it is read only after the join.
    worker.join();
    ASSERT_FALSE(result) << c.what;
    EXPECT_EQ(remote_error_text(result.error()), "Cancelled") << c.what;
    EXPECT_TRUE(test::eventually([&] { return stalling.open_connections() == 0; })) << c.what;
    // Still one connection, although the worker tried a listing after the cancel: that call failed
    // before it connected.
    EXPECT_EQ(stalling.connections(), 1) << c.what;
  }
}

}  // namespace
}  // namespace orv::remote
