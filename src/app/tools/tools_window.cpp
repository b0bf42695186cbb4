#include "app/tools/tools_window.h"

#include <QTimer>
#include <algorithm>
#include <map>
#include <set>

#include "app/base/command_ids.h"
#include "app/tools/tools_text.h"
#include "app/base/test_hooks.h"
#include "app/base/job_engine.h"
#include "app/base/ui_thread.h"
#include "app/display/demo_copies.h"
#include "app/window/snapshot.h"
#include "app/window/commands.h"
#include "app/window/window_jobs.h"
#include "app/tools/tools.h"
#include "app/window/window.h"
#include "app/window/window_list.h"
#include "app/window/display_rows.h"
#include "app/display/folder_read.h"
#include "app/display/navigation.h"
#include "app/window/wiring.h"
#include "app/window/popup_menu.h"
#include "app/window/prompt.h"
#include "app/tab/rows.h"
#include "app/tab/status.h"
#include "sys/host_names.h"
#include "core/format.h"
#include "core/path.h"
#include "core/unicode.h"
#include "i18n/translate.h"
#include "records/rules.h"
#include "ui/record_model.h"
#include "ui/shared_globals.h"
#include "vfs/listing.h"
#include "vfs/places.h"

namespace orv::app {
namespace {

using i18n::fill_placeholders;
using i18n::translate;

using tools_text::q;

// The tools' results as the displays list them: the record of the search
// that owns it goes into the collection of that name, appended batch by
// batch while the same run goes on, registered afresh for a new run.
struct Published {
  uint64_t window = 0, run = 0;
  size_t count = 0;
};
void publish_results(std::string_view collection) {
  static std::map<std::string, Published, std::less<>> published;
  auto& seen = published[std::string(collection)];
  if (collection == store::kDuplicates) {
    // The sets are registered whole each time, their headings with them.
    auto record = results_record(collection);
    if (!record) return;
    std::vector<std::pair<std::string, std::string>> pairs;
    for (auto& item : record->items) pairs.emplace_back(std::move(item.path), std::move(item.heading));
    store::register_grouped_collection(collection, pairs);
    seen = {record->window, record->run, record->items.size()};
    return;
  }
  // The items go over to the collection, which from then on holds them alone.
  auto taken = take_results(collection);
  if (!taken) return;
  if (seen.window != taken->window || seen.run != taken->run || seen.count != taken->handed) {
    store::register_collection(collection);
    seen = {taken->window, taken->run, 0};
  }
  std::vector<std::string> added;
  added.reserve(taken->items.size());
  for (auto& item : taken->items) added.push_back(std::move(item.path));
  if (!added.empty()) store::append_to_collection(collection, added);
  seen.count = taken->handed + added.size();
}

// A collection that grows while its tab reads it (a search's batches) is
// read again once that read has landed, never beside it: each read lists
// every item, so reads started at each batch would pile up, each holding a
// whole listing.
struct CollectionRead {
  uint64_t generation = 0;  // the tab's read that is running
  std::string collection;   // the key of the collection it reads
  bool again = false;       // the collection changed meanwhile
  bool waiting = false;     // landed; the next read waits for the listing it replaced to be freed
};
std::map<std::pair<uint64_t, uint64_t>, CollectionRead>& collection_reads() {
  static std::map<std::pair<uint64_t, uint64_t>, CollectionRead> reads;
  return reads;
}

void read_collection_again(WindowState& w, const TabRef& tab) {
  auto& reads = collection_reads();
  const auto key = std::make_pair(w.window_key, tab->id);
  if (auto it = reads.find(key); it != reads.end() && it->second.generation == tab->generation) {
    it->second.again = true;
    return;
  }
  start_folder_read(w, tab, {}, false);
  reads[key] = CollectionRead{tab->generation, core::path_key(tab->location.text()), false};
}

// The window's reads of tabs it no longer shows go (a tab closed or moved
// out mid-read, whose read never lands here); every one when it closes.
void forget_collection_reads(WindowState& w, bool closing) {
  std::erase_if(collection_reads(), [&](const auto& entry) {
    if (entry.first.first != w.window_key) return false;
    if (closing) return true;
    for (const Display& disp : w.displays)
      for (const TabRef& tab : disp.tabs)
        if (tab->id == entry.first.second) return false;
    return true;
  });
}

// A read of the tab ended (shown or failed): the one the collection waited for
// lets the next go.
void collection_read_ended(WindowState& w, uint64_t tab_id) {
  auto& reads = collection_reads();
  const auto key = std::make_pair(w.window_key, tab_id);
  auto it = reads.find(key);
  if (it == reads.end() || it->second.waiting) return;
  if (!it->second.again) {
    reads.erase(it);
    return;
  }
  // Changes meanwhile ride on the read that follows, which starts once the
  // listing this one replaced is freed.
  it->second.waiting = true;
  when_entries_retired([key] {
    auto& now = collection_reads();
    auto waited = now.find(key);
    if (waited == now.end() || !waited->second.waiting) return;  // its tab or window went meanwhile
    const std::string collection = std::move(waited->second.collection);
    now.erase(waited);
    WindowRef window = window_by_key(key.first);
    if (!window) return;
    for (size_t d = 0; d < window->displays.size(); ++d) {
      TabRef tab = display_active_tab(*window, d);
      if (tab->id == key.second && core::path_key(tab->location.text()) == collection)
        read_collection_again(*window, tab);
    }
  });
}

// The window's services as the tools use them. Menus are the window's popup
// menu with rows that carry their action; prompts the window's text prompt
// with one pending answer.
class WindowToolsHost : public ToolsHost {
 public:
  explicit WindowToolsHost(const WindowRef& window)
      : window_(window), key_(window->window_key), globals_(window->globals) {}

