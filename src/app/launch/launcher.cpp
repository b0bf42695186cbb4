#include "app/launch/launcher.h"

#include <cstdio>
#include <vector>

#include "app/launch/command_line.h"
#include "app/launch/locations.h"
#include "app/launch/pipe_client.h"
#include "core/format.h"
#include "i18n/language.h"
#include "i18n/translate.h"
#include "sys/process.h"

namespace orv::app {
namespace {

std::string folder_of(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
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
    return send_words(pipe_name(db), *plan.send_words);
  }
  const std::optional<std::string> self = sys::own_program_file();
  const std::string program = folder_of(self ? *self : std::string(argv[0])) + "/" + kFullProgramName;
  const sys::Error failed = sys::replace_process(program, argc > 0 ? argv[0] : kLauncherName, args);
  std::fprintf(stderr, "Error: couldn't start %s: %s\n", program.c_str(), failed.message().c_str());
  std::fflush(stderr);
  return 1;
}

}  // namespace orv::app
