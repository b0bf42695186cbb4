// The host-key check of SSH connections: trust on first use, by host, port
// and key type, with the fingerprints the store keeps.
#pragma once
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "remote/sign_in_and_transcript.h"

namespace orv::remote {

// The key the check judged last on a connection.
struct HostKeyNote {
  std::mutex lock;
  std::optional<std::string> key_type;
  std::string fingerprint;
  HostKeyVerdict verdict = HostKeyVerdict::Unknown;
};

// "SHA256:" and the unpadded Base64 of the SHA-256 digest of a key blob's digest bytes.
std::string sha256_fingerprint_text(const unsigned char* digest, size_t length);

// The verdict for a key: the provider's, except that a key of another type
// than those trusted for the host and port counts as changed.
HostKeyVerdict judge_host_key(SignInProvider& provider, std::string_view host, uint16_t port,
                              std::string_view key_type, std::string_view fingerprint);

// The host-key algorithms to offer, those of the trusted key types first.
std::string host_key_algorithms(const std::vector<std::string>& known_key_types);

}  // namespace orv::remote
