// The lists whose rows change with use, in a real window on the offscreen
// platform: however often their rows change, each keeps the one connection a
// list has to its delegate model for a change of its delegate, and shows the
// rows of the last change.
#include <gtest/gtest.h>
#include <QPointer>
#include <QQuickItem>
#include <QQuickView>
#include <QTest>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "markup.h"
#include "patience.h"
#include "support/signal_receivers.h"
#include "ui/objects_gen.h"
#include "ui/record_model.h"
#include "ui/shared_globals.h"
#include "ui/window_engine.h"

namespace orv::ui {
namespace {

template <typename T>
QAbstractItemModel* rows_of(std::vector<T> rows, QObject* parent) {
  auto* model = new RecordListModel<T>(parent);
  model->set_rows(std::move(rows));
  return model;
}

// A change that puts a new model of rows in place of the last, each row's
// text in `field`, as the program does where it makes a list anew.
template <typename T, typename State>
std::function<void(SharedGlobals&, const QStringList&)> new_model(State* (SharedGlobals::*state)() const,
                                                                 QAbstractItemModel* (State::*get)() const,
                                                                 void (State::*set)(QAbstractItemModel* const&),
                                                                 QString T::*field) {
  return [=](SharedGlobals& g, const QStringList& lines) {
    State* s = (g.*state)();
    std::vector<T> rows(size_t(lines.size()));
    for (size_t i = 0; i < rows.size(); ++i) rows[i].*field = lines[qsizetype(i)];
    QAbstractItemModel* old = (s->*get)();
    (s->*set)(rows_of(std::move(rows), s));
    if (old) old->deleteLater();
  };
}

// A list whose rows change with use: its markup, the kind of its rows, the
// property of a row that shows its text, and a change of its rows to the
// texts given.
struct Case {
  const char* what;
  const char* component;
  const char* row_kind;
  const char* shown;
  std::function<void(SharedGlobals&, const QStringList&)> show;
};

std::vector<Case> cases() {
  auto text = [](SharedGlobals& g, const QStringList& lines) {
    g.preview_state()->set_text_shown(true);
    g.preview_state()->set_text(lines.join('\n'));
  };
  return {
      {"the preview's text", "viewer/PreviewText.qml", "QQuickText", "text", text},
      {"the quick peek's text", "viewer/QuickPeekText.qml", "QQuickText", "text", text},
      {"the popup menu's rows", "window/MainWindow.qml", "PopupMenuRow", "label",
       // As the completions of a typed path come: each set of rows in place of
       // the last, in the list that stays open.
       [rows = new_model(&SharedGlobals::main_window, &MainWindow::popup_rows, &MainWindow::set_popup_rows,
                         &MenuRow::label)](SharedGlobals& g, const QStringList& lines) {
         rows(g, lines);
         MainWindow* w = g.main_window();
         w->set_popup_height(200);
         w->set_popup_x(100);
         w->set_popup_y(100);
         w->set_popup_is_menu(true);
         w->set_popup_menu_open(true);
       }},
      {"the sites", "sites/SitesDialog.qml", "SiteListRow", "name",
       new_model(&SharedGlobals::ftp_sites_state, &FtpSitesState::sites, &FtpSitesState::set_sites,
                 &SiteListEntry::name)},
      {"the rename presets", "naming/RenameDialog.qml", "RenamePresetRow", "name",
       new_model(&SharedGlobals::rename_state, &RenameState::presets, &RenameState::set_presets,
                 &RenamePresetItem::name)},
      {"the new names", "naming/RenameDialog.qml", "RenamePreviewRow", "new_name",
       new_model(&SharedGlobals::rename_state, &RenameState::rows, &RenameState::set_rows,
                 &RenamePreviewItem::new_name)},
  };
}

class ChangingRows : public testing::Test {
 protected:
  void SetUp() override { engine_ = new_window_engine(); }
  void open(const QString& component) {
    view_ = std::make_unique<QQuickView>(engine_.get(), nullptr);
    view_->setResizeMode(QQuickView::SizeRootObjectToView);
    view_->setSource(component_url(component));
    ASSERT_EQ(view_->status(), QQuickView::Ready);
    view_->resize(1200, 800);
    view_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view_.get(), kPatienceMs));
  }
  SharedGlobals* globals() { return SharedGlobals::of(engine_.get()); }
  void settle() {
    for (int i = 0; i < 5; ++i) {
      QCoreApplication::processEvents();
      QTest::qWait(5);
    }
  }
  // The first list view under `from` whose rows are of the kind named.
  static QQuickItem* list_of(QQuickItem* from, std::string_view row_kind) {
    if (from->inherits("QQuickListView") && !rows_in(from, row_kind).empty()) return from;
    for (QQuickItem* child : from->childItems())
      if (QQuickItem* found = list_of(child, row_kind)) return found;
    return nullptr;
  }
  // A list's rows made for its items, in their order (pooled rows left out),
  // where they are of that kind (their class name's start).
  static std::vector<QQuickItem*> rows_in(QQuickItem* list, std::string_view row_kind) {
    std::vector<QQuickItem*> out;
    for (int i = 0; i < list->property("count").toInt(); ++i) {
      QQuickItem* row = nullptr;
      QMetaObject::invokeMethod(list, "itemAtIndex", Q_RETURN_ARG(QQuickItem*, row), Q_ARG(int, i));
      if (row && std::string_view(row->metaObject()->className()).starts_with(row_kind)) out.push_back(row);
    }
    return out;
  }
  // The delegate model a list's row was made by, as the row knows it.
  QObject* delegate_model_of(QQuickItem* row) {
    std::unique_ptr<QObject> sample = make_markup(*engine_, "import QtQml.Models\nDelegateModel {}");
    if (!sample) return nullptr;
    const auto attach = qmlAttachedPropertiesFunction(sample.get(), sample->metaObject());
    QObject* attached = qmlAttachedPropertiesObject(row, attach, true);
    return attached ? attached->property("model").value<QObject*>() : nullptr;
  }

