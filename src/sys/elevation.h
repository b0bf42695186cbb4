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
void set_elevation_for_testing(std::optional<Elevation> e);

enum class AdminStartKind { Started, Cancelled, Failed };
struct AdminStart {
  AdminStartKind kind = AdminStartKind::Failed;
  std::string error;  // the message for Failed
};

// Starts a program with administrator rights through pkexec (/usr/bin/pkexec),
// optionally in a working folder (through /usr/bin/env -C). Blocks until the
// user answered the consent prompt: Started once the program runs, Cancelled
// when the prompt was dismissed, else Failed with the reason.
AdminStart run_as_admin(const std::string& program_host, const std::vector<std::string>& args,
                        const std::optional<std::string>& working_folder_host);

// The same with another consent program in place of pkexec (tests).
AdminStart run_as_admin_with(const std::string& launcher, const std::string& program_host,
                             const std::vector<std::string>& args,
                             const std::optional<std::string>& working_folder_host);

// Starts a program as the user who asked for the rights (through
// /usr/bin/setpriv) when elevated, with that user's own environment (HOME,
// USER, LOGNAME, SHELL, the user's runtime folder, a plain PATH and the
// display; nothing else of this process's), else as this process's user;
// doesn't wait.
Status start_as_invoking_user(const std::string& program_host, const std::vector<std::string>& args);

}  // namespace orv::sys
