/*
 * Keeps a tree of registry keys and values as one JSON file per hive in the user's config folder.
 * Each operation on a key or value checks for an injected fault, splits its path and runs a lambda
 * on the parsed hive inside with_read or with_write. Those two take the hive's lock file, then
 * g_mutex, and then load the tree through a cache; with_write also stores the tree if the lambda
 * reports a change. Names match ignoring ASCII case but keep the spelling they were first stored
 * with.
 */
#include "sys/registry.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>

#include "sys/faults.h"
#include "sys/hex_digit.h"
#include "sys/utf16.h"
#include "sys/split.h"

namespace orv::sys {
namespace {

using json = nlohmann::json;

// A hive file holds {"keys": {name: key}, "values": {name: {"type": n, "data": hex}}}
// nested the same way for every key.

bool ieq(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    unsigned char x = a[i], y = b[i];
    // Only ASCII letters are folded. Other bytes, such as those of UTF-8 sequences, must be equal.
    if (x >= 'A' && x <= 'Z') x += 32;
    if (y >= 'A' && y <= 'Z') y += 32;
    if (x != y) return false;
  }
  return true;
}

// Empty parts are dropped, so "\A\\B\" gives A and B. An empty path gives no parts, which stands
// for the root of the hive.
std::vector<std::string> split_path(std::string_view path) {
  std::vector<std::string> parts;
  for (std::string_view part : split(path, '\\'))
    if (!part.empty()) parts.emplace_back(part);
  return parts;
}

std::string join_path(const std::vector<std::string>& parts) {
  std::string out;
  for (const auto& p : parts) {
    if (!out.empty()) out.push_back('\\');
    out += p;
  }
  return out;
}

// The member of an object whose name matches ignoring case, or null.
json* find_ci(json& obj, std::string_view name, std::string* stored = nullptr) {
  if (!obj.is_object()) return nullptr;
  for (auto it = obj.begin(); it != obj.end(); ++it) {
    if (ieq(it.key(), name)) {
      if (stored) *stored = it.key();
      return &it.value();
    }
  }
  return nullptr;
}

std::string to_hex(std::span<const uint8_t> data) {
  static const char* digits = "0123456789abcdef";
  std::string s;
  s.reserve(data.size() * 2);
  for (uint8_t b : data) {
    s.push_back(digits[b >> 4]);
    s.push_back(digits[b & 15]);
  }
  return s;
}

// Gives nothing for an odd length or a character that isn't a hex digit, so damaged data is told
// apart from empty data. "0aff" gives the bytes 10 and 255.
std::optional<std::vector<uint8_t>> from_hex(const std::string& s) {
  if (s.size() % 2) return std::nullopt;
  std::vector<uint8_t> out;
  out.reserve(s.size() / 2);
  for (size_t i = 0; i < s.size(); i += 2) {
    int h = hex_value(s[i]), l = hex_value(s[i + 1]);
    if (h < 0 || l < 0) return std::nullopt;
    out.push_back(static_cast<uint8_t>(h * 16 + l));
  }
  return out;
}

std::string hive_file(RegHive hive) { return registry_folder() + "/" + std::string(hive_name(hive)) + ".json"; }

// Names the key for injected_fault with the path as the caller spelled it, such as
// HKEY_CURRENT_USER\Software.
std::string fault_path(RegHive hive, std::string_view path) {
  std::string p(hive_name(hive));
  if (!path.empty()) p += "\\" + std::string(path);
  return p;
}

// The parsed hive, cached while the file stays the same.
struct Cached {
  std::string file;
  struct timespec mtime {};
  off_t size = -1;
  // A file put in place by rename normally has another inode, which shows a replacement even when
  // size and time are equal.
  ino_t ino = 0;
  json tree;
};

std::mutex g_mutex;
// Keyed by the full file name, so a change of XDG_CONFIG_HOME or HOME while running doesn't mix up
// two folders. Use it only with g_mutex held.
std::map<std::string, Cached> g_cache;

// Makes the folder and its missing parents, and returns 0 or the errno of the step that failed.
// The count starts at 1 to pass the leading slash: "/a/b" makes "/a" and then "/a/b".
int make_folders(const std::string& dir) {
  for (size_t i = 1; i <= dir.size(); ++i) {
    if (i == dir.size() || dir[i] == '/') {
      std::string part = dir.substr(0, i);
      if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return errno;
    }
  }
  return 0;
}

// Holds the hive's lock file (flock) for one operation across processes. A
// read makes nothing: without the lock file no write has happened yet, and
// a hive file is only ever replaced whole, so the read goes on unlocked.
class HiveLock {
 public:
  // A constructor has no result to return, so a failure is kept in err_ and the caller must look
  // at error() before going on.
  HiveLock(RegHive hive, bool exclusive) {
    std::string dir = registry_folder();
    if (exclusive) {
      if (int e = make_folders(dir)) {
        err_ = e;
        return;
      }
    }
    std::string lock = dir + "/" + std::string(hive_name(hive)) + ".lock";
    // The lock is on a file of its own because store replaces the hive file: a lock on the
    // replaced inode wouldn't hold off a process that opens the new one. Each HiveLock opens the
    // file anew, so flock keeps threads of one process apart as well.
    fd_ = ::open(lock.c_str(), O_RDWR | O_CLOEXEC | (exclusive ? O_CREAT : 0), 0600);
    if (fd_ < 0) {
      if (!exclusive && (errno == ENOENT || errno == ENOTDIR)) return;
      err_ = errno;
      return;
    }
    while (::flock(fd_, exclusive ? LOCK_EX : LOCK_SH) != 0) {
      if (errno != EINTR) {
        err_ = errno;
        return;
      }
    }
  }
  ~HiveLock() {
    // Closing the descriptor also gives up the flock.
    if (fd_ >= 0) ::close(fd_);
  }
  int error() const { return err_; }

