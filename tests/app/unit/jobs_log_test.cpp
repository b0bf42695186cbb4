// The undo and file log dialog in a real window on the offscreen platform,
// over a real store file: ticking and undoing recycled files (back with their
// contents), the file log's search (its "%" and "_" taken as themselves), its
// counts and a store failure, the CSV export read back by Python's csv module,
// and the undo menu.
#include <QCoreApplication>
#include <QProcess>
#include <QQuickItem>
#include <QQuickView>
#include <QTest>
#include <QTimer>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/base/command_ids.h"
#include "app/base/test_hooks.h"
#include "app/base/ui_thread.h"
#include "app/unit/window_fixture.h"
#include "app/window/commands.h"
#include "app/jobs/jobs_log.h"
#include "app/jobs/jobs_window.h"
#include "app/file_dialogs/path_chooser.h"
#include "app/window/window.h"
#include "app/window/window_list.h"
#include "shell/dialogs.h"
#include "shell/local_time.h"
#include "shell/test_hooks.h"
#include "store/jobs.h"
#include "store/store.h"
#include "support/temp_dir.h"
#include "ui/record_model.h"
#include "ui/path_chooser.h"
#include "ui/records_gen.h"
#include "ui/shared_globals.h"
#include "ui/surfaces_gen.h"

