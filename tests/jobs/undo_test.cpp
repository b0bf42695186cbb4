// Undo jobs through the engine on real files, a real Recycle Bin (a private
// trash under the test's folder) and a real store file.
#include "jobs/undo.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "helpers.h"
#include "i18n/translate.h"
#include "jobs/item_steps.h"
#include "jobs/job_json.h"
#include "jobs/metadata_stream.h"
#include "scripted.h"
#include "shell/fileops.h"
#include "store/ids.h"
#include "store/labels.h"
#include "store/test_hooks.h"
#include "sys/file_storage.h"
#include "sys/files.h"
#include "sys/fs_file.h"
#include "sys/fs_links.h"
#include "vfs/links.h"

namespace orv::jobs {
namespace {

// Each test stores an undo record by hand as JSON, runs an undo job and checks its Finished event,
// the files on disk and the record's state. Members are built in declaration order and the later
// ones use the earlier: trash takes a folder of db.dir, and engine takes db.store and events.
// Moving engine or trash above db would read a member that isn't built yet.
class UndoTest : public ::testing::Test {
 protected:
  // The expected texts are English and the language is global to the process, so each test sets it
  // rather than rely on what an earlier one left.
  UndoTest() { i18n::set_language("en"); }

  test::StoreFile db;
  // XDG_DATA_HOME decides where the trash lies, so what a test recycles stays in its own folder
  // and the user's trash isn't touched.
  test::ScopedEnv trash{"XDG_DATA_HOME", db.dir.host_path("data")};
  std::shared_ptr<test::Recorder> events = std::make_shared<test::Recorder>();
  JobEngine engine = JobEngine::create(db.store, test::Recorder::sink_of(events));

  std::string win(const std::string& rel) const { return db.dir.win_path(rel); }
  std::string write(const std::string& rel, const std::string& text = "x") const {
    db.dir.write(rel, text);
    return win(rel);
  }
  std::string read(const std::string& rel) const { return orv::test::read_file(db.dir.host_path(rel)); }
  bool exists(const std::string& rel) const { return item_exists(win(rel)); }

