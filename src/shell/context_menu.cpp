/*
 * Builds the menu's entries and later turns the id the user picked back into an action.
 * context_menu_entries numbers the entries while it lays them out, and context_menu_choice finds
 * the verb by searching the same list for that id, so it must be given the list that was shown.
 * Rename, delete, cut and copy come back as a mere kind; for other verbs the paths are made into
 * shell items and run_verb acts on them. Nothing is kept between the two calls.
 */
#include "shell/context_menu.h"

#include "core/unicode.h"
#include "i18n/translate.h"
#include "shell/shell_items.h"

namespace orv::shell {
namespace {

// The verb is what context_menu_choice and run_verb compare against; the text is translated only
// when the menu is built.
struct Verb {
  const char* verb;
  const char* text;
};

const Verb kVerbs[] = {
    {"open", ORV_N("Open")},     {"cut", ORV_N("Cut")},       {"copy", ORV_N("Copy")},
    {"delete", ORV_N("Delete")}, {"rename", ORV_N("Rename")}, {"properties", ORV_N("Properties")},
};

// The "Open with" prefix is tested first because the rest of such a verb is an application id that
// no fixed comparison could match. It passes every path in one call, while "open" goes item by
// item and stops at the first failure, with the earlier items already opened.
sys::Status run_verb(std::string_view verb, const ShellItemArray& items) {
  if (verb.starts_with(kOpenWithVerb)) {
    std::vector<std::string> paths;
    for (const auto& item : items.items) paths.push_back(item.path);
    return open_with(verb.substr(kOpenWithVerb.size()), paths);
  }
  if (verb == "open") {
    for (const auto& item : items.items)
      if (auto r = shell_execute_verb(nullptr, item.path, "open"); !r) return r;
    return {};
  }
  if (verb == "properties") return show_properties_of(items.items);
  return sys::fail(sys::ERROR_NOT_SUPPORTED, std::string(verb));
}

}  // namespace

std::vector<MenuEntry> context_menu_entries(size_t item_count, bool, const std::vector<std::string>& extras,
                                            const std::vector<OpenWithApp>& open_with_list) {
  std::vector<MenuEntry> entries;
  for (size_t i = 0; i < extras.size(); ++i)
    entries.push_back(MenuEntry{kFirstExtraId + static_cast<unsigned>(i), extras[i], {}, {}});
  // Id 0 with no text and no submenu is the separator.
  if (!extras.empty()) entries.push_back(MenuEntry{0, {}, {}, {}});
  // The extended verbs of a held Shift key are the applications of the
  // type's parent types, which the caller puts into the list.
  unsigned id = 1;
  for (const auto& v : kVerbs) {
    if (std::string_view(v.verb) == "rename" && item_count != 1) continue;
    // Ids are given only to entries that are shown, so they shift: for two items without
    // applications, rename is skipped and properties gets 5 instead of 6.
    entries.push_back(MenuEntry{id++, std::string(i18n::tr(v.text)), v.verb, {}});
    if (std::string_view(v.verb) == "open" && !open_with_list.empty()) {
      MenuEntry sub{0, std::string(i18n::tr("Open with")), {}, {}};
      // The applications take their ids from the same counter; with two of them open is 1, they
      // are 2 and 3, and cut is 4.
      for (const auto& app : open_with_list)
        sub.submenu.push_back(MenuEntry{id++, app.name, std::string(kOpenWithVerb) + app.id, {}});
      entries.push_back(std::move(sub));
    }
  }
  return entries;
}

sys::Result<ContextMenuChoice> context_menu_choice(unsigned id, const std::vector<MenuEntry>& entries,
                                                   const std::vector<std::string>& paths) {
  // Separators and the submenu's own entry carry 0 too, so 0 must not reach the search below.
  if (id == 0) return ContextMenuChoice{};
  // Extra entries are resolved by arithmetic alone: 0x8002 gives index 2.
  if (id >= kFirstExtraId) return ContextMenuChoice{ContextMenuChoice::Extra, id - kFirstExtraId};
  // Flattens the entries and their one level of submenu; the pointers refer into the caller's
  // list.
  std::vector<const MenuEntry*> all;
  for (const auto& e : entries) {
    all.push_back(&e);
    for (const auto& s : e.submenu) all.push_back(&s);
  }
  for (const MenuEntry* entry : all) {
    const MenuEntry& e = *entry;
    if (e.id != id || e.verb.empty()) continue;
    // Desktop file ids keep their letter case.
    std::string verb = e.verb.starts_with(kOpenWithVerb) ? e.verb : core::to_lower_ascii(e.verb);
    if (verb == "rename") return ContextMenuChoice{ContextMenuChoice::Rename};
    if (verb == "delete") return ContextMenuChoice{ContextMenuChoice::Delete};
    if (verb == "cut") return ContextMenuChoice{ContextMenuChoice::Cut};
    if (verb == "copy") return ContextMenuChoice{ContextMenuChoice::Copy};
    // Items are made only for verbs carried out here; the four returned above leave the paths to
    // the caller.
    auto items = shell_item_array_from_paths(paths);
    if (!items) return std::unexpected(items.error());
    if (auto r = run_verb(verb, *items); !r) return std::unexpected(r.error());
    return ContextMenuChoice{ContextMenuChoice::Invoked};
  }
  return ContextMenuChoice{};
}

}  // namespace orv::shell
