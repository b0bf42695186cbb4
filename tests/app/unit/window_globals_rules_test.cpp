// The rules the controllers keep for the window's globals, each on a real
// window: what an opening resets whatever the last use left, the peek's
// picture keys, the site list's chosen row, the palette's refill, the
// Customize page's fresh state and its opening and closing; and a key bound
// "anyway" over one the file list answers itself.
#include <QImage>
#include <QQuickView>
#include <QTest>
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "app/base/command_ids.h"
#include "app/base/customization.h"
#include "app/base/test_hooks.h"
#include "app/unit/window_fixture.h"
#include "app/viewer/viewer.h"
#include "app/viewer/viewer_content.h"
#include "app/window/commands.h"
#include "records/customize.h"
#include "support/temp_dir.h"
#include "ui/display_models.h"
#include "ui/keys.h"
#include "ui/objects_gen.h"
#include "ui/shared_globals.h"
#include "ui/surfaces_gen.h"

namespace orv::app {
namespace {

class GlobalsRules : public WindowTest {
 protected:
  void SetUp() override {
    store_ = *store::open_store_in_memory();
    use_store(store_);
    forget_customize_config();
    dir_.mkdir("sub");
    dir_.write("notes.txt", "n");
    dir_.write("more.txt", "m");
    QImage picture(400, 300, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    ASSERT_TRUE(picture.save(QString::fromStdString(dir_.host_path("photo.png"))));
  }
  void TearDown() override {
    WindowTest::TearDown();
    forget_customize_config();  // the bindings saved here stay with this test's store
  }
  // Presses a key in the first display as the markup passes it on.
  static bool press_in_list(WindowState& w, int qt_key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    const QString key = ui::key_text(qt_key, {}, mods);
    return w.face->key_pressed(0, key, mods & Qt::ControlModifier, mods & Qt::ShiftModifier, mods & Qt::AltModifier);
  }
  store::Store store_;
  test::TempDir dir_;
};

// F2 bound to a command in the file list with "Use them anyway" runs that
// command there, and no rename starts; taken away, F2 renames again.
TEST_F(GlobalsRules, AKeyBoundAnywayOverF2RunsItsCommandInTheFileList) {
  records::Config config;
  config.hotkeys.push_back({"F2", "folder.new", records::HotkeyScope::Window});
  ASSERT_TRUE(save_customization(config));
  WindowRef w = open(dir_.win());
  ASSERT_TRUE(w);
  select(*w, {"notes.txt"});
  ui::NewFolderState* new_folders = w->globals->new_folder_state();
  ASSERT_FALSE(new_folders->open());
  EXPECT_TRUE(press_in_list(*w, Qt::Key_F2));
  EXPECT_TRUE(new_folders->open());
  EXPECT_LT(w->displays_model->at(0)->rename_row(), 0) << "F2 renamed all the same";
  new_folders->set_open(false);

  // Bound in the folder tree only, F2 in the file list renames as before.
  config.hotkeys = {{"F2", "folder.new", records::HotkeyScope::Tree}};
  ASSERT_TRUE(save_customization(config));
  select(*w, {"notes.txt"});
  EXPECT_TRUE(press_in_list(*w, Qt::Key_F2));
  EXPECT_FALSE(new_folders->open());
  EXPECT_GE(w->displays_model->at(0)->rename_row(), 0);
}

// Each arrow key on a picture in the peek asks for one pan with its step: two
// Right presses raise the request twice with the same step.
TEST_F(GlobalsRules, ArrowsOnAPeekedPictureAskForOnePanEach) {
  WindowRef w = open(dir_.win());
  ASSERT_TRUE(w);
  w->view->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(w->view.get()));
  ASSERT_TRUE(wait_for([&] { return w->viewer != nullptr; }));
  ui::PreviewState* s = w->globals->preview_state();
  select(*w, {"photo.png"});
  run_command(*w, cmd::kPeek);
  ASSERT_TRUE(s->peek_shown());
  ASSERT_TRUE(wait_for([&] { return s->content_kind() == kPreviewPicture; }));
  std::vector<std::tuple<int, int, int>> asked;  // (request, x, y) as each request is told
  QObject::connect(s, &ui::PreviewState::pan_requestChanged, s,
                   [&] { asked.emplace_back(s->pan_request(), s->pan_x(), s->pan_y()); });
  const int first = s->pan_request();
  for (int i = 0; i < 2; ++i) EXPECT_TRUE(press_in_list(*w, Qt::Key_Right));
  EXPECT_TRUE(press_in_list(*w, Qt::Key_Up));
  EXPECT_TRUE(press_in_list(*w, Qt::Key_Left));
  EXPECT_TRUE(press_in_list(*w, Qt::Key_Down));
  const std::vector<std::tuple<int, int, int>> expected = {
      {first + 1, 1, 0}, {first + 2, 1, 0}, {first + 3, 0, -1}, {first + 4, -1, 0}, {first + 5, 0, 1}};
  EXPECT_EQ(asked, expected);
  // The arrows move nothing in the list while the peek shows.
  EXPECT_EQ(display_active_tab(*w, 0)->entries[*display_active_tab(*w, 0)->selection.focus].name(), "photo.png");
}

// An SVG that can't be drawn fills the preview pane with the failure and its
// message; one that can be shows its picture, drawn whole, with no message.
TEST_F(GlobalsRules, AnSvgThatCantBeDrawnShowsTheFailureInThePreview) {
  dir_.write("broken.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\"><rect width=");
  dir_.write("fine.svg",
             "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"20\" height=\"10\">"
             "<rect width=\"20\" height=\"10\" fill=\"red\"/></svg>");
  WindowRef w = open(dir_.win());
  ASSERT_TRUE(w);
  w->view->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(w->view.get()));
  ASSERT_TRUE(wait_for([&] { return w->viewer != nullptr; }));
  ui::PreviewState* s = w->globals->preview_state();
  run_command(*w, cmd::kPreview);
  ASSERT_TRUE(s->shown());
  select(*w, {"broken.svg"});
  w->viewer->schedule_preview();
  ASSERT_TRUE(wait_for([&] { return s->content_kind() == kPreviewFailure; }))
      << s->content_kind() << " " << s->message().toStdString();
  EXPECT_EQ(s->message(), QStringLiteral("This SVG can't be drawn."));
  select(*w, {"fine.svg"});
  w->viewer->schedule_preview();
  ASSERT_TRUE(wait_for([&] { return s->content_kind() == kPreviewPicture; }));
  EXPECT_EQ(s->message(), QString());
  // Drawn whole at the picture's size in the pane, red through.
  const QImage drawn = s->picture();
  ASSERT_FALSE(drawn.isNull());
  EXPECT_EQ(drawn.width(), 2 * drawn.height());
  for (const QPoint at : {QPoint(0, 0), QPoint(drawn.width() / 2, drawn.height() / 2),
                          QPoint(drawn.width() - 1, drawn.height() - 1)})
    EXPECT_EQ(drawn.pixel(at), qRgb(255, 0, 0)) << at.x() << "," << at.y();
}

// Opening the rename dialog leaves no chosen row and no preset name, and the
// attributes dialog no recursive choice, whatever the last use left.
TEST_F(GlobalsRules, OpeningADialogAgainStartsFromItsRule) {
  WindowRef w = open(dir_.win());
  ASSERT_TRUE(w);
  ui::RenameState* rename = w->globals->rename_state();
  select(*w, {"notes.txt", "more.txt"});
  run_command(*w, cmd::kRename);
  ASSERT_TRUE(rename->open());
  EXPECT_EQ(rename->selected_row(), -1);
  EXPECT_EQ(rename->preset_name(), QString());
  rename->set_selected_row(1);
  rename->set_preset_name(QStringLiteral("Old one"));
  rename->set_open(false);
  run_command(*w, cmd::kRename);
  ASSERT_TRUE(rename->open());
  EXPECT_EQ(rename->selected_row(), -1);
  EXPECT_EQ(rename->preset_name(), QString());
  rename->set_open(false);

  ui::AttributesState* attributes = w->globals->attributes_state();
  select(*w, {"sub"});
  run_command(*w, cmd::kAttributes);
  ASSERT_TRUE(attributes->open());
  ASSERT_TRUE(attributes->has_folders());
  EXPECT_FALSE(attributes->recursive());
  attributes->set_recursive(true);
  attributes->set_open(false);
  run_command(*w, cmd::kAttributes);
  ASSERT_TRUE(attributes->open());
  EXPECT_FALSE(attributes->recursive());
  attributes->set_open(false);
  select(*w, {"notes.txt"});
  run_command(*w, cmd::kAttributes);
  EXPECT_FALSE(attributes->has_folders());
  EXPECT_FALSE(attributes->recursive());
}

// A row chosen beyond the site list gives the empty quick-connect form and
// is still the chosen row; a row of the list is chosen as it is.
TEST_F(GlobalsRules, ARowBeyondTheSiteListStillCountsAsChosen) {
  WindowRef w = open(dir_.win());
  ASSERT_TRUE(w);
  ui::FtpSitesState* s = w->globals->ftp_sites_state();
  run_command(*w, cmd::kFtp);
  ASSERT_TRUE(s->open());
  const int rows = int(s->sites()->rowCount());
  ASSERT_GT(rows, 0);
  s->set_message(QStringLiteral("old message"));
  s->set_password(QStringLiteral("typed"));
  for (int row : {rows + 3, -2}) {
    emit s->select_site(row);
    EXPECT_EQ(s->selected_site(), row);
    EXPECT_EQ(s->entry_kind(), 0);
    EXPECT_EQ(s->site_name(), QString());
    EXPECT_EQ(s->message(), QString());
    EXPECT_EQ(s->password(), QString());
  }
  emit s->select_site(0);
  EXPECT_EQ(s->selected_site(), 0);
}

// Every refill of the palette's list puts the choice back on its first row.
TEST_F(GlobalsRules, EveryRefillOfThePaletteChoosesTheFirstRow) {
  WindowRef w = open(dir_.win());
  ASSERT_TRUE(w);
  ui::PaletteState* s = w->globals->palette_state();
  run_command(*w, cmd::kPalette);
  ASSERT_TRUE(s->open());
  EXPECT_EQ(s->selected(), 0);
  for (const char* text : {"new", "n", "", "zzzz nothing"}) {
    s->set_selected(3);
    emit s->query_changed(QString::fromUtf8(text));
    EXPECT_EQ(s->selected(), 0) << text;
  }
}

// A fresh window's Customize page chooses nothing; opening it puts the first
// page and an empty search with nothing chosen, closing it ends a drag.
TEST_F(GlobalsRules, TheCustomizePageStartsAndOpensWithNothingChosen) {
  WindowRef w = open(dir_.win());
  ASSERT_TRUE(w);
  ui::CustomizeState* s = w->globals->customize_state();
  for (const char* name : {"list_selected", "toolbar_position", "group_selected", "type_menu_selected",
                           "hotkeys_command", "hotkey_selected", "theme_selected", "drag_source", "drag_target",
                           "user_command_selected"})
    EXPECT_EQ(s->property(name).toInt(), -1) << name;
  EXPECT_EQ(s->page(), 0);
  EXPECT_EQ(s->look_scale(), 100);
  EXPECT_EQ(s->look_density(), 1);
  EXPECT_FALSE(s->open());

  // What a last use left behind.
  s->set_page(3);
  s->set_list_selected(2);
  s->set_toolbar_position(1);
  s->set_list_search(QStringLiteral("old search"));
  run_command(*w, cmd::kCustomize);
  ASSERT_TRUE(s->open());
  EXPECT_EQ(s->page(), 0);
  EXPECT_EQ(s->list_selected(), -1);
  EXPECT_EQ(s->toolbar_position(), -1);
  EXPECT_EQ(s->list_search(), QString());
  // The command lists and the hotkeys page are filled as it opens.
  EXPECT_GT(s->list_rows()->rowCount(), 0);
  EXPECT_GT(s->hotkey_rows()->rowCount(), 0);

  s->set_dragging(true);
  emit s->close();
  EXPECT_FALSE(s->open());
  EXPECT_FALSE(s->dragging());
}

}  // namespace
}  // namespace orv::app
