/*
 * Gives each window's tools a host and a controller, both filed under the window's key. wire_tools
 * makes the pair and ties its end to the window's engine; the other exported functions mostly look
 * the controller up by key and pass the call on, doing nothing when there is none. Menus and
 * prompts go out as values set on the shared UI objects and come back as signals, which the host
 * matches against the rows or the answer it still holds. Demo scenes drive the same controllers.
 */
#include "app/window/tools_window.h"

#include <QTimer>
#include <algorithm>
#include <map>
#include <set>

#include "app/job_engine.h"
#include "app/ui_thread.h"
#include "app/window/snapshot.h"
#include "app/window/tools.h"
#include "app/window/window.h"
#include "app/window/window_list.h"
#include "core/path.h"
#include "core/unicode.h"
#include "i18n/translate.h"
#include "ui/placement.h"
#include "ui/record_model.h"
#include "ui/shared_globals.h"
#include "vfs/listing.h"

namespace orv::app {
namespace {

QString q(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

// The window's services as the tools use them. Menus are the window's popup
// menu with rows that carry their action; prompts the window's text prompt
// with one pending answer.
class WindowToolsHost : public ToolsHost {
 public:
  // The window is held weakly, so the host doesn't keep it alive; once it is gone the queries
  // answer 0 or empty. The key is copied so that it can still be read then.
  explicit WindowToolsHost(const WindowRef& window)
      : window_(window), key_(window->window_key), globals_(ui::SharedGlobals::of(window->engine.get())) {
    ui::MainWindow* face = globals_->main_window();
    QObject::connect(face, &ui::MainWindow::popup_choose, face, [this](int row) { choose(row); });
    QObject::connect(face, &ui::MainWindow::close_popup_menu, face, [this](bool) {
      // The popup's signals arrive whoever filled it. Without rows of the tools' own, a close is
      // ignored here and a choice falls out of range in choose().
      if (!menu_.empty()) close_menu();
    });
    ui::MainState* state = globals_->main_state();
    QObject::connect(state, &ui::MainState::prompt_done, state, [this](bool accepted) { prompt_done(accepted); });
  }

  uint64_t window_key() const override { return key_; }
  size_t display_count() const override {
    auto w = window_.lock();
    return w ? w->displays.size() : 0;
  }
  size_t active_display() const override {
    auto w = window_.lock();
    return w ? w->active_display : 0;
  }
  std::string display_folder(size_t display) const override {
    auto w = window_.lock();
    if (!w || w->displays.empty()) return {};
    return pane_active_tab(*w, display)->location;
  }
  // The file lists keep no selection of their own yet: only what a demo
  // scene chose.
  std::vector<std::string> selection(size_t) const override { return chosen; }
  std::vector<std::string> chosen;

  void show_menu(std::vector<ToolMenuRow> rows, double x, double y) override {
    ui::MainWindow* face = globals_->main_window();
    std::vector<ui::MenuRow> shown;
    for (const auto& r : rows) {
      ui::MenuRow m;
      m.label = q(r.label);
      m.checked = r.checked;
      // A row without an action is shown disabled even if its own flag is false, unless it is a
      // separator.
      m.disabled = r.disabled || (!r.separator && !r.action);
      m.separator = r.separator;
      shown.push_back(m);
    }
    // Separators keep their place in both lists, so the row number the popup reports indexes menu_
    // directly: in {Open, separator, Delete}, row 2 is Delete.
    menu_ = std::move(rows);
    auto* model = new ui::RecordListModel<ui::MenuRow>(face);
    model->set_rows(std::move(shown));
    auto w = window_.lock();
    const double height = w && w->view ? w->view->height() : 840;
    face->set_popup_rows(model);
    face->set_popup_x(x);
    face->set_popup_y(y);
    face->set_popup_height(ui::popup_menu_height(model, height));
    face->set_popup_is_menu(true);
    // Opened last, when rows, place and height are set, so the popup doesn't appear with those of
    // an earlier menu.
    face->set_popup_menu_open(true);
  }

  void show_prompt(const ToolPrompt& p, PromptAnswer answer) override {
    ui::MainState* state = globals_->main_state();
    // One answer is pending at a time: a second prompt replaces the first one's answer, which is
    // then never called. The fields set empty below clear what an earlier prompt left in the
    // shared state.
    answer_ = std::move(answer);
    state->set_prompt_password(p.password);
    state->set_prompt_confirm_only(false);
    state->set_prompt_detail({});
    state->set_prompt_check_label({});
    state->set_prompt_title(q(p.title));
    state->set_prompt_label(q(p.label));
    state->set_prompt_ok_text(q(p.ok_text));
    state->set_prompt_text(q(p.text));
    state->set_prompt_error({});
    state->set_prompt_open(true);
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
        // A notice shown in the meantime stays: if "Copied" is replaced by "Failed" after 5 s, the
        // titles differ when the 8 s are over and nothing closes.
        if (face->notice_title() == title) face->set_notice_open(false);
      });
  }

