// The tests' pieces of markup: made from their text on an engine, and an
// item made so shown in a window of its own.
#pragma once
#include <QByteArray>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QSize>
#include <QUrl>
#include <memory>

namespace orv::ui {

// The imports most pieces start with: Qt Quick's types and the program's.
inline constexpr char kMarkupImports[] = "import QtQuick\nimport Orvanel.Ui\n";

// What `qml` makes on `engine`, in `context` where given; none where it
// doesn't build, its errors then failing the test. `url` names the piece
// (one under qrc:/ counts as one of the program's own files).
std::unique_ptr<QObject> make_markup(QQmlEngine& engine, const QByteArray& qml,
                                     const QUrl& url = QUrl(QStringLiteral("file:///piece.qml")),
                                     QQmlContext* context = nullptr);

// An item made from markup in a window of its own on the engine (of `size`
// where given), shown once `shown` holds.
struct ShownMarkup {
  ShownMarkup(QQmlEngine& engine, const QByteArray& qml, QSize size = {},
              const QUrl& url = QUrl(QStringLiteral("file:///piece.qml")));
  QQuickView view;
  std::unique_ptr<QQuickItem> item;  // none where the markup didn't build
  bool shown = false;
};

}  // namespace orv::ui
