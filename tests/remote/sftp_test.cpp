// SFTP sessions against OpenSSH's sshd and sftp-server.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <thread>

#include "remote/test_hooks.h"
#include "support/fake_peers.h"
#include "helpers.h"
#include "remote/cancel.h"
#include "remote/limits.h"
#include "remote/pool.h"
#include "support/remote_servers.h"
#include "sys/paths.h"

namespace orv::remote {
namespace {

namespace fs = std::filesystem;
using test::Sshd;
using test::StringSink;
using test::StringSource;

// Runs the client's SFTP calls against a real sshd that each test starts for itself, then checks
// the result, the files on the server's disk and the transcript of what the client did. The
// fixture builds addresses and records trusted host keys; the sign-in and the known keys come from
// the provider. Sessions are pooled between calls, so a test that needs a fresh handshake drops
// the pooled ones first, while others count "Connecting to" lines to prove a session was reused.
// Limits and the clock are process-wide hooks, which the tests that change them set back.
class SftpTest : public test::ServerTest {
 protected:
  // Port 0 stands for the server's own port; a relay's port sends the same request through the
  // relay. The path is the server's data folder plus rel, so rel is either empty or begins with a
  // slash. The address carries no password: the sign-in comes from the provider.
  RemoteTarget at(const Sshd& s, const std::string& rel, uint16_t port = 0) {
    return *parse_remote_target("sftp://" + s.account().user + "@127.0.0.1:" + std::to_string(port ? port : s.port()) +
                                s.data() + rel);
  }
  // The fingerprint is the server's own whatever the port, so a key can be trusted for a relay's
  // port too. Type "rsa" becomes "ssh-rsa" and "ed25519" becomes "ssh-ed25519", the names the SSH
  // protocol uses.
  void trust(const Sshd& s, const std::string& type = "ed25519", uint16_t port = 0) {
    provider->trust("127.0.0.1", port ? port : s.port(), type == "rsa" ? "ssh-rsa" : "ssh-" + type,
                    s.host_fingerprint(type));
  }

};

// Sorted because a server may list a folder in whatever order it likes; expected names must
// therefore be written in sorted order too.
std::vector<std::string> entry_names(std::vector<RemoteEntry> entries) {
  std::vector<std::string> out;
  for (auto& e : entries) out.push_back(e.name);
  std::sort(out.begin(), out.end());
  return out;
}

TEST_F(SftpTest, HostKeysAreTrustedOnFirstUseOnly) {
  Sshd server;
  test::Transcript transcript;
  // Unknown: the error carries the key for the prompt, and no sign-in is tried.
  auto first = remote_list(at(server, ""));
  ASSERT_FALSE(first);
  // The error is a variant, so asking for one alternative gives null when the call failed for
  // another reason; the next check then prints that reason.
  auto* unknown = std::get_if<err::UnknownHostKey>(&first.error());
  ASSERT_TRUE(unknown) << remote_error_text(first.error());
  EXPECT_EQ(unknown->host, "127.0.0.1");
  EXPECT_EQ(unknown->port, server.port());
  EXPECT_EQ(unknown->key_type, "ssh-ed25519");
  EXPECT_EQ(unknown->fingerprint, server.host_fingerprint("ed25519"));
  // "SHA256:" is 7 characters, and a 32-byte digest in base64 without padding is 43, which makes
  // 50.
  EXPECT_EQ(unknown->fingerprint.size(), 50u);
  // The provider is asked once even though the connection ends at the host key.
  EXPECT_EQ(provider->sign_in_calls, 1);

  // Trusted: signs in.
  trust(server);
  ASSERT_TRUE(remote_list(at(server, "")));

  // Another fingerprint for the same type: changed.
  provider->trust("127.0.0.1", server.port(), "ssh-ed25519", "SHA256:" + std::string(43, 'A'));
  // The successful listing above left a signed-in session in the pool. Without dropping it, that
  // session would serve the next call and the host key would not be looked at again.
  drop_pooled_connections(at(server, ""));
  auto changed = remote_list(at(server, ""));
  ASSERT_FALSE(changed);
  EXPECT_TRUE(std::holds_alternative<err::HostKeyChanged>(changed.error())) << remote_error_text(changed.error());

  // Trust is per port: the same key on another port is unknown.
  test::TcpRelay relay(server.port());
  // Clears away the false fingerprint, then trusts the true one for the server's port only. The
  // relay leads to the same sshd and the same key, so the port is all that differs in the call
  // below.
  provider->known.clear();
  trust(server);
  auto other_port = remote_list(at(server, "", relay.port()));
  ASSERT_FALSE(other_port);
  EXPECT_TRUE(std::holds_alternative<err::UnknownHostKey>(other_port.error()));
}

TEST_F(SftpTest, KnownKeyTypesAreOfferedFirstAndOtherTypesCountAsChanged) {
  // This server has an RSA key besides its Ed25519 one. If the client let its usual preference
  // decide, it could be shown the Ed25519 key and take it for a changed one.
  Sshd both({.rsa_host_key = true});
  // Only the RSA key is trusted; an honest server shows it when asked first.
  trust(both, "rsa");
  auto r = remote_list(at(both, ""));
  ASSERT_TRUE(r) << remote_error_text(r.error());

  // A server now showing only a key of another type than the trusted one.
  Sshd ed_only;
  provider->trust("127.0.0.1", ed_only.port(), "ssh-rsa", both.host_fingerprint("rsa"));
  // No Ed25519 key was ever recorded for this port, yet the answer must be "changed" and not
  // "unknown": a trusted key of any type means that a different one can't pass as a first meeting.
  auto swapped = remote_list(at(ed_only, ""));
  ASSERT_FALSE(swapped);
  auto* changed = std::get_if<err::HostKeyChanged>(&swapped.error());
  ASSERT_TRUE(changed) << remote_error_text(swapped.error());
  // The error names the type the server showed now, not the "ssh-rsa" that was trusted.
  EXPECT_EQ(changed->key_type, "ssh-ed25519");
}

TEST_F(SftpTest, SignInByPasswordKeyAndAgent) {
  Sshd server;
  trust(server);
  std::string ed_key = server.user_key("ed25519");
  std::string rsa_key = server.user_key("rsa");
  std::string locked_key = server.user_key("ed25519", "open sesame");
  // Key paths in a sign-in are Windows paths, while the helpers make files under host paths, so
  // each is converted before use.
  auto win = [](const std::string& host) { return sys::to_windows(host).value(); };

  struct Case {
    const char* what;
    SignIn sign_in;
    std::string want;  // "" success, else the error text's beginning
  } cases[] = {
      {"password", {.password = test::test_account()->password}, ""},
      {"wrong password", {.password = "not it"}, "The server wants a user name and password"},
      {"nothing", {}, "The server wants a user name and password"},
      {"key, password ignored", {.password = "not it", .key_path = win(ed_key)}, ""},
      {"rsa key", {.key_path = win(rsa_key)}, ""},
      {"encrypted key with its pass phrase", {.key_path = win(locked_key), .key_passphrase = "open sesame"}, ""},
      {"encrypted key without pass phrase", {.key_path = win(locked_key)}, "The server wants a user name and password"},
      {"wrong pass phrase", {.key_path = win(locked_key), .key_passphrase = "nope"}, "The key " + win(locked_key) + " couldn't be read ("},
      {"missing key file", {.key_path = win(ed_key + ".none")}, "The key "},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    provider->sign_in = c.sign_in;
    // Each case has to sign in for itself. With the session of the "password" case still pooled,
    // "wrong password" would be served by it and succeed.
    drop_pooled_connections(at(server, ""));
    auto r = remote_list(at(server, ""));
    if (c.want.empty()) {
      // What follows << is evaluated only when the check fails, so error() isn't called on a
      // result that holds a value.
      EXPECT_TRUE(r) << remote_error_text(r.error());
    } else {
      ASSERT_FALSE(r);
      EXPECT_TRUE(remote_error_text(r.error()).starts_with(c.want)) << remote_error_text(r.error());
    }
  }

  // The agent holds the key; an agent sign-in never sends the password.
  test::TempDir agent_dir;
  std::string sock = agent_dir.host_path("agent.sock");
  // With -s the agent prints shell commands and goes on in the background. The process id is cut
  // from them so that it can be ended later: "SSH_AGENT_PID=4321; export ..." gives "4321", the 14
  // being the length of "SSH_AGENT_PID=".
  std::string out = test::run_command("ssh-agent -a " + sock + " -s");
  std::string pid = out.substr(out.find("SSH_AGENT_PID=") + 14);
  pid = pid.substr(0, pid.find(';'));
  // Set in this process because the client under test runs here and finds the agent through this
  // variable. It is unset at the end so that later tests don't meet an agent that is gone.
  setenv("SSH_AUTH_SOCK", sock.c_str(), 1);
  // The password is the right one on purpose: if the client fell back to it, the listing with the
  // empty agent would succeed.
  provider->sign_in = {.password = test::test_account()->password, .agent = true};
  drop_pooled_connections(at(server, ""));
  auto empty_agent = remote_list(at(server, ""));
  ASSERT_FALSE(empty_agent) << "an agent without keys signs nobody in, whatever the password";
  EXPECT_TRUE(is_login_needed(empty_agent.error()));
  test::run_command("SSH_AUTH_SOCK=" + sock + " ssh-add " + ed_key + " 2>&1");
  auto with_agent = remote_list(at(server, ""));
  EXPECT_TRUE(with_agent) << remote_error_text(with_agent.error());
  test::run_command("kill " + pid);
  unsetenv("SSH_AUTH_SOCK");
}

// A folder whose READDIR answers go on past the limits fails with a clear text.
TEST_F(SftpTest, AListingPastTheLimitsFails) {
  Sshd server;
  trust(server);
  for (int i = 0; i < 1500; ++i) server.put("big/f" + std::to_string(i), "");
  // 1500 empty files go past 1000 entries while staying far below 256 MiB, so the entry count is
  // what ends the listing. The error text names both limits whichever was passed.
  set_listing_limits({.max_bytes = 256 << 20, .max_entries = 1000});
  auto r = remote_list(at(server, "/big"));
  // Set back before the checks, because a failing ASSERT leaves the test at once and would carry
  // the small limit into the next one.
  set_listing_limits({});
  ASSERT_FALSE(r);
  EXPECT_EQ(remote_error_text(r.error()), "The folder's listing goes on past 1000 entries or 256 MiB");
  EXPECT_TRUE(remote_list(at(server, "/big"))) << "within the limits it is read as ever";
}

TEST_F(SftpTest, Operations) {
  Sshd server;
  trust(server);
  server.put("d/a.txt", "hello");
  server.put("d/empty", "");
  server.mkdir("d/sub");
  server.put("d/sub/inner", "x");
  // One link leads to a folder and one to nothing, to show that is_dir tells of the link's target
  // while is_link tells of the item itself: to_sub is both, dangling is only a link.
  fs::create_directory_symlink(server.data() + "/d/sub", server.data() + "/d/to_sub");
  fs::create_symlink(server.data() + "/d/missing", server.data() + "/d/dangling");
  ::lchown((server.data() + "/d/to_sub").c_str(), server.account().uid, server.account().gid);

  auto list = remote_list(at(server, "/d"));
  ASSERT_TRUE(list) << remote_error_text(list.error());
  EXPECT_EQ(entry_names(*list), (std::vector<std::string>{"a.txt", "dangling", "empty", "sub", "to_sub"}));
  for (auto& e : *list) {
    SCOPED_TRACE(e.name);
    if (e.name == "a.txt") {
      EXPECT_EQ(e.size, 5u);
      EXPECT_GT(e.modified, 0);
    }
    if (e.name == "sub") {
      EXPECT_TRUE(e.is_dir);
      EXPECT_EQ(e.size, 0u);
    }
    if (e.name == "to_sub") {
      EXPECT_TRUE(e.is_link && e.is_dir);
    }
    if (e.name == "dangling") {
      EXPECT_TRUE(e.is_link && !e.is_dir);
    }
  }
  EXPECT_TRUE(remote_list(at(server, "/d/sub/..")));
  {
    // Started after the first listing has connected, so a "Connecting to" line in it would mean
    // that the failed request had cost the session.
    test::Transcript transcript;
    auto missing = remote_list(at(server, "/nothing"));
    ASSERT_FALSE(missing);
    EXPECT_TRUE(is_not_found(missing.error()));
    ASSERT_FALSE(transcript.lines().empty());
    EXPECT_EQ(transcript.texts().back(), "READDIR " + server.data() + "/nothing: It isn't on the server");
    EXPECT_TRUE(transcript.lines().back().error);
    ASSERT_TRUE(remote_list(at(server, "/d")));
    EXPECT_EQ(transcript.count_starting("Connecting to"), 0) << "the session went back to the pool";
  }

  // Two layers: the outer result says whether the request worked, the inner one whether the item
  // exists. A missing item is thus an empty success for remote_stat, while remote_list above gives
  // a not-found error.
  auto st = remote_stat(at(server, "/d/a.txt"));
  ASSERT_TRUE(st && *st);
  EXPECT_EQ((*st)->name, "a.txt");
  EXPECT_FALSE(*remote_stat(at(server, "/d/none")));
  // Written out by hand because at() puts the data folder in front of each path. The root has no
  // last path part, hence its empty name below.
  auto root = remote_stat(*parse_remote_target("sftp://orvtest@127.0.0.1:" + std::to_string(server.port()) + "/"));
  ASSERT_TRUE(root && *root);
  EXPECT_TRUE((*root)->is_dir);
  EXPECT_EQ((*root)->name, "");

  StringSink empty;
  // With nothing to read, progress must not be reported, so the callback fails the test if it is
  // called. The sink is flushed once all the same.
  auto r0 = remote_read(at(server, "/d/empty"), 0, empty, [](uint64_t) -> bool { ADD_FAILURE(); return true; });
  ASSERT_TRUE(r0);
  EXPECT_EQ(*r0, 0u);
  EXPECT_EQ(empty.flushes, 1);
  StringSink at_end;
  EXPECT_EQ(remote_read(at(server, "/d/a.txt"), 5, at_end, {}).value(), 0u);
  StringSink part;
  // The offset is where reading starts and the result counts only the bytes read: from 2 in the
  // five bytes of "hello" come the 3 bytes "llo".
  EXPECT_EQ(remote_read(at(server, "/d/a.txt"), 2, part, {}).value(), 3u);
  EXPECT_EQ(part.data, "llo");

  StringSource nothing("");
  // A write at offset 0 creates the file even when the source gives no bytes.
  EXPECT_EQ(remote_write(at(server, "/d/new_empty"), 0, nothing, {}).value(), 0u);
  EXPECT_TRUE(fs::exists(server.data() + "/d/new_empty"));
  StringSource none("x");
  auto to_missing = remote_write(at(server, "/d/absent"), 1, none, {});
  ASSERT_FALSE(to_missing);
  EXPECT_FALSE(fs::exists(server.data() + "/d/absent")) << "a resumed write never creates the file";
  StringSource longer("HE");
  // A resumed write is accepted only where the file ends, so offset 2 in a 5-byte file is refused.
  // That nothing was written shows further down, where the renamed file still reads "hello".
  auto overwritten = remote_write(at(server, "/d/a.txt"), 2, longer, {});
  EXPECT_FALSE(overwritten) << "the file has 5 bytes, not 2";

  ASSERT_TRUE(remote_mkdir(at(server, "/d/made")));
  EXPECT_FALSE(remote_mkdir(at(server, "/d/made")));
  // The new name is a plain path on the server, not a whole address like the first argument.
  ASSERT_TRUE(remote_rename(at(server, "/d/a.txt"), server.data() + "/d/made/b.txt"));
  EXPECT_EQ(test::read_file(server.data() + "/d/made/b.txt"), "hello");
  auto bad_rename = remote_rename(at(server, "/d/none"), server.data() + "/d/x");
  EXPECT_TRUE(is_not_found(bad_rename.error()));
  // Onto an existing item: the server's answer (sftp-server keeps the item).
  auto onto = remote_rename(at(server, "/d/made/b.txt"), server.data() + "/d/empty");
  ASSERT_FALSE(onto);
  EXPECT_TRUE(remote_error_text(onto.error()).starts_with("The server said: ")) << remote_error_text(onto.error());
  EXPECT_FALSE(remote_rmdir(at(server, "/d/made"))) << "not empty";
  ASSERT_TRUE(remote_remove_file(at(server, "/d/made/b.txt")));
  ASSERT_TRUE(remote_rmdir(at(server, "/d/made")));

  // The walk removes a link to a folder as a link: what it points to stays.
  server.mkdir("keep");
  server.put("keep/precious", "stay");
  fs::create_directory_symlink(server.data() + "/keep", server.data() + "/d/sub/link_to_keep");
  // By now the tree holds an empty file, a subfolder with a file, a link that dangles and links to
  // folders inside and outside it, so the walk has to handle each kind.
  ASSERT_TRUE(remote_remove_tree(at(server, "/d")));
  EXPECT_FALSE(fs::exists(server.data() + "/d"));
  EXPECT_EQ(test::read_file(server.data() + "/keep/precious"), "stay");
}

TEST_F(SftpTest, LargeTransfersResumeAndCancel) {
  Sshd server;
  trust(server);
  // 5243003 bytes: the odd 123 at the end keep the size from being a round number, so the last
  // piece is a short one.
  const std::string big = test::pattern_bytes(5 * 1024 * 1024 + 123, 3);
  StringSource src(big, 100000);
  uint64_t last = 0;
  // Progress is the total so far and has to grow with each call; a repeated count would fail the
  // check. Returning true lets the transfer go on.
  auto w = remote_write(at(server, "/big"), 0, src, [&](uint64_t n) {
    EXPECT_GT(n, last);
    last = n;
    return true;
  });
  ASSERT_TRUE(w) << remote_error_text(w.error());
  EXPECT_EQ(*w, big.size());
  EXPECT_EQ(test::file_sha256(server.data() + "/big"), test::sha256_hex(big));

  StringSink sink;
  auto r = remote_read(at(server, "/big"), 0, sink, {});
  ASSERT_TRUE(r) << remote_error_text(r.error());
  EXPECT_EQ(test::sha256_hex(sink.data), test::sha256_hex(big));

  StringSink tail;
  ASSERT_TRUE(remote_read(at(server, "/big"), 4000000, tail, {}));
  EXPECT_EQ(tail.data, big.substr(4000000));

  // Resume an upload that stopped halfway.
  server.put("half", big.substr(0, 2000000));
  // The source holds only what is missing, and the offset equals the size of the part already
  // there. Hashing the whole file proves that the two parts meet without a gap or an overlap.
  StringSource rest(big.substr(2000000));
  ASSERT_TRUE(remote_write(at(server, "/half"), 2000000, rest, {}));
  EXPECT_EQ(test::file_sha256(server.data() + "/half"), test::sha256_hex(big));

  test::Transcript transcript;
  StringSink cancelled;
  auto c = remote_read(at(server, "/big"), 0, cancelled, [](uint64_t) { return false; });
  ASSERT_FALSE(c);
  EXPECT_EQ(remote_error_text(c.error()), "Cancelled");
  // How much arrived before the cancel isn't fixed, so the check is only that it is an unbroken
  // beginning of the file.
  EXPECT_EQ(cancelled.data, big.substr(0, cancelled.data.size()));
  StringSource upload(big, kTransferPiece);
  // The callback refuses as soon as the total reaches one piece, which is after that piece was
  // written. The file therefore holds exactly kTransferPiece bytes.
  auto cw = remote_write(at(server, "/cut"), 0, upload, [](uint64_t n) { return n < kTransferPiece; });
  ASSERT_FALSE(cw);
  EXPECT_EQ(test::read_file(server.data() + "/cut"), big.substr(0, kTransferPiece)) << "the piece before stays";
  ASSERT_TRUE(remote_list(at(server, "")));
  EXPECT_EQ(transcript.count_starting("Connecting to"), 0) << "the same session serves on";
}

TEST_F(SftpTest, AConnectionSilentForTooLongIsReplaced) {
  Sshd server;
  trust(server);
  std::atomic<int64_t> now{5000000};
  // The clock counts milliseconds and moves only when the test moves it, so minutes of silence
  // take no time.
  set_monotonic_clock([&] { return now.load(); });
  // Raised well above the 120 s tested here, so that the pool's own idle limit can't be what
  // replaces the connection.
  set_remote_idle_limit(600);
  test::Transcript transcript;
  ASSERT_TRUE(remote_list(at(server, "")));
  // 119 s is just short of the limit. The listing that follows is new traffic, so the silence is
  // counted afresh from there and the next 120 s are measured alone.
  now += 119000;
  ASSERT_TRUE(remote_list(at(server, "")));
  EXPECT_EQ(transcript.count_starting("Connecting to"), 1);
  now += 120000;  // 120 s without traffic: the SSH connection has ended itself
  ASSERT_TRUE(remote_list(at(server, "")));
  EXPECT_EQ(transcript.count_starting("Connecting to"), 2) << transcript.joined();
  // The hook refers to the local variable now, so it has to be removed before the test returns.
  set_monotonic_clock({});
  set_remote_idle_limit(60);
}

TEST_F(SftpTest, SilentAndDroppedServers) {
  Sshd server;
  trust(server);
  test::TcpRelay relay(server.port());
  provider->trust("127.0.0.1", relay.port(), "ssh-ed25519", server.host_fingerprint("ed25519"));
  test::ShortLimits limits(500);

  // Silent during the handshake.
  relay.go_silent();
  auto start = std::chrono::steady_clock::now();
  auto r = remote_list(at(server, "", relay.port()));
  ASSERT_FALSE(r);
  EXPECT_EQ(remote_error_text(r.error()), "The server couldn't be reached: it didn't answer");
  // Within the short limits, not the usual handshake's 15 s.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
}

TEST_F(SftpTest, AnSftpThatDoesNotServeEndsTheConnection) {
  // sshd runs another program in place of sftp-server: one that stays silent,
  // one that ends at once.
  struct Case {
    const char* command;
    // The beginning of the error text. For the program that ends at once only the common part is
    // fixed.
    const char* want;
  } cases[] = {
      {"/bin/sleep 20", "The server couldn't be reached: it stopped answering"},
      {"/bin/true", "The server couldn't be reached: "},
  };
  TimeLimits limits;
  // Shorter than the 20 s the silent program runs, so the client's own limit ends the wait and not
  // the program's exit.
  limits.sftp_request_ms = 1000;
  set_time_limits(limits);
  for (auto& c : cases) {
    SCOPED_TRACE(c.command);
    // ForceCommand takes the place of the sftp subsystem too, so the sign-in succeeds and only the
    // SFTP start fails. Each case has its own sshd, hence its own port and its own trust.
    Sshd server({.extra_config = "Match User " + test::test_account()->user + "\n  ForceCommand " + c.command + "\n"});
    trust(server);
    test::Transcript transcript;
    auto r = remote_list(at(server, ""));
    ASSERT_FALSE(r);
    EXPECT_TRUE(remote_error_text(r.error()).starts_with(c.want)) << remote_error_text(r.error());
    // Exactly one such line: a connection that fails this way isn't tried a second time.
    EXPECT_EQ(transcript.count_starting("Couldn't connect: The server couldn't be reached"), 1) << transcript.joined();
  }
  set_time_limits(TimeLimits{});
}

// A scripted sftp-server, for answers sftp-server never gives: the limits
// extension's versions and answers, and reads answered with no bytes.
TEST_F(SftpTest, ScriptedServerLimitsAndEmptyReads) {
  test::TempDir dir;
  std::string script = dir.write("server.py", test::read_file(ORV_SOURCE_DIR "/tests/remote/scripted_sftp_server.py"));
  std::string args = dir.host_path("args"), log = dir.host_path("log");
  dir.write("args");
  // The forced command runs as the signed-in account, so the modes below open the folder, the
  // script and its words for reading, and the log for writing.
  dir.write("log");
  ::chmod(dir.host().c_str(), 0755);
  ::chmod(script.c_str(), 0644);
  ::chmod(args.c_str(), 0644);
  ::chmod(log.c_str(), 0666);
  Sshd server({.extra_config = "Match User " + test::test_account()->user + "\n  ForceCommand /usr/bin/python3 " +
                               script + " argsfile=" + args + " log=" + log + "\n"});
  trust(server);
  RemoteTarget t = at(server, "/f");
  // Dropping the pooled session makes the next request start the script anew, with the words
  // written here. Emptying the log leaves only that run's requests to be counted.
  auto run = [&](const std::string& words) {
    drop_pooled_connections(t);
    dir.write("args", words);
    ::truncate(log.c_str(), 0);
  };
  // Collects the number after the prefix from each matching log line, in the order of the
  // requests: the line "write 274" gives 274 for the prefix "write ".
  auto requests = [&](const std::string& prefix) {
    std::vector<int> found;
    std::istringstream lines(test::read_file(log));
    for (std::string line; std::getline(lines, line);)
      if (line.starts_with(prefix)) found.push_back(std::stoi(line.substr(prefix.size())));
    return found;
  };

  // Another version of the limits extension is no limits extension.
  run("limits=2");
  ASSERT_TRUE(remote_stat(t));
  EXPECT_TRUE(requests("200 ").empty()) << "no limits request";

  // A failed limits request fails the connection.
  run("limits=1 limits_reply=fail");
  auto failed = remote_stat(t);
  ASSERT_FALSE(failed);
  EXPECT_EQ(remote_error_text(failed.error()), "The server said: no limits today");

  // A packet limit of 300 leaves 300 - 25 - 1 (the handle) bytes for a write's data.
  run("limits=1 limits_reply=300,0,1000,0");
  StringSource src(test::pattern_bytes(2000));
  ASSERT_TRUE(remote_write(t, 0, src, {}));
  auto writes = requests("write ");
  // Seven full writes make 7 * 274 = 1918 bytes, which leaves 82 of the 2000 for the last.
  EXPECT_EQ(writes, (std::vector<int>{274, 274, 274, 274, 274, 274, 274, 82}));

  // No bytes read is no end of file.
  run("empty_reads");
  StringSink sink;
  // Taking an empty answer for the end would report a cut-short file as a complete one, so the
  // read has to fail instead.
  auto r = remote_read(t, 0, sink, {});
  ASSERT_FALSE(r);
  EXPECT_NE(remote_error_text(r.error()).find("Unexpected packet"), std::string::npos) << remote_error_text(r.error());
  EXPECT_TRUE(sink.data.empty());
}

TEST_F(SftpTest, DroppedMidListingAndRefusedConnections) {
  Sshd server;
  test::TcpRelay relay(server.port());
  provider->trust("127.0.0.1", relay.port(), "ssh-ed25519", server.host_fingerprint("ed25519"));
  // The names have at least 23 characters each, some 69000 bytes in all, so a cut after 20000
  // falls inside the listing.
  for (int i = 0; i < 3000; ++i) server.put("many/file_with_a_long_name_" + std::to_string(i), "");
  RemoteTarget t = at(server, "/many", relay.port());
  ASSERT_TRUE(remote_stat(t));  // a pooled session through the relay
  // Set only once the session is signed in, so that the handshake doesn't use up the count.
  relay.cut_after(20000);
  test::Transcript transcript;
  auto r = remote_list(t);
  // The idle session broke under the listing: the pool connects once more and succeeds.
  ASSERT_TRUE(r) << remote_error_text(r.error());
  // Exactly 3000: entries that came before the break are not kept and counted again.
  EXPECT_EQ(r->size(), 3000u);
  EXPECT_EQ(transcript.count_starting("Connecting to"), 1) << transcript.joined();

  // Nothing listens on this port, so the connection fails before a host key is shown and no trust
  // is needed.
  auto refused = remote_list(at(server, "", test::free_port()));
  ASSERT_FALSE(refused);
  EXPECT_TRUE(is_unreachable(refused.error()));
}

// A cancel from another thread ends a request waiting on a server that fell
// silent at once, not at the end of the request's time limit.
TEST_F(SftpTest, ACancelEndsABlockedReadAtOnce) {
  Sshd server;
  test::TcpRelay relay(server.port());
  provider->trust("127.0.0.1", relay.port(), "ssh-ed25519", server.host_fingerprint("ed25519"));
  ASSERT_TRUE(remote_list(at(server, "", relay.port())));  // a signed-in session waits in the pool
  relay.go_silent();
  auto cancel = std::make_shared<RemoteCancel>();
  std::atomic<bool> ended{false};
  RemoteResult<std::vector<RemoteEntry>> result;
  std::thread worker([&] {
    // Ties the cancel to the requests this thread makes, so the call itself needs no extra
    // argument.
    CancelScope scope(cancel);
    result = remote_list(at(server, "", relay.port()));
    ended = true;
  });
  // Waits until the worker is blocked on the server. A cancel given earlier could end the call
  // before it waits, and the wake-up would go untested.
  ASSERT_TRUE(test::eventually([&] { return cancel->waiting() == 1; }));
  const auto start = std::chrono::steady_clock::now();
  cancel->cancel();
  EXPECT_TRUE(test::eventually([&] { return ended.load(); }));
  // Not at the end of the request's limit (10 s).
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  // The worker writes result, so it is read only after the join.
  worker.join();
  ASSERT_FALSE(result);
  EXPECT_EQ(remote_error_text(result.error()), "Cancelled");
  drop_pooled_connections(at(server, "", relay.port()));
}

}  // namespace
}  // namespace orv::remote
