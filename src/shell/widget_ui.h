// The shell's context menu and file chooser drawn with widgets, where the
// process runs a widget application (one that installs them). The program's
// own window is Qt Quick alone: it installs none and never loads the widget
// library, and the shell asks the desktop or the program's own chooser.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "shell/context_menu.h"
#include "shell/dialogs.h"

namespace orv::shell {

struct WidgetUi {
  // Whether the process runs a widget application now.
  std::function<bool()> available;
  // The id of the entry chosen from a menu of `entries` shown at (x, y); 0 for none.
  std::function<unsigned(const std::vector<MenuEntry>& entries, int x, int y)> menu;
  // The path a file dialog answered, in the program's form; none when cancelled.
  PathChooser chooser;
};

void set_widget_ui(WidgetUi ui);

// Whether widgets are installed and a widget application runs.
bool widget_ui_available();
const WidgetUi& widget_ui();

}  // namespace orv::shell
