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
  // The picture has a width (a picture counts as set then).
  Q_PROPERTY(bool has_image READ has_image NOTIFY imageChanged)
 public:
  explicit PictureItem(QQuickItem* parent = nullptr) : QQuickPaintedItem(parent) {}
  QImage image() const { return m_image; }
  bool has_image() const { return m_image.width() > 0; }
  void set_image(const QImage& image);
  void paint(QPainter* painter) override;
 signals:
  void imageChanged();

 private:
  QImage m_image;
};

// A part of a large picture at a zoom: the item covers the visible area of a
// scrolled view and draws only what lies in it, so that a zoomed picture
// never needs a texture of its full zoomed size.
class ZoomedPicture : public QQuickPaintedItem {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QImage image READ image WRITE set_image NOTIFY imageChanged)
  // Logical pixels per picture pixel.
  Q_PROPERTY(double zoom MEMBER m_zoom NOTIFY geometryChanged)
  // Where the picture's top-left corner lies relative to this item.
  Q_PROPERTY(double picture_x MEMBER m_x NOTIFY geometryChanged)
  Q_PROPERTY(double picture_y MEMBER m_y NOTIFY geometryChanged)
 public:
  explicit ZoomedPicture(QQuickItem* parent = nullptr);
  QImage image() const { return m_image; }
  void set_image(const QImage& image);
  void paint(QPainter* painter) override;
 signals:
  void imageChanged();
  void geometryChanged();

 private:
  QImage m_image;
  double m_zoom = 1.0, m_x = 0.0, m_y = 0.0;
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
  Q_INVOKABLE int height(const QVariant& value) const;
};

}  // namespace orv::ui
