// The first free numbered name ("report (2).pdf") in a local folder, and
// making an item under it.
#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "sys/error.h"

namespace orv::vfs {

// core::free_name for an item inside a local folder (a Windows path): a
// candidate is taken when the item join_path(folder, candidate) exists; a link
// counts even when its target is missing. "Not found" means free; any other
// failure of the query is an error.
sys::Result<std::string> free_name_in_folder(std::string_view folder, std::string_view name,
                                             bool is_folder);

// Makes an item under the first free name in a local folder: `make(path)`
// creates it at the full path with no-replace semantics. A name that turns
// out taken when it is made (ERROR_FILE_EXISTS, ERROR_ALREADY_EXISTS) counts
// as taken from then on and the next number is tried, within
// core::free_name's cap. The name made, or the first other error.
using MakeAtFn = std::function<sys::Status(const std::string& path)>;
sys::Result<std::string> make_with_free_name(std::string_view folder, std::string_view name, bool is_folder,
                                             const MakeAtFn& make);

}  // namespace orv::vfs
