/*
 * Keeps a table of handlers for each window and runs commands by id, whether they come from menus,
 * keys or other features. Features fill the table with a run and a state function; running an id
 * checks the fixed lists of known ids, calls the handler and then tells the listeners that command
 * states may have changed. Ids starting with "user:" skip the table: they are looked up in the
 * customization and either run a built-in command or start a program.
 */
#include "app/window/commands.h"

#include <algorithm>
#include <map>

#include "app/base/command_ids.h"
#include "app/base/command_table.h"
#include "app/base/customization.h"
#include "app/base/test_hooks.h"
#include "app/tab/status.h"
#include "app/window/window_notices.h"
#include "app/window/wiring.h"
#include "core/unicode.h"
#include "i18n/translate.h"
#include "shell/shell_new.h"
#include "sys/paths.h"
#include "sys/process.h"
#include "ui/shared_globals.h"
#include "ui/surfaces_gen.h"
#include "vfs/places.h"

namespace orv::app {
namespace {

// The commands whose operations this program has so far.
constexpr std::string_view kAvailable[] = {
    cmd::kTree, cmd::kDual, cmd::kLayoutFlip, cmd::kWindowNew, cmd::kTheme, cmd::kDelete, cmd::kWipe, cmd::kUndo,
    cmd::kCopyOther, cmd::kMoveOther, cmd::kFolderNew, cmd::kRename, cmd::kTerminalCmd, cmd::kTerminalPs, cmd::kPreview,
    cmd::kPreviewBottom, cmd::kFind, cmd::kSync, cmd::kDuplicates, cmd::kZip, cmd::kRefresh, cmd::kUp,
    cmd::kCollections, cmd::kSelectAll, cmd::kSelectInvert, cmd::kHidden, cmd::kShowEverything, cmd::kBack,
    cmd::kForward, cmd::kTabNew, cmd::kTabClose, cmd::kFtp, cmd::kLog, cmd::kNavLock, cmd::kGoto, cmd::kCopy, cmd::kCut,
    cmd::kPaste, cmd::kFilter, cmd::kProperties, cmd::kSelectPattern, cmd::kCustomize, cmd::kView, cmd::kPeek,
    cmd::kMetadata, cmd::kCopySpecial, cmd::kCustomProps, cmd::kAttributes, cmd::kConvert, cmd::kSearchBox,
    cmd::kStyles, cmd::kLayouts, cmd::kPrefs, cmd::kPalette, cmd::kUpdates, cmd::kAbout, cmd::kWelcome, cmd::kFtpLog,
    cmd::kTip, cmd::kAppMenu, cmd::kAdmin, cmd::kTerminalCmdAdmin, cmd::kTerminalPsAdmin};

TabRef active_tab(WindowState& w) { return display_active_tab(w, w.active_display); }

// Ids the window's features run for each other.
const std::vector<std::string_view> kInternal = {
    cmd::kExtractTo,     cmd::kExtractArchive,   cmd::kArchiveAdd,       cmd::kArchivePassword, cmd::kUndoMenu,
    cmd::kRenameInline,  cmd::kRenameFolder,     cmd::kNewMenu,          cmd::kTreePerDisplay,  cmd::kDeletePermanent,
    cmd::kWipeItems,     cmd::kPathEdit,         cmd::kDeleteItems,      cmd::kDeleteFiles,     cmd::kOpenFiles,
    cmd::kFilterEdit,    cmd::kSelectFilter,     cmd::kFindRule,         cmd::kSyncRule,        cmd::kFormatDialog,
    cmd::kCopyOptions,   cmd::kListExport,       cmd::kFavoriteAdd,      cmd::kTreeFavorites,   cmd::kFindName,
    cmd::kSiteAdd,       cmd::kSiteFolderNew,    cmd::kSiteFolderRename, cmd::kCustomNew,       cmd::kLanguageChanged,
    cmd::kLookReset,     cmd::kSiteFolderDelete, cmd::kSiteEdit,         cmd::kSiteDelete,      cmd::kItemMenuPath,
    cmd::kFolderSizes,   cmd::kListCopyCsv,      cmd::kTabSwitcher,      cmd::kTabSwitcherBack, cmd::kLabelMenu,
    cmd::kCollectionAdd, cmd::kLinkMenu,         cmd::kCloudKeep};

// Looks the command up in the current customization on each run, so an edited command takes effect
// at once. An id that is no longer defined does nothing.
void run_user_command(WindowState& w, std::string_view id) {
  const records::Config config = customize_config();
  const auto command = records::find_user_command(config, id);
  if (!command) return;
  if (const auto* builtin = std::get_if<records::Builtin>(&command->action)) {
    // User commands never chain.
    if (!builtin->command.starts_with("user:")) run_command(w, builtin->command, 0, 0);
    return;
  }
  const UserLaunch launch = user_command_launch(w, std::get<records::Run>(command->action));
  sys::SpawnOptions options;
  options.working_folder = launch.working_folder;
  // Only a bare name such as "git" is searched for; anything with a slash, such as "/usr/bin/git",
  // is taken as a path.
  options.search_path = launch.program.find('/') == std::string::npos;
  // An empty program isn't spawned but turned into a "no such file" error, so that it ends in the
  // same notice as a failed start.
  auto started = launch.program.empty()
                     ? sys::Result<int>(sys::fail(sys::from_errno(ENOENT)))
                     : sys::spawn_detached(launch.program, launch.args, options);
  if (!started)
    show_notice(w, NoticeKind::Error, i18n::fill_placeholders(i18n::tr("Couldn't start {0}"), {command->label}),
                started.error().message());
}

}  // namespace

// What a window does for one command: `run` carries it out, `state` fills in how it is shown.
// Either may be empty and is tested before use.
struct CommandHandler {
  CommandRun run;
  CommandStateOf state;
};
struct CommandRegistry {
  // The transparent comparison lets a string_view be looked up without building a string first.
  std::map<std::string, CommandHandler, std::less<>> handlers;
};

bool command_available(std::string_view id) {
  return std::find(std::begin(kAvailable), std::end(kAvailable), id) != std::end(kAvailable);
}

bool command_internal(std::string_view id) {
  return std::find(kInternal.begin(), kInternal.end(), id) != kInternal.end();
}

const std::vector<std::string_view>& internal_commands() { return kInternal; }

// True for ids of the command table and for the user's own commands, whether or not a window has a
// handler for them.
bool command_exists(const records::Config& config, std::string_view id) {
  return find_command(id) || records::find_user_command(config, id).has_value();
}

// Works out program, arguments and working folder without starting anything. Items, folder and the
// other display's folder are put into the system's path form before the arguments are filled in.
UserLaunch user_command_launch(WindowState& w, const records::Run& run) {
  TabRef tab = active_tab(w);
  std::vector<std::string> items = tab_selected_paths(*tab);
  if (items.empty() && tab->selection.focus && *tab->selection.focus < tab->entries.size())
    items.push_back(tab->entries[*tab->selection.focus].location.text());
  // A path that can't be converted is passed on as it stands.
  auto host = [](const std::string& path) {
    auto converted = sys::to_host(path);
    return converted ? *converted : path;
  };
  std::vector<std::string> host_items;
  for (const std::string& item : items) host_items.push_back(host(item));
  const std::string& folder = tab->location.text();
  // Folders of the system are handed over in its own form.
  const bool plain = vfs::can(tab->location, vfs::Ability::SystemFiles);
  std::optional<std::string> other;
  // The other folder exists only with a second display: from display 0 it is that of display 1,
  // from any other that of display 0. Without one the arguments are filled with none.
  if (w.displays.size() > 1) {
    const core::Location& other_folder = display_active_tab(w, w.active_display == 0 ? 1 : 0)->location;
    other = vfs::can(other_folder, vfs::Ability::SystemFiles) ? host(other_folder.text()) : other_folder.text();
  }
  const std::string shown_folder = plain ? host(folder) : folder;

  UserLaunch launch;
  std::string program(core::trim_white(run.program));
  program = shell::expand_env_vars(program);
  // A backslash or a colon in second place marks a path such as "C:\tools\a.exe", which needs
  // converting. A plain name like "git" is left alone so that it can still be searched for.
  if (program.find('\\') != std::string::npos || (program.size() > 1 && program[1] == ':')) program = host(program);
  launch.program = program;
  launch.args = records::fill_command_args(run.args, host_items, shown_folder,
                                           other ? std::optional<std::string_view>(*other) : std::nullopt);
  // A place without system files, such as a server folder, can't be a working folder, so the field
  // then stays empty.
  if (plain) launch.working_folder = host(folder);
  return launch;
}

// The table is created with the first command added. Adding an id again replaces both its
// functions, so the last one added counts.
void add_command(WindowState& w, std::string_view id, CommandRun run, CommandStateOf state) {
  if (!w.commands) w.commands = std::make_shared<CommandRegistry>();
  w.commands->handlers[std::string(id)] = CommandHandler{std::move(run), std::move(state)};
}

bool has_command(const WindowState& w, std::string_view id) {
  if (!w.commands) return false;
  auto it = w.commands->handlers.find(id);
  return it != w.commands->handlers.end() && it->second.run;
}

void run_command(WindowState& w, std::string_view id, double x, double y) {
  run_command(w, id, CommandCall{.display = w.active_display, .x = x, .y = y});
}

// A registered handler isn't enough: the id must also be in the available or the internal list.
// The listeners are told at the end even when nothing ran; only a window without displays returns
// before that.
void run_command(WindowState& w, std::string_view id, const CommandCall& call) {
  if (w.displays.empty()) return;
  if (id.starts_with("user:")) {
    run_user_command(w, id);
  } else if (!command_available(id) && !command_internal(id)) {
    // Not in this program yet, or unknown: nothing.
  } else if (w.commands) {
    auto it = w.commands->handlers.find(id);
    if (it != w.commands->handlers.end() && it->second.run) {
      CommandCall in = call;
      // The call may name a display that has since been closed: 1 with a single display left
      // becomes 0. The early return for no displays keeps the subtraction from wrapping around.
      in.display = std::min(in.display, w.displays.size() - 1);
      // The handler may replace the registry's entries: it runs from a copy.
      const CommandRun run = it->second.run;
      run(w, in);
    }
  }
  command_states_changed(w);
}

void command_state(WindowState& w, std::string_view id, CommandState& s) {
  // Set before the handler is asked, so a state function that runs afterwards sees this value and
  // can still change it. User commands are in no list and are therefore left out of the test.
  if (!id.starts_with("user:") && !command_available(id)) s.enabled = false;
  if (w.displays.empty() || !w.commands) return;
  auto it = w.commands->handlers.find(id);
  if (it != w.commands->handlers.end() && it->second.state) it->second.state(w, s);
}

void command_states_changed(WindowState& w) { tell(w, w.listeners.command_states); }

void add_command_states_listener(WindowState& w, std::function<void(WindowState&)> listener) {
  w.listeners.command_states.push_back(std::move(listener));
}

}  // namespace orv::app
