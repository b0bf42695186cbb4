/*
 * Edits a rule made of lines in a per-window editor and puts the finished rule to use. The UI's
 * signals and menus end in small setters that change the FilterEditor and then call
 * refresh_filter_editor, the one place that copies it into the UI state. Closing with OK hands the
 * rule as JSON to Find or Synchronize, or stores it and selects with it. A selection needing only
 * listed facts runs at once; one that reads file text or properties runs on a worker, whose result
 * is posted back to the UI thread and checked against the run's serial and the tab.
 */
#include "app/filters/filter_editor.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <system_error>
#include <thread>

#include "app/base/command_ids.h"
#include "app/base/test_hooks.h"
#include "app/base/ui_thread.h"
#include "app/display/property_values.h"
#include "app/tab/selection.h"
#include "app/tab/status.h"
#include "app/window/commands.h"
#include "app/window/display_rows.h"
#include "app/window/popup_menu.h"
#include "app/window/snapshot.h"
#include "app/window/window_list.h"
#include "app/window/window_notices.h"
#include "app/window/wiring.h"
#include "core/path.h"
#include "core/properties.h"
#include "core/unicode.h"
#include "core/view.h"
#include "i18n/translate.h"
#include "records/rules.h"
#include "shell/propstore.h"
#include "store/settings.h"
#include "store/store.h"
#include "sys/clock.h"
#include "sys/files.h"
#include "sys/systime.h"
#include "tools/scans.h"
#include "ui/record_model.h"
#include "ui/records_gen.h"
#include "ui/shared_globals.h"

namespace orv::app {
namespace {

using core::ClauseField;
using core::ClauseFieldKind;
using core::ClauseOp;
using i18n::translate;

QString q(std::string_view s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }
std::string tr(std::string_view text) { return translate("", text); }

using LinesModel = ui::RecordListModel<ui::FilterLine>;

// A matching of a rule on a worker: which run is the newest, and its stop.
struct RuleRun {
  uint64_t serial = 0;
  std::shared_ptr<std::atomic<bool>> stop;
};

// Not copyable, because destroying a copy would raise the shared stop flag and end the original's
// run.
struct FilterWindow {
  FilterWindow() = default;
  FilterWindow(const FilterWindow&) = delete;
  FilterWindow& operator=(const FilterWindow&) = delete;
  ~FilterWindow() {
    if (run.stop) run.stop->store(true);  // a matching run still going ends with its window
  }
  // Empty while the editor is closed; the setters test this first and do nothing then.
  std::optional<FilterEditor> editor;
  RuleRun run;
  // True from the start of a worker run until its result comes back or the run is given up; the
  // message line shows "Selecting…" meanwhile.
  bool busy = false;
};

FilterWindow& state_of(WindowState& w) { return w.state_slots.get<FilterWindow>(); }
ui::FilterState* ui_of(WindowState& w) { return w.globals->filter_state(); }

std::function<int64_t()>& clock_fn() {
  // One clock for all windows. While it is empty the system clock is used, so setting an empty
  // function brings that back.
  static std::function<int64_t()> now;
  return now;
}
int64_t now() { return clock_fn() ? clock_fn()() : sys::now_ms(); }

// The current time and the conversion from local time are given to the compiler, so a compiled
// rule belongs to the moment it was made; it is compiled anew for each selection.
sys::Expected<core::CompiledRule, core::RuleCompileError> compile_now(const core::Rule& rule) {
  return core::compile_rule(rule, now(), sys::utc_from_local);
}

// The sign is tested before the cast, as a -1 would turn into a huge size_t.
bool valid_index(const FilterEditor& e, int index) { return index >= 0 && size_t(index) < e.rule.clauses.size(); }

// An edit of a line: the loaded filter is forgotten and the message goes.
void edited(FilterEditor& e) {
  // Once a line differs, the rule is no longer the saved filter it came from, so that name must
  // not stay shown as chosen.
  e.chosen.reset();
  e.message.clear();
}

// Case and whole words together give "Aa, whole words"; with no option set the button just says
// "Options".
std::string options_text(const core::Clause& c) {
  std::string out;
  auto add = [&](const std::string& s) { out += (out.empty() ? "" : ", ") + s; };
  if (c.case_) add("Aa");
  if (c.accents) add("é=e");
  if (c.whole_words) add(tr("whole words"));
  return out.empty() ? tr("Options") : out;
}

// The options change how text is compared, so they are offered for text fields only, and not for
// operators that compare no typed text, such as Filled or Blank.
bool options_apply(const core::Clause& c) {
  if (!core::clause_field_is_text(c.field)) return false;
  switch (c.op) {
    case ClauseOp::Files: case ClauseOp::Folders: case ClauseOp::More: case ClauseOp::Less:
    case ClauseOp::Filled: case ClauseOp::Blank:
      return false;
    default:
      return true;
  }
}

std::vector<store::SavedFilter> read_saved() {
  auto list = store::store_list_filters(store::ui_store());
  // A store that can't be read shows as no saved filters.
  if (!list) return {};
  // The names are ordered without regard to case, and the stable sort leaves equal names in the
  // store's order. The menu's row numbers index this order.
  std::stable_sort(list->begin(), list->end(), [](const store::SavedFilter& a, const store::SavedFilter& b) {
    return core::to_lower_full(a.name) < core::to_lower_full(b.name);
  });
  return std::move(*list);
}

// Points into `e.saved`, so the result is no longer valid once that list is replaced. An id that
// isn't in the list counts as none chosen.
const store::SavedFilter* chosen_filter(const FilterEditor& e) {
  if (!e.chosen) return nullptr;
  for (const auto& f : e.saved)
    if (f.id == *e.chosen) return &f;
  return nullptr;
}

void show_menu(WindowState& w, std::vector<ui::MenuRow> rows, std::vector<MenuAction> actions, double x, double y,
               int highlighted = -1) {
  show_popup_menu(w, MenuKind::Actions, w.active_display, std::move(rows), std::move(actions), x, y, true,
                  highlighted);
}

ui::MenuRow menu_row(const std::string& label, bool checked = false, bool submenu = false, bool disabled = false) {
  ui::MenuRow r;
  r.label = q(label);
  r.checked = checked;
  r.submenu = submenu;
  r.disabled = disabled;
  return r;
}

ui::MenuRow separator_row() {
  ui::MenuRow r;
  r.separator = true;
  return r;
}

// The properties of a category (or the custom fields), by lower-cased label.
std::vector<std::pair<std::string, uint8_t>> category_properties(std::string_view category) {
  std::vector<std::pair<std::string, uint8_t>> out;
  for (size_t i = 0; i < core::PROPERTIES.size(); ++i)
    if (core::property_in_category(core::PROPERTIES[i], category))
      out.emplace_back(core::clause_field_label(ClauseField::property(uint8_t(i))), uint8_t(i));
  std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) {
    return core::to_lower_full(a.first) < core::to_lower_full(b.first);
  });
  return out;
}

