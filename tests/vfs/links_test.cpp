/*
 * Makes, reads, copies and removes junctions, symbolic links and hard links, and checks both the
 * Windows view of a link and the text stored on the host. Pure path and byte-layout tests come
 * first; the rest work in a temporary folder. Links are inspected without following them, because
 * a broken link is still there. Failure tests force system errors through scoped faults and then
 * check that nothing half-made remains.
 */
#include "vfs/links.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <filesystem>

#include "support/temp_dir.h"
#include "sys/faults.h"
#include "sys/files.h"
#include "sys/paths.h"
#include "sys/test_hooks.h"

namespace orv::vfs {
namespace {

// readlink writes no terminating zero, so the string is built from the returned length. A path
// that is missing or is no link gives an empty string.
std::string host_link_text(const std::string& host) {
  char buf[PATH_MAX];
  ssize_t n = ::readlink(host.c_str(), buf, sizeof buf);
  return n < 0 ? std::string() : std::string(buf, static_cast<size_t>(n));
}

TEST(Links, RootedAndPrivilegeTests) {
  EXPECT_TRUE(is_rooted_path("C:"));
  EXPECT_TRUE(is_rooted_path("\\\\srv"));
  // A lone leading backslash names no drive. Such a path still depends on the folder it is used
  // from and doesn't count as rooted.
  EXPECT_FALSE(is_rooted_path("\\x"));
  EXPECT_FALSE(is_rooted_path("a"));
  EXPECT_FALSE(is_rooted_path("..\\x"));
  EXPECT_TRUE(is_privilege_error(sys::Error{sys::ERROR_PRIVILEGE_NOT_HELD}));
  EXPECT_FALSE(is_privilege_error(sys::Error{sys::ERROR_ACCESS_DENIED}));
}

TEST(Links, ResolveTarget) {
  struct Case {
    std::string folder, target, expected;
  };
  std::vector<Case> cases = {
      {"C:\\a\\b", "..\\..\\..", "C:\\"},
      {"C:\\a\\b", "\\x\\y", "C:\\x\\y"},
      {"C:\\a\\b", "D:\\z", "D:\\z"},
      {"C:\\a\\b", "\\\\srv\\s", "\\\\srv\\s"},
      {"C:\\a\\b\\", ".\\c/./d", "C:\\a\\b\\c\\d"},
      {"C:\\a\\b", "..\\c", "C:\\a\\c"},
      {"C:\\a", "..\\..\\..\\x", "C:\\x"},
      {"\xE2\x82\xACx", "\\y", "\\y"},      // the folder's first two bytes aren't whole characters
      {"\xC3\xA9x", "\\y", "\xC3\xA9\\y"},  // they are one whole character
      {"C", "\\y", "\\y"},
  };
  for (const auto& c : cases) EXPECT_EQ(resolve_link_target(c.folder, c.target), c.expected) << c.target;
}

TEST(Links, JunctionReparseData) {
  auto d = junction_reparse_data("C:\\t");
  // S = 8 ("\??\C:\t"), P = 4 ("C:\t").
  ASSERT_EQ(d.size(), 20u + 2 * (8 + 4));
  EXPECT_EQ(d[0] | d[1] << 8 | d[2] << 16 | d[3] << 24, 0xA0000003u);
  // This length leaves out the 8-byte header: 12 + 24 = 36 of the 44 bytes.
  EXPECT_EQ(d[4] | d[5] << 8, 12 + 2 * 12);
  EXPECT_EQ(d[10] | d[11] << 8, 16);  // substitute length
  // The print name begins after the 16 bytes of the substitute name and its 2-byte terminator. The
  // lengths next to it leave the terminators out.
  EXPECT_EQ(d[12] | d[13] << 8, 18);  // print offset
  EXPECT_EQ(d[14] | d[15] << 8, 8);   // print length
  EXPECT_EQ(d[16], '\\');
  EXPECT_EQ(d[18], '?');
  EXPECT_EQ(d[16 + 16], 0);
  EXPECT_EQ(d[18 + 16], 'C');
}

TEST(Links, MakeReadRecreateAndRemoveEachKind) {
  test::TempDir dir;
  dir.write("target/inner.txt", "data");
  dir.write("file.txt", "abc");
  std::string target = dir.win_path("target");

  // A junction to a folder given with a trailing backslash.
  ASSERT_TRUE(create_link(LinkKind::Junction, target + "\\", dir.win_path("j")));
  // The host link ends in exactly one slash although the target was given with a backslash of its
  // own. read_link_spec takes the ending off again, so the spec below equals the plain target.
  EXPECT_EQ(host_link_text(dir.host_path("j")), dir.host_path("target") + "/");
  auto spec = read_link_spec(dir.win_path("j"));
  ASSERT_TRUE(spec);
  EXPECT_EQ(*spec, (LinkSpec{target, true, true}));
  EXPECT_EQ(test::read_file(dir.host_path("j/inner.txt")), "data");

  // A symbolic link keeps a relative target as it was given.
  ASSERT_TRUE(create_link(LinkKind::Symbolic, "target", dir.win_path("s")));
  EXPECT_EQ(host_link_text(dir.host_path("s")), "target");
  // The spec differs from the junction's in its second value, is_junction, while the third is true
  // for a folder target and false for the file below.
  EXPECT_EQ(*read_link_spec(dir.win_path("s")), (LinkSpec{"target", false, true}));
  ASSERT_TRUE(create_link(LinkKind::Symbolic, dir.win_path("file.txt"), dir.win_path("sf")));
  EXPECT_EQ(*read_link_spec(dir.win_path("sf")), (LinkSpec{dir.win_path("file.txt"), false, false}));

  ASSERT_TRUE(create_link(LinkKind::Hard, dir.win_path("file.txt"), dir.win_path("h.txt")));
  // A hard link is a second name for the same file, so the link count is 2. It has no target to
  // read, which is why read_link_spec gives nothing for it, just as for a plain folder.
  EXPECT_EQ(sys::file_info(dir.win_path("file.txt"))->links, 2u);
  EXPECT_FALSE(read_link_spec(dir.win_path("h.txt")));
  EXPECT_FALSE(read_link_spec(dir.win_path("target")));
  EXPECT_FALSE(read_link_spec(dir.win_path("nothing")));

  // Copying links as links.
  ASSERT_TRUE(recreate_link(*spec, target, dir.win_path("j2")));
  EXPECT_TRUE(read_link_spec(dir.win_path("j2"))->is_junction);
  ASSERT_TRUE(recreate_link(LinkSpec{"..\\x", false, false}, "..\\x", dir.win_path("s2")));
  EXPECT_EQ(host_link_text(dir.host_path("s2")), "../x");

  // Removal takes the link only, never what it points at.
  for (const char* name : {"j", "j2", "s", "sf", "s2", "h.txt"}) {
    ASSERT_TRUE(remove_link_itself(dir.win_path(name))) << name;
    // symlink_status looks at the link itself. Following it would call the dangling s2 gone even
    // if its removal had failed.
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(dir.host_path(name)))) << name;
  }
  EXPECT_EQ(test::read_file(dir.host_path("target/inner.txt")), "data");
  EXPECT_EQ(test::read_file(dir.host_path("file.txt")), "abc");
}

