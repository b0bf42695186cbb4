/*
 * Builds the addresses the server job tests use, registers the SSH server's key with the provider,
 * restores the transfer limit after a test, and lists leftover files by prefix.
 */
#include "remote_transfer_helpers.h"

#include <filesystem>

#include "jobs/remote_copy.h"

namespace orv::jobs::test {

std::string ServerJobTest::sftp_url(const orv::test::Sshd& s, const std::string& rel) {
  // The data folder's host path follows the port directly, so it has to start with a slash; an
  // empty rel adds no trailing one.
  return "sftp://" + s.account().user + "@127.0.0.1:" + std::to_string(s.port()) + s.data() +
         (rel.empty() ? "" : "/" + rel);
}

std::string ServerJobTest::ftp_url(const orv::test::Vsftpd& f, const std::string& rel) {
  return "ftp://" + f.account().user + "@127.0.0.1:" + std::to_string(f.port()) + "/" + rel;
}

void ServerJobTest::trust(const orv::test::Sshd& s) {
  provider->trust("127.0.0.1", s.port(), "ssh-ed25519", s.host_fingerprint("ed25519"));
}

void ServerJobTest::TearDown() {
  // The limit isn't part of the fixture, so a changed value would otherwise carry over into the
  // next test.
  set_transfer_limit(4);
  ServerTest::TearDown();
}

core::Location place(const std::string& text) { return transfer_location(core::Location::parse(text)).value(); }

std::vector<std::string> names_starting(const std::string& host_folder, const std::string& prefix) {
  std::vector<std::string> out;
  // A folder that can't be opened gives an empty list instead of an exception.
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(host_folder, ec))
    if (e.path().filename().string().starts_with(prefix)) out.push_back(e.path().filename().string());
  return out;
}

}  // namespace orv::jobs::test
