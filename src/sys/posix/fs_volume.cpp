/*
 * Answers questions about the volume behind a Windows path: whether names fold case and modes are
 * kept, where the volume is mounted, how much space it has, and which parts of which disks hold
 * it. Each public function first gives injected_fault a chance to fail the call. The folder and
 * space queries then go through to_host and ask the kernel about that path. The extent query
 * starts from a drive letter instead, finds its device among the drives and walks sysfs down to
 * physical disks.
 */
#include "sys/fs_volume.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "sys/faults.h"
#include "sys/paths.h"
#include "sys/posix/fs_common.h"

namespace orv::sys {
namespace {

namespace fs = std::filesystem;

using detail::host_parent;

// The nearest existing folder at or above the host path.
std::string existing_ancestor(std::string host) {
  // Any stat failure climbs one level, so a path that is yet to be created still finds the volume
  // it would land on. The root ends the climb untested.
  struct stat st {};
  while (host != "/" && ::stat(host.c_str(), &st) != 0) host = host_parent(host);
  return host;
}

// Gives 0 when the file is missing or holds no number.
int64_t read_number(const fs::path& p) {
  std::ifstream in(p);
  int64_t v = 0;
  in >> v;
  return v;
}

// Physical disks: block devices with a device behind them (not loop, ram,
// zram, device-mapper or md), in name order.
std::vector<std::string> physical_disks() {
  std::vector<std::string> out;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator("/sys/block", ec)) {
    std::string name = e.path().filename().string();
    if (name.starts_with("loop") || name.starts_with("ram") || name.starts_with("zram") ||
        name.starts_with("dm-") || name.starts_with("md"))
      continue;
    if (!fs::exists(e.path() / "device", ec)) continue;
    out.push_back(name);
  }
  // The position in this order becomes the disk number in each extent, and directory iteration
  // promises no order. With sda, sdb and nvme0n1 present, nvme0n1 is 0, sda 1 and sdb 2.
  std::sort(out.begin(), out.end());
  return out;
}

// The extents of a block device (by its /sys/class/block name), following
// device-mapper and md members down to the disks.
void collect_extents(const std::string& name, const std::vector<std::string>& disks,
                     std::vector<DiskExtent>& out, int depth) {
  // Bounds the recursion through stacked devices; deeper members add nothing.
  if (depth > 8) return;
  fs::path sys = fs::path("/sys/class/block") / name;
  std::error_code ec;
  if (fs::exists(sys / "partition", ec)) {
    // The class entry is a link into the device tree, where a partition's folder sits inside its
    // disk's: ".../block/sda/sda1" gives "sda".
    std::string disk = fs::canonical(sys, ec).parent_path().filename().string();
    auto it = std::find(disks.begin(), disks.end(), disk);
    if (it == disks.end()) return;
    // sysfs counts in 512-byte units whatever the disk's own sector size, so a start of 2048
    // becomes byte offset 1048576.
    out.push_back({static_cast<uint32_t>(it - disks.begin()), read_number(sys / "start") * 512,
                   read_number(sys / "size") * 512});
    return;
  }
  auto it = std::find(disks.begin(), disks.end(), name);
  if (it != disks.end()) {
    out.push_back({static_cast<uint32_t>(it - disks.begin()), 0, read_number(sys / "size") * 512});
    return;
  }
  std::vector<std::string> members;
  // A stacked device lists what it is built on under "slaves". Each member is reported whole, even
  // if the volume uses just part of it. A device without members yields no extent.
  for (const auto& e : fs::directory_iterator(sys / "slaves", ec)) members.push_back(e.path().filename().string());
  std::sort(members.begin(), members.end());
  for (const auto& m : members) collect_extents(m, disks, out, depth + 1);
}

// File system types (statfs's f_type) that fold letter case, and those that
// keep no permission bits of their own.
constexpr long kMsdosMagic = 0x4d44, kExfatMagic = 0x2011BAB0, kHfsMagic = 0x4244, kHfsPlusMagic = 0x482b,
               kCifsMagic = static_cast<long>(0xFF534D42u), kSmb2Magic = static_cast<long>(0xFE534D42u),
               kSmbMagic = 0x517B;

bool type_folds_case(long type) {
  return type == kMsdosMagic || type == kExfatMagic || type == kHfsMagic || type == kHfsPlusMagic ||
         type == kCifsMagic || type == kSmb2Magic || type == kSmbMagic;
}

// Not the inverse of type_folds_case: HFS+ folds case yet stores modes, so it is missing from this
// list. Types in neither list count as telling case apart and keeping modes.
bool type_keeps_modes(long type) {
  return type != kMsdosMagic && type != kExfatMagic && type != kHfsMagic && type != kCifsMagic &&
         type != kSmb2Magic && type != kSmbMagic;
}

#ifndef FS_CASEFOLD_FL
#define FS_CASEFOLD_FL 0x40000000
#endif

}  // namespace