namespace orv::app {
namespace {

namespace fs = std::filesystem;

// The fields of a CSV file as Python's csv module reads them, one JSON list
// per record; the file must also open with the byte-order mark.
std::vector<std::vector<std::string>> python_csv(const std::string& host_path) {
  // The path reaches the script as sys.argv[1], so no character in it needs quoting. In the
  // script, newline='' hands CR and LF inside quoted fields to the csv reader unchanged, and
  // utf-8-sig drops the mark, so the first header reads as plain "When".
  QProcess py;
  py.start("python3", {"-c",
                       "import csv, json, sys\n"
                       "raw = open(sys.argv[1], 'rb').read()\n"
                       "assert raw.startswith(b'\\xef\\xbb\\xbf'), 'no byte-order mark'\n"
                       "with open(sys.argv[1], newline='', encoding='utf-8-sig') as f:\n"
                       "    for rec in csv.reader(f):\n"
                       "        print(json.dumps(rec))\n",
                       QString::fromStdString(host_path)});
  // A failed assert or a decoding error in the script ends Python with a non-zero code and a
  // traceback on stderr, which becomes the text of the failure below.
  EXPECT_TRUE(py.waitForFinished(30000));
  EXPECT_EQ(py.exitCode(), 0) << py.readAllStandardError().toStdString();
  std::vector<std::vector<std::string>> out;
  // json.dumps writes a line break within a field as an escape, so one line of output is one whole
  // record even when a path holds LF. Splitting leaves an empty piece after the last line break,
  // which is skipped.
  for (const QByteArray& line : py.readAllStandardOutput().split('\n')) {
    if (line.isEmpty()) continue;
    auto rec = nlohmann::json::parse(line.toStdString());
    out.push_back(rec.get<std::vector<std::string>>());
  }
  return out;
}

// The arguments run in the order of the CSV columns: When, Action, Path, Destination, Result,
// Detail.
store::FileLogRow log_row(int64_t at, std::string action, std::string path, std::optional<std::string> dest,
                          std::string result, std::optional<std::string> detail) {
  return store::FileLogRow{at, std::move(action), std::move(path), std::move(dest), std::move(result),
                           std::move(detail)};
}

TEST(FileLogCsv, FieldsAreQuotedWhereAReaderNeedsIt) {
  struct Case {
    const char* text;
    const char* field;
  };
  // A comma, a double quote, LF or CR makes the field quoted, and quotes inside it are doubled.
  // Backslashes stay as they are, and a semicolon needs nothing because the separator is a comma.
  const Case cases[] = {
      {"plain", "plain"},
      {"", ""},
      {"C:\\a,b.txt", "\"C:\\a,b.txt\""},
      {"say \"hi\"", "\"say \"\"hi\"\"\""},
      {"two\nlines", "\"two\nlines\""},
      {"\r", "\"\r\""},  // a lone CR would end the line for a reader
      {"semi;colon", "semi;colon"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(csv_field(c.text), c.field);
  }
}

// With no rows the header still ends with CR LF, so a reader sees one record.
TEST(FileLogCsv, EmptyLogIsTheMarkAndTheHeader) {
  EXPECT_EQ(file_log_csv({}), "\xEF\xBB\xBFWhen,Action,Path,Destination,Result,Detail\r\n");
}

TEST(FileLogCsv, RowsReadBackWithPythonsCsv) {
  test::TempDir dir;
  // The time goes in as local wall-clock time and must come out as the same wall-clock time, so
  // the expected "2026-11-01 09:05" holds in whatever time zone the test runs.
  const auto at = shell::local_date_time_to_ms({2026, 11, 1, 9, 5});
  ASSERT_TRUE(at);
  // Each row puts a troublesome character in another place: a comma, a quote, a lone CR or LF, and
  // letters outside ASCII. A destination of nullopt (second row) and one of "" (last row) both
  // read back as an empty field.
  const std::vector<store::FileLogRow> rows = {
      log_row(*at, "copy", "C:\\in,comma.txt", "C:\\out\\x.txt", "ok", std::nullopt),
      log_row(*at, "delete", "C:\\q\"uote.txt", std::nullopt, "failed", "Access is \"denied\""),
      log_row(*at, "move", "C:\\cr\r.txt", "C:\\lf\n.txt", "skipped", "\r"),
      log_row(*at, "rename", "C:\\ünï ☃.txt", "", "ok", ""),
  };
  const std::string text = file_log_csv(rows);
  // Every line ends with CR LF (the quoted CR and LF sit inside fields).
  EXPECT_TRUE(text.ends_with(".txt,,ok,\r\n"));
  EXPECT_NE(text.find("Detail\r\n2026-11-01 09:05,copy,"), std::string::npos);
  // The unnamed stream is flushed and closed at the end of this statement, before Python opens the
  // file. Binary mode keeps the bytes as file_log_csv made them.
  std::ofstream(dir.host_path("log.csv"), std::ios::binary) << text;
  const auto read = python_csv(dir.host_path("log.csv"));
  // The rows went in with "C:\" paths and are expected with this machine's paths: "C:\out\x.txt"
  // becomes "/out/x.txt".
  const std::vector<std::vector<std::string>> expected = {
      {"When", "Action", "Path", "Destination", "Result", "Detail"},
      {"2026-11-01 09:05", "copy", "/in,comma.txt", "/out/x.txt", "ok", ""},
      {"2026-11-01 09:05", "delete", "/q\"uote.txt", "", "failed", "Access is \"denied\""},
      {"2026-11-01 09:05", "move", "/cr\r.txt", "/lf\n.txt", "skipped", "\r"},
      {"2026-11-01 09:05", "rename", "/ünï ☃.txt", "", "ok", ""},
  };
  EXPECT_EQ(read, expected);
}

TEST(FileLogRows, CountsAndLines) {
  // The second argument is the most lines the list shows. At 1999 of 2000 the count is exact; at
  // 2000 the list may have been cut, so the text speaks of the newest lines instead of giving a
  // total.
  EXPECT_EQ(file_log_count_text(0, 2000), "0 lines");
  EXPECT_EQ(file_log_count_text(1, 2000), "1 line");
  EXPECT_EQ(file_log_count_text(1999, 2000), "1999 lines");
  EXPECT_EQ(file_log_count_text(2000, 2000), "The newest 2000 lines");

  // The current time is passed in, so the words "Today" and "Yesterday" don't depend on the day
  // the test runs.
  const int64_t now = *shell::local_date_time_to_ms({2026, 11, 5, 12, 0});
  const int64_t today = *shell::local_date_time_to_ms({2026, 11, 5, 8, 7});
  // This is only 12 hours and 1 minute before now, yet it must read "Yesterday": the calendar day
  // decides, not the time that has passed.
  const int64_t yesterday = *shell::local_date_time_to_ms({2026, 11, 4, 23, 59});
  ui::LogLineData a = file_log_ui_row(log_row(today, "copy", "C:\\a", "C:\\b", "ok", std::nullopt), now);
  EXPECT_EQ(a.when.toStdString(), "Today, 08:07");
  // Paths as this machine names them, the stored words in the user's words.
  EXPECT_EQ(a.destination.toStdString(), "/b");
  EXPECT_EQ(a.path.toStdString(), "/a");
  EXPECT_EQ(a.action.toStdString(), "Copy");
  EXPECT_EQ(a.result.toStdString(), "Done");
  ui::LogLineData b = file_log_ui_row(log_row(yesterday, "delete", "C:\\a", std::nullopt, "failed", "In use"), now);
  EXPECT_EQ(b.when.toStdString(), "Yesterday, 23:59");
  EXPECT_EQ(b.destination.toStdString(), "");
  EXPECT_EQ(b.result.toStdString(), "Failed (In use)");
  // An empty detail counts as none, so the result is "Done" without empty brackets.
  EXPECT_EQ(file_log_ui_row(log_row(today, "x", "p", std::nullopt, "ok", ""), now).result.toStdString(), "Done");
  // The stored name holds U+F022 where the file's real name has a double quote, and the row shows
  // the quote again. The detail "replaced" gets a wording of its own, where "In use" above was put
  // in brackets as it stands.
  const auto replaced = file_log_ui_row(log_row(today, "move", "C:\\a\\q\uF022.txt", "C:\\b", "ok", "replaced"), now);
  EXPECT_EQ(replaced.path.toStdString(), "/a/q\".txt");
  EXPECT_EQ(replaced.result.toStdString(), "Done (replaced what was there)");
  EXPECT_EQ(file_log_ui_row(log_row(today, "recycle", "C:\\a", std::nullopt, "skipped", std::nullopt), now)
                .action.toStdString(),
            "To the Recycle Bin");
}

TEST(UndoMenuEntries, OnlyDoneOnesInOrderAtMostTen) {
  // Makes 40 entries, newest first, with ids from 100 down to 61. Every done_every-th row is
  // "done"; of the others, odd rows are "undone" and even ones "expired", so both of those states
  // have to be passed over.
  auto entries = [](int done_every) {
    std::vector<store::UndoEntry> out;
    for (int i = 0; i < 40; ++i) {
      store::UndoEntry e;
      e.id = 100 - i;
      e.state = i % done_every == 0 ? "done" : (i % 2 ? "undone" : "expired");
      out.push_back(e);
    }
    return out;
  };
  auto few = undoable_entries(entries(15), 10);  // rows 0, 15 and 30
  ASSERT_EQ(few.size(), 3u);
  EXPECT_EQ(few[0].id, 100);
  EXPECT_EQ(few[1].id, 85);
  EXPECT_EQ(few[2].id, 70);
  // All 40 are done here, so the limit of 10 does the cutting: ids 100 to 91 stay, the newest
  // ones.
  auto many = undoable_entries(entries(1), 10);
  ASSERT_EQ(many.size(), 10u);
  EXPECT_EQ(many.front().id, 100);
  EXPECT_EQ(many.back().id, 91);
}

// Opens windows on a temporary folder and gives the tests short ways to the log dialog's state,
// its rows and the undo menu. Most of the tests drive the dialog by emitting its state's signals
// and then read the models back.
class UndoLogWindow : public WindowTest {
 protected:
  // A store file of its own for each test: the tests count the entries and
  // lines they made.
  void SetUp() override {
    // The store has to be in place before a window is opened or a line is added, since the tests
    // reach it through ui_store().
    use_store(*store::open_store(db_dir_.host_path("orvanel.db")));
    // The desktop trash lives under XDG_DATA_HOME, so recycled files land in this test's own
    // folder and not in the trash of whoever runs the tests. It must be set before the first file
    // is recycled.
    setenv("XDG_DATA_HOME", trash_.host().c_str(), 1);
  }
  WindowRef open() { return WindowTest::open(dir_.win()); }
  static ui::LogState* log(WindowState& w) { return w.globals->log_state(); }
  template <class Record>
  static const std::vector<Record>& rows_of(QAbstractItemModel* m) {
    // The cast is unchecked: Record has to be the row type the model was made with, since a wrong
    // one still compiles and is undefined behaviour.
    return static_cast<ui::RecordListModel<Record>*>(m)->rows();
  }
  static std::vector<std::string> menu_labels(WindowState& w) {
    // Separators are kept as "-", so a position in this list is also the row number that
    // popup_choose takes.
    std::vector<std::string> out;
    for (const ui::MenuRow& r : rows_of<ui::MenuRow>(w.face->popup_rows()))
      out.push_back(r.separator ? "-" : r.label.toStdString());
    return out;
  }
  // Recycles one file as a job of its own (one undo entry each).
  void recycle(WindowState& w, const std::string& name) {
    // Waiting for both the job's row and the file to go makes the jobs run one after another, so
    // the undo entries are in the order of the calls. The ASSERT macros need a void function, and
    // a failure ends this helper, not the test that called it.
    ASSERT_TRUE(submit_job(w, jobs::spec::Recycle{{dir_.win_path(name)}}));
    ASSERT_TRUE(wait_for([&] { return job_rows(w).empty() && !fs::exists(dir_.host_path(name)); }));
  }
  bool there(const std::string& name) const { return fs::exists(dir_.host_path(name)); }
  static void add_lines(int n, const std::string& stem) {
    // Writes the lines straight to the store, with no job and no files behind them. Names run from
    // stem0 up, so add_lines(3, "chosen_") gives C:\data\chosen_0.txt to C:\data\chosen_2.txt.
    std::vector<store::FileLogEntry> rows;
    for (int i = 0; i < n; ++i)
      rows.push_back({std::nullopt, "copy", "C:\\data\\" + stem + std::to_string(i) + ".txt", std::nullopt, "ok",
                      std::nullopt});
    ASSERT_TRUE(store::store_add_file_log_rows(store::ui_store(), rows));
  }

  test::TempDir db_dir_;
  test::TempDir dir_;
  test::TempDir trash_;
};

TEST_F(UndoLogWindow, TickedActionsAreUndoneNewestFirstAndComeBack) {
  dir_.write("a.txt", "alpha");
  dir_.write("b.txt", "bravo");
  dir_.write("c.txt", "charlie");
  WindowRef w = open();
  ASSERT_TRUE(w);
  recycle(*w, "a.txt");
  recycle(*w, "b.txt");
  recycle(*w, "c.txt");

  run_command(*w, cmd::kLog, 0, 0);
  ASSERT_TRUE(log(*w)->open());
  EXPECT_EQ(log(*w)->tab(), 0);
  // The state says "open" at once, while the dialog's item may take some turns of the event loop
  // to appear.
  ASSERT_TRUE(wait_for([&] { return find_item(*w, "undoLogDialog") != nullptr; }));
  const auto& rows = rows_of<ui::UndoRowData>(log(*w)->undo_rows());
  ASSERT_EQ(rows.size(), 3u);
  for (const ui::UndoRowData& r : rows) {
    EXPECT_TRUE(r.can_undo);
    EXPECT_FALSE(r.ticked);
    EXPECT_EQ(r.status.toStdString(), "Can be undone");
    EXPECT_TRUE(r.when.startsWith("Today, "));
  }
  QQuickItem* button = find_item(*w, "undoTickedButton");
  ASSERT_TRUE(button);
  EXPECT_FALSE(button->isEnabled());
  EXPECT_EQ(button->property("text").toString().toStdString(), "Undo");

  // The two newest: c, then b.
  emit log(*w)->toggle_mark(0);
  // The label follows the number of ticks: plain "Undo" at none, the singular at one, the plural
  // from two.
  EXPECT_EQ(button->property("text").toString().toStdString(), "Undo 1 action");
  emit log(*w)->toggle_mark(1);
  emit log(*w)->toggle_mark(7);  // past the end: nothing
  EXPECT_EQ(log(*w)->undo_ticked(), 2);
  EXPECT_TRUE(rows_of<ui::UndoRowData>(log(*w)->undo_rows())[1].ticked);
  EXPECT_TRUE(button->isEnabled());
  EXPECT_EQ(button->property("text").toString().toStdString(), "Undo 2 actions");
  QMetaObject::invokeMethod(button, "activate");
  // The dialog closes as soon as the undo is started. The jobs go on after that, so the files are
  // waited for below.
  EXPECT_FALSE(log(*w)->open());
  ASSERT_TRUE(wait_for([&] { return job_rows(*w).empty() && there("b.txt") && there("c.txt"); }));
  EXPECT_EQ(test::read_file(dir_.host_path("b.txt")), "bravo");
  EXPECT_EQ(test::read_file(dir_.host_path("c.txt")), "charlie");
  EXPECT_FALSE(there("a.txt"));

  // Opened again: nothing ticked, the undone ones grey and not tickable.
  run_command(*w, cmd::kLog, 0, 0);
  const auto& again = rows_of<ui::UndoRowData>(log(*w)->undo_rows());
  ASSERT_EQ(again.size(), 3u);
  EXPECT_EQ(again[0].status.toStdString(), "Undone");
  EXPECT_FALSE(again[0].can_undo);
  EXPECT_EQ(again[2].status.toStdString(), "Can be undone");
  // A row that can't be undone ignores the tick, so the count stays at 0.
  emit log(*w)->toggle_mark(0);
  EXPECT_EQ(log(*w)->undo_ticked(), 0);
  // "Undo" with nothing ticked only closes.
  emit log(*w)->undo();
  EXPECT_FALSE(log(*w)->open());
  // Nothing should happen here, so there is no event to wait for. The pause gives a job started by
  // mistake the time to show up or to bring a.txt back.
  QTest::qWait(100);
  EXPECT_TRUE(job_rows(*w).empty());
  EXPECT_FALSE(there("a.txt"));
}

TEST_F(UndoLogWindow, ExpiredEntriesReadTooOldAndOnlyTheNewest200Show) {
  // Five more entries than the list shows, so the cut at 200 can be seen.
  for (int i = 0; i < 205; ++i)
    ASSERT_TRUE(store::store_push_undo(store::ui_store(), std::nullopt, "rename", nlohmann::json::object()));
  {
    // The lock is held for this block only and is released before load_undo_log reads the same
    // store. The highest id is the newest entry, so the expired one becomes row 0 and the undone
    // one row 1.
    auto lock = store::lock_store(store::ui_store());
    ASSERT_TRUE(lock->exec("UPDATE undo_entries SET state = 'expired' WHERE id = (SELECT max(id) FROM undo_entries)"));
    ASSERT_TRUE(lock->exec("UPDATE undo_entries SET state = 'undone' WHERE id = (SELECT max(id) - 1 FROM undo_entries)"));
  }
  WindowRef w = open();
  ASSERT_TRUE(w);
  // Fills the rows without opening the dialog, which is enough where a test looks at the models
  // alone.
  load_undo_log(*w);
  const auto& rows = rows_of<ui::UndoRowData>(log(*w)->undo_rows());
  ASSERT_EQ(rows.size(), 200u);
  EXPECT_EQ(rows[0].status.toStdString(), "Too old to undo");
  EXPECT_FALSE(rows[0].can_undo);
  EXPECT_EQ(rows[1].status.toStdString(), "Undone");
  EXPECT_FALSE(rows[1].can_undo);
  EXPECT_EQ(rows[2].status.toStdString(), "Can be undone");
  EXPECT_TRUE(rows[2].can_undo);
}

// An undo refused because the copy changed since leaves the action in the
// list to be tried again: tickable, and still offered by the undo menu.
TEST_F(UndoLogWindow, AnUndoRefusedWholeStaysToBeTriedAgain) {
  dir_.write("src/a.txt", "alpha");
  dir_.mkdir("B");
  WindowRef w = open();
  ASSERT_TRUE(w);
  ASSERT_TRUE(submit_job(*w, jobs::spec::Copy{{dir_.win_path("src/a.txt")}, dir_.win_path("B")}));
  ASSERT_TRUE(wait_for([&] { return job_rows(*w).empty() && there("B/a.txt"); }));
  // The other file is written beside the copy and renamed over it, so B/a.txt is now a different
  // file with different contents, not the copied file edited in place.
  dir_.write("other.txt", "someone else's");
  fs::rename(dir_.host_path("other.txt"), dir_.host_path("B/a.txt"));

  load_undo_log(*w);
  emit log(*w)->toggle_mark(0);
  ASSERT_EQ(log(*w)->undo_ticked(), 1);
  undo_ticked_entries(*w);
  // Both jobs ended: the copy and its undo.
  ASSERT_TRUE(wait_for([&] {
    // A refused undo changes no file, so nothing on disk tells when it has ended; the finished
    // jobs in the store do. The lock is taken afresh for each check and let go between checks, so
    // the jobs can write their end.
    auto lock = store::lock_store(store::ui_store());
    auto st = lock->prepare("SELECT count(*) FROM jobs WHERE finished_at IS NOT NULL");
    // A query that fails or gives no row counts as "not yet", and the wait goes on.
    return st && st->first([](store::Row& r) { return r.i64(0); }).value_or(std::nullopt) == std::optional<int64_t>(2);
  }));
  ASSERT_TRUE(wait_for([&] { return job_rows(*w).empty(); }));
  EXPECT_EQ(test::read_file(dir_.host_path("B/a.txt")), "someone else's");

  load_undo_log(*w);
  const auto& rows = rows_of<ui::UndoRowData>(log(*w)->undo_rows());
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].status.toStdString(), "Can be undone");
  EXPECT_TRUE(rows[0].can_undo);
  emit log(*w)->toggle_mark(0);
  EXPECT_EQ(log(*w)->undo_ticked(), 1);
  // The undo menu's choice is made from the stored state, not from the dialog's rows, so it is
  // checked on its own: the entry must still be "done" there.
  auto listed = store::store_list_undo_entries(store::ui_store(), 40);
  ASSERT_TRUE(listed);
  EXPECT_EQ(undoable_entries(*listed, 10).size(), 1u);
}

// The record of a copy that only replaced items (kept so, never to be undone)
// reads as one that can't be undone, with what it copied; a copy's record that
// grew too old still reads too old.
TEST_F(UndoLogWindow, ACopyThatOnlyReplacedReadsCantBeUndone) {
  // The inner json::array calls are needed: in plain braces, a list of two-element lists that
  // start with a string would be read as an object with "C:\x\a.txt" as a key, not as a list of
  // pairs.
  const nlohmann::json old_copy = {{"pairs", nlohmann::json::array({nlohmann::json::array({"C:\\x\\a.txt", "C:\\y\\a.txt"})})},
                                   {"replaced", {"C:\\y\\b.txt"}}};
  const nlohmann::json replacing = {{"pairs", nlohmann::json::array()}, {"replaced", {"C:\\y\\b.txt"}}, {"dest", "C:\\y"}};
  ASSERT_TRUE(store::store_push_undo(store::ui_store(), std::nullopt, "copy", old_copy));
  ASSERT_TRUE(store::store_push_undo(store::ui_store(), std::nullopt, "copy", replacing));
  {
    auto lock = store::lock_store(store::ui_store());
    // Both entries get the same state, so the different status texts can come only from the
    // records: old_copy has one pair that could once be undone, replacing has none.
    ASSERT_TRUE(lock->exec("UPDATE undo_entries SET state = 'expired'"));
  }
  WindowRef w = open();
  ASSERT_TRUE(w);
  load_undo_log(*w);
  const auto& rows = rows_of<ui::UndoRowData>(log(*w)->undo_rows());
  ASSERT_EQ(rows.size(), 2u);
  // Row 0 is the entry pushed last. Its "1 item" comes from the "replaced" list, as its "pairs"
  // list is empty.
  EXPECT_EQ(rows[0].title.toStdString(), "Copy of 1 item");
  EXPECT_EQ(rows[0].status.toStdString(), "Can't be undone");
  EXPECT_FALSE(rows[0].can_undo);
  EXPECT_EQ(rows[1].status.toStdString(), "Too old to undo");
  EXPECT_FALSE(rows[1].can_undo);
}

TEST_F(UndoLogWindow, FileLogSearchCountsTabsAndEscape) {
  // The three lines are chosen to show a filter read as a pattern: in SQL's LIKE, "my_file" would
  // also match myXfile, and "%" would match all three lines.
  ASSERT_TRUE(store::store_add_file_log(store::ui_store(), std::nullopt, "copy", "C:\\x\\my_file.txt", "C:\\y",
                                        "ok", std::nullopt));
  ASSERT_TRUE(store::store_add_file_log(store::ui_store(), std::nullopt, "copy", "C:\\x\\myXfile.txt", std::nullopt,
                                        "ok", std::nullopt));
  ASSERT_TRUE(store::store_add_file_log(store::ui_store(), std::nullopt, "delete", "C:\\x\\100%.txt", std::nullopt,
                                        "failed", "In use"));
  WindowRef w = open();
  ASSERT_TRUE(w);
  run_command(*w, cmd::kLog, 0, 0);
  EXPECT_EQ(log(*w)->count_text().toStdString(), "3 lines");
  ASSERT_TRUE(wait_for([&] { return find_item(*w, "undoPage") != nullptr; }));
  // The CSV button belongs to the File log page, so it must not exist while the first page shows.
  EXPECT_EQ(find_item(*w, "saveCsvButton"), nullptr);

  // The File log page: its filter hands the text on as typed.
  log(*w)->set_tab(1);
  ASSERT_TRUE(wait_for([&] { return find_item(*w, "fileLogPage") != nullptr; }));
  // The other page and its button go (a dropped item is deleted later).
  EXPECT_TRUE(wait_for([&] { return !find_item(*w, "undoPage") && !find_item(*w, "undoTickedButton"); }));
  EXPECT_NE(find_item(*w, "saveCsvButton"), nullptr);
  // The cases also show that letter case doesn't matter, that spaces around the text are dropped,
  // and that the destination and the result are searched as well as the path: "C:\y" is found only
  // as a destination, "failed" only as a result. An empty filter gives all lines, newest first.
  struct Case {
    const char* filter;
    std::vector<std::string> paths;
    const char* count;
  };
  // The rows show this machine's paths; the filter finds the stored text.
  const Case cases[] = {
      {"my_file", {"/x/my_file.txt"}, "1 line"},
      {"MY_FILE", {"/x/my_file.txt"}, "1 line"},
      {"100%", {"/x/100%.txt"}, "1 line"},
      {"%", {"/x/100%.txt"}, "1 line"},
      {"failed", {"/x/100%.txt"}, "1 line"},
      {"  C:\\y  ", {"/x/my_file.txt"}, "1 line"},
      {"nothing like it", {}, "0 lines"},
      {"", {"/x/100%.txt", "/x/myXfile.txt", "/x/my_file.txt"}, "3 lines"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.filter);
    log(*w)->set_filter_text(QString::fromUtf8(c.filter));
    // The rows and the count are read right after this with no wait, so the reload has to be
    // finished when the emit returns.
    emit log(*w)->reload();
    std::vector<std::string> paths;
    for (const ui::LogLineData& l : rows_of<ui::LogLineData>(log(*w)->rows())) paths.push_back(l.path.toStdString());
    EXPECT_EQ(paths, c.paths);
    EXPECT_EQ(log(*w)->count_text().toStdString(), c.count);
  }
  // The last case left the filter empty, so all three lines are here: the failed delete, added
  // last, is row 0 and my_file.txt, added first, is row 2.
  const auto& lines = rows_of<ui::LogLineData>(log(*w)->rows());
  EXPECT_EQ(lines[0].result.toStdString(), "Failed (In use)");
  EXPECT_EQ(lines[2].destination.toStdString(), "/y");

  // Escape closes; the next opening starts on the first page with no filter.
  w->view->requestActivate();
  // A key press goes to the item that has the focus, so the dialog takes it before Escape is sent.
  QQuickItem* dialog = find_item(*w, "undoLogDialog");
  ASSERT_TRUE(dialog);
  QMetaObject::invokeMethod(dialog, "take_focus");
  click_key(w->view.get(), Qt::Key_Escape);
  EXPECT_FALSE(log(*w)->open());
  // The loop left the filter empty, so it is filled again while the dialog is closed, and the tab
  // still stands at 1. Both checks below therefore depend on the opening to reset them.
  log(*w)->set_filter_text("my_file");
  run_command(*w, cmd::kLog, 0, 0);
  EXPECT_EQ(log(*w)->tab(), 0);
  EXPECT_TRUE(log(*w)->filter_text().isEmpty());
}

// The footer's buttons, those inside Loaders too, are 32 px high at y 16 of
// the 64-px footer, on either page.
TEST_F(UndoLogWindow, FooterButtonsSitAtSixteenAndAreThirtyTwoHigh) {
  WindowRef w = open();
  ASSERT_TRUE(w);
  w->view->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(w->view.get()));
  run_command(*w, cmd::kLog, 0, 0);
  // The first page comes twice, so its buttons are measured again after the pages have been
  // switched back.
  struct Case {
    int tab;
    std::vector<const char*> buttons;
  } cases[] = {
      {0, {"undoTickedButton", "undoLogClose"}},
      {1, {"saveCsvButton", "undoLogClose"}},
      {0, {"undoTickedButton", "undoLogClose"}},
  };
  for (const Case& c : cases) {
    log(*w)->set_tab(c.tab);
    for (const char* name : c.buttons) {
      // After a switch of page the button may not exist yet or may have no size, so the measuring
      // waits until it is visible and has a height.
      ASSERT_TRUE(wait_for([&] {
        QQuickItem* b = find_item(*w, name);
        return b && b->isVisible() && b->height() > 0;
      })) << name;
      QQuickItem* b = find_item(*w, name);
      // The button's own footer (dialogs kept while closed have footers too).
      QQuickItem* footer = b->parentItem();
      while (footer && footer->objectName() != QLatin1String("dialogFooter")) footer = footer->parentItem();
      ASSERT_TRUE(footer);
      EXPECT_EQ(footer->height(), 64.0);
      EXPECT_EQ(b->height(), 32.0) << name << " on tab " << c.tab;
      // The button's own y is relative to its direct parent, which may be a Loader, so the point
      // is mapped to the footer. 16 puts a 32-px button in the middle of 64: (64 - 32) / 2.
      EXPECT_EQ(b->mapToItem(footer, QPointF(0, 0)).y(), 16.0) << name << " on tab " << c.tab;
      EXPECT_GT(b->width(), 0.0) << name;
    }
  }
}

