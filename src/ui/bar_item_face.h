// What a bar's button shows, drawn by this one item in place of an item
// each: its icon, its label beside it unless it is compact and the drop-down
// arrow of a button that opens a menu, laid out as a row of them centred in
// the button's height. Its host is the button, whose properties it reads
// (label, icon, menu_arrow, label_shown, foreground, width, height).
#pragma once
#include <QtQml/qqmlregistration.h>
#include "ui/host_face.h"

namespace orv::ui {

class BarItemFace : public HostFace {
  Q_OBJECT
  QML_ELEMENT
  // The width the label takes, shown or not.
  Q_PROPERTY(double label_width READ label_width NOTIFY label_widthChanged)
 public:
  explicit BarItemFace(QQuickItem* parent = nullptr);
  double label_width() const { return m_label_width; }
  // Where the label is drawn, its line's box; empty while it isn't shown.
  QRectF label_rect() const;

 signals:
  void label_widthChanged();

 protected:
  void read_host() override;
  QSGNode* updatePaintNode(QSGNode* old, UpdatePaintNodeData*) override;

 private:
  QFont font() const;

  struct State {
    QString label;
    int icon = 0;
    bool arrow = false, label_shown = false;
    QColor color;
    double width = 0, height = 0;
    // The theme's looks.
    QString family;
    double size = 14;
    bool operator==(const State&) const = default;
  } m_state;
  double m_label_width = 0;
};

}  // namespace orv::ui
