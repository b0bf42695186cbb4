// The texts a window shows shorter than they are: elided with "…", or cut
// off at the edge of a part that clips them (or of the window). The pipe's
// "cut-texts" answers with them, so that a text that doesn't fit in some
// language can be found by reading the window; "texts" with every shown text.
#pragma once
#include <QString>
#include <string>
#include <vector>

class QQuickItem;

namespace orv::app {

struct CutText {
  bool elided = false;    // else clipped
  double shown = 0;       // the width it is drawn in
  double needed = 0;      // the width its whole text takes
  QString text;
  QString where;          // the names of the named items it lies in, outermost first, with "/"
  bool cut = true;        // false: drawn whole (shown_texts)
};

// The cut texts among the shown items under `root` (hidden, transparent and
// clipped-away items aside), in the items' order.
std::vector<CutText> cut_texts(QQuickItem* root);

// Every text shown under `root`, cut or whole, a field's text too.
std::vector<CutText> shown_texts(QQuickItem* root);

// One line per text: "elided", "clipped" or "whole", the two widths, where it lies
// and the text (line breaks as spaces), separated by tabs.
std::string cut_texts_report(const std::vector<CutText>& texts);

}  // namespace orv::app
