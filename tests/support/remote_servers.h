// Real servers for the remote and job tests, started on 127.0.0.1 on free ports as
// configurations in temporary folders and stopped when the object goes:
// vsftpd (plain FTP, explicit and implicit FTPS with a self-signed
// certificate) and OpenSSH's sshd with its sftp-server. Both sign in an
// unprivileged test account that the fixture creates when it is missing.
#pragma once
#include <gtest/gtest.h>
#include <sys/types.h>

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "remote/pool.h"
#include "remote/sign_in_and_transcript.h"
#include "support/temp_dir.h"

namespace orv::test {

struct TestAccount {
  std::string user;
  std::string password;
  uid_t uid = 0;
  gid_t gid = 0;
};

// The test account, or none when the tests don't run as root.
std::optional<TestAccount> test_account();

uint16_t free_port();

// Runs a command line through /bin/sh and returns its standard output; fails the test on a non-zero exit.
std::string run_command(const std::string& command);

// A server process in its own process group, stopped (with its children) at the end.
class ServerProcess {
 public:
  ServerProcess() = default;
  ServerProcess(const std::vector<std::string>& argv, const std::string& log_path, uint16_t port);
  ServerProcess(ServerProcess&&) noexcept;
  ServerProcess& operator=(ServerProcess&&) noexcept;
  ~ServerProcess();
  void stop();
  pid_t pid() const { return pid_; }

 private:
  pid_t pid_ = -1;
};

class Vsftpd {
 public:
  enum class Tls { None, Explicit, Implicit };
  explicit Vsftpd(Tls tls = Tls::None, const std::string& extra_config = {});

  uint16_t port() const { return port_; }
  const TestAccount& account() const { return account_; }
  // Host path of the server's "/".
  const std::string& root() const { return root_; }
  // PEM file of the server's certificate (for "localhost" only).
  const std::string& certificate() const { return cert_; }
  // Writes a file below the server's "/" owned by the test account.
  std::string put(const std::string& rel, const std::string& contents) const;
  void mkdir(const std::string& rel) const;
  void stop() { process_.stop(); }

 private:
  TempDir dir_;
  TestAccount account_;
  std::string root_;
  std::string cert_;
  uint16_t port_ = 0;
  ServerProcess process_;
};

class Sshd {
 public:
  struct Options {
    bool rsa_host_key = false;     // also an RSA host key
    bool ed25519_host_key = true;
    std::string extra_config;
    std::string sftp_server_args;  // for sftp-server ("-P posix-rename" refuses that request)
  };
  Sshd();
  explicit Sshd(const Options& options);

  uint16_t port() const { return port_; }
  const TestAccount& account() const { return account_; }
  // A folder writable by the test account; SFTP paths are host paths.
  const std::string& data() const { return data_; }
  std::string put(const std::string& rel, const std::string& contents) const;
  void mkdir(const std::string& rel) const;
  // A private key that the server accepts for the account, in a new file:
  // "ed25519" or "rsa", with a pass phrase when one is given. Host path.
  std::string user_key(const std::string& type, const std::string& passphrase = {});
  // "SHA256:..." of a host key of the server ("ed25519" or "rsa").
  std::string host_fingerprint(const std::string& type) const;
  void stop() { process_.stop(); }

 private:
  TempDir dir_;
  TestAccount account_;
  std::string data_;
  uint16_t port_ = 0;
  int keys_made_ = 0;
  ServerProcess process_;
};

void chown_tree(const std::string& host_path, const TestAccount& account);

// Bytes that differ from position to position, so misplaced pieces show.
std::string pattern_bytes(size_t n, unsigned seed = 1);

// A sign-in provider with an in-memory list of trusted host keys.
class TestProvider : public remote::SignInProvider {
 public:
  remote::SignIn sign_in;
  // (lower-case host, port, key type) -> fingerprint
  std::map<std::tuple<std::string, uint16_t, std::string>, std::string> known;
  int sign_in_calls = 0;

  remote::SignIn sign_in_for(const remote::RemoteTarget&) override {
    std::lock_guard lock(mutex_);
    ++sign_in_calls;
    return sign_in;
  }
  remote::HostKeyVerdict host_key_verdict(std::string_view host, uint16_t port, std::string_view type,
                                          std::string_view fingerprint) override;
  std::vector<std::string> known_key_types(std::string_view host, uint16_t port) override;
  void trust(const std::string& host, uint16_t port, const std::string& type, const std::string& fingerprint);

 private:
  std::mutex mutex_;
};

// Tests against the real servers: skipped without root; a provider with the
// test account's password is installed for the test.
class ServerTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  std::shared_ptr<TestProvider> provider;
};

}  // namespace orv::test

namespace orv::remote {

// A server folder's entries read whole, through the listing the program reads
// them by (handed on part by part).
RemoteResult<std::vector<RemoteEntry>> remote_list(const RemoteTarget& target);

}  // namespace orv::remote
