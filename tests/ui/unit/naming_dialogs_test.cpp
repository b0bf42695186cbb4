// The new-folder and rename dialogs in a real window on the offscreen
// platform: geometry, which parts come and go with the state, what each
// control writes and raises and in what order, keys, focus and colours.
#include <QQuickItem>
#include <QQuickView>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include "ui/record_model.h"
#include "ui/shared_globals.h"
#include "ui/translations.h"
#include "ui/window_engine.h"
#include "patience.h"

namespace orv::ui {
namespace {


// Loads one dialog into a window on an engine made anew for the test. The state objects are
// reached through the engine, not the view, so a test fills them first and then calls open(), and
// the dialog finds its values in place as it loads. After that a test acts through real mouse and
// key events and reads the result from the items, the state or signal spies.
class NamingDialogs : public testing::Test {
 protected:
  void SetUp() override { engine_ = new_window_engine(); }
  // A second call replaces the earlier view on the same engine, with the state kept. Keys and
  // focus need an active window, so it waits for the window to be exposed and then active before
  // it lets the dialog settle.
  void open(const QString& component, QSize size = {1200, 800}) {
    view_ = std::make_unique<QQuickView>(engine_.get(), nullptr);
    // The root item takes the window's size, so a later view_->resize() also lays the dialog out
    // again.
    view_->setResizeMode(QQuickView::SizeRootObjectToView);
    view_->setSource(component_url(component));
    ASSERT_EQ(view_->status(), QQuickView::Ready);
    view_->resize(size);
    view_->show();
    view_->requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view_.get(), kPatienceMs));
    ASSERT_TRUE(QTest::qWaitForWindowActive(view_.get(), kPatienceMs));
    settle();
  }
  SharedGlobals* globals() { return SharedGlobals::of(engine_.get()); }
  NewFolderState* nf() { return globals()->new_folder_state(); }
  RenameState* rn() { return globals()->rename_state(); }
  Theme* theme() { return globals()->theme(); }
  // Searches depth first, a parent before its children. isVisible() is also false for an item
  // under a hidden parent, so a hidden part counts as absent; the checks with exists() rest on
  // that.
  QQuickItem* find(const QString& name, QQuickItem* from = nullptr) {
    if (!from) from = view_->rootObject();
    if (from->objectName() == name && from->isVisible()) return from;
    for (QQuickItem* child : from->childItems())
      if (QQuickItem* found = find(name, child)) return found;
    return nullptr;
  }
  // Same walk and same visibility rule as find(), but it goes on after a match. Matches come in
  // the order of childItems(), and the tests index them as rows.
  std::vector<QQuickItem*> find_all(const QString& name, QQuickItem* from = nullptr) {
    std::vector<QQuickItem*> out;
    if (!from) from = view_->rootObject();
    if (from->objectName() == name && from->isVisible()) out.push_back(from);
    for (QQuickItem* child : from->childItems())
      for (QQuickItem* i : find_all(name, child)) out.push_back(i);
    return out;
  }
  // Settles first, so that the last write to the state has reached the items. A miss fails the
  // test with the name looked for and gives null, which rect() turns into an empty rectangle.
  QQuickItem* item(const QString& name) {
    settle();
    QQuickItem* found = find(name);
    EXPECT_NE(found, nullptr) << name.toStdString();
    return found;
  }
  bool exists(const QString& name) {
    settle();
    return find(name) != nullptr;
  }
  // Scene coordinates are the window's own, the ones QTest's mouse functions expect, so these
  // rectangles can be used for clicks as they are.
  QRectF rect(QQuickItem* i) { return i ? QRectF(i->mapToScene(QPointF(0, 0)), i->size()) : QRectF(); }
  QRectF rect(const QString& name) { return rect(item(name)); }
  // Presses the window at the item's centre rather than calling the item, so the event takes the
  // same way as a user's click and a disabled control doesn't react to it.
  void click(const QString& name, Qt::KeyboardModifiers mods = {}) {
    QTest::mouseClick(view_.get(), Qt::LeftButton, mods, rect(name).center().toPoint());
  }
  // Sends one key for each char, so the text has to be ASCII. The keys go to whatever has the
  // focus in the window.
  void type(const char* text) {
    for (const char* c = text; *c; ++c) QTest::keyClick(view_.get(), *c);
  }
  // Several rounds, because handling one event can post others, such as a new layout after a
  // changed binding. Five waits of 5 ms make about 25 ms a call.
  void settle() {
    for (int i = 0; i < 5; ++i) {
      QCoreApplication::processEvents();
      QTest::qWait(5);
    }
  }
  QQuickItem* focused() { return view_->activeFocusItem(); }

