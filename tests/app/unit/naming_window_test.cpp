// Naming in a real window on the offscreen platform: the new-folder and batch
// rename dialogs driven through their globals, renaming in place, New ›
// Folder, the keys and the terminal here, with real folders and real jobs.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QTest>
#include <fcntl.h>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <thread>

#include "app/base/job_engine.h"
#include "app/base/settings.h"
#include "app/base/test_hooks.h"
#include "app/base/ui_thread.h"
#include "app/unit/window_fixture.h"
#include "app/naming/naming_window.h"
#include "app/tab/rows.h"
#include "app/tree/tree.h"
#include "app/window/window.h"
#include "app/window/window_list.h"
#include "shell/local_time.h"
#include "shell/propstore.h"
#include "shell/test_hooks.h"
#include "store/jobs.h"
#include "store/saved.h"
#include "store/store.h"
#include "support/error_output.h"
#include "support/temp_dir.h"
#include "support/locations.h"
#include "ui/display_models.h"
#include "ui/objects_gen.h"
#include "ui/record_model.h"
#include "ui/shared_globals.h"
#include "ui/surfaces_gen.h"
#include "vfs/places.h"

namespace orv::app {
namespace {

namespace fs = std::filesystem;

class NamingWindow : public WindowTest {
 protected:
  // Whether the display lists an item of that name (the folder is read again after a change).
  static bool listed(WindowState& w, const std::string& name) {
    TabRef tab = display_active_tab(w, 0);
    return std::any_of(tab->entries.begin(), tab->entries.end(), [&](const ListedEntry& e) { return e.name() == name; });
  }
  // Until the rename dialog shows the preview of its fields (planned on a worker).
  static void settle(WindowState& w) { ASSERT_TRUE(wait_for([&] { return rename_preview_settled(w); })); }
  bool there(const std::string& rel) const { return fs::exists(dir_.host_path(rel)); }
  std::vector<std::string> listing() const {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(dir_.host())) out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
  }
  static std::vector<std::string> texts(QAbstractItemModel* m) {
    std::vector<std::string> out;
    for (int i = 0; m && i < m->rowCount(); ++i) out.push_back(m->index(i, 0).data().toString().toStdString());
    return out;
  }
  // The rename dialog open on the selection, each file's name before its
  // extension taken whole, nothing added to the selection or numbered.
  static ui::RenameState* open_whole_stem_rename(WindowState& w) {
    open_rename_dialog(w, 0);
    ui::RenameState* s = w.globals->rename_state();
    s->set_mode(0);
    s->set_old_pattern(QStringLiteral("*"));
    s->set_ignore_ext(true);
    s->set_companions(false);
    s->set_recursive(false);
    s->set_auto_number(false);
    return s;
  }
  static std::vector<ui::RenamePreviewItem> preview(WindowState& w) {
    auto* m = static_cast<ui::RecordListModel<ui::RenamePreviewItem>*>(w.globals->rename_state()->rows());
    std::vector<ui::RenamePreviewItem> out;
    for (int i = 0; m && i < m->rowCount(); ++i) out.push_back(m->rows()[size_t(i)]);
    return out;
  }

