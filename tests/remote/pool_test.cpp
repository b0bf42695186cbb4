// The pool's rules: reuse, the one reconnection, idle limits, the transcript.
#include <gtest/gtest.h>

#include <atomic>

#include "remote/test_hooks.h"
#include "support/fake_peers.h"
#include "helpers.h"
#include "remote/limits.h"
#include "remote/pool.h"
#include "support/remote_servers.h"

namespace orv::remote {
namespace {

using test::FakeFtpServer;

// Installs a sign-in provider for each test and keeps a pointer to it, so that a test can change
// the password or trust a host key before it connects.
class PoolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    provider = std::make_shared<test::TestProvider>();
    provider->sign_in.password = "pw";
    set_sign_in_provider(provider);
  }
  // These settings outlive a test. The clock matters most: IdleLimitAndDrops installs one that
  // reads a local variable of its own, so it must be gone before another test uses the pool.
  void TearDown() override {
    set_sign_in_provider(nullptr);
    set_monotonic_clock({});
    set_remote_idle_limit(60);
  }
  static RemoteTarget at(uint16_t port, const std::string& path) {
    return *parse_remote_target("ftp://u@127.0.0.1:" + std::to_string(port) + path);
  }
  std::shared_ptr<test::TestProvider> provider;
};

// A session that only answers `alive`, for the pool's bookkeeping.
class IdleOnly : public RemoteSession {
 public:
  RemoteResult<std::vector<RemoteEntry>> list(const std::string&) override { return other_error("unused"); }
  RemoteResult<std::optional<RemoteEntry>> stat(const std::string&) override { return other_error("unused"); }
  RemoteResult<uint64_t> read(const std::string&, uint64_t, ByteSink&, const Progress&) override {
    return other_error("unused");
  }
  RemoteResult<uint64_t> write(const std::string&, uint64_t, ByteSource&, const Progress&) override {
    return other_error("unused");
  }
  RemoteStatus mkdir(const std::string&) override { return other_error("unused"); }
  RemoteStatus remove(const std::string&) override { return other_error("unused"); }
  RemoteStatus rmdir(const std::string&) override { return other_error("unused"); }
  RemoteStatus rename(const std::string&, const std::string&) override { return other_error("unused"); }
  // Claims to be alive so that, when a session is missing from the pool, a failed liveness check
  // can't be the reason.
  bool alive() override { return true; }
};

// Runs eight operations over one session and compares the whole transcript, so an extra, missing
// or reordered line fails the test. The three listings cover the wording for 1, 2 and 0 items.
TEST_F(PoolTest, TranscriptLinesOfOperations) {
  FakeFtpServer fake({.files = {{"/one", "1"}},
                      .listings = {{"/", ""},
                                   {"/a", "-rw-r--r-- 1 u g 1 Jan 01 2020 one\r\n"},
                                   {"/b", "-rw-r--r-- 1 u g 1 Jan 01 2020 one\r\n-rw-r--r-- 1 u g 1 Jan 01 2020 two\r\n"}}});
  // Has to exist before the first operation, or the connecting and login lines would be missed.
  test::Transcript transcript;
  ASSERT_TRUE(remote_list(at(fake.port(), "/a")));
  ASSERT_TRUE(remote_list(at(fake.port(), "/b")));
  ASSERT_TRUE(remote_list(at(fake.port(), "/")));
  test::StringSink sink;
  ASSERT_TRUE(remote_read(at(fake.port(), "/one"), 0, sink, {}));
  // A path that isn't there still counts as a successful stat, and it adds no line to the expected
  // transcript.
  ASSERT_TRUE(remote_stat(at(fake.port(), "/a/none")));
  ASSERT_TRUE(remote_rename(at(fake.port(), "/a"), "/c"));
  ASSERT_TRUE(remote_remove_tree(at(fake.port(), "/b")));
  // Stays the last operation, because the checks on `back()` below expect the error line at the
  // end.
  auto failed = remote_read(at(fake.port(), "/missing"), 0, sink, {});
  ASSERT_FALSE(failed);
  std::vector<std::string> want{"Connecting to 127.0.0.1:" + std::to_string(fake.port()) + " (FTP)",
                                "Logged in as u",
                                "LIST /a: 1 item",
                                "LIST /b: 2 items",
                                "LIST /: 0 items",
                                "RETR /one: 1 bytes",
                                "RNFR/RNTO /a to /c",
                                "RMD /b (and everything in it)",
                                "RETR /missing: It isn't on the server"};
  EXPECT_EQ(transcript.texts(), want);
  EXPECT_TRUE(transcript.lines().back().error);
  EXPECT_EQ(transcript.lines().back().server, "u@127.0.0.1");
  // The transcript has a single line for the whole tree, so the deletion of the files inside is
  // checked on the server's side.
  EXPECT_TRUE(fake.saw("DELE /b/one"));
  EXPECT_TRUE(fake.saw("RMD /b"));
  EXPECT_EQ(fake.connections(), 1);
}

TEST_F(PoolTest, AnIdleSessionThatIsGoneIsReplacedQuietly) {
  FakeFtpServer fake({.listings = {{"/", ""}}});
  test::TcpRelay relay(fake.port());
  test::Transcript transcript;
  ASSERT_TRUE(remote_list(at(relay.port(), "/")));
  // Cuts the connection between two operations while the server keeps running behind the relay, so
  // the next listing finds its pooled session dead but can connect again.
  relay.cut_all();
  auto r = remote_list(at(relay.port(), "/"));
  ASSERT_TRUE(r) << remote_error_text(r.error());
  EXPECT_EQ(transcript.count_starting("Connecting to"), 2);
  for (auto& line : transcript.lines()) EXPECT_FALSE(line.error) << line.text;
}

