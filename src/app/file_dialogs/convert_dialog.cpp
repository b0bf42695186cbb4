/*
 * Collects the selected pictures into a pending conversion, keeps the dialog's summary in step
 * with it, and submits it as a job when confirmed. The pending record holds the pictures, the
 * format and the destination choice, while quality, size limits and rotation stay as UI state and
 * are read afresh at each check. Both menus change the pending record and then call
 * update_convert_summary, which shows the result or the problem. Confirming runs the same reading
 * of the options again, stores them for the next opening and empties the slot.
 */
#include "app/file_dialogs/convert_dialog.h"

#include <algorithm>

#include "app/base/command_ids.h"
#include "app/file_dialogs/convert_checks.h"
#include "app/base/qt_text.h"
#include "app/file_dialogs/dialogs_state.h"
#include "app/tab/location_text.h"
#include "app/tab/rows.h"
#include "app/tab/selection_lists.h"
#include "app/tab/status.h"
#include "app/window/commands.h"
#include "app/window/display_rows.h"
#include "app/window/popup_menu.h"
#include "app/window/snapshot.h"
#include "app/window/window.h"
#include "app/window/window_jobs.h"
#include "app/window/window_notices.h"
#include "app/window/wiring.h"
#include "core/path.h"
#include "i18n/translate.h"
#include "jobs/spec.h"
#include "store/settings.h"
#include "store/store.h"
#include "ui/shared_globals.h"
#include "vfs/places.h"

