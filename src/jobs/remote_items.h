// What the jobs ask of the locations they read from and write to, wherever
// they are: whether a job runs here, which listed names can be taken into a
// folder and how a name reads from one place to another, the texts of a
// location that are stored and shown, and the number of transfers a job runs
// against servers at once. The operations themselves are the places' own
// (vfs/places.h).
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/location.h"
#include "jobs/spec.h"

namespace orv::jobs {

// Whether a job on the items runs on this computer with its own engine: every
// item is in the same place as `at` (see vfs::same_place), and that place's
// jobs run here. Else what goes from one to the other is read at one end and
// written at the other through the places' operations.
bool runs_here(const std::vector<core::Location>& items, const core::Location& at);
// The same for items with no other end (a deletion): all in the place of the
// first; none at all run here.
bool runs_here(const std::vector<core::Location>& items);
// Whether a rename runs here: every old item is in a place whose jobs run
// here. Else the places' own renames take the pairs.
bool renamed_here(const std::vector<LocationPair>& pairs);
// Whether both ends of every pair are in such places, so that the rename can
// be taken back.
bool renamed_within_here(const std::vector<LocationPair>& pairs);

// Whether a name from a listing may become a step of a path inside `folder`:
// for a local folder a name in the form local paths carry it (see
// sys/host_names.h) that passes the shared check of outside names (no
// separator, "." or "..", device name); for a server folder no "/", "." or
// ".." and nothing the server protocol can't carry.
bool usable_listed_name(std::string_view name, const core::Location& folder);
// "The name {0} can't be used here", for a name usable_listed_name refused.
std::string unusable_name_text(std::string_view name);

// A name listed in `from` as the same item's name in `folder`: between a
// place whose names are this PC's and one whose aren't (a server's) the local
// form of a name (sys/host_names.h) and the place's own bytes are turned into
// each other.
std::string name_between(std::string_view name, const core::Location& from, const core::Location& folder);

// A location text with any password taken out of its server part; the text
// stored and shown for what the user typed.
using core::without_password;
// The leaf name of a path as texts show and store it: a server's root gives
// its "user@host" without the password.
std::string shown_leaf_name(std::string_view path);
// A folder a job puts items in, as its texts name it: its leaf name; a
// drive's root, which has none, as the host path it is ("/", "/mnt/usb").
std::string shown_folder_name(std::string_view path);

// How many transfers a job runs against servers at once: 1 to 8 (4 until set).
// 0 gives 1 and anything above 8 gives 8.
void set_transfer_limit(uint32_t count);
uint32_t transfer_limit();

// The text before the first backslash, or the whole text.
std::string first_path_step(std::string_view relative);

}  // namespace orv::jobs