  // Declared before view_, so it is destroyed after it: the view uses this engine until its own
  // end.
  std::unique_ptr<QQmlEngine> engine_;
  std::unique_ptr<QQuickView> view_;
};

// ---- New folder ----------------------------------------------------------------

TEST_F(NamingDialogs, NewFolderFieldCreateAndKeys) {
  nf()->set_open(true);
  nf()->set_title("C:\\Users\\me");
  nf()->set_names_text("New folder");
  nf()->set_then_label("Stay here");
  // The numbers fit the values above: "New folder" has 10 characters, and C:\Users\me (11), a
  // backslash and the name make 22. The line is given as finished text.
  nf()->set_warning("10 characters · path 22 of 259 characters");
  open("naming/NewFolderDialog.qml");
  // The spies start after open(), so signals raised while the dialog loads don't count.
  QSignalSpy accept(nf(), &NewFolderState::accept);
  QSignalSpy changed(nf(), &NewFolderState::names_changed);
  QSignalSpy menu(nf(), &NewFolderState::then_menu);
  QRectF panel = rect("dialogPanel");
  EXPECT_DOUBLE_EQ(panel.width(), 480);
  // Centred in the window: (1200 − 480) / 2 = 360 px on either side.
  EXPECT_DOUBLE_EQ(panel.x(), (1200 - 480) / 2.0);
  // The name field has the keyboard, its text selected.
  auto* input = item("newFolderName")->property("input").value<QQuickItem*>();
  // The named field is a wrapper; the focus and the selection are on the text item inside it,
  // reached through its `input` property.
  EXPECT_TRUE(input->hasActiveFocus());
  EXPECT_EQ(input->property("selectedText").toString(), "New folder");
  EXPECT_EQ(item("newFolderPlace")->property("text").toString(), "In C:\\Users\\me");
  QQuickItem* create = item("newFolderCreate");
  EXPECT_TRUE(create->isEnabled());
  // The first letter replaces the selected "New folder", and every letter raises names_changed:
  // seven keys, seven signals, the last with the whole name.
  type("Reports");
  EXPECT_EQ(nf()->names_text(), "Reports");
  ASSERT_EQ(changed.count(), 7);
  EXPECT_EQ(changed.last()[0].toString(), "Reports");
  // A problem disables Create; Enter still asks and the application decides.
  nf()->set_summary("That folder is already here");
  settle();
  EXPECT_FALSE(create->isEnabled());
  QTest::keyClick(view_.get(), Qt::Key_Return);
  ASSERT_EQ(accept.count(), 1);
  // The signal's argument tells the answers apart: true asks to create, false is Escape's.
  EXPECT_TRUE(accept[0][0].toBool());
  // With the problem cleared, the empty name alone has to keep Create disabled.
  nf()->set_summary("");
  nf()->set_names_text("");
  settle();
  EXPECT_FALSE(create->isEnabled());
  // The "then" field opens its menu under itself.
  click("newFolderThen");
  ASSERT_EQ(menu.count(), 1);
  QRectF then = rect("newFolderThen");
  // The signal carries a window position: the field's left edge, and 32 px below its top.
  EXPECT_DOUBLE_EQ(menu[0][0].toDouble(), then.x());
  EXPECT_DOUBLE_EQ(menu[0][1].toDouble(), then.y() + 32);
  EXPECT_DOUBLE_EQ(then.width(), 180);
  // Escape from anywhere: once.
  item("newFolderSeveral")->forceActiveFocus();
  QTest::keyClick(view_.get(), Qt::Key_Escape);
  // Enter's signal from before plus this one. A key answered by both the check box and the dialog
  // would make it 3.
  ASSERT_EQ(accept.count(), 2);
  EXPECT_FALSE(accept[1][0].toBool());
  // The long-path line turns red.
  QQuickItem* warning = item("newFolderWarning");
  EXPECT_EQ(warning->property("color").value<QColor>(), theme()->text_secondary());
  // This flag changes the colour alone; the warning's text stays as it was set.
  nf()->set_check_flag(true);
  settle();
  EXPECT_EQ(warning->property("color").value<QColor>(), theme()->error());
}