  test::TempDir dir_;
};

TEST_F(NamingWindow, NewFolderDialogChecksPreviewsAndMakes) {
  dir_.mkdir("New folder");
  dir_.mkdir("New folder (2)");
  WindowRef w = open(dir_.win());
  ASSERT_TRUE(w);
  // Ctrl+Shift+N in the file list opens it on the display's folder.
  EXPECT_TRUE(w->face->key_pressed(0, QStringLiteral("N"), true, true, false));
  ui::NewFolderState* s = w->globals->new_folder_state();
  ASSERT_TRUE(s->open());
  EXPECT_EQ(s->title().toStdString(), dir_.host());  // as this machine names it
  EXPECT_EQ(s->names_text(), QStringLiteral("New folder (3)"));
  EXPECT_EQ(s->summary(), QString());

  struct Case {
    bool several;
    std::string text, problem_start;
    size_t rows;
    std::string last_row;
  };
  std::string many;
  for (int i = 0; i < 250; ++i) many += "f" + std::to_string(i) + "\n";
  const std::vector<Case> cases = {
      {false, "New folder", "That folder is already here", 0, ""},
      {false, "a/b", "", 1, "a\\b"},  // a sub-folder by a slash: the list shows it
      {false, "..", "\u201C..\u201D", 0, ""},
      {true, "2026\\Q<1-4>|Archive", "", 5, "2026\\Archive"},
      {true, many, "", 201, "\u2026and 50 more"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.substr(0, 30));
    s->set_flag(c.several);
    s->set_names_text(QString::fromStdString(c.text));
    emit s->names_changed(s->names_text());
    EXPECT_TRUE(s->summary().toStdString().starts_with(c.problem_start)) << s->summary().toStdString();
    EXPECT_EQ(c.problem_start.empty(), s->summary().isEmpty());
    const auto rows = texts(s->folders());
    EXPECT_EQ(rows.size(), c.rows);
    if (c.rows) {
      EXPECT_EQ(rows.back(), c.last_row);
    }
  }
  // A refused name leaves the dialog open and makes nothing.
  s->set_flag(false);
  s->set_names_text(QStringLiteral("x\\..\\..\\y"));
  emit s->names_changed(s->names_text());
  EXPECT_FALSE(s->summary().isEmpty());
  emit s->accept(true);
  EXPECT_TRUE(s->open());

  // "Open it": the first new folder opens in the display once the job made them.
  ASSERT_TRUE(set_setting_i64("new_folder.then", 1));
  open_new_folder_dialog(*w, 0);
  EXPECT_EQ(s->then_label(), QStringLiteral("Open it"));
  s->set_flag(true);
  s->set_names_text(QStringLiteral("2026\\Q<1-4>|Archive"));
  emit s->names_changed(s->names_text());
  emit s->accept(true);
  EXPECT_FALSE(s->open());
  ASSERT_TRUE(wait_for([&] { return display_active_tab(*w, 0)->location.text() == dir_.win_path("2026\\Q1"); }));
  for (const char* f : {"2026/Q1", "2026/Q2", "2026/Q3", "2026/Q4", "2026/Archive"}) EXPECT_TRUE(there(f)) << f;
  ASSERT_TRUE(set_setting_i64("new_folder.then", 0));

  // Places without folders of their own show a notice instead.
  display_active_tab(*w, 0)->location = vfs::location_of("coll://Work");
  open_new_folder_dialog(*w, 0);
  EXPECT_FALSE(s->open());
  EXPECT_EQ(w->face->notice_title(), QStringLiteral("You can't make a folder here"));
}

// The "then" menu: with one display the two rows that need the other one are
// dimmed; a row chosen once the dialog closed changes nothing in it but is
// still kept for the next dialog.
TEST_F(NamingWindow, NewFolderThenMenuAfterTheDialogClosed) {
  WindowRef w = open(dir_.win());
  ASSERT_TRUE(w);
  ui::NewFolderState* s = w->globals->new_folder_state();
  ASSERT_TRUE(set_setting_i64("new_folder.then", 0));
  open_new_folder_dialog(*w, 0);
  ASSERT_TRUE(s->open());
  emit s->then_menu(10, 10);
  ASSERT_TRUE(w->face->popup_menu_open());
  auto* rows = static_cast<ui::RecordListModel<ui::MenuRow>*>(w->face->popup_rows());
  ASSERT_EQ(rows->rowCount(), 5);
  for (int r = 0; r < 5; ++r) EXPECT_EQ(rows->rows()[size_t(r)].disabled, r == 2 || r == 4) << r;
  EXPECT_TRUE(rows->rows()[0].checked);
  emit s->accept(false);
  EXPECT_FALSE(s->open());
  const QString label = s->then_label();
  emit w->face->popup_choose(3);
  EXPECT_EQ(s->then_label(), label);
  EXPECT_FALSE(s->open());
  EXPECT_EQ(get_setting_i64("new_folder.then"), std::optional<int64_t>(3));
  // The next dialog starts on it.
  open_new_folder_dialog(*w, 0);
  EXPECT_EQ(s->then_label(), QStringLiteral("Open it in a new tab"));
  emit s->accept(false);
  ASSERT_TRUE(set_setting_i64("new_folder.then", 0));
}

// The rename dialog's menus: a row chosen once the dialog closed changes none of its fields.
TEST_F(NamingWindow, RenameMenusAfterTheDialogClosed) {
  for (const char* f : {"a.jpg", "b.jpg"}) dir_.write(f, "x");
  WindowRef w = open(dir_.win());
  ASSERT_TRUE(w);
  ui::RenameState* s = w->globals->rename_state();
  struct Case {
    const char* what;
    void (ui::RenameState::*menu)(double, double);
  } cases[] = {
      {"tokens", &ui::RenameState::tokens_menu},
      {"mode", &ui::RenameState::mode_menu},
      {"case", &ui::RenameState::case_menu},
  };
  for (const Case& c : cases) {
    select(*w, {"a.jpg", "b.jpg"});
    EXPECT_TRUE(w->face->key_pressed(0, QString(QChar(char16_t(0xF705))), false, true, false));
    ASSERT_TRUE(s->open()) << c.what;
    s->set_new_pattern(QStringLiteral("IMG_"));
    emit s->changed();
    settle(*w);
    emit (s->*c.menu)(10, 10);
    ASSERT_TRUE(w->face->popup_menu_open()) << c.what;
    emit s->accept(0);
    ASSERT_FALSE(s->open()) << c.what;
    const QString pattern = s->new_pattern();
    const int mode = s->mode();
    emit w->face->popup_choose(1);
    EXPECT_FALSE(s->open()) << c.what;
    EXPECT_EQ(s->new_pattern(), pattern) << c.what;
    EXPECT_EQ(s->mode(), mode) << c.what;
    w->face->set_popup_menu_open(false);
  }
}

TEST_F(NamingWindow, BatchRenameAppliesAndUndoesItsOwnRename) {
  for (const char* f : {"a.jpg", "b.jpg", "c.jpg", "photo.jpg", "photo.XMP", "other.txt"}) dir_.write(f, "x");
  WindowRef w = open(dir_.win());
  ASSERT_TRUE(w);
  ui::RenameState* s = w->globals->rename_state();
  // Nothing selected: a notice.
  EXPECT_TRUE(w->face->key_pressed(0, QString(QChar(char16_t(0xF705))), false, true, false));
  EXPECT_FALSE(s->open());
  EXPECT_EQ(w->face->notice_title(), QStringLiteral("Select what to rename first"));

  select(*w, {"a.jpg", "b.jpg", "c.jpg", "photo.jpg"});
  EXPECT_TRUE(w->face->key_pressed(0, QString(QChar(char16_t(0xF705))), false, true, false));
  ASSERT_TRUE(s->open());
  EXPECT_EQ(s->title(), QStringLiteral("Rename 4 items"));
  s->set_old_pattern(QStringLiteral("*"));
  s->set_new_pattern(QStringLiteral("Pic [#]"));
  s->set_ignore_ext(true);
  s->set_companions(true);
  emit s->changed();
  settle(*w);
  auto rows = preview(*w);
  ASSERT_EQ(rows.size(), 5u);  // photo.XMP goes with photo.jpg
  EXPECT_EQ(rows[3].new_name, QStringLiteral("Pic 4.jpg"));
  EXPECT_EQ(rows[4].old_name, QStringLiteral("photo.XMP"));
  EXPECT_EQ(rows[4].new_name, QStringLiteral("Pic 4.XMP"));
  EXPECT_EQ(s->summary(), QStringLiteral("5 to rename"));
  EXPECT_TRUE(s->rename_ready());

  // A name typed for one row reads as typed.
  emit s->row_event(0);
  EXPECT_EQ(s->selected_row(), 0);
  EXPECT_EQ(s->case_choice().text, QStringLiteral("Pic 1.jpg"));
  EXPECT_EQ(s->case_choice().select_length, 5);
  emit s->row_name_edited(1, QStringLiteral("  First.jpg "));
  settle(*w);
  rows = preview(*w);
  EXPECT_EQ(rows[0].new_name, QStringLiteral("First.jpg"));
  EXPECT_TRUE(rows[0].typed);
  EXPECT_EQ(s->selected_row(), -1);

  emit s->accept(1);  // rename and keep the dialog
  EXPECT_FALSE(s->rename_ready());
  ASSERT_TRUE(wait_for([&] { return s->undo_ready(); }));
  // The typed row takes no number.
  EXPECT_EQ(listing(), (std::vector<std::string>{"First.jpg", "Pic 1.jpg", "Pic 2.jpg", "Pic 3.XMP", "Pic 3.jpg",
                                                 "other.txt"}));
  EXPECT_TRUE(s->summary().startsWith(QStringLiteral("Renamed 5 items. "))) << s->summary().toStdString();

  // Another job finishes in between: Undo still takes back this rename.
  auto other = submit_to_engine(jobs::spec::NewFolders{loc(dir_.win()), {"made later"}});
  ASSERT_TRUE(other);
  ASSERT_TRUE(wait_for([&] { return there("made later"); }));
  QTest::qWait(200);
  emit s->undo();
  ASSERT_TRUE(wait_for([&] { return s->summary().startsWith(QStringLiteral("Undone")); }));
  EXPECT_EQ(listing(), (std::vector<std::string>{"a.jpg", "b.jpg", "c.jpg", "made later", "other.txt", "photo.XMP",
                                                 "photo.jpg"}));
  EXPECT_FALSE(s->undo_ready());
  settle(*w);
  EXPECT_EQ(preview(*w)[0].old_name, QStringLiteral("a.jpg"));

  // Close keeps the rule for the next time; the history has the rename.
  emit s->accept(0);
  EXPECT_FALSE(s->open());
  open_rename_dialog(*w, 0);
  EXPECT_EQ(s->new_pattern(), QStringLiteral("Pic [#]"));
  EXPECT_TRUE(s->companions());
  auto history = store::store_list_rename_history(store::ui_store());
  ASSERT_TRUE(history && !history->empty());
  emit s->accept(0);
}

// The Codes of a picture read the item's own properties: the camera, the day
// it was taken, the picture's size; a code the item has no value for (a song's
// artist, a drawing's camera) is empty.
TEST_F(NamingWindow, TheCodesReadTheItemsProperties) {
  QImage photo(30, 20, QImage::Format_RGB32);
  photo.fill(qRgb(1, 2, 3));
  ASSERT_TRUE(photo.save(QString::fromStdString(dir_.host_path("photo.jpg")), "JPEG"));
  ASSERT_TRUE(shell::write_shell_properties(dir_.win_path("photo.jpg"),
                                            {{"System.Photo.CameraModel", core::MetaText{"Cam 5"}},
                                             {"System.Photo.DateTaken", core::MetaDate{1'640'995'200'000}}}));
  QImage drawing(7, 9, QImage::Format_ARGB32);
  drawing.fill(Qt::transparent);
  ASSERT_TRUE(drawing.save(QString::fromStdString(dir_.host_path("sketch.png")), "PNG"));
  WindowRef w = open(dir_.win());
  ASSERT_TRUE(w);
  ui::RenameState* s = w->globals->rename_state();
  select(*w, {"photo.jpg", "sketch.png"});
  EXPECT_TRUE(w->face->key_pressed(0, QString(QChar(char16_t(0xF705))), false, true, false));
  ASSERT_TRUE(s->open());
  s->set_old_pattern(QStringLiteral("*"));
  s->set_new_pattern(QStringLiteral("[width]x[height]-[camera][artist]"));
  s->set_ignore_ext(true);
  emit s->changed();
  settle(*w);
  auto rows = preview(*w);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].new_name, QStringLiteral("30x20-Cam 5.jpg"));
  EXPECT_EQ(rows[1].new_name, QStringLiteral("7x9-.png"));
  s->set_new_pattern(QStringLiteral("[taken]"));
  emit s->changed();
  settle(*w);
  rows = preview(*w);
  const shell::LocalDateTime taken = shell::local_date_time(1'640'995'200'000);
  char day[16];
  std::snprintf(day, sizeof day, "%04u-%02u-%02u", unsigned(taken.year), unsigned(taken.month), unsigned(taken.day));
  EXPECT_EQ(rows[0].new_name, QString::fromLatin1(day) + QStringLiteral(".jpg"));
  emit s->accept(0);
}