 private:
  int fd_ = -1;
  int err_ = 0;
};

// Reads the hive (an empty tree when its file doesn't exist yet). Call with g_mutex held.
Result<json> load(RegHive hive) {
  std::string file = hive_file(hive);
  struct stat st {};
  // The stamp is taken before the content is read. If the file is replaced in between, the new
  // content is cached under the old stamp, which won't match next time, and the file is read
  // again.
  if (::stat(file.c_str(), &st) != 0) {
    if (errno == ENOENT) return json::object();
    return std::unexpected(last_error(file));
  }
  auto it = g_cache.find(file);
  if (it != g_cache.end() && it->second.size == st.st_size && it->second.ino == st.st_ino &&
      it->second.mtime.tv_sec == st.st_mtim.tv_sec && it->second.mtime.tv_nsec == st.st_mtim.tv_nsec)
    return it->second.tree;
  int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::unexpected(last_error(file));
  std::string text;
  char buf[65536];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      Error e = last_error(file);
      ::close(fd);
      return std::unexpected(e);
    }
    if (n == 0) break;
    text.append(buf, static_cast<size_t>(n));
  }
  ::close(fd);
  // With exceptions turned off, bad text gives a discarded value. An empty file isn't valid JSON
  // either and ends as ERROR_INVALID_DATA, unlike a file that doesn't exist.
  json tree = json::parse(text, nullptr, false);
  if (tree.is_discarded() || !tree.is_object()) return fail(ERROR_INVALID_DATA, file);
  // The cache keeps its own copy, so a caller that changes the returned tree leaves the cached one
  // as it was.
  g_cache[file] = Cached{file, st.st_mtim, st.st_size, st.st_ino, tree};
  return tree;
}

