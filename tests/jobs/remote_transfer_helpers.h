// Shared pieces of the server job tests: addresses of the test servers'
// folders, trusting the SSH server's key, and the transfer files left in a
// folder.
#pragma once
#include <string>
#include <vector>

#include "core/location.h"
#include "jobs/remote_items.h"
#include "support/remote_servers.h"

namespace orv::jobs::test {

class ServerJobTest : public orv::test::ServerTest {
 protected:
  // The address of `rel` inside the SSH server's data folder ("" for the folder).
  static std::string sftp_url(const orv::test::Sshd& s, const std::string& rel = {});
  // The address of `rel` below the FTP server's "/".
  static std::string ftp_url(const orv::test::Vsftpd& f, const std::string& rel = {});
  void trust(const orv::test::Sshd& s);
  // Leaves the transfer limit at its start value after the test.
  void TearDown() override;
};

// The location of a job's source or destination.
core::Location place(const std::string& text);

// Names in the host folder that start with `prefix` (its temporary files).
std::vector<std::string> names_starting(const std::string& host_folder, const std::string& prefix);

}  // namespace orv::jobs::test
