/*
 * Carries drags over a window through to jobs, and opens the menus and prompts that label, link
 * and collect items or keep them on the device. The shell calls WindowDropHandler; each move goes
 * through drag_over_window, which probes the item under the pointer, asks drop_place_folder for
 * its folder and drop_effect for the effect, and stores the folder in the window's DropState.
 * drop_on_window then acts on that stored folder instead of probing again, so a drop needs a move
 * before it. The menus share show_choice_menu, which ties the rows of drop_rules.cpp to actions.
 * wire_drops connects all this to the window.
 */
#include "app/drops/drops.h"

#include <QQuickItem>
#include <QQuickView>
#include <algorithm>
#include <chrono>
#include <set>

#include "store/collections.h"
#include "app/base/command_ids.h"
#include "app/base/job_engine.h"
#include "app/base/labels.h"
#include "app/base/test_hooks.h"
#include "app/display/folder_read.h"
#include "app/display/navigation.h"
#include "app/drops/drop_rules.h"
#include "app/tab/location_kinds.h"
#include "app/tab/location_text.h"
#include "app/tab/rows.h"
#include "app/tab/selection_lists.h"
#include "app/window/commands.h"
#include "app/window/popup_menu.h"
#include "app/window/probe.h"
#include "app/window/prompt.h"
#include "app/window/snapshot.h"
#include "app/window/window_jobs.h"
#include "app/window/window_list.h"
#include "app/window/window_notices.h"
#include "app/window/wiring.h"
#include "core/path.h"
#include "i18n/translate.h"
#include "store/places.h"
#include "sys/files.h"
#include "ui/shared_globals.h"
#include "ui/surfaces_gen.h"
#include "vfs/listing.h"
#include "vfs/places.h"

