// The two process-wide hooks through which the remote connections reach the
// application: the sign-in provider (passwords, key files, host-key verdicts)
// and the transcript receiver (the lines the FTP log panel shows).
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "remote/target.h"

namespace orv::remote {

// What a new connection signs in with.
struct SignIn {
  std::optional<std::string> password;
  std::optional<std::string> key_path;        // private key file (SFTP only), a Windows path
  std::optional<std::string> key_passphrase;  // pass phrase of that key file
  bool passive = true;                        // FTP data connections in passive mode
  bool agent = false;                         // SFTP: sign in through the SSH agent, never by password
};

enum class HostKeyVerdict : uint8_t { Trusted = 0, Unknown = 1, Changed = 2 };

class SignInProvider {
 public:
  virtual ~SignInProvider() = default;
  virtual SignIn sign_in_for(const RemoteTarget& target) = 0;
  virtual HostKeyVerdict host_key_verdict(std::string_view host, uint16_t port, std::string_view key_type,
                                          std::string_view fingerprint) = 0;
  // The key types trusted for the host and port (any order). A connection
  // offers these first, and a key of another type for a host with trusted
  // keys counts as changed.
  virtual std::vector<std::string> known_key_types(std::string_view host, uint16_t port) { return {}; }
};

struct RemoteLogLine {
  std::string server;  // "user@host" or "host"
  std::string text;
  int64_t time = 0;    // ms since 1970 UTC
  bool error = false;
};

using TranscriptReceiver = std::function<void(RemoteLogLine)>;

// Installs the receiver (an empty function removes it); waits for calls in progress.
void set_transcript_receiver(TranscriptReceiver receiver);
// Hands one line to the receiver, or drops it when none is installed.
void log_remote_line(const RemoteTarget& target, std::string text, bool error);

// A text with its control characters written as \xNN, for transcript lines and errors.
std::string printable_text(std::string_view text);

void set_sign_in_provider(std::shared_ptr<SignInProvider> provider);
// The installed provider, or the default one (no password, no key, passive,
// every host key Unknown).
std::shared_ptr<SignInProvider> current_sign_in_provider();

}  // namespace orv::remote
