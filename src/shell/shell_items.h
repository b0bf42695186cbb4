// Paths as the items that the shell operations (menus, drag and drop, the
// clipboard, file operations) take, and opening items with their default
// program.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "shell/window.h"
#include "sys/error.h"

namespace orv::shell {

// One existing item: its Windows path and the host path it stands for.
struct ShellItem {
  std::string path;
  std::string host_path;
};

// An item ID list of one path (the same facts; kept apart as the callers name it).
struct ItemIdList {
  std::string path;
  std::string host_path;
};

struct ShellItemArray {
  std::vector<ShellItem> items;
};

// The item of a path; the error when the path doesn't map to the host or the
// item doesn't exist. Shell namespace paths ("::...") aren't items here.
sys::Result<ShellItem> shell_item_from_path(std::string_view path);
sys::Result<ItemIdList> pidl_from_path(std::string_view path);
// All of them in order, or the first error.
sys::Result<ShellItemArray> shell_item_array_from_paths(const std::vector<std::string>& paths);

// Opens a file or folder path, or an http, https or mailto address, with the
// desktop's default program (for items the default application of their
// type, else xdg-open). The outcome isn't looked at.
void shell_open(std::string_view text);

// Runs a verb on a file: "open" (the default application of its type, else
// xdg-open) or "print" (the print spooler's lp). Another verb, or a missing
// tool, is ERROR_NOT_SUPPORTED.
sys::Status shell_execute_verb(WindowHandle owner, std::string_view path, std::string_view verb);

// Asks the desktop's file manager to show the items' properties (the
// "properties" verb of the context menus); ERROR_NOT_SUPPORTED when it
// didn't accept the request.
sys::Status show_properties_of(const std::vector<ShellItem>& items);

}  // namespace orv::shell
