// The one place that names every feature of the main window. Features meet
// only through the window core: commands by id (window/commands.h), the
// window's listener lists (window/window_state.h) and helpers on lower floors.
#include "app/window_features.h"

#include "app/about/about_box.h"
#include "app/base/places.h"
#include "app/admin/admin.h"
#include "app/customize/customize.h"
#include "app/display/display_callbacks.h"
#include "app/display/display_commands.h"
#include "app/display/folder_read.h"
#include "app/display/item_pictures.h"
#include "app/display/property_values.h"
#include "app/display/quick_filter.h"
#include "app/display/selection_callbacks.h"
#include "app/display/server_sign_in.h"
#include "app/display/window_keys.h"
#include "app/drops/drops.h"
#include "app/file_dialogs/file_dialogs.h"
#include "app/favorites/favorites.h"
#include "app/file_dialogs/path_chooser.h"
#include "app/filters/filter_editor.h"
#include "app/formats/format_dialog.h"
#include "app/ftp_log/ftp_log.h"
#include "app/ftp_log_lines.h"
#include "app/formats/view_menu.h"
#include "app/items/item_clipboard.h"
#include "app/items/item_menu.h"
#include "app/items/opening.h"
#include "app/items/recycle_bin.h"
#include "app/jobs/jobs_log.h"
#include "app/jobs/jobs_window.h"
#include "app/language/language.h"
#include "app/metadata/metadata_window.h"
#include "app/naming/naming_window.h"
#include "app/navigation/navigation_wiring.h"
#include "app/navigation/tab_switcher.h"
#include "app/preferences/palette.h"
#include "app/preferences/prefs_dialog.h"
#include "app/sites/sites.h"
#include "app/start/start_page.h"
#include "app/styles/layouts.h"
#include "app/styles/window_styles.h"
#include "app/tips/tips.h"
#include "app/toolbar/menu_bar.h"
#include "app/toolbar/toolbars.h"
#include "app/tools/tools_window.h"
#include "app/tree/tree.h"
#include "app/tree/tree_keys.h"
#include "app/viewer/custom_props.h"
#include "app/viewer/quick_peek.h"
#include "app/tree/tree_menu.h"
#include "app/updates/updates.h"
#include "app/viewer/viewer.h"
#include "app/viewer/viewer_wiring.h"
#include "app/window/commands.h"
#include "app/window/window_commands.h"
#include "app/window/prompt.h"
#include "app/window/window.h"
#include "app/window/window_notices.h"
#include "app/window/wiring.h"

namespace orv::app {

// The order of these calls matters wherever features share a list: add_display_key_handler appends
// and the first handler to take a key wins, and tell runs listeners in the order they joined.
// Moving a line can change which feature gets a key.
void wire_window_features(WindowState& w) {
  // The frame and the displays.
  wire_window_frame(w);
  wire_displays(w);
  wire_property_values(w);
  wire_notices(w);
  wire_pictures(w);
  // Until the tree has put its TreeRowFolders in the window's slots, tree_row_folder answers none
  // for every row.
  wire_tree(w);
  wire_tree_keys(w);
  // Until the menu bar has put its MenuBarKeys in the slots, menu_keys_first and menu_keys_press
  // answer false and the key goes on to the other handlers.
  wire_menu_bar(w);
  // The keys of the lists: the window's first, the features', the window's last.
  wire_window_keys(w);
  wire_window_commands(w);
  wire_display_commands(w);
  wire_server_sign_in(w);
  wire_navigation(w);
  wire_selection(w);
  wire_quick_filter(w);
  wire_format_dialog(w);
  wire_view_menu(w);
  // The features.
  wire_tools(w.shared_from_this());
  wire_naming(w);
  // Asked after the key handlers added by the calls above and before those added further down.
  add_display_key_handler(w, tools_list_key);
  wire_jobs(w);
  wire_jobs_log(w);
  wire_opening(w);
  wire_item_clipboard(w);
  wire_item_menus(w);
  wire_file_dialogs(w);
  wire_recycle_bin(w);
  wire_window_prompt(w);
  wire_sites(w);
  wire_ftp_log(w);
  wire_tips(w);
  wire_admin(w);
  wire_filters(w);
  wire_quick_peek(w);
  wire_metadata(w);
  wire_custom_props(w);
  // Whatever key handler this adds comes after those added above, so a feature that must see a key
  // earlier has to be wired higher up.
  wire_late_keys(w);
  wire_toolbars(w);
  wire_customize(w);
  wire_favorites_bar(w);
  wire_tree_menu(w);
  wire_tab_switcher(w);
  wire_window_styles(w);
  wire_layouts(w);
  wire_drops(w);
  wire_preferences(w);
  wire_palette(w);
  wire_language(w);
  wire_about(w);
  wire_start_page(w);
  wire_updates(w);
  attach_viewer(w);
  // Takes no window, unlike the calls above, yet runs again for each window that is wired.
  install_window_path_chooser();
}

void install_window_features() {
  // Windows show every kind of place.
  install_places();
  // Only hands the function over; nothing is wired until it is called with a window.
  set_window_features(wire_window_features);
  // Passes the functions themselves, so no log line is read or cleared here.
  set_ftp_log_source({ftp_log, clear_ftp_log_lines});
  set_ftp_log_listener(ftp_log_line_added);
}

void exit_cleanup() {
  // Only this instance's own preview folder: another instance's copies stay.
  ViewerController::remove_previews();
  remove_open_folder();
  // The lambda is the step to run on a window as it is released; it needs the state still alive,
  // since it gets it by reference.
  release_all_windows([](WindowState& w) { stop_folder_watches(w, true); });
}

}  // namespace orv::app
