// The shared widgets in a real window on the offscreen platform, driven by
// synthetic keys and pointer events.
#include <gtest/gtest.h>
#include <QAccessible>
#include <QColor>
#include <QElapsedTimer>
#include <QImage>
#include <QQmlContext>
#include <QQuickItem>
#include <QQuickView>
#include <QSignalSpy>
#include <QTest>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include "markup.h"
#include "patience.h"
#include "ui/accessible_item.h"
#include "ui/bar_item_face.h"
#include "ui/button_face.h"
#include "ui/enums.h"
#include "ui/keys.h"
#include "ui/shared_globals.h"
#include "ui/theme.h"
#include "ui/window_engine.h"

namespace orv::ui {
namespace {

// How long a wait for the window or a timer may take before the test fails.

class WidgetPage : public testing::Test {
 protected:
  void SetUp() override {
    engine_ = new_window_engine();
    view_ = std::make_unique<QQuickView>(engine_.get(), nullptr);
    view_->setSource(QUrl::fromLocalFile(ORV_SOURCE_DIR "/tests/ui/pages/Widgets.qml"));
    ASSERT_EQ(view_->status(), QQuickView::Ready);
    view_->show();
    view_->requestActivate();
    // Generous deadlines: the first frame can take long on a loaded machine.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view_.get(), kPatienceMs));
    ASSERT_TRUE(QTest::qWaitForWindowActive(view_.get(), kPatienceMs));
  }
  QQuickItem* item(const char* name) {
    auto* found = view_->rootObject()->findChild<QQuickItem*>(name);
    EXPECT_NE(found, nullptr) << name;
    return found;
  }
  QPoint centre(QQuickItem* item) {
    return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
  }
  // Gives `target` the keyboard focus by pressing Tab until it has it.
  void tab_to(QQuickItem* target) {
    for (int i = 0; i < 20 && !target->hasActiveFocus(); ++i) QTest::keyClick(view_.get(), Qt::Key_Tab);
    ASSERT_TRUE(target->hasActiveFocus());
  }
  SharedGlobals* globals() { return SharedGlobals::of(engine_.get()); }

  std::unique_ptr<QQmlEngine> engine_;
  std::unique_ptr<QQuickView> view_;
};

TEST_F(WidgetPage, ButtonShowsTheFocusRingAfterTabOnly) {
  QQuickItem* ok = item("okButton");
  QSignalSpy clicked(ok, SIGNAL(clicked()));
  QTest::mouseClick(view_.get(), Qt::LeftButton, {}, centre(ok));
  EXPECT_EQ(clicked.count(), 1);
  EXPECT_FALSE(ok->hasActiveFocus());
  EXPECT_FALSE(ok->property("focus_visible").toBool());
  tab_to(ok);
  EXPECT_TRUE(ok->property("focus_visible").toBool());
}

// The focus ring of a control: its OutlinedBox, or null while none is shown.
QQuickItem* ring_of(QQuickItem* control) {
  for (QQuickItem* child : control->findChildren<QQuickItem*>()) {
    if (QString(child->metaObject()->className()).startsWith("OutlinedBox") && child->isVisible()) return child;
  }
  return nullptr;
}

TEST_F(WidgetPage, FocusRingAfterTabOnlyAroundTheBoxOfEachControl) {
  struct Case {
    const char* name;
    double ring_width, ring_height;  // the box it surrounds: a check box's label is left out
  };
  const Case cases[] = {{"okButton", 64, 32}, {"kind", 180, 32}, {"plainBox", 20, 20}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QQuickItem* control = item(c.name);
    QTest::mouseClick(view_.get(), Qt::LeftButton, {}, centre(control));
    EXPECT_FALSE(control->hasActiveFocus());
    EXPECT_EQ(ring_of(control), nullptr);
    tab_to(control);
    QQuickItem* ring = ring_of(control);
    ASSERT_NE(ring, nullptr);
    EXPECT_DOUBLE_EQ(ring->width(), c.ring_width);
    EXPECT_DOUBLE_EQ(ring->height(), c.ring_height);
    QMetaObject::invokeMethod(item("field"), "focus_and_select_all");  // focus elsewhere,
    control->forceActiveFocus(Qt::OtherFocusReason);  // then back by the program: no ring
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(control->hasActiveFocus());
    EXPECT_EQ(ring_of(control), nullptr);
  }
}

// The ring shows for focus that came from the keyboard, whatever the control;
// the control keeps how its focus came (the window reads it back when a menu
// opened from the control closes).
TEST_F(WidgetPage, FocusRingFollowsHowTheFocusCame) {
  struct Case {
    Qt::FocusReason reason;
    bool ring;
  };
  const Case cases[] = {{Qt::TabFocusReason, true},     {Qt::BacktabFocusReason, true},
                        {Qt::ShortcutFocusReason, true}, {Qt::MouseFocusReason, false},
                        {Qt::ActiveWindowFocusReason, false}, {Qt::PopupFocusReason, false},
                        {Qt::OtherFocusReason, false}};
  for (const char* name : {"okButton", "plainBox", "kind"}) {
    QQuickItem* control = item(name);
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(name) + " reason " + std::to_string(int(c.reason)));
      QMetaObject::invokeMethod(item("field"), "focus_and_select_all");
      ASSERT_FALSE(control->hasActiveFocus());
      EXPECT_FALSE(control->property("focus_visible").toBool());
      control->forceActiveFocus(c.reason);
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      ASSERT_TRUE(control->hasActiveFocus());
      EXPECT_EQ(control->property("focusReason").toInt(), int(c.reason));
      EXPECT_EQ(control->property("focus_visible").toBool(), c.ring);
      EXPECT_EQ(ring_of(control) != nullptr, c.ring);
    }
    // Losing the focus takes the ring away, however it goes.
    control->forceActiveFocus(Qt::TabFocusReason);
    control->setVisible(false);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(control->property("focus_visible").toBool());
    control->setVisible(true);
  }
}

TEST_F(WidgetPage, ButtonAnswersSpaceAndReturnWithAnyModifier) {
  QQuickItem* ok = item("okButton");
  tab_to(ok);
  QSignalSpy clicked(ok, SIGNAL(clicked()));
  QTest::keyClick(view_.get(), Qt::Key_Space);
  QTest::keyClick(view_.get(), Qt::Key_Space, Qt::ControlModifier);
  QTest::keyClick(view_.get(), Qt::Key_Return, Qt::ShiftModifier);
  QTest::keyClick(view_.get(), Qt::Key_A);
  EXPECT_EQ(clicked.count(), 3);
  ok->setProperty("busy", true);
  QTest::keyClick(view_.get(), Qt::Key_Space);
  EXPECT_EQ(clicked.count(), 3);
}