// Left empty, Old name is the whole name, as its placeholder "*" says: a "*"
// in New name puts the name back, every row is to rename, and Rename renames.
TEST_F(NamingWindow, AnEmptyOldNameIsTheWholeName) {
  for (const char* f : {"a.jpg", "b.jpg", "notes.txt"}) dir_.write(f, "x");
  WindowRef w = open(dir_.win());
  ASSERT_TRUE(w);
  ui::RenameState* s = w->globals->rename_state();
  select(*w, {"a.jpg", "b.jpg", "notes.txt"});
  EXPECT_TRUE(w->face->key_pressed(0, QString(QChar(char16_t(0xF705))), false, true, false));
  ASSERT_TRUE(s->open());
  EXPECT_EQ(s->mode(), 0);  // wildcards
  s->set_old_pattern(QString());
  s->set_new_pattern(QStringLiteral("Holiday *"));
  s->set_ignore_ext(true);
  emit s->changed();
  settle(*w);
  const auto rows = preview(*w);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].new_name, QStringLiteral("Holiday a.jpg"));
  EXPECT_EQ(rows[1].new_name, QStringLiteral("Holiday b.jpg"));
  EXPECT_EQ(rows[2].new_name, QStringLiteral("Holiday notes.txt"));
  EXPECT_EQ(s->summary(), QStringLiteral("3 to rename"));
  EXPECT_TRUE(s->rename_ready());
  emit s->accept(2);
  ASSERT_TRUE(wait_for([&] { return there("Holiday notes.txt"); }));
  EXPECT_EQ(listing(), (std::vector<std::string>{"Holiday a.jpg", "Holiday b.jpg", "Holiday notes.txt"}));
}

