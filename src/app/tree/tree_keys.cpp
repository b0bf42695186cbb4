#include "app/tree/tree_keys.h"

#include <algorithm>

#include "app/base/command_ids.h"
#include "app/base/prefs.h"
#include "app/display/navigation.h"
#include "app/display/window_keys.h"
#include "app/tree/tree.h"
#include "app/window/commands.h"
#include "app/window/wiring.h"
#include "ui/keys.h"
#include "ui/surfaces_gen.h"

namespace orv::app {
namespace {

QString ch(char16_t c) { return QString(QChar(c)); }
const QString kUp = ch(0xF700), kDown = ch(0xF701), kLeft = ch(0xF702), kRight = ch(0xF703);
const QString kEnter = ch(u'\n'), kBackspace = ch(0x08), kTab = ch(u'\t'), kBacktab = ch(0x19), kSpace = ch(u' ');
const QString kF5 = ch(0xF708);

}  // namespace

bool tree_key(WindowState& w, int display, const QString& key, bool ctrl, bool shift, bool alt) {
  if (key.isEmpty()) return menu_keys_first(w, key, ctrl, shift, alt);
  if (display >= 0 && size_t(display) < w.displays.size()) activate_display(w, size_t(display));
  if (menu_keys_first(w, key, ctrl, shift, alt) || run_hotkey(w, records::HotkeyScope::Tree, key, ctrl, shift, alt) ||
      menu_keys_press(w, key, ctrl, shift, alt))
    return true;
  if (!w.state_slots.find<TreeControl>()) return false;
  const size_t side = display >= 0 && trees_per_display(w) ? std::min<size_t>(size_t(display), 1) : 0;
  FolderTree& tree = tree_of_display(w, side).tree;
  if (tree.nodes.empty()) return false;
  const size_t n = tree.nodes.size();
  const size_t r = std::min(tree.current ? *tree.current : tree.selected.value_or(0), n - 1);
  const TreeNode& node = tree.nodes[r];
  auto select_row = [&](size_t row) {
    tree.current = row;
    refresh_trees(w);
    reveal_tree_row(w, side, row, false);
  };
  if (key == kDown) {
    select_row(std::min(n - 1, r + 1));
  } else if (key == kUp) {
    select_row(r == 0 ? 0 : r - 1);
  } else if (key == kRight) {
    if (node.expanded)
      select_row(std::min(n - 1, r + 1));
    else if (node.expandable)
      expand_tree_node(w, side, r);
  } else if (key == kLeft) {
    if (node.expanded) {
      collapse_tree_row(w, side, r);
    } else if (node.level > 0) {
      size_t p = r;
      while (p > 0 && tree.nodes[p].level >= node.level) --p;
      select_row(tree.nodes[p].level < node.level ? p : 0);
    }
  } else if (key == QStringLiteral("*")) {
    expand_tree_branch(w, side, r);
  } else if (key == QStringLiteral("-")) {
    if (node.expanded) collapse_tree_row(w, side, r);
  } else if (key == QStringLiteral("+")) {
    expand_tree_node(w, side, r);
  } else if (key == kEnter || key == kSpace) {
    activate_tree_row(w, side, r);
  } else if (key == ch(0xF705)) {
    run_command(w, cmd::kRenameFolder, CommandCall{.display = side, .path = node.path, .row = int(r)});
  } else if (key == kF5) {
    run_command(w, cmd::kRefresh);
  } else if (key == kBackspace) {
    run_command(w, pref(kKeysBackspace) == 1 ? cmd::kUp : cmd::kBack);
  } else if ((key == kTab || key == kBacktab) && !ctrl) {
    move_focus(w, true, shift || key == kBacktab);
  } else if (ui::is_menu_key(key, ctrl, shift, alt)) {
    // The tree opens its menu at its focused row (tree_menu_requested).
    if (side == 0)
      w.face->set_tree_menu_serial(w.face->tree_menu_serial() + 1);
    else
      w.face->set_tree2_menu_serial(w.face->tree2_menu_serial() + 1);
  } else {
    // The window's own keys (Ctrl+E, Ctrl+L, Alt+Left, F6, ...) work from the tree as from a list.
    return window_wide_key(w, key, ctrl, shift, alt);
  }
  return true;
}

void wire_tree_keys(WindowState& w) { answer(w, w.face, &ui::MainWindow::set_tree_key_pressed_handler, tree_key); }

}  // namespace orv::app