  // Returns the new record's id. A record the store refuses makes value() throw, which ends the
  // test here instead of letting it undo something else.
  int64_t push(const std::string& action, const std::string& items) const {
    return store::store_push_undo(db.store, std::nullopt, action, json_value(items)).value();
  }
  // A record starts as "done" and becomes "undone" once an undo has been tried, even one that
  // failed for some of its items.
  std::string record_state(int64_t id) const {
    return test::scalar(db.store, "SELECT state FROM undo_entries WHERE id = " + std::to_string(id));
  }
  // The column text is pasted into the SELECT, so it may be an expression over both tables. The
  // LEFT JOIN keeps a job that has no settings row. With "count(*) || ''" it tells whether the job
  // has a row at all: "0" means none.
  std::string row(const std::string& id, const std::string& column) const {
    return test::scalar(db.store,
                        "SELECT " + column + " FROM jobs LEFT JOIN job_settings ON job_id = id WHERE id = '" + id + "'");
  }
  // The id of the job run last. Each run overwrites it, so a check of that job's row has to come
  // before the next undo.
  std::string id_;
  // Blocks until the job's Finished event is there. If none comes, the expectation fails and the
  // caller gets a default event, so its checks fail too instead of reading an empty optional.
  event::Finished run(JobSpec spec) {
    id_ = enqueue_job(engine, std::move(spec));
    EXPECT_TRUE(events->wait_finished(id_));
    return events->finished(id_).value_or(event::Finished{});
  }
  event::Finished undo_last() { return run(spec::UndoLast{}); }
  // A list of JSON strings.
  static std::string list(const std::vector<std::string>& paths) { return records::to_json(paths); }
  static std::string pairs(const std::vector<PathPair>& p) { return records::to_json(p); }
};

TEST_F(UndoTest, CopyRecyclesTheCopiesThatAreStillThere) {
  std::string s1 = write("src/a.txt", "A"), s2 = write("src/b.txt", "B");
  std::string c1 = write("dst/a.txt", "A"), c2 = write("dst/b.txt", "B");
  // Three pairs, each the source and then its copy, but dst/c was never written. The undo counts
  // what it really removed, hence "2 items" below.
  int64_t rec = push("copy", R"({"pairs":)" + pairs({{s1, c1}, {s2, c2}, {win("src/c"), win("dst/c")}}) + "}");
  auto fin = undo_last();
  EXPECT_FALSE(fin.failed);
  EXPECT_EQ(fin.text, "Undid copy of 2 items");
  EXPECT_EQ(fin.title, "Undoing");
  // Two copies went from the same folder, yet it is listed once; the sources' folder didn't change
  // and isn't listed.
  EXPECT_EQ(fin.refresh, std::vector<std::string>{win("dst")});
  EXPECT_FALSE(fin.undoable);
  EXPECT_FALSE(exists("dst/a.txt") || exists("dst/b.txt"));
  EXPECT_EQ(read("src/a.txt"), "A");
  EXPECT_EQ(record_state(rec), "undone");
  EXPECT_EQ(events->thread_of(id_), "ks-jobs undo");
  // The job's row has the kind "rename" and the queue "undo"; only the settings tell which record
  // it took back.
  EXPECT_EQ(row(id_, "kind || ' ' || state || ' ' || queue_key || ' ' || settings"),
            "rename done undo {\"undo\":" + std::to_string(rec) + "}");

  // Nothing left to take back: no shell call, done all the same.
  int64_t gone = push("copy", R"({"pairs":)" + pairs({{s1, win("dst/a.txt")}}) + "}");
  fin = undo_last();
  EXPECT_EQ(fin.text, "The copies were already gone");
  EXPECT_FALSE(fin.failed);
  EXPECT_EQ(record_state(gone), "undone");
}

// The test moves this clock by hand, so the order of records and of the unrecorded job doesn't
// depend on how fast the test runs.
int64_t CLOCK_MS = 1'800'000'000'000;
int64_t read_clock() { return CLOCK_MS; }

// A job that ran without its record stands between the older records and
// now: Ctrl+Z says so rather than undo an older job in its place; a job
// recorded after it is undone as ever.
TEST_F(UndoTest, TheLastUndoNeverReachesPastAJobThatRanUnrecorded) {
  store::ScopedClock clock(read_clock);
  std::string s1 = write("src/a.txt", "A"), c1 = write("dst/a.txt", "A");
  int64_t older = push("copy", R"({"pairs":)" + pairs({{s1, c1}}) + "}");
  // Each event gets its own second: the older record at the start, the unrecorded job 1000 ms
  // later, the newer record 1000 ms after that. With equal times, nothing would say which came
  // last.
  CLOCK_MS += 1000;
  store::store_note_unrecorded(db.store);
  auto fin = undo_last();
  EXPECT_TRUE(fin.failed);
  EXPECT_EQ(fin.text, "Nothing undone: the last job couldn't be recorded for undo, so Ctrl+Z doesn't go back past it "
                      "to an older one. The undo log can still take older jobs back.");
  EXPECT_EQ(read("dst/a.txt"), "A");
  EXPECT_EQ(record_state(older), "done");

  CLOCK_MS += 1000;
  std::string c2 = write("dst/b.txt", "B");
  int64_t newer = push("copy", R"({"pairs":)" + pairs({{s1, c2}}) + "}");
  fin = undo_last();
  EXPECT_FALSE(fin.failed) << fin.text;
  EXPECT_FALSE(exists("dst/b.txt"));
  EXPECT_EQ(record_state(newer), "undone");
  // With the newer record undone, the unrecorded job is again the latest thing that ran, so this
  // undo stops at it just as the first one did.
  fin = undo_last();
  EXPECT_TRUE(fin.failed);
  EXPECT_EQ(read("dst/a.txt"), "A");
  EXPECT_EQ(record_state(older), "done");
  // The undo log still takes the older one back when asked by name.
  fin = run(spec::UndoEntries{{older}});
  EXPECT_FALSE(fin.failed) << fin.text;
  EXPECT_FALSE(exists("dst/a.txt"));
}

TEST_F(UndoTest, MoveBringsItemsBackUnlessTheirPlaceIsTaken) {
  std::string f1 = win("home/one.txt"), f2 = write("home/two.txt", "someone else's");
  std::string n1 = write("away/one.txt", "1"), n2 = write("away/two.txt", "2");
  // Pairs hold the former path and then the present one. The three cover the possible ends:
  // one.txt can go back, two.txt finds its place taken, and three is no longer in away.
  push("move", R"({"pairs":)" + pairs({{f1, n1}, {f2, n2}, {win("home/three"), win("away/three")}}) + "}");
  auto fin = undo_last();
  // Every item left where it is is named, with why.
  EXPECT_TRUE(fin.failed);
  EXPECT_EQ(fin.text, "Moved 1 item back; left 2 items: two.txt (its former place is taken), three (no longer there)");
  EXPECT_EQ(read("home/one.txt"), "1");
  EXPECT_FALSE(exists("away/one.txt"));
  EXPECT_EQ(read("home/two.txt"), "someone else's");  // taken: skipped, nothing replaced
  EXPECT_EQ(read("away/two.txt"), "2");
  // Both sides of the move changed, so the folder the item left and the one it returned to are
  // both refreshed.
  EXPECT_EQ(fin.refresh, (std::vector<std::string>{win("away"), win("home")}));
}

// Calls copy_back directly, without a job, so the control is the test's own and can be stopped at
// a known moment.
TEST_F(UndoTest, CopyBackNeverReplacesAndStopsWhenTheJobIsStopped) {
  std::string now = write("away/item.txt", "moved"), taken = write("home/item.txt", "new");
  JobControl control;
  EXPECT_TRUE(copy_back(now, taken, control));  // the item there stays; nothing is reported
  EXPECT_EQ(read("home/item.txt"), "new");
  EXPECT_EQ(read("away/item.txt"), "moved");
  EXPECT_TRUE(copy_back(now, win("home/sub/item.txt"), control));  // missing folders are made
  EXPECT_EQ(read("home/sub/item.txt"), "moved");
  control.stop();
  // A stopped copy comes back as an error and not as a quiet success. The assertion after it
  // matters, since error() may only be read when there is one.
  auto stopped = copy_back(win("home/sub/item.txt"), win("away/item.txt"), control);
  ASSERT_FALSE(stopped);
  EXPECT_EQ(stopped.error(), "cancelled");
}

TEST_F(UndoTest, RecycleRestoresWhatIsStillInTheRecycleBin) {
  std::string a = write("w/a.txt", "A");
  // Read before recycling, so the deleted_after in the record can't be later than the deletion
  // itself.
  int64_t before = store::now_ms();
  ASSERT_TRUE(shell::recycle_items(nullptr, {a}));
  ASSERT_FALSE(exists("w/a.txt"));
  // Only a.txt was really recycled. The other two entries name files that never were in the bin,
  // which gives "1 of 3".
  std::string items = R"({"recycled":[{"path":)" + records::to_json(a) + R"(,"deleted_after":)" +
                      std::to_string(before) + R"(},{"path":)" + records::to_json(win("w/b.txt")) +
                      R"(,"deleted_after":1},{"path":)" + records::to_json(win("w/c.txt")) + R"(,"deleted_after":1}]})";
  int64_t rec = push("recycle", items);
  auto fin = undo_last();
  EXPECT_TRUE(fin.failed);
  EXPECT_EQ(fin.text, "Restored 1 of 3; the rest are no longer in the Recycle Bin");
  EXPECT_EQ(read("w/a.txt"), "A");
  // The record is used up although the job failed: what could be restored is back, and a second
  // undo wouldn't find the rest either.
  EXPECT_EQ(record_state(rec), "undone");
  EXPECT_EQ(row(id_, "state || ' ' || error"), "failed " + fin.text);

  // An empty list isn't a failure: nothing was asked for, so nothing is missing.
  push("recycle", R"({"recycled":[]})");
  fin = undo_last();
  EXPECT_FALSE(fin.failed);
  EXPECT_EQ(fin.text, "Restored 0 items");
}

TEST_F(UndoTest, RenameRunsBackwardsThroughTemporaryNames) {
  // One job renamed a to b and b to c: b holds what was a, c what was b.
  write("r/b", "was a");
  write("r/c", "was b");
  db.dir.mkdir("r/made");
  // r/b is both the new name of one file and the former name of the other. The contents are
  // checked rather than mere existence, because an undo that overwrote r/b halfway would still
  // leave files with the right names. The folder under dirs was made by the rename, so it has to
  // go as well.
  push("rename", R"({"pairs":)" + pairs({{win("r/a"), win("r/b")}, {win("r/b"), win("r/c")}}) +
                     R"(,"dirs":)" + list({win("r/made")}) + "}");
  auto fin = undo_last();
  EXPECT_FALSE(fin.failed);
  EXPECT_EQ(fin.text, "Undid rename of 2 items");
  EXPECT_EQ(read("r/a"), "was a");
  EXPECT_EQ(read("r/b"), "was b");
  EXPECT_FALSE(exists("r/c") || exists("r/made"));

  // The first pair fails because r/gone.txt was never written; the second must still be renamed
  // back. r/q is written only after the record is stored, which works because the record holds
  // just paths and the undo looks at the disk when it runs.
  push("rename", R"({"pairs":)" + pairs({{win("r/x"), win("r/gone.txt")}, {win("r/p"), win("r/q")}}) + "}");
  write("r/q", "renamed");
  fin = undo_last();
  EXPECT_TRUE(fin.failed);
  EXPECT_EQ(fin.text, "Renamed 1 item back; 1 couldn't be (gone.txt: It's no longer there)");
  EXPECT_EQ(read("r/p"), "renamed");
}

TEST_F(UndoTest, LinksGoOnlyWhileTheyAreStillLinks) {
  std::string target = write("t/target.txt", "keep me");
  std::string l1 = win("l/one"), l2 = win("l/two");
  db.dir.mkdir("l");
  ASSERT_TRUE(vfs::create_link(vfs::LinkKind::Symbolic, target, l1));
  // The record claims l/two is a link, but an ordinary file lies there. The undo has to look at
  // what the path is now; going by the record alone it would delete someone's data.
  write("l/two", "a real file took the link's place");
  push("link", R"({"links":)" + list({l1, l2}) + "}");
  auto fin = undo_last();
  EXPECT_TRUE(fin.failed);
  EXPECT_EQ(fin.text, "Removed 1 of 2 new links; the rest are gone or in use");
  EXPECT_FALSE(exists("l/one"));
  EXPECT_EQ(read("l/two"), "a real file took the link's place");
  EXPECT_EQ(read("t/target.txt"), "keep me");

  // A hard link is a second name for the same file, not a pointer to it. Removing l/one must leave
  // the data readable under the target's own name.
  ASSERT_TRUE(vfs::create_link(vfs::LinkKind::Hard, target, l1));
  push("link", R"({"links":)" + list({l1}) + "}");
  EXPECT_EQ(undo_last().text, "Removed the new link");
  EXPECT_EQ(read("t/target.txt"), "keep me");
}

TEST_F(UndoTest, NewFoldersGoWhenEmpty) {
  db.dir.mkdir("n/empty");
  db.dir.mkdir("n/full/inner");
  write("n/full/file.txt");
  // n/full holds file.txt and stays, while n/full/inner is empty and goes even though its parent
  // can't. Only one folder is left over, so the text is in the singular.
  push("create_folder", R"({"dirs":)" + list({win("n/empty"), win("n/full"), win("n/full/inner")}) + "}");
  auto fin = undo_last();
  EXPECT_TRUE(fin.failed);
  EXPECT_EQ(fin.text, "1 of the new folders has something in it now, so it stays");
  EXPECT_FALSE(exists("n/empty") || exists("n/full/inner"));
  EXPECT_TRUE(exists("n/full/file.txt"));

  db.dir.mkdir("n/one");
  push("create_folder", R"({"dirs":)" + list({win("n/one")}) + "}");
  EXPECT_EQ(undo_last().text, "Removed the new folder");

  write("n/two/a.txt");
  write("n/three/b.txt");
  push("create_folder", R"({"dirs":)" + list({win("n/two"), win("n/three")}) + "}");
  // The number counts folders that stay, not the items inside them.
  EXPECT_EQ(undo_last().text, "2 of the new folders have something in them now, so they stay");
}

TEST_F(UndoTest, AttributesAndDatesComeBackAndWhatCantIsAFailure) {
  std::string p = write("a/file.txt");
  auto now = capture_attr_state(p).value();
  constexpr uint32_t kWas = sys::FILE_ATTRIBUTE_READONLY | sys::FILE_ATTRIBUTE_HIDDEN | sys::FILE_ATTRIBUTE_ARCHIVE;
  // The creation time is the file's present one, because a different one can't be put back here
  // and would fail the item. Only the attributes and the modification time differ from the file as
  // it is.
  AttrState was{p, kWas, now.created, 1'600'000'000'000};
  push("attributes", records::to_json(UndoAttributes{{was}}));
  auto fin = undo_last();
  EXPECT_FALSE(fin.failed) << fin.text;
  EXPECT_EQ(fin.text, "Put back the attributes of 1 item");
  auto after = capture_attr_state(p).value();
  // Only the bits in the mask are compared, so others that the file may carry don't upset the
  // test.
  EXPECT_EQ(after.attrs & 0x6827, kWas);
  EXPECT_EQ(after.modified, 1'600'000'000'000);

  // This platform keeps creation times: a different one can't be put back.
  std::string q = write("a/other.txt");
  // The creation time is one day (86'400'000 ms) before the real one, which makes this item
  // impossible to restore in full.
  AttrState other{q, sys::FILE_ATTRIBUTE_HIDDEN, capture_attr_state(q)->created - 86'400'000, 0};
  push("attributes", records::to_json(UndoAttributes{{other}}));
  fin = undo_last();
  EXPECT_TRUE(fin.failed);
  EXPECT_EQ(fin.text, "1 items couldn't be put back");
  // Hidden was in the record too but isn't set: an item whose creation time can't be restored
  // doesn't get its attributes either.
  EXPECT_EQ(read_attributes(q).value() & sys::FILE_ATTRIBUTE_HIDDEN, 0u);
}

TEST_F(UndoTest, LabelsComeBackAsTheyWereBeforeTheWholeChange) {
  auto labels = store::store_list_labels(db.store, {{"Red", "#ff0000", false}, {"Blue", "#0000ff", true}}).value();
  ASSERT_GE(labels.size(), 2u);
  std::string p = win("x.txt");
  // The path now carries the second label, so finding the first one at the end proves that the
  // undo changed it.
  ASSERT_TRUE(store::store_set_label_for_paths(db.store, {p}, labels[1].id));
  // The same path twice: its first recorded label is the one it had.
  UndoLabel rec{{{p, labels[0].id}, {p, labels[1].id}, {win("y.txt"), std::nullopt}}};
  push("label", records::to_json(rec));
  auto fin = undo_last();
  EXPECT_FALSE(fin.failed);
  // The count is of recorded entries, not of different paths: x.txt twice and y.txt once make 3.
  EXPECT_EQ(fin.text, "Put back the labels of 3 items");
  auto assigned = store::store_list_label_assignments(db.store).value();
  // y.txt was recorded without a label, so it must have no assignment at all, and x.txt must have
  // exactly one.
  EXPECT_EQ(assigned, (std::vector<std::pair<std::string, std::string>>{{p, labels[0].id}}));
}

TEST_F(UndoTest, DetailsGetTheirFormerOwnValuesBack) {
  std::string p = write("d/photo.jpg"), q = write("d/notes.txt");
  ASSERT_TRUE(sys::write_stream(p, kOwnValuesStream, "new"));
  ASSERT_TRUE(sys::write_stream(q, kOwnValuesStream, "added later"));
  // The last part of each entry is the former text of the own-values stream. For the photo it is
  // written back over "new"; for the notes it is nullopt, meaning there was no stream, so the one
  // added later must be removed and not just emptied.
  UndoMetadata rec{{{p, {{"System.Comment", core::MetaText{"old"}}}, R"({"custom:1":{"Text":"old"}})"},
                    {q, {}, std::nullopt}}};
  push("metadata", records::to_json(rec));
  auto fin = undo_last();
  EXPECT_FALSE(fin.failed) << fin.text;
  EXPECT_EQ(fin.text, "Put back the details of 2 items");
  EXPECT_EQ(sys::read_stream(p, kOwnValuesStream, 1 << 16).value_or("?"), R"({"custom:1":{"Text":"old"}})");
  EXPECT_FALSE(sys::read_stream(q, kOwnValuesStream, 1 << 16));

  // The missing file comes first on purpose: its failure must not keep the second entry from being
  // put back.
  UndoMetadata gone{{{win("d/gone.txt"), {}, "x"}, {p, {}, std::nullopt}}};
  push("metadata", records::to_json(gone));
  fin = undo_last();
  EXPECT_TRUE(fin.failed);  // a failed item is never reported as done
  EXPECT_EQ(fin.text, "Put back the details of 1 item; 1 couldn't be (gone.txt: It's no longer there)");
}

TEST_F(UndoTest, DetailsThatCouldNotBeWrittenBackFailTheUndo) {
  // A text file can't hold a title: the former one isn't back, so the undo failed.
  std::string plain = write("d/plain.txt");
  UndoMetadata rec{{{plain, {{"System.Title", core::MetaText{"old"}}}, std::nullopt}}};
  push("metadata", records::to_json(rec));
  auto fin = undo_last();
  EXPECT_TRUE(fin.failed);
  // A file whose title couldn't be written counts only as failed, so the first number is 0.
  EXPECT_EQ(fin.text, "Put back the details of 0 items; 1 couldn't be (plain.txt: The request is not supported.)");

  // A value kept beside the file, or one it already has, is back.
  UndoMetadata kept{{{plain, {{"System.Comment", core::MetaText{"old"}}, {"System.Title", core::MetaEmpty{}}},
                      R"({"System.Comment":{"Text":"old"}})"}}};
  // Nothing has to be written into the text file this time. The comment is held by the own-values
  // text, and an empty title is what the file has already.
  push("metadata", records::to_json(kept));
  fin = undo_last();
  EXPECT_FALSE(fin.failed) << fin.text;
  EXPECT_EQ(fin.text, "Put back the details of 1 item");
}

TEST_F(UndoTest, MadeItemsGoToTheRecycleBin) {
  std::string zip = write("z/new.zip");
  push("zip", R"({"paths":)" + list({zip}) + "}");
  EXPECT_EQ(undo_last().text, "Removed the new zip");
  EXPECT_FALSE(exists("z/new.zip"));

  // zip, extract and convert records share one shape, a list of made paths; only the wording of
  // the result differs.
  std::vector<std::string> made = {write("e/1"), write("e/2"), write("e/3")};
  push("extract", R"({"paths":)" + list(made) + "}");
  EXPECT_EQ(undo_last().text, "Removed 3 items");

  // e/1 went to the bin with the undo just above. For a made item being gone is the wanted end, so
  // this succeeds, whereas a missing item fails the undo of a move or a rename.
  push("convert", R"({"paths":)" + list({win("e/1")}) + "}");
  auto fin = undo_last();
  EXPECT_EQ(fin.text, "It was already gone");
  EXPECT_FALSE(fin.failed);
}

TEST_F(UndoTest, SyncRemovesItsCopiesAndRestoresWhatItDeleted) {
  std::string copy = write("s/copy.txt");
  std::string deleted = write("s/deleted.txt", "D");
  int64_t before = store::now_ms();
  ASSERT_TRUE(shell::recycle_items(nullptr, {deleted}));
  // A sync record combines two others: pairs for the copies it made and recycled for the files it
  // deleted. src/copy.txt doesn't exist here, which shows that a copy is removed without looking
  // for its source.
  push("sync", R"({"pairs":)" + pairs({{win("src/copy.txt"), copy}}) + R"(,"recycled":[{"path":)" +
                   records::to_json(deleted) + R"(,"deleted_after":)" + std::to_string(before) + "}]}");
  auto fin = undo_last();
  EXPECT_FALSE(fin.failed) << fin.text;
  EXPECT_EQ(fin.text, "Undid the sync: removed 1 item, restored 1 item");
  EXPECT_FALSE(exists("s/copy.txt"));
  EXPECT_EQ(read("s/deleted.txt"), "D");
}

TEST_F(UndoTest, NothingToUndo) {
  auto fin = undo_last();
  EXPECT_TRUE(fin.failed);
  EXPECT_EQ(fin.text, "Nothing to undo");
  EXPECT_TRUE(fin.select.empty());
  // The job had nothing to do, so no row for it is kept in the jobs table.
  EXPECT_EQ(row(id_, "count(*) || ''"), "0");

  int64_t rec = push("zip", R"({"paths":[]})");
  // Uses up the record, so that the next run asks for one already undone and for 999, an id this
  // store never gave out. The title still counts both, as it goes by what was asked.
  undo_last();
  fin = run(spec::UndoEntries{{rec, 999}});
  EXPECT_EQ(fin.text, "Nothing to undo: those were undone already");
  EXPECT_EQ(fin.title, "Undoing 2 actions");
  EXPECT_EQ(row(id_, "count(*) || ''"), "0");
}

TEST_F(UndoTest, TheNewestDoneRecordIsUndoneFirst) {
  // Empty records are enough, since only the choice between them matters and the result text shows
  // which kind was taken.
  int64_t older = push("zip", R"({"paths":[]})");
  int64_t newer = push("create_folder", R"({"dirs":[]})");
  EXPECT_EQ(undo_last().text, "Removed 0 new folders");
  EXPECT_EQ(record_state(newer), "undone");
  EXPECT_EQ(record_state(older), "done");
}

TEST_F(UndoTest, ChosenRecordsAreUndoneNewestFirstAndFailuresMakeTheJobFail) {
  db.dir.mkdir("u/full");
  write("u/full/f");
  int64_t a = push("zip", R"({"paths":[]})");
  int64_t b = push("create_folder", R"({"dirs":)" + list({win("u/full")}) + "}");
  int64_t c = push("create_folder", R"({"dirs":[]})");
  // b fails because u/full isn't empty, but a and c are still undone, which gives "2 actions"
  // followed by b's own text. One failed record is enough to make the whole job fail.
  auto fin = run(spec::UndoEntries{{a, b, c}});
  EXPECT_TRUE(fin.failed);
  EXPECT_EQ(fin.text, "Undid 2 actions; 1 of the new folders has something in it now, so it stays");
  EXPECT_EQ(fin.refresh, std::vector<std::string>{win("u")});
  for (int64_t r : {a, b, c}) EXPECT_EQ(record_state(r), "undone");
  // One row for the whole job, ending as the job did (not as its last record).
  EXPECT_EQ(row(id_, "state || ' ' || error"), "failed " + fin.text);

  int64_t d = push("zip", R"({"paths":[]})");
  fin = run(spec::UndoEntries{{d}});
  EXPECT_FALSE(fin.failed);
  EXPECT_EQ(fin.text, "Undid 1 action");
  EXPECT_EQ(row(id_, "state"), "done");
}

TEST_F(UndoTest, AnActionWithoutAnUndoIsMarkedTriedAndFails) {
  int64_t rec = push("zip", R"({"paths":[]})");
  // run_undo is called without the engine, so the context that a running job would get is filled
  // in by hand.
  JobContext ctx;
  ctx.store = db.store;
  ctx.id = store::new_id();
  ctx.queue_key = "undo";
  ctx.control = std::make_shared<JobControl>();
  // The entry carries the id of the stored zip record but names the action "undo", which can't be
  // undone. The message comes from the entry, while the state change is visible in the stored row.
  store::UndoEntry entry{rec, std::nullopt, "undo", json_value("{}"), 0, "done"};
  auto out = run_undo(ctx, entry);
  ASSERT_TRUE(is_failed(out));
  EXPECT_EQ(std::get<JobFailed>(out).text, "Can't undo undo yet");
  // Marked even though nothing was done; left as "done" it would stay the newest record and be
  // picked again by each following undo.
  EXPECT_EQ(record_state(rec), "undone");
  // No job was enqueued, so this row was written by run_undo itself.
  EXPECT_EQ(row(ctx.id, "state || ' ' || kind"), "failed rename");
}

// Undo waits for the other work to end, and can be stopped while it waits.
TEST(UndoTurn, AnUndoJobWaitsForOtherWorkAndCanBeStoppedMeanwhile) {
  i18n::set_language("en");
  test::ScriptedEngine t;
  int64_t rec = store::store_push_undo(t.db.store, std::nullopt, "zip", json_value(R"({"paths":[]})")).value();
  std::string a1 = enqueue_job(t.engine, test::named("a1"));
  // Waits until a1 really runs; otherwise the undo job could find the engine idle and start at
  // once.
  ASSERT_TRUE(t.script->wait_log("start a1"));
  std::string a2 = enqueue_job(t.engine, test::named("a2"));
  // Looks into the engine's own table under its lock, since the workers change it meanwhile. A job
  // that isn't listed yet gives false, so the check can be polled.
  auto waiting_turn = [&](const std::string& id) {
    std::lock_guard lock(t.engine.state->running_lock);
    auto it = t.engine.state->running.find(id);
    return it != t.engine.state->running.end() && it->second.waiting_turn;
  };
  std::string u1 = enqueue_job(t.engine, spec::UndoLast{});
  ASSERT_TRUE(test::eventually([&] { return waiting_turn(u1); }));
  cancel_job(t.engine, u1);
  ASSERT_TRUE(t.events->wait_finished(u1));
  // A job stopped before its turn sends no Started event, and its record stays "done", which
  // leaves it for the second undo job below.
  EXPECT_EQ(t.events->kinds_of(u1), std::vector<std::string>{"Finished"});
  EXPECT_EQ(t.events->finished(u1)->text, "Cancelled before it started");
  EXPECT_EQ(test::scalar(t.db.store, "SELECT state FROM undo_entries WHERE id = " + std::to_string(rec)), "done");

  std::string u2 = enqueue_job(t.engine, spec::UndoLast{});
  ASSERT_TRUE(test::eventually([&] { return waiting_turn(u2); }));
  t.script->open("a1");  // a2 still waits in its queue: the undo job keeps waiting
  ASSERT_TRUE(t.script->wait_log("start a2"));
  t.script->open("a2");
  ASSERT_TRUE(t.events->wait_finished(u2));
  auto entries = t.events->entries();
  // Gives the position of the first event of that kind for the job, or entries.size() if there is
  // none. If a2 never finished, its position can't be below another, so the comparison fails.
  auto index = [&](const std::string& id, size_t kind) {
    for (size_t i = 0; i < entries.size(); ++i)
      if (test::id_of(entries[i].event) == id && entries[i].event.index() == kind) return i;
    return entries.size();
  };
  EXPECT_LT(index(a2, 4), index(u2, 0));  // a2's Finished before u2's Started
  // The record is older than the jobs that ran since, and its undo says so
  // and that the archive was already gone.
  const std::string text = t.events->finished(u2)->text;
  // The time in the text varies from run to run, so only its start and end are compared. The
  // record lists no paths, which counts as already gone and therefore isn't a failure.
  EXPECT_TRUE(text.starts_with("Nothing undone for \u201CNew zip\u201D, made at ")) << text;
  EXPECT_TRUE(text.ends_with(": It was already gone")) << text;
  EXPECT_FALSE(t.events->finished(u2)->failed);
}

}  // namespace
}  // namespace orv::jobs
