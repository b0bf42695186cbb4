// Symbolic links, hard links and junctions: making, reading, making again
// and removing them without touching what they point at.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sys/error.h"
#include "sys/expected.h"

namespace orv::sys {
class HeldTree;
class OpenFolder;
}

namespace orv::vfs {

enum class LinkKind : uint8_t { Symbolic = 0, Hard = 1, Junction = 2 };

struct LinkSpec {
  std::string target;
  bool is_junction = false;
  bool is_dir = false;

  bool operator==(const LinkSpec&) const = default;
};

// Makes a link at `link` to `target`; the failure is a short English text.
sys::Expected<void, std::string> create_link(LinkKind kind, std::string_view target, std::string_view link);
// The same with the link made by name in the folder the tree holds (the
// link's folder is its root): never through a link put in that folder's
// place; once the folder was moved away or replaced, the link isn't made
// (junctions too).
sys::Expected<void, std::string> create_link(LinkKind kind, std::string_view target, std::string_view link,
                                             sys::HeldTree& in);

// Turns the existing empty folder into a junction to `target`. A relative
// target is taken from the folder's parent.
sys::Expected<void, std::string> make_junction(std::string_view target, std::string_view folder);

// make_junction as `name` of an open folder, `link` its whole path: made in
// one step, never over an item at the name nor through a link.
sys::Expected<void, std::string> make_junction_in(const sys::OpenFolder& in, std::string_view name,
                                                  std::string_view target, std::string_view link);

// The mount-point reparse data of a junction to `target` (no trailing backslash).
std::vector<uint8_t> junction_reparse_data(std::string_view target);

std::optional<LinkSpec> read_link_spec(std::string_view path);

// Makes a link like the one `spec` describes at `link`, to `target`.
sys::Expected<void, sys::Error> recreate_link(const LinkSpec& spec, std::string_view target, std::string_view link);

// The absolute form of a link target read in `folder`.
std::string resolve_link_target(std::string_view folder, std::string_view target);

// Removes a link (a symbolic link, a junction, or one name of a file that has
// others); anything else is refused with ERROR_NOT_A_REPARSE_POINT.
sys::Expected<void, sys::Error> remove_link_itself(std::string_view path);

bool is_rooted_path(std::string_view text);
bool is_privilege_error(const sys::Error& e);

}  // namespace orv::vfs
