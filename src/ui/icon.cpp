/*
 * Turns a kind, which is the index of a row in the glyph table, into a stroked line drawing.
 * glyph_path parses the table's strings into view-box paths on its first call, and paint_glyph
 * scales one of them to a box and strokes it. Icon::paint and line_glyph both draw through
 * paint_glyph, so an item and a picture made without one look alike. The setters of Icon store a
 * value, signal it and ask for a redraw; look() packs the same values into the key its picture is
 * known by.
 */
#include "ui/icon.h"
#include <QPainter>
#include <QPen>
#include <array>
#include <bit>
#include "ui/svg_path.h"
#include "ui/test_hooks.h"

namespace orv::ui {

namespace {

// The 65 glyphs: name, whether the customization names it, path commands in
// a 16 x 16 view box.
constexpr std::array<Glyph, kIconKinds> kGlyphs = {{
    {"refresh", true, "M 13 8 A 5 5 0 1 1 11.6 4.5 M 12 1.8 L 12 4.8 L 9 4.8"},  // 0
    {"arrow-left", true, "M 13 8 L 3 8 M 7 4 L 3 8 L 7 12"},  // 1
    {"arrow-right", true, "M 3 8 L 13 8 M 9 4 L 13 8 L 9 12"},  // 2
    {"arrow-up", true, "M 8 13 L 8 3 M 4 7 L 8 3 L 12 7"},  // 3
    {"grid", true, "M 2.5 2.5 L 6.5 2.5 L 6.5 6.5 L 2.5 6.5 Z M 9.5 2.5 L 13.5 2.5 L 13.5 6.5 L 9.5 6.5 Z M 2.5 9.5 L 6.5 9.5 L 6.5 13.5 L 2.5 13.5 Z M 9.5 9.5 L 13.5 9.5 L 13.5 13.5 L 9.5 13.5 Z"},  // 4
    {"chevron-right", true, "M 6 3.5 L 10.5 8 L 6 12.5"},  // 5
    {"chevron-down", true, "M 3.5 6 L 8 10.5 L 12.5 6"},  // 6
    {"chevron-up", false, "M 3.5 10 L 8 5.5 L 12.5 10"},  // 7
    {"chevron-left", false, "M 10 3.5 L 5.5 8 L 10 12.5"},  // 8
    {"check", true, "M 3 8.5 L 6.5 12 L 13 4.5"},  // 9
    {"dash", true, "M 4 8 L 12 8"},  // 10
    {"close", true, "M 4 4 L 12 12 M 12 4 L 4 12"},  // 11
    {"plus", true, "M 8 3 L 8 13 M 3 8 L 13 8"},  // 12
    {"lock", true, "M 4.5 7.5 L 11.5 7.5 L 11.5 13 L 4.5 13 Z M 6 7.5 L 6 5.5 A 2 2 0 0 1 10 5.5 L 10 7.5"},  // 13
    {"search", true, "M 7 2.5 A 4.5 4.5 0 1 1 6.99 2.5 Z M 10.3 10.3 L 13.5 13.5"},  // 14
    {"caret-up", false, "M 4.5 9.5 L 8 6 L 11.5 9.5"},  // 15
    {"caret-down", false, "M 4.5 6.5 L 8 10 L 11.5 6.5"},  // 16
    {"more", true, "M 3.5 7.4 A 0.6 0.6 0 1 1 3.49 7.4 Z M 8 7.4 A 0.6 0.6 0 1 1 7.99 7.4 Z M 12.5 7.4 A 0.6 0.6 0 1 1 12.49 7.4 Z"},  // 17
    {"info", true, "M 8 1.5 A 6.5 6.5 0 1 1 7.99 1.5 Z M 8 7 L 8 11.5 M 8 4.15 A 0.5 0.5 0 1 1 7.99 4.15 Z"},  // 18
    {"warning", true, "M 8 2 L 14.5 13.5 L 1.5 13.5 Z M 8 6.5 L 8 9.5 M 8 10.95 A 0.5 0.5 0 1 1 7.99 10.95 Z"},  // 19
    {"error", false, "M 8 1.5 A 6.5 6.5 0 1 1 7.99 1.5 Z M 5.7 5.7 L 10.3 10.3 M 10.3 5.7 L 5.7 10.3"},  // 20
    {"success", true, "M 8 1.5 A 6.5 6.5 0 1 1 7.99 1.5 Z M 5 8.2 L 7.2 10.4 L 11 6"},  // 21
    {"pencil", true, "M 10.5 2.5 L 13.5 5.5 L 5.5 13.5 L 2.5 13.5 L 2.5 10.5 Z M 9 4 L 12 7"},  // 22
    {"sliders", true, "M 2.5 4 L 13.5 4 M 2.5 8 L 13.5 8 M 2.5 12 L 13.5 12 M 5 2.5 L 5 5.5 M 10.5 6.5 L 10.5 9.5 M 7 10.5 L 7 13.5"},  // 23
    {"gear", true, "M 12.73 6.37 L 14.43 6.52 L 14.43 9.48 L 12.73 9.63 L 12.49 10.19 L 13.60 11.50 L 11.50 13.60 L 10.19 12.49 L 9.63 12.73 L 9.48 14.43 L 6.52 14.43 L 6.37 12.73 L 5.81 12.49 L 4.50 13.60 L 2.40 11.50 L 3.51 10.19 L 3.27 9.63 L 1.57 9.48 L 1.57 6.52 L 3.27 6.37 L 3.51 5.81 L 2.40 4.50 L 4.50 2.40 L 5.81 3.51 L 6.37 3.27 L 6.52 1.57 L 9.48 1.57 L 9.63 3.27 L 10.19 3.51 L 11.50 2.40 L 13.60 4.50 L 12.49 5.81 Z M 10.20 8.00 A 2.2 2.2 0 1 1 10.20 7.99 Z"},  // 24
    {"columns", true, "M 2.5 3 L 13.5 3 L 13.5 13 L 2.5 13 Z M 8 3 L 8 13"},  // 25
    {"rows", true, "M 2.5 3 L 13.5 3 L 13.5 13 L 2.5 13 Z M 2.5 8 L 13.5 8"},  // 26
    {"cloud", false, "M 4.5 12.5 L 11.5 12.5 A 2.5 2.5 0 0 0 12 7.6 A 3.6 3.6 0 0 0 5.1 6.9 A 2.8 2.8 0 0 0 4.5 12.5 Z"},  // 27
    {"tree", true, "M 3 2.5 L 3 10 M 3 5 L 7.5 5 M 3 10 L 7.5 10 M 7.5 3.5 L 13 3.5 L 13 6.5 L 7.5 6.5 Z M 7.5 8.5 L 13 8.5 L 13 11.5 L 7.5 11.5 Z"},  // 28
    {"panes", true, "M 2 3 L 7 3 L 7 13 L 2 13 Z M 9 3 L 14 3 L 14 13 L 9 13 Z"},  // 29
    {"window", true, "M 2.5 3 L 13.5 3 L 13.5 13 L 2.5 13 Z M 2.5 5.5 L 13.5 5.5"},  // 30
    {"layers", true, "M 2.5 5.5 L 10.5 5.5 L 10.5 13.5 L 2.5 13.5 Z M 5.5 5.5 L 5.5 2.5 L 13.5 2.5 L 13.5 10.5 L 10.5 10.5"},  // 31
    {"server", true, "M 2.5 2.5 L 13.5 2.5 L 13.5 7 L 2.5 7 Z M 2.5 9 L 13.5 9 L 13.5 13.5 L 2.5 13.5 Z M 4.5 4.75 L 6.5 4.75 M 4.5 11.25 L 6.5 11.25"},  // 32
    {"funnel", true, "M 2 3 L 14 3 L 9.5 8.5 L 9.5 13 L 6.5 11.5 L 6.5 8.5 Z"},  // 33
    {"swap", true, "M 2.5 5.5 L 12.5 5.5 M 10 3 L 12.5 5.5 L 10 8 M 13.5 10.5 L 3.5 10.5 M 6 8 L 3.5 10.5 L 6 13"},  // 34
    {"sheets", true, "M 5.5 5.5 L 13.5 5.5 L 13.5 13.5 L 5.5 13.5 Z M 2.5 10.5 L 2.5 2.5 L 10.5 2.5"},  // 35
    {"prompt", true, "M 2.5 3 L 13.5 3 L 13.5 13 L 2.5 13 Z M 5 6 L 7.5 8 L 5 10 M 8.5 10.5 L 11 10.5"},  // 36
    {"bulb", true, "M 8 1.5 A 4.5 4.5 0 0 1 10.6 9.7 L 10.5 11 L 5.5 11 L 5.4 9.7 A 4.5 4.5 0 0 1 8 1.5 Z M 6 13 L 10 13 M 6.8 14.75 L 9.2 14.75"},  // 37
    {"layout", true, "M 2.5 3 L 13.5 3 L 13.5 13 L 2.5 13 Z M 6.5 3 L 6.5 13 M 6.5 7.5 L 13.5 7.5"},  // 38
    {"menu", true, "M 2.5 4 L 13.5 4 M 2.5 8 L 13.5 8 M 2.5 12 L 13.5 12"},  // 39
    {"file-add", false, "M 9.5 2.5 L 4 2.5 L 4 13.5 L 12 13.5 L 12 5 Z M 9.5 2.5 L 9.5 5 L 12 5 M 8 7.5 L 8 11.5 M 6 9.5 L 10 9.5"},  // 40
    {"tab", false, "M 1.5 13 L 14.5 13 M 3 13 L 3 5 A 1 1 0 0 1 4 4 L 9 4 A 1 1 0 0 1 10 5 L 10 13"},  // 41
    {"folder-add", false, "M 1.5 4 L 6 4 L 7.5 5.5 L 14.5 5.5 L 14.5 13 L 1.5 13 Z M 8 7.5 L 8 11.5 M 6 9.5 L 10 9.5"},  // 42
    {"document", false, "M 4 2.5 L 12 2.5 L 12 13.5 L 4 13.5 Z M 6 5.5 L 10 5.5 M 6 8 L 10 8 M 6 10.5 L 9 10.5"},  // 43
    {"archive", false, "M 2 3 L 14 3 L 14 6 L 2 6 Z M 3 6 L 3 13 L 13 13 L 13 6 M 6.5 8.5 L 9.5 8.5"},  // 44
    {"picture", false, "M 2 3 L 14 3 L 14 13 L 2 13 Z M 2.5 11.5 L 6 8 L 9 11 L 11 9 L 13.5 11.5 M 10.5 4.6 A 0.9 0.9 0 1 1 10.49 4.6 Z"},  // 45
    {"trash", false, "M 2.5 4.5 L 13.5 4.5 M 6 4.5 L 6 2.5 L 10 2.5 L 10 4.5 M 4 4.5 L 4.8 13.5 L 11.2 13.5 L 12 4.5 M 6.8 7 L 6.8 11 M 9.2 7 L 9.2 11"},  // 46
    {"undo-arrow", false, "M 4 6.5 L 10 6.5 A 3.25 3.25 0 0 1 10 13 L 6 13 M 6.5 4 L 4 6.5 L 6.5 9"},  // 47
    {"clock", false, "M 8 2 A 6 6 0 1 1 7.99 2 Z M 8 4.5 L 8 8 L 10.5 9.5"},  // 48
    {"scissors", false, "M 4.5 9.5 A 2 2 0 1 1 4.49 9.5 Z M 11.5 9.5 A 2 2 0 1 1 11.49 9.5 Z M 5.6 9.8 L 11 2.5 M 10.4 9.8 L 5 2.5"},  // 49
    {"clipboard", false, "M 5.5 3 L 3.5 3 L 3.5 14 L 12.5 14 L 12.5 3 L 10.5 3 M 6 2 L 10 2 L 10 4.5 L 6 4.5 Z"},  // 50
    {"asterisk", false, "M 8 3 L 8 13 M 3.7 5.5 L 12.3 10.5 M 3.7 10.5 L 12.3 5.5"},  // 51
    {"eye", false, "M 1.5 8 Q 8 1.5 14.5 8 Q 8 14.5 1.5 8 Z M 8 6 A 2 2 0 1 1 7.99 6 Z"},  // 52
    {"eye-off", false, "M 1.5 8 Q 8 1.5 14.5 8 Q 8 14.5 1.5 8 Z M 8 6 A 2 2 0 1 1 7.99 6 Z M 2.5 13.5 L 13.5 2.5"},  // 53
    {"contrast", false, "M 8 2 A 6 6 0 1 1 7.99 2 Z M 8 2 L 8 14 M 8 4.5 L 11 4.5 M 8 7 L 13.5 7 M 8 9.5 L 13.5 9.5 M 8 12 L 11 12"},  // 54
    {"star", false, "M 8 2 L 9.8 6 L 14 6.3 L 10.8 9 L 11.8 13.5 L 8 11.1 L 4.2 13.5 L 5.2 9 L 2 6.3 L 6.2 6 Z"},  // 55
    {"shell-prompt", false, "M 4.5 3 L 15 3 L 11.5 13 L 1 13 Z M 5.5 5.5 L 8.5 8 L 4.5 10.5 M 7.5 10.5 L 10.5 10.5"},  // 56
    {"shield", false, "M 8 1.8 L 13 3.8 L 13 7.5 Q 13 11.8 8 14.2 Q 3 11.8 3 7.5 L 3 3.8 Z"},  // 57
    {"home", false, "M 2 8 L 8 2.5 L 14 8 M 3.5 6.8 L 3.5 13.5 L 12.5 13.5 L 12.5 6.8 M 6.5 13.5 L 6.5 9.5 L 9.5 9.5 L 9.5 13.5"},  // 58
    {"download", false, "M 8 2.5 L 8 10.5 M 4.5 7 L 8 10.5 L 11.5 7 M 3 13.5 L 13 13.5"},  // 59
    {"pane-right", false, "M 2 3 L 14 3 L 14 13 L 2 13 Z M 9.5 3 L 9.5 13 M 11 6 L 12.5 6 M 11 8 L 12.5 8 M 11 10 L 12.5 10"},  // 60
    {"pane-bottom", false, "M 2 3 L 14 3 L 14 13 L 2 13 Z M 2 9 L 14 9 M 4.5 11 L 11.5 11"},  // 61
    {"funnel-off", false, "M 2 3 L 14 3 L 9.5 8.5 L 9.5 13 L 6.5 11.5 L 6.5 8.5 Z M 1.5 14.5 L 14.5 1.5"},  // 62
    {"folder-go", false, "M 1.5 4 L 6 4 L 7.5 5.5 L 14.5 5.5 L 14.5 13 L 1.5 13 Z M 4.5 9.25 L 10.5 9.25 M 8.5 7.25 L 10.5 9.25 L 8.5 11.25"},  // 63
    {"globe", false, "M 8 1.5 A 6.5 6.5 0 1 0 8 14.5 A 6.5 6.5 0 1 0 8 1.5 Z M 1.5 8 L 14.5 8 M 2.5 4.75 L 13.5 4.75 M 2.5 11.25 L 13.5 11.25 M 8 1.5 Q 4 8 8 14.5 M 8 1.5 Q 12 8 8 14.5"},  // 64
}};

}  // namespace

// The span views a constant table, so it stays valid for the whole run. An entry's position in it
// is its kind, so moving a row changes the meaning of each kind number after it.
std::span<const Glyph> glyphs() { return kGlyphs; }

// Searches the table in order for an exact, case-sensitive match among the rows marked as named.
// "chevron-down" gives 6, while "chevron-up" gives nothing although row 7 holds it, because that
// row's flag is false.
std::optional<int> icon_kind_by_name(QStringView name) {
  for (int kind = 0; kind < kIconKinds; ++kind) {
    if (kGlyphs[kind].named && name == QLatin1StringView(kGlyphs[kind].name)) return kind;
  }
  return std::nullopt;
}

// Gives a reference into storage that lives as long as the program, so callers can keep it. Kinds
// 0 to 64 have a path; -1 or 65 gives the empty one.
const QPainterPath& glyph_path(int kind) {
  // Parsed once: the table is fixed.
  static const std::array<QPainterPath, kIconKinds> paths = [] {
    std::array<QPainterPath, kIconKinds> out;
    for (int k = 0; k < kIconKinds; ++k) {
      // A string that doesn't parse leaves an empty path in its own slot, so that kind draws
      // nothing and the other kinds keep their index.
      out[k] = parse_svg_path(QLatin1StringView(kGlyphs[k].path).toString()).value_or(QPainterPath());
    }
    return out;
  }();
  // The function returns a reference, so the answer for an unknown kind has to be an object that
  // outlives the call.
  static const QPainterPath none;
  return kind >= 0 && kind < kIconKinds ? paths[kind] : none;
}

// Sets the painter's pen, brush and antialiasing and doesn't put them back: a caller that goes on
// drawing with the same painter sets its own or saves the state around the call.
void paint_glyph(QPainter& painter, int kind, const QColor& colour, double stroke_width, QSizeF size) {
  // Nothing would show with a fully transparent colour or a box without width or height, so the
  // painter's state is left as it was.
  if (colour.alpha() == 0 || size.isEmpty()) return;
  // The path is scaled, not the painter, so the stroke keeps its width in
  // logical pixels at every size. Butt caps and miter joins, as an SVG path's
  // defaults.
  const QTransform to_box = QTransform::fromScale(size.width() / 16.0, size.height() / 16.0);
  // In a 32 x 32 box the scale is 2, so the corner of "check" at (6.5, 12) maps to (13, 24), while
  // a line of 1.25 stays 1.25 wide. A box that isn't square stretches the shape but not the line.
  QPen pen(colour, stroke_width, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
  // Corners within the limit stay pointed and sharper ones are cut off. At the right-angled tip of
  // "chevron-right" the point reaches about 0.71 line widths from the joint, well below 2.
  pen.setMiterLimit(2.0);  // an SVG miter limit of 4, measured from the joint
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.setPen(pen);
  // drawPath also fills with the painter's current brush, so without this a brush left by the
  // caller would fill outlines such as the squares of "grid".
  painter.setBrush(Qt::NoBrush);
  // An unknown kind reaches this line too and draws nothing, as its path is empty.
  painter.drawPath(path_to_draw(glyph_path(kind), to_box));
}

Icon::Icon(QQuickItem* parent) : GlyphItem(parent) {}

// Takes a kind out of range as it is: the item then draws nothing until a known kind is set.
// Setting the value it already has neither signals nor redraws.
void Icon::set_kind(int kind) {
  if (kind == m_kind) return;
  m_kind = kind;
  emit kindChanged();
  update();
}

void Icon::set_color(const QColor& color) {
  // Compares at 8 bits a channel, so a colour that differs only in finer bits, or in being given
  // as HSV instead of RGB, counts as the same: the stored one stays and nobody is told.
  if (color.rgba() == m_color.rgba()) return;
  m_color = color;
  emit colorChanged();
  update();
}

// The width is in logical pixels and doesn't grow with the item. A width of 0 doesn't hide the
// glyph, as Qt draws a pen of width 0 as a line one pixel wide; a transparent colour does hide it.
void Icon::set_stroke_width(double width) {
  if (width == m_stroke_width) return;
  m_stroke_width = width;
  emit stroke_widthChanged();
  update();
}

// The width goes in by its bit pattern because a conversion to an integer would drop the fraction:
// 1.25 and 1.5 would both become 1 and two different drawings would get the same look. The colour
// goes in with 16 bits a channel.
GlyphItem::Look icon_look(int kind, const QColor& colour, double stroke_width) {
  return {uint64_t(kind), uint64_t(colour.rgba64()), std::bit_cast<uint64_t>(stroke_width)};
}

// Asks for the picture under Icon's own class and with a look built by the same icon_look, which
// is what lets it match the one an Icon has. The drawing function refers to this call's parameters
// and locals, so it is valid only until the call returns.
QImage line_glyph(int kind, const QColor& colour, double size, qreal dpr) {
  // Has to equal the default of Icon's stroke_width: the width is part of the look, so with any
  // difference between the two, a default Icon and this picture would no longer count as the same
  // drawing.
  constexpr double kLine = 1.25;
  const QSizeF box(size, size);
  return shared_glyph_picture(&Icon::staticMetaObject, icon_look(kind, colour, kLine), box, dpr,
                              [&](QPainter* p) { paint_glyph(*p, kind, colour, kLine, box); });
}

// Holds each property that paint() reads. A new property that changes the drawing has to go in
// here as well, or two items that draw differently would have the same look.
GlyphItem::Look Icon::look() const { return icon_look(m_kind, m_color, m_stroke_width); }

// The size comes from the item and isn't part of look(), so a look tells drawings apart only among
// items of one size.
void Icon::paint(QPainter* painter) {
  paint_glyph(*painter, m_kind, m_color, m_stroke_width, size());
}

}  // namespace orv::ui
