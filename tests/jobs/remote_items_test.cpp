// Places of server jobs: parsing, texts without passwords, joining and
// parents, one server or two, names from listings, the transfer limit, and
// the operations on local places (real folders).
#include <gtest/gtest.h>

#include <filesystem>

#include "i18n/translate.h"
#include "jobs/remote_items.h"
#include "support/temp_dir.h"

namespace orv::jobs {
namespace {

namespace fs = std::filesystem;

remote::RemoteTarget target_of(const Endpoint& e) { return std::get<endpoint::Remote>(e).target; }

Endpoint remote_at(const std::string& text) { return parse_endpoint(text).value(); }

TEST(RemoteItems, ParseEndpointTellsPlacesApartAndKeepsNoPassword) {
  i18n::set_language("en");
  struct Case {
    std::string text;
    bool remote;
    std::string text_back;  // endpoint_text, or the failure
  };
  const Case cases[] = {
      {"C:\\Users\\me\\a.txt", false, "C:\\Users\\me\\a.txt"},
      {"\\\\server\\share\\x", false, "\\\\server\\share\\x"},
      {"SFTP://me@Host:2222/data/x", true, "sftp://me@Host:2222/data/x"},
      {"ftp://me:secret@host/a/", true, "ftp://me@host/a"},
      {"ftp://", false, "ftp:// isn't a server's address"},
      {"ftp:///folder", false, "ftp:///folder isn't a server's address"},
      {"ftp://me:secret@/folder", false, "ftp://me@/folder isn't a server's address"},
      {"sftp://host:99999/x", false, "sftp://host:99999/x isn't a server's address"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    auto e = parse_endpoint(c.text);
    bool parse_fails = c.text_back.ends_with("isn't a server's address");
    ASSERT_EQ(e.has_value(), !parse_fails);
    if (!e) {
      EXPECT_EQ(e.error(), c.text_back);
      continue;
    }
    EXPECT_EQ(is_remote(*e), c.remote);
    EXPECT_EQ(endpoint_text(*e), c.text_back);
  }
}

TEST(RemoteItems, WithoutPasswordTakesOnlyThePassword) {
  struct Case {
    std::string in, out;
  };
  const Case cases[] = {
      {"ftp://me:pw@host/a:b@c", "ftp://me@host/a:b@c"},  // '@' and ':' in the path stay
      {"ftp://me@host/x", "ftp://me@host/x"},
      {"sftp://me:p:w@x@host:22", "sftp://me@host:22"},  // the last '@' ends the user part
      {"C:\\me:pw@x", "C:\\me:pw@x"},                    // no server address
      {"ftps://:pw@host", "ftps://@host"},
  };
  for (const auto& c : cases) EXPECT_EQ(without_password(c.in), c.out) << c.in;
  EXPECT_EQ(shown_leaf_name("ftp://me:pw@host"), "me@host");
  EXPECT_EQ(shown_leaf_name("ftp://me:pw@host/a/b.txt"), "b.txt");
  EXPECT_EQ(shown_leaf_name("C:\\w\\me:pw@x"), "me:pw@x");
}

TEST(RemoteItems, SameServerIgnoresAsciiCaseOfTheHostAndThePath) {
  struct Case {
    std::string a, b;
    bool same;
  };
  const Case cases[] = {
      {"sftp://me@Example.ORG/a", "sftp://me@example.org/b/c", true},
      {"sftp://me@host/a", "sftp://Me@host/a", false},          // user names compare exactly
      {"sftp://me@host/a", "sftp://me@host:2222/a", false},     // port
      {"ftp://me@host/a", "ftpes://me@host/a", false},          // protocol
      {"ftp://me@\xC3\x84rger.de/a", "ftp://me@\xC3\xA4rger.de/a", false},  // only ASCII letters fold
      {"ftp://host/a", "C:\\a", false},
      {"C:\\a", "C:\\a", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.a + " / " + c.b);
    EXPECT_EQ(same_server(parse_endpoint(c.a).value(), parse_endpoint(c.b).value()), c.same);
  }
}

TEST(RemoteItems, JoinAndParentFollowThePlacesOwnPaths) {
  EXPECT_EQ(target_of(endpoint_join(remote_at("ftp://h/a"), "b c")).path, "/a/b c");
  EXPECT_EQ(target_of(endpoint_join(remote_at("ftp://h/"), "b")).path, "/b");
  EXPECT_EQ(std::get<endpoint::Local>(endpoint_join(endpoint::Local{"C:\\a\\"}, "b")).path, "C:\\a\\b");

  struct Case {
    std::string path;
    std::optional<std::string> parent;
  };
  const Case cases[] = {
      {"/a/b", "/a"},
      {"/a", "/"},
      {"/", std::nullopt},
      {"/we\\ird/x", "/we\\ird"},  // a backslash in a server name is no separator
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    Endpoint e = endpoint::Remote{remote::remote_target_at(target_of(remote_at("sftp://me@h:2222/")), c.path)};
    auto p = endpoint_parent(e);
    ASSERT_EQ(p.has_value(), c.parent.has_value());
    if (!p) continue;
    EXPECT_EQ(target_of(*p).path, *c.parent);
    EXPECT_TRUE(same_server(*p, e));
  }
  EXPECT_EQ(std::get<endpoint::Local>(*endpoint_parent(endpoint::Local{"C:\\a\\b"})).path, "C:\\a");
  EXPECT_FALSE(endpoint_parent(endpoint::Local{"C:\\"}));
  EXPECT_EQ(endpoint_leaf_name(remote_at("sftp://h/a/report.txt")), "report.txt");
}

TEST(RemoteItems, NamesFromListingsBecomeStepsOnlyWhenTheyStayInTheFolder) {
  const Endpoint local = endpoint::Local{"C:\\dest"};
  const Endpoint server = remote_at("sftp://h/dest");
  struct Case {
    std::string name;
    bool on_this_pc, on_a_server;
  };
  const Case cases[] = {
      {"report.txt", true, true},
      {".profile", true, true},
      {"12:30 notes", false, true},  // here in the form local paths carry it, below
      {"12\uF03A30 notes", true, true},
      {"back\uF05Cslash \uF0E9", true, true},
      {"caf\uF0C3\uF0A9", false, true},  // not the form the local map gives (that is "café")
      {"C:", false, true},
      {"a\\b", false, false},
      {"..\\..\\x", false, false},
      {"a/b", false, false},
      {"..", false, false},
      {".", false, false},
      {"", false, false},
      {"tab\there", false, false},
      {std::string("nul\0x", 5), false, false},
      {"line\nbreak", false, false},
      {"CON", false, true},  // a device name on this PC
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(usable_listed_name(c.name, local), c.on_this_pc);
    EXPECT_EQ(usable_listed_name(c.name, server), c.on_a_server);
  }
}

TEST(RemoteItems, NamesBetweenThisPcAndAServerKeepTheirBytes) {
  const Endpoint local = endpoint::Local{"C:\\dest"};
  const Endpoint server = remote_at("sftp://h/dest");
  EXPECT_EQ(name_between("12:30 \"hi\" caf\xe9", server, local), "12\uF03A30 \uF022hi\uF022 caf\uF0E9");
  EXPECT_EQ(name_between("12\uF03A30 \uF022hi\uF022 caf\uF0E9", local, server), "12:30 \"hi\" caf\xe9");
  EXPECT_EQ(name_between("12\uF03A30", local, local), "12\uF03A30");
  EXPECT_EQ(name_between("12:30", server, server), "12:30");
}

TEST(RemoteItems, TransferLimitStaysBetweenOneAndEight) {
  EXPECT_EQ(transfer_limit(), 4u) << "until the preferences are read";
  const std::pair<uint32_t, uint32_t> cases[] = {{0, 1}, {1, 1}, {3, 3}, {8, 8}, {12, 8}};
  for (auto [in, out] : cases) {
    set_transfer_limit(in);
    EXPECT_EQ(transfer_limit(), out) << in;
  }
  set_transfer_limit(4);
}

TEST(RemoteItems, FirstPathStepIsTheTextBeforeTheFirstBackslash) {
  EXPECT_EQ(first_path_step("a\\b\\c"), "a");
  EXPECT_EQ(first_path_step("abc"), "abc");
  EXPECT_EQ(first_path_step(""), "");
  EXPECT_EQ(first_path_step("a/b"), "a/b");
}

TEST(RemoteItems, LocalPlacesAreStatedListedMadeAndRenamed) {
  i18n::set_language("en");
  orv::test::TempDir dir;
  dir.write("f.txt", "12345");
  dir.mkdir("folder");
  fs::create_directory_symlink(dir.host_path("folder"), dir.host_path("folder-link"));
  Endpoint root = endpoint::Local{dir.win()};

  auto file = stat_endpoint(endpoint_join(root, "f.txt"));
  ASSERT_TRUE(file);
  EXPECT_TRUE(file->present);
  EXPECT_FALSE(file->is_dir);
  EXPECT_EQ(file->size, 5u);
  EXPECT_GT(file->modified, 0);
  EXPECT_TRUE(stat_endpoint(endpoint_join(root, "folder-link"))->is_dir) << "links are followed";
  EXPECT_FALSE(stat_endpoint(endpoint_join(root, "missing"))->present);

  auto items = list_endpoint(root);
  ASSERT_TRUE(items);
  EXPECT_EQ(items->size(), 3u);
  auto listed_missing = list_endpoint(endpoint_join(root, "missing"));
  ASSERT_FALSE(listed_missing);
  EXPECT_EQ(listed_missing.error(), "folder not found");

  ASSERT_TRUE(make_endpoint_folder(endpoint_join(root, "x\\y\\z")));
  EXPECT_TRUE(fs::is_directory(dir.host_path("x/y/z")));
  auto blocked = make_endpoint_folder(endpoint_join(root, "f.txt\\sub"));
  ASSERT_FALSE(blocked);
  EXPECT_NE(blocked.error().find(" (os error "), std::string::npos) << blocked.error();

  dir.write("g.txt", "g");
  ASSERT_TRUE(rename_endpoint(endpoint_join(root, "g.txt"), endpoint_join(root, "f.txt")));
  EXPECT_EQ(orv::test::read_file(dir.host_path("f.txt")), "g") << "a file of the new name is replaced";
  auto mixed = rename_endpoint(endpoint_join(root, "f.txt"), remote_at("sftp://h/f.txt"));
  ASSERT_FALSE(mixed);
  EXPECT_EQ(mixed.error(), "not on the same server");
  // Two servers: refused before either is asked.
  auto across = rename_endpoint(remote_at("sftp://h/f.txt"), remote_at("sftp://other/f.txt"));
  ASSERT_FALSE(across);
  EXPECT_EQ(across.error(), "not on the same server");
}

}  // namespace
}  // namespace orv::jobs