// Shift+F10 and the Menu key ask for a focused button's menu below its left
// edge, as asked for by key; F10 alone and other keys go on to the window,
// and none of them presses it.
TEST_F(WidgetPage, ButtonAsksForItsMenuBelowItByKey) {
  QQuickItem* ok = item("okButton");
  tab_to(ok);
  ASSERT_TRUE(ok->hasActiveFocus());
  QSignalSpy clicked(ok, SIGNAL(clicked()));
  QSignalSpy context(ok, SIGNAL(context_requested(double, double)));
  QSignalSpy window_keys(view_->rootObject(), SIGNAL(window_key(QString)));
  struct Case {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    bool menu;
  };
  const Case cases[] = {{Qt::Key_F10, Qt::ShiftModifier, true}, {Qt::Key_Menu, {}, true},
                        {Qt::Key_F10, {}, false},                {Qt::Key_Menu, Qt::ControlModifier, false},
                        {Qt::Key_A, {}, false}};
  const QPointF below = ok->mapToScene(QPointF(0, ok->height()));
  for (const Case& c : cases) {
    SCOPED_TRACE(QKeySequence(QKeyCombination(c.modifiers, c.key)).toString().toStdString());
    context.clear();
    window_keys.clear();
    ok->setProperty("by_key", false);
    QTest::keyClick(view_.get(), c.key, c.modifiers);
    ASSERT_EQ(context.count(), c.menu ? 1 : 0);
    // A modifier's own press goes on to the window as well.
    EXPECT_EQ(window_keys.count(), (c.modifiers ? 1 : 0) + (c.menu ? 0 : 1));
    if (c.menu) {
      EXPECT_DOUBLE_EQ(context[0][0].toDouble(), below.x());
      EXPECT_DOUBLE_EQ(context[0][1].toDouble(), below.y());
      EXPECT_TRUE(ok->property("by_key").toBool());
    }
    EXPECT_FALSE(menu_asked_by_key());
  }
  EXPECT_EQ(clicked.count(), 0);
}

TEST_F(WidgetPage, RightReleaseAsksForTheContextMenuAtThePointer) {
  QQuickItem* ok = item("okButton");
  QSignalSpy context(ok, SIGNAL(context_requested(double, double)));
  QSignalSpy clicked(ok, SIGNAL(clicked()));
  const QPoint at = centre(ok);
  QTest::mousePress(view_.get(), Qt::RightButton, {}, at);
  EXPECT_EQ(context.count(), 0);  // on release, not on press
  QTest::mouseRelease(view_.get(), Qt::RightButton, {}, at);
  ASSERT_EQ(context.count(), 1);
  EXPECT_DOUBLE_EQ(context[0][0].toDouble(), at.x());
  EXPECT_DOUBLE_EQ(context[0][1].toDouble(), at.y());
  EXPECT_EQ(clicked.count(), 0);
  ok->setEnabled(false);
  QTest::mouseClick(view_.get(), Qt::RightButton, {}, at);
  QTest::mouseClick(view_.get(), Qt::LeftButton, {}, at);
  EXPECT_EQ(context.count(), 1);
  EXPECT_EQ(clicked.count(), 0);
}

// Every kind of control with a tooltip shows it the same way, from the one
// tip of the window.
struct TippedControl {
  const char* name;
  const char* tip;
};
constexpr TippedControl kTippedControls[] = {
    {"glyphButton", "Search"}, {"navButton", "Up"}, {"barItem", "Find files"}, {"driveButton", "Local disk"}};

TEST_F(WidgetPage, TooltipShowsAfterRestingBelowTheControlAndGoesOnPress) {
  TooltipState* tip = globals()->tooltip_state();
  for (const TippedControl& c : kTippedControls) {
    SCOPED_TRACE(c.name);
    QQuickItem* control = item(c.name);
    QTest::mouseMove(view_.get(), QPoint(5, 400));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !tip->visible(); }, kPatienceMs));
    QElapsedTimer resting;
    resting.start();
    QTest::mouseMove(view_.get(), centre(control));
    ASSERT_TRUE(QTest::qWaitFor([&] { return tip->visible(); }, kPatienceMs));
    // Not before 600 ms of rest (less a little: the timers count whole milliseconds).
    EXPECT_GE(resting.elapsed(), 595);
    EXPECT_EQ(tip->text(), c.tip);
    const QPointF top_left = control->mapToScene(QPointF(0, 0));
    EXPECT_DOUBLE_EQ(tip->x(), top_left.x());
    EXPECT_DOUBLE_EQ(tip->y(), top_left.y() + control->height() + 4);
    EXPECT_DOUBLE_EQ(tip->anchor_width(), control->width());
    QTest::mousePress(view_.get(), Qt::LeftButton, {}, centre(control));
    EXPECT_FALSE(tip->visible());
    QTest::mouseRelease(view_.get(), Qt::LeftButton, {}, centre(control));
  }
}

// While its tip shows, a control has a watch of its own (made only then):
// moved a little under the resting pointer, the control loses the tip, which
// doesn't come back while the pointer stays; the watch goes with the tip.
TEST_F(WidgetPage, TheTipGoesWhenItsControlMovesAndItsWatchWithIt) {
  TooltipState* tip = globals()->tooltip_state();
  for (const TippedControl& c : kTippedControls) {
    SCOPED_TRACE(c.name);
    QQuickItem* control = item(c.name);
    auto watch_of = [&]() -> QQuickItem* {
      for (QQuickItem* child : control->findChildren<QQuickItem*>())
        if (QString(child->metaObject()->className()).startsWith("TipWatch")) return child;
      return nullptr;
    };
    EXPECT_EQ(watch_of(), nullptr);
    // From outside it: a move to where the pointer already is comes to nothing.
    QTest::mouseMove(view_.get(), QPoint(5, 400));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !tip->visible(); }, kPatienceMs));
    QTest::mouseMove(view_.get(), centre(control));
    ASSERT_TRUE(QTest::qWaitFor([&] { return tip->visible(); }, kPatienceMs));
    EXPECT_NE(watch_of(), nullptr);
    control->setX(control->x() + 4);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !tip->visible(); }, kPatienceMs));
    EXPECT_TRUE(QTest::qWaitFor([&] {
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      return watch_of() == nullptr;
    }, kPatienceMs));
    QObject* own_tip = nullptr;
    for (QObject* child : control->children())
      if (QString(child->metaObject()->className()).startsWith("ControlTip")) own_tip = child;
    ASSERT_NE(own_tip, nullptr);
    EXPECT_TRUE(own_tip->property("spent").toBool());
    QTest::qWait(900);
    EXPECT_FALSE(tip->visible());
  }
}

TEST_F(WidgetPage, DisabledControlStillShowsItsTooltip) {
  TooltipState* tip = globals()->tooltip_state();
  const TippedControl disabled[] = {{"okButton", "Accept it"}, {"navButton", "Up"}, {"barItem", "Find files"}};
  for (const TippedControl& c : disabled) {
    SCOPED_TRACE(c.name);
    QQuickItem* control = item(c.name);
    control->setEnabled(false);
    QTest::mouseMove(view_.get(), QPoint(5, 400));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !tip->visible(); }, kPatienceMs));
    QTest::mouseMove(view_.get(), centre(control));
    ASSERT_TRUE(QTest::qWaitFor([&] { return tip->visible(); }, kPatienceMs));
    EXPECT_EQ(tip->text(), c.tip);
  }
}

TEST_F(WidgetPage, GlyphButtonSizes) {
  QQuickItem* glyph = item("glyphButton");
  EXPECT_DOUBLE_EQ(glyph->width(), 32);
  EXPECT_DOUBLE_EQ(glyph->height(), 32);
  glyph->setProperty("drop_down", true);
  // 8 + 16 + 8 + 10 + 8, above the 44 floor (the row lays out on the next frame)
  ASSERT_TRUE(QTest::qWaitFor([&] { return glyph->width() == 50.0; }, kPatienceMs)) << glyph->width();
  glyph->setProperty("compact", true);
  ASSERT_TRUE(QTest::qWaitFor([&] { return glyph->height() == 24.0; }, kPatienceMs)) << glyph->height();
  EXPECT_GE(item("okButton")->width(), 64);
}