  // Opens the markup of a case on a fresh engine of its own.
  void open_case(const Case& c) {
    view_.reset();
    engine_ = new_window_engine();
    if (std::string_view(c.component) == "window/MainWindow.qml") {
      globals()->main_window()->set_tree_shown(false);
      globals()->main_window()->set_favorites_bar_shown(false);
    }
    globals()->rename_state()->set_open(std::string_view(c.component) == "naming/RenameDialog.qml");
    open(c.component);
  }
  static QStringList lines_of(int round, int count) {
    QStringList lines;
    for (int i = 0; i < count; ++i) lines << QStringLiteral("round %1 row %2").arg(round).arg(i);
    return lines;
  }
  // What a list's rows show, in order, one line each (a text's blocks hold many).
  static QString shown_by(QQuickItem* list, const Case& c) {
    QStringList shown;
    for (QQuickItem* row : rows_in(list, c.row_kind)) shown << row->property(c.shown).toString();
    return shown.join('\n');
  }

  std::unique_ptr<QQmlEngine> engine_;
  std::unique_ptr<QQuickView> view_;
};

// However often its rows change, a list keeps the one connection it has to
// its delegate model for a change of its delegate, and shows the last rows.
TEST_F(ChangingRows, EveryNewSetOfRowsLeavesNoConnectionBehind) {
  for (const Case& c : cases()) {
    SCOPED_TRACE(c.what);
    open_case(c);
    if (HasFatalFailure()) return;
    QStringList lines;
    for (int round = 0; round < 12; ++round) {
      // One to three rows, each round's own.
      lines = lines_of(round, 1 + round % 3);
      c.show(*globals(), lines);
      settle();
    }
    QQuickItem* list = list_of(view_->rootObject(), c.row_kind);
    ASSERT_TRUE(list);
    EXPECT_EQ(shown_by(list, c).toStdString(), lines.join(QChar(10)).toStdString());
    QObject* model = delegate_model_of(rows_in(list, c.row_kind).front());
    ASSERT_TRUE(model);
    EXPECT_EQ(test::SignalReceivers::of(model, SIGNAL(delegateChanged())), 1);
  }
}

// A new set of rows shows from its start (the list's top margin too), as it
// did when each set came as a new model: after a list scrolled to its end
// and after none at all.
TEST_F(ChangingRows, ANewSetOfRowsShowsFromItsStart) {
  for (const Case& c : cases()) {
    SCOPED_TRACE(c.what);
    open_case(c);
    if (HasFatalFailure()) return;
    QPointer<QQuickItem> list;
    auto offset = [&] { return list->property("contentY").toDouble() - list->property("originY").toDouble(); };
    auto to_end = [&] {
      list->setProperty("contentY", list->property("originY").toDouble() + list->property("contentHeight").toDouble() -
                                        list->height());
      settle();
      return offset();
    };
    const int counts[] = {400, 3, 0, 400};
    for (int round = 0; round < 4; ++round) {
      SCOPED_TRACE(round);
      // Away from the start where the rows shown reach beyond the list.
      if (round > 0 && counts[round - 1] > 100) {
        ASSERT_GT(to_end(), 100);
      }
      const QStringList lines = lines_of(round, counts[round]);
      c.show(*globals(), lines);
      settle();
      if (!list) list = list_of(view_->rootObject(), c.row_kind);
      ASSERT_TRUE(list);
      EXPECT_EQ(offset(), 0);
      if (counts[round]) {
        EXPECT_EQ(shown_by(list, c).section(QChar(10), 0, 0).toStdString(), lines.front().toStdString());
      }
    }
  }
}

}  // namespace
}  // namespace orv::ui
