// Locations of server jobs through the table of places: reading a job's
// texts, texts without passwords, children and parents, one server or two,
// names from listings, the transfer limit, and the operations of the local
// place (real folders).
#include <gtest/gtest.h>

#include <filesystem>

#include "i18n/translate.h"
#include "jobs/remote_copy.h"
#include "jobs/remote_items.h"
#include "jobs/spec.h"
#include "support/temp_dir.h"
#include "vfs/places.h"

namespace orv::jobs {
namespace {

namespace fs = std::filesystem;

core::Location at(const std::string& text) { return transfer_location(core::Location::parse(text)).value(); }

const vfs::Place& place(const core::Location& e) { return vfs::place_of(e); }

core::Location child(const core::Location& folder, std::string_view name) { return place(folder).child(folder, name); }

TEST(RemoteItems, TransferLocationTellsPlacesApartAndKeepsNoPassword) {
  i18n::set_language("en");
  struct Case {
    std::string text;
    bool server;
    std::string text_back;  // the location's text, or the failure
  };
  const Case cases[] = {
      {"C:\\Users\\me\\a.txt", false, "C:\\Users\\me\\a.txt"},
      {"C:\\Users\\me\\a.zip", false, "C:\\Users\\me\\a.zip"},  // a file here, not a place inside it
      {"\\\\server\\share\\x", false, "\\\\server\\share\\x"},
      {"SFTP://me@Host:2222/data/x", true, "sftp://me@Host:2222/data/x"},
      {"ftp://me:secret@host/a/", true, "ftp://me@host/a"},
      {"ftp://host:21/a", true, "ftp://host/a"},
      {"ftp://", false, "ftp:// isn't a server's address"},
      {"ftp:///folder", false, "ftp:///folder isn't a server's address"},
      {"ftp://me:secret@/folder", false, "ftp://me@/folder isn't a server's address"},
      {"sftp://host:99999/x", false, "sftp://host:99999/x isn't a server's address"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    auto e = transfer_location(core::Location::parse(c.text));
    bool parse_fails = c.text_back.ends_with("isn't a server's address");
    ASSERT_EQ(e.has_value(), !parse_fails);
    if (!e) {
      EXPECT_EQ(e.error(), c.text_back);
      continue;
    }
    EXPECT_EQ(e->server().has_value(), c.server);
    EXPECT_EQ(place(*e).can(vfs::Ability::Nearby), !c.server);
    EXPECT_EQ(e->text(), c.text_back);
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

TEST(RemoteItems, OnePlaceIsOneServerAccountIgnoringAsciiCaseOfTheHostAndThePath) {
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
      {"C:\\a", "D:\\b", true},  // this PC's folders are one place
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.a + " / " + c.b);
    EXPECT_EQ(vfs::same_place(at(c.a), at(c.b)), c.same);
  }
}


// The copy engine of this PC takes a job only where every item is in the
// destination's place and that place's jobs run here: one server account at
// both ends is one place, yet its jobs go through the server.
TEST(RemoteItems, AJobRunsHereOnlyWithinOnePlaceWhoseJobsRunHere) {
  struct Case {
    std::vector<std::string> items;
    std::string at;  // "": a job with no other end (a deletion)
    bool here;
  };
  const Case cases[] = {
      {{"C:\\a", "D:\\b"}, "E:\\to", true},
      {{}, "C:\\to", true},
      {{"C:\\a", "sftp://me@host/b"}, "C:\\to", false},
      {{"sftp://me@host/b"}, "C:\\to", false},
      {{"C:\\a"}, "sftp://me@host/to", false},
      {{"sftp://me@host/a"}, "sftp://me@host/to", false},
      {{"::{20D04FE0-3AEA-1069-A2D8-08002B30309D}\\x"}, "C:\\to", false},
      {{"C:\\a", "D:\\b"}, "", true},
      {{}, "", true},
      {{"C:\\a", "ftp://host/b"}, "", false},
      {{"ftp://host/b", "C:\\a"}, "", false},
      {{"ftp://host/a", "ftp://host/b"}, "", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE((c.items.empty() ? std::string("(none)") : c.items.front()) + " -> " + c.at);
    const std::vector<core::Location> items = locations_of(c.items);
    EXPECT_EQ(c.at.empty() ? runs_here(items) : runs_here(items, core::Location::parse(c.at)), c.here);
  }
}
TEST(RemoteItems, ChildAndParentFollowThePlacesOwnPaths) {
  EXPECT_EQ(child(at("ftp://h/a"), "b c").server()->path, "/a/b c");
  EXPECT_EQ(child(at("ftp://h/"), "b").server()->path, "/b");
  EXPECT_EQ(child(at("ftp://me:pw@h/a"), "b").text(), "ftp://me@h/a/b");
  EXPECT_EQ(child(at("C:\\a\\"), "b").text(), "C:\\a\\b");
  EXPECT_EQ(child(at("C:\\a"), "b.zip").kind(), core::LocationKind::Local) << "nothing asks the disk";

  struct Case {
    std::string path;
    std::optional<std::string> parent;
  };
  const Case cases[] = {
      {"/a/b", "/a"},
      {"/a", "/"},
      {"/", std::nullopt},
      {"/we\\ird/x", "/we/ird"},  // an address reads a backslash as a separator
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    const core::Location e = at("sftp://me@h:2222" + c.path);
    auto p = place(e).parent(e);
    ASSERT_EQ(p.has_value(), c.parent.has_value());
    if (!p) continue;
    EXPECT_EQ(p->server()->path, *c.parent);
    EXPECT_TRUE(vfs::same_place(*p, e));
  }
  EXPECT_EQ(core::path_leaf_name(at("sftp://h/a/report.txt").text()), "report.txt");
}

TEST(RemoteItems, NamesFromListingsBecomeStepsOnlyWhenTheyStayInTheFolder) {
  const core::Location local = at("C:\\dest");
  const core::Location server = at("sftp://h/dest");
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
  const core::Location local = at("C:\\dest");
  const core::Location server = at("sftp://h/dest");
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

// Every item, hidden or not.
class EveryItem final : public vfs::ListFilter {
 public:
  bool keeps(const core::Entry&) override { return true; }
  void leave_out(std::string) override {}
};

TEST(RemoteItems, LocalPlacesAreStatedListedMadeAndRenamed) {
  i18n::set_language("en");
  orv::test::TempDir dir;
  dir.write("f.txt", "12345");
  dir.mkdir("folder");
  fs::create_directory_symlink(dir.host_path("folder"), dir.host_path("folder-link"));
  const core::Location root = at(dir.win());
  const vfs::Place& here = place(root);

  auto file = here.stat(child(root, "f.txt"));
  ASSERT_TRUE(file);
  ASSERT_TRUE(*file);
  EXPECT_FALSE((*file)->is_dir);
  EXPECT_EQ((*file)->size, 5u);
  EXPECT_GT((*file)->modified, 0);
  EXPECT_TRUE((*here.stat(child(root, "folder-link")))->is_dir) << "links are followed";
  EXPECT_FALSE(*here.stat(child(root, "missing")));

  EveryItem every;
  auto items = here.list(vfs::ListRequest{root, every});
  ASSERT_FALSE(items.error);
  EXPECT_EQ(items.items.size(), 3u);
  const core::Location missing = child(root, "missing");
  auto listed_missing = here.list(vfs::ListRequest{missing, every});
  ASSERT_TRUE(listed_missing.error);
  EXPECT_EQ(vfs::list_error_text(*listed_missing.error), "folder not found");

  ASSERT_TRUE(here.make_folder(child(root, "x\\y\\z")));
  EXPECT_TRUE(fs::is_directory(dir.host_path("x/y/z")));
  auto blocked = here.make_folder(child(root, "f.txt\\sub"));
  ASSERT_FALSE(blocked);
  EXPECT_NE(blocked.error().code, 0u);

  dir.write("g.txt", "g");
  ASSERT_TRUE(here.rename(child(root, "g.txt"), child(root, "f.txt")));
  EXPECT_EQ(orv::test::read_file(dir.host_path("f.txt")), "g") << "a file of the new name is replaced";
  EXPECT_FALSE(vfs::same_place(child(root, "f.txt"), at("sftp://h/f.txt")));
  // Two servers: refused before either is asked.
  const core::Location there = at("sftp://h/f.txt");
  auto across = place(there).rename(there, at("sftp://other/f.txt"));
  ASSERT_FALSE(across);
  EXPECT_EQ(across.error().message(), "not on the same server");
}

}  // namespace
}  // namespace orv::jobs