  uint64_t window_key() const override { return key_; }
  size_t display_count() const override {
    auto w = window_.lock();
    return w ? w->displays.size() : 0;
  }
  size_t active_display() const override {
    auto w = window_.lock();
    return w ? w->active_display : 0;
  }
  core::Location display_location(size_t display) const override {
    auto w = window_.lock();
    if (!w || w->displays.empty()) return {};
    return display_active_tab(*w, display)->location;
  }
  // The selected items of the display's active tab (what a demo scene chose instead).
  std::vector<core::Location> selection(size_t display) const override {
    if (!chosen.empty()) return chosen;
    auto w = window_.lock();
    if (!w || display >= w->displays.size()) return {};
    return tab_selected_items(*display_active_tab(*w, display));
  }
  std::vector<core::Location> chosen;

  void show_menu(std::vector<ToolMenuRow> rows, double x, double y) override {
    ui::MainWindow* face = globals_->main_window();
    std::vector<ui::MenuRow> shown;
    for (const auto& r : rows) {
      ui::MenuRow m;
      m.label = q(r.label);
      m.checked = r.checked;
      m.disabled = r.disabled || (!r.separator && !r.action);
      m.separator = r.separator;
      shown.push_back(m);
    }
    auto w = window_.lock();
    if (!w) return;
    menu_ = std::move(rows);
    // The menu calls back through the window's face, which goes with the engine as this host does.
    PopupOwner owner{[this](WindowState&, int row) { choose(row); }, [this](WindowState& window, bool restore_focus) {
                       menu_.clear();
                       window.face->set_popup_menu_open(false);
                       if (restore_focus) ui::request_list_focus(window.face);
                     }};
    open_popup_menu(*w, new_menu_rows(*face, std::move(shown)), std::move(owner), x, y);
  }

  // The window's one text prompt: a question of the tools replaces any other pending there.
  void show_prompt(const ToolPrompt& p, PromptAnswer answer) override {
    auto w = window_.lock();
    if (!w) return;
    WindowPrompt prompt;
    prompt.title = p.title;
    prompt.label = p.label;
    prompt.ok_text = p.ok_text;
    prompt.text = p.text;
    prompt.password = p.password;
    open_window_prompt(*w, prompt,
                       [answer = std::move(answer)](WindowState&, const std::string& text, bool) { return answer(text); });
  }

  void show_notice(int kind, const std::string& title, const std::string& detail) override {
    ui::MainWindow* face = globals_->main_window();
    face->set_notice_kind(kind);
    face->set_notice_title(q(title));
    face->set_notice_message(q(detail));
    face->set_notice_action({});
    face->set_notice_is_tip(false);
    face->set_notice_open(true);
    // Information and success go by themselves after 8 s.
    if (kind <= 1)
      QTimer::singleShot(8000, face, [face, title = q(title)] {
        if (face->notice_title() == title) face->set_notice_open(false);
      });
  }

