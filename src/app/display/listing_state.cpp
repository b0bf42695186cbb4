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

// A server folder that wants a sign-in or a host-key decision asks for it;
// one that couldn't be reached says why.
void server_panel(Tab& tab, const vfs::ListError& error) {
  auto remembered = remote::lookup_remote_error(tab.location.text());
  if (auto trouble = remembered ? server_trouble_panel(*remembered) : std::nullopt) {
    const bool ask = !remote::is_unreachable(*remembered);
    panel(tab, ListingState::Failed, trouble->title, trouble->hint, ask ? PanelAction::LogIn : PanelAction::TryAgain,
          trouble->action);
    return;
  }
  panel(tab, ListingState::Failed, tr("This folder couldn't be read"),
        (error.message.empty() ? vfs::list_error_text(error) : error.message) + ".", PanelAction::TryAgain,
        tr("Try again"));
}

}  // namespace

std::optional<ServerTrouble> server_trouble_panel(const remote::RemoteError& error) {
  if (remote::is_login_needed(error))
    return ServerTrouble{tr("Log in to see this folder"), tr("The server wants a user name and password."), tr("Log in")};
  if (auto* k = std::get_if<remote::err::UnknownHostKey>(&error))
    return ServerTrouble{tr("A server this PC hasn't seen before"),
                         i18n::fill_placeholders(tr("Check {0}'s key before connecting."), {k->host}), tr("Check the key")};
  if (auto* k = std::get_if<remote::err::HostKeyChanged>(&error))
    return ServerTrouble{tr("This server's key has changed"),
                         i18n::fill_placeholders(tr("Someone could be between this PC and {0}. Check before connecting."),
                                           {k->host}),
                         tr("Check the key")};
  if (auto* u = std::get_if<remote::err::Unreachable>(&error))
    return ServerTrouble{tr("The server couldn't be reached"), remote::remote_error_text(*u), tr("Try again")};
  return std::nullopt;
}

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
  switch (tab.location.kind()) {
    case core::LocationKind::Collection:
      panel(tab, ListingState::Empty, tr("Nothing found yet"), tr("What Find finds shows up here."), PanelAction::None,
            {});
      return;
    case core::LocationKind::Archive:
      panel(tab, ListingState::Empty, tr("Nothing in here"), {}, PanelAction::None, {});
      return;
    case core::LocationKind::Shell:
      panel(tab, ListingState::Empty, tr("Nothing here"), {}, PanelAction::None, {});
      return;
    case core::LocationKind::Local:
    case core::LocationKind::Server:
      break;
  }
  panel(tab, ListingState::Empty, tr("This folder is empty"), tr("Drop files here, or paste with Ctrl+V."),
        PanelAction::None, {});
}

void set_failed_state(Tab& tab, const vfs::ListError& error) {
  const std::string try_again = tr("Try again");
  const core::LocationKind kind = tab.location.kind();
  if (kind == core::LocationKind::Server && error.kind == vfs::ListError::Unavailable) {
    server_panel(tab, error);
    return;
  }
  switch (error.kind) {
    case vfs::ListError::NotFound:
      panel(tab, ListingState::Failed, tr("This folder doesn't exist"), tr("It may have been moved, renamed or deleted."),
            PanelAction::GoUp, tr("Go up"));
      return;
    case vfs::ListError::AccessDenied:
      panel(tab, ListingState::Failed, tr("You don't have access to this folder"),
            tr("The system needs administrator permission to open it."), PanelAction::TryAgain, try_again);
      return;
    case vfs::ListError::Unavailable:
      panel(tab, ListingState::Failed, tr("This location isn't available"), tr("The network or drive may be disconnected."),
            PanelAction::TryAgain, try_again);
      return;
    case vfs::ListError::Password:
      panel(tab, ListingState::Failed, tr("This archive is protected with a password"),
            tr("Type its password to see what's inside."), PanelAction::Password, tr("Enter the password"));
      return;
    case vfs::ListError::Other:
      break;
  }
  if (kind == core::LocationKind::Archive)
    panel(tab, ListingState::Failed, tr("This archive couldn't be read"), error.message + ".", PanelAction::TryAgain,
          try_again);
  else if (kind == core::LocationKind::Server)
    server_panel(tab, error);
  else
    panel(tab, ListingState::Failed, tr("This folder couldn't be read"), tr("Something went wrong while reading it."),
          PanelAction::TryAgain, try_again);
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
