// "About Orvanel": the version and build, the year, the project's links and
// where the settings are kept.
#pragma once
#include <string>
#include <string_view>

#include "app/window/window_state.h"

namespace orv::app {

// The project's own addresses (build settings of this project).
inline constexpr std::string_view kProductAddress = "https://orvanel.example/";
inline constexpr std::string_view kMakerAddress = "https://makers.orvanel.example/";
inline constexpr std::string_view kToolkitAddress = "https://www.qt.io/";

// "Version {0} (build {1})" with the build's values.
std::string about_version_text();
// Where the settings are kept: the database file as the program shows
// paths, or "memory, for this run only".
std::string settings_location_text();

void open_about_box(WindowState& window);
void close_about_box(WindowState& window);
// Opens a link of the box in the browser: http and https addresses only.
void about_link_clicked(WindowState& window, const std::string& address);

void wire_about(WindowState& window);

}  // namespace orv::app