  bool submit_job(jobs::JobSpec spec, std::function<void(const std::string& id)> started) override {
    // A job whose window closed meanwhile starts from another open window,
    // asking there as any job does; with none open it doesn't start.
    WindowRef w = window_.lock();
    if (!w && !all_windows().empty()) w = all_windows().front();
    if (!w) return false;
    const JobStart start = start_window_job(*w, std::move(spec), std::move(started));
    return start.id || start.asking;
  }

  void open_location(size_t display, const std::string& folder, const std::string& select) override {
    auto w = window_.lock();
    if (!w || display >= w->displays.size()) return;
    std::vector<std::string> names;
    if (!select.empty()) names.push_back(select);
    app::open_location(*w, display, folder, HistoryMode::New, std::move(names));
  }

  void collection_changed(std::string_view collection, bool) override {
    publish_results(collection);
    // Every window's display on the collection lists it again, keeping its selection.
    for (const WindowRef& w : all_windows())
      for (size_t d = 0; d < w->displays.size(); ++d) {
        TabRef tab = display_active_tab(*w, d);
        if (core::path_key(tab->location.text()) == core::path_key(collection)) read_collection_again(*w, tab);
      }
  }

  // The collection in the active display: its own tab again when the display
  // has one, the active tab when it shows a collection, else a new tab after it.
  void show_collection(std::string_view collection) override {
    publish_results(collection);
    auto w = window_.lock();
    if (!w || w->displays.empty()) return;
    const size_t d = w->active_display;
    Display& disp = w->displays[d];
    const std::string path(collection);
    for (size_t i = 0; i < disp.tabs.size(); ++i)
      if (core::path_key(disp.tabs[i]->location.text()) == core::path_key(path)) {
        disp.active = i;
        start_folder_read(*w, disp.tabs[i], {}, true);
        app::refresh_display(*w, d);
        return;
      }
    // A tab showing a place of references (a collection) shows the results in its stead.
    if (vfs::can(display_active_tab(*w, d)->location, vfs::Ability::References)) {
      app::open_location(*w, d, path, HistoryMode::New);
      return;
    }
    TabRef tab = create_tab(path);
    const size_t at = std::min(disp.active + 1, disp.tabs.size());
    disp.tabs.insert(disp.tabs.begin() + static_cast<std::ptrdiff_t>(at), tab);
    disp.active = at;
    start_folder_read(*w, tab, {}, true);
    app::refresh_display(*w, d);
  }

  std::vector<core::Location> collection_selection(std::string_view collection) const override {
    auto w = window_.lock();
    if (!w) return {};
    auto found = collection_tab(*w, collection);
    return found ? tab_selected_items(*found->second) : std::vector<core::Location>{};
  }

  bool select_in_collection(std::string_view collection, const std::set<std::string>& paths) override {
    auto w = window_.lock();
    if (!w) return false;
    auto found = collection_tab(*w, collection);
    if (!found) return false;
    std::set<std::string> keys;
    for (const auto& p : paths) keys.insert(core::path_key(p));
    Tab& tab = *found->second;
    tab.selection.selected.assign(tab.entries.size(), false);
    tab.selection.focus.reset();
    for (size_t i = 0; i < tab.entries.size(); ++i)
      if (keys.contains(core::path_key(tab.entries[i].location.text()))) {
        tab.selection.selected[i] = true;
        if (!tab.selection.focus) tab.selection.focus = i;
      }
    tab_put_selection(tab);
    app::refresh_display(*w, found->first);
    return true;
  }

  // Asks, then moves the selected items of the collection's tab to the Recycle Bin.
  void delete_collection_selection(std::string_view collection) override {
    std::vector<core::Location> items = collection_selection(collection);
    if (items.empty()) return;
    auto w = window_.lock();
    if (!w) return;
    const std::string what =
        items.size() == 1
            ? i18n::quoted(sys::display_name(core::path_leaf_name(items.front().text())))
            : fill_placeholders(translate("", "{0} items"), {core::group_digits(items.size())});
    WindowPrompt prompt;
    prompt.title = fill_placeholders(translate("", "Move {0} to the Recycle Bin?"), {what});
    prompt.ok_text = translate("", "Delete");
    prompt.confirm_only = true;
    open_window_prompt(*w, prompt, [this, items](WindowState&, const std::string&, bool) -> PromptResult {
      submit_job(jobs::spec::Recycle{items},
                 [this](const std::string& id) { recycling_.insert(id); });
      return std::nullopt;
    });
  }