// Writes the hive to a temporary sibling and renames it over the file.
Status store(RegHive hive, const json& tree) {
  std::string file = hive_file(hive);
  // The temporary name is the same for each write, so two writers must not run at once; the
  // exclusive HiveLock in with_write sees to that. It lies in the same folder because rename can't
  // cross file systems.
  std::string tmp = file + ".tmp";
  std::string text = tree.dump(1);
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return std::unexpected(last_error(tmp));
  size_t done = 0;
  while (done < text.size()) {
    // write may take only part of the text, so the loop goes on from what is done.
    ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      Error e = last_error(tmp);
      ::close(fd);
      ::unlink(tmp.c_str());
      return std::unexpected(e);
    }
    done += static_cast<size_t>(n);
  }
  if (::fsync(fd) != 0 || ::close(fd) != 0) {
    Error e = last_error(tmp);
    ::unlink(tmp.c_str());
    return std::unexpected(e);
  }
  // The rename swaps the whole file in one step, so an unlocked reader opens either the old hive
  // or the new one, not a half-written one.
  if (::rename(tmp.c_str(), file.c_str()) != 0) {
    Error e = last_error(file);
    ::unlink(tmp.c_str());
    return std::unexpected(e);
  }
  // The next load reads the new file and takes its stamp then.
  g_cache.erase(file);
  return {};
}

// Walks to the key of `parts`; with `create`, makes the missing keys. Fills
// `stored` with the stored names of the steps.
json* walk(json& tree, const std::vector<std::string>& parts, bool create, std::vector<std::string>* stored) {
  json* node = &tree;
  for (const auto& p : parts) {
    if (!node->is_object()) return nullptr;
    // The [] operator adds a null "keys" member where there is none, even without `create`. That
    // is why callers first check with walk_const that the path exists.
    json& keys = (*node)["keys"];
    if (keys.is_null()) {
      if (!create) return nullptr;
      keys = json::object();
    }
    std::string name;
    json* next = find_ci(keys, p, &name);
    if (!next) {
      if (!create) return nullptr;
      // The key is stored with the caller's spelling, which later lookups in any case will give
      // back.
      keys[p] = json::object();
      next = &keys[p];
      name = p;
    }
    if (stored) stored->push_back(name);
    node = next;
  }
  return node;
}

// Read-only walk that doesn't add members to the tree.
const json* walk_const(const json& tree, const std::vector<std::string>& parts) {
  const json* node = &tree;
  for (const auto& p : parts) {
    if (!node->is_object()) return nullptr;
    auto keys = node->find("keys");
    if (keys == node->end() || !keys->is_object()) return nullptr;
    const json* next = nullptr;
    // The object's own find is case-sensitive, so the names are compared one by one.
    for (auto it = keys->begin(); it != keys->end(); ++it)
      if (ieq(it.key(), p)) {
        next = &it.value();
        break;
      }
    if (!next) return nullptr;
    node = next;
  }
  return node;
}

// Runs `f` on the hive's tree under a shared lock and passes on its result, errors included. The
// locks are held until `f` returns, so `f` must not call another registry operation: g_mutex isn't
// recursive.
template <class F>
auto with_read(RegHive hive, F&& f) -> decltype(f(std::declval<const json&>())) {
  HiveLock lock(hive, false);
  if (lock.error()) return std::unexpected(Error{from_errno(lock.error()), registry_folder()});
  std::lock_guard guard(g_mutex);
  auto tree = load(hive);
  if (!tree) return std::unexpected(tree.error());
  return f(*tree);
}

// `f` edits a private copy of the tree and returns whether it changed anything. An error or false
// leaves the file untouched. The exclusive lock spans load and store, so no other writer's change
// is lost between the two.
template <class F>
Status with_write(RegHive hive, F&& f) {
  HiveLock lock(hive, true);
  if (lock.error()) return std::unexpected(Error{from_errno(lock.error()), registry_folder()});
  std::lock_guard guard(g_mutex);
  auto tree = load(hive);
  if (!tree) return std::unexpected(tree.error());
  json t = std::move(*tree);
  auto changed = f(t);
  if (!changed) return std::unexpected(changed.error());
  if (!*changed) return {};
  return store(hive, t);
}

}  // namespace

