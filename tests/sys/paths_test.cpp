#include "sys/paths.h"
#include "sys/test_hooks.h"

#include <cstdlib>
#include <string>
#include <gtest/gtest.h>

namespace orv::sys {
namespace {

class DriveTable : public ::testing::Test {
 protected:
  void SetUp() override {
    set_drives_for_testing({{'C', "/", "/dev/vda", "ext4"}, {'D', "/mnt/data", "/dev/vdb", "ext4"}});
  }
  void TearDown() override { set_drives_for_testing({}); }
};

TEST_F(DriveTable, WindowsToHost) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"C:\\", "/"},
      {"C:", "/"},
      {"c:\\home\\me\\a.txt", "/home/me/a.txt"},
      {"C:/home//me/", "/home/me"},
      {"\\\\?\\C:\\tmp\\x", "/tmp/x"},
      {"D:\\photos\\a.jpg", "/mnt/data/photos/a.jpg"},
      {"d:", "/mnt/data"},
  };
  for (const auto& c : cases) {
    auto r = to_host(c.in);
    ASSERT_TRUE(r.has_value()) << c.in;
    EXPECT_EQ(*r, c.out) << c.in;
  }
}

TEST_F(DriveTable, WindowsToHostFailures) {
  struct Case {
    const char* in;
    uint32_t code;
  } cases[] = {
      {"\\\\server\\share\\x", ERROR_BAD_NETPATH},
      {"\\\\?\\UNC\\server\\share", ERROR_BAD_NETPATH},
      {"E:\\x", ERROR_INVALID_DRIVE},
      {"relative\\x", ERROR_INVALID_NAME},
      {"C:relative", ERROR_INVALID_NAME},
      {"", ERROR_INVALID_NAME},
  };
  for (const auto& c : cases) {
    auto r = to_host(c.in);
    ASSERT_FALSE(r.has_value()) << c.in;
    EXPECT_EQ(r.error().code, c.code) << c.in;
  }
}

TEST_F(DriveTable, HostToWindows) {
  EXPECT_EQ(to_windows("/").value(), "C:\\");
  EXPECT_EQ(to_windows("/home/me/a b.txt").value(), "C:\\home\\me\\a b.txt");
  EXPECT_EQ(to_windows("/mnt/data").value(), "D:\\");
  EXPECT_EQ(to_windows("/mnt/data/x/y").value(), "D:\\x\\y");
  EXPECT_EQ(to_windows("/mnt/database").value(), "C:\\mnt\\database");  // whole steps only
  EXPECT_EQ(to_windows("/tmp//x/").value(), "C:\\tmp\\x");
}

TEST_F(DriveTable, HostNamesWindowsCannotHoldAreCarriedLosslessly) {
  EXPECT_EQ(to_windows("/tmp/meeting 12:30.txt").value(), "C:\\tmp\\meeting 12\uF03A30.txt");
  EXPECT_EQ(to_windows("/mnt/data/back\\slash").value(), "D:\\back\uF05Cslash");
  EXPECT_EQ(to_host("C:\\tmp\\meeting 12\uF03A30.txt").value(), "/tmp/meeting 12:30.txt");
  EXPECT_EQ(to_windows("relative").error().code, ERROR_INVALID_NAME);
}

TEST_F(DriveTable, TypedHostForms) {
  const char* old_home = std::getenv("HOME");
  const std::string saved = old_home ? old_home : "";
  ::setenv("HOME", "/home/me/", 1);
  struct Case {
    const char* typed;
    const char* windows;  // nullptr: refused with `code`
    ErrorCode code;
  };
  for (const Case& c : {Case{"/tmp/x", "C:\\tmp\\x", {}},
                        Case{"/", "C:\\", {}},
                        Case{"/mnt/data/y/", "D:\\y", {}},
                        Case{"~", "C:\\home\\me", {}},
                        Case{"~/Documents/a b", "C:\\home\\me\\Documents\\a b", {}},
                        Case{"file:///tmp/a%20b/%C3%BC", "C:\\tmp\\a b\\\u00fc", {}},
                        Case{"FILE://localhost/mnt/data/z?x=1#top", "D:\\z", {}},
                        Case{"file:///tmp/bad%zz%4", "C:\\tmp\\bad%zz%4", {}},
                        Case{"file://elsewhere/tmp", nullptr, ERROR_BAD_NETPATH},
                        Case{"file:///tmp/nul%00here", nullptr, ERROR_BAD_NETPATH},
                        Case{"~me/x", nullptr, ERROR_INVALID_NAME},
                        Case{"C:\\tmp", nullptr, ERROR_INVALID_NAME},
                        Case{"tmp/x", nullptr, ERROR_INVALID_NAME}}) {
    auto got = typed_host_path_to_windows(c.typed);
    if (c.windows) {
      ASSERT_TRUE(got) << c.typed << ": " << got.error().code;
      EXPECT_EQ(*got, c.windows) << c.typed;
    } else {
      ASSERT_FALSE(got) << c.typed << " gave " << *got;
      EXPECT_EQ(got.error().code, c.code) << c.typed;
    }
  }
  ::unsetenv("HOME");
  EXPECT_FALSE(typed_host_path_to_windows("~/x"));
  if (old_home) ::setenv("HOME", saved.c_str(), 1);
}

TEST_F(DriveTable, RoundTrip) {
  for (const char* p : {"/", "/a", "/mnt/data/z", "/ü/ß", "/a\\b/c:d", "/x/\xff\xfe", "/tab\there/\uF03A",
                        "/mnt/data/what?/say \"hi\"<>|*"})
    EXPECT_EQ(to_host(to_windows(p).value()).value(), p);
}

TEST(Drives, RealTableStartsWithRootAsC) {
  auto t = drives();
  ASSERT_FALSE(t.empty());
  EXPECT_EQ(t[0].letter, 'C');
  EXPECT_EQ(t[0].host_root, "/");
}

}  // namespace
}  // namespace orv::sys
