// The filter editor of a main window: a rule built line by line (a field,
// a test, a value and flags per line; every line or any line must pass),
// saved, loaded and deleted by name, tried on the active display, and handed
// on accept to its purpose: selecting in the active display, the Find
// tool's filter or Synchronize's. What it shows lives in FilterState; the
// rows never edit the rule themselves, every change is a callback answered
// here. Matching that reads file text or properties runs on a worker.
// UI thread only.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/tab/tab.h"
#include "app/window/window_state.h"
#include "core/rule_compile.h"
#include "core/rule_match.h"
#include "core/rules.h"
#include "store/saved.h"

namespace orv::app {

enum class FilterPurpose : uint8_t { Find = 0, Synchronize = 1, Select = 2 };

// The editor while it is open.
struct FilterEditor {
  core::Rule rule;
  std::vector<store::SavedFilter> saved;  // by name, case ignored
  std::string message;
  std::optional<std::string> chosen;  // the id of the saved filter loaded or saved
  FilterPurpose purpose = FilterPurpose::Select;
};

// Connects FilterState's callbacks, the commands filter.edit (call.row: the
// purpose; call.target: the starting rule's JSON for Find and Synchronize)
// and select.filter, and the demo scene "filter".
void wire_filters(WindowState& window);

// The editor of the window, or null while it is closed.
const FilterEditor* filter_editor(const WindowState& window);

// Opens it for the purpose, on `start` (Find, Synchronize) or the stored
// filter.select (Select); a rule without lines gets one blank "Name matches".
void open_filter_editor(WindowState& window, FilterPurpose purpose, std::optional<core::Rule> start = {});
// Writes the rows and labels to FilterState: all rows, or only those that changed.
void refresh_filter_editor(WindowState& window, bool full);

// Edits of the lines; an index past the lines changes nothing but still redraws.
void add_filter_clause(WindowState& window, core::ClauseField field = core::ClauseField::Name);
void remove_filter_clause(WindowState& window, int index);
void set_filter_clause_field(WindowState& window, int index, core::ClauseField field);
void set_filter_clause_op(WindowState& window, int index, core::ClauseOp op);
void set_filter_clause_value(WindowState& window, int index, const std::string& text);
void set_filter_clause_not(WindowState& window, int index, bool on);
// 0 case, 1 accents, 2 whole words.
void flip_filter_clause_option(WindowState& window, int index, int option);
void set_filter_match_any(WindowState& window, bool any);

// Saved filters: the menu's row, the typed name, the loaded one.
void load_saved_filter(WindowState& window, int row);
void save_filter(WindowState& window);
void delete_saved_filter(WindowState& window);

// "Select matches": selects with the edited rule, the editor stays open.
void try_filter(WindowState& window);
// Closes; on accept hands the rule (blank lines dropped) to the purpose.
void close_filter_editor(WindowState& window, bool accept);
// The demo's editor: "Big recent photos" with three lines.
void load_example_filter(WindowState& window);

// The menus of the editor at (x, y) in window coordinates.
void show_clause_field_menu(WindowState& window, int index, double x, double y);
void show_clause_op_menu(WindowState& window, int index, double x, double y);
void show_clause_options_menu(WindowState& window, int index, double x, double y);
void show_match_menu(WindowState& window, double x, double y);
void show_saved_filters_menu(WindowState& window, double x, double y);

// Whether a matching of the window's rule is still running on a worker.
bool filter_matching_busy(const WindowState& window);

// The entries of a tab that pass a compiled rule, in entry order. Text and
// properties are read only for items on disk, and only when `reads`; the
// matching stops early (giving none) when `stop` is raised.
struct RuleEntry {
  std::string name, folder, path;
  uint64_t size = 0;
  int64_t modified = 0, created = 0;
  uint32_t attributes = 0;
  bool is_folder = false;
  bool on_disk = false;
};
std::vector<RuleEntry> rule_entries(const Tab& tab);
std::optional<std::vector<bool>> match_rule_entries(const core::CompiledRule& rule, const std::vector<RuleEntry>& entries,
                                                    bool reads, const std::atomic<bool>* stop);
// The same on the UI thread, straight from the tab's entries, for a rule
// that reads no text and no property.
std::vector<bool> match_tab_entries(const core::CompiledRule& rule, const Tab& tab);
// Whether the rule has a line that reads a file's text or a property.
bool rule_reads_items(const core::Rule& rule);

}  // namespace orv::app
