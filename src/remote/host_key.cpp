/*
 * Formats key digests as fingerprints, judges a server's key against what the provider knows, and
 * orders the algorithms to offer. The verdict and the order both work on key types, and
 * key_type_of() maps the algorithm names to them. Nothing here keeps state between calls.
 */
#include "remote/host_key.h"

#include <algorithm>
#include <array>

#include "sys/openssl.h"

namespace orv::remote {
namespace {

constexpr std::array<std::string_view, 7> kHostKeyAlgorithms{
    "ssh-ed25519", "ecdsa-sha2-nistp256", "ecdsa-sha2-nistp384", "ecdsa-sha2-nistp521",
    "rsa-sha2-512", "rsa-sha2-256",        "ssh-rsa"};

// The key type that an algorithm signs with: every RSA hash is an "ssh-rsa" key.
std::string_view key_type_of(std::string_view algorithm) {
  return algorithm.starts_with("rsa-sha2-") ? std::string_view("ssh-rsa") : algorithm;
}

}  // namespace

std::string sha256_fingerprint_text(const unsigned char* digest, size_t length) {
  // Room for the padded Base64 and the NUL that EVP_EncodeBlock also writes. A 32-byte digest
  // takes 4 * 11 + 1 = 45 bytes; n is 44, and dropping one '=' leaves 43 characters.
  std::string b64(4 * ((length + 2) / 3) + 1, '\0');
  int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(b64.data()), digest, static_cast<int>(length));
  b64.resize(static_cast<size_t>(n));
  while (!b64.empty() && b64.back() == '=') b64.pop_back();
  return "SHA256:" + b64;
}

HostKeyVerdict judge_host_key(SignInProvider& provider, std::string_view host, uint16_t port,
                              std::string_view key_type, std::string_view fingerprint) {
  HostKeyVerdict verdict = provider.host_key_verdict(host, port, key_type, fingerprint);
  if (verdict != HostKeyVerdict::Unknown) return verdict;
  // A host known by another key type showing a new type may be someone in between.
  auto known = provider.known_key_types(host, port);
  // With no known types, or only this same type, the key stays Unknown.
  bool other_type_known = std::any_of(known.begin(), known.end(), [&](const std::string& t) { return t != key_type; });
  return other_type_known ? HostKeyVerdict::Changed : HostKeyVerdict::Unknown;
}

std::string host_key_algorithms(const std::vector<std::string>& known_key_types) {
  std::vector<std::string_view> first, rest;
  for (std::string_view a : kHostKeyAlgorithms) {
    bool known = std::find(known_key_types.begin(), known_key_types.end(), key_type_of(a)) != known_key_types.end();
    (known ? first : rest).push_back(a);
  }
  std::string out;
  // Each list keeps the table's order: a known "ssh-rsa" puts rsa-sha2-512, rsa-sha2-256 and
  // ssh-rsa before ssh-ed25519.
  for (auto* list : {&first, &rest})
    for (std::string_view a : *list) {
      if (!out.empty()) out += ',';
      out += a;
    }
  return out;
}

}  // namespace orv::remote
