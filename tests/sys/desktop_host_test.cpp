#include "sys/desktop_host.h"

#include <gtest/gtest.h>

namespace orv::sys {
namespace {

TEST(DesktopHost, DisplaysOnThisMachineAreTheLocalSocketOnes) {
  struct Case {
    const char* display;
    bool local;
  };
  const Case cases[] = {
      {":0", true},
      {":1.0", true},
      {"unix:0", true},
      {"unix:12.1", true},
      {"/tmp/launch-abc/org.xquartz:0", true},
      // Over TCP, even to this machine: SSH's forwarded displays look like this.
      {"localhost:10.0", false},
      {"127.0.0.1:0", false},
      {"remote.example:0", false},
      {"[::1]:0", false},
      // Not a display.
      {"", false},
      {"0", false},
      {":", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.display);
    EXPECT_EQ(x11_display_is_local(c.display), c.local);
  }
}

}  // namespace
}  // namespace orv::sys