// A push button lays out its content and takes its size from it: the row of
// its glyph, text and arrow in the middle of its width, 12 px in with a text,
// else 8 px with an arrow; at least 64 px wide with a text, else 32 (24
// compact) and 12 more with the arrow; 32 high (24 compact). Narrower than
// its content, the content's start stays in view.
TEST_F(WidgetPage, AButtonLaysOutItsContentAndTakesItsSize) {
  struct Case {
    const char* props;
    // The padding either side of the face; the floor of the implicit width and height.
    double padding, min_width, min_height;
    // A width set narrower than the content, none where 0.
    double narrow;
  };
  const Case cases[] = {
      {"text: \"OK\"", 12, 64, 32, 0},
      {"text: \"A much longer label than the floor\"", 12, 64, 32, 0},
      {"show_icon: true; icon: 14", 0, 32, 32, 0},
      {"show_icon: true; icon: 14; compact: true", 0, 24, 24, 0},
      {"show_icon: true; icon: 14; drop_down: true", 8, 44, 32, 0},
      {"drop_down: true", 8, 44, 32, 0},
      {"drop_down: true; compact: true", 8, 36, 24, 0},
      {"text: \"Open with\"; drop_down: true", 12, 64, 32, 0},
      {"text: \"A much longer label than the floor\"", 12, 64, 32, 40},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.props) + (c.narrow > 0 ? " (narrow)" : ""));
    std::unique_ptr<QObject> made =
        make_markup(*engine_, QByteArray(kMarkupImports) + "Button { x: 20; y: 360; " + c.props + " }");
    auto* button = qobject_cast<QQuickItem*>(made.get());
    ASSERT_TRUE(button);
    button->setParentItem(view_->rootObject());
    if (c.narrow > 0) button->setWidth(c.narrow);
    ButtonFace* face = button->findChild<ButtonFace*>();
    ASSERT_TRUE(face);
    const double content = face->width() + 2 * c.padding;
    const double width = std::max(content, c.min_width);
    // The row lays out on the next frame.
    EXPECT_TRUE(QTest::qWaitFor([&] { return button->implicitWidth() == width; }, kPatienceMs))
        << button->implicitWidth() << " for " << width;
    EXPECT_DOUBLE_EQ(button->implicitHeight(), std::max(face->height(), c.min_height));
    const double shown = c.narrow > 0 ? c.narrow : width;
    EXPECT_DOUBLE_EQ(button->width(), shown);
    const double at = face->mapToItem(button, QPointF(0, 0)).x();
    EXPECT_DOUBLE_EQ(at, std::max(0.0, (shown - content) / 2) + c.padding);
    EXPECT_DOUBLE_EQ(face->parentItem()->height(), button->height());
  }
  // A button whose markup gives it a width of its own keeps that one, as it
  // follows what it reads.
  std::unique_ptr<QObject> made = make_markup(
      *engine_, QByteArray(kMarkupImports) + "Button { property real wanted: 100; implicitWidth: wanted; text: \"OK\" }");
  auto* sized = qobject_cast<QQuickItem*>(made.get());
  ASSERT_TRUE(sized);
  sized->setParentItem(view_->rootObject());
  QCoreApplication::processEvents();
  EXPECT_DOUBLE_EQ(sized->implicitWidth(), 100);
  sized->setProperty("text", QStringLiteral("A much longer label than the floor"));
  sized->setProperty("wanted", 140.0);
  QCoreApplication::processEvents();
  EXPECT_DOUBLE_EQ(sized->implicitWidth(), 140);
}

// A button busy from the start shows its busy glyph from the start, whether
// its markup says so outright or by a binding.
TEST_F(WidgetPage, AButtonMadeBusyShowsItsGlyphAtOnce) {
  for (const char* busy : {"busy: true", "property bool working: true; busy: working"}) {
    SCOPED_TRACE(busy);
    std::unique_ptr<QObject> made = make_markup(
        *engine_, QByteArray(kMarkupImports) + "Button { x: 20; y: 360; text: \"Wait\"; " + busy + " }");
    auto* button = qobject_cast<QQuickItem*>(made.get());
    ASSERT_TRUE(button);
    button->setParentItem(view_->rootObject());
    QQuickItem* glyph = nullptr;
    for (QQuickItem* i : button->findChildren<QQuickItem*>())
      if (i->isVisible() && i->property("text").toString() == QStringLiteral("\u25CC")) glyph = i;
    ASSERT_TRUE(glyph);
    EXPECT_EQ(glyph->property("color").value<QColor>(), button->property("foreground").value<QColor>());
    button->setProperty("busy", false);
    QCoreApplication::processEvents();
    EXPECT_FALSE(glyph->isVisible());
  }
}

// The parts a button makes only while shown: the busy glyph before the text,
// in the text's colour and the button's height, and a picture in place of
// the glyph, which goes while busy.
TEST_F(WidgetPage, BusyGlyphAndPictureShowWhileAsked) {
  QQuickItem* ok = item("okButton");
  auto shown = [&](const std::function<bool(QQuickItem*)>& is) {
    std::function<QQuickItem*(QQuickItem*)> walk = [&](QQuickItem* at) -> QQuickItem* {
      if (at->isVisible() && is(at)) return at;
      for (QQuickItem* child : at->childItems())
        if (child->isVisible())
          if (QQuickItem* found = walk(child)) return found;
      return nullptr;
    };
    return walk(ok);
  };
  auto glyph = [&] {
    return shown([](QQuickItem* i) { return i->property("text").toString() == QStringLiteral("\u25CC"); });
  };
  auto picture = [&] { return shown([](QQuickItem* i) { return i->inherits("orv::ui::PictureItem"); }); };
  // The button draws its text: where it draws it.
  auto text = [&]() -> std::optional<QPointF> {
    auto* face = qobject_cast<ButtonFace*>(shown([&](QQuickItem* i) {
      auto* f = qobject_cast<ButtonFace*>(i);
      return f && f->accessible_part_text(0) == QStringLiteral("OK") && !f->text_rect().isEmpty();
    }));
    if (!face) return std::nullopt;
    return face->mapToItem(ok, face->text_rect().topLeft());
  };
  ASSERT_TRUE(text());
  EXPECT_FALSE(glyph());
  EXPECT_FALSE(picture());
  const double width = ok->implicitWidth();
  ok->setProperty("busy", true);
  QCoreApplication::processEvents();
  ASSERT_TRUE(glyph());
  EXPECT_EQ(glyph()->property("color").value<QColor>(), ok->property("foreground").value<QColor>());
  EXPECT_DOUBLE_EQ(glyph()->height(), ok->height());
  // The row lays out on the next frame.
  ASSERT_TRUE(QTest::qWaitFor([&] { return ok->implicitWidth() > width; }, kPatienceMs));
  EXPECT_LT(glyph()->mapToItem(ok, QPointF(0, 0)).x(), text()->x());
  ok->setEnabled(false);
  QCoreApplication::processEvents();
  EXPECT_EQ(glyph()->property("color").value<QColor>(), ok->property("foreground").value<QColor>());
  ok->setEnabled(true);
  ok->setProperty("busy", false);
  QCoreApplication::processEvents();
  EXPECT_FALSE(glyph());
  EXPECT_TRUE(QTest::qWaitFor([&] { return ok->implicitWidth() == width; }, kPatienceMs)) << ok->implicitWidth();

  QImage image(16, 16, QImage::Format_ARGB32);
  image.fill(Qt::red);
  ok->setProperty("image", image);
  QCoreApplication::processEvents();
  ASSERT_TRUE(picture());
  EXPECT_EQ(picture()->property("image").value<QImage>(), image);
  EXPECT_DOUBLE_EQ(picture()->width(), 16);
  ok->setProperty("busy", true);
  QCoreApplication::processEvents();
  EXPECT_FALSE(picture());
  EXPECT_TRUE(glyph());
}