std::vector<std::pair<std::string, uint8_t>> custom_clause_fields() {
  std::vector<std::pair<std::string, uint8_t>> out;
  for (const core::Column& c : core::custom_field_columns())
    out.emplace_back(core::clause_field_label(ClauseField::property(c.index)), c.index);
  return out;
}

void show_property_menu(WindowState& w, int index, std::vector<std::pair<std::string, uint8_t>> fields, double x,
                        double y) {
  const FilterEditor* e = filter_editor(w);
  // Checked again because this menu opens from another menu's action, by which time the editor may
  // be closed or the line removed.
  if (!e || !valid_index(*e, index)) return;
  const ClauseField current = e->rule.clauses[size_t(index)].field;
  std::vector<ui::MenuRow> rows;
  std::vector<MenuAction> actions;
  for (const auto& [label, property] : fields) {
    rows.push_back(menu_row(label, current == ClauseField::property(property)));
    // The property is held by value: the loop's variables are gone when the action runs.
    actions.push_back([index, p = property](WindowState& window) {
      set_filter_clause_field(window, index, ClauseField::property(p));
    });
  }
  show_menu(w, std::move(rows), std::move(actions), x, y);
}

// The result of a selection by a rule, as the editor and the notice say it.
std::string selection_text(const Tab& tab) {
  // Counts what is selected now, after the mask has been applied. With 3 of 40 selected the
  // English text is "Selected 3 of 40 items here".
  const auto& s = tab.selection.selected;
  const size_t n = size_t(std::count(s.begin(), s.end(), true));
  if (n == 0) return tr("Nothing here passes the filter");
  return i18n::fill_placeholders(tr("Selected {0} of {1} items here"),
                                 {std::to_string(n), std::to_string(tab.entries.size())});
}

// Selects in the active display's active tab what passes; `done` gets the
// sentence (on the UI thread, at once or after the worker).
void select_with_rule(WindowState& w, const core::Rule& rule, std::function<void(WindowState&, std::string)> done) {
  // A new selection replaces the last one, so the older worker is told to stop before anything
  // else.
  FilterWindow& fw = state_of(w);
  if (fw.run.stop) fw.run.stop->store(true);
  fw.busy = false;
  // A rule that doesn't compile changes no selection; the compiler's message becomes the sentence
  // for `done`.
  auto compiled = compile_now(rule);
  if (!compiled) {
    done(w, compiled.error().message);
    return;
  }
  // The index is kept within the displays; the window must have at least one, since size() - 1
  // would wrap at zero.
  const size_t display = std::min(w.active_display, w.displays.size() - 1);
  TabRef tab = display_active_tab(w, display);
  // Both paths end here. The selection is changed inside tab_change_selection, and then the
  // status, the display and the command states, which depend on it, are brought up to date.
  auto apply = [display](WindowState& window, Tab& t, const std::vector<bool>& mask) {
    tab_change_selection(t, [&](Tab& tt) {
      auto& s = tt.selection.selected;
      // Bounded by both sizes, so a difference between the mask and the selection can't run past
      // either.
      for (size_t i = 0; i < s.size() && i < mask.size(); ++i) s[i] = mask[i];
    });
    tab_update_status(t);
    refresh_display(window, display);
    command_states_changed(window);
  };
  // Names, sizes, dates and attributes are already in the listing, so no file is opened and no
  // worker is needed.
  if (!rule_reads_items(rule)) {
    apply(w, *tab, match_tab_entries(*compiled, *tab));
    done(w, selection_text(*tab));
    return;
  }
  // Text and properties are read on a worker; the window keeps drawing.
  fw.run.serial += 1;
  // A new flag for each run: lowering the old one would set the worker just stopped going again.
  fw.run.stop = std::make_shared<std::atomic<bool>>(false);
  fw.busy = true;
  const uint64_t serial = fw.run.serial;
  // The worker holds a key and a weak tab, not the window and the tab themselves, so it keeps
  // neither alive and can find either gone.
  const uint64_t key = w.window_key;
  // Compared when the result arrives: the mask goes by position, so on another listing it would
  // select the wrong items.
  const uint64_t generation = tab->generation;
  TabWeak weak_tab = tab;
  auto stop = fw.run.stop;
  // Gathered here on the UI thread, as the worker must not read the tab while the window can
  // change it.
  std::vector<RuleEntry> entries = rule_entries(*tab);
  // Mutable, so that the worker can move the callback on into the posted step.
  auto body = [key, serial, generation, weak_tab, stop, entries = std::move(entries), rule = std::move(*compiled),
               apply, done = std::move(done)]() mutable {
    auto mask = match_rule_entries(rule, entries, true, stop.get());
    post_to_ui([key, serial, generation, weak_tab, mask = std::move(mask), apply, done = std::move(done)] {
      WindowRef window = window_by_key(key);
      if (!window) return;
      FilterWindow& state = state_of(*window);
      // A newer run owns `busy` and `stop`, so an older result leaves without touching them.
      if (state.run.serial != serial) return;
      state.busy = false;
      state.run.stop.reset();
      TabRef t = weak_tab.lock();
      // Only the same tab, still on the same listing, takes the result.
      if (!mask || !t || t->generation != generation || t != display_active_tab(*window, window->active_display))
        return;
      apply(*window, *t, *mask);
      done(*window, selection_text(*t));
    });
  };
  if (!start_worker(std::move(body))) {
    fw.busy = false;
    done(w, tr("Couldn't start the search."));
  }
}

