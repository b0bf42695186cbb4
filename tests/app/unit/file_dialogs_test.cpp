// The attributes, copy-options and convert dialogs and the list export in a
// real window on the offscreen platform, driven through their globals, over
// real files, real jobs and the real store.
#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>
#include <QTest>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <set>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/xattr.h>

#include "store/collections.h"
#include "app/base/command_ids.h"
#include "app/file_dialogs/attribute_checks.h"
#include "app/file_dialogs/attributes_dialog.h"
#include "app/file_dialogs/convert_checks.h"
#include "app/file_dialogs/convert_dialog.h"
#include "app/file_dialogs/copy_options_dialog.h"
#include "app/file_dialogs/list_export.h"
#include "app/tab/rows.h"
#include "app/unit/window_fixture.h"
#include "app/window/commands.h"
#include "app/window/window.h"
#include "app/window/window_notices.h"
#include "store/jobs.h"
#include "store/settings.h"
#include "store/store.h"
#include "support/temp_dir.h"
#include "sys/files.h"
#include "sys/systime.h"
#include "ui/record_model.h"
#include "ui/shared_globals.h"
#include "ui/surfaces_gen.h"

namespace orv::app {
namespace {

namespace fs = std::filesystem;

// Sets TZ for one scope.
class ScopedTz {
 public:
  // Copies the old value into old_ before setenv runs, because the pointer getenv returns may no
  // longer hold once the environment changes.
  explicit ScopedTz(const char* tz) {
    if (const char* o = std::getenv("TZ")) old_ = o;
    ::setenv("TZ", tz, 1);
    // Makes the C library read TZ again. A conversion such as localtime_r need not do that by
    // itself and could go on using the previous zone.
    tzset();
  }
  // Runs on every way out of the test body, including the early return of a failed ASSERT, so the
  // zone doesn't leak into the next test of the process.
  ~ScopedTz() {
    if (old_) ::setenv("TZ", old_->c_str(), 1);
    else ::unsetenv("TZ");
    tzset();
  }

