// A small reader of SVG path strings: absolute M, L, A, Q and Z, the commands
// the built-in glyphs use.
#pragma once
#include <QPainterPath>
#include <QString>
#include <optional>

namespace orv::ui {

// The path of `commands`, or nothing when the text is not made of those
// commands with the right number of numbers. Arcs become cubic curves.
std::optional<QPainterPath> parse_svg_path(QStringView commands);

}  // namespace orv::ui
