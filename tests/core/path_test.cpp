/*
 * Pins down how paths are split, joined and compared for three kinds of root: a drive, a network
 * share and an ftp-like address. Local paths use backslashes and are compared without letter case;
 * addresses use slashes and keep the case of what follows the host. Crumbs are the common measure:
 * the parent and leaf name of a path have to agree with its crumb list.
 */
#include "core/path.h"

#include <gtest/gtest.h>

namespace orv::core {
namespace {

TEST(Path, ServerAddresses) {
  // The scheme is matched in any letter case and needs both slashes, at the very start of the
  // text; a host is not required.
  EXPECT_TRUE(is_server_address("ftp://host"));
  EXPECT_TRUE(is_server_address("FTP://host"));
  EXPECT_TRUE(is_server_address("FtpEs://host/x"));
  EXPECT_TRUE(is_server_address("sftp://"));
  EXPECT_FALSE(is_server_address("http://host"));
  EXPECT_FALSE(is_server_address("ftp:/host"));
  EXPECT_FALSE(is_server_address("C:\\ftp://x"));

  auto s = split_server_address("sftp://host:22/home/me");
  ASSERT_TRUE(s);
  EXPECT_EQ(s->server, "sftp://host:22/");
  EXPECT_EQ(s->rest, "home/me");
  s = split_server_address("ftp://host");
  ASSERT_TRUE(s);
  EXPECT_EQ(s->server, "ftp://host");
  EXPECT_EQ(s->rest, "");
  EXPECT_FALSE(split_server_address("C:\\x"));
}

// Local paths are upper-cased, with ß as SS, and lose trailing backslashes, but "C:\" keeps one so
// that it differs from "C:". In an address only the scheme, user and host are lower-cased, and a
// backslash is an ordinary character that stays.
TEST(Path, Keys) {
  struct Case {
    const char* path;
    const char* key;
  } cases[] = {
      {"c:\\windows\\", "C:\\WINDOWS"},
      {"C:\\WINDOWS", "C:\\WINDOWS"},
      {"C:", "C:"},
      {"C:\\", "C:\\"},
      {"c:\\\\\\", "C:\\"},
      {"\\\\srv\\Share\\\\", "\\\\SRV\\SHARE"},
      {"C:\\straße", "C:\\STRASSE"},
      {"straße", "STRASSE"},
      {"C:\\a\\\\b\\.\\..\\c/d", "C:\\A\\\\B\\.\\..\\C/D"},  // nothing else is cleaned
      {"\\\\\\", ""},
      {"", ""},
      {"FTP://Host/Dir/", "ftp://host/Dir"},
      {"ftp://Host/Dir", "ftp://host/Dir"},
      {"ftp://host/Dir//", "ftp://host/Dir"},
      {"ftp://Host", "ftp://host"},
      {"ftp://Host/", "ftp://host/"},
      {"sftp://ÜSER@Host/A\\B\\", "sftp://üser@host/A\\B\\"},
  };
  for (const auto& c : cases) EXPECT_EQ(path_key(c.path), c.key) << c.path;
  EXPECT_NE(path_key("ftp://host/dir"), path_key("ftp://host/Dir"));
  EXPECT_NE(path_key("ftp://host"), path_key("ftp://host/"));
}

TEST(Path, Join) {
  struct Case {
    const char* folder;
    const char* name;
    const char* out;
  } cases[] = {
      {"C:\\", "a", "C:\\a"},         {"C:", "a", "C:\\a"},
      {"C:\\x", "a.txt", "C:\\x\\a.txt"}, {"", "a", "\\a"},
      {"ftp://h", "a", "ftp://h/a"},  {"ftp://h/", "a", "ftp://h/a"},
      {"C:\\x/", "a", "C:\\x/\\a"},   {"ftp://h/x\\", "a", "ftp://h/x\\/a"},
  };
  for (const auto& c : cases) EXPECT_EQ(join_path(c.folder, c.name), c.out) << c.folder;
}

using Crumbs = std::vector<Crumb>;

TEST(Path, Crumbs) {
  struct Case {
    const char* path;
    // Each crumb is a label and the path it leads to. That path is rebuilt from the steps, so
    // doubled and trailing separators vanish. A share root is one crumb, so "\\srv\share\a" would
    // give two, not three. Text without a root gives none.
    Crumbs crumbs;
  } cases[] = {
      {"C:\\Users\\me\\", {{"C:", "C:\\"}, {"Users", "C:\\Users"}, {"me", "C:\\Users\\me"}}},
      {"C:\\", {{"C:", "C:\\"}}},
      {"C:", {{"C:", "C:\\"}}},
      {"c:Users", {{"c:", "c:\\"}, {"Users", "c:\\Users"}}},
      {"\\\\srv\\share\\a\\\\b",
       {{"\\\\srv\\share", "\\\\srv\\share\\"}, {"a", "\\\\srv\\share\\a"}, {"b", "\\\\srv\\share\\a\\b"}}},
      {"\\\\srv", {{"\\\\srv", "\\\\srv\\"}}},
      {"\\\\srv\\\\x", {{"\\\\srv", "\\\\srv\\"}, {"x", "\\\\srv\\x"}}},
      {"sftp://host/home//me/",
       {{"host", "sftp://host/"}, {"home", "sftp://host/home"}, {"me", "sftp://host/home/me"}}},
      {"ftp://host", {{"host", "ftp://host"}}},
      {"FTP://u@host:21/a", {{"u@host:21", "FTP://u@host:21/"}, {"a", "FTP://u@host:21/a"}}},
      {"C:\\a/b", {{"C:", "C:\\"}, {"a/b", "C:\\a/b"}}},
      {"docs\\a", {}},
      {"\\a", {}},
      {"", {}},
      {"C", {}},
      {"é:\\x", {}},  // the drive letter must be ASCII
  };
  for (const auto& c : cases) EXPECT_EQ(path_crumbs(c.path), c.crumbs) << c.path;
}

TEST(Path, ParentAndLeaf) {
  struct Case {
    const char* path;
    std::optional<std::string> parent;
    const char* leaf;
  } cases[] = {
      {"C:\\", std::nullopt, "C:"},
      {"C:\\a\\b.txt", "C:\\a", "b.txt"},
      {"C:\\a", "C:\\", "a"},
      {"\\\\srv\\share", std::nullopt, "\\\\srv\\share"},
      {"\\\\srv\\share\\x\\", "\\\\srv\\share\\", "x"},
      {"ftp://host", std::nullopt, "host"},
      {"ftp://host:21/", std::nullopt, "host:21"},
      {"ftp://host/a/b", "ftp://host/a", "b"},
      {"docs", std::nullopt, ""},
      {"C:\\a\\\\b\\\\c\\\\", "C:\\a\\b", "c"},
      {"C:a\\b", "C:\\a", "b"},
      {"\\\\srv\\\\share\\a", "\\\\srv\\share", "a"},
      {"ftp://host//a//b/", "ftp://host/a", "b"},
      {"C:\\d\\\xc3\xa9t\xc3\xa9\\\xe2\x82\xac.txt", "C:\\d\\\xc3\xa9t\xc3\xa9", "\xe2\x82\xac.txt"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(parent_path(c.path), c.parent) << c.path;
    EXPECT_EQ(path_leaf_name(c.path), c.leaf) << c.path;
    // The same as the crumbs say.
    auto crumbs = path_crumbs(c.path);
    // Fewer than two crumbs means a root or no root at all, and so no parent; otherwise the parent
    // is the path of the last crumb but one.
    EXPECT_EQ(parent_path(c.path),
              crumbs.size() < 2 ? std::nullopt : std::optional<std::string>(crumbs[crumbs.size() - 2].path))
        << c.path;
    EXPECT_EQ(path_leaf_name(c.path), crumbs.empty() ? "" : crumbs.back().label) << c.path;
  }
}

TEST(Path, SameOrInside) {
  struct Case {
    const char* path;
    const char* folder;
    bool inside;
  } cases[] = {
      {"C:\\Data", "c:\\data\\", true},
      {"C:\\Data\\x\\y", "C:\\DATA", true},
      {"C:\\Data2", "C:\\Data", false},
      {"C:\\x", "C:", true},
      {"C:\\x", "C:\\", true},
      {"D:\\x", "C:\\", false},
      {"C:\\STRASSE\\a", "c:\\straße", true},
      {"\\\\srv\\share\\a", "\\\\SRV\\share", true},
      {"ftp://host", "ftp://host/", false},
      {"ftp://host/a", "ftp://host", true},
      {"ftp://HOST/a/b", "ftp://host/a/", true},
      {"ftp://host/A", "ftp://host/a", false},
      {"ftp://host/ab", "ftp://host/a", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(is_same_or_inside(c.path, c.folder), c.inside) << c.path << " in " << c.folder;
}

// Each ".." takes away the step before it and stops at the root: "C:\tmp\x\..\..\etc" loses x,
// then tmp. Once a dot step is taken out, the path is rebuilt and loses doubled and trailing
// separators; with none to take out, it comes back exactly as given.
TEST(Path, DotStepsTakenOut) {
  struct Case {
    const char* path;
    const char* normal;
  } cases[] = {
      {"C:\\tmp\\x\\..\\..\\etc", "C:\\etc"},
      {"C:\\a\\.\\b\\.", "C:\\a\\b"},
      {"C:\\a\\..", "C:\\"},
      {"C:\\..\\..\\x", "C:\\x"},
      {"C:..", "C:\\"},
      {"c:\\A\\\\b\\..\\", "c:\\A"},
      {"\\\\srv\\share\\a\\..\\..\\b", "\\\\srv\\share\\b"},
      {"C:\\a.zip\\in\\..\\out", "C:\\a.zip\\out"},
      {"sftp://me@host/a/b/../c", "sftp://me@host/a/c"},
      {"ftp://host/a/..", "ftp://host/"},
      // Unchanged: nothing to take out, no root, the literal form.
      {"C:\\a\\\\b\\", "C:\\a\\\\b\\"},
      {"C:\\a\\...\\..b", "C:\\a\\...\\..b"},
      {"..\\x", "..\\x"},
      {"\\\\?\\C:\\a\\..", "\\\\?\\C:\\a\\.."},
      {"::{645FF040-5081-101B-9F08-00AA002F954E}", "::{645FF040-5081-101B-9F08-00AA002F954E}"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(without_dot_steps(c.path), c.normal) << c.path;
}

}  // namespace
}  // namespace orv::core
