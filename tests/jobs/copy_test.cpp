// The copy engine on real folders: created, replaced, merged and skipped
// items, free names, the update rules, the name filter, links, moves, stops,
// denied items, replacing without loss, and moved sources that stay.
#include "jobs/copy.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "job_run.h"
#include "jobs/copy_options.h"
#include "jobs/moved_source.h"
#include "jobs/item_steps.h"
#include "support/temp_dir.h"
#include "sys/faults.h"
#include "sys/file_copy.h"
#include "sys/file_storage.h"
#include "sys/files.h"
#include "sys/paths.h"
#include "sys/test_hooks.h"

namespace orv::jobs {
namespace {

namespace fs = std::filesystem;
using orv::test::TempDir;
using test::read_host;

CopyAction answer(CopyAction a) { return a; }
// Makes a handler that gives the same action whichever items meet, so a test fixes the answer in
// advance. Where a test passes empty braces instead, the copy has no handler to ask.
ConflictHandler always(CopyAction a) {
  return [a](std::string_view, std::string_view, const sys::OpenFolder*) { return answer(a); };
}

// Sets only the modification time; UTIME_OMIT leaves the access time alone. 1'700'000'002'001 ms
// becomes 1'700'000'002 seconds and 1'000'000 nanoseconds. The value must not be negative, since
// the remainder would then be an invalid nanosecond count.
void set_mtime(const std::string& host, int64_t ms) {
  struct timespec ts[2] = {{0, UTIME_OMIT}, {ms / 1000, (ms % 1000) * 1000000}};
  ASSERT_EQ(::utimensat(AT_FDCWD, host.c_str(), ts, 0), 0);
}

TEST(CopyEngine, NewFolderIsOneCreatedEntryAndAMergeWeighsEachItem) {
  TempDir d;
  d.write("s/a.txt", "a");
  d.write("s/sub/b.txt", "b");
  d.write("s/sub/deep/c.txt", "c");
  d.write("t/s/a.txt", "old");
  JobControl c;
  CopyRun fresh(c);
  ASSERT_TRUE(is_done(copy_top_item(fresh, d.win_path("s"), d.win_path("n"), always(copy_action::Skip{}))));
  // A folder that didn't exist before is listed as one pair, without its contents.
  EXPECT_EQ(fresh.created, (std::vector<PathPair>{{d.win_path("s"), d.win_path("n")}}));
  EXPECT_EQ(read_host(d.host_path("n/sub/deep/c.txt")), "c");
  // The counter covers files only: three were copied, and the folders around them add nothing.
  EXPECT_EQ(c.files_done, 3u);

  // A fresh CopyRun starts with empty lists, although it shares the JobControl and its counters
  // with the first run.
  CopyRun merge(c);
  ASSERT_TRUE(is_done(copy_top_item(merge, d.win_path("s"), d.win_path("t\\s"), always(copy_action::Overwrite{}))));
  // The folder t/s exists, so its items are weighed one by one. a.txt meets an old file and is
  // replaced, while sub meets nothing and is listed as a single new folder, without the file deep
  // inside it.
  EXPECT_EQ(merge.replaced, (std::vector<PathPair>{{d.win_path("s\\a.txt"), d.win_path("t\\s\\a.txt")}}));
  EXPECT_EQ(merge.created, (std::vector<PathPair>{{d.win_path("s\\sub"), d.win_path("t\\s\\sub")}}));
  EXPECT_EQ(read_host(d.host_path("t/s/a.txt")), "a");
}

TEST(CopyEngine, AFolderMeetingAFileAndAFileMeetingAFolderGoToAFreeName) {
  TempDir d;
  d.write("s/report", "file");
  d.write("s2/report/x", "in folder");
  d.mkdir("t/report");
  d.write("t2/report", "existing file");
  d.write("t2/report (2)", "taken too");
  JobControl c;
  CopyRun run(c);
  // No handler is passed, because a file and a folder of the same name can't replace each other
  // and go to a free name without a question.
  ASSERT_TRUE(is_done(copy_item(run, d.win_path("s\\report"), d.win_path("t\\report"), {})));
  ASSERT_TRUE(is_done(copy_item(run, d.win_path("s2\\report"), d.win_path("t2\\report"), {})));
  EXPECT_EQ(read_host(d.host_path("t/report (2)")), "file");
  // "report (2)" is taken by a file, so the folder gets number 3.
  EXPECT_EQ(read_host(d.host_path("t2/report (3)/x")), "in folder");
  EXPECT_EQ(run.created.size(), 2u);
}

TEST(CopyEngine, UpdateRulesByModificationTime) {
  struct Case {
    records::CopyUpdate update;
    int64_t newer_by_ms;  // source time minus destination time
    bool dest_exists;
    bool replaced;
    bool created;
  } cases[] = {
      {records::CopyUpdate::Newer, 2000, true, false, false},
      {records::CopyUpdate::Newer, 2001, true, true, false},
      {records::CopyUpdate::Newer, 0, false, false, true},
      {records::CopyUpdate::ExistingNewer, 2001, true, true, false},
      {records::CopyUpdate::ExistingNewer, 0, false, false, false},
      {records::CopyUpdate::Skip, 100000, true, false, false},
  };
  // Newer also creates items missing at the destination, ExistingNewer passes over them, and Skip
  // leaves an existing item alone even when the source is 100 seconds newer.
  for (const auto& k : cases) {
    TempDir d;
    d.write("s.txt", "new");
    set_mtime(d.host_path("s.txt"), 1'700'000'000'000 + k.newer_by_ms);
    if (k.dest_exists) {
      d.write("t.txt", "old");
      set_mtime(d.host_path("t.txt"), 1'700'000'000'000);
    }
    JobControl c;
    records::CopyOptions o;
    o.update = k.update;
    CopyRun run(c, o);
    // The handler would stop the run if it were asked, so a finished copy shows that the update
    // rule decided alone.
    ASSERT_TRUE(is_done(copy_item(run, d.win_path("s.txt"), d.win_path("t.txt"), always(copy_action::Stop{}))));
    EXPECT_EQ(run.replaced.size(), k.replaced ? 1u : 0u) << int(k.update) << " " << k.newer_by_ms;
    EXPECT_EQ(run.created.size(), k.created ? 1u : 0u) << int(k.update) << " " << k.newer_by_ms;
    // Each case ends in exactly one of the three results: replaced, created or skipped.
    EXPECT_EQ(run.skipped, (k.replaced || k.created) ? 0u : 1u);
  }
}

TEST(CopyEngine, NewNameNamingTheDestinationItselfSkips) {
  TempDir d;
  d.write("s.txt", "new");
  d.write("t.txt", "old");
  JobControl c;
  CopyRun run(c);
  // The new name differs from the destination only in letter case, so it names the same file.
  // Copying to it would overwrite the item that the answer meant to keep.
  ASSERT_TRUE(is_done(copy_item(run, d.win_path("s.txt"), d.win_path("t.txt"),
                                always(copy_action::NewName{d.win_path("T.TXT")}))));
  EXPECT_EQ(run.skipped, 1u);
  EXPECT_EQ(read_host(d.host_path("t.txt")), "old");
}

TEST(CopyEngine, OnlyFilterReachesFilesAtAnyDepthAndKeepsEmptyFolders) {
  TempDir d;
  d.write("s/a.jpg", "1");
  d.write("s/b.txt", "2");
  d.write("s/x/y/c.PNG", "3");
  d.mkdir("s/empty");
  JobControl c;
  records::CopyOptions o;
  // Patterns are separated by semicolons, and the space after one doesn't count. Letter case is
  // ignored, so c.PNG passes through *.png.
  o.only = "*.jpg; *.png";
  CopyRun run(c, o);
  ASSERT_TRUE(is_done(copy_item(run, d.win_path("s"), d.win_path("t"), {})));
  EXPECT_TRUE(fs::exists(d.host_path("t/a.jpg")));
  EXPECT_TRUE(fs::exists(d.host_path("t/x/y/c.PNG")));
  EXPECT_FALSE(fs::exists(d.host_path("t/b.txt")));
  // The filter applies to files, so a folder with nothing in it is still made.
  EXPECT_TRUE(fs::is_directory(d.host_path("t/empty")));
  // Only b.txt was held back by the filter.
  EXPECT_EQ(run.filtered, 1u);
  // A filter without any real pattern lets each name through. A pattern has to match the whole
  // name, so "txt" doesn't pass report.txt, and a question mark stands for exactly one character,
  // so "a?c" refuses abbc.
  struct F {
    std::string only, name;
    bool passes;
  } filters[] = {{" ; ", "any.bin", true}, {"*.TXT", "report.txt", true}, {"txt", "report.txt", false},
                 {"txt", "txt", true},     {"a?c", "abc", true},           {"a?c", "abbc", false}};
  for (const auto& f : filters) {
    records::CopyOptions fo;
    fo.only = f.only;
    EXPECT_EQ(only_filter_passes(fo, f.name), f.passes) << f.only << " " << f.name;
  }
}

TEST(CopyEngine, LinksAreCopiedAsLinksAndPointIntoTheCopy) {
  TempDir d;
  d.write("s/file.txt", "x");
  d.write("elsewhere.txt", "e");
  fs::create_symlink(d.host_path("s/file.txt"), d.host_path("s/inside"));
  fs::create_symlink(d.host_path("elsewhere.txt"), d.host_path("s/outside"));
  JobControl c;
  CopyRun run(c);
  ASSERT_TRUE(is_done(copy_top_item(run, d.win_path("s"), d.win_path("t"), {})));
  // The link pointed into the copied folder, so its target is moved along to the copy. The other
  // link points outside and keeps its target.
  EXPECT_EQ(fs::read_symlink(d.host_path("t/inside")), fs::path(d.host_path("t/file.txt")));
  EXPECT_EQ(fs::read_symlink(d.host_path("t/outside")), fs::path(d.host_path("elsewhere.txt")));

  // A link replacing a file: made beside it and renamed over it.
  d.write("u/inside", "a plain file");
  CopyRun replace(c);
  ASSERT_TRUE(is_done(copy_item(replace, d.win_path("s\\inside"), d.win_path("u\\inside"),
                                always(copy_action::Overwrite{}))));
  EXPECT_TRUE(fs::is_symlink(d.host_path("u/inside")));
  // One entry in the folder proves that the link made beside the old file didn't stay behind under
  // its temporary name.
  EXPECT_EQ(std::distance(fs::directory_iterator(d.host_path("u")), fs::directory_iterator()), 1);
}

TEST(CopyEngine, DeepTreesNeedNoDeepStack) {
  TempDir d;
  std::string rel = "s";
  // 400 levels of two characters each give a relative path of 801 characters, also far beyond the
  // classic Windows limit of 260.
  for (int i = 0; i < 400; ++i) rel += "/d";
  d.write(rel + "/leaf.txt", "deep");
  JobControl c;
  CopyRun run(c);
  ASSERT_TRUE(is_done(copy_item(run, d.win_path("s"), d.win_path("t"), {})));
  // Taking off the first character removes the "s", so the same chain of folders is looked up
  // under t.
  EXPECT_EQ(read_host(d.host_path("t" + rel.substr(1) + "/leaf.txt")), "deep");
}

TEST(CopyEngine, MoveWithinAVolumeRenamesAndRemovesTheSource) {
  TempDir d;
  d.write("s/a/b.txt", "b");
  JobControl c;
  CopyRun run(c, {}, /*move=*/true);
  ASSERT_TRUE(is_done(copy_item(run, d.win_path("s\\a"), d.win_path("t"), {})));
  EXPECT_FALSE(fs::exists(d.host_path("s/a")));
  EXPECT_EQ(read_host(d.host_path("t/b.txt")), "b");
  // The file inside the moved folder is counted, so progress has a value for moves as well as for
  // copies.
  EXPECT_EQ(c.files_done, 1u);
}

TEST(CopyEngine, StoppingDuringAReplacingCopyLeavesTheOldFileAndNoPartialFile) {
  TempDir d;
  {
    std::ofstream big(d.host_path("big.bin"), std::ios::binary);
    std::string block(1 << 20, 'z');
    // 64 blocks of 1 MiB make the file large enough that the copy should still be running when the
    // stop arrives.
    for (int i = 0; i < 64; ++i) big << block;
  }
  d.write("t/big.bin", "old");
  JobControl c;
  CopyRun run(c);
  // Waits until the first bytes are copied, so the stop falls into the middle of the copy and not
  // before it.
  std::thread stopper([&] {
    while (c.bytes_done.load() == 0) std::this_thread::yield();
    c.stop();
  });
  auto r = copy_item(run, d.win_path("big.bin"), d.win_path("t\\big.bin"), always(copy_action::Overwrite{}));
  stopper.join();
  EXPECT_TRUE(std::holds_alternative<copy_outcome::Stopped>(r));
  // Compared inside EXPECT_TRUE, so a failure doesn't print a file of up to 64 MiB.
  EXPECT_TRUE(read_host(d.host_path("t/big.bin")) == "old");
  // A partial copy left beside the old file would be a second entry in the folder.
  EXPECT_EQ(std::distance(fs::directory_iterator(d.host_path("t")), fs::directory_iterator()), 1);
}

TEST(CopyEngine, DeniedItemsAreSetAsideAndTheWalkGoesOn) {
  TempDir d;
  d.write("s/a.txt", "a");
  d.write("s/b.txt", "b");
  // The fault hits only this source path, and the count of -1 keeps it in force for as long as the
  // object lives. The second file is copied normally.
  sys::ScopedFault denied({"copy_file", d.win_path("s\\a.txt"), sys::ERROR_ACCESS_DENIED, -1});
  JobControl c;
  CopyRun run(c, {}, /*move=*/false);
  // A denied item isn't a failure: the call still reports done, and the pair is put in run.denied
  // for the caller to deal with.
  ASSERT_TRUE(is_done(copy_item(run, d.win_path("s\\a.txt"), d.win_path("a.txt"), {})));
  ASSERT_TRUE(is_done(copy_item(run, d.win_path("s\\b.txt"), d.win_path("b.txt"), {})));
  EXPECT_EQ(run.denied, (std::vector<PathPair>{{d.win_path("s\\a.txt"), d.win_path("a.txt")}}));
  EXPECT_EQ(run.created.size(), 1u);
}

TEST(CopyEngine, AReadOnlyDestinationIsReplaced) {
  TempDir d;
  d.write("s.txt", "new");
  d.write("t.txt", "old");
  // Mode 0444 takes the write permission from the old file, and the replacing copy has to get past
  // that.
  ASSERT_EQ(::chmod(d.host_path("t.txt").c_str(), 0444), 0);
  JobControl c;
  CopyRun run(c);
  ASSERT_TRUE(is_done(copy_item(run, d.win_path("s.txt"), d.win_path("t.txt"), always(copy_action::Overwrite{}))));
  EXPECT_EQ(read_host(d.host_path("t.txt")), "new");
}

TEST(CopyEngine, FailuresNameTheItem) {
  TempDir d;
  JobControl c;
  CopyRun run(c);
  auto r = copy_item(run, d.win_path("missing"), d.win_path("t"), {});
  ASSERT_TRUE(std::holds_alternative<copy_outcome::Failed>(r));
  // The text starts with the path of the item and ends with the system message and its number.
  EXPECT_EQ(std::get<copy_outcome::Failed>(r).text,
            d.win_path("missing") + ": The system cannot find the file specified. (os error 2)");
  // os_error_text gives the bare message, without the full stop and the number.
  EXPECT_EQ(os_error_text(sys::Error{sys::ERROR_ACCESS_DENIED}), "Access is denied");
}

TEST(CopyOptions, AttributesStreamsAndCreationTime) {
  TempDir d;
  d.write("s.txt", "data");
  ASSERT_TRUE(sys::set_file_attributes(d.win_path("s.txt"), sys::FILE_ATTRIBUTE_HIDDEN | sys::FILE_ATTRIBUTE_READONLY));
  ASSERT_TRUE(sys::write_stream(d.win_path("s.txt"), "Zone.Identifier", "[ZoneTransfer]"));
  struct Case {
    bool attributes, streams;
    uint32_t attrs;
    size_t streams_left;
  } cases[] = {{true, true, sys::FILE_ATTRIBUTE_HIDDEN | sys::FILE_ATTRIBUTE_READONLY, 1}, {false, false, 0, 0}};
  int n = 0;
  for (const auto& k : cases) {
    JobControl c;
    records::CopyOptions o;
    o.attributes = k.attributes;
    o.streams = k.streams;
    o.keep_created = true;
    CopyRun run(c, o);
    // Each case gets a target name of its own, so the second copy doesn't meet the first one.
    std::string t = d.win_path("t" + std::to_string(n++) + ".txt");
    ASSERT_TRUE(is_done(copy_item(run, d.win_path("s.txt"), t, {})));
    auto attrs = sys::get_file_attributes(t).value();
    // The mask keeps the read-only, hidden and system bits, so others such as the archive bit
    // can't disturb the comparison.
    EXPECT_EQ(attrs & 0x7, k.attrs);
    EXPECT_EQ(list_alternate_streams(t).size(), k.streams_left);
    EXPECT_EQ(read_host(sys::to_host(t).value()), "data");
  }
}

TEST(CopyBack, RemovingAMovedSource) {
  TempDir d;
  JobControl c;
  // Already gone: nothing to say.
  EXPECT_EQ(remove_moved_source(c, d.win_path("gone.txt")), std::nullopt);
  // Refused twice, then removed on a later attempt.
  d.write("busy.txt", "x");
  {
    // The count of 2 lets the first two attempts fail and the third succeed, so no reason is
    // returned.
    sys::ScopedFault twice({"delete", d.win_path("busy.txt"), sys::ERROR_SHARING_VIOLATION, 2});
    EXPECT_EQ(remove_moved_source(c, d.win_path("busy.txt")), std::nullopt);
  }
  EXPECT_FALSE(fs::exists(d.host_path("busy.txt")));
  // Refused for good while this program holds it open: the reason names it.
  d.write("held.txt", "x");
  // The open stream gives the search for the holder something to find. The refusal itself comes
  // from the fault below, since an open file can be deleted on a POSIX host.
  std::ifstream held(d.host_path("held.txt"));
  sys::ScopedFault always_busy({"delete", d.win_path("held.txt"), sys::ERROR_SHARING_VIOLATION, -1});
  auto reason = remove_moved_source(c, d.win_path("held.txt"));
  ASSERT_TRUE(reason);
  // Only the start is compared, because the rest depends on the name under which the test program
  // runs.
  EXPECT_TRUE(reason->starts_with("it's open in ")) << *reason;
  // A stop ends the retries at once; the reason is still given.
  c.stop();
  auto quick = remove_moved_source(c, d.win_path("held.txt"));
  EXPECT_TRUE(quick);
}

TEST(CopyBack, AMoveWhoseSourceStaysKeepsItAndSaysWhy) {
  TempDir d;
  d.write("s.txt", "x");
  // The copy can succeed but the source can't be deleted, which is the state this test is about.
  sys::ScopedFault stays({"delete", d.win_path("s.txt"), sys::ERROR_ACCESS_DENIED, -1});
  // Another volume: the rename crosses devices, so the file is copied.
  sys::ScopedFault cross({"rename", d.win_path("s.txt"), sys::ERROR_NOT_SAME_DEVICE, -1});
  JobControl c;
  // Waits until the file is counted as done, because an earlier stop could end the copy itself and
  // not just the attempts to delete the source.
  std::thread stopper([&] {
    while (c.files_done.load() == 0) std::this_thread::yield();
    c.stop();  // cuts the retries short
  });
  CopyRun run(c, {}, true);
  auto r = copy_item(run, d.win_path("s.txt"), d.win_path("t.txt"), {});
  stopper.join();
  // The move still reports done although the source stayed; the item left behind is told through
  // run.kept.
  ASSERT_TRUE(is_done(r));
  // Has to hold before the first element is read below, so it ends the test when the list is
  // empty.
  ASSERT_EQ(run.kept.size(), 1u);
  EXPECT_EQ(run.kept[0], (KeptSource{d.win_path("s.txt"), d.win_path("t.txt"), "Access is denied"}));
  EXPECT_TRUE(fs::exists(d.host_path("s.txt")));
  EXPECT_EQ(read_host(d.host_path("t.txt")), "x");
}

}  // namespace
}  // namespace orv::jobs
