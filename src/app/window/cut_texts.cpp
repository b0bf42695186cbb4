/*
 * Walks a tree of Qt Quick items and measures each text against the rectangle it can be seen in.
 * walk starts look with the window's rectangle; look goes down parent first, narrowing that
 * rectangle at items that clip and lengthening a path of object names, and appends to one output
 * vector. cut_texts and shown_texts are the same walk with `every` off or on, and cut_texts_report
 * turns the result into lines.
 */
#include "app/window/cut_texts.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <cmath>

#include <fmt/format.h>

#include "ui/details_cells.h"

namespace orv::app {
namespace {

// Half a pixel either way is rounding, not a cut.
constexpr double kSlack = 0.5;

// Walks the shown items under `item`; with `every`, each shown text is kept
// (a field's text too), else only the cut ones.
void look(QQuickItem* item, QRectF clip, QString where, bool every, std::vector<CutText>& out) {
  // A hidden or fully transparent item ends the walk here, so its children are skipped with it.
  // clip and where are passed by value, so what one child adds to them doesn't reach its siblings.
  if (!item || !item->isVisible() || item->opacity() <= 0) return;
  if (!item->objectName().isEmpty()) where += (where.isEmpty() ? QString() : QStringLiteral("/")) + item->objectName();
  const QRectF box = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
  if (item->clip()) clip = clip.intersected(box);
  if (clip.isEmpty()) return;
  if (item->inherits("QQuickText")) {
    const QString text = item->property("text").toString();
    if (!text.isEmpty() && box.intersects(clip)) {
      bool cut = false;
      if (item->property("truncated").toBool()) {
        out.push_back({true, item->width(), item->implicitWidth(), text, where});
        cut = true;
      } else if (box.top() >= clip.top() - kSlack && box.bottom() <= clip.bottom() + kSlack) {
        // Where the whole text lies, by its alignment (1 left, 2 right, 4 centre).
        const double needed = item->property("contentWidth").toDouble();
        // With a box 100 wide at 0 and 140 needed, left alignment puts the text at 0 to 140, right
        // at -40 to 100 and centre at -20 to 120; against a clip of 0 to 100 each shows 100 and
        // counts as cut. The test above leaves out texts partly outside the clip vertically, as a
        // half-scrolled row is.
        const int align = item->property("effectiveHorizontalAlignment").toInt();
        const double shift = align == Qt::AlignRight ? box.width() - needed
                             : align == Qt::AlignHCenter ? (box.width() - needed) / 2
                                                         : 0;
        const double left = box.left() + shift, right = left + needed;
        if (left < clip.left() - kSlack || right > clip.right() + kSlack) {
          const double shown = std::max(0.0, std::min(right, clip.right()) - std::max(left, clip.left()));
          out.push_back({false, shown, needed, text, where});
          cut = true;
        }
      }
      if (every && !cut) out.push_back({false, item->width(), item->width(), text, where, false});
    }
  } else if (every && (item->inherits("QQuickTextInput") || item->inherits("QQuickTextEdit")) && box.intersects(clip)) {
    // A field's text scrolls inside it: shown, never counted as cut.
    const QString text = item->property(item->inherits("QQuickTextInput") ? "displayText" : "text").toString();
    if (!text.isEmpty()) out.push_back({false, item->width(), item->width(), text, where, false});
  }
  // A Details row's cells, drawn without an item each: those shortened.
  if (const auto* cells = qobject_cast<const ui::DetailsCells*>(item)) {
    for (const ui::DetailsCells::Cell& cell : cells->cells()) {
      const QRectF at = item->mapRectToScene(QRectF(cell.x, 0, cell.width, item->height()));
      if (!at.intersects(clip)) continue;
      if (cells->shortened(cell))
        out.push_back({true, cell.width, cells->text_width(cell.text) + 2 * ui::DetailsCells::kPadding, cell.text, where});
      else if (every && !cell.text.isEmpty())
        out.push_back({false, cell.width, cell.width, cell.text, where, false});
    }
  }
  for (QQuickItem* child : item->childItems()) look(child, clip, where, every, out);
}

std::vector<CutText> walk(QQuickItem* root, bool every) {
  std::vector<CutText> out;
  if (!root) return out;
  // Scene coordinates start at the window's top left corner; a root that is in no window is
  // measured against its own rectangle.
  const QRectF window = root->window() ? QRectF(0, 0, root->window()->width(), root->window()->height())
                                       : root->mapRectToScene(QRectF(0, 0, root->width(), root->height()));
  look(root, window, QString(), every, out);
  return out;
}

}  // namespace

std::vector<CutText> cut_texts(QQuickItem* root) { return walk(root, false); }

std::vector<CutText> shown_texts(QQuickItem* root) { return walk(root, true); }

std::string cut_texts_report(const std::vector<CutText>& texts) {
  std::string out;
  for (const CutText& t : texts) {
    QString one = t.text;
    // Each record is one line of tab-separated fields, which a line break or tab inside the text
    // would split.
    one.replace(QChar('\n'), QChar(' ')).replace(QChar('\t'), QChar(' '));
    if (!out.empty()) out += '\n';
    out += fmt::format("{}\t{:.1f}\t{:.1f}\t{}\t{}", !t.cut ? "whole" : t.elided ? "elided" : "clipped", t.shown, t.needed,
                       t.where.toStdString(), one.toStdString());
  }
  return out;
}

}  // namespace orv::app