// A rename by the dialog's Rename (it closes) or Apply (it stays) in the folder
// shown: the rows take the new names in place (the folder isn't read again),
// and the first frame that shows them shows the job's notice too, with no
// frame of its own after it.
TEST_F(NamingWindow, TheFrameWithTheNewNamesShowsTheNotice) {
  for (const char* f : {"a.jpg", "b.jpg", "c.jpg"}) dir_.write(f, "x");
  WindowRef w = open(dir_.win());
  ASSERT_TRUE(w);
  TabRef tab = display_active_tab(*w, 0);
  // Held by the listener, which outlives the test's scope.
  auto applied = std::make_shared<int>(0);
  w->listeners.listing_applied.push_back([applied, at = tab.get()](WindowState&, Tab& t, bool) {
    if (&t == at) ++*applied;
  });
  struct Case {
    int action;
    const char* prefix;
  };
  for (const Case& c : {Case{2, "Holiday "}, Case{1, "Trip "}}) {
    SCOPED_TRACE(c.action);
    std::vector<std::string> names;
    for (const ListedEntry& e : tab->entries) names.push_back(e.name());
    select(*w, names);
    ui::RenameState* s = open_whole_stem_rename(*w);
    s->set_new_pattern(QString::fromUtf8(c.prefix) + QStringLiteral("[#]"));
    emit s->changed();
    settle(*w);
    ASSERT_TRUE(s->rename_ready());
    w->face->set_notice_open(false);
    *applied = 0;
    auto renamed = [&] {
      return tab->entries.size() == 3 && std::all_of(tab->entries.begin(), tab->entries.end(), [&](const ListedEntry& e) {
               return e.name().starts_with(c.prefix);
             });
    };
    std::optional<bool> notice_with_names;
    auto drawn = QObject::connect(w->view.get(), &QQuickWindow::frameSwapped, [&] {
      if (!notice_with_names && renamed()) notice_with_names = w->face->notice_open();
    });
    emit s->accept(c.action);
    ASSERT_TRUE(wait_for([&] { return notice_with_names.has_value(); }));
    QObject::disconnect(drawn);
    EXPECT_TRUE(*notice_with_names);
    EXPECT_EQ(w->face->notice_title(), QStringLiteral("Renamed 3 items"));
    // The rows took the renames: one change applied, no read of the folder.
    EXPECT_EQ(*applied, 1);
    const std::string p(c.prefix);
    EXPECT_EQ(listing(), (std::vector<std::string>{p + "1.jpg", p + "2.jpg", p + "3.jpg"}));
  }
}

