/*
 * Checks the environment helpers and the host file helpers against real variables and real files.
 * Tests that touch the disk work in a temporary folder of their own, and changes to variables or
 * faults last only for the block that holds their scoped object. Where several inputs matter, a
 * table pairs each with its expected answer and a loop runs them. Failed writes are judged by the
 * Windows error code they return and by what is left on disk.
 */
#include "sys/host_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <optional>
#include <string>

#include "support/temp_dir.h"
#include "sys/environment.h"
#include "sys/faults.h"
#include "sys/test_hooks.h"

namespace orv::sys {
namespace {

// Sets or unsets a variable for the test's length, giving back its value after.
class ScopedEnv {
 public:
  // The old value is read in the initializer list, before the body changes the variable. Kept as
  // an optional, it lets a variable that was unset become unset again instead of empty.
  ScopedEnv(const char* name, std::optional<std::string> value) : name_(name), was_(env_value(name)) { apply(value); }
  ~ScopedEnv() { apply(was_); }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  void apply(const std::optional<std::string>& value) {
    if (value)
      set_env(name_, *value);
    else
      ::unsetenv(name_.c_str());
  }
  std::string name_;
  std::optional<std::string> was_;
};

TEST(Environment, UnsetEmptyAndSetValues) {
  {
    ScopedEnv unset("ORV_TEST_VALUE", std::nullopt);
    EXPECT_EQ(env_value("ORV_TEST_VALUE"), std::nullopt);
    EXPECT_EQ(env_nonempty("ORV_TEST_VALUE"), std::nullopt);
    EXPECT_FALSE(env_is_set("ORV_TEST_VALUE"));
  }
  {
    // Set but empty is a state of its own: env_value and env_is_set report the variable, while
    // env_nonempty gives none, as for an unset one.
    ScopedEnv empty("ORV_TEST_VALUE", "");
    EXPECT_EQ(env_value("ORV_TEST_VALUE"), "");
    EXPECT_EQ(env_nonempty("ORV_TEST_VALUE"), std::nullopt);
    EXPECT_TRUE(env_is_set("ORV_TEST_VALUE"));
  }
  ScopedEnv set("ORV_TEST_VALUE", "a=b c");
  EXPECT_EQ(env_nonempty("ORV_TEST_VALUE"), "a=b c");
  // Changing the variable behind the guard does no harm, since its destructor puts back the value
  // read at construction.
  set_env("ORV_TEST_VALUE", "other");
  EXPECT_EQ(env_value("ORV_TEST_VALUE"), "other");
}

TEST(HostFiles, TempFolderIsAnAbsoluteTmpdirElseTmp) {
  const std::pair<std::optional<std::string>, std::string> cases[] = {
      {std::nullopt, "/tmp"}, {"", "/tmp"}, {"relative/tmp", "/tmp"}, {"/var/tmp/mine", "/var/tmp/mine"}};
  for (const auto& [tmpdir, expected] : cases) {
    ScopedEnv env("TMPDIR", tmpdir);
    EXPECT_EQ(host_temp_folder(), expected) << tmpdir.value_or("(unset)");
  }
}

TEST(HostFiles, FoldersLinksAndDanglingLinks) {
  test::TempDir dir;
  dir.mkdir("folder");
  dir.write("file", "x");
  // The targets are relative, so they resolve from the folder holding the link, not from the
  // working directory.
  ASSERT_EQ(::symlink("folder", dir.host_path("to-folder").c_str()), 0);
  ASSERT_EQ(::symlink("missing", dir.host_path("dangling").c_str()), 0);
  struct Case {
    const char* name;
    bool resolves, folder, folder_itself;
  };
  for (const Case& c : {Case{"folder", true, true, true}, Case{"file", true, false, false},
                        Case{"to-folder", true, true, false}, Case{"dangling", false, false, false},
                        Case{"nothing", false, false, false}}) {
    const std::string path = dir.host_path(c.name);
    EXPECT_EQ(host_path_resolves(path), c.resolves) << c.name;
    EXPECT_EQ(is_host_folder(path), c.folder) << c.name;
    EXPECT_EQ(is_host_folder_itself(path), c.folder_itself) << c.name;
  }
  // Existence is asked of the link itself, so a dangling link is there although its path doesn't
  // resolve.
  EXPECT_TRUE(host_item_exists(dir.host_path("dangling")));
}

// What an item is, through links; none for nothing there or a dangling link.
TEST(HostFiles, ItemTypes) {
  test::TempDir dir;
  dir.write("a.txt", "x");
  dir.mkdir("sub");
  ASSERT_EQ(::mkfifo(dir.host_path("pipe").c_str(), 0600), 0);
  ASSERT_EQ(::symlink("sub", dir.host_path("to-sub").c_str()), 0);
  ASSERT_EQ(::symlink("gone", dir.host_path("dangling").c_str()), 0);
  const std::pair<std::string, std::optional<HostItemType>> cases[] = {
      {dir.host_path("a.txt"), HostItemType::File},     {dir.host_path("sub"), HostItemType::Folder},
      {dir.host_path("to-sub"), HostItemType::Folder},  {dir.host_path("pipe"), HostItemType::Pipe},
      {"/dev/null", HostItemType::CharacterDevice},     {dir.host_path("dangling"), std::nullopt},
      {dir.host_path("missing"), std::nullopt},
  };
  for (const auto& [path, type] : cases) EXPECT_EQ(host_item_type(path), type) << path;
}

TEST(HostFiles, WholeFilesAreWrittenOverAndLinesAdded) {
  test::TempDir dir;
  const std::string file = dir.host_path("out.png");
  // The longer text goes first: a second write that didn't truncate would leave "shortr contents".
  ASSERT_TRUE(write_host_file(file, "longer contents"));
  ASSERT_TRUE(write_host_file(file, "short"));
  EXPECT_EQ(test::read_file(file), "short");

  const std::string log = dir.host_path("timing.txt");
  ASSERT_TRUE(append_to_host_file(log, "one\n"));
  ASSERT_TRUE(append_to_host_file(log, "two\n"));
  EXPECT_EQ(test::read_file(log), "one\ntwo\n");

  // A missing parent folder fails the write and is not created on the way.
  auto missing = write_host_file(dir.host_path("no/such/folder.png"), "x");
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error().code, ERROR_FILE_NOT_FOUND);
  EXPECT_FALSE(host_item_exists(dir.host_path("no")));
}

TEST(HostFiles, WritesAskTheFaultLayerFirst) {
  test::TempDir dir;
  const std::string file = dir.write("kept.txt", "before");
  {
    // The fault is keyed by operation and Windows path, though the call takes the host path. A
    // whole write asks as "create", an append as "open".
    ScopedFault fault({"create", dir.win_path("kept.txt"), ERROR_WRITE_PROTECT});
    auto written = write_host_file(file, "after");
    ASSERT_FALSE(written);
    EXPECT_EQ(written.error().code, ERROR_WRITE_PROTECT);
  }
  {
    ScopedFault fault({"open", dir.win_path("kept.txt"), ERROR_DISK_FULL});
    auto added = append_to_host_file(file, "after");
    ASSERT_FALSE(added);
    EXPECT_EQ(added.error().code, ERROR_DISK_FULL);
  }
  // Neither refused call truncated or extended the file.
  EXPECT_EQ(test::read_file(file), "before");
}

}  // namespace
}  // namespace orv::sys
