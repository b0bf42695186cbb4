/*
 * Runs a batch-rename dialog as a plain RenameSession changed by free functions. A preview goes
 * through ask, plan and take: asking puts all the planner needs into a request with a new serial,
 * planning reads that request and not the session, and taking accepts only the serial asked for
 * last. Typed names and left-out marks are keyed by row index and reach the plan at the next
 * preview. Once the renames have run, finish_pending_rename moves items and rows to their new
 * places and keeps the old lists, which finish_rename_undo can put back.
 */
#include "app/naming/rename_session.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <utility>

#include "app/base/test_hooks.h"
#include "core/path.h"
#include "core/rename_codes.h"
#include "core/text_split.h"
#include "core/unicode.h"
#include "i18n/translate.h"
#include "jobs/events.h"
#include "sys/host_names.h"
#include "sys/split.h"
#include "vfs/places.h"

namespace orv::app {
namespace {

using core::RenameRowState;
using i18n::fill_placeholders;
using i18n::translate;

std::string source_path(const core::RenameSource& row) { return core::join_path(row.folder, row.name); }

// The template is translated before the number goes in, so one translated text serves all counts.
std::string count_text(std::string_view tmpl, size_t n) {
  return fill_placeholders(translate("", tmpl), {}, static_cast<int64_t>(n));
}
std::string plural_text(std::string_view singular, std::string_view plural, size_t n) {
  const auto count = static_cast<int64_t>(n);
  return fill_placeholders(i18n::translate_plural("", singular, plural, count), {}, count);
}
std::string names_text(size_t n) { return plural_text("{n} name", "{n} names", n); }

// The old name as the preview lists it: below the dialog's folder, the
// sub-folder's path before the name.
std::string shown_old_name(const std::string& folder, const core::RenameSource& row) {
  // Rows directly in the dialog's folder are settled by a plain comparison, without building path
  // keys.
  if (row.folder == folder) return sys::display_name(row.name);
  std::string base_key = core::path_key(folder);
  while (base_key.ends_with('\\')) base_key.pop_back();
  if (core::path_key(row.folder).size() > base_key.size() && core::is_same_or_inside(row.folder, folder)) {
    // The rest of the row's own folder path after as many steps as the
    // dialog's folder has, cut at a separator.
    const size_t steps = static_cast<size_t>(std::count(base_key.begin(), base_key.end(), '\\'));
    size_t pos = std::string::npos;
    // Runs steps + 1 times to land on the separator that ends the dialog's folder. For C:\A and a
    // row in C:\A\B, steps is 1, the separators are found at 2 and 4, and the rest "\B" gives
    // "B\name". Counting separators avoids using the key's length on a path whose bytes may differ
    // from its key's.
    for (size_t n = 0; n <= steps; ++n) {
      pos = row.folder.find('\\', pos == std::string::npos ? 0 : pos + 1);
      if (pos == std::string::npos) break;
    }
    if (pos != std::string::npos) {
      std::string_view rest = std::string_view(row.folder).substr(pos);
      while (rest.starts_with('\\')) rest.remove_prefix(1);
      if (!rest.empty()) return sys::display_name(std::string(rest) + "\\" + row.name);
    }
  }
  return sys::display_name(row.name);
}

// Left-out rows stay on show because toggle_rename_row reaches a row through its place in the
// shown list; hidden, they couldn't be put back.
bool shown_when_hiding(RenameRowState state) {
  return state == RenameRowState::ToRename || state == RenameRowState::Clash ||
         state == RenameRowState::InvalidName || state == RenameRowState::LeftOut;
}

// Counts of zero are skipped except the one to rename, so the line is never empty. The texts are
// wrapped from the inside out: the counts first, then the remark about the limit, and the
// session's note in front of both.
std::string summary_line(const RenameSession& s) {
  const auto count = [&](RenameRowState state) { return core::rename_plan_count(s.plan, state); };
  std::vector<std::string> parts{count_text("{n} to rename", count(RenameRowState::ToRename))};
  if (size_t n = count(RenameRowState::Clash)) parts.push_back(plural_text("{n} clash", "{n} clashes", n));
  if (size_t n = count(RenameRowState::InvalidName))
    parts.push_back(plural_text("{n} invalid name", "{n} invalid names", n));
  if (size_t n = count(RenameRowState::Unchanged)) parts.push_back(count_text("{n} unchanged", n));
  if (size_t n = count(RenameRowState::NotMatched)) parts.push_back(count_text("{n} not matched", n));
  if (size_t n = count(RenameRowState::LeftOut)) parts.push_back(count_text("{n} left out", n));
  std::string line;
  for (const std::string& part : parts) {
    if (!line.empty()) line += " · ";
    line += part;
  }
  if (s.truncated)
    line = fill_placeholders(translate("", "Only the first {0} items. {1}"), {std::to_string(kRenameItemLimit), line});
  if (s.note) line = *s.note + ". " + line;
  return line;
}

std::string trimmed(std::string_view text) { return std::string(core::trim_white(text)); }

// Serials of previews, across sessions: a preview planned for a dialog that
// closed meanwhile never fits the next one.
std::atomic<uint64_t> g_preview_serial{0};

// The plan and its shown rows no longer fit the rows.
void drop_plan(RenameSession& s) {
  // The three are cleared together because each indexes the one before: `shown` holds places in
  // plan.items, and `edited_row` is a place in `shown`.
  s.plan = {};
  s.shown.clear();
  s.edited_row.reset();
}

}  // namespace

// The size in the type must follow the rows: with a row too few the array still compiles and ends
// in an empty entry.
const std::array<RenameToken, 15> RENAME_TOKENS = {{
    {"[#]", ORV_N("Number")},
    {"[name]", ORV_N("Old name without extension")},
    {"[ext]", ORV_N("Old extension")},
    {"[parent]", ORV_N("Parent folder name")},
    {"[modified]", ORV_N("Modified date (2026-11-01)")},
    {"[created]", ORV_N("Created date")},
    {"[taken]", ORV_N("Date a photo was taken")},
    {"[camera]", ORV_N("Camera model")},
    {"[width]", ORV_N("Picture width in pixels")},
    {"[height]", ORV_N("Picture height in pixels")},
    {"[artist]", ORV_N("Artist of a song")},
    {"[album]", ORV_N("Album")},
    {"[title]", ORV_N("Title of a song or document")},
    {"[track]", ORV_N("Track number (01)")},
    {"[year]", ORV_N("Year of a song")},
}};

// Numbers run 1, 2, 3 from here, with the lowest width that rename_width_from_text can give.
core::RenameSpec default_rename_spec() {
  core::RenameSpec spec;
  spec.number_start = 1;
  spec.number_step = 1;
  spec.number_width = 1;
  return spec;
}

// Only a single item is named in the title; any other number, zero included, is shown as a count.
std::string rename_dialog_title(const std::vector<core::RenameSource>& items) {
  std::string what = items.size() == 1 ? i18n::quoted(sys::display_name(items[0].name))
                                       : jobs::items_text(items.size());
  return fill_placeholders(translate("", "Rename {0}"), {std::move(what)});
}

// Items and spec must be in place before the rows are collected, since the collecting expands the
// one by the other. No preview is asked for here, so the session starts with an empty plan.
RenameSession new_rename_session(std::string folder, std::vector<core::RenameSource> items, core::RenameSpec spec) {
  RenameSession s;
  s.folder = std::move(folder);
  s.items = std::move(items);
  s.spec = std::move(spec);
  collect_rename_rows(s);
  return s;
}

// Rebuilds the rows from `items`, which stays as selected, so that turning an option off again
// gives the shorter list. Everything keyed by row index goes with the old rows: a typed name for
// row 5 would otherwise land on whatever file is row 5 now. The new rows carry no details yet, so
// the loaded mark is taken back too.
void collect_rename_rows(RenameSession& s) {
  ExpandedRenameItems expanded = expand_rename_items(s.items, s.spec.recursive, s.spec.companions);
  s.rows = std::move(expanded.items);
  s.truncated = expanded.truncated;
  s.details_loaded = false;
  s.typed.clear();
  s.left_out.clear();
  drop_plan(s);
}

void load_rename_details(RenameSession& s, const RenameDetailsReader& read) {
  // Without a reader the loaded mark stays unset, so a later call that has one still reads the
  // details. A spec that uses no metadata costs no file reads.
  if (s.details_loaded || !core::rename_spec_uses_metadata(s.spec) || !read) return;
  for (core::RenameSource& row : s.rows.edit())
    if (!row.is_folder) row.details = read(source_path(row));
  s.details_loaded = true;
}

// Copy on write: copies of RenameRows share one Held, so a preview can go on reading its rows
// while the session changes its own. Each branch ends with a new Held, because a once_flag can't
// be set back and keys built for the old rows must not serve the changed ones. Make changes
// through the returned reference before the rows are copied again or keys() is called, or they
// reach other holders or miss the keys.
std::vector<core::RenameSource>& RenameRows::edit() {
  if (!held_) {
    held_ = std::make_shared<Held>(std::vector<core::RenameSource>());
  } else if (held_.use_count() > 1) {
    // Someone else still holds these rows, so they are copied, not moved.
    held_ = std::make_shared<Held>(held_->rows);
  } else {
    // The last preview that held them let go on its own thread: what it read comes before the change.
    std::atomic_thread_fence(std::memory_order_acquire);
    // Their keys no longer fit.
    held_ = std::make_shared<Held>(std::move(held_->rows));
  }
  return held_->rows;
}

// Builds the keys on first use; call_once lets threads that share the rows ask at the same time
// and still build them once. The pointer lives as long as the Held, so the caller must keep its
// RenameRows while using it. Null means no rows were ever set.
const core::RenameSourceKeys* RenameRows::keys() const {
  if (!held_) return nullptr;
  std::call_once(held_->keyed, [&] { held_->keys.emplace(held_->rows); });
  return &*held_->keys;
}

const std::vector<core::RenameSource>& RenameRows::none() {
  static const std::vector<core::RenameSource> empty;
  return empty;
}

RenamePreviewRequest ask_rename_preview(RenameSession& s) {
  RenamePreviewRequest r;
  // From here until take_rename_preview stores this serial as planned, the preview counts as out
  // of date and rename_pairs_to_apply gives nothing. The increment comes first, so the first
  // serial is 1.
  r.serial = s.asked = ++g_preview_serial;
  r.folder = s.folder;
  // Shares the rows without copying them; a later edit() by the session leaves the request's rows
  // as they are.
  r.rows = s.rows;
  r.spec = s.spec;
  r.typed = s.typed;
  r.left_out = s.left_out;
  r.hide_unchanged = s.hide_unchanged;
  return r;
}

// Works from the request and `exists` alone, so it can run away from the thread that owns the
// session. The plan's items stand in the order of the rows, which lets one index serve both below.
PlannedRenamePreview plan_rename_preview(const RenamePreviewRequest& r, const core::PathExistsFn& exists,
                                         std::stop_token stop) {
  PlannedRenamePreview out;
  out.serial = r.serial;
  // On a drive, what the user typed is carried as a Windows path holds it: the pattern's ":" "<" and the
  // like (its * and ? stay its wildcards), a typed row's name whole. A server's names are its own bytes.
  if (!vfs::place_of(core::Location::parse(r.folder)).can(vfs::Ability::SystemPath)) {
    out.plan = core::plan_rename(r.spec, r.rows.get(), r.typed, r.left_out, exists, stop, r.rows.keys());
  } else {
    core::RenameSpec spec = r.spec;
    spec.new_ = sys::carried_from_typed(spec.new_);
    // In other modes `old` goes to the planner just as it was typed.
    if (spec.mode == core::RenameMode::wildcard || spec.mode == core::RenameMode::find_replace)
      spec.old = sys::carried_from_typed(spec.old);
    std::map<size_t, std::string> typed;
    for (const auto& [row, name] : r.typed) typed.emplace(row, sys::carried_name_from_typed(name));
    out.plan = core::plan_rename(spec, r.rows.get(), typed, r.left_out, exists, stop, r.rows.keys());
  }
  // A stopped plan gets no shown rows or lines. Its serial is set all the same, and
  // take_rename_preview judges by the serial alone.
  if (stop.stop_requested()) return out;
  for (size_t i = 0; i < out.plan.items.size(); ++i)
    if (!r.hide_unchanged || shown_when_hiding(out.plan.items[i].state)) out.shown.push_back(i);
  out.lines.reserve(out.shown.size());
  for (size_t i : out.shown) {
    core::RenamePlanItem& item = out.plan.items[i];
    out.lines.push_back(RenamePreviewLine{sys::display_name(item.new_name), sys::display_name(item.message),
                                          shown_old_name(r.folder, r.rows[i]), item.state, item.edited});
  }
  return out;
}

// Refuses a preview overtaken by a newer request and then leaves the session untouched. `replaced`
// receives the old plan, so the caller chooses when that is destroyed. The preview's lines are not
// stored, so whoever wants them must take them out first.
bool take_rename_preview(RenameSession& s, PlannedRenamePreview planned, core::RenamePlan* replaced) {
  if (planned.serial != s.asked) return false;
  if (replaced) *replaced = std::move(s.plan);
  s.plan = std::move(planned.plan);
  s.shown = std::move(planned.shown);
  s.planned = planned.serial;
  // With fewer rows shown than before, the edited place could lie past the end of the new list.
  if (s.edited_row && *s.edited_row >= s.shown.size()) s.edited_row.reset();
  return true;
}

bool rename_preview_current(const RenameSession& s) { return s.planned == s.asked; }

// Reads the session without changing it and leaves the view's rows empty; show_rename_preview
// fills them in.
RenameView rename_view(const RenameSession& s) {
  RenameView view;
  view.summary = summary_line(s);
  view.error = s.plan.error.value_or("");
  view.can_rename = core::rename_plan_can_apply(s.plan) && !s.pending;
  // Undo needs a finished rename that left an undo entry and no undo already running.
  view.can_undo = s.applied && s.applied->undo_entry && !s.undo_job;
  view.selected_row = s.edited_row ? static_cast<int>(*s.edited_row) : -1;
  view.case_label = std::string(core::case_change_label(s.spec.case_));
  return view;
}

// The whole preview in one call: nothing asks again between the steps, so the serial fits and the
// plan is taken.
RenameView show_rename_preview(RenameSession& s, const core::PathExistsFn& exists) {
  PlannedRenamePreview planned = plan_rename_preview(ask_rename_preview(s), exists);
  // Moved out first, because the next call consumes the preview and drops its lines.
  std::vector<RenamePreviewLine> lines = std::move(planned.lines);
  take_rename_preview(s, std::move(planned));
  RenameView view = rename_view(s);
  view.rows = std::move(lines);
  return view;
}

void refresh_rename_spec(RenameSession& s, const core::RenameSpec& spec, bool hide_unchanged) {
  // Compared before the spec is overwritten. Only these two options change which rows there are;
  // for other changes the rows stay, and with them the typed names and left-out marks.
  const bool rows_changed = spec.recursive != s.spec.recursive || spec.companions != s.spec.companions;
  s.spec = spec;
  s.hide_unchanged = hide_unchanged;
  s.note.reset();
  if (rows_changed) collect_rename_rows(s);
}

// Gives pairs only from the plan of the latest request, so a change still being planned can't be
// answered by renaming to the older names. A rename still pending blocks a second one.
std::optional<RenamePairs> rename_pairs_to_apply(const RenameSession& s) {
  if (s.pending || !rename_preview_current(s) || !core::rename_plan_can_apply(s.plan)) return std::nullopt;
  return core::rename_plan_pairs(s.plan, s.rows.get());
}

// Opens the editor on a shown row with the planned new name, not the old one. The growing serial
// tells this request from an earlier one for the same row.
std::optional<RenameRowEditor> start_rename_row_edit(RenameSession& s, size_t shown_row) {
  if (shown_row >= s.shown.size()) return std::nullopt;
  const core::RenamePlanItem& item = s.plan.items[s.shown[shown_row]];
  const bool folder = s.rows[s.shown[shown_row]].is_folder;
  RenameRowEditor editor;
  editor.text = sys::display_name(item.new_name);
  editor.text_length = static_cast<int>(editor.text.size());
  editor.serial = ++s.editor_request;
  // Only the part before the extension is selected: "photo.jpg" has 5 of its 9 bytes selected.
  // Both lengths count bytes.
  editor.select_length = static_cast<int>(core::split_name_ext(editor.text, folder).first.size());
  s.edited_row = shown_row;
  return editor;
}

void finish_rename_row_edit(RenameSession& s, bool commit, std::string_view text) {
  // Taken out of the session at once, so that cancelling, committing and a row that is gone all
  // end the edit.
  const std::optional<size_t> edited = std::exchange(s.edited_row, std::nullopt);
  if (!edited || !commit || *edited >= s.shown.size()) return;
  const size_t row = s.shown[*edited];
  std::string name = trimmed(text);
  if (name.empty()) {
    // An emptied name drops the typed one, and the rule names the row again.
    s.typed.erase(row);
  } else if (name != sys::display_name(s.plan.items[row].new_name) && name != s.plan.items[row].new_name) {
    // Reached only when the text differs from the planned name both as displayed and as stored.
    // Closing the editor without a change therefore doesn't pin the row to a name that should go
    // on following the rule.
    s.typed[row] = std::move(name);
  }
}

void toggle_rename_row(RenameSession& s, size_t shown_row) {
  if (shown_row >= s.shown.size()) return;
  const size_t row = s.shown[shown_row];
  // erase gives 0 when the row wasn't left out, and only then is it added. A name typed for the
  // row stays for when it comes back.
  if (!s.left_out.erase(row)) s.left_out.insert(row);
}

std::string rename_names_text(const RenameSession& s) {
  std::string out;
  for (size_t i = 0; i < s.rows.size(); ++i) {
    if (i) out += "\r\n";
    out += sys::display_name(s.rows[i].name);
  }
  return out;
}

std::string copied_names_note(size_t count) {
  return fill_placeholders(translate("", "Copied {0}"), {names_text(count)});
}

// Lays the clipboard's lines over the rows that aren't left out, in row order, replacing names
// typed before. The new names show after the next preview.
void paste_rename_names(RenameSession& s, std::string_view clipboard) {
  std::vector<std::string> lines;
  core::TextCursor cursor{clipboard};
  while (auto line = core::next_trimmed_line(cursor)) lines.emplace_back(*line);
  std::vector<size_t> targets;
  for (size_t i = 0; i < s.rows.size(); ++i)
    if (!s.left_out.contains(i)) targets.push_back(i);
  // Lines and rows are paired up to the shorter count: 3 lines for 5 rows name the first 3, and
  // surplus lines are dropped. The note gives both counts when they differ.
  const size_t n = std::min(lines.size(), targets.size());
  for (size_t i = 0; i < n; ++i) s.typed[targets[i]] = lines[i];
  if (lines.empty())
    s.note = translate("", "The clipboard has no text");
  else if (lines.size() == targets.size())
    s.note = fill_placeholders(translate("", "Pasted {0}"), {names_text(lines.size())});
  else
    s.note = fill_placeholders(translate("", "Pasted {0} for {1}"),
                               {names_text(lines.size()), jobs::items_text(targets.size())});
}

namespace {

// A remapper over the pairs that done_rename_pairs gives, in its order.
RenameRemapper done_renames(const RenamePairs& pairs, const std::function<bool(std::string_view)>& exists) {
  RenameRemapper done;
  done.reserve(pairs.size());
  // Goes from the last pair to the first, so that each path is looked up where the later renames
  // have left it. With A\x to A\y listed before A to B, the folder's pair is tested first; A\y is
  // then looked for at B\y.
  for (auto it = pairs.rbegin(); it != pairs.rend(); ++it) {
    const std::string old_path = done.remap(it->first);
    const std::string new_path = done.remap(it->second);
    // Nothing at the new place means the pair isn't counted as done, and paths below it aren't
    // moved by it.
    if (!exists(new_path)) continue;
    // The old name gone says it at once; one still there counts when it is the new one's spelling.
    if (!exists(old_path) || core::path_key(new_path) == core::path_key(old_path)) done.add(*it);
  }
  return done;
}

}  // namespace

RenamePairs done_rename_pairs(const RenamePairs& pairs, const std::function<bool(std::string_view)>& exists) {
  return done_renames(pairs, exists).pairs();
}

// Can be called early to have the work ready when the job ends. A guess already there is kept, so
// calling again costs nothing.
void guess_pending_rename_finish(RenameSession& s) {
  if (!s.pending || s.pending->guess) return;
  s.pending->guess = guess_rename_finish(s.pending->pairs, s.items, s.rows);
}

// The job must match, so a guess for an earlier rename isn't taken for the present one, and the
// first guess wins. The argument is moved from only when the answer is true.
bool take_rename_finish_guess(RenameSession& s, std::string_view job, RenameFinishGuess&& guess) {
  if (!s.pending || s.pending->job != job || s.pending->guess) return false;
  s.pending->guess = std::move(guess);
  return true;
}

// Works out the end of a rename without asking the disk, from its arguments alone. Beside each
// result it stores the source's folder, name, kind and companion index, by which take_guessed
// later checks that the result still belongs to the item.
RenameFinishGuess guess_rename_finish(const RenamePairs& pairs, const std::vector<core::RenameSource>& items,
                                      const std::vector<core::RenameSource>& rows) {
  RenameFinishGuess guess;
  // done_renames with every new path there and every old one gone.
  guess.done.reserve(pairs.size());
  // Added last to first, as done_renames does; the remapper relies on that order to follow chained
  // renames.
  for (auto it = pairs.rbegin(); it != pairs.rend(); ++it) guess.done.add(*it);
  guess.items.reserve(items.size());
  for (const core::RenameSource& item : items)
    guess.items.push_back({item.folder, item.name, item.is_folder, item.companion_of, guess.done.remap(item)});
  guess.rows.reserve(rows.size());
  for (size_t i = 0; i < rows.size(); ++i) {
    const core::RenameSource& row = rows[i];
    core::RenameSource to;
    // Holds for the leading rows as long as expansion has put nothing between the items. After a
    // companion or a folder's contents the indexes drift apart, the comparison fails and the row
    // is remapped by itself.
    if (i < items.size() && row.name == items[i].name && row.folder == items[i].folder) {
      // A row of the same place as the item beside it goes where that item went: its path isn't
      // looked up again.
      const core::RenameSource& went = guess.items[i].to;
      to = row;
      to.folder = went.folder;
      to.name = went.name;
    } else {
      to = guess.done.remap(row);
    }
    guess.rows.push_back({row.folder, row.name, row.is_folder, row.companion_of, std::move(to)});
  }
  return guess;
}

namespace {

// The item at another place: its other fields copied, the place's texts taken.
// Its own texts stay out of the copy (and with the item): none is copied only
// to be replaced.
core::RenameSource item_at(core::RenameSource& item, std::string folder, std::string name) {
  std::string own_folder = std::exchange(item.folder, {});
  std::string own_name = std::exchange(item.name, {});
  core::RenameSource at = item;
  // Given back because the caller keeps the old item for undo.
  item.folder = std::move(own_folder);
  item.name = std::move(own_name);
  at.folder = std::move(folder);
  at.name = std::move(name);
  return at;
}

// The item the guess moved, taken from it, when the item is still the one it was worked out for.
std::optional<core::RenameSource> take_guessed(std::vector<RenameFinishGuess::Moved>* guessed, size_t i,
                                               const core::RenameSource& item) {
  if (!guessed || i >= guessed->size()) return std::nullopt;
  // The guess may have been made before the lists changed; an item that no longer matches is
  // remapped by the caller instead.
  RenameFinishGuess::Moved& m = (*guessed)[i];
  if (m.name != item.name || m.folder != item.folder || m.is_folder != item.is_folder ||
      m.companion_of != item.companion_of)
    return std::nullopt;
  // Moved out, so an entry can be taken only once.
  return std::move(m.to);
}

}  // namespace

// Ends the pending rename: finds which pairs were done, moves items and rows along them, and
// stores the old lists for undo. With `all_done` the caller vouches for every pair and the disk
// isn't asked. With nothing pending the session stays as it is, so a second call does no harm.
FinishedRenameLeftovers finish_pending_rename(RenameSession& s, const std::function<bool(std::string_view)>& exists,
                                              std::optional<int64_t> undo_entry, bool all_done) {
  if (!s.pending) return {};
  // Every pair done is what the end worked out ahead assumes; else the disk tells.
  std::optional<RenameFinishGuess> guess;
  if (all_done) {
    guess_pending_rename_finish(s);
    guess = std::move(s.pending->guess);
  }
  RenameRemapper remapper = guess ? std::move(guess->done) : done_renames(s.pending->pairs, exists);
  // Taken only now, since the lines above still read its pairs and guess. With it gone, the
  // session can rename again.
  std::optional<PendingRename> pending = std::exchange(s.pending, std::nullopt);
  std::vector<RenameFinishGuess::Moved>* guessed_items = guess ? &guess->items : nullptr;
  std::vector<RenameFinishGuess::Moved>* guessed_rows = guess ? &guess->rows : nullptr;
  std::vector<core::RenameSource> items = std::move(s.items);
  RenameRows before = std::move(s.rows);
  // Detached from any preview that shares the rows, because item_at briefly takes the texts out of
  // each row.
  std::vector<core::RenameSource>& rows = before.edit();
  s.items.clear();
  s.items.reserve(items.size());
  // The items are moved before the rows, which borrow their new places from s.items below.
  for (size_t i = 0; i < items.size(); ++i) {
    auto moved = take_guessed(guessed_items, i, items[i]);
    s.items.push_back(moved ? std::move(*moved) : remapper.remap(items[i]));
  }
  std::vector<core::RenameSource> now;
  now.reserve(rows.size());
  for (size_t i = 0; i < rows.size(); ++i) {
    if (auto moved = take_guessed(guessed_rows, i, rows[i])) {
      now.push_back(std::move(*moved));
    } else if (i < items.size() && rows[i].name == items[i].name && rows[i].folder == items[i].folder) {
      // A row of the same place as the item beside it goes where that item went.
      now.push_back(item_at(rows[i], s.items[i].folder, s.items[i].name));
    } else {
      now.push_back(remapper.remap(rows[i]));
    }
  }
  s.rows = std::move(now);
  // Replaces the record of an earlier rename, so only the latest can be put back from here.
  s.applied = AppliedRename{std::move(items), std::move(before), undo_entry};
  // The typed names have served. Left-out marks stay, as the rows keep their number and order.
  s.typed.clear();
  s.edited_row.reset();
  // Counts the pairs found done, not those asked for: 5 done of 7 reads as 5 items.
  s.note = fill_placeholders(translate("", "Renamed {0}"), {jobs::items_text(remapper.pairs().size())});
  // Hands the used-up data to the caller, which can choose when to destroy it.
  return FinishedRenameLeftovers{std::move(pending), std::move(guess), std::move(remapper)};
}

void finish_rename_undo(RenameSession& s, const std::function<bool(std::string_view)>& exists) {
  s.undo_job.reset();
  if (s.applied) {
    // The old lists return only if every old row is found on disk; if one is missing, the session
    // keeps its present rows.
    const bool back = std::all_of(s.applied->rows.begin(), s.applied->rows.end(),
                                  [&](const core::RenameSource& row) { return exists(source_path(row)); });
    if (back) {
      s.items = std::move(s.applied->items);
      s.rows = std::move(s.applied->rows);
      s.typed.clear();
      drop_plan(s);
    }
    // Dropped whether or not the lists went back, so the same rename isn't offered for undo twice.
    s.applied.reset();
  }
  s.note = translate("", "Undone");
}

// Reads an optional sign and decimal digits; anything else gives 1, such as empty text, a lone
// "+", "12a" or a number too large for 64 bits.
int64_t rename_number_from_text(std::string_view text) {
  std::string_view t = core::trim_white(text);
  bool negative = false;
  if (!t.empty() && (t[0] == '+' || t[0] == '-')) {
    negative = t[0] == '-';
    t.remove_prefix(1);
  }
  if (t.empty() || !std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; })) return 1;
  // The magnitude read unsigned, so that the lowest number fits.
  uint64_t magnitude = 0;
  auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), magnitude);
  if (ec != std::errc() || end != t.data() + t.size()) return 1;
  if (negative) {
    // The lowest number's magnitude is one more than INT64_MAX and can't be negated as an int64_t,
    // so it is returned as a constant; "-5" takes the plain path.
    if (magnitude > static_cast<uint64_t>(INT64_MAX) + 1) return 1;
    return magnitude == static_cast<uint64_t>(INT64_MAX) + 1 ? INT64_MIN : -static_cast<int64_t>(magnitude);
  }
  if (magnitude > static_cast<uint64_t>(INT64_MAX)) return 1;
  return static_cast<int64_t>(magnitude);
}

uint8_t rename_width_from_text(std::string_view text) {
  // Clamped before the narrowing cast: "300" gives 9, not the 44 left of it in 8 bits, and "0",
  // "-3" or "abc" gives 1.
  return static_cast<uint8_t>(std::clamp<int64_t>(rename_number_from_text(text), 1, 9));
}

std::string rename_rule_summary(const core::RenameSpec& spec) {
  std::string line = spec.old.empty() ? std::string("*") : spec.old;
  line += "  \u2192  ";
  line += spec.new_.empty() ? std::string("(same)") : spec.new_;
  if (spec.case_ != core::CaseChange::keep) {
    line += ", ";
    line += core::case_change_label(spec.case_);
  }
  if (spec.number) line += translate("", ", numbered");
  if (spec.recursive) line += translate("", ", inside folders too");
  // The first 70 characters.
  size_t pos = 0;
  // Steps by character, so the cut never falls inside one: the arrow is three bytes but one step.
  // A shorter line ends the loop at its own size and stays whole.
  for (size_t n = 0; n < 70 && pos < line.size(); ++n) core::utf8_next(line, pos);
  line.resize(pos);
  return line;
}

}  // namespace orv::app
