// Time limits of the remote connections and the monotonic clock they and the
// pool read. Tests replace both (remote/test_hooks.h).
#pragma once
#include <cstdint>
#include <functional>
#include <string>

namespace orv::remote {

struct TimeLimits {
  int connect_ms = 10000;         // one TCP connection attempt
  int tls_handshake_ms = 15000;   // a TLS handshake (control or data connection)
  int ftp_idle_ms = 30000;        // an FTP read or write that makes no progress
  int ftp_reply_ms = 30000;       // one whole FTP reply, however it trickles in
  int ssh_handshake_ms = 15000;   // resolve, connect and the first key exchange
  int sftp_request_ms = 10000;    // one SFTP request
  int ssh_inactivity_ms = 120000; // an SSH connection with no traffic ends itself
};

TimeLimits time_limits();

// How much of one folder's listing is taken: a server that keeps sending
// names (an endless LIST, a READDIR that never ends) fails the listing here
// instead of filling the memory.
struct ListingLimits {
  uint64_t max_bytes = uint64_t(256) << 20;
  uint64_t max_entries = 10'000'000;
};
ListingLimits listing_limits();
// The failure text of a listing past the limits.
std::string listing_too_long_text();

// Milliseconds of a monotonic clock.
int64_t monotonic_ms();

}  // namespace orv::remote
