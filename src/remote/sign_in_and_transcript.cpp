/*
 * Keeps two process-wide hooks, each behind its own reader-writer lock. Setters swap the hook
 * under the exclusive lock, while readers share it. A log line is delivered with the shared lock
 * held, but a provider is handed out as a shared pointer and used after its lock is released.
 */
#include "remote/sign_in_and_transcript.h"

#include <chrono>
#include <mutex>
#include <shared_mutex>
#include <utility>

#include "sys/clock.h"

namespace orv::remote {
namespace {

class DefaultProvider final : public SignInProvider {
 public:
  SignIn sign_in_for(const RemoteTarget&) override { return SignIn{}; }
  HostKeyVerdict host_key_verdict(std::string_view, uint16_t, std::string_view, std::string_view) override {
    return HostKeyVerdict::Unknown;
  }
};

struct Hooks {
  std::shared_mutex transcript_lock;
  TranscriptReceiver receiver;
  std::shared_mutex provider_lock;
  std::shared_ptr<SignInProvider> provider;
};

Hooks& hooks() {
  static Hooks h;
  return h;
}

}  // namespace

void set_transcript_receiver(TranscriptReceiver receiver) {
  // Declared outside the block so that the old receiver is destroyed after unlocking; its
  // destructor may then log without deadlocking.
  TranscriptReceiver old;
  {
    std::unique_lock lock(hooks().transcript_lock);
    old = std::exchange(hooks().receiver, std::move(receiver));
  }
}

void log_remote_line(const RemoteTarget& target, std::string text, bool error) {
  // Held through the call below, so the receiver can run on several threads at once and must not
  // install another receiver from inside.
  std::shared_lock lock(hooks().transcript_lock);
  if (!hooks().receiver) return;
  RemoteLogLine line;
  line.server = printable_text(target.user.empty() ? target.host : target.user + "@" + target.host);
  line.text = std::move(text);
  line.time = sys::now_ms();
  line.error = error;
  hooks().receiver(std::move(line));
}

void set_sign_in_provider(std::shared_ptr<SignInProvider> provider) {
  std::shared_ptr<SignInProvider> old;
  {
    std::unique_lock lock(hooks().provider_lock);
    old = std::exchange(hooks().provider, std::move(provider));
  }
}

std::shared_ptr<SignInProvider> current_sign_in_provider() {
  {
    std::shared_lock lock(hooks().provider_lock);
    if (hooks().provider) return hooks().provider;
  }
  return std::make_shared<DefaultProvider>();
}

std::string printable_text(std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(text.size());
  // Unsigned, so UTF-8 bytes from 0x80 up pass unchanged; a tab becomes \x09.
  for (unsigned char c : text) {
    if (c < 0x20 || c == 0x7f) {
      out += "\\x";
      out += kHex[c >> 4];
      out += kHex[c & 15];
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

}  // namespace orv::remote
