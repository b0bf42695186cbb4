// Key texts, text offsets, glyph paths and list models.
#include <QSignalSpy>
#include <gtest/gtest.h>
#include "ui/icon.h"
#include "ui/keys.h"
#include "ui/record_model.h"
#include "ui/records_gen.h"
#include "ui/svg_path.h"
#include "ui/text_offsets.h"

namespace orv::ui {
namespace {

TEST(Keys, SpecialKeysBecomePrivateUseCodes) {
  struct Case {
    int key;
    QString text;
    Qt::KeyboardModifiers modifiers;
    QString expected;
  };
  const Case cases[] = {
      {Qt::Key_Up, "", {}, QString(QChar(0xF700))},
      {Qt::Key_Down, "", Qt::ShiftModifier, QString(QChar(0xF701))},
      {Qt::Key_F4, "", {}, QString(QChar(0xF707))},
      {Qt::Key_F1, "", {}, QString(QChar(0xF704))},
      {Qt::Key_F12, "", {}, QString(QChar(0xF70F))},
      {Qt::Key_Escape, "\x1b", {}, "\x1b"},
      {Qt::Key_Return, "\r", {}, "\n"},
      {Qt::Key_Enter, "\r", {}, "\n"},
      {Qt::Key_Space, " ", Qt::ControlModifier, " "},
      {Qt::Key_D, "d", Qt::AltModifier, "d"},
      {Qt::Key_D, "D", Qt::AltModifier | Qt::ShiftModifier, "D"},
      {Qt::Key_D, "\x04", Qt::ControlModifier, "d"},  // Ctrl gives a control character
      {Qt::Key_D, "", Qt::ControlModifier | Qt::ShiftModifier, "D"},
      {Qt::Key_Eacute, QString::fromUtf8("é"), {}, QString::fromUtf8("é")},
      {Qt::Key_Shift, "", Qt::ShiftModifier, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(key_text(c.key, c.text, c.modifiers), c.expected);
  }
}

TEST(TextOffsets, Utf8BytesAndUtf16UnitsMeetAtCharacterStarts) {
  // "Ä" 2 bytes, "€" 3 bytes, "𝄞" 4 bytes and 2 units.
  const QString text = QString::fromUtf8("aÄ€𝄞b");
  struct Case {
    qsizetype utf8;
    int utf16;
  };
  const Case exact[] = {{0, 0}, {1, 1}, {3, 2}, {6, 3}, {10, 5}, {11, 6}};
  for (const Case& c : exact) {
    SCOPED_TRACE(c.utf8);
    EXPECT_EQ(utf16_offset(text, c.utf8), c.utf16);
    EXPECT_EQ(utf8_offset(text, c.utf16), c.utf8);
  }
  EXPECT_EQ(utf16_offset(text, 2), 1);   // inside "Ä": its start
  EXPECT_EQ(utf16_offset(text, 8), 3);   // inside "𝄞"
  EXPECT_EQ(utf16_offset(text, 99), 6);  // past the end
  EXPECT_EQ(utf16_offset(text, -3), 0);
  EXPECT_EQ(utf8_offset(text, 4), 6);    // between the surrogate halves: the pair's start
  EXPECT_EQ(utf8_offset(text, 99), 11);
  // A name in Japanese: each character three bytes.
  const QString name = QString::fromUtf8("写真.jpg");
  EXPECT_EQ(utf16_offset(name, 6), 2);
  EXPECT_EQ(utf8_offset(name, 2), 6);
}

TEST(SvgPath, ReadsTheGlyphCommandsAndRefusesOthers) {
  struct Case {
    const char* commands;
    bool ok;
  };
  const Case cases[] = {
      {"M 3 8 L 13 8", true},
      {"M 4 4 L 12 12 M 12 4 L 4 12", true},
      {"M 1.5 8 Q 8 1.5 14.5 8 Q 8 14.5 1.5 8 Z", true},
      {"M 8 1.5 A 6.5 6.5 0 1 1 7.99 1.5 Z", true},
      {"M 1 1 2 2", true},  // further pairs after M are lines
      {"L 3 8", false},     // no start point
      {"M 3", false},
      {"M 3 8 L 13", false},
      {"m 3 8 l 1 1", false},  // relative commands are not used
      {"M 3 8 C 1 1 2 2 3 3", false},
      {"3 8", false},
      {"M 3 8 Z 4 4", false},
      {"M a 8", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.commands);
    EXPECT_EQ(parse_svg_path(QString::fromLatin1(c.commands)).has_value(), c.ok);
  }
}

TEST(SvgPath, ArcsFollowTheirFlags) {
  // A full circle stored as an arc to a point 0.01 away.
  const QRectF circle = parse_svg_path(u"M 8 1.5 A 6.5 6.5 0 1 1 7.99 1.5 Z")->boundingRect();
  EXPECT_NEAR(circle.left(), 1.5, 0.05);
  EXPECT_NEAR(circle.right(), 14.5, 0.05);
  EXPECT_NEAR(circle.bottom(), 14.5, 0.05);
  // Half circles from (0,0) to (10,0): the sweep flag picks the side.
  const QRectF down = parse_svg_path(u"M 0 0 A 5 5 0 0 0 10 0")->boundingRect();
  const QRectF up = parse_svg_path(u"M 0 0 A 5 5 0 0 1 10 0")->boundingRect();
  EXPECT_NEAR(down.bottom(), 5, 0.05);
  EXPECT_NEAR(up.top(), -5, 0.05);
  // Radii too small to reach the end point are scaled up.
  const QRectF scaled = parse_svg_path(u"M 0 0 A 1 1 0 0 1 10 0")->boundingRect();
  EXPECT_NEAR(scaled.top(), -5, 0.05);
}

TEST(Glyphs, EveryGlyphParsesAndTheNamedOnesAreFound) {
  ASSERT_EQ(glyphs().size(), 65u);
  int named = 0;
  for (int kind = 0; kind < kIconKinds; ++kind) {
    SCOPED_TRACE(kind);
    EXPECT_TRUE(parse_svg_path(QString::fromLatin1(glyphs()[kind].path)).has_value());
    const QRectF box = glyph_path(kind).boundingRect();
    EXPECT_GE(box.left(), 0.0);
    EXPECT_LE(box.right(), 16.0);
    if (glyphs()[kind].named) {
      ++named;
      EXPECT_EQ(icon_kind_by_name(QString::fromLatin1(glyphs()[kind].name)), kind);
    }
  }
  EXPECT_EQ(named, 34);
  EXPECT_EQ(icon_kind_by_name(u"arrow-left"), 1);
  EXPECT_EQ(icon_kind_by_name(u"chevron-up"), std::nullopt);  // drawn, but not named
  EXPECT_EQ(icon_kind_by_name(u"nothing"), std::nullopt);
  EXPECT_TRUE(glyph_path(65).isEmpty());
}

TEST(RecordModel, RowsAreRolesOfTheRecordFields) {
  RecordListModel<AliasEntry> model;
  QSignalSpy count(&model, &RecordModelBase::countChanged);
  model.set_rows({{"docs", "C:\\Users\\me\\Documents"}, {"tmp", "C:\\tmp"}});
  EXPECT_EQ(count.count(), 1);
  ASSERT_EQ(model.rowCount(), 2);
  const auto roles = model.roleNames();
  EXPECT_EQ(roles.key("name") - Qt::UserRole, 0);
  EXPECT_EQ(model.data(model.index(1), roles.key("target")).toString(), "C:\\tmp");
  QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
  model.set_row(0, {"home", "C:\\Users\\me"});
  EXPECT_EQ(changed.count(), 1);
  EXPECT_EQ(model.data(model.index(0), roles.key("name")).toString(), "home");
  model.set_row(5, {"x", "y"});  // beyond the rows: nothing
  EXPECT_EQ(changed.count(), 1);
  // Built from field maps, as the gallery does.
  std::unique_ptr<QAbstractItemModel> built(
      new_record_model("SwitcherRow", {QVariantMap{{"title", "Docs"}, {"locked", true}}}, nullptr));
  ASSERT_TRUE(built);
  EXPECT_EQ(built->data(built->index(0, 0), built->roleNames().key("locked")).toBool(), true);
  EXPECT_EQ(new_record_model("NoSuchRow", {}, nullptr), nullptr);
}

}  // namespace
}  // namespace orv::ui
