// The folder-format dialog and the View menu in a real window on the
// offscreen platform, over real folders and a store of its own: edits shown
// at once, what Cancel, OK and each save leave in the tab and in the store,
// the pattern answers, the View menu's rows by format, and the command
// "hidden" with and without the dialog.
#include <QCoreApplication>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>

#include "app/base/command_ids.h"
#include "app/base/prefs.h"
#include "app/display/display_format.h"
#include "app/display/window_keys.h"
#include "app/formats/columns_menu.h"
#include "app/formats/format_dialog.h"
#include "app/formats/keyed_rows.h"
#include "app/tab/column_lists.h"
#include "app/tab/rows.h"
#include "app/base/qt_text.h"
#include "app/formats/view_menu.h"
#include "app/unit/window_fixture.h"
#include "app/window/commands.h"
#include "app/window/display_rows.h"
#include "app/window/prompt.h"
#include "app/window/window.h"
#include "core/properties.h"
#include "core/unicode.h"
#include "records/folder_format.h"
#include "store/formats.h"
#include "store/store.h"
#include "support/temp_dir.h"
#include "ui/display_models.h"
#include "ui/objects_gen.h"
#include "ui/record_model.h"
#include "ui/shared_globals.h"
#include "ui/records_gen.h"
#include "ui/surfaces_gen.h"

namespace orv::app {
namespace {

// The fixture gives a test its own in-memory store, installed as the one the app uses, and a
// temporary folder whose names the tests expect in full. Its helpers read from two sides: names,
// menu and notice tell what the window shows, while rows_of and format_of tell what the store
// keeps. Most checks compare the two around one call of the dialog.
class FormatDialogTest : public WindowTest {
 protected:
  void SetUp() override {
    store_ = *store::open_store_in_memory();
    use_store(store_);
    // Without this the rules would still be those read from another store; the fresh one holds no
    // saved formats, so a folder opens with the built-in format.
    reload_format_rules(store_);
    // Each file holds the same single byte, so a sort by size cannot tell them apart. The name
    // ".dot" is left out of a listing until hidden entries are shown, which is why the usual
    // expected list has four names and not five.
    for (const char* f : {"a.txt", "b.jpg", "c.txt", ".dot"}) dir_.write(f, "x");
    dir_.mkdir("sub");
    // Gives the subfolder something to measure: the View menu test waits for its Size cell to
    // become non-empty.
    dir_.write("sub/inner.txt", "x");
  }
  void TearDown() override {
    // Puts back the pref that some tests turn on. While it is on, a change of format is written to
    // an "automatic" row, which would upset a test that counts those rows.
    set_pref(kFormatsRemember, false);
    WindowTest::TearDown();
    // The rules are the process's: the next test starts without this one's.
    install_format_rules({});
  }
  // Uses EXPECT and not ASSERT because gtest's fatal form can't stand in a function that returns a
  // value. After a failure the caller gets the empty reference back.
  WindowRef open_here() {
    WindowRef w = open(dir_.win());
    EXPECT_TRUE(w);
    return w;
  }
  // Reads the row model behind the display's list, not the tab's entries, so the result has the
  // order and the filtering the user sees.
  static std::vector<std::string> names(WindowState& w, size_t display = 0) {
    std::vector<std::string> out;
    ui::ListRowModel* rows = w.displays_model->at(int(display))->rows_model();
    for (int i = 0; i < rows->rowCount(); ++i) out.push_back(rows->row(i).name.toStdString());
    return out;
  }
  // Listing, sorting and filtering may finish after the call that asked for them, so this compares
  // again and again instead of once. The whole list must be equal: names, order and number.
  bool shows(WindowState& w, const std::vector<std::string>& expected) {
    return wait_for([&] { return names(w) == expected; });
  }
  // Returns copies taken at the moment of the call, so a test has to call it again after each save
  // to see the new state. The scopes used here are "automatic", "path", "path_pattern",
  // "folder_type" and "user_default". A listing that fails is not handled: the result is
  // dereferenced at once.
  std::vector<store::FolderFormatRow> rows_of(const std::string& scope) {
    std::vector<store::FolderFormatRow> out;
    const auto listed = store::store_list_folder_formats(store_);
    for (const store::FolderFormatRow& r : *listed)
      if (r.scope == scope) out.push_back(r);
    return out;
  }
  // The sections are normalized after reading, so fields compare in the same form as a format the
  // app uses. The row must hold readable sections, since the result is dereferenced without a
  // check.
  static core::FolderFormat format_of(const store::FolderFormatRow& row) {
    return core::normalize_folder_format(*records::deserialize_folder_format(row.sections));
  }
  // Gives an empty list both when no popup is open and when the popup's model holds another kind
  // of row. A test that expects rows therefore fails on the comparison instead of crashing. The
  // rows are copied, so they outlive the popup.
  static std::vector<ui::MenuRow> menu(WindowState& w) {
    if (!w.face->popup_menu_open()) return {};
    auto* rows = dynamic_cast<ui::RecordListModel<ui::MenuRow>*>(w.face->popup_rows());
    return rows ? rows->rows() : std::vector<ui::MenuRow>{};
  }
  // Joins title and message as "title | message", so that one comparison covers both and a failure
  // prints both.
  static std::string notice(WindowState& w) {
    return w.face->notice_title().toStdString() + " | " + w.face->notice_message().toStdString();
  }
  // The display must exist and have an active tab, since the pointer is dereferenced. Tests call
  // this anew for each check and so read the display's current tab.
  static Tab& tab(WindowState& w, size_t display = 0) { return *display_active_tab(w, display); }

