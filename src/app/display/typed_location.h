// What a user types as a location: a password written into a server address
// (kept for the run, never in the location), %NAME% variables, alias words
// such as /downloads, and the place a typed text opens.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/window/window_state.h"
#include "core/location.h"

namespace orv::app {

// The location without a password written after its user name; the password
// is kept for the rest of the run for that server account. Any other text
// comes back unchanged.
std::string take_out_password(std::string_view location);

// %NAME% replaced by the environment's value; unset names, "%%" and an
// unclosed "%" stay as they are.
std::string expand_percent_vars(std::string_view text);

// The alias words, as the user reads them ("home", "desktop", ...).
const std::vector<std::string_view>& builtin_alias_names();
// True for every word resolve_alias knows itself (a user alias can't take it).
bool is_builtin_alias_word(std::string_view name);
// The location a word after "/" stands for: a built-in word, else the
// user's alias of that name, else a fixed drive with that label.
std::optional<std::string> resolve_alias(std::string_view word,
                                         const std::vector<std::pair<std::string, std::string>>& user_aliases);

// The Windows path of a text typed in the host's own form ("/home/me", "~",
// "~/x", a local file URL), its "." and ".." steps taken out; none for
// any other text.
std::optional<std::string> typed_host_location(std::string_view text);

// What a typed text opens: a location with names to select, or why not. A
// text "/name" that names an alias opens the alias; any other text beginning
// with "/" is a host path.
struct TypedTarget {
  bool ok = false;
  core::Location location;
  std::vector<std::string> names;
  std::string title, detail;  // a problem, for the user
};
TypedTarget resolve_typed_location(WindowState& window, size_t display, std::string_view text);
// The text without the blanks around it and the quotes at its ends.
std::string trim_quotes(std::string text);

}  // namespace orv::app