// The text also names the hive's JSON and lock files, so changing it would leave existing hives
// unfound.
std::string_view hive_name(RegHive hive) {
  return hive == RegHive::CurrentUser ? "HKEY_CURRENT_USER" : "HKEY_CLASSES_ROOT";
}

std::string registry_folder() {
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  std::string base;
  // A relative XDG_CONFIG_HOME is ignored as if unset, since its meaning would depend on the
  // working directory.
  if (xdg && xdg[0] == '/') {
    base = xdg;
  } else {
    const char* home = std::getenv("HOME");
    base = std::string(home && home[0] ? home : "/tmp") + "/.config";
  }
  return base + "/orvanel/registry";
}

// The RegKey holds no open handle, just the hive and the path in its stored spelling. Later calls
// walk that path again and fail with ERROR_FILE_NOT_FOUND if the key has gone by then.
Result<RegKey> reg_open_key(RegHive hive, std::string_view path) {
  if (auto f = injected_fault("reg_read", fault_path(hive, path))) return std::unexpected(*f);
  auto parts = split_path(path);
  return with_read(hive, [&](const json& tree) -> Result<RegKey> {
    const json* node = &tree;
    std::vector<std::string> stored;
    // The same steps as walk_const, but the stored name of each one is collected for the result.
    for (const auto& p : parts) {
      auto keys = node->find("keys");
      if (keys == node->end() || !keys->is_object()) return fail(ERROR_FILE_NOT_FOUND, std::string(path));
      const json* next = nullptr;
      for (auto it = keys->begin(); it != keys->end(); ++it)
        if (ieq(it.key(), p)) {
          next = &it.value();
          stored.push_back(it.key());
          break;
        }
      if (!next) return fail(ERROR_FILE_NOT_FOUND, std::string(path));
      node = next;
    }
    return RegKey{hive, join_path(stored)};
  });
}

Result<RegKey> reg_create_key(RegHive hive, std::string_view path) {
  if (auto f = injected_fault("reg_write", fault_path(hive, path))) return std::unexpected(*f);
  auto parts = split_path(path);
  std::vector<std::string> stored;
  auto st = with_write(hive, [&](json& tree) -> Result<bool> {
    if (const json* n = walk_const(tree, parts)) {
      (void)n;
      walk(tree, parts, false, &stored);
      // Nothing to write for a key that already exists; `stored` is filled in both cases.
      return false;
    }
    walk(tree, parts, true, &stored);
    return true;
  });
  if (!st) return std::unexpected(st.error());
  return RegKey{hive, join_path(stored)};
}

Result<RegValue> reg_query_value(const RegKey& key, std::string_view name) {
  if (auto f = injected_fault("reg_read", fault_path(key.hive, key.path))) return std::unexpected(*f);
  auto parts = split_path(key.path);
  return with_read(key.hive, [&](const json& tree) -> Result<RegValue> {
    const json* node = walk_const(tree, parts);
    if (!node) return fail(ERROR_FILE_NOT_FOUND, key.path);
    auto values = node->find("values");
    if (values == node->end() || !values->is_object()) return fail(ERROR_FILE_NOT_FOUND, key.path);
    for (auto it = values->begin(); it != values->end(); ++it) {
      if (!ieq(it.key(), name)) continue;
      const json& v = it.value();
      // A value that is there but malformed gives ERROR_INVALID_DATA, while a missing one gives
      // ERROR_FILE_NOT_FOUND.
      if (!v.is_object() || !v.contains("type") || !v.contains("data") || !v["type"].is_number_unsigned() ||
          !v["data"].is_string())
        return fail(ERROR_INVALID_DATA, key.path);
      auto bytes = from_hex(v["data"].get<std::string>());
      if (!bytes) return fail(ERROR_INVALID_DATA, key.path);
      return RegValue{v["type"].get<uint32_t>(), std::move(*bytes)};
    }
    return fail(ERROR_FILE_NOT_FOUND, key.path);
  });
}

