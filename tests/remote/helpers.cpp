#include "helpers.h"

#include <openssl/evp.h>

#include <fstream>
#include <sstream>

#include "core/unicode.h"
#include "remote/limits.h"
#include "servers.h"

namespace orv::test {

remote::HostKeyVerdict TestProvider::host_key_verdict(std::string_view host, uint16_t port, std::string_view type,
                                                      std::string_view fingerprint) {
  std::lock_guard lock(mutex_);
  auto it = known.find({core::to_lower_full(host), port, std::string(type)});
  if (it == known.end()) return remote::HostKeyVerdict::Unknown;
  return it->second == fingerprint ? remote::HostKeyVerdict::Trusted : remote::HostKeyVerdict::Changed;
}

std::vector<std::string> TestProvider::known_key_types(std::string_view host, uint16_t port) {
  std::lock_guard lock(mutex_);
  std::vector<std::string> out;
  for (auto& [k, v] : known)
    if (std::get<0>(k) == core::to_lower_full(host) && std::get<1>(k) == port) out.push_back(std::get<2>(k));
  return out;
}

void TestProvider::trust(const std::string& host, uint16_t port, const std::string& type,
                         const std::string& fingerprint) {
  std::lock_guard lock(mutex_);
  known[{core::to_lower_full(host), port, type}] = fingerprint;
}

Transcript::Transcript() {
  remote::set_transcript_receiver([this](remote::RemoteLogLine line) {
    std::lock_guard lock(mutex_);
    lines_.push_back(std::move(line));
  });
}

Transcript::~Transcript() { remote::set_transcript_receiver({}); }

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

std::string pattern_bytes(size_t n, unsigned seed) {
  std::string s(n, '\0');
  uint32_t x = seed * 2654435761u + 1;
  for (size_t i = 0; i < n; ++i) {
    x = x * 1103515245u + 12345u;
    s[i] = static_cast<char>(x >> 24);
  }
  return s;
}

std::string sha256_hex(const std::string& data) {
  unsigned char md[32];
  unsigned len = 0;
  EVP_Digest(data.data(), data.size(), md, &len, EVP_sha256(), nullptr);
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  for (unsigned i = 0; i < len; ++i) out += kHex[md[i] >> 4], out += kHex[md[i] & 15];
  return out;
}

std::string file_sha256(const std::string& host_path) {
  std::ifstream in(host_path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return sha256_hex(ss.str());
}

void ServerTest::SetUp() {
  if (!test_account()) GTEST_SKIP() << "the servers need root";
  provider = std::make_shared<TestProvider>();
  provider->sign_in.password = test_account()->password;
  remote::set_sign_in_provider(provider);
}

void ServerTest::TearDown() { remote::set_sign_in_provider(nullptr); }

ShortLimits::ShortLimits(int ms) {
  remote::TimeLimits l;
  l.connect_ms = ms;
  l.tls_handshake_ms = ms;
  l.ftp_idle_ms = ms;
  l.ssh_handshake_ms = ms;
  l.sftp_request_ms = ms;
  remote::set_time_limits(l);
}

ShortLimits::~ShortLimits() { remote::set_time_limits(remote::TimeLimits{}); }

}  // namespace orv::test