TEST_F(WidgetPage, CheckBoxCyclesAndStoresItsStateFirst) {
  QQuickItem* tri = item("triBox");
  QList<int> seen;
  QObject::connect(tri, &QObject::destroyed, [] {});
  QSignalSpy toggled(tri, SIGNAL(toggled(int)));
  for (int i = 0; i < 4; ++i) QTest::mouseClick(view_.get(), Qt::LeftButton, {}, centre(tri));
  ASSERT_EQ(toggled.count(), 4);
  for (const auto& call : toggled) seen << call[0].toInt();
  EXPECT_EQ(seen, (QList<int>{1, 2, 0, 1}));
  EXPECT_EQ(tri->property("state").toInt(), 1);

  QQuickItem* plain = item("plainBox");
  plain->setProperty("state", 2);  // a parent may set Mixed; nothing is raised
  QSignalSpy plain_toggled(plain, SIGNAL(toggled(int)));
  QTest::mouseClick(view_.get(), Qt::LeftButton, {}, centre(plain));
  ASSERT_EQ(plain_toggled.count(), 1);
  EXPECT_EQ(plain_toggled[0][0].toInt(), 0);
  EXPECT_FALSE(plain->hasActiveFocus());
}

TEST_F(WidgetPage, CheckBoxTogglesOnSpaceNotReturn) {
  QQuickItem* plain = item("plainBox");
  tab_to(plain);
  EXPECT_TRUE(plain->property("focus_visible").toBool());
  QSignalSpy window_keys(view_->rootObject(), SIGNAL(window_key(QString)));
  QTest::keyClick(view_.get(), Qt::Key_Return);
  EXPECT_EQ(plain->property("state").toInt(), 0);
  EXPECT_EQ(window_keys.count(), 1);  // Return goes on to the window
  QTest::keyClick(view_.get(), Qt::Key_Space);
  EXPECT_EQ(plain->property("state").toInt(), 1);
  plain->setEnabled(false);
  QMetaObject::invokeMethod(plain, "toggle");
  EXPECT_EQ(plain->property("state").toInt(), 1);
}

TEST_F(WidgetPage, TextFieldKeepsEscapeAndHandsAltLettersToTheMenuKeys) {
  QQuickItem* field = item("field");
  QMetaObject::invokeMethod(field, "focus_and_select_all");
  QSignalSpy escapes(field, SIGNAL(escape_pressed()));
  QSignalSpy window_keys(view_->rootObject(), SIGNAL(window_key(QString)));
  QTest::keyClick(view_.get(), Qt::Key_Escape);
  EXPECT_EQ(escapes.count(), 1);
  EXPECT_EQ(window_keys.count(), 0);

  QStringList menu_keys;
  bool claim = true;
  globals()->key_input()->set_key_pressed_handler([&](const QString& key) {
    menu_keys << key;
    return claim;
  });
  QTest::keyClick(view_.get(), Qt::Key_D, Qt::AltModifier);
  EXPECT_EQ(menu_keys, QStringList{"d"});
  EXPECT_EQ(field->property("text").toString(), "");
  QTest::keyClick(view_.get(), Qt::Key_D, Qt::AltModifier | Qt::ControlModifier);  // straight to the input
  EXPECT_EQ(menu_keys.size(), 1);
  claim = false;
  field->setProperty("text", "");
  QTest::keyClick(view_.get(), Qt::Key_A);
  QTest::keyClick(view_.get(), Qt::Key_B);
  EXPECT_EQ(field->property("text").toString(), "ab");
  QSignalSpy accepted(field, SIGNAL(accepted(QString)));
  QTest::keyClick(view_.get(), Qt::Key_Return);
  ASSERT_EQ(accepted.count(), 1);
  EXPECT_EQ(accepted[0][0].toString(), "ab");
}

TEST_F(WidgetPage, TextFieldErrorLineMakesItTaller) {
  QQuickItem* field = item("field");
  EXPECT_DOUBLE_EQ(field->implicitHeight(), 32);
  field->setProperty("error", "Type a name.");
  EXPECT_GT(field->implicitHeight(), 32 + 4);
  field->setProperty("error", "");
  EXPECT_DOUBLE_EQ(field->implicitHeight(), 32);
}

// The placeholder shows while the box is empty, whether or not it has the
// keyboard, and goes with the first character typed.
TEST_F(WidgetPage, ThePlaceholderShowsWhileTheBoxIsEmpty) {
  QQuickItem* field = item("field");
  auto placeholder_shown = [&] {
    bool found = false;
    std::function<void(QQuickItem*)> look = [&](QQuickItem* at) {
      for (QQuickItem* child : at->childItems()) look(child);
      if (at->inherits("QQuickText") && at->isVisible() && at->property("text").toString() == "Name") found = true;
    };
    look(field);
    return found;
  };
  EXPECT_TRUE(placeholder_shown());
  QMetaObject::invokeMethod(field, "focus_and_select_all");
  ASSERT_TRUE(field->property("input").value<QQuickItem*>()->hasActiveFocus());
  EXPECT_TRUE(placeholder_shown());
  QTest::keyClick(view_.get(), Qt::Key_A);
  EXPECT_FALSE(placeholder_shown());
  QTest::keyClick(view_.get(), Qt::Key_Backspace);
  EXPECT_TRUE(placeholder_shown());
}

TEST_F(WidgetPage, FocusAndSelectAllSelectsTheWholeText) {
  QQuickItem* field = item("field");
  field->setProperty("text", "Report.txt");
  QMetaObject::invokeMethod(field, "focus_and_select_all");
  auto* input = field->property("input").value<QQuickItem*>();
  ASSERT_NE(input, nullptr);
  EXPECT_TRUE(input->hasActiveFocus());
  EXPECT_EQ(input->property("selectedText").toString(), "Report.txt");
  EXPECT_EQ(input->property("cursorPosition").toInt(), 10);
}

TEST_F(WidgetPage, FormFieldOpensOnF4SpaceAndReturn) {
  QQuickItem* kind = item("kind");
  tab_to(kind);
  QSignalSpy clicked(kind, SIGNAL(clicked()));
  QTest::keyClick(view_.get(), Qt::Key_F4);
  QTest::keyClick(view_.get(), Qt::Key_Space);
  QTest::keyClick(view_.get(), Qt::Key_Return);
  QTest::keyClick(view_.get(), Qt::Key_Down);
  EXPECT_EQ(clicked.count(), 3);
  QTest::mouseClick(view_.get(), Qt::LeftButton, {}, centre(kind));
  EXPECT_EQ(clicked.count(), 4);
}

