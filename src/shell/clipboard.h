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

// The file addresses of a data object: the local paths they name and those
// refused (another machine's file, a NUL, no absolute path).
struct FileDrop {
  std::vector<std::string> paths;    // Windows paths, "." and ".." steps resolved, in the data's order
  std::vector<std::string> refused;  // the refused addresses, as they came
};

struct ClipboardFiles {
  std::vector<std::string> paths;    // as FileDrop's
  std::vector<std::string> refused;
  bool cut = false;                  // marked as cut: moved on paste
};

std::optional<std::string> read_clipboard_text();
sys::Status copy_text_to_clipboard(std::string_view text);
bool clipboard_has_files();
// None when the clipboard holds no file address.
sys::Result<std::optional<ClipboardFiles>> read_clipboard_files();
sys::Status put_files_on_clipboard(const std::vector<std::string>& paths, bool cut);

// The file addresses a data object carries (other addresses, such as web
// pages, are no files); none when there are none.
std::optional<FileDrop> read_file_drop(const QMimeData* data);

// The data object of existing items (as put on the clipboard or dragged out),
// or the first item's error; `with_text` adds their paths as text, one per
// line, in the host's form that the programs taking the text read.
sys::Result<QMimeData*> file_list_data(const std::vector<std::string>& paths, std::optional<bool> cut,
                                       bool with_text = false);

}  // namespace orv::shell
