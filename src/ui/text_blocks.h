// A long text cut into blocks of lines, so that a view creates and draws only
// the blocks in sight; and the width of its widest line in a font.
#pragma once
#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

namespace orv::ui {

// Blocks of `lines` lines each (the last may be shorter), without their
// final line breaks; one empty block for an empty text.
QStringList text_blocks(const QString& text, int lines);

class TextBlocks : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON
 public:
  using QObject::QObject;
  Q_INVOKABLE QStringList split(const QString& text, int lines) const { return text_blocks(text, lines); }
  // The advance of the widest line of `text` in that font family and pixel size.
  Q_INVOKABLE double widest(const QString& text, const QString& family, double pixel_size) const;
};

}  // namespace orv::ui
