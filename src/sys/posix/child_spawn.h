// How the program's children start: default signal handling, no blocked
// signals and a process group of their own, so that a terminal's Ctrl+C meant
// for this program doesn't reach them.
#pragma once
#include <signal.h>
#include <spawn.h>

namespace orv::sys {

// Initialises `attr` for a child; the caller destroys it after the spawn.
inline void init_child_spawn_attributes(posix_spawnattr_t& attr) {
  posix_spawnattr_init(&attr);
  sigset_t all;
  sigfillset(&all);
  posix_spawnattr_setsigdefault(&attr, &all);
  sigset_t none;
  sigemptyset(&none);
  posix_spawnattr_setsigmask(&attr, &none);
  posix_spawnattr_setpgroup(&attr, 0);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETPGROUP);
}

}  // namespace orv::sys