TEST_F(NamingWindow, ClashesAreNumberedAndPresetsAreKept) {
  for (const char* f : {"x1.txt", "x2.txt", "x3.txt"}) dir_.write(f, "x");
  WindowRef w = open(dir_.win());
  ASSERT_TRUE(w);
  select(*w, {"x1.txt", "x2.txt", "x3.txt"});
  open_rename_dialog(*w, 0);
  ui::RenameState* s = w->globals->rename_state();
  s->set_mode(0);
  s->set_old_pattern(QStringLiteral("x?.txt"));
  s->set_new_pattern(QStringLiteral("same.txt"));
  s->set_ignore_ext(false);
  s->set_companions(false);
  emit s->changed();
  settle(*w);
  EXPECT_EQ(s->summary(), QStringLiteral("1 to rename · 2 clashes"));
  EXPECT_FALSE(s->rename_ready());
  s->set_auto_number(true);
  emit s->changed();
  settle(*w);
  EXPECT_EQ(s->summary(), QStringLiteral("3 to rename"));

  // Saved under a group, marked, applied from the list, deleted.
  s->set_preset_name(QStringLiteral("Work / Same"));
  emit s->preset_save();
  EXPECT_TRUE(s->summary().startsWith(QStringLiteral("Saved \u201CSame\u201D. ")));
  auto presets = store::store_list_rename_presets(store::ui_store());
  ASSERT_TRUE(presets && presets->size() == 1);
  EXPECT_EQ((*presets)[0].group_name, "Work");
  EXPECT_EQ(s->preset_selected(), 0);
  emit s->preset_favorite(0);
  EXPECT_TRUE(store::store_list_rename_presets(store::ui_store())->front().favorite);
  s->set_new_pattern(QStringLiteral("other"));
  s->set_auto_number(false);
  emit s->changed();
  emit s->preset_apply(0);
  EXPECT_EQ(s->new_pattern(), QStringLiteral("same.txt"));
  EXPECT_TRUE(s->auto_number());
  EXPECT_EQ(s->preset_name(), QStringLiteral("Work / Same"));
  emit s->preset_delete();
  EXPECT_TRUE(store::store_list_rename_presets(store::ui_store())->empty());
  EXPECT_EQ(s->preset_name(), QString());

  emit s->accept(2);
  EXPECT_FALSE(s->open());
  ASSERT_TRUE(wait_for([&] { return there("same (2).txt") || there("same (3).txt"); }));
  ASSERT_TRUE(wait_for([&] { return listing().size() == 3 && there("same.txt"); }));
}

// The preview follows the fields on a worker: the rows change in place to
// the last text typed, and the Rename button renames by the text the field
// shows, even while its preview is still being planned.
TEST_F(NamingWindow, RenameActsOnTheTextShown) {
  for (const char* f : {"a.txt", "b.txt", "c.txt"}) dir_.write(f, "x");
  WindowRef w = open(dir_.win());
  ASSERT_TRUE(w);
  select(*w, {"a.txt", "b.txt", "c.txt"});
  ui::RenameState* s = open_whole_stem_rename(*w);
  s->set_new_pattern(QStringLiteral("A [#]"));
  emit s->changed();
  settle(*w);
  QAbstractItemModel* model = s->rows();
  EXPECT_EQ(preview(*w)[2].new_name, QStringLiteral("A 3.txt"));
  EXPECT_TRUE(s->rename_ready());

  // Keys one after another: the last text wins, in the same rows.
  for (const char* text : {"B", "B [", "B [#", "B [#]"}) {
    s->set_new_pattern(QString::fromUtf8(text));
    emit s->changed();
  }
  settle(*w);
  EXPECT_EQ(s->rows(), model);
  EXPECT_EQ(preview(*w)[2].new_name, QStringLiteral("B 3.txt"));

  // Typed and renamed at once: the new text's names, not the preview's.
  s->set_new_pattern(QStringLiteral("C [#]"));
  emit s->changed();
  EXPECT_FALSE(rename_preview_settled(*w));
  EXPECT_EQ(preview(*w)[2].new_name, QStringLiteral("B 3.txt"));
  emit s->accept(2);
  EXPECT_FALSE(s->open());
  ASSERT_TRUE(wait_for([&] { return listing() == std::vector<std::string>{"C 1.txt", "C 2.txt", "C 3.txt"}; }))
      << listing().front();
}

