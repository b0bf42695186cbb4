// Job rows and undo records an earlier version left in its database file,
// written into a real SQLite file as that version wrote them (texts of
// paths, no other form): the start settles a cut-off deletion from its
// stored paths, and Ctrl+Z takes back a copy and new folders from their
// stored records. The jobs of this version read and write the same form.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "helpers.h"
#include "job_run.h"
#include "jobs/cut_off.h"
#include "jobs/job_json.h"
#include "jobs/test_hooks.h"
#include "store/jobs.h"
#include "support/locations.h"

namespace orv::jobs {
namespace {

namespace fs = std::filesystem;
using test::JobRun;

// Runs statements on the database file through a connection of its own, as
// another version of the program would have written them.
void write_rows(const std::string& db_file, const std::string& sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(db_file.c_str(), &db), SQLITE_OK);
  sqlite3_busy_timeout(db, 20000);
  char* error = nullptr;
  const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
  EXPECT_EQ(rc, SQLITE_OK) << (error ? error : "") << "\n" << sql;
  sqlite3_free(error);
  sqlite3_close(db);
}

// A JSON string of a text (the paths here hold backslashes).
std::string json_text(const std::string& text) {
  std::string out;
  records::write_string(out, text);
  return out;
}

// SQL's quoting of a text.
std::string sql_text(const std::string& text) {
  std::string out = "'";
  for (char c : text) out += c == '\'' ? std::string("''") : std::string(1, c);
  return out + "'";
}

void put(const std::string& host_path, const std::string& text) {
  fs::create_directories(fs::path(host_path).parent_path());
  std::ofstream(host_path, std::ios::binary) << text;
}

// A permanent deletion's row as the start leaves a cut-off job: aborted, with its stored settings.
void cut_off_deletion(const JobRun& t, const std::string& id, const std::string& settings) {
  write_rows(t.db.host,
             "INSERT INTO jobs (id, kind, state, queue_key, finished_at, created_at, updated_at) VALUES (" +
                 sql_text(id) + ", 'delete', 'aborted', 'q', 2, 1, 2);"
                 "INSERT INTO job_settings VALUES (" + sql_text(id) + ", " + sql_text(settings) + ");");
}

TEST(StoredRows, CutOffDeletionOfAnEarlierVersionCountsWhatIsGoneOfItsStoredPaths) {
  JobRun t;
  put(t.host("d/kept.txt"), "kept");
  put(t.host("d/it's here.txt"), "quote");
  // Three paths were given; one is gone, the two others are still there.
  const std::string settings = "{\"paths\":[" + json_text(t.win("d\\kept.txt")) + "," +
                               json_text(t.win("d\\gone.txt")) + "," + json_text(t.win("d\\it's here.txt")) + "]}";
  cut_off_deletion(t, "old-delete", settings);
  const auto settled = settle_cut_off_jobs(t.db.store, {"old-delete"});
  ASSERT_EQ(settled.size(), 1u);
  EXPECT_EQ(settled[0].finished, 1u);
  EXPECT_FALSE(settled[0].undoable);
  EXPECT_EQ(t.row("old-delete", "files_done || ''"), "1");

  // A server's deletion counts what its file log holds, never the disk here.
  const std::string remote = "{\"paths\":[" + json_text(t.win("d\\gone.txt")) + "],\"remote\":true}";
  cut_off_deletion(t, "old-server", remote);
  const auto server = settle_cut_off_jobs(t.db.store, {"old-server"});
  ASSERT_EQ(server.size(), 1u);
  EXPECT_EQ(server[0].finished, 0u);
}

TEST(StoredRows, UndoTakesBackWhatAnEarlierVersionsCopyAndNewFoldersRecorded) {
  JobRun t;
  put(t.host("src/a.txt"), "a");
  put(t.host("to/a.txt"), "a");
  fs::create_directories(t.host("base/new/inner"));
  const std::string copy_spec =
      "{\"sources\":[" + json_text(t.win("src\\a.txt")) + "],\"dest\":" + json_text(t.win("to")) + "}";
  const std::string copy_undo =
      "{\"pairs\":[[" + json_text(t.win("src\\a.txt")) + "," + json_text(t.win("to\\a.txt")) + "]]}";
  const std::string folders_spec = "{\"base\":" + json_text(t.win("base")) + ",\"paths\":[\"new\\\\inner\"]}";
  const std::string folders_undo =
      "{\"dirs\":[" + json_text(t.win("base\\new")) + "," + json_text(t.win("base\\new\\inner")) + "]}";
  write_rows(t.db.host,
             "INSERT INTO jobs (id, kind, state, queue_key, finished_at, created_at, updated_at) VALUES "
             "('old-copy', 'copy', 'done', 'q', 2, 1, 2), ('old-folders', 'create_folder', 'done', 'q', 4, 3, 4);"
             "INSERT INTO job_settings VALUES ('old-copy', " + sql_text(copy_spec) + "), ('old-folders', " +
                 sql_text(folders_spec) + ");"
             "INSERT INTO undo_entries (job_id, action, items, state, created_at, updated_at) VALUES "
             "('old-copy', 'copy', " + sql_text(copy_undo) + ", 'done', 2, 2), "
             "('old-folders', 'create_folder', " + sql_text(folders_undo) + ", 'done', 4, 4);");

  // The newer record first: the folders go, then the copy; the source stays.
  auto first = t.undo_last();
  EXPECT_FALSE(first.failed) << first.text;
  EXPECT_FALSE(fs::exists(t.host("base/new")));
  EXPECT_TRUE(fs::exists(t.host("base")));
  EXPECT_TRUE(fs::exists(t.host("to/a.txt")));
  auto second = t.undo_last();
  EXPECT_FALSE(second.failed) << second.text;
  EXPECT_FALSE(fs::exists(t.host("to/a.txt")));
  EXPECT_EQ(test::read_host(t.host("src/a.txt")), "a");
}

TEST(StoredRows, UndoRenamesBackWhatAnEarlierVersionsRenameRecorded) {
  JobRun t;
  // The earlier version renamed old.txt to "it's new.txt" and moved b.txt into a folder it made.
  put(t.host("r/it's new.txt"), "a");
  put(t.host("r/made/b.txt"), "b");
  const std::string rename_spec = "{\"pairs\":[[" + json_text(t.win("r\\old.txt")) + "," +
                                  json_text(t.win("r\\it's new.txt")) + "],[" + json_text(t.win("r\\b.txt")) + "," +
                                  json_text(t.win("r\\made\\b.txt")) + "]]}";
  const std::string rename_undo = "{\"pairs\":[[" + json_text(t.win("r\\old.txt")) + "," +
                                  json_text(t.win("r\\it's new.txt")) + "],[" + json_text(t.win("r\\b.txt")) + "," +
                                  json_text(t.win("r\\made\\b.txt")) + "]],\"dirs\":[" + json_text(t.win("r\\made")) + "]}";
  write_rows(t.db.host,
             "INSERT INTO jobs (id, kind, state, queue_key, finished_at, created_at, updated_at) VALUES "
             "('old-rename', 'rename', 'done', 'q', 2, 1, 2);"
             "INSERT INTO job_settings VALUES ('old-rename', " + sql_text(rename_spec) + ");"
             "INSERT INTO undo_entries (job_id, action, items, state, created_at, updated_at) VALUES "
             "('old-rename', 'rename', " + sql_text(rename_undo) + ", 'done', 2, 2);");

  // This version writes the same request, and reads it back as the locations it names.
  const spec::Rename same{loc_pairs(std::vector<PathPair>{{t.win("r\\old.txt"), t.win("r\\it's new.txt")},
                                                {t.win("r\\b.txt"), t.win("r\\made\\b.txt")}})};
  EXPECT_EQ(job_spec_json(same), rename_spec);
  auto read = records::from_json<SpecRename>(rename_spec);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->pairs, same.pairs);

