// The theme's values, all worked out here: the colour arithmetic, the derived
// tokens of Theme and of the style palette, and how a look reaches a window's
// Theme.
#pragma once
#include <QColor>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include "ui/surfaces_gen.h"

namespace orv::ui {

// The toolkit's colour functions: brighter and darker work on the HSV value
// (multiplied, or divided, by 1 + f; the result clamped per channel), with
// alpha keeps the colour and replaces the alpha (clamped to 0..1).
QColor brighter(const QColor& colour, double f);
QColor darker(const QColor& colour, double f);
QColor with_alpha(const QColor& colour, double alpha);

// The QML form "#AARRGGBB" of a colour (alpha first).
QString qml_colour_text(const QColor& colour);

// A colour input is set when it is not #00000000.
bool colour_set(const QColor& colour);

// The inputs of the derived values.
struct ThemeInputs {
  QColor look_accent{0, 0, 0, 0};
  QColor look_background{0, 0, 0, 0};
  QColor look_surface{0, 0, 0, 0};
  QString font_family;
  QString fallback_font;
  double scale = 1.0;
  int density = 1;
  bool dark = false;
  bool reduce_motion = false;
};
ThemeComputed compute_theme(const ThemeInputs& in);

// A look as the application stores it: colour texts "#rrggbb" (or empty), the
// font family, the text size in percent and the density.
struct Look {
  QString accent;
  QString background;
  QString surface;
  QString font;
  int scale_percent = 100;
  int density = 1;
};
// A look colour text: six hex digits after any leading '#', else #00000000.
QColor look_colour(const QString& text);
// The fallback font of a UI language: "Yu Gothic UI" for ja, "Microsoft YaHei
// UI" for zh_CN, else "".
QString fallback_font_for_language(const QString& tag);
// Writes a look into a Theme in one pass: the three colours, the font, the
// language's fallback font, the scale (percent clamped to 80..140, / 100) and
// the density (clamped to at most 2; any value but 0 and 2 means normal rows).
void apply_look(Theme& theme, const Look& look, const QString& language_tag);

// The colour functions for the markup: Colors.darker(Theme.error, 0.1).
class Colors : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON
 public:
  using QObject::QObject;
  Q_INVOKABLE QColor brighter(const QColor& colour, double f) const { return orv::ui::brighter(colour, f); }
  Q_INVOKABLE QColor darker(const QColor& colour, double f) const { return orv::ui::darker(colour, f); }
  Q_INVOKABLE QColor with_alpha(const QColor& colour, double a) const { return orv::ui::with_alpha(colour, a); }
  // "AARRGGBB", for picture addresses that carry a colour.
  Q_INVOKABLE QString argb_text(const QColor& colour) const { return qml_colour_text(colour).mid(1); }
};

}  // namespace orv::ui
