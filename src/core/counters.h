// Counters in names ("Week <1-52>", "<01-12>", "<10-1+3>") and the typed
// list of the new-folder dialog: one path per line, '\' or '/' between
// levels, '|' between alternative names.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "sys/expected.h"

namespace orv::core {

// At most this many values per counter and this many paths per list.
inline constexpr size_t kMaxCounterValues = 1000;
inline constexpr size_t kMaxNewFolders = 1000;
// The widest zero-padded counter value accepted.
inline constexpr size_t kMaxCounterWidth = 65535;

// The relative folder paths ('\' between levels) of the typed list, or the
// first message for the user.
sys::Expected<std::vector<std::string>, std::string> parse_new_folder_list(std::string_view text);

}  // namespace orv::core
