// Shared pieces of the remote tests: a transcript recorder and in-memory
// byte ends.
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "remote/sign_in_and_transcript.h"
#include "remote/session.h"
#include "support/remote_servers.h"

namespace orv::test {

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
  sys::Expected<void, std::string> write(std::span<const char> b) override {
    data.append(b.data(), b.size());
    return {};
  }
  sys::Expected<void, std::string> flush() override {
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
  sys::Expected<size_t, std::string> read(std::span<char> buf) override {
    size_t n = std::min({buf.size(), data.size() - pos, piece_});
    std::copy_n(data.data() + pos, n, buf.data());
    pos += n;
    return n;
  }

 private:
  size_t piece_;
};

std::string sha256_hex(const std::string& data);
std::string file_sha256(const std::string& host_path);

// Polls `ok` until it holds, for at most `ms`.
bool eventually(const std::function<bool()>& ok, int ms = 20000);

// Shortens the time limits for the test's lifetime.
class ShortLimits {
 public:
  explicit ShortLimits(int ms);
  ~ShortLimits();
};

}  // namespace orv::test
