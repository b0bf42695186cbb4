// Who holds a file open: the names of the programs that have it open, for the
// copy engine's "it's open in {0}".
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace orv::shell {

// The program names in process order, trimmed, without empty names or
// repeats; empty whenever nobody can be named.
std::vector<std::string> apps_holding_file(std::string_view path);

}  // namespace orv::shell
