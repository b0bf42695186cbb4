// A tmpfs or bind mounts in a mount namespace of the test's own, for
// behaviour on a volume with no block device under it, or on folders known
// by more than one path.
#pragma once
#include <functional>
#include <optional>
#include <string>

namespace orv::test {

// Runs `body` in a child process that has a mount namespace of its own, with
// a tmpfs mounted on the existing folder `host_folder`: the problem the body
// tells (empty when none), or none when this machine gives no such
// namespace (the test isn't root, or has no tmpfs). `options`: the mount's
// ("size=4m" for a small disk that fills up).
std::optional<std::string> on_private_tmpfs(const std::string& host_folder, const std::function<std::string()>& body,
                                            const std::string& options = {});

// Runs `body` in a child process that has a mount namespace of its own
// (which `bind` mounts go into): the problem the body tells, or none when
// this machine gives no such namespace (the test isn't root).
std::optional<std::string> in_private_mounts(const std::function<std::string()>& body);
// Mounts the existing folder `from` on the existing folder `to` (read-only
// when asked); in the namespace of in_private_mounts only. False when it couldn't.
bool bind(const std::string& from, const std::string& to, bool read_only = false);
// Takes the mount off the folder again (so that the folder can be removed).
void unbind(const std::string& at);

}  // namespace orv::test
