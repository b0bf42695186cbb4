// The search tool's program: found through its uninstall record, and started
// with its one argument.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "support/desktop_session.h"
#include "shell/everything.h"
#include "support/temp_dir.h"
#include "sys/paths.h"
#include "sys/registry.h"

namespace orv::shell {
namespace {

// A folder below `dir` whose Windows path is exactly `units` characters long
// (ASCII names), holding Everything.exe.
std::string folder_of_length(const test::TempDir& dir, const std::string& first, size_t units) {
  std::string rel = first;
  while (dir.win_path(rel).size() < units) {
    size_t left = units - dir.win_path(rel).size();
    // Each further step is "\" and a name of at most 200 characters; never leave one character over.
    size_t name = std::min<size_t>(200, left - 1);
    if (left - 1 - name == 1) --name;
    rel += "/" + std::string(name, 'n');
  }
  dir.write(rel + "/Everything.exe");
  return dir.win_path(rel);
}

TEST(EverythingProgram, FoundThroughItsUninstallRecord) {
  test::TempDir dir;
  test::ScopedEnv exe("ORVANEL_EVERYTHING_EXE", std::nullopt);
  test::ScopedEnv cls("ORVANEL_EVERYTHING", std::nullopt);
  test::ScopedEnv pf("ProgramFiles", std::nullopt);
  test::ScopedEnv pf86("ProgramFiles(x86)", std::nullopt);
  test::ScopedEnv local("LOCALAPPDATA", std::nullopt);
  test::ScopedEnv config("XDG_CONFIG_HOME", dir.host_path("config"));
  auto key = sys::reg_create_key(sys::RegHive::CurrentUser,
                                 "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Everything");
  ASSERT_TRUE(key);

  dir.write("Tools/Everything/Everything.exe");
  std::string tools = dir.win_path("Tools\\Everything");
  // The value is read into 2048 bytes: 1023 characters and the terminating one fit.
  std::string fits = folder_of_length(dir, "a", 1023);
  std::string too_long = folder_of_length(dir, "b", 1024);
  struct Case {
    std::string location;
    std::optional<std::string> found;
  } cases[] = {
      {"\"" + tools + "\"", tools + "\\Everything.exe"},  // quotes around it are dropped
      {tools + "\\", tools + "\\Everything.exe"},
      {fits, fits + "\\Everything.exe"},
      {too_long + "x", std::nullopt},  // doesn't fit, even though it starts with a folder that would do
      {dir.win_path("Nothing"), std::nullopt},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(sys::reg_set_value(*key, "InstallLocation", sys::REG_SZ, sys::reg_sz_data(c.location)));
    auto found = find_everything_exe();
    if (c.found || !found)
      EXPECT_EQ(found, c.found) << c.location;
    else  // nothing installed: only the locate index may stand in
      EXPECT_TRUE(found->ends_with("\\plocate")) << *found;
  }
}

TEST(EverythingProgram, StartsWithTheOneArgumentStartup) {
  test::TempDir dir;
  std::string script = dir.write("Every thing/Everything.exe", "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > \"$0.args.tmp\" "
                                                               "&& mv \"$0.args.tmp\" \"$0.args\"\n");
  ASSERT_EQ(::chmod(script.c_str(), 0755), 0);
  auto started = start_everything(dir.win_path("Every thing\\Everything.exe"));
  ASSERT_TRUE(started) << started.error().message();
  std::string args = script + ".args";
  auto until = std::chrono::steady_clock::now() + std::chrono::minutes(1);
  while (!std::ifstream(args).good() && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_EQ(test::read_file(args), "1\n-startup\n");

  EXPECT_FALSE(start_everything(dir.win_path("missing\\Everything.exe")));
}

}  // namespace
}  // namespace orv::shell