TEST_F(WidgetPage, DisabledControlsIgnoreThePointerAndTheKeyboard) {
  struct Case {
    const char* name;
    const char* signal;
  };
  const Case cases[] = {
      {"okButton", SIGNAL(clicked())},
      {"kind", SIGNAL(clicked())},
      {"plainBox", SIGNAL(toggled(int))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QQuickItem* control = item(c.name);
    control->setEnabled(false);
    QSignalSpy raised(control, c.signal);
    QTest::mouseClick(view_.get(), Qt::LeftButton, {}, centre(control));
    for (int i = 0; i < 20; ++i) {
      QTest::keyClick(view_.get(), Qt::Key_Tab);
      EXPECT_FALSE(control->hasActiveFocus());
    }
    EXPECT_EQ(raised.count(), 0);
  }
  EXPECT_EQ(item("plainBox")->property("state").toInt(), 0);
}

TEST_F(WidgetPage, TextFieldOffersUpAndDownToItsParentFirst) {
  QQuickItem* field = item("field");
  QMetaObject::invokeMethod(field, "focus_and_select_all");
  QSignalSpy offered(field, SIGNAL(navigation_key(QVariant)));
  QSignalSpy window_keys(view_->rootObject(), SIGNAL(window_key(QString)));
  // Nobody takes it: the key goes on through the input to the window.
  QTest::keyClick(view_.get(), Qt::Key_Up, Qt::ShiftModifier);
  QTest::keyClick(view_.get(), Qt::Key_F4);
  EXPECT_EQ(offered.count(), 2);
  QStringList reached;
  for (const auto& call : window_keys) reached << call[0].toString();
  reached.removeAll(QString());  // the Shift key itself
  EXPECT_EQ(reached, (QStringList{QString(QChar(0xF700)), QString(QChar(0xF707))}));
}

TEST_F(WidgetPage, SegmentAndHintFollowTheirTextAndTheScale) {
  QQuickItem* segment = item("segment");
  const double checked_width = segment->width();
  segment->setProperty("checked", false);  // weight 400: a narrower label
  ASSERT_TRUE(QTest::qWaitFor([&] { return segment->width() < checked_width; }, kPatienceMs));
  EXPECT_DOUBLE_EQ(segment->height(), 28);
  globals()->theme()->set_scale(1.25);
  EXPECT_DOUBLE_EQ(item("hint")->property("font").value<QFont>().pixelSize(), 15);
}

// A bar button draws its icon, label and arrow itself: it is as wide as its
// label laid out as a text in the theme's font, which it lays in the middle
// of its height after the icon, also in another language, when it loses its
// label, and at another scale.
TEST_F(WidgetPage, ABarItemIsAsWideAsItsLabelLaidOutAsAText) {
  QQuickItem* bar = item("barItem");
  BarItemFace* face = bar->findChild<BarItemFace*>();
  ASSERT_TRUE(face);
  // A text of the label as the theme's texts are laid out, for reference.
  std::unique_ptr<QObject> made = make_markup(
      *engine_, QByteArray(kMarkupImports) + "Text { font.family: Theme.text_font; font.pixelSize: Theme.scaled_14 }",
      QUrl(QStringLiteral("file:///piece.qml")), qmlContext(bar));
  auto* text = qobject_cast<QQuickItem*>(made.get());
  ASSERT_TRUE(text);
  text->setParentItem(view_->rootObject());
  struct Case {
    const char* label;
    bool compact, arrow;
    double scale;
  };
  const Case cases[] = {{"Find", false, false, 1.0},       {"Neuer Ordner", false, true, 1.0},
                        {"Copy to other", true, false, 1.0}, {"Größe", true, true, 1.0},
                        {"Sync", false, true, 1.25},        {"W", false, false, 1.1}};
  for (const Case& c : cases) {
    globals()->theme()->set_scale(c.scale);
    bar->setProperty("label", QString::fromUtf8(c.label));
    bar->setProperty("compact", c.compact);
    bar->setProperty("menu_arrow", c.arrow);
    text->setProperty("text", QString::fromUtf8(c.label));
    QCoreApplication::processEvents();
    const double tw = text->implicitWidth(), th = text->implicitHeight();
    const double want = c.compact ? (c.arrow ? 44 : 32) : std::max(64.0, 48 + tw + (c.arrow ? 18 : 0));
    EXPECT_DOUBLE_EQ(bar->implicitWidth(), want) << c.label;
    EXPECT_DOUBLE_EQ(face->label_width(), tw) << c.label;
    const QRectF label = face->label_rect();
    if (c.compact) {
      EXPECT_TRUE(label.isEmpty()) << c.label;
      continue;
    }
    // A row 12 px in, whose middle is the button's (on whole pixels for odd heights).
    const double row = std::max(16.0, th);
    const auto middle = [](double h) { return int(h) % 2 ? (h + 1) / 2 : h / 2; };
    EXPECT_EQ(label, QRectF(36, middle(bar->height()) - middle(row) + middle(row) - middle(th), tw, th)) << c.label;
  }
  globals()->theme()->set_scale(1.0);
}

// A push button takes the pointer itself and draws its background in the
// fill of its style and state, faded to, with its glyph's and text's colour:
// lit when pointed at, darker while the left button holds it, a checked
// subtle one in the selection's colour (stronger when pointed at), greyed
// while dimmed. A left click (released on it) activates it, a press that
// leaves it before its release does not (it looks held until then); a right release asks for its menu
// at the pointer; dimmed it reports nothing but still wants its tip; any
// held button hides the tip. Each style, in the light and the dark theme.
TEST_F(WidgetPage, AButtonLightsByItsStyleAsThePointerMovesAndPressesIt) {
  Theme* theme = globals()->theme();
  const QPoint away(5, 400);
  const auto over = [](QColor under, QColor top) {
    const double a = top.alphaF();
    return QColor::fromRgbF(float(top.redF() * a + under.redF() * (1 - a)),
                            float(top.greenF() * a + under.greenF() * (1 - a)),
                            float(top.blueF() * a + under.blueF() * (1 - a)));
  };
  const auto near = [](QColor a, QColor b) {
    return std::abs(a.red() - b.red()) <= 2 && std::abs(a.green() - b.green()) <= 2 &&
           std::abs(a.blue() - b.blue()) <= 2;
  };
  using Colour = std::function<QColor()>;
  const Colour none = [] { return QColor(Qt::transparent); };
  const Colour text = [&] { return theme->text(); }, on_accent = [&] { return theme->text_on_accent(); };
  const Colour dimmed_text = [&] { return theme->text_disabled(); };
  const Colour raised = [&] { return theme->surface_raised(); };
  const Colour danger_lit = [&] { return darker(theme->error(), 0.1); };
  struct Style {
    const char* name;
    int style;
    Colour foreground;
  };
  const Style styles[] = {{"standard", ButtonStyle::Standard, text},
                          {"accent", ButtonStyle::Accent, on_accent},
                          {"subtle", ButtonStyle::Subtle, text},
                          {"danger", ButtonStyle::Danger, on_accent}};
  for (bool dark : {false, true}) {
    theme->set_dark(dark);
    for (const Style& st : styles) {
      SCOPED_TRACE(std::string(dark ? "dark " : "light ") + st.name);
      std::unique_ptr<QObject> made = make_markup(
          *engine_, QByteArray(kMarkupImports) + "Button { x: 300; y: 360; text: \"Go\"; tooltip: \"Go there\"; style: " +
                        QByteArray::number(st.style) + "; property int activations: 0; onClicked: activations += 1 }");
      auto* button = qobject_cast<QQuickItem*>(made.get());
      ASSERT_TRUE(button);
      QTest::mouseMove(view_.get(), away);
      // A point of the background clear of the text and of the border.
      const QPoint plain = QPoint(300 + 4, 360 + 16);
      const auto shown = [&] { return view_->grabWindow().pixelColor(plain * view_->devicePixelRatio()); };
      const QColor under = shown();
      button->setParentItem(view_->rootObject());
      QSignalSpy context(button, SIGNAL(context_requested(double, double)));
      const QPoint at = centre(button);
      const QPoint outside = at + QPoint(0, 30);
      struct Step {
        const char* what;
        std::function<void()> act;
        // The fill in each style, by the order of `styles`.
        Colour fill[4];
        bool enabled, wants_tip;
      };
      const Colour hover = [&] { return theme->surface_hover(); }, pressed = [&] { return theme->surface_pressed(); };
      const Colour surface = [&] { return theme->surface(); }, accent = [&] { return theme->accent(); };
      const Colour accent_hover = [&] { return theme->accent_hover(); };
      const Colour accent_pressed = [&] { return theme->accent_pressed(); };
      const Colour fill_hover = [&] { return theme->fill_hover(); }, fill_subtle = [&] { return theme->fill_subtle(); };
      const Colour selection = [&] { return theme->selection(); };
      const Colour selection_strong = [&] { return theme->selection_strong(); };
      const Colour error = [&] { return theme->error(); };
      const Step steps[] = {
          {"at rest", [] {}, {surface, accent, none, error}, true, false},
          {"pointed at", [&] { QTest::mouseMove(view_.get(), at); }, {hover, accent_hover, fill_hover, danger_lit},
           true, true},
          {"pressed", [&] { QTest::mousePress(view_.get(), Qt::LeftButton, {}, at); },
           {pressed, accent_pressed, fill_subtle, danger_lit}, true, false},
          {"clicked", [&] { QTest::mouseRelease(view_.get(), Qt::LeftButton, {}, at); },
           {hover, accent_hover, fill_hover, danger_lit}, true, true},
          {"held by the right button", [&] { QTest::mousePress(view_.get(), Qt::RightButton, {}, at); },
           {hover, accent_hover, fill_hover, danger_lit}, true, false},
          {"right released", [&] { QTest::mouseRelease(view_.get(), Qt::RightButton, {}, at); },
           {hover, accent_hover, fill_hover, danger_lit}, true, true},
          {"pressed and dragged off",
           [&] {
             QTest::mousePress(view_.get(), Qt::LeftButton, {}, at);
             QTest::mouseMove(view_.get(), outside);
           },
           {pressed, accent_pressed, fill_subtle, danger_lit}, true, false},
          {"released off it", [&] { QTest::mouseRelease(view_.get(), Qt::LeftButton, {}, outside); },
           {surface, accent, none, error}, true, false},
          {"checked, pointed at",
           [&] {
             button->setProperty("checked", true);
             QTest::mouseMove(view_.get(), at);
           },
           {hover, accent_hover, selection_strong, danger_lit}, true, true},
          {"checked, pressed", [&] { QTest::mousePress(view_.get(), Qt::LeftButton, {}, at); },
           {pressed, accent_pressed, selection, danger_lit}, true, false},
          {"checked, released", [&] { QTest::mouseRelease(view_.get(), Qt::LeftButton, {}, at); },
           {hover, accent_hover, selection_strong, danger_lit}, true, true},
          {"checked, left", [&] { QTest::mouseMove(view_.get(), away); }, {surface, accent, selection, error}, true,
           false},
          {"dimmed, pointed at",
           [&] {
             button->setProperty("checked", false);
             button->setEnabled(false);
             QTest::mouseMove(view_.get(), at);
           },
           {raised, raised, none, raised}, false, true},
          {"dimmed, clicked both ways",
           [&] {
             QTest::mouseClick(view_.get(), Qt::LeftButton, {}, at);
             QTest::mouseClick(view_.get(), Qt::RightButton, {}, at);
           },
           {raised, raised, none, raised}, false, true},
          {"dimmed, left", [&] { QTest::mouseMove(view_.get(), away); }, {raised, raised, none, raised}, false, false},
      };
      const int index = int(&st - styles);
      for (const Step& s : steps) {
        s.act();
        QCoreApplication::processEvents();
        const QColor fill = s.fill[index]();
        EXPECT_EQ(button->property("fill").value<QColor>(), fill) << s.what;
        EXPECT_EQ(button->property("foreground").value<QColor>(), s.enabled ? st.foreground() : dimmed_text())
            << s.what;
        const QColor want = over(under, fill);
        EXPECT_TRUE(QTest::qWaitFor([&] { return near(shown(), want); }, kPatienceMs))
            << s.what << ": " << shown().name().toStdString() << " for " << want.name().toStdString();
        EXPECT_EQ(button->property("want_tooltip").toBool(), s.wants_tip) << s.what;
      }
      // Two clicks (the second while checked); one right release, at the pointer.
      EXPECT_EQ(button->property("activations").toInt(), 2);
      ASSERT_EQ(context.count(), 1);
      EXPECT_DOUBLE_EQ(context[0][0].toDouble(), at.x());
      EXPECT_DOUBLE_EQ(context[0][1].toDouble(), at.y());
    }
  }
  theme->set_dark(false);
}

// What assistive technology reads of a push button follows each change of its
// texts, toggle and enabled flag: a button element named by its accessible
// label, else its text, else its tooltip; checkable and checked as set;
// disabled and not focusable while dimmed. Its text is a part of its own
// inside it only where the name isn't the text already. The element presses
// the button, but not a dimmed one, which Tab passes by.
TEST_F(WidgetPage, AButtonTellsAssistiveTechnologyWhatItIsNow) {
  QQuickItem* ok = item("okButton");
  QAccessible::setActive(true);
  QSignalSpy clicked(ok, SIGNAL(clicked()));
  struct Case {
    const char* label;
    const char* text;
    const char* tooltip;
    bool checkable, checked, enabled;
    const char* name;
    // The text part inside the element, none where empty.
    const char* part;
  };
  const Case cases[] = {
      {"", "OK", "Accept it", false, false, true, "OK", ""},
      {"", "", "Accept it", false, false, true, "Accept it", ""},
      {"Accept the change", "OK", "Accept it", false, false, true, "Accept the change", "OK"},
      {"", "", "", false, false, true, "", ""},
      {"", "OK", "Accept it", true, false, true, "OK", ""},
      {"", "OK", "Accept it", true, true, true, "OK", ""},
      {"Accept the change", "OK", "", true, true, false, "Accept the change", "OK"},
      {"", "OK", "Accept it", false, false, false, "OK", ""},
      {"", "OK", "Accept it", false, false, true, "OK", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.label) + "/" + c.text + "/" + c.tooltip + (c.enabled ? " enabled" : " disabled") +
                 (c.checked ? " checked" : ""));
    ok->setProperty("accessible_label", QString::fromUtf8(c.label));
    ok->setProperty("text", QString::fromUtf8(c.text));
    ok->setProperty("tooltip", QString::fromUtf8(c.tooltip));
    ok->setProperty("checkable", c.checkable);
    ok->setProperty("checked", c.checked);
    ok->setEnabled(c.enabled);
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(ok);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->role(), QAccessible::Button);
    EXPECT_EQ(a->text(QAccessible::Name).toStdString(), c.name);
    const QAccessible::State state = a->state();
    EXPECT_EQ(state.checkable, c.checkable);
    EXPECT_EQ(state.checked, c.checked);
    EXPECT_EQ(state.disabled, !c.enabled);
    QStringList parts;
    for (int i = 0; i < a->childCount(); ++i)
      if (QAccessibleInterface* child = a->child(i); child && child->role() == QAccessible::StaticText)
        parts.append(child->text(QAccessible::Name));
    EXPECT_EQ(parts.join('|').toStdString(), c.part);
    clicked.clear();
    QAccessibleActionInterface* action = a->actionInterface();
    ASSERT_NE(action, nullptr);
    action->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(clicked.count(), c.enabled ? 1 : 0);
    // A press by assistive technology is one by key (a menu it opens has its first row lit).
    EXPECT_EQ(ok->property("clicked_by_key").toBool(), c.enabled);
    EXPECT_FALSE(menu_asked_by_key());
    ok->setProperty("clicked_by_key", false);
    bool reached = false;
    for (int i = 0; i < 40 && !reached; ++i) {
      QTest::keyClick(view_.get(), Qt::Key_Tab);
      reached = ok->hasActiveFocus();
    }
    EXPECT_EQ(reached, c.enabled);
  }
  ok->setProperty("accessible_label", QString());
  ok->setProperty("tooltip", QStringLiteral("Accept it"));
  QAccessible::setActive(false);
}

