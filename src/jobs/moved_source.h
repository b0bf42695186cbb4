// Removing the source of a file moved by copying (the last step of such a
// move): tried for about two seconds while it is in use (a lack of
// permission is not waited for), then the reason it stays, naming the
// programs that hold it open when there are any.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orv::sys {
struct ItemIn;
}

namespace orv::jobs {

class JobControl;

// None when the source is gone (also when someone else removed it), else why
// it stays.
std::optional<std::string> remove_moved_source(JobControl& control, std::string_view source);
// The same for a file or link of a folder the walk holds open: removed by its
// name there, never through a link put in the folder's place.
std::optional<std::string> remove_moved_source(JobControl& control, const sys::ItemIn& source);

}  // namespace orv::jobs
