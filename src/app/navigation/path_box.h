// The path box of a display: editing its location as text, the folder
// completions listed on a worker after each change (only the newest
// request's answer shows), their keys, and opening what was typed.
#pragma once
#include <QString>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "app/window/window_state.h"

namespace orv::app {

inline constexpr size_t kMaxCompletions = 40;

// The folders of `folder_part` (a text ending in a separator) whose names
// start with `prefix` (any case): no files, no hidden folders, natural
// order, at most 40, as full paths.
std::vector<std::string> list_completions(const std::string& folder_part, const std::string& prefix);

// The folder whose subfolders complete a typed text and the start of their
// names: the text up to its last separator and the rest. A host path's folder
// is its Windows form (a slash is then its separator). None without a separator.
struct CompletionAsk {
  std::string folder;  // ends in a backslash
  std::string prefix;
};
std::optional<CompletionAsk> completion_ask(const std::string& text);

void begin_path_edit(WindowState& window, size_t display);
void update_path_completions(WindowState& window, size_t display, const std::string& text);
bool path_completion_key(WindowState& window, size_t display, const QString& key);
void accept_path_text(WindowState& window, size_t display, const std::string& text);
// The box closed and its state cleared; `refresh`: the display shows it now.
void end_path_edit(WindowState& window, size_t display, bool refresh = true);

void wire_path_box(WindowState& window);

}  // namespace orv::app
