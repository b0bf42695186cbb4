/*
 * These tests build windows in two ways, each on an engine of its own or several as WindowUi on
 * one shared engine, and check that each window's markup and C++ getters reach that window's own
 * global objects. The C++ side writes through SharedGlobals, and small probe markup reads the same
 * names back through QML. Further tests hold the property table against live objects and cover
 * change signals, key handlers, the dark flag and MenuByKey. The desktop colour scheme source and
 * the bus address belong to the whole process, so the tests that set them put them back.
 */
#include <gtest/gtest.h>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickView>
#include <QSet>
#include <QSignalSpy>
#include <memory>
#include "markup.h"
#include "ui/color_scheme.h"
#include "ui/display_models.h"
#include "ui/host_face.h"
#include "ui/record_model.h"
#include "ui/shared_globals.h"
#include "ui/test_hooks.h"
#include "ui/theme.h"
#include "ui/window_engine.h"

namespace orv::ui {
namespace {

// Reads a global's property through QML, in the engine's own markup.
QVariant read_in_qml(QQmlEngine& engine, const QString& expression) {
  // The expression becomes the binding of a var property, so it is resolved as markup of this
  // engine would resolve it. The probe object dies on return, and only the QVariant outlives it.
  auto object = make_markup(engine, kMarkupImports + ("QtObject { property var value: " + expression + " }").toUtf8(),
                            QUrl("qrc:/probe.qml"));
  // Markup that fails to be made gives an invalid QVariant, which reads as "", 0 or false.
  return object ? object->property("value") : QVariant();
}

TEST(Globals, TwoWindowsKeepTheirOwnState) {
  auto first = new_window_engine();
  auto second = new_window_engine();
  SharedGlobals* a = SharedGlobals::of(first.get());
  SharedGlobals* b = SharedGlobals::of(second.get());
  // ASSERT, since with one container for both engines the checks below would have nothing to tell
  // apart.
  ASSERT_NE(a, b);
  a->main_state()->set_prompt_title("Rename");
  a->main_window()->set_theme_mode(2);
  EXPECT_EQ(read_in_qml(*first, "MainState.prompt_title").toString(), "Rename");
  EXPECT_EQ(read_in_qml(*second, "MainState.prompt_title").toString(), "");
  // Theme is another object than the MainWindow that was written to, so this also covers the way
  // from the mode to the theme.
  EXPECT_TRUE(read_in_qml(*first, "Theme.dark").toBool());
  EXPECT_FALSE(read_in_qml(*second, "Theme.dark").toBool());
}

TEST(Globals, GettersOfAWindowReachItsOwnGlobals) {
  auto first = new_window_engine();
  auto second = new_window_engine();
  // The free getters take a const MainWindow and find the other globals from it alone, with no
  // engine passed in.
  const MainWindow* a = SharedGlobals::of(first.get())->main_window();
  const MainWindow* b = SharedGlobals::of(second.get())->main_window();
  EXPECT_EQ(global_theme(a), SharedGlobals::of(first.get())->theme());
  EXPECT_EQ(global_archive_state(b), SharedGlobals::of(second.get())->archive_state());
  EXPECT_NE(global_main_state(a), global_main_state(b));
  // Each request must count even when nothing else changed in between: two calls bring the first
  // window's revision from 0 to 2, while the second window's stays 0.
  request_list_focus(a);
  request_list_focus(a);
  EXPECT_EQ(read_in_qml(*first, "UiRevision.revision").toInt(), 2);
  EXPECT_EQ(global_ui_revision(b)->revision(), 0);
}

TEST(Globals, NameInTheMarkupIsItsContainersGlobal) {
  auto engine = new_window_engine();
  SharedGlobals* globals = SharedGlobals::of(engine.get());
  // Every global and face by its class name (SystemPalette, hidden by Qt Quick's type, as WindowPalette).
  for (const SurfaceInfo& info : surface_table()) {
    // Qt Quick has a SystemPalette type of its own, which would win over the global in markup, so
    // that global is looked up by its other name.
    const QString name = QLatin1StringView(info.name) == u"SystemPalette" ? QStringLiteral("WindowPalette")
                                                                           : QString::fromLatin1(info.name);
    // A slot of 0 or more indexes the container. The entries with a negative slot are the faces
    // MainWindow and, for any other name, the picture window.
    QObject* expected = info.slot >= 0 ? globals->slot(info.slot)
                        : QLatin1StringView(info.name) == u"MainWindow"
                            ? static_cast<QObject*>(globals->main_window())
                            : static_cast<QObject*>(globals->picture_window());
    // Pointers are compared, so an object of the right class from another container would not do.
    EXPECT_EQ(read_in_qml(*engine, name).value<QObject*>(), expected) << info.name;
  }
  // The application's getters reach the same records.
  EXPECT_EQ(globals->main_window()->global_theme(), globals->theme());
  EXPECT_EQ(globals->main_window()->global_archive_state(), globals->archive_state());
  // The slot number also indexes surface_table here, so the table's first kSlots entries must
  // stand in slot order, with the faces that have no slot after them.
  for (int slot = 0; slot < SharedGlobals::kSlots; ++slot) {
    // ASSERT, because the next line calls through the pointer.
    ASSERT_NE(globals->slot(slot), nullptr) << slot;
    EXPECT_EQ(globals->slot(slot)->metaObject(), surface_table()[slot].meta) << slot;
  }
}

// Reads an expression in markup made in `context` (a window's of the shared engine).
QVariant read_in_window(WindowUi& window, const QString& expression) {
  // The context decides which window's globals the names mean. The engine can't, as both windows
  // share it.
  auto object =
      make_markup(*window.engine(), kMarkupImports + ("QtObject { property var value: " + expression + " }").toUtf8(),
                  QUrl("qrc:/window_probe.qml"), window.context());
  return object ? object->property("value") : QVariant();
}

TEST(Globals, WindowsOfTheSharedEngineKeepTheirOwnState) {
  // Held by pointer so that the first window can be closed in the middle of the test while the
  // second lives on.
  auto first = std::make_unique<WindowUi>();
  auto second = std::make_unique<WindowUi>();
  // The shared engine is the premise of the test: with two engines, separate state would prove
  // nothing about contexts.
  ASSERT_EQ(first->engine(), second->engine());
  ASSERT_NE(first->globals(), second->globals());
  first->globals()->main_state()->set_prompt_title("Rename");
  first->globals()->main_window()->set_theme_mode(2);
  // One write goes to the second window, so that a leak in either direction shows.
  second->globals()->tools_state()->set_find_name("*.txt");
  EXPECT_EQ(read_in_window(*first, "MainState.prompt_title").toString(), "Rename");
  EXPECT_EQ(read_in_window(*second, "MainState.prompt_title").toString(), "");
  EXPECT_TRUE(read_in_window(*first, "Theme.dark").toBool());
  EXPECT_FALSE(read_in_window(*second, "Theme.dark").toBool());
  EXPECT_EQ(read_in_window(*second, "ToolsState.find_name").toString(), "*.txt");
  // Compared with the first window's own value in C++, so the check doesn't depend on what that
  // property starts at.
  EXPECT_EQ(read_in_window(*first, "ToolsState.find_name").toString(), first->globals()->tools_state()->find_name());
  // The getters of a face reach its own window's globals.
  EXPECT_EQ(global_theme(second->globals()->main_window()), second->globals()->theme());
  request_list_focus(first->globals()->main_window());
  EXPECT_EQ(read_in_window(*first, "UiRevision.revision").toInt(), 1);
  EXPECT_EQ(read_in_window(*second, "UiRevision.revision").toInt(), 0);
  // Each window's pictures are its own: a picture put in one is not served by the other.
  ASSERT_NE(first->pictures(), second->pictures());
  QImage red(4, 4, QImage::Format_ARGB32);
  red.fill(Qt::red);
  // The picture goes into the first window's provider alone; clearing the second one below must
  // leave it there.
  const QString url = first->pictures()->put("k", red);
  EXPECT_TRUE(url.startsWith("image://" + first->pictures()->id() + "/")) << url.toStdString();
  second->pictures()->clear();
  QSize size;
  EXPECT_EQ(first->pictures()->requestImage(url.section(u'/', 3), &size, {}).pixel(0, 0), red.pixel(0, 0));
  // Closing one leaves the other's markup working.
  first->release(true);
  // release comes before the destruction, while the second window still uses the engine.
  first.reset();
  EXPECT_EQ(read_in_window(*second, "ToolsState.find_name").toString(), "*.txt");
  // The second window's provider must still be registered under its own id: an engine-wide removal
  // at the first one's close would break its pictures.
  EXPECT_EQ(second->engine()->imageProvider(second->pictures()->id()), second->pictures());
}

// The windows of the shared engine keep no component of their markup once it
// is made, whatever windows came and went before: a component keeps what its
// last making needed until the next, so one a window would keep that again
// for each window. Each window still shows its markup with its own globals.
TEST(Globals, WindowsOfTheSharedEngineKeepNoComponentOfTheirMarkup) {
  const QString path = QStringLiteral("window/DialogHost.qml");
  struct Shown {
    // Members are destroyed in reverse order, so the view goes before the WindowUi whose engine
    // and context its markup uses. Keep ui declared first.
    std::unique_ptr<WindowUi> ui = std::make_unique<WindowUi>();
    std::unique_ptr<QQuickView> view;
  };
  // ASSERT returns from the lambda only, not from the test, and needs a lambda that returns
  // nothing.
  auto show = [&](Shown& w) {
    // A QQuickView given an engine uses that one and doesn't own it, so closing the view leaves
    // the shared engine alone.
    w.view = std::make_unique<QQuickView>(w.ui->engine(), nullptr);
    QStringList errors;
    ASSERT_TRUE(w.ui->set_content(w.view.get(), path, &errors)) << errors.join(u"; ").toStdString();
    ASSERT_NE(w.view->rootObject(), nullptr);
  };
  // The components of that markup about the engine and the windows.
  auto components = [&](const std::vector<Shown*>& windows) {
    // A set, so that a component reachable from more than one owner counts once.
    QSet<QQmlComponent*> found;
    const QUrl url = component_url(path);
    auto take = [&](const QObject* owner) {
      // findChildren searches the whole tree below the owner, so a component parented deep inside
      // it is found too. The URL leaves out the components of other markup.
      for (QQmlComponent* c : owner->findChildren<QQmlComponent*>())
        if (c->url() == url) found.insert(c);
    };
    // One engine stands for all, since the windows share it.
    take(windows.front()->ui->engine());
    for (const Shown* w : windows) take(w->view.get());
    return found.size();
  };
  Shown first, second, third;
  show(first);
  show(second);
  show(third);
  EXPECT_EQ(components({&first, &second, &third}), 0u);
  // The first closes; a window made after it is made as the others were.
  first.view.reset();
  // The view has gone first, so no markup is left in the window when it is released.
  first.ui->release(true);
  // Made after a close, as a component kept because of the closed window would show up only with
  // the next making.
  Shown fourth;
  show(fourth);
  EXPECT_EQ(components({&second, &third, &fourth}), 0u);
  // The newest window and one from before the close must both still lead to their own globals.
  EXPECT_EQ(SharedGlobals::of_object(fourth.view->rootObject()), fourth.ui->globals());
  EXPECT_EQ(SharedGlobals::of_object(second.view->rootObject()), second.ui->globals());
}

TEST(Globals, ObjectsFindTheGlobalsOfTheWindowTheyWereMadeIn) {
  WindowUi first, second;
  QQmlComponent component(first.engine());
  component.setData("import QtQuick\nItem { Item { objectName: \"inner\" } }", QUrl("qrc:/nested_probe.qml"));
  // The same component serves both windows: the context given to create, not the component, ties
  // the objects to a window.
  std::unique_ptr<QObject> in_first(component.create(first.context()));
  std::unique_ptr<QObject> in_second(component.create(second.context()));
  ASSERT_TRUE(in_first && in_second) << component.errorString().toStdString();
  EXPECT_EQ(SharedGlobals::of_object(in_first.get()), first.globals());
  // A nested item is asked here, so the lookup must work for any object of the markup and not just
  // its root.
  EXPECT_EQ(SharedGlobals::of_object(in_second->findChild<QObject*>("inner")), second.globals());
  // An object made in C++ has no QML context, so there is no window to find, and null is the
  // answer.
  QObject plain;
  EXPECT_EQ(SharedGlobals::of_object(&plain), nullptr);
  // An engine of its own keeps its globals on its root context.
  auto own = new_window_engine();
  QQmlComponent alone(own.get());
  alone.setData("import QtQuick\nItem {}", QUrl("qrc:/alone_probe.qml"));
  // create without a context uses the engine's root context.
  std::unique_ptr<QObject> made(alone.create());
  EXPECT_EQ(SharedGlobals::of_object(made.get()), SharedGlobals::of(own.get()));
}

// The drawn faces of the controls follow the theme of the window they are
// in alone, while other faces come and go.
TEST(Globals, FacesFollowTheThemeOfTheirOwnWindow) {
  WindowUi first, second;
  // Both windows get the same page, so a difference in width can come only from their themes.
  const QByteArray page = QByteArray(kMarkupImports) +
                          "Item { Row { Button { objectName: \"button\"; text: \"Neuer Ordner\" }\n"
                          "             BarItem { objectName: \"bar\"; label: \"Umbenennen\" } } }";
  std::unique_ptr<QObject> in_first = make_markup(*first.engine(), page, QUrl("qrc:/faces_probe.qml"), first.context());
  std::unique_ptr<QObject> in_second =
      make_markup(*second.engine(), page, QUrl("qrc:/faces_probe.qml"), second.context());
  ASSERT_TRUE(in_first && in_second);
  // The widths the faces lay out with the theme's font: a button's face's
  // own, a bar button's (its face fills it).
  auto width = [](const std::unique_ptr<QObject>& in, const char* name) {
    // A missing item or face gives -1, which the checks for widths above 0 below turn into a
    // failure instead of a crash.
    auto* item = in->findChild<QQuickItem*>(name);
    if (!item) return -1.0;
    auto* face = item->findChild<HostFace*>();
    return QByteArray(name) == "button" ? (face ? face->implicitWidth() : -1.0) : item->implicitWidth();
  };
  // Widths at the starting scale. They serve as the reference to the end, as setting the scale to
  // 1.0 must bring back exactly these values.
  const double button = width(in_first, "button"), bar = width(in_first, "bar");
  ASSERT_GT(button, 0);
  ASSERT_GT(bar, 0);
  EXPECT_EQ(width(in_second, "button"), button);
  // Only the first window's theme is scaled: its faces must widen and the second's must keep their
  // exact widths.
  first.globals()->theme()->set_scale(1.25);
  EXPECT_GT(width(in_first, "button"), button);
  EXPECT_GT(width(in_first, "bar"), bar);
  EXPECT_EQ(width(in_second, "button"), button);
  EXPECT_EQ(width(in_second, "bar"), bar);
  // A face gone follows nothing; the others still follow.
  delete in_first->findChild<QQuickItem*>("button");
  // Changed after the deletion on purpose: a face still registered with the theme would be reached
  // now, after its end.
  first.globals()->theme()->set_scale(1.0);
  EXPECT_EQ(width(in_first, "bar"), bar);
  // The second window had no change of its own so far. Its faces must still react after those of
  // the first came and went.
  second.globals()->theme()->set_scale(1.25);
  EXPECT_GT(width(in_second, "button"), button);
  EXPECT_GT(width(in_second, "bar"), bar);
  second.globals()->theme()->set_scale(1.0);
  EXPECT_EQ(width(in_second, "bar"), bar);
}

TEST(Globals, EveryPropertyStartsAtItsTableValue) {
  auto engine = new_window_engine();
  SharedGlobals* globals = SharedGlobals::of(engine.get());
  for (const SurfaceInfo& info : surface_table()) {
    QObject* object = info.slot >= 0 ? globals->slot(info.slot)
                      : QLatin1StringView(info.name) == u"MainWindow"
                          ? static_cast<QObject*>(globals->main_window())
                          : static_cast<QObject*>(globals->picture_window());
    for (const MemberInfo& m : info.members) {
      const QString kind = QLatin1StringView(m.kind);
      // The table also lists members that are not properties; they have no starting value to
      // compare.
      if (kind != u"property") continue;
      SCOPED_TRACE(std::string(info.name) + "." + m.name);
      const QVariant value = object->property(m.name);
      // A name in the table that the object lacks reads as an invalid QVariant, which would
      // otherwise pass for 0, false or "".
      ASSERT_TRUE(value.isValid());
      const QString type = QLatin1StringView(m.type), initial = QLatin1StringView(m.initial);
      if (type == u"model") {
        // Whatever the table says, a model property starts as null, so markup must cope with no
        // model.
        EXPECT_EQ(value.value<QAbstractItemModel*>(), nullptr);
      } else if (type == u"colour") {
        // The table may write hex digits in either case, hence toUpper. No initial value means all
        // four channels zero.
        EXPECT_EQ(rgba_text(value.value<QColor>()), initial.isEmpty() ? "#00000000" : initial.toUpper());
      } else if (type == u"string") {
        // The table keeps a string with its quotes: "Cancel" in quotes has 8 characters, and
        // mid(1, 6) leaves the 6 between them.
        EXPECT_EQ(value.toString(), initial.isEmpty() ? QString() : initial.mid(1, initial.size() - 2));
      } else if (type == u"bool") {
        // An empty entry counts as false, like any text other than true.
        EXPECT_EQ(value.toBool(), initial == u"true");
      } else if (type == u"int" || type == u"float") {
        EXPECT_DOUBLE_EQ(value.toDouble(), initial.isEmpty() ? 0.0 : initial.toDouble());
      }
    }
  }
}

// These values are written out here because the test above compares with the table itself, and a
// changed table would pass it.
TEST(Globals, InitialValuesThatMatter) {
  auto engine = new_window_engine();
  SharedGlobals* g = SharedGlobals::of(engine.get());
  EXPECT_DOUBLE_EQ(g->main_window()->tree_width(), 240);
  EXPECT_DOUBLE_EQ(g->main_window()->split(), 0.5);
  EXPECT_EQ(g->main_window()->menu_bar_focus(), -1);
  EXPECT_EQ(g->main_window()->confirm_cancel_text(), "Cancel");
  EXPECT_EQ(g->main_state()->prompt_ok_text(), "Save");
  EXPECT_EQ(g->main_state()->tab_drop_display(), -1);
  EXPECT_TRUE(g->copy_options_state()->attributes());
  EXPECT_TRUE(g->copy_options_state()->streams());
  EXPECT_FALSE(g->copy_options_state()->keep_created());
  EXPECT_EQ(g->rename_state()->selected_row(), -1);
  EXPECT_DOUBLE_EQ(g->preview_state()->pane_width(), 360);
  EXPECT_EQ(g->ftp_sites_state()->login_kind(), 1);
  EXPECT_TRUE(g->tools_state()->find_part_words());
  EXPECT_TRUE(g->tools_state()->sync_view_option());
  EXPECT_EQ(g->customize_state()->look_scale(), 100);
  EXPECT_TRUE(g->customize_state()->look_take_colours());
  EXPECT_TRUE(g->info_tip_state()->enabled());
  EXPECT_EQ(g->theme()->density(), 1);
  EXPECT_DOUBLE_EQ(g->theme()->control_height(), 32);
  EXPECT_DOUBLE_EQ(g->theme()->radius_large(), 8);
}

TEST(Globals, WritesThatChangeNothingNotifyNobody) {
  auto engine = new_window_engine();
  SharedGlobals* g = SharedGlobals::of(engine.get());
  MainState* state = g->main_state();
  QSignalSpy title(state, &MainState::prompt_titleChanged);
  state->set_prompt_title("A");
  state->set_prompt_title("A");
  EXPECT_EQ(title.count(), 1);
  PreviewState* preview = g->preview_state();
  QSignalSpy zoom(preview, &PreviewState::zoomChanged);
  // NaN differs from itself, so both writes count as changes, and two signals come where equal
  // titles gave one.
  preview->set_zoom(std::nan(""));
  preview->set_zoom(std::nan(""));  // not a number is never equal
  EXPECT_EQ(zoom.count(), 2);
  // The model has the state as its parent, so it is freed with it.
  TextListModel* model = new TextListModel({"a"}, state);
  MainWindow* window = g->main_window();
  QSignalSpy titles(window, &MainWindow::menu_titlesChanged);
  // Sameness of a model is that of its pointer: the second write passes the same object and sends
  // no signal.
  window->set_menu_titles(model);
  window->set_menu_titles(model);  // the same model object
  EXPECT_EQ(titles.count(), 1);
}

TEST(Globals, CallbacksWithAResultAnswerThroughTheirHandler) {
  auto engine = new_window_engine();
  KeyInput* keys = SharedGlobals::of(engine.get())->key_input();
  // With no handler the answer is false, so the key counts as not taken.
  EXPECT_FALSE(keys->key_pressed("d"));  // no handler
  QStringList seen;
  keys->set_key_pressed_handler([&](const QString& key) {
    // Noted before the handler is replaced, while its captures are certainly still there.
    seen << key;
    // Replacing the handler while it runs is safe: the call holds a copy.
    keys->set_key_pressed_handler([](const QString&) { return false; });
    return true;
  });
  // The running handler's true is returned although it was replaced meanwhile. The next key goes
  // to the replacement, which answers false and records nothing, so only "d" is in the list.
  EXPECT_TRUE(keys->key_pressed("d"));
  EXPECT_FALSE(keys->key_pressed("e"));
  EXPECT_EQ(seen, QStringList{"d"});
  // The markup calls it too.
  keys->set_key_pressed_handler([](const QString& key) { return key == "f"; });
  EXPECT_TRUE(read_in_qml(*engine, "KeyInput.key_pressed('f')").toBool());
}

TEST(Globals, ThemeModeDecidesTheDarkFlag) {
  struct Case {
    int mode;
    ColorScheme desktop;
    bool dark;
  };
  // Mode 1 is light and mode 2 dark against the desktop's wish, mode 0 follows the desktop with no
  // preference taken as light, and 7, a mode with no meaning of its own here, is dark on a dark
  // desktop.
  const Case cases[] = {
      {0, ColorScheme::Dark, true},  {0, ColorScheme::Light, false}, {0, ColorScheme::NoPreference, false},
      {1, ColorScheme::Dark, false}, {2, ColorScheme::Light, true},  {7, ColorScheme::Dark, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    // Set before the engine is made. The lambda holds c by reference, so it must not outlive the
    // table of cases.
    set_color_scheme_source([&] { return c.desktop; });
    auto engine = new_window_engine();
    SharedGlobals* g = SharedGlobals::of(engine.get());
    // A write of the present value changes nothing, so another mode goes first: mode 0 is reached
    // by way of 1, the others by way of 0.
    g->main_window()->set_theme_mode(c.mode == 0 ? 1 : 0);
    g->main_window()->set_theme_mode(c.mode);
    EXPECT_EQ(g->main_window()->dark(), c.dark);
    EXPECT_EQ(g->theme()->dark(), c.dark);
  }
  // The source is shared by the whole process; left in place, it would refer to a case that is
  // gone.
  set_color_scheme_source({});
}

TEST(Globals, NoSessionBusAnswersLight) {
  // Without a reachable bus the portal cannot answer: light.
  set_color_scheme_source({});
  // qgetenv gives an empty value both for an unset variable and for an empty one, so both are
  // unset again at the end.
  const QByteArray saved = qgetenv("DBUS_SESSION_BUS_ADDRESS");
  qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/orvanel-test-bus");
  // EXPECT, not ASSERT: the test must go on to restore the variable even when this fails.
  EXPECT_FALSE(dark_for_theme_mode(0));
  if (saved.isEmpty()) {
    qunsetenv("DBUS_SESSION_BUS_ADDRESS");
  } else {
    qputenv("DBUS_SESSION_BUS_ADDRESS", saved);
  }
}

// A menu asked for by key: the flag is set for the call alone, comes back
// after a call that throws, whose error still reaches the caller, and stays
// set through a call within a call.
TEST(Globals, MenuByKeyHoldsForTheCallAlone) {
  auto engine = new_window_engine();
  // The script is a function called at once, so that several steps fit into the single expression
  // read_in_qml takes.
  const QVariant seen = read_in_qml(*engine, R"((function () {
    const seen = []
    const given = MenuByKey.run(() => { seen.push(MenuByKey.active); return 7 })
    seen.push(MenuByKey.active)
    let caught = ""
    try { MenuByKey.run(() => { throw new Error("no menu") }) } catch (e) { caught = e.message }
    seen.push(MenuByKey.active)
    MenuByKey.run(() => { MenuByKey.run(() => {}); seen.push(MenuByKey.active) })
    seen.push(MenuByKey.active)
    return [given, seen.join(","), caught].join(" ")
  })())");
  // In order: 7 is the callback's result passed on, then true inside the call, false after it,
  // false after the throw, true in the outer call once the inner one ended, false at the end. The
  // fourth shows that run restores the earlier value instead of clearing it.
  EXPECT_EQ(seen.toString().toStdString(), "7 true,false,false,true,false no menu");
}

}  // namespace
}  // namespace orv::ui