TEST_F(NamingDialogs, NewFolderSeveralNamesBoxProblemAndPreview) {
  nf()->set_open(true);
  nf()->set_names_text("a|b");
  open("naming/NewFolderDialog.qml");
  QSignalSpy accept(nf(), &NewFolderState::accept);
  QSignalSpy changed(nf(), &NewFolderState::names_changed);
  // Kept to show below that the hint changes once several names are allowed.
  const QString hint = item("newFolderHint")->property("text").toString();
  // Ticking the box writes the flag first, then asks once; the text stays.
  bool flag_when_asked = false;
  // The flag is read inside the signal, since a check after the click couldn't tell whether it was
  // stored before or after the asking.
  QObject::connect(nf(), &NewFolderState::names_changed, [&] { flag_when_asked = nf()->flag(); });
  click("newFolderSeveral");
  ASSERT_EQ(changed.count(), 1);
  EXPECT_TRUE(flag_when_asked);
  EXPECT_EQ(changed[0][0].toString(), "a|b");
  EXPECT_FALSE(exists("newFolderName"));
  QQuickItem* box = item("newFolderNames");
  EXPECT_DOUBLE_EQ(box->height(), 120);
  EXPECT_NE(item("newFolderHint")->property("text").toString(), hint);
  auto* edit = item("newFolderNamesInput");
  EXPECT_TRUE(edit->hasActiveFocus());
  EXPECT_EQ(edit->property("text").toString(), "a|b");
  // Return makes a line; Ctrl+Return asks to create and adds none.
  QTest::keyClick(view_.get(), Qt::Key_Return);
  // The c lands on the new line after "a|b", so the box took the text over with the cursor at its
  // end.
  type("c");
  EXPECT_EQ(nf()->names_text(), "a|b\nc");
  QTest::keyClick(view_.get(), Qt::Key_Return, Qt::ControlModifier);
  ASSERT_EQ(accept.count(), 1);
  EXPECT_TRUE(accept[0][0].toBool());
  EXPECT_EQ(nf()->names_text(), "a|b\nc");
  // A problem: red frame and the problem line; gone again when cleared.
  EXPECT_FALSE(exists("newFolderProblem"));
  nf()->set_summary("“a<” needs two numbers, like <1-12>");
  settle();
  EXPECT_TRUE(exists("newFolderProblem"));
  // `border` is a grouped property, an object with a colour of its own, hence the two steps.
  EXPECT_EQ(box->property("border").value<QObject*>()->property("color").value<QColor>(),
            theme()->error());
  // The heights are compared with each other rather than with fixed numbers, so the check doesn't
  // depend on the font.
  const double with_problem = rect("dialogPanel").height();
  nf()->set_summary("");
  settle();
  EXPECT_FALSE(exists("newFolderProblem"));
  EXPECT_LT(rect("dialogPanel").height(), with_problem);
  // The preview: one line, then twenty that stop at 118 px.
  auto* lines = new TextListModel(QStringList{"a"}, nf());
  // The model has nf() as its parent, which deletes it. The test keeps the pointer to change the
  // rows of a model already on show.
  nf()->set_folders(lines);
  settle();
  const double one = rect("newFolderPreview").height();
  // One row and 8 px around it. The limit of 118 px leaves 110 for rows, so twenty of them pass it
  // as soon as a row is taller than 5.5 px.
  EXPECT_DOUBLE_EQ(one, find_all("newFolderPreviewRow")[0]->height() + 8);
  QStringList many;
  for (int i = 0; i < 20; ++i) many << QString("folder %1").arg(i);
  lines->set_rows(many);
  settle();
  EXPECT_DOUBLE_EQ(rect("newFolderPreview").height(), 118);
  // An empty model takes the whole preview away, not just its rows.
  lines->set_rows({});
  settle();
  EXPECT_FALSE(exists("newFolderPreview"));
  // Escape in the box answers once.
  edit->forceActiveFocus();
  QTest::keyClick(view_.get(), Qt::Key_Escape);
  ASSERT_EQ(accept.count(), 2);
  EXPECT_FALSE(accept[1][0].toBool());
  // Back to one name: the field takes the keyboard.
  click("newFolderSeveral");
  EXPECT_FALSE(nf()->flag());
  EXPECT_TRUE(item("newFolderName")->property("input").value<QQuickItem*>()->hasActiveFocus());
}