TEST_F(UndoLogWindow, TheNewest2000LinesShowAndTheExportHasEveryMatch) {
  // One line short of the limit, so the count is still exact.
  add_lines(1999, "keep_");
  WindowRef w = open();
  ASSERT_TRUE(w);
  load_undo_log(*w);
  EXPECT_EQ(log(*w)->count_text().toStdString(), "1999 lines");
  // The 300 other lines are added last and so are the newest: of the 2300 lines, the unfiltered
  // list shows those 300 and 1700 of the "keep_" ones. An export made from that list would miss
  // 300 matches.
  add_lines(1, "keep_");
  add_lines(300, "other");
  load_undo_log(*w);
  EXPECT_EQ(log(*w)->count_text().toStdString(), "The newest 2000 lines");
  EXPECT_EQ(log(*w)->rows()->rowCount(), 2000);

  // Saved while the filter holds "keep_": all 2000 of them, none of the others.
  log(*w)->set_filter_text("keep_");
  emit log(*w)->reload();
  test::TempDir out;
  ASSERT_TRUE(write_file_log_csv(*w, out.win_path("log.csv")));
  const auto read = python_csv(out.host_path("log.csv"));
  // The header and 2000 lines.
  ASSERT_EQ(read.size(), 2001u);
  EXPECT_EQ(read[0], (std::vector<std::string>{"When", "Action", "Path", "Destination", "Result", "Detail"}));
  // Column 2 is the path, in this machine's form: C:\data\keep_0.txt is exported as
  // /data/keep_0.txt.
  for (size_t i = 1; i < read.size(); ++i) EXPECT_TRUE(read[i][2].starts_with("/data/keep_")) << read[i][2];
  const std::string raw = test::read_file(out.host_path("log.csv"));
  EXPECT_TRUE(raw.starts_with("\xEF\xBB\xBFWhen,Action,Path,Destination,Result,Detail\r\n"));
  // These lines have no detail, so the last field is empty and the line ends right after the
  // comma.
  EXPECT_TRUE(raw.ends_with(",ok,\r\n"));
  EXPECT_EQ(w->face->notice_title().toStdString(), "File log saved");
  EXPECT_EQ(w->face->notice_message().toStdString(), "2000 lines in log.csv");
  EXPECT_TRUE(log(*w)->open());  // the dialog stays

  // A place that can't be written (under a file): the error notice, not success.
  out.write("file.txt", "x");
  ASSERT_FALSE(write_file_log_csv(*w, out.win_path("file.txt\\log.csv")));
  EXPECT_EQ(w->face->notice_title().toStdString(), "Couldn't save the file log");
  EXPECT_FALSE(w->face->notice_message().isEmpty());
}

