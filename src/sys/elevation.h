// Whether this process runs with administrator rights, and starting programs
// with or without them.
//
// Elevated means: the effective user is root and the program was started
// through sudo or pkexec (they name the user who asked). A plain root session
// is not elevated. Programs are started through fixed system paths only.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "sys/error.h"

namespace orv::sys {

struct Elevation {
  bool elevated = false;                 // started with administrator rights on request
  bool full = false;                     // the "full" type: the ordinary user can be gone back to
  std::optional<uint32_t> invoking_uid;  // the user who asked for the rights
};

// The facts of a process: its effective user id and the SUDO_UID / PKEXEC_UID
// texts that sudo and pkexec leave (null when unset).
Elevation elevation_of(uint32_t euid, const char* sudo_uid, const char* pkexec_uid);

// This process's elevation (or the one set for tests).
Elevation process_elevation();

enum class AdminStartKind { Started, Cancelled, Failed };
struct AdminStart {
  AdminStartKind kind = AdminStartKind::Failed;
  std::string error;  // the message for Failed
};

// Starts a program with administrator rights through pkexec (found in PATH),
// optionally in a working folder (through /usr/bin/env -C). Blocks until the
// user answered the consent prompt: Started once the program runs, Cancelled
// when the prompt was dismissed, else Failed with the reason (the first line
// the consent program wrote, when it wrote one; what it writes never reaches
// this program's error output before the program runs).
AdminStart run_as_admin(const std::string& program_host, const std::vector<std::string>& args,
                        const std::optional<std::string>& working_folder_host);

// The same with another consent program in place of pkexec (tests).
AdminStart run_as_admin_with(const std::string& launcher, const std::string& program_host,
                             const std::vector<std::string>& args,
                             const std::optional<std::string>& working_folder_host);

// What start_as_invoking_user waits for before it tells the start succeeded.
enum class StartCheck {
  // The program runs as the user (setpriv changed user and ran it), or it
  // already ended well: for a copy that can only go on once this process ended.
  ProgramRuns,
  // The program said it is up (report_started_to_starter), or it already
  // ended well.
  Ready,
};

// Starts a program as the user who asked for the rights (through
// /usr/bin/setpriv) when elevated, with that user's own environment (HOME,
// USER, LOGNAME, SHELL, the user's runtime folder and session bus, a plain
// PATH and the display; nothing else of this process's), else as this
// process's user without waiting. Elevated, it waits (at most `limit_ms`) for
// what `check` asks, and fails when setpriv or the program can't run as the
// user, the program ends with a failure first, or the time runs out (the
// program is then ended).
Status start_as_invoking_user(const std::string& program_host, const std::vector<std::string>& args,
                              StartCheck check = StartCheck::ProgramRuns, int limit_ms = 60000);

// The home folder of user `uid` in the password database.
std::optional<std::string> home_of_user(uint32_t uid);

// In a program started with StartCheck::Ready: tells the starter it is up
// (once; later calls, and programs started otherwise, do nothing).
void report_started_to_starter();

}  // namespace orv::sys
