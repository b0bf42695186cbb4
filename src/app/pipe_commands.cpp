#include "app/pipe_commands.h"


#include "app/base/test_hooks.h"
#include "app/display/navigation.h"
#include "app/display/typed_location.h"
#include "app/base/customization.h"
#include "app/styles/layouts.h"
#include "app/styles/window_styles.h"
#include "app/window/commands.h"
#include "app/window/cut_texts.h"
#include "app/window/display_rows.h"
#include "app/tab/selection.h"
#include "app/tab/status.h"
#include "app/window/window.h"
#include "sys/expected.h"
#include "sys/files.h"
#include "sys/host_names.h"
#include "vfs/archive_kind.h"
#include "vfs/places.h"
#include "core/filter.h"
#include "core/path.h"
#include "core/unicode.h"
#include "i18n/translate.h"

namespace orv::app {
namespace {

constexpr std::string_view kHelp =
    "Commands:\n"
    "  path                 the folder shown in the active display\n"
    "  selected             the selected items, one per line\n"
    "  go <folder>          show a folder in the active display\n"
    "  new-tab <folder>     a new tab on a folder\n"
    "  new-window [folder]  a new window\n"
    "  select <pattern>     select the items that match, such as *.jpg\n"
    "  run <command>        run a toolbar command by its id, such as dual or select.all\n"
    "  layout <name>        open a saved layout\n"
    "  style <name>         give the window a style\n"
    "  cut-texts            the texts the window shows shorter than they are, one per line\n"
    "  texts                every text the window shows, one per line\n"
    "  help                 this list";

// A path or location as a script on this machine reads it in an answer: a
// host path with "/" and the names' real characters. Only the answer's paths
// are mapped: the window's texts are given exactly as it shows them.
std::string answer_path(std::string_view location) { return sys::display_name(location); }

Reply new_window(const std::string& argument) {
  std::optional<std::string> folder;
  if (!argument.empty()) {
    folder = normalize_location(take_out_password(argument));
  } else if (WindowRef target = target_window()) {
    folder = display_active_tab(*target, target->active_display)->location.text();
  }
  auto opened = open_window(std::nullopt, folder, std::nullopt, std::nullopt);
  if (!opened)
    return Reply{false, i18n::fill_placeholders(i18n::tr("Couldn't open a window: {0}"), {opened.error()})};
  bring_to_front(**opened);
  return Reply{true, ""};
}

// The folder of a go or new-tab request, or the reply refusing it.
sys::Expected<std::string, Reply> folder_argument(std::string_view command, const std::string& argument) {
  if (argument.empty())
    return std::unexpected(Reply{false, i18n::fill_placeholders(i18n::tr("{0} needs a folder"), {std::string(command)})});
  const std::string location = normalize_location(take_out_password(argument));
  const core::Location at = vfs::location_of(location);
  const vfs::Place& place = vfs::place_of(at);
  // A path of this computer: a folder that is there (no link to one), or inside an archive file.
  if (place.can(vfs::Ability::SystemPath)) {
    if (auto info = sys::file_info(location, false); info && info->is_dir && !info->is_link) return location;
    if (!at.archive_file().empty()) return location;
  }
  // A place of the shell's own here (This PC): on this computer, and of no files.
  if (place.can(vfs::Ability::Nearby) && !place.can(vfs::Ability::LocalFiles)) return location;
  return std::unexpected(Reply{false, i18n::fill_placeholders(i18n::tr("There's no folder {0}"), {answer_path(location)})});
}

Reply go(WindowState& w, const std::string& argument) {
  auto folder = folder_argument("go", argument);
  if (!folder) return folder.error();
  open_location(w, w.active_display, *folder, HistoryMode::New);
  bring_to_front(w);
  return Reply{true, ""};
}

Reply new_tab(WindowState& w, const std::string& argument) {
  auto folder = folder_argument("new-tab", argument);
  if (!folder) return folder.error();
  open_tab_at(w, w.active_display, *folder, true);
  bring_to_front(w);
  return Reply{true, ""};
}

// Exactly the items whose names match one of the ';'-separated patterns.
Reply select_matching(WindowState& w, const std::string& argument) {
  // A name as the answers give it (its real characters) or in the carried form.
  std::vector<std::string> patterns = core::split_on_semicolons(argument);
  for (std::string& pattern : patterns) pattern = sys::carried_from_typed(pattern);
  if (patterns.empty()) return Reply{false, std::string(i18n::tr("select needs a pattern, such as *.jpg"))};
  TabRef tab = display_active_tab(w, w.active_display);
  const size_t count = tab_select_wildcards(*tab, patterns);
  refresh_display(w, w.active_display);
  command_states_changed(w);
  return Reply{true, i18n::fill_placeholders(
                         i18n::translate_plural("", "{n} item selected", "{n} items selected", int64_t(count)), {},
                         int64_t(count))};
}

}  // namespace

std::string_view pipe_help_text() { return kHelp; }

const std::vector<std::pair<std::string_view, WindowCommand>>& window_commands() {
  static const std::vector<std::pair<std::string_view, WindowCommand>> kCommands{
      {"help", [](WindowState&, const std::string&) { return Reply{true, std::string(kHelp)}; }},
      {"path",
       [](WindowState& w, const std::string&) {
         return Reply{true, answer_path(display_active_tab(w, w.active_display)->location.text())};
       }},
      {"go", go},
      {"new-tab", new_tab},
      {"selected",
       [](WindowState& w, const std::string&) {
         std::string text;
         for (const std::string& path : tab_selected_paths(*display_active_tab(w, w.active_display))) {
           if (!text.empty()) text += '\n';
           text += answer_path(path);
         }
         return Reply{true, text};
       }},
      {"select", select_matching},
      {"style",
       [](WindowState& w, const std::string& name) {
         const auto style = find_style(name);
         if (!style) return Reply{false, i18n::fill_placeholders(i18n::tr("There's no style called {0}"), {name})};
         apply_window_style(w, *style);
         return Reply{true, ""};
       }},
      {"layout",
       [](WindowState& w, const std::string& name) {
         if (!open_layout_by_name(w, name))
           return Reply{false, i18n::fill_placeholders(i18n::tr("There's no layout called {0}"), {name})};
         return Reply{true, ""};
       }},
      {"cut-texts",
       [](WindowState& w, const std::string&) {
         return Reply{true, cut_texts_report(cut_texts(w.view ? w.view->contentItem() : nullptr))};
       }},
      {"texts",
       [](WindowState& w, const std::string&) {
         return Reply{true, cut_texts_report(shown_texts(w.view ? w.view->contentItem() : nullptr))};
       }},
      {"run",
       [](WindowState& w, const std::string& id) {
         if (!command_exists(customize_config(), id))
           return Reply{false, i18n::fill_placeholders(
                                   i18n::tr("There's no command {0}. Customize › Commands lists them."), {id})};
         run_command(w, id);
         return Reply{true, ""};
       }},
  };
  return kCommands;
}

Reply handle_pipe_command(const std::vector<std::string>& words) {
  if (words.empty()) return Reply{false, std::string(kHelp)};
  const std::string command = core::to_lower_full(words[0]);
  std::string argument;
  for (size_t i = 1; i < words.size(); ++i) {
    if (i > 1) argument += ' ';
    argument += words[i];
  }
  if (command == "new-window") return new_window(argument);

  WindowRef target = target_window();
  if (!target) return Reply{false, std::string(i18n::tr("No window is open"))};
  const std::string_view name = command == "?" ? std::string_view("help") : std::string_view(command);
  for (const auto& [known, run] : window_commands())
    if (known == name) return run(*target, argument);
  return Reply{false, i18n::fill_placeholders(i18n::tr("{0}? Send help for the list of commands."), {command})};
}

}  // namespace orv::app
