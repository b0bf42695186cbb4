// The value of one hexadecimal digit, for the readers of escaped and encoded
// text (JSON's \u, %-escapes, GUIDs, stored bytes).
#pragma once

namespace orv::sys {

// 0 to 15 for '0'-'9', 'a'-'f' and 'A'-'F'; -1 for anything else.
constexpr int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace orv::sys
