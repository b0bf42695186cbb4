/*
 * Restores, deletes and empties items of the Recycle Bin and keeps displays of the bin current. A
 * restore runs on a worker and comes back to the UI thread: without conflicts it ends in
 * restored(), otherwise ask_about_taken() puts one question and a second worker restores the
 * remaining items by the answer. Deleting and emptying only collect the items' paths inside the
 * trash and pass them to the delete command. Work that crosses threads carries the window's key,
 * not a reference to the window.
 */
#include "app/items/recycle_bin.h"

#include <algorithm>

#include "app/base/command_ids.h"
#include "app/base/ui_thread.h"
#include "app/display/folder_read.h"
#include "app/tab/location_kinds.h"
#include "app/tab/location_text.h"
#include "app/window/commands.h"
#include "app/window/prompt.h"
#include "app/window/window_list.h"
#include "app/window/window_notices.h"
#include "core/format.h"
#include "core/path.h"
#include "core/unicode.h"
#include "i18n/translate.h"
#include "shell/fileops.h"
#include "shell/shell_folders.h"
#include "sys/host_names.h"

namespace orv::app {
namespace {

using i18n::fill_placeholders;
using i18n::translate;

std::string quoted_name(std::string_view path) {
  return fill_placeholders(translate("", "“{0}”"), {sys::display_name(core::path_leaf_name(path))});
}

// The displays showing the bin read it again.
void reread_bin_displays(WindowState& w) {
  // Only the active tab of each display is looked at; a bin listing in a background tab isn't read
  // again here.
  for (Display& disp : w.displays) {
    TabRef tab = disp.tabs[disp.active];
    if (is_recycle_bin_location(tab->location.text())) start_folder_read(w, tab, {}, false);
  }
}

// A folder the trash keeps its items in: "files" inside "Trash", ".Trash-<uid>" or ".Trash\<uid>".
bool is_trash_files_folder(std::string_view path) {
  if (core::to_lower_ascii(core::path_leaf_name(path)) != "files") return false;
  auto parent = core::parent_path(path);
  if (!parent) return false;
  const std::string leaf = core::path_leaf_name(*parent);
  if (leaf == "Trash" || leaf.starts_with(".Trash-")) return true;
  // In "/mnt/disk/.Trash/1000/files" the parent's leaf is "1000", which says nothing by itself, so
  // the folder above it decides.
  auto grand = core::parent_path(*parent);
  return grand && core::path_leaf_name(*grand) == ".Trash";
}

// The outcome of a restore: the folders it touched read again, a notice.
void restored(WindowState& w, const std::vector<std::string>& back,
              const std::vector<std::pair<std::string, std::string>>& failed) {
  // The folders the items went back to, so that displays of them can show the new arrivals. A
  // folder appears once per item restored into it.
  std::vector<std::string> folders;
  for (const std::string& p : back)
    if (auto parent = core::parent_path(p)) folders.push_back(*parent);
  reread_bin_displays(w);
  if (!folders.empty()) list_touched_folders(folders, {}, w.window_key);
  // One notice per outcome, and a failure goes before success: it names the first item that
  // failed, with its reason, even when others went back.
  if (!failed.empty()) {
    show_notice(w, NoticeKind::Error,
                fill_placeholders(translate("", "Couldn't restore {0}"), {quoted_name(failed.front().first)}),
                failed.front().second);
    return;
  }
  // Nothing restored and nothing failed: this happens when every item's place was taken and the
  // question is still open.
  if (back.empty()) return;
  show_notice(w, NoticeKind::Success,
              back.size() == 1 ? fill_placeholders(translate("", "Restored {0}"), {quoted_name(back.front())})
                               : fill_placeholders(translate("", "Restored {0} items"), {core::group_digits(back.size())}),
              back.size() == 1 ? path_title(core::parent_path(back.front()).value_or(back.front()), w.places)
                               : std::string());
}

// The items whose place is taken: one question for all of them.
void ask_about_taken(WindowState& w, std::vector<std::string> taken, std::vector<std::string> back,
                     std::vector<std::pair<std::string, std::string>> failed) {
  WindowPrompt prompt;
  prompt.title = translate("", "The place is taken");
  // The question names a single item by its former path, or by its path in the trash if the entry
  // can no longer be read. With several items only their number is given.
  const auto entry = shell::recycle_bin_entry(taken.front());
  const std::string former = entry ? entry->former_path : shell::recycle_bin_item_target(taken.front());
  if (taken.size() == 1)
    prompt.label = fill_placeholders(translate("", "There's already an item named {0} in {1}."),
                                     {quoted_name(former), path_title(core::parent_path(former).value_or(former), w.places)});
  else
    prompt.label = fill_placeholders(translate("", "{0} items have something of the same name where they were deleted from."),
                                     {core::group_digits(taken.size())});
  prompt.detail = translate("", "Restore keeps both: the restored item gets a new name.");
  prompt.check_label = translate("", "Replace what is there");
  prompt.ok_text = translate("", "Restore");
  prompt.confirm_only = true;
  // Captures only the items still to be decided; those already restored or failed are reported by
  // the call at the end and must not be reported twice.
  open_window_prompt(w, prompt, [taken](WindowState& window, const std::string&, bool replace) -> PromptResult {
                       const uint64_t key = window.window_key;
                       if (!start_worker([key, taken, replace] {
                             std::vector<std::string> back;
                             std::vector<std::pair<std::string, std::string>> failed;
                             // Read again after the answer, since the bin may have changed while
                             // the question was open. The result is indexed like `taken`.
                             const auto entries = shell::recycle_bin_entries_of(taken);
                             // The items still in the bin go back in one batch, their former folders held throughout.
                             std::vector<sys::TrashEntry> found;
                             // For each place in `found`, the index of the same item in `taken`,
                             // needed because missing items leave gaps. With A, B and C taken and
                             // B gone, `found` holds A and C and `found_at` holds 0 and 2, so a
                             // failure of put[1] is reported for taken[2], which is C.
                             std::vector<size_t> found_at;
                             for (size_t i = 0; i < taken.size(); ++i) {
                               if (!entries[i]) {
                                 failed.emplace_back(taken[i], sys::system_message(sys::ERROR_FILE_NOT_FOUND));
                                 continue;
                               }
                               found.push_back(*entries[i]);
                               found_at.push_back(i);
                             }
                             // `replace` is the ticked box: true replaces what is there, false
                             // keeps both and gives the restored item a new name.
                             auto put = shell::restore_bin_items_anyway(found, replace);
                             for (size_t k = 0; k < put.size() && k < found_at.size(); ++k) {
                               if (put[k])
                                 back.push_back(*put[k]);
                               else
                                 failed.emplace_back(taken[found_at[k]], put[k].error().message());
                             }
                             (void)post_to_window(key, [back, failed](WindowState& again) { restored(again, back, failed); });
                           }))
                         show_notice(window, NoticeKind::Error, translate("", "Couldn't restore the items"), {});
                       return std::nullopt;
                     });
  // What went back already shows now; the rest stays in the bin when the question is cancelled.
  restored(w, back, failed);
}

}  // namespace

// The whole location has to match, ASCII letter case aside; a path below the bin is not the bin
// itself.
bool is_recycle_bin_location(std::string_view location) {
  return location.size() == kRecycleBinPath.size() && core::equals_ignore_ascii_case(location, kRecycleBinPath);
}

// Paths that aren't items of the bin are left out, so the result can be shorter than the input and
// its indexes don't line up with it.
std::vector<std::string> bin_item_targets(const std::vector<std::string>& bin_paths) {
  std::vector<std::string> out;
  for (const std::string& p : bin_paths)
    if (shell::is_recycle_bin_item(p)) out.push_back(shell::recycle_bin_item_target(p));
  return out;
}

void restore_from_bin(WindowState& w, std::vector<std::string> bin_paths) {
  // Filtering comes before the worker starts, so a call without any bin item ends quietly, with no
  // thread and no notice.
  std::erase_if(bin_paths, [](const std::string& p) { return !shell::is_recycle_bin_item(p); });
  if (bin_paths.empty()) return;
  const uint64_t key = w.window_key;
  if (!start_worker([key, bin_paths] {
        shell::BinRestoreOutcome out = shell::restore_bin_items(bin_paths);
        (void)post_to_window(key, [out = std::move(out)](WindowState& window) mutable {
          // No place was taken, so the outcome is final. Otherwise the three lists move on to the
          // question, which reports the finished part itself.
          if (out.taken.empty()) return restored(window, out.restored, out.failed);
          ask_about_taken(window, std::move(out.taken), std::move(out.restored), std::move(out.failed));
        });
      }))
    show_notice(w, NoticeKind::Error, translate("", "Couldn't restore the items"), {});
}

// The delete command gets the paths inside the trash, not those of the bin's listing.
void delete_from_bin(WindowState& w, const std::vector<std::string>& bin_paths) {
  std::vector<std::string> targets = bin_item_targets(bin_paths);
  if (targets.empty()) return;
  run_command(w, cmd::kDeleteItems, CommandCall{.paths = std::move(targets)});
}

// The targets come from the trash itself and not from a display's rows, so the bin can be emptied
// without being shown and a filtered or outdated listing leaves nothing behind.
void empty_recycle_bin(WindowState& w) {
  std::vector<std::string> targets;
  if (auto entries = sys::list_trash())
    for (const sys::TrashEntry& e : *entries) targets.push_back(e.item_path);
  if (targets.empty()) {
    show_notice(w, NoticeKind::Info, translate("", "The Recycle Bin is empty"), {});
    return;
  }
  run_command(w, cmd::kDeleteItems, CommandCall{.paths = std::move(targets)});
}

void wire_recycle_bin(WindowState& w) {
  w.listeners.folders_changed.push_back([](WindowState& window, const FoldersChanged& changed) {
    // One match is enough: a job that touched several trash folders causes a single reread.
    if (std::any_of(changed.paths.begin(), changed.paths.end(),
                    [](const std::string& p) { return is_trash_files_folder(p); }))
      reread_bin_displays(window);
  });
}

}  // namespace orv::app
