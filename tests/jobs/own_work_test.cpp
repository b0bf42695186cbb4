// An undo takes back only the job's own work, through the engine on real
// folders, a real Recycle Bin and archives made by bsdtar: what the job made
// and is still as it left it goes; what changed or came since stays, and so
// do the job's folders that hold it, and the undo names it; a move's undo
// moves back only what is still the item it moved and names every item it
// leaves, with why.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "job_run.h"
#include "jobs/undo.h"
#include "support/temp_dir.h"
#include "support/locations.h"

namespace orv::jobs {
namespace {

namespace fs = std::filesystem;
using test::read_host;
using test::tree_hashes;


bool run_in(const std::string& dir, const std::string& cmd) {
  return std::system(("cd '" + dir + "' && " + cmd + " >/dev/null 2>&1").c_str()) == 0;
}

// The items below `root` with their hashes, but those named.
test::TreeHashes without(test::TreeHashes all, const std::vector<std::string>& names) {
  for (const auto& n : names) all.erase(n);
  return all;
}

TEST(OwnWork, AnExtractionsUndoKeepsWhatChangedOrCameSinceAndTheFoldersHoldingIt) {
  test::TrashRun t;
  for (const char* f : {"pack/a.txt", "pack/t/in1.txt", "pack/t/in2.txt", "pack/u/x1.txt", "pack/u/x2.txt",
                        "pack/u/w/x3.txt"})
    t.dir.write(std::string("src/") + f, std::string("content of ") + f);
  ASSERT_TRUE(run_in(t.host("src"), "bsdtar -cf ../pack.tar pack"));

  // As "Extract here" does: into a fresh folder the job makes.
  auto e = t.run(spec::Extract{loc(t.win("pack.tar")), {}, loc(t.win("out"))});
  ASSERT_FALSE(e.failed) << e.text;
  ASSERT_EQ(tree_hashes(t.host("out/pack")), tree_hashes(t.host("src/pack")));
  // As another program would: a file changed, one added.
  t.dir.write("out/pack/t/in1.txt", "the user's edit");
  t.dir.write("out/pack/t/mine.txt", "the user's own");
  auto u = t.undo_last();
  EXPECT_TRUE(u.failed);
  EXPECT_EQ(u.text, "Removed 7 items; left 2 changed or added since: in1.txt, mine.txt");
  // Left: the two and the folders that hold them; all else of the job's is gone.
  EXPECT_EQ(tree_hashes(t.host("out")),
            (test::TreeHashes{{"pack", "dir"},
                              {"pack/t", "dir"},
                              {"pack/t/in1.txt", tree_hashes(t.host("out"))["pack/t/in1.txt"]},
                              {"pack/t/mine.txt", tree_hashes(t.host("out"))["pack/t/mine.txt"]}}));
  EXPECT_EQ(read_host(t.host("out/pack/t/in1.txt")), "the user's edit");
  EXPECT_EQ(read_host(t.host("out/pack/t/mine.txt")), "the user's own");

  // Untouched, the extraction goes whole, as one item.
  fs::remove_all(t.host("out"));
  e = t.run(spec::Extract{loc(t.win("pack.tar")), {}, loc(t.win("out"))});
  ASSERT_FALSE(e.failed) << e.text;
  u = t.undo_last();
  EXPECT_FALSE(u.failed) << u.text;
  EXPECT_EQ(u.text, "Removed 1 item");
  EXPECT_FALSE(fs::exists(t.host("out")));

  // Into a folder that was there: only the job's items go.
  t.dir.write("there/old.txt", "was there");
  e = t.run(spec::Extract{loc(t.win("pack.tar")), {"pack\\u"}, loc(t.win("there"))});
  ASSERT_FALSE(e.failed) << e.text;
  t.dir.write("there/u/w/late.txt", "came later");
  u = t.undo_last();
  EXPECT_EQ(u.text, "Removed 3 items; left 1 changed or added since: late.txt");
  EXPECT_EQ(tree_hashes(t.host("there")),
            (test::TreeHashes{{"old.txt", tree_hashes(t.host("there"))["old.txt"]},
                              {"u", "dir"},
                              {"u/w", "dir"},
                              {"u/w/late.txt", tree_hashes(t.host("there"))["u/w/late.txt"]}}));
}

TEST(OwnWork, ACopiedFoldersUndoKeepsWhatChangedOrCameSinceInIt) {
  test::TrashRun t;
  for (const char* f : {"tree/a.txt", "tree/sub/b.txt", "tree/sub/c.txt", "tree/d/e.txt"})
    t.dir.write(std::string("src/") + f, std::string("content of ") + f);
  t.dir.write("dst/older.txt", "was there");
  const auto before = tree_hashes(t.host("dst"));
  auto c = t.run(spec::Copy{locs({t.win("src\\tree")}), loc(t.win("dst"))});
  ASSERT_FALSE(c.failed) << c.text;
  t.dir.write("dst/tree/sub/b.txt", "changed in the copy");
  t.dir.write("dst/tree/sub/mine.txt", "added to the copy");
  auto u = t.undo_last();
  EXPECT_TRUE(u.failed);
  // a.txt, c.txt, e.txt and the folder d.
  EXPECT_EQ(u.text, "Undid copy of 4 items; left 2 changed or added since: b.txt, mine.txt");
  auto now = tree_hashes(t.host("dst"));
  EXPECT_EQ(without(now, {"tree", "tree/sub", "tree/sub/b.txt", "tree/sub/mine.txt"}), before);
  EXPECT_EQ(read_host(t.host("dst/tree/sub/b.txt")), "changed in the copy");
  EXPECT_EQ(read_host(t.host("dst/tree/sub/mine.txt")), "added to the copy");
  EXPECT_FALSE(fs::exists(t.host("dst/tree/a.txt")));
  EXPECT_FALSE(fs::exists(t.host("dst/tree/d")));
}

TEST(OwnWork, AMovesUndoMovesBackOnlyTheMovedItemsAndNamesEveryOneItLeaves) {
  test::TrashRun t;
  for (const char* f : {"a.txt", "b.txt", "c.txt", "d.txt"}) t.dir.write(std::string("src/") + f, std::string("moved ") + f);
  t.dir.mkdir("dst");
  auto m = t.run(spec::Move{locs({t.win("src\\a.txt"), t.win("src\\b.txt"), t.win("src\\c.txt"), t.win("src\\d.txt")}),
                            loc(t.win("dst"))});
  ASSERT_FALSE(m.failed) << m.text;
  // By hand: a back and out of the way again, and a new file where it was
  // moved to; b back; someone's file where c was; d as the job left it.
  fs::rename(t.host("dst/a.txt"), t.host("src/a (mine).txt"));
  t.dir.write("dst/a.txt", "someone else's a");
  fs::rename(t.host("dst/b.txt"), t.host("src/b.txt"));
  t.dir.write("src/c.txt", "someone else's c");
  auto u = t.undo_last();
  EXPECT_TRUE(u.failed);
  EXPECT_EQ(u.text, "Moved 1 item back; left 3 items: a.txt (changed since), b.txt (no longer there), "
                    "c.txt (its former place is taken)");
  EXPECT_EQ(read_host(t.host("dst/a.txt")), "someone else's a");  // never taken for the moved one
  EXPECT_FALSE(fs::exists(t.host("src/a.txt")));
  EXPECT_EQ(read_host(t.host("src/c.txt")), "someone else's c");
  EXPECT_EQ(read_host(t.host("dst/c.txt")), "moved c.txt");
  EXPECT_EQ(read_host(t.host("src/d.txt")), "moved d.txt");
  EXPECT_FALSE(fs::exists(t.host("dst/d.txt")));
}

// An item made outside of a job (a new folder, a new file, an item from a
// template) is on the undo stack as a job is, and goes only as it was made.
TEST(OwnWork, ANewItemMadeOutsideOfAJobIsTakenBackWhileItIsAsMade) {
  test::TrashRun t;
  t.dir.write("w/older.txt", "older");
  t.dir.mkdir("out");
  ASSERT_FALSE(t.run(spec::Copy{locs({t.win("w\\older.txt")}), loc(t.win("out"))}).failed);
  t.dir.mkdir("w/New folder");
  record_new_item(t.db.store, t.win("w\\New folder"));
  t.dir.write("w/New Text Document.txt", "");
  record_new_item(t.db.store, t.win("w\\New Text Document.txt"));
  t.dir.write("w/From template/notes.txt", "template notes");
  record_new_item(t.db.store, t.win("w\\From template"));
  // The template's item changed since: what is still as made goes.
  t.dir.write("w/From template/mine.txt", "the user's");
  auto u = t.undo_last();
  EXPECT_EQ(u.text, "Removed 1 item; left 1 changed or added since: mine.txt");
  EXPECT_FALSE(fs::exists(t.host("w/From template/notes.txt")));
  EXPECT_TRUE(fs::exists(t.host("w/From template/mine.txt")));
  // The new file, written to since: it stays.
  t.dir.write("w/New Text Document.txt", "typed in");
  u = t.undo_last();
  EXPECT_EQ(u.text, "Removed 0 items; 1 wasn't the item the job made and stays (New Text Document.txt)");
  EXPECT_TRUE(fs::exists(t.host("w/New Text Document.txt")));
  u = t.undo_last();
  EXPECT_EQ(u.text, "Removed the new folder");
  EXPECT_FALSE(fs::exists(t.host("w/New folder")));
  // Only then the older job.
  EXPECT_EQ(t.undo_last().text, "Undid copy of 1 item");
}

// An older job's undo that found nothing to take back says so, with the job named.
TEST(OwnWork, AnOlderCopysUndoThatFoundNothingSaysTheCopiesWereGone) {
  test::TrashRun t;
  for (int i = 0; i < 3; ++i) t.dir.write("src/f" + std::to_string(i) + ".txt", "f");
  t.dir.write("later/x.txt", "x");
  t.dir.mkdir("Work");
  auto c = t.run(spec::Copy{locs({t.win("src\\f0.txt"), t.win("src\\f1.txt"), t.win("src\\f2.txt")}), loc(t.win("Work"))});
  ASSERT_FALSE(c.failed) << c.text;
  // A later job that stands and can't be undone, and the copies deleted by hand.
  auto d = t.run(spec::Delete{locs({t.win("later\\x.txt")})});
  ASSERT_FALSE(d.failed) << d.text;
  fs::remove_all(t.host("Work"));
  fs::create_directory(t.host("Work"));
  auto u = t.undo_last();
  EXPECT_FALSE(u.failed) << u.text;
  EXPECT_TRUE(u.text.starts_with("Nothing undone for \u201CCopy of 3 items\u201D in Work, made at ")) << u.text;
  EXPECT_TRUE(u.text.ends_with(": The copies were already gone")) << u.text;
}

}  // namespace
}  // namespace orv::jobs
