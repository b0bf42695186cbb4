// Key texts, text offsets, glyph paths, drawn item glyphs, items drawn under a clip, list models and shadow pictures.
#include <gtest/gtest.h>
#include <QPainter>
#include <QPainterPath>
#include <QQuickView>
#include <QSignalSpy>
#include <QTest>
#include <algorithm>
#include <malloc.h>
#include <cmath>
#include <optional>
#include <vector>
#if defined(__SANITIZE_ADDRESS__)
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif
#include "markup.h"
#include "patience.h"
#include "ui/drawn_texts.h"
#include "ui/icon.h"
#include "ui/item_glyphs.h"
#include "ui/keys.h"
#include "ui/record_model.h"
#include "ui/records_gen.h"
#include "ui/shadow.h"
#include "ui/svg_path.h"
#include "ui/test_hooks.h"
#include "ui/text_offsets.h"
#include "ui/top_window.h"
#include "ui/window_engine.h"

namespace orv::ui {
namespace {

QImage icon_picture(const QIcon& icon) {
  return icon.pixmap(QSize(256, 256)).toImage().convertToFormat(QImage::Format_ARGB32);
}

TEST(ProgramIcon, ReadAheadGivesTheSamePictureTakenOnce) {
  const QIcon read_now = program_icon();
  ASSERT_EQ(read_now.availableSizes(), QList<QSize>{QSize(256, 256)});
  const QImage expected = icon_picture(read_now);
  ASSERT_FALSE(expected.isNull());

  // A second call while a reading is under way starts no other.
  read_program_icon_ahead();
  read_program_icon_ahead();
  EXPECT_EQ(icon_picture(program_icon()), expected);
  // Taken: the next icon is read where it is asked for, the same picture.
  EXPECT_EQ(icon_picture(program_icon()), expected);

  // Dropped untaken: its thread ends, and the next icon is read again.
  read_program_icon_ahead();
  drop_program_icon_ahead();
  drop_program_icon_ahead();
  EXPECT_EQ(icon_picture(program_icon()), expected);
}

// Every window is given the one icon, not one of its own, with the same
// picture whenever it is read, read ahead or not.
TEST(ProgramIcon, EveryWindowGetsTheOneIcon) {
  const QIcon first = program_icon();
  read_program_icon_ahead();
  const QIcon second = program_icon();
  EXPECT_EQ(first.cacheKey(), second.cacheKey());
  EXPECT_EQ(icon_picture(first), icon_picture(second));
  drop_program_icon_ahead();
  EXPECT_EQ(program_icon().cacheKey(), first.cacheKey());
}

// What draws itself with a painter (a button's label) under an item that
// clips: where the clip leaves nothing of it, nothing of it is drawn.
TEST(DrawnItems, AButtonWhollyOutsideItsClipDrawsNothing) {
  auto engine = new_window_engine();
  ShownMarkup shown(*engine,
                    QByteArray(kMarkupImports) +
                        "Rectangle { width: 200; height: 100; color: \"white\"\n"
                        "  Item { width: 200; height: 40; clip: true\n"
                        "    Button { y: 6; text: \"Wwwwwww\" }\n"
                        "    Button { y: 60; text: \"Wwwwwww\" } } }",
                    {200, 100});
  ASSERT_TRUE(shown.shown);
  const QImage shot = shown.view.grabWindow().convertToFormat(QImage::Format_ARGB32);
  auto marked = [&](int top, int bottom) {
    int n = 0;
    for (int y = top; y < bottom && y < shot.height(); ++y)
      for (int x = 0; x < shot.width(); ++x) n += shot.pixel(x, y) != qRgb(255, 255, 255);
    return n;
  };
  EXPECT_GT(marked(0, 40), 0);  // the button inside the clip is drawn
  EXPECT_EQ(marked(40, 100), 0);
}

// The texts drawn items share are kept least recently used first out, to
// their bound: what was asked for again stays, the bound holds however many
// texts pass, and a text asked for again after it went is laid out as before
// (its width, and its pixels drawn).
TEST(DrawnItems, SharedTextsKeepTheRecentlyUsedToTheirBound) {
  const QFont font = shared_font({}, 13, QFont::Normal);
  const QFont bold = shared_font({}, 13, QFont::Bold);
  const int most = laid_out_texts_bound();
  const auto name = [](int i) { return QStringLiteral("file %1.txt").arg(i); };
  const auto drawn = [&](const QString& text) {
    QImage canvas(160, 24, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::white);
    QPainter painter(&canvas);
    TextPainter texts(&painter);
    texts.set_look(font, Qt::black);
    texts.put(text, Qt::ElideRight, 150, 4, 24, false);
    return canvas;
  };
  struct Case {
    const char* name;
    std::vector<int> again;  // asked for again, in this order, once the store is full
    int more;                // new texts after that
    std::vector<int> kept, gone;
  };
  const std::vector<Case> cases = {
      {"none asked again: the first in go first", {}, 2, {2, most - 1}, {0, 1}},
      {"the first asked again outlives the next", {0}, 2, {0, 3}, {1, 2}},
      {"asked again twice counts from the last time", {1, 0, 1}, 3, {0, 1}, {2, 3, 4}},
      {"far more than the bound: only the newest", {0}, 3 * most, {}, {0, 1, most - 1}},
  };
  for (const Case& c : cases) {
    forget_laid_out_texts();
    for (int i = 0; i < most; ++i) drawn_text_width(name(i), font);
    ASSERT_EQ(laid_out_texts_kept(), most) << c.name;
    for (int i : c.again) drawn_text_width(name(i), font);
    for (int i = 0; i < c.more; ++i) drawn_text_width(QStringLiteral("other %1").arg(i), font);
    EXPECT_EQ(laid_out_texts_kept(), most) << c.name;
    for (int i : c.kept) EXPECT_TRUE(laid_out_text_kept(name(i), font)) << c.name << " " << i;
    for (int i : c.gone) EXPECT_FALSE(laid_out_text_kept(name(i), font)) << c.name << " " << i;
  }

  // Each font keeps its own; a text that went is laid out again as it was.
  forget_laid_out_texts();
  const QString text = name(7);
  const double width = drawn_text_width(text, font);
  const double bold_width = drawn_text_width(text, bold);
  const QSizeF size = drawn_text_size(text, font);
  const QImage before = drawn(text);
  EXPECT_TRUE(laid_out_text_kept(text, font) && laid_out_text_kept(text, bold));
  for (int i = 0; i < 2 * most; ++i) drawn_text_width(QStringLiteral("passing %1").arg(i), font);
  EXPECT_FALSE(laid_out_text_kept(text, font));
  EXPECT_FALSE(laid_out_text_kept(text, bold));
  EXPECT_DOUBLE_EQ(drawn_text_width(text, font), width);
  EXPECT_DOUBLE_EQ(drawn_text_width(text, bold), bold_width);
  EXPECT_EQ(drawn_text_size(text, font), size);
  EXPECT_EQ(drawn(text), before);
  EXPECT_GT(width, 0);
  EXPECT_LE(laid_out_texts_kept(), most);
}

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

// Shift+F10 and the Menu key (with Shift or not) ask for a menu; F10 alone is
// the menu bar's, and Ctrl or Alt make them other keys.
TEST(Keys, MenuKeys) {
  struct Case {
    int key;
    Qt::KeyboardModifiers modifiers;
    bool menu;
  };
  const Case cases[] = {
      {Qt::Key_F10, Qt::ShiftModifier, true},
      {Qt::Key_Menu, {}, true},
      {Qt::Key_Menu, Qt::ShiftModifier, true},
      {Qt::Key_F10, {}, false},
      {Qt::Key_F10, Qt::ShiftModifier | Qt::ControlModifier, false},
      {Qt::Key_Menu, Qt::AltModifier, false},
      {Qt::Key_F9, Qt::ShiftModifier, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    const Qt::KeyboardModifiers m = c.modifiers;
    EXPECT_EQ(is_menu_key(key_text(c.key, "", m), m & Qt::ControlModifier, m & Qt::ShiftModifier, m & Qt::AltModifier),
              c.menu);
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

// A copy of a model's rows kept only through the signals it sends, as a view
// keeps its delegates: after any update it must read as the model.
struct ModelMirror {
  explicit ModelMirror(QAbstractItemModel& m) : model(m) {
    rows = read(0, model.rowCount());
    QObject::connect(&model, &QAbstractItemModel::rowsInserted, [this](const QModelIndex&, int first, int last) {
      const auto added = read(first, last + 1);
      rows.insert(rows.begin() + first, added.begin(), added.end());
      inserted += last - first + 1;
    });
    QObject::connect(&model, &QAbstractItemModel::rowsRemoved, [this](const QModelIndex&, int first, int last) {
      rows.erase(rows.begin() + first, rows.begin() + last + 1);
      removed += last - first + 1;
    });
    QObject::connect(&model, &QAbstractItemModel::dataChanged, [this](const QModelIndex& from, const QModelIndex& to) {
      const auto fresh = read(from.row(), to.row() + 1);
      std::copy(fresh.begin(), fresh.end(), rows.begin() + from.row());
      changed += to.row() - from.row() + 1;
    });
    QObject::connect(&model, &QAbstractItemModel::modelReset, [this] { ++resets; });
  }
  std::vector<QString> read(int from, int to) const {
    std::vector<QString> out;
    for (int i = from; i < to; ++i)
      out.push_back(model.data(model.index(i, 0), Qt::UserRole).toString() + "=" +
                    model.data(model.index(i, 0), Qt::UserRole + 1).toString());
    return out;
  }
  QAbstractItemModel& model;
  std::vector<QString> rows;
  int inserted = 0, removed = 0, changed = 0, resets = 0;
};

TEST(RecordModel, UpdatedRowsAreAnnouncedAsInsertsRemovesAndChangesOnly) {
  // Rows are "name=target"; the same name is the same item.
  auto rows_of = [](const QString& spec) {
    std::vector<AliasEntry> rows;
    for (const QString& part : spec.split(' ', Qt::SkipEmptyParts)) rows.push_back({part.section('=', 0, 0), part.section('=', 1)});
    return rows;
  };
  struct Case {
    const char* before;
    const char* after;
    int inserted, removed, changed;
  };
  const Case cases[] = {
      {"a b c", "a b c", 0, 0, 0},
      {"a b=1 c", "a b=2 x y c", 2, 0, 1},          // a row opened: its flag changes, its children come
      {"a b=2 x y c", "a b=1 c", 0, 2, 1},          // and closed again
      {"", "a b", 2, 0, 0},
      {"a b", "", 0, 2, 0},
      {"a b c", "x y", 0, 1, 2},                    // nothing in common: changed in place
      {"a b", "x y z w", 2, 0, 2},
      {"a=1 b c d=1", "a=2 b z c d=2", 1, 0, 2},    // head and tail changed around an insert
      {"a b c d e", "a e", 0, 3, 0},
      {"a b c", "c", 0, 2, 0},
      {"a b c", "z a b c", 1, 0, 0},
      {"a a a", "a a", 0, 1, 0},
      {"a b c d", "a x c d", 0, 0, 1},              // the same count: changes only
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.before) + " -> " + c.after);
    RecordListModel<AliasEntry> model;
    model.set_rows(rows_of(c.before));
    ModelMirror mirror(model);
    QSignalSpy count(&model, &RecordModelBase::countChanged);
    const std::vector<AliasEntry> after = rows_of(c.after);
    model.update_rows(after, [](const AliasEntry& x, const AliasEntry& y) { return x.name == y.name; });
    EXPECT_TRUE(model.rows() == after);
    EXPECT_EQ(mirror.rows, mirror.read(0, model.rowCount()));
    EXPECT_EQ(mirror.resets, 0);
    EXPECT_EQ(mirror.inserted, c.inserted);
    EXPECT_EQ(mirror.removed, c.removed);
    EXPECT_EQ(mirror.changed, c.changed);
    EXPECT_EQ(count.count(), c.inserted != c.removed ? 1 : 0);
  }
}

// The shadow drawn the plain way: each pass sums every weight of the
// kernel at every pixel.
QImage plain_shadow(int blur, int radius, const QColor& colour) {
  blur = std::clamp(blur, 0, 128);
  radius = std::clamp(radius, 0, 64);
  const int box = 2 * radius + 4;
  const int side = box + 2 * blur;
  QImage mask(side, side, QImage::Format_Alpha8);
  mask.fill(0);
  {
    QPainter painter(&mask);
    painter.setRenderHint(QPainter::Antialiasing, true);
    QPainterPath path;
    path.addRoundedRect(QRectF(blur, blur, box, box), radius, radius);
    painter.fillPath(path, Qt::black);
  }
  std::vector<float> alpha(size_t(side) * side);
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x) alpha[size_t(y) * side + x] = mask.constScanLine(y)[x] / 255.0f;
  auto pass = [&](bool rows) {
    const double sigma = blur / 2.0;
    std::vector<float> kernel(2 * blur + 1);
    double sum = 0;
    for (int i = -blur; i <= blur; ++i) sum += kernel[i + blur] = float(std::exp(-(i * i) / (2 * sigma * sigma)));
    for (float& k : kernel) k = float(k / sum);
    std::vector<float> out(alpha.size(), 0.0f);
    for (int a = 0; a < side; ++a)
      for (int b = 0; b < side; ++b) {
        float value = 0;
        for (int i = -blur; i <= blur; ++i)
          if (b + i >= 0 && b + i < side) value += kernel[i + blur] * (rows ? alpha[a * side + b + i] : alpha[(b + i) * side + a]);
        (rows ? out[a * side + b] : out[b * side + a]) = value;
      }
    alpha.swap(out);
  };
  if (blur > 0) {
    pass(true);
    pass(false);
  }
  QImage out(side, side, QImage::Format_ARGB32_Premultiplied);
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x) {
      const double k = std::clamp(double(alpha[size_t(y) * side + x]), 0.0, 1.0) * colour.alphaF();
      reinterpret_cast<QRgb*>(out.scanLine(y))[x] =
          qPremultiply(qRgba(colour.red(), colour.green(), colour.blue(), int(std::lround(k * 255))));
    }
  return out;
}

TEST(Shadow, EveryPixelAsThePlainSumsGiveIt) {
  struct Case {
    int blur;
    int radius;
    QRgb colour;
  };
  // The looks the markup asks for, the limits, and kernels wider than the box.
  const Case cases[] = {{0, 4, 0x66000000},  {1, 0, 0xff000000},  {8, 4, 0x24000000},  {16, 8, 0x66000000},
                        {64, 8, 0x30000000}, {64, 8, 0x80000000}, {3, 64, 0xff102030}, {200, -5, 0xff000000}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.blur << " " << c.radius);
    const QImage made = shadow_image(c.blur, c.radius, QColor::fromRgba(c.colour));
    const QImage plain = plain_shadow(c.blur, c.radius, QColor::fromRgba(c.colour));
    ASSERT_EQ(made.size(), plain.size());
    ASSERT_EQ(made.format(), plain.format());
    EXPECT_TRUE(made == plain);
  }
  // Unblurred, the box's middle is the colour at its full strength.
  const QImage sharp = shadow_image(0, 4, QColor::fromRgba(0x66000000));
  EXPECT_EQ(qAlpha(sharp.pixel(sharp.width() / 2, sharp.height() / 2)), 0x66);
}

