// The context menu of items: the program's own entries first, a separator,
// then the desktop shell's verbs for the items (open with the default
// program, "Open with" the applications the desktop associates with their
// type, cut, copy, delete, rename, properties). Rename, delete, cut and copy
// come back to the program; the others are carried out here.
#pragma once
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "shell/open_with.h"
#include "shell/window.h"
#include "sys/error.h"

namespace orv::shell {

struct ContextMenuChoice {
  enum Kind { Nothing, Invoked, Rename, Delete, Cut, Copy, Extra } kind = Nothing;
  size_t extra_index = 0;  // for Extra: the entry's index in the caller's list
  bool operator==(const ContextMenuChoice&) const = default;
};

// One entry of the menu as it will be shown.
struct MenuEntry {
  unsigned id = 0;  // 0x8000 + i for extra entry i; 1.. for the shell's verbs; 0 a separator or a submenu
  std::string text;
  std::string verb;                // the shell verb, empty for extra entries
  std::vector<MenuEntry> submenu;  // the entries of a submenu ("Open with")
};

// The verb of an "Open with" application entry: this prefix and its desktop file id.
inline constexpr std::string_view kOpenWithVerb = "openwith:";

// Extra entries get the ids from 0x8000; the shell's verbs are numbered from 1.
inline constexpr unsigned kFirstExtraId = 0x8000;

// The entries the menu shows for the items (rename only for one item), with
// an "Open with" submenu of the applications given, when there are any.
std::vector<MenuEntry> context_menu_entries(size_t item_count, bool extended_verbs,
                                            const std::vector<std::string>& extras,
                                            const std::vector<OpenWithApp>& open_with_list = {});

// The choice an id stands for; shell verbs other than rename, delete, cut and
// copy are carried out on the items.
sys::Result<ContextMenuChoice> context_menu_choice(unsigned id, const std::vector<MenuEntry>& entries,
                                                   const std::vector<std::string>& paths);

}  // namespace orv::shell
