// The folder tree's right click: the server section's rows and server
// addresses get this program's menu (sites and their folders: add, connect,
// new folder, open, edit, delete), the section rows the tree's options, and
// every other folder the desktop's item menu. UI thread only.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "app/window/window_state.h"
#include "store/remote.h"

namespace orv::app {

// Which menu a tree row gets.
enum class TreeMenuKind {
  FtpSection,     // "group:ftp": add a site, connect, new folder
  SiteFolder,     // a stored folder of sites
  Site,           // the address of a stored site
  ServerAddress,  // a server address without a stored site: open, open in a new tab
  Section,        // another group row: the tree's options
  Folder,         // the desktop's item menu
};
struct TreeMenuTarget {
  TreeMenuKind kind = TreeMenuKind::Folder;
  std::string id;    // the folder's or the site's
  std::string name;  // the folder's or the site's
};
TreeMenuTarget tree_menu_target(std::string_view path, const std::vector<store::FtpFolder>& folders,
                                const std::vector<store::FtpSite>& sites);

// The menu of the display's tree row at (x, y); the display becomes the active one.
void open_tree_context_menu(WindowState& window, size_t display, size_t row, double x, double y);

void wire_tree_menu(WindowState& window);

}  // namespace orv::app