TEST_F(UndoLogWindow, AStoreFailureIsSaidNotShownAsAnEmptyLog) {
  WindowRef w = open();
  ASSERT_TRUE(w);
  {
    // With the table renamed, each query on file_log fails, while the store itself stays open and
    // the undo entries can still be read. The block lets the lock go before the log is loaded.
    auto lock = store::lock_store(store::ui_store());
    ASSERT_TRUE(lock->exec("ALTER TABLE file_log RENAME TO file_log_away"));
  }
  load_undo_log(*w);
  EXPECT_EQ(log(*w)->rows()->rowCount(), 0);
  EXPECT_TRUE(log(*w)->count_text().startsWith("Couldn't read the file log: ")) << log(*w)->count_text().toStdString();
  test::TempDir out;
  EXPECT_FALSE(write_file_log_csv(*w, out.win_path("log.csv")));
  // The log has to be read before the file is created, or a failed read would leave an empty or
  // partial file behind.
  EXPECT_FALSE(fs::exists(out.host_path("log.csv")));
  EXPECT_EQ(w->face->notice_title().toStdString(), "Couldn't save the file log");
  EXPECT_TRUE(w->face->notice_message().startsWith("Couldn't read the file log: "));
  auto lock = store::lock_store(store::ui_store());
  ASSERT_TRUE(lock->exec("ALTER TABLE file_log_away RENAME TO file_log"));
}

