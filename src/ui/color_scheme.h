// The desktop's light or dark preference, which "follow Windows" asks for:
// the desktop portal's colour-scheme setting when a session bus offers it,
// else light. Tests put their own answer in place.
#pragma once
#include <functional>

namespace orv::ui {

enum class ColorScheme { NoPreference = 0, Dark = 1, Light = 2 };

using ColorSchemeSource = std::function<ColorScheme()>;


// The desktop's preference as the source answers it.
ColorScheme desktop_color_scheme();

// The window's dark flag for a theme mode: 1 light, 2 dark, anything else
// follows the desktop (dark only when it prefers dark).
bool dark_for_theme_mode(int theme_mode);

}  // namespace orv::ui