// The worker keeps the names of a folder that had long been unchanged from
// one key to the next: a file made there between two keys is still a clash
// at the next key.
TEST_F(NamingWindow, AFileMadeBetweenKeysIsAClash) {
  std::vector<std::string> names;
  for (int i = 1; i <= 100; ++i) {
    names.push_back("f" + std::to_string(1000 + i) + ".txt");
    dir_.write(names.back(), "x");
  }
  struct stat st {};
  ASSERT_EQ(::stat(dir_.host().c_str(), &st), 0);
  const struct timespec long_ago[2] = {{st.st_mtim.tv_sec - 60, 0}, {st.st_mtim.tv_sec - 60, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, dir_.host().c_str(), long_ago, 0), 0);
  WindowRef w = open(dir_.win());
  ASSERT_TRUE(w);
  select(*w, names);
  ui::RenameState* s = open_whole_stem_rename(*w);
  s->set_new_pattern(QStringLiteral("N [#]"));
  emit s->changed();
  settle(*w);
  EXPECT_EQ(s->summary(), QStringLiteral("100 to rename"));
  dir_.write("M 7.txt", "x");
  s->set_new_pattern(QStringLiteral("M [#]"));
  emit s->changed();
  settle(*w);
  EXPECT_EQ(s->summary(), QStringLiteral("99 to rename · 1 clash"));
  EXPECT_EQ(preview(*w)[6].state, int(core::RenameRowState::Clash));
  EXPECT_FALSE(s->rename_ready());
}

TEST_F(NamingWindow, RenamingInPlace) {
  for (const char* f : {"report.TXT", "taken.txt", "second.txt"}) dir_.write(f, "x");
  WindowRef w = open(dir_.win());
  ASSERT_TRUE(w);
  TabRef tab = display_active_tab(*w, 0);
  select(*w, {"report.TXT"});
  const QString f2(QChar(char16_t(0xF705)));
  ASSERT_TRUE(w->face->key_pressed(0, f2, false, false, false));
  ASSERT_TRUE(tab->rename.entry);
  EXPECT_EQ(tab->rename.name, "report.TXT");
  ui::DisplayRow* d = w->displays_model->at(0);
  EXPECT_EQ(d->rename_editor().text, QStringLiteral("report.TXT"));
  EXPECT_EQ(d->rename_editor().select_length, 6);

  // A separator is told while typing; Enter keeps the editor with the message.
  emit w->face->rename_text_changed(0, QStringLiteral("a/b"));
  EXPECT_FALSE(d->rename_editor().error.isEmpty());
  const int serial = tab->rename.serial;
  emit w->face->rename_commit(0, 0, 1, QStringLiteral("a/b"));
  EXPECT_TRUE(tab->rename.entry);
  EXPECT_GT(tab->rename.serial, serial);
  // A name taken by another item: Enter keeps it, leaving gives up with a warning.
  emit w->face->rename_commit(0, 0, 1, QStringLiteral("taken.txt"));
  EXPECT_EQ(tab->rename.error, "There's already an item called \u201Ctaken.txt\u201D here");
  emit w->face->rename_commit(0, 0, 2, QStringLiteral("taken.txt"));
  EXPECT_FALSE(tab->rename.entry);
  EXPECT_EQ(w->face->notice_title(), QStringLiteral("\u201Creport.TXT\u201D wasn't renamed"));

  // Only the case changes: renamed although "report.txt" "exists".
  start_inline_rename(*w, 0);
  emit w->face->rename_commit(0, 0, 1, QStringLiteral("report.txt"));
  ASSERT_TRUE(wait_for([&] { return listed(*w, "report.txt"); }));

  // Doing something else commits the typed name.
  select(*w, {"second.txt"});
  start_inline_rename(*w, 0);
  emit w->face->rename_text_changed(0, QStringLiteral("2nd.txt"));
  commit_inline_renames(*w);
  EXPECT_FALSE(tab->rename.entry);
  ASSERT_TRUE(wait_for([&] { return there("2nd.txt"); }));

  // Two selected items go to the batch dialog.
  ASSERT_TRUE(wait_for([&] { return listed(*w, "2nd.txt"); }));
  select(*w, {"2nd.txt", "taken.txt"});
  start_inline_rename(*w, 0);
  EXPECT_TRUE(w->globals->rename_state()->open());
  EXPECT_FALSE(tab->rename.entry);
  run_batch_rename(*w, 0);
}

