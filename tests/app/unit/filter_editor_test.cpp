/*
 * Drives the filter editor through its own callbacks in an offscreen window and checks what it
 * selects, shows and stores. A rule is typed in line by line, tried on a worker against a
 * temporary folder, and the result is read back from the tab's selection, the editor's message or
 * the store. Two tests skip the window and hand entries to match_rule_entries directly, comparing
 * the mask place by place. The clock, the custom fields and the language are shared by the whole
 * process, so whoever changes one has to put it back before the next test.
 */
#include "app/filters/filter_editor.h"

#include <QImage>
#include <QTest>
#include <algorithm>
#include <fstream>
#include <set>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <utime.h>

#include "app/base/command_ids.h"
#include "app/base/test_hooks.h"
#include "app/base/ui_thread.h"
#include "app/items/select_menu.h"
#include "app/tools/tools.h"
#include "app/unit/window_fixture.h"
#include "app/window/commands.h"
#include "app/window/popup_menu.h"
#include "app/window/window_notices.h"
#include "core/properties.h"
#include "core/unicode.h"
#include "core/view.h"
#include "jobs/metadata_stream.h"
#include "records/rules.h"
#include "shell/propstore.h"
#include "shell/test_hooks.h"
#include "tools/find.h"
#include "tools/scans.h"
#include "store/saved.h"
#include "store/settings.h"
#include "store/store.h"
#include "i18n/translate.h"
#include "support/temp_dir.h"
#include "sys/systime.h"
#include "ui/record_model.h"
#include "ui/records_gen.h"
#include "ui/shared_globals.h"
#include "ui/surfaces_gen.h"

namespace orv::app {
namespace {

using core::ClauseField;
using core::ClauseOp;
using Names = std::vector<std::string>;

// 2026-12-01 12:00 UTC: the clock the rules compile against.
constexpr int64_t kNow = 1'796'126'400'000;
// Milliseconds in a day, 24 * 3600 * 1000, so file times can be written as kNow less a number of
// days.
constexpr int64_t kDay = 86'400'000;

// Gives each test its own in-memory store, its own temporary folder and a clock that stands still.
// The static helpers read the window's state afresh on each call, so a value taken before an edit
// has to be asked for again after it.
class FilterEditorTest : public WindowTest {
 protected:
  void SetUp() override {
    auto s = store::open_store_in_memory();
    ASSERT_TRUE(s);
    store_ = *s;
    use_store(store_);
    // With a fixed clock, "older than 30 days" always compiles to the same instant, and the file
    // times set from kNow fall on the same side of it whatever day the test runs.
    set_filter_clock([] { return kNow; });
  }
  // The window goes first, then the workers get up to 20 seconds to finish, and only then are the
  // clock and the custom fields reset. Resetting earlier could change them under a worker still
  // matching a rule. The custom fields are cleared here because a test that sets them would
  // otherwise add a "Custom" row to a later test's field menu.
  void TearDown() override {
    WindowTest::TearDown();
    (void)wait_for_workers(std::chrono::seconds(20));
    set_filter_clock({});
    core::set_custom_fields({});
  }

  // Ten items: three .txt files, sizes, times, a hidden and a read-only file, a folder.
  void fill_fixture() {
    // The contents and names are chosen for the rules: "fox" is in a.txt and old.log only, and the
    // upper-case ending of c.TXT shows whether "*.txt" ignores case.
    dir_.write("a.txt", "the quick brown fox");
    dir_.write("b.txt", "lazy dog");
    dir_.write("c.TXT", "nothing to see");
    // 300 * 1024 is 307,200 bytes, the one file here above the 200 KB the size rules ask for.
    dir_.write("big.bin", std::string(300 * 1024, 'x'));
    dir_.write("small.bin", "12");
    dir_.write("old.log", "fox in an old log");
    dir_.write(".hidden", "h");
    dir_.write("locked.dat", "r");
    ::chmod(dir_.host_path("locked.dat").c_str(), 0444);
    dir_.write("photo.jpg", "not really");
    dir_.mkdir("folder");
    // Times are set after all the writing, since a write would move them to the real present. Two
    // days before the clock is 2026-11-29: after 2026-11-01 and not older than 30 days. The
    // read-only file can be stamped too, because setting explicit times takes ownership, not write
    // permission.
    for (const char* name : {"a.txt", "b.txt", "c.TXT", "big.bin", "small.bin", ".hidden", "locked.dat", "photo.jpg",
                             "folder"})
      set_time(name, kNow - 2 * kDay);
    // 400 days back is 2025-10-27, so old.log is the only item the "older than 30 days" rule
    // finds.
    set_time("old.log", kNow - 400 * kDay);
  }
  void set_time(const std::string& name, int64_t ms) {
    // utime counts in whole seconds, so the milliseconds are divided by 1000; the times used here
    // are whole seconds and lose nothing. Access and modification time get the same value.
    struct utimbuf t{time_t(ms / 1000), time_t(ms / 1000)};
    ::utime(dir_.host_path(name).c_str(), &t);
  }

  // May return an empty reference when the window doesn't open, so callers assert on it first.
  // With the hidden item shown the fixture lists 10 entries, the number the tests wait for and the
  // messages count.
  WindowRef open_here() {
    WindowRef w = open(dir_.win());
    // Hidden items show, so that the attribute lines have something to see.
    if (w) run_command(*w, cmd::kHidden);
    return w;
  }

