// Removing the source of a moved file: tried for about two seconds, then the
// reason it stays, naming the programs that hold it open when there are any.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orv::jobs {

class JobControl;

// None when the source is gone (also when someone else removed it), else why
// it stays.
std::optional<std::string> remove_moved_source(JobControl& control, std::string_view source);

// The names of the programs holding the file open, each once, in order.
std::vector<std::string> file_holders(std::string_view path);

}  // namespace orv::jobs
