#include "app/display/display_format.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "store/collections.h"
#include "app/base/prefs.h"
#include "app/window/display_rows.h"
#include "app/display/folder_read.h"
#include "app/tab/format_rules.h"
#include "app/display/item_pictures.h"
#include "app/display/property_values.h"
#include "app/tab/rows.h"
#include "app/tab/tab_view.h"
#include "app/window/window.h"
#include "app/window/window_notices.h"
#include "i18n/translate.h"
#include "store/formats.h"
#include "store/store.h"
#include "vfs/places.h"

namespace orv::app {
namespace {

bool is_icon_view(core::ViewMode v) { return v >= core::ViewMode::SmallIcons; }

// The grouping the tab shows under a format: by location in a flat view
// grouped by folder and in a collection that asks for it, else the format's;
// never in the List view.
std::optional<core::GroupBy> shown_grouping(const Tab& tab, const core::FolderFormat& f) {
  if (f.view == core::ViewMode::List) return std::nullopt;
  if (tab.flat_view == FlatView::GroupedByFolder) return core::GroupBy::Location;
  if (shows_grouped_collection(tab)) return core::GroupBy::Location;
  return f.group_by;
}

uint32_t size_class(uint32_t size) { return (size + 63) / 64; }

// The zoom ladder: Tiles stands below Large icons.
constexpr core::ViewMode kLadder[] = {core::ViewMode::Details,  core::ViewMode::List,
                                      core::ViewMode::SmallIcons, core::ViewMode::Tiles,
                                      core::ViewMode::LargeIcons, core::ViewMode::Thumbnails};

int ladder_level(core::ViewMode v) {
  for (int i = 0; i < 6; ++i)
    if (kLadder[i] == v) return i;
  return 0;
}

// Whether `next` shows a property column that `old` doesn't.
bool adds_property(const core::FolderFormat& old, const core::FolderFormat& next) {
  const std::vector<uint8_t> before = core::property_column_indexes(old);
  for (uint8_t n : core::property_column_indexes(next))
    if (std::find(before.begin(), before.end(), n) == before.end()) return true;
  return false;
}

}  // namespace

uint32_t whole_pixels(double value) {
  if (std::isnan(value) || value <= 0) return 0;
  const double r = std::round(value);
  if (r >= double(std::numeric_limits<uint32_t>::max())) return std::numeric_limits<uint32_t>::max();
  return uint32_t(r);
}

FormatWork apply_display_format(WindowState& w, size_t display, core::FolderFormat next, bool changed_by_user) {
  if (display >= w.displays.size()) return FormatWork::None;
  TabRef tab = display_active_tab(w, display);
  const core::FolderFormat old = tab->format;
  if (old == next) return FormatWork::None;

  const bool re_read = old.show_hidden != next.show_hidden || old.show_files != next.show_files ||
                       old.hide != next.hide ||
                       (core::has_column(next, core::Column::Created) && !core::has_column(old, core::Column::Created));
  const bool sort_changed = !(old.sort == next.sort);
  const bool size_changed = old.view != next.view || size_class(old.thumb_size) != size_class(next.thumb_size);
  const auto old_groups = shown_grouping(*tab, old), new_groups = shown_grouping(*tab, next);
  const bool order_or_sort = old.group_order != next.group_order || sort_changed;
  bool re_view;
  if (!old_groups)
    re_view = new_groups.has_value() || order_or_sort;
  else
    re_view = !new_groups || !(*old_groups == *new_groups) || order_or_sort;
  const bool re_pack = !tab->groups.empty() && is_icon_view(old.view) != is_icon_view(next.view);

  tab->format = std::move(next);
  if (changed_by_user) {
    tab->format_set_in_tab = true;
    tab->format_changed = true;
  }
  FormatWork work = FormatWork::Refresh;
  if (re_read) {
    start_folder_read(w, tab, {}, false);
    work = FormatWork::ReRead;
  } else if (re_view) {
    apply_tab_view(*tab, true);
    work = FormatWork::ReView;
  } else if (re_pack) {
    tab_rebuild_rows(*tab);
    work = FormatWork::RePack;
  } else if (size_changed) {
    tab_update_row_count(*tab);
    work = FormatWork::Recount;
  } else {
    // Widths and the like: the rows keep their texts; property columns may
    // have changed which texts a row carries.
    if (core::property_column_indexes(old) != core::property_column_indexes(tab->format)) tab_rebuild_rows(*tab);
  }
  // A property column added without a new read has its cells read now.
  if (work != FormatWork::ReRead && adds_property(old, tab->format)) start_property_values(w, *tab);
  if (old.view != tab->format.view && tab->selection.focus) {
    tab->status.scroll_to = uint32_t(*tab->selection.focus);
    ++tab->status.scroll_revision;
  }
  refresh_display(w, display);
  schedule_visible_pictures(w);
  return work;
}

void remember_display_format(WindowState& w, size_t display) {
  if (display >= w.displays.size()) return;
  bool on = false;
  if (auto stored = cached_pref_value(kFormatsRemember.key); stored && stored->is_boolean())
    on = stored->get<bool>();
  else
    on = pref(kFormatsRemember);
  if (!on) return;
  TabRef tab = display_active_tab(w, display);
  if (tab->format_source == FormatSource::OwnSaved || tab->format_source == FormatSource::Ancestor) return;
  if (!vfs::can(tab->location, vfs::Ability::Nested)) return;
  const store::Store store = store::ui_store();
  if (!remember_folder_format(store, tab->location.text(), tab->format)) return;
  tab->format_source = FormatSource::Remembered;
  tab->format_origin.clear();
  tab->format_kind.reset();
  tab->format_set_in_tab = false;
}

void change_display_format(WindowState& w, size_t display, const std::function<void(core::FolderFormat&)>& change) {
  if (display >= w.displays.size()) return;
  core::FolderFormat copy = display_active_tab(w, display)->format;
  change(copy);
  apply_display_format(w, display, core::normalize_folder_format(std::move(copy)), true);
  remember_display_format(w, display);
}

void set_display_view_mode(WindowState& w, size_t display, core::ViewMode mode) {
  change_display_format(w, display, [mode](core::FolderFormat& f) { f.view = mode; });
}

void set_all_displays_view_mode(WindowState& w, core::ViewMode mode) {
  for (size_t d = 0; d < w.displays.size(); ++d) set_display_view_mode(w, d, mode);
}

void zoom_pane_view(WindowState& w, size_t display, int steps) {
  if (display >= w.displays.size() || steps == 0) return;
  const core::FolderFormat& f = display_active_tab(w, display)->format;
  if (f.view == core::ViewMode::Thumbnails && (steps > 0 || f.thumb_size > core::kMinThumbSize)) {
    const int64_t size = std::clamp<int64_t>(int64_t(f.thumb_size) + 32 * int64_t(steps), core::kMinThumbSize,
                                             core::kMaxThumbSize);
    change_display_format(w, display, [size](core::FolderFormat& g) { g.thumb_size = uint32_t(size); });
    return;
  }
  const int level = std::clamp(ladder_level(f.view) + steps, 0, 5);
  set_display_view_mode(w, display, kLadder[level]);
}

void set_pane_thumb_size(WindowState& w, size_t display, double size) {
  const uint32_t whole = whole_pixels(size);
  change_display_format(w, display, [whole](core::FolderFormat& f) { f.thumb_size = whole; });
}

void set_display_column_width(WindowState& w, size_t display, size_t position, double width) {
  const uint32_t whole = whole_pixels(width);
  change_display_format(w, display, [=](core::FolderFormat& f) { core::set_column_width(f, position, whole); });
}

void sort_display_by_column(WindowState& w, size_t display, uint32_t column_key, bool add) {
  const core::Column column = core::column_from_order_key(column_key);
  change_display_format(w, display, [&](core::FolderFormat& f) {
    if (add)
      core::toggle_sort_key(f.sort, column);
    else
      core::sort_by_column(f.sort, column);
  });
}

void set_display_grouping(WindowState& w, size_t display, std::optional<core::GroupBy> grouping) {
  change_display_format(w, display, [grouping](core::FolderFormat& f) {
    f.group_by = grouping;
    if (grouping && f.view == core::ViewMode::List) f.view = core::ViewMode::Details;
  });
}

void set_display_group_order(WindowState& w, size_t display, core::GroupOrder order) {
  change_display_format(w, display, [order](core::FolderFormat& f) { f.group_order = order; });
}

void set_display_folder_placement(WindowState& w, size_t display, core::FolderPlacement placement) {
  change_display_format(w, display, [placement](core::FolderFormat& f) { f.sort.folders = placement; });
}

void set_flat_view(WindowState& w, size_t display, FlatView value) {
  if (display >= w.displays.size()) return;
  TabRef tab = display_active_tab(w, display);
  if (tab->flat_view == value) return;
  tab->flat_view = value;
  tab->collapsed_groups.clear();
  start_folder_read(w, tab, {}, true);
  refresh_display(w, display);
}

void save_default_format(WindowState& w, size_t display, const core::FolderFormat& format) {
  if (display >= w.displays.size()) return;
  const store::StoreStatus saved = store_folder_format(store::ui_store(), std::nullopt, false, format);
  if (!saved) {
    show_notice(w, NoticeKind::Error, std::string(i18n::tr("Couldn't save the default format")),
                saved.error().text());
    return;
  }
  TabRef tab = display_active_tab(w, display);
  if (tab->format_source == FormatSource::BuiltIn || tab->format_source == FormatSource::Default) {
    tab->format_source = FormatSource::Default;
    tab->format_origin.clear();
    tab->format_kind.reset();
    tab->format_set_in_tab = false;
  }
  refresh_display(w, display);
  show_notice(w, NoticeKind::Success, std::string(i18n::tr("Default format saved")),
              std::string(i18n::tr("Folders without a format of their own now open this way.")));
}

}  // namespace orv::app
