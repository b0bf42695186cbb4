/*
 * Checks the colours, sizes, fonts and animation times that the theme derives from the look
 * settings, the language, the dark flag and the reduced-motion setting. Tests that need a live
 * theme make an engine, take the theme from that engine's shared globals, change its inputs and
 * read the getters again. The colour helpers are tested without an engine, on plain QColor values.
 * Most expected colours are upper-case text with alpha last, so a failed comparison prints two
 * readable strings.
 */
#include <gtest/gtest.h>
#include "ui/shared_globals.h"
#include "ui/test_hooks.h"
#include "ui/theme.h"
#include "ui/window_engine.h"

namespace orv::ui {
namespace {

QString hex(const QColor& c) { return rgba_text(c); }

// One row of the table: the inputs first, then what the getters must return. Rows are filled by
// position, so a new field has to go in at the same place in every row.
struct LookCase {
  const char* what;
  Look look;
  QString language;
  bool dark;
  QString accent, accent_text, selection, background, surface_raised, text_font;
  // scaled_14 is 14 times the limited scale: 50 % is raised to 0.8 and gives 11.2, 200 % is cut to
  // 1.4 and gives 19.6. The row height follows the density and stays 28 in both of those rows.
  double scale, scaled_14, row_height;
};

TEST(Theme, LookInputsGiveTheDerivedValues) {
  // An accent that can't be read gives the same colours as no accent. A readable one is reused for
  // the accent text and, with an alpha added, for the selection. In dark it is brightened first:
  // 78 hex is 120, times 1.5 is 180, which is B4.
  const LookCase cases[] = {
      {"no look, light", {}, "en", false, "#9A4F00", "#8F4A00", "#F8E6CF", "#F3F3F3", "#F9F9F9",
       "Segoe UI Variable Text", 1.0, 14, 28},
      {"no look, dark", {}, "en", true, "#F0B35A", "#F4C27A", "#4A3A22", "#202020", "#2B2B2B",
       "Segoe UI Variable Text", 1.0, 14, 28},
      {"accent, light", {.accent = "#0078d4"}, "en", false, "#0078D4", "#0078D4", "#0078D42E", "#F3F3F3",
       "#F9F9F9", "Segoe UI Variable Text", 1.0, 14, 28},
      // brighter 0.5: the HSV value grows past 1 and the blue channel clamps
      {"accent, dark", {.accent = "#0078d4"}, "en", true, "#00B4FF", "#00B4FF", "#00B4FF52", "#202020",
       "#2B2B2B", "Segoe UI Variable Text", 1.0, 14, 28},
      {"accent with a stray letter", {.accent = "0078d4x"}, "en", false, "#9A4F00", "#8F4A00", "#F8E6CF",
       "#F3F3F3", "#F9F9F9", "Segoe UI Variable Text", 1.0, 14, 28},
      {"empty accent", {.accent = ""}, "en", false, "#9A4F00", "#8F4A00", "#F8E6CF", "#F3F3F3", "#F9F9F9",
       "Segoe UI Variable Text", 1.0, 14, 28},
      {"several leading #", {.accent = "##0078d4"}, "en", false, "#0078D4", "#0078D4", "#0078D42E",
       "#F3F3F3", "#F9F9F9", "Segoe UI Variable Text", 1.0, 14, 28},
      {"scale 50 %", {.scale_percent = 50}, "en", false, "#9A4F00", "#8F4A00", "#F8E6CF", "#F3F3F3",
       "#F9F9F9", "Segoe UI Variable Text", 0.8, 11.2, 28},
      {"scale 200 %", {.scale_percent = 200}, "en", false, "#9A4F00", "#8F4A00", "#F8E6CF", "#F3F3F3",
       "#F9F9F9", "Segoe UI Variable Text", 1.4, 19.6, 28},
      {"density 5", {.density = 5}, "en", false, "#9A4F00", "#8F4A00", "#F8E6CF", "#F3F3F3", "#F9F9F9",
       "Segoe UI Variable Text", 1.0, 14, 36},
      {"density 0", {.density = 0}, "en", false, "#9A4F00", "#8F4A00", "#F8E6CF", "#F3F3F3", "#F9F9F9",
       "Segoe UI Variable Text", 1.0, 14, 24},
      {"density -1: normal rows", {.density = -1}, "en", false, "#9A4F00", "#8F4A00", "#F8E6CF", "#F3F3F3",
       "#F9F9F9", "Segoe UI Variable Text", 1.0, 14, 28},
      {"Japanese, no font", {}, "ja", false, "#9A4F00", "#8F4A00", "#F8E6CF", "#F3F3F3", "#F9F9F9",
       "Yu Gothic UI", 1.0, 14, 28},
      {"Japanese, look font", {.font = "Arial"}, "ja", false, "#9A4F00", "#8F4A00", "#F8E6CF", "#F3F3F3",
       "#F9F9F9", "Arial", 1.0, 14, 28},
      {"surface, light: darker 0.02", {.surface = "#808080"}, "en", false, "#9A4F00", "#8F4A00", "#F8E6CF",
       "#F3F3F3", "#7D7D7D", "Segoe UI Variable Text", 1.0, 14, 28},
      {"surface, dark: brighter 0.25", {.surface = "#808080"}, "en", true, "#F0B35A", "#F4C27A", "#4A3A22",
       "#202020", "#A0A0A0", "Segoe UI Variable Text", 1.0, 14, 28},
  };
  for (const LookCase& c : cases) {
    SCOPED_TRACE(c.what);
    // A new engine for each row, so that the look and dark flag of the row before can't carry
    // over.
    auto engine = new_window_engine();
    Theme& theme = *SharedGlobals::of(engine.get())->theme();
    // The dark flag comes after the look, so the theme has to keep the look's accent and surface
    // and work the colours out again from them.
    apply_look(theme, c.look, c.language);
    theme.set_dark(c.dark);
    EXPECT_EQ(hex(theme.accent()), c.accent);
    EXPECT_EQ(hex(theme.accent_text()), c.accent_text);
    EXPECT_EQ(hex(theme.selection()), c.selection);
    EXPECT_EQ(hex(theme.background()), c.background);
    EXPECT_EQ(hex(theme.surface_raised()), c.surface_raised);
    EXPECT_EQ(theme.text_font(), c.text_font);
    EXPECT_DOUBLE_EQ(theme.scale(), c.scale);
    // 14 * 0.8 has no exact binary value, so this product is compared with a small tolerance.
    EXPECT_NEAR(theme.scaled_14(), c.scaled_14, 1e-9);
    EXPECT_DOUBLE_EQ(theme.row_height(), c.row_height);
  }
}

TEST(Theme, ColourArithmeticFollowsTheHsvRule) {
  struct Case {
    const char* what;
    QColor result;
    const char* expected;
  };
  // Darker divides by 1 + amount: C4 hex is 196, and 196 / 1.1 is 178, which is B2. Multiplying by
  // 0.9 would give B0, so the first row tells the two rules apart.
  const Case cases[] = {
      {"darker 0.1 divides every channel of an unclamped colour", darker(QColor("#C42B1C"), 0.1), "#B22719"},
      {"brighter keeps the hue of a grey", brighter(QColor("#404040"), 0.5), "#606060"},
      {"brighter clamps each channel on its own", brighter(QColor("#0078D4"), 0.5), "#00B4FF"},
      {"darker of black stays black", darker(QColor("#000000"), 0.5), "#000000"},
      {"with alpha clamps above 1", with_alpha(QColor("#102030"), 1.5), "#102030"},
      {"with alpha clamps below 0", with_alpha(QColor("#102030"), -0.5), "#10203000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(hex(c.result), c.expected);
  }
}

TEST(Theme, ColourNotationsConvertInOnePlace) {
  // The tables write alpha last, QML strings alpha first.
  const QColor hover = colour_from_rgba_text("#FFFFFF17");
  EXPECT_EQ(hover.alpha(), 0x17);
  EXPECT_EQ(hover.red(), 0xFF);
  EXPECT_EQ(qml_colour_text(hover), "#17ffffff");
  EXPECT_EQ(rgba_text(hover), "#FFFFFF17");
  // A fully opaque colour is written without alpha digits, so six-digit text comes back unchanged.
  EXPECT_EQ(rgba_text(colour_from_rgba_text("#0078D4")), "#0078D4");
  // A missing # or a wrong number of digits gives an invalid QColor, which callers can test for.
  EXPECT_FALSE(colour_from_rgba_text("0078D4").isValid());
  EXPECT_FALSE(colour_from_rgba_text("#0078D").isValid());
}

TEST(Theme, ReducedMotionStopsEveryAnimation) {
  auto engine = new_window_engine();
  Theme& theme = *SharedGlobals::of(engine.get())->theme();
  EXPECT_EQ(theme.motion_fast(), 83);
  EXPECT_EQ(theme.motion_normal(), 167);
  EXPECT_EQ(theme.motion_slow(), 250);
  // The setting is changed on the main window's state, not on the theme, so the durations below
  // show that the theme follows it.
  SharedGlobals::of(engine.get())->main_window()->set_reduce_motion(true);
  EXPECT_TRUE(theme.reduce_motion());
  EXPECT_EQ(theme.motion_fast(), 0);
  EXPECT_EQ(theme.motion_normal(), 0);
  EXPECT_EQ(theme.motion_slow(), 0);
  EXPECT_EQ(theme.motion_slow_b(), 0);
}

TEST(Theme, DarkFlagChangesEveryDerivedColourAtOnce) {
  auto engine = new_window_engine();
  Theme& theme = *SharedGlobals::of(engine.get())->theme();
  int notified = 0;
  // Several colours change with the flag, but textChanged must come exactly once for one real
  // change.
  QObject::connect(&theme, &Theme::textChanged, [&] { ++notified; });
  theme.set_dark(true);
  EXPECT_EQ(hex(theme.text()), "#FFFFFF");
  EXPECT_EQ(hex(theme.fill_hover()), "#FFFFFF17");
  EXPECT_EQ(hex(theme.scrim()), "#00000080");
  EXPECT_EQ(notified, 1);
  theme.set_dark(true);  // no change, no notice
  EXPECT_EQ(notified, 1);
}

}  // namespace
}  // namespace orv::ui
