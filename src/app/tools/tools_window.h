// The tools in a real main window: their controller made when the window
// opens, the window services it uses, and the commands that open the tools.
#pragma once
#include <cstddef>
#include <optional>
#include <string>

#include <QString>

#include "app/window/window_state.h"
#include "core/archive_kind.h"
#include "jobs/events.h"

namespace orv::app {

// Makes the window's tools controller and connects its callbacks (once per
// window); the demo scenes "find", "sync", "sync-run" and "zip" come with it.
void wire_tools(const WindowRef& window);

// The commands find (0), sync (1) and duplicates (2): the band opens on that
// tool, or closes when it shows it already.
void open_find_tool(WindowState& window, int kind);
// The tools' keys of a file list: Ctrl+F opens or closes Find, Ctrl+Shift+S Synchronize.
bool tools_key(WindowState& window, const QString& key, bool ctrl, bool shift, bool alt);
// The same as a key handler of the file lists (a key of a display, without Alt).
bool tools_list_key(WindowState& window, int display, const QString& key, bool ctrl, bool shift, bool alt);
// The add-to-an-archive dialog on `kind`: the command zip's zip; the item
// menu's "Add to an archive…" gives none and gets the kind chosen last.
void open_archive_dialog(WindowState& window, size_t display, std::optional<core::ArchiveKind> kind);
// The item menu of an archive's items, and copies out of an archive.
void extract_archive(WindowState& window, size_t display, const std::string& destination);
// "Extract here" / "Extract to …" on an archive file: a new folder beside it or in `destination`.
void extract_whole_archive(WindowState& window, const std::string& archive,
                           const std::optional<std::string>& destination);
// The display's "Enter the password" for an archive it can't list.
void prompt_archive_password(WindowState& window, size_t display);

// A job event for the window that started the job: a synchronisation it
// started compares again when it has finished.
void tools_job_event(WindowState& window, const jobs::JobEvent& event);

}  // namespace orv::app
