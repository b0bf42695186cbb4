/*
 * Checks the database schema and the scripts that bring older files up to date, mostly with plain
 * SQL rather than the store's own functions. The first tests look at a new file: its tables and
 * tips, what its constraints accept or refuse, and what deletes and the history trigger do. The
 * migration tests then build a database at an older version, fill it with sample rows for the
 * tables it has, dump them, migrate, and expect the same dump again. Queries run either on the
 * store's connection or through the sqlite3 tool, which acts as a second, independent reader. The
 * current version 42 and the 65 tips are written out in several tests, so a new script or tip
 * means changing them here.
 */
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <map>

#include "store/jobs.h"
#include "store/migrations.h"
#include "store/store.h"
#include "test_util.h"

namespace orv::store {
namespace {

using test::scalar;
using test::sqlite_cli;

// A new table has to be added to the list of names here, in alphabetical order. The list also
// shows that no table uses AUTOINCREMENT, since SQLite would then keep a sqlite_sequence table of
// its own.
TEST(Schema, NewFileComesOutAtVersion42InWal) {
  test::StoreFile f;
  EXPECT_EQ(scalar(f.store, "PRAGMA user_version"), "42");
  // An independent reader sees what the store wrote.
  EXPECT_EQ(sqlite_cli(f.host, "PRAGMA user_version;"), "42");
  // WAL mode is recorded in the file itself, which is why a separate process can see it.
  EXPECT_EQ(sqlite_cli(f.host, "PRAGMA journal_mode;"), "wal");
  EXPECT_EQ(sqlite_cli(f.host, "SELECT group_concat(name, ' ') FROM (SELECT name FROM sqlite_schema "
                               "WHERE type = 'table' ORDER BY name);"),
            "aliases collection_items collections custom_values favorites file_log filters folder_formats "
            "folder_visits ftp_folders ftp_known_hosts ftp_sites job_settings jobs label_assignments labels layouts "
            "rename_history rename_presets settings tab_groups tips tool_presets undo_entries undo_parts");
  // Looks for a table whose CREATE statement lacks STRICT. Without that word SQLite would store
  // text in an integer column, which the constraint test below expects to be refused.
  EXPECT_EQ(sqlite_cli(f.host, "SELECT count(*) FROM sqlite_schema WHERE type = 'table' AND sql NOT LIKE '%STRICT%';"),
            "0");
  // 65 rows with ids from 1 to 65 leave no gap in the numbering, and all of them share one
  // added_in. The tool puts "|" between columns.
  EXPECT_EQ(sqlite_cli(f.host, "SELECT count(*), min(id), max(id), count(DISTINCT added_in), max(added_in) FROM tips;"),
            "65|1|65|1|0.1.0");
  // Samples of the wording, one line of output for each row in order of id.
  EXPECT_EQ(sqlite_cli(f.host, "SELECT text FROM tips WHERE id IN (33, 34, 48) ORDER BY id;"),
            "File > New makes a folder, a text document or any kind of file Windows offers, named for you to type over.\n"
            "Every toolbar command is in the menu bar too, with its keys: File, Edit, View, Go, Tools and Help.\n"
            "Make custom properties (Tools > Custom properties): a client, a status, hours. Fill them in on the Details tab "
            "of the preview pane (Alt+P); show them as columns, under Custom; find files by them.");
  // The character before "zoom" is the minus sign U+2212 and not a hyphen, so this also shows that
  // text beyond ASCII arrives unharmed.
  EXPECT_EQ(sqlite_cli(f.host, "SELECT text FROM tips WHERE id = 59;"),
            "In Quick peek (Space), Page Up and Page Down show the previous and next file, the arrow keys scroll, and + "
            "and \u2212 zoom a picture.");
  // integrity_check answers "ok" and foreign_key_check prints a line for each violation, so "ok"
  // alone means that neither found anything.
  EXPECT_EQ(sqlite_cli(f.host, "PRAGMA integrity_check; PRAGMA foreign_key_check;"), "ok");
}

// Each statement runs on a fresh database holding a job "j", a label "l", a
// collection "c", an ftp folder "fo" and a favorite branch "b".
struct ConstraintCase {
  // Printed when the case fails, as the loop gives no other hint of which one it was.
  const char* what;
  const char* sql;
  // Whether the statement must succeed. A refusal isn't traced to a particular constraint, so a
  // new refused case should be valid in everything but the rule it is about; otherwise it passes
  // for the wrong reason.
  bool accepted;
};

// Limits are tried from both sides where it matters: an alias of 64 characters passes and one of
// 65 doesn't, a label name of 40 passes and one of 41 doesn't. Cases about missing parents work
// only because the store's connection enforces foreign keys.
TEST(Schema, ChecksKeysAndStrictTypes) {
  // Many cases collide with a row inserted below: 'PHOTOS' with 'Photos', 'DOCS' with 'docs', a
  // second last session with 'x1'. The site 'work' clashes with 'Work' although neither has a
  // folder. SQLite treats nulls as distinct in a plain UNIQUE constraint, so the schema has to
  // cover the null folder in some other way, and this case guards that.
  const ConstraintCase cases[] = {
      {"second last session", "INSERT INTO layouts (id, kind, name, snapshot, created_at, updated_at) VALUES "
                              "('x2', 'last_session', 'b', '{}', 1, 1)", false},
      {"two user layouts of another name", "INSERT INTO layouts (id, kind, name, snapshot, created_at, updated_at) "
                                           "VALUES ('u1', 'user', 'A', '{}', 1, 1), ('u2', 'user', 'B', '{}', 1, 1)", true},
      {"user layout names differ in case", "INSERT INTO layouts (id, kind, name, snapshot, created_at, updated_at) "
                                           "VALUES ('u1', 'user', 'A', '{}', 1, 1), ('u2', 'user', 'a', '{}', 1, 1)", false},
      {"second user default format", "INSERT INTO folder_formats (id, scope, sections, created_at, updated_at) "
                                     "VALUES ('f2', 'user_default', '{}', 1, 1)", false},
      {"path_pattern without kind", "INSERT INTO folder_formats (id, scope, pattern, sections, created_at, updated_at) "
                                    "VALUES ('f3', 'path_pattern', '*', '{}', 1, 1)", false},
      {"path with a kind", "INSERT INTO folder_formats (id, scope, pattern, pattern_kind, sections, created_at, "
                           "updated_at) VALUES ('f3', 'path', 'C:\\x', 'regex', '{}', 1, 1)", false},
      {"format sections not JSON", "INSERT INTO folder_formats (id, scope, pattern, sections, created_at, updated_at) "
                                   "VALUES ('f3', 'path', 'C:\\x', '{', 1, 1)", false},
      {"filter name in other case", "INSERT INTO filters VALUES ('fi2', 'PHOTOS', '{}', 1, 1)", false},
      {"alias of 64", "INSERT INTO aliases (name, target, created_at, updated_at) VALUES "
                      "('aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa', 't', 1, 1)", true},
      {"alias of 65", "INSERT INTO aliases (name, target, created_at, updated_at) VALUES "
                      "('aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa', 't', 1, 1)", false},
      {"empty alias", "INSERT INTO aliases (name, target, created_at, updated_at) VALUES ('', 't', 1, 1)", false},
      {"alias with space", "INSERT INTO aliases (name, target, created_at, updated_at) VALUES ('a b', 't', 1, 1)", false},
      {"alias with stop", "INSERT INTO aliases (name, target, created_at, updated_at) VALUES ('a.b', 't', 1, 1)", false},
      {"alias with accent", "INSERT INTO aliases (name, target, created_at, updated_at) VALUES ('caf\xC3\xA9', 't', 1, 1)", false},
      {"alias letters digits _ -", "INSERT INTO aliases (name, target, created_at, updated_at) VALUES "
                                   "('My_docs-2', 't', 1, 1)", true},
      {"alias in other case", "INSERT INTO aliases (name, target, created_at, updated_at) VALUES ('DOCS', 't', 1, 1)", false},
      {"colour of five digits", "UPDATE labels SET color = '#12345' WHERE id = 'l'", false},
      {"colour without #", "UPDATE labels SET color = '1234567' WHERE id = 'l'", false},
      {"colour with g", "UPDATE labels SET color = '#12345g' WHERE id = 'l'", false},
      {"colour mixed case", "UPDATE labels SET color = '#aBcDeF' WHERE id = 'l'", true},
      {"label name of 41", "UPDATE labels SET name = 'aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa' WHERE id = 'l'", false},
      {"label name of 40", "UPDATE labels SET name = 'aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa' WHERE id = 'l'", true},
      {"done without finished_at", "UPDATE jobs SET finished_at = NULL WHERE id = 'j'", false},
      {"running with finished_at", "UPDATE jobs SET state = 'running' WHERE id = 'j'", false},
      {"job kind outside list", "UPDATE jobs SET kind = 'Copy' WHERE id = 'j'", false},
      {"negative files_done", "UPDATE jobs SET files_done = -1 WHERE id = 'j'", false},
      {"key auth without key", "INSERT INTO ftp_sites (id, name, protocol, host, port, auth, created_at, updated_at) "
                               "VALUES ('s2', 'x', 'sftp', 'h', 22, 'key', 1, 1)", false},
      {"key with password auth", "INSERT INTO ftp_sites (id, name, protocol, host, port, auth, key_path, created_at, "
                                 "updated_at) VALUES ('s2', 'x', 'sftp', 'h', 22, 'password', 'k', 1, 1)", false},
      {"agent over ftp", "INSERT INTO ftp_sites (id, name, protocol, host, port, auth, created_at, updated_at) "
                         "VALUES ('s2', 'x', 'ftp', 'h', 21, 'agent', 1, 1)", false},
      {"port 0", "INSERT INTO ftp_sites (id, name, protocol, host, port, auth, created_at, updated_at) "
                 "VALUES ('s2', 'x', 'ftp', 'h', 0, 'anonymous', 1, 1)", false},
      {"port 65536", "INSERT INTO ftp_sites (id, name, protocol, host, port, auth, created_at, updated_at) "
                     "VALUES ('s2', 'x', 'ftp', 'h', 65536, 'anonymous', 1, 1)", false},
      {"site name in other case, same folder", "INSERT INTO ftp_sites (id, name, protocol, host, port, auth, created_at, "
                                               "updated_at) VALUES ('s2', 'work', 'ftp', 'h', 21, 'anonymous', 1, 1)", false},
      {"site name in other case, other folder", "INSERT INTO ftp_sites (id, folder_id, name, protocol, host, port, auth, "
                                                "created_at, updated_at) VALUES ('s2', 'fo', 'work', 'ftp', 'h', 21, "
                                                "'anonymous', 1, 1)", true},
      {"text in an integer column", "UPDATE jobs SET files_done = 'abc' WHERE id = 'j'", false},
      {"blob in a text column", "UPDATE settings SET key = x'41' WHERE key = 'k'", false},
      {"tab group name of 81", "INSERT INTO tab_groups VALUES ('t', 'aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa"
                               "aaaaaaaaaaaaaaaaaaaaaaaaaa', '[]', 1, 1)", false},
      {"undo action outside list", "INSERT INTO undo_entries (action, items, created_at, updated_at) "
                                   "VALUES ('delete', '[]', 1, 1)", false},
      {"undo action link", "INSERT INTO undo_entries (action, items, created_at, updated_at) "
                           "VALUES ('link', '[]', 1, 1)", true},
      {"undo part of no entry", "INSERT INTO undo_parts VALUES (99, 1, 'pairs', '[]')", false},
      {"undo state outside list", "INSERT INTO undo_entries (action, items, state, created_at, updated_at) "
                                  "VALUES ('copy', '[]', 'open', 1, 1)", false},
      {"file log result outside list", "INSERT INTO file_log (action, path, result, created_at) "
                                       "VALUES ('copy', 'p', 'OK', 1)", false},
      {"favorite under a missing parent", "INSERT INTO favorites (id, parent_id, name, sort_order, created_at, updated_at) "
                                          "VALUES ('f9', 'nope', 'x', 0, 1, 1)", false},
  };
  test::StoreFile file;
  auto& s = file.store;
  // The rows the cases build on. The job starts as done with finished_at 5, a valid pair, so
  // clearing the time or changing the state to running each breaks exactly that pairing. Likewise
  // the label and the setting are valid until a case changes one column.
  test::exec(s,
             "INSERT INTO layouts (id, kind, name, snapshot, created_at, updated_at) VALUES "
             "('x1', 'last_session', 'Last session', '{}', 1, 1);"
             "INSERT INTO folder_formats (id, scope, sections, created_at, updated_at) VALUES ('f1', 'user_default', '{}', 1, 1);"
             "INSERT INTO filters VALUES ('fi', 'Photos', '{}', 1, 1);"
             "INSERT INTO aliases (name, target, created_at, updated_at) VALUES ('docs', 't', 1, 1);"
             "INSERT INTO labels (id, name, color, position, created_at, updated_at) VALUES ('l', 'Red', '#ff0000', 0, 1, 1);"
             "INSERT INTO jobs (id, kind, state, queue_key, finished_at, created_at, updated_at) "
             "VALUES ('j', 'copy', 'done', 'q', 5, 1, 1);"
             "INSERT INTO ftp_folders (id, name, created_at, updated_at) VALUES ('fo', 'F', 1, 1);"
             "INSERT INTO ftp_sites (id, name, protocol, host, port, auth, created_at, updated_at) "
             "VALUES ('s1', 'Work', 'ftp', 'h', 21, 'anonymous', 1, 1);"
             "INSERT INTO settings VALUES ('k', '1', 1, 1);");
  // Every case sees just the rows above, because whatever it did is rolled back, accepted or not.
  // That lets several cases use the same new ids, such as 'u1' or 's2'.
  for (const auto& c : cases) {
    // Taken anew for each case and held to the end of the pass, so the savepoint, the statement
    // and the rollback run under one lock.
    auto lock = lock_store(s);
    ASSERT_TRUE(lock->exec("SAVEPOINT c"));
    // By default a constraint failure undoes only the statement that caused it. The savepoint is
    // still open afterwards, and the rollback works for refused cases as well.
    EXPECT_EQ(lock->exec(c.sql).has_value(), c.accepted) << c.what;
    // ROLLBACK TO undoes the changes but leaves the savepoint open; RELEASE then closes it.
    // Without the second step each case would nest one level deeper than the last.
    ASSERT_TRUE(lock->exec("ROLLBACK TO c; RELEASE c"));
  }
}

// Deleting a parent has two outcomes. Rows that make no sense without it go too (branches of
// favorites, label assignments, collection items), while undo entries and the file log outlive
// their job and merely lose its id.
TEST(Schema, DeleteRulesAndRenameHistoryTrigger) {
  test::StoreFile file;
  auto& s = file.store;
  // Inserts and deletes run as one script, parents before children. The favorites form a chain, a
  // over b over c, so removing only 'a' shows that the delete reaches every level.
  test::exec(s,
             "INSERT INTO favorites (id, parent_id, name, sort_order, created_at, updated_at) VALUES "
             "('a', NULL, 'A', 0, 1, 1), ('b', 'a', 'B', 0, 1, 1), ('c', 'b', 'C', 0, 1, 1);"
             "INSERT INTO jobs (id, kind, state, queue_key, finished_at, created_at, updated_at) "
             "VALUES ('j', 'copy', 'done', 'q', 5, 1, 1);"
             "INSERT INTO undo_entries (job_id, action, items, created_at, updated_at) VALUES ('j', 'copy', '[]', 1, 1);"
             "INSERT INTO file_log (job_id, action, path, result, created_at) VALUES ('j', 'copy', 'p', 'ok', 1);"
             "INSERT INTO labels (id, name, color, position, created_at, updated_at) VALUES ('l', 'Red', '#ff0000', 0, 1, 1);"
             "INSERT INTO label_assignments VALUES ('C:\\x', 'l', 1);"
             "INSERT INTO collections VALUES ('c', 'Photos', 1, 1);"
             "INSERT INTO collection_items VALUES ('c', 'C:\\x', 1);"
             "DELETE FROM favorites WHERE id = 'a'; DELETE FROM jobs; DELETE FROM labels; DELETE FROM collections;");
  EXPECT_EQ(scalar(s, "SELECT count(*) FROM favorites"), "0");
  // "1-" reads as one row whose job_id is null: max() over nulls gives null, which coalesce turns
  // into "-".
  EXPECT_EQ(scalar(s, "SELECT count(*) || coalesce(max(job_id), '-') FROM undo_entries"), "1-");
  EXPECT_EQ(scalar(s, "SELECT count(*) || coalesce(max(job_id), '-') FROM file_log"), "1-");
  EXPECT_EQ(scalar(s, "SELECT count(*) FROM label_assignments"), "0");
  EXPECT_EQ(scalar(s, "SELECT count(*) FROM collection_items"), "0");
  // created_at runs from 1 to 11. The eleventh insert makes the trigger drop the oldest row, so
  // ten remain with times 2 to 11.
  for (int i = 1; i <= 11; ++i)
    test::exec(s, "INSERT INTO rename_history (spec, created_at) VALUES ('{}', " + std::to_string(i) + ")");
  EXPECT_EQ(scalar(s, "SELECT count(*) || ':' || min(created_at) || ':' || max(created_at) FROM rename_history"),
            "10:2:11");
}

// One row for each table, valid at every version that has the table.
// In an order that satisfies the foreign keys.
const std::vector<std::pair<std::string, std::string>> kSampleRows = {
    {"settings", "INSERT INTO settings VALUES ('look', '{\"a\":1}', 1, 2)"},
    {"layouts", "INSERT INTO layouts (id, kind, name, snapshot, created_at, updated_at) VALUES "
                "('l', 'last_session', 'Last session', '{}', 1, 2)"},
    {"favorites", "INSERT INTO favorites (id, name, path, sort_order, created_at, updated_at) VALUES "
                  "('f', 'Docs', 'C:\\Docs', 3, 1, 2)"},
    {"folder_visits", "INSERT INTO folder_visits (path_key, path, first_at, last_at, created_at, updated_at) VALUES "
                      "('C:\\DOCS', 'C:\\Docs', 1, 2, 1, 2)"},
    {"aliases", "INSERT INTO aliases (name, target, created_at, updated_at) VALUES ('docs', 'C:\\Docs', 1, 2)"},
    {"folder_formats", "INSERT INTO folder_formats (id, scope, sections, created_at, updated_at) VALUES "
                       "('ff', 'user_default', '{}', 1, 2)"},
    {"filters", "INSERT INTO filters VALUES ('fi', 'Photos', '{}', 1, 2)"},
    // A job row as the versions before 41 kept it, its settings in the row.
    {"jobs", "INSERT INTO jobs (id, kind, state, queue_key, spec, finished_at, created_at, updated_at) VALUES "
             "('j', 'copy', 'done', 'disk:0', '{\"sources\":[\"C:\\\\a\"],\"dest\":\"C:\\\\b\"}', 3, 1, 2)"},
    {"undo_entries", "INSERT INTO undo_entries (id, job_id, action, items, state, created_at, updated_at) VALUES "
                     "(7, 'j', 'copy', '[1]', 'undone', 5, 6)"},
    {"file_log", "INSERT INTO file_log (job_id, action, path, dest, result, created_at) VALUES "
                 "('j', 'copy', 'C:\\a', 'C:\\b', 'ok', 1)"},
    {"rename_presets", "INSERT INTO rename_presets (id, name, spec, created_at, updated_at) VALUES "
                       "('rp', 'Dates', '{}', 1, 2)"},
    {"rename_history", "INSERT INTO rename_history (spec, created_at) VALUES ('{}', 1)"},
    {"tool_presets", "INSERT INTO tool_presets VALUES ('tp', 'find', 'Big', '{}', 1, 2)"},
    {"tab_groups", "INSERT INTO tab_groups VALUES ('tg', 'Work', '[]', 1, 2)"},
    {"collections", "INSERT INTO collections VALUES ('c', 'Photos', 1, 2)"},
    {"collection_items", "INSERT INTO collection_items VALUES ('c', 'C:\\x.jpg', 1)"},
    {"labels", "INSERT INTO labels (id, name, color, bold, position, created_at, updated_at) VALUES "
               "('lb', 'Red', '#ff0000', 1, 0, 1, 2)"},
    {"label_assignments", "INSERT INTO label_assignments VALUES ('C:\\x.jpg', 'lb', 1)"},
    {"ftp_folders", "INSERT INTO ftp_folders (id, name, created_at, updated_at) VALUES ('fo', 'Work', 1, 2)"},
    {"ftp_sites", "INSERT INTO ftp_sites (id, folder_id, name, protocol, host, port, auth, created_at, updated_at) "
                  "VALUES ('s', 'fo', 'Site', 'ftp', 'h', 21, 'anonymous', 1, 2)"},
    {"ftp_known_hosts", "INSERT INTO ftp_known_hosts (host, port, key_type, fingerprint_sha256, created_at, updated_at) "
                        "VALUES ('h', 22, 'ssh-ed25519', 'SHA256:x', 1, 2)"},
    {"custom_values", "INSERT INTO custom_values VALUES ('C:\\X.JPG', x'0102')"},
};

// From version 41 on, the job's row and its settings apart.
constexpr const char* kJobWithItsSettings =
    "INSERT INTO jobs (id, kind, state, queue_key, finished_at, created_at, updated_at) VALUES "
    "('j', 'copy', 'done', 'disk:0', 3, 1, 2);"
    "INSERT INTO job_settings VALUES ('j', '{\"sources\":[\"C:\\\\a\"],\"dest\":\"C:\\\\b\"}')";

// The sample rows of the tables present, and the statements that list them.
struct Samples {
  std::string inserts = "PRAGMA foreign_keys = ON;";
  // Run before and after the migration; both results must be the same text.
  std::string dump;
};

Samples samples_for(const std::string& present_tables) {
  Samples out;
  // The added line breaks let the first and last names match like the others. Searching for a name
  // with a break on both sides finds whole names only: "settings" must not be found inside
  // "job_settings".
  std::string present = "\n" + present_tables + "\n";
  for (const auto& [table, insert] : kSampleRows) {
    // The table came with a later version, so there is nothing to carry over.
    if (present.find("\n" + table + "\n") == std::string::npos) continue;
    // Decides by the tables present, not by a version number, which of the two forms of the job to
    // insert: settings in the row's spec column, or in job_settings.
    const bool apart = table == "jobs" && present.find("\njob_settings\n") != std::string::npos;
    out.inserts += (apart ? std::string(kJobWithItsSettings) : insert) + ";";
    // The job's columns but its settings, which move to a table of their own.
    std::string columns = table == "jobs" ? "id, kind, state, queue_key, elevated, files_total, bytes_total, files_done, "
                                            "bytes_done, error, started_at, finished_at, created_at, updated_at"
                                          : "*";
    // ORDER BY 2 sorts by the first real column, as the first result column is the table's name.
    // With "*" the dump includes every column, so a later script that adds a column to such a
    // table makes the two dumps differ. That table then needs a fixed list of columns, as jobs
    // has.
    out.dump += "SELECT '" + table + "', " + columns + " FROM " + table + " ORDER BY 2;";
  }
  return out;
}

// Has no closing semicolon, so the caller that hands it to the sqlite3 tool adds one. The order of
// names doesn't matter, since samples_for only asks whether a name is present.
constexpr const char* kTableNames = "SELECT name FROM sqlite_schema WHERE type = 'table'";

// The parameter is the schema version from which the migration starts.
class MigrationFrom : public ::testing::TestWithParam<uint32_t> {};

// Brings an empty database to the given version, adds the sample rows, then runs the remaining
// scripts and compares. A script that rebuilds a table and loses or alters a column the dump lists
// fails here.
TEST_P(MigrationFrom, KeepsRows) {
  // A database in memory lives only as long as its connection. The connection is therefore moved
  // into migrate_store below and not opened a second time.
  auto conn = Connection::open(":memory:", SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE).value();
  test::migrate_raw(conn, GetParam());
  Samples rows = samples_for(test::dump(conn, kTableNames));
  // Inserts return no rows, so the output must be empty.
  ASSERT_EQ(test::dump(conn, rows.inserts), "");
  std::string before = test::dump(conn, rows.dump);

  auto s = migrate_store(std::move(conn));
  ASSERT_TRUE(s) << s.error().text();
  auto lock = lock_store(*s);
  // Two lines, the version and the number of tips. A third would be a foreign key violation left
  // by a script.
  EXPECT_EQ(test::dump(lock.conn(), "PRAGMA user_version; SELECT count(*) FROM tips; PRAGMA foreign_key_check;"), "42\n65");
  EXPECT_EQ(test::dump(lock.conn(), rows.dump), before);
  // Version 0 has no jobs table and so no sample job. From the others the result must be the same,
  // whether a script moved the settings out of the job's row (before 41) or they were inserted
  // apart.
  if (GetParam() > 0) {
    EXPECT_EQ(test::dump(lock.conn(), "SELECT * FROM job_settings"), R"(j|{"sources":["C:\\a"],"dest":"C:\\b"})");
  }
  // The rebuilt undo table accepts every action of the newest list.
  EXPECT_TRUE(lock->exec("INSERT INTO undo_entries (action, items, created_at, updated_at) VALUES ('link', '[]', 1, 1)"));
}

// Range leaves out its end, so with kSchemaVersion at 42 the tests start from 0 to 41. A new
// version adds its case by itself, but each sample row must then be valid at that version too.
INSTANTIATE_TEST_SUITE_P(EveryEarlierVersion, MigrationFrom, ::testing::Range(uint32_t{0}, kSchemaVersion));

// The same through real files, read back by the sqlite3 tool.
TEST(Migration, FileFromOlderVersionsReadByCli) {
  // 0 is an empty database and 40 the last version that keeps a job's settings in its row; 5 and
  // 21 lie between.
  for (uint32_t v : {0u, 5u, 21u, 40u}) {
    SCOPED_TRACE("from version " + std::to_string(v));
    orv::test::TempDir dir;
    std::string db = dir.host_path("orvanel.db");
    test::make_database_at(db, v);
    Samples rows = samples_for(sqlite_cli(db, std::string(kTableNames) + ";"));
    // The tool prints nothing when every insert goes through.
    ASSERT_EQ(sqlite_cli(db, rows.inserts), "");
    std::string before = sqlite_cli(db, rows.dump);
    // Opening runs the migration. The store stays open while the tool reads the file, which WAL
    // mode allows.
    auto s = open_store(db);
    ASSERT_TRUE(s) << s.error().text();
    EXPECT_EQ(sqlite_cli(db, "PRAGMA user_version; PRAGMA journal_mode;"), "42\nwal");
    EXPECT_EQ(sqlite_cli(db, rows.dump), before);
    EXPECT_EQ(sqlite_cli(db, "PRAGMA integrity_check; PRAGMA foreign_key_check;"), "ok");
    // No tables at version 0 means no sample job and no undo entry to look for.
    if (v == 0) continue;
    // The job keeps its settings and the rows that name it; the store reads the undo entry back.
    EXPECT_EQ(sqlite_cli(db, "SELECT job_id || ' ' || settings FROM job_settings;"),
              R"(j {"sources":["C:\\a"],"dest":"C:\\b"})");
    // Reads the old row through the store's own function, which shows that the stored text still
    // parses: '[1]' comes back as an array holding 1, with its job and state.
    auto entries = store_list_undo_entries(*s, 10);
    ASSERT_TRUE(entries);
    ASSERT_EQ(entries->size(), 1u);
    EXPECT_EQ((*entries)[0].job_id, "j");
    EXPECT_EQ((*entries)[0].items, nlohmann::json::array({1}));
    EXPECT_EQ((*entries)[0].state, "undone");
  }
}

// A file from a later version must open without a script touching it. SQLite keeps user_version as
// a signed number, so -1 is possible as well, and it must be left alone just like 43.
TEST(Migration, NewerVersionOpensUnchanged) {
  for (const char* version : {"43", "-1"}) {
    orv::test::TempDir dir;
    std::string db = dir.host_path("orvanel.db");
    test::make_database_at(db, kSchemaVersion);
    // The extra table stands for something a later version might have added, and must survive the
    // opening.
    sqlite_cli(db, std::string("CREATE TABLE future (x); PRAGMA user_version = ") + version + ";");
    // The joined CREATE statements of the whole schema; a table created, altered or dropped while
    // opening would change this text.
    std::string schema = sqlite_cli(db, "SELECT group_concat(sql) FROM sqlite_schema;");
    auto s = open_store(db);
    ASSERT_TRUE(s) << s.error().text();
    EXPECT_EQ(scalar(*s, "PRAGMA user_version"), version);
    EXPECT_EQ(sqlite_cli(db, "SELECT group_concat(sql) FROM sqlite_schema;"), schema);
  }
}

// A failing script leaves user_version at the last script that succeeded, here 2, so the next
// opening starts again at script 3 and not from the beginning.
TEST(Migration, FailingScriptKeepsEarlierOnesAndIsRetried) {
  orv::test::TempDir dir;
  std::string db = dir.host_path("orvanel.db");
  test::make_database_at(db, 2);
  sqlite_cli(db, "CREATE TABLE tab_groups (x);");  // script 3 can't create its table
  auto s = open_store(db);
  ASSERT_FALSE(s);
  EXPECT_EQ(s.error().kind, StoreError::Kind::sqlite);
  // The message has to name the table, so that the error tells what stood in the way.
  EXPECT_NE(s.error().text().find("tab_groups"), std::string::npos) << s.error().text();
  EXPECT_EQ(sqlite_cli(db, "PRAGMA user_version;"), "2");
  // With the obstacle gone the same file opens and gets every script from 3 up to 42.
  sqlite_cli(db, "DROP TABLE tab_groups;");
  auto again = open_store(db);
  ASSERT_TRUE(again) << again.error().text();
  EXPECT_EQ(scalar(*again, "PRAGMA user_version"), "42");
}

// The first opening takes the file from 7 to 42.
TEST(Migration, SevenGetsEachLaterScriptOnce) {
  orv::test::TempDir dir;
  std::string db = dir.host_path("orvanel.db");
  test::make_database_at(db, 7);
  // A tip row that script 8 would add again makes any second run fail.
  ASSERT_TRUE(open_store(db));
  // This one finds version 42 and has nothing to run.
  ASSERT_TRUE(open_store(db));
  // As many tips as in a new file, so none is missing or doubled.
  EXPECT_EQ(sqlite_cli(db, "SELECT count(*) FROM tips;"), "65");
}

}  // namespace
}  // namespace orv::store
