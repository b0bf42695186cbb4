// The machine's places: the user's standard folders (the desktop's XDG user
// folders stand for the known folders), the drives and their labels, the
// places list of the sidebar; and the few window questions the window code
// asks of the desktop directly.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "shell/window.h"
#include "sys/guid.h"

namespace orv::shell {

struct Place {
  std::string label;
  std::string path;
  bool is_drive = false;
  bool operator==(const Place&) const = default;
};

// Known-folder ids the program asks for.
namespace folder_id {
inline constexpr sys::Guid kProfile{0x5E6C858F, 0x0E22, 0x4760, {0x9A, 0xFE, 0xEA, 0x33, 0x17, 0xB6, 0x71, 0x73}};
inline constexpr sys::Guid kDesktop{0xB4BFCC3A, 0xDB2C, 0x424C, {0xB0, 0x29, 0x7F, 0xE9, 0x9A, 0x87, 0xC6, 0x41}};
inline constexpr sys::Guid kDocuments{0xFDD39AD0, 0x238F, 0x46AF, {0xAD, 0xB4, 0x6C, 0x85, 0x48, 0x03, 0x69, 0xC7}};
inline constexpr sys::Guid kDownloads{0x374DE290, 0x123F, 0x4565, {0x91, 0x64, 0x39, 0xC4, 0x92, 0x5E, 0x46, 0x7B}};
inline constexpr sys::Guid kPictures{0x33E28130, 0x4E1E, 0x4676, {0x83, 0x5A, 0x98, 0x39, 0x5C, 0x3B, 0xC3, 0xBB}};
inline constexpr sys::Guid kMusic{0x4BD8D571, 0x6D19, 0x48D3, {0xBE, 0x97, 0x42, 0x22, 0x20, 0x08, 0x0E, 0x43}};
inline constexpr sys::Guid kVideos{0x18989B1D, 0x99B5, 0x455B, {0x84, 0x1C, 0xAB, 0x7C, 0x74, 0xE4, 0xDD, 0xFC}};
inline constexpr sys::Guid kTemplates{0xA63293E8, 0x664E, 0x48DB, {0xA0, 0x79, 0xDF, 0x75, 0x9E, 0x05, 0x09, 0xF7}};
inline constexpr sys::Guid kPublic{0xDFDF76A2, 0xC82A, 0x4D63, {0x90, 0x6A, 0x56, 0x44, 0xAC, 0x45, 0x73, 0x85}};
}  // namespace folder_id

// The folder's path: the home folder for the profile, the XDG user folder
// ($XDG_CONFIG_HOME/user-dirs.dirs, else the home folder's usual subfolder
// when it exists) for the others; none for an unknown id, a folder set to the
// home folder itself (the desktop's way of turning it off) or a path without a
// Windows form.
std::optional<std::string> known_folder_path(const sys::Guid& id);

// The standard places (Home, Desktop, Documents, Downloads, Pictures, Music,
// Videos) that resolve, then the drives.
std::vector<Place> list_places();
std::vector<Place> list_drive_places();
// The drive roots in a drive string (NUL-separated, empty pieces dropped, at
// most 512 units read).
std::vector<std::string> drive_roots_of(std::u16string_view strings);
// A volume as the desktop names it: "File System" for the file system's
// root, else its label ("Data"), else the folder it is mounted in
// ("/mnt/usb").
Place drive_place(const std::string& root);

uint32_t logical_drive_mask();
std::optional<std::string> volume_label(std::string_view root);
// The root of the fixed drive whose label equals the (trimmed) label, ASCII
// letters compared without case.
std::optional<std::string> fixed_drive_with_label(std::string_view label);

// Window questions. The backdrop: the title bar variant is asked for, then
// (with the flag) the compositor's blur behind the window where it offers
// one; whether that was applied. Animations: the desktop's setting, on when
// nothing answers (desktop_settings.h).
bool apply_window_backdrop(WindowHandle window, bool dark, bool backdrop);
bool is_ctrl_down();
WindowHandle foreground_window();
WindowHandle window_under_cursor();
bool client_area_animations_on();

}  // namespace orv::shell
