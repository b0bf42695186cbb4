/*
 * Collects name patterns through the window's prompt and hands them, with the folders, to a single
 * DeleteByName job. The answer callback returns a message when the text holds no pattern, and
 * nullopt once the job is submitted.
 */
#include "app/items/delete_by_name.h"

#include "app/window/display_rows.h"
#include "app/window/prompt.h"
#include "app/window/window_jobs.h"
#include "core/filter.h"
#include "i18n/translate.h"

namespace orv::app {

void ask_delete_by_name(WindowState& w, std::vector<core::Location> folders) {
  WindowPrompt p;
  p.title = i18n::translate("", "Delete files by name");
  p.label = i18n::translate("", "Files whose names match go to the Recycle Bin, in these folders and their "
                                "subfolders. Put ; between patterns.");
  p.ok_text = i18n::translate("", "Delete");
  // The folders move into the callback, so it doesn't depend on this call's parameter still
  // existing when the answer comes.
  open_window_prompt(w, p, [folders = std::move(folders)](WindowState& window, const std::string& text,
                                                          bool) -> PromptResult {
    if (core::split_on_semicolons(text).empty())
      return i18n::translate("", "Type at least one pattern, such as *.tmp.");
    // The job reads the patterns itself: the text goes as typed.
    submit_window_job(window, jobs::spec::DeleteByName{folders, text});
    // The active tab is looked up only when the window has a display.
    if (!window.displays.empty()) {
      // The file list takes the keyboard back.
      ++display_active_tab(window, window.active_display)->status.focus_revision;
      refresh_display(window, window.active_display);
    }
    return std::nullopt;
  });
}

}  // namespace orv::app
