#include "sys/registry.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "support/temp_dir.h"
#include "sys/faults.h"
#include "sys/test_hooks.h"

namespace orv::sys {
namespace {

// Points the config folder at a fresh temp folder for one test.
class RegistryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* old = std::getenv("XDG_CONFIG_HOME");
    if (old) saved_ = old;
    ::setenv("XDG_CONFIG_HOME", dir_.host().c_str(), 1);
  }
  void TearDown() override {
    if (saved_)
      ::setenv("XDG_CONFIG_HOME", saved_->c_str(), 1);
    else
      ::unsetenv("XDG_CONFIG_HOME");
  }
  test::TempDir dir_;
  std::optional<std::string> saved_;
};

std::vector<uint8_t> bytes(std::initializer_list<uint8_t> b) { return b; }

TEST_F(RegistryTest, ReadingAHiveNobodyWroteMakesNothing) {
  EXPECT_EQ(reg_open_key(RegHive::CurrentUser, "Software\\Classes").error().code, ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(reg_open_key(RegHive::ClassesRoot, ".txt").error().code, ERROR_FILE_NOT_FOUND);
  EXPECT_FALSE(std::filesystem::exists(dir_.host() + "/orvanel"));
  // The first write makes the folder; reads then lock as before.
  ASSERT_TRUE(reg_create_key(RegHive::CurrentUser, "Software"));
  EXPECT_TRUE(reg_open_key(RegHive::CurrentUser, "software"));
}

TEST_F(RegistryTest, KeysAndValuesRoundTripIgnoringCase) {
  EXPECT_EQ(registry_folder(), dir_.host() + "/orvanel/registry");
  EXPECT_EQ(reg_open_key(RegHive::CurrentUser, "Software\\Classes").error().code, ERROR_FILE_NOT_FOUND);

  auto k = reg_create_key(RegHive::CurrentUser, "Software\\Classes\\Directory");
  ASSERT_TRUE(k) << k.error().message();
  EXPECT_EQ(k->path, "Software\\Classes\\Directory");
  ASSERT_TRUE(reg_set_value(*k, "", REG_SZ, reg_sz_data("Orvanel")));
  ASSERT_TRUE(reg_set_value(*k, "Blob", REG_BINARY, bytes({0, 1, 0xff})));

  // Other letter case finds the same key and value, and keeps the stored names.
  auto again = reg_open_key(RegHive::CurrentUser, "SOFTWARE\\classes\\directory");
  ASSERT_TRUE(again);
  EXPECT_EQ(again->path, "Software\\Classes\\Directory");
  auto blob = reg_query_value(*again, "blob");
  ASSERT_TRUE(blob);
  EXPECT_EQ(blob->type, REG_BINARY);
  EXPECT_EQ(blob->data, bytes({0, 1, 0xff}));
  auto def = reg_query_value(*again, "");
  ASSERT_TRUE(def);
  EXPECT_EQ(def->data, reg_sz_data("Orvanel"));
  EXPECT_EQ(def->data.size(), 16u);  // 7 units and the NUL

  // Overwriting through another spelling replaces the value, not adds one.
  ASSERT_TRUE(reg_set_value(*again, "BLOB", REG_DWORD, bytes({1, 0, 0, 0})));
  EXPECT_EQ(reg_query_value(*k, "Blob")->type, REG_DWORD);

  auto parent = reg_open_key(RegHive::CurrentUser, "Software\\Classes");
  ASSERT_TRUE(parent);
  EXPECT_EQ(*reg_enum_subkeys(*parent), std::vector<std::string>{"Directory"});

  // The hives are separate.
  EXPECT_FALSE(reg_open_key(RegHive::ClassesRoot, "Software"));
}

TEST_F(RegistryTest, DeletesValuesAndTrees) {
  auto k = reg_create_key(RegHive::CurrentUser, "A\\B\\C");
  ASSERT_TRUE(k);
  ASSERT_TRUE(reg_set_value(*k, "v", REG_SZ, reg_sz_data("x")));
  EXPECT_TRUE(reg_delete_value(*k, "V"));
  EXPECT_EQ(reg_delete_value(*k, "v").error().code, ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(reg_query_value(*k, "v").error().code, ERROR_FILE_NOT_FOUND);

  EXPECT_TRUE(reg_delete_tree(RegHive::CurrentUser, "a\\b"));
  EXPECT_FALSE(reg_open_key(RegHive::CurrentUser, "A\\B\\C"));
  EXPECT_TRUE(reg_open_key(RegHive::CurrentUser, "A"));
  EXPECT_EQ(reg_delete_tree(RegHive::CurrentUser, "A\\B").error().code, ERROR_FILE_NOT_FOUND);
  // A value of a key deleted since it was opened can't be set.
  EXPECT_FALSE(reg_set_value(*k, "v", REG_SZ, reg_sz_data("x")));
}

TEST_F(RegistryTest, KeepsStateAcrossProcessesAndRefusesToOverwriteABrokenFile) {
  auto k = reg_create_key(RegHive::ClassesRoot, ".txt");
  ASSERT_TRUE(reg_set_value(*k, "", REG_SZ, reg_sz_data("txtfile")));
  // Another process changes the file: the next read sees it.
  pid_t pid = fork();
  if (pid == 0) {
    auto c = reg_create_key(RegHive::ClassesRoot, ".txt");
    _exit(c && reg_set_value(*c, "", REG_SZ, reg_sz_data("other")) ? 0 : 1);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(reg_query_value(*k, "")->data, reg_sz_data("other"));

  // A damaged hive file reads as unreadable and is never replaced by a write.
  std::string file = registry_folder() + "/HKEY_CLASSES_ROOT.json";
  test::TempDir scratch;
  std::string broken = "{\"keys\": ";
  FILE* f = fopen(file.c_str(), "w");
  fputs(broken.c_str(), f);
  fclose(f);
  EXPECT_EQ(reg_open_key(RegHive::ClassesRoot, ".txt").error().code, ERROR_INVALID_DATA);
  EXPECT_FALSE(reg_create_key(RegHive::ClassesRoot, ".doc"));
  EXPECT_EQ(test::read_file(file), broken);
}

TEST_F(RegistryTest, InjectedFaultsFailWrites) {
  ScopedFault fault({"reg_write", "HKEY_CURRENT_USER\\Software\\Locked", ERROR_ACCESS_DENIED, -1});
  EXPECT_EQ(reg_create_key(RegHive::CurrentUser, "Software\\Locked\\x").error().code, ERROR_ACCESS_DENIED);
  EXPECT_TRUE(reg_create_key(RegHive::CurrentUser, "Software\\Open"));
}

}  // namespace
}  // namespace orv::sys
