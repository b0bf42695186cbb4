// The Synchronize tool over real folders: the checks before comparing, the
// comparison against rsync, the panel's texts, and a synchronisation run by
// the job engine on the comparison's plan.
#include <gtest/gtest.h>

#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <set>

#include <sys/stat.h>

#include "core/path.h"
#include "core/unicode.h"
#include "helpers.h"
#include "jobs/engine.h"
#include "store/store.h"
#include "support/temp_dir.h"
#include "support/locations.h"
#include "sys/item_settings.h"
#include "sys/paths.h"
#include "sys/systime.h"
#include "tools/scans.h"
#include "tools/sync.h"

namespace orv::tools {
namespace {

namespace fs = std::filesystem;
using test::kBaseMs;

// Goes through the same start check as the tool, so the worker gets the regular folder texts, the
// parsed skip list and the checked rule instead of the raw arguments.
std::vector<core::SyncRow> compare(const std::string& left, const std::string& right, core::SyncOptions options,
                                   const core::Rule& filter = {}) {
  auto start = check_sync_start(left, right, filter, options.skip, normalize_folder_text);
  // The message is built only when the expectation fails, so the error is read only when there is
  // one.
  EXPECT_TRUE(start) << start.error();
  // The failure is already recorded; returning no rows lets the calling test go on without reading
  // a start that has no value.
  if (!start) return {};
  return sync_compare_worker({start->left, start->right, options, start->rule, start->skip, 1, 1}).rows;
}

// Keys are the rows' own paths, with backslashes. Looking up a missing path with [] inserts a
// zero-valued action instead of failing, so compare the whole map where a row's absence matters.
std::map<std::string, core::SyncAction> actions(const std::vector<core::SyncRow>& rows) {
  std::map<std::string, core::SyncAction> out;
  for (const auto& r : rows) out[r.path] = r.action;
  return out;
}

TEST(SyncStart, WhatRefusesAComparison) {
  test::Tree t;
  t.dir.mkdir("A/B");
  t.dir.mkdir("C");
  t.write("file.txt");
  // A size clause whose value is no number, which makes the whole rule unusable.
  const core::Rule bad_filter{false, {core::new_clause(core::ClauseField::Size, core::ClauseOp::Bigger, "lots")}};
  struct Case {
    std::string left, right;
    core::Rule filter;
    std::string skip;
    std::string message;
  };
  // Each case but the ones about folders uses two good, separate folders, so only the filter or
  // the skip text can be refused. The same folder is also given once as a host path and once as a
  // Windows path, to show that spelling doesn't hide it.
  const std::vector<Case> cases = {
      {"", t.win("C"), {}, "", "The left folder doesn't exist."},
      {t.win("missing"), t.win("C"), {}, "", "The left folder doesn't exist."},
      {t.win("file.txt"), t.win("C"), {}, "", "The left folder doesn't exist."},
      {"ftp://host/dir", t.win("C"), {}, "", "The left folder doesn't exist."},
      {"coll://Find results", t.win("C"), {}, "", "The left folder doesn't exist."},
      {t.win("A"), "", {}, "", "The right folder doesn't exist."},
      {t.win("A"), t.win("A") + "\\", {}, "", "Pick two different folders."},
      {t.host("A"), t.win("A"), {}, "", "Pick two different folders."},
      {t.win("A"), t.win("A\\B"), {}, "", "One folder is inside the other; pick two separate folders."},
      {t.win("A\\B"), t.win("A"), {}, "", "One folder is inside the other; pick two separate folders."},
      {t.win("A"), t.win("C"), bad_filter, "", "The filter has a problem: "},
      {t.win("A"), t.win("C"), {}, "re:(", "The skip pattern isn't a valid regular expression"},
  };
  for (const auto& c : cases) {
    auto r = check_sync_start(c.left, c.right, c.filter, c.skip, normalize_folder_text);
    ASSERT_FALSE(r) << c.left << " | " << c.right;
    // Only the start is compared, because the filter's message goes on with the details of the
    // problem.
    EXPECT_TRUE(r.error().starts_with(c.message)) << r.error();
  }
  // Blanks around the folder and its last backslash are dropped, and the skip text is split at
  // semicolons with the blank after each one removed.
  auto ok = check_sync_start(" " + t.win("A") + "\\ ", t.win("C"), {}, ".git; *.tmp", normalize_folder_text);
  ASSERT_TRUE(ok);
  EXPECT_EQ(ok->left, t.win("A"));
  EXPECT_EQ(ok->skip.patterns, (std::vector<std::string>{".git", "*.tmp"}));
}

TEST(SyncCompare, TheStatusOfAPreparedPair) {
  test::Tree t;
  for (int i = 0; i < 10; ++i) {
    t.write("l/same" + std::to_string(i), "s", kBaseMs);
    t.write("r/same" + std::to_string(i), "s", kBaseMs);
  }
  for (int i = 0; i < 3; ++i) t.write("l/new" + std::to_string(i), "n", kBaseMs);
  // The right file is a minute newer. Left to right would overwrite newer work, so the row is a
  // conflict; both ways, the newer side simply wins.
  t.write("l/edited", "old", kBaseMs);
  t.write("r/edited", "newer", kBaseMs + 60'000);
  auto rows = compare(t.win("l"), t.win("r"), {.ignore_hour = false});
  EXPECT_EQ(sync_status_text(rows), "3 to copy right \u00b7 1 conflict to decide (tick to copy) \u00b7 10 the same");
  EXPECT_EQ(sync_status_text({}), "0 the same");
  // Both ways the newer right file goes left.
  auto both = compare(t.win("l"), t.win("r"), {.direction = core::SyncDirection::Both, .ignore_hour = false});
  EXPECT_EQ(sync_status_text(both), "3 to copy right \u00b7 1 to copy left \u00b7 10 the same");
}

TEST(SyncCompare, TheDifferencesAreThoseRsyncLists) {
  test::Tree t;
  // Puts the same bytes and time on both sides, so a pair differs only where a later line rewrites
  // one of its files.
  auto both = [&](const std::string& rel, const std::string& bytes, int64_t time) {
    t.write("l/" + rel, bytes, time);
    t.write("r/" + rel, bytes, time);
  };
  // 48 equal pairs, where file f holds f + 1 bytes: d1/f2 starts as 3 bytes, so the 10 bytes
  // written over it below differ in size while the date stays.
  for (int d = 0; d < 6; ++d)
    for (int f = 0; f < 8; ++f) both("d" + std::to_string(d) + "/f" + std::to_string(f), std::string(f + 1, 'x'), kBaseMs);
  t.write("l/d0/f1", "x newer", kBaseMs + 100'000);  // newer on the left
  t.write("l/d1/f2", "other size", kBaseMs);         // same date, different contents
  t.write("r/d2/f3", "newer right", kBaseMs + 50'000);
  t.write("l/d3/only-left", "o", kBaseMs);
  t.write("l/newdir/a", "a", kBaseMs);
  t.write("l/newdir/deep/b", "b", kBaseMs);
  t.write("r/d4/only-right", "o", kBaseMs);
  t.write("r/gone/a", "a", kBaseMs);
  t.write("r/gone/deeper/b", "b", kBaseMs);
  std::error_code ec;
  // Writing into a folder moves its time, and folder times are compared too. This must come after
  // the last write, or folders would turn up as rows of their own that rsync doesn't list.
  for (const auto& e : fs::recursive_directory_iterator(t.host())) {
    if (e.is_directory()) (void)sys::set_file_times(*sys::to_windows(e.path().string()), std::nullopt, kBaseMs);
  }

  auto rows = compare(t.win("l"), t.win("r"), {.delete_orphans = true, .ignore_hour = false});
  std::set<std::string> copies, deletes;
  for (const auto& r : rows) {
    std::string p = r.path;
    std::replace(p.begin(), p.end(), '\\', '/');
    // Conflicts count as copies here: without -u, rsync sends a file whose size or time differs
    // even when the right one is newer, as with d2/f3.
    if (r.action == core::SyncAction::CopyRight || r.action == core::SyncAction::Conflict) copies.insert(p);
    if (r.action == core::SyncAction::DeleteRight) deletes.insert(p);
  }
  // rsync names every file and folder it would send or delete; a folder only
  // on one side is one row here, so what lies below it is left out of its list.
  std::set<std::string> rsync_copies, rsync_deletes, new_dirs, gone_dirs;
  // A dry run (-n), so the trees stay as they are. The slash after each folder makes rsync match
  // their contents; without it the left folder itself would be sent into the right one.
  for (const auto& line : test::command_lines("rsync -rn --itemize-changes --delete " + test::shell_quote(t.host("l") + "/") +
                                              " " + test::shell_quote(t.host("r") + "/"))) {
    // An itemized line has 11 characters of codes and a blank, so the path begins at index 12 and
    // a line under 13 characters holds none. "*deleting" is padded to the same width.
    if (line.size() < 13) continue;
    std::string path = line.substr(12);
    // rsync ends a folder's name with a slash, which the rows don't have.
    bool dir = path.ends_with('/');
    if (dir) path.pop_back();
    // ">f" is a file to be sent and "cd+" a folder to be created. Lines for folders that exist on
    // both sides begin otherwise and are passed over.
    if (line.starts_with("*deleting")) (dir ? gone_dirs : rsync_deletes).insert(path);
    else if (line.starts_with(">f")) rsync_copies.insert(path);
    else if (line.starts_with("cd+")) new_dirs.insert(path);
  }
  // The added slash keeps a name such as newdir2 from counting as below newdir, and a folder from
  // counting as below itself.
  auto under = [](const std::string& p, const std::set<std::string>& dirs) {
    for (const auto& d : dirs)
      if (p.starts_with(d + "/")) return true;
    return false;
  };
  std::set<std::string> expect_copies, expect_deletes;
  for (const auto& p : rsync_copies)
    if (!under(p, new_dirs)) expect_copies.insert(p);
  // rsync lists both newdir and newdir/deep; the second is below the first, so only newdir is
  // expected, as the one row that stands for all of it.
  for (const auto& d : new_dirs)
    if (!under(d, new_dirs)) expect_copies.insert(d);
  for (const auto& p : rsync_deletes)
    if (!under(p, gone_dirs)) expect_deletes.insert(p);
  for (const auto& d : gone_dirs)
    if (!under(d, gone_dirs)) expect_deletes.insert(d);
  EXPECT_EQ(copies, expect_copies);
  EXPECT_EQ(deletes, expect_deletes);
  // The written-out set fixes the answer itself, beyond the two sides agreeing with each other.
  EXPECT_EQ(copies, (std::set<std::string>{"d0/f1", "d1/f2", "d2/f3", "d3/only-left", "newdir"}));
  auto a = actions(rows);
  // Neither row has a left side that is clearly newer: d2\f3 is newer on the right, and d1\f2 has
  // one date on both sides but different sizes.
  EXPECT_EQ(a["d2\\f3"], core::SyncAction::Conflict);
  EXPECT_EQ(a["d1\\f2"], core::SyncAction::Conflict);
}

TEST(SyncCompare, ContentsFindTheLastByte) {
  test::Tree t;
  // Size and date are equal on both sides and only byte 200,000 differs, so a comparison that
  // stopped early or trusted the date would call the pair the same.
  std::string bytes(200'000, 'q');
  t.write("l/big", bytes, kBaseMs);
  bytes.back() = 'r';
  t.write("r/big", bytes, kBaseMs);
  t.write("l/copy", "same", kBaseMs);
  // A whole day later (86,400,000 ms) but with equal bytes: by contents, the date alone gives
  // nothing to do.
  t.write("r/copy", "same", kBaseMs + 86'400'000);
  auto rows = compare(t.win("l"), t.win("r"), {.method = core::SyncMethod::Contents});
  auto a = actions(rows);
  EXPECT_EQ(a["big"], core::SyncAction::Conflict);
  EXPECT_EQ(a["copy"], core::SyncAction::Nothing);
}

TEST(SyncCompare, TheFilterSkipAndLinks) {
  test::Tree t;
  t.write("l/keep.txt", "k", kBaseMs);
  t.write("l/drop.log", "d", kBaseMs);
  t.write("l/.git/HEAD", "h", kBaseMs);
  t.write("l/sub/x.txt", "x", kBaseMs);
  t.dir.mkdir("r");
  // The link points to a folder, yet it has to be handled as an item of its own and not be
  // entered.
  ASSERT_EQ(::symlink(t.host("l/sub").c_str(), t.host("l/link").c_str()), 0);
  const core::Rule txt{false, {core::new_clause(core::ClauseField::Name, core::ClauseOp::Matches, "*.txt")}};
  auto rows = compare(t.win("l"), t.win("r"), {.skip = ".git"}, txt);
  // The folder passes (folders are never filtered) and the link is a file
  // that fails the filter; the skipped folder is not there at all.
  EXPECT_EQ(actions(rows), (std::map<std::string, core::SyncAction>{{"keep.txt", core::SyncAction::CopyRight},
                                                                    {"sub", core::SyncAction::CopyRight}}));
  // Without subfolders no folder gets a row, so sub and .git are both gone although nothing is
  // skipped here. The link stays, which shows that it isn't taken for the folder it points to.
  auto unfiltered = compare(t.win("l"), t.win("r"), {.subfolders = false});
  EXPECT_EQ(actions(unfiltered), (std::map<std::string, core::SyncAction>{{"drop.log", core::SyncAction::CopyRight},
                                                                          {"keep.txt", core::SyncAction::CopyRight},
                                                                          {"link", core::SyncAction::CopyRight}}));
}

TEST(SyncView, RowsTicksAndWhatTheyShow) {
  core::SyncRow same{"a", core::SyncSide{1, kBaseMs, false}, core::SyncSide{1, kBaseMs, false}, "the same",
                     core::SyncAction::Nothing};
  core::SyncRow newer_right{"b", core::SyncSide{2048, kBaseMs, false}, core::SyncSide{10, kBaseMs + 9000, false},
                            "newer on the right", core::SyncAction::Conflict};
  core::SyncRow folder{"dir", core::SyncSide{0, kBaseMs, true}, std::nullopt, "only on the left",
                       core::SyncAction::CopyRight};
  core::SyncRow orphan{"c", std::nullopt, core::SyncSide{5, kBaseMs, false}, "only on the right",
                       core::SyncAction::DeleteRight};
  const std::vector<core::SyncRow> rows{same, newer_right, folder, orphan};
  // A conflict starts unticked, since someone has to decide it; copies and deletions start ticked.
  EXPECT_EQ(initial_ticks(rows), (std::vector<bool>{false, false, true, true}));
  // The view holds indices into the rows, not copies, so ticks and rows can still be looked up by
  // the same number after hiding.
  EXPECT_EQ(sync_view(rows, true), (std::vector<size_t>{1, 2, 3}));
  EXPECT_EQ(sync_view(rows, false), (std::vector<size_t>{0, 1, 2, 3}));
  // Only identical items: nothing shows while they are hidden, every row otherwise.
  const std::vector<core::SyncRow> all_same{same, same, same};
  EXPECT_TRUE(sync_view(all_same, true).empty());
  EXPECT_EQ(sync_view(all_same, false), (std::vector<size_t>{0, 1, 2}));
  EXPECT_TRUE(sync_view({}, true).empty());

  // The rows' own time serves as today, so the text must say "Today" whatever day the test runs
  // on.
  const core::LocalDateTime today = sys::local_from_utc(kBaseMs), yesterday{};
  auto shown = sync_row_text(folder, true, core::SyncDirection::LeftToRight, today, yesterday);
  EXPECT_EQ(shown.name, "dir");
  // Paths as this machine writes them, with the names' real characters.
  for (const auto& [stored, read] : std::vector<std::pair<std::string, std::string>>{
           {"sub\\", "sub/"}, {"sub\\in\\a.txt", "sub/in/a.txt"}, {"say \uF022hi\uF022.txt", "say \"hi\".txt"}}) {
    // In the stored names U+F022 stands for a double quote, which Windows doesn't allow in a file
    // name; shown to the user it turns back into the quote.
    core::SyncRow r = folder;
    r.path = stored;
    EXPECT_EQ(sync_row_text(r, true, core::SyncDirection::LeftToRight, today, yesterday).name, read) << stored;
  }
  EXPECT_EQ(shown.left, "Folder");
  EXPECT_EQ(shown.right, "\u2014");
  EXPECT_TRUE(shown.folder);
  auto conflict = sync_row_text(newer_right, false, core::SyncDirection::Both, today, yesterday);
  // The action numbers checked here are 4 for an undecided conflict, 2 for going left and 1 for
  // going right.
  EXPECT_EQ(conflict.action, 4);
  // Counted in bytes: "2 KB" is 4, the two blanks are 2 and the middle dot takes 2 in UTF-8, which
  // makes 8.
  EXPECT_EQ(conflict.left.substr(0, 8), "2 KB \u00b7 ");
  EXPECT_TRUE(conflict.left.find("Today") != std::string::npos) << conflict.left;
  // Ticked, a conflict shows the way it will go.
  EXPECT_EQ(sync_row_text(newer_right, true, core::SyncDirection::Both, today, yesterday).action, 2);
  // The same ticked conflict turns round with the direction: the right side is 9 seconds newer, so
  // both ways it goes left (2), but left to right always writes to the right (1).
  EXPECT_EQ(sync_row_text(newer_right, true, core::SyncDirection::LeftToRight, today, yesterday).action, 1);
  EXPECT_TRUE(sync_row_text(orphan, true, core::SyncDirection::LeftToRight, today, yesterday).folder == false);

  // The plan: ticked rows only, each with what the comparison saw where it writes.
  auto plan = sync_plan("C:\\L", "C:\\R", core::SyncDirection::Both, rows, {true, true, true, true});
  // Four ticks give three entries: the first row has nothing to do, and its tick doesn't change
  // that.
  ASSERT_EQ(plan.size(), 3u);
  // Both ways the newer right file is the source. The seen item describes the left file, 2048
  // bytes, because that is the one to be overwritten; it lets the engine notice a later change
  // there.
  EXPECT_EQ(std::get<jobs::CopyEntry>(plan[0]),
            (jobs::CopyEntry{loc("C:\\R\\b"), loc("C:\\L\\b"), jobs::SeenItem{2048, kBaseMs, false}}));
  // No seen item: the comparison found nothing at the destination.
  EXPECT_EQ(std::get<jobs::CopyEntry>(plan[1]), (jobs::CopyEntry{loc("C:\\L\\dir"), loc("C:\\R\\dir"), std::nullopt}));
  EXPECT_EQ(std::get<jobs::DeleteEntry>(plan[2]), (jobs::DeleteEntry{loc("C:\\R\\c"), jobs::SeenItem{5, kBaseMs, false}}));
  // The tick list may be shorter than the rows. Rows 2 and 3 have no tick here and count as
  // unticked, so only row 1 enters the plan.
  auto one_way = sync_plan("C:\\L", "C:\\R", core::SyncDirection::LeftToRight, rows, {false, true});
  ASSERT_EQ(one_way.size(), 1u);
  EXPECT_EQ(std::get<jobs::CopyEntry>(one_way[0]).source.text(), "C:\\L\\b");
}

// An item on the right only that left to right leaves alone is counted and
// listed apart from the items that are the same, and drawn without "=".
TEST(SyncView, AnItemOnOneSideOnlyIsNeverTheSame) {
  test::Tree t;
  t.write("l/equal", "e", kBaseMs);
  t.write("r/equal", "e", kBaseMs);
  t.write("r/only-right", "o", kBaseMs);
  const core::LocalDateTime today = sys::local_from_utc(kBaseMs), yesterday{};
  struct Case {
    core::SyncOptions options;
    std::string status, orphan_mark;
  };
  // One pair of trees under three sets of options. The comparison doesn't alter the files, so the
  // cases can share them.
  for (const Case& c : {Case{{}, "1 only on the right (kept) \u00b7 1 the same", ""},
                        Case{{.delete_orphans = true}, "1 to delete on the right \u00b7 1 the same", "\u2715"},
                        Case{{.direction = core::SyncDirection::Both}, "1 to copy left \u00b7 1 the same", "\u2190"}}) {
    SCOPED_TRACE(c.status);
    auto rows = compare(t.win("l"), t.win("r"), c.options);
    ASSERT_EQ(rows.size(), 2u);
    // The checks below go by position: row 0 is the equal file and row 1 the one on the right
    // only.
    ASSERT_EQ(rows[1].path, "only-right");
    EXPECT_EQ(sync_status_text(rows), c.status);
    // The kept item has no action in the first case, yet it stays in view while identical items
    // are hidden. Hiding therefore can't go by the action alone.
    EXPECT_EQ(sync_view(rows, true), std::vector<size_t>{1});
    const auto ticks = initial_ticks(rows);
    EXPECT_EQ(sync_row_text(rows[0], ticks[0], c.options.direction, today, yesterday).mark, "=");
    EXPECT_EQ(sync_row_text(rows[1], ticks[1], c.options.direction, today, yesterday).mark, c.orphan_mark);
  }
}

TEST(SyncView, TheSummaries) {
  EXPECT_EQ(sync_direction_label(core::SyncDirection::Both), "Both ways (newer wins)");
  EXPECT_EQ(sync_direction_label(core::SyncDirection::LeftToRight), "Left to right (right matches left)");
  EXPECT_EQ(sync_filter_label({}), "Filter: none");
  auto with_name = [](std::string value) {
    return sync_filter_label(core::Rule{false, {core::new_clause(core::ClauseField::Name, core::ClauseOp::Matches, value)}});
  };
  const std::string short_label = with_name("x");
  // Stops here if the one-letter label is already over the limit, as the lengths computed from it
  // below would then make no sense.
  ASSERT_LE(core::utf8_length(short_label), 40u);
  // Padded to exactly 40 characters it is shown whole; one more is cut to 39 and "…".
  const std::string forty = with_name(std::string(40 - core::utf8_length(short_label) + 1, 'y'));
  EXPECT_EQ(core::utf8_length(forty), 40u);
  // Uncut, this label would have (L - 1) + (40 - L + 14) = 53 characters.
  const std::string longer = with_name(std::string(40 - core::utf8_length(short_label) + 14, 'y'));
  EXPECT_EQ(core::utf8_length(longer), 40u);
  EXPECT_TRUE(longer.ends_with("\u2026"));
}

// The engine's events, waited for by the test.
class Events {
 public:
  // The sink keeps a pointer to this object, so it must outlive the engine that calls it: declare
  // it before the engine. The lock lets the engine report from another thread while the test
  // waits.
  jobs::EventSink sink() {
    return [this](jobs::JobEvent e) {
      std::lock_guard lock(mutex_);
      events_.push_back(std::move(e));
      changed_.notify_all();
    };
  }
  template <class T>
  std::optional<T> wait_for(const std::string& id) {
    // Waits up to 30 seconds for an event of type T with this job's id, and returns no value when
    // the time runs out. If several match, the last one stored is returned.
    std::unique_lock lock(mutex_);
    std::optional<T> found;
    // The condition is tested before the first sleep and goes through all stored events, so one
    // that arrived before the call is found as well.
    changed_.wait_for(lock, std::chrono::seconds(30), [&] {
      for (const auto& e : events_)
        if (const auto* x = std::get_if<T>(&e); x && x->id == id) found = *x;
      return found.has_value();
    });
    return found;
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  // Nothing is taken out when it is found; waiting for the same event twice gives it again at
  // once.
  std::vector<jobs::JobEvent> events_;
};

TEST(SyncRun, ThePlanOfAComparisonLeavesBothSidesTheSame) {
  test::Tree t;
  // A data folder apart from the compared trees, so the store and whatever goes to the Recycle Bin
  // can't show up as rows.
  orv::test::TempDir data;
  ::setenv("XDG_DATA_HOME", data.host_path("xdg").c_str(), 1);
  for (int i = 0; i < 4; ++i) {
    t.write("l/same" + std::to_string(i), "s", kBaseMs);
    t.write("r/same" + std::to_string(i), "s", kBaseMs);
  }
  t.write("l/new.txt", "n", kBaseMs);
  t.write("l/sub/deep.txt", "d", kBaseMs);
  // Left to right, a newer left file is copied without asking, while the conflict below is newer
  // on the right and waits for a tick.
  t.write("l/edited", "left", kBaseMs + 60'000);
  t.write("r/edited", "right", kBaseMs);
  t.write("r/orphan", "o", kBaseMs);
  t.write("l/conflict", "mine", kBaseMs);
  t.write("r/conflict", "theirs", kBaseMs + 120'000);
  const core::SyncOptions options{.delete_orphans = true, .ignore_hour = false};
  auto rows = compare(t.win("l"), t.win("r"), options);
  // Ticks go with the rows by index, so the list must come from these very rows and keep their
  // order.
  auto ticks = initial_ticks(rows);
  // The conflict ticked: left to right, the left copy wins.
  for (size_t i = 0; i < rows.size(); ++i)
    if (rows[i].path == "conflict") ticks[i] = true;

  Events events;
  auto store = store::open_store(data.host_path("orvanel.db"));
  ASSERT_TRUE(store);
  auto engine = jobs::JobEngine::create(*store, events.sink());
  // The plan takes the rows as compared earlier; the folders aren't compared again between here
  // and the job.
  std::string id = jobs::enqueue_job(engine, jobs::spec::Sync{sync_plan(t.win("l"), t.win("r"), options.direction,
                                                                         rows, ticks),
                                                               options.delete_first});
  auto finished = events.wait_for<jobs::event::Finished>(id);
  ASSERT_TRUE(finished);
  EXPECT_FALSE(finished->failed) << finished->text;
  // Four untouched pairs plus new.txt, sub\deep.txt, edited and conflict make 8. The orphan is
  // deleted from the right and so adds nothing.
  auto again = compare(t.win("l"), t.win("r"), options);
  EXPECT_EQ(sync_status_text(again), "8 the same");  // a folder on both sides is no row
  EXPECT_EQ(test::command_lines("cat " + test::shell_quote(t.host("r/conflict"))), std::vector<std::string>{"mine"});
}

// A store and a job engine of the test's own, running synchronisations.
class SyncJobs {
 public:
  // The variable holds for the whole process, so the object made last decides where data goes. Use
  // one at a time, or trashed() looks in the wrong folder.
  SyncJobs() {
    ::setenv("XDG_DATA_HOME", data_.host_path("xdg").c_str(), 1);
    auto store = store::open_store(data_.host_path("orvanel.db"));
    EXPECT_TRUE(store);
    engine_.emplace(jobs::JobEngine::create(*store, events_.sink()));
  }
  // Blocks until the job ends. If it doesn't, the failure is recorded and a blank event returned,
  // so the caller can go on to its own checks.
  jobs::event::Finished run(jobs::JobSpec spec) {
    const std::string id = jobs::enqueue_job(*engine_, std::move(spec));
    auto finished = events_.wait_for<jobs::event::Finished>(id);
    EXPECT_TRUE(finished) << "the job didn't finish";
    return finished.value_or(jobs::event::Finished{});
  }
  // The ticked rows of a comparison synchronised; conflicts too with `all`.
  jobs::event::Finished sync(const test::Tree& t, const std::vector<core::SyncRow>& rows,
                             core::SyncDirection direction, bool all) {
    auto ticks = initial_ticks(rows);
    // Adds the conflicts to the ticks a user would find at the start; it doesn't untick anything.
    for (size_t i = 0; i < rows.size(); ++i) ticks[i] = ticks[i] || (all && rows[i].action == core::SyncAction::Conflict);
    // The rows must come from comparing l and r of this same tree, because the plan joins their
    // paths to these two folders. The false is the value that the options' delete_first fills
    // elsewhere.
    return run(jobs::spec::Sync{sync_plan(t.win("l"), t.win("r"), direction, rows, ticks), false});
  }
  std::string trashed(const std::string& name) const { return data_.host_path("xdg/Trash/files/" + name); }

 private:
  // The order matters: members are destroyed from the last to the first, so the engine goes before
  // the events its sink writes to, and the data folder goes last.
  orv::test::TempDir data_;
  Events events_;
  // Optional because the engine can be made only in the constructor's body, once the variable is
  // set and the store is open.
  std::optional<jobs::JobEngine> engine_;
};

// Every folder below the tree, and its two sides, at one time.
void set_folder_times(const test::Tree& t, int64_t ms) {
  // Call this after the last write, since adding an item moves its folder's time. Links are left
  // out because is_directory() follows them, and setting a time through one could reach something
  // else.
  for (const auto& e : fs::recursive_directory_iterator(t.host()))
    if (e.is_directory() && !e.is_symlink()) {
      EXPECT_TRUE(sys::set_file_times(*sys::to_windows(e.path().string()), std::nullopt, ms)) << e.path();
    }
}

// What `rsync -a -u` would still change to make `to` like `from` (its itemized lines).
std::vector<std::string> rsync_changes(const test::Tree& t, const std::string& from, const std::string& to) {
  // -a also looks at permissions, times and links, and -u leaves files alone that are newer at the
  // destination. Error output is joined in, so a failing rsync gives lines and can't pass for "no
  // changes".
  return test::command_lines("rsync -a -u --dry-run -i " + test::shell_quote(t.host(from) + "/") + " " +
                             test::shell_quote(t.host(to) + "/") + " 2>&1");
}

// A comparison after a synchronisation finds nothing to do: every row the
// same, or (left to right) an item on the right only, left alone.
void expect_settled(const std::vector<core::SyncRow>& rows, core::SyncDirection direction) {
  for (const auto& r : rows) {
    // A kept item must be missing on the left and have no action. Both ways there is no such
    // excuse, as a one-sided item has to be copied across.
    const bool kept = direction == core::SyncDirection::LeftToRight && !r.left && r.action == core::SyncAction::Nothing;
    EXPECT_TRUE((r.left && r.right && r.action == core::SyncAction::Nothing) || kept) << r.path << ": " << r.status;
  }
}

// The rows that have something to do, by path.
std::map<std::string, core::SyncAction> to_do(const std::vector<core::SyncRow>& rows) {
  std::map<std::string, core::SyncAction> out = actions(rows);
  std::erase_if(out, [](const auto& a) { return a.second == core::SyncAction::Nothing; });
  return out;
}

std::string file_text(const test::Tree& t, const std::string& rel) { return orv::test::read_file(t.host(rel)); }

// On a file system that tells names apart by letter case, names that differ
// only in case are two items: each goes to the other side, as rsync sends it.
TEST(SyncRun, NamesThatDifferOnlyInCaseAreTwoItems) {
  using Files = std::vector<std::pair<std::string, std::string>>;
  struct Case {
    const char* what;
    core::SyncDirection direction;
    Files left, right;
  };
  // "left" and "rite" are equally long and get one time, so size and date can't tell the files
  // apart if their names are wrongly paired. The accented case needs more than ASCII rules to see
  // that the two names differ only in case.
  const Case cases[] = {
      {"a file, left to right", core::SyncDirection::LeftToRight, {{"Case.txt", "left"}}, {{"case.txt", "rite"}}},
      {"files and folders, both ways", core::SyncDirection::Both,
       {{"Doc.txt", "left"}, {"Photos/p1", "left"}}, {{"doc.txt", "rite"}, {"photos/p1", "rite"}}},
      {"accented capitals, both ways", core::SyncDirection::Both, {{"\u00c9t\u00e9.txt", "l"}}, {{"\u00e9t\u00e9.txt", "r"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::Tree t;
    for (const auto& [rel, text] : c.left) t.write("l/" + rel, text, kBaseMs);
    for (const auto& [rel, text] : c.right) t.write("r/" + rel, text, kBaseMs);
    // Photos and photos would otherwise carry the moment of their creation, and the checks with
    // rsync compare folder times too.
    set_folder_times(t, kBaseMs);
    const core::SyncOptions options{.direction = c.direction, .ignore_hour = false};
    auto rows = compare(t.win("l"), t.win("r"), options);
    // No name is paired with the other side's: each is on its side alone.
    for (const auto& r : rows) EXPECT_FALSE(r.left && r.right) << r.path;

    SyncJobs jobs;
    // No conflicts need ticking: items on one side only are plain copies, or are kept.
    auto finished = jobs.sync(t, rows, c.direction, false);
    EXPECT_FALSE(finished.failed) << finished.text;
    expect_settled(compare(t.win("l"), t.win("r"), options), c.direction);
    EXPECT_EQ(rsync_changes(t, "l", "r"), std::vector<std::string>{});
    for (const auto& [rel, text] : c.left) EXPECT_EQ(file_text(t, "r/" + rel), text) << rel;
    // The right side's own file must keep its text in both directions. A write that mixed up the
    // two names would leave "left" in it.
    for (const auto& [rel, text] : c.right) {
      EXPECT_EQ(file_text(t, "r/" + rel), text) << rel;
      if (c.direction == core::SyncDirection::Both) {
        EXPECT_EQ(file_text(t, "l/" + rel), text) << rel;
      }
    }
    if (c.direction == core::SyncDirection::Both) {
      EXPECT_EQ(rsync_changes(t, "r", "l"), std::vector<std::string>{});
    }
  }
}

// A ticked row with a file (or link) on one side and a folder on the other
// replaces the item there: the one replaced goes to the Recycle Bin, from
// where an undo brings it back; nothing is put beside it under a new name.
TEST(SyncRun, AnItemOfTheOtherKindIsReplacedNotPutBeside) {
  enum Kind { File, Folder, Link };
  struct Case {
    const char* name;
    Kind left, right;
  };
  const Case cases[] = {{"dvf", File, Folder}, {"fvd", Folder, File}, {"rlink", Link, Folder}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::Tree t;
    // Both sides get the same target.txt, so it adds no difference and the link has something to
    // point to on either side.
    auto make = [&](const std::string& side, Kind kind) {
      const std::string rel = side + "/" + c.name;
      t.write(side + "/target.txt", "target", kBaseMs);
      if (kind == File) t.write(rel, side + " file", kBaseMs);
      if (kind == Folder) t.write(rel + "/inner.txt", side + " inner", kBaseMs);
      if (kind == Link) {
        // The link's target is relative, so a copy of it on the right points to the right side's
        // target.txt. A failed ASSERT leaves only this lambda, not the test.
        ASSERT_EQ(::symlink("target.txt", t.host(rel).c_str()), 0);
        // A new link carries the time it was made; this gives the link the same time as everything
        // else.
        EXPECT_TRUE(sys::set_file_times(t.win(side + "\\" + c.name), std::nullopt, kBaseMs));
      }
    };
    make("l", c.left);
    make("r", c.right);
    set_folder_times(t, kBaseMs);
    const core::SyncOptions options{.ignore_hour = false};
    auto rows = compare(t.win("l"), t.win("r"), options);
    // The kind alone makes the conflict, as all times are equal. What lies inside the folder gets
    // no row of its own.
    ASSERT_EQ(to_do(rows), (std::map<std::string, core::SyncAction>{{c.name, core::SyncAction::Conflict}}));

    SyncJobs jobs;
    // Conflicts start unticked, so they have to be included here or the job would have nothing to
    // do.
    auto finished = jobs.sync(t, rows, options.direction, true);
    EXPECT_FALSE(finished.failed) << finished.text;
    // The names on disk are listed because a copy under a new name would leave the wanted item in
    // place and slip past a check for that item alone.
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(t.host("r"))) names.insert(e.path().filename().string());
    EXPECT_EQ(names, (std::set<std::string>{c.name, "target.txt"}));
    expect_settled(compare(t.win("l"), t.win("r"), options), options.direction);
    EXPECT_EQ(rsync_changes(t, "l", "r"), std::vector<std::string>{});
    EXPECT_TRUE(fs::exists(fs::symlink_status(jobs.trashed(c.name)))) << "the replaced item is in the Recycle Bin";

    // Runs on the same engine, whose last job is the synchronisation above.
    auto undone = jobs.run(jobs::spec::UndoLast{});
    EXPECT_FALSE(undone.failed) << undone.text;
    // The item itself is examined, not what it points to, so a link left behind can't pass for the
    // file it leads to.
    const fs::file_status back = fs::symlink_status(t.host(std::string("r/") + c.name));
    EXPECT_EQ(back.type(), c.right == Folder ? fs::file_type::directory : fs::file_type::regular);
    if (c.right == Folder) {
      EXPECT_EQ(file_text(t, std::string("r/") + c.name + "/inner.txt"), "r inner");
    }
    if (c.right == File) {
      EXPECT_EQ(file_text(t, std::string("r/") + c.name), "r file");
    }
  }
}

// Permission bits, a folder's own time and a link's own time are compared
// and carried, so that the next comparison, and rsync, find nothing to do.
TEST(SyncRun, LinksFolderTimesAndModesSettle) {
  for (const auto direction : {core::SyncDirection::LeftToRight, core::SyncDirection::Both}) {
    SCOPED_TRACE(static_cast<int>(direction));
    test::Tree t;
    for (const char* side : {"l", "r"}) {
      const std::string s = side;
      t.write(s + "/f", "same", kBaseMs);
      t.write(s + "/d/x", "x", kBaseMs);
      t.write(s + "/e/y", "y", kBaseMs);
    }
    // Same bytes and same time, only the permission bits differ, so neither side is newer.
    ASSERT_EQ(::chmod(t.host("l/f").c_str(), 0600), 0);
    ASSERT_EQ(::chmod(t.host("r/f").c_str(), 0644), 0);
    ASSERT_EQ(::symlink("f", t.host("l/ln").c_str()), 0);
    EXPECT_TRUE(sys::set_file_times(t.win("l\\ln"), std::nullopt, kBaseMs));
    // Has to come before the two folder times set below, which it would overwrite.
    set_folder_times(t, kBaseMs);
    ASSERT_EQ(::chmod(t.host("l/d").c_str(), 0700), 0);
    ASSERT_EQ(::chmod(t.host("r/d").c_str(), 0755), 0);
    // d is newer on the left by 100 seconds and e newer on the right by 200, which gives one
    // folder for each way when the newer side wins.
    EXPECT_TRUE(sys::set_file_times(t.win("l\\d"), std::nullopt, kBaseMs + 100'000));
    EXPECT_TRUE(sys::set_file_times(t.win("r\\e"), std::nullopt, kBaseMs + 200'000));

    const core::SyncOptions options{.direction = direction, .ignore_hour = false};
    auto rows = compare(t.win("l"), t.win("r"), options);
    const bool both = direction == core::SyncDirection::Both;
    // Left to right, the left side's times and permissions win even for e, where the right is
    // newer. Both ways e goes left, and f is a conflict because its equal times name no winner.
    EXPECT_EQ(to_do(rows), (std::map<std::string, core::SyncAction>{
                                 {"d", core::SyncAction::CopyRight},
                                 {"e", both ? core::SyncAction::CopyLeft : core::SyncAction::CopyRight},
                                 {"f", both ? core::SyncAction::Conflict : core::SyncAction::CopyRight},
                                 {"ln", core::SyncAction::CopyRight}}));

    SyncJobs jobs;
    // Conflicts are ticked too, or f would stay unsettled when going both ways.
    auto finished = jobs.sync(t, rows, direction, true);
    EXPECT_FALSE(finished.failed) << finished.text;
    EXPECT_NE(finished.text.find("updated the times and permissions of 2 items"), std::string::npos) << finished.text;
    expect_settled(compare(t.win("l"), t.win("r"), options), direction);
    EXPECT_EQ(rsync_changes(t, "l", "r"), std::vector<std::string>{});
    if (both) {
      EXPECT_EQ(rsync_changes(t, "r", "l"), std::vector<std::string>{});
    }
    struct stat st {};
    ASSERT_EQ(::stat(t.host("r/f").c_str(), &st), 0);
    // The mask drops the file type bits and keeps the permissions. f ends with the left side's
    // 0600 in both directions, so a ticked conflict with equal times goes right.
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    ASSERT_EQ(::stat(t.host("r/d").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0700u);
    // Compared again, nothing is offered again.
    auto again = jobs.sync(t, compare(t.win("l"), t.win("r"), options), direction, false);
    EXPECT_EQ(again.text, "Synchronized: Nothing to do");
  }
}

TEST(SyncRun, ARightFileChangedAfterTheComparisonIsAskedAbout) {
  test::Tree t;
  orv::test::TempDir data;
  ::setenv("XDG_DATA_HOME", data.host_path("xdg").c_str(), 1);
  t.write("l/report.txt", "left version", kBaseMs + 60'000);
  t.write("r/report.txt", "right version", kBaseMs);
  // The row remembers the right file as it is now: 13 bytes at the base time.
  auto rows = compare(t.win("l"), t.win("r"), {});
  ASSERT_EQ(rows.size(), 1u);
  ASSERT_EQ(rows[0].action, core::SyncAction::CopyRight);
  // Someone edits the right file before Synchronize is pressed.
  t.write("r/report.txt", "edited meanwhile", kBaseMs + 30'000);

  Events events;
  auto store = store::open_store(data.host_path("orvanel.db"));
  ASSERT_TRUE(store);
  auto engine = jobs::JobEngine::create(*store, events.sink());
  // The plan still carries that old state, while the file now has 16 bytes and a time 30 seconds
  // later. The left file is newer even than the edit, so it is the mismatch, not the dates, that
  // must raise the question.
  std::string id =
      jobs::enqueue_job(engine, jobs::spec::Sync{sync_plan(t.win("l"), t.win("r"), core::SyncDirection::LeftToRight,
                                                           rows, initial_ticks(rows)),
                                                 false});
  // The job stands still until it is answered, so the question has to be awaited and answered
  // before waiting for the end.
  auto question = events.wait_for<jobs::event::Conflict>(id);
  ASSERT_TRUE(question);
  EXPECT_EQ(question->conflict.destination, t.win("r\\report.txt"));
  // Skipping leaves the destination alone, so the edit must still be there afterwards.
  jobs::answer_job(engine, id, jobs::reply::Answer{jobs::ConflictChoice::Skip, {}, false});
  auto finished = events.wait_for<jobs::event::Finished>(id);
  ASSERT_TRUE(finished);
  EXPECT_EQ(test::command_lines("cat " + test::shell_quote(t.host("r/report.txt"))),
            std::vector<std::string>{"edited meanwhile"});
}

}  // namespace
}  // namespace orv::tools
