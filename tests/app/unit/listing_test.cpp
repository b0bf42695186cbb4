// Reading a location as the listing worker does: the listing filter with
// show-all, the tab's names to hide, hide.always and the types to show; what
// it leaves out and counts; flat views, folders opened in place, links, the
// cap; failures; collections.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>

#include "app/base/test_hooks.h"
#include "store/collections.h"
#include "store/test_hooks.h"
#include "app/display/listing.h"
#include "app/tab/rows.h"
#include "app/tab/tab_view.h"
#include "core/format.h"
#include "core/group.h"
#include "core/path.h"
#include "core/unicode.h"
#include "store/store.h"
#include "shell/local_time.h"
#include "support/fake_peers.h"
#include "support/temp_dir.h"
#include "sys/faults.h"
#include "sys/systime.h"
#include "sys/test_hooks.h"
#include "vfs/places.h"

namespace orv::app {
namespace {

ListingRequest request(const std::string& location, core::FolderFormat format = core::default_folder_format()) {
  ListingRequest r;
  r.location = vfs::location_of(location);
  r.format = std::move(format);
  r.started_ms = 1'700'000'000'000;
  return r;
}

std::set<std::string> name_set(const LocationRead& read) {
  std::set<std::string> out;
  for (const ListedEntry& e : read.entries) out.insert(e.name());
  return out;
}

std::vector<std::string> name_list(const LocationRead& read) {
  std::vector<std::string> out;
  for (const ListedEntry& e : read.entries) out.push_back(e.name());
  return out;
}

bool listed(const LocationRead& read) { return std::holds_alternative<Listed>(read.outcome); }

TEST(NamesToHide, JoinsTheTabsNamesAndThePreference) {
  struct Case {
    const char *own, *always, *expected;
  };
  for (const Case& c : {Case{"", "", ""}, Case{"~*", "", "~*"}, Case{"~*", "  ", "~*"}, Case{"", "*.tmp", "*.tmp"},
                        Case{" ", "*.tmp", "*.tmp"}, Case{"~*", "*.tmp", "~*; *.tmp"}})
    EXPECT_EQ(names_to_hide(c.own, c.always), c.expected) << c.own << " | " << c.always;
}

TEST(ReadLocation, ListingFilterHidesAndCounts) {
  test::TempDir dir;
  for (const char* f : {"a.tmp", "~a", "b.jpg", "c.txt", ".hidden"}) dir.write(f, "x");
  dir.mkdir("sub");
  dir.mkdir(".hdir");
  struct Case {
    const char* what;
    bool show_all;
    const char *own_hide, *always, *types;
    std::set<std::string> shown;
    uint64_t hidden;
  };
  const Case cases[] = {
      {"plain", false, "", "", "", {"sub", "a.tmp", "~a", "b.jpg", "c.txt"}, 2},
      {"hide.always", false, "", "*.tmp", "", {"sub", "~a", "b.jpg", "c.txt"}, 3},
      {"both", false, "~*", "*.tmp", "", {"sub", "b.jpg", "c.txt"}, 4},
      {"types keep folders", false, "", "", "*.jpg", {"sub", "b.jpg"}, 5},
      {"show all sets everything aside", true, "~*", "*.tmp", "*.jpg",
       {"sub", ".hdir", "a.tmp", "~a", "b.jpg", "c.txt", ".hidden"}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Tab tab;
    tab.format = core::default_folder_format();
    tab.format.hide = c.own_hide;
    tab.format.show_files = c.types;
    tab.show_all = c.show_all;
    const LocationRead read = read_location(request(dir.win(), listing_format(tab, c.always)));
    ASSERT_TRUE(listed(read));
    EXPECT_EQ(name_set(read), c.shown);
    EXPECT_EQ(read.hidden_count, c.hidden);
    EXPECT_EQ(read.left_out.size(), c.hidden);
    EXPECT_EQ(read.rows.size(), read.entries.size());
    for (size_t i = 0; i < read.entries.size(); ++i) EXPECT_EQ(read.entries[i].position, i);
  }
}

// Each entry holds the location its path reads as, so that what is done
// with it asks its own place: a folder's file and folder, an archive file in
// it, and the items inside that archive.
TEST(ReadLocation, EntriesHoldTheLocationsTheirPathsReadAs) {
  test::TempDir dir;
  dir.write("a.txt", "a");
  dir.mkdir("sub");
  ASSERT_EQ(std::system(("cd '" + dir.host() + "' && mkdir in && echo 12345 > in/x.txt && bsdtar -a -cf b.zip in && rm -r in").c_str()), 0);
  struct Case {
    std::string folder;
    std::map<std::string, bool> writable;  // by name: whether items can be written into it
  } cases[] = {
      {dir.win(), {{"a.txt", true}, {"sub", true}, {"b.zip", false}}},
      {dir.win_path("b.zip"), {{"in", false}}},
      {dir.win_path("b.zip") + "\\in", {{"x.txt", false}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.folder);
    const LocationRead read = read_location(request(c.folder));
    ASSERT_TRUE(listed(read));
    std::map<std::string, bool> writable;
    for (const ListedEntry& e : read.entries) {
      const core::Location read_as = vfs::location_of(e.location.text());
      EXPECT_EQ(e.location, read_as) << e.location.text();
      EXPECT_EQ(e.location.archive_file(), read_as.archive_file()) << e.location.text();
      EXPECT_EQ(e.location.inner_path(), read_as.inner_path()) << e.location.text();
      writable[e.name()] = vfs::can(e.location, vfs::Ability::Writable);
    }
    EXPECT_EQ(writable, c.writable);
  }
}

// A server folder's entries are made while its listing comes in: the same
// entries, texts, order and counts as any folder's; a listing cut off
// halfway leaves none of them.
TEST(ReadLocation, AServerFoldersEntriesAndWhatItLeavesOut) {
  std::string body;
  std::set<std::string> shown;
  std::vector<std::string> left_out;
  for (int i = 0; i < 1800; ++i) {
    const std::string name = i % 400 == 1 ? "Z" + std::to_string(i) + ".tmp" : i % 700 == 2 ? "a\\b" + std::to_string(i)
                                                                                         : "f" + std::to_string(i) + ".txt";
    body += "-rw-r--r-- 1 u g " + std::to_string(i * 100) + " Jan 01 2020 " + name + "\r\n";
    if (name.ends_with(".txt"))
      shown.insert(name);
    else
      left_out.push_back(name);
  }
  std::sort(left_out.begin(), left_out.end(), [](const std::string& a, const std::string& b) {
    return core::to_lower_full(a) < core::to_lower_full(b);
  });
  test::FakeFtpServer fake({.listing_piece = 9000, .listings = {{"/d", body}}});
  test::FakeFtpServer dropping({.drop_mid_listing = true, .listings = {{"/d", body}}});
  const std::string folder = "ftp://127.0.0.1:" + std::to_string(fake.port()) + "/d";
  Tab tab;
  tab.format = core::default_folder_format();
  const LocationRead read = read_location(request(folder, listing_format(tab, "*.tmp")));
  ASSERT_TRUE(listed(read));
  EXPECT_EQ(name_set(read), shown);
  EXPECT_EQ(read.left_out, left_out);
  EXPECT_EQ(read.hidden_count, left_out.size());
  ASSERT_EQ(read.rows.size(), read.entries.size());
  for (size_t i = 0; i < read.entries.size(); ++i) {
    const ListedEntry& e = read.entries[i];
    EXPECT_EQ(e.position, i);
    if (i > 0) {
      EXPECT_TRUE(core::natural_cmp(read.entries[i - 1].name(), e.name()) < 0) << e.name();
    }
    EXPECT_EQ(e.location.text(), folder + "/" + e.name());
    ASSERT_TRUE(e.location.server()) << e.name();
    EXPECT_EQ(e.location.server()->path, "/d/" + e.name());
    EXPECT_EQ(e.facts.size, std::stoull(e.name().substr(1)) * 100);
    EXPECT_FALSE(e.type_text.empty());
    EXPECT_FALSE(e.size_text.empty());
    EXPECT_FALSE(e.modified_text.empty());
  }

  const LocationRead cut =
      read_location(request("ftp://127.0.0.1:" + std::to_string(dropping.port()) + "/d", listing_format(tab, "*.tmp")));
  ASSERT_FALSE(listed(cut));
  EXPECT_TRUE(cut.entries.empty());
  EXPECT_TRUE(cut.left_out.empty());
}

// A server listing's rows are made while it comes in, and whether it came in
// the shown order is found meanwhile: one in order needs no sort after its
// last line; one that doesn't (a folder after files, a name out of place,
// another sort) is sorted as any listing. Either way the entries are in the
// sort's order and each row is its entry's, cut marks included, also where
// the entries moved to grow (more than 16,384).
TEST(ReadLocation, AServerListingsOrderAndRowsWhateverOrderItCameIn) {
  struct Line {
    std::string name;
    bool folder;
    uint64_t size;
  };
  auto by_name = [](int count) {
    std::vector<Line> lines;
    for (int i = 0; i < count; ++i) lines.push_back({"f" + std::to_string(i) + ".txt", false, uint64_t((i * 37) % 1000)});
    return lines;
  };
  const std::vector<Line> in_order = by_name(1500), many = by_name(17000);
  const std::vector<Line> reversed(in_order.rbegin(), in_order.rend());
  std::vector<Line> folder_late = in_order;
  folder_late.insert(folder_late.begin() + 1200, Line{"sub", true, 0});
  std::vector<Line> one_out = in_order;
  std::swap(one_out[1400], one_out[1401]);
  // Across the end of a part the listing is handed over in (512 lines).
  std::vector<Line> across = in_order;
  std::swap(across[511], across[512]);
  core::FolderFormat by_size = core::default_folder_format();
  by_size.sort.column = core::Column::Size;
  struct Case {
    const char* what;
    const std::vector<Line>& lines;
    core::FolderFormat format;
  };
  const Case cases[] = {
      {"in name order", in_order, core::default_folder_format()},
      {"reversed", reversed, core::default_folder_format()},
      {"a folder among the files", folder_late, core::default_folder_format()},
      {"two names swapped near the end", one_out, core::default_folder_format()},
      {"two names swapped across parts", across, core::default_folder_format()},
      {"in name order, sorted by size", in_order, by_size},
      {"more than the first room, in order", many, core::default_folder_format()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string body;
    for (const Line& l : c.lines)
      body += std::string(l.folder ? "d" : "-") + "rw-r--r-- 1 u g " + std::to_string(l.size) + " Jan 01 2020 " + l.name +
              "\r\n";
    test::FakeFtpServer fake({.listing_piece = 7000, .listings = {{"/d", body}}});
    const std::string folder = "ftp://127.0.0.1:" + std::to_string(fake.port()) + "/d";
    ListingRequest r = request(folder, c.format);
    for (size_t i = 0; i < c.lines.size(); i += 11) r.cut_keys.insert(core::path_key(folder + "/" + c.lines[i].name));
    const LocationRead read = read_location(r);
    ASSERT_TRUE(listed(read));
    ASSERT_EQ(read.entries.size(), c.lines.size());
    ASSERT_EQ(read.rows.size(), read.entries.size());
    std::vector<ListedEntry> sorted = read.entries;
    std::reverse(sorted.begin(), sorted.end());
    sort_entries(sorted, c.format.sort);
    for (size_t i = 0; i < read.entries.size(); ++i) {
      const ListedEntry& e = read.entries[i];
      ASSERT_EQ(e.name(), sorted[i].name()) << i;
      EXPECT_EQ(e.position, i);
      const auto alone = ui::ListRowModel::pack_row(entry_to_row(e, r.cut_keys, false, {}));
      ASSERT_EQ(read.rows[i].texts, alone.texts) << e.name();
      ASSERT_EQ(read.rows[i].flags, alone.flags) << e.name();
    }
    if (&c.lines == &folder_late) {
      EXPECT_EQ(read.entries.front().name(), "sub");
    }
  }
}

TEST(ReadLocation, ModifiedAndCreatedTextsEachOfTheirOwnTime) {
  test::TempDir dir;
  // Modified times far from the created ones (now), alternating item by
  // item, so that the two texts of an item differ and neighbours' repeat.
  const struct {
    const char* name;
    time_t modified;
  } items[] = {{"a", 1'000'000'000}, {"b", 1'300'000'000}, {"c", 1'300'000'000}, {"d", 1'000'000'000}};
  for (const auto& item : items) {
    dir.write(item.name);
    const timespec times[2] = {{item.modified, 0}, {item.modified, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, dir.host_path(item.name).c_str(), times, 0), 0);
  }
  core::FolderFormat with_created = core::default_folder_format();
  core::toggle_column(with_created, core::Column::Created);
  const LocationRead plain = read_location(request(dir.win()));
  const LocationRead both = read_location(request(dir.win(), with_created));
  ASSERT_TRUE(listed(plain) && listed(both));
  ASSERT_EQ(name_list(plain), (std::vector<std::string>{"a", "b", "c", "d"}));
  ASSERT_EQ(name_list(both), name_list(plain));
  for (size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(items[i].name);
    EXPECT_EQ(both.entries[i].modified_text, plain.entries[i].modified_text);
    EXPECT_TRUE(plain.entries[i].created_text.empty());
    EXPECT_FALSE(both.entries[i].created_text.empty());
    EXPECT_NE(both.entries[i].created_text, both.entries[i].modified_text);
  }
  EXPECT_EQ(both.entries[0].modified_text, both.entries[3].modified_text);
  EXPECT_EQ(both.entries[1].modified_text, both.entries[2].modified_text);
  EXPECT_NE(both.entries[0].modified_text, both.entries[1].modified_text);
}

// Items alike in a text (the type, the times, the size, the folder of a flat
// view) hold that text made once, whatever order the folder lists them in:
// two sizes in KB come in turns.
TEST(ReadLocation, ItemsAlikeHoldOneTextEach) {
  test::TempDir dir;
  const std::vector<std::string> names = {"sub/a.txt", "sub/b.txt", "sub/c.txt", "sub/d.txt", "sub/e.txt", "sub/f.txt"};
  for (size_t i = 0; i < names.size(); ++i) {
    dir.write(names[i], std::string(i % 2 == 0 ? 100 : 2500, 'x'));
    const timespec times[2] = {{1'300'000'000, 0}, {1'300'000'000, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, dir.host_path(names[i]).c_str(), times, 0), 0);
  }
  ListingRequest r = request(dir.win());
  r.flat_view = FlatView::FilesOnly;
  const LocationRead read = read_location(r);
  ASSERT_TRUE(listed(read));
  ASSERT_EQ(read.entries.size(), names.size());
  const ListedEntry& first = read.entries[0];
  EXPECT_EQ(first.folder, "sub");
  for (const ListedEntry& e : read.entries) {
    SCOPED_TRACE(e.name());
    EXPECT_FALSE(e.type_text.empty() || e.modified_text.empty() || e.size_text.empty());
    EXPECT_TRUE(e.type_text.same(first.type_text));
    EXPECT_TRUE(e.modified_text.same(first.modified_text));
    EXPECT_TRUE(e.folder.same(first.folder));
    for (const ListedEntry& other : read.entries)
      EXPECT_EQ(e.size_text.same(other.size_text), e.facts.size == other.facts.size) << other.name();
  }
}

TEST(ReadLocation, TimesOfOneLocalMinuteShareItsTextInEveryZone) {
  // In name order, times to the millisecond: two minutes interleaved, the
  // last and first millisecond of a minute, a zone whose minutes start 32 s
  // into UTC's (one UTC minute, two local ones), and the hour that daylight
  // saving skips, changing 30 s into a minute.
  constexpr int64_t kNoon = 1'600'000'020'000;    // 2020-09-13 12:27:00 UTC
  constexpr int64_t kSpring = 1'679'792'400'000;  // 2023-03-26 01:00:00 UTC
  const struct {
    const char* zone;
    std::vector<int64_t> times;
  } cases[] = {
      {"UTC0", {kNoon + 1'000, kNoon + 61'000, kNoon + 59'999, kNoon + 60'000, kNoon + 2'000, kNoon + 119'999, kNoon}},
      {"XYZ-0:19:32", {kNoon + 1'000, kNoon + 27'999, kNoon + 28'000, kNoon + 59'000, kNoon + 5'000, kNoon + 40'000}},
      {"CET-1CEST,M3.5.0/2:00:30,M10.5.0/3",
       {kSpring + 10'000, kSpring + 40'000, kSpring + 29'999, kSpring + 30'000, kSpring - 1, kSpring + 59'999}},
  };
  const char* old_zone = std::getenv("TZ");
  const std::optional<std::string> restore = old_zone ? std::optional<std::string>(old_zone) : std::nullopt;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.zone);
    ::setenv("TZ", c.zone, 1);
    test::TempDir dir;
    std::vector<std::string> names;
    for (size_t i = 0; i < c.times.size(); ++i) {
      names.push_back(std::string(1, char('a' + i)));
      dir.write(names.back());
      const timespec at{time_t(c.times[i] / 1000), long(c.times[i] % 1000) * 1'000'000};
      const timespec times[2] = {at, at};
      ASSERT_EQ(::utimensat(AT_FDCWD, dir.host_path(names.back()).c_str(), times, 0), 0);
    }
    const ListingRequest r = request(dir.win());
    const LocationRead read = read_location(r);
    ASSERT_TRUE(listed(read));
    ASSERT_EQ(name_list(read), names);
    const auto days = shell::today_and_yesterday(r.started_ms);
    const core::LocalDateTime today{days.today.year, days.today.month, days.today.day, days.today.hour, days.today.minute};
    const core::LocalDateTime yesterday{days.yesterday.year, days.yesterday.month, days.yesterday.day,
                                        days.yesterday.hour, days.yesterday.minute};
    for (size_t i = 0; i < c.times.size(); ++i) {
      SCOPED_TRACE(names[i]);
      EXPECT_EQ(read.entries[i].modified_text, core::format_list_date(sys::local_from_utc(c.times[i]), today, yesterday));
    }
  }
  if (restore) ::setenv("TZ", restore->c_str(), 1);
  else ::unsetenv("TZ");
}

TEST(ReadLocation, NeighboursOfOneSizeInKbShareItsTextAndTheNextGetsItsOwn) {
  // In name order: sizes within one KB, then across the KB steps, back and forth.
  test::TempDir dir;
  const std::pair<const char*, size_t> items[] = {{"a", 1},    {"b", 1023}, {"c", 1024}, {"d", 1025}, {"e", 2048},
                                                  {"f", 0},    {"g", 2049}, {"h", 3072}, {"i", 5},    {"j", 0}};
  for (const auto& [name, size] : items) dir.write(name, std::string(size, 'x'));
  const LocationRead read = read_location(request(dir.win()));
  ASSERT_TRUE(listed(read));
  ASSERT_EQ(read.entries.size(), std::size(items));
  for (size_t i = 0; i < std::size(items); ++i) {
    SCOPED_TRACE(items[i].first);
    EXPECT_EQ(read.entries[i].name(), items[i].first);
    EXPECT_EQ(read.entries[i].size_text, core::format_size_kb(items[i].second));
  }
}

TEST(ReadLocation, ABigFoldersRowsAreEachTheirOwnEntrysWhereverTheyWereMade) {
  // Enough items for the rows to be made in parts on several threads: every
  // row is its own entry's, cut marks included, as if made alone.
  test::TempDir dir;
  constexpr int kItems = 4500;
  for (int i = 0; i < kItems; ++i) {
    const std::string name = (i % 3 ? "file " : "Doc-") + std::to_string(i) + (i % 5 ? ".txt" : ".jpeg");
    if (i % 17 == 0)
      dir.mkdir(name);
    else
      dir.write(name, std::string(size_t(i % 3000), 'x'));
  }
  ListingRequest r = request(dir.win());
  const LocationRead first = read_location(r);
  ASSERT_TRUE(listed(first));
  ASSERT_EQ(first.entries.size(), size_t(kItems));
  for (size_t i = 0; i < first.entries.size(); i += 7) r.cut_keys.insert(core::path_key(first.entries[i].location.text()));
  const LocationRead read = read_location(r);
  ASSERT_EQ(read.rows.size(), read.entries.size());
  for (size_t i = 0; i < read.entries.size(); ++i) {
    SCOPED_TRACE(read.entries[i].name());
    EXPECT_EQ(read.entries[i].position, i);
    const auto alone = ui::ListRowModel::pack_row(entry_to_row(read.entries[i], r.cut_keys, false, {}));
    EXPECT_EQ(read.rows[i].texts, alone.texts);
    EXPECT_EQ(read.rows[i].present, alone.present);
    EXPECT_EQ(read.rows[i].flags, alone.flags);
    EXPECT_TRUE(std::equal(std::begin(read.rows[i].numbers), std::end(read.rows[i].numbers), std::begin(alone.numbers)));
  }
}

TEST(ReadLocation, FortyOneHiddenItemsKeepFortyNamesInOrder) {
  test::TempDir dir;
  for (int i = 0; i < 41; ++i) dir.write("." + std::string(i % 2 ? "B" : "a") + std::to_string(100 + i), "");
  const LocationRead read = read_location(request(dir.win()));
  ASSERT_TRUE(listed(read));
  EXPECT_TRUE(read.entries.empty());
  EXPECT_EQ(read.hidden_count, 41u);
  ASSERT_EQ(read.left_out.size(), 40u);
  EXPECT_TRUE(std::is_sorted(read.left_out.begin(), read.left_out.end(), [](const std::string& a, const std::string& b) {
    std::string la = a, lb = b;
    std::transform(la.begin(), la.end(), la.begin(), ::tolower);
    std::transform(lb.begin(), lb.end(), lb.begin(), ::tolower);
    return la < lb;
  }));
  EXPECT_TRUE(std::get<Listed>(read.outcome).free_space.has_value());
}

TEST(ReadLocation, FlatViewsAndFoldersOpenedInPlace) {
  test::TempDir dir;
  dir.write("top.txt", "x");
  dir.write("real/x.txt", "x");
  dir.write("real/deep/y.txt", "x");
  dir.write("real/.h", "x");
  dir.write("shut/z.txt", "x");
  std::filesystem::create_directory_symlink(dir.host_path("real"), dir.host_path("link"));

  ListingRequest r = request(dir.win());
  r.flat_view = FlatView::FilesOnly;
  LocationRead read = read_location(r);
  ASSERT_TRUE(listed(read));
  // Every file below, once (the link to a folder is never walked), none hidden.
  EXPECT_EQ(name_set(read), (std::set<std::string>{"top.txt", "x.txt", "y.txt", "z.txt"}));
  EXPECT_EQ(read.hidden_count, 0u);

  r.flat_view = FlatView::FoldersAndFiles;
  read = read_location(r);
  EXPECT_EQ(name_set(read),
            (std::set<std::string>{"top.txt", "real", "deep", "shut", "link", "x.txt", "y.txt", "z.txt"}));
  EXPECT_EQ(read.hidden_count, 1u);
  for (const ListedEntry& e : read.entries) {
    EXPECT_EQ(e.depth, 0) << e.name();
    if (e.name() == "y.txt") {
      EXPECT_EQ(e.folder, "real\\deep");
      EXPECT_EQ(e.location.text(), dir.win_path("real/deep/y.txt"));
    }
    if (e.name() == "top.txt") {
      EXPECT_EQ(e.folder, "");
    }
  }

  // A subfolder that can't be read is passed over.
  {
    sys::ScopedFault shut({.op = "list", .path_prefix = dir.win_path("shut")});
    read = read_location(r);
    ASSERT_TRUE(listed(read));
    EXPECT_FALSE(name_set(read).contains("z.txt"));
    EXPECT_TRUE(name_set(read).contains("y.txt"));
  }

  // Without a flat view only the folders opened in place are walked, their
  // items right after them, one level deeper.
  r.flat_view = FlatView::Off;
  r.expanded = {dir.win_path("real"), dir.win_path("link")};
  read = read_location(r);
  EXPECT_EQ(name_list(read), (std::vector<std::string>{"link", "real", "deep", "x.txt", "shut", "top.txt"}));
  for (const ListedEntry& e : read.entries) {
    const bool inside = e.name() == "deep" || e.name() == "x.txt";
    EXPECT_EQ(e.depth, inside ? 1 : 0) << e.name();
    EXPECT_EQ(e.expanded_here, e.name() == "real") << e.name();
    EXPECT_EQ(e.folder, inside ? "real" : "") << e.name();
  }
}

// Two folders whose names differ only in case are two folders here: the one
// opened in place is walked, its namesake stays shut.
TEST(ReadLocation, AFolderOpenedInPlaceLeavesItsNamesakeInAnotherCaseShut) {
  test::TempDir dir;
  dir.write("Sub/in.txt", "x");
  dir.write("sub/other.txt", "x");
  ListingRequest r = request(dir.win());
  r.flat_view = FlatView::Off;
  struct Case {
    std::vector<std::string> opened;
    std::set<std::string> names;
    std::set<std::string> marked;  // the folders shown as open
  };
  const Case cases[] = {
      {{"Sub"}, {"Sub", "sub", "in.txt"}, {"Sub"}},
      {{"sub"}, {"Sub", "sub", "other.txt"}, {"sub"}},
      {{"Sub", "sub"}, {"Sub", "sub", "in.txt", "other.txt"}, {"Sub", "sub"}},
      {{"SUB"}, {"Sub", "sub"}, {}},
  };
  for (const Case& c : cases) {
    r.expanded.clear();
    for (const std::string& name : c.opened) r.expanded.insert(dir.win_path(name));
    const LocationRead read = read_location(r);
    ASSERT_TRUE(listed(read));
    EXPECT_EQ(name_set(read), c.names) << c.opened.front();
    std::set<std::string> marked;
    for (const ListedEntry& e : read.entries)
      if (e.expanded_here) marked.insert(e.name());
    EXPECT_EQ(marked, c.marked) << c.opened.front();
  }
}

TEST(ReadLocation, FlatViewStopsAtTheCap) {
  test::TempDir dir(std::filesystem::exists("/dev/shm") ? "/dev/shm" : "");
  for (const char* sub : {"a", "b"}) {
    std::filesystem::create_directory(dir.host_path(sub));
    for (size_t i = 0; i < kListingCap / 2 + 5; ++i)
      std::ofstream(dir.host_path(std::string(sub) + "/f" + std::to_string(i)));
  }
  ListingRequest r = request(dir.win());
  r.flat_view = FlatView::FilesOnly;
  const LocationRead read = read_location(r);
  ASSERT_TRUE(listed(read));
  EXPECT_TRUE(read.truncated);
  EXPECT_EQ(read.entries.size(), kListingCap);
  r.flat_view = FlatView::Off;
  EXPECT_FALSE(read_location(r).truncated);
  // A plain folder of more items than a flat view's cap lists every one.
  for (size_t i = 0; i < 10; ++i) std::ofstream(dir.host_path("a/g" + std::to_string(i)));
  for (size_t i = 0; i < kListingCap / 2; ++i)
    std::filesystem::rename(dir.host_path("b/f" + std::to_string(i)), dir.host_path("a/m" + std::to_string(i)));
  const LocationRead plain = read_location(request(dir.win_path("a")));
  ASSERT_TRUE(listed(plain));
  EXPECT_FALSE(plain.truncated);
  EXPECT_EQ(plain.entries.size(), kListingCap + 15);
}

TEST(ReadLocation, FailuresCarryTheirKindAndNothingElse) {
  test::TempDir dir;
  dir.write("locked/a.txt", "x");
  LocationRead read = read_location(request(dir.win_path("gone")));
  ASSERT_FALSE(listed(read));
  EXPECT_EQ(std::get<ListFailed>(read.outcome).error.kind, vfs::ListError::NotFound);
  sys::ScopedFault denied({.op = "list", .path_prefix = dir.win_path("locked")});
  read = read_location(request(dir.win_path("locked")));
  ASSERT_FALSE(listed(read));
  EXPECT_EQ(std::get<ListFailed>(read.outcome).error.kind, vfs::ListError::AccessDenied);
  EXPECT_TRUE(read.entries.empty());
  EXPECT_TRUE(read.rows.empty());
  EXPECT_TRUE(read.left_out.empty());
  EXPECT_EQ(read.hidden_count, 0u);
}

TEST(ReadLocation, Collections) {
  store::Store store = *store::open_store_in_memory();
  store::load_collections(store);
  test::TempDir dir;
  dir.write("one.txt", "x");
  dir.write("two.txt", "x");
  ASSERT_TRUE(store::create_collection("Mine"));
  ASSERT_TRUE(store::add_to_collection("coll://Mine", {dir.win_path("one.txt"), dir.win_path("two.txt")}));
  store::register_collection(store::kFindResults);

  // "coll://" in any letter case lists the collections, by name.
  for (const char* root : {"coll://", "COLL://"}) {
    const LocationRead read = read_location(request(root));
    ASSERT_TRUE(listed(read)) << root;
    ASSERT_EQ(name_list(read), (std::vector<std::string>{"Find results", "Mine"}));
    EXPECT_EQ(read.entries[0].type_text, "For this session · 0 items");
    EXPECT_EQ(read.entries[1].type_text, "Collection · 2 items");
    EXPECT_EQ(read.entries[1].location.text(), "coll://Mine");
    EXPECT_EQ(read.hidden_count, 0u);
  }
  LocationRead read = read_location(request("coll://Mine"));
  EXPECT_EQ(name_list(read), (std::vector<std::string>{"one.txt", "two.txt"}));
  // An unknown collection is empty; a longer location in capitals is a path.
  read = read_location(request("coll://Nothing"));
  EXPECT_TRUE(listed(read));
  EXPECT_TRUE(read.entries.empty());
  EXPECT_FALSE(listed(read_location(request("COLL://Mine"))));
  store::reset_collections_for_testing();
}

// Every member tells where it is by its whole folder, in the searched folder
// or below it alike; a grouped collection's member too, its heading kept
// apart for the grouping. The folder is read from the member's own path, not
// kept beside it a second time, and its row shows it as the host's path.
TEST(ReadLocation, EveryCollectionMemberHasItsLocation) {
  store::Store store = *store::open_store_in_memory();
  store::load_collections(store);
  test::TempDir dir;
  for (const char* name : {"red.png", "a/red.png", "b/c/red.png"}) dir.write(name, "same");
  const std::vector<std::string> paths = {dir.win_path("red.png"), dir.win_path("a\\red.png"),
                                          dir.win_path("b\\c\\red.png")};
  store::register_collection(store::kFindResults);
  store::append_to_collection(store::kFindResults, paths);
  LocationRead read = read_location(request(std::string(store::kFindResults)));
  ASSERT_EQ(read.entries.size(), 3u);
  std::map<std::string, std::string> where;
  for (const ListedEntry& e : read.entries) {
    where[e.location.text()] = e.folder_text();
    EXPECT_TRUE(e.folder.empty()) << e.location.text();
  }
  EXPECT_EQ(where, (std::map<std::string, std::string>{
                       {paths[0], dir.win()}, {paths[1], dir.win_path("a")}, {paths[2], dir.win_path("b\\c")}}));
  std::set<QString> shown;
  for (const ListedEntry& e : read.entries) shown.insert(entry_to_row(e, {}, false, {}).location);
  EXPECT_EQ(shown, (std::set<QString>{QString::fromStdString(dir.host()), QString::fromStdString(dir.host() + "/a"),
                                      QString::fromStdString(dir.host() + "/b/c")}));

  store::register_grouped_collection(store::kDuplicates, {{paths[0], "Set 1"}, {paths[1], "Set 1"}, {paths[2], "Set 1"}});
  read = read_location(request(std::string(store::kDuplicates)));
  ASSERT_EQ(read.entries.size(), 3u);
  for (const ListedEntry& e : read.entries) {
    EXPECT_EQ(e.heading, "Set 1") << e.location.text();
    EXPECT_EQ(e.folder_text(), core::parent_path(e.location.text()).value_or("")) << e.location.text();
  }
  store::reset_collections_for_testing();
}

// A collection read with a stream (as a display reads it) hands its members
// over part by part, in its order, and keeps no list of them all besides.
TEST(ReadLocation, ACollectionHandsItsMembersToTheStreamInParts) {
  store::Store store = *store::open_store_in_memory();
  store::load_collections(store);
  test::TempDir dir;
  std::vector<std::string> paths;
  for (int i = 0; i < 10'000; ++i) {
    const std::string name = "f" + std::to_string(i / 100) + "/n" + std::to_string(i) + ".txt";
    if (i % 100 == 0) std::filesystem::create_directories(dir.host() + "/f" + std::to_string(i / 100));
    ::close(::open((dir.host() + "/" + name).c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644));
    paths.push_back(dir.win_path("f" + std::to_string(i / 100) + "\\n" + std::to_string(i) + ".txt"));
  }
  paths.insert(paths.begin() + 5000, dir.win_path("gone.txt"));
  store::register_collection(store::kFindResults);
  store::append_to_collection(store::kFindResults, paths);
  paths.erase(paths.begin() + 5000);

  struct Parts final : vfs::ItemStream {
    std::vector<std::string> got;
    size_t parts = 0, largest = 0, expected = 0;
    void restart() override { got.clear(); }
    void expect(size_t count) override { expected = count; }
    void take(std::span<vfs::PlaceItem> items) override {
      ++parts;
      largest = std::max(largest, items.size());
      for (vfs::PlaceItem& e : items) got.push_back(e.location.text());
    }
  } stream;
  struct KeepAll final : vfs::ListFilter {
    bool keeps(const core::Entry&) override { return true; }
    void leave_out(std::string) override {}
  } filter;
  const core::Location where = vfs::location_of(std::string(store::kFindResults));
  vfs::ListRequest r{where, filter};
  r.stream = &stream;
  const vfs::PlaceListing listing = vfs::place_of(where).list(r);
  EXPECT_FALSE(listing.error);
  EXPECT_TRUE(listing.streamed);
  EXPECT_TRUE(listing.items.empty());
  EXPECT_EQ(listing.total, paths.size());
  EXPECT_EQ(stream.got, paths);
  EXPECT_EQ(stream.expected, paths.size() + 1);  // the one gone too
  EXPECT_GT(stream.parts, 1u);
  EXPECT_LE(stream.largest, paths.size() / 2);

  // Read as a display reads it: every member, each with its row.
  const LocationRead read = read_location(request(std::string(store::kFindResults)));
  ASSERT_TRUE(listed(read));
  ASSERT_EQ(read.entries.size(), paths.size());
  EXPECT_EQ(read.rows.size(), paths.size());
  EXPECT_EQ(read.hidden_count, 0u);
  std::set<std::string> read_paths;
  for (const ListedEntry& e : read.entries) read_paths.insert(e.location.text());
  EXPECT_EQ(read_paths, std::set<std::string>(paths.begin(), paths.end()));
  store::reset_collections_for_testing();
}

TEST(ReadLocation, CollectionMembersInsideArchives) {
  store::Store store = *store::open_store_in_memory();
  store::load_collections(store);
  test::TempDir dir;
  dir.write("pack/docs/Report.txt", "twelve bytes");
  dir.write("pack/docs/Été.txt", "e");
  dir.write("broken.zip", "not a zip at all");
  const std::string zip = "cd '" + dir.host() + "/pack' && zip -qr ../box.zip docs";
  ASSERT_EQ(std::system(zip.c_str()), 0);
  dir.write("loose.txt", "x");
  ASSERT_TRUE(store::create_collection("Mixed"));
  const std::string box = dir.win_path("box.zip");
  ASSERT_TRUE(store::add_to_collection("coll://Mixed", {
      box + R"(\DOCS\report.TXT)",   // found: A to Z differ only in case
      box + R"(\docs\éTÉ.txt)",      // not found: a letter beyond A to Z differs in case
      box + R"(\docs\gone.txt)",     // not in the archive
      dir.win_path("broken.zip") + R"(\a.txt)",
      dir.win_path("loose.txt"),
      dir.win_path("deleted.txt"),
  }));
  const LocationRead read = read_location(request("coll://Mixed"));
  ASSERT_TRUE(listed(read));
  std::vector<std::string> names = name_list(read);
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"loose.txt", "report.TXT"}));
  for (const ListedEntry& e : read.entries) {
    if (e.name() != "report.TXT") {
      EXPECT_TRUE(e.on_disk);
      continue;
    }
    // The member's facts come from the archive's table.
    EXPECT_EQ(e.facts.size, 12u);
    EXPECT_GT(e.facts.modified, 0);
    EXPECT_FALSE(e.on_disk);
    EXPECT_FALSE(e.is_dir());
  }
  store::reset_collections_for_testing();
}

}  // namespace
}  // namespace orv::app
