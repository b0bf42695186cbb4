/*
 * Derives two texts from an Entry's stored fields alone, without touching the disk: its attribute
 * letters and its lower-cased extension.
 */
#include "core/entry.h"

#include "core/unicode.h"

namespace orv::core {

std::string attribute_letters(const Entry& e) {
  std::string out;
  if (e.readonly) out.push_back('R');
  if (e.hidden) out.push_back('H');
  if (e.system) out.push_back('S');
  if (e.offline) out.push_back('O');
  if (e.cloud == CloudState::AlwaysOnDevice) out.push_back('P');
  return out;
}

std::string entry_extension(const Entry& e) {
  if (e.is_dir) return {};
  size_t dot = e.name.rfind('.');
  // Both ".profile" and "notes." give an empty text; "a.tar.GZ" gives "gz".
  if (dot == std::string::npos || dot == 0 || dot + 1 == e.name.size()) return {};
  return to_lower_full(std::string_view(e.name).substr(dot + 1));
}

}  // namespace orv::core