  // A recycling this host started ended: the collections list what is left.
  void job_finished(const std::string& id) {
    if (!recycling_.erase(id)) return;
    collection_changed(store::kDuplicates, false);
    collection_changed(store::kFindResults, false);
  }

  void refresh_toolbars() override {
    if (auto w = window_.lock()) command_states_changed(*w);
  }
  void focus_list() override { ui::request_list_focus(globals_->main_window()); }
  // The display's rows again; a folder inside an archive is read again (a
  // password may just have been given).
  void refresh_display(size_t display) override {
    auto w = window_.lock();
    if (!w || display >= w->displays.size()) return;
    TabRef tab = display_active_tab(*w, display);
    if (!tab->location.archive_file().empty()) {
      start_folder_read(*w, tab, {}, false);
      return;
    }
    tab_rebuild_rows(*tab);
    app::refresh_display(*w, display);
  }

  std::function<void(std::function<void()>)> poster() const override {
    return [key = key_](std::function<void()> work) {
      post_to_window(key, [work = std::move(work)](WindowState&) { work(); });
    };
  }
  bool start_worker(std::function<void()> body) override { return app::start_worker(std::move(body)); }

 private:
  void close_menu() {
    menu_.clear();
    globals_->main_window()->set_popup_menu_open(false);
  }
  void choose(int row) {
    if (row < 0 || static_cast<size_t>(row) >= menu_.size()) return;
    auto action = menu_[static_cast<size_t>(row)].action;
    close_menu();
    auto w = window_.lock();
    if (!w) return;
    // The keyboard goes back where it was, unless the choice gave it to something else.
    run_chosen_row(
        *w, [&action](WindowState&) { if (action) action(); },
        [](WindowState& window) { ui::request_list_focus(window.face); });
  }
  // The display (and its tab) of this window that shows the collection: the active display first.
  static std::optional<std::pair<size_t, TabRef>> collection_tab(WindowState& w, std::string_view collection) {
    for (size_t k = 0; k < w.displays.size(); ++k) {
      const size_t d = (w.active_display + k) % w.displays.size();
      TabRef tab = display_active_tab(w, d);
      if (core::path_key(tab->location.text()) == core::path_key(collection)) return std::make_pair(d, tab);
    }
    return std::nullopt;
  }

