/*
 * Opens and closes the quick peek and handles its keys. The command, the toggle signal and Escape
 * lead to the same toggle, which measures the window for the picture's decode size and hands over
 * to the viewer controller. Whether the peek shows, its zoom and its panning are kept in the
 * window's PreviewState, which the key handler reads to decide what to take and what to leave to
 * others.
 */
#include "app/viewer/quick_peek.h"

#include <QQuickView>
#include <algorithm>
#include <cmath>

#include "app/base/command_ids.h"
#include "app/display/window_keys.h"
#include "app/tab/rows.h"
#include "app/viewer/viewer.h"
#include "app/viewer/viewer_content.h"
#include "app/tab/selection_lists.h"
#include "app/window/commands.h"
#include "app/window/display_rows.h"
#include "app/window/snapshot.h"
#include "app/window/wiring.h"
#include "ui/shared_globals.h"
#include "ui/surfaces_gen.h"

namespace orv::app {
namespace {

QString key_char(char16_t c) { return QString(QChar(c)); }
const QString kUp = key_char(0xF700), kDown = key_char(0xF701), kLeft = key_char(0xF702), kRight = key_char(0xF703);
const QString kPageUp = key_char(0xF72C), kPageDown = key_char(0xF72D), kEscape = key_char(0x1B);

// The card's longest side in device pixels.
uint32_t card_side(WindowState& w) {
  if (!w.view) return kPanePictureSide;
  const double ratio = w.view->devicePixelRatio();
  // The longer of 84% of the width and 88% of the height: a 1400 × 900 view at ratio 1.5 gives
  // 1176 × 1.5 = 1764.
  const double side = std::max(w.view->width() * 0.84, w.view->height() * 0.88) * ratio;
  return uint32_t(std::clamp(std::ceil(side), 1.0, double(kPeekPictureLimit)));
}

void toggle(WindowState& w) {
  if (!w.viewer) return;
  // Measured at each toggle, as the window may have changed size, and set first because opening
  // starts a preview that uses it.
  w.viewer->set_peek_side(card_side(w));
  w.viewer->toggle_quick_peek();
  if (!w.displays.empty()) refresh_display(w, w.active_display);
}

void pan(ui::PreviewState* s, int dx, int dy) {
  s->set_pan_x(dx);
  s->set_pan_y(dy);
  // The counter goes up last, when the direction is in place. It changes with each press, so the
  // same arrow pressed twice still counts as two requests.
  s->set_pan_request(s->pan_request() + 1);
}

// The demonstration: the peek on the tab's first picture, else its first file.
void peek_on_first_picture(WindowState& w) {
  TabRef tab = display_active_tab(w, w.active_display);
  if (!tab || !w.viewer) return;
  const std::optional<size_t> pick = first_picture_else_file(*tab);
  if (pick) move_cursor(w, w.active_display, *pick, false, false);
  // Tested first, since toggle would close a peek that is already open.
  if (!w.globals->preview_state()->peek_shown()) toggle(w);
}

}  // namespace

double peek_zoom_step(double zoom, bool in) {
  const double next = in ? zoom * kPeekZoomStep : zoom / kPeekZoomStep;
  // The snap takes up the rounding errors of repeated steps, so a picture zoomed in and back out
  // lands on exactly 1. At 1 a "-" gives 0.8, which is held to 1.
  if (std::abs(next - 1.0) <= 0.01) return 1.0;
  return std::clamp(next, 1.0, kPeekZoomMax);
}

std::optional<size_t> next_file_index(const std::vector<bool>& folders, std::optional<size_t> focus, bool forward) {
  const size_t n = folders.size();
  if (n == 0) return std::nullopt;
  const bool any_file = std::find(folders.begin(), folders.end(), false) != folders.end();
  if (focus && *focus >= n) focus.reset();
  // With folders at rows 0 and 2 of four, forward from 3 skips 0 and gives 1, and back from 1
  // skips 0 and gives 3. The last step lands on the focus itself, so a sole file answers with its
  // own row.
  for (size_t step = 1; step <= n; ++step) {
    size_t i;
    if (focus)
      i = forward ? (*focus + step) % n : (*focus + n - step % n) % n;
    else
      i = forward ? step - 1 : n - step;
    if (!any_file || !folders[i]) return i;
  }
  return std::nullopt;
}

void quick_peek(WindowState& w) {
  // This system has no outside previewer to hand the items to: the own peek opens.
  toggle(w);
}

bool quick_peek_key(WindowState& w, int display, const QString& key, bool ctrl, bool /*shift*/, bool alt) {
  ui::PreviewState* s = w.globals->preview_state();
  if (!s->peek_shown() || ctrl || alt || display < 0 || size_t(display) >= w.displays.size()) return false;
  if (key == kEscape) {
    toggle(w);
    return true;
  }
  if (key == kPageDown || key == kPageUp) {
    TabRef tab = display_active_tab(w, size_t(display));
    std::vector<bool> folders;
    folders.reserve(tab->entries.size());
    for (const ListedEntry& e : tab->entries) folders.push_back(e.is_dir());
    const std::optional<size_t> target = next_file_index(folders, tab->selection.focus, key == kPageDown);
    // Taken even with nowhere to go, so the key isn't passed on while the peek is open.
    if (!target) return true;
    s->set_zoom(1.0);
    move_cursor(w, size_t(display), *target, false, false);
    return true;
  }
  const int kind = s->content_kind();
  // For other kinds of content the arrows aren't taken and go on to the caller.
  if (kind == kPreviewPicture || kind == kPreviewText) {
    const int dx = key == kLeft ? -1 : key == kRight ? 1 : 0;
    const int dy = key == kUp ? -1 : key == kDown ? 1 : 0;
    if (dx || dy) {
      pan(s, dx, dy);
      return true;
    }
  }
  // The zoom keys belong to the peek while it shows, a text's too (where
  // they change nothing): they never start a typed text in the list below.
  if (key == QStringLiteral("+") || key == QStringLiteral("=")) {
    if (kind == kPreviewPicture) s->set_zoom(peek_zoom_step(s->zoom(), true));
    return true;
  }
  if (key == QStringLiteral("-") || key == QStringLiteral("_")) {
    if (kind == kPreviewPicture) s->set_zoom(peek_zoom_step(s->zoom(), false));
    return true;
  }
  return false;
}

void wire_quick_peek(WindowState& w) {
  // The scene is registered once for the program, while the rest is wired for each window.
  static bool scenes = false;
  if (!scenes) {
    scenes = true;
    add_demo_scene("peek", peek_on_first_picture);
  }
  // A weak reference, so the connection doesn't keep a closed window alive.
  const WindowWeak weak = w.weak_from_this();
  ui::PreviewState* s = w.globals->preview_state();
  QObject::connect(s, &ui::PreviewState::toggle_peek, s, [weak] {
    if (WindowRef window = open_window_of(weak)) toggle(*window);
  });
  add_command(
      w, cmd::kPeek, [](WindowState& window, const CommandCall&) { quick_peek(window); },
      [](WindowState& window, CommandState& state) {
        state.checkable = true;
        state.checked = window.globals->preview_state()->peek_shown();
      });
  add_display_key_handler(w, quick_peek_key);
}

}  // namespace orv::app