TEST_F(NamingDialogs, TextsInTheUiLanguageKeepTheirBackslashes) {
  nf()->set_open(true);
  rn()->set_open(true);
  rn()->set_mode(2);
  // Installed before open(), so the dialogs' texts are in German from their first evaluation.
  ASSERT_TRUE(install_ui_translations("de"));
  open("naming/NewFolderDialog.qml");
  EXPECT_EQ(item("newFolderTitle")->property("text").toString(), "Neuer Ordner");
  EXPECT_TRUE(item("newFolderHint")->property("text").toString().startsWith("\\ oder / legt Ordner"));
  open("naming/RenameDialog.qml");
  EXPECT_EQ(item("renameNew")->property("accessible_label").toString(), "Neuer Name (\\1 setzt Gruppe 1 ein)");
  // The language is set without naming an engine, so it isn't tied to this fixture. English is put
  // back because other tests compare English texts.
  install_ui_translations("en");
}

// ---- Rename --------------------------------------------------------------------

class RenameDialogTest : public NamingDialogs {
 protected:
  // Gives the dialog a finished plan; call it before open(). Replacing "-" with a space turns
  // a-1.txt into a 1.txt; b-2.txt is also marked as typed by hand, and c.txt has no dash and so
  // doesn't match. The new names, the counts and the ready flag are written out here, so a changed
  // row needs the summary changed with it: two rows in state 1, one in state 2.
  void fill() {
    rn()->set_open(true);
    rn()->set_title("Rename 3 items");
    rn()->set_old_pattern("-");
    rn()->set_new_pattern(" ");
    rn()->set_number_start("1");
    rn()->set_number_step("1");
    rn()->set_number_width("1");
    rn()->set_case_label("Leave as typed");
    rn()->set_summary("2 to rename · 1 not matched");
    rows_ = filled_model<RenamePreviewItem>(
        {QVariantMap{{"old_name", "a-1.txt"}, {"new_name", "a 1.txt"}, {"state", 1}},
         QVariantMap{{"old_name", "b-2.txt"}, {"new_name", "b 2.txt"}, {"state", 1}, {"typed", true}},
         QVariantMap{{"old_name", "c.txt"}, {"new_name", "c.txt"}, {"state", 2}, {"note", "The pattern doesn't match"}}},
        rn());
    rn()->set_rows(rows_);
    rn()->set_rename_ready(true);
  }
  RecordListModel<RenamePreviewItem>* rows_ = nullptr;
};

