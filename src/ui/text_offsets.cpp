#include "ui/text_offsets.h"

namespace orv::ui {

namespace {
// UTF-8 length of the code point that starts at text[i] (units used via `units`).
int utf8_length(const QString& text, qsizetype i, int& units) {
  const char16_t c = text[i].unicode();
  units = 1;
  if (QChar::isHighSurrogate(c) && i + 1 < text.size() && QChar::isLowSurrogate(text[i + 1].unicode())) {
    units = 2;
    return 4;
  }
  if (c < 0x80) return 1;
  if (c < 0x800) return 2;
  return 3;  // a lone surrogate is written as U+FFFD, three bytes too
}
}  // namespace

int utf16_offset(const QString& text, qsizetype utf8) {
  if (utf8 <= 0) return 0;
  qsizetype bytes = 0;
  qsizetype i = 0;
  while (i < text.size()) {
    int units = 1;
    const int len = utf8_length(text, i, units);
    if (bytes + len > utf8) return static_cast<int>(i);
    bytes += len;
    i += units;
  }
  return static_cast<int>(text.size());
}

qsizetype utf8_offset(const QString& text, int utf16) {
  if (utf16 <= 0) return 0;
  qsizetype bytes = 0;
  qsizetype i = 0;
  while (i < text.size()) {
    int units = 1;
    const int len = utf8_length(text, i, units);
    if (i + units > utf16) break;
    bytes += len;
    i += units;
  }
  return bytes;
}

}  // namespace orv::ui