  WindowWeak window_;
  uint64_t key_;
  ui::SharedGlobals* globals_;
  std::vector<ToolMenuRow> menu_;
  std::set<std::string> recycling_;
};

// The window's tools: the controller goes before the host it was made on.
struct ToolsSlot {
  std::unique_ptr<WindowToolsHost> host;
  std::shared_ptr<ToolsController> controller;
};

std::shared_ptr<ToolsController> controller_of(WindowState& window) {
  const ToolsSlot* tools = window.state_slots.find<ToolsSlot>();
  return tools ? tools->controller : nullptr;
}

// The demo's selection: what the display has selected, else everything it shows.
std::vector<std::string> demo_items(WindowState& window) {
  const std::string folder = display_active_tab(window, window.active_display)->location.text();
  std::vector<std::string> out;
  auto listed = vfs::list_folder(folder);
  if (!listed) return out;
  std::vector<std::string> names;
  for (const auto& e : *listed)
    if (!e.hidden) names.push_back(e.name);
  std::sort(names.begin(), names.end());
  for (const auto& n : names) out.push_back(core::join_path(folder, n));
  return out;
}

// The ends of the jobs a window's tools started reach that window's tools.
void observe_tool_jobs(const jobs::JobEvent& event) {
  const auto* finished = std::get_if<jobs::event::Finished>(&event);
  if (!finished) return;
  const std::optional<uint64_t> key = job_window_key(finished->id);
  if (!key) return;
  if (WindowRef w = window_by_key(*key)) tools_job_event(*w, event);
}

void add_tool_demo_scenes() {
  static bool added = false;
  if (added) return;
  added = true;
  add_job_event_observer(observe_tool_jobs);
  add_demo_scene("find", [](WindowState& w) {
    auto c = controller_of(w);
    if (!c) return;
    c->open_tool(0);
    w.globals->tools_state()->set_find_name(QStringLiteral("*.png"));
    c->start_find();
  });
  // --demo find-options: the choice fields with their extra boxes shown.
  add_demo_scene("find-options", [](WindowState& w) {
    auto c = controller_of(w);
    if (!c) return;
    c->open_tool(0);
    c->apply_find_option_choice(0, 5);
    c->apply_find_option_choice(1, 6);
    c->apply_find_option_choice(2, 5);
    c->apply_find_option_choice(6, 6);
  });
  add_demo_scene("sync", [](WindowState& w) {
    if (auto c = controller_of(w)) {
      c->open_tool(1);
      c->start_sync_compare();
    }
  });
  // The comparison (and the search) run on workers: the picture waits for their end.
  const auto sync_busy = [](WindowState& w) {
    return w.globals->tools_state()->sync_comparing();
  };
  add_demo_wait("sync", sync_busy);
  add_demo_wait("find", [](WindowState& w) {
    return w.globals->tools_state()->find_running();
  });
  // The sync runs between private copies of the two folders, never the
  // user's own; without copies only the comparison shows.
  const auto compare_then_sync = [](WindowState& w, bool run) {
    auto c = controller_of(w);
    if (!c) return;
    c->open_tool(1);
    c->start_sync_compare();
    if (!run) return;
    QTimer::singleShot(1500, [key = w.window_key] {
      if (auto again = tools_controller(key)) again->run_sync();
    });
  };
  add_demo_scene("sync-run", [compare_then_sync](WindowState& w) {
    if (!demo_on_copies(w, {0, 1}, "sync-run-copies")) compare_then_sync(w, false);
  });
  add_demo_scene("sync-run-copies", [compare_then_sync](WindowState& w) { compare_then_sync(w, true); });
  add_demo_scene("zip", [](WindowState& w) {
    auto c = controller_of(w);
    ToolsSlot* tools = w.state_slots.find<ToolsSlot>();
    if (!c || !tools) return;
    // The first item of the folder, as if the user had selected it.
    auto items = demo_items(w);
    if (!items.empty()) tools->host->chosen = {core::Location::parse(items.front())};
    c->open_archive_dialog(w.active_display, core::ArchiveKind::Zip);
    tools->host->chosen.clear();
  });
}

}  // namespace

void wire_tools(const WindowRef& window) {
  WindowState& w = *window;
  for (std::string_view id : {cmd::kFind, cmd::kSync, cmd::kDuplicates}) {
    const int kind = std::string_view(id) == cmd::kFind ? 0 : std::string_view(id) == cmd::kSync ? 1 : 2;
    add_command(
        w, id, [kind](WindowState& win, const CommandCall&) { open_find_tool(win, kind); },
        [kind](WindowState& win, CommandState& s) {
          const ui::ToolsState* tools = win.globals->tools_state();
          s.checkable = true;
          s.checked = tools->panel_open() && tools->panel_kind() == kind;
        });
  }
  // The window's Find button: Find on that display (made the active one).
  on(w, w.face, &ui::MainWindow::open_find_tool, [](WindowState& win, int display) {
    if (display >= 0 && size_t(display) < win.displays.size()) activate_display(win, size_t(display));
    open_find_tool(win, 0);
  });
  // Add to a zip makes a zip; the item menu's "Add to an archive…" the kind chosen last.
  add_command(w, cmd::kZip, [](WindowState& win, const CommandCall& c) {
    open_archive_dialog(win, c.display, core::ArchiveKind::Zip);
  });
  add_command(w, cmd::kArchiveAdd,
              [](WindowState& win, const CommandCall& c) { open_archive_dialog(win, c.display, std::nullopt); });
  // The search box: the name (target) in the folder (path).
  add_command(w, cmd::kFindName, [](WindowState& win, const CommandCall& c) {
    if (auto tools = controller_of(win)) tools->find_name_in(c.path, c.target);
  });
  add_command(w, cmd::kExtractTo,
              [](WindowState& win, const CommandCall& c) { extract_archive(win, c.display, c.target); });
  add_command(w, cmd::kExtractArchive, [](WindowState& win, const CommandCall& c) {
    extract_whole_archive(win, c.path, c.target.empty() ? std::nullopt : std::optional<std::string>(c.target));
  });
  add_command(w, cmd::kArchivePassword,
              [](WindowState& win, const CommandCall& c) { prompt_archive_password(win, c.display); });
  w.listeners.listing_applied.push_back(
      [](WindowState& win, Tab& tab, bool) { collection_read_ended(win, tab.id); });
  w.listeners.listing_failed.push_back([](WindowState& win, uint64_t tab_id) { collection_read_ended(win, tab_id); });
  w.listeners.display_refreshed.push_back([](WindowState& win, size_t) { forget_collection_reads(win, false); });
  w.listeners.closing.push_back([](WindowState& win) { forget_collection_reads(win, true); });
  auto host = std::make_unique<WindowToolsHost>(window);
  auto* globals = window->globals;
  auto controller = std::make_shared<ToolsController>(*host, globals->tools_state(), globals->archive_state());
  controller->wire();
  const uint64_t key = window->window_key;
  w.state_slots.get<ToolsSlot>() = ToolsSlot{std::move(host), controller};
  // The filter buttons open the filter editor on the tool's rule; its "Use it" hands the rule back.
  auto* tools = globals->tools_state();
  auto edit_filter = [key](int purpose) {
    return [key, purpose] {
      WindowRef win = window_by_key(key);
      auto c = tools_controller(key);
      if (!win || !c) return;
      CommandCall call;
      call.row = purpose;
      records::serialize_rule(call.target, purpose == 0 ? c->find().rule : c->sync().rule);
      run_command(*win, cmd::kFilterEdit, call);
    };
  };
  QObject::connect(tools, &ui::ToolsState::find_filter, tools, edit_filter(0));
  QObject::connect(tools, &ui::ToolsState::sync_filter, tools, edit_filter(1));
  for (std::string_view id : {cmd::kFindRule, cmd::kSyncRule}) {
    const bool find = std::string_view(id) == cmd::kFindRule;
    add_command(w, id, [find](WindowState& win, const CommandCall& call) {
      auto c = controller_of(win);
      auto rule = records::deserialize_rule(call.target);
      if (!c || !rule) return;
      if (find)
        c->set_find_rule(std::move(*rule));
      else
        c->set_sync_rule(std::move(*rule));
    });
  }
  add_tool_demo_scenes();
}

void open_find_tool(WindowState& window, int kind) {
  if (auto c = controller_of(window)) c->open_tool(kind);
}

bool tools_list_key(WindowState& window, int display, const QString& key, bool ctrl, bool shift, bool alt) {
  if (display < 0 || size_t(display) >= window.displays.size() || alt) return false;
  return tools_key(window, key, ctrl, shift, alt);
}

bool tools_key(WindowState& window, const QString& key, bool ctrl, bool shift, bool alt) {
  if (!ctrl || alt) return false;
  if (!shift && key.compare(QStringLiteral("f"), Qt::CaseInsensitive) == 0) {
    open_find_tool(window, 0);
    return true;
  }
  if (shift && key.compare(QStringLiteral("s"), Qt::CaseInsensitive) == 0) {
    open_find_tool(window, 1);
    return true;
  }
  return false;
}

void open_archive_dialog(WindowState& window, size_t display, std::optional<core::ArchiveKind> kind) {
  if (auto c = controller_of(window)) c->open_archive_dialog(display, kind);
}

void extract_archive(WindowState& window, size_t display, const std::string& destination) {
  if (auto c = controller_of(window)) c->extract_archive_items(display, destination);
}

void extract_whole_archive(WindowState& window, const std::string& archive,
                           const std::optional<std::string>& destination) {
  if (auto c = controller_of(window)) c->extract_whole_archive(archive, destination);
}

void prompt_archive_password(WindowState& window, size_t display) {
  if (auto c = controller_of(window)) c->prompt_archive_password(display);
}

size_t collection_reads_for_testing() { return collection_reads().size(); }

std::shared_ptr<ToolsController> tools_controller(uint64_t window_key) {
  WindowRef window = window_by_key(window_key);
  return window ? controller_of(*window) : nullptr;
}

void tools_job_event(WindowState& window, const jobs::JobEvent& event) {
  if (auto c = controller_of(window)) c->job_event(event);
  ToolsSlot* tools = window.state_slots.find<ToolsSlot>();
  if (const auto* finished = std::get_if<jobs::event::Finished>(&event); finished && tools)
    tools->host->job_finished(finished->id);
}

}  // namespace orv::app