TEST_F(RenameDialogTest, PanelFollowsTheWindowAndTheOldFieldHasTheKeyboard) {
  fill();
  open("naming/RenameDialog.qml", {1200, 800});
  // The panel's full size, centred: (1200 − 980) / 2 = 110 and (800 − 660) / 2 = 70.
  EXPECT_EQ(rect("dialogPanel"), QRectF(110, 70, 980, 660));
  EXPECT_EQ(item("renameOld")->property("input").value<QQuickItem*>(), focused());
  EXPECT_DOUBLE_EQ(rect("renamePresets").width(), 210);
  EXPECT_DOUBLE_EQ(rect("renameModes").height(), 36);
  view_->resize(800, 500);
  settle();
  // The window is now smaller than the full panel, which shrinks to leave 16 px on every side: 800
  // − 32 = 768 and 500 − 32 = 468. The presets column keeps its width.
  EXPECT_EQ(rect("dialogPanel"), QRectF(16, 16, 768, 468));
  EXPECT_DOUBLE_EQ(rect("renamePresets").width(), 210);
}

TEST_F(RenameDialogTest, PresetButtonsStayInTheirColumnInGerman) {
  fill();
  ASSERT_TRUE(install_ui_translations("de"));
  open("naming/RenameDialog.qml", {1200, 800});
  const QRectF column = rect("renamePresets");
  // 210 px is the width in English, and here the least; longer button texts may widen the column.
  EXPECT_GE(column.width(), 210);
  for (const char* name : {"renamePresetSave", "renamePresetDelete", "renamePresetsExport", "renamePresetsImport"}) {
    QQuickItem* button = item(name);
    // Each button as wide as its text, within the column and its 16-px margins.
    EXPECT_GE(button->width(), button->implicitWidth()) << name;
    // The half pixel allows for text widths that aren't whole numbers.
    EXPECT_LE(rect(name).right(), column.right() - 16 + 0.5) << name;
  }
  // The modes start 24 px after the column's actual right edge, so a wider column pushes them
  // along instead of running under them.
  EXPECT_DOUBLE_EQ(rect("renameModes").left(), column.right() + 24);
  install_ui_translations("en");
}