  auto undone = t.undo_last();
  EXPECT_FALSE(undone.failed) << undone.text;
  EXPECT_EQ(test::read_host(t.host("r/old.txt")), "a");
  EXPECT_EQ(test::read_host(t.host("r/b.txt")), "b");
  EXPECT_FALSE(fs::exists(t.host("r/it's new.txt")));
  EXPECT_FALSE(fs::exists(t.host("r/made")));
}

// What this version writes for the kinds whose requests hold locations is
// the stored form above, and reads back to the same locations.
TEST(StoredRows, RequestsOfLocationsAreStoredAsTheirTexts) {
  const std::string a = "C:\\w\\it's \"a\".txt", dest = "C:\\to";
  EXPECT_EQ(job_spec_json(spec::Copy{locs({a}), loc(dest)}),
            "{\"sources\":[" + json_text(a) + "],\"dest\":" + json_text(dest) + "}");
  EXPECT_EQ(job_spec_json(spec::Delete{locs(std::vector<std::string>{a, "ftp://me@h/x"})}),
            "{\"paths\":[" + json_text(a) + ",\"ftp://me@h/x\"]}");
  EXPECT_EQ(job_spec_json(spec::NewFolders{loc(dest), {"n\\m"}}), "{\"base\":" + json_text(dest) + ",\"paths\":[\"n\\\\m\"]}");
  auto read = records::from_json<SpecPaths>("{\"paths\":[" + json_text(a) + ",\"sftp://me@h:2222/x\"],\"remote\":true}");
  ASSERT_TRUE(read);
  ASSERT_EQ(read->paths.size(), 2u);
  EXPECT_EQ(read->paths[0].text(), a);
  EXPECT_EQ(read->paths[0].kind(), core::LocationKind::Local);
  EXPECT_EQ(read->paths[1].kind(), core::LocationKind::Server);
  ASSERT_TRUE(read->paths[1].server());
  EXPECT_EQ(read->paths[1].server()->port, 2222);
  EXPECT_FALSE(records::from_json<SpecPaths>("{\"paths\":[3]}"));

  // A rename's pairs keep their texts and read back as locations of their places.
  const spec::Rename renamed{loc_pairs(std::vector<PathPair>{{a, "C:\\w\\b.txt"}, {"sftp://me@h:2222/x", "sftp://me@h:2222/y"}})};
  EXPECT_EQ(job_spec_json(renamed),
            "{\"pairs\":[[" + json_text(a) + ",\"C:\\\\w\\\\b.txt\"],[\"sftp://me@h:2222/x\",\"sftp://me@h:2222/y\"]]}");
  auto pairs = records::from_json<SpecRename>(*job_spec_json(renamed));
  ASSERT_TRUE(pairs);
  ASSERT_EQ(pairs->pairs.size(), 2u);
  EXPECT_EQ(pairs->pairs[0].first.text(), a);
  EXPECT_EQ(pairs->pairs[1].second.kind(), core::LocationKind::Server);
  EXPECT_FALSE(records::from_json<SpecRename>("{\"pairs\":[[\"C:\\\\a\"]]}"));
}

}  // namespace
}  // namespace orv::jobs
