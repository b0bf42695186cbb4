/*
 * Pins down the exact texts of remote errors, the log lines handed to a transcript receiver, the
 * choice of sign-in provider and the verdict on a server's host key. Receiver and provider are
 * shared by the whole process: a setter installs one, later calls use it, and an empty value takes
 * it out. A test that installs its own must therefore take it out again, or later tests would run
 * with it. Log lines and sign-in lookups work on an address that was parsed first.
 */
#include "remote/sign_in_and_transcript.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "helpers.h"
#include "remote/error.h"
#include "remote/host_key.h"

namespace orv::remote {
namespace {

TEST(RemoteError, Texts) {
  HostKeyInfo key{"srv", 22, "ssh-ed25519", "SHA256:abc"};
  const std::pair<RemoteError, std::string> cases[] = {
      {err::LoginNeeded{}, "The server wants a user name and password"},
      {err::UnknownHostKey{key}, "srv hasn't been seen from this PC before"},
      {err::HostKeyChanged{key}, "srv has a different key than before: someone may be in between"},
      {err::Unreachable{"it stopped answering"}, "The server couldn't be reached: it stopped answering"},
      {err::NotFound{}, "It isn't on the server"},
      {err::NotAllowed{}, "The server doesn't allow that"},
      {err::Other{""}, ""},
      {err::Other{"Cancelled"}, "Cancelled"},
  };
  for (auto& [e, text] : cases) EXPECT_EQ(remote_error_text(e), text);
  EXPECT_EQ(fingerprint_text("SHA256:xyz"), "SHA256:xyz");
  // A bare digest gets the prefix, while a text that already has it passes through unchanged, so
  // the prefix never appears twice.
  EXPECT_EQ(fingerprint_text("abc"), "SHA256:abc");
}

TEST(RemoteTranscript, LinesNameTheServerAndDropWithoutReceiver) {
  // Must run before the transcript below exists: if this line were kept for a later receiver, the
  // count would be 5 instead of 4.
  log_remote_line(*parse_remote_target("ftp://host/"), "lost", false);  // nobody listens: nothing happens
  test::Transcript transcript;
  log_remote_line(*parse_remote_target("sftp://me@host/x"), "a", false);
  log_remote_line(*parse_remote_target("ftp://host/"), "b", true);
  log_remote_line(*parse_remote_target("sftp://me@[fe80::1]/"), "c", false);
  log_remote_line(*parse_remote_target("ftp://a\tb@host\x1b/"), "d", false);
  auto lines = transcript.lines();
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0].server, "me@host");
  EXPECT_EQ(lines[1].server, "host");
  EXPECT_TRUE(lines[1].error);
  EXPECT_EQ(lines[2].server, "me@fe80::1");
  EXPECT_EQ(lines[3].server, "a\\x09b@host\\x1b") << "control characters are shown, not passed on";
  EXPECT_GT(lines[0].time, 1600000000000);
}

TEST(RemoteTranscript, ReplacingTheReceiverWaitsForCallsInProgress) {
  std::atomic<bool> inside{false}, finished{false};
  // The lambda refers to this function's locals, so it has to be replaced before they go out of
  // scope.
  set_transcript_receiver([&](RemoteLogLine) {
    inside = true;
    // The pause between the two flags holds the receiver open, so the replacement below arrives
    // while the call is still running.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    finished = true;
  });
  std::thread writer([] { log_remote_line(*parse_remote_target("ftp://h/"), "x", false); });
  while (!inside) std::this_thread::yield();
  set_transcript_receiver({});
  // Read before join(): after it the receiver has finished in either case, and the check would
  // prove nothing.
  EXPECT_TRUE(finished) << "the old receiver was still running";
  writer.join();
}

TEST(RemoteSignIn, DefaultProviderWhenNoneInstalled) {
  set_sign_in_provider(nullptr);
  auto p = current_sign_in_provider();
  SignIn s = p->sign_in_for(*parse_remote_target("ftp://u@h/"));
  EXPECT_FALSE(s.password);
  EXPECT_FALSE(s.key_path);
  EXPECT_FALSE(s.key_passphrase);
  EXPECT_TRUE(s.passive);
  EXPECT_EQ(p->host_key_verdict("h", 22, "ssh-ed25519", "SHA256:x"), HostKeyVerdict::Unknown);

  auto mine = std::make_shared<test::TestProvider>();
  mine->sign_in.password = "pw";
  set_sign_in_provider(mine);
  EXPECT_EQ(current_sign_in_provider()->sign_in_for(*parse_remote_target("ftp://u@h/")).password, "pw");
  set_sign_in_provider(nullptr);
}

TEST(RemoteHostKey, KnownTypesComeFirstAndOtherTypesCountAsChanged) {
  EXPECT_EQ(host_key_algorithms({}),
            "ssh-ed25519,ecdsa-sha2-nistp256,ecdsa-sha2-nistp384,ecdsa-sha2-nistp521,rsa-sha2-512,rsa-sha2-256,ssh-rsa");
  EXPECT_EQ(host_key_algorithms({"ssh-rsa"}),
            "rsa-sha2-512,rsa-sha2-256,ssh-rsa,ssh-ed25519,ecdsa-sha2-nistp256,ecdsa-sha2-nistp384,ecdsa-sha2-nistp521");
  // 11 characters, a comma and 19 more make 31. Known types keep the built-in order, not that of
  // the argument.
  EXPECT_EQ(host_key_algorithms({"ecdsa-sha2-nistp384", "ssh-ed25519"}).substr(0, 31),
            "ssh-ed25519,ecdsa-sha2-nistp384");

  test::TestProvider p;
  p.trust("Host", 22, "ssh-rsa", "SHA256:rsa");
  struct Case {
    const char* host;
    uint16_t port;
    const char* type;
    const char* fp;
    HostKeyVerdict want;
  } cases[] = {
      {"host", 22, "ssh-rsa", "SHA256:rsa", HostKeyVerdict::Trusted},
      {"HOST", 22, "ssh-rsa", "SHA256:rsa", HostKeyVerdict::Trusted},
      {"host", 22, "ssh-rsa", "SHA256:other", HostKeyVerdict::Changed},
      {"host", 22, "ssh-ed25519", "SHA256:new", HostKeyVerdict::Changed},  // another type for a known host
      {"host", 2222, "ssh-ed25519", "SHA256:new", HostKeyVerdict::Unknown},
      {"other", 22, "ssh-rsa", "SHA256:rsa", HostKeyVerdict::Unknown},
  };
  for (auto& c : cases)
    EXPECT_EQ(judge_host_key(p, c.host, c.port, c.type, c.fp), c.want) << c.host << ":" << c.port << " " << c.type;

  unsigned char digest[32] = {};
  std::string fp = sha256_fingerprint_text(digest, sizeof digest);
  EXPECT_EQ(fp, "SHA256:AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA");
  // 32 bytes are 256 bits, which take 43 base64 digits without padding; the prefix adds 7, giving
  // 50.
  EXPECT_EQ(fp.size(), 50u);
}

}  // namespace
}  // namespace orv::remote
