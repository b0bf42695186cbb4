// What the tests of the platform layer and of the libraries above it call
// that the program itself never does: the one surface of the library that
// tests alone use (scripts/unused-functions takes what is declared here for
// test hooks). It includes nothing of the library, so that any of its files
// may include it.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace orv::sys {

struct DriveMount;
struct Elevation;
struct FaultRule;
class LocalSocket;

// Installs a fault rule (sys/faults.h) for its lifetime.
class ScopedFault {
 public:
  explicit ScopedFault(FaultRule rule);
  ~ScopedFault();
  ScopedFault(const ScopedFault&) = delete;
  ScopedFault& operator=(const ScopedFault&) = delete;

 private:
  int id_;
};

// Reads the delays of ORVANEL_FAULT_DELAY again, as a program started anew
// would: for a test's child forked after the variable changed.
void reread_fault_delays_for_testing();
// Replaces the drive table. An empty list restores the real one.
void set_drives_for_testing(std::vector<DriveMount> table);
// Replaces this process's elevation; nothing restores the real one.
void set_elevation_for_testing(std::optional<Elevation> e);
// The environment start_as_invoking_user gives a program of user `uid`, with
// the users' runtime folders under `runtime_root`.
std::vector<std::string> environment_of_invoking_user(uint32_t uid, const std::string& runtime_root = "/run/user");
// How many entries of the component runtime the thread still has to leave.
int co_init_depth();
// Tells the peer that nothing more will be written on the socket.
void finish_writing(LocalSocket& socket);
// Lists folders as if the clock were `seconds` ahead (0: as it is): an item
// changed just now counts as one changed that long before the listing.
void shift_listing_clock_for_testing(int64_t seconds);

}  // namespace orv::sys