// Tells the editor's message line what a try gave, while it is still open.
void show_in_editor(WindowState& w, std::string text) {
  // The answer can arrive after the editor was closed, and there is no message line to write to
  // then.
  FilterWindow& fw = state_of(w);
  if (!fw.editor) return;
  fw.editor->message = std::move(text);
  refresh_filter_editor(w, false);
}

void add_demo() {
  // Wiring happens per window, but the scene is registered once for the whole program.
  static bool added = false;
  if (added) return;
  added = true;
  add_demo_scene("filter", load_example_filter);
}

}  // namespace

// The slot is looked up and not made, so asking leaves the window as it is. The pointer is good
// only until the editor is closed or opened anew.
const FilterEditor* filter_editor(const WindowState& w) {
  const FilterWindow* f = w.state_slots.find<FilterWindow>();
  return f && f->editor ? &*f->editor : nullptr;
}

bool filter_matching_busy(const WindowState& w) {
  const FilterWindow* f = w.state_slots.find<FilterWindow>();
  return f && f->busy;
}

void set_filter_clock(std::function<int64_t()> now) { clock_fn() = std::move(now); }

// Decides whether a matching needs a worker: one line on text or a property is enough, however
// many others there are.
bool rule_reads_items(const core::Rule& rule) {
  return std::any_of(rule.clauses.begin(), rule.clauses.end(), [](const core::Clause& c) {
    return c.field.kind == ClauseFieldKind::Text || c.field.kind == ClauseFieldKind::Property;
  });
}

