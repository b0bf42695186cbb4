// What the desktop says about its windows: whether it animates (the
// interface setting "enable-animations", read through the settings portal
// when a session bus has one, else through GSettings), and whether its
// compositor offers a blurred backdrop behind translucent windows. Each
// source can be made to fail in tests (ScopedFault, operation
// "desktop_setting", path "portal", "gsettings" or "compositor").
#pragma once
#include <optional>

#include "shell/window.h"

namespace orv::shell {

// The desktop's animation setting; none when no source answers.
std::optional<bool> desktop_animations_setting();

// Whether a compositing manager runs on the window's X display and offers
// blur behind windows (_KDE_NET_WM_BLUR_BEHIND_REGION in _NET_SUPPORTED);
// false on any other platform or when it can't be asked.
bool compositor_offers_backdrop();

// Asks the compositor to blur behind the whole window; whether the request
// was made.
bool request_backdrop(WindowHandle window);

// Asks the window manager for a dark or light title bar (_GTK_THEME_VARIANT);
// nothing where it can't be asked.
void request_title_bar_variant(WindowHandle window, bool dark);

}  // namespace orv::shell
