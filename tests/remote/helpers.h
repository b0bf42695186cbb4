// Shared pieces of the remote tests: a sign-in provider with an in-memory
// list of trusted host keys, a transcript recorder, and in-memory byte ends.
#pragma once
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <tuple>
#include <vector>

#include "remote/hooks.h"
#include "remote/session.h"

namespace orv::test {

class TestProvider : public remote::SignInProvider {
 public:
  remote::SignIn sign_in;
  // (lower-case host, port, key type) -> fingerprint
  std::map<std::tuple<std::string, uint16_t, std::string>, std::string> known;
  int sign_in_calls = 0;

  remote::SignIn sign_in_for(const remote::RemoteTarget&) override {
    std::lock_guard lock(mutex_);
    ++sign_in_calls;
    return sign_in;
  }
  remote::HostKeyVerdict host_key_verdict(std::string_view host, uint16_t port, std::string_view type,
                                          std::string_view fingerprint) override;
  std::vector<std::string> known_key_types(std::string_view host, uint16_t port) override;
  void trust(const std::string& host, uint16_t port, const std::string& type, const std::string& fingerprint);

 private:
  std::mutex mutex_;
};

// Collects transcript lines while it lives.
class Transcript {
 public:
  Transcript();
  ~Transcript();
  std::vector<remote::RemoteLogLine> lines() const;
  std::vector<std::string> texts() const;
  int count_starting(const std::string& prefix) const;
  std::string joined() const;

 private:
  mutable std::mutex mutex_;
  std::vector<remote::RemoteLogLine> lines_;
};

class StringSink : public remote::ByteSink {
 public:
  std::string data;
  std::expected<void, std::string> write(std::span<const char> b) override {
    data.append(b.data(), b.size());
    return {};
  }
  std::expected<void, std::string> flush() override {
    ++flushes;
    return {};
  }
  int flushes = 0;
};

class StringSource : public remote::ByteSource {
 public:
  explicit StringSource(std::string d, size_t piece = 1 << 20) : data(std::move(d)), piece_(piece) {}
  std::string data;
  size_t pos = 0;
  std::expected<size_t, std::string> read(std::span<char> buf) override {
    size_t n = std::min({buf.size(), data.size() - pos, piece_});
    std::copy_n(data.data() + pos, n, buf.data());
    pos += n;
    return n;
  }

 private:
  size_t piece_;
};

// Bytes that differ from position to position, so misplaced pieces show.
std::string pattern_bytes(size_t n, unsigned seed = 1);
std::string sha256_hex(const std::string& data);
std::string file_sha256(const std::string& host_path);

// Tests against the real servers: skipped without root; a provider with the
// test account's password is installed for the test.
class ServerTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  std::shared_ptr<TestProvider> provider;
};

// Shortens the time limits for the test's lifetime.
class ShortLimits {
 public:
  explicit ShortLimits(int ms);
  ~ShortLimits();
};

}  // namespace orv::test