namespace {

uint32_t attributes_of(const ListedEntry& e) {
  // The listing keeps these facts as separate flags; they are joined into the bit mask that a
  // rule's item carries.
  auto bit = [](bool on, sys::FileAttribute a) { return on ? uint32_t{a} : 0; };
  return bit(e.facts.readonly, sys::FILE_ATTRIBUTE_READONLY) | bit(e.facts.hidden, sys::FILE_ATTRIBUTE_HIDDEN) |
         bit(e.facts.system, sys::FILE_ATTRIBUTE_SYSTEM) | bit(e.facts.offline, sys::FILE_ATTRIBUTE_OFFLINE) |
         bit(e.is_dir(), sys::FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace

std::vector<bool> match_tab_entries(const core::CompiledRule& rule, const Tab& tab) {
  std::vector<bool> mask(tab.entries.size(), false);
  // Lookups that find nothing: a line on text or a property gets no value here, so rules with such
  // lines belong in match_rule_entries.
  const core::TextLookup no_text = [] { return std::optional<std::string>(); };
  const core::PropertyLookup no_property = core::no_property_value;
  for (size_t i = 0; i < tab.entries.size(); ++i) {
    const ListedEntry& e = tab.entries[i];
    core::RuleItem item;
    item.name = e.name();
    const size_t cut = e.location.text().rfind('\\');
    // For C:\Pics\a.jpg the folder is C:\Pics; an entry whose location has no backslash takes the
    // tab's own.
    item.folder = cut == std::string::npos ? std::string_view(tab.location.text()) : std::string_view(e.location.text()).substr(0, cut);
    item.size = e.facts.size;
    // A time below zero is raised to 0 before the rule sees it; the same is done in rule_entries,
    // so both ways of matching compare alike.
    item.modified = std::max<int64_t>(e.facts.modified, 0);
    item.created = std::max<int64_t>(e.facts.created, 0);
    item.attributes = attributes_of(e);
    item.is_folder = e.is_dir();
    mask[i] = core::rule_matches_with(rule, item, no_text, no_property);
  }
  return mask;
}

// Keeps the order of the tab's entries, one for one: the mask made from this list is later applied
// to the tab by position.
std::vector<RuleEntry> rule_entries(const Tab& tab) {
  std::vector<RuleEntry> out;
  out.reserve(tab.entries.size());
  for (const ListedEntry& e : tab.entries) {
    RuleEntry r;
    r.name = e.name();
    r.path = e.location.text();
    // An entry without a parent path counts as lying in the tab's folder.
    r.folder = core::parent_path(e.location.text()).value_or(tab.location.text());
    r.size = e.facts.size;
    r.modified = std::max<int64_t>(e.facts.modified, 0);
    r.created = std::max<int64_t>(e.facts.created, 0);
    r.attributes = attributes_of(e);
    r.is_folder = e.is_dir();
    r.on_disk = e.on_disk;
    out.push_back(std::move(r));
  }
  return out;
}

namespace {

// A property of an entry for a property line: the program's own details and
// the custom fields as the property columns show them, the rest from the
// file's property store.
std::optional<core::PropertyValue> entry_property(const RuleEntry& e, uint8_t index) {
  const core::PropertyDef* row = core::property_row(index);
  // The file's store is asked only for built-in properties that aren't the program's own; custom
  // fields and own details take the path below.
  if (index < core::kFirstCustomIndex && !(row && core::is_own_property(*row)))
    return tools::read_rule_property(e.path, index);
  const std::atomic<uint8_t> never{0};
  auto [shown, key] = item_property_text(e.path, e.is_folder, e.size, index, never);
  // An empty text means no value at all, not a value that is empty.
  if (shown.empty()) return std::nullopt;
  core::PropertyValue value;
  // A sort key that differs from the text may carry the number behind it, which lets a rule
  // compare by size instead of by letters; if the key is the text itself, there is only text to
  // compare.
  if (key != shown)
    if (auto number = shell::number_of_sort_key(key)) {
      value.has_number = true;
      value.number = *number;
    }
  value.text = std::move(shown);
  return value;
}

// Whether the entry passes; `text` is the thread's buffer for file text.
bool entry_matches(const core::CompiledRule& rule, const RuleEntry& e, bool reads, std::string& text) {
  core::RuleItem item;
  item.name = e.name;
  item.folder = e.folder;
  item.size = e.size;
  item.modified = e.modified;
  item.created = e.created;
  item.attributes = e.attributes;
  item.is_folder = e.is_folder;
  // Items inside an archive or on a server have no text and no properties.
  const bool readable = reads && e.on_disk && !e.is_folder;
  // The two lookups are passed as functions, so a file is opened only when the matching asks for
  // its text or a property.
  return core::rule_matches_with(
      rule, item,
      [&]() -> std::optional<std::string> {
        if (!readable || !tools::read_text_file_into(e.path, text)) return std::nullopt;
        return std::move(text);
      },
      [&](uint8_t index) -> std::optional<core::PropertyValue> {
        // Folders pass here but not in the text lookup: a folder can have properties, yet no text
        // to read.
        if (!reads || !e.on_disk) return std::nullopt;
        return entry_property(e, index);
      });
}

// How many threads read files for one matching: the processors, at most eight.
unsigned matching_threads(size_t entries) {
  const unsigned cores = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
  // One thread for every 32 entries, at least one: 20 entries give 1, 100 give 3, and 1000 on four
  // processors give 4. An unknown processor count is reported as 0 and raised to 1.
  return unsigned(std::clamp<size_t>(entries / 32, 1, cores));
}

}  // namespace

std::optional<std::vector<bool>> match_rule_entries(const core::CompiledRule& rule, const std::vector<RuleEntry>& entries,
                                                    bool reads, const std::atomic<bool>* stop) {
  // Each entry's result by index, so the threads share no word of it.
  std::vector<uint8_t> passes(entries.size(), 0);
  // The next entry not yet taken. Threads draw batches of eight from it: with 20 entries the
  // batches start at 0, 8 and 16, and a draw of 24 ends the loop.
  std::atomic<size_t> next{0};
  std::atomic<bool> stopped{false};
  auto work = [&] {
    std::string text;
    constexpr size_t kBatch = 8;
    for (size_t first; (first = next.fetch_add(kBatch, std::memory_order_relaxed)) < entries.size();) {
      for (size_t i = first; i < std::min(first + kBatch, entries.size()); ++i) {
        // Tested before each entry and not each batch, since a single entry can mean reading a
        // whole file.
        if (stop && stop->load(std::memory_order_relaxed)) {
          stopped.store(true, std::memory_order_relaxed);
          return;
        }
        passes[i] = entry_matches(rule, entries[i], reads, text);
      }
    }
  };
  std::vector<std::thread> helpers;
  // Without reading, the work is too light to be worth helpers.
  const unsigned threads = reads ? matching_threads(entries.size()) : 1;
  // Counts from 1 because the calling thread does its share too.
  for (unsigned t = 1; t < threads; ++t) {
    try {
      helpers.emplace_back(work);
    } catch (const std::system_error&) {
      break;  // fewer helpers: this thread takes what is left
    }
  }
  work();
  // The helpers use this function's locals by reference, so they must all have ended before it
  // returns; the joins also make their results visible here.
  for (std::thread& t : helpers) t.join();
  // A stopped matching gives no mask at all, never a partial one. The flag is read once more for a
  // stop raised after the last entry was taken.
  if (stopped.load() || (stop && stop->load(std::memory_order_relaxed))) return std::nullopt;
  return std::vector<bool>(passes.begin(), passes.end());
}

// Reopening replaces the editor that was there, with its message and chosen filter. `start` counts
// for Find and Synchronize only; Select begins with the rule it last used.
void open_filter_editor(WindowState& w, FilterPurpose purpose, std::optional<core::Rule> start) {
  core::Rule rule;
  if (purpose == FilterPurpose::Select) {
    // A failed read and a setting that was never stored both leave the rule empty, and it then
    // gets its first line below.
    if (auto stored = store::store_get_setting_rule(store::ui_store(), "filter.select"); stored && *stored)
      rule = **stored;
  } else if (start) {
    rule = std::move(*start);
  }
  // The editor always opens with at least one line to fill in.
  if (rule.clauses.empty()) rule.clauses.push_back(core::new_clause(ClauseField::Name, ClauseOp::Matches, ""));
  FilterWindow& fw = state_of(w);
  if (fw.run.stop) fw.run.stop->store(true);
  fw.busy = false;
  // The saved filters are read once here; after that the list is read anew only when a filter is
  // saved or deleted.
  fw.editor = FilterEditor{std::move(rule), read_saved(), {}, std::nullopt, purpose};
  ui::FilterState* ui = ui_of(w);
  ui->set_lines(new LinesModel(ui));
  ui->set_save_name(QString());
  ui->set_pending_value(QString());
  ui->set_title(q(tr(purpose == FilterPurpose::Find          ? ORV_N("Find with a filter")
                     : purpose == FilterPurpose::Synchronize ? ORV_N("Filter for Synchronize")
                                                             : ORV_N("Select with a filter"))));
  ui->set_ok_text(q(tr(purpose == FilterPurpose::Select ? ORV_N("Select") : ORV_N("Use it"))));
  // The lines are filled in before the panel is shown, so it doesn't open empty.
  refresh_filter_editor(w, true);
  ui->set_open(true);
}

// Builds every row from the rule and hands over what changed. With `full` the whole model is
// replaced; without it only rows that differ are set, which spares the line being typed in.
void refresh_filter_editor(WindowState& w, bool full) {
  const FilterEditor* e = filter_editor(w);
  if (!e) return;
  ui::FilterState* ui = ui_of(w);
  auto* model = dynamic_cast<LinesModel*>(ui->lines());
  // If the state holds no model of this kind, a new one is made, and it has to be filled whole.
  if (!model) {
    model = new LinesModel(ui);
    ui->set_lines(model);
    full = true;
  }
  const auto errors = core::clause_errors(e->rule.clauses, now(), sys::utc_from_local);
  std::vector<ui::FilterLine> rows;
  bool valid = true;
  for (size_t i = 0; i < e->rule.clauses.size(); ++i) {
    const core::Clause& c = e->rule.clauses[i];
    ui::FilterLine row;
    // Errors are matched to lines by position, and one bad line makes the whole rule invalid.
    if (i < errors.size() && errors[i]) {
      row.error = q(*errors[i]);
      valid = false;
    }
    row.field_label = q(core::clause_field_label(c.field));
    row.op_label = q(core::clause_op_label(c.op));
    row.value = q(c.value);
    row.example = q(core::clause_value_example(c.field, c.op));
    row.options_label = q(options_text(c));
    row.needs_value = core::clause_op_has_value(c.op);
    row.negated = c.not_;
    row.has_options = options_apply(c);
    rows.push_back(std::move(row));
  }
  // Setting single rows works only while the row count is unchanged, so an added or removed line
  // leads to a full replacement.
  if (full || model->rows().size() != rows.size()) {
    model->set_rows(std::move(rows));
  } else {
    for (size_t i = 0; i < rows.size(); ++i)
      if (!(model->rows()[i] == rows[i])) model->set_row(int(i), rows[i]);
  }
  ui->set_match_label(q(tr(e->rule.any ? ORV_N("any line") : ORV_N("every line"))));
  const store::SavedFilter* chosen = chosen_filter(*e);
  ui->set_saved_filter_label(chosen ? q(chosen->name) : q(tr("Saved filters")));
  ui->set_saved_filter_chosen(chosen != nullptr);
  // try_filter reads this back, so it has to follow the rule at every refresh.
  ui->set_clauses_valid(valid);
  // While a worker runs, its progress text stands in front of the stored message, which shows
  // again once the run is over.
  ui->set_message(q(filter_matching_busy(w) ? tr("Selecting…") : e->message));
}

void add_filter_clause(WindowState& w, ClauseField field) {
  FilterWindow& fw = state_of(w);
  if (!fw.editor) return;
  const auto ops = core::clause_field_ops(field);
  // A new line starts with the first operator its field offers, or Matches if the field offers
  // none.
  fw.editor->rule.clauses.push_back(core::new_clause(field, ops.empty() ? ClauseOp::Matches : ops.front(), ""));
  edited(*fw.editor);
  refresh_filter_editor(w, true);
}

void remove_filter_clause(WindowState& w, int index) {
  FilterWindow& fw = state_of(w);
  if (!fw.editor) return;
  if (valid_index(*fw.editor, index)) fw.editor->rule.clauses.erase(fw.editor->rule.clauses.begin() + index);
  edited(*fw.editor);
  refresh_filter_editor(w, true);
}

void set_filter_clause_field(WindowState& w, int index, ClauseField field) {
  FilterWindow& fw = state_of(w);
  if (!fw.editor) return;
  // Changing the field goes through core, as the operator and value were chosen for the old field;
  // the refresh below shows whatever the line has become.
  if (valid_index(*fw.editor, index)) core::set_clause_field(fw.editor->rule.clauses[size_t(index)], field);
  edited(*fw.editor);
  refresh_filter_editor(w, true);
}

void set_filter_clause_op(WindowState& w, int index, ClauseOp op) {
  FilterWindow& fw = state_of(w);
  if (!fw.editor) return;
  if (valid_index(*fw.editor, index)) {
    core::Clause& c = fw.editor->rule.clauses[size_t(index)];
    const auto ops = core::clause_field_ops(c.field);
    // An operator the field doesn't offer is ignored, so a line can't hold a pair its own menu
    // wouldn't show.
    if (std::find(ops.begin(), ops.end(), op) != ops.end()) c.op = op;
  }
  edited(*fw.editor);
  refresh_filter_editor(w, true);
}

void set_filter_clause_value(WindowState& w, int index, const std::string& text) {
  FilterWindow& fw = state_of(w);
  if (!fw.editor) return;
  ui_of(w)->set_pending_value(q(text));
  // An unchanged text isn't an edit: otherwise a repeated signal would forget the chosen filter
  // and clear its message.
  if (valid_index(*fw.editor, index) && fw.editor->rule.clauses[size_t(index)].value != text) {
    fw.editor->rule.clauses[size_t(index)].value = text;
    edited(*fw.editor);
  }
  refresh_filter_editor(w, false);
}

void set_filter_clause_not(WindowState& w, int index, bool on) {
  FilterWindow& fw = state_of(w);
  if (!fw.editor) return;
  if (valid_index(*fw.editor, index)) {
    fw.editor->rule.clauses[size_t(index)].not_ = on;
    edited(*fw.editor);
  }
  refresh_filter_editor(w, false);
}

void flip_filter_clause_option(WindowState& w, int index, int option) {
  FilterWindow& fw = state_of(w);
  if (!fw.editor) return;
  if (valid_index(*fw.editor, index)) {
    core::Clause& c = fw.editor->rule.clauses[size_t(index)];
    // Option 0 is case, 1 accents, any other whole words, in the order of the rows in
    // show_clause_options_menu.
    bool& flag = option == 0 ? c.case_ : option == 1 ? c.accents : c.whole_words;
    flag = !flag;
    edited(*fw.editor);
  }
  refresh_filter_editor(w, false);
  refresh_filter_editor(w, true);
}

void set_filter_match_any(WindowState& w, bool any) {
  FilterWindow& fw = state_of(w);
  if (!fw.editor) return;
  fw.editor->rule.any = any;
  edited(*fw.editor);
  refresh_filter_editor(w, true);
}

void load_saved_filter(WindowState& w, int row) {
  FilterWindow& fw = state_of(w);
  if (!fw.editor) return;
  FilterEditor& e = *fw.editor;
  // The row comes from a menu that was built earlier, so it is checked against the list as it is
  // now.
  if (row < 0 || size_t(row) >= e.saved.size()) return;
  const store::SavedFilter f = e.saved[size_t(row)];
  auto rule = records::deserialize_rule(f.clauses);
  if (!rule) {
    // The user's lines stay: an unreadable filter is never loaded as an empty rule.
    e.message = i18n::fill_placeholders(tr("{0} can't be read."), {f.name});
  } else {
    e.rule = std::move(*rule);
    // The rule now equals the saved one, so it is marked as chosen; the next edit of a line
    // removes the mark.
    e.chosen = f.id;
    e.message = i18n::fill_placeholders(tr("Loaded {0}."), {f.name});
    // Putting the name in the save field lets a changed filter be saved again without typing its
    // name.
    ui_of(w)->set_save_name(q(f.name));
  }
  refresh_filter_editor(w, true);
}

void save_filter(WindowState& w) {
  FilterWindow& fw = state_of(w);
  if (!fw.editor) return;
  FilterEditor& e = *fw.editor;
  const std::string name(core::trim_white(ui_of(w)->save_name().toStdString()));
  // A name of spaces only counts as none, and nothing is saved.
  if (name.empty()) return;
  auto id = store::store_save_filter(store::ui_store(), name, e.rule);
  if (id) {
    // The list is read anew before the id is chosen, as chosen_filter finds the name to show by
    // looking for the id in it.
    e.saved = read_saved();
    e.chosen = *id;
    e.message = i18n::fill_placeholders(tr("Saved as {0}."), {name});
  } else {
    e.message = i18n::fill_placeholders(tr("Couldn't save it: {0}"), {id.error().text()});
  }
  refresh_filter_editor(w, false);
}

void delete_saved_filter(WindowState& w) {
  FilterWindow& fw = state_of(w);
  if (!fw.editor) return;
  FilterEditor& e = *fw.editor;
  const store::SavedFilter* chosen = chosen_filter(e);
  if (!chosen) return;
  // `chosen` points into `e.saved`, so its id has to be used before the list is read again below.
  auto deleted = store::store_delete_filter(store::ui_store(), chosen->id);
  if (!deleted) {
    // The filter stays listed and chosen.
    e.message = i18n::fill_placeholders(tr("Couldn't delete it: {0}"), {deleted.error().text()});
    refresh_filter_editor(w, false);
    return;
  }
  e.saved = read_saved();
  // The lines stay in the editor: only the stored filter is gone, and the rule can be saved again
  // under a new name.
  e.chosen.reset();
  e.message = tr("Deleted it.");
  ui_of(w)->set_save_name(QString());
  refresh_filter_editor(w, false);
}

void try_filter(WindowState& w) {
  FilterWindow& fw = state_of(w);
  if (!fw.editor) return;
  // With a line in error the try does nothing; the error already shows at that line.
  if (!ui_of(w)->clauses_valid()) return;
  select_with_rule(w, fw.editor->rule, show_in_editor);
  // When a worker was started nothing has been said yet, and this refresh puts "Selecting…" on the
  // message line.
  refresh_filter_editor(w, false);
}

void close_filter_editor(WindowState& w, bool accept) {
  FilterWindow& fw = state_of(w);
  if (!fw.editor) return;
  // The editor is moved out before anything else, so callbacks reached from here on find it closed
  // while the rule is still at hand.
  FilterEditor e = std::move(*fw.editor);
  fw.editor.reset();
  // A try still running is stopped; its selection never lands.
  if (fw.run.stop) fw.run.stop->store(true);
  // Even a result already posted to the UI thread no longer matches the serial and is dropped.
  fw.run.serial += 1;
  fw.busy = false;
  ui::FilterState* ui = ui_of(w);
  ui->set_open(false);
  if (accept) {
    // Lines still waiting for a value are left out; an operator that takes no value keeps its line
    // even when the text is blank.
    std::erase_if(e.rule.clauses, [](const core::Clause& c) {
      return core::clause_op_has_value(c.op) && core::trim_white(c.value).empty();
    });
    std::string json;
    records::serialize_rule(json, e.rule);
    // Find and Synchronize get the rule as JSON in the call's target, the same form filter.edit
    // takes it in.
    if (e.purpose == FilterPurpose::Find) {
      CommandCall call;
      call.target = json;
      run_command(w, cmd::kFindRule, call);
    } else if (e.purpose == FilterPurpose::Synchronize) {
      CommandCall call;
      call.target = json;
      run_command(w, cmd::kSyncRule, call);
    } else {
      (void)store::store_set_setting_rule(store::ui_store(), "filter.select", e.rule);
      // The editor is closed by now, so the sentence goes to a notice in the window instead of the
      // message line.
      select_with_rule(w, e.rule, [](WindowState& window, std::string text) {
        show_notice(window, NoticeKind::Info, text, {});
      });
    }
  }
  // From the Find or Synchronize panel the focus stays there.
  const ui::ToolsState* tools = w.globals->tools_state();
  // Raising the focus revision and refreshing is how the list is asked to take the keyboard back;
  // an open tools panel keeps it, except after Select.
  if (e.purpose == FilterPurpose::Select || !tools->panel_open()) {
    const size_t display = std::min(w.active_display, w.displays.size() - 1);
    ++display_active_tab(w, display)->status.focus_revision;
    refresh_display(w, display);
  }
}

void load_example_filter(WindowState& w) {
  open_filter_editor(w, FilterPurpose::Select);
  FilterWindow& fw = state_of(w);
  if (!fw.editor) return;
  // A month back from today, as the date lines read it.
  const core::LocalDateTime d = sys::local_from_utc(now() - int64_t(30) * 86'400'000);
  char date[16];
  // Year first with padded numbers, such as 2024-03-07: ten characters and the end mark, which fit
  // the 16 bytes.
  std::snprintf(date, sizeof date, "%04u-%02u-%02u", unsigned(d.year), unsigned(d.month), unsigned(d.day));
  // Values as typed in any language: the units are read in their one form.
  fw.editor->rule.clauses = {
      core::new_clause(ClauseField::Extension, ClauseOp::Is, "jpg; png"),
      core::new_clause(ClauseField::Size, ClauseOp::Bigger, "200 KB"),
      core::new_clause(ClauseField::Modified, ClauseOp::After, date),
  };
  // The lines were replaced directly and not through a setter, so the chosen filter and the
  // message are cleared here by hand.
  fw.editor->chosen.reset();
  fw.editor->message.clear();
  ui_of(w)->set_save_name(q(tr("Big recent photos")));
  refresh_filter_editor(w, true);
}

void show_clause_field_menu(WindowState& w, int index, double x, double y) {
  const FilterEditor* e = filter_editor(w);
  if (!e || !valid_index(*e, index)) return;
  const ClauseField current = e->rule.clauses[size_t(index)].field;
  std::vector<ui::MenuRow> rows;
  std::vector<MenuAction> actions;
  for (ClauseField f : {ClauseField::Name, ClauseField::Extension, ClauseField::Path, ClauseField::Size,
                        ClauseField::Modified, ClauseField::Created, ClauseField::Kind, ClauseField::Attributes,
                        ClauseField::Text}) {
    rows.push_back(menu_row(core::clause_field_label(f), current == f));
    actions.push_back([index, f](WindowState& window) { set_filter_clause_field(window, index, f); });
  }
  rows.push_back(separator_row());
  // The separator gets an empty action, because rows and actions are matched by index.
  actions.emplace_back();
  // Looked up so that the category holding the line's property can be marked, even though the
  // property itself is a menu further down.
  const core::PropertyDef* current_property =
      current.kind == ClauseFieldKind::Property ? core::property_row(current.index) : nullptr;
  for (std::string_view category : core::property_categories()) {
    rows.push_back(menu_row(tr(category),
                            current_property && core::property_in_category(*current_property, category), true));
    // The category's menu opens at the same point as this one, which is why the position is held
    // with the action.
    actions.push_back([index, category, x, y](WindowState& window) {
      show_property_menu(window, index, category_properties(category), x, y);
    });
  }
  // Without custom fields the row is left out, so it never leads to an empty menu.
  if (!core::custom_field_columns().empty()) {
    rows.push_back(menu_row(tr("Custom"), current.kind == ClauseFieldKind::Property && current.index >= 200, true));
    actions.push_back([index, x, y](WindowState& window) {
      show_property_menu(window, index, custom_clause_fields(), x, y);
    });
  }
  show_menu(w, std::move(rows), std::move(actions), x, y);
}

void show_clause_op_menu(WindowState& w, int index, double x, double y) {
  const FilterEditor* e = filter_editor(w);
  if (!e || !valid_index(*e, index)) return;
  const core::Clause& c = e->rule.clauses[size_t(index)];
  std::vector<ui::MenuRow> rows;
  std::vector<MenuAction> actions;
  int highlighted = -1;
  for (ClauseOp op : core::clause_field_ops(c.field)) {
    // Taken before the row is added, when the size of `rows` is the index the row is about to get.
    if (op == c.op) highlighted = int(rows.size());
    rows.push_back(menu_row(std::string(core::clause_op_label(op)), op == c.op));
    actions.push_back([index, op](WindowState& window) { set_filter_clause_op(window, index, op); });
  }
  show_menu(w, std::move(rows), std::move(actions), x, y, highlighted);
}

void show_clause_options_menu(WindowState& w, int index, double x, double y) {
  const FilterEditor* e = filter_editor(w);
  if (!e || !valid_index(*e, index)) return;
  const core::Clause& c = e->rule.clauses[size_t(index)];
  // The third row is worded the other way round from its flag: it is checked while whole words is
  // off, and choosing it flips that flag all the same.
  std::vector<ui::MenuRow> rows{menu_row(tr("Case sensitive"), c.case_), menu_row(tr("Ignore accents"), c.accents),
                                menu_row(tr("Partial match"), !c.whole_words)};
  std::vector<MenuAction> actions;
  for (int option = 0; option < 3; ++option)
    actions.push_back([index, option](WindowState& window) { flip_filter_clause_option(window, index, option); });
  show_menu(w, std::move(rows), std::move(actions), x, y);
}

void show_match_menu(WindowState& w, double x, double y) {
  // If the editor is closed the menu falls back to "every line", and its actions do nothing.
  const FilterEditor* e = filter_editor(w);
  const bool any = e && e->rule.any;
  std::vector<ui::MenuRow> rows{menu_row(tr("every line"), !any), menu_row(tr("any line"), any)};
  std::vector<MenuAction> actions{[](WindowState& window) { set_filter_match_any(window, false); },
                                  [](WindowState& window) { set_filter_match_any(window, true); }};
  show_menu(w, std::move(rows), std::move(actions), x, y, any ? 1 : 0);
}

void show_saved_filters_menu(WindowState& w, double x, double y) {
  const FilterEditor* e = filter_editor(w);
  if (!e) return;
  std::vector<ui::MenuRow> rows;
  std::vector<MenuAction> actions;
  for (size_t i = 0; i < e->saved.size(); ++i) {
    rows.push_back(menu_row(e->saved[i].name, e->chosen && *e->chosen == e->saved[i].id));
    // Holds the row's number and not a pointer, since saving or deleting replaces the list;
    // load_saved_filter checks the number again.
    actions.push_back([row = int(i)](WindowState& window) { load_saved_filter(window, row); });
  }
  if (rows.empty()) {
    // A disabled row explains the empty list, and its empty action keeps both lists the same
    // length.
    rows.push_back(menu_row(tr("No saved filters yet"), false, false, true));
    actions.emplace_back();
  }
  show_menu(w, std::move(rows), std::move(actions), x, y);
}

void wire_filters(WindowState& w) {
  // Touches the window's slot before any signal is connected, so the handlers find their state
  // there.
  state_of(w);
  // filter.edit: call.row is the purpose; Find and Synchronize hand their rule as JSON.
  add_command(w, cmd::kFilterEdit, [](WindowState& window, const CommandCall& call) {
    // Row 0 is Find, 1 is Synchronize, and any other value is Select.
    const auto purpose = call.row == 0 ? FilterPurpose::Find : call.row == 1 ? FilterPurpose::Synchronize
                                                                             : FilterPurpose::Select;
    std::optional<core::Rule> start;
    // A rule that can't be read counts as none given, and the editor then opens with its one blank
    // line.
    if (!call.target.empty())
      if (auto rule = records::deserialize_rule(call.target)) start = std::move(*rule);
    open_filter_editor(window, purpose, std::move(start));
  });
  add_command(w, cmd::kSelectFilter,
              [](WindowState& window, const CommandCall&) { open_filter_editor(window, FilterPurpose::Select); });
  ui::FilterState* ui = ui_of(w);
  on(w, ui, &ui::FilterState::add_clause, [](WindowState& window, int field) {
    // The number comes from the UI and is cast to a kind only within the range up to Text;
    // anything else adds a Name line.
    add_filter_clause(window, field >= 0 && field <= int(ClauseFieldKind::Text)
                                  ? ClauseField{ClauseFieldKind(field)}
                                  : ClauseField::Name);
  });
  on(w, ui, &ui::FilterState::clause_field_menu,
     [](WindowState& window, int index, float x, float y) { show_clause_field_menu(window, index, x, y); });
  on(w, ui, &ui::FilterState::clause_op_menu,
     [](WindowState& window, int index, float x, float y) { show_clause_op_menu(window, index, x, y); });
  on(w, ui, &ui::FilterState::clause_options_menu,
     [](WindowState& window, int index, float x, float y) { show_clause_options_menu(window, index, x, y); });
  on(w, ui, &ui::FilterState::match_menu, [](WindowState& window, float x, float y) { show_match_menu(window, x, y); });
  on(w, ui, &ui::FilterState::saved_filters_menu,
     [](WindowState& window, float x, float y) { show_saved_filters_menu(window, x, y); });
  on(w, ui, &ui::FilterState::clause_value_edited, [](WindowState& window, int index, const QString& text) {
    set_filter_clause_value(window, index, text.toStdString());
  });
  on(w, ui, &ui::FilterState::clause_not_toggled,
     [](WindowState& window, int index, bool on) { set_filter_clause_not(window, index, on); });
  on(w, ui, &ui::FilterState::clause_removed, [](WindowState& window, int index) { remove_filter_clause(window, index); });
  on(w, ui, &ui::FilterState::load_saved, [](WindowState& window, int row) { load_saved_filter(window, row); });
  on(w, ui, &ui::FilterState::save, [](WindowState& window) { save_filter(window); });
  on(w, ui, &ui::FilterState::close, [](WindowState& window, bool accepted) { close_filter_editor(window, accepted); });
  on(w, ui, &ui::FilterState::delete_saved, [](WindowState& window) { delete_saved_filter(window); });
  on(w, ui, &ui::FilterState::select_matches, [](WindowState& window) { try_filter(window); });
  add_demo();
}

}  // namespace orv::app