Result<FolderTraits> folder_traits(std::string_view windows_path) {
  if (auto f = injected_fault("stat", detail::fault_path(windows_path))) return std::unexpected(*f);
  auto host = to_host(windows_path);
  if (!host) return std::unexpected(host.error());
  const int fd = ::open(host->c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return std::unexpected(last_error(std::string(windows_path)));
  struct statfs fs {};
  if (::fstatfs(fd, &fs) != 0) {
    const Error e = last_error(std::string(windows_path));
    ::close(fd);
    return std::unexpected(e);
  }
  const long type = static_cast<long>(fs.f_type);
  FolderTraits traits{type_folds_case(type), type_keeps_modes(type)};
  // A folder of its own that folds case on a file system that tells names apart.
  int flags = 0;
  // Some file systems fold case folder by folder, which the type cannot show. Where the flags
  // cannot be read, the answer from the type stands.
  if (!traits.folds_case && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0 && (flags & FS_CASEFOLD_FL))
    traits.folds_case = true;
  ::close(fd);
  return traits;
}

Result<std::string> get_volume_path_name(std::string_view windows_path) {
  if (auto f = injected_fault("volume", detail::fault_path(windows_path))) return std::unexpected(*f);
  auto host = to_host(windows_path);
  if (!host) return std::unexpected(host.error());
  std::string dir = existing_ancestor(*host);
  struct stat st {};
  if (::stat(dir.c_str(), &st) != 0) return std::unexpected(last_error(std::string(windows_path)));
  // Climb while the parent lies on the same device: the last such folder is
  // where the volume is mounted.
  while (dir != "/") {
    std::string up = host_parent(dir);
    struct stat pst {};
    // With a volume mounted at "/mnt/data", "/mnt/data/x" climbs to "/mnt/data" and stops there,
    // because "/mnt" has another device number.
    if (::stat(up.c_str(), &pst) != 0 || pst.st_dev != st.st_dev) break;
    dir = up;
  }
  auto w = to_windows(dir);
  if (!w) return std::unexpected(w.error());
  if (!w->ends_with('\\')) *w += '\\';
  return *w;
}

Result<DiskSpace> get_disk_free_space(std::string_view windows_path) {
  if (auto f = injected_fault("volume", detail::fault_path(windows_path))) return std::unexpected(*f);
  auto host = to_host(windows_path);
  if (!host) return std::unexpected(host.error());
  struct statvfs sv {};
  if (::statvfs(host->c_str(), &sv) != 0) return std::unexpected(last_error(std::string(windows_path)));
  // f_bavail leaves out blocks reserved for privileged users, so free space can reach 0 before the
  // volume is full. Both counts are in f_frsize units and are widened before the multiplication so
  // it cannot wrap at 32 bits.
  return DiskSpace{static_cast<uint64_t>(sv.f_bavail) * sv.f_frsize,
                   static_cast<uint64_t>(sv.f_blocks) * sv.f_frsize};
}

Result<std::vector<DiskExtent>> volume_disk_extents(std::string_view volume_device) {
  if (auto f = injected_fault("extents", detail::fault_path(volume_device))) return std::unexpected(*f);
  std::string_view v = volume_device;
  if (v.starts_with("\\\\.\\")) v.remove_prefix(4);
  char letter = drive_letter_of(v);
  // Once the "\\.\" prefix is off, just a letter and colon may remain: "\\.\C:" passes, while
  // "C:\" is refused for its third character.
  if (!letter || v.size() != 2) return fail(ERROR_INVALID_NAME, std::string(volume_device));
  std::string device;
  bool found = false;
  for (const auto& d : drives())
    if (d.letter == letter) { device = d.device; found = true; }
  if (!found) return fail(ERROR_FILE_NOT_FOUND, std::string(volume_device));
  // A drive backed by something other than a device node, such as a network share, has no disk
  // extents.
  if (!device.starts_with("/dev/")) return fail(ERROR_INVALID_FUNCTION, std::string(volume_device));
  std::error_code ec;
  // Names such as "/dev/mapper/root" are usually links to a node like "/dev/dm-0", and sysfs knows
  // the device by that last name.
  std::string real = fs::canonical(device, ec).filename().string();
  if (ec) return fail(ERROR_FILE_NOT_FOUND, std::string(volume_device));
  std::vector<DiskExtent> out;
  collect_extents(real, physical_disks(), out, 0);
  // Reached when no physical disk lies beneath, as with a loop device.
  if (out.empty()) return fail(ERROR_INVALID_FUNCTION, std::string(volume_device));
  return out;
}

}  // namespace orv::sys
