#include "sys/handoff_file.h"

#include <cerrno>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace orv::sys {
namespace {

struct HandoffUser {
  uint32_t gid = 0;
  std::string home;
};

std::optional<HandoffUser> handoff_user(uint32_t uid) {
  passwd pw{};
  passwd* found = nullptr;
  std::vector<char> buf(16384);
  if (::getpwuid_r(uid, &pw, buf.data(), buf.size(), &found) != 0 || !found) return std::nullopt;
  return HandoffUser{found->pw_gid, found->pw_dir ? found->pw_dir : ""};
}

std::unexpected<Error> fail_handoff_errno(int e, std::string context) { return fail(from_errno(e), std::move(context)); }

std::unexpected<Error> refuse(std::string path, std::string why) {
  return std::unexpected(Error{ERROR_ACCESS_DENIED, path, path + " " + why});
}

bool handoff_name_ok(std::string_view name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos &&
         name.find('\0') == std::string_view::npos;
}

// Where one hand-off folder may be: a folder opened as it is named (one
// only root or the system controls), then steps below it, each opened from
// the one before, and the folder itself, the last step.
struct Place {
  std::string base;
  std::vector<std::string> steps;
  std::string leaf;
};

// A step of the user's: a real folder (never a link), owned by the user
// and writable by nobody else; with `private_only`, open to nobody else.
Status check_users_folder(int fd, const std::string& path, uint32_t uid, bool private_only) {
  struct stat st {};
  if (::fstat(fd, &st) != 0) return fail_handoff_errno(errno, path);
  if (!S_ISDIR(st.st_mode)) return refuse(path, "is no folder");
  if (st.st_uid != uid) return refuse(path, "belongs to another user");
  if (st.st_mode & 022) return refuse(path, "can be written by other users");
  if (private_only && (st.st_mode & 077)) return refuse(path, "is open to other users");
  return {};
}

// The step `name` of the open folder `parent`, never through a link.
Result<OpenFolder> open_step(const OpenFolder& parent, const std::string& name, const std::string& path) {
  const int fd = ::openat(parent.native_handle(), name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd >= 0) return OpenFolder(fd);
  const int e = errno;
  if (e == ELOOP || e == ENOTDIR) {
    struct stat st {};
    const bool link = ::fstatat(parent.native_handle(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode);
    return refuse(path, link ? "is a link" : "is no folder");
  }
  return fail_handoff_errno(e, path);
}

// The hand-off folder of `place` for the user, held open: every step below
// the base opened from the one before and checked to be the user's; the
// folder itself made in its parent when missing (by descriptor, 0700, then
// given to the user), never through a path that the user could point
// elsewhere.
Result<UserFolder> walk_to(const Place& place, uint32_t uid, uint32_t gid) {
  const int base_fd = ::open(place.base.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (base_fd < 0) return fail_handoff_errno(errno, place.base);
  OpenFolder at(base_fd);
  std::string path = place.base;
  for (const std::string& step : place.steps) {
    path += "/" + step;
    auto next = open_step(at, step, path);
    if (!next) return std::unexpected(next.error());
    if (auto mine = check_users_folder(next->native_handle(), path, uid, false); !mine)
      return std::unexpected(mine.error());
    at = std::move(*next);
  }
  path += "/" + place.leaf;
  auto folder = open_step(at, place.leaf, path);
  if (!folder && folder.error().code == ERROR_FILE_NOT_FOUND) {
    if (::mkdirat(at.native_handle(), place.leaf.c_str(), 0700) != 0 && errno != EEXIST)
      return fail_handoff_errno(errno, path);
    folder = open_step(at, place.leaf, path);
    if (folder && uid != ::geteuid()) {
      struct stat st {};
      // Only a folder this process just made is given to the user.
      if (::fstat(folder->native_handle(), &st) == 0 && st.st_uid == ::geteuid() &&
          ::fchown(folder->native_handle(), uid, gid) != 0)
        return fail_handoff_errno(errno, path);
    }
  }
  if (!folder) return std::unexpected(folder.error());
  if (auto mine = check_users_folder(folder->native_handle(), path, uid, true); !mine)
    return std::unexpected(mine.error());
  return UserFolder{std::move(*folder), std::move(path)};
}

// The user's home, as the password database names it: a folder owned by
// the user (or by root) that nobody else can write.
bool home_is_sound(const std::string& home, uint32_t uid) {
  struct stat st {};
  return ::stat(home.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && (st.st_uid == uid || st.st_uid == 0) &&
         (st.st_mode & 022) == 0;
}

}  // namespace

Result<UserFolder> private_folder_of_user(uint32_t uid, const HandoffPlaces& places) {
  auto user = handoff_user(uid);
  if (!user) return fail(ERROR_INVALID_PARAMETER, std::to_string(uid));
  const std::string id = std::to_string(uid);
  std::vector<Place> tries;
  // As the user's own programs look: a runtime folder of theirs, else the
  // shared temporary folder.
  const std::string runtime = places.runtime_root + "/" + id;
  struct stat st {};
  if (::lstat(runtime.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == uid)
    tries.push_back({places.runtime_root, {id}, "orvanel-msg"});
  else
    tries.push_back({places.tmp, {}, "orvanel-msg-" + id});
  const std::string& home = places.home;
  if (!home.empty() && home[0] == '/' && home_is_sound(home, uid)) {
    tries.push_back({home, {".cache"}, "orvanel-msg"});
    tries.push_back({home, {".local", "share"}, "orvanel-msg"});
  }
  // None: the error names each place and why it wasn't taken.
  Error refused{ERROR_ACCESS_DENIED, tries.front().base + "/" + tries.front().leaf, {}};
  for (const Place& place : tries) {
    auto folder = walk_to(place, uid, user->gid);
    if (folder) return folder;
    if (!refused.text.empty()) refused.text += "; ";
    refused.text += folder.error().text.empty() ? folder.error().message() + " (" + folder.error().context + ")"
                                                : folder.error().text;
  }
  return std::unexpected(std::move(refused));
}

Result<UserFolder> private_folder_of_user(uint32_t uid) {
  auto user = handoff_user(uid);
  if (!user) return fail(ERROR_INVALID_PARAMETER, std::to_string(uid));
  return private_folder_of_user(uid, HandoffPlaces{.home = user->home});
}

Status write_file_for_user(const UserFolder& folder, std::string_view name, uint32_t uid, std::string_view text) {
  if (!handoff_name_ok(name)) return fail(ERROR_INVALID_NAME, std::string(name));
  auto user = handoff_user(uid);
  if (!user) return fail(ERROR_INVALID_PARAMETER, std::to_string(uid));
  const int dir = folder.folder.native_handle();
  const std::string n(name);
  const std::string shown = folder.path + "/" + n;
  if (::unlinkat(dir, n.c_str(), 0) != 0 && errno != ENOENT) return fail_handoff_errno(errno, shown);
  const int fd = ::openat(dir, n.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return fail_handoff_errno(errno, shown);
  bool ok = ::fchmod(fd, 0600) == 0 && (uid == ::geteuid() || ::fchown(fd, uid, user->gid) == 0);
  size_t done = 0;
  while (ok && done < text.size()) {
    const ssize_t w = ::write(fd, text.data() + done, text.size() - done);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) ok = false;
    else done += size_t(w);
  }
  const int e = errno;
  ok = ::close(fd) == 0 && ok;
  if (!ok) {
    ::unlinkat(dir, n.c_str(), 0);
    return fail(from_errno(e ? e : EIO), shown);
  }
  return {};
}

Status write_file_for_user(const std::string& folder, std::string_view name, uint32_t uid, std::string_view text) {
  const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (dir < 0) return fail_handoff_errno(errno, folder);
  return write_file_for_user(UserFolder{OpenFolder(dir), folder}, name, uid, text);
}

std::optional<std::string> read_private_file(const UserFolder& folder, std::string_view name, uint32_t owner,
                                             bool remove) {
  if (!handoff_name_ok(name)) return std::nullopt;
  const int dir = folder.folder.native_handle();
  const std::string n(name);
  std::optional<std::string> text;
  const int fd = ::openat(dir, n.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd >= 0) {
    struct stat st;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == owner && (st.st_mode & 077) == 0 &&
        st.st_size <= 65536) {
      std::string read_text;
      char buf[4096];
      bool ok = true;
      for (;;) {
        const ssize_t r = ::read(fd, buf, sizeof buf);
        if (r < 0 && errno == EINTR) continue;
        if (r < 0) ok = false;
        if (r <= 0) break;
        read_text.append(buf, size_t(r));
        if (read_text.size() > 65536) {
          ok = false;
          break;
        }
      }
      if (ok) text = std::move(read_text);
    }
    ::close(fd);
  }
  if (remove) ::unlinkat(dir, n.c_str(), 0);
  return text;
}

std::optional<std::string> read_private_file(const std::string& folder, std::string_view name, uint32_t owner,
                                             bool remove) {
  if (!handoff_name_ok(name)) return std::nullopt;
  const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (dir < 0) return std::nullopt;
  return read_private_file(UserFolder{OpenFolder(dir), folder}, name, owner, remove);
}

uint32_t effective_user_id() { return uint32_t(::geteuid()); }

}  // namespace orv::sys