  static ui::FilterState* fs(WindowState& w) { return w.globals->filter_state(); }
  // Returns a copy of the editor's rows, or an empty list when the model isn't of the expected
  // type. An empty result can therefore also mean a wrong model, which is why tests assert the
  // size before they index.
  static std::vector<ui::FilterLine> lines(WindowState& w) {
    auto* m = dynamic_cast<ui::RecordListModel<ui::FilterLine>*>(fs(w)->lines());
    return m ? m->rows() : std::vector<ui::FilterLine>{};
  }
  // The selection is a list of flags parallel to the entries, matched by index. Names come out in
  // byte order, so expected lists must be written that way: ".hidden" before "big.bin", and
  // capitals before small letters.
  static Names selected(WindowState& w) {
    Names out;
    TabRef tab = display_active_tab(w, 0);
    for (size_t i = 0; i < tab->entries.size(); ++i)
      if (tab->selection.selected[i]) out.push_back(tab->entries[i].name());
    std::sort(out.begin(), out.end());
    return out;
  }
  static std::string message(WindowState& w) { return fs(w)->message().toStdString(); }
  static std::string notice(WindowState& w) { return w.face->notice_open() ? w.face->notice_title().toStdString() : ""; }
  // Gives the rows of the menu now open, with "-" for a separator, or nothing when no menu is
  // open. After a row that leads to a submenu is chosen, the same call returns the submenu's rows.
  static std::vector<std::string> shown_labels(WindowState& w) {
    std::vector<std::string> out;
    auto* rows = dynamic_cast<ui::RecordListModel<ui::MenuRow>*>(w.face->popup_rows());
    if (!rows || !w.face->popup_menu_open()) return out;
    for (const ui::MenuRow& r : rows->rows()) out.push_back(r.separator ? "-" : r.label.toStdString());
    return out;
  }
  static int row_of(WindowState& w, const std::string& label) {
    const auto l = shown_labels(w);
    auto it = std::find(l.begin(), l.end(), label);
    return it == l.end() ? -1 : int(it - l.begin());
  }
  // Picks a row by its label, so tests don't depend on row numbers. The ASSERT ends only this
  // helper: when the label is missing nothing is chosen and the test goes on with a failure
  // recorded.
  static void choose(WindowState& w, const std::string& label) {
    const int r = row_of(w, label);
    ASSERT_GE(r, 0) << label;
    emit w.face->popup_choose(r);
  }
  // Puts a rule into the open editor line by line, through its callbacks.
  static void type_rule(WindowState& w, const core::Rule& rule) {
    while (!lines(w).empty()) emit fs(w)->clause_removed(0);
    // Each new line lands at index i, because the editor was emptied first. The field goes before
    // the operator, since changing the field also resets the operator to that field's default, and
    // the value comes after both. The case option is flipped, not set, so this relies on a new
    // line starting without it.
    for (size_t i = 0; i < rule.clauses.size(); ++i) {
      const core::Clause& c = rule.clauses[i];
      emit fs(w)->add_clause(0);
      set_filter_clause_field(w, int(i), c.field);
      set_filter_clause_op(w, int(i), c.op);
      emit fs(w)->clause_value_edited(int(i), QString::fromStdString(c.value));
      if (c.not_) emit fs(w)->clause_not_toggled(int(i), true);
      if (c.case_) flip_filter_clause_option(w, int(i), 0);
    }
    set_filter_match_any(w, rule.any);
  }
  // Tries the editor's rule and waits for its result.
  static std::string try_rule(WindowState& w) {
    // Waits for "not busy" and not for a certain message, so it serves rules that pass nothing as
    // well as rules that select. A timeout is recorded as a failure, and the message of that
    // moment is still returned.
    emit fs(w)->select_matches();
    EXPECT_TRUE(wait_for([&] { return !filter_matching_busy(w); }));
    return message(w);
  }
  // A failed read gives an empty list, the same as a store without filters.
  std::vector<store::SavedFilter> saved() const { return store::store_list_filters(store_).value_or(std::vector<store::SavedFilter>{}); }