// A bar button takes the pointer itself: lit when pointed at, darker while
// pressed, in the selection's colour while checked (stronger when pointed
// at), unlit while dimmed; a left press reports the point below its left
// edge, a right release the pointer; dimmed it reports nothing but still
// wants its tip; a press hides the tip, and so does an empty tooltip or a
// pointer that hasn't moved in the window yet. In the light and the dark theme.
TEST_F(WidgetPage, ABarItemLightsAsThePointerMovesAndPressesIt) {
  QQuickItem* bar = item("barItem");
  Theme* theme = globals()->theme();
  TooltipState* tips = globals()->tooltip_state();
  const QString tooltip = bar->property("tooltip").toString();
  QSignalSpy clicked(bar, SIGNAL(clicked(double, double)));
  QSignalSpy context(bar, SIGNAL(context_requested(double, double)));
  const QPoint away(5, 400);
  const QPoint at = centre(bar);
  // A point of the background clear of the icon and the label.
  const QPoint plain = bar->mapToScene(QPointF(bar->width() - 6, bar->height() / 2)).toPoint();
  const auto shown = [&] { return view_->grabWindow().pixelColor(plain * view_->devicePixelRatio()); };
  const auto over = [](QColor under, QColor top) {
    const double a = top.alphaF();
    return QColor::fromRgbF(float(top.redF() * a + under.redF() * (1 - a)),
                            float(top.greenF() * a + under.greenF() * (1 - a)),
                            float(top.blueF() * a + under.blueF() * (1 - a)));
  };
  const auto near = [](QColor a, QColor b) {
    return std::abs(a.red() - b.red()) <= 2 && std::abs(a.green() - b.green()) <= 2 &&
           std::abs(a.blue() - b.blue()) <= 2;
  };
  for (bool dark : {false, true}) {
    SCOPED_TRACE(dark ? "dark" : "light");
    theme->set_dark(dark);
    bar->setProperty("checked", false);
    bar->setEnabled(true);
    QTest::mouseMove(view_.get(), away);
    QCoreApplication::processEvents();
    const QColor under = shown();
    clicked.clear();
    context.clear();
    struct Step {
      const char* what;
      std::function<void()> act;
      std::function<QColor()> fill;  // none: the page under it
      bool wants_tip;
    };
    const Step steps[] = {
        {"pointed at", [&] { QTest::mouseMove(view_.get(), at); }, [&] { return theme->fill_hover(); }, true},
        {"pressed", [&] { QTest::mousePress(view_.get(), Qt::LeftButton, {}, at); },
         [&] { return theme->fill_subtle(); }, false},
        {"released", [&] { QTest::mouseRelease(view_.get(), Qt::LeftButton, {}, at); },
         [&] { return theme->fill_hover(); }, true},
        {"held by the right button", [&] { QTest::mousePress(view_.get(), Qt::RightButton, {}, at); },
         [&] { return theme->fill_subtle(); }, false},
        {"right released", [&] { QTest::mouseRelease(view_.get(), Qt::RightButton, {}, at); },
         [&] { return theme->fill_hover(); }, true},
        {"its tooltip emptied", [&] { bar->setProperty("tooltip", QString()); }, [&] { return theme->fill_hover(); },
         false},
        {"its tooltip back", [&] { bar->setProperty("tooltip", tooltip); }, [&] { return theme->fill_hover(); }, true},
        {"the pointer not moved in the window yet", [&] { tips->set_pointer_moved(false); },
         [&] { return theme->fill_hover(); }, false},
        {"the pointer moved", [&] { tips->set_pointer_moved(true); }, [&] { return theme->fill_hover(); }, true},
        {"checked", [&] { bar->setProperty("checked", true); }, [&] { return theme->selection_strong(); }, true},
        {"checked, left", [&] { QTest::mouseMove(view_.get(), away); }, [&] { return theme->selection(); }, false},
        {"dimmed, pointed at",
         [&] {
           bar->setEnabled(false);
           QTest::mouseMove(view_.get(), at);
         },
         nullptr, true},
        {"dimmed, clicked both ways",
         [&] {
           QTest::mouseClick(view_.get(), Qt::LeftButton, {}, at);
           QTest::mouseClick(view_.get(), Qt::RightButton, {}, at);
         },
         nullptr, true},
        {"dimmed, left", [&] { QTest::mouseMove(view_.get(), away); }, nullptr, false},
    };
    for (const Step& s : steps) {
      s.act();
      QCoreApplication::processEvents();
      const QColor want = s.fill ? over(under, s.fill()) : under;
      EXPECT_TRUE(QTest::qWaitFor([&] { return near(shown(), want); }, kPatienceMs))
          << s.what << ": " << shown().name().toStdString() << " for " << want.name().toStdString();
      EXPECT_EQ(bar->property("want_tooltip").toBool(), s.wants_tip) << s.what;
    }
    // One left press, below the left edge; one right release, at the pointer.
    const QPointF below = bar->mapToScene(QPointF(0, bar->height()));
    ASSERT_EQ(clicked.count(), 1);
    EXPECT_DOUBLE_EQ(clicked[0][0].toDouble(), below.x());
    EXPECT_DOUBLE_EQ(clicked[0][1].toDouble(), below.y());
    ASSERT_EQ(context.count(), 1);
    EXPECT_DOUBLE_EQ(context[0][0].toDouble(), at.x());
    EXPECT_DOUBLE_EQ(context[0][1].toDouble(), at.y());
  }
  theme->set_dark(false);
  bar->setEnabled(true);
  bar->setProperty("checked", false);
}

