#include "shell/openers.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "support/desktop_session.h"
#include "support/temp_dir.h"
#include "sys/faults.h"
#include "sys/test_hooks.h"

namespace orv::shell {
namespace {

// A program (a copy of sleep under the given name) holding the file open on
// descriptor 3 until it is dropped.
class Holder {
 public:
  Holder(const std::string& program, const std::string& file) {
    pid_ = ::fork();
    if (pid_ == 0) {
      execl("/bin/sh", "sh", "-c", ("exec 3<'" + file + "'; exec '" + program + "' 600").c_str(), nullptr);
      _exit(127);
    }
  }
  ~Holder() {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }

 private:
  pid_t pid_;
};

// The answer once the holders have become their programs (the shell that
// starts each one holds the file for a moment first).
std::vector<std::string> settled(const std::string& file, const std::vector<std::string>& want) {
  std::vector<std::string> got;
  test::wait_until([&] { return (got = apps_holding_file(file)) == want; });
  return got;
}

TEST(AppsHoldingFile, NamesEachProgramOnce) {
  test::TempDir dir;
  dir.write("doc.txt", "x");
  dir.write("other.txt", "y");
  std::string editor = dir.host_path("editor"), blank = dir.host_path("   ");
  std::filesystem::copy_file("/bin/sleep", editor);
  std::filesystem::copy_file("/bin/sleep", blank);
  std::string doc = dir.win_path("doc.txt");

  EXPECT_TRUE(apps_holding_file(doc).empty());  // nobody holds it
  Holder a(editor, dir.host_path("doc.txt")), b(editor, dir.host_path("doc.txt")), c(blank, dir.host_path("doc.txt"));
  // Two processes of one program give its name once; a blank name is left out.
  EXPECT_EQ(settled(doc, {"editor"}), std::vector<std::string>{"editor"});
  EXPECT_TRUE(apps_holding_file(dir.win_path("other.txt")).empty());

  EXPECT_TRUE(apps_holding_file("").empty());
  EXPECT_TRUE(apps_holding_file(dir.win_path("missing")).empty());
  sys::ScopedFault fault({"proc_scan", doc, sys::ERROR_ACCESS_DENIED});
  EXPECT_TRUE(apps_holding_file(doc).empty());
}

}  // namespace
}  // namespace orv::shell
