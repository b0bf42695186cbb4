// Draws a QImage that a global or a row record carries (a drive's icon, a
// button's picture) scaled into the item.
#pragma once
#include <QImage>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

namespace orv::ui {

class PictureItem : public QQuickPaintedItem {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QImage image READ image WRITE set_image NOTIFY imageChanged)
 public:
  explicit PictureItem(QQuickItem* parent = nullptr) : QQuickPaintedItem(parent) {}
  QImage image() const { return m_image; }
  void set_image(const QImage& image);
  void paint(QPainter* painter) override;
 signals:
  void imageChanged();

 private:
  QImage m_image;
};

// Questions the markup asks of pictures: Pictures.width(image).
class Pictures : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON
 public:
  using QObject::QObject;
  // The width of a picture held in a QML value (0 for none).
  Q_INVOKABLE int width(const QVariant& value) const;
};

}  // namespace orv::ui