// The bytes the program's heaps hold in use, by the allocator's own account.
size_t heap_bytes_in_use() {
#if defined(__SANITIZE_ADDRESS__)
  return __sanitizer_get_current_allocated_bytes();
#else
  const struct mallinfo2 info = mallinfo2();
  return info.uordblks + info.hblkhd;
#endif
}

// A drawing painted here, on a transparent image of `pixels` at `dpr`: an
// image that keeps its painter's engine.
QImage painted_here(QSize pixels, qreal dpr, const std::function<void(QPainter*)>& paint) {
  QImage here(pixels, QImage::Format_ARGB32_Premultiplied);
  here.setDevicePixelRatio(dpr);
  here.fill(Qt::transparent);
  QPainter painter(&here);
  paint(&painter);
  return here;
}

// Every picture the program paints and keeps holds the pixels painted and
// none of the painter's engine (its buffers, stroker and rasterizer), which
// an image painted on keeps while it lives: the heaps grow by little more
// than the pixels for a kept one, by the engine too for one painted here.
TEST(KeptPictures, HoldThePaintedPixelsAndNoPaintEngine) {
  // Another look or size each time, so that a table of pictures draws it anew.
  static int fresh = 0;
  auto ink = [](int n) { return QColor::fromRgb(0x10 + n % 200, 0x30, 0x50 + n / 200 % 150); };
  FolderIcon folder;
  auto lines = [](QColor colour) {
    return [colour](QPainter* p) {
      p->setRenderHint(QPainter::Antialiasing, true);
      p->setPen(QPen(colour, 1.5));
      p->drawEllipse(QRectF(2, 1, 14, 6));
      p->drawLine(QPointF(0, 9), QPointF(19, 0));
    };
  };
  struct Case {
    const char* name;
    // The kept picture of the drawing of look `n`, and the same painted here.
    std::function<QImage(int n)> kept, here;
  };
  const std::vector<Case> cases = {
      {"a line glyph", [&](int n) { return line_glyph(24, ink(n), 16, 1.0); },
       [&](int n) {
         return painted_here(QSize(16, 16), 1.0, [&](QPainter* p) { paint_glyph(*p, 24, ink(n), 1.25, QSizeF(16, 16)); });
       }},
      {"a glyph item's picture at twice the density",
       [&](int n) {
         folder.setSize(QSizeF(8 + n % 48, 16));
         return shared_glyph_picture(folder, {}, folder.size(), 2.0);
       },
       [&](int n) {
         const QSizeF size(8 + n % 48, 16);
         return painted_here((size * 2).toSize(), 2.0, [&](QPainter* p) { paint_folder(p, size); });
       }},
      {"a glyph class's picture drawn without an item",
       [&](int n) {
         return shared_glyph_picture(&FileIcon::staticMetaObject, FileIcon::look_of(ink(n), false), QSizeF(12, 12), 1.5,
                                     [&](QPainter* p) { paint_file_icon(p, QSizeF(12, 12), ink(n), false); });
       },
       [&](int n) {
         return painted_here(QSize(18, 18), 1.5, [&](QPainter* p) { paint_file_icon(p, QSizeF(12, 12), ink(n), false); });
       }},
      {"a drawing's texture or a vector picture", [&](int n) { return painted_picture(QSize(20, 10), 1.0, lines(ink(n))); },
       [&](int n) { return painted_here(QSize(20, 10), 1.0, lines(ink(n))); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // What is made once (a table's room, a path read) or a table's growth may
    // come with one picture: the least of a few costs is the picture's alone.
    size_t engine_bytes = SIZE_MAX, kept_bytes = SIZE_MAX, pixel_bytes = 0;
    for (int attempt = 0; attempt < 5; ++attempt) {
      const int n = fresh++;
      size_t before = heap_bytes_in_use();
      const QImage here = c.here(n);
      pixel_bytes = size_t(here.sizeInBytes());
      engine_bytes = std::min(engine_bytes, heap_bytes_in_use() - before - pixel_bytes);
      before = heap_bytes_in_use();
      const QImage kept = c.kept(n);
      kept_bytes = std::min(kept_bytes, heap_bytes_in_use() - before);
      ASSERT_FALSE(kept.isNull());
      EXPECT_EQ(kept.size(), here.size());
      EXPECT_EQ(kept.devicePixelRatio(), here.devicePixelRatio());
      EXPECT_TRUE(kept.convertToFormat(QImage::Format_ARGB32_Premultiplied) == here);
    }
    // What a painter's engine costs, against what a kept picture holds beyond its pixels.
    EXPECT_GT(engine_bytes, 1024u);
    EXPECT_LT(kept_bytes, pixel_bytes + engine_bytes / 2) << "engine " << engine_bytes;
  }
  // An empty box gives no picture.
  EXPECT_TRUE(painted_picture(QSize(0, 8), 1.0, lines(Qt::black)).isNull());
}

// Painting a glyph leaves nothing behind: a painter keeps the converted form
// of a path it draws with the path, which the parsed glyphs' would keep.
TEST(KeptPictures, GlyphsPaintedLeaveNothingWithTheirPaths) {
  FolderIcon folder;
  FileIcon page;
  CloudGlyph cloud;
  for (GlyphItem* item : {static_cast<GlyphItem*>(&folder), static_cast<GlyphItem*>(&page),
                          static_cast<GlyphItem*>(&cloud)})
    item->setSize(QSizeF(16, 16));
  auto paint_all = [&] {
    for (int kind = 0; kind < kIconKinds; ++kind) {
      painted_here(QSize(16, 16), 1.0, [&](QPainter* p) { paint_glyph(*p, kind, Qt::black, 1.25, QSizeF(16, 16)); });
      painted_here(QSize(12, 12), 1.0, [&](QPainter* p) { paint_glyph(*p, kind, Qt::black, 1.25, QSizeF(12, 12)); });
    }
    for (GlyphItem* item : {static_cast<GlyphItem*>(&folder), static_cast<GlyphItem*>(&page),
                            static_cast<GlyphItem*>(&cloud)})
      painted_here(QSize(16, 16), 1.0, [&](QPainter* p) { item->paint(p); });
  };
  // What is made once for all paintings (the parsed paths, the toolkit's own
  // state for stroking and filling curves) is made here, with a path of its own.
  for (int kind = 0; kind < kIconKinds; ++kind) glyph_path(kind);
  const std::optional<QPainterPath> warm = parse_svg_path(u"M 2 3 L 11 3 L 14 6 L 14 13 Q 14 14 13 14 L 3 14 A 1 1 0 0 1 2 13 Z");
  ASSERT_TRUE(warm);
  for (int side : {16, 12})
    painted_here(QSize(side, side), 1.0, [&](QPainter* p) {
      p->setRenderHint(QPainter::Antialiasing, true);
      p->setPen(QPen(Qt::black, 1.25, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
      p->drawPath(path_to_draw(*warm, QTransform::fromScale(side / 16.0, side / 16.0)));
      p->fillPath(path_to_draw(*warm, QTransform()), Qt::black);
    });
  // The items' own paths are read at their first painting: at another size,
  // which paints a copy mapped to it.
  for (GlyphItem* item : {static_cast<GlyphItem*>(&folder), static_cast<GlyphItem*>(&page),
                          static_cast<GlyphItem*>(&cloud)}) {
    item->setSize(QSizeF(12, 12));
    painted_here(QSize(12, 12), 1.0, [&](QPainter* p) { item->paint(p); });
    item->setSize(QSizeF(16, 16));
  }
  const size_t before = heap_bytes_in_use();
  paint_all();
  const size_t grown = heap_bytes_in_use() - before;
  EXPECT_LT(grown, 1024u);
}

// What a glyph item draws into a transparent picture of its size.
QImage painted(GlyphItem& item) {
  QImage out(item.size().toSize(), QImage::Format_ARGB32_Premultiplied);
  out.fill(Qt::transparent);
  QPainter painter(&out);
  item.paint(&painter);
  return out;
}

TEST(ItemGlyphs, ThePageTurnedFolderDrawsTheFolderAndTurnsBack) {
  for (const QSizeF size : {QSizeF(16, 16), QSizeF(32, 32)}) {
    SCOPED_TRACE(size.width());
    FolderIcon folder;
    FileIcon page, turned;
    for (GlyphItem* item : {static_cast<GlyphItem*>(&folder), static_cast<GlyphItem*>(&page),
                            static_cast<GlyphItem*>(&turned)})
      item->setSize(size);
    page.set_color(QColor(0x60, 0x60, 0x60));
    turned.set_color(QColor(0x60, 0x60, 0x60));
    QSignalSpy changed(&turned, &FileIcon::folderChanged);
    turned.set_folder(true);
    turned.set_folder(true);
    EXPECT_EQ(changed.count(), 1);
    const QImage folder_drawn = painted(folder), page_drawn = painted(page);
    ASSERT_FALSE(folder_drawn == page_drawn);
    EXPECT_TRUE(painted(turned) == folder_drawn);
    turned.set_folder(false);
    EXPECT_TRUE(painted(turned) == page_drawn);
  }
}

// Glyphs in two windows: each draws what its own paint() draws, at its place,
// again when its look or size changes, and the items that show the same
// glyph share one picture whatever the window.
TEST(ItemGlyphs, WindowsShowEachGlyphAsPaintedAndShareOnePicturePerLook) {
  auto engine = new_window_engine();
  const char* page =
      "import QtQuick\nimport Orvanel.Ui\nRectangle { width: 120; height: 40; color: \"white\"\n"
      "  Icon { objectName: \"plain\"; x: 4; y: 4; width: 16; height: 16; kind: 24; color: \"#1a1a1a\" }\n"
      "  Icon { objectName: \"other\"; x: 28; y: 4; width: 16; height: 16; kind: 24; color: \"#c42b1c\" }\n"
      "  FolderIcon { objectName: \"folder\"; x: 52; y: 4 }\n"
      "  FileIcon { objectName: \"file\"; x: 76; y: 4; color: \"#5c5c5c\" } }";
  std::vector<std::unique_ptr<ShownMarkup>> windows;
  for (int i = 0; i < 2; ++i) {
    windows.push_back(std::make_unique<ShownMarkup>(*engine, page, QSize(120, 40)));
    ASSERT_TRUE(windows.back()->shown);
  }
  auto glyph = [&](int window, const char* name) { return windows[size_t(window)]->item->findChild<GlyphItem*>(name); };
  // The window's pixels under the item against its own drawing over white.
  auto drawn_as_painted = [&](int window, const char* name) {
    GlyphItem* item = glyph(window, name);
    const QImage shot = windows[size_t(window)]->view.grabWindow().convertToFormat(QImage::Format_RGB32);
    QImage expected(item->size().toSize(), QImage::Format_RGB32);
    expected.fill(Qt::white);
    {
      QPainter over(&expected);
      over.drawImage(0, 0, painted(*item));
    }
    const QImage under = shot.copy(QRect(item->position().toPoint(), item->size().toSize()));
    for (int y = 0; y < expected.height(); ++y)
      for (int x = 0; x < expected.width(); ++x) {
        const QRgb a = under.pixel(x, y), b = expected.pixel(x, y);
        if (std::abs(qRed(a) - qRed(b)) > 2 || std::abs(qGreen(a) - qGreen(b)) > 2 ||
            std::abs(qBlue(a) - qBlue(b)) > 2)
          return ::testing::AssertionFailure() << name << " differs at " << x << "," << y;
      }
    return ::testing::AssertionSuccess();
  };
  for (int w = 0; w < 2; ++w)
    for (const char* name : {"plain", "other", "folder", "file"}) {
      ASSERT_NE(glyph(w, name), nullptr) << name;
      EXPECT_TRUE(drawn_as_painted(w, name)) << "window " << w;
      EXPECT_NE(glyph_picture_shown(*glyph(w, name)), 0) << name;
    }
  // Not a blank box: the gear has ink.
  EXPECT_FALSE(painted(*glyph(0, "plain")) == painted(*glyph(0, "other")));
  for (const char* name : {"plain", "other", "folder", "file"})
    EXPECT_EQ(glyph_picture_shown(*glyph(0, name)), glyph_picture_shown(*glyph(1, name))) << name;
  EXPECT_NE(glyph_picture_shown(*glyph(0, "plain")), glyph_picture_shown(*glyph(0, "other")));

  // Recoloured, then sized anew: drawn again each time.
  glyph(1, "plain")->setProperty("color", QColor("#c42b1c"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return glyph_picture_shown(*glyph(1, "plain")) ==
                                           glyph_picture_shown(*glyph(0, "other")); }, kPatienceMs));
  EXPECT_TRUE(drawn_as_painted(1, "plain"));
  glyph(1, "plain")->setSize(QSizeF(12, 12));
  ASSERT_TRUE(QTest::qWaitFor([&] { return glyph_picture_shown(*glyph(1, "plain")) !=
                                           glyph_picture_shown(*glyph(0, "other")); }, kPatienceMs));
  EXPECT_TRUE(drawn_as_painted(1, "plain"));
  glyph(1, "file")->setProperty("folder", true);
  ASSERT_TRUE(QTest::qWaitFor([&] { return glyph_picture_shown(*glyph(1, "file")) !=
                                           glyph_picture_shown(*glyph(0, "file")); }, kPatienceMs));
  EXPECT_TRUE(drawn_as_painted(1, "file"));
  EXPECT_TRUE(painted(*glyph(1, "file")) == painted(*glyph(1, "folder")));
}

}  // namespace
}  // namespace orv::ui
