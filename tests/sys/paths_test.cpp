#include "sys/paths.h"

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