TEST_F(UndoLogWindow, UndoMenuOffersTheNewestAndUndoesUpToTheChosenOne) {
  WindowRef w = open();
  ASSERT_TRUE(w);
  show_undo_menu(*w, 10, 10);
  ASSERT_TRUE(w->face->popup_menu_open());
  EXPECT_EQ(menu_labels(*w), (std::vector<std::string>{"Nothing to undo", "-", "Undo and file log…"}));
  EXPECT_TRUE(rows_of<ui::MenuRow>(w->face->popup_rows())[0].disabled);
  // The separator counts as a row: 0 is the disabled text, 1 the separator and 2 the entry that
  // opens the log.
  emit w->face->popup_choose(2);
  EXPECT_TRUE(log(*w)->open());
  emit log(*w)->close();
  EXPECT_FALSE(log(*w)->open());

  // Each file holds its own name, so a file that comes back with another's contents would be
  // noticed.
  for (const char* name : {"1.txt", "2.txt", "3.txt", "4.txt"}) dir_.write(name, name);
  for (const char* name : {"1.txt", "2.txt", "3.txt", "4.txt"}) recycle(*w, name);
  show_undo_menu(*w, 10, 10);
  const auto labels = menu_labels(*w);
  // Four undo entries, the separator and the entry for the log.
  ASSERT_EQ(labels.size(), 6u);
  EXPECT_EQ(labels[4], "-");
  EXPECT_EQ(labels[5], "Undo and file log…");
  // The third row: the three newest (4, 3 and 2) come back.
  emit w->face->popup_choose(2);
  ASSERT_TRUE(wait_for([&] { return job_rows(*w).empty() && there("4.txt") && there("3.txt") && there("2.txt"); }));
  EXPECT_FALSE(there("1.txt"));
  EXPECT_EQ(test::read_file(dir_.host_path("2.txt")), "2.txt");
}

