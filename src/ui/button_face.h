// What a button shows after its busy glyph or picture, drawn by this one item
// in place of an item each: its glyph, its text and the drop-down arrow of a
// button that opens a menu, 8 px apart, as wide as they are together (and
// hidden with none of them). Its host is the button, whose properties it
// reads (show_icon, busy, icon, text, compact, style, drop_down, foreground,
// height). It also takes the host's keys (take_button_key). Assistive technology meets the text as a text beside the button
// (AccessibleParts), as it met the text item the button had.
#pragma once
#include <QColor>
#include <QtQml/qqmlregistration.h>
#include "ui/accessible_item.h"
#include "ui/host_face.h"

namespace orv::ui {

class ButtonFace : public HostFace, public AccessibleParts {
  Q_OBJECT
  QML_ELEMENT
 public:
  explicit ButtonFace(QQuickItem* parent = nullptr);
  ~ButtonFace() override;
  // Where the text is drawn, its room the button's height; empty without a text.
  QRectF text_rect() const;

  int accessible_part_count() const override { return 1; }
  QString accessible_part_text(int) const override { return m_state.text; }
  QRectF accessible_part_rect(int) const override { return text_rect(); }
  bool accessible_part_shown(int) const override { return !m_state.text.isEmpty(); }

 protected:
  void read_host() override;
  QSGNode* updatePaintNode(QSGNode* old, UpdatePaintNodeData*) override;
  void componentComplete() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QFont font() const;
  bool shows_glyph() const { return m_state.show_icon && !m_state.busy; }

  struct State {
    QString text;
    int icon = 0;
    bool show_icon = false, busy = false, compact = false, accent = false, arrow = false;
    QColor color;
    double height = 0;
    // The theme's looks.
    QString family;
    double size = 14, compact_size = 12;
    bool operator==(const State&) const = default;
  } m_state;
  double m_top = 0;  // where the face stands in the button's height
};

}  // namespace orv::ui
