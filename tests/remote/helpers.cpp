/*
 * Gives the remote tests a recorder for the transcript, SHA-256 digests, a polling wait and
 * shortened time limits. The recorder and the limits work through process-wide settings: their
 * constructors install something and their destructors put back an empty receiver or default
 * limits, so two of the same kind shouldn't overlap. Recorded lines are guarded by a mutex, and
 * the readers work on copies.
 */
#include "helpers.h"

#include <openssl/evp.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "remote/limits.h"
#include "remote/test_hooks.h"
#include "support/remote_servers.h"

namespace orv::test {

Transcript::Transcript() {
  remote::set_transcript_receiver([this](remote::RemoteLogLine line) {
    std::lock_guard lock(mutex_);
    lines_.push_back(std::move(line));
  });
}

Transcript::~Transcript() { remote::set_transcript_receiver({}); }

// Returns a copy, so callers can loop over it without the lock while more lines arrive. The other
// readers come through here and must not hold the mutex themselves, since it isn't recursive.
std::vector<remote::RemoteLogLine> Transcript::lines() const {
  std::lock_guard lock(mutex_);
  return lines_;
}

std::vector<std::string> Transcript::texts() const {
  std::vector<std::string> out;
  for (auto& l : lines()) out.push_back(l.text);
  return out;
}

int Transcript::count_starting(const std::string& prefix) const {
  int n = 0;
  for (auto& t : texts()) n += t.starts_with(prefix) ? 1 : 0;
  return n;
}

std::string Transcript::joined() const {
  std::string out;
  for (auto& l : lines()) out += (l.error ? "! " : "  ") + l.text + "\n";
  return out;
}

std::string sha256_hex(const std::string& data) {
  unsigned char md[32];
  unsigned len = 0;
  EVP_Digest(data.data(), data.size(), md, &len, EVP_sha256(), nullptr);
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  // High half first, so a byte of 0x0f becomes "0f" and the 32 bytes give 64 characters.
  for (unsigned i = 0; i < len; ++i) out += kHex[md[i] >> 4], out += kHex[md[i] & 15];
  return out;
}

std::string file_sha256(const std::string& host_path) {
  std::ifstream in(host_path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return sha256_hex(ss.str());
}

bool eventually(const std::function<bool()>& ok, int ms) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  // The condition is tried before the clock is looked at, so even `ms` = 0 gives it one chance. A
  // slow `ok` isn't interrupted and can run past the limit.
  while (!ok()) {
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

ShortLimits::ShortLimits(int ms) {
  remote::TimeLimits l;
  l.connect_ms = ms;
  l.tls_handshake_ms = ms;
  l.ftp_idle_ms = ms;
  l.ftp_reply_ms = ms;
  l.ssh_handshake_ms = ms;
  l.sftp_request_ms = ms;
  remote::set_time_limits(l);
}

ShortLimits::~ShortLimits() { remote::set_time_limits(remote::TimeLimits{}); }

}  // namespace orv::test
