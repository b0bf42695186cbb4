// This process's error output caught in a file while the object lives, to
// tell what reached it.
#pragma once
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "support/temp_dir.h"

namespace orv::test {

class CaughtErrorOutput {
 public:
  CaughtErrorOutput() : file_(dir_.host_path("error-output")) {
    std::fflush(stderr);
    saved_ = ::dup(STDERR_FILENO);
    const int fd = ::open(file_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    ::dup2(fd, STDERR_FILENO);
    ::close(fd);
  }
  ~CaughtErrorOutput() { restore(); }
  CaughtErrorOutput(const CaughtErrorOutput&) = delete;
  CaughtErrorOutput& operator=(const CaughtErrorOutput&) = delete;

  // What reached it so far.
  std::string text() const {
    std::fflush(stderr);
    return read_file(file_);
  }
  // The error output goes where it went before.
  void restore() {
    if (saved_ < 0) return;
    std::fflush(stderr);
    ::dup2(saved_, STDERR_FILENO);
    ::close(saved_);
    saved_ = -1;
  }

 private:
  TempDir dir_;
  std::string file_;
  int saved_ = -1;
};

}  // namespace orv::test
