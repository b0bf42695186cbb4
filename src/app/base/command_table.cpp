#include "app/base/command_table.h"

#include "app/base/command_ids.h"
#include "core/unicode.h"
#include "i18n/keys.h"
#include "i18n/translate.h"
#include "sys/process.h"

namespace orv::app {

const std::array<CommandDef, kCommandCount> COMMANDS{{
    {cmd::kTree, ORV_N("Tree"), ORV_N("Folder tree"),
     ORV_N("Show the folder tree"),
     "F8", 28, 28},
    {cmd::kDual, ORV_N("Dual"), ORV_N("Two displays"),
     ORV_N("Two file displays"),
     "F6", 29, 29},
    {cmd::kLayoutFlip, "", ORV_N("Side by side or stacked"),
     ORV_N("Side by side or stacked"),
     "Ctrl+F6", 26, 34},
    {cmd::kNavLock, "", ORV_N("Navigation lock"),
     ORV_N("Navigation lock: both displays go into and out of folders together"),
     "", 13, 13},
    {cmd::kStyles, "", ORV_N("Window styles"),
     ORV_N("Window styles: change how this window is laid out, or save how it is"),
     "", 38, 38},
    {cmd::kLayouts, "", ORV_N("Layouts"),
     ORV_N("Layouts: open or save windows with their tabs and folders"),
     "", 31, 31},
    {cmd::kFtp, "", ORV_N("FTP and SFTP sites"),
     ORV_N("FTP and SFTP: connect to a server, or keep its settings as a site"),
     "", 32, 32},
    {cmd::kPreviewBottom, "", ORV_N("Preview pane at the bottom"),
     ORV_N("Dock the preview pane under the displays instead of at their right"),
     "", 61, 61},
    {cmd::kCopySpecial, "", ORV_N("Copy special"),
     ORV_N("Copy what's selected as paths, names, CSV, text or details"),
     "", 35, 43},
    {cmd::kFtpLog, ORV_N("FTP log"), ORV_N("FTP log"),
     ORV_N("What Orvanel and the servers say to each other, live"),
     "", 32, 32},
    {cmd::kTerminalCmd, ORV_N("Terminal"), ORV_N("Terminal here"),
     ORV_N("A terminal in the selected folder, or the one shown"),
     "", 36, 36},
    {cmd::kTerminalPs, ORV_N("PowerShell"), ORV_N("PowerShell here"),
     ORV_N("A PowerShell terminal in the selected folder, or the one shown"),
     "", 56, 56},
    {cmd::kTerminalCmdAdmin, "", ORV_N("Terminal here as administrator"),
     ORV_N("A terminal with full rights in the selected folder, or the one shown"),
     "", 36, 36},
    {cmd::kTerminalPsAdmin, "", ORV_N("PowerShell here as administrator"),
     ORV_N("A PowerShell terminal with full rights in the selected folder, or the one shown"),
     "", 56, 56},
    {cmd::kCustomProps, "", ORV_N("Custom properties"),
     ORV_N("Properties you make yourself: fill them in on the Details tab of the preview pane (Alt+P), show them as columns"),
     "", 22, 22},
    {cmd::kAdmin, "", ORV_N("Run as administrator"),
     ORV_N("Start Orvanel again with full rights, for a while"),
     "", 13, 57},
    {cmd::kUpdates, "", ORV_N("Check for updates"),
     ORV_N("Look for a new version of Orvanel"),
     "", 0, 59},
    {cmd::kAbout, "", ORV_N("About Orvanel"),
     ORV_N("The version, who makes Orvanel, and where your settings are kept"),
     "", 18, 18},
    {cmd::kAppMenu, "", ORV_N("Orvanel menu"),
     ORV_N("Settings, About Orvanel and more"),
     "", 39, -1},
    {cmd::kCopyOther, ORV_N("Copy to other"), ORV_N("Copy to the other display"),
     ORV_N("Copy the selection to the other display. Right-click for options"),
     "Ctrl+Shift+C", 35, 29},
    {cmd::kMoveOther, ORV_N("Move to other"), ORV_N("Move to the other display"),
     ORV_N("Move the selection to the other display. Right-click for options"),
     "Ctrl+Shift+M", 2, 2},
    {cmd::kFolderNew, ORV_N("New folder"), ORV_N("New folder"),
     ORV_N("Make one or more folders here"),
     "Ctrl+Shift+N", 12, 42},
    {cmd::kRename, ORV_N("Rename"), ORV_N("Rename with patterns"),
     ORV_N("Rename the selection with patterns and a preview"),
     "Shift+F2", 22, 22},
    {cmd::kAttributes, ORV_N("Attributes"), ORV_N("Attributes and dates"),
     ORV_N("Change attributes and dates"),
     "Alt+Shift+Enter", 23, 23},
    {cmd::kWindowNew, "", ORV_N("New window"),
     ORV_N("New window"),
     "Ctrl+N", 30, 30},
    {cmd::kView, "", ORV_N("View menu"),
     ORV_N("View, sorting and folder format"),
     "Ctrl+Shift+1 to 6", 4, 4},
    {cmd::kFilter, ORV_N("Filter"), ORV_N("Filter by name"),
     ORV_N("Open or close the filter bar: filter the folder by name. * opens it too"),
     "Ctrl+Shift+F", 33, 33},
    {cmd::kFind, ORV_N("Find"), ORV_N("Find files"),
     ORV_N("Find files by name, date, size or text"),
     "Ctrl+F", 14, 14},
    {cmd::kSync, ORV_N("Sync"), ORV_N("Synchronize"),
     ORV_N("Compare and synchronize two folders"),
     "Ctrl+Shift+S", 34, 34},
    {cmd::kDuplicates, ORV_N("Duplicates"), ORV_N("Find duplicates"),
     ORV_N("Find duplicate files"),
     "", 4, 35},
    {cmd::kPrefs, "", ORV_N("Preferences"),
     ORV_N("Preferences"),
     "", 24, 24},
    {cmd::kPreview, ORV_N("Preview"), ORV_N("Preview pane"),
     ORV_N("Show the preview and details pane"),
     "Alt+P", 60, 60},
    {cmd::kPeek, ORV_N("Peek"), ORV_N("Quick peek"),
     ORV_N("Quick peek at the item in focus"),
     "Space", 14, 52},
    {cmd::kBack, "", ORV_N("Back"),
     ORV_N("Back"),
     "Alt+Left", 1, 1},
    {cmd::kForward, "", ORV_N("Forward"),
     ORV_N("Forward"),
     "Alt+Right", 2, 2},
    {cmd::kUp, "", ORV_N("Up"),
     ORV_N("Up to the folder above"),
     "Alt+Up", 3, 3},
    {cmd::kGoto, "", ORV_N("Go to path…"),
     ORV_N("Type a folder to open, or a file to show selected in its folder"),
     "Ctrl+G", 63, 63},
    {cmd::kRefresh, "", ORV_N("Refresh"),
     ORV_N("Read the folder again"),
     "F5", 0, 0},
    {cmd::kTabNew, ORV_N("New tab"), ORV_N("New tab"),
     ORV_N("A new tab on this folder"),
     "Ctrl+T", 12, 41},
    {cmd::kTabClose, ORV_N("Close tab"), ORV_N("Close tab"),
     ORV_N("Close this tab"),
     "Ctrl+W", 11, 11},
    {cmd::kSelectAll, ORV_N("Select all"), ORV_N("Select all"),
     ORV_N("Select everything here"),
     "Ctrl+A", 9, 9},
    {cmd::kSelectPattern, ORV_N("Select by pattern"), ORV_N("Select by pattern"),
     ORV_N("Select the names that match a pattern, such as *.jpg"),
     "", 9, 51},
    {cmd::kSelectInvert, ORV_N("Invert"), ORV_N("Invert the selection"),
     ORV_N("Select what isn't selected, and the other way round"),
     "Ctrl+I", 9, 34},
    {cmd::kCopy, ORV_N("Copy"), ORV_N("Copy"),
     ORV_N("Copy the selection to the clipboard"),
     "Ctrl+C", 17, 35},
    {cmd::kCut, ORV_N("Cut"), ORV_N("Cut"),
     ORV_N("Cut the selection to the clipboard"),
     "Ctrl+X", 17, 49},
    {cmd::kPaste, ORV_N("Paste"), ORV_N("Paste"),
     ORV_N("Paste here"),
     "Ctrl+V", 17, 50},
    {cmd::kDelete, ORV_N("Delete"), ORV_N("Delete to the Recycle Bin"),
     ORV_N("Move the selection to the Recycle Bin"),
     "Del", 11, 46},
    {cmd::kWipe, ORV_N("Wipe"), ORV_N("Wipe permanently…"),
     ORV_N("Overwrite the selection, then delete it, so nothing can bring it back"),
     "", 11, 20},
    {cmd::kUndo, ORV_N("Undo"), ORV_N("Undo"),
     ORV_N("Undo the last file operation"),
     "Ctrl+Z", 1, 47},
    {cmd::kProperties, ORV_N("Properties"), ORV_N("Properties"),
     ORV_N("The properties of the selection"),
     "Alt+Enter", 18, 18},
    {cmd::kMetadata, "", ORV_N("Meta data"),
     ORV_N("Everything the file holds about itself: its dates, your custom properties, every property read from it"),
     "", 18, 43},
    {cmd::kZip, ORV_N("Add to a zip"), ORV_N("Add to a zip"),
     ORV_N("Add the selection to a new zip"),
     "", 12, 44},
    {cmd::kConvert, ORV_N("Convert"), ORV_N("Convert pictures"),
     ORV_N("Convert the selected pictures"),
     "", 23, 45},
    {cmd::kLog, ORV_N("Undo log"), ORV_N("Undo and file log"),
     ORV_N("What was done, and undo several things at once"),
     "", 1, 48},
    {cmd::kCollections, ORV_N("Collections"), ORV_N("Collections"),
     ORV_N("Open the list of collections"),
     "", 4, 55},
    {cmd::kTheme, "", ORV_N("Light or dark"),
     ORV_N("Switch between light and dark"),
     "", 23, 54},
    {cmd::kCustomize, ORV_N("Customize"), ORV_N("Customize"),
     ORV_N("Customize the toolbars, commands, hotkeys and file types"),
     "", 23, 23},
    {cmd::kSearchBox, "", ORV_N("Search this folder"),
     ORV_N("Find names in the folder shown"),
     "Ctrl+E", 14, 14},
    {cmd::kShowEverything, ORV_N("Show all"), ORV_N("Show all items"),
     ORV_N("Show everything: set every filter aside for now, hidden items too"),
     "", 62, 62},
    {cmd::kHidden, ORV_N("Hidden"), ORV_N("Show hidden items"),
     ORV_N("Show or hide hidden and system items"),
     "", 18, 53},
    {cmd::kWelcome, ORV_N("Start here"), ORV_N("Start here"),
     ORV_N("Choose a simple start or two folders, and see the five keys to know"),
     "", 18, 58},
    {cmd::kTip, "", ORV_N("Tip of the day"),
     ORV_N("Show a tip about something Orvanel can do"),
     "", 37, 37},
    {cmd::kPalette, "", ORV_N("Find anything"),
     ORV_N("Find a command, setting, folder or tab by typing"),
     "Ctrl+Shift+P", 36, 39},
}};

const CommandDef* find_command(std::string_view id) {
  for (const CommandDef& def : COMMANDS)
    if (def.id == id) return &def;
  return nullptr;
}

std::string command_menu_text(const records::Config& config, std::string_view id) {
  if (const CommandDef* def = find_command(id)) return std::string(i18n::tr(def->menu_text));
  if (auto user = records::find_user_command(config, id)) return user->label;
  return std::string(id);
}

std::string menu_entry_text(std::string_view id) {
  if (id == "view") return std::string(i18n::tr("View and sorting"));
  if (id == "search.box") return std::string(i18n::tr("Search this folder"));
  if (const CommandDef* def = find_command(id)) return std::string(i18n::tr(def->menu_text));
  return {};
}

std::optional<int> menu_icon(std::string_view id) {
  if (id == "@new") return 40;
  if (id == "@toolbars") return 39;
  if (id == "@language") return 64;
  if (const CommandDef* def = find_command(id); def && def->menu_icon >= 0) return def->menu_icon;
  return std::nullopt;
}

namespace {
constexpr std::pair<std::string_view, int> kIconNames[] = {
      {"plus", 12},    {"arrow-right", 2}, {"arrow-left", 1},     {"arrow-up", 3},      {"refresh", 0},
      {"search", 14},  {"pencil", 22},     {"sliders", 23},       {"gear", 24},         {"grid", 4},
      {"columns", 25}, {"rows", 26},       {"check", 9},          {"close", 11},        {"lock", 13},
      {"info", 18},    {"warning", 19},    {"more", 17},          {"chevron-right", 5}, {"chevron-down", 6},
      {"success", 21}, {"dash", 10},       {"tree", 28},          {"panes", 29},        {"window", 30},
      {"layers", 31},  {"server", 32},     {"funnel", 33},        {"swap", 34},         {"sheets", 35},
      {"prompt", 36},  {"bulb", 37},       {"layout", 38},        {"menu", 39}};
}  // namespace

const std::vector<std::string_view>& icon_names() {
  static const std::vector<std::string_view> names = [] {
    std::vector<std::string_view> out;
    for (const auto& [name, kind] : kIconNames) out.push_back(name);
    return out;
  }();
  return names;
}

bool command_matches_filter(std::string_view filter, const CommandDef& command) {
  if (filter.empty()) return true;
  const std::string text = core::to_lower_full(i18n::translate("", command.menu_text));
  return text.find(filter) != std::string::npos;
}

int icon_by_name(std::string_view name) {
  for (const auto& [known, kind] : kIconNames)
    if (known == name) return kind;
  return 17;
}

bool command_offered(std::string_view id) {
  if (id != cmd::kTerminalPs && id != cmd::kTerminalPsAdmin) return true;
  return sys::find_in_path("pwsh") || sys::find_in_path("powershell");
}

std::string command_tooltip(const CommandDef& def) {
  std::string text(i18n::tr(def.description));
  if (!def.shortcut.empty()) text += " (" + i18n::shown_keys(def.shortcut) + ")";
  return text;
}

}  // namespace orv::app
