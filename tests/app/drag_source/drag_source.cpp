// A program of the script tests that drags files into others: a small
// window that, pressed, starts a drag of the items on its command line (a
// text/uri-list of file URLs; an argument with "://" goes as it is) offering
// the actions of --allow (copy, move, link; all three when not given), and
// prints the action the target chose ("dropped copy", "dropped none"...);
// while dragging, each action a target answers with ("over copy", "over none").
//   orv_drag_source [--allow=copy,move] [--at=X,Y] ITEM...
#include <QDrag>
#include <QGuiApplication>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QRasterWindow>
#include <QUrl>
#include <cstdio>

namespace {

const char* action_name(Qt::DropAction action) {
  return action == Qt::CopyAction ? "copy" : action == Qt::MoveAction ? "move" : action == Qt::LinkAction ? "link" : "none";
}

class Source : public QRasterWindow {
 public:
  Source(QList<QUrl> urls, Qt::DropActions allowed) : urls_(std::move(urls)), allowed_(allowed) {}

 protected:
  void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(QRect(QPoint(), size()), QColor(40, 120, 200)); }
  void mousePressEvent(QMouseEvent*) override {
    auto* data = new QMimeData();
    data->setUrls(urls_);
    auto* drag = new QDrag(this);
    drag->setMimeData(data);
    QObject::connect(drag, &QDrag::actionChanged, [](Qt::DropAction action) {
      std::printf("over %s\n", action_name(action));
      std::fflush(stdout);
    });
    const Qt::DropAction chosen = drag->exec(allowed_, allowed_ & Qt::MoveAction ? Qt::MoveAction : Qt::CopyAction);
    // The drop message to the target may still wait in this program's buffer
    // of the X connection: it leaves before the line that tells of the drop,
    // since a test may end this program as soon as it has read the line.
    QGuiApplication::sync();
    std::printf("dropped %s\n", action_name(chosen));
    std::fflush(stdout);
  }

 private:
  QList<QUrl> urls_;
  Qt::DropActions allowed_;
};

}  // namespace

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  QList<QUrl> urls;
  Qt::DropActions allowed = Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;
  QPoint at(0, 0);
  for (const QString& arg : app.arguments().mid(1)) {
    if (arg.startsWith(QStringLiteral("--allow="))) {
      allowed = {};
      for (const QString& a : arg.mid(8).split(u',')) {
        if (a == QStringLiteral("copy")) allowed |= Qt::CopyAction;
        if (a == QStringLiteral("move")) allowed |= Qt::MoveAction;
        if (a == QStringLiteral("link")) allowed |= Qt::LinkAction;
      }
    } else if (arg.startsWith(QStringLiteral("--at="))) {
      const QStringList xy = arg.mid(5).split(u',');
      if (xy.size() == 2) at = QPoint(xy[0].toInt(), xy[1].toInt());
    } else {
      urls << (arg.contains(QStringLiteral("://")) ? QUrl(arg) : QUrl::fromLocalFile(arg));
    }
  }
  Source source(urls, allowed);
  source.setTitle(QStringLiteral("drag source"));
  source.setGeometry(QRect(at, QSize(120, 120)));
  source.show();
  std::printf("ready\n");
  std::fflush(stdout);
  return app.exec();
}