  store::Store store_;
  test::TempDir dir_;
};

// Runs the same edits through the four pairs of pref and closing button. The edits show at once in
// each case; what differs is what stays in the tab after the close and whether a row is written.
TEST_F(FormatDialogTest, CancelGivesBackTheOpeningFormatAndOkRemembersOnce) {
  struct Case {
    bool remember;
    bool keep;
    size_t automatic_rows;  // after the close
  };
  // A row needs both the pref and OK: OK alone keeps the format in the tab, and the pref alone
  // stores nothing when the dialog is cancelled. So just the last case expects 1.
  const Case cases[] = {{false, false, 0}, {true, false, 0}, {false, true, 0}, {true, true, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "remember " << c.remember << " keep " << c.keep);
    set_pref(kFormatsRemember, c.remember);
    WindowRef w = open_here();
    ASSERT_TRUE(shows(*w, {"sub", "a.txt", "b.jpg", "c.txt"}));
    // A full copy, since the tab's own format changes with each edit below and Cancel has to give
    // back the whole of it.
    const core::FolderFormat before = tab(*w).format;

    open_format_dialog(*w, 0);
    ASSERT_TRUE(w->face->view_menu_open());
    EXPECT_EQ(w->face->format_page(), 0);
    EXPECT_EQ(w->face->format_origin().toStdString(), "This folder uses the built-in format.");
    format_dialog_set_view_mode(*w, core::ViewMode::Tiles);
    format_dialog_set_descending(*w, true);
    format_dialog_set_folders(*w, 1);
    format_dialog_set_show_files(*w, "*.txt");
    // Traced from the opening list: *.txt drops b.jpg but not sub, which is a folder; descending
    // puts c.txt before a.txt; and the folders choice 1 puts sub after the files.
    EXPECT_TRUE(shows(*w, {"c.txt", "a.txt", "sub"}));
    EXPECT_EQ(w->face->format_view_name().toStdString(), "Tiles");
    EXPECT_EQ(w->face->format_folders(), 1);
    EXPECT_TRUE(w->face->format_changed());
    // Nothing is stored while the dialog is open.
    EXPECT_TRUE(rows_of("automatic").empty());

    close_format_dialog(*w, c.keep);
    EXPECT_FALSE(w->face->view_menu_open());
    EXPECT_EQ(rows_of("automatic").size(), c.automatic_rows);
    if (c.keep) {
      EXPECT_EQ(tab(*w).format.view, core::ViewMode::Tiles);
      EXPECT_EQ(tab(*w).format.show_files, "*.txt");
      // Keeping a format without remembering it leaves the source at BuiltIn, for no saved row
      // stands behind it. With the pref on, the "automatic" row just written makes it Remembered.
      EXPECT_EQ(tab(*w).format_source, c.remember ? FormatSource::Remembered : FormatSource::BuiltIn);
      if (c.automatic_rows) {
        EXPECT_EQ(format_of(rows_of("automatic")[0]).view, core::ViewMode::Tiles);
      }
    } else {
      // Cancel has to undo the mark as well as the format. If the mark stayed, the tab would count
      // as changed by hand although nothing in it differs from the opening.
      EXPECT_EQ(tab(*w).format, before);
      EXPECT_FALSE(tab(*w).format_set_in_tab);
      EXPECT_EQ(tab(*w).format_source, FormatSource::BuiltIn);
      EXPECT_TRUE(shows(*w, {"sub", "a.txt", "b.jpg", "c.txt"}));
    }
    close_all_windows();
    // The folder opens again as it was left.
    WindowRef again = open_here();
    // A new window has no tab state to draw on, so its view tells what was really stored: Tiles in
    // the fourth case, Details in the other three.
    EXPECT_EQ(tab(*again).format.view, c.keep && c.remember ? core::ViewMode::Tiles : core::ViewMode::Details);
    close_all_windows();
    // The cases share one store and one set of rules. Rows are deleted and the rules read again,
    // so that a case starts from the built-in format wherever it stands in the list.
    ASSERT_TRUE(store::store_forget_folder_format(store_, std::nullopt));
    for (const auto& r : rows_of("automatic")) ASSERT_TRUE(store::store_delete_folder_format(store_, "automatic", *r.pattern));
    reload_format_rules(store_);
  }
}

TEST_F(FormatDialogTest, CancelKeepsTheMarkAndSourceOfTheOpening) {
  WindowRef w = open_here();
  // A change made in the tab before the dialog opened stays after Cancel.
  set_display_view_mode(*w, 0, core::ViewMode::List);
  // The mark is set before the dialog opens, which makes this the reverse of the Cancel cases
  // above: here giving back the opening state means keeping the mark.
  ASSERT_TRUE(tab(*w).format_set_in_tab);
  open_format_dialog(*w, 0);
  format_dialog_set_sort_column(*w, core::Column::Size);
  // Opening again while open keeps the first opening's format.
  open_format_dialog(*w, 0);
  format_dialog_set_grouping(*w, core::GroupBy::Type);
  EXPECT_EQ(tab(*w).format.view, core::ViewMode::Details) << "a grouping chosen in List turns the view to Details";
  EXPECT_EQ(w->face->format_group_label().toStdString(), "Type");
  close_format_dialog(*w, false);
  EXPECT_EQ(tab(*w).format.view, core::ViewMode::List);
  // This is the check on the second opening. Had it taken a snapshot of its own, Cancel would give
  // back the sort by Size chosen between the two openings, not Name.
  EXPECT_EQ(tab(*w).format.sort.column, core::Column::Name);
  EXPECT_FALSE(tab(*w).format.group_by);
  EXPECT_TRUE(tab(*w).format_set_in_tab);
}

TEST_F(FormatDialogTest, ThumbnailSizesAreMadeWholeAndKeptInRange) {
  WindowRef w = open_here();
  open_format_dialog(*w, 0);
  EXPECT_EQ(w->face->format_thumb_size(), 128.0);
  // A sent size is rounded to a whole number and then held between 64 and 512: 143.6 gives 144,
  // 9000 gives 512 and -3 gives 64. NaN needs its own case, because it fails every comparison with
  // the limits and converting it to an integer is undefined in C++; it ends at 64.
  const std::pair<double, double> cases[] = {{143.6, 144}, {512, 512}, {9000, 512}, {-3, 64}, {std::nan(""), 64}, {100, 100}};
  for (const auto& [sent, shown] : cases) {
    format_dialog_set_thumb_size(*w, sent);
    EXPECT_EQ(w->face->format_thumb_size(), shown) << sent;
    // The dialog's number and the tab's integer are checked together, so the control can't show
    // one size while the list uses another.
    EXPECT_EQ(tab(*w).format.thumb_size, uint32_t(shown)) << sent;
  }
}

// One continuous story with two windows, w on the folder and inner on its subfolder. Each part
// needs the rows the part before it left: a saved folder format, then none, then a default. The
// parts can't be reordered without changing the expected sources.
TEST_F(FormatDialogTest, SavesForTheFolderTheDefaultAndReset) {
  WindowRef w = open_here();
  // The part after the last backslash, which is how the notices and origin lines name the folder:
  // "C:\x\photos" would give "photos".
  const std::string name = dir_.win().substr(dir_.win().find_last_of('\\') + 1);
  open_format_dialog(*w, 0);
  EXPECT_FALSE(w->face->format_subfolders());
  format_dialog_set_view_mode(*w, core::ViewMode::LargeIcons);
  // The second argument is the subfolders box, and it is stored with the row. It is what lets the
  // window on "sub" take its format from this row further down.
  save_dialog_format_for_folder(*w, true);
  EXPECT_FALSE(w->face->view_menu_open());
  ASSERT_EQ(rows_of("path").size(), 1u);
  EXPECT_TRUE(rows_of("path")[0].include_subfolders);
  EXPECT_EQ(format_of(rows_of("path")[0]).view, core::ViewMode::LargeIcons);
  // The box changes the wording too: the title names the subfolders because the save included
  // them.
  EXPECT_EQ(notice(*w), "Format saved for " + name + " and its subfolders | It is used whenever you open this folder.");
  EXPECT_EQ(tab(*w).format_source, FormatSource::OwnSaved);

  // Opened again, the box starts ticked; a subfolder names where its format comes from.
  open_format_dialog(*w, 0);
  EXPECT_TRUE(w->face->format_subfolders());
  EXPECT_EQ(w->face->format_origin().toStdString(), "This folder has its own saved format.");
  close_format_dialog(*w, true);
  // Opened after the save, so its format is resolved from the parent's row. Opened earlier, it
  // would have started with the built-in format.
  WindowRef inner = open(dir_.win_path("sub"));
  open_format_dialog(*inner, 0);
  EXPECT_EQ(inner->face->format_origin().toStdString(),
            "This folder uses the format saved for " + name + " and its subfolders.");
  EXPECT_EQ(tab(*inner).format.view, core::ViewMode::LargeIcons);
  close_format_dialog(*inner, true);

  // Reset forgets the folder's own row; nothing else applies: the built-in format.
  open_format_dialog(*w, 0);
  reset_folder_format(*w);
  EXPECT_FALSE(w->face->view_menu_open());
  EXPECT_TRUE(rows_of("path").empty());
  EXPECT_EQ(notice(*w), "Format reset | This folder now uses the built-in format.");
  EXPECT_EQ(tab(*w).format_source, FormatSource::BuiltIn);
  // The whole format is compared, not just the view, so a leftover of the saved format in another
  // field would show here.
  EXPECT_EQ(tab(*w).format, core::default_folder_format());

  // Save as default writes the default row; a tab on an inherited format keeps its source.
  open_format_dialog(*inner, 0);
  // The parent's row is gone by now, but the open tab still holds the LargeIcons it took from
  // there, and that is what becomes the default.
  save_dialog_format_as_default(*inner);
  EXPECT_EQ(rows_of("user_default").size(), 1u);
  EXPECT_EQ(format_of(rows_of("user_default")[0]).view, core::ViewMode::LargeIcons);
  EXPECT_EQ(notice(*inner), "Default format saved | Folders without a format of their own now open this way.");
  // Writing a default says nothing about where this tab's own format came from, so its source
  // stays Ancestor and does not turn into Default.
  EXPECT_EQ(tab(*inner).format_source, FormatSource::Ancestor);
  // Reset where the default applies keeps the default, in the source's own words.
  open_format_dialog(*w, 0);
  // The folder has no row of its own left, so this Reset has nothing to delete. It still resolves
  // the format again and lands on the new default instead of the built-in one.
  reset_folder_format(*w);
  EXPECT_EQ(rows_of("user_default").size(), 1u);
  EXPECT_EQ(notice(*w), "Format reset | This folder now uses Default format.");
  EXPECT_EQ(tab(*w).format_source, FormatSource::Default);
  EXPECT_EQ(tab(*w).format.view, core::ViewMode::LargeIcons);
  open_format_dialog(*w, 0);
  EXPECT_EQ(w->face->format_origin().toStdString(), "This folder uses your default format.");
}

TEST_F(FormatDialogTest, StoreRefusalsAreSaidAndStoreNothing) {
  // Written before the triggers below exist, so that there is a row whose deletion and update can
  // be refused and the tab opens as OwnSaved.
  ASSERT_TRUE(store_folder_format(store_, dir_.win(), false, core::default_folder_format()));
  WindowRef w = open_here();
  ASSERT_EQ(tab(*w).format_source, FormatSource::OwnSaved);
  // SQLite ties a trigger to one kind of statement, hence three of them. BEFORE with RAISE(ABORT)
  // cancels the write and hands its text back as the error, so "refused" can be looked for in the
  // messages. Reading still works, which lets rows_of check that nothing changed.
  for (const char* when : {"INSERT", "UPDATE", "DELETE"})
    ASSERT_TRUE(store::lock_store(store_)->exec(std::string("CREATE TEMP TRIGGER refuse_") + when + " BEFORE " + when +
                                                " ON folder_formats BEGIN SELECT RAISE(ABORT, 'refused'); END;"));
  // A refused Reset keeps the dialog open and the folder's format.
  open_format_dialog(*w, 0);
  format_dialog_set_view_mode(*w, core::ViewMode::List);
  reset_folder_format(*w);
  EXPECT_TRUE(w->face->view_menu_open());
  EXPECT_EQ(w->face->notice_title().toStdString(), "Couldn't reset the format");
  EXPECT_NE(w->face->notice_message().toStdString().find("refused"), std::string::npos);
  EXPECT_EQ(rows_of("path").size(), 1u);
  // The source must still name the saved row, since that row was not deleted; a source changed
  // ahead of the delete would be wrong here.
  EXPECT_EQ(tab(*w).format_source, FormatSource::OwnSaved);
  // A refused save closes the dialog with the format kept in the tab.
  save_dialog_format_as_default(*w);
  EXPECT_FALSE(w->face->view_menu_open());
  EXPECT_EQ(w->face->notice_title().toStdString(), "Couldn't save the default format");
  EXPECT_TRUE(rows_of("user_default").empty());
  // List was chosen in the dialog and reached no row, yet it stays in the tab: a failed save loses
  // the saving, not the user's choice.
  EXPECT_EQ(tab(*w).format.view, core::ViewMode::List);
  open_format_dialog(*w, 0);
  save_dialog_format_for_folder(*w, false);
  EXPECT_EQ(w->face->notice_title().toStdString(), "Couldn't save the format");
  // The row made at the top of the test still says Details while the tab shows List, so the
  // refused save left the old row as it was.
  EXPECT_EQ(format_of(rows_of("path")[0]).view, core::ViewMode::Details);
  // The pattern prompt puts the store's text on its error line.
  open_format_dialog(*w, 0);
  ask_folder_pattern(*w);
  // Accepts the prompt with the text it suggested. That text passes the pattern check, so the
  // error shown is the store's and not a complaint about the pattern.
  window_prompt_done(*w, true);
  EXPECT_TRUE(w->globals->main_state()->prompt_open());
  EXPECT_NE(w->globals->main_state()->prompt_error().toStdString().find("refused"), std::string::npos);
  EXPECT_TRUE(rows_of("path_pattern").empty());
}

// Three layers in turn: the check of a typed answer, the suggestion made from a path, and then
// both through the real prompt, where an accepted answer also stores the row and gives the folder
// its new source.
TEST_F(FormatDialogTest, PatternAnswers) {
  struct Case {
    const char* typed;
    const char* problem;  // null: accepted
  };
  // Blanks around the answer don't count, and "re:" at its start makes the rest a regular
  // expression. So " re:  " is an empty expression and gets the same answer as "". In "C:\re:x"
  // the letters stand in the middle, which leaves it a plain pattern.
  const Case cases[] = {
      {"", "Type a pattern, such as */Photos/*."},
      {"   ", "Type a pattern, such as */Photos/*."},
      {"re:", "Type a pattern, such as */Photos/*."},
      {" re:  ", "Type a pattern, such as */Photos/*."},
      {"re:(", "That regular expression isn't valid."},
      {"re:[a-", "That regular expression isn't valid."},
      {"re:photos", nullptr},
      {"*\\Photos\\*", nullptr},
      {"C:\\re:x", nullptr},
  };
  for (const Case& c : cases) {
    const auto problem = folder_pattern_problem(c.typed);
    if (c.problem)
      EXPECT_EQ(problem.value_or("(accepted)"), c.problem) << c.typed;
    else
      EXPECT_FALSE(problem) << c.typed << ": " << *problem;
  }
  // The folder as the window shows it.
  EXPECT_EQ(folder_pattern_suggestion("C:\\Photos\\"), "/Photos/*");
  EXPECT_EQ(folder_pattern_suggestion("C:\\"), "/*");
  EXPECT_EQ(folder_pattern_suggestion("C:\\a\\\\"), "/a/*");

  // Through the window's prompt: refused answers keep it open; the
  // expression is stored as one and the folder takes its format.
  WindowRef w = open_here();
  open_format_dialog(*w, 0);
  format_dialog_set_view_mode(*w, core::ViewMode::Thumbnails);
  ask_folder_pattern(*w);
  ui::MainState* prompt = w->globals->main_state();
  ASSERT_TRUE(prompt->prompt_open());
  EXPECT_EQ(prompt->prompt_text().toStdString(), folder_pattern_suggestion(dir_.win()));
  EXPECT_TRUE(prompt->prompt_check_label().isEmpty());
  EXPECT_TRUE(w->face->view_menu_open()) << "the dialog stays open under the prompt";
  // One answer for each kind of refusal, an empty expression and one that doesn't compile. The
  // prompt must survive both, because the accepted answer below is typed into the same prompt.
  for (const char* refused : {"re:", "re:("}) {
    prompt->set_prompt_text(QString::fromUtf8(refused));
    window_prompt_done(*w, true);
    EXPECT_TRUE(prompt->prompt_open()) << refused;
    EXPECT_FALSE(prompt->prompt_error().isEmpty()) << refused;
  }
  const std::string leaf = dir_.win().substr(dir_.win().find_last_of('\\') + 1);
  // The leaf is typed in lower case and must match even if the folder's name has capitals. The "$"
  // ties the match to the end of the path, so the expression is about this folder and not about
  // what lies below it.
  prompt->set_prompt_text(QString::fromStdString("re:" + core::to_lower_full(leaf) + "$"));
  window_prompt_done(*w, true);
  EXPECT_FALSE(prompt->prompt_open());
  EXPECT_FALSE(w->face->view_menu_open());
  ASSERT_EQ(rows_of("path_pattern").size(), 1u);
  EXPECT_EQ(rows_of("path_pattern")[0].pattern_kind.value_or(""), "regex");
  EXPECT_EQ(w->face->notice_title().toStdString(), "Format saved for folders that match");
  // The folder matches the expression just saved, so the tab now rests on that row: its source is
  // Pattern and the mark of a change made by hand is gone.
  EXPECT_EQ(tab(*w).format_source, FormatSource::Pattern);
  EXPECT_FALSE(tab(*w).format_set_in_tab);
}

TEST_F(FormatDialogTest, SaveForMenuAndKinds) {
  WindowRef w = open_here();
  open_format_dialog(*w, 0);
  open_save_format_menu(*w, 10, 10);
  std::vector<std::string> labels;
  // Separators are kept in the list because popup_choose counts them as rows. Row 0 is the pattern
  // entry, row 1 the line, and so row 2 is "Every zip file".
  for (const ui::MenuRow& r : menu(*w)) labels.push_back(r.separator ? "-" : r.label.toStdString());
  EXPECT_EQ(labels, (std::vector<std::string>{"Folders matching a pattern…", "-", "Every zip file",
                                              "Every network folder", "Find results and collections"}));
  // Saved for every zip file from a plain folder: the folder's source stays.
  emit w->face->popup_choose(2);
  ASSERT_EQ(rows_of("folder_type").size(), 1u);
  EXPECT_EQ(rows_of("folder_type")[0].pattern.value_or(""), "archive");
  // A plain folder is not of the kind the format was saved for, so the new row doesn't apply to it
  // and its source can't change.
  EXPECT_EQ(tab(*w).format_source, FormatSource::BuiltIn);
  EXPECT_EQ(notice(*w), "Format saved for every zip file | Folders with a format of their own keep it.");
  EXPECT_FALSE(w->face->view_menu_open());

  // From inside a zip made by zip(1), the display's source becomes the kind's.
  ASSERT_EQ(std::system(("cd '" + dir_.host_path("") + "' && zip -q photos.zip a.txt b.jpg").c_str()), 0);
  // Opened after the row for zip files exists, so this window starts from that row without any
  // choice made in it.
  WindowRef in_zip = open(dir_.win_path("photos.zip"));
  ASSERT_TRUE(in_zip);
  open_format_dialog(*in_zip, 0);
  EXPECT_EQ(in_zip->face->format_origin().toStdString(), "This folder uses the format saved for every zip file.");
  format_dialog_set_view_mode(*in_zip, core::ViewMode::Tiles);
  open_save_format_menu(*in_zip, 10, 10);
  emit in_zip->face->popup_choose(2);
  // Two names that are easy to mix up: a row with scope "folder_type" gives the source Automatic,
  // while a row with scope "automatic" gives the source Remembered, as the Cancel and OK test
  // shows.
  EXPECT_EQ(tab(*in_zip).format_source, FormatSource::Automatic);
  EXPECT_FALSE(tab(*in_zip).format_set_in_tab);
  EXPECT_EQ(format_of(rows_of("folder_type")[0]).view, core::ViewMode::Tiles);
  open_format_dialog(*in_zip, 0);
  EXPECT_EQ(in_zip->face->format_origin().toStdString(), "This folder uses the format saved for every zip file.");
}

TEST_F(FormatDialogTest, TheDialogsMenus) {
  WindowRef w = open_here();
  open_format_dialog(*w, 0);
  // Describes the popup that is open at the time of the call, with "*" before a checked row and
  // "-" for a separator. With no popup open it gives an empty list.
  auto labels = [&] {
    std::vector<std::string> out;
    for (const ui::MenuRow& r : menu(*w)) out.push_back((r.checked ? "*" : "") + (r.separator ? "-" : r.label.toStdString()));
    return out;
  };
  format_dialog_open_view_menu(*w, 0, 0);
  EXPECT_EQ(labels(), (std::vector<std::string>{"*Details", "List", "Small icons", "Large icons", "Tiles", "Thumbnails"}));
  emit w->face->popup_choose(3);
  EXPECT_EQ(tab(*w).format.view, core::ViewMode::LargeIcons);
  EXPECT_EQ(w->face->format_view_name().toStdString(), "Large icons");

  format_dialog_open_sort_menu(*w, 0, 0);
  // The rows are the columns the folder shows, in their order, so row 3, counted from 0, is Size.
  EXPECT_EQ(labels(), (std::vector<std::string>{"*Name", "Date modified", "Type", "Size"}));
  emit w->face->popup_choose(3);
  EXPECT_EQ(w->face->format_sort_label().toStdString(), "Size");

  // Not grouped: the group menu has no orders, the order field's menu has them.
  format_dialog_open_group_menu(*w, 0, 0);
  EXPECT_EQ(labels().size(), 8u);
  EXPECT_EQ(labels()[0], "*Not grouped");
  // Closes the group menu without a choice, so that the format stays ungrouped for the order menu
  // opened next.
  w->face->set_popup_menu_open(false);
  format_dialog_open_group_order_menu(*w, 0, 0);
  EXPECT_EQ(labels(), (std::vector<std::string>{"*In their own order", "Most items first", "Fewest items first"}));
  emit w->face->popup_choose(1);
  // The order can be set while nothing is grouped. It is kept in the format without starting a
  // grouping, and it comes back as the checked order once the folder is grouped by Type below.
  EXPECT_EQ(tab(*w).format.group_order, core::GroupOrder::MostFirst);
  EXPECT_EQ(w->face->format_group_label().toStdString(), "Not grouped");
  format_dialog_open_group_menu(*w, 0, 0);
  emit w->face->popup_choose(2);
  EXPECT_EQ(w->face->format_group_label().toStdString(), "Type");
  format_dialog_open_group_menu(*w, 0, 0);
  const std::vector<std::string> grouped = labels();
  // The eight rows of the ungrouped menu, a separator at row 8 and the three orders at rows 9 to
  // 11. Row 10 is checked because of the order chosen before any grouping.
  ASSERT_EQ(grouped.size(), 12u);
  EXPECT_EQ(grouped[2], "*Type");
  EXPECT_EQ(grouped[8], "-");
  EXPECT_EQ(grouped[10], "*Most items first");
}

// Page Down steps by the rows a page shows less one, but never by less than
// one row, in every view: by entries in Details, by columns of entries in
// List, by lines of items in the icon views.
TEST_F(FormatDialogTest, PageKeysStepAtLeastOneRowInEveryView) {
  // Forty numbered files make the list long enough for three page steps. Starting at 100 keeps the
  // numbers three digits long, so they sort the same as text and as numbers.
  for (int i = 0; i < 40; ++i) dir_.write("page" + std::to_string(100 + i) + ".txt", "x");
  WindowRef w = open_here();
  ASSERT_TRUE(w);
  // Keys reach the window as one-character strings; the two page keys are characters from
  // Unicode's private use area.
  const QString page_down(QChar(0xF72D)), page_up(QChar(0xF72C));
  // The step is the larger of page_rows - 1 and 1, times the 3 items of a line or column except in
  // Details. Details with 6 rows moves 5, LargeIcons with 4 rows moves 3 x 3 = 9. The zero rows
  // matter because page_rows is unsigned: 0 - 1 would wrap to a huge number.
  struct Case {
    core::ViewMode view;
    uint32_t page_rows;
    size_t step;  // entries one Page Down moves, with 3 items to a line or a column
  } cases[] = {
      {core::ViewMode::Details, 0, 1},    {core::ViewMode::Details, 1, 1},    {core::ViewMode::Details, 2, 1},
      {core::ViewMode::Details, 6, 5},    {core::ViewMode::List, 0, 3},       {core::ViewMode::List, 1, 3},
      {core::ViewMode::List, 4, 9},       {core::ViewMode::LargeIcons, 0, 3}, {core::ViewMode::LargeIcons, 1, 3},
      {core::ViewMode::LargeIcons, 4, 9}, {core::ViewMode::SmallIcons, 1, 3},
  };
  for (const Case& c : cases) {
    set_display_view_mode(*w, 0, c.view);
    ASSERT_EQ(tab(*w).format.view, c.view);
    const size_t last = tab(*w).entries.size() - 1;
    // Guards the test itself: in a shorter list the cursor would stop at the last entry and the
    // step could not be read from its position. The largest step is 9, so the last index must be
    // above 27.
    ASSERT_GT(last, 3 * c.step);
    move_cursor(*w, 0, 0, false, false);
    // The measures are set again before each key press, so that the step follows from these
    // numbers and not from anything the window has measured in between.
    w->displays[0].items_per_row = 3;
    w->displays[0].page_rows = c.page_rows;
    EXPECT_TRUE(window_key_last(*w, 0, page_down, false, false, false));
    EXPECT_EQ(tab(*w).selection.focus, c.step) << int(c.view) << " " << c.page_rows;
    w->displays[0].items_per_row = 3;
    w->displays[0].page_rows = c.page_rows;
    EXPECT_TRUE(window_key_last(*w, 0, page_down, false, false, false));
    EXPECT_EQ(tab(*w).selection.focus, 2 * c.step) << int(c.view) << " " << c.page_rows;
    w->displays[0].items_per_row = 3;
    w->displays[0].page_rows = c.page_rows;
    EXPECT_TRUE(window_key_last(*w, 0, page_up, false, false, false));
    // Two steps down and one up must end one step from the top, which shows that Page Up uses the
    // same step as Page Down.
    EXPECT_EQ(tab(*w).selection.focus, c.step) << int(c.view) << " " << c.page_rows;
  }
}

TEST_F(FormatDialogTest, ViewMenuRowsByFormat) {
  WindowRef w = open_here();
  ASSERT_TRUE(shows(*w, {"sub", "a.txt", "b.jpg", "c.txt"}));
  // Opens the menu anew on each call, so the rows are built from the format as it is now. It also
  // leaves the menu open, ready for popup_choose.
  auto rows = [&] {
    open_view_menu(*w, 5, 5);
    return menu(*w);
  };
  std::vector<ui::MenuRow> r = rows();
  ASSERT_EQ(r.size(), 19u);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(r[i].shortcut.toStdString(), "Ctrl+Shift+" + std::to_string(i + 1));
  // The lines cut the 19 rows into groups: 0 to 5 the views, 7 to 9, 11 the grouping, 13 to 15,
  // and 17 to 18.
  for (int i : {6, 10, 12, 16}) EXPECT_TRUE(r[i].separator) << i;
  EXPECT_TRUE(r[0].checked);
  EXPECT_TRUE(r[7].checked);
  EXPECT_EQ(r[11].label.toStdString(), "Group by");
  // The shortcut field doubles as the place for the current choice on rows that open a submenu:
  // "Not grouped" here, "Type" and "Files only" after the steps below.
  EXPECT_EQ(r[11].shortcut.toStdString(), "Not grouped");
  EXPECT_TRUE(r[11].submenu);
  EXPECT_EQ(r[15].shortcut.toStdString(), "");
  EXPECT_EQ(r[17].label.toStdString(), "Folder format…");

  struct Step {
    int row;
    int sub;  // the row of the submenu it opens, or -1
    std::function<bool()> done;
  };
  // The steps build on each other and can't be reordered freely. Row 8 moves sub to the end, so
  // the list expected after row 13, which adds .dot, also ends with sub.
  const Step steps[] = {
      // The folder's Size cell fills in.
      {14, -1, [&] { return wait_for([&] { return !w->displays_model->at(0)->rows_model()->row(0).size.isEmpty(); }); }},
      {3, -1, [&] { return tab(*w).format.view == core::ViewMode::LargeIcons && rows()[3].checked; }},
      {8, -1, [&] { return shows(*w, {"a.txt", "b.jpg", "c.txt", "sub"}) && rows()[8].checked; }},
      {13, -1, [&] { return shows(*w, {".dot", "a.txt", "b.jpg", "c.txt", "sub"}) && rows()[13].checked; }},
      {11, 2, [&] { return !tab(*w).groups.empty() && rows()[11].shortcut == "Type"; }},
      {15, 2, [&] { return wait_for([&] { return tab(*w).entries.size() == 5; }) && rows()[15].shortcut == "Files only"; }},
  };
  for (const Step& s : steps) {
    rows();
    emit w->face->popup_choose(s.row);
    // Choosing a row with a submenu replaces the open popup's rows instead of closing it, so the
    // second choice is counted within the submenu.
    if (s.sub >= 0) {
      ASSERT_TRUE(w->face->popup_menu_open()) << s.row;
      emit w->face->popup_choose(s.sub);
    }
    EXPECT_TRUE(s.done()) << "row " << s.row;
    // The done checks open the menu again to read its check marks, so it is closed here before the
    // next step.
    w->face->set_popup_menu_open(false);
  }
  // The grouping submenu ends with the three orders once grouped.
  rows();
  emit w->face->popup_choose(11);
  const std::vector<ui::MenuRow> groups = menu(*w);
  ASSERT_EQ(groups.size(), 12u);
  EXPECT_EQ(groups.back().label.toStdString(), "Fewest items first");
  w->face->set_popup_menu_open(false);

  rows();
  emit w->face->popup_choose(17);
  EXPECT_TRUE(w->face->view_menu_open());
  EXPECT_EQ(w->face->format_page(), 0);
}

TEST_F(FormatDialogTest, HiddenCommandWithAndWithoutTheDialog) {
  set_pref(kFormatsRemember, true);
  WindowRef w = open_here();
  ASSERT_TRUE(shows(*w, {"sub", "a.txt", "b.jpg", "c.txt"}));
  // Without the dialog the command acts like any change in the tab: with the pref on it is
  // remembered at once, so one "automatic" row appears.
  run_command(*w, cmd::kHidden);
  EXPECT_TRUE(shows(*w, {"sub", ".dot", "a.txt", "b.jpg", "c.txt"}));
  ASSERT_EQ(rows_of("automatic").size(), 1u);
  EXPECT_TRUE(format_of(rows_of("automatic")[0]).show_hidden);
  run_command(*w, cmd::kHidden);
  EXPECT_TRUE(shows(*w, {"sub", "a.txt", "b.jpg", "c.txt"}));
  EXPECT_FALSE(format_of(rows_of("automatic")[0]).show_hidden);

  // With the dialog open: its display, its check box, nothing stored until OK.
  open_format_dialog(*w, 0);
  run_command(*w, cmd::kHidden);
  EXPECT_TRUE(w->face->format_show_hidden());
  EXPECT_TRUE(shows(*w, {"sub", ".dot", "a.txt", "b.jpg", "c.txt"}));
  // The row still has the value from the second toggle, although the list already shows .dot. An
  // open dialog holds the writing back, and OK below does it.
  EXPECT_FALSE(format_of(rows_of("automatic")[0]).show_hidden);
  close_format_dialog(*w, true);
  EXPECT_TRUE(format_of(rows_of("automatic")[0]).show_hidden);
}

// The dialog was opened for display 1, which the command then takes away. The edit that follows
// has no display left to go to; it must close the dialog and not fall on display 0, whose view is
// checked to be Details still.
TEST_F(FormatDialogTest, AGoneDisplayClosesTheDialogAndChangesNothing) {
  dir_.mkdir("other");
  WindowRef w = open(dir_.win(), dir_.win_path("other"));
  ASSERT_EQ(w->displays.size(), 2u);
  open_format_dialog(*w, 1);
  EXPECT_EQ(w->face->view_menu_display(), 1);
  run_command(*w, cmd::kDual);
  ASSERT_EQ(w->displays.size(), 1u);
  format_dialog_set_view_mode(*w, core::ViewMode::Thumbnails);
  EXPECT_FALSE(w->face->view_menu_open());
  EXPECT_EQ(tab(*w).format.view, core::ViewMode::Details);
  EXPECT_EQ(format_dialog_of(*w), nullptr);
}

// The Columns page's lists as texts: the shown columns with their buttons
// ("<" move left, ">" move right, "x" hide; "-" where disabled) and the
// every-column rows.
std::vector<std::string> shown_rows(WindowState& w) {
  std::vector<std::string> out;
  auto* m = dynamic_cast<ui::RecordListModel<ui::ShownColumn>*>(w.face->format_columns());
  if (!m) return out;
  for (const ui::ShownColumn& r : m->rows())
    out.push_back(r.label.toStdString() + " " + (r.can_move_left ? "<" : "-") + (r.can_move_right ? ">" : "-") +
                  (r.fixed ? "-" : "x"));
  return out;
}
// Returns a copy with the heading rows included. A copy kept by the caller doesn't follow later
// ticks, which is why tests call this again after each one.
std::vector<ui::ColumnChoice> every_rows(WindowState& w) {
  auto* m = dynamic_cast<ui::RecordListModel<ui::ColumnChoice>*>(w.face->format_extra_columns());
  return m ? m->rows() : std::vector<ui::ColumnChoice>{};
}
// The index counts headings, since that is how format_dialog_toggle_extra_column counts rows. A
// heading with the same text is passed over. It gives -1 when the label isn't in the current,
// perhaps filtered, list.
int every_row_of(WindowState& w, const std::string& label) {
  const std::vector<ui::ColumnChoice> rows = every_rows(w);
  for (size_t i = 0; i < rows.size(); ++i)
    if (!rows[i].heading && rows[i].label.toStdString() == label) return int(i);
  return -1;
}
// Takes the columns from the tab's format, not from the heading model, so it tells what would be
// saved, in order.
std::vector<std::string> header_labels(WindowState& w, size_t display = 0) {
  std::vector<std::string> out;
  for (const core::ColumnSpec& s : display_active_tab(w, display)->format.columns) out.push_back(core::column_label(s.column));
  return out;
}

TEST_F(FormatDialogTest, ShownColumnRowsHideAndMoveByRow) {
  WindowRef w = open_here();
  // Shows a fifth column at the end, so that the last row differs from the four standard ones and
  // can be hidden and shown again.
  change_display_format(*w, 0, [](core::FolderFormat& f) { core::toggle_column(f, core::Column::Extension); });
  open_format_dialog(*w, 0);
  // Name stays first, so it has no button and Date modified can't move left past it. Extension is
  // last and can't move right. The two between have all three buttons.
  EXPECT_EQ(shown_rows(*w), (std::vector<std::string>{"Name ---", "Date modified ->x", "Type <>x", "Size <>x",
                                                      "Extension <-x"}));
  // A case starts from the columns the one before it left. The first six change nothing. Then Size
  // at row 3 changes places with Type, and Date modified at row 1 changes places with Size, which
  // gives Name, Size, Date modified, Type, Extension.
  struct Case {
    const char* what;
    bool hide;
    // A negative number of places moves left, a positive one right; hiding ignores it.
    int row, places;
    std::vector<std::string> header;
  } cases[] = {
      {"Name is never hidden", true, 0, 0, {"Name", "Date modified", "Type", "Size", "Extension"}},
      {"Name never moves", false, 0, 1, {"Name", "Date modified", "Type", "Size", "Extension"}},
      {"nothing moves before Name", false, 1, -1, {"Name", "Date modified", "Type", "Size", "Extension"}},
      {"the last doesn't move right", false, 4, 1, {"Name", "Date modified", "Type", "Size", "Extension"}},
      {"past the end", true, 5, 0, {"Name", "Date modified", "Type", "Size", "Extension"}},
      {"negative row", false, -1, 1, {"Name", "Date modified", "Type", "Size", "Extension"}},
      {"Size left", false, 3, -1, {"Name", "Date modified", "Size", "Type", "Extension"}},
      {"second right", false, 1, 1, {"Name", "Size", "Date modified", "Type", "Extension"}},
      {"hide the last", true, 4, 0, {"Name", "Size", "Date modified", "Type"}},
      // The row was Extension's when the list was last shown: now past the end.
      {"stale row", true, 4, 0, {"Name", "Size", "Date modified", "Type"}},
  };
  for (const Case& c : cases) {
    if (c.hide)
      format_dialog_hide_column(*w, c.row);
    else
      format_dialog_move_column(*w, c.row, c.places);
    EXPECT_EQ(header_labels(*w), c.header) << c.what;
  }
  EXPECT_EQ(shown_rows(*w), (std::vector<std::string>{"Name ---", "Size ->x", "Date modified <>x", "Type <-x"}));
  // The Extension box follows: unticked, and ticking it shows the column again.
  const int ext = every_row_of(*w, "Extension");
  // A missing label would give -1, which as an unsigned index would read far outside the list, so
  // the test stops here instead.
  ASSERT_GE(ext, 0);
  EXPECT_FALSE(every_rows(*w)[size_t(ext)].shown);
  format_dialog_toggle_extra_column(*w, ext);
  EXPECT_TRUE(every_rows(*w)[size_t(ext)].shown);
  EXPECT_EQ(header_labels(*w).back(), "Extension");
  // Only Name shown: one row, every button disabled.
  format_dialog_change(*w, [](core::FolderFormat& f) { f.columns.resize(1); });
  EXPECT_EQ(shown_rows(*w), (std::vector<std::string>{"Name ---"}));
  // Cancel gives the columns of the opening back.
  close_format_dialog(*w, false);
  EXPECT_EQ(header_labels(*w), (std::vector<std::string>{"Name", "Date modified", "Type", "Size", "Extension"}));
}

TEST_F(FormatDialogTest, HidingTheSortColumnSortsByNameAscending) {
  WindowRef w = open_here();
  change_display_format(*w, 0, [](core::FolderFormat& f) {
    f.sort.column = core::Column::Size;
    f.sort.descending = true;
  });
  open_format_dialog(*w, 0);
  format_dialog_hide_column(*w, 3);  // Size
  EXPECT_EQ(tab(*w).format.sort.column, core::Column::Name);
  // The direction goes back together with the column. If it stayed, the list would be sorted by
  // name from the end, with c.txt first.
  EXPECT_FALSE(tab(*w).format.sort.descending);
  EXPECT_EQ(w->face->format_sort_label().toStdString(), "Name");
  EXPECT_TRUE(shows(*w, {"sub", "a.txt", "b.jpg", "c.txt"}));
}

TEST_F(FormatDialogTest, EveryColumnListSearchAndItsRows) {
  WindowRef w = open_here();
  open_format_dialog(*w, 0);
  std::vector<ui::ColumnChoice> rows = every_rows(*w);
  ASSERT_GT(rows.size(), 8u);
  EXPECT_TRUE(rows[0].heading);
  EXPECT_EQ(rows[0].label.toStdString(), "Basic");
  EXPECT_TRUE(rows[1].fixed && rows[1].shown);
  // Heading rows and rows past the end do nothing.
  const core::FolderFormat before = tab(*w).format;
  // A heading, a negative row, the first row past the end and one well past it: the bounds on both
  // sides and the kind of row that stands for no column.
  for (int row : {0, -1, int(rows.size()), int(rows.size()) + 9}) format_dialog_toggle_extra_column(*w, row);
  format_dialog_toggle_extra_column(*w, 1);  // Name
  EXPECT_TRUE(tab(*w).format == before);

  format_dialog_set_column_search(*w, "  DATE ");
  // The search ignores case and the blanks around the text, but the field keeps what was typed,
  // blanks included; otherwise the text would change under the user's cursor.
  EXPECT_EQ(w->face->format_column_search().toStdString(), "  DATE ");
  rows = every_rows(*w);
  ASSERT_GE(rows.size(), 3u);
  EXPECT_EQ(rows[1].label.toStdString(), "Date modified");
  EXPECT_EQ(rows[2].label.toStdString(), "Date created");
  // Rows resolve against the filtered list: row 2 is Date created now.
  format_dialog_toggle_extra_column(*w, 2);
  EXPECT_TRUE(core::has_column(tab(*w).format, core::Column::Created));
  format_dialog_set_column_search(*w, "zzz");
  // With no match the heading goes too, so the list is really empty, and an empty result is not
  // reported as a message.
  EXPECT_TRUE(every_rows(*w).empty());
  EXPECT_TRUE(w->face->view_message().isEmpty());
  // The search survives a change of page, not a new opening.
  w->face->set_format_page(2);
  // An edit on another page brings the dialog's fields up to date again, and that must not clear
  // the search.
  format_dialog_set_view_mode(*w, core::ViewMode::List);
  EXPECT_EQ(w->face->format_column_search().toStdString(), "zzz");
  close_format_dialog(*w, true);
  open_format_dialog(*w, 0);
  EXPECT_TRUE(w->face->format_column_search().isEmpty());
  EXPECT_EQ(every_rows(*w)[0].label.toStdString(), "Basic");
}

// What a model told its views: "-at+count" removals, "+at+count" insertions,
// "~at" changed rows, "reset".
struct ModelTold {
  std::vector<std::string> said;
  // The lambdas hold this object and the connections last as long as the model, so it has to stay
  // in place while the model changes. It is attached after the first rows are set, so those are
  // not recorded.
  explicit ModelTold(QAbstractItemModel* m) {
    QObject::connect(m, &QAbstractItemModel::rowsRemoved, [this](const QModelIndex&, int a, int b) {
      // Qt gives the first and last row, both included, hence the + 1: rows 0 to 1 removed are
      // said as "-0+2".
      said.push_back("-" + std::to_string(a) + "+" + std::to_string(b - a + 1));
    });
    QObject::connect(m, &QAbstractItemModel::rowsInserted, [this](const QModelIndex&, int a, int b) {
      said.push_back("+" + std::to_string(a) + "+" + std::to_string(b - a + 1));
    });
    QObject::connect(m, &QAbstractItemModel::dataChanged, [this](const QModelIndex& a, const QModelIndex& b) {
      for (int r = a.row(); r <= b.row(); ++r) said.push_back("~" + std::to_string(r));
    });
    QObject::connect(m, &QAbstractItemModel::modelReset, [this] { said.push_back("reset"); });
  }
};

// Rows are matched by key, not by content, so a kept row whose content differs is reported as
// changed in place. Matching needs the kept keys in the same order and each key once; if not, the
// model is reset as a whole.
TEST(KeyedRows, RowsThatStayKeepTheirPlaceOthersAreRemovedOrInserted) {
  using Model = KeyedRowsModel<ui::ColumnChoice, int>;
  const auto rows_of = [](const std::vector<int>& keys, bool shown) {
    std::vector<ui::ColumnChoice> rows;
    for (int k : keys) rows.push_back(ui::ColumnChoice{QString::number(k), false, false, shown});
    return rows;
  };
  struct Case {
    const char* what;
    std::vector<int> from, to;
    bool shown_to;  // the new rows' flag (the old ones have false)
    // Positions are those at the time of each notice. Narrowing 1..6 to 2, 5 removes row 0,
    // leaving 2 3 4 5 6; then two rows at 1, leaving 2 5 6; then row 2. Widening back inserts at
    // 0, then two at 2, then one at 5.
    std::vector<std::string> told;
  } cases[] = {
      {"narrowed", {1, 2, 3, 4, 5, 6}, {2, 5}, false, {"-0+1", "-1+2", "-2+1"}},
      {"widened back", {2, 5}, {1, 2, 3, 4, 5, 6}, false, {"+0+1", "+2+2", "+5+1"}},
      {"emptied", {1, 2}, {}, false, {"-0+2"}},
      {"filled", {}, {7, 8}, false, {"+0+2"}},
      {"the same", {1, 2}, {1, 2}, false, {}},
      {"a kept row changed in place", {1, 2}, {1, 2}, true, {"~0", "~1"}},
      {"removed and inserted in one place", {1, 2, 3}, {1, 9, 3}, false, {"-1+1", "+1+1"}},
      {"another order: all at once", {1, 2, 3}, {3, 2, 1}, false, {"reset"}},
      {"a repeated key: all at once", {1, 2}, {1, 1}, false, {"reset"}},
  };
  for (const Case& c : cases) {
    Model model;
    model.sync_rows(rows_of(c.from, false), c.from);
    ModelTold told(&model);
    model.sync_rows(rows_of(c.to, c.shown_to), c.to);
    EXPECT_EQ(told.said, c.told) << c.what;
    // The notices could be right while the content is wrong, or the reverse, so rows and keys are
    // compared as well.
    EXPECT_EQ(model.rows(), rows_of(c.to, c.shown_to)) << c.what;
    EXPECT_EQ(model.keys(), c.to) << c.what;
  }
  // Rows set without keys are replaced at once.
  Model model;
  // Rows set this way have no keys to match against, so the next sync resets the model even though
  // the row "1" is in both lists.
  model.set_rows(rows_of({1, 2}, false));
  ModelTold told(&model);
  model.sync_rows(rows_of({1}, false), {1});
  EXPECT_EQ(told.said, (std::vector<std::string>{"reset"}));
}

TEST_F(FormatDialogTest, AColumnShownHiddenOrMovedChangesOnlyItsOwnHeading) {
  WindowRef w = open_here();
  ui::RecordListModel<ui::HeaderColumn>* columns = w->displays_model->at(0)->columns_model();
  ModelTold told(columns);
  struct Step {
    const char* what;
    std::function<void(core::FolderFormat&)> change;
    // The steps add up. Extension arrives at row 4; hiding Type removes row 2 and leaves Name,
    // Date modified, Size, Extension; moving Size swaps rows 1 and 2; the width belongs to row 3,
    // Extension. The last step swaps one column for another in a single change, so the number
    // stays the same and row 3 is reported as changed.
    std::vector<std::string> told;
  } steps[] = {
      {"Extension shown at the end", [](core::FolderFormat& f) { core::toggle_column(f, core::Column::Extension); },
       {"+4+1"}},
      {"Type hidden", [](core::FolderFormat& f) { core::toggle_column(f, core::Column::Type); }, {"-2+1"}},
      {"Size moved left: the two places change", [](core::FolderFormat& f) { core::move_column(f, core::Column::Size, -1); },
       {"~1", "~2"}},
      {"a width", [](core::FolderFormat& f) { core::set_column_width(f, 3, 150); }, {"~3"}},
      {"Attributes shown, Extension hidden", [](core::FolderFormat& f) {
         core::toggle_column(f, core::Column::Attributes);
         core::toggle_column(f, core::Column::Extension);
       }, {"~3"}},
  };
  for (const Step& st : steps) {
    told.said.clear();
    change_display_format(*w, 0, st.change);
    EXPECT_EQ(told.said, st.told) << st.what;
    EXPECT_EQ(columns->rows(), header_columns(tab(*w).format, false)) << st.what;
  }
}

TEST_F(FormatDialogTest, TypingInFindAColumnRemovesAndInsertsRowsOnly) {
  WindowRef w = open_here();
  open_format_dialog(*w, 0);
  const std::vector<ui::ColumnChoice> all = every_rows(*w);
  ModelTold told(w->face->format_extra_columns());
  // Each step: the rows kept never change in place, the list is what the chooser gives.
  for (const char* text : {"d", "da", "dat", "da", "d", "", "zzz", "", "  DATE ", "camera"}) {
    told.said.clear();
    format_dialog_set_column_search(*w, text);
    // The expected list is built from the same chooser rows the dialog draws on, so this checks
    // that the model follows the chooser step by step, not what the chooser finds.
    std::vector<ui::ColumnChoice> want;
    for (const ChooserRow& r : column_chooser_rows(tab(*w).format, text))
      want.push_back(ui::ColumnChoice{q(r.label), r.fixed, r.heading, r.shown});
    EXPECT_EQ(every_rows(*w), want) << text;
    // A "~" would mean that a kept row was needlessly changed, and "reset" that the view had to
    // rebuild everything while the user types.
    for (const std::string& s : told.said) EXPECT_TRUE(s[0] == '-' || s[0] == '+') << text << ": " << s;
  }
  format_dialog_set_column_search(*w, "");
  EXPECT_EQ(every_rows(*w), all);
  // Ticking a box changes rows in place only.
  told.said.clear();
  const int taken = every_row_of(*w, "Date taken");
  format_dialog_toggle_extra_column(*w, taken);
  EXPECT_TRUE(every_rows(*w)[size_t(taken)].shown);
  // Without this the loop below would pass on an empty record, with the tick never reported to the
  // view.
  ASSERT_FALSE(told.said.empty());
  for (const std::string& s : told.said) EXPECT_EQ(s[0], '~') << s;
}

TEST_F(FormatDialogTest, TheSeventeenthPropertyColumnIsRefused) {
  WindowRef w = open_here();
  change_display_format(*w, 0, [](core::FolderFormat& f) {
    // Fills the limit with properties 1 to 16 and leaves out 0, which is Date taken, so that it is
    // the seventeenth when ticked below.
    for (uint8_t i = 1; i <= 16; ++i) core::toggle_column(f, core::Column::property(i));
  });
  ASSERT_EQ(core::property_column_indexes(tab(*w).format).size(), 16u);
  open_format_dialog(*w, 0);
  const int taken = every_row_of(*w, "Date taken");
  ASSERT_GE(taken, 0);
  const core::FolderFormat full = tab(*w).format;
  format_dialog_toggle_extra_column(*w, taken);
  EXPECT_EQ(w->face->view_message().toStdString(), "Up to 16 of these show at once: hide one first.");
  EXPECT_TRUE(tab(*w).format == full);
  // The box must not stay ticked for a column that isn't shown.
  EXPECT_FALSE(every_rows(*w)[size_t(taken)].shown);
  // A search keeps the message; a standard column goes through and clears it.
  format_dialog_set_column_search(*w, "ext");
  EXPECT_FALSE(w->face->view_message().isEmpty());
  format_dialog_toggle_extra_column(*w, every_row_of(*w, "Extension"));
  EXPECT_TRUE(core::has_column(tab(*w).format, core::Column::Extension));
  EXPECT_TRUE(w->face->view_message().isEmpty());
  // Refused again, then any hide clears it; then the seventeenth fits.
  format_dialog_set_column_search(*w, "");
  format_dialog_toggle_extra_column(*w, every_row_of(*w, "Date taken"));
  EXPECT_FALSE(w->face->view_message().isEmpty());
  // Rows 0 to 3 are the standard columns and the properties start at row 4, so row 5 is a
  // property. Hiding it leaves 15 and makes room for one more.
  format_dialog_hide_column(*w, 5);
  EXPECT_TRUE(w->face->view_message().isEmpty());
  format_dialog_toggle_extra_column(*w, every_row_of(*w, "Date taken"));
  EXPECT_TRUE(core::has_column(tab(*w).format, core::Column::property(0)));
  // Refused, then closed and opened again: no message.
  format_dialog_toggle_extra_column(*w, every_row_of(*w, core::column_label(core::Column::property(150))));
  // Date taken has filled the free place, so there are 16 again and one more is refused.
  EXPECT_FALSE(w->face->view_message().isEmpty());
  close_format_dialog(*w, false);
  open_format_dialog(*w, 0);
  EXPECT_TRUE(w->face->view_message().isEmpty());
}

// Puts a row into one text: "*" when checked, the label, "(off)" when disabled, the shortcut field
// in brackets and ">" for a submenu. A checked and disabled Name gives "*Name (off)"; a category
// with two columns shown gives "Camera [2 shown] >".
std::vector<std::string> menu_texts(const std::vector<ui::MenuRow>& rows) {
  std::vector<std::string> out;
  for (const ui::MenuRow& r : rows) {
    if (r.separator) {
      out.push_back("-");
      continue;
    }
    std::string t = (r.checked ? "*" : "") + r.label.toStdString() + (r.disabled ? " (off)" : "");
    if (!r.shortcut.isEmpty()) t += " [" + r.shortcut.toStdString() + "]";
    out.push_back(t + (r.submenu ? " >" : ""));
  }
  return out;
}

TEST_F(FormatDialogTest, ColumnsMenuAndItsCategories) {
  WindowRef w = open_here();
  open_columns_menu(*w, 0, 10, 10);
  EXPECT_EQ(menu_texts(menu(*w)),
            (std::vector<std::string>{"*Name (off)", "*Date modified", "Date created", "*Type", "*Size", "Extension",
                                      "Attributes", "-", "More columns >", "Folder format…"}));
  emit w->face->popup_choose(5);  // Extension
  EXPECT_EQ(header_labels(*w).back(), "Extension");
  emit w->face->popup_choose(0);  // Name: nothing (the menu is closed)
  EXPECT_EQ(header_labels(*w).size(), 5u);

  open_columns_menu(*w, 0, 10, 10);
  emit w->face->popup_choose(8);
  std::vector<std::string> categories = menu_texts(menu(*w));
  ASSERT_EQ(categories.size(), 11u);  // no Programs here
  EXPECT_EQ(categories[5], "Camera >");
  EXPECT_EQ(categories[10], "Custom >");
  emit w->face->popup_choose(5);
  const std::vector<ui::MenuRow> camera = menu(*w);
  std::vector<std::string> labels;
  // Lower-cased before the check, because the menu sorts without regard to case and a plain
  // comparison would put capitals first.
  for (const ui::MenuRow& r : camera) labels.push_back(core::to_lower_full(r.label.toStdString()));
  EXPECT_TRUE(std::is_sorted(labels.begin(), labels.end()));
  int taken = -1;
  for (size_t i = 0; i < camera.size(); ++i)
    if (camera[i].label == "Date taken") taken = int(i);
  // The row is looked up by label instead of being written as a number, so a property added to the
  // category doesn't break the test.
  ASSERT_GE(taken, 0);
  emit w->face->popup_choose(taken);
  EXPECT_EQ(header_labels(*w).back(), "Date taken");
  change_display_format(*w, 0, [](core::FolderFormat& f) { core::toggle_column(f, core::Column::property(2)); });
  open_columns_menu(*w, 0, 10, 10);
  // Date taken and property 2 are both in the Camera category, so the total here and the
  // category's own number below are both 2.
  EXPECT_EQ(menu_texts(menu(*w))[8], "More columns [2 shown] >");
  emit w->face->popup_choose(8);
  EXPECT_EQ(menu_texts(menu(*w))[5], "Camera [2 shown] >");
  // Custom without custom fields: the one row, which asks for a new property's name.
  emit w->face->popup_choose(10);
  EXPECT_EQ(menu_texts(menu(*w)), (std::vector<std::string>{"New property…"}));
  emit w->face->popup_choose(0);
  EXPECT_TRUE(w->globals->main_state()->prompt_open());
  EXPECT_EQ(w->globals->main_state()->prompt_title().toStdString(), "New property");
  // Closes the prompt without an answer, so no property is made and the custom list is still empty
  // for the next part.
  w->globals->main_state()->set_prompt_open(false);

  // Custom fields: listed, and counted once shown.
  core::set_custom_fields({core::CustomFieldSlot{"c1", "Status", core::MetaKind::Text},
                           core::CustomFieldSlot{"c2", "Client", core::MetaKind::Text}});
  open_column_categories_menu(*w, 0, 10, 10);
  emit w->face->popup_choose(10);
  // Listed by name and not in the order they were set, so row 1, chosen next, is Status.
  EXPECT_EQ(menu_texts(menu(*w)), (std::vector<std::string>{"Client", "Status"}));
  emit w->face->popup_choose(1);
  open_column_categories_menu(*w, 0, 10, 10);
  EXPECT_EQ(menu_texts(menu(*w))[10], "Custom [1 shown] >");
  w->face->set_popup_menu_open(false);
  // The custom fields belong to the process and not to this window, so they are emptied for the
  // tests that follow.
  core::set_custom_fields({});

  // "Folder format…" opens the dialog.
  open_columns_menu(*w, 0, 10, 10);
  emit w->face->popup_choose(9);
  EXPECT_TRUE(w->face->view_menu_open());
  ASSERT_NE(format_dialog_of(*w), nullptr);
}

TEST_F(FormatDialogTest, ColumnsMenuCapAndAnotherDisplay) {
  dir_.mkdir("other");
  WindowRef w = open(dir_.win(), dir_.win_path("other"));
  ASSERT_EQ(w->displays.size(), 2u);
  // Fills display 1 while display 0 is the active one, so that the count and the refusal below can
  // be seen to follow the display asked for, not the active one.
  change_display_format(*w, 1, [](core::FolderFormat& f) {
    for (uint8_t i = 1; i <= 16; ++i) core::toggle_column(f, core::Column::property(i));
  });
  ASSERT_EQ(w->active_display, 0u);
  open_columns_menu(*w, 1, 10, 10);
  // Opening the menu on a display makes it the active one, so that later commands go to the
  // display the user pointed at.
  EXPECT_EQ(w->active_display, 1u);
  EXPECT_EQ(menu_texts(menu(*w))[8], "More columns [16 shown] >");
  const core::FolderFormat full = tab(*w, 1).format;
  EXPECT_FALSE(toggle_display_column(*w, 1, core::Column::property(0)));
  EXPECT_EQ(notice(*w),
            "16 extra columns already show | Hide one of them first (right-click a column heading). Orvanel shows up to "
            "16 at a time.");
  EXPECT_TRUE(tab(*w, 1).format == full);
  // Standard columns and removals are never refused.
  EXPECT_TRUE(toggle_display_column(*w, 1, core::Column::Attributes));
  EXPECT_TRUE(toggle_display_column(*w, 1, core::Column::property(3)));
  // This is the property refused above. It goes through now because the line before hid property
  // 3, which took the number from 16 to 15.
  EXPECT_TRUE(toggle_display_column(*w, 1, core::Column::property(0)));
  // An index past the last display reaches the last one.
  w->active_display = 0;
  open_columns_menu(*w, 7, 10, 10);
  EXPECT_EQ(w->active_display, 1u);
  // Display 0 kept its columns.
  EXPECT_EQ(header_labels(*w, 0), (std::vector<std::string>{"Name", "Date modified", "Type", "Size"}));
}

// Works on the first character, not the first byte: "é" is two bytes in UTF-8 and still becomes
// "É". The full mapping may lengthen the text, as "ß" becomes "SS". Empty text and a leading digit
// come back unchanged.
TEST(CapitalizeFirst, FirstCharacterByTheFullMapping) {
  const std::pair<const char*, const char*> cases[] = {
      {"every zip file", "Every zip file"}, {"", ""}, {"ßa", "SSa"}, {"éa", "Éa"}, {"Find", "Find"}, {"1a", "1a"}};
  for (const auto& [in, out] : cases) EXPECT_EQ(core::capitalize_first(in), out) << in;
}

}  // namespace
}  // namespace orv::app
