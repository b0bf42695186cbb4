// Text and file lists on the desktop clipboard. Files go as a URI list with
// the desktop's cut marker (x-special/gnome-copied-files, and KDE's
// application/x-kde-cutselection), so that files cut or copied here paste in
// the file manager and the reverse. Called on the UI thread.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sys/error.h"

class QMimeData;

namespace orv::shell {

struct ClipboardFiles {
  std::vector<std::string> paths;  // Windows paths, in the data's order
  bool cut = false;                // marked as cut: moved on paste
};

std::optional<std::string> read_clipboard_text();
sys::Status copy_text_to_clipboard(std::string_view text);
bool clipboard_has_files();
// None when the clipboard holds no file list.
sys::Result<std::optional<ClipboardFiles>> read_clipboard_files();
sys::Status put_files_on_clipboard(const std::vector<std::string>& paths, bool cut);

// The local files a data object carries, as Windows paths (items with no
// Windows form are left out); none when there are none.
std::optional<std::vector<std::string>> read_file_drop(const QMimeData* data);

// The data object of existing items (as put on the clipboard or dragged out),
// or the first item's error; `with_text` adds their paths as text, one per
// line, in the host's form that the programs taking the text read.
sys::Result<QMimeData*> file_list_data(const std::vector<std::string>& paths, std::optional<bool> cut,
                                       bool with_text = false);

}  // namespace orv::shell
