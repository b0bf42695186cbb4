// How long a window test waits for the window to do what it was asked: long
// enough for a loaded machine, and a wait ends as soon as its condition holds.
#pragma once

namespace orv::ui {

inline constexpr int kPatienceMs = 60'000;

}  // namespace orv::ui
