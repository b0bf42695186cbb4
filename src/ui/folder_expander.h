// The open/close chevron of a folder row in the Details view, one item with
// its glyph (no markup a row): 16 px wide and a row high, the glyph in the
// theme's secondary text colour. Presses reach the row; the row's markup
// gives it its name for assistive technology, which presses it as a button.
#pragma once
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

namespace orv::ui {

class Icon;
class Theme;

class FolderExpander : public QQuickItem {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(bool expanded READ expanded WRITE set_expanded NOTIFY expandedChanged)
 public:
  explicit FolderExpander(QQuickItem* parent = nullptr);
  bool expanded() const { return m_expanded; }
  void set_expanded(bool expanded);
 signals:
  void expandedChanged();

 protected:
  void componentComplete() override;
  void geometryChange(const QRectF& now, const QRectF& before) override;

 private:
  void take_theme_look();
  Icon* m_glyph;
  QPointer<Theme> m_theme;
  bool m_expanded = false;
};

}  // namespace orv::ui
