// Folder sizes go by full path (a flat view lists one name from several
// places), and the info tip's measurings queue beside the automatic
// measuring of a real folder without stopping it.
#include <QQuickView>
#include <gtest/gtest.h>
#include <unistd.h>

#include <QTimer>
#include <cstdio>

#include "app/base/command_ids.h"
#include "app/base/prefs.h"
#include "app/display/folder_read.h"
#include "app/display/folder_sizes.h"
#include "app/jobs/jobs_window.h"
#include "app/tab/status.h"
#include "app/window/commands.h"
#include "core/path.h"
#include "app/unit/window_fixture.h"
#include "support/locations.h"
#include "support/temp_dir.h"
#include "ui/shared_globals.h"
#include "ui/surfaces_gen.h"

namespace orv::app {
namespace {

// The bytes of the files below a folder as GNU find adds them up (links not followed).
std::string gnu_find_sum(const std::string& host) {
  std::string out;
  FILE* p = ::popen(("find '" + host + "' -type f -printf '%s\\n' | awk '{s+=$1} END {printf \"%d\", s}'").c_str(), "r");
  if (!p) return "no find";
  char buf[64];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  ::pclose(p);
  return out;
}

ListedEntry folder(const std::string& path) {
  ListedEntry e;
  e.facts.name = core::path_leaf_name(path);
  e.facts.is_dir = true;
  e.location = core::Location::parse(path);
  return e;
}

TEST(FolderSizes, OneNameFromTwoPlacesKeepsTwoSizes) {
  Tab tab;
  tab.entries = {folder("C:\\x\\a"), folder("C:\\y\\a")};
  EXPECT_EQ(folders_to_measure(tab, std::nullopt), (std::vector<std::string>{"C:\\x\\a", "C:\\y\\a"}));
  tab.folder_sizes["C:\\x\\a"] = 2048;
  EXPECT_EQ(folders_to_measure(tab, std::nullopt), (std::vector<std::string>{"C:\\y\\a"}));
  EXPECT_TRUE(folders_to_measure(tab, 0).empty());
  tab.folder_sizes["C:\\y\\a"] = 4096;
  tab_apply_folder_sizes(tab);
  EXPECT_EQ(tab.entries[0].facts.size, 2048u);
  EXPECT_EQ(tab.entries[1].facts.size, 4096u);
}

TEST(FolderSizes, WhichFoldersStillWaitForASize) {
  auto item = [](const std::string& path, bool dir, bool on_disk) {
    ListedEntry e = folder(path);
    e.facts.is_dir = dir;
    e.on_disk = on_disk;
    return e;
  };
  using Sizes = std::map<std::string, uint64_t>;
  const std::vector<ListedEntry> four{item("C:\\t\\a", true, true), item("C:\\t\\b", true, true),
                                      item("C:\\t\\c", true, true), item("C:\\t\\d", true, true)};
  const std::vector<ListedEntry> mixed{item("C:\\t\\a", true, true), item("C:\\t\\f.txt", false, true),
                                       item("ftp://h/srv", true, false), item("C:\\t\\z.zip\\in", true, false),
                                       item("C:\\t\\b", true, true)};
  struct Case {
    const char* what;
    const std::vector<ListedEntry>* entries;
    Sizes sizes;
    std::vector<std::string> out;
  } cases[] = {
      {"four folders all measured", &four, {{"C:\\t\\a", 1}, {"C:\\t\\b", 0}, {"C:\\t\\c", 2}, {"C:\\t\\d", 3}}, {}},
      {"nothing measured yet", &four, {}, {"C:\\t\\a", "C:\\t\\b", "C:\\t\\c", "C:\\t\\d"}},
      {"a size under another letter case doesn't count", &four, {{"C:\\T\\A", 1}},
       {"C:\\t\\a", "C:\\t\\b", "C:\\t\\c", "C:\\t\\d"}},
      {"files, server and archive folders are left out", &mixed, {}, {"C:\\t\\a", "C:\\t\\b"}},
      {"one of two measured", &mixed, {{"C:\\t\\a", 7}}, {"C:\\t\\b"}},
  };
  for (const Case& c : cases) {
    Tab tab;
    tab.entries = *c.entries;
    for (const auto& [path, size] : c.sizes) tab.folder_sizes[path] = size;
    EXPECT_EQ(folders_to_measure(tab, std::nullopt), c.out) << c.what;
  }
}

class TipSizes : public WindowTest {
 protected:
  void TearDown() override {
    set_pref(kSizesAuto, false);
    WindowTest::TearDown();
  }
  test::TempDir dir_;
};

// While the automatic measuring runs through 200 folders, the tip asks for
// some of them (and for one twice): every folder ends with its own size.
TEST_F(TipSizes, TipsLeaveTheAutomaticMeasuringRunning) {
  std::map<std::string, uint64_t> expected;
  for (int i = 0; i < 200; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "f%03d", i);
    const std::string content(size_t(100 + i * 7), 'x');
    dir_.write(std::string(name) + "/one.bin", content);
    dir_.write(std::string(name) + "/deep/two.bin", content);
    expected[name] = 2 * content.size();
  }
  set_pref(kSizesAuto, true);
  WindowRef w = open(dir_.win());
  ASSERT_TRUE(w);
  TabRef tab = display_active_tab(*w, 0);
  for (size_t i : {size_t(150), size_t(3), size_t(150), size_t(199)}) measure_tip_folder(*w, 0, i);
  ASSERT_TRUE(wait_for([&] { return tab->folder_sizes.size() == 200; }, 60000)) << tab->folder_sizes.size();
  for (const ListedEntry& e : tab->entries) EXPECT_EQ(e.facts.size, expected[e.name()]) << e.name();
}

// "Calculate folder sizes" (the command the View menu's row runs) measures
// every folder of the display, with sizes on request only: each one the sum
// of its files as GNU find counts them, a link loop and a folder link never
// entered.
TEST_F(TipSizes, CalculateFolderSizesOnRequest) {
  dir_.write("a/one.bin", std::string(1000, 'a'));
  dir_.write("a/deep/two.bin", std::string(2345, 'b'));
  dir_.write("b/three.bin", std::string(77, 'c'));
  dir_.mkdir("empty");
  ASSERT_EQ(::symlink(dir_.host_path("a").c_str(), dir_.host_path("a/deep/loop").c_str()), 0);
  ASSERT_EQ(::symlink(dir_.host_path("b").c_str(), dir_.host_path("link-to-b").c_str()), 0);
  set_pref(kSizesAuto, false);
  WindowRef w = open(dir_.win());
  ASSERT_TRUE(w);
  TabRef tab = display_active_tab(*w, 0);
  EXPECT_TRUE(tab->folder_sizes.empty());
  run_command(*w, cmd::kFolderSizes);
  ASSERT_TRUE(wait_for([&] { return tab->folder_sizes.size() >= 3; }, 60000)) << tab->folder_sizes.size();
  for (const char* name : {"a", "b", "empty"}) {
    const std::string sum = gnu_find_sum(dir_.host_path(name));
    bool seen = false;
    for (const ListedEntry& e : tab->entries)
      if (e.name() == name) {
        seen = true;
        EXPECT_EQ(std::to_string(e.facts.size), sum) << name;
      }
    EXPECT_TRUE(seen) << name;
  }
}

// A folder's size is measured again on every read: after F5 a folder that
// grew shows its new size, the old one shown until then.
TEST_F(TipSizes, ARefreshMeasuresAgain) {
  dir_.mkdir("grows");
  dir_.write("same/one.bin", std::string(100, 's'));
  set_pref(kSizesAuto, true);
  WindowRef w = open(dir_.win());
  ASSERT_TRUE(w);
  TabRef tab = display_active_tab(*w, 0);
  auto size_of = [&](const std::string& name) -> std::optional<uint64_t> {
    for (const ListedEntry& e : tab->entries)
      if (e.name() == name && !e.size_text.empty()) return e.facts.size;
    return std::nullopt;
  };
  ASSERT_TRUE(wait_for([&] { return size_of("grows") && size_of("same"); }, 60000));
  EXPECT_EQ(*size_of("grows"), 0u);
  dir_.write("grows/new.bin", std::string(20 * 1024, 'g'));
  for (uint64_t want : {uint64_t(20 * 1024), uint64_t(20 * 1024 + 5)}) {
    if (want > 20 * 1024) dir_.write("grows/more.bin", "12345");
    run_command(*w, cmd::kRefresh);
    ASSERT_TRUE(wait_for([&] { return size_of("grows") == want; }, 60000)) << want;
    EXPECT_EQ(size_of("same"), 100u);
  }
}

// A read measures again the sizes whose measuring began at or before the
// changes it shows; one begun later saw them already.
TEST(FolderSizes, ARereadMeasuresWhatWasMeasuredBeforeItsChanges) {
  struct Case {
    const char* what;
    std::optional<int64_t> began;  // none: measured with no time kept
    int64_t changed;
    bool again;
  } cases[] = {
      {"measured before the change", 100, 200, true},
      {"measured in the change's millisecond", 200, 200, true},
      {"measured after the change", 201, 200, false},
      {"measured with no time kept", std::nullopt, 200, true},
  };
  for (const Case& c : cases) {
    Tab tab;
    tab.entries = {folder("C:\\t\\a")};
    tab.folder_sizes["C:\\t\\a"] = 10;
    if (c.began) tab.folder_sizes_at["C:\\t\\a"] = *c.began;
    folder_sizes_to_measure_again(tab, c.changed);
    EXPECT_EQ(tab.stale_folder_sizes.contains("C:\\t\\a"), c.again) << c.what;
    EXPECT_EQ(folders_to_measure(tab, std::nullopt).size(), c.again ? 1u : 0u) << c.what;
  }
}

// A copy job into the shown folder: once it has ended, its reads done and
// their measurings with them, the copied folder shows its real size.
TEST_F(TipSizes, AJobsEndShowsTheRealSize) {
  for (int d = 0; d < 5; ++d)
    for (int i = 0; i < 40; ++i)
      dir_.write("src/d" + std::to_string(d) + "/f" + std::to_string(i) + ".bin", std::string(size_t(100 + d * 40 + i), 'x'));
  dir_.mkdir("dest");
  set_pref(kSizesAuto, true);
  WindowRef w = open(dir_.win_path("dest"));
  ASSERT_TRUE(w);
  TabRef tab = display_active_tab(*w, 0);
  ASSERT_TRUE(wait_for([&] { return tab->loaded; }, 60000));
  ASSERT_TRUE(submit_job(*w, jobs::spec::Copy{locs({dir_.win_path("src")}), loc(dir_.win_path("dest"))}));
  const std::string copied = dir_.win_path("dest/src");
  ASSERT_TRUE(wait_for([&] {
    return job_rows(*w).empty() && tab->loaded && tab->folder_sizes.contains(copied) && tab->stale_folder_sizes.empty() &&
           !(tab->change_timer && tab->change_timer->isActive()) && !(tab->sizes_timer && tab->sizes_timer->isActive());
  }, 60000));
  bool seen = false;
  for (const ListedEntry& e : tab->entries)
    if (e.location.text() == copied) {
      seen = true;
      EXPECT_EQ(std::to_string(e.facts.size), gnu_find_sum(dir_.host_path("dest/src")));
    }
  EXPECT_TRUE(seen);
}

// The watch tells of a change, the job's end reads the folder and measures
// its folders, then the watch's own read of that change comes: the sizes
// measured after the change stand, and nothing is measured again.
TEST_F(TipSizes, TheWatchsReadAfterAJobsEndMeasuresNothingAgain) {
  dir_.write("a/one.bin", std::string(300, 'a'));
  dir_.write("b/two.bin", std::string(500, 'b'));
  set_pref(kSizesAuto, true);
  WindowRef w = open(dir_.win());
  ASSERT_TRUE(w);
  TabRef tab = display_active_tab(*w, 0);
  const std::string a = dir_.win_path("a"), b = dir_.win_path("b");
  ASSERT_TRUE(wait_for([&] { return tab->folder_sizes.size() == 2 && tab->stale_folder_sizes.empty(); }, 60000));
  std::vector<size_t> stale_when_applied;
  w->listeners.listing_applied.push_back(
      [&](WindowState&, Tab& t, bool) { if (&t == tab.get()) stale_when_applied.push_back(t.stale_folder_sizes.size()); });
  dir_.write("a/more.bin", std::string(700, 'm'));
  // The watch's change is told first; its timer is held back while the job's end is read.
  folder_changed(*w, tab->id);
  ASSERT_TRUE(tab->change_timer && tab->change_timer->isActive());
  tab->change_timer->stop();
  list_touched_folders({dir_.win()}, {}, w->window_key);
  ASSERT_TRUE(wait_for([&] { return tab->loaded && stale_when_applied.size() == 1 && tab->stale_folder_sizes.empty(); }, 60000));
  EXPECT_EQ(stale_when_applied[0], 2u);  // the job's end measures both again
  EXPECT_EQ(tab->folder_sizes[a], 1000u);
  tab->change_timer->start(0);
  ASSERT_TRUE(wait_for([&] { return tab->loaded && stale_when_applied.size() == 2; }, 60000));
  EXPECT_EQ(stale_when_applied[1], 0u);
  EXPECT_TRUE(tab->stale_folder_sizes.empty());
  EXPECT_EQ(tab->folder_sizes[a], 1000u);
  EXPECT_EQ(tab->folder_sizes[b], 500u);
}

// After a read the watch asked for, a folder measured just now waits a while
// (a job writing into the folder changes it every 150 ms), then is measured;
// one never measured is measured at once.
TEST_F(TipSizes, AWatchsReadLetsAFolderJustMeasuredWait) {
  dir_.write("a/one.bin", std::string(300, 'a'));
  dir_.write("new/three.bin", std::string(11, 'n'));
  set_pref(kSizesAuto, true);
  WindowRef w = open(dir_.win());
  ASSERT_TRUE(w);
  TabRef tab = display_active_tab(*w, 0);
  const std::string a = dir_.win_path("a"), fresh = dir_.win_path("new");
  ASSERT_TRUE(wait_for([&] { return tab->folder_sizes.size() == 2 && tab->stale_folder_sizes.empty(); }, 60000));
  dir_.write("a/more.bin", std::string(700, 'm'));
  // A measured just now, changed since, and "new" never measured, as a watch's read leaves them.
  tab->folder_sizes_at[a] = sizes_clock_ns();
  tab->stale_folder_sizes.insert(a);
  tab->folder_sizes.erase(fresh);
  tab->folder_sizes_at.erase(fresh);
  start_folder_sizes_after_change(*w, 0);
  EXPECT_TRUE(tab->sizes_stop) << "the folder never measured is measured at once";
  ASSERT_TRUE(tab->sizes_timer && tab->sizes_timer->isActive()) << "the one measured just now waits";
  ASSERT_TRUE(wait_for([&] { return tab->folder_sizes.contains(fresh) && !tab->stale_folder_sizes.contains(a); }, 60000));
  EXPECT_EQ(tab->folder_sizes[fresh], 11u);
  EXPECT_EQ(tab->folder_sizes[a], 1000u);
}

TEST(FolderSizes, TheTipsSizeLine) {
  struct Case {
    std::string text, result;
  } cases[] = {
      // Without a size line: the size comes second.
      {"File folder\nModified: 1 Jan 2026", "File folder\nSize: 4 KB\nModified: 1 Jan 2026"},
      {"File folder", "File folder\nSize: 4 KB"},
      // An older size line, wherever it was, gives way to the new one, second.
      {"File folder\nSize: 1 KB\nModified: x", "File folder\nSize: 4 KB\nModified: x"},
      {"File folder\nModified: x\nSize: 1 KB", "File folder\nSize: 4 KB\nModified: x"},
      {"Size: 1 KB\nModified: x", "Modified: x\nSize: 4 KB"},
      {"Size: 1 KB", "Size: 4 KB"},
      {"File folder\nSize: 1 KB\nSize: 2 KB", "File folder\nSize: 4 KB"},
      // No lines at all: the size alone.
      {"", "Size: 4 KB"},
      // Carriage returns ending lines go with them.
      {"File folder\r\nSize: 1 KB\r\nModified: x\r", "File folder\nSize: 4 KB\nModified: x"},
      // Only a line that begins with the size line's text is one.
      {"Sizes of things", "Sizes of things\nSize: 4 KB"},
      {"File folder\nTotal Size: 1 KB", "File folder\nSize: 4 KB\nTotal Size: 1 KB"},
      // An empty line stays a line.
      {"\nModified: x", "\nSize: 4 KB\nModified: x"},
  };
  for (const Case& c : cases) EXPECT_EQ(tip_text_with_size(c.text, "Size: 4 KB"), c.result) << c.text;
}

// The open tip over a folder gains that folder's size when it arrives, and a
// tip over another item is left alone.
TEST_F(TipSizes, AMeasuredSizeReachesTheOpenTip) {
  dir_.write("photos/a.bin", std::string(3000, 'a'));
  dir_.write("photos/deep/b.bin", std::string(2000, 'b'));
  dir_.write("other/c.bin", "c");
  set_pref(kSizesAuto, false);  // only the tip's measurings
  WindowRef w = open(dir_.win());
  ASSERT_TRUE(w);
  TabRef tab = display_active_tab(*w, 0);
  ui::InfoTipState* tip = w->globals->info_tip_state();
  std::optional<size_t> photos, other;
  for (size_t i = 0; i < tab->entries.size(); ++i) {
    if (tab->entries[i].name() == "photos") photos = i;
    if (tab->entries[i].name() == "other") other = i;
  }
  ASSERT_TRUE(photos && other);
  tip->set_text(QStringLiteral("File folder\nModified: today"));
  tip->set_path(QString::fromStdString(tab->entries[*other].location.text()));
  tip->set_shown(true);
  measure_tip_folder(*w, 0, *photos);
  ASSERT_TRUE(wait_for([&] { return tab->folder_sizes.size() == 1; }, 60000));
  EXPECT_EQ(tip->text(), QStringLiteral("File folder\nModified: today"));
  tip->set_path(QString::fromStdString(tab->entries[*photos].location.text()));
  tab->folder_sizes.clear();
  measure_tip_folder(*w, 0, *photos);
  ASSERT_TRUE(wait_for([&] { return tip->text().contains(QStringLiteral("Size: ")); }, 60000));
  EXPECT_EQ(tip->text(), QString::fromStdString("File folder\nSize: " + tab->entries[*photos].size_text.str() + "\nModified: today"));
  EXPECT_EQ(tab->entries[*photos].facts.size, 5000u);
}

}  // namespace
}  // namespace orv::app
