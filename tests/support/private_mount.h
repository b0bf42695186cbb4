// A tmpfs in a mount namespace of the test's own, for behaviour on a volume
// with no block device under it.
#pragma once
#include <functional>
#include <optional>
#include <string>

namespace orv::test {

// Runs `body` in a child process that has a mount namespace of its own, with
// a tmpfs mounted on the existing folder `host_folder`: the problem the body
// tells (empty when none), or none when this machine gives no such
// namespace (the test isn't root, or has no tmpfs).
std::optional<std::string> on_private_tmpfs(const std::string& host_folder, const std::function<std::string()>& body);

}  // namespace orv::test