  store::Store store_;
  test::TempDir dir_;
};

// The label of property 0, which the rules in this program's tests use as their sample property.
std::string lines_of_property_label() { return core::clause_field_label(ClauseField::property(0)); }

// Builds a clause the way the editor does, with core's defaults for a new one, so it can be
// compared with == against a rule the editor stored.
core::Clause line(ClauseField f, ClauseOp op, std::string value = {}, bool negate = false) {
  core::Clause c = core::new_clause(f, op, value);
  c.not_ = negate;
  return c;
}

// Goes the whole way round: menu, first empty line, try, accept, stored rule, reopened editor.
TEST_F(FilterEditorTest, SelectMenuRowOpensTheEditorAndSelects) {
  fill_fixture();
  WindowRef w = open_here();
  ASSERT_TRUE(w);
  TabRef tab = display_active_tab(*w, 0);
  ASSERT_TRUE(wait_for([&] { return tab->entries.size() == 10; })) << tab->entries.size();

  // The Select menu's second row, always enabled.
  show_select_menu(*w, 0, 300, 200);
  ASSERT_EQ(row_of(*w, "With a filter…"), 1);
  choose(*w, "With a filter…");
  ASSERT_TRUE(fs(*w)->open());
  EXPECT_EQ(fs(*w)->title().toStdString(), "Select with a filter");
  EXPECT_EQ(fs(*w)->ok_text().toStdString(), "Select");
  // With no rule stored yet the editor opens on one "Name matches" line. Its empty value is an
  // error, so the rule as a whole isn't valid until something is typed.
  ASSERT_EQ(lines(*w).size(), 1u);
  EXPECT_EQ(lines(*w)[0].field_label.toStdString(), "Name");
  EXPECT_EQ(lines(*w)[0].op_label.toStdString(), "matches");
  EXPECT_EQ(lines(*w)[0].error.toStdString(), "Type a value");
  EXPECT_FALSE(fs(*w)->clauses_valid());
  EXPECT_EQ(fs(*w)->saved_filter_label().toStdString(), "Saved filters");

  emit fs(*w)->clause_value_edited(0, "*.txt");
  EXPECT_TRUE(fs(*w)->clauses_valid());
  EXPECT_EQ(try_rule(*w), "Selected 3 of 10 items here");
  EXPECT_TRUE(fs(*w)->open());
  EXPECT_EQ(selected(*w), (Names{"a.txt", "b.txt", "c.TXT"}));

  // Accepting selects again, tells it in a notice and keeps the rule for the next time.
  select(*w, {});
  // The selection was emptied just before, so the three names found below can only come from
  // accepting, not from the earlier try.
  emit fs(*w)->close(true);
  EXPECT_FALSE(fs(*w)->open());
  EXPECT_EQ(notice(*w), "Selected 3 of 10 items here");
  EXPECT_EQ(selected(*w), (Names{"a.txt", "b.txt", "c.TXT"}));
  // Two levels to check: the outer one says the setting could be read, the inner one that a rule
  // was there.
  auto stored = store::store_get_setting_rule(store_, "filter.select");
  ASSERT_TRUE(stored && *stored);
  EXPECT_EQ(**stored, (core::Rule{false, {line(ClauseField::Name, ClauseOp::Matches, "*.txt")}}));
  // The stored rule, and not the empty first line, fills the editor this time.
  run_command(*w, cmd::kSelectFilter);
  ASSERT_EQ(lines(*w).size(), 1u);
  EXPECT_EQ(lines(*w)[0].value.toStdString(), "*.txt");

  // Nothing passing says so; Cancel leaves the selection alone.
  emit fs(*w)->clause_value_edited(0, "*.nothing");
  // The message for no match is a sentence of its own, not "Selected 0 of 10 items here".
  EXPECT_EQ(try_rule(*w), "Nothing here passes the filter");
  emit fs(*w)->close(false);
  EXPECT_FALSE(fs(*w)->open());
}

// Each case is typed into the editor and tried on the ten items of the fixture; the expected names
// are in the byte order that selected() returns.
TEST_F(FilterEditorTest, RulesAgainstAFolder) {
  fill_fixture();
  WindowRef w = open_here();
  ASSERT_TRUE(w);
  TabRef tab = display_active_tab(*w, 0);
  ASSERT_TRUE(wait_for([&] { return tab->entries.size() == 10; }));
  struct Case {
    const char* what;
    core::Rule rule;
    Names selected;
  };
  // Some cases need a second line to narrow them. "not *.txt" alone would also pass the folder, so
  // "is a file" is added; all items but old.log are dated after 2026-11-01, so "is a folder"
  // leaves one. For "every line", old.log holds "fox" but isn't a txt, leaving a.txt; for "any
  // line", big.bin passes by its size and photo.jpg by its extension.
  const Case cases[] = {
      {"name, case ignored", {false, {line(ClauseField::Name, ClauseOp::Matches, "*.txt")}}, {"a.txt", "b.txt", "c.TXT"}},
      {"not", {false, {line(ClauseField::Name, ClauseOp::Matches, "*.txt", true), line(ClauseField::Kind, ClauseOp::Files)}},
       {".hidden", "big.bin", "locked.dat", "old.log", "photo.jpg", "small.bin"}},
      {"size", {false, {line(ClauseField::Size, ClauseOp::Bigger, "200 KB")}}, {"big.bin"}},
      {"date", {false, {line(ClauseField::Modified, ClauseOp::OlderThanDays, "30")}}, {"old.log"}},
      {"date after", {false, {line(ClauseField::Modified, ClauseOp::After, "2026-11-01"), line(ClauseField::Kind, ClauseOp::Folders)}},
       {"folder"}},
      {"hidden", {false, {line(ClauseField::Attributes, ClauseOp::Has, "H")}}, {".hidden"}},
      {"read-only", {false, {line(ClauseField::Attributes, ClauseOp::Has, "R")}}, {"locked.dat"}},
      {"text inside", {false, {line(ClauseField::Text, ClauseOp::Contains, "fox")}}, {"a.txt", "old.log"}},
      {"every line", {false, {line(ClauseField::Text, ClauseOp::Contains, "fox"), line(ClauseField::Extension, ClauseOp::Is, "txt")}},
       {"a.txt"}},
      {"any line", {true, {line(ClauseField::Size, ClauseOp::Bigger, "200 KB"), line(ClauseField::Extension, ClauseOp::Is, "jpg")}},
       {"big.bin", "photo.jpg"}},
      {"no value on a property", {false, {line(ClauseField::property(0), ClauseOp::Filled)}}, {}},
  };
  for (const Case& c : cases) {
    run_command(*w, cmd::kSelectFilter);
    type_rule(*w, c.rule);
    // Checked before trying, so a value the editor can't read shows up as that and not as a wrong
    // selection.
    ASSERT_TRUE(fs(*w)->clauses_valid()) << c.what;
    // Clears what the case before selected; otherwise a try that did nothing could pass on old
    // names.
    select(*w, {});
    try_rule(*w);
    EXPECT_EQ(selected(*w), c.selected) << c.what;
    emit fs(*w)->close(false);
  }
}

TEST_F(FilterEditorTest, EditingLinesAndTheirRows) {
  WindowRef w = open(dir_.win());
  ASSERT_TRUE(w);
  open_filter_editor(*w, FilterPurpose::Select);
  // Reads the first line anew on each call, so every check sees the state after the latest edit.
  // at() throws when there is no line left.
  auto row = [&] { return lines(*w).at(0); };

  // Changing the field brings that field's own first operator with it, and Size has no text
  // options to offer.
  set_filter_clause_field(*w, 0, ClauseField::Size);
  EXPECT_EQ(row().field_label.toStdString(), "Size");
  EXPECT_EQ(row().op_label.toStdString(), "is bigger than");
  EXPECT_FALSE(row().has_options);
  set_filter_clause_field(*w, 0, ClauseField::Kind);
  // "is a file" is complete without a value, so the rule becomes valid although nothing was typed.
  set_filter_clause_op(*w, 0, ClauseOp::Files);
  EXPECT_EQ(row().op_label.toStdString(), "is a file");
  EXPECT_FALSE(row().needs_value);
  EXPECT_TRUE(fs(*w)->clauses_valid());
  // The operator can't stay "is a file" on a name, so it falls back to "matches".
  set_filter_clause_field(*w, 0, ClauseField::Name);
  EXPECT_EQ(row().op_label.toStdString(), "matches");
  set_filter_clause_op(*w, 0, ClauseOp::Regex);
  // An open bracket without its partner is no regular expression; the line carries the error and
  // the whole rule turns invalid until the value is mended.
  emit fs(*w)->clause_value_edited(0, "(unclosed");
  EXPECT_FALSE(row().error.isEmpty());
  EXPECT_FALSE(fs(*w)->clauses_valid());
  emit fs(*w)->clause_value_edited(0, "clo.ed");
  EXPECT_TRUE(row().error.isEmpty());

  // The options text, in its fixed order.
  EXPECT_EQ(row().options_label.toStdString(), "Options");
  // Flipped in the order 2, 0, 1, yet the text lists them as 0, 1, 2, so it follows the options
  // and not the order of the clicks.
  for (int option : {2, 0, 1}) flip_filter_clause_option(*w, 0, option);
  EXPECT_EQ(row().options_label.toStdString(), "Aa, é=e, whole words");
  show_clause_options_menu(*w, 0, 10, 10);
  // The third row offers "Partial match" while whole words are on; choosing it takes "whole words"
  // out of the text and leaves the other two options alone.
  EXPECT_EQ(shown_labels(*w), (Names{"Case sensitive", "Ignore accents", "Partial match"}));
  choose(*w, "Partial match");
  EXPECT_EQ(row().options_label.toStdString(), "Aa, é=e");

  // Indices past the lines change nothing.
  for (int bad : {-1, 1, 7}) {
    // With one line the only good index is 0, so these try below the range, just past its end and
    // well past it. An index kept by a menu or a callback may outlive its line, so each of these
    // calls has to stand it.
    remove_filter_clause(*w, bad);
    set_filter_clause_value(*w, bad, "x");
    set_filter_clause_not(*w, bad, true);
  }
  ASSERT_EQ(lines(*w).size(), 1u);
  EXPECT_FALSE(row().negated);

  // The match menu and the empty rule.
  show_match_menu(*w, 10, 10);
  EXPECT_EQ(shown_labels(*w), (Names{"every line", "any line"}));
  choose(*w, "any line");
  EXPECT_EQ(fs(*w)->match_label().toStdString(), "any line");
  // Without its last line the editor holds an empty rule, which counts as valid, unlike a line
  // with an empty value.
  emit fs(*w)->clause_removed(0);
  EXPECT_TRUE(lines(*w).empty());
  EXPECT_TRUE(fs(*w)->clauses_valid());
}

TEST_F(FilterEditorTest, TheFieldMenu) {
  WindowRef w = open(dir_.win());
  ASSERT_TRUE(w);
  open_filter_editor(*w, FilterPurpose::Select);
  // The fields used most come first, then a separator, then the groups of properties, each opening
  // a menu of its own.
  const Names fields = {"Name", "Extension", "Folder path", "Size", "Date modified", "Date created", "Type",
                        "Attributes", "Text inside", "-", "General", "Name and path", "Size and dates", "Documents",
                        "Pictures", "Camera", "Music and video", "Drives", "Checksums",
                        "Security and storage"};
  show_clause_field_menu(*w, 0, 10, 10);
  EXPECT_EQ(shown_labels(*w), fields);

  // "Date taken" sits under Camera; choosing it checks Camera next time.
  choose(*w, "Camera");
  ASSERT_GE(row_of(*w, "Date taken"), 0);
  const Names camera = shown_labels(*w);
  Names sorted = camera;
  // Sorted here again with case ignored, so the test holds the menu to that order without listing
  // each camera property.
  std::sort(sorted.begin(), sorted.end(), [](const std::string& a, const std::string& b) {
    return core::to_lower_full(a) < core::to_lower_full(b);
  });
  EXPECT_EQ(camera, sorted);
  choose(*w, "Date taken");
  EXPECT_EQ(lines(*w).at(0).field_label.toStdString(), "Date taken");
  show_clause_field_menu(*w, 0, 10, 10);
  auto* rows = dynamic_cast<ui::RecordListModel<ui::MenuRow>*>(w->face->popup_rows());
  ASSERT_TRUE(rows);
  // The check mark stands on the group that holds the line's field, so a user can find it again
  // from the first menu; "Name" loses its mark.
  EXPECT_TRUE(rows->rows()[size_t(row_of(*w, "Camera"))].checked);
  EXPECT_FALSE(rows->rows()[size_t(row_of(*w, "Name"))].checked);

  // "Custom" only while custom fields exist; a deleted one is not offered.
  core::set_custom_fields({core::CustomFieldSlot{"id1", "Client", core::MetaKind::Text}, std::nullopt,
                           core::CustomFieldSlot{"id3", "Stage", core::MetaKind::Text}});
  // The middle slot is empty and keeps its place, so "Stage" remains the third custom field. The
  // menu has to skip the gap and still give the line the field of slot three, which the label at
  // the end proves.
  show_clause_field_menu(*w, 0, 10, 10);
  ASSERT_EQ(shown_labels(*w).back(), "Custom");
  choose(*w, "Custom");
  EXPECT_EQ(shown_labels(*w), (Names{"Client", "Stage"}));
  choose(*w, "Stage");
  EXPECT_EQ(lines(*w).at(0).field_label.toStdString(), "Stage");
}

TEST_F(FilterEditorTest, SavedFilters) {
  WindowRef w = open(dir_.win());
  ASSERT_TRUE(w);
  open_filter_editor(*w, FilterPurpose::Select);
  show_saved_filters_menu(*w, 10, 10);
  // An empty store gives a menu with one row that says so, not an empty menu.
  EXPECT_EQ(shown_labels(*w), Names{"No saved filters yet"});

  // A blank name saves nothing.
  emit fs(*w)->clause_value_edited(0, "*.jpg");
  // Only spaces: nothing is left after trimming, so neither the store nor the message changes.
  fs(*w)->set_save_name("   ");
  emit fs(*w)->save();
  EXPECT_TRUE(saved().empty());
  EXPECT_EQ(message(*w), "");

  fs(*w)->set_save_name(" Big ");
  emit fs(*w)->save();
  ASSERT_EQ(saved().size(), 1u);
  // Kept to show below that saving under the same name changes this row and doesn't make a new
  // one.
  const std::string id = saved()[0].id;
  EXPECT_EQ(saved()[0].name, "Big");
  EXPECT_EQ(message(*w), "Saved as Big.");
  EXPECT_EQ(fs(*w)->saved_filter_label().toStdString(), "Big");
  EXPECT_TRUE(fs(*w)->saved_filter_chosen());

  // The same name in other letters replaces that filter.
  emit fs(*w)->clause_value_edited(0, "*.png");
  // Any edit after saving lets go of the chosen filter and clears the message, since the lines no
  // longer are what was saved.
  EXPECT_EQ(fs(*w)->saved_filter_label().toStdString(), "Saved filters");
  EXPECT_FALSE(fs(*w)->saved_filter_chosen());
  EXPECT_EQ(message(*w), "");
  // "BIG" and "Big" count as one name. The row keeps its id, takes the new lines and also the new
  // spelling, as the menu shows later.
  fs(*w)->set_save_name("BIG");
  emit fs(*w)->save();
  ASSERT_EQ(saved().size(), 1u);
  EXPECT_EQ(saved()[0].id, id);
  // Read from the store and not from the editor, to see that the new value was really written.
  EXPECT_EQ(records::deserialize_rule(saved()[0].clauses)->clauses.at(0).value, "*.png");

  // Loading puts its lines in; a row that is JSON but no rule leaves the lines.
  emit fs(*w)->clause_value_edited(0, "changed");
  show_saved_filters_menu(*w, 10, 10);
  choose(*w, "BIG");
  EXPECT_EQ(lines(*w).at(0).value.toStdString(), "*.png");
  EXPECT_EQ(message(*w), "Loaded BIG.");
  EXPECT_TRUE(fs(*w)->saved_filter_chosen());
  {
    // The block ends the lock before the editor goes to the store again for its menu.
    auto lock = store::lock_store(store_);
    // Well-formed JSON, but "any" is a text where a rule needs true or false, so it passes the
    // parser and fails as a rule.
    ASSERT_TRUE(lock->exec("INSERT INTO filters (id, name, clauses, created_at, updated_at) VALUES ('x1', 'Aaa', '{\"any\": \"yes\"}', 0, 0)"));
  }
  open_filter_editor(*w, FilterPurpose::Select);
  emit fs(*w)->clause_value_edited(0, "mine");
  show_saved_filters_menu(*w, 10, 10);
  EXPECT_EQ(shown_labels(*w), (Names{"Aaa", "BIG"}));
  choose(*w, "Aaa");
  EXPECT_EQ(message(*w), "Aaa can't be read.");
  // The failed load neither empties the lines nor marks the filter as chosen, so the user's
  // unsaved value is still there.
  EXPECT_EQ(lines(*w).at(0).value.toStdString(), "mine");
  EXPECT_FALSE(fs(*w)->saved_filter_chosen());

  // A delete the store refuses reports it, and the filter stays.
  show_saved_filters_menu(*w, 10, 10);
  choose(*w, "BIG");
  {
    auto lock = store::lock_store(store_);
    // The trigger makes SQLite refuse the delete with the text "kept", which must turn up inside
    // the message the user sees.
    ASSERT_TRUE(lock->exec("CREATE TRIGGER keep BEFORE DELETE ON filters BEGIN SELECT RAISE(ABORT, 'kept'); END"));
  }
  emit fs(*w)->delete_saved();
  EXPECT_TRUE(message(*w).starts_with("Couldn't delete it: ")) << message(*w);
  EXPECT_NE(message(*w).find("kept"), std::string::npos) << message(*w);
  // After the refusal the editor still treats BIG as chosen, so the delete can be tried again, as
  // happens below once the trigger is gone.
  EXPECT_TRUE(fs(*w)->saved_filter_chosen());
  EXPECT_EQ(saved().size(), 2u);
  {
    auto lock = store::lock_store(store_);
    ASSERT_TRUE(lock->exec("DROP TRIGGER keep"));
  }
  // A delete that works also lets go of the choice and empties the name field; "Aaa" is the one
  // filter left.
  emit fs(*w)->delete_saved();
  EXPECT_EQ(message(*w), "Deleted it.");
  EXPECT_FALSE(fs(*w)->saved_filter_chosen());
  EXPECT_EQ(fs(*w)->save_name().toStdString(), "");
  EXPECT_EQ(saved().size(), 1u);
}

TEST_F(FilterEditorTest, TextMatchingRunsOnAWorkerAndCancelLeavesTheSelection) {
  // The word stands after 64 KB of other text in each of 300 files, so a worker has to read close
  // to 20 MB. That keeps it busy long enough for the checks and the cancel below to come in the
  // middle.
  for (int i = 0; i < 300; ++i) dir_.write("t" + std::to_string(i) + ".txt", std::string(64 * 1024, 'a') + "needle");
  WindowRef w = open(dir_.win());
  ASSERT_TRUE(w);
  TabRef tab = display_active_tab(*w, 0);
  ASSERT_TRUE(wait_for([&] { return tab->entries.size() == 300; }));
  // One name selected beforehand, so a cancelled run that still wrote its result would be seen.
  select(*w, {"t1.txt"});
  run_command(*w, cmd::kSelectFilter);
  type_rule(*w, core::Rule{false, {line(ClauseField::Text, ClauseOp::Contains, "needle")}});
  emit fs(*w)->select_matches();
  // Checked before any events run, while the worker's result can't have been delivered yet.
  ASSERT_TRUE(filter_matching_busy(*w));
  EXPECT_EQ(message(*w), "Selecting…");
  emit fs(*w)->close(false);
  // The editor stops counting as busy as soon as it closes, even if the worker needs a moment
  // longer; hence the wait on the next line.
  EXPECT_FALSE(filter_matching_busy(*w));
  ASSERT_TRUE(wait_for_workers(std::chrono::seconds(20)));
  // Delivers whatever the worker posted before it ended. A late result would reach the selection
  // here, and it must be ignored.
  QCoreApplication::processEvents();
  EXPECT_EQ(selected(*w), Names{"t1.txt"});

  // Let through, it selects them all.
  run_command(*w, cmd::kSelectFilter);
  type_rule(*w, core::Rule{false, {line(ClauseField::Text, ClauseOp::Contains, "needle")}});
  EXPECT_EQ(try_rule(*w), "Selected 300 of 300 items here");
}

TEST(MatchRuleEntries, ManyFilesKeepTheirPlacesInTheListing) {
  // Enough files for several threads; which pass follows their place, and
  // files of every reading (UTF-16, bad UTF-8, empty, larger than a block
  // of the reader, a folder named like a passing file) answer as alone.
  test::TempDir dir("/tmp");
  std::vector<RuleEntry> entries;
  std::vector<bool> expected;
  // The length is given because the text holds zero bytes, at which a plain C string would end: 2
  // bytes of byte order mark and 6 letters of 2 bytes make 14.
  const std::string utf16_word("\xFF\xFEw\0o\0m\0b\0a\0t\0", 14);
  for (int i = 0; i < 600; ++i) {
    const std::string name = "f" + std::to_string(i);
    std::string text = std::string(size_t(i % 5) * 700, 'x');
    // Every third file passes at first; the special cases below then replace both text and answer.
    // File 7 would fail by its number (7 % 3 is 1) but passes as UTF-16, and file 9 would pass but
    // is emptied and fails.
    bool passes = i % 3 == 0;
    // Capitals against the rule's small letters: text is compared with case ignored.
    if (passes) text += "the WOMBAT here";
    if (i % 50 == 7) text = utf16_word, passes = true;
    // C3 starts a two-byte UTF-8 character, but "(" can't continue it. The word after the broken
    // spot must still be found.
    if (i % 50 == 8) text = "\xC3(wombat", passes = true;
    if (i % 50 == 9) text.clear(), passes = false;
    // The word comes after 200 KB of filler, so a reader that looked only at the start of the file
    // would miss it.
    if (i % 100 == 11) text = std::string(200 * 1024, 'y') + "wombat", passes = true;
    RuleEntry e;
    e.name = name;
    e.folder = dir.win();
    e.on_disk = true;
    // Entry 12 would pass as a file, since 12 divides by 3. A folder has no text, so it must fail
    // and not upset the places of its neighbours.
    if (i % 100 == 12) {
      dir.mkdir(name);
      e.is_folder = true;
      passes = false;
    } else {
      dir.write(name, text);
      e.size = text.size();
    }
    e.path = dir.win_path(name);
    entries.push_back(std::move(e));
    expected.push_back(passes);
  }
  // The clock given is 0, which doesn't matter to a rule without a date line.
  auto rule = core::compile_rule({false, {line(ClauseField::Text, ClauseOp::Contains, "wombat")}}, 0, sys::utc_from_local);
  ASSERT_TRUE(rule);
  // Threads share out the work differently from run to run, so the same question is asked three
  // times.
  for (int round = 0; round < 3; ++round) {
    auto mask = match_rule_entries(*rule, entries, true, nullptr);
    ASSERT_TRUE(mask);
    EXPECT_EQ(*mask, expected);
  }
  // Without reads nothing has text; a raised stop gives no answer at all.
  auto unread = match_rule_entries(*rule, entries, false, nullptr);
  // Still a full mask, one false per entry, and not a missing answer.
  ASSERT_TRUE(unread);
  EXPECT_EQ(*unread, std::vector<bool>(entries.size(), false));
  // Raised before the call, so the result must be empty; a mask cut short would look like a real
  // answer.
  std::atomic<bool> stop{true};
  EXPECT_FALSE(match_rule_entries(*rule, entries, true, &stop));
}

TEST(MatchRuleEntries, OwnDetailsAndCustomFieldsHaveValues) {
  // Property lines over the program's own details (as the property columns
  // show them, numbers compared as numbers) and over a custom field kept in
  // the item's own values.
  test::TempDir dir("/tmp");
  // Finds a property's index by its key, so the cases don't break when the list is reordered. An
  // unknown key is recorded as a failure and Name is returned, because an ASSERT can't be used in
  // a function that returns a value.
  auto own = [](std::string_view key) {
    for (size_t i = 0; i < core::PROPERTIES.size(); ++i)
      if (core::PROPERTIES[i].key == key) return ClauseField::property(uint8_t(i));
    ADD_FAILURE() << key;
    return ClauseField::Name;
  };
  core::set_custom_fields({core::CustomFieldSlot{"c1", "Client", core::MetaKind::Text},
                           core::CustomFieldSlot{"c2", "Copies", core::MetaKind::Number}});
  const ClauseField client = ClauseField::property(core::kFirstCustomIndex);
  const ClauseField copies = ClauseField::property(core::kFirstCustomIndex + 1);
  std::vector<RuleEntry> entries;
  // The three names are 16, 4 and 8 characters long and the sizes 1025, 10 and 0 bytes, which puts
  // each entry on a known side of the limits below.
  for (const auto& [name, size] : std::vector<std::pair<std::string, size_t>>{
           {"Report.final.txt", 1025}, {"ab.c", 10}, {"notes.md", 0}}) {
    RuleEntry e;
    e.name = name;
    e.folder = dir.win();
    dir.write(name, std::string(size, 'r'));
    e.path = dir.win_path(name);
    e.size = size;
    e.on_disk = true;
    entries.push_back(std::move(e));
  }
  // ab.c gets both custom values, notes.md only a number and Report.final.txt none, so the cases
  // see a filled, a partly filled and an empty item.
  ASSERT_TRUE(jobs::write_own_text(entries[1].path, jobs::own_values_text({{"custom:c1", core::MetaText{"Acme Ltd"}},
                                                                           {"custom:c2", core::MetaNumber{12}}})));
  ASSERT_TRUE(jobs::write_own_text(entries[2].path, jobs::own_values_text({{"custom:c2", core::MetaNumber{3}}})));
  // Numbers must not be compared as text: "16" would sort before "7" and "12" before "5".
  // "report.final" shows that the stem loses only its last extension and that case is ignored. An
  // item without the custom number passes neither "more than 5" nor "less than 5", as the first
  // entry shows in the last two cases.
  struct Case {
    const char* what;
    core::Clause clause;
    std::vector<bool> passes;
  } cases[] = {
      {"name length, a number", line(own("orvek:name-length"), ClauseOp::More, "7"), {true, false, true}},
      {"size in bytes", line(own("orvek:bytes"), ClauseOp::Less, "1000"), {false, true, true}},
      {"size in bytes above a thousand", line(own("orvek:bytes"), ClauseOp::More, "1000"), {true, false, false}},
      {"name without extension", line(own("orvek:stem"), ClauseOp::Is, "report.final"), {true, false, false}},
      {"custom text", line(client, ClauseOp::Contains, "acme"), {false, true, false}},
      {"custom text filled", line(client, ClauseOp::Filled), {false, true, false}},
      {"custom text blank", line(client, ClauseOp::Blank), {true, false, true}},
      {"custom number", line(copies, ClauseOp::More, "5"), {false, true, false}},
      {"custom number below", line(copies, ClauseOp::Less, "5"), {false, false, true}},
  };
  for (const Case& c : cases) {
    auto rule = core::compile_rule({false, {c.clause}}, 0, sys::utc_from_local);
    ASSERT_TRUE(rule) << c.what;
    auto mask = match_rule_entries(*rule, entries, true, nullptr);
    ASSERT_TRUE(mask) << c.what;
    EXPECT_EQ(*mask, c.passes) << c.what;
  }
  // This test has no fixture to clear the custom fields afterwards, so it does so itself.
  core::set_custom_fields({});
}

TEST_F(FilterEditorTest, FindAndSynchronizeTakeTheRule) {
  WindowRef w = open(dir_.win());
  ASSERT_TRUE(w);
  ui::ToolsState* tools = w->globals->tools_state();
  auto controller = tools_controller(w->window_key);
  ASSERT_TRUE(controller);
  const core::Rule rule{false, {line(ClauseField::Size, ClauseOp::Bigger, "1 KB")}};

  // The tool opens the same editor for another purpose; title and button text change, and
  // accepting hands the rule to the tool and selects nothing.
  emit tools->find_filter();
  ASSERT_TRUE(fs(*w)->open());
  EXPECT_EQ(fs(*w)->title().toStdString(), "Find with a filter");
  EXPECT_EQ(fs(*w)->ok_text().toStdString(), "Use it");
  type_rule(*w, rule);
  emit fs(*w)->add_clause(0);  // a blank line goes at accept
  emit fs(*w)->close(true);
  // Equal to the rule without the blank line, so that line was dropped and not kept as an invalid
  // one.
  EXPECT_EQ(controller->find().rule, rule);
  EXPECT_EQ(tools->find_text_b().toStdString(), core::describe_rule(rule));
  EXPECT_TRUE(tools->find_advanced());
  // Opening again starts from the tool's rule.
  emit tools->find_filter();
  ASSERT_EQ(lines(*w).size(), 1u);
  EXPECT_EQ(lines(*w)[0].value.toStdString(), "1 KB");
  emit fs(*w)->close(false);

  // Synchronize has a rule of its own in the controller, apart from Find's, and shows it with
  // "Filter: " in front.
  emit tools->sync_filter();
  EXPECT_EQ(fs(*w)->title().toStdString(), "Filter for Synchronize");
  type_rule(*w, rule);
  emit fs(*w)->close(true);
  EXPECT_EQ(controller->sync().rule, rule);
  EXPECT_EQ(tools->sync_filter_text().toStdString(), "Filter: " + core::describe_rule(rule));
}

TEST_F(FilterEditorTest, PropertyLinesReadThePicturesDateTaken) {
  for (const char* name : {"taken.jpg", "plain.jpg"}) {
    QImage img(30, 20, QImage::Format_RGB32);
    // A new QImage holds undefined pixels, so it is filled before saving.
    img.fill(qRgb(1, 2, 3));
    ASSERT_TRUE(img.save(QString::fromStdString(dir_.host_path(name)), "JPEG"));
  }
  // Only one of the two pictures gets the date. The rule asks whether there is a value at all, so
  // the day itself plays no part.
  ASSERT_TRUE(shell::write_shell_properties(dir_.win_path("taken.jpg"),
                                            {{"System.Photo.DateTaken", core::MetaDate{kNow - 3 * kDay}}}));
  const core::Rule rule{false, {line(ClauseField::property(0), ClauseOp::Filled)}};
  // The rule names its property by index; this makes sure index 0 still is the date taken.
  ASSERT_EQ(lines_of_property_label(), "Date taken");

  // Selecting: the line is read on the worker.
  WindowRef w = open(dir_.win());
  ASSERT_TRUE(w);
  TabRef tab = display_active_tab(*w, 0);
  ASSERT_TRUE(wait_for([&] { return tab->entries.size() == 2; }));
  run_command(*w, cmd::kSelectFilter);
  type_rule(*w, rule);
  EXPECT_EQ(try_rule(*w), "Selected 1 of 2 items here");
  EXPECT_EQ(selected(*w), Names{"taken.jpg"});
  emit fs(*w)->close(false);

  // Find's worker reads the same property.
  tools::FindRequest r;
  r.folders = {dir_.win()};
  r.rule = *tools::compile_rule_now(rule);
  std::set<std::string> found;
  // Called directly, and its batches are gathered in a set, so neither their number nor the order
  // of the paths matters. Find reports full paths where the selection gives names.
  tools::find_worker(std::move(r), [&](tools::FindBatch b) { found.insert(b.found.begin(), b.found.end()); });
  EXPECT_EQ(found, std::set<std::string>{dir_.win_path("taken.jpg")});
}

TEST_F(FilterEditorTest, TheExample) {
  WindowRef w = open(dir_.win());
  ASSERT_TRUE(w);
  // Opens the editor by itself, with lines and a suggested name filled in.
  load_example_filter(*w);
  ASSERT_TRUE(fs(*w)->open());
  EXPECT_EQ(fs(*w)->save_name().toStdString(), "Big recent photos");
  const auto rows = lines(*w);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].field_label.toStdString() + " " + rows[0].op_label.toStdString() + " " + rows[0].value.toStdString(),
            "Extension is jpg; png");
  EXPECT_EQ(rows[1].value.toStdString(), "200 KB");
  // The expected date is worked out in local time, because the editor writes local dates: 30 days
  // before the clock is 2026-11-01 in UTC but already 2026-11-02 at UTC+13.
  const core::LocalDateTime d = sys::local_from_utc(kNow - 30 * kDay);
  char date[16];
  std::snprintf(date, sizeof date, "%04u-%02u-%02u", unsigned(d.year), unsigned(d.month), unsigned(d.day));
  EXPECT_EQ(rows[2].op_label.toStdString(), "is on or after");
  EXPECT_EQ(rows[2].value.toStdString(), date);
  EXPECT_TRUE(fs(*w)->clauses_valid());
}

// In every language the example's lines hold values its own rules read (a
// translated "200 Ko" or the pseudo-language's form would be no size).
TEST_F(FilterEditorTest, TheExampleParsesInEveryLanguage) {
  WindowRef w = open(dir_.win());
  ASSERT_TRUE(w);
  for (const char* tag : {"fr", "de", "ja", "qps"}) {
    SCOPED_TRACE(tag);
    // Set before the example is loaded, since its lines are built at that moment in the language
    // then in force.
    i18n::set_language(tag);
    load_example_filter(*w);
    ASSERT_TRUE(fs(*w)->open());
    EXPECT_TRUE(fs(*w)->clauses_valid());
    for (const auto& row : lines(*w)) EXPECT_TRUE(row.error.isEmpty()) << row.error.toStdString();
    emit fs(*w)->close(false);
  }
  // Other tests compare English texts, so the language goes back to English.
  i18n::set_language("en");
}

}  // namespace
}  // namespace orv::app
