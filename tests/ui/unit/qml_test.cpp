// Every QML file of the program loads without a warning, and the toolkit's
// conditional parts and list views behave as the UI relies on.
#include <gtest/gtest.h>
#include <QDirIterator>
#include <QFile>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickView>
#include <QSignalSpy>
#include <QTest>
#include "markup.h"
#include "ui/window_engine.h"

namespace orv::ui {
namespace {

QStringList g_messages;
void collect(QtMsgType type, const QMessageLogContext&, const QString& message) {
  if (type != QtDebugMsg && type != QtInfoMsg && !message.contains("XDG_RUNTIME_DIR")) g_messages << message;
}

// Whether a file's root is drawn: its first line after the imports and
// comments names a type other than a timer, a plain object or a delegate model.
bool drawn(const QString& file) {
  QFile in(file);
  if (!in.open(QIODevice::ReadOnly)) return true;
  while (!in.atEnd()) {
    const QString line = QString::fromUtf8(in.readLine()).trimmed();
    if (line.isEmpty() || line.startsWith("import ") || line.startsWith("//") || line.startsWith("pragma ")) continue;
    return !line.startsWith("Timer ") && !line.startsWith("QtObject ") && !line.startsWith("DelegateModel ");
  }
  return true;
}

// Whether a file's root must be given a property by whoever makes it (a
// "required property" among its own, four spaces in).
bool made_by_its_owner(const QString& file) {
  QFile in(file);
  if (!in.open(QIODevice::ReadOnly)) return false;
  while (!in.atEnd())
    if (QString::fromUtf8(in.readLine()).startsWith("    required property ")) return true;
  return false;
}

TEST(Qml, EveryFileLoadsWithoutWarnings) {
  QStringList files;
  for (const char* dir : {ORV_SOURCE_DIR "/src/ui/qml", ORV_SOURCE_DIR "/tests/ui/pages"}) {
    QDirIterator it(dir, {"*.qml"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) files << it.next();
  }
  ASSERT_GT(files.size(), 10);
  for (const QString& file : files) {
    SCOPED_TRACE(file.toStdString());
    auto engine = new_window_engine();
    QStringList warnings;
    QObject::connect(engine.get(), &QQmlEngine::warnings, [&](const QList<QQmlError>& list) {
      for (const QQmlError& e : list) warnings << e.toString();
    });
    g_messages.clear();
    QtMessageHandler previous = qInstallMessageHandler(collect);
    // Product components load from the module, test pages from their file.
    const QUrl url = file.contains("/src/ui/qml/") ? component_url(file.section('/', -1))
                                                   : QUrl::fromLocalFile(file);
    if (made_by_its_owner(file)) {
      // Such a part is compiled alone here; its owner's tests make it with what it is given.
      QQmlComponent part(engine.get(), url);
      qInstallMessageHandler(previous);
      EXPECT_TRUE(part.isReady()) << part.errorString().toStdString();
      EXPECT_TRUE(warnings.isEmpty()) << warnings.join('\n').toStdString();
      EXPECT_TRUE(g_messages.isEmpty()) << g_messages.join('\n').toStdString();
      continue;
    }
    if (!drawn(file)) {
      // A part with nothing to draw (a timer or a delegate model of its own file) is made alone, with no window.
      QQmlComponent part(engine.get(), url);
      std::unique_ptr<QObject> made(part.create());
      qInstallMessageHandler(previous);
      EXPECT_TRUE(made) << part.errorString().toStdString();
      EXPECT_TRUE(warnings.isEmpty()) << warnings.join('\n').toStdString();
      EXPECT_TRUE(g_messages.isEmpty()) << g_messages.join('\n').toStdString();
      continue;
    }
    QQuickView view(engine.get(), nullptr);
    view.setSource(url);
    view.resize(300, 200);
    view.show();
    // The first frame is drawn too: warnings of drawing count.
    const bool exposed = QTest::qWaitForWindowExposed(&view, 60'000);
    qInstallMessageHandler(previous);
    EXPECT_TRUE(exposed);
    EXPECT_EQ(view.status(), QQuickView::Ready);
    for (const QQmlError& e : view.errors()) ADD_FAILURE() << e.toString().toStdString();
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join('\n').toStdString();
    EXPECT_TRUE(g_messages.isEmpty()) << g_messages.join('\n').toStdString();
  }
}

// Loads markup given as text, in a window engine.
std::unique_ptr<QObject> load(QQmlEngine& engine, const QByteArray& qml) {
  return make_markup(engine, kMarkupImports + qml);
}

TEST(Qml, ConditionalPartIsMadeFreshEachTime) {
  auto engine = new_window_engine();
  auto root = load(*engine, R"(Item {
    property bool shown: true
    property alias part: loader.item
    Loader { id: loader; active: parent.shown; sourceComponent: Item { property int typed: 0 } }
  })");
  ASSERT_TRUE(root);
  QObject* first = root->property("part").value<QObject*>();
  ASSERT_NE(first, nullptr);
  first->setProperty("typed", 7);
  QPointer<QObject> watch(first);
  root->setProperty("shown", false);
  EXPECT_EQ(root->property("part").value<QObject*>(), nullptr);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(watch.isNull());  // destroyed when the condition turned false
  root->setProperty("shown", true);
  QObject* second = root->property("part").value<QObject*>();
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->property("typed").toInt(), 0);  // what the old one held is gone
}

TEST(Qml, PageConditionShowsExactlyOnePage) {
  auto engine = new_window_engine();
  auto root = load(*engine, R"(Item {
    property int count: (p0.item ? 1 : 0) + (p1.item ? 1 : 0) + (p2.item ? 1 : 0)
    Loader { id: p0; active: ToolsState.panel_kind === 0; sourceComponent: Item {} }
    Loader { id: p1; active: ToolsState.panel_kind === 1; sourceComponent: Item {} }
    Loader { id: p2; active: ToolsState.panel_kind === 2; sourceComponent: Item {} }
  })");
  ToolsState* tools = SharedGlobals::of(engine.get())->tools_state();
  for (int kind : {0, 1, 2}) {
    tools->set_panel_kind(kind);
    EXPECT_EQ(root->property("count").toInt(), 1) << kind;
  }
  tools->set_panel_kind(5);  // no page for it
  EXPECT_EQ(root->property("count").toInt(), 0);
}

// Draws the window's next frame and waits (generously) until it is drawn.
bool next_frame(QQuickWindow& window) {
  QSignalSpy swapped(&window, &QQuickWindow::frameSwapped);
  window.update();
  return QTest::qWaitFor([&] { return swapped.count() > 0; }, 60'000);
}

TEST(Qml, ListViewMakesRowsForWhatIsInViewOnly) {
  auto engine = new_window_engine();
  ShownMarkup shown(*engine, R"(import QtQuick
    ListView {
      width: 200; height: 200
      property int made: 0
      model: 20000
      delegate: Item { width: 200; height: 20; Component.onCompleted: ListView.view.made++ }
    })",
                    {200, 200});
  ASSERT_TRUE(shown.shown);
  QQuickItem* list = shown.item.get();
  const int first = list->property("made").toInt();
  EXPECT_GT(first, 0);
  EXPECT_LT(first, 40);
  QMetaObject::invokeMethod(list, "positionViewAtIndex", Q_ARG(int, 15000), Q_ARG(int, 0));
  ASSERT_TRUE(next_frame(shown.view));
  EXPECT_GT(list->property("made").toInt(), first);
  EXPECT_LT(list->property("made").toInt(), 80);
}

}  // namespace
}  // namespace orv::ui
