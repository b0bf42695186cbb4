/*
 * Copies the state of each display's active tab into the object the UI is bound to.
 * refresh_display first hands the display's row models to the tab, then brings the tab's rows in
 * line with the line length, then builds a plain DisplayRowData and writes it field by field, and
 * tells the listeners last. refresh_displays does this for all displays after matching the model's
 * count to theirs. The two call each other, and the recursion ends because the counts agree once
 * resized.
 */
#include "app/window/display_rows.h"
#include "app/base/qt_text.h"

#include <QCoreApplication>
#include <QEvent>
#include <QQuickView>
#include <algorithm>

#include "app/base/prefs.h"
#include "app/tab/format_rules.h"
#include "app/tab/location_text.h"
#include "app/tab/rows.h"
#include "app/tab/status.h"
#include "app/tab/tab_view.h"
#include "core/view.h"
#include "app/window/commands.h"
#include "app/window/wiring.h"
#include "i18n/translate.h"
#include "sys/host_names.h"
#include "ui/display_models.h"
#include "ui/objects_gen.h"

namespace orv::app {
namespace {



// The stem of a name without its extension, in bytes (folders: the whole name).
int stem_length(const std::string& name, bool is_folder) {
  // The last dot counts: "a.tar.gz" gives 5. A name with no dot, or with its last dot in front,
  // such as ".profile", has no extension and gives its whole length.
  if (is_folder) return int(name.size());
  const size_t dot = name.rfind('.');
  return dot == std::string::npos || dot == 0 ? int(name.size()) : int(dot);
}

// The display's models show the tab: its rows come in when it wasn't shown.
void show_tab(WindowState& w, size_t display, const TabRef& tab) {
  Display& disp = w.displays[display];
  ui::DisplayRow* object = w.displays_model->at(int(display));
  // The id alone isn't enough: a tab that is noted as shown but holds no rows model still has to
  // be given one.
  if (disp.shown_tab == tab->id && tab->rows_model) return;
  // The tab shown before may have moved to another display, so all displays are searched. It must
  // let go of the models, or two tabs would write their rows into the same one.
  for (size_t d = 0; d < w.displays.size(); ++d)
    for (const TabRef& t : w.displays[d].tabs)
      if (t->id == disp.shown_tab && t != tab) {
        t->rows_model = nullptr;
        t->images_model = nullptr;
      }
  disp.shown_tab = tab->id;
  tab->rows_model = object->rows_model();
  tab->images_model = object->row_count_model();
  tab->items_per_row = disp.items_per_row;
  // Its rows take the place of the other tab's, re-binding the lines the views
  // have, and its list shows from the top as when the lines were made anew.
  tab_replace_packed_rows(*tab, build_tab_rows(*tab));
  tab_update_row_count(*tab);
  // The serial ends above both the tab's own and the one the object still holds from the other
  // tab, so the UI sees a new value: with 2 in the tab and 7 in the object it becomes 8.
  tab->status.top_serial = std::max(tab->status.top_serial, object->top_serial()) + 1;
}

template <class Record>
void put_records(ui::RecordListModel<Record>* model, std::vector<Record> rows) {
  // Equal rows leave the model alone, so a refresh that changes nothing here doesn't replace what
  // the views show.
  if (model->rows() != rows) model->set_rows(std::move(rows));
}

// Takes the data by value because the crumbs, tabs and columns are moved out of it; each is
// compared with the model's rows before its move.
void write(ui::DisplayRow& o, DisplayRowData d) {
  o.set_display(d.display);
  o.set_active(d.active);
  o.set_dimmed(d.dimmed);
  o.set_can_back(d.can_back);
  o.set_can_forward(d.can_forward);
  o.set_can_up(d.can_up);
  if (o.crumbs_model()->rows() != d.crumbs) o.crumbs_model()->set_rows(std::move(d.crumbs));
  o.set_current_crumb(d.current_crumb);
  o.set_address_editing(d.address_editing);
  o.set_address_text(d.address_text);
  put_records(o.tabs_model(), std::move(d.tabs));
  o.set_active_tab(d.active_tab);
  // Columns kept in place where they stay: a column shown, hidden or moved
  // changes only its own cell in each visible row, not every cell.
  if (o.columns_model()->rows() != d.columns)
    o.columns_model()->update_rows(std::move(d.columns), [](const ui::HeaderColumn& a, const ui::HeaderColumn& b) {
      return a.order_key == b.order_key;
    });
  o.set_content_width(d.content_width);
  o.set_view_mode(d.view_mode);
  o.set_thumb_size(d.thumb_size);
  o.set_can_expand_folders(d.can_expand_folders);
  o.set_current_row(d.current_row);
  o.set_listing_state(d.listing_state);
  o.set_panel_title(d.panel_title);
  o.set_panel_hint(d.panel_hint);
  o.set_panel_action(d.panel_action);
  o.set_panel_is_failure(d.panel_is_failure);
  o.set_filter_shown(d.filter_shown);
  o.set_filter_text(d.filter_text);
  o.set_filter_error(d.filter_error);
  o.set_filter_active(d.filter_active);
  o.set_hide_folders(d.hide_folders);
  o.set_hide_files(d.hide_files);
  o.set_folders_text(d.folders_text);
  o.set_files_text(d.files_text);
  o.set_show_all(d.show_all);
  o.set_hidden_count(d.hidden_count);
  o.set_hidden_tip(d.hidden_tip);
  o.set_status_text(d.status_text);
  o.set_free_text(d.free_text);
  o.set_used_fraction(d.used_fraction);
  o.set_format_source(d.format_source);
  o.set_typed_text(d.typed_text);
  o.set_typed_action(d.typed_action);
  o.set_typed_no_match(d.typed_no_match);
  o.set_rename_row(d.rename_row);
  o.set_rename_editor(d.rename_editor);
  // The requests last, after what they refer to.
  o.set_scroll_row(d.scroll_row);
  o.set_scroll_serial(d.scroll_serial);
  o.set_top_serial(d.top_serial);
  o.set_focus_serial(d.focus_serial);
  o.set_list_label(d.list_label);
  o.set_menu_serial(d.menu_serial);
}

}  // namespace

QString hidden_tip_text(const Tab& tab) {
  QStringList lines;
  for (const std::string& name : tab.left_out) lines << q(sys::display_name(name));
  QString tip = lines.join(u'\n');
  // The test also keeps the unsigned subtraction from wrapping. With 25 hidden and 10 names listed
  // the last line reads "and 15 more".
  if (tab.hidden_count > tab.left_out.size())
    tip += QStringLiteral("\nand %1 more").arg(tab.hidden_count - tab.left_out.size());
  return tip;
}

std::string display_label(const WindowState& w, size_t display) {
  if (w.displays.size() < 2) return {};
  if (w.vertical) return std::string(display == 0 ? i18n::tr("Top display") : i18n::tr("Bottom display"));
  return std::string(display == 0 ? i18n::tr("Left display") : i18n::tr("Right display"));
}

// Needs an existing display whose active index is valid; refresh_display checks the first. It
// doesn't change the tab, so whatever alters rows or serials has to run before it.
DisplayRowData build_display_row(WindowState& w, size_t display) {
  const Display& disp = w.displays[display];
  const Tab& tab = *disp.tabs[disp.active];
  DisplayRowData d;
  d.display = int(display);
  d.active = display == w.active_display;
  d.dimmed = w.displays.size() > 1 && !d.active;
  d.can_back = !tab.history.back.empty();
  d.can_forward = !tab.history.forward.empty();
  d.can_up = parent_location(tab.location).has_value();
  const std::vector<core::Crumb> crumbs = tab.trail ? location_crumbs(*tab.trail) : location_crumbs(tab.location);
  for (const core::Crumb& c : crumbs) d.crumbs << q(c.label);
  // The trail may run past the tab's location, so the current crumb is counted from the location
  // itself: with 5 crumbs in the trail and 3 in the location it is 2, and the last two lie beyond
  // it. No crumbs give -1.
  d.current_crumb = int(location_crumbs(tab.location).size()) - 1;
  d.address_editing = tab.address_editing;
  d.address_text = q(tab.address_text);
  for (const TabRef& t : disp.tabs) d.tabs.push_back(ui::TabRow{q(path_title(t->location, w.places)), t->locked});
  d.active_tab = int(disp.active);

  const bool with_location = tab_shows_location_column(tab);
  d.columns = header_columns(tab.format, with_location);
  for (const core::ColumnSpec& c : tab.format.columns) d.content_width += double(c.width);
  // The location column isn't among the format's columns, so the sum above lacks it and its
  // default width is added here.
  if (with_location) d.content_width += core::default_column_width(core::Column::Location);
  d.view_mode = int(tab.format.view);
  d.thumb_size = double(tab.format.thumb_size);
  d.can_expand_folders = tab_allows_folder_tree(tab);
  // Focus is an index into the entries, not a row, and the two differ once headings or filters
  // come in. An entry that has no row leaves current_row at -1.
  if (tab.selection.focus)
    if (auto row = entry_row(tab, *tab.selection.focus)) d.current_row = int(*row);
  d.focus_serial = tab.status.focus_revision;
  d.scroll_serial = tab.status.scroll_revision;
  // Before the first scroll request the revision is 0 and scroll_to means nothing yet, so
  // scroll_row stays -1.
  if (auto row = entry_row(tab, tab.status.scroll_to); row && tab.status.scroll_revision > 0) d.scroll_row = int(*row);
  d.top_serial = tab.status.top_serial;
  d.menu_serial = disp.menu_serial;
  // The file list is named after its display and folder.
  const std::string title = path_title(tab.location, w.places), side = display_label(w, display);
  d.list_label = q(side.empty() ? title : side + ": " + title);

  d.listing_state = int(tab.status.listing_state);
  d.panel_title = q(tab.status.panel_title);
  d.panel_hint = q(tab.status.panel_hint);
  d.panel_action = q(tab.status.panel_action);
  d.panel_is_failure = tab.status.panel_is_failure;

  d.filter_shown = tab.quick_filter.shown;
  d.filter_text = q(tab.quick_filter.text);
  d.filter_error = q(quick_filter_error(tab.quick_filter));
  d.filter_active = quick_filter_active(tab.quick_filter);
  d.hide_folders = tab.quick_filter.hide_folders;
  d.hide_files = tab.quick_filter.hide_files;
  // The counts are worked out just for a filter bar that is showing; otherwise both texts stay
  // empty.
  if (tab.quick_filter.shown) {
    auto [folders, files] = tab_kind_counts(tab);
    d.folders_text = q(folders);
    d.files_text = q(files);
  }
  d.show_all = tab.show_all;
  // The count is 64 bits wide and the UI's field is an int, so it is capped before the cast
  // instead of wrapping to a negative number.
  d.hidden_count = int(std::min<uint64_t>(tab.hidden_count, INT32_MAX));
  d.hidden_tip = hidden_tip_text(tab);
  d.status_text = q(tab.status.status_text);
  d.free_text = q(tab.status.free_text);
  d.used_fraction = double(tab.status.used_fraction);
  d.format_source = q(format_source_words(tab.format_source, tab.format_origin, tab.format_kind, tab.format_changed));
  // One typed text serves the whole window, so it is passed on just to the display it was typed
  // in; the other gets empty fields.
  if (const TypedText* typed = w.state_slots.find<TypedText>(); typed && !typed->text.empty() && typed->display == display) {
    d.typed_text = q(typed->text);
    d.typed_action = q(i18n::translate("", typed->path_like() ? "Go" : "Find"));
    d.typed_no_match = typed->no_match;
  }

  if (tab.rename.entry) {
    // An entry being renamed that has no row now leaves rename_row at -1, and the editor keeps its
    // defaults. Otherwise the lengths are taken from the stored name: "report.txt" gives a text
    // length of 10 and a select length of 6.
    if (auto row = entry_row(tab, *tab.rename.entry)) {
      d.rename_row = int(*row);
      const ListedEntry& e = tab.entries[*tab.rename.entry];
      d.rename_editor.text = q(sys::display_name(tab.rename.name));
      d.rename_editor.error = q(tab.rename.error);
      d.rename_editor.text_length = int(tab.rename.name.size());
      d.rename_editor.serial = tab.rename.serial;
      d.rename_editor.select_mode = int(pref(kRenameSelect));
      d.rename_editor.select_length = stem_length(tab.rename.name, e.is_dir());
    }
  }
  return d;
}

void note_active_tab_mru(WindowState& w) {
  const Display& disp = w.displays[w.active_display];
  const uint64_t id = disp.tabs[disp.active]->id;
  // The tabs closed or moved to another window meanwhile go: the list holds
  // the window's tabs only, not one more for every tab it ever had.
  std::erase_if(w.recent_tab_ids, [&](uint64_t kept) {
    // The active tab's old place is dropped too, so inserting it in front makes no duplicate: 3,
    // 5, 9 with 5 active becomes 5, 3, 9.
    if (kept == id) return true;
    for (const Display& d : w.displays)
      for (const TabRef& tab : d.tabs)
        if (tab->id == kept) return false;
    return true;
  });
  w.recent_tab_ids.insert(w.recent_tab_ids.begin(), id);
}

void draw_at_once(WindowState& w) {
  // Posted, not sent, so the drawing waits until the current handler has finished its changes. Qt
  // takes ownership of the event.
  if (w.view) QCoreApplication::postEvent(w.view.get(), new QEvent(QEvent::UpdateRequest));
}

void refresh_display(WindowState& w, size_t display) {
  if (display >= w.displays.size() || !w.displays_model) return;
  // A single row can't be pushed while the model has another number of rows, as at() could then
  // miss this display. refresh_displays resizes the model and comes back here for each display.
  if (w.displays_model->count() != int(w.displays.size())) {
    refresh_displays(w);
    return;
  }
  Display& disp = w.displays[display];
  const TabRef tab = disp.tabs[disp.active];
  // This comes before build_display_row, which reads the top serial that show_tab may raise.
  show_tab(w, display, tab);
  // Group headings of icon views take whole lines: their rows follow the line length.
  const uint32_t per_row = std::max<uint32_t>(disp.items_per_row, 1);
  // 0 and 1 both mean one item per line, so a change between them rebuilds nothing. A tab just
  // brought in by show_tab already has the display's value, and its rows were built with it.
  if (std::max<uint32_t>(tab->items_per_row, 1) != per_row) {
    tab->items_per_row = disp.items_per_row;
    // The comparison relies on the order of ViewMode: SmallIcons and whatever follows it count as
    // icon views.
    if (!tab->groups.empty() && tab->format.view >= core::ViewMode::SmallIcons) tab_rebuild_rows(*tab);
  }
  if (display == w.active_display) {
    note_active_tab_mru(w);
    command_states_changed(w);
  }
  write(*w.displays_model->at(int(display)), build_display_row(w, display));
  // The listeners come last, so they find the new values already in the display's object.
  tell(w, w.listeners.display_refreshed, display);
}

void refresh_displays(WindowState& w) {
  if (!w.displays_model) return;
  note_active_tab_mru(w);
  // Resizing before the loop matters: with a count that still differs, refresh_display would call
  // back here without end.
  if (w.displays_model->count() != int(w.displays.size())) w.displays_model->resize(int(w.displays.size()));
  for (size_t d = 0; d < w.displays.size(); ++d) refresh_display(w, d);
}

std::optional<TabPlace> find_tab(const WindowState& w, uint64_t tab_id) {
  for (size_t d = 0; d < w.displays.size(); ++d)
    for (size_t i = 0; i < w.displays[d].tabs.size(); ++i)
      if (w.displays[d].tabs[i]->id == tab_id) return TabPlace{d, i};
  return std::nullopt;
}

}  // namespace orv::app