TEST_F(RenameDialogTest, ModesOptionsAndFieldsWriteThenAsk) {
  fill();
  open("naming/RenameDialog.qml");
  QSignalSpy changed(rn(), &RenameState::changed);
  QSignalSpy accept(rn(), &RenameState::accept);
  // Looks the field up anew at every call, as its label changes with the mode.
  auto label = [&](const char* field) {
    return item(field)->property("accessible_label").toString().toStdString();
  };
  EXPECT_EQ(label("renameOld"), "Old name (* and ? match anything)");
  EXPECT_EQ(item("renameOld")->property("placeholder").toString(), "*");
  // A mode: written, then one changed(); the labels follow.
  int mode_when_asked = -1;
  // Read inside the signal, as only that shows the mode was stored before the asking.
  QObject::connect(rn(), &RenameState::changed, [&] { mode_when_asked = rn()->mode(); });
  click("renameMode1");
  EXPECT_EQ(rn()->mode(), 1);
  EXPECT_EQ(mode_when_asked, 1);
  ASSERT_EQ(changed.count(), 1);
  EXPECT_EQ(label("renameOld"), "Find");
  EXPECT_EQ(label("renameNew"), "Replace with");
  EXPECT_EQ(item("renameOld")->property("placeholder").toString(), "");
  click("renameMode3");
  EXPECT_EQ(label("renameOld"), "Find (regular expression)");
  EXPECT_EQ(label("renameNew"), "Replace with");
  click("renameMode3");  // the checked one still asks
  // One for mode 1 and two for the two clicks on mode 3.
  EXPECT_EQ(changed.count(), 3);
  EXPECT_TRUE(item("renameMode3")->property("checked").toBool());
  EXPECT_FALSE(item("renameMode1")->property("checked").toBool());

  // An option: stored before changed(); it keeps following the state afterwards.
  bool flag_when_asked = false;
  QObject::connect(rn(), &RenameState::changed, [&] { flag_when_asked = rn()->ignore_ext(); });
  click("renameIgnoreExt");
  EXPECT_TRUE(rn()->ignore_ext());
  EXPECT_TRUE(flag_when_asked);
  // Written to the state from outside after the user's click. The box must still follow, which it
  // wouldn't if the click had replaced its binding with a fixed value.
  rn()->set_ignore_ext(false);  // a preset loaded
  settle();
  EXPECT_EQ(item("renameIgnoreExt")->property("state").toInt(), 0);
  // Inside folders: only with folders; a stored value still shows.
  rn()->set_recursive(true);
  settle();
  // Disabled and ticked at once: the stored value is shown even while it can't be changed.
  EXPECT_FALSE(item("renameRecursive")->isEnabled());
  EXPECT_EQ(item("renameRecursive")->property("state").toInt(), 1);

  // Typing in a pattern and a number: each edit asks.
  const int before = changed.count();
  item("renameNew")->property("input").value<QQuickItem*>()->forceActiveFocus();
  type("x");
  // Taking the focus this way selects nothing, so typing adds at the end: " " becomes " x", and
  // the width "1" below becomes "12".
  EXPECT_EQ(rn()->new_pattern(), " x");
  item("renameDigits")->property("input").value<QQuickItem*>()->forceActiveFocus();
  type("2");
  EXPECT_EQ(rn()->number_width(), "12");
  EXPECT_EQ(changed.count(), before + 2);
  // Enter in a number field raises nothing; in a pattern field it renames.
  QTest::keyClick(view_.get(), Qt::Key_Return);
  EXPECT_EQ(accept.count(), 0);
  item("renameOld")->property("input").value<QQuickItem*>()->forceActiveFocus();
  QTest::keyClick(view_.get(), Qt::Key_Return);
  ASSERT_EQ(accept.count(), 1);
  // Here the answer is a number, not a bool as in the new-folder dialog: 2 from Enter in a pattern
  // field, 0 from Escape.
  EXPECT_EQ(accept[0][0].toInt(), 2);
  QTest::keyClick(view_.get(), Qt::Key_Escape);
  ASSERT_EQ(accept.count(), 2);
  EXPECT_EQ(accept[1][0].toInt(), 0);
  // Escape from a check box: once, as Close.
  item("renameMatchCase")->forceActiveFocus();
  QTest::keyClick(view_.get(), Qt::Key_Escape);
  ASSERT_EQ(accept.count(), 3);
  EXPECT_EQ(accept[2][0].toInt(), 0);
}

TEST_F(RenameDialogTest, MenusOpenUnderTheirControls) {
  fill();
  open("naming/RenameDialog.qml");
  QSignalSpy tokens(rn(), &RenameState::tokens_menu);
  QSignalSpy cases(rn(), &RenameState::case_menu);
  QSignalSpy history(rn(), &RenameState::history_menu);
  // The controls raise a signal with a position, and no menu opens in this test, so three clicks
  // in a row each reach their own control.
  click("renameCodes");
  click("renameCase");
  click("renameRecent");
  ASSERT_EQ(tokens.count(), 1);
  ASSERT_EQ(cases.count(), 1);
  ASSERT_EQ(history.count(), 1);
  // The first pair fixes the type of the list, and the braced ones after it are converted to it.
  for (auto [spy, name] : {std::pair{&tokens, "renameCodes"}, {&cases, "renameCase"}, {&history, "renameRecent"}}) {
    QRectF r = rect(name);
    EXPECT_DOUBLE_EQ((*spy)[0][0].toDouble(), r.x()) << name;
    // The menu's top is the control's bottom edge, whatever the control's height.
    EXPECT_DOUBLE_EQ((*spy)[0][1].toDouble(), r.y() + r.height()) << name;
  }
  EXPECT_DOUBLE_EQ(rect("renameCase").width(), 210);
}

