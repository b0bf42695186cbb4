/*
 * Answers Windows-style questions about drive letters (which exist, of what type, with what label)
 * from the list that drives() gives, asked for again on each call. Type and label look-ups first
 * match a root path to one mount. They then judge by its file system name and, for devices under
 * /dev/, by the kernel's device names, /sys and the by-label links.
 */
#include "sys/drive_info.h"

#include <dirent.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <optional>

#include "sys/faults.h"
#include "sys/paths.h"
#include "sys/posix/fs_common.h"
#include "sys/utf8.h"

namespace orv::sys {
namespace {

std::optional<DriveMount> drive_of_root(std::string_view root) {
  char letter = drive_letter_of(root);
  std::string_view rest = root.substr(letter ? 2 : 0);
  // Only a bare root passes: "D:" and "D:\" do, while "D:\Music" leaves "\Music" after the cut and
  // gives nothing.
  if (!letter || (!rest.empty() && rest.find_first_not_of("\\/") != std::string_view::npos)) return std::nullopt;
  for (auto& d : drives())
    if (d.letter == letter) return d;
  return std::nullopt;
}

std::string real(const std::string& p) {
  char buf[PATH_MAX];
  return ::realpath(p.c_str(), buf) ? std::string(buf) : p;
}

// The block device name ("sda1") of a device path, and of its whole disk.
std::string block_name(const std::string& device) { return std::string(detail::host_leaf(real(device))); }

bool disk_is_removable(const std::string& name) {
  std::string sys = "/sys/class/block/" + name;
  char buf[PATH_MAX];
  if (!::realpath(sys.c_str(), buf)) return false;
  std::string path = buf;
  struct stat st;
  // For "sda1" the resolved path ends in /sda/sda1 and holds a "partition" entry. The "removable"
  // flag belongs to the whole disk, so the last part is cut off.
  if (::stat((path + "/partition").c_str(), &st) == 0) path = path.substr(0, path.find_last_of('/'));
  std::ifstream in(path + "/removable");
  // Stays 0, and so not removable, when the flag can't be read.
  int v = 0;
  in >> v;
  return v == 1;
}

// "\x20" escapes of by-label names.
std::string unescape_label(std::string_view s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    auto hex = [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; };
    if (s[i] == '\\' && i + 3 < s.size() && s[i + 1] == 'x' && hex(s[i + 2]) && hex(s[i + 3])) {
      // In "My\x20Disk" the digits "20" become 32, a space; the skip of 3 and the loop's own step
      // pass all four characters.
      out += char(std::strtol(std::string(s.substr(i + 2, 2)).c_str(), nullptr, 16));
      i += 3;
    } else {
      out += s[i];
    }
  }
  return out;
}

}  // namespace

// Drives C and D give "C:\", NUL, "D:\", NUL and a closing NUL, nine units in all; no drives give
// the closing NUL alone.
std::u16string logical_drive_strings() {
  std::u16string out;
  for (const auto& d : drives()) {
    out += char16_t(d.letter);
    out += u":\\";
    out += u'\0';
  }
  out += u'\0';
  return out;
}

uint32_t logical_drive_mask() {
  // Bit 0 is A, so C and D give 4 + 8 = 12.
  uint32_t mask = 0;
  for (const auto& d : drives())
    if (d.letter >= 'A' && d.letter <= 'Z') mask |= 1u << (d.letter - 'A');
  return mask;
}

uint32_t get_drive_type(std::string_view root) {
  if (injected_fault("drive_type", root)) return DRIVE_UNKNOWN;
  auto d = drive_of_root(root);
  if (!d) return DRIVE_NO_ROOT_DIR;
  const std::string& fs = d->fs_type;
  // The file system is asked before the device, so a disc image written to a USB stick counts as a
  // CD-ROM.
  if (fs == "iso9660" || fs == "udf") return DRIVE_CDROM;
  if (fs == "nfs" || fs == "nfs4" || fs == "cifs" || fs == "smb3" || fs.starts_with("fuse.sshfs"))
    return DRIVE_REMOTE;
  if (fs == "tmpfs" || fs == "ramfs") return DRIVE_RAMDISK;
  if (d->device.starts_with("/dev/")) {
    std::string name = block_name(d->device);
    if (name.starts_with("sr")) return DRIVE_CDROM;
    if (name.starts_with("zram") || name.starts_with("ram")) return DRIVE_RAMDISK;
    if (disk_is_removable(name)) return DRIVE_REMOVABLE;
  }
  return DRIVE_FIXED;
}

Result<std::string> get_volume_label(std::string_view root) {
  if (auto f = injected_fault("volume", root)) return std::unexpected(*f);
  auto d = drive_of_root(root);
  if (!d) return fail(ERROR_PATH_NOT_FOUND, std::string(root));
  // A mount without a label is a success with an empty string, unlike a root that matches no
  // drive.
  if (!d->device.starts_with("/dev/")) return std::string();
  std::string device = real(d->device);
  DIR* dir = ::opendir("/dev/disk/by-label");
  if (!dir) return std::string();
  std::string label;
  while (dirent* e = ::readdir(dir)) {
    std::string_view n = e->d_name;
    if (n == "." || n == "..") continue;
    // Both sides are resolved: the entries are links, and the mount may name its device through a
    // link too.
    if (real("/dev/disk/by-label/" + std::string(n)) == device) {
      label = unescape_label(n);
      break;
    }
  }
  ::closedir(dir);
  // Done after the unescaping, which can itself produce bytes that aren't valid UTF-8.
  return replace_invalid_utf8(label);
}

}  // namespace orv::sys
