// What a display shows in place of the file list, and with which words: the
// loading bars of a slow fresh read, the panel of an empty folder or of a
// filter that hides everything, and the panel of a folder that couldn't be
// read with its one action.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "app/tab/tab.h"
#include "remote/error.h"

namespace orv::app {

// After a successful read: `listed` entries read, `shown` after the view.
void set_listed_state(Tab& tab, size_t listed, size_t shown);
// After a failed read.
void set_failed_state(Tab& tab, const vfs::ListError& error);
// The quick filter changed: Shown and "No items match the filter" follow it;
// Loading and Failed stay.
void update_filter_state(Tab& tab);

// What a display shows for a server folder that wants a sign-in or a decision
// about its host key, or that couldn't be reached; none for other failures.
struct ServerTrouble {
  std::string title;
  std::string hint;
  std::string action;
};
std::optional<ServerTrouble> server_trouble_panel(const remote::RemoteError& error);

}  // namespace orv::app
