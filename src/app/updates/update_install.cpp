/*
 * Puts a downloaded update in place. update_target names the file to download to,
 * verify_downloaded_update compares the finished file with the announced digest, and
 * install_update swaps the program's file or starts the installer. install_update doesn't verify
 * by itself, so the caller must do that first.
 */
#include "app/updates/update_install.h"


#include <atomic>
#include <cerrno>
#include <cstring>

#include "app/base/test_hooks.h"
#include "app/updates/update_folder.h"
#include "app/window/restart.h"
#include "app/updates/update_check.h"
#include "core/unicode.h"
#include "i18n/translate.h"
#include "shell/computed_props.h"
#include "sys/paths.h"
#include "sys/host_files.h"
#include "sys/process.h"

namespace orv::app {
namespace {

std::optional<std::string>& program_override() {
  static std::optional<std::string> path;
  return path;
}

std::string filled(const char* message, std::vector<std::string> args) {
  return i18n::fill_placeholders(i18n::tr(message), args);
}

std::string errno_text(int code) { return std::strerror(code); }

std::string shown_path(const std::string& host) { return sys::to_windows(host).value_or(host); }

// rename(2), replacing the target.
sys::Status move_file(const std::string& from, const std::string& to) { return sys::rename_host_replacing(from, to); }

sys::Expected<void, std::string> install_portable(const std::string& file) {
  const auto program = update_program_path();
  if (!program) return std::unexpected(filled(ORV_N("Couldn't tell where Orvanel is: {0}"), {errno_text(errno)}));
  const std::string old = *program + ".old";
  const auto replace_failed = [&](const sys::Error& e) {
    return std::unexpected(filled(ORV_N("Couldn't replace {0}: {1}"), {shown_path(*program), e.message()}));
  };
  const auto mode = sys::host_permission_bits(*program);
  if (!mode) return replace_failed(mode.error());
  // A downloaded file has no execute bit: it takes the old program's mode.
  if (auto given = sys::set_host_permission_bits(file, *mode); !given) return replace_failed(given.error());
  (void)sys::remove_host_if_present(old);
  // Moved aside, not overwritten, so the old program can come back. With "/opt/orvanel" it becomes
  // "/opt/orvanel.old", then "/opt/orvanel.new" takes its name; in between nothing has that name,
  // which is why a failed second move is undone.
  if (auto moved = move_file(*program, old); !moved) return replace_failed(moved.error());
  if (auto moved = move_file(file, *program); !moved) {
    (void)move_file(old, *program);
    return replace_failed(moved.error());
  }
  // The new program waits for this one to end ("--wait-for" and our pid).
  if (auto failed = start_program_again(RestartRequest{.program = *program})) {
    (void)move_file(*program, file);
    (void)move_file(old, *program);
    // The moves were undone in reverse order. Putting the old program back first would overwrite
    // the new file, and the next move would then carry the old one away.
    return std::unexpected(filled(ORV_N("Couldn't start the new version: {0}"), {*failed}));
  }
  // The old program stays behind as ".old"; update_cleanup deletes it at a later start.
  return {};
}

sys::Expected<void, std::string> install_installer(const std::string& file) {
  // Executable for the user only.
  if (auto given = sys::set_host_permission_bits(file, 0700); !given)
    return std::unexpected(filled(ORV_N("Couldn't start the installer: {0}"), {given.error().message()}));
  sys::SpawnOptions options;
  options.only_standard_descriptors = true;
  auto started = sys::spawn_detached(file, installer_arguments(), options);
  if (!started) return std::unexpected(filled(ORV_N("Couldn't start the installer: {0}"), {started.error().message()}));
  // Says only that the installer was started; its outcome isn't known here.
  return {};
}

}  // namespace

void set_program_path_for_testing(std::optional<std::string> host_path) { program_override() = std::move(host_path); }

std::optional<std::string> update_program_path() {
  if (program_override()) return program_override();
  return sys::own_program_file();
}

bool is_portable_copy() {
  const auto program = update_program_path();
  // When the program's own path is unknown, the copy counts as portable.
  if (!program) return true;
  // An installed copy is told by the uninstaller beside it: "/opt/orvanel" looks for
  // "/opt/unins000.exe", the + 1 keeping the slash.
  return !sys::host_path_resolves(program->substr(0, program->rfind('/') + 1) + "unins000.exe");
}

const std::vector<std::string>& installer_arguments() {
  static const std::vector<std::string> args = {"/VERYSILENT",        "/SUPPRESSMSGBOXES", "/NORESTART",
                                                "/CLOSEAPPLICATIONS", "/SP-",              "/RELAUNCH=1"};
  return args;
}

sys::Expected<std::string, std::string> update_target(bool portable, std::string_view version) {
  if (portable) {
    const auto program = update_program_path();
    if (!program) return std::unexpected(filled(ORV_N("Couldn't tell where Orvanel is: {0}"), {errno_text(errno)}));
    // Beside the program, because a rename can't cross file systems and install_portable renames
    // this file into place.
    return *program + ".new";
  }
  auto folder = private_update_folder();
  if (!folder) return std::unexpected(folder.error());
  return *folder + "/" + installer_file_name(version);
}

std::optional<std::string> file_sha256(const std::string& host_path) {
  // hash_file takes a Windows path. A file that has none gets no digest, and
  // verify_downloaded_update then refuses it.
  auto win = sys::to_windows(host_path);
  if (!win) return std::nullopt;
  const std::atomic<uint8_t> never{0};
  return shell::hash_file(*win, shell::HashKind::SHA256, never);
}

sys::Expected<void, std::string> verify_downloaded_update(const std::string& file, std::string_view sha256) {
  // Tested before hashing, so a missing file gets its own message and not the one for a wrong
  // digest.
  if (!sys::is_regular_host_file_itself(file))
    return std::unexpected(filled(ORV_N("The downloaded update is gone"), {}));
  const auto digest = file_sha256(file);
  // Case is ignored because an announcement may write its digest in capitals. A file that couldn't
  // be hashed counts as the wrong one.
  if (!digest || !core::equals_ignore_ascii_case(*digest, core::trim_white(sha256)))
    return std::unexpected(filled(ORV_N("The downloaded update isn't the file that was announced"), {}));
  return {};
}

sys::Expected<void, std::string> install_update(const std::string& file, bool portable) {
  // `portable` must be what update_target was given, as it decides whether the file replaces the
  // program or is run.
  return portable ? install_portable(file) : install_installer(file);
}

}  // namespace orv::app