Status reg_set_value(const RegKey& key, std::string_view name, uint32_t type, std::span<const uint8_t> data) {
  if (auto f = injected_fault("reg_write", fault_path(key.hive, key.path))) return std::unexpected(*f);
  auto parts = split_path(key.path);
  return with_write(key.hive, [&](json& tree) -> Result<bool> {
    // Setting a value doesn't create its key; the key has to exist already.
    if (!walk_const(tree, parts)) return fail(ERROR_FILE_NOT_FOUND, key.path);
    json* node = walk(tree, parts, false, nullptr);
    json& values = (*node)["values"];
    if (!values.is_object()) values = json::object();
    // find_ci overwrites this only on a match. Setting "PATH" where "Path" exists therefore
    // updates "Path" and doesn't add a second entry.
    std::string stored(name);
    find_ci(values, name, &stored);
    values[stored] = json{{"type", type}, {"data", to_hex(data)}};
    return true;
  });
}

Status reg_delete_value(const RegKey& key, std::string_view name) {
  if (auto f = injected_fault("reg_write", fault_path(key.hive, key.path))) return std::unexpected(*f);
  auto parts = split_path(key.path);
  return with_write(key.hive, [&](json& tree) -> Result<bool> {
    if (!walk_const(tree, parts)) return fail(ERROR_FILE_NOT_FOUND, key.path);
    json* node = walk(tree, parts, false, nullptr);
    auto values = node->find("values");
    std::string stored;
    // find_ci also gives null when "values" isn't an object, so that case counts as not found.
    if (values == node->end() || !find_ci(*values, name, &stored)) return fail(ERROR_FILE_NOT_FOUND, key.path);
    values->erase(stored);
    return true;
  });
}

Status reg_delete_tree(RegHive hive, std::string_view path) {
  if (auto f = injected_fault("reg_write", fault_path(hive, path))) return std::unexpected(*f);
  auto parts = split_path(path);
  // An empty path is the hive's root, which has no parent to erase it from. The check also keeps
  // back() below from running on an empty vector.
  if (parts.empty()) return fail(ERROR_ACCESS_DENIED, std::string(path));
  std::string leaf = parts.back();
  parts.pop_back();
  return with_write(hive, [&](json& tree) -> Result<bool> {
    if (!walk_const(tree, parts)) return fail(ERROR_FILE_NOT_FOUND, std::string(path));
    json* parent = walk(tree, parts, false, nullptr);
    auto keys = parent->find("keys");
    std::string stored;
    if (keys == parent->end() || !find_ci(*keys, leaf, &stored)) return fail(ERROR_FILE_NOT_FOUND, std::string(path));
    // Subkeys and values are nested inside the key's own object, so erasing this one member drops
    // them all.
    keys->erase(stored);
    return true;
  });
}

// Lists the direct subkeys only, in their stored spelling. A key without subkeys gives an empty
// list, not an error.
Result<std::vector<std::string>> reg_enum_subkeys(const RegKey& key) {
  if (auto f = injected_fault("reg_read", fault_path(key.hive, key.path))) return std::unexpected(*f);
  auto parts = split_path(key.path);
  return with_read(key.hive, [&](const json& tree) -> Result<std::vector<std::string>> {
    const json* node = walk_const(tree, parts);
    if (!node) return fail(ERROR_FILE_NOT_FOUND, key.path);
    std::vector<std::string> names;
    auto keys = node->find("keys");
    if (keys != node->end() && keys->is_object())
      for (auto it = keys->begin(); it != keys->end(); ++it) names.push_back(it.key());
    return names;
  });
}

// The terminating null is part of the data: "Hi" gives the six bytes 48 00 69 00 00 00 in hex.
std::vector<uint8_t> reg_sz_data(std::string_view text) {
  std::u16string u = utf8_to_utf16(text);
  u.push_back(u'\0');
  return utf16le_bytes(u);
}

}  // namespace orv::sys
