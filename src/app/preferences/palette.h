// "Find anything": the command palette of a main window. Opening collects
// the candidates once (open tabs, commands, the user's commands, settings,
// pages of Preferences, favorites, recent folders); each typed text ranks
// them; running a row closes the palette and runs the command, opens
// Preferences on the setting or page, opens the folder or switches to the
// tab. UI thread only.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "app/window/window_state.h"

namespace orv::app {

// What a candidate runs.
enum class PaletteTarget : uint8_t { Command, Setting, Page, Folder, Tab };

struct PaletteCandidate {
  PaletteTarget target = PaletteTarget::Command;
  std::string id;        // a command id, a setting's label, a folder's path
  uint32_t page = 0;     // a page of Preferences
  uint64_t tab = 0;      // a tab's id
  size_t display = 0;    // the tab's display
  std::string title, kind, detail, keys, extra;
};

// Connects the palette's callbacks and the command "palette".
void wire_palette(WindowState& window);

// The candidates of the window now, in the order ties are ranked.
std::vector<PaletteCandidate> palette_candidates(WindowState& window);

void open_palette(WindowState& window);
void palette_query_changed(WindowState& window, const std::string& text);
void run_palette_row(WindowState& window, int row);
// Closes it without running anything; the file list takes the keyboard.
void close_palette(WindowState& window);

}  // namespace orv::app