TEST_F(NamingWindow, RenamingAFolderInTheTree) {
  dir_.mkdir("old/inner");
  dir_.write("taken", "x");
  WindowRef w = open(dir_.win_path("old\\inner"));
  ASSERT_TRUE(w && w->state_slots.find<TreeControl>());
  auto row_of = [&](const std::string& path) -> std::optional<size_t> {
    const FolderTree& t = tree_of_display(*w, 0).tree;
    for (size_t i = 0; i < t.nodes.size(); ++i)
      if (t.nodes[i].path == path) return i;
    return std::nullopt;
  };
  ASSERT_TRUE(wait_for([&] { return row_of(dir_.win_path("old\\inner")).has_value(); }));
  const size_t row = *row_of(dir_.win_path("old"));
  // F2 on the tree's current row opens its box with the name.
  tree_of_display(*w, 0).tree.current = row;
  const QString f2(QChar(char16_t(0xF705)));
  ASSERT_TRUE(w->face->tree_key_pressed(0, f2, false, false, false));
  EXPECT_EQ(w->face->tree_rename_row(), int(row));
  EXPECT_EQ(w->face->tree_rename().text, QStringLiteral("old"));

  // A separator, or a name taken, keeps the box open with its message.
  for (const char* bad : {"a/b", "taken"}) {
    emit w->face->tree_rename_committed(0, int(row), 1, QString::fromUtf8(bad));
    EXPECT_EQ(w->face->tree_rename_row(), int(row)) << bad;
    EXPECT_FALSE(w->face->tree_rename().error.isEmpty()) << bad;
  }
  // Renamed: the row and the rows below take the new path at once, the disk follows.
  emit w->face->tree_rename_committed(0, int(row), 1, QStringLiteral("  renamed "));
  EXPECT_EQ(w->face->tree_rename_row(), -1);
  EXPECT_EQ(row_of(dir_.win_path("renamed")), row);
  EXPECT_TRUE(row_of(dir_.win_path("renamed\\inner")).has_value());
  EXPECT_FALSE(row_of(dir_.win_path("old\\inner")).has_value());
  ASSERT_TRUE(wait_for([&] { return there("renamed/inner") && !there("old"); }));

  // A drive's root keeps its name.
  start_folder_rename(*w, 0, "C:\\");
  EXPECT_EQ(w->face->notice_title(), QStringLiteral("This folder can't be renamed here"));
  EXPECT_EQ(w->face->tree_rename_row(), -1);
}

TEST_F(NamingWindow, ASlowSecondClickStartsRenaming) {
  dir_.write("one.txt", "x");
  dir_.write("two.txt", "x");
  WindowRef w = open(dir_.win());
  ASSERT_TRUE(w);
  TabRef tab = display_active_tab(*w, 0);
  select(*w, {"one.txt"});
  const size_t entry = *tab->selection.focus;
  struct Case {
    bool drag, dialog;
    bool renames;
  };
  for (const Case c : {Case{false, false, true}, Case{true, false, false}, Case{false, true, false}}) {
    tab->rename = InlineRename{};
    QElapsedTimer since;
    since.start();
    note_rename_press(*w, 0, entry);
    rename_click_completed(*w, 0, entry);
    if (c.drag) note_drag_started(*w);
    if (c.dialog) open_new_folder_dialog(*w, 0);
    QTest::qWait(300);
    if (since.elapsed() < 600) {
      EXPECT_FALSE(tab->rename.entry);  // not before 650 ms
    }
    // A loaded machine may fire the timer late: a rename is waited for, its absence checked after 900 ms.
    if (c.renames)
      EXPECT_TRUE(QTest::qWaitFor([&] { return tab->rename.entry.has_value(); }, 10000));
    else {
      QTest::qWait(600);
      EXPECT_FALSE(tab->rename.entry.has_value()) << c.drag << c.dialog;
    }
    if (c.dialog) create_new_folders(*w, false);
    QTest::qWait(900);  // the drag's 850 ms are over
  }
  // A timer that fires late (a busy machine) still doesn't rename after a drag.
  tab->rename = InlineRename{};
  note_rename_press(*w, 0, entry);
  rename_click_completed(*w, 0, entry);
  note_drag_started(*w);
  std::this_thread::sleep_for(std::chrono::milliseconds(1000));  // the UI thread busy past the grace
  QTest::qWait(300);
  EXPECT_FALSE(tab->rename.entry);
  // A press on an item that was not the only selected one arms nothing.
  tab->rename = InlineRename{};
  select(*w, {"one.txt", "two.txt"});
  note_rename_press(*w, 0, entry);
  rename_click_completed(*w, 0, entry);
  QTest::qWait(800);
  EXPECT_FALSE(tab->rename.entry);
}

