/*
 * Wraps getenv and setenv for string views, copying each name into a std::string first because the
 * C calls need a terminating NUL that a view may lack.
 */
#include "sys/environment.h"

#include <cstdlib>

namespace orv::sys {

std::optional<std::string> env_value(std::string_view name) {
  const char* v = std::getenv(std::string(name).c_str());
  if (!v) return std::nullopt;
  // Copied out, since a later setenv may invalidate the pointer getenv gave.
  return std::string(v);
}

std::optional<std::string> env_nonempty(std::string_view name) {
  auto v = env_value(name);
  if (!v || v->empty()) return std::nullopt;
  return v;
}

bool env_is_set(std::string_view name) { return std::getenv(std::string(name).c_str()) != nullptr; }

void set_env(std::string_view name, std::string_view value) {
  ::setenv(std::string(name).c_str(), std::string(value).c_str(), 1);
}

}  // namespace orv::sys
