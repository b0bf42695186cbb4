#include "sys/host_names.h"

#include <gtest/gtest.h>

#include <random>

#include "sys/paths.h"
#include "sys/test_hooks.h"
#include "sys/utf8.h"

namespace orv::sys {
namespace {

// Well-formed UTF-8 with none of the characters a Windows path can't hold.
bool windows_safe(std::string_view name) {
  if (!is_valid_utf8(name)) return false;
  for (unsigned char c : name)
    if (c < 32 || std::string_view("\\/:*?\"<>|").find(static_cast<char>(c)) != std::string_view::npos) return false;
  return true;
}

TEST(HostNames, TableOfCases) {
  struct Case {
    std::string host, name, shown;
  } cases[] = {
      {"plain.txt", "plain.txt", "plain.txt"},
      {"straße ünï 日本.txt", "straße ünï 日本.txt", "straße ünï 日本.txt"},
      {"meeting 12:30.txt", "meeting 12\uF03A30.txt", "meeting 12:30.txt"},
      {"what?.txt", "what\uF03F.txt", "what?.txt"},
      {"say \"hi\".txt", "say \uF022hi\uF022.txt", "say \"hi\".txt"},
      {"back\\slash.txt", "back\uF05Cslash.txt", "back\\slash.txt"},
      {"a*b<c>d|e", "a\uF02Ab\uF03Cc\uF03Ed\uF07Ce", "a*b<c>d|e"},
      {"tab\there\x01\x1f", "tab\uF009here\uF001\uF01F", "tab\there\x01\x1f"},
      // Bytes that are not UTF-8: a code each; U+FFFD only when shown.
      {"caf\xe9.txt", "caf\uF0E9.txt", "caf\uFFFD.txt"},
      {"\xc3", "\uF0C3", "\uFFFD"},
      {"\xed\xa0\x80", "\uF0ED\uF0A0\uF080", "\uFFFD\uFFFD\uFFFD"},  // a surrogate
      // A name already holding a code of the mapped range keeps its bytes.
      {"already \uF03A here", "already \uF0EF\uF080\uF0BA here", "already \uF03A here"},
      {"\uF0E9", "\uF0EF\uF083\uF0A9", "\uF0E9"},
      // Private-use codes outside the mapped set stay as they are.
      {"\uF041\uF000\uF02F\uF100", "\uF041\uF000\uF02F\uF100", "\uF041\uF000\uF02F\uF100"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.host);
    EXPECT_EQ(name_from_host(c.host), c.name);
    EXPECT_EQ(name_to_host(c.name), c.host);
    EXPECT_EQ(display_name(c.name), c.shown);
    EXPECT_TRUE(windows_safe(c.name));
    EXPECT_EQ(host_name_is_plain(c.host), c.host == c.name);
  }
}

TEST(HostNames, WholePathsMapStepByStep) {
  EXPECT_EQ(name_to_host("/tmp/12\uF03A30/x"), "/tmp/12:30/x");
  EXPECT_EQ(display_name("Couldn't copy 12\uF03A30.txt: access denied"), "Couldn't copy 12:30.txt: access denied");
}

// A path of this machine is shown as the host's path, alone or in a text,
// with the real characters of its names; what is no drive path stays.
TEST(HostNames, ShownPathsAreHostPaths) {
  set_drives_for_testing({{'C', "/", "/dev/vda", "ext4"}, {'D', "/mnt/data", "/dev/vdb", "ext4"}});
  const std::pair<const char*, const char*> cases[] = {
      {"C:\\tmp\\12\uF03A30\\a\uF0E9", "/tmp/12:30/a\uFFFD"},
      {"C:\\", "/"},
      {"c:\\Users\\me\\", "/Users/me"},
      {"D:\\x\\y.txt", "/mnt/data/x/y.txt"},
      {"D:\\", "/mnt/data"},
      {"C:\\tmp\\a.zip\\docs\\b.txt", "/tmp/a.zip/docs/b.txt"},
      {"C:\\a\uF05Cb", "/a\\b"},  // a backslash of a name is no separator
      // In a text: each path up to a character a path can't hold.
      {"Couldn't copy C:\\tmp\\my file.txt: access denied", "Couldn't copy /tmp/my file.txt: access denied"},
      {"\u201CC:\\a\\b\u201D", "\u201C/a/b\u201D"},
      {"From C:\\a to D:\\b\n(C:\\c)", "From /a to /mnt/data/b\n(/c)"},
      {"Deleted from C:\\tmp\\12\uF03A30", "Deleted from /tmp/12:30"},
      // Not a path of a drive here: as it is.
      {"E:\\x", "E:\\x"},
      {"\\\\server\\share\\x", "\\\\server\\share\\x"},
      {"ftp://host/C:\\x", "ftp://host/C:\\x"},
      {"AC:\\x", "AC:\\x"},
      {"C:", "C:"},
      {"C:x", "C:x"},
      {"", ""},
  };
  for (const auto& [text, shown] : cases) {
    EXPECT_EQ(display_name(text), shown) << text;
    EXPECT_TRUE(display_may_differ(text) || std::string_view(text) == shown) << text;
  }
  set_drives_for_testing({});
}

// A name typed as it is shown reaches the same carried name; what a path
// needs (separators, wildcards) and codes already carried stay.
TEST(HostNames, TypedNamesAsShownAreCarried) {
  struct Case {
    std::string typed, carried;
  } cases[] = {
      {"plain.txt", "plain.txt"},
      {"meeting 12:30.txt", "meeting 12\uF03A30.txt"},
      {"say \"hi\" <a>|b", "say \uF022hi\uF022 \uF03Ca\uF03E\uF07Cb"},
      {"tab\there", "tab\uF009here"},
      {"tmp\\ftp:\\x", "tmp\\ftp\uF03A\\x"},
      {"*.txt?", "*.txt?"},
      {"already 12\uF03A30", "already 12\uF03A30"},
      {"straße 日本", "straße 日本"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(carried_from_typed(c.typed), c.carried) << c.typed;
    // Where the wildcards aren't in play, the shown form of the result is what was typed.
    if (c.typed.find_first_of("*?\\") == std::string::npos && c.typed.find("\uF03A") == std::string::npos) {
      EXPECT_EQ(display_name(carried_from_typed(c.typed)), c.typed) << c.typed;
    }
  }
  for (const std::string host : {"ftp:", "12:30 \"x\"", "a|b<c>"})
    EXPECT_EQ(carried_from_typed(display_name(name_from_host(host))), name_from_host(host)) << host;
}

// Random byte strings, biased towards the bytes that matter, come back exactly.
TEST(HostNames, RoundTripOfRandomByteStrings) {
  std::mt19937 rng(29);
  using namespace std::string_literals;
  const std::string interesting = "\\:*?\"<>|\x01\x1f\x7f./ a\0\xef\x80\x83\xbf\xc3\xed\xf0\xf4\xff"s +
                                  "\uF03A\uF0FF\uF000\uF05C\uFFFD";
  for (int round = 0; round < 20000; ++round) {
    std::string host;
    size_t len = rng() % 24;
    for (size_t i = 0; i < len; ++i) {
      if (rng() % 2) host.push_back(static_cast<char>(rng() % 256));
      else host.push_back(interesting[rng() % interesting.size()]);
    }
    std::string name = name_from_host(host);
    ASSERT_EQ(name_to_host(name), host) << round;
    bool host_has_nul_or_slash = host.find_first_of(std::string("/\0", 2)) != std::string::npos;
    if (!host_has_nul_or_slash) {
      ASSERT_TRUE(windows_safe(name)) << round;
    }
    ASSERT_TRUE(is_valid_utf8(display_name(name))) << round;
    for (bool unicode : {false, true}) {
      std::string stored = archive_name_from_host(host, unicode);
      ASSERT_EQ(archive_name_to_host(stored), host) << round;
      ASSERT_EQ(stored.find('\\'), std::string::npos) << round;
      if (unicode) {
        ASSERT_TRUE(is_valid_utf8(stored)) << round;
      }
    }
  }
}

TEST(HostNames, ArchiveFormKeepsWhatArchivesHold) {
  EXPECT_EQ(archive_name_from_host("12:30 \"hi\"?", false), "12:30 \"hi\"?");
  EXPECT_EQ(archive_name_from_host("back\\slash", false), "back\uF05Cslash");
  EXPECT_EQ(archive_name_from_host("caf\xe9", false), "caf\xe9");
  EXPECT_EQ(archive_name_from_host("caf\xe9", true), "caf\uF0E9");
  EXPECT_EQ(archive_name_from_host("x\uF03A\uF05C\uF0E9", true), "x\uF03A\uF0EF\uF081\uF09C\uF0EF\uF083\uF0A9");
  EXPECT_EQ(archive_name_to_host("x\uF03A\uF0EF\uF081\uF09C\uF05C\uF0E9"), "x\uF03A\uF05C\\\xe9");
}

}  // namespace
}  // namespace orv::sys