 private:
  // Stays empty when TZ wasn't set at all, which differs from TZ set to an empty string. The
  // destructor unsets the variable in the first case and puts the text back in the second.
  std::optional<std::string> old_;
};

// Takes the month as 1 to 12 and gives Unix milliseconds. timegm reads its fields as UTC whatever
// TZ says, so expected values built here don't depend on a ScopedTz in force.
int64_t utc_ms(int y, int mo, int d, int h, int mi) {
  struct tm t {};
  // struct tm counts years from 1900 and months from 0: November 2026 is stored as year 126 and
  // month 10.
  t.tm_year = y - 1900;
  t.tm_mon = mo - 1;
  t.tm_mday = d;
  t.tm_hour = h;
  t.tm_min = mi;
  return int64_t(timegm(&t)) * 1000;
}

// Gives the first column of the first row, or -1 when the statement can't be prepared or returns
// no row, so a failed query can't pass for a count of zero. The store stays locked only for the
// length of one call, which lets wait_for poll with it while a job writes.
int64_t count_rows(const std::string& sql) {
  auto lock = store::lock_store(store::ui_store());
  sqlite3_stmt* st = nullptr;
  int64_t n = -1;
  if (sqlite3_prepare_v2(lock->handle(), sql.c_str(), -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
    n = sqlite3_column_int64(st, 0);
  // Runs on the failing path too: st is still null when the prepare fails, and finalizing null
  // does nothing.
  sqlite3_finalize(st);
  return n;
}

// Reads the extended attribute straight from the file, so a test sees the text that was stored and
// not the bits sys makes of it. A missing attribute, an empty one and a failed read all come back
// as an empty string.
std::string stored_attrib(const std::string& host) {
  char buf[64] = {};
  // A value longer than the 63 bytes offered makes getxattr fail with -1, which ends as an empty
  // string and not as a cut one.
  const ssize_t n = ::getxattr(host.c_str(), sys::kAttributeXattr, buf, sizeof(buf) - 1);
  return n > 0 ? std::string(buf, size_t(n)) : std::string();
}

// Also false when the attributes can't be read, so a false result alone doesn't prove that the
// file is there.
bool hidden_bit(const std::string& win) {
  auto a = sys::get_file_attributes(win);
  return a && (*a & sys::FILE_ATTRIBUTE_HIDDEN);
}

// ---- without a window ----

TEST(AttributeChecks, RowsOpenFilledEmptyOrDashed) {
  using sys::FILE_ATTRIBUTE_HIDDEN;
  using sys::FILE_ATTRIBUTE_READONLY;
  // bits has one mask for each selected item. The expected row states are 0 when no item has the
  // bit, 1 when all have it and 2, the dash, when only some do.
  struct Case {
    std::vector<uint32_t> bits;
    int hidden, read_only;
  } cases[] = {
      {{0, FILE_ATTRIBUTE_HIDDEN, 0}, 2, 0},
      {{FILE_ATTRIBUTE_HIDDEN, FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_READONLY}, 1, 2},
      {{FILE_ATTRIBUTE_READONLY}, 0, 1},
      {{}, 0, 0},
  };
  for (const Case& c : cases) {
    // In the second case both items are hidden, so row 3 is 1, but only one is read-only, so row 5
    // is 2. An empty selection must give 0, although "all items have it" would hold for no items.
    const AttributeChoices choices = opening_choices(c.bits);
    EXPECT_EQ(choices[3], c.hidden);
    EXPECT_EQ(choices[5], c.read_only);
  }
}

TEST(AttributeChecks, OnlyChangedRowsSetOrClear) {
  // The rows stand in the dialog's order: archive, compressed, encrypted, hidden, not indexed,
  // read-only, system. Here hidden opens with a dash, and not indexed and system open filled.
  const AttributeChoices found = {0, 0, 0, 2, 1, 0, 1};
  struct Case {
    AttributeChoices now;
    uint32_t set, clear;
  } cases[] = {
      {found, 0, 0},                                                       // untouched
      {{1, 0, 0, 2, 1, 0, 1}, sys::FILE_ATTRIBUTE_ARCHIVE, 0},             // empty to filled sets
      {{0, 0, 0, 1, 1, 0, 1}, sys::FILE_ATTRIBUTE_HIDDEN, 0},              // dash to filled sets
      {{0, 0, 0, 0, 1, 0, 1}, 0, sys::FILE_ATTRIBUTE_HIDDEN},              // dash to empty clears
      {{0, 0, 0, 2, 2, 0, 0}, 0, sys::FILE_ATTRIBUTE_SYSTEM},              // filled to dash leaves it
  };
  for (const Case& c : cases) {
    // Each row counts only if it differs from what was found. In the last case row 4 goes from 1
    // to 2 and adds nothing, while row 6 goes from 1 to 0 and puts the system bit into clear.
    const AttributeMasks m = attribute_change_of(found, c.now);
    EXPECT_EQ(m.set, c.set);
    EXPECT_EQ(m.clear, c.clear);
  }
  EXPECT_EQ(compress_encrypt_error({0, 1, 1, 0, 0, 0, 0}),
            "An item can't be compressed and encrypted at once. Pick one.");
  // A dash leaves the items as they are and asks for nothing, so compressed filled with encrypted
  // dashed is no conflict.
  EXPECT_EQ(compress_encrypt_error({0, 1, 2, 0, 0, 0, 0}), "");
}

TEST(AttributeChecks, TypedDatesInBerlin) {
  // Berlin is one hour ahead of UTC in winter and two in summer. On 2026-03-29 the clock jumps
  // from 02:00 to 03:00, so 02:30 is missing. On 2026-10-25 it goes back from 03:00 to 02:00, so
  // 02:30 comes twice, at 00:30 and 01:30 UTC.
  ScopedTz tz("Europe/Berlin");
  struct Case {
    const char* text;
    std::optional<int64_t> ms;  // none: kept (empty) or a message
    const char* message;        // "" when none
  } cases[] = {
      {"", std::nullopt, ""},
      {"   ", std::nullopt, ""},
      {"2026-02-30 10:00", std::nullopt, "*"},
      {"2026-03-29 02:30", std::nullopt, "That time doesn't exist here"},
      {"2026-10-25 02:30", utc_ms(2026, 10, 25, 0, 30), ""},  // the first of its two moments (summer time)
      {"2026-11-01 14:30", utc_ms(2026, 11, 1, 13, 30), ""},
      {" 2026-07-01 00:00 ", utc_ms(2026, 6, 30, 22, 0), ""},
  };
  for (const Case& c : cases) {
    // The result is one of three things: a time in milliseconds, KeepDate for blank text, or a
    // message. The kind is asserted before std::get, which throws when another kind is held.
    const TypedTime t = parse_typed_time(c.text);
    if (c.ms) {
      ASSERT_TRUE(std::holds_alternative<int64_t>(t)) << c.text;
      EXPECT_EQ(std::get<int64_t>(t), *c.ms) << c.text;
    } else if (std::string(c.message).empty()) {
      EXPECT_TRUE(std::holds_alternative<KeepDate>(t)) << c.text;
    } else {
      ASSERT_TRUE(std::holds_alternative<std::string>(t)) << c.text;
      // "*" stands for a message whose wording isn't pinned here. It must still be a message, and
      // the check after the loop makes sure it isn't empty.
      if (std::string(c.message) != "*") {
        EXPECT_EQ(std::get<std::string>(t), c.message);
      }
      // The hint shown beside the field and the refusal from parsing have to be the same text.
      EXPECT_EQ(date_hint(c.text), std::get<std::string>(t));
    }
  }
  EXPECT_NE(date_hint("2026-02-30 10:00"), "");
}

TEST(AttributeChecks, CommonMinuteOrVaries) {
  // A POSIX zone string with its offset written out, so it needs no entry in the system's zone
  // database.
  ScopedTz tz("UTC0");
  const int64_t at = utc_ms(2026, 11, 1, 14, 30);
  // 14:30:05 and 14:30:55 lie in one minute and share a text. One full minute further, at 14:31,
  // there is no common text left.
  EXPECT_EQ(common_minute_text({at + 5'000, at + 55'000}), "2026-11-01 14:30");
  EXPECT_EQ(common_minute_text({at, at + 60'000}), "Varies");
  EXPECT_EQ(common_minute_text({}), "");
}

TEST(ConvertChecks, TypedOptionsInTheirOrder) {
  using records::PictureFormat;
  const std::string quality = "Quality is a number from 1 to 100.";
  const std::string width = "The width is a number of pixels, or empty.";
  const std::string height = "The height is a number of pixels, or empty.";
  // In the table below, quality, width and height are the message strings above, not the members
  // of this struct, whose scope ends before the initializers. A row that expects a problem leaves
  // the numbers at 0, and they aren't compared.
  struct Case {
    PictureFormat format;
    const char *q, *w, *h;
    std::string problem;  // "" when read
    uint8_t quality = 0;
    uint32_t max_w = 0, max_h = 0;
  } cases[] = {
      {PictureFormat::Jpeg, "+85", "", "", "", 85},
      {PictureFormat::Jpeg, " 85 ", "", "", "", 85},
      {PictureFormat::Jpeg, "0", "", "", quality},
      {PictureFormat::Jpeg, "101", "", "", quality},
      {PictureFormat::Jpeg, "8.5", "", "", quality},
      {PictureFormat::Jpeg, "85%", "", "", quality},
      {PictureFormat::Jpeg, "+", "", "", quality},
      {PictureFormat::Jpeg, "101", "x", "y", quality},  // quality is checked first
      {PictureFormat::Png, "101", "", "", "", 90},      // ignored for PNG
      {PictureFormat::Png, "", "+800", "600", "", 90, 800, 600},
      {PictureFormat::Png, "", "-800", "", width},
      {PictureFormat::Png, "", "4294967296", "", width},
      {PictureFormat::Png, "", "4294967295", "", "", 90, 4294967295u, 0},
      {PictureFormat::Png, "", "10", "ten", height},
  };
  for (const Case& c : cases) {
    // The 90 is the turn and must come through unchanged. 4294967295 is the largest uint32_t and
    // is accepted. One more has to be refused, since wrapping would make it 0, the value an empty
    // field reads as.
    auto o = read_convert_options(c.format, ConvertTexts{c.q, c.w, c.h, 90});
    if (!c.problem.empty()) {
      ASSERT_FALSE(o) << c.q << "|" << c.w << "|" << c.h;
      EXPECT_EQ(o.error(), c.problem);
      // A refused row has no options to look at, so the checks below would dereference a result
      // that holds an error.
      continue;
    }
    ASSERT_TRUE(o) << o.error();
    EXPECT_EQ(o->quality, c.quality);
    EXPECT_EQ(o->max_width, c.max_w);
    EXPECT_EQ(o->max_height, c.max_h);
    EXPECT_EQ(o->rotate, 90);
  }
  EXPECT_EQ(picture_format_label(PictureFormat::Tiff), "TIFF (.tif)");
}

// ---- in a window ----

class FileDialogsWindow : public WindowTest {
 protected:
  ui::AttributesState* attrs(WindowState& w) { return w.globals->attributes_state(); }
  // Returns a copy of the rows, so a test has to call it again after set_attribute_row to see the
  // new state. The cast relies on the globals holding a model of exactly this type. No model gives
  // an empty list.
  std::vector<ui::AttributeItem> rows(WindowState& w) {
    auto* m = static_cast<ui::RecordListModel<ui::AttributeItem>*>(attrs(w)->attributes());
    return m ? m->rows() : std::vector<ui::AttributeItem>{};
  }
  // Counts jobs in any state, so a job that is queued but hasn't run yet shows up too. That makes
  // it the right count for proving that nothing was started.
  static int64_t jobs_count() { return count_rows("SELECT count(*) FROM jobs"); }
  static bool job_done_after(int64_t before) {
    return count_rows("SELECT count(*) FROM jobs WHERE state IN ('done','failed','aborted')") > before;
  }
  // Failed and aborted jobs count as finished, so a wait on this number ends either way and the
  // outcome has to be checked afterwards. Read it before starting the job: a quick job might
  // otherwise be counted already, and the wait for a higher number would run out.
  static int64_t finished_jobs() {
    return count_rows("SELECT count(*) FROM jobs WHERE state IN ('done','failed','aborted')");
  }
  // Shows hidden items in the display and waits until it lists `count` of them.
  static void show_hidden(WindowState& w, size_t count) {
    run_command(w, cmd::kHidden);
    // A failed ASSERT returns from this helper only, and the calling test goes on. It also needs
    // the function to return void.
    ASSERT_TRUE(wait_for([&] { return display_active_tab(w, 0)->entries.size() == count; }));
  }
  // detail becomes part of a quoted LIKE pattern, so it must not contain a single quote, and % or
  // _ in it match as wildcards. A failed query gives -1 and so reads as not found.
  static bool file_log_has(const std::string& detail) {
    return count_rows("SELECT count(*) FROM file_log WHERE detail LIKE '%" + detail + "%'") > 0;
  }

  // googletest builds a new fixture for each test, so every test starts with a folder of its own.
  test::TempDir dir_;
};

TEST_F(FileDialogsWindow, ThreeFilesOneHiddenOpenWithADashAndApplyNothing) {
  dir_.write("a.txt", "a");
  dir_.write("b.txt", "b");
  dir_.write("c.txt", "c");
  ASSERT_TRUE(sys::set_file_attributes(dir_.win_path("b.txt"), sys::FILE_ATTRIBUTE_HIDDEN));
  WindowRef w = open(dir_.win());
  ASSERT_TRUE(w);
  // b.txt is hidden and has to be listed before all three names can be selected.
  show_hidden(*w, 3);
  select(*w, {"a.txt", "b.txt", "c.txt"});
  run_command(*w, cmd::kAttributes);
  ASSERT_TRUE(attrs(*w)->open());
  EXPECT_EQ(attrs(*w)->title().toStdString(), "Attributes of 3 items");
  const auto r = rows(*w);
  ASSERT_EQ(r.size(), 7u);
  EXPECT_EQ(r[3].letter.toStdString(), "H");
  EXPECT_EQ(r[3].label.toStdString(), "Hidden");
  // One of the three files is hidden, which makes the dash. None is read-only, so row 5 is empty.
  EXPECT_EQ(r[3].state, 2);
  EXPECT_EQ(r[5].state, 0);
  EXPECT_FALSE(attrs(*w)->has_folders());
  const int64_t before = jobs_count();
  // Nothing was changed, so there is no bit to set or clear. The dialog closes as on any OK, but
  // no job may be created, and the mixed hidden bits stay as they were.
  apply_attributes_dialog(*w, true);
  EXPECT_FALSE(attrs(*w)->open());
  EXPECT_EQ(jobs_count(), before);
  EXPECT_TRUE(hidden_bit(dir_.win_path("b.txt")));
  EXPECT_FALSE(hidden_bit(dir_.win_path("a.txt")));

  // One item: its name in the title; the dialog's QML is there while it's open.
  select(*w, {"a.txt"});
  run_command(*w, cmd::kAttributes);
  EXPECT_EQ(attrs(*w)->title().toStdString(), "Attributes of a.txt");
  // The state says open before the dialog's items need exist, so the item is waited for and not
  // looked up once.
  ASSERT_TRUE(wait_for([&] { return find_item(*w, "attributesDialog") != nullptr; }));
  QQuickItem* list = find_item(*w, "attributesList");
  ASSERT_NE(list, nullptr);
  std::vector<std::string> boxes;
  // The list can have children that are no boxes, so only those named with the attribute_ prefix
  // are taken. Comparing the whole vector checks their order as well as their texts.
  for (QQuickItem* child : list->childItems())
    if (child->objectName().startsWith("attribute_")) boxes.push_back(child->property("text").toString().toStdString());
  EXPECT_EQ(boxes, (std::vector<std::string>{"A  Archive", "C  Compressed", "E  Encrypted", "H  Hidden", "I  Not indexed",
                                              "R  Read-only", "S  System"}));
  apply_attributes_dialog(*w, false);
  EXPECT_FALSE(attrs(*w)->open());
}

TEST_F(FileDialogsWindow, HidingThreeFilesIsOneJobThatUndoes) {
  for (const char* n : {"a.txt", "b.txt", "c.txt"}) dir_.write(n, n);
  ASSERT_TRUE(sys::set_file_attributes(dir_.win_path("b.txt"), sys::FILE_ATTRIBUTE_HIDDEN));
  WindowRef w = open(dir_.win());
  ASSERT_TRUE(w);
  show_hidden(*w, 3);
  select(*w, {"a.txt", "b.txt", "c.txt"});
  open_attributes_dialog(*w, 0);
  // The box cycles empty, filled, dash, empty; the controller follows each.
  for (int state : {1, 2, 0}) {
    set_attribute_row(*w, 0, state);
    EXPECT_EQ(rows(*w)[0].state, state);
  }
  // Row 0 is back at the state it opened with and adds nothing to the job. The dash in row 3
  // becoming filled is the one change, and it applies to all three files.
  set_attribute_row(*w, 3, 1);
  const int64_t finished = finished_jobs();
  apply_attributes_dialog(*w, true);
  ASSERT_TRUE(wait_for([&] { return finished_jobs() > finished; }));
  for (const char* n : {"a.txt", "b.txt", "c.txt"}) {
    EXPECT_TRUE(hidden_bit(dir_.win_path(n))) << n;
    // The hidden bit is 0x2, stored as hexadecimal text. b.txt, hidden beforehand, ends with the
    // same value as the other two.
    EXPECT_EQ(stored_attrib(dir_.host_path(n)), "0x2") << n;
  }
  run_command(*w, cmd::kUndo);
  // Undo gives each file its earlier state and doesn't simply clear the bit: a.txt and c.txt
  // become visible, while b.txt was hidden before the job and has to stay so.
  ASSERT_TRUE(wait_for([&] { return !hidden_bit(dir_.win_path("a.txt")) && !hidden_bit(dir_.win_path("c.txt")); }));
  EXPECT_TRUE(hidden_bit(dir_.win_path("b.txt")));
}

TEST_F(FileDialogsWindow, ADotNameStaysHiddenAndIsReported) {
  dir_.write(".profile", "x");
  dir_.write("plain.txt", "x");
  ASSERT_TRUE(sys::set_file_attributes(dir_.win_path("plain.txt"), sys::FILE_ATTRIBUTE_HIDDEN));
  WindowRef w = open(dir_.win());
  ASSERT_TRUE(w);
  show_hidden(*w, 2);
  select(*w, {".profile", "plain.txt"});
  open_attributes_dialog(*w, 0);
  // The row opens filled, not dashed, although only plain.txt was given the bit: a name that
  // starts with a dot counts as hidden by itself.
  ASSERT_EQ(rows(*w)[3].state, 1);
  set_attribute_row(*w, 3, 0);
  const int64_t finished = finished_jobs();
  apply_attributes_dialog(*w, true);
  ASSERT_TRUE(wait_for([&] { return finished_jobs() > finished; }));
  EXPECT_FALSE(hidden_bit(dir_.win_path("plain.txt")));
  // The job clears the bit where it can. No attribute change can unhide a dot name, so that item
  // is left hidden and the reason goes into the file log.
  EXPECT_TRUE(hidden_bit(dir_.win_path(".profile")));
  EXPECT_TRUE(file_log_has("Its name starts with a dot, so it stays hidden"));
}

TEST_F(FileDialogsWindow, CompressedAndEncryptedTogetherBlockApply) {
  dir_.write("a.txt", "a");
  WindowRef w = open(dir_.win());
  ASSERT_TRUE(w);
  select(*w, {"a.txt"});
  open_attributes_dialog(*w, 0);
  set_attribute_row(*w, 1, 1);
  set_attribute_row(*w, 2, 1);
  // The message appears as soon as the second row is filled, before anyone applies. While it
  // stands, applying keeps the dialog open and starts no job; emptying one of the two rows takes
  // it away.
  EXPECT_EQ(attrs(*w)->error().toStdString(), "An item can't be compressed and encrypted at once. Pick one.");
  const int64_t before = jobs_count();
  apply_attributes_dialog(*w, true);
  EXPECT_TRUE(attrs(*w)->open());
  EXPECT_EQ(jobs_count(), before);
  set_attribute_row(*w, 2, 0);
  EXPECT_EQ(attrs(*w)->error(), QString());
  apply_attributes_dialog(*w, false);
}

TEST_F(FileDialogsWindow, TypedDatesAreCheckedAndSetOrRefused) {
  // Declared before the window, so it is destroyed after it and the zone holds for as long as the
  // dialog can read or show a date.
  ScopedTz tz("Europe/Berlin");
  dir_.write("a.txt", "a");
  dir_.write("b.txt", "b");
  WindowRef w = open(dir_.win());
  ASSERT_TRUE(w);
  select(*w, {"a.txt"});
  open_attributes_dialog(*w, 0);
  ui::AttributesState* s = attrs(*w);
  s->set_created_text("2026-02-30 10:00");
  // Setting the text doesn't check it. This call does, and fills in the hint, so it has to follow
  // each change of a date field.
  check_attribute_dates(*w);
  EXPECT_NE(s->created_hint(), QString());
  apply_attributes_dialog(*w, true);
  EXPECT_TRUE(s->open()) << "a bad date keeps the dialog open";
  s->set_created_text("2026-03-29 02:30");
  check_attribute_dates(*w);
  EXPECT_EQ(s->created_hint().toStdString(), "That time doesn't exist here");
  s->set_created_text({});
  // 0 picks the creation date. The text runs to the minute, as in "2026-11-01 14:30", which is 16
  // characters.
  set_attribute_date_now(*w, 0);
  EXPECT_EQ(s->created_text().size(), 16);
  EXPECT_EQ(s->created_hint(), QString());
  // Emptied again so that only the modification date is asked for. A creation date left here would
  // make the whole item fail, as b.txt shows further down.
  s->set_created_text({});
  s->set_modified_text("2026-11-01 14:30");
  check_attribute_dates(*w);
  const int64_t finished = finished_jobs();
  apply_attributes_dialog(*w, true);
  ASSERT_TRUE(wait_for([&] { return finished_jobs() > finished; }));
  struct stat st {};
  ASSERT_EQ(::stat(dir_.host_path("a.txt").c_str(), &st), 0);
  // st_mtime is in whole seconds, hence the factor. 14:30 in Berlin in November is 13:30 UTC.
  EXPECT_EQ(int64_t(st.st_mtime) * 1000, utc_ms(2026, 11, 1, 13, 30));

  // A creation date can't be set here: the item fails and keeps its dates.
  ASSERT_EQ(::stat(dir_.host_path("b.txt").c_str(), &st), 0);
  const time_t b_mtime = st.st_mtime;
  select(*w, {"b.txt"});
  open_attributes_dialog(*w, 0);
  s->set_created_text("2020-01-01 10:00");
  s->set_modified_text("2021-01-01 10:00");
  check_attribute_dates(*w);
  const int64_t finished2 = finished_jobs();
  apply_attributes_dialog(*w, true);
  ASSERT_TRUE(wait_for([&] { return finished_jobs() > finished2; }));
  EXPECT_TRUE(file_log_has("set its dates: "));
  ASSERT_EQ(::stat(dir_.host_path("b.txt").c_str(), &st), 0);
  // The modification date could have been set by itself. Its old value shows that an item whose
  // creation date is refused gets neither date.
  EXPECT_EQ(st.st_mtime, b_mtime);
}

TEST_F(FileDialogsWindow, ReadOnlyInsideFoldersNeverEntersALink) {
  dir_.write("tree/one.txt", "1");
  dir_.write("tree/deep/two.txt", "2");
  test::TempDir outside;
  outside.write("kept.txt", "k");
  // A link inside the tree that leads out of it. If the recursive job followed it, kept.txt in the
  // other folder would become read-only.
  fs::create_directory_symlink(outside.host(), dir_.host_path("tree/link"));
  dir_.write("file.txt", "f");
  fs::create_directory_symlink(dir_.host_path("tree"), dir_.host_path("tree link"));
  WindowRef w = open(dir_.win());
  ASSERT_TRUE(w);
  select(*w, {"tree link", "file.txt"});
  open_attributes_dialog(*w, 0);
  EXPECT_FALSE(attrs(*w)->has_folders()) << "a link to a folder is no folder";
  apply_attributes_dialog(*w, false);
  select(*w, {"tree"});
  open_attributes_dialog(*w, 0);
  ASSERT_TRUE(attrs(*w)->has_folders());
  EXPECT_FALSE(attrs(*w)->recursive());
  attrs(*w)->set_recursive(true);
  set_attribute_row(*w, 5, 1);
  const int64_t finished = finished_jobs();
  apply_attributes_dialog(*w, true);
  ASSERT_TRUE(wait_for([&] { return finished_jobs() > finished; }));
  // True when owner, group or others may write. It uses lstat, so a link would be judged by itself
  // and not by its target. A missing path reads as not writable.
  auto writable = [](const std::string& host) {
    struct stat st {};
    return ::lstat(host.c_str(), &st) == 0 && (st.st_mode & 0222) != 0;
  };
  EXPECT_FALSE(writable(dir_.host_path("tree/one.txt")));
  EXPECT_FALSE(writable(dir_.host_path("tree/deep/two.txt")));
  EXPECT_TRUE(writable(outside.host_path("kept.txt")));
  EXPECT_TRUE(writable(dir_.host_path("file.txt")));
  // Entries can't be deleted from a folder without write permission, so the bits the job took away
  // are put back before the tree is removed.
  for (const char* p : {"tree/one.txt", "tree/deep/two.txt", "tree/deep", "tree"})
    ::chmod(dir_.host_path(p).c_str(), 0755);
}

TEST_F(FileDialogsWindow, CopyWithOptionsCopiesMatchesLeavesWhatIsThereAndRemembers) {
  test::TempDir to;
  dir_.write("a.jpg", "new a");
  dir_.write("b.png", "b");
  dir_.write("c.txt", "c");
  to.write("a.jpg", "old a");
  // A named attribute that has to travel with the copy, as streams are on by default. Its three
  // bytes are stored without a closing zero.
  ASSERT_EQ(::setxattr(dir_.host_path("b.png").c_str(), "user.origin", "web", 3, 0), 0);
  {
    // Options stored earlier would replace the defaults checked below. The block ends the lock
    // before the window code needs the store.
    auto lock = store::lock_store(store::ui_store());
    ASSERT_TRUE(lock->exec("DELETE FROM settings WHERE key = 'copy.options'"));
  }
  // One display: the notice, no dialog.
  {
    WindowRef one = open(dir_.win());
    ASSERT_TRUE(one);
    // Sends the signal the interface would send, so the connection to the handler is tested too.
    // Further down the handler is called directly.
    emit one->face->open_copy_options(false);
    EXPECT_FALSE(one->globals->copy_options_state()->open());
    EXPECT_EQ(one->face->notice_title().toStdString(), "Copy options need two displays");
    one->view->close();
    QCoreApplication::processEvents();
  }
  WindowRef w = open(dir_.win(), to.win());
  ASSERT_TRUE(w);
  ASSERT_TRUE(wait_for([&] { return display_active_tab(*w, 1)->loaded; }));
  select(*w, {"a.jpg", "b.png", "c.txt"});
  ui::CopyOptionsState* s = w->globals->copy_options_state();
  open_copy_options(*w, false);
  ASSERT_TRUE(s->open());
  EXPECT_TRUE(s->title().startsWith("Copy 3 items to ")) << s->title().toStdString();
  EXPECT_EQ(s->ok_text().toStdString(), "Copy");
  EXPECT_TRUE(s->attributes());
  EXPECT_TRUE(s->streams());
  EXPECT_FALSE(s->security());
  EXPECT_FALSE(s->keep_created());
  EXPECT_EQ(s->update_label().toStdString(), "Ask me");
  EXPECT_EQ(s->only(), QString());
  ASSERT_TRUE(wait_for([&] { return find_item(*w, "copyOptionsDialog") != nullptr; }));

  // A rule chosen and then Cancel: nothing stored.
  show_copy_update_menu(*w, 10, 10);
  EXPECT_EQ(popup_labels(*w), (std::vector<std::string>{"Ask me", "Replace it if mine is newer; copy new ones too",
                                                        "Replace it if mine is newer; copy nothing new",
                                                        "Leave it; copy only what isn't there"}));
  // The choice is the position in the menu counted from 0, so 3 is "Leave it; copy only what isn't
  // there".
  emit w->face->popup_choose(3);
  EXPECT_EQ(s->update_label().toStdString(), "Leave it; copy only what isn't there");
  run_copy_with_options(*w, false);
  EXPECT_EQ(count_rows("SELECT count(*) FROM settings WHERE key = 'copy.options'"), 0);

  open_copy_options(*w, false);
  // Cancel has to discard the rule in the dialog as well as in the store, so the next opening
  // starts from the default again.
  EXPECT_EQ(s->update_label().toStdString(), "Ask me");
  show_copy_update_menu(*w, 10, 10);
  emit w->face->popup_choose(3);
  s->set_only("  *.jpg; *.png  ");
  const int64_t finished = finished_jobs();
  run_copy_with_options(*w, true);
  EXPECT_FALSE(s->open());
  ASSERT_TRUE(wait_for([&] { return finished_jobs() > finished; }));
  // a.jpg matches the pattern but is already there, so the rule leaves it. b.png matches and is
  // new, so it is copied. c.txt doesn't match and is passed over.
  EXPECT_EQ(test::read_file(to.host_path("a.jpg")), "old a");
  EXPECT_EQ(test::read_file(to.host_path("b.png")), "b");
  EXPECT_FALSE(fs::exists(to.host_path("c.txt")));
  // Zeroed and longer than the value, so the three bytes read into it are followed by a zero and
  // can be taken as a C string.
  char origin[8] = {};
  EXPECT_EQ(::getxattr(to.host_path("b.png").c_str(), "user.origin", origin, sizeof(origin)), 3);
  EXPECT_EQ(std::string(origin), "web");
  auto stored = store::store_get_setting_copy_options(store::ui_store(), "copy.options");
  ASSERT_TRUE(stored && *stored);
  // The spaces typed around the patterns are trimmed before storing, and the one between them
  // stays.
  EXPECT_EQ((*stored)->only, "*.jpg; *.png");
  EXPECT_EQ((*stored)->update, records::CopyUpdate::Skip);
  // Looks at the stored text itself: the rule is saved by its name, not as a number.
  EXPECT_EQ(count_rows("SELECT count(*) FROM settings WHERE key = 'copy.options' AND value LIKE '%\"update\":\"Skip\"%'"),
            1);

  // Move: its own title and button; the stored options come back.
  select(*w, {"c.txt"});
  open_copy_options(*w, true);
  EXPECT_TRUE(s->title().startsWith("Move c.txt to ")) << s->title().toStdString();
  EXPECT_EQ(s->ok_text().toStdString(), "Move");
  EXPECT_EQ(s->only().toStdString(), "*.jpg; *.png");
  EXPECT_EQ(s->update_label().toStdString(), "Leave it; copy only what isn't there");
  run_copy_with_options(*w, false);
}

TEST_F(FileDialogsWindow, ConvertOpensOnPicturesChecksAndConverts) {
  test::TempDir other;
  QImage wide(400, 200, QImage::Format_RGB32);
  wide.fill(Qt::red);
  ASSERT_TRUE(wide.save(QString::fromStdString(dir_.host_path("beach.jpg")), "JPEG"));
  // Takes the name the conversion to PNG would use, so the result has to go to "beach (2).png" and
  // this file must keep its contents.
  dir_.write("beach.png", "taken");
  dir_.write("notes.txt", "t");
  dir_.mkdir("folder");
  WindowRef w = open(dir_.win(), other.win());
  ASSERT_TRUE(w);
  ASSERT_TRUE(wait_for([&] { return display_active_tab(*w, 1)->loaded; }));
  ui::ConvertState* s = w->globals->convert_state();
  select(*w, {"notes.txt", "folder"});
  run_command(*w, cmd::kConvert);
  EXPECT_FALSE(s->open());
  EXPECT_EQ(w->face->notice_title().toStdString(), "Select pictures to convert");

  select(*w, {"beach.jpg"});
  run_command(*w, cmd::kConvert);
  ASSERT_TRUE(s->open());
  EXPECT_EQ(s->title().toStdString(), "Convert \u201Cbeach.jpg\u201D");
  EXPECT_EQ(s->format_label().toStdString(), "JPEG (.jpg)");
  EXPECT_TRUE(s->quality_applies());
  EXPECT_EQ(s->quality_text().toStdString(), "90");
  EXPECT_EQ(s->rotate(), 0);
  EXPECT_EQ(s->message(), QString());
  ASSERT_TRUE(wait_for([&] { return find_item(*w, "convertQualityRow") != nullptr; }));
  s->set_quality_text("101");
  // The setters only store the text. This signal, sent by hand here, makes the controller check
  // the fields and update the message.
  emit s->changed();
  EXPECT_EQ(s->message().toStdString(), "Quality is a number from 1 to 100.");
  run_picture_conversion(*w, true);
  EXPECT_TRUE(s->open());
  s->set_quality_text("90");
  s->set_max_width_text("-800");
  emit s->changed();
  EXPECT_EQ(s->message().toStdString(), "The width is a number of pixels, or empty.");
  s->set_max_width_text("+100");
  s->set_max_height_text("100");
  emit s->changed();
  EXPECT_EQ(s->message(), QString());
  emit s->format_menu(10, 10);
  EXPECT_EQ(popup_labels(*w), (std::vector<std::string>{"JPEG (.jpg)", "PNG (.png)", "Bitmap (.bmp)", "TIFF (.tif)"}));
  emit w->face->popup_choose(1);
  EXPECT_EQ(s->format_label().toStdString(), "PNG (.png)");
  EXPECT_FALSE(s->quality_applies());
  s->set_rotate(90);
  emit s->changed();
  const int64_t finished = finished_jobs();
  run_picture_conversion(*w, true);
  EXPECT_FALSE(s->open());
  ASSERT_TRUE(wait_for([&] { return finished_jobs() > finished; }));
  // 400 by 200 turned by 90 is 200 by 400. The height of 400 has to fit into 100, so both sides
  // shrink to a quarter: 50 by 100.
  QImage made(QString::fromStdString(dir_.host_path("beach (2).png")));
  ASSERT_FALSE(made.isNull());
  EXPECT_EQ(made.width(), 50);   // turned: 200 high becomes the width, fitted within 100
  EXPECT_EQ(made.height(), 100);
  EXPECT_EQ(test::read_file(dir_.host_path("beach.png")), "taken");
  auto stored = store::store_get_setting_convert_options(store::ui_store(), "convert.options");
  ASSERT_TRUE(stored && *stored);
  EXPECT_EQ((*stored)->format, records::PictureFormat::Png);
  EXPECT_EQ((*stored)->max_width, 100u);
  EXPECT_EQ((*stored)->rotate, 90);

  // The other display's folder, chosen from the menu; the turn starts at none.
  run_command(*w, cmd::kConvert);
  ASSERT_TRUE(s->open());
  EXPECT_EQ(s->rotate(), 0);
  EXPECT_EQ(s->format_label().toStdString(), "PNG (.png)");
  emit s->folder_menu(10, 10);
  EXPECT_EQ(popup_labels(*w), (std::vector<std::string>{"This folder", "The other display's folder"}));
  emit w->face->popup_choose(1);
  const int64_t finished2 = finished_jobs();
  run_picture_conversion(*w, true);
  ASSERT_TRUE(wait_for([&] { return finished_jobs() > finished2; }));
  // No beach.png exists in the other folder, so the plain name is free there and no number is
  // added.
  EXPECT_TRUE(fs::exists(other.host_path("beach.png")));
}

// A list of items from several folders (a collection) names each one's
// folder as this machine writes it, for the programs the list goes to.
TEST_F(FileDialogsWindow, TheListsFoldersAreHostPaths) {
  dir_.write("one/a.txt", "x");
  dir_.write("two/b.txt", "x");
  ASSERT_TRUE(store::create_collection("Spread"));
  ASSERT_TRUE(store::add_to_collection("coll://Spread", {dir_.win_path("one/a.txt"), dir_.win_path("two/b.txt")}));
  WindowRef w = open("coll://Spread");
  ASSERT_TRUE(w);
  ASSERT_TRUE(wait_for([&] { return display_active_tab(*w, 0)->entries.size() == 2; }));
  const ExportTable t = listing_export_table(*w, 0);
  // The column is found by its heading, so the test doesn't depend on where it stands in the
  // table.
  const auto at = std::find(t.table.header.begin(), t.table.header.end(), "Location");
  ASSERT_NE(at, t.table.header.end());
  const size_t column = size_t(at - t.table.header.begin());
  // A set, because the order in which the two folders are listed doesn't matter here.
  std::set<std::string> folders;
  for (const auto& row : t.table.rows) folders.insert(row.at(column));
  EXPECT_EQ(folders, (std::set<std::string>{dir_.host_path("one"), dir_.host_path("two")}));
}

TEST_F(FileDialogsWindow, TheListGoesToTheClipboardAFileAndThePrinter) {
  // The leading zero keeps the names in number order when sorted as text, so f01.txt is the first
  // row and f10.txt doesn't come before f02.txt.
  for (int i = 1; i <= 12; ++i) dir_.write("f" + std::string(i < 10 ? "0" : "") + std::to_string(i) + ".txt", "x");
  WindowRef w = open(dir_.win());
  ASSERT_TRUE(w);
  ASSERT_EQ(display_active_tab(*w, 0)->entries.size(), 12u);
  // One selected: all twelve go.
  select(*w, {"f03.txt"});
  // A single selected item doesn't narrow the list. With two selected, further down, only those
  // two are exported.
  ExportTable t = listing_export_table(*w, 0);
  EXPECT_EQ(t.description, "all 12 items");
  ASSERT_FALSE(t.table.header.empty());
  EXPECT_EQ(t.table.header[0], "Name");
  ASSERT_EQ(t.table.rows.size(), 12u);
  EXPECT_EQ(t.table.rows[0][0], "f01.txt");
  copy_list(*w, 0);
  EXPECT_EQ(w->face->notice_title().toStdString(), "List copied");
  EXPECT_EQ(w->face->notice_message().toStdString(),
            "All 12 items, with tabs between the columns, ready to paste into a spreadsheet");
  const std::string clip = QGuiApplication::clipboard()->text().toStdString();
  EXPECT_TRUE(clip.starts_with("Name\t")) << clip;
  // One heading and twelve rows make 13 line ends, so the last row is ended as well.
  EXPECT_EQ(std::count(clip.begin(), clip.end(), '\n'), 13);

  select(*w, {"f02.txt", "f05.txt"});
  test::TempDir out;
  ASSERT_TRUE(write_list_file(*w, 0, core::ListFormat::Csv, out.win_path("list.csv")));
  EXPECT_EQ(w->face->notice_title().toStdString(), "List saved");
  EXPECT_EQ(w->face->notice_message().toStdString(), "The selected 2 items in list.csv");
  const std::string csv = test::read_file(out.host_path("list.csv"));
  // The file opens with the UTF-8 byte order mark, by which spreadsheet programs recognise the
  // encoding. The heading follows it directly.
  EXPECT_TRUE(csv.starts_with("\xEF\xBB\xBFName,"));
  EXPECT_TRUE(csv.find("\r\nf02.txt,") != std::string::npos);
  EXPECT_TRUE(csv.find("\r\nf05.txt,") != std::string::npos);
  EXPECT_TRUE(csv.ends_with("\r\n"));

  // A folder that can't be written: the notice, and the old file stays whole.
  out.write("ro/list.txt", "old contents");
  ::chmod(out.host_path("ro").c_str(), 0555);
  // Root may write whatever the permission bits say, so the refusal can't be produced when the
  // tests run as root.
  if (::geteuid() != 0) {
    EXPECT_FALSE(write_list_file(*w, 0, core::ListFormat::Text, out.win_path("ro/list.txt")));
    EXPECT_EQ(w->face->notice_title().toStdString(), "Couldn't save the list");
    // Only the folder is read-only, so writing over the old file in place could have worked. The
    // refusal shows that the list is written through a new entry in the folder, which is what
    // keeps the old contents whole.
    EXPECT_EQ(test::read_file(out.host_path("ro/list.txt")), "old contents");
  }
  ::chmod(out.host_path("ro").c_str(), 0755);

  // Printing: the aligned text goes into a private folder of its own, readable
  // by the user only, for the spooler (absent first, on a PATH of the test's
  // own: the notice says so).
  test::TempDir programs;
  // Copied into a string, since the setenv below may invalidate what getenv returned.
  const std::string path_before = std::getenv("PATH") ? std::getenv("PATH") : "";
  ::setenv("PATH", programs.host().c_str(), 1);
  // TMPDIR counts only when it is an absolute path. This has to be the place the printing code
  // uses, or the new folder wouldn't be seen.
  const std::string tmp = std::getenv("TMPDIR") && std::getenv("TMPDIR")[0] == '/' ? std::getenv("TMPDIR") : "/tmp";
  auto print_folders = [&] {
    std::set<fs::path> out;
    for (const auto& d : fs::directory_iterator(tmp))
      if (d.path().filename().string().starts_with("orvanel-print-")) out.insert(d.path());
    return out;
  };
  auto printed_files = [&] {
    std::vector<fs::path> out;
    for (const fs::path& d : print_folders())
      for (const auto& f : fs::directory_iterator(d)) out.push_back(f.path());
    return out;
  };
  // Earlier runs may have left such folders behind. Those present now are remembered so that they
  // aren't counted as this run's and aren't deleted at the end.
  const std::set<fs::path> folders_before = print_folders();
  const size_t before = printed_files().size();
  // With nothing selected the whole list is printed, the same table that listing_export_table
  // gives in the comparison below.
  select(*w, {});
  print_list(*w, 0);
  const std::vector<fs::path> printed = printed_files();
  ASSERT_EQ(printed.size(), before + 1);
  fs::path file;
  // Leftovers can be among the files, so the one written last is taken as this run's. The first is
  // taken without comparing, because asking for the write time of an empty path would throw.
  for (const fs::path& p : printed)
    if (file.empty() || fs::last_write_time(p) > fs::last_write_time(file)) file = p;
  EXPECT_TRUE(file.filename().string().starts_with("Orvanel listing ")) << file;
  struct stat st {};
  ASSERT_EQ(::stat(file.c_str(), &st), 0);
  // The mask covers the special bits as well, so the file must have exactly these permissions and
  // no others.
  EXPECT_EQ(st.st_mode & 07777, 0600u);
  ASSERT_EQ(::stat(file.parent_path().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0700u);
  const std::string text = test::read_file(file.string());
  EXPECT_EQ(text, core::render_list_table(listing_export_table(*w, 0).table, core::ListFormat::Text));
  EXPECT_TRUE(text.find("\r\n----") != std::string::npos);
  // PATH holds only an empty folder, so the spooler's client can't be found. The file has been
  // written by then all the same.
  EXPECT_EQ(w->face->notice_title().toStdString(), "Couldn't print the list");
  fs::remove(file);
  // The spooler's client there (a stand-in that records what it was given) gets the file.
  const std::string given = programs.host_path("lp.args");
  // The arguments go one to a line into a .part file that is then renamed, so once the final name
  // exists its contents are complete. mv is called by its full path because PATH leads only to
  // this folder.
  programs.write("lp", "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + given + ".part' && /bin/mv '" + given + ".part' '" +
                          given + "'\n");
  ::chmod(programs.host_path("lp").c_str(), 0755);
  // The notice of the failed print is still up, and the check below that none is open would trip
  // over it.
  dismiss_notice(*w);
  print_list(*w, 0);
  ASSERT_TRUE(wait_for([&] { return fs::exists(given); }));
  const std::string printed_path = test::read_file(given);
  // The path is expected as the first argument, so everything up to the first line end is the file
  // handed over.
  const fs::path handed(printed_path.substr(0, printed_path.find('\n')));
  EXPECT_TRUE(handed.filename().string().starts_with("Orvanel listing ")) << printed_path;
  EXPECT_FALSE(w->face->notice_open()) << w->face->notice_title().toStdString();
  ::setenv("PATH", path_before.c_str(), 1);
  // The private folder this run made goes with the test.
  for (const fs::path& d : print_folders())
    if (!folders_before.contains(d)) fs::remove_all(d);
}

}  // namespace
}  // namespace orv::app