// A bar button with the keyboard focus: Space and Return press it (the
// point below its left edge), Shift+F10 and the Menu key ask for its menu
// there, each as a menu asked for by key; other keys do neither.
TEST_F(WidgetPage, ABarItemAnswersItsKeys) {
  QQuickItem* bar = item("barItem");
  tab_to(bar);
  ASSERT_TRUE(bar->hasActiveFocus());
  QSignalSpy clicked(bar, SIGNAL(clicked(double, double)));
  QSignalSpy context(bar, SIGNAL(context_requested(double, double)));
  struct Case {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    int clicks, menus;
  };
  const Case cases[] = {{Qt::Key_Space, {}, 1, 0},  {Qt::Key_Return, {}, 1, 0}, {Qt::Key_F10, Qt::ShiftModifier, 0, 1},
                        {Qt::Key_Menu, {}, 0, 1},   {Qt::Key_F10, {}, 0, 0},    {Qt::Key_A, {}, 0, 0}};
  const QPointF below = bar->mapToScene(QPointF(0, bar->height()));
  for (const Case& c : cases) {
    SCOPED_TRACE(QKeySequence(QKeyCombination(c.modifiers, c.key)).toString().toStdString());
    clicked.clear();
    context.clear();
    bar->setProperty("by_key", false);
    QTest::keyClick(view_.get(), c.key, c.modifiers);
    EXPECT_EQ(clicked.count(), c.clicks);
    EXPECT_EQ(context.count(), c.menus);
    for (const QList<QVariant>& at : clicked + context) {
      EXPECT_DOUBLE_EQ(at[0].toDouble(), below.x());
      EXPECT_DOUBLE_EQ(at[1].toDouble(), below.y());
    }
    EXPECT_EQ(bar->property("by_key").toBool(), c.clicks + c.menus > 0);
    EXPECT_FALSE(menu_asked_by_key());
  }
}