TEST_F(RenameDialogTest, PreviewRowsCountsAndTheRowEditor) {
  fill();
  open("naming/RenameDialog.qml");
  QSignalSpy toggled(rn(), &RenameState::row_toggle);
  QSignalSpy edit(rn(), &RenameState::row_event);
  QSignalSpy typed(rn(), &RenameState::row_name_edited);
  auto rows = find_all("renamePreviewRow");
  ASSERT_EQ(rows.size(), 3u);
  auto names = find_all("renameNewName");
  ASSERT_EQ(names.size(), 3u);
  // The row shows more than the new name: a mark when it was typed by hand, or the note on why it
  // stays as it is.
  EXPECT_EQ(names[1]->property("text").toString(), "b 2.txt  (typed)");
  EXPECT_EQ(names[2]->property("text").toString(), "c.txt  \u00B7 The pattern doesn't match");
  // Weight 600 sets off a name that will change; the unmatched row is in the secondary colour
  // instead.
  EXPECT_EQ(names[0]->property("font").value<QFont>().weight(), 600);
  EXPECT_EQ(names[2]->property("color").value<QColor>(), theme()->text_secondary());
  // (row width − 40) × 0.42 for the old name.
  EXPECT_NEAR(rows[0]->property("old_width").toDouble(), (rows[0]->width() - 40) * 0.42, 0.01);
  // The include box and a double click right of it.
  QRectF r0 = rect(rows[0]);
  // Aimed by distance from the row's left edge: 18 px in lies on the include box, and the 200 px
  // used below lie well to the right of it.
  QTest::mouseClick(view_.get(), Qt::LeftButton, {}, QPoint(int(r0.x() + 18), int(r0.center().y())));
  ASSERT_EQ(toggled.count(), 1);
  EXPECT_EQ(toggled[0][0].toInt(), 0);
  QRectF r1 = rect(rows[1]);
  QTest::mouseDClick(view_.get(), Qt::LeftButton, {}, QPoint(int(r1.x() + 200), int(r1.center().y())));
  ASSERT_EQ(edit.count(), 1);
  EXPECT_EQ(edit[0][0].toInt(), 1);
  // The application opens the row's editor: it takes the keyboard with the
  // name before the extension selected; Enter ends it once.
  RenameEditor start;
  start.text = "b 2.txt";
  start.text_length = 7;
  start.serial = 1;
  // The selection is the 3 characters "b 2" of the 7 in "b 2.txt". The x typed below replaces just
  // these, which leaves "x.txt".
  start.select_mode = 0;
  start.select_length = 3;
  // The editor's start values go in first, so they are in place when set_selected_row opens the
  // editor on row 1.
  rn()->set_case_choice(start);
  rn()->set_selected_row(1);
  settle();
  QQuickItem* input = item("rename_input");
  EXPECT_TRUE(input->hasActiveFocus());
  EXPECT_EQ(input->property("selectedText").toString(), "b 2");
  type("x");
  QTest::keyClick(view_.get(), Qt::Key_Return);
  // A single signal, though Enter also closes the editor and takes its focus away; it carries the
  // row and the whole new name.
  ASSERT_EQ(typed.count(), 1);
  EXPECT_EQ(typed[0][0].toInt(), 1);
  EXPECT_EQ(typed[0][1].toString(), "x.txt");

  // The counts, or the plan's error in red.
  QQuickItem* summary = item("renameSummary");
  EXPECT_EQ(summary->property("text").toString(), "2 to rename · 1 not matched");
  // The summary set by fill() is still in the state; the message takes its place on the line while
  // there is one.
  rn()->set_pattern_message("Missing closing )");
  settle();
  EXPECT_EQ(summary->property("text").toString(), "Missing closing )");
  EXPECT_EQ(summary->property("color").value<QColor>(), theme()->error());
  // The buttons follow their flags.
  EXPECT_TRUE(item("renameRename")->isEnabled());
  EXPECT_FALSE(item("renameUndo")->isEnabled());
  // rename_ready governs both Apply and Rename, and undo_ready governs Undo. Copy names stays
  // enabled with the plan not ready.
  rn()->set_rename_ready(false);
  rn()->set_undo_ready(true);
  settle();
  EXPECT_FALSE(item("renameApply")->isEnabled());
  EXPECT_FALSE(item("renameRename")->isEnabled());
  EXPECT_TRUE(item("renameUndo")->isEnabled());
  EXPECT_TRUE(item("renameCopyNames")->isEnabled());
}