namespace orv::app {
namespace {

using i18n::fill_placeholders;
using i18n::translate;

// Used both as the timer's interval and as the least time that must have passed on drop_clock.
constexpr int64_t kTabHoverMs = 500;

// A steady clock, so a change of the system time can't cut a hover short or stretch it.
int64_t steady_ms() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// One clock for all windows, kept in a function-local static so that it exists at its first use;
// set_drop_clock_for_testing replaces it.
std::function<int64_t()>& drop_clock() {
  static std::function<int64_t()> clock = steady_ms;
  return clock;
}

struct TabHover {
  size_t display = 0, tab = 0;
  int64_t since = 0;
};

// One window's drag: the folder it would drop into, the tab hovered, the
// favourites read once per drag, and the last collection added to.
struct DropState {
  // Set only while the last move was answered with an effect; the drop takes it out.
  std::optional<std::string> target;
  std::optional<TabHover> hover;
  std::unique_ptr<QTimer> tab_timer;
  // Emptied by clear_drop_feedback, so the next drag reads the store again.
  std::optional<std::vector<store::FavoriteRow>> favorites;
  // Outlives the drag and the prompt: it fills in the next "Add to a collection" prompt of this
  // window.
  std::optional<std::string> last_collection;
};

DropState& state_of(WindowState& w) { return w.state_slots.get<DropState>(); }

bool takes_drops(std::string_view location) { return vfs::place_at(std::string(location)).writable(); }

// The top-most item under the point that tags itself for the probe.
std::optional<DropSpot> probe_items(QQuickItem* root, QPointF point) {
  const std::optional<ProbeHit> hit = probe_at(root, point);
  if (!hit) return std::nullopt;
  return DropSpot{hit->kind, hit->display, hit->index};
}

// Kind 0 with display and index -1 stands for no place; callers pass it to take the mark away.
void set_probe(WindowState& w, bool active, const DropSpot& place) {
  if (!w.globals) return;
  ui::HitProbe* p = w.globals->hit_probe();
  p->set_hit_b(place.kind);
  p->set_hit_c(place.display);
  p->set_hit_a(place.index);
  p->set_active(active);
}

// Leaves `target` alone on purpose: drop_on_window calls this first and still needs the folder.
// drag_leave_window resets the target itself.
void clear_drop_feedback(WindowState& w) {
  set_probe(w, false, DropSpot{0, -1, -1});
  DropState& s = state_of(w);
  s.hover.reset();
  if (s.tab_timer) s.tab_timer->stop();
  s.favorites.reset();
}

// Probe numbers are signed and -1 means none, so the sign is checked before the cast to an index.
bool display_ok(const WindowState& w, int display) { return display >= 0 && size_t(display) < w.displays.size(); }

// The hovered tab: switched to once it was hovered for half a second.
void hover_tab(WindowState& w, size_t display, size_t tab) {
  DropState& s = state_of(w);
  const int64_t now = drop_clock()();
  // Still on the same tab: `since` is kept and the timer isn't restarted, or a moving pointer
  // would put the switch off forever. Hovered since 1000, a move at 1499 does nothing and one at
  // 1500 switches.
  if (s.hover && s.hover->display == display && s.hover->tab == tab) {
    if (now - s.hover->since >= kTabHoverMs && w.displays[display].active != tab) switch_tab(w, display, tab);
    return;
  }
  // Another tab, or the first one: the wait starts from zero.
  s.hover = TabHover{display, tab, now};
  // The timer covers a pointer that rests without further moves. It is made once per window and
  // started again for each new hover.
  if (!s.tab_timer) {
    s.tab_timer = std::make_unique<QTimer>();
    s.tab_timer->setSingleShot(true);
    // Holds the window weakly, since it may be closed before the timer fires.
    QObject::connect(s.tab_timer.get(), &QTimer::timeout, [weak = w.weak_from_this()] {
      WindowRef window = open_window_of(weak);
      if (!window) return;
      DropState& st = state_of(*window);
      // Displays and tabs may have changed since the hover began, so both indexes are checked
      // again before use.
      if (!st.hover || st.hover->display >= window->displays.size()) return;
      // The timer and drop_clock may disagree, above all with a test clock; the clock decides.
      if (drop_clock()() - st.hover->since < kTabHoverMs) return;
      if (st.hover->tab < window->displays[st.hover->display].tabs.size() &&
          window->displays[st.hover->display].active != st.hover->tab)
        switch_tab(*window, st.hover->display, st.hover->tab);
    });
  }
  s.tab_timer->start(int(kTabHoverMs));
}

// Gives one flag per path in the order of the paths, as the row builders expect, from a single
// query for all of them.
std::vector<bool> real_folder_flags(const std::vector<std::string>& paths) {
  const std::vector<std::string> folders = real_folder_paths_among(paths);
  std::vector<bool> flags;
  for (const std::string& p : paths) flags.push_back(std::find(folders.begin(), folders.end(), p) != folders.end());
  return flags;
}

// Opens a menu of choice rows: each row's job or label runs when chosen.
void show_choice_menu(WindowState& w, std::vector<ChoiceRow> rows, double x, double y,
                      std::vector<std::string> label_paths = {}) {
  // The two lists run in step: row i runs action i, so each row pushes exactly one action.
  std::vector<ui::MenuRow> menu;
  std::vector<MenuAction> actions;
  for (ChoiceRow& r : rows) {
    ui::MenuRow row;
    row.separator = r.separator;
    row.label = QString::fromStdString(r.label);
    row.checked = r.checked;
    menu.push_back(row);
    if (r.job) {
      actions.push_back([job = std::move(*r.job)](WindowState& window) { submit_window_job(window, job); });
    } else if (r.label_id || r.no_label) {
      // For "No label" the id is empty, and that empty id is what set_label_for_selection gets.
      actions.push_back([paths = label_paths, id = r.label_id](WindowState& window) {
        set_label_for_selection(window, paths, id);
      });
    } else {
      // Separators and "Cancel" get an empty action, or the actions after them would slip to the
      // wrong rows.
      actions.emplace_back();
    }
  }
  show_popup_menu(w, MenuKind::Actions, w.active_display, std::move(menu), std::move(actions), x, y, true, -1);
}

// Lists again the tab in the windows where `wanted` says so.
void read_tabs_again(const std::function<bool(const Tab&)>& wanted) {
  // Goes through every tab of each display, not just the active ones, so a tab in the background
  // doesn't keep an old list.
  for (const WindowRef& window : all_windows())
    for (const Display& disp : window->displays)
      for (const TabRef& tab : disp.tabs)
        if (wanted(*tab)) start_folder_read(*window, tab, {}, false);
}

// Holds the window weakly, because the registration may keep the handler longer than the window
// lives. Once the window is gone, over answers 0 (no effect) and the other calls do nothing.
class WindowDropHandler : public shell::DropHandler {
 public:
  explicit WindowDropHandler(WindowWeak window) : window_(std::move(window)) {}
  uint32_t over(const shell::DropEvent& event) override {
    WindowRef w = open_window_of(window_);
    return w ? drag_over_window(*w, event) : 0;
  }
  void leave() override {
    if (WindowRef w = open_window_of(window_)) drag_leave_window(*w);
  }
  void drop(const shell::DropEvent& event, uint32_t effect) override {
    if (WindowRef w = open_window_of(window_)) drop_on_window(*w, event, effect);
  }

