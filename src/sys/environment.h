// The process's environment variables: those it was started with, and those
// it sets for itself and the programs it starts. Reading and setting them
// makes no system call, so the pure base holds them.
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace orv::sys {

// The variable's value; none when it is unset (an empty value is set).
std::optional<std::string> env_value(std::string_view name);
// The value when it is set and not empty.
std::optional<std::string> env_nonempty(std::string_view name);
// Whether the variable is set, to any value (an empty one too).
bool env_is_set(std::string_view name);
// Sets the variable, replacing any value it has.
void set_env(std::string_view name, std::string_view value);

}  // namespace orv::sys