  std::optional<std::string> submit_job(jobs::JobSpec spec) override {
    auto id = submit_to_engine(std::move(spec));
    // A job that wasn't taken has no id and so leaves no record against this window.
    if (id) remember_job_window(*id, key_);
    return id;
  }

  void open_location(size_t display, const std::string& folder, const std::string&) override {
    auto w = window_.lock();
    if (!w || w->displays.empty()) return;
    pane_active_tab(*w, display)->location = folder;
  }
  // Collections are listed by the displays once they show them.
  void collection_changed(std::string_view, bool) override {}
  void show_collection(std::string_view) override {}
  std::vector<std::string> collection_selection(std::string_view) const override { return {}; }
  bool select_in_collection(std::string_view, const std::set<std::string>&) override { return false; }
  void delete_collection_selection(std::string_view) override {}
  void refresh_toolbars() override {}
  void focus_list() override { ui::request_list_focus(globals_->main_window()); }
  void refresh_display(size_t) override {}

  std::function<void(std::function<void()>)> poster() const override {
    // Captures the key alone, neither the host nor the window, so a worker may keep the function
    // longer than both.
    return [key = key_](std::function<void()> work) {
      post_to_window(key, [work = std::move(work)](WindowState&) { work(); });
    };
  }
  // The qualifier is needed: a plain start_worker would name this member and call itself without
  // end.
  bool start_worker(std::function<void()> body) override { return app::start_worker(std::move(body)); }

 private:
  void close_menu() {
    // Emptied before the popup closes, so a close signal raised by that finds no rows and stops
    // there.
    menu_.clear();
    globals_->main_window()->set_popup_menu_open(false);
  }
  void choose(int row) {
    if (row < 0 || static_cast<size_t>(row) >= menu_.size()) return;
    // Copied out first, since close_menu() destroys the rows. The menu closes before the action
    // runs, so an action that shows a further menu doesn't have it closed again.
    auto action = menu_[static_cast<size_t>(row)].action;
    close_menu();
    if (action) action();
    // The keyboard goes back where it was, unless the choice opened a dialog.
    ui::request_list_focus(globals_->main_window());
  }
  void prompt_done(bool accepted) {
    ui::MainState* state = globals_->main_state();
    // Nothing is pending when the prompt wasn't opened by show_prompt or has been settled already.
    if (!answer_) return;
    if (!accepted) {
      // Cancelling drops the answer without calling it, so the tool that asked isn't told.
      answer_ = nullptr;
      state->set_prompt_open(false);
      return;
    }
    // A password is taken as typed; other answers trimmed.
    const std::string typed = state->prompt_text().toStdString();
    const std::string text = state->prompt_password() ? typed : std::string(core::trim_white(typed));
    // An error text keeps the prompt open and the answer pending, so the user can correct the
    // input and accept again; an empty optional settles it.
    if (auto error = answer_(text)) {
      state->set_prompt_error(q(*error));
      return;
    }
    answer_ = nullptr;
    state->set_prompt_open(false);
  }