// The empty listing of "/" succeeds and leaves a session in the pool. The one of "/big" then
// breaks off on that session and again on a fresh one, which makes two connections, yet the
// failure is written to the transcript once.
TEST_F(PoolTest, UnreachableIsRepeatedOnceThenReported) {
  FakeFtpServer fake({.drop_mid_listing = true, .listings = {{"/", ""}, {"/big", std::string(100000, 'x')}}});
  test::Transcript transcript;
  ASSERT_TRUE(remote_list(at(fake.port(), "/")));
  auto r = remote_list(at(fake.port(), "/big"));
  ASSERT_FALSE(r);
  EXPECT_TRUE(is_unreachable(r.error()));
  EXPECT_EQ(fake.connections(), 2) << "the pooled session, then one new connection";
  EXPECT_FALSE(take_pooled_connection(at(fake.port(), "/"))) << "no broken session is kept";
  EXPECT_EQ(transcript.count_starting("LIST /big: The server couldn't be reached"), 1);
}

TEST_F(PoolTest, ATransferThatMovedBytesIsNotRepeated) {
  if (!test::test_account()) GTEST_SKIP() << "the servers need root";
  test::Sshd server;
  test::TcpRelay relay(server.port());
  provider->sign_in.password = server.account().password;
  // The key is trusted under the relay's port, since that is the address the client connects to,
  // though the key belongs to the server behind it.
  provider->trust("127.0.0.1", relay.port(), "ssh-ed25519", server.host_fingerprint("ed25519"));
  std::string content = test::pattern_bytes(3 << 20);
  server.put("f", content);
  RemoteTarget t = *parse_remote_target("sftp://orvtest@127.0.0.1:" + std::to_string(relay.port()) + server.data() + "/f");
  // Signs in and pools the session first, so the read below starts on a reused connection, the
  // case in which a failure before any bytes would be tried again.
  ASSERT_TRUE(remote_stat(t));
  // The connection is cut once bytes have reached the sink: a cut counted in
  // bytes on the wire could come before any of them got there, when the
  // client is slow to take what the relay passed, and then a second try
  // would be right.
  struct CuttingSink : test::StringSink {
    test::TcpRelay* relay = nullptr;
    sys::Expected<void, std::string> write(std::span<const char> b) override {
      // `data` is empty just until the first piece is stored, so the cut happens once. The piece
      // is still kept, which is what makes this a transfer that moved bytes.
      if (data.empty() && !b.empty()) relay->cut_all();
      return StringSink::write(b);
    }
  } sink;
  sink.relay = &relay;
  auto r = remote_read(t, 0, sink, {});
  ASSERT_FALSE(r);
  EXPECT_TRUE(is_unreachable(r.error()));
  EXPECT_FALSE(sink.data.empty());
  // A second try from offset 0 would append the start of the file again, and the data would no
  // longer be a prefix of the content.
  EXPECT_EQ(sink.data, content.substr(0, sink.data.size())) << "nothing written twice";
  EXPECT_EQ(relay.connections(), 1) << "no second connection for a transfer that moved bytes";
}

TEST_F(PoolTest, IdleLimitAndDrops) {
  std::atomic<int64_t> now{1000000};
  set_monotonic_clock([&] { return now.load(); });
  // The limit is in seconds and has a floor: 5 is raised to 10, while 90 is taken as it is. The
  // call returns the limit in effect.
  EXPECT_EQ(set_remote_idle_limit(5), 10);
  EXPECT_EQ(set_remote_idle_limit(90), 90);
  set_remote_idle_limit(5);

  FakeFtpServer fake({.listings = {{"/", ""}}});
  test::Transcript transcript;
  ASSERT_TRUE(remote_list(at(fake.port(), "/")));
  // The clock counts milliseconds, so this is one short of the 10 second limit and the session is
  // reused. That use starts the idle time afresh.
  now += 9999;
  ASSERT_TRUE(remote_list(at(fake.port(), "/")));
  EXPECT_EQ(transcript.count_starting("Connecting to"), 1);
  // Exactly 10000 ms after the last use, which already counts as too long: the limit itself is
  // outside the allowed time.
  now += 10000;
  ASSERT_TRUE(remote_list(at(fake.port(), "/")));
  EXPECT_EQ(transcript.count_starting("Connecting to"), 2) << "a session idle for the limit is dropped";

  // Keep-alive: nothing pooled answers false and writes nothing.
  RemoteTarget other = at(test::free_port(), "/");
  size_t lines = transcript.lines().size();
  EXPECT_FALSE(remote_keep_alive(other));
  EXPECT_EQ(transcript.lines().size(), lines);
  EXPECT_TRUE(remote_keep_alive(at(fake.port(), "/")));
  EXPECT_EQ(transcript.texts().back(), "NOOP (keeping the connection open): answered");

  // Dropping goes by server account: host case and default port don't matter, user case does.
  RemoteTarget a = *parse_remote_target("ftp://u@host:21/a");
  RemoteTarget b = *parse_remote_target("ftp://U@host/");
  return_pooled_connection(a, std::make_unique<IdleOnly>());
  return_pooled_connection(b, std::make_unique<IdleOnly>());
  drop_pooled_connections(*parse_remote_target("ftp://u@Host/"));
  EXPECT_FALSE(take_pooled_connection(a));
  EXPECT_TRUE(take_pooled_connection(b));
}

}  // namespace
}  // namespace orv::remote
