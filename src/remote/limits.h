// Time limits of the remote connections and the monotonic clock they and the
// pool read. Both can be replaced for tests.
#pragma once
#include <cstdint>
#include <functional>

namespace orv::remote {

struct TimeLimits {
  int connect_ms = 10000;         // one TCP connection attempt
  int tls_handshake_ms = 15000;   // a TLS handshake (control or data connection)
  int ftp_idle_ms = 30000;        // an FTP read or write that makes no progress
  int ssh_handshake_ms = 15000;   // resolve, connect and the first key exchange
  int sftp_request_ms = 10000;    // one SFTP request
  int ssh_inactivity_ms = 120000; // an SSH connection with no traffic ends itself
};

TimeLimits time_limits();
void set_time_limits(const TimeLimits& limits);

// Milliseconds of a monotonic clock.
int64_t monotonic_ms();
// Replaces the clock (tests); an empty function restores the real one.
void set_monotonic_clock(std::function<int64_t()> clock);

}  // namespace orv::remote
