/*
 * Fills and shows the About box through the window's shared AboutState. Opening writes every text
 * before raising the open flag; closing lowers it and hands the keyboard to whatever lies beneath.
 * wire_about ties the command, the box's signals and a demo scene to these functions.
 */
#include "app/about/about_box.h"

#include <QDate>
#include <QtGlobal>

#include "app/base/command_ids.h"
#include "app/base/qt_text.h"
#include "app/base/version.h"
#include "app/window/commands.h"
#include "app/window/display_rows.h"
#include "app/window/snapshot.h"
#include "app/window/wiring.h"
#include "core/unicode.h"
#include "i18n/translate.h"
#include "shell/shell_items.h"
#include "store/store.h"
#include "sys/host_names.h"
#include "ui/shared_globals.h"
#include "ui/surfaces_gen.h"

namespace orv::app {

std::string about_version_text() {
  return i18n::fill_placeholders(i18n::tr("Version {0} (build {1})"),
                                 {std::string(program_version()), std::string(build_id())});
}

std::string settings_location_text() {
  if (auto path = store::db_path(store::ui_store())) return sys::display_name(*path);
  return std::string(i18n::tr("memory, for this run only"));
}

// The texts are built anew at each opening, so a changed year or settings location shows.
void open_about_box(WindowState& w) {
  ui::AboutState* a = w.globals->about_state();
  a->set_version_text(q(about_version_text()));
  a->set_year_text(QString::number(QDate::currentDate().year()));
  a->set_settings_location(q(settings_location_text()));
  // qVersion() names the Qt library loaded at run time, which can differ from the one compiled
  // against.
  a->set_toolkit_version(QString::fromLatin1(qVersion()));
  a->set_open(true);
}

void close_about_box(WindowState& w) {
  ui::AboutState* a = w.globals->about_state();
  // Closing a box that is already shut must not move the keyboard focus.
  if (!a->open()) return;
  a->set_open(false);
  // The start page beneath takes the keyboard back.
  if (w.globals->start_state()->open()) {
    ui::UiRevision* r = w.globals->ui_revision();
    r->set_revision(r->revision() + 1);
    return;
  }
  // Raised before the refresh, so that the refresh already finds the new value.
  ++display_active_tab(w, w.active_display)->status.focus_revision;
  refresh_display(w, w.active_display);
}

void about_link_clicked(WindowState&, const std::string& address) {
  if (core::starts_with_ignore_ascii_case(address, "https://") ||
      core::starts_with_ignore_ascii_case(address, "http://"))
    shell::shell_open(address);
}

void wire_about(WindowState& w) {
  add_command(w, cmd::kAbout, [](WindowState& win, const CommandCall&) { open_about_box(win); });
  ui::AboutState* a = w.globals->about_state();
  on(w, a, &ui::AboutState::close, [](WindowState& win) { close_about_box(win); });
  on(w, a, &ui::AboutState::open_link,
     [](WindowState& win, const QString& address) { about_link_clicked(win, address.toStdString()); });
  add_demo_scene("about", open_about_box);
}

}  // namespace orv::app