TEST_F(RenameDialogTest, PresetsPanel) {
  fill();
  open("naming/RenameDialog.qml");
  QSignalSpy apply(rn(), &RenameState::preset_apply);
  QSignalSpy favorite(rn(), &RenameState::preset_favorite);
  QSignalSpy save(rn(), &RenameState::preset_save);
  // Without presets: the hint; Export and Delete disabled, Import not.
  EXPECT_TRUE(exists("renamePresetsHint"));
  EXPECT_FALSE(item("renamePresetsExport")->isEnabled());
  EXPECT_FALSE(item("renamePresetDelete")->isEnabled());
  EXPECT_TRUE(item("renamePresetsImport")->isEnabled());
  // Disabled because no name has been typed yet.
  EXPECT_FALSE(item("renamePresetSave")->isEnabled());
  // One preset without a group and one in "Holiday". The two rows counted below are the presets; a
  // group adds none under that name.
  rn()->set_presets(filled_model<RenamePresetItem>(
      {QVariantMap{{"name", "Dashes"}, {"favorite", true}}, QVariantMap{{"group", "Holiday"}, {"name", "Photos"}}},
      rn()));
  rn()->set_preset_selected(0);
  settle();
  EXPECT_FALSE(exists("renamePresetsHint"));
  EXPECT_TRUE(item("renamePresetsExport")->isEnabled());
  EXPECT_TRUE(item("renamePresetDelete")->isEnabled());
  auto rows = find_all("renamePresetRow");
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0]->property("color").value<QColor>(), theme()->selection());
  // The row picks; its star only marks.
  QRectF r1 = rect(rows[1]);
  // 40 px from the left is the row itself and 12 px from the right is its star. Both signals are
  // counted after both clicks, so a star that also applied its preset would make apply 2.
  QTest::mouseClick(view_.get(), Qt::LeftButton, {}, QPoint(int(r1.x() + 40), int(r1.center().y())));
  QTest::mouseClick(view_.get(), Qt::LeftButton, {}, QPoint(int(r1.right() - 12), int(r1.center().y())));
  ASSERT_EQ(apply.count(), 1);
  EXPECT_EQ(apply[0][0].toInt(), 1);
  ASSERT_EQ(favorite.count(), 1);
  EXPECT_EQ(favorite[0][0].toInt(), 1);
  // The name box: typed into the state; Enter saves even when empty.
  item("renamePresetName")->property("input").value<QQuickItem*>()->forceActiveFocus();
  // The box is still empty and the Save button disabled, yet Enter raises the signal and leaves
  // the decision to its receiver.
  QTest::keyClick(view_.get(), Qt::Key_Return);
  EXPECT_EQ(save.count(), 1);
  type("Trip / Photos");
  // The text reaches the state as typed, with the slash and its spaces, and a name that isn't
  // empty enables Save.
  EXPECT_EQ(rn()->preset_name(), "Trip / Photos");
  EXPECT_TRUE(item("renamePresetSave")->isEnabled());
}

}  // namespace
}  // namespace orv::ui