TEST_F(NamingWindow, NewFolderFromTheMenuIsNamedFreelyAndRenamedInPlace) {
  WindowRef w = open(dir_.win());
  ASSERT_TRUE(w);
  TabRef tab = display_active_tab(*w, 0);
  for (const char* expected : {"New folder", "New folder (2)"}) {
    make_new_folder(*w, 0);
    EXPECT_TRUE(there(expected)) << expected;
    ASSERT_TRUE(wait_for([&] { return tab->rename.entry && tab->rename.name == expected; })) << expected;
    EXPECT_EQ(tab->entries[*tab->selection.focus].name(), expected);
    emit w->face->rename_commit(0, 0, 0, QString());
  }
  // The menu: "Folder" first, enabled in a plain folder.
  show_new_menu(*w, 10, 10);
  EXPECT_TRUE(w->face->popup_menu_open());
  auto* rows = static_cast<ui::RecordListModel<ui::MenuRow>*>(w->face->popup_rows());
  ASSERT_GE(rows->rowCount(), 1);
  EXPECT_EQ(rows->rows()[0].label, QStringLiteral("Folder"));
  EXPECT_FALSE(rows->rows()[0].disabled);
  emit w->face->popup_choose(0);
  EXPECT_TRUE(there("New folder (3)"));
}

// A folder made by New folder is on the undo stack: Ctrl+Z takes it back
// before any older job.
TEST_F(NamingWindow, ANewFolderIsTheNewestRecordToUndo) {
  WindowRef w = open(dir_.win());
  ASSERT_TRUE(w);
  make_new_folder(*w, 0);
  ASSERT_TRUE(there("New folder"));
  auto last = store::store_last_done_undo(store::ui_store());
  ASSERT_TRUE(last && *last);
  EXPECT_EQ((*last)->action, "create_folder");
  EXPECT_EQ((*last)->items.dump(), nlohmann::json({{"dirs", {dir_.win_path("New folder")}}}).dump());
  (void)store::store_mark_undo_undone(store::ui_store(), (*last)->id);
}

TEST_F(NamingWindow, TheTerminalStartsInTheFolderWithoutAShellLine) {
  test::TempDir bin;
  const std::string record = bin.host_path("record");
  const std::string script = bin.write("x-terminal-emulator", "#!/bin/sh\npwd > '" + record +
                                                                  "'\nfor a in \"$@\"; do echo \"[$a]\"; done >> '" +
                                                                  record + "'\n");
  ::chmod(script.c_str(), 0755);
  const std::string old_path = getenv("PATH") ? getenv("PATH") : "";
  setenv("PATH", (bin.host() + ":" + old_path).c_str(), 1);
  dir_.mkdir("it's $(touch pwned) ; x");
  WindowRef w = open(dir_.win());
  ASSERT_TRUE(w);
  select(*w, {"it's $(touch pwned) ; x"});
  open_terminal_here(*w, false);
  ASSERT_TRUE(wait_for([&] { return fs::exists(record) && fs::file_size(record) > 0; }));
  QTest::qWait(100);
  std::ifstream in(record);
  std::string text((std::istreambuf_iterator<char>(in)), {});
  EXPECT_EQ(text, dir_.host_path("it's $(touch pwned) ; x") + "\n");  // no arguments at all
  EXPECT_FALSE(there("pwned"));
  setenv("PATH", old_path.c_str(), 1);
}

// A terminal that can't start says why in the window, in its first line,
// instead of on this program's error output.
TEST_F(NamingWindow, ATerminalThatCantStartSaysWhyInTheNotice) {
  test::TempDir bin;
  const std::string script = bin.write("x-terminal-emulator",
                                       "#!/bin/sh\necho 'xterm: Xt error: Can'\\''t open display: :99' >&2\n"
                                       "echo 'xterm: DISPLAY is not set' >&2\nexit 1\n");
  ::chmod(script.c_str(), 0755);
  const std::string old_path = getenv("PATH") ? getenv("PATH") : "";
  setenv("PATH", (bin.host() + ":" + old_path).c_str(), 1);
  WindowRef w = open(dir_.win());
  ASSERT_TRUE(w);
  test::CaughtErrorOutput caught;
  open_terminal_here(*w, false);
  ASSERT_TRUE(wait_for([&] { return w->face->notice_open(); }));
  EXPECT_EQ(w->face->notice_title(), QStringLiteral("Couldn't open the terminal"));
  EXPECT_EQ(w->face->notice_message(), QStringLiteral("xterm: Xt error: Can't open display: :99"));
  EXPECT_EQ(caught.text(), "");
  setenv("PATH", old_path.c_str(), 1);
}

}  // namespace
}  // namespace orv::app
