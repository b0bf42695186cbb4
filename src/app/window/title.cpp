/*
 * Builds a window's title from its active tab's folder and hands it, like the light or dark look,
 * to the native window and the drawn face, skipping whichever doesn't exist.
 */
#include "app/window/title.h"

#include "app/tab/location_text.h"
#include "i18n/translate.h"
#include "shell/places.h"
#include "sys/environment.h"
#include "ui/surfaces_gen.h"

namespace orv::app {

std::string window_title(WindowState& w) {
  const std::string folder = path_title(display_active_tab(w, w.active_display)->location, w.places);
  // Elevated starts come with the administrator mode; until then {1} is empty.
  return i18n::fill_placeholders(i18n::tr("{0} – Orvanel{1}"), {folder, std::string()});
}

void update_title(WindowState& w) {
  const QString title = QString::fromStdString(window_title(w));
  if (w.face) w.face->set_title(title);
  if (w.view) w.view->setTitle(title);
}

void apply_backdrop(WindowState& w, bool dark, bool at_attach) {
  // open_window sets native_window just before its own call here, so a call before that does
  // nothing.
  if (!w.native_window) return;
  const auto mica = sys::env_value("ORVANEL_MICA");
  (void)shell::apply_window_backdrop(w.native_window, dark, mica && *mica != "probe");
  if (at_attach && w.face) w.face->set_mica(mica.has_value());
}

}  // namespace orv::app
