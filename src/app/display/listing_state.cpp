#include "app/display/listing_state.h"

#include "app/base/remote_sign_in.h"
#include "app/tab/location_text.h"
#include "app/tab/status.h"
#include "app/tab/tab_view.h"
#include "core/path.h"
#include "core/format.h"
#include "i18n/translate.h"
#include "remote/error.h"
#include "remote/server_place.h"
#include "vfs/archive_kind.h"
#include "vfs/places.h"

namespace orv::app {
namespace {

std::string tr(std::string_view text) { return std::string(i18n::tr(text)); }

void panel(Tab& tab, ListingState state, std::string title, std::string hint, PanelAction action,
           std::string action_text) {
  tab.status.listing_state = state;
  tab.status.panel_title = std::move(title);
  tab.status.panel_hint = std::move(hint);
  tab.status.panel_action = std::move(action_text);
  tab.status.panel_action_code = action;
  tab.status.panel_is_failure = state == ListingState::Failed;
}

void no_match_panel(Tab& tab, size_t listed, size_t hidden_by_filter) {
  (void)hidden_by_filter;
  const auto n = int64_t(listed);
  panel(tab, ListingState::Empty, tr("No items match the filter"),
        core::count_text(
            i18n::translate_plural("", "{n} item is in this folder.", "{n} items are in this folder.", n), listed),
        PanelAction::ClearFilter, tr("Clear filter"));
}

}  // namespace

void set_listed_state(Tab& tab, size_t listed, size_t shown) {
  if (listed > 0 && shown > 0) {
    tab.status.listing_state = ListingState::Shown;
    return;
  }
  if (listed > 0) {
    no_match_panel(tab, listed, listed);
    return;
  }
  if (tab.hidden_count > 0) {
    const auto h = int64_t(tab.hidden_count);
    panel(tab, ListingState::Empty, tr("Nothing to show here"),
          core::count_text(
              i18n::translate_plural("", "{n} hidden item isn't shown.", "{n} hidden items aren't shown.", h),
              tab.hidden_count),
          PanelAction::None, {});
    return;
  }
  const vfs::Panel p = vfs::place_of(tab.location).empty_panel(tab.location);
  panel(tab, ListingState::Empty, p.title, p.hint, p.action, p.action_text);
}

void set_failed_state(Tab& tab, const vfs::ListError& error) {
  const vfs::Panel p = vfs::place_of(tab.location).failed_panel(tab.location, error);
  panel(tab, ListingState::Failed, p.title, p.hint, p.action, p.action_text);
}

void update_filter_state(Tab& tab) {
  const ListingState state = tab.status.listing_state;
  if (state != ListingState::Shown && state != ListingState::Empty) return;
  if (!tab.entries.empty()) {
    tab.status.listing_state = ListingState::Shown;
  } else if (!tab.filtered_out.empty()) {
    no_match_panel(tab, tab.entries.size() + tab.filtered_out.size() + tab.collapsed_entries.size(),
                   tab.filtered_out.size());
  }
}

}  // namespace orv::app