namespace orv::app {
namespace {

using i18n::fill_placeholders;
using i18n::translate;
using records::PictureFormat;

constexpr std::string_view kConvertOptionsKey = "convert.options";

ui::ConvertState* convert_ui(WindowState& w) { return w.globals->convert_state(); }

bool convert_local_folder(const core::Location& folder) {
  // Empty text is ruled out first, so a tab without a location never counts as a folder to write
  // into.
  return !folder.text().empty() && vfs::can(folder, vfs::Ability::SystemFiles);
}

const core::Location& conversion_destination(const PendingConversion& p) {
  // The other folder is used only when it is both chosen and present. The result refers into p, so
  // p has to outlive it.
  return p.use_other && p.other_folder ? *p.other_folder : p.folder;
}

sys::Expected<records::ConvertOptions, std::string> typed_convert_options(WindowState& w) {
  const auto& pending = file_dialogs_of(w).conversion;
  ui::ConvertState* s = convert_ui(w);
  // These strings need names: ConvertTexts holds only views, which must stay valid until
  // read_convert_options returns. The options that come back are plain values and keep no view.
  const std::string quality = s->quality_text().toStdString();
  const std::string width = s->max_width_text().toStdString();
  const std::string height = s->max_height_text().toStdString();
  // Without a pending conversion the check runs as for JPEG, the one format that insists on a
  // usable quality.
  return read_convert_options(pending ? pending->format : PictureFormat::Jpeg,
                              ConvertTexts{quality, width, height, s->rotate()});
}

void show_convert_format_menu(WindowState& w, double x, double y) {
  const auto& pending = file_dialogs_of(w).conversion;
  if (!pending) return;
  std::vector<ui::MenuRow> rows;
  std::vector<MenuAction> actions;
  for (PictureFormat f : {PictureFormat::Jpeg, PictureFormat::Png, PictureFormat::Bmp, PictureFormat::Tiff}) {
    ui::MenuRow row;
    row.label = q(picture_format_label(f));
    row.checked = f == pending->format;
    rows.push_back(row);
    // The action looks the pending conversion up again when it runs, because the dialog may have
    // been closed since the menu was built; it captures just the format.
    actions.push_back([f](WindowState& window) {
      if (auto& p = file_dialogs_of(window).conversion) p->format = f;
      update_convert_summary(window);
    });
  }
  show_popup_menu(w, MenuKind::Actions, w.active_display, std::move(rows), std::move(actions), x, y, true, -1);
}

void show_convert_folder_menu(WindowState& w, double x, double y) {
  const auto& pending = file_dialogs_of(w).conversion;
  if (!pending) return;
  std::vector<ui::MenuRow> rows;
  std::vector<MenuAction> actions;
  // Captures by reference are fine for add itself, which runs only within this function. The
  // action it stores outlives the call and so takes a copy of other alone.
  auto add = [&](std::string label, bool other) {
    ui::MenuRow row;
    row.label = q(label);
    row.checked = pending->use_other == other;
    rows.push_back(row);
    actions.push_back([other](WindowState& window) {
      // Choosing the other folder holds only if one is still recorded at the time of the click;
      // otherwise the choice falls back to this folder.
      if (auto& p = file_dialogs_of(window).conversion) p->use_other = other && p->other_folder.has_value();
      update_convert_summary(window);
    });
  };
  add(translate("", "This folder"), false);
  // The second row is offered only when opening found a usable folder in the other display.
  if (pending->other_folder) add(translate("", "The other display's folder"), true);
  show_popup_menu(w, MenuKind::Actions, w.active_display, std::move(rows), std::move(actions), x, y, true, -1);
}

}  // namespace

void open_convert_dialog(WindowState& w, size_t display) {
  if (w.displays.empty()) return;
  display = std::min(display, w.displays.size() - 1);
  const TabRef tab = display_active_tab(w, display);
  std::vector<core::Location> pictures;
  bool elsewhere = false;
  // Items that aren't pictures are passed over silently. Pictures elsewhere are left out too, and
  // are mentioned only when nothing is left: two local pictures and one on a server open the
  // dialog for two.
  for (core::Location& p : tab_selected_items(*tab)) {
    if (!is_picture_file(p.text())) continue;
    // The job reads and writes on this computer only.
    if (!vfs::place_at(p.text()).can(vfs::Ability::SystemFiles)) elsewhere = true;
    else pictures.push_back(std::move(p));
  }
  if (pictures.empty()) {
    show_notice(w, NoticeKind::Info, translate("", "Select pictures to convert"),
                !elsewhere ? translate("", "JPEG, PNG, GIF, BMP, TIFF, HEIC and WebP pictures can be converted.")
                           : translate("", "Copy them to a folder on this computer first."));
    return;
  }
  PendingConversion pending;
  // A tab that shows no local folder can still list local pictures; then the folder of the first
  // picture becomes the destination.
  pending.folder = convert_local_folder(tab->location)
                       ? tab->location
                       : core::Location::parse(core::parent_path(pictures.front().text()).value_or(std::string()));
  // The test display <= 1 keeps 1 - display from wrapping around, as the index is unsigned.
  // Displays 0 and 1 are each other's counterpart; a later one gets no other folder.
  if (w.displays.size() > 1 && display <= 1) {
    const core::Location& other = display_active_tab(w, 1 - display)->location;
    if (convert_local_folder(other)) pending.other_folder = other;
  }
  records::ConvertOptions options;
  // Two tests are needed: the outer one for a failed read, the inner one for a setting that isn't
  // there. Either way the default options stay.
  if (auto stored = store::store_get_setting_convert_options(store::ui_store(), kConvertOptionsKey); stored && *stored)
    options = **stored;
  pending.format = options.format;
  // Has to be built before the pictures are moved into the pending record, since it reads their
  // count and first name.
  const std::string what =
      pictures.size() == 1
          ? i18n::quoted(core::path_leaf_name(pictures.front().text()))
          : fill_placeholders(translate("", "{0} pictures"), {std::to_string(pictures.size())});
  pending.pictures = std::move(pictures);
  ui::ConvertState* s = convert_ui(w);
  s->set_title(q(fill_placeholders(translate("", "Convert {0}"), {what})));
  s->set_quality_text(QString::number(options.quality));
  // A limit of 0 is shown as an empty box, the reverse of how the typed text is read.
  s->set_max_width_text(options.max_width ? QString::number(options.max_width) : QString());
  s->set_max_height_text(options.max_height ? QString::number(options.max_height) : QString());
  // Rotation starts at 0 each time, whatever the stored options say, so a turn made for one set of
  // pictures doesn't carry over to the next.
  s->set_rotate(0);
  s->set_summary({});
  s->set_message({});
  // Stored before the summary is updated, because update_convert_summary returns at once without a
  // pending conversion and takes format and destination from it.
  file_dialogs_of(w).conversion = std::move(pending);
  update_convert_summary(w);
  s->set_open(true);
}

void update_convert_summary(WindowState& w) {
  const auto& pending = file_dialogs_of(w).conversion;
  if (!pending) return;
  ui::ConvertState* s = convert_ui(w);
  const std::string& destination = conversion_destination(*pending).text();
  // Format and folder are set before the typed options are read, so a menu choice shows even while
  // a number is wrong.
  s->set_format_label(q(picture_format_label(pending->format)));
  s->set_quality_applies(pending->format == PictureFormat::Jpeg);
  const std::string title = path_title(destination, w.places);
  s->set_folder_title(q(title));
  auto options = typed_convert_options(w);
  // The quality test depends on the format, so switching from JPEG to PNG alone can make this
  // problem go away.
  if (!options) {
    s->set_message(q(options.error()));
    return;
  }
  s->set_message({});
  const std::string lead = pending->pictures.size() == 1 ? translate("", "A new picture goes")
                                                         : translate("", "The new pictures go");
  s->set_summary(q(fill_placeholders(
      translate("", "{0} in {1}; the originals stay. A name that's taken gets \u201C(2)\u201D."), {lead, title})));
}

void run_picture_conversion(WindowState& w, bool confirmed) {
  ui::ConvertState* s = convert_ui(w);
  auto& slot = file_dialogs_of(w).conversion;
  if (confirmed) {
    // Read while the slot is still filled, since the format comes from it. A problem returns here
    // with the conversion still pending, so the user can correct the text and try again.
    auto options = typed_convert_options(w);
    if (!options) {
      s->set_message(q(options.error()));
      return;
    }
    if (!slot) return;
    // Moved out of the slot before the job is submitted, so a repeated accept can't start the same
    // conversion twice.
    const PendingConversion pending = *std::exchange(slot, std::nullopt);
    (void)store::store_set_setting_convert_options(store::ui_store(), kConvertOptionsKey, *options);
    (void)submit_window_job(w, jobs::spec::ConvertPictures{pending.pictures,
                                                           conversion_destination(pending), *options});
  } else {
    slot.reset();
  }
  s->set_open(false);
  ui::request_list_focus(w.face);
  if (!w.displays.empty()) refresh_display(w, w.active_display);
}

void wire_convert_dialog(WindowState& w) {
  ui::ConvertState* s = convert_ui(w);
  on(w, s, &ui::ConvertState::accept, [](WindowState& window, bool ok) { run_picture_conversion(window, ok); });
  on(w, s, &ui::ConvertState::changed, [](WindowState& window) { update_convert_summary(window); });
  on(w, s, &ui::ConvertState::format_menu, show_convert_format_menu);
  on(w, s, &ui::ConvertState::folder_menu, show_convert_folder_menu);
  add_command(w, cmd::kConvert, [](WindowState& window, const CommandCall& c) { open_convert_dialog(window, c.display); },
              [](WindowState& window, CommandState& st) {
                const TabRef tab = display_active_tab(window, window.active_display);
                // Any selected item enables the command; whether it is a picture on this computer
                // is left to open_convert_dialog, which explains a refusal in a notice.
                st.enabled = st.enabled && std::find(tab->selection.selected.begin(), tab->selection.selected.end(),
                                                     true) != tab->selection.selected.end();
              });
  // One demo scene serves the whole process, while the connections above are made for each window.
  static bool scene_added = false;
  if (!scene_added) {
    scene_added = true;
    // --demo convert: the dialog on the folder's pictures.
    add_demo_scene("convert", [](WindowState& window) {
      TabRef tab = display_active_tab(window, window.active_display);
      tab->selection.selected.assign(tab->entries.size(), false);
      for (size_t i = 0; i < tab->entries.size(); ++i)
        if (is_picture_file(tab->entries[i].location.text())) {
          tab->selection.selected[i] = true;
          tab->selection.focus = i;
        }
      // The selection is written straight into the tab, then passed on and redrawn before the
      // dialog reads it.
      tab_put_selection(*tab);
      refresh_display(window, window.active_display);
      open_convert_dialog(window, window.active_display);
    });
  }
}

}  // namespace orv::app