// What assistive technology reads of a bar's button, and whether Tab reaches
// it, follow each change of its label, tooltip, toggle, enabled flag and
// visibility: named by its label, else its tooltip; a disabled one says it is
// not available and Tab passes it; a hidden one is neither read nor reached.
TEST_F(WidgetPage, ABarItemTellsAssistiveTechnologyWhatItIsNow) {
  QQuickItem* bar = item("barItem");
  QObject* access = attached_of(bar);
  ASSERT_TRUE(access);
  struct Case {
    const char* label;
    const char* tooltip;
    bool enabled, visible, checkable, checked;
    const char* name;
    bool described, reached;
  };
  const Case cases[] = {
      {"Find", "Find files", true, true, false, false, "Find", false, true},
      {"", "Find files", true, true, false, false, "Find files", false, true},
      {"", "", true, true, false, false, "", false, true},
      {"Find", "Find files", false, true, false, false, "Find", true, false},
      {"Find", "Find files", true, false, false, false, "Find", false, false},
      {"Find", "Find files", true, true, true, false, "Find", false, true},
      {"Find", "Find files", true, true, true, true, "Find", false, true},
      {"Sort", "Sort by", false, false, true, true, "Sort", true, false},
      {"Find", "Find files", true, true, false, false, "Find", false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.label) + "/" + c.tooltip + (c.enabled ? " enabled" : " disabled") +
                 (c.visible ? " shown" : " hidden") + (c.checked ? " checked" : ""));
    bar->setProperty("label", QString::fromUtf8(c.label));
    bar->setProperty("tooltip", QString::fromUtf8(c.tooltip));
    bar->setEnabled(c.enabled);
    bar->setVisible(c.visible);
    bar->setProperty("checkable", c.checkable);
    bar->setProperty("checked", c.checked);
    EXPECT_EQ(access->property("name").toString(), QString::fromUtf8(c.name));
    EXPECT_EQ(!access->property("description").toString().isEmpty(), c.described);
    EXPECT_EQ(access->property("ignored").toBool(), !c.visible);
    EXPECT_EQ(access->property("checkable").toBool(), c.checkable);
    EXPECT_EQ(access->property("checked").toBool(), c.checked);
    EXPECT_EQ(bar->activeFocusOnTab(), c.reached);
  }
  // Hidden with its parent too.
  view_->rootObject()->setVisible(false);
  EXPECT_TRUE(access->property("ignored").toBool());
  EXPECT_FALSE(bar->activeFocusOnTab());
  view_->rootObject()->setVisible(true);
  EXPECT_FALSE(access->property("ignored").toBool());
  EXPECT_TRUE(bar->activeFocusOnTab());
}

// A face takes the keys of the host it has, whenever that is given: a host
// set after the face is complete, and then another one, whose keys it takes
// in place of the first one's.
TEST_F(WidgetPage, AFaceTakesTheKeysOfTheHostItHasNow) {
  for (const char* face_type : {"ButtonFace", "BarItemFace"}) {
    SCOPED_TRACE(face_type);
    const QByteArray host =
        "ControlBase { width: 40; height: 30; property int presses: 0; function activate() { presses += 1 }"
        " signal context_requested(real x, real y) }\n";
    std::unique_ptr<QObject> made =
        make_markup(*engine_, QByteArray(kMarkupImports) + "Item { y: 500\n" + host + host + face_type + " {} }");
    auto* page = qobject_cast<QQuickItem*>(made.get());
    ASSERT_TRUE(page);
    page->setParentItem(view_->rootObject());
    const QList<QQuickItem*> parts = page->childItems();
    ASSERT_EQ(parts.size(), 3);
    QQuickItem *first = parts[0], *second = parts[1], *face = parts[2];
    const auto presses = [](QQuickItem* item) { return item->property("presses").toInt(); };
    face->setProperty("host", QVariant::fromValue(first));
    first->forceActiveFocus();
    QTest::keyClick(view_.get(), Qt::Key_Space);
    EXPECT_EQ(presses(first), 1);
    face->setProperty("host", QVariant::fromValue(second));
    QTest::keyClick(view_.get(), Qt::Key_Return);
    EXPECT_EQ(presses(first), 1);
    second->forceActiveFocus();
    QTest::keyClick(view_.get(), Qt::Key_Return);
    EXPECT_EQ(presses(second), 1);
  }
}

// A face follows the host it has now, told by it of each change of what it
// reads: not by a host it had before, and the host goes on without it once
// the face is gone.
TEST_F(WidgetPage, AFaceFollowsOnlyTheHostItHasNow) {
  struct Case {
    const char *host, *face, *text, *reading;
  };
  for (const Case& c : {Case{"ButtonHost", "ButtonFace", "text", "implicitWidth"},
                        Case{"BarItemHost", "BarItemFace", "label", "label_width"}}) {
    SCOPED_TRACE(c.face);
    const QByteArray host = QByteArray(c.host) + " { width: 40; height: 30; function activate() {}"
                            " signal context_requested(real x, real y) }\n";
    std::unique_ptr<QObject> made =
        make_markup(*engine_, QByteArray(kMarkupImports) + "Item {\n" + host + host + c.face + " {} }");
    auto* page = qobject_cast<QQuickItem*>(made.get());
    ASSERT_TRUE(page);
    page->setParentItem(view_->rootObject());
    const QList<QQuickItem*> parts = page->childItems();
    ASSERT_EQ(parts.size(), 3);
    QQuickItem *first = parts[0], *second = parts[1], *face = parts[2];
    const auto reading = [&] { return face->property(c.reading).toDouble(); };
    face->setProperty("host", QVariant::fromValue(first));
    first->setProperty(c.text, "Open");
    const double short_text = reading();
    EXPECT_GT(short_text, 0);
    first->setProperty(c.text, "Open the folder");
    const double long_text = reading();
    EXPECT_GT(long_text, short_text);
    face->setProperty("host", QVariant::fromValue(second));
    EXPECT_DOUBLE_EQ(reading(), 0);
    first->setProperty(c.text, "Open");
    EXPECT_DOUBLE_EQ(reading(), 0);
    second->setProperty(c.text, "Open the folder");
    EXPECT_DOUBLE_EQ(reading(), long_text);
    delete face;
    second->setProperty(c.text, "Open");
    second->setSize(QSizeF(50, 20));
    second->setEnabled(false);
    EXPECT_EQ(second->property(c.text).toString(), "Open");
  }
}

TEST_F(WidgetPage, IncludeRowAndSegmentOnlyReport) {
  QQuickItem* include = item("include");
  QSignalSpy clicked(include, SIGNAL(clicked()));
  QTest::mouseClick(view_.get(), Qt::LeftButton, {}, centre(include));
  EXPECT_EQ(clicked.count(), 1);
  EXPECT_FALSE(include->property("checked").toBool());  // the parent flips it
  EXPECT_FALSE(include->hasActiveFocus());
  QQuickItem* segment = item("segment");
  EXPECT_DOUBLE_EQ(segment->height(), 28);
  segment->setProperty("text", "");
  EXPECT_DOUBLE_EQ(segment->width(), 24);
}

}  // namespace
}  // namespace orv::ui
