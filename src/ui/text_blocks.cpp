/*
 * Scans a text once for line breaks, either to cut it after a given number of lines or to measure
 * each line for the greatest advance.
 */
#include "ui/text_blocks.h"

#include <QFont>
#include <QFontMetricsF>
#include <algorithm>

namespace orv::ui {

QStringList text_blocks(const QString& text, int lines) {
  QStringList blocks;
  lines = std::max(1, lines);
  qsizetype start = 0;
  int count = 0;
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text[i] != u'\n') continue;
    if (++count == lines) {
      blocks.append(text.mid(start, i - start));
      start = i + 1;
      count = 0;
    }
  }
  // With 2 lines a block, "a\nb\n" ends here with nothing left over, so no empty block follows
  // "a\nb".
  if (start < text.size() || blocks.isEmpty()) blocks.append(text.mid(start));
  return blocks;
}

double TextBlocks::widest(const QString& text, const QString& family, double pixel_size) const {
  QFont font(family);
  font.setPixelSize(std::max(1, int(pixel_size + 0.5)));
  QFontMetricsF metrics(font);
  double widest = 0;
  qsizetype start = 0;
  // Runs one past the last character, so that the last line is measured without a break after it.
  for (qsizetype i = 0; i <= text.size(); ++i) {
    if (i < text.size() && text[i] != u'\n') continue;
    widest = std::max(widest, metrics.horizontalAdvance(text.mid(start, i - start)));
    start = i + 1;
  }
  return widest;
}

}  // namespace orv::ui