 private:
  WindowWeak window_;
};

}  // namespace

// An empty function brings the steady clock back.
void set_drop_clock_for_testing(std::function<int64_t()> clock) {
  drop_clock() = clock ? std::move(clock) : std::function<int64_t()>(steady_ms);
}

// Turns a probed spot into the folder a drop there would go to, or none when the spot takes no
// drop. The kinds are the numbers the probe reports, and each index is checked against the list it
// counts in.
std::optional<std::string> drop_place_folder(WindowState& w, const DropSpot& place) {
  auto writable = [](std::optional<std::string> folder) -> std::optional<std::string> {
    if (folder && takes_drops(*folder)) return folder;
    return std::nullopt;
  };
  auto writable_tab = [](const Tab& tab) -> std::optional<std::string> {
    if (vfs::place_of(tab.location).writable()) return tab.location.text();
    return std::nullopt;
  };
  switch (place.kind) {
    case 1: {  // an item row: a folder of the file system
      if (!display_ok(w, place.display) || place.index < 0) return std::nullopt;
      const TabRef tab = display_active_tab(w, size_t(place.display));
      // A row number isn't an entry number, and a row may have no entry at all.
      const auto entry = row_item_index(*tab, size_t(place.index));
      if (!entry || *entry >= tab->entries.size()) return std::nullopt;
      const ListedEntry& e = tab->entries[*entry];
      // A row that isn't a folder on disk refuses the drop; it doesn't fall back to the folder the
      // display shows.
      if (!e.is_dir() || !e.on_disk || !vfs::can(e.location, vfs::Ability::SystemFiles)) return std::nullopt;
      return writable(e.location.text());
    }
    case 2: {  // a display's free space: its folder
      if (!display_ok(w, place.display)) return std::nullopt;
      const TabRef tab = display_active_tab(w, size_t(place.display));
      // A display that shows a failure instead of its list takes nothing, even if its location is
      // writable.
      if (tab->status.panel_is_failure) return std::nullopt;
      return writable_tab(*tab);
    }
    case 3: {  // a tab
      if (!display_ok(w, place.display) || place.index < 0) return std::nullopt;
      const Display& disp = w.displays[size_t(place.display)];
      if (size_t(place.index) >= disp.tabs.size()) return std::nullopt;
      return writable_tab(*disp.tabs[size_t(place.index)]);
    }
    case 4: {  // a tree row of the display's tree
      if (!display_ok(w, place.display) || place.index < 0) return std::nullopt;
      return writable(tree_row_folder(w, size_t(place.display), size_t(place.index)));
    }
    case 5: {  // a crumb of the display's address
      if (!display_ok(w, place.display) || place.index < 0) return std::nullopt;
      const TabRef tab = display_active_tab(w, size_t(place.display));
      // The index counts crumbs, so the crumbs come from the trail where the tab has one and from
      // the location otherwise.
      const std::vector<core::Crumb> crumbs = tab->trail ? location_crumbs(*tab->trail) : location_crumbs(tab->location);
      if (size_t(place.index) >= crumbs.size()) return std::nullopt;
      return writable(crumbs[size_t(place.index)].path);
    }
    case 6: {  // a favourite of the bar
      if (place.index < 0) return std::nullopt;
      DropState& s = state_of(w);
      // Moves come often, so the store is read only at the first one over a favourite. A failed
      // read is kept as an empty list, and no favourite takes a drop until the drag ends.
      if (!s.favorites) s.favorites = store::store_list_favorites(store::ui_store()).value_or(std::vector<store::FavoriteRow>{});
      int seen = 0;
      // Only favourites without a parent are counted, as `seen` goes up only for them: with A, a
      // child of A, and B, index 1 is B.
      for (const store::FavoriteRow& f : *s.favorites)
        if (!f.parent_id && seen++ == place.index) return writable(f.path);
      return std::nullopt;
    }
    default: return std::nullopt;
  }
}

// Runs for each move of a drag. Its answer is the effect for the shell, and it leaves behind the
// target that a drop at this point would use.
uint32_t drag_over_window(WindowState& w, const shell::DropEvent& event) {
  DropState& s = state_of(w);
  std::optional<DropSpot> place;
  if (w.view) place = probe_items(w.view->rootObject(), QPointF(event.x, event.y));
  if (place && place->kind == 3 && display_ok(w, place->display) && place->index >= 0 &&
      size_t(place->index) < w.displays[size_t(place->display)].tabs.size()) {
    // Comes before any question about the target, so a tab whose own folder takes no drop still
    // opens, and the drag can go on into it.
    hover_tab(w, size_t(place->display), size_t(place->index));
  } else {
    // Off the tabs the wait is forgotten; without stopping the timer, a tab only passed over could
    // still open.
    s.hover.reset();
    if (s.tab_timer) s.tab_timer->stop();
  }
  // A tree row under the pointer: with a tree beside each display, that
  // tree becomes the one in use, as a click on it makes it.
  if (place && place->kind == 4 && w.face->tree_per_display() && display_ok(w, place->display) &&
      size_t(place->display) != w.active_display)
    activate_display(w, size_t(place->display));
  // Worked out after the hover and the tree step, since both can change which tab or display is
  // active.
  std::optional<std::string> target = place ? drop_place_folder(w, *place) : std::nullopt;
  uint32_t effect = kDropNone;
  if (target && !event.paths.empty()) {
    // The first path speaks for all: if it lies on the target's volume, a drag without keys moves
    // the others too, wherever they are.
    const bool same = same_drop_volume(vfs::volume_path_of(event.paths.front()), vfs::volume_path_of(*target));
    effect = drop_effect(event.paths, *target, event.key_state, same);
  } else if (target && !event.refused.empty()) {
    effect = kDropCopy;  // taken only to say why nothing is done
  }
  // The source decides what it allows: a copy where it offers only copying.
  if (effect && !(event.allowed & effect))
    effect = effect == kDropMove && (event.allowed & kDropCopy) ? kDropCopy : kDropNone;
  // Remembers the folder only together with an effect, so a drop after a refused move finds no
  // target and does nothing.
  if (effect)
    s.target = target;
  else
    s.target.reset();
  // The place's drop mark shows only while it takes the drop.
  set_probe(w, true, effect && place ? *place : DropSpot{0, -1, -1});
  return effect;
}

void drag_leave_window(WindowState& w) {
  state_of(w).target.reset();
  clear_drop_feedback(w);
}

// Empty when no drag is over the window or when its last move was refused.
std::optional<std::string> current_drop_target(WindowState& w) { return state_of(w).target; }

void drop_on_window(WindowState& w, const shell::DropEvent& event, uint32_t effect) {
  clear_drop_feedback(w);
  DropState& s = state_of(w);
  std::optional<std::string> target = std::move(s.target);
  // A moved-from optional still holds a value, so it has to be reset, or a later drop could find
  // an emptied path as its target.
  s.target.reset();
  if (!target) return;
  // Refused addresses are reported even when other paths of the same drop go ahead.
  show_refused_addresses(w, event.refused, true);
  if (event.paths.empty()) return;
  // The dropped paths come from outside: each is read as a location here, once.
  std::vector<core::Location> items = jobs::locations_of(event.paths);
  core::Location to = core::Location::parse(std::move(*target));
  // Nothing runs yet after a right-button drag: the effect only picks the checked row, and the job
  // starts when a row is chosen.
  if (event.key_state & shell::MK_RBUTTON) {
    show_choice_menu(w, drop_menu_rows(items, real_folder_flags(event.paths), to, effect), event.x, event.y);
    return;
  }
  // Uses the effect handed in with the drop and doesn't work it out again from the keys.
  if (effect == kDropMove)
    submit_window_job(w, jobs::spec::Move{std::move(items), std::move(to)});
  else
    submit_window_job(w, jobs::spec::Copy{std::move(items), std::move(to)});
}

void set_label_for_selection(WindowState& w, const std::vector<std::string>& paths,
                             const std::optional<std::string>& label_id) {
  if (paths.empty()) return;
  auto changed = assign_label_with_undo(paths, label_id);
  // On failure the lists aren't read again; only the notice appears.
  if (!changed) {
    show_notice(w, NoticeKind::Error, translate("", "Couldn't change the label"), changed.error());
    return;
  }
  // Parent folders by key, each once: ten items of one folder give one entry, and path spellings
  // with the same key match.
  std::set<std::string> folders;
  for (const std::string& p : paths)
    if (auto parent = core::parent_path(p)) folders.insert(core::path_key(*parent));
  // Tabs with the References ability are read again whatever the paths are; the others only when
  // their folder holds one of the paths.
  read_tabs_again([&](const Tab& tab) {
    return vfs::can(tab.location, vfs::Ability::References) ||
           folders.contains(core::path_key(tab.location.text()));
  });
  command_states_changed(w);
}

void show_label_chooser(WindowState& w, const std::vector<std::string>& paths, double x, double y) {
  if (paths.empty()) return;
  std::vector<LabelChoice> labels;
  for (const Label& l : labels_snapshot()) labels.push_back(LabelChoice{l.id, l.name});
  // One entry per path, with none for a path without a label; common_label_name needs these gaps
  // to see that the labels differ.
  std::vector<std::optional<std::string>> names;
  for (const std::string& p : paths) {
    const auto l = label_for_path(p);
    names.push_back(l ? std::optional<std::string>(l->name) : std::nullopt);
  }
  show_choice_menu(w, label_rows(labels, common_label_name(names)), x, y, paths);
}

void show_link_chooser(WindowState& w, size_t display, const std::vector<std::string>& paths, double x, double y) {
  if (paths.empty() || display >= w.displays.size()) return;
  std::vector<LinkPlace> places;
  if (w.displays.size() > 1) {
    // Picks the opposite display: 0 gives 1, and 1 or more gives 0.
    const core::Location& other = display_active_tab(w, 1 - std::min<size_t>(display, 1))->location;
    if (vfs::can(other, vfs::Ability::SystemFiles)) places.push_back(LinkPlace{other, path_title(other, w.places)});
  }
  const core::Location& here = display_active_tab(w, display)->location;
  // The display's own folder comes last and without a title, which makes link_rows word it as
  // "here".
  if (vfs::can(here, vfs::Ability::SystemFiles)) places.push_back(LinkPlace{here, std::nullopt});
  // Links are followed: a link to a folder counts as a folder here.
  std::vector<bool> folders;
  for (const std::string& p : paths) {
    const auto info = sys::file_info(p, true);
    // A path whose information can't be read counts as not a folder, which rules out junctions for
    // the whole selection.
    folders.push_back(info && (info->attributes & sys::FILE_ATTRIBUTE_DIRECTORY) != 0);
  }
  // The command's items come as paths: each is read as a location here, once.
  std::vector<ChoiceRow> rows = link_rows(jobs::locations_of(paths), folders, places);
  if (rows.empty()) {
    show_notice(w, NoticeKind::Info, translate("", "No link fits"),
                translate("", "A junction only points at folders and a hard link only at files; choose one kind of item."));
    return;
  }
  show_choice_menu(w, std::move(rows), x, y);
}

void prompt_add_to_collection(WindowState& w, const std::vector<std::string>& paths) {
  if (paths.empty()) return;
  std::vector<std::string> names;
  // Only stored collections are named in the prompt's text.
  for (const store::CollectionSummary& c : store::collections_sorted())
    if (c.stored) names.push_back(c.name);
  WindowPrompt prompt;
  prompt.title = translate("", "Add to a collection");
  prompt.label = collection_prompt_label(names);
  prompt.ok_text = translate("", "Add");
  prompt.text = state_of(w).last_collection.value_or(std::string());
  // A returned text is the error for the prompt; nullopt means the items were added. The paths are
  // copied into the handler, as it runs after this function has returned.
  open_window_prompt(w, prompt, [paths](WindowState& window, const std::string& text, bool) -> PromptResult {
    if (text.find_first_not_of(" \t\r\n") == std::string::npos) return translate("", "Type a collection's name.");
    // Called for the name of an existing collection as well as for a new one; the path it returns
    // is used in both cases.
    auto path = store::create_collection(text);
    if (!path) return path.error();
    auto added = store::add_to_collection(*path, paths);
    if (!added) return added.error();
    // The title is read back from the path rather than taken from the typed text, so the notice
    // and the next prompt show the collection's own name.
    const std::string name = store::collection_title(*path);
    state_of(window).last_collection = name;
    show_notice(window, NoticeKind::Success, fill_placeholders(translate("", "Added to {0}"), {name}),
                collection_added_detail(paths.size(), *added));
    const std::string key = core::path_key(*path);
    // Reads again the tabs that show this collection and those at the root that lists the
    // collections.
    read_tabs_again([&](const Tab& tab) {
      return core::path_key(tab.location.text()) == key || core::path_key(tab.location.text()) == core::path_key(store::kCollectionsRoot);
    });
    return std::nullopt;
  });
}

void set_cloud_kept(WindowState& w, const std::vector<std::string>& paths, bool keep) {
  std::optional<std::string> failed;
  // The call stands before the test of `failed`, so a failure doesn't stop the paths after it.
  // Only the first failing name is kept for the notice.
  for (const std::string& p : paths)
    if (!vfs::set_cloud_pinned(p, keep) && !failed) failed = core::path_leaf_name(p);
  if (failed)
    show_notice(w, NoticeKind::Error, fill_placeholders(translate("", "Couldn't change {0}"), {*failed}),
                translate("", "Its cloud storage didn't take the change."));
  else if (keep)
    show_notice(w, NoticeKind::Success, translate("", "Kept on this device"),
                translate("", "Your cloud storage downloads what isn't here yet."));
  else
    show_notice(w, NoticeKind::Success, translate("", "Space freed"),
                translate("", "Your cloud storage keeps them online only."));
  // Done after a failure too, since some of the paths may have changed.
  start_folder_read(w, display_active_tab(w, w.active_display), {}, false);
}

void wire_drops(WindowState& w) {
  // An undo of a label change writes the store: the labels the rows show
  // follow before the finished job lists its folders again.
  static bool observing = false;
  // The observer serves the whole program while wire_drops runs for a window, so the flag keeps a
  // second window from adding it again.
  if (!observing) {
    observing = true;
    add_job_event_observer([](const jobs::JobEvent& event) {
      if (const auto* done = std::get_if<jobs::event::Finished>(&event); done && !done->refresh.empty())
        seed_default_labels();
    });
  }
  // Registration waits for the window to open and is skipped if it has no view; its result is
  // ignored, so a failure doesn't stop the opening.
  w.listeners.opened.push_back([](WindowState& window) {
    if (window.view)
      (void)shell::register_drop_target(window.view.get(),
                                        std::make_shared<WindowDropHandler>(window.weak_from_this()));
  });
  add_command(w, cmd::kLabelMenu, [](WindowState& window, const CommandCall& c) {
    show_label_chooser(window, c.paths, c.x, c.y);
  });
  add_command(w, cmd::kLinkMenu, [](WindowState& window, const CommandCall& c) {
    show_link_chooser(window, c.display, c.paths, c.x, c.y);
  });
  // Row 1 of the command keeps the items on the device; any other row frees their space.
  add_command(w, cmd::kCloudKeep,
              [](WindowState& window, const CommandCall& c) { set_cloud_kept(window, c.paths, c.row == 1); });
  // --demo drop-menu: the menu of a right-button drop of the first two items
  // onto the other display; --demo label-menu: the labels of the first item.
  add_demo_scene("drop-menu", [](WindowState& window) {
    TabRef tab = display_active_tab(window, window.active_display);
    std::vector<core::Location> items;
    for (size_t i = 0; i < tab->entries.size() && items.size() < 2; ++i)
      items.push_back(job_item_location(tab->entries[i].location));
    if (items.empty()) return;
    // The last display: the other one when two are open, the active one itself when there is only
    // one.
    const core::Location& target = display_active_tab(window, window.displays.size() - 1)->location;
    const Display& disp = window.displays[window.active_display];
    show_choice_menu(window, drop_menu_rows(items, real_folder_flags(jobs::texts_of(items)), target, kDropMove),
                     disp.anchor_x + 160, 150);
  });
  add_demo_scene("label-menu", [](WindowState& window) {
    TabRef tab = display_active_tab(window, window.active_display);
    if (tab->entries.empty()) return;
    const Display& disp = window.displays[window.active_display];
    show_label_chooser(window, {tab->entries.front().location.text()}, disp.anchor_x + 160, 150);
  });
  add_command(w, cmd::kCollectionAdd,
              [](WindowState& window, const CommandCall& c) { prompt_add_to_collection(window, c.paths); });
}

}  // namespace orv::app
