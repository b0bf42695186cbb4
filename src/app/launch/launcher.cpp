#include "app/launch/launcher.h"

#include <cstdio>
#include <vector>

#include "app/launch/command_line.h"
#include "app/launch/locations.h"
#include "app/launch/pipe_client.h"
#include "core/format.h"
#include "i18n/language.h"
#include "i18n/translate.h"
#include "sys/elevation.h"
#include "sys/host_files.h"
#include "sys/msg_window.h"
#include "sys/process.h"

namespace orv::app {
namespace {

std::string folder_of(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

// A start that only asks the running copy for a window, with nothing the full
// program does before it asks: no elevated start to hand back to the user, no
// hand-off left for this start to take, no snapshot's store of its own.
bool asks_only_for_a_window(const StartPlan& plan) {
  if (!plan.open_window || plan.give_back_folders || plan.snapshot || plan.admin_minutes || plan.wait_for)
    return false;
  if (sys::process_elevation().elevated) return false;
  const auto sockets = sys::message_window_folder();
  return sockets && !sys::host_item_exists(*sockets + "/" + std::string(kHandoffFileName));
}

}  // namespace

void choose_language(std::optional<int64_t> stored_choice) {
  i18n::set_language(i18n::startup_language(stored_choice));
  const auto separators = i18n::ui_number_separators(i18n::current_language());
  core::set_number_separators(separators.thousands, separators.decimal);
}

int run_launcher(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  const StartPlan plan = parse_command_line(args);
  if (plan.send_words && !plan.give_back_folders) {
    choose_language(std::nullopt);
    if (plan.wait_for) sys::wait_for_process(*plan.wait_for, 30000);
    const std::optional<std::string> db = plan.snapshot ? std::nullopt : std::optional(database_path());
    return send_words(instance_pipe_name(db), *plan.send_words);
  }
  // A window of the running copy needs none of the window's libraries either;
  // only when no copy takes the request does the full program start, and it
  // opens the window itself.
  if (asks_only_for_a_window(plan)) {
    if (auto reply = send_to_instance(instance_pipe_name(database_path()), new_window_request(plan.folder));
        reply && reply->ok)
      return 0;
  }
  const std::optional<std::string> self = sys::own_program_file();
  const std::string program = folder_of(self ? *self : std::string(argv[0])) + "/" + kFullProgramName;
  const sys::Error failed = sys::replace_process(program, argc > 0 ? argv[0] : kLauncherName, args);
  std::fprintf(stderr, "Error: couldn't start %s: %s\n", program.c_str(), failed.message().c_str());
  std::fflush(stderr);
  return 1;
}

}  // namespace orv::app
