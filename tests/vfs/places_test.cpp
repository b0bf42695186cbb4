#include "vfs/places.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <set>

#include "support/temp_dir.h"
#include "sys/paths.h"
#include "tools.h"

namespace orv::vfs {
namespace {

using K = core::LocationKind;

// Whether a new file written at `at` through its place lands there whole.
bool write_lands(const Place& place, const core::Location& at, const std::string& host_file) {
  auto writer = place.open_write(at, WriteMode{});
  if (writer && (*writer)->write(std::string_view("made")) && (*writer)->commit())
    return test::read_file(host_file) == "made";
  return false;
}

// Whether the place's listing of `at` finds the item named `name`.
bool lists(const Place& place, const core::Location& at, const std::string& name) {
  struct KeepAll final : ListFilter {
    bool keeps(const core::Entry&) override { return true; }
    void leave_out(std::string) override {}
  } filter;
  const PlaceListing listing = place.list(ListRequest{at, filter});
  if (listing.error) return false;
  return std::any_of(listing.items.begin(), listing.items.end(),
                     [&](const auto& item) { return item.facts.name == name; });
}

// Each text reaches the place its kind names, the disk telling which paths
// run into an archive file; the place does there what it can: a folder is
// listed, stat'ed and written into, an archive read but never written.
TEST(PlaceTable, TextsReachTheirPlaceWithItsOperationsAndAbilities) {
  test::TempDir dir;
  dir.write("docs/seen.txt", "seen");
  ASSERT_TRUE(test::python(dir.host(), "import zipfile\nz = zipfile.ZipFile('docs/a.zip', 'w')\n"
                                       "z.writestr('sub/x.txt', '12345')\nz.close()\n"));
  dir.mkdir("plain.zip/in");
  const std::string zip = dir.win_path("docs\\a.zip");
  const std::string zip_bytes = test::read_file(dir.host_path("docs/a.zip"));
  struct Case {
    std::string text;
    K kind;
    std::string listed;  // a name its listing finds
    std::string written, written_host;  // where a new file goes, and where it lands on the disk if it does
    bool writes;
    std::vector<Ability> can, cannot;
  } cases[] = {
      {dir.win_path("docs"), K::Local, "seen.txt", dir.win_path("docs\\new.txt"), dir.host_path("docs/new.txt"), true,
       {Ability::Nearby, Ability::HandOut, Ability::Wipe, Ability::Nested, Ability::SystemPath, Ability::LocalFiles,
        Ability::Writable, Ability::SystemFiles, Ability::Searched, Ability::Deletes},
       {Ability::References}},
      // A folder named like an archive is a folder.
      {dir.win_path("plain.zip"), K::Local, "in", dir.win_path("plain.zip\\new.txt"), dir.host_path("plain.zip/new.txt"),
       true, {Ability::SystemPath}, {}},
      // Its files are read by extracting them; nothing is written into it in place.
      {zip, K::Archive, "sub", zip + "\\new.txt", dir.host_path("docs/a.zip/new.txt"), false,
       {Ability::Nearby, Ability::Nested, Ability::SystemPath, Ability::LocalFiles},
       {Ability::HandOut, Ability::Wipe, Ability::Writable, Ability::SystemFiles, Ability::Searched, Ability::Deletes}},
      {zip + "\\sub", K::Archive, "x.txt", zip + "\\sub\\new.txt", dir.host_path("docs/a.zip/sub/new.txt"), false,
       {Ability::Nested}, {Ability::Wipe}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const core::Location location = location_of(c.text);
    EXPECT_EQ(location.kind(), c.kind);
    EXPECT_EQ(location.text(), c.text);
    const Place& place = place_at(c.text);
    EXPECT_EQ(place.kind, c.kind);
    EXPECT_TRUE(lists(place, location, c.listed));
    auto found = place.stat(location);
    ASSERT_TRUE(found && *found);
    EXPECT_TRUE((*found)->is_dir);
    EXPECT_EQ(write_lands(place, location_of(c.written), c.written_host), c.writes);
    EXPECT_EQ(place.writable(), c.writes);
    for (Ability a : c.can) EXPECT_TRUE(place.can(a)) << "ability " << int(a);
    for (Ability a : c.cannot) EXPECT_FALSE(place.can(a)) << "ability " << int(a);
  }
  EXPECT_EQ(test::read_file(dir.host_path("docs/a.zip")), zip_bytes) << "the archive stays as it was";
  EXPECT_EQ(location_of(zip + "\\sub").archive_file(), zip);
  EXPECT_EQ(location_of(zip + "\\sub").inner_path(), "sub");
  EXPECT_EQ(place_of(K::Archive).auto_format, core::AutoFormatKind::Archive);
  EXPECT_EQ(place_of(K::Local).auto_format, std::nullopt);
}

// Each listed item holds the location its path reads as, whatever route
// listed it: a folder's own items and those of a folder opened in place or
// walked below it, an archive's items, and items read by their paths.
TEST(PlaceTable, ListedItemsHoldTheLocationsTheirPathsReadAs) {
  test::TempDir dir;
  dir.write("top/a.txt", "a");
  dir.write("top/sub/b.txt", "b");
  dir.mkdir("top/folder.zip");
  ASSERT_TRUE(test::python(dir.host(), "import zipfile\nz = zipfile.ZipFile('top/sub/c.zip', 'w')\n"
                                       "z.writestr('in/x.txt', '12345')\nz.close()\n"));
  struct KeepAll final : ListFilter {
    bool keeps(const core::Entry&) override { return true; }
    void leave_out(std::string) override {}
  } filter;
  const std::set<std::string> expanded{dir.win_path("top\\sub")};
  const std::string zip = dir.win_path("top\\sub\\c.zip");
  struct Case {
    std::string folder;
    ListDepth depth;
    std::vector<std::string> names;  // of the items listed, in any order
  } cases[] = {
      {dir.win_path("top"), ListDepth::Folder, {"a.txt", "b.txt", "c.zip", "folder.zip", "sub"}},
      {dir.win_path("top"), ListDepth::FoldersAndFiles, {"a.txt", "b.txt", "c.zip", "folder.zip", "sub"}},
      {dir.win_path("top"), ListDepth::FilesOnly, {"a.txt", "b.txt", "c.zip"}},
      {zip, ListDepth::Folder, {"in"}},
      {zip + "\\in", ListDepth::Folder, {"x.txt"}},
  };
  auto expect_read_as = [](const PlaceItem& item) {
    const core::Location read = location_of(item.location.text());
    EXPECT_EQ(item.location, read) << item.location.text();
    EXPECT_EQ(item.location.archive_file(), read.archive_file()) << item.location.text();
    EXPECT_EQ(item.location.inner_path(), read.inner_path()) << item.location.text();
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.folder);
    const core::Location folder = location_of(c.folder);
    const PlaceListing listing = place_of(folder).list(ListRequest{folder, filter, c.depth, &expanded});
    ASSERT_FALSE(listing.error);
    std::vector<std::string> names;
    for (const PlaceItem& item : listing.items) {
      names.push_back(item.facts.name);
      expect_read_as(item);
    }
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, c.names);
  }
  const std::vector<std::string> paths{dir.win_path("top\\a.txt"), zip, zip + "\\in\\x.txt", dir.win_path("top\\folder.zip")};
  const std::vector<std::optional<PlaceItem>> read = read_items(paths);
  ASSERT_EQ(read.size(), paths.size());
  for (size_t i = 0; i < paths.size(); ++i) {
    ASSERT_TRUE(read[i]) << paths[i];
    EXPECT_EQ(read[i]->location.text(), paths[i]);
    expect_read_as(*read[i]);
  }
  EXPECT_EQ(read[1]->location.kind(), K::Archive);
  EXPECT_EQ(read[2]->location.inner_path(), "in\\x.txt");
}

// Until its owner puts it in, a place above this library fails its listing
// as unavailable instead of listing nothing, and can do nothing else.
TEST(PlaceTable, PlacesNotPutInFailAsUnavailable) {
  struct KeepAll final : ListFilter {
    bool keeps(const core::Entry&) override { return true; }
    void leave_out(std::string) override {}
  } filter;
  for (const char* text : {"::{20D04FE0-3AEA-1069-A2D8-08002B30309D}", "coll://Work", "sftp://me@host/data"}) {
    const core::Location location = location_of(text);
    const Place& place = place_of(location);
    const PlaceListing listing = place.list(ListRequest{location, filter});
    ASSERT_TRUE(listing.error) << text;
    EXPECT_EQ(listing.error->kind, ListError::Unavailable) << text;
    EXPECT_TRUE(listing.items.empty()) << text;
    EXPECT_FALSE(write_lands(place, location, "")) << text;
    EXPECT_FALSE(place.writable()) << text;
    // Every other operation answers that it can't be done there.
    auto found = place.stat(location);
    ASSERT_FALSE(found) << text;
    EXPECT_TRUE(is_not_here(found.error())) << text;
    EXPECT_EQ(found.error().message(), "This can't be done in this place");
    EXPECT_TRUE(is_not_here(place.make_folder(location).error())) << text;
    EXPECT_TRUE(is_not_here(place.rename(location, location).error())) << text;
    EXPECT_TRUE(is_not_here(place.remove(location, Removal::Tree, {}).error())) << text;
    EXPECT_TRUE(is_not_here(place.take_out(location, {}).error())) << text;
    EXPECT_TRUE(is_not_here(place.watch(location, [] {}, sys::ChangeKinds::All).error())) << text;
    std::atomic<bool> stop{false};
    EXPECT_TRUE(is_not_here(place.measure(location, stop).error())) << text;
    EXPECT_TRUE(is_not_here(place.open_read(location, 0).error())) << text;
    EXPECT_TRUE(is_not_here(place.stamp(location).error())) << text;
    const PlaceListing walked = place.walk(ListRequest{location, filter, ListDepth::FilesOnly});
    ASSERT_TRUE(walked.error) << text;
    EXPECT_EQ(walked.error->kind, ListError::NotHere) << text;
    EXPECT_EQ(place.folder_sizes(location), FolderSizes::None) << text;
    EXPECT_EQ(place.cancel_token(), nullptr) << text;
    EXPECT_FALSE(place.grouped(location)) << text;
    EXPECT_TRUE(place.one_account(location, location)) << text;
    EXPECT_EQ(place.abilities, 0) << text;
    // Its names are its text's, as a path's.
    EXPECT_NE(place.title, nullptr);
    EXPECT_EQ(place.address(location), text);
  }
}

// Two locations are in one place when their kinds are, and a place reached
// through accounts says for itself which of its locations share one.
TEST(PlaceTable, SamePlaceAtBothEnds) {
  test::TempDir dir;
  dir.write("a.zip", "PK");
  const core::Location c = location_of("C:\\x"), d = location_of("D:\\y"), zip = location_of(dir.win_path("a.zip"));
  EXPECT_TRUE(same_place(c, d));
  EXPECT_FALSE(same_place(c, zip));
  EXPECT_FALSE(same_place(c, location_of("sftp://h/x")));
  EXPECT_FALSE(same_place(c, location_of("coll://Work")));
}

// The local place's operations on real files: what stat finds (a link as
// what it leads to), a file written under a temporary name until it is whole
// and continued from where it ends, read back from an offset, folders made
// with their parents, renamed over an item, and removed as the caller says.
TEST(LocalPlace, OperationsOnRealFiles) {
  test::TempDir dir;
  dir.write("f.txt", "hello world");
  dir.mkdir("sub/deep");
  ASSERT_EQ(::symlink((dir.host() + "/sub").c_str(), (dir.host() + "/link").c_str()), 0);
  const Place& local = place_of(K::Local);
  auto at = [&](const std::string& rel) { return location_of(dir.win_path(rel)); };

  auto file = local.stat(at("f.txt"));
  ASSERT_TRUE(file && *file);
  EXPECT_FALSE((*file)->is_dir);
  EXPECT_EQ((*file)->size, 11u);
  EXPECT_GT((*file)->modified, 0);
  auto folder = local.stat(at("sub"));
  ASSERT_TRUE(folder && *folder);
  EXPECT_TRUE((*folder)->is_dir);
  EXPECT_EQ((*folder)->size, 0u);
  auto link = local.stat(at("link"));
  ASSERT_TRUE(link && *link);
  EXPECT_TRUE((*link)->is_dir);
  EXPECT_TRUE((*link)->is_link);
  auto missing = local.stat(at("none/x"));
  ASSERT_TRUE(missing);
  EXPECT_FALSE(*missing);

  // Written under another name until committed; then it replaces the old file.
  {
    auto writer = local.open_write(at("f.txt"), WriteMode{0, true});
    ASSERT_TRUE(writer) << writer.error().message();
    ASSERT_TRUE((*writer)->write(std::string_view("new text")));
    EXPECT_EQ(test::read_file(dir.host_path("f.txt")), "hello world");
    ASSERT_TRUE((*writer)->commit());
  }
  EXPECT_EQ(test::read_file(dir.host_path("f.txt")), "new text");
  // Dropped without commit, nothing of it stays.
  { ASSERT_TRUE(local.open_write(at("gone.txt"), WriteMode{})); }
  EXPECT_FALSE(std::filesystem::exists(dir.host_path("gone.txt")));
  // Continued only from where it ends.
  EXPECT_FALSE(local.open_write(at("f.txt"), WriteMode{3, false}));
  {
    auto more = local.open_write(at("f.txt"), WriteMode{8, false});
    ASSERT_TRUE(more) << more.error().message();
    ASSERT_TRUE((*more)->write(std::string_view("!")));
    ASSERT_TRUE((*more)->commit());
  }
  EXPECT_EQ(test::read_file(dir.host_path("f.txt")), "new text!");

  // Read from an offset into a sink; written from a source.
  struct Into final : ByteSink {
    std::string got;
    sys::Expected<void, std::string> write(std::span<const char> b) override {
      got.append(b.data(), b.size());
      return {};
    }
    sys::Expected<void, std::string> flush() override { return {}; }
  } into;
  auto read = local.read_into(at("f.txt"), 4, into, {});
  ASSERT_TRUE(read);
  EXPECT_EQ(*read, 5u);
  EXPECT_EQ(into.got, "text!");
  auto source = local.open_read(at("f.txt"), 0);
  ASSERT_TRUE(source);
  auto written = local.write_from(at("copy.txt"), WriteMode{}, **source, {});
  ASSERT_TRUE(written) << written.error().message();
  EXPECT_EQ(test::read_file(dir.host_path("copy.txt")), "new text!");
  // A write that is told to stop leaves nothing under the name.
  auto again = local.open_read(at("f.txt"), 0);
  ASSERT_TRUE(again);
  auto stopped = local.write_from(at("stopped.txt"), WriteMode{}, **again, [](uint64_t) { return false; });
  ASSERT_FALSE(stopped);
  EXPECT_EQ(stopped.error().code, sys::ERROR_CANCELLED);
  EXPECT_FALSE(std::filesystem::exists(dir.host_path("stopped.txt")));

  ASSERT_TRUE(local.make_folder(at("made/with/parents")));
  EXPECT_TRUE(std::filesystem::is_directory(dir.host_path("made/with/parents")));
  ASSERT_TRUE(local.rename(at("copy.txt"), at("f.txt")));
  EXPECT_EQ(test::read_file(dir.host_path("f.txt")), "new text!");
  EXPECT_FALSE(std::filesystem::exists(dir.host_path("copy.txt")));

  // What a removal hands back: the item that went, nothing for one that stayed.
  Removed stayed;
  EXPECT_FALSE(local.remove(at("sub"), Removal::EmptyFolder, {.removed = &stayed}))
      << "a folder with something in it stays";
  EXPECT_TRUE(stayed.gone.empty());
  Removed went;
  ASSERT_TRUE(local.remove(at("made/with/parents"), Removal::EmptyFolder, {.removed = &went}));
  ASSERT_EQ(went.gone.size(), 1u);
  EXPECT_EQ(went.gone[0].text(), at("made/with/parents").text());
  ASSERT_TRUE(local.remove(at("f.txt"), Removal::File, {}));
  ASSERT_TRUE(local.remove(at("link"), Removal::Tree, {}));
  EXPECT_TRUE(std::filesystem::is_directory(dir.host_path("sub/deep"))) << "a link's target stays";
  ASSERT_TRUE(local.remove(at("sub"), Removal::Tree, {}));
  EXPECT_FALSE(std::filesystem::exists(dir.host_path("sub")));
  EXPECT_FALSE(std::filesystem::exists(dir.host_path("f.txt")));

  std::atomic<bool> stop{false};
  dir.write("m/a", "12345");
  auto measured = local.measure(at("m"), stop);
  ASSERT_TRUE(measured);
  EXPECT_EQ(measured->bytes, 5u);
}

// What an archive's place finds: the archive as a folder, a member by its
// path (letter case aside), nothing for a name it doesn't hold.
TEST(ArchivePlace, StatsTheArchiveAndItsMembers) {
  test::TempDir dir;
  ASSERT_TRUE(test::python(dir.host(), "import zipfile\nz = zipfile.ZipFile('a.zip', 'w')\n"
                                       "z.writestr('docs/x.txt', '12345')\nz.close()\n"));
  const std::string zip = dir.win_path("a.zip");
  const Place& archive = place_of(K::Archive);
  auto root = archive.stat(location_of(zip));
  ASSERT_TRUE(root && *root);
  EXPECT_TRUE((*root)->is_dir);
  auto member = archive.stat(location_of(zip + "\\DOCS\\x.txt"));
  ASSERT_TRUE(member && *member) << (member ? "none" : member.error().message());
  EXPECT_FALSE((*member)->is_dir);
  EXPECT_EQ((*member)->size, 5u);
  auto folder = archive.stat(location_of(zip + "\\docs"));
  ASSERT_TRUE(folder && *folder);
  EXPECT_TRUE((*folder)->is_dir);
  auto none = archive.stat(location_of(zip + "\\nothing.txt"));
  ASSERT_TRUE(none);
  EXPECT_FALSE(*none);
}

// The names a place gives its folders: the title, the address bar's steps by
// the host's path, the level up (Computer above the file system's root, the
// archive's folder above the archive) and the text the path box types over.
TEST(PlaceNames, LocalAndArchiveFolders) {
  test::TempDir dir;
  dir.write("a.zip", "PK");
  const core::Location folder = location_of(dir.win_path("sub"));
  const Place& local = place_of(folder);
  EXPECT_EQ(local.title(folder), "sub");
  const std::vector<core::Crumb> crumbs = local.crumbs(folder);
  ASSERT_GE(crumbs.size(), 2u);
  EXPECT_EQ(crumbs.front().path, sys::to_windows("/").value());
  EXPECT_EQ(crumbs.back().label, "sub");
  EXPECT_EQ(crumbs.back().path, dir.win_path("sub"));
  EXPECT_EQ(local.address(folder), dir.host_path("sub"));
  EXPECT_EQ(local.parent(folder)->text(), dir.win());
  const core::Location root = location_of(sys::to_windows("/").value());
  EXPECT_EQ(local.parent(root)->text(), core::kComputerPath);
  EXPECT_EQ(local.parent(root)->kind(), K::Shell);

  const core::Location inside = location_of(dir.win_path("a.zip\\docs"));
  const Place& archive = place_of(inside);
  EXPECT_EQ(archive.title(inside), "docs");
  EXPECT_EQ(archive.parent(inside)->kind(), K::Archive);
  EXPECT_EQ(archive.parent(inside)->inner_path(), "");
  const auto above = archive.parent(*archive.parent(inside));
  ASSERT_TRUE(above);
  EXPECT_EQ(above->kind(), K::Local);
  EXPECT_EQ(above->text(), dir.win());
}

// The panels of an empty and of a failed listing come from the place: an
// archive words its own, a folder the table's.
TEST(PlacePanels, FoldersAndArchives) {
  const core::Location folder = location_of("C:\\nowhere-at-all");
  const core::Location zip = core::Location::parse("C:\\z.zip\\in", [](std::string_view) {
    return std::optional<core::ArchiveSpan>(core::ArchiveSpan{7, 8});
  });
  ASSERT_EQ(zip.kind(), K::Archive);
  EXPECT_EQ(place_of(folder).empty_panel(folder).title, "This folder is empty");
  EXPECT_EQ(place_of(zip).empty_panel(zip).title, "Nothing in here");
  const ListError other{ListError::Other, "bad header"};
  EXPECT_EQ(place_of(folder).failed_panel(folder, other).title, "This folder couldn't be read");
  const Panel broken = place_of(zip).failed_panel(zip, other);
  EXPECT_EQ(broken.title, "This archive couldn't be read");
  EXPECT_EQ(broken.hint, "bad header.");
  EXPECT_EQ(broken.action, PanelAction::TryAgain);
  const Panel gone = place_of(zip).failed_panel(zip, ListError{ListError::NotFound, {}});
  EXPECT_EQ(gone.action, PanelAction::GoUp);
  EXPECT_EQ(place_of(folder).failed_panel(folder, ListError{ListError::Password, {}}).action, PanelAction::Password);
  EXPECT_EQ(std::string(place_of(zip).words->no_delete_title), "Zips open read-only");
  EXPECT_TRUE(place_of(folder).words->no_delete_title.empty());
}

}  // namespace
}  // namespace orv::vfs
