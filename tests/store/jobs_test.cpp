#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <thread>

#include "store/jobs.h"
#include "store/test_hooks.h"
#include "test_util.h"

namespace orv::store {
namespace {

using nlohmann::json;
using test::scalar;

struct JobsTest : ::testing::Test {
  JobsTest() : clock(&test::test_clock) { test::g_test_now = 1000; }
  ScopedClock clock;
  test::StoreFile file;
  Store s = file.store;
  std::string job(const std::string& id, const std::string& column) {
    return scalar(s, "SELECT coalesce(" + column + ", 'NULL') FROM jobs WHERE id = '" + id + "'");
  }
};

TEST_F(JobsTest, StatesDriveStartAndFinishTimes) {
  ASSERT_TRUE(store_insert_job(s, "j", "copy", "disk:0", json{{"b", 1}, {"a", "x"}}));
  EXPECT_EQ(job("j", "state || created_at || updated_at || elevated"), "queued100010000");
  EXPECT_EQ(scalar(s, "SELECT settings FROM job_settings WHERE job_id = 'j'"), R"({"a":"x","b":1})");
  EXPECT_EQ(job("j", "files_total"), "NULL");

  test::g_test_now = 2000;
  ASSERT_TRUE(store_update_job(s, "j", "running", 1, 10, "first"));
  test::g_test_now = 3000;
  ASSERT_TRUE(store_update_job(s, "j", "running", 2, 20, std::nullopt));
  EXPECT_EQ(job("j", "started_at"), "2000");
  EXPECT_EQ(job("j", "error"), "NULL");  // an absent error clears the earlier one
  EXPECT_EQ(job("j", "files_done || '/' || bytes_done || '/' || updated_at"), "2/20/3000");
  for (const char* unfinished : {"waiting_user", "counting"}) {
    ASSERT_TRUE(store_update_job(s, "j", unfinished, 2, 20, std::nullopt));
    EXPECT_EQ(job("j", "finished_at"), "NULL") << unfinished;
  }
  test::g_test_now = 4000;
  ASSERT_TRUE(store_update_job(s, "j", "done", 3, 30, std::nullopt));
  EXPECT_EQ(job("j", "finished_at"), "4000");
  // Back to an unfinished state clears the finish time again.
  ASSERT_TRUE(store_update_job(s, "j", "running", 3, 30, std::nullopt));
  EXPECT_EQ(job("j", "finished_at || started_at"), "NULL");
  EXPECT_EQ(job("j", "started_at"), "2000");

  ASSERT_TRUE(store_insert_job(s, "k", "secure_delete", "disk:1", json::object()));
  ASSERT_TRUE(store_update_job(s, "k", "done", 0, 0, std::nullopt));
  EXPECT_EQ(job("k", "started_at || ''"), "NULL");
  EXPECT_EQ(job("k", "finished_at"), "4000");

  ASSERT_TRUE(store_set_job_totals(s, "k", 5, 500));
  EXPECT_EQ(job("k", "files_total || '/' || bytes_total"), "5/500");
  // Totals with the next state in one write: counting, then running (its start time once).
  ASSERT_TRUE(store_insert_job(s, "t", "move", "disk:0", json::object()));
  test::g_test_now = 5000;
  ASSERT_TRUE(store_set_job_totals(s, "t", 7, 70, "counting", 0, 0));
  EXPECT_EQ(job("t", "state || '/' || files_total || '/' || bytes_total || '/' || updated_at"), "counting/7/70/5000");
  EXPECT_EQ(job("t", "started_at"), "NULL");
  test::g_test_now = 6000;
  ASSERT_TRUE(store_set_job_totals(s, "t", 8, 80, "running", 1, 10));
  test::g_test_now = 7000;
  ASSERT_TRUE(store_set_job_totals(s, "t", 9, 90, "running", 2, 20));
  EXPECT_EQ(job("t", "state || '/' || files_total || '/' || files_done || '/' || bytes_done || '/' || started_at"),
            "running/9/2/20/6000");
  EXPECT_EQ(job("t", "finished_at"), "NULL");
  EXPECT_FALSE(store_set_job_totals(s, "t", 1, 1, "done", 0, 0));  // a finished state needs its finish time
  EXPECT_FALSE(store_set_job_totals(s, "t", 1, 1, "Running", 0, 0));
  // Unknown ids change nothing and are no failure.
  EXPECT_TRUE(store_update_job(s, "none", "done", 0, 0, std::nullopt));
  EXPECT_TRUE(store_set_job_totals(s, "none", 1, 1));
  EXPECT_TRUE(store_set_job_totals(s, "none", 1, 1, "running", 0, 0));
}

// A job's start in one write: the row as its steps one by one leave it, or,
// when any of them is refused, nothing of it.
TEST_F(JobsTest, AStartIsWrittenWholeOrNotAtAll) {
  struct Case {
    const char* name;
    JobStart start;
    // jobs: state/files_total/bytes_total/started_at; the entry: action/state/items with its parts ("" none)
    const char* row;
    const char* entry;
  };
  const std::vector<Case> cases = {
      {"queued, no record", {.id = "a", .kind = "delete", .queue_key = "q", .settings_json = R"({"x":1})"},
       "queued/NULL/NULL/NULL", ""},
      {"running with a record and its first names",
       {.id = "b", .kind = "rename", .queue_key = "q", .settings_json = "{}", .state = "running",
        .undo_action = "rename", .undo_items = R"({"pairs":[]})",
        .first_part = std::pair{std::string_view("intents"), std::string(R"([["C:\\a","C:\\b"]])")}},
       "running/NULL/NULL/1000", R"(rename/pending/{"intents":[["C:\\a","C:\\b"]],"pairs":[]})"},
      {"counting with totals and a record without names",
       {.id = "c", .kind = "copy", .queue_key = "q", .settings_json = "{}", .state = "counting", .files_total = 3,
        .bytes_total = 30, .undo_action = "copy", .undo_items = R"({"dest":"C:\to"})"},
       "counting/3/30/NULL", R"(copy/pending/{"dest":"C:\to"})"},
      {"a refused state", {.id = "d", .kind = "copy", .queue_key = "q", .settings_json = "{}", .state = "Running"}, "",
       ""},
      {"a finished state", {.id = "e", .kind = "copy", .queue_key = "q", .settings_json = "{}", .state = "done"}, "",
       ""},
      {"a refused record",
       {.id = "f", .kind = "copy", .queue_key = "q", .settings_json = "{}", .state = "running",
        .undo_action = "format", .undo_items = "{}"},
       "", ""},
      {"names that aren't JSON",
       {.id = "g", .kind = "copy", .queue_key = "q", .settings_json = "{}", .state = "running",
        .undo_action = "copy", .undo_items = "{}",
        .first_part = std::pair{std::string_view("intents"), std::string("[")}},
       "", ""},
      {"settings that aren't JSON", {.id = "h", .kind = "copy", .queue_key = "q", .settings_json = "{"}, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string id(c.start.id);
    auto entry = store_start_job(s, c.start);
    EXPECT_EQ(entry.has_value(), *c.row != '\0');
    EXPECT_EQ(scalar(s, "SELECT coalesce(group_concat(state || '/' || coalesce(files_total, 'NULL') || '/' || "
                        "coalesce(bytes_total, 'NULL') || '/' || coalesce(started_at, 'NULL')), '') "
                        "FROM jobs WHERE id = '" + id + "'"),
              c.row);
    EXPECT_EQ(scalar(s, "SELECT coalesce(group_concat(settings), '') FROM job_settings WHERE job_id = '" + id + "'"),
              *c.row ? c.start.settings_json : "");
    const auto pending = entry && *entry ? store_pending_undo_entry(s, *entry).value() : std::nullopt;
    EXPECT_EQ(pending ? pending->action + "/pending/" + pending->items.dump() : "", c.entry);
    EXPECT_EQ(scalar(s, "SELECT CAST(count(*) AS TEXT) FROM undo_entries WHERE job_id = '" + id + "'"),
              *c.entry ? "1" : "0");
  }
  EXPECT_EQ(scalar(s, "SELECT CAST(count(*) AS TEXT) FROM undo_parts"), "1");
}

// A start without its settings writes the row and its record, and no settings
// until they come: read as "{}" meanwhile; settings that aren't JSON, or of no
// job, are refused; later settings take the place of earlier ones.
TEST_F(JobsTest, SettingsWrittenAfterTheStart) {
  auto entry = store_start_job(s, {.id = "r",
                                   .kind = "rename",
                                   .queue_key = "q",
                                   .settings_json = R"({"x":1})",
                                   .settings_later = true,
                                   .state = "running",
                                   .undo_action = "rename",
                                   .undo_items = R"({"pairs":[]})",
                                   .first_part = std::pair{std::string_view("intents"), std::string("[]")}});
  ASSERT_TRUE(entry);
  EXPECT_GT(*entry, 0);
  EXPECT_EQ(job("r", "state"), "running");
  const auto settings = [&] { return scalar(s, "SELECT coalesce(group_concat(settings), '') FROM job_settings"); };
  EXPECT_EQ(settings(), "");
  EXPECT_EQ(store_job_settings(s, "r").value(), std::optional(std::pair<std::string, std::string>("rename", "{}")));
  EXPECT_FALSE(store_add_job_settings(s, "r", "{"));
  EXPECT_FALSE(store_add_job_settings(s, "none", "{}"));
  EXPECT_EQ(settings(), "");
  ASSERT_TRUE(store_add_job_settings(s, "r", R"({"pairs":[["C:\\a","C:\\b"]]})"));
  EXPECT_EQ(settings(), R"({"pairs":[["C:\\a","C:\\b"]]})");
  ASSERT_TRUE(store_add_job_settings(s, "r", R"({"pairs":[]})"));
  EXPECT_EQ(settings(), R"({"pairs":[]})");
}

TEST_F(JobsTest, RefusedTexts) {
  ASSERT_TRUE(store_insert_job(s, "j", "copy", "q", json::object()));
  EXPECT_FALSE(store_update_job(s, "j", "Done", 0, 0, std::nullopt));  // the check is case-sensitive
  EXPECT_FALSE(store_insert_job(s, "j", "copy", "q", json::object()));  // id exists
  EXPECT_FALSE(store_insert_job(s, "x", "format_disk", "q", json::object()));
  EXPECT_FALSE(store_push_undo(s, std::nullopt, "delete", json::array()));
  EXPECT_FALSE(store_push_undo(s, std::string("no-such-job"), "copy", json::array()));
  EXPECT_FALSE(store_add_file_log(s, std::nullopt, "copy", "p", std::nullopt, "OK", std::nullopt));
  for (const char* kind : JOB_KINDS) EXPECT_TRUE(store_insert_job(s, std::string("k-") + kind, kind, "q", json::object()));
  for (const char* action : UNDO_ACTIONS) EXPECT_TRUE(store_push_undo(s, std::nullopt, action, json::array()));
}

TEST_F(JobsTest, UndoStack) {
  EXPECT_EQ(store_last_done_undo(s).value(), std::nullopt);
  ASSERT_TRUE(store_insert_job(s, "j", "copy", "q", json::object()));
  auto a = store_push_undo(s, std::string("j"), "copy", json{{"items", {1, 2}}}).value();
  auto b = store_push_undo(s, std::nullopt, "label", json::array()).value();  // same millisecond
  EXPECT_EQ(b, a + 1);
  auto last = store_last_done_undo(s).value();
  ASSERT_TRUE(last);
  EXPECT_EQ(last->id, b);  // equal times: the larger id is newer
  EXPECT_EQ(last->job_id, std::nullopt);
  EXPECT_EQ(last->action, "label");

  auto chosen = store_done_undo_entry(s, a).value();
  ASSERT_TRUE(chosen);
  EXPECT_EQ(chosen->job_id, "j");
  EXPECT_EQ(chosen->items, (json{{"items", {1, 2}}}));
  EXPECT_EQ(chosen->created_at, 1000);

  ASSERT_TRUE(store_mark_undo_undone(s, b));
  EXPECT_EQ(store_last_done_undo(s).value()->id, a);
  EXPECT_EQ(store_done_undo_entry(s, b).value(), std::nullopt);
  test::exec(s, "UPDATE undo_entries SET state = 'expired' WHERE id = " + std::to_string(a));
  EXPECT_EQ(store_last_done_undo(s).value(), std::nullopt);
  ASSERT_TRUE(store_mark_undo_undone(s, a));  // expired can be marked undone
  EXPECT_TRUE(store_mark_undo_undone(s, 999));

  auto all = store_list_undo_entries(s, 10).value();
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0].id, b);
  EXPECT_EQ(all[0].state, "undone");
  EXPECT_EQ(all[1].state, "undone");
  EXPECT_EQ(store_list_undo_entries(s, 1).value().size(), 1u);
}

// An entry written in parts beside its file-log rows is read nowhere while
// pending; once closed it reads as one entry with the parts in their order
// and takes its closing time.
TEST_F(JobsTest, AnEntryWrittenInPartsReadsWholeOnceClosed) {
  ASSERT_TRUE(store_insert_job(s, "j", "move", "q", json::object()));
  int64_t before = store_push_undo(s, std::nullopt, "label", json{{"before", json::array()}}).value();
  int64_t e = store_open_undo(s, "j", "move", R"({"pairs":[],"note":1})").value();
  auto log_row = [](const char* path) { return FileLogEntry{"j", "move", path, std::nullopt, "ok", std::nullopt}; };
  UndoPart first{e, "pairs", R"([["a","x\\a"],["b","x\\b"]])"};
  ASSERT_TRUE(store_add_file_log_rows(s, {log_row("a"), log_row("b")}, &first));
  UndoPart second{e, "pairs", R"([["c","x\\c"]])"};
  ASSERT_TRUE(store_add_file_log_rows(s, {log_row("c")}, &second));
  // A part whose rows fail is not kept either.
  UndoPart failed{e, "pairs", R"([["d","x\\d"]])"};
  EXPECT_FALSE(store_add_file_log_rows(s, {FileLogEntry{"j", "move", "d", std::nullopt, "OK", std::nullopt}}, &failed));

  EXPECT_EQ(store_last_done_undo(s).value()->id, before);
  EXPECT_FALSE(store_last_done_undo_is(s, "j").value());
  EXPECT_EQ(store_done_undo_of_job(s, "j").value(), std::nullopt);
  EXPECT_EQ(store_done_undo_entry(s, e).value(), std::nullopt);
  EXPECT_EQ(store_list_undo_entries(s, 10).value().size(), 1u);

  test::g_test_now = 5000;
  ASSERT_TRUE(store_close_undo(s, e));
  auto last = store_last_done_undo(s).value();
  ASSERT_TRUE(last);
  EXPECT_EQ(last->id, e);
  EXPECT_EQ(last->created_at, 5000);
  const json whole = json::parse(R"({"pairs":[["a","x\\a"],["b","x\\b"],["c","x\\c"]],"note":1})");
  EXPECT_EQ(last->items, whole);
  EXPECT_EQ(store_done_undo_entry(s, e).value()->items, whole);
  EXPECT_EQ(store_list_undo_entries(s, 10).value()[0].items, whole);
  EXPECT_TRUE(store_last_done_undo_is(s, "j").value());
  EXPECT_EQ(store_done_undo_of_job(s, "j").value(), e);
  EXPECT_EQ(store_done_undo_of_job(s, "other").value(), std::nullopt);
  EXPECT_EQ(scalar(s, "SELECT count(*) FROM file_log"), "3");
  // Closing again changes nothing: the entry stays as the undo left it.
  ASSERT_TRUE(store_mark_undo_undone(s, e));
  ASSERT_TRUE(store_close_undo(s, e));
  EXPECT_EQ(scalar(s, "SELECT state FROM undo_entries WHERE id = " + std::to_string(e)), "undone");
  EXPECT_EQ(store_done_undo_of_job(s, "j").value(), std::nullopt);
}

// A job that replaced items marks the done entries of the other jobs that
// made or moved an item at a replaced path, or a folder that holds one,
// letter case aside: each gets its own paths that changed under "changed".
TEST_F(JobsTest, ReplacedPathsMarkTheOlderEntriesThatMadeThem) {
  for (const char* id : {"old", "new"}) ASSERT_TRUE(store_insert_job(s, id, "copy", "q", json::object()));
  auto push = [&](const std::optional<std::string>& job, const char* action, const char* items) {
    return store_push_undo(s, job, action, json::parse(items)).value();
  };
  // The second pair's source is a replaced path: a copy's undo never takes a source away.
  int64_t copy = push("old", "copy", R"({"pairs":[["C:\\s\\a.txt","C:\\d\\a.txt"],["C:\\d\\b.txt","C:\\e\\b.txt"]]})");
  int64_t folder = push("old", "sync", R"({"pairs":[["C:\\s\\dir","C:\\D\\DIR\\"]],"recycled":[]})");
  int64_t extract = push(std::nullopt, "extract", R"({"paths":["C:\\d\\b.txt","C:\\d\\other.txt"]})");
  int64_t own = push("new", "copy", R"({"pairs":[["C:\\s\\c.txt","C:\\d\\b.txt"]]})");
  int64_t rename = push("old", "rename", R"({"pairs":[["C:\\d\\z.txt","C:\\d\\a.txt"]],"dirs":[]})");
  int64_t undone = push("old", "move", R"({"pairs":[["C:\\x","C:\\d\\a.txt"]]})");
  ASSERT_TRUE(store_mark_undo_undone(s, undone));
  int64_t in_parts = store_open_undo(s, "old", "move", R"({"pairs":[]})").value();
  UndoPart part{in_parts, "pairs", R"([["C:\\m\\a.txt","C:\\d\\a.txt"],["C:\\m\\q.txt","C:\\d\\q.txt"]])"};
  ASSERT_TRUE(store_add_file_log_rows(s, {}, &part));
  ASSERT_TRUE(store_close_undo(s, in_parts));

  ASSERT_TRUE(store_mark_undo_changed(s, "new", {"C:\\d\\a.txt", "C:\\d\\B.TXT", "C:\\d\\dir\\f.txt"}));
  auto changed = [&](int64_t id) {
    auto entry = store_done_undo_entry(s, id).value();
    return entry && entry->items.contains("changed") ? entry->items["changed"] : json();
  };
  EXPECT_EQ(changed(copy), json::parse(R"(["C:\\d\\a.txt"])"));
  EXPECT_EQ(changed(folder), json::parse(R"(["C:\\D\\DIR\\"])"));
  EXPECT_EQ(changed(extract), json::parse(R"(["C:\\d\\b.txt"])"));
  EXPECT_EQ(changed(in_parts), json::parse(R"(["C:\\d\\a.txt"])"));
  EXPECT_EQ(changed(own), json());
  EXPECT_EQ(changed(rename), json());
  EXPECT_EQ(scalar(s, "SELECT count(*) FROM undo_parts WHERE entry_id = " + std::to_string(undone)), "0");
  // Records written before the marks read as they did.
  EXPECT_EQ(store_done_undo_entry(s, copy).value()->items["pairs"].size(), 2u);
  ASSERT_TRUE(store_mark_undo_changed(s, "new", {}));
}

// A job's entry opened when it started: its write-ahead parts go when it is
// closed; one closed with its items whole takes them; one with nothing goes.
// A job renames or moves an item only once its name is in the record, so the
// names are written even while another program holds the store for longer
// than one write waits (2 s): the write tries again instead of giving up.
TEST_F(JobsTest, NamesAheadWaitForAStoreHeldLongerThanOneWriteWaits) {
  ASSERT_TRUE(store_insert_job(s, "j", "move", "q", json::object()));
  int64_t e = store_open_undo(s, "j", "move", R"({"pairs":[],"dest":"C:\\to"})").value();
  auto other = open_store(file.host);
  ASSERT_TRUE(other);
  std::promise<void> holding;
  std::thread holder([&] {
    auto lock = lock_store(*other);
    ASSERT_TRUE(lock->exec("BEGIN IMMEDIATE"));
    holding.set_value();
    std::this_thread::sleep_for(std::chrono::milliseconds(3000));
    ASSERT_TRUE(lock->exec("COMMIT"));
  });
  holding.get_future().wait();
  auto written = store_add_undo_part(s, e, "intents", R"([["C:\\a","C:\\to\\a"]])");
  holder.join();
  EXPECT_TRUE(written) << (written ? "" : written.error().message);
  EXPECT_EQ(scalar(s, "SELECT count(*) FROM undo_parts WHERE member = 'intents'"), "1");
}

TEST_F(JobsTest, AnEntryOpenedAtTheStartClosesWithoutItsWriteAheadParts) {
  ASSERT_TRUE(store_insert_job(s, "j", "copy", "q", json::object()));
  int64_t e = store_open_undo(s, "j", "copy", R"({"pairs":[],"dest":"C:\\to"})").value();
  ASSERT_TRUE(store_add_undo_part(s, e, "intents", R"([["C:\\a","C:\\to\\a"]])"));
  UndoPart part{e, "pairs", R"([["C:\\a","C:\\to\\a"]])"};
  ASSERT_TRUE(store_add_file_log_rows(s, {}, &part));
  test::g_test_now = 2000;
  ASSERT_TRUE(store_close_undo(s, e));
  EXPECT_EQ(store_last_done_undo(s).value()->items, json::parse(R"({"pairs":[["C:\\a","C:\\to\\a"]],"dest":"C:\\to"})"));

  int64_t whole = store_open_undo(s, "j", "copy", R"({"pairs":[]})").value();
  ASSERT_TRUE(store_add_undo_part(s, whole, "intents", R"([["C:\\b","C:\\to\\b"]])"));
  ASSERT_TRUE(store_close_undo(s, whole, R"({"pairs":[["C:\\b","C:\\to\\b"]]})"));
  EXPECT_EQ(store_done_undo_entry(s, whole).value()->items, json::parse(R"({"pairs":[["C:\\b","C:\\to\\b"]]})"));
  EXPECT_EQ(scalar(s, "SELECT CAST(count(*) AS TEXT) FROM undo_parts WHERE member = 'intents'"), "0");

  int64_t empty = store_open_undo(s, "j", "copy", R"({"pairs":[]})").value();
  ASSERT_TRUE(store_add_undo_part(s, empty, "intents", R"([["C:\\c","C:\\to\\c"]])"));
  ASSERT_TRUE(store_drop_undo(s, empty));
  EXPECT_EQ(scalar(s, "SELECT CAST(count(*) AS TEXT) FROM undo_entries WHERE id = " + std::to_string(empty)), "0");
  EXPECT_EQ(scalar(s, "SELECT CAST(count(*) AS TEXT) FROM undo_parts"), "1");  // the first entry's pairs
  ASSERT_TRUE(store_drop_undo(s, e));  // a done entry stays
  EXPECT_TRUE(store_done_undo_entry(s, e).value());
}

// Undo items and parts whose text isn't JSON are refused as they were, also
// when text that is JSON went before them, and they leave nothing behind.
TEST_F(JobsTest, UndoTextThatIsntJsonIsRefused) {
  ASSERT_TRUE(store_insert_job(s, "j", "rename", "q", json::object()));
  const int64_t e = store_open_undo(s, "j", "rename", R"({"pairs":[]})").value();
  const char* bad[] = {"[", R"([["a",]])", "[01]", "[\"a\tb\"]", R"(["\x"])", "[1] [2]", "", "[1e]", "{\"a\"}"};
  for (const char* text : bad) {
    SCOPED_TRACE(text);
    ASSERT_TRUE(store_add_undo_part(s, e, "intents", R"([["C:\\a","C:\\b"]])"));
    EXPECT_FALSE(store_add_undo_part(s, e, "intents", text));
    UndoPart part{e, "pairs", text};
    EXPECT_FALSE(store_add_file_log_rows(s, {{"j", "rename", "C:\\a", "C:\\b", "ok", std::nullopt}}, &part));
    EXPECT_FALSE(store_add_file_log_rows_closing_undo(s, {}, {}, e, text));
  }
  EXPECT_EQ(scalar(s, "SELECT CAST(count(*) AS TEXT) FROM file_log"), "0");
  // Only the good parts, each once.
  EXPECT_EQ(scalar(s, "SELECT CAST(count(*) AS TEXT) || '/' || CAST(sum(json_valid(items)) AS TEXT) FROM undo_parts"),
            std::to_string(std::size(bad)) + "/" + std::to_string(std::size(bad)));
  EXPECT_EQ(scalar(s, "SELECT state FROM undo_entries WHERE id = " + std::to_string(e)), "pending");
  // The store checks what it writes as before once the JSON went without its check.
  auto lock = lock_store(s);
  EXPECT_FALSE(lock->run("INSERT INTO settings VALUES ('k', 'not json', 1, 1)"));
}

// The write-ahead parts go without zeroing their pages, every other delete
// of the connection as it was set: closing an entry leaves its setting alone.
TEST_F(JobsTest, ClosingAnEntryLeavesHowTheConnectionDeletes) {
  ASSERT_TRUE(store_insert_job(s, "j", "rename", "q", json::object()));
  const std::pair<const char*, const char*> modes[] = {{"1", "1"}, {"0", "0"}, {"FAST", "2"}};  // set, read back
  for (const auto& [mode, read] : modes) {
    SCOPED_TRACE(mode);
    test::exec(s, std::string("PRAGMA secure_delete = ") + mode);
    ASSERT_EQ(scalar(s, "PRAGMA secure_delete"), read);
    int64_t e = store_open_undo(s, "j", "rename", R"({"pairs":[]})").value();
    ASSERT_TRUE(store_add_undo_part(s, e, "intents", R"([["C:\\a","C:\\b"]])"));
    UndoPart part{e, "pairs", R"([["C:\\a","C:\\b"]])"};
    ASSERT_TRUE(store_add_file_log_rows_closing_undo(s, {}, {part}, e, R"({"pairs":[]})"));
    EXPECT_EQ(scalar(s, "SELECT CAST(count(*) AS TEXT) FROM undo_parts WHERE member = 'intents'"), "0");
    EXPECT_TRUE(store_done_undo_entry(s, e).value());
    EXPECT_EQ(scalar(s, "PRAGMA secure_delete"), read);
  }
}

// The records of jobs cut off: those still holding their write-ahead names,
// and those of the jobs named; settling adds what was found, drops the names
// and gives the record the time its job was cut off (or removes it).
TEST_F(JobsTest, CutOffEntriesAreFoundAndSettled) {
  for (const char* id : {"cut", "named", "other", "running"}) ASSERT_TRUE(store_insert_job(s, id, "copy", "q", json::object()));
  test::g_test_now = 3000;
  ASSERT_TRUE(store_update_job(s, "cut", "aborted", 0, 0, "interrupted"));
  ASSERT_TRUE(store_update_job(s, "named", "aborted", 0, 0, "interrupted"));
  ASSERT_TRUE(store_update_job(s, "other", "done", 0, 0, std::nullopt));
  ASSERT_TRUE(store_update_job(s, "running", "running", 0, 0, std::nullopt));
  test::g_test_now = 1000;
  auto open_done = [&](const char* job, bool with_intents) {
    int64_t e = store_open_undo(s, job, "copy", R"({"pairs":[]})").value();
    if (with_intents) {
      EXPECT_TRUE(store_add_undo_part(s, e, "intents", R"([["C:\\x","C:\\to\\x"]])"));
    }
    test::exec(s, "UPDATE undo_entries SET state = 'done' WHERE id = " + std::to_string(e));
    return e;
  };
  int64_t cut = open_done("cut", true), named = open_done("named", false);
  open_done("other", false);
  open_done("running", true);  // another instance's job still runs
  auto found = store_cut_off_undo_entries(s, {"named"}).value();
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(found[0].entry.id, cut);
  EXPECT_EQ(found[0].entry.items, json::parse(R"({"pairs":[],"intents":[["C:\\x","C:\\to\\x"]]})"));
  EXPECT_EQ(found[0].last_written, 3000);
  EXPECT_EQ(found[1].entry.id, named);

  ASSERT_TRUE(store_settle_undo(s, cut, {{cut, "pairs", R"([["C:\\x","C:\\to\\x"]])"}}, 3000, true));
  auto settled = store_done_undo_entry(s, cut).value();
  ASSERT_TRUE(settled);
  EXPECT_EQ(settled->items, json::parse(R"({"pairs":[["C:\\x","C:\\to\\x"]]})"));
  EXPECT_EQ(settled->created_at, 3000);
  ASSERT_TRUE(store_settle_undo(s, named, {}, 3000, false));
  EXPECT_FALSE(store_done_undo_entry(s, named).value());
  EXPECT_EQ(store_cut_off_undo_entries(s, {}).value().size(), 0u);
}

// Whether an undo record is the newest file job's: the jobs that ended after
// it was made count, unless they are undo jobs, were undone or did nothing.
TEST_F(JobsTest, NewerFileJobsAreThoseThatStillStand) {
  ASSERT_TRUE(store_insert_job(s, "old", "copy", "q", json::object()));
  test::g_test_now = 2000;
  int64_t e = store_push_undo(s, std::string("old"), "copy", json{{"pairs", json::array()}}).value();
  const UndoEntry entry = *store_done_undo_entry(s, e).value();
  auto finished = [&](const char* id, int64_t files, const json& settings) {
    ASSERT_TRUE(store_insert_job(s, id, "copy", "q", settings));
    ASSERT_TRUE(store_update_job(s, id, "done", files, 0, std::nullopt));
  };
  test::g_test_now = 3000;
  finished("undo", 1, json{{"undo", e}});
  finished("idle", 0, json::object());
  EXPECT_EQ(store_newer_file_jobs(s, entry).value(), 0);
  finished("undone", 1, json::object());
  int64_t undone = store_push_undo(s, std::string("undone"), "copy", json{{"pairs", json::array()}}).value();
  ASSERT_TRUE(store_mark_undo_undone(s, undone));
  EXPECT_EQ(store_newer_file_jobs(s, entry).value(), 0);
  finished("deleted", 2, json::object());  // a permanent delete: no record, but it did something
  EXPECT_EQ(store_newer_file_jobs(s, entry).value(), 1);
  test::g_test_now = 1500;
  finished("earlier", 1, json::object());
  EXPECT_EQ(store_newer_file_jobs(s, entry).value(), 1);
}

TEST_F(JobsTest, LookupOfAChosenEntryScansTheNewest10000) {
  {
    auto lock = lock_store(s);
    auto tx = Transaction::begin(lock.conn()).value();
    for (int i = 0; i < 10'001; ++i)
      ASSERT_TRUE(lock->run("INSERT INTO undo_entries (action, items, created_at, updated_at) VALUES ('copy', '[]', ?1, 1)",
                            int64_t{i}));
    ASSERT_TRUE(tx.commit());
  }
  EXPECT_EQ(store_done_undo_entry(s, 1).value(), std::nullopt);  // the oldest is past the newest 10,000
  EXPECT_TRUE(store_done_undo_entry(s, 2).value());
}

// A job's lines go in as they were given, in their order, each with its own
// values, whether they fill whole statements of several lines or not; a line
// differs from the one before in any of its values, or in none.
TEST_F(JobsTest, FileLogLinesComeBackInTheirOrder) {
  ASSERT_TRUE(store_insert_job(s, "j", "copy", "q", json::object()));
  ASSERT_TRUE(store_insert_job(s, "k", "copy", "q", json::object()));
  auto line = [](size_t i) {
    const std::optional<std::string> jobs[] = {"j", std::nullopt, "k"};
    const char* results[] = {"ok", "ok", "skipped", "failed"};
    return FileLogEntry{jobs[i / 5 % 3], i % 7 ? "copy" : "move", "C:\\a\\" + std::to_string(i),
                        i % 4 ? std::optional<std::string>("D:\\b\\" + std::to_string(i)) : std::nullopt,
                        results[i / 3 % 4], i % 11 < 3 ? std::optional<std::string>("why " + std::to_string(i / 2)) : std::nullopt};
  };
  auto text = [](const FileLogEntry& r) {
    return r.job_id.value_or("NULL") + "|" + r.action + "|" + r.path + "|" + r.dest.value_or("NULL") + "|" +
           r.result + "|" + r.detail.value_or("NULL");
  };
  const std::string columns =
      "coalesce(job_id, 'NULL') || '|' || action || '|' || path || '|' || coalesce(dest, 'NULL') || '|' || result || "
      "'|' || coalesce(detail, 'NULL')";
  size_t written = 0;
  for (size_t count : {1, 2, 31, 32, 33, 64, 70, 100}) {
    test::g_test_now += 10;
    std::vector<FileLogEntry> rows;
    for (size_t i = 0; i < count; ++i) rows.push_back(line(written + i));
    // The same line again and again, as a job's lines mostly are but for their paths.
    if (count == 70)
      for (size_t i = 40; i < 60; ++i) rows[i] = rows[39];
    ASSERT_TRUE(store_add_file_log_rows(s, rows)) << count;
    for (size_t i = 0; i < count; ++i) {
      const std::string id = std::to_string(written + i + 1);
      EXPECT_EQ(scalar(s, "SELECT " + columns + " FROM file_log WHERE id = " + id), text(rows[i]))
          << count << " lines, line " << i;
      EXPECT_EQ(scalar(s, "SELECT created_at FROM file_log WHERE id = " + id), std::to_string(test::g_test_now))
          << count << " lines, line " << i;
    }
    written += count;
    EXPECT_EQ(scalar(s, "SELECT count(*) FROM file_log"), std::to_string(written));
  }
  // A line with a result the log doesn't take keeps the whole batch out.
  std::vector<FileLogEntry> rows;
  for (size_t i = 0; i < 40; ++i) rows.push_back(line(i));
  rows[35].result = "OK";
  EXPECT_FALSE(store_add_file_log_rows(s, rows));
  EXPECT_EQ(scalar(s, "SELECT count(*) FROM file_log"), std::to_string(written));
}

TEST_F(JobsTest, FileLogSearch) {
  ASSERT_TRUE(store_insert_job(s, "j", "copy", "q", json::object()));
  struct Line {
    const char* action;
    const char* path;
    std::optional<std::string> dest;
    const char* result;
  };
  const Line lines[] = {
      {"copy", "C:\\data\\my_file.txt", "D:\\backup\\my_file.txt", "ok"},
      {"move", "C:\\data\\myXfile.txt", std::nullopt, "skipped"},
      {"delete", "C:\\100%\\report.doc", std::nullopt, "failed"},
      {"rename", "C:\\a\\b\\c.txt", "C:\\a\\b\\d.txt", "ok"},
      {"copy", "C:\\\xC3\x89t\xC3\xA9\\photo.jpg", std::nullopt, "ok"},
  };
  for (const auto& l : lines) {
    ASSERT_TRUE(store_add_file_log(s, std::string("j"), l.action, l.path, l.dest, l.result, std::string("why")));
    test::g_test_now += 10;
  }
  auto paths = [&](const std::string& text) {
    std::string out;
    auto rows = store_search_file_log(s, text, 100).value();
    for (const auto& r : rows) out += (out.empty() ? "" : " ") + r.path;
    return out;
  };
  struct Case {
    std::string text;
    std::string found;
  };
  const std::string all = "C:\\\xC3\x89t\xC3\xA9\\photo.jpg C:\\a\\b\\c.txt C:\\100%\\report.doc C:\\data\\myXfile.txt "
                          "C:\\data\\my_file.txt";
  const Case cases[] = {
      {"", all},
      {" \t\xE3\x80\x80", all},                                   // white space only, ideographic space included
      {"my_file", "C:\\data\\my_file.txt"},                       // "_" is the character, not any character
      {"100%", "C:\\100%\\report.doc"},                           // "%" likewise
      {"%", "C:\\100%\\report.doc"},
      {"a\\b", "C:\\a\\b\\c.txt"},                                // the escape character itself
      {"D:\\BACKUP", "C:\\data\\my_file.txt"},                    // destination, ASCII case ignored
      {"SKIPPED", "C:\\data\\myXfile.txt"},                       // result
      {"OK", "C:\\\xC3\x89t\xC3\xA9\\photo.jpg C:\\a\\b\\c.txt C:\\data\\my_file.txt"},
      {"delete", "C:\\100%\\report.doc"},                         // action
      {"why", ""},                                                // the detail is not searched
      {"\xC3\x89t\xC3\xA9", "C:\\\xC3\x89t\xC3\xA9\\photo.jpg"},  // same case outside A to Z
      {"\xC3\xA9t\xC3\xA9", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(paths(c.text), c.found) << c.text;

  auto rows = store_search_file_log(s, "my_file", 1).value();
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].created_at, 1000);
  EXPECT_EQ(rows[0].action, "copy");
  EXPECT_EQ(rows[0].dest, "D:\\backup\\my_file.txt");
  EXPECT_EQ(rows[0].result, "ok");
  EXPECT_EQ(rows[0].detail, "why");
  EXPECT_EQ(store_search_file_log(s, "", 2).value().size(), 2u);
  EXPECT_EQ(store_search_file_log(s, "", INT64_MAX).value().size(), 5u);
}

TEST_F(JobsTest, ManyLinesAtOnceAreAllOrNothing) {
  std::vector<FileLogEntry> rows;
  for (int i = 0; i < 3; ++i) rows.push_back({std::nullopt, "copy", "C:\\f" + std::to_string(i), std::nullopt, "ok", std::nullopt});
  ASSERT_TRUE(store_add_file_log_rows(s, rows));
  EXPECT_EQ(scalar(s, "SELECT count(*) || ':' || min(created_at) FROM file_log"), "3:1000");
  rows.push_back({std::nullopt, "copy", "C:\\bad", std::nullopt, "maybe", std::nullopt});
  EXPECT_FALSE(store_add_file_log_rows(s, rows));
  EXPECT_EQ(scalar(s, "SELECT count(*) FROM file_log"), "3");
}

TEST_F(JobsTest, ABatchOfLinesLeavesEveryCheckOnForWhatFollows) {
  ASSERT_TRUE(store_insert_job(s, "j", "rename", "q", json::object()));
  std::vector<FileLogEntry> rows;
  for (const char* result : {"ok", "skipped", "failed", "ok"})
    rows.push_back({"j", "rename", std::string("C:\\") + result, "C:\\new", result, std::nullopt});
  rows.back().detail = "why";
  ASSERT_TRUE(store_add_file_log_rows(s, rows));
  EXPECT_EQ(scalar(s, "SELECT group_concat(result || ':' || coalesce(detail, '-') || ':' || dest, ' ') FROM file_log"),
            "ok:-:C:\\new skipped:-:C:\\new failed:-:C:\\new ok:why:C:\\new");
  // The table's own checks, and every other table's, hold for the writes after it.
  EXPECT_FALSE(store_add_file_log(s, std::string("j"), "rename", "C:\\x", std::nullopt, "maybe", std::nullopt));
  EXPECT_FALSE(store_push_undo(s, std::string("j"), "nothing", json::array()));
  EXPECT_FALSE(store_update_job(s, "j", "sleeping", 0, 0, std::nullopt));
  EXPECT_EQ(scalar(s, "SELECT count(*) FROM file_log"), "4");
  // A line for a job that has no row is refused, with the lines beside it.
  rows.push_back({"none", "rename", "C:\\y", std::nullopt, "ok", std::nullopt});
  EXPECT_FALSE(store_add_file_log_rows(s, rows));
  EXPECT_EQ(scalar(s, "SELECT count(*) FROM file_log"), "4");
}

}  // namespace
}  // namespace orv::store
