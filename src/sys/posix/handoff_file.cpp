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

// The user's own real folder with owner-only access.
bool handoff_folder_is_private(const std::string& path, uint32_t uid) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == uid && (st.st_mode & 077) == 0;
}

// Makes the folder for the user when missing: made 0700 by this process,
// then given to the user, so it is never open to another in between.
bool handoff_private_folder_for(const std::string& path, uint32_t uid, uint32_t gid) {
  if (handoff_folder_is_private(path, uid)) return true;
  if (::mkdir(path.c_str(), 0700) != 0) return false;
  if (uid != ::geteuid() && ::lchown(path.c_str(), uid, gid) != 0) {
    ::rmdir(path.c_str());
    return false;
  }
  return handoff_folder_is_private(path, uid);
}

std::unexpected<Error> fail_handoff_errno(int e, std::string context) { return fail(from_errno(e), std::move(context)); }

bool handoff_name_ok(std::string_view name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos &&
         name.find('\0') == std::string_view::npos;
}

}  // namespace

Result<std::string> private_folder_of_user(uint32_t uid) {
  auto user = handoff_user(uid);
  if (!user) return fail(ERROR_INVALID_PARAMETER, std::to_string(uid));
  std::vector<std::string> folders;
  const std::string runtime = "/run/user/" + std::to_string(uid);
  struct stat st;
  // As the user's own programs look: a runtime folder of theirs, else /tmp.
  if (::stat(runtime.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == uid)
    folders.push_back(runtime + "/orvanel-msg");
  else
    folders.push_back("/tmp/orvanel-msg-" + std::to_string(uid));
  if (!user->home.empty() && user->home[0] == '/') {
    folders.push_back(user->home + "/.cache/orvanel-msg");
    folders.push_back(user->home + "/.local/share/orvanel-msg");
  }
  for (const std::string& folder : folders)
    if (handoff_private_folder_for(folder, uid, user->gid)) return folder;
  return fail(ERROR_ACCESS_DENIED, folders.front());
}

Status write_file_for_user(const std::string& folder, std::string_view name, uint32_t uid, std::string_view text) {
  if (!handoff_name_ok(name)) return fail(ERROR_INVALID_NAME, std::string(name));
  auto user = handoff_user(uid);
  if (!user) return fail(ERROR_INVALID_PARAMETER, std::to_string(uid));
  const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (dir < 0) return fail_handoff_errno(errno, folder);
  const std::string n(name);
  if (::unlinkat(dir, n.c_str(), 0) != 0 && errno != ENOENT) {
    const int e = errno;
    ::close(dir);
    return fail_handoff_errno(e, folder + "/" + n);
  }
  const int fd = ::openat(dir, n.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) {
    const int e = errno;
    ::close(dir);
    return fail_handoff_errno(e, folder + "/" + n);
  }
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
  if (!ok) ::unlinkat(dir, n.c_str(), 0);
  ::close(dir);
  if (!ok) return fail(from_errno(e ? e : EIO), folder + "/" + n);
  return {};
}

std::optional<std::string> read_private_file(const std::string& folder, std::string_view name, uint32_t owner,
                                             bool remove) {
  if (!handoff_name_ok(name)) return std::nullopt;
  const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (dir < 0) return std::nullopt;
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
  ::close(dir);
  return text;
}

uint32_t effective_user_id() { return uint32_t(::geteuid()); }

}  // namespace orv::sys