  WindowWeak window_;
  uint64_t key_;
  ui::SharedGlobals* globals_;
  // The rows of the open tools menu, in the order shown; empty while none is open.
  std::vector<ToolMenuRow> menu_;
  PromptAnswer answer_;
};

struct ToolsEntry {
  std::unique_ptr<WindowToolsHost> host;
};
// One entry per window key, from wire_tools until the window's engine is destroyed. UI objects and
// controllers refer to the hosts, so an entry mustn't be erased earlier.
std::map<uint64_t, ToolsEntry>& hosts() {
  static std::map<uint64_t, ToolsEntry> map;
  return map;
}

std::shared_ptr<ToolsController> controller_of(WindowState& window) { return tools_controller(window.window_key); }

// The demo's selection: what the display has selected, else everything it shows.
std::vector<std::string> demo_items(WindowState& window) {
  const std::string folder = pane_active_tab(window, window.active_display)->location;
  std::vector<std::string> out;
  auto listed = vfs::list_folder(folder);
  if (!listed) return out;
  std::vector<std::string> names;
  for (const auto& e : *listed)
    if (!e.hidden) names.push_back(e.name);
  // By byte value, so "Zoo.txt" comes before "apple.txt"; the first item is thus the same whatever
  // order the listing has.
  std::sort(names.begin(), names.end());
  for (const auto& n : names) out.push_back(core::join_path(folder, n));
  return out;
}

void add_tool_demo_scenes() {
  // wire_tools runs for each window, but one registration serves them all, as a scene gets its
  // window as an argument.
  static bool added = false;
  if (added) return;
  added = true;
  add_demo_scene("find", [](WindowState& w) {
    auto c = controller_of(w);
    if (!c) return;
    c->open_tool(0);
    ui::SharedGlobals::of(w.engine.get())->tools_state()->set_find_name(QStringLiteral("*.png"));
    c->start_find();
  });
  add_demo_scene("sync", [](WindowState& w) {
    if (auto c = controller_of(w)) {
      c->open_tool(1);
      c->start_sync_compare();
    }
  });
  add_demo_scene("sync-run", [](WindowState& w) {
    auto c = controller_of(w);
    if (!c) return;
    c->open_tool(1);
    c->start_sync_compare();
    // The window may close within the 1.5 s, so the timer holds the key and looks the controller
    // up again.
    QTimer::singleShot(1500, [key = w.window_key] {
      if (auto again = tools_controller(key)) again->run_sync();
    });
  });
  add_demo_scene("zip", [](WindowState& w) {
    auto c = controller_of(w);
    auto entry = hosts().find(w.window_key);
    if (!c || entry == hosts().end()) return;
    // The first item of the folder, as if the user had selected it.
    auto items = demo_items(w);
    if (!items.empty()) entry->second.host->chosen = {items.front()};
    c->open_archive_dialog(w.active_display);
    // The choice lasts for this one call; afterwards selection() is empty again.
    entry->second.host->chosen.clear();
  });
}

}  // namespace

void wire_tools(const WindowRef& window) {
  auto host = std::make_unique<WindowToolsHost>(window);
  auto* globals = ui::SharedGlobals::of(window->engine.get());
  auto controller = std::make_shared<ToolsController>(*host, globals->tools_state(), globals->archive_state());
  controller->wire();
  const uint64_t key = window->window_key;
  set_tools_controller(key, controller);
  // Moving the pointer leaves the host at its address, so the reference given to the controller
  // above stays good.
  hosts()[key] = ToolsEntry{std::move(host)};
  // The controller and its host go with the window's engine.
  QObject::connect(window->engine.get(), &QObject::destroyed, [key] {
    // The controller goes first because it was built on a reference to the host.
    drop_tools_controller(key);
    hosts().erase(key);
  });
  add_tool_demo_scenes();
}

// The kind is passed on unchanged; the demo scenes use 0 for find and 1 for sync.
void open_find_tool(WindowState& window, int kind) {
  if (auto c = controller_of(window)) c->open_tool(kind);
}

void open_archive_dialog(WindowState& window, size_t display) {
  if (auto c = controller_of(window)) c->open_archive_dialog(display);
}

bool archive_dialog_open(WindowState& window) {
  // Read from the UI state itself, so it answers without a controller too.
  return ui::SharedGlobals::of(window.engine.get())->archive_state()->open();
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

void tools_job_event(WindowState& window, const jobs::JobEvent& event) {
  if (auto c = controller_of(window)) c->job_event(event);
}

}  // namespace orv::app
