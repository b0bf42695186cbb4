#include "app/file_dialogs/dialogs_state.h"

#include <map>

namespace orv::app {
namespace {

std::map<uint64_t, FileDialogsState>& states() {
  static std::map<uint64_t, FileDialogsState> map;
  return map;
}

}  // namespace

FileDialogsState& file_dialogs_of(WindowState& window) { return states()[window.window_key]; }

void drop_file_dialogs_of(uint64_t window_key) { states().erase(window_key); }

}  // namespace orv::app
