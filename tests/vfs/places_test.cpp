#include "vfs/places.h"

#include <gtest/gtest.h>

#include "support/temp_dir.h"

namespace orv::vfs {
namespace {

using K = core::LocationKind;

// Each text reaches the place its kind names, the disk telling which paths
// run into an archive file; the place answers what can be done there.
TEST(PlaceTable, TextsReachTheirPlaceAndItsAnswers) {
  test::TempDir dir;
  dir.write("docs/a.zip", "PK");
  dir.mkdir("plain.zip");
  const std::string zip = dir.win_path("docs\\a.zip");
  struct Case {
    std::string text;
    K kind;
    std::vector<Ability> can, cannot;
  } cases[] = {
      {dir.win_path("docs"), K::Local,
       {Ability::List, Ability::ReadFile, Ability::Write, Ability::Rename, Ability::Delete, Ability::Search,
        Ability::Watch, Ability::Measure, Ability::OnDisk, Ability::Nearby, Ability::HandOut, Ability::Wipe,
        Ability::Nested, Ability::SystemPath, Ability::LocalFiles},
       {Ability::FromAnywhere}},
      // A folder named like an archive is a folder.
      {dir.win_path("plain.zip"), K::Local, {Ability::OnDisk}, {}},
      {zip, K::Archive,
       {Ability::List, Ability::Nearby, Ability::Nested, Ability::SystemPath, Ability::LocalFiles},
       {Ability::ReadFile, Ability::Write, Ability::Rename, Ability::Delete, Ability::Search, Ability::Watch,
        Ability::Measure, Ability::OnDisk, Ability::HandOut, Ability::Wipe, Ability::FromAnywhere}},
      {zip + "\\sub", K::Archive, {Ability::List}, {Ability::Write}},
      {"sftp://me@host/data", K::Server,
       {Ability::List, Ability::ReadFile, Ability::Write, Ability::Rename, Ability::Delete, Ability::Nested},
       {Ability::Search, Ability::Watch, Ability::Measure, Ability::OnDisk, Ability::Nearby, Ability::HandOut,
        Ability::Wipe, Ability::FromAnywhere, Ability::SystemPath, Ability::LocalFiles}},
      {"FTP://host", K::Server, {Ability::Rename}, {Ability::OnDisk}},
      {"::{645FF040-5081-101B-9F08-00AA002F954E}", K::Shell, {Ability::List, Ability::Nearby, Ability::HandOut},
       {Ability::Write, Ability::Rename, Ability::Delete, Ability::Search, Ability::OnDisk, Ability::Wipe,
        Ability::Nested, Ability::FromAnywhere, Ability::SystemPath, Ability::LocalFiles}},
      {"coll://Work", K::Collection,
       {Ability::List, Ability::Nearby, Ability::HandOut, Ability::Wipe, Ability::FromAnywhere, Ability::LocalFiles},
       {Ability::Write, Ability::Rename, Ability::Delete, Ability::Search, Ability::Measure, Ability::OnDisk,
        Ability::Nested, Ability::SystemPath}},
      {"coll://", K::Collection, {Ability::List}, {Ability::Write}},
  };
  for (const Case& c : cases) {
    const core::Location location = location_of(c.text);
    EXPECT_EQ(location.kind(), c.kind) << c.text;
    EXPECT_EQ(location.text(), c.text);
    const Place& place = place_at(c.text);
    EXPECT_EQ(place.kind, c.kind) << c.text;
    EXPECT_NE(place.list, nullptr) << c.text;
    for (Ability a : c.can) EXPECT_TRUE(place.can(a)) << c.text << " ability " << int(a);
    for (Ability a : c.cannot) EXPECT_FALSE(place.can(a)) << c.text << " ability " << int(a);
  }
  EXPECT_EQ(location_of(zip + "\\sub").archive_file(), zip);
  EXPECT_EQ(location_of(zip + "\\sub").inner_path(), "sub");
}

// Until its owner puts a reader in, a place above this library fails its
// listing as unavailable instead of listing nothing.
TEST(PlaceTable, PlacesWithoutTheirReaderFailAsUnavailable) {
  struct KeepAll final : ListFilter {
    bool keeps(const core::Entry&) override { return true; }
    void leave_out(std::string) override {}
  } filter;
  for (const char* text : {"::{20D04FE0-3AEA-1069-A2D8-08002B30309D}", "coll://Work"}) {
    const core::Location location = location_of(text);
    const PlaceListing listing = place_of(location).list(ListRequest{location, filter});
    ASSERT_TRUE(listing.error) << text;
    EXPECT_EQ(listing.error->kind, ListError::Unavailable) << text;
    EXPECT_TRUE(listing.items.empty()) << text;
  }
}

}  // namespace
}  // namespace orv::vfs