TEST(Links, RemoveRefusesWhatIsNoLongerALink) {
  test::TempDir dir;
  dir.write("only.txt", "keep");
  dir.mkdir("folder");
  // only.txt has a single name, so removing it would delete the data; h.txt in the previous test
  // could go because file.txt remained. Both a plain file and a folder must be refused and left as
  // they are.
  for (const char* name : {"only.txt", "folder"}) {
    auto r = remove_link_itself(dir.win_path(name));
    ASSERT_FALSE(r) << name;
    EXPECT_EQ(r.error().code, sys::ERROR_NOT_A_REPARSE_POINT);
  }
  EXPECT_EQ(test::read_file(dir.host_path("only.txt")), "keep");
  EXPECT_TRUE(std::filesystem::is_directory(dir.host_path("folder")));
}

TEST(Links, Failures) {
  test::TempDir dir;
  dir.write("file.txt", "x");
  dir.mkdir("folder");
  struct Case {
    LinkKind kind;
    std::string target, link, message;
  };
  std::vector<Case> cases = {
      {LinkKind::Hard, dir.win_path("folder"), dir.win_path("h"), "a hard link can only point at a file"},
      {LinkKind::Junction, dir.win_path("file.txt"), dir.win_path("j"), "a junction can only point at a folder"},
      {LinkKind::Junction, "\\\\srv\\share", dir.win_path("j"), "The network path was not found. (os error 53)"},
      {LinkKind::Symbolic, dir.win_path("missing"), dir.win_path("s"),
       "The system cannot find the file specified. (os error 2)"},
      {LinkKind::Hard, dir.win_path("file.txt"), "Q:\\h", "The system cannot find the drive specified. (os error 15)"},
  };
  for (const auto& c : cases) {
    auto r = create_link(c.kind, c.target, c.link);
    ASSERT_FALSE(r) << c.message;
    EXPECT_EQ(r.error(), c.message);
    // All three link names are checked after each case, without following links, so a dangling
    // link left behind would be noticed as well.
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(dir.host_path("h"))));
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(dir.host_path("j"))));
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(dir.host_path("s"))));
  }
  // make_junction refuses network targets before touching the folder.
  dir.mkdir("empty");
  EXPECT_EQ(make_junction("\\\\?\\\\\\srv\\share", dir.win_path("empty")).error(),
            "a junction can't point at a network folder; use a symbolic link");
  {
    // The fault lasts until the end of this block, so the cases that follow run without it.
    sys::ScopedFault f({"hardlink", "", sys::ERROR_NOT_SAME_DEVICE});
    EXPECT_EQ(create_link(LinkKind::Hard, dir.win_path("file.txt"), dir.win_path("h")).error(),
              "a hard link has to be on the same drive as its file");
  }
  {
    sys::ScopedFault f({"symlink", "", sys::ERROR_PRIVILEGE_NOT_HELD});
    EXPECT_TRUE(create_link(LinkKind::Symbolic, dir.win_path("folder"), dir.win_path("s")).error().starts_with(
        "Windows only lets administrators make symbolic links"));
  }
  {
    // A junction that can't be set leaves no folder behind.
    sys::ScopedFault f({"reparse", "", sys::ERROR_ACCESS_DENIED});
    EXPECT_EQ(create_link(LinkKind::Junction, dir.win_path("folder"), dir.win_path("j")).error(), "Access is denied.");
    EXPECT_FALSE(std::filesystem::exists(dir.host_path("j")));
  }
  // A junction into a folder that isn't empty fails and keeps the folder's contents.
  dir.write("full/x.txt", "x");
  EXPECT_FALSE(make_junction(dir.win_path("folder"), dir.win_path("full")));
  EXPECT_EQ(test::read_file(dir.host_path("full/x.txt")), "x");
}

TEST(Links, RelativeJunctionTargetIsTakenFromTheLinkFolder) {
  test::TempDir dir;
  dir.mkdir("a/target");
  // make_junction turns an existing empty folder into the junction, so the folder is made first.
  // create_link below makes its own.
  dir.mkdir("a/j");
  ASSERT_TRUE(make_junction("target", dir.win_path("a\\j")));
  EXPECT_EQ(host_link_text(dir.host_path("a/j")), dir.host_path("a/target") + "/");
  // create_link with a relative target checks and links the same place.
  ASSERT_TRUE(create_link(LinkKind::Junction, "target", dir.win_path("a\\j2")));
  // A junction reads back with the full path, resolved from the folder that holds the link,
  // whereas the symbolic link below keeps its relative text.
  EXPECT_EQ(read_link_spec(dir.win_path("a\\j2"))->target, dir.win_path("a\\target"));
  ASSERT_TRUE(create_link(LinkKind::Symbolic, "target", dir.win_path("a\\s")));
  EXPECT_EQ(host_link_text(dir.host_path("a/s")), "target");
}

}  // namespace
}  // namespace orv::vfs
