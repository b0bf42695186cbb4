/*
 * Holds the steps around a restart: asking the job engine whether work remains, saving sessions,
 * and spawning a detached process with its own arguments and environment. start_program_again does
 * none of the checking or saving itself, so both have to happen before it is called.
 */
#include "app/window/restart.h"

#include <algorithm>

#include "app/base/job_engine.h"
#include "app/window/window.h"
#include "app/window/window_list.h"
#include "app/window/window_notices.h"
#include "i18n/translate.h"
#include "sys/process.h"

extern char** environ;

namespace orv::app {

bool file_jobs_busy() {
  const jobs::JobEngine* engine = job_engine();
  // No engine, or one without state, counts as not busy.
  return engine && engine->state && !jobs::engine_idle(*engine);
}

bool refuse_while_busy(WindowState& window, const std::string& detail) {
  if (!file_jobs_busy()) return false;
  show_notice(window, NoticeKind::Warning, std::string(i18n::tr("Orvanel is still copying")), detail);
  return true;
}

void save_every_session(WindowState* last) {
  for (const WindowRef& w : all_windows())
    if (w.get() != last) save_session(*w);
  if (last) save_session(*last);
}

std::vector<std::string> restart_arguments(const RestartRequest& request) {
  std::vector<std::string> args{"--wait-for", std::to_string(sys::own_process_id())};
  args.insert(args.end(), request.arguments.begin(), request.arguments.end());
  return args;
}

std::vector<std::string> environment_without(const std::vector<std::string>& names) {
  std::vector<std::string> kept;
  for (char** e = environ; e && *e; ++e) {
    const std::string_view entry(*e);
    // Names match exactly and with case: dropping LANG keeps LANGUAGE=de. An entry without an
    // equals sign is taken whole as its name.
    const std::string_view name = entry.substr(0, entry.find('='));
    if (std::ranges::find(names, name) == names.end()) kept.emplace_back(entry);
  }
  return kept;
}

std::optional<std::string> start_program_again(const RestartRequest& request) {
  std::optional<std::string> program = request.program ? request.program : sys::own_program_file();
  if (!program) return std::string(i18n::tr("Orvanel couldn't find its own program file."));
  sys::SpawnOptions options;
  // Nothing this run has open, nor what it was given by whoever started it, goes to the new one.
  options.only_standard_descriptors = true;
  // With nothing to drop, the environment option is left as it was constructed.
  if (!request.drop_environment.empty()) options.environment = environment_without(request.drop_environment);
  auto started = sys::spawn_detached(*program, restart_arguments(request), options);
  if (!started) return started.error().message();
  return std::nullopt;
}

}  // namespace orv::app