// The window's own file chooser answers "Save as CSV…" where the desktop has
// no file dialog: the steps run inside its wait, one after another, each once
// the chooser shows.
class ChooserSteps {
 public:
  using Step = std::function<void(ui::PathChooserState&, QQuickItem&)>;
  // Make this before the call that shows the chooser: that call doesn't return until the chooser
  // closes, and the timer fires within its wait. It must also outlive the call, as the steps
  // usually capture the test's variables by reference.
  ChooserSteps(WindowState& w, std::vector<Step> steps) : w_(w), steps_(std::move(steps)) {
    timer_.setInterval(20);
    QObject::connect(&timer_, &QTimer::timeout, [this] { tick(); });
    timer_.start();
  }
  // The number of steps started. A test compares it with the number it gave, since a chooser that
  // closed early would leave steps that never ran, and their checks with them.
  size_t done() const { return next_; }

 private:
  // Runs at most one step per timeout. While the chooser isn't there yet it returns without using
  // up a step, and the next timeout tries again.
  void tick() {
    if (next_ >= steps_.size()) return;
    auto* item = w_.view->rootObject()->findChild<QQuickItem*>(QStringLiteral("pathChooser"));
    // The chooser's state is a property of the item that hosts its frame.
    QQuickItem* host = item ? item->parentItem() : nullptr;
    while (host && !host->property("chooser").isValid()) host = host->parentItem();
    // The search upward ended without an item that has a valid "chooser" property.
    if (!host) return;
    auto* state = qobject_cast<ui::PathChooserState*>(host->property("chooser").value<QObject*>());
    if (!state) return;
    // The index moves on before the step runs, so a step that lets the event loop turn, and with
    // it this timer, can't be started a second time.
    steps_[next_++](*state, *item);
  }
  WindowState& w_;
  std::vector<Step> steps_;
  size_t next_ = 0;
  QTimer timer_;
};

