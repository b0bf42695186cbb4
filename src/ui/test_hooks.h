// What the tests of ui, its gallery and the libraries above call that the
// program itself never does: the one surface of the library that tests alone
// use (scripts/unused-functions takes what is declared here for test hooks).
// It includes nothing of the library, so that any of its files may include
// it.
#pragma once
#include <QColor>
#include <QString>
#include <QStringView>
#include <functional>
#include <optional>
#include <span>
class QAccessibleInterface;
class QFont;
class QQuickItem;

namespace orv::ui {

enum class ColorScheme;
struct Glyph;
class DetailsCells;
class GlyphItem;
class ListRowModel;

// Replaces the desktop's colour scheme for the whole process; an empty
// source restores the desktop portal.
void set_color_scheme_source(std::function<ColorScheme()> source);
// A colour from "#RRGGBBAA" (alpha last, as the theme tables write colours)
// or "#RRGGBB"; an invalid colour for anything else.
QColor colour_from_rgba_text(const QString& text);
// "#RRGGBB" for an opaque colour, else "#RRGGBBAA" (upper case).
QString rgba_text(const QColor& colour);
// The language the UI starts in: ORVANEL_LANG when it names an offered
// language or "qps", else the application's current language.
QString ui_language();
// Every glyph, and the kind of a named one ("arrow-left" -> 1; only the 34
// named ones).
std::span<const Glyph> glyphs();
std::optional<int> icon_kind_by_name(QStringView name);
// The laid-out texts the drawn items share: how many are kept, their bound,
// whether the text is kept in the font, and emptying them.
int laid_out_texts_kept();
int laid_out_texts_bound();
bool laid_out_text_kept(const QString& text, const QFont& font);
void forget_laid_out_texts();
// Whether the cells draw their name shortened.
bool name_shortened(const DetailsCells& cells);
// Which shared picture a glyph item's texture shows (0 before it is first
// drawn): items showing the same glyph give the same.
qint64 glyph_picture_shown(const GlyphItem& item);
// How many pictures the Details rows keep: those rows show, and at most 64 no row shows.
qsizetype kept_row_pictures();
// The element a screen reader meets for a row of a tree's model (the rows
// nested: a `level` role): its delegate's while it is in view, else one that
// stands for it; and how many of those standing elements are kept.
QAccessibleInterface* tree_row_element(QQuickItem* view, int row);
qsizetype standing_tree_row_elements();
// The role whose change tells that a row's selection changed.
int selected_role(const ListRowModel& model);

}  // namespace orv::ui
