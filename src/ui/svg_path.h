// A small reader of SVG path strings: absolute M, L, A, Q and Z, the commands
// the built-in glyphs use.
#pragma once
#include <QPainterPath>
#include <QString>
#include <QTransform>
#include <optional>

namespace orv::ui {

// The path of `commands`, or nothing when the text is not made of those
// commands with the right number of numbers. Arcs become cubic curves.
std::optional<QPainterPath> parse_svg_path(QStringView commands);

// `path` mapped by `to`, in data of its own to draw: a painter keeps the
// converted form of a path it draws in the path's data, which would stay
// with a path kept and shared (a parsed glyph's) for as long as it lives.
QPainterPath path_to_draw(const QPainterPath& path, const QTransform& to);

}  // namespace orv::ui