std::vector<std::string> chooser_names(ui::PathChooserState& s) {
  std::vector<std::string> out;
  // A leading "+" marks a folder, so one comparison checks the kind, the name and the order of the
  // rows.
  for (const ui::ChooserRow& r : s.row_model()->rows()) out.push_back((r.folder ? "+" : "") + r.name.toStdString());
  return out;
}

TEST_F(UndoLogWindow, SaveAsCsvChoosesThePathInTheWindow) {
  add_lines(3, "chosen_");
  test::TempDir out;
  out.write("old.csv", "x");
  // This file is here to be left out: the CSV filter must not list it.
  out.write("notes.txt", "x");
  fs::create_directories(out.host_path("sub"));
  WindowRef w = open();
  ASSERT_TRUE(w);
  load_undo_log(*w);
  log(*w)->set_tab(1);
  log(*w)->set_filter_text("chosen_");
  emit log(*w)->reload();
  std::vector<std::string> seen;
  {
    // The folder typed into the name opens; the CSV files and the folders show;
    // a name without an extension takes ".csv".
    ChooserSteps steps(*w, {
        [&](ui::PathChooserState& s, QQuickItem&) {
          EXPECT_EQ(s.title().toStdString(), "Save the file log");
          EXPECT_EQ(s.name().toStdString(), "Orvanel file log.csv");
          EXPECT_EQ(s.filter_text().toStdString(), "CSV files (*.csv)");
          EXPECT_EQ(s.accept_text().toStdString(), "Save");
          // Accepting the path of an existing folder goes into it and leaves the chooser open,
          // which is why there is a second step.
          s.set_name(QString::fromStdString(out.win()));
          s.accept();
        },
        [&](ui::PathChooserState& s, QQuickItem&) {
          seen = chooser_names(s);
          EXPECT_EQ(s.folder().toStdString(), out.host());
          s.set_name("export");
          s.accept();
        },
    });
    // Returns only after the chooser has closed, so the count of steps and the saved file can be
    // checked straight away.
    save_file_log_csv(*w);
    EXPECT_EQ(steps.done(), 2u);
  }
  // The folder comes first, and notes.txt is missing because of the filter.
  EXPECT_EQ(seen, (std::vector<std::string>{"+sub", "old.csv"}));
  const auto read = python_csv(out.host_path("export.csv"));
  // The header and the three lines that match "chosen_".
  ASSERT_EQ(read.size(), 4u);
  EXPECT_EQ(read[0], (std::vector<std::string>{"When", "Action", "Path", "Destination", "Result", "Detail"}));
  EXPECT_TRUE(test::read_file(out.host_path("export.csv")).starts_with("\xEF\xBB\xBFWhen,"));
  EXPECT_EQ(find_item(*w, "pathChooser"), nullptr);
  EXPECT_TRUE(log(*w)->open());

  // An existing file: the first answer warns and offers Replace, the second writes.
  {
    // Both answers fit in one step, because the first accept leaves the chooser open with its
    // warning and the second one closes it.
    ChooserSteps steps(*w, {
        [&](ui::PathChooserState& s, QQuickItem&) {
          EXPECT_EQ(s.folder().toStdString(), out.host());  // where the last file went
          s.set_current(2);                                 // the row old.csv (after export.csv)
          EXPECT_EQ(s.name().toStdString(), "old.csv");
          s.accept();
          EXPECT_EQ(s.message().toStdString(), "old.csv already exists. Choose Replace to write over it.");
          EXPECT_EQ(s.accept_text().toStdString(), "Replace");
          // The first accept must not have touched the file yet.
          EXPECT_EQ(test::read_file(out.host_path("old.csv")), "x");
          s.accept();
        },
    });
    save_file_log_csv(*w);
    EXPECT_EQ(steps.done(), 1u);
  }
  EXPECT_EQ(python_csv(out.host_path("old.csv")).size(), 4u);

  // A folder's row opens it and Up leaves it; a name in a missing folder is refused;
  // Escape cancels and nothing is written.
  {
    ChooserSteps steps(*w, {
        [&](ui::PathChooserState& s, QQuickItem&) {
          // Row 0 is "sub", as folders are listed before files. It is empty, so no names are
          // expected in it.
          s.open_row(0);
          EXPECT_EQ(s.folder().toStdString(), out.host_path("sub"));
          EXPECT_TRUE(chooser_names(s).empty());
          s.go_up();
          EXPECT_EQ(s.folder().toStdString(), out.host());
          // A typed name may hold a folder part, taken from the current folder. The missing folder
          // is named in the message and not created, which the check after this block confirms.
          s.set_name("missing\\x.csv");
          s.accept();
          EXPECT_EQ(s.message().toStdString(), "There's no folder " + out.host_path("missing") + ".");
        },
        [&](ui::PathChooserState&, QQuickItem& item) {
          // The refused name left the chooser open for this step. It needs the focus first, or
          // Escape wouldn't reach it.
          QMetaObject::invokeMethod(&item, "take_focus");
          click_key(w->view.get(), Qt::Key_Escape);
        },
    });
    save_file_log_csv(*w);
    EXPECT_EQ(steps.done(), 2u);
  }
  EXPECT_FALSE(fs::exists(out.host_path("missing")));
  EXPECT_EQ(find_item(*w, "pathChooser"), nullptr);
}

