// The least a Qt Quick window costs here: an empty window of the program's
// size, drawn in software as the program draws without a graphics device.
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickView>
#include <QQuickWindow>

int main(int argc, char** argv) {
  QQuickWindow::setSceneGraphBackend(QStringLiteral("software"));
  QGuiApplication app(argc, argv);
  const int width = argc > 2 ? QString::fromLocal8Bit(argv[1]).toInt() : 1360;
  const int height = argc > 2 ? QString::fromLocal8Bit(argv[2]).toInt() : 840;
  QQuickView view;
  view.setResizeMode(QQuickView::SizeRootObjectToView);
  QQmlComponent root(view.engine());
  root.setData("import QtQuick\nRectangle { color: \"#F3F3F3\" }", QUrl());
  view.setContent(QUrl(), &root, root.create());
  view.resize(width, height);
  view.show();
  return app.exec();
}
