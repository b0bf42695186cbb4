/*
 * Turns a look's few colours, a scale, a density and a dark flag into the full set of theme
 * values. apply_look parses a stored look into a Theme's inputs; Theme::recompute gathers those
 * inputs, passes them through compute_theme, which keeps no state, and hands the result to apply.
 * A look colour of #00000000 means "not set" and selects a fixed dark or light value instead. The
 * system palette takes a separate path, from the reported colour scheme.
 */
#include "ui/theme.h"
#include <algorithm>
#include <cmath>
#include "ui/color_scheme.h"
#include "ui/test_hooks.h"

namespace orv::ui {

namespace {

// Clamps before rounding, so an overshoot gives 255 and a negative value 0; 0.5 gives 128.
int channel(double v) { return static_cast<int>(std::lround(std::clamp(v, 0.0, 1.0) * 255.0)); }

// HSV value scaled by `factor`, converted back without clamping the value
// first: a channel that overshoots is clamped on its own.
QColor scale_value(const QColor& colour, double factor) {
  const double r = colour.redF(), g = colour.greenF(), b = colour.blueF();
  const double max = std::max({r, g, b}), min = std::min({r, g, b});
  const double delta = max - min;
  double hue = 0.0;
  if (delta > 0.0) {
    if (max == r) {
      hue = std::fmod((g - b) / delta, 6.0);
    } else if (max == g) {
      hue = (b - r) / delta + 2.0;
    } else {
      hue = (r - g) / delta + 4.0;
    }
    // fmod keeps the sign of its dividend, so a red with more blue than green comes out negative:
    // (1, 0, 0.5) gives -0.5, which becomes 5.5 and falls in the last sector below.
    if (hue < 0.0) hue += 6.0;
  }
  const double saturation = max > 0.0 ? delta / max : 0.0;
  const double value = max * factor;
  // Example: (0.8, 0.4, 0.4) by 1.5 has saturation 0.5 and value 1.2, so c and m are both 0.6. Red
  // becomes 1.2 and is cut to 255, the other two become 0.6, which is 153.
  const double c = value * saturation;
  const double x = c * (1.0 - std::fabs(std::fmod(hue, 2.0) - 1.0));
  const double m = value - c;
  double rr = 0, gg = 0, bb = 0;
  switch (static_cast<int>(hue) % 6) {
    case 0: rr = c; gg = x; break;
    case 1: rr = x; gg = c; break;
    case 2: gg = c; bb = x; break;
    case 3: gg = x; bb = c; break;
    case 4: rr = x; bb = c; break;
    default: rr = c; bb = x; break;
  }
  return QColor(channel(rr + m), channel(gg + m), channel(bb + m), colour.alpha());
}

// Both values need their alpha in the top byte, which rgb() and rgba() put there; a bare 0xRRGGBB
// would be fully transparent.
QColor pair(bool dark, QRgb dark_value, QRgb light_value) {
  return QColor::fromRgba(dark ? dark_value : light_value);
}

// Opaque #RRGGBB.
constexpr QRgb rgb(unsigned v) { return 0xFF000000u | v; }
// #RRGGBBAA, alpha last as written in the tables.
constexpr QRgb rgba(unsigned v) { return ((v & 0xFFu) << 24) | (v >> 8); }

}  // namespace

QColor brighter(const QColor& colour, double f) { return scale_value(colour, 1.0 + f); }
QColor darker(const QColor& colour, double f) { return scale_value(colour, 1.0 / (1.0 + f)); }

QColor with_alpha(const QColor& colour, double alpha) {
  QColor out = colour;
  out.setAlpha(channel(alpha));
  return out;
}

// The lengths count the '#': 7 for #RRGGBB, 9 for #RRGGBBAA. "#FF000080" becomes the ARGB value
// 0x80FF0000, a half transparent red. No leading '#', a failed number or another length gives an
// invalid QColor.
QColor colour_from_rgba_text(const QString& text) {
  if (!text.startsWith(u'#')) return {};
  bool ok = false;
  const uint v = text.mid(1).toUInt(&ok, 16);
  if (!ok) return {};
  if (text.size() == 7) return QColor::fromRgba(rgb(v));
  if (text.size() == 9) return QColor::fromRgba(rgba(v));
  return {};
}

QString qml_colour_text(const QColor& colour) {
  return QStringLiteral("#%1").arg(colour.rgba(), 8, 16, QChar(u'0'));
}

QString rgba_text(const QColor& colour) {
  const QRgb v = colour.rgba();
  QString out = QStringLiteral("#%1").arg(v & 0xFFFFFFu, 6, 16, QChar(u'0'));
  // Opaque colours get no alpha digits, so the result has 7 or 9 characters, the two lengths
  // colour_from_rgba_text reads.
  if (qAlpha(v) != 255) out += QStringLiteral("%1").arg(qAlpha(v), 2, 16, QChar(u'0'));
  return out.toUpper();
}

// Compares all four channels: opaque black, #FF000000, counts as set.
bool colour_set(const QColor& colour) { return colour.rgba() != 0u; }

ThemeComputed compute_theme(const ThemeInputs& in) {
  const bool d = in.dark;
  ThemeComputed v;
  const bool has_accent = colour_set(in.look_accent);
  if (has_accent) {
    // Hover, pressed, text and selection are derived from v.accent, not from the look's colour, so
    // this assignment must come first and the dark theme's brightening carries into all of them.
    v.accent = d ? brighter(in.look_accent, 0.5) : in.look_accent;
    v.accent_hover = brighter(v.accent, 0.12);
    v.accent_pressed = darker(v.accent, 0.12);
    v.accent_text = v.accent;
    v.selection = with_alpha(v.accent, d ? 0.32 : 0.18);
    v.selection_strong = with_alpha(v.accent, d ? 0.42 : 0.26);
  } else {
    v.accent = pair(d, rgb(0xF0B35A), rgb(0x9A4F00));
    v.accent_hover = pair(d, rgb(0xF4C27A), rgb(0xA85A0A));
    v.accent_pressed = pair(d, rgb(0xE4A445), rgb(0x874500));
    v.accent_text = pair(d, rgb(0xF4C27A), rgb(0x8F4A00));
    v.selection = pair(d, rgb(0x4A3A22), rgb(0xF8E6CF));
    v.selection_strong = pair(d, rgb(0x57452A), rgb(0xF3DABB));
  }
  v.background = colour_set(in.look_background) ? in.look_background
                                                 : pair(d, rgb(0x202020), rgb(0xF3F3F3));
  if (colour_set(in.look_surface)) {
    v.surface = in.look_surface;
    // Steps go brighter in the dark theme and darker in the light one, where a white surface has
    // no room to brighten: white darkened by 0.05 is 255 / 1.05, that is 243.
    v.surface_raised = d ? brighter(in.look_surface, 0.25) : darker(in.look_surface, 0.02);
    v.surface_hover = d ? brighter(in.look_surface, 0.4) : darker(in.look_surface, 0.05);
    v.surface_pressed = d ? brighter(in.look_surface, 0.3) : darker(in.look_surface, 0.08);
  } else {
    v.surface = pair(d, rgb(0x1C1C1C), rgb(0xFFFFFF));
    v.surface_raised = pair(d, rgb(0x2B2B2B), rgb(0xF9F9F9));
    v.surface_hover = pair(d, rgb(0x2D2D2D), rgb(0xF2F2F2));
    v.surface_pressed = pair(d, rgb(0x262626), rgb(0xEBEBEB));
  }
  v.border = pair(d, rgb(0x333333), rgb(0xE5E5E5));
  v.border_strong = pair(d, rgb(0x9A9A9A), rgb(0x868686));
  v.error = pair(d, rgb(0xFF99A4), rgb(0xC42B1C));
  v.error_background = pair(d, rgb(0x442726), rgb(0xFDE7E9));
  v.attention_background = pair(d, rgb(0x3A3320), rgb(0xFFF7E0));
  v.text = pair(d, rgb(0xFFFFFF), rgb(0x1A1A1A));
  v.text_strong = pair(d, rgb(0xFFFFFF), rgb(0x1A1A1A));
  v.text_on_accent = pair(d, rgb(0x000000), rgb(0xFFFFFF));
  v.text_secondary = pair(d, rgb(0xC8C8C8), rgb(0x5C5C5C));
  v.text_tertiary = pair(d, rgb(0x9A9A9A), rgb(0x6B6B6B));
  v.text_disabled = pair(d, rgb(0x717171), rgb(0xA0A0A0));
  v.border_disabled = pair(d, rgb(0x717171), rgb(0xA0A0A0));
  v.black = QColor::fromRgba(rgb(0x000000));
  v.mid_grey = pair(d, rgb(0x8F8F8F), rgb(0x8A8A8A));
  v.fill_neutral = pair(d, rgb(0x333333), rgb(0xE8E8E8));
  v.fill_hover = pair(d, rgba(0xFFFFFF17), rgba(0x00000012));
  v.fill_subtle = pair(d, rgba(0xFFFFFF0B), rgba(0x0000000A));
  v.scrim = pair(d, rgba(0x00000080), rgba(0x00000030));
  v.shadow = pair(d, rgba(0x00000066), rgba(0x00000024));
  v.shadow_popup = pair(d, rgba(0x00000066), rgba(0x00000024));
  v.success = pair(d, rgb(0x6CCB5F), rgb(0x0F7B0F));
  v.success_background = pair(d, rgb(0x393D1B), rgb(0xDFF6DD));
  v.warning = pair(d, rgb(0xFCE100), rgb(0x9D5D00));
  v.warning_background = pair(d, rgb(0x433519), rgb(0xFFF4CE));

  // The look's own font wins, then the language's fallback, then the fixed family, so text_font is
  // never empty.
  v.text_font = !in.font_family.isEmpty()     ? in.font_family
                : !in.fallback_font.isEmpty() ? in.fallback_font
                                              : QStringLiteral("Segoe UI Variable Text");
  const double s = in.scale;
  v.scaled_12 = 12 * s;
  v.scaled_14 = 14 * s;
  v.scaled_16 = 16 * s;
  v.scaled_20 = v.scaled_20_b = v.scaled_20_c = v.scaled_20_d = 20 * s;
  v.scaled_28 = 28 * s;
  v.scaled_36 = v.scaled_36_b = 36 * s;
  v.scaled_40 = 40 * s;
  v.scaled_52 = 52 * s;
  // Any density other than 0 and 2, a negative one too, gives 28.
  v.row_height = in.density == 0 ? 24.0 : in.density == 2 ? 36.0 : 28.0;
  const bool still = in.reduce_motion;
  // Reduced motion is expressed as durations of 0; a tree row's background then changes at once
  // instead of fading.
  v.motion_fast = still ? 0 : 83;
  v.motion_normal = still ? 0 : 167;
  v.motion_slow = still ? 0 : 250;
  v.motion_slow_b = still ? 0 : 250;
  return v;
}

// Reads every input afresh, so the result depends on the current inputs alone and not on which of
// them changed.
void Theme::recompute() {
  ThemeInputs in;
  in.look_accent = look_accent();
  in.look_background = look_background();
  in.look_surface = look_surface();
  in.font_family = font_family();
  in.fallback_font = fallback_font();
  in.scale = scale();
  in.density = density();
  in.dark = dark();
  in.reduce_motion = reduce_motion();
  apply(compute_theme(in));
}

void SystemPalette::recompute() {
  // Slot 26: the toolkit's own palette, dark by the reported scheme, or by
  // the desktop's preference when none is reported.
  const int scheme = color_scheme();
  // The desktop is asked only at scheme 0; any value but 0 and 1 is light.
  const bool d = scheme == 1 || (scheme == 0 && desktop_color_scheme() == ColorScheme::Dark);
  SystemPaletteComputed v;
  v.dark = d;
  v.background = pair(d, rgb(0x1C1C1C), rgb(0xFAFAFA));
  v.foreground = pair(d, rgb(0xFFFFFF), rgba(0x000000E6));
  v.accent = QColor::fromRgba(rgb(0x0078D4));  // no accent reported here
  v.accent_foreground = pair(d, rgb(0x000000), rgb(0xFFFFFF));
  // Copies of the two accents, which must be assigned before this.
  v.selection_background = v.accent;
  v.selection_foreground = v.accent_foreground;
  apply(v);
}

QColor look_colour(const QString& text) {
  qsizetype start = 0;
  while (start < text.size() && text[start] == u'#') ++start;
  const QStringView hex = QStringView(text).mid(start);
  if (hex.size() != 6) return QColor(0, 0, 0, 0);
  for (QChar c : hex) {
    // toLatin1 gives 0 for a character outside Latin-1, which is no hex digit; the second test
    // rejects the upper half of Latin-1, where isxdigit may depend on the locale.
    if (!std::isxdigit(static_cast<unsigned char>(c.toLatin1())) || c.unicode() > 0x7F) {
      return QColor(0, 0, 0, 0);
    }
  }
  // Six checked hex digits always convert, so no success flag is asked for.
  return QColor::fromRgba(rgb(hex.toUInt(nullptr, 16)));
}

// The tag is matched whole: "zh_TW" gives an empty name, and compute_theme moves on to its fixed
// family.
QString fallback_font_for_language(const QString& tag) {
  if (tag == u"ja") return QStringLiteral("Yu Gothic UI");
  if (tag == u"zh_CN") return QStringLiteral("Microsoft YaHei UI");
  return {};
}

void apply_look(Theme& theme, const Look& look, const QString& language_tag) {
  theme.set_look_accent(look_colour(look.accent));
  theme.set_look_background(look_colour(look.background));
  theme.set_look_surface(look_colour(look.surface));
  theme.set_font_family(look.font);
  theme.set_fallback_font(fallback_font_for_language(language_tag));
  // 150 percent becomes 1.4. Dividing by 100.0 keeps the fraction; by an integer, 80 would give 0.
  theme.set_scale(std::clamp(look.scale_percent, 80, 140) / 100.0);
  // Only the upper end is bounded here; compute_theme takes a negative density as normal rows.
  theme.set_density(std::min(look.density, 2));
}

}  // namespace orv::ui
