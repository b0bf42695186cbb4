/*
 * Builds a draft from a display's selection, lets the dialog edit it, and turns it into one
 * attribute job. Opening stores the items with two copies of the row states, as found and as now;
 * row edits touch only the second copy, and applying compares the two to get the bits to set and
 * to clear. Typed dates stay in the UI state and are read from there on Apply. Row edits do
 * nothing without a draft, and closing the dialog takes the draft out of its slot.
 */
#include "app/file_dialogs/attributes_dialog.h"

#include <algorithm>

#include "app/base/command_ids.h"
#include "app/base/qt_text.h"
#include "app/file_dialogs/dialogs_state.h"
#include "app/tab/location_kinds.h"
#include "app/tab/rows.h"
#include "app/tab/selection_lists.h"
#include "app/tab/status.h"
#include "app/window/commands.h"
#include "app/window/display_rows.h"
#include "app/window/snapshot.h"
#include "app/window/window.h"
#include "app/window/window_jobs.h"
#include "app/window/window_notices.h"
#include "app/window/wiring.h"
#include "core/path.h"
#include "i18n/translate.h"
#include "jobs/spec.h"
#include "sys/files.h"
#include "ui/record_model.h"
#include "ui/shared_globals.h"
#include "vfs/places.h"

namespace orv::app {
namespace {

using i18n::fill_placeholders;
using i18n::translate;

ui::AttributesState* attributes_ui(WindowState& w) { return w.globals->attributes_state(); }

// Puts a new model of the seven rows and the compressed-and-encrypted error.
void show_attribute_rows(WindowState& w) {
  auto& draft = file_dialogs_of(w).attributes;
  // Without a draft there are no states to show, so the model already on display stays.
  if (!draft) return;
  ui::AttributesState* s = attributes_ui(w);
  std::vector<ui::AttributeItem> rows;
  const auto& defs = attribute_rows();
  for (size_t r = 0; r < defs.size(); ++r) {
    ui::AttributeItem item;
    item.label = q(translate("", defs[r].label));
    item.letter = q(defs[r].letter);
    item.state = draft->now[r];
    rows.push_back(item);
  }
  // The whole model is replaced on every change, so each row's state comes from the draft and not
  // from what the box last showed.
  auto* model = new ui::RecordListModel<ui::AttributeItem>(s);
  model->set_rows(std::move(rows));
  // The old model goes only after the new one is in place. Its deletion waits for the event loop,
  // because a row edit can reach this code from a signal sent while that model is still in use.
  QAbstractItemModel* old = s->attributes();
  s->set_attributes(model);
  if (old) old->deleteLater();
  // Set on every rebuild, so the message disappears as soon as one of the two rows is changed
  // back; Apply refuses while this text isn't empty.
  s->set_error(q(compress_encrypt_error(draft->now)));
}

bool attributes_selection_shown(WindowState& w) {
  // Tested first because the lookup below needs an active display.
  if (w.displays.empty()) return false;
  const TabRef tab = display_active_tab(w, w.active_display);
  return vfs::can(tab->location, vfs::Ability::SystemFiles) &&
         std::find(tab->selection.selected.begin(), tab->selection.selected.end(), true) != tab->selection.selected.end();
}

}  // namespace

void open_attributes_dialog(WindowState& w, size_t display) {
  if (w.displays.empty()) return;
  // An index past the end falls back to the last display: 3 with two displays becomes 1.
  display = std::min(display, w.displays.size() - 1);
  const TabRef tab = display_active_tab(w, display);
  if (!vfs::can(tab->location, vfs::Ability::SystemFiles)) return;
  std::vector<core::Location> chosen = tab_selected_items(*tab);
  const std::vector<std::string> paths = jobs::texts_of(chosen);
  const ItemsAttributes items = read_items_attributes(paths);
  const std::vector<uint32_t>& bits = items.bits;
  // An empty selection and a selection in which nothing could be read both end here, before any
  // dialog state is touched.
  if (bits.empty()) {
    show_notice(w, NoticeKind::Info, translate("", "Select what to change first"), {});
    return;
  }
  ui::AttributesState* s = attributes_ui(w);
  // The count is of the chosen paths, including those that couldn't be read: 5 chosen with 4
  // readable still gives "Attributes of 5 items".
  s->set_title(q(paths.size() == 1
                      ? fill_placeholders(translate("", "Attributes of {0}"), {core::path_leaf_name(paths.front())})
                      : fill_placeholders(translate("", "Attributes of {0} items"), {std::to_string(paths.size())})));
  s->set_created_current(q(common_minute_text(items.created)));
  s->set_modified_current(q(common_minute_text(items.modified)));
  // The date boxes open empty, which means "keep the date"; the current values are shown in
  // separate fields and never count as typed.
  s->set_created_text({});
  s->set_modified_text({});
  s->set_created_hint({});
  s->set_modified_hint({});
  s->set_error({});
  s->set_has_folders(items.has_folders);
  s->set_recursive(false);
  const AttributeChoices found = opening_choices(bits);
  // Both copies start equal, so an Apply without edits asks for no bit change. The draft must be
  // stored before the rows are shown, since they are built from it.
  file_dialogs_of(w).attributes = AttributesDraft{std::move(chosen), found, found};
  show_attribute_rows(w);
  s->set_open(true);
}

void set_attribute_row(WindowState& w, int index, int state) {
  auto& draft = file_dialogs_of(w).attributes;
  if (!draft || index < 0 || size_t(index) >= draft->now.size()) return;
  // States outside 0 to 2 are pulled to the nearest end, so 5 becomes 2, a dash.
  draft->now[size_t(index)] = std::clamp(state, 0, 2);
  show_attribute_rows(w);
}

void check_attribute_dates(WindowState& w) {
  ui::AttributesState* s = attributes_ui(w);
  s->set_created_hint(q(date_hint(s->created_text().toStdString())));
  s->set_modified_hint(q(date_hint(s->modified_text().toStdString())));
}

void set_attribute_date_now(WindowState& w, int which) {
  ui::AttributesState* s = attributes_ui(w);
  // Goes through the same text box as typing, so the hints have to be worked out again afterwards.
  const QString now = q(now_minute_text());
  if (which == 1) s->set_modified_text(now);
  else s->set_created_text(now);
  check_attribute_dates(w);
}

void apply_attributes_dialog(WindowState& w, bool apply) {
  ui::AttributesState* s = attributes_ui(w);
  if (apply) {
    // The hints are renewed first so that the test below judges the texts as they are now. A
    // refusal returns before the draft is taken, which leaves the dialog open with its edits
    // intact.
    check_attribute_dates(w);
    if (!s->error().isEmpty() || !s->created_hint().isEmpty() || !s->modified_hint().isEmpty()) return;
  }
  auto& slot = file_dialogs_of(w).attributes;
  if (!slot) {
    s->set_open(false);
    return;
  }
  // Taking the draft out empties the slot, so a second accept finds nothing, only closes the
  // dialog and submits no second job.
  const AttributesDraft draft = *std::exchange(slot, std::nullopt);
  s->set_open(false);
  if (apply) {
    // A row found as a dash (2) and now filled (1) puts its bit into set; one found filled and now
    // empty puts it into clear; equal states add nothing.
    const AttributeMasks masks = attribute_change_of(draft.found, draft.now);
    jobs::AttrChange change;
    change.set = masks.set;
    change.clear = masks.clear;
    change.recursive = s->recursive();
    const TypedTime created = parse_typed_time(s->created_text().toStdString());
    const TypedTime modified = parse_typed_time(s->modified_text().toStdString());
    // Only a parsed time fills the field. An empty text gives KeepDate, which leaves it unset and
    // so keeps the items' own dates.
    if (const auto* ms = std::get_if<int64_t>(&created)) change.created = *ms;
    if (const auto* ms = std::get_if<int64_t>(&modified)) change.modified = *ms;
    // With no bit and no date to change, no job is started, even if recursive is ticked; the
    // dialog still closes.
    if (change.set || change.clear || change.created || change.modified)
      (void)submit_window_job(w, jobs::spec::Attributes{change, draft.items});
  }
  ui::request_list_focus(w.face);
  if (!w.displays.empty()) refresh_display(w, w.active_display);
}

void wire_attributes_dialog(WindowState& w) {
  ui::AttributesState* s = attributes_ui(w);
  on(w, s, &ui::AttributesState::accept, [](WindowState& window, bool ok) { apply_attributes_dialog(window, ok); });
  on(w, s, &ui::AttributesState::dates_changed, [](WindowState& window) { check_attribute_dates(window); });
  on(w, s, &ui::AttributesState::date_now, [](WindowState& window, int which) { set_attribute_date_now(window, which); });
  on(w, w.face, &ui::MainWindow::open_attributes_dialog,
     [](WindowState& window) { open_attributes_dialog(window, window.active_display); });
  on(w, s, &ui::AttributesState::attributes_changed,
     [](WindowState& window, int index, int state) { set_attribute_row(window, index, state); });
  add_command(
      w, cmd::kAttributes, [](WindowState& window, const CommandCall& c) { open_attributes_dialog(window, c.display); },
      [](WindowState& window, CommandState& st) { st.enabled = st.enabled && attributes_selection_shown(window); });
  // Handlers and the command are added on every call, but the demo scene is added once for the
  // whole process. The scene receives its window as an argument, so it isn't tied to the one wired
  // first.
  static bool scene_added = false;
  if (!scene_added) {
    scene_added = true;
    // --demo attributes: the dialog on the first three items of the folder.
    add_demo_scene("attributes", [](WindowState& window) {
      TabRef tab = display_active_tab(window, window.active_display);
      tab->selection.selected.assign(tab->entries.size(), false);
      for (size_t i = 0; i < tab->entries.size() && i < 3; ++i) {
        tab->selection.selected[i] = true;
        // The focus ends on the last item picked: index 2 in a folder of five, 0 in a folder of
        // one.
        tab->selection.focus = i;
      }
      tab_put_selection(*tab);
      refresh_display(window, window.active_display);
      open_attributes_dialog(window, window.active_display);
    });
  }
}

}  // namespace orv::app