TEST_F(UndoLogWindow, OpenChooserTakesOnlyAnExistingFile) {
  test::TempDir in;
  // A name without an extension, so it is listed only if the pattern "*" takes every file.
  in.write("key", "k");
  in.write("b.pub", "p");
  WindowRef w = open();
  ASSERT_TRUE(w);
  std::optional<std::string> got;
  {
    ChooserSteps steps(*w, {
        [&](ui::PathChooserState& s, QQuickItem&) {
          EXPECT_FALSE(s.saving());
          EXPECT_EQ(s.accept_text().toStdString(), "Open");
          s.set_name(QString::fromStdString(in.win()));
          s.accept();
          EXPECT_EQ(chooser_names(s), (std::vector<std::string>{"b.pub", "key"}));  // every file: "*"
          s.set_name("missing");
          s.accept();
          EXPECT_EQ(s.message().toStdString(), "There's no file missing.");
          // Opening the row of a file answers the chooser with that file, where the row of a
          // folder would go into it. Row 1 is "key", after "b.pub".
          s.open_row(1);
        },
    });
    got = shell::pick_open_path(w->native_window, "Choose an SSH key", "Key files", "*");
    EXPECT_EQ(steps.done(), 1u);
  }
  // The path comes back in the Windows form, not as this machine names it.
  EXPECT_EQ(got, std::optional<std::string>(in.win_path("key")));
}

TEST(ChooserPath, TypedNamesInTheFolder) {
  // A relative name is joined to C:\data, and an absolute one replaces it. Saving adds the
  // extension only where the name has none: "log.txt" keeps its own, and the leading dot of
  // ".hidden" doesn't count as one. Opening adds nothing, and neither does the extension "*".
  // Slashes become backslashes, and a path that starts with "/" is placed on C:.
  struct Case {
    const char* typed;
    bool save;
    const char* ext;
    const char* path;
  } cases[] = {
      {"log", true, "csv", "C:\\data\\log.csv"},
      {"log.csv", true, "csv", "C:\\data\\log.csv"},
      {"log.txt", true, "csv", "C:\\data\\log.txt"},
      {"log", false, "csv", "C:\\data\\log"},
      {"key", true, "*", "C:\\data\\key"},
      {"sub/log", true, "csv", "C:\\data\\sub\\log.csv"},
      {"C:\\other\\x.csv", true, "csv", "C:\\other\\x.csv"},
      {"/other/x", true, "csv", "C:\\other\\x.csv"},
      {".hidden", true, "csv", "C:\\data\\.hidden.csv"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(typed_chooser_path("C:\\data", c.typed, c.save, c.ext), c.path) << c.typed;
}

}  // namespace
}  // namespace orv::app
