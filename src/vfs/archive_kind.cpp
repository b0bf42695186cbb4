/*
 * Recognises archives by the suffix of a name, without reading their contents, and builds on that
 * to strip the suffix and to find where a path passes from the file system into an archive. The
 * suffix table and the label lists are constant; find_archive_span and unused_path also query the
 * file system, so their answers hold only for the moment of the call. Passwords are the one
 * changing state, kept in memory in a map behind a mutex and keyed by the archive's path key.
 */
#include "vfs/archive_kind.h"

#include <ostream>

#include <array>
#include <map>
#include <memory>
#include <mutex>

#include "core/name.h"
#include "core/path.h"
#include "core/unicode.h"
#include "sys/files.h"
#include "vfs/listing.h"

namespace orv::vfs {
namespace {

struct SuffixRow {
  std::string_view suffix;
  ArchiveKind kind;
};

// The first match wins, so a longer suffix must stand before the one it ends in: "a.tar.gz" has to
// meet ".tar.gz" before ".gz", or it would count as a plain gzip file.
constexpr std::array<SuffixRow, 11> kSuffixes{{
    {".tar.gz", ArchiveKind::TarGz},
    {".tar.bz2", ArchiveKind::TarBz2},
    {".tgz", ArchiveKind::TarGz},
    {".tbz2", ArchiveKind::TarBz2},
    {".tbz", ArchiveKind::TarBz2},
    {".zip", ArchiveKind::Zip},
    {".7z", ArchiveKind::SevenZ},
    {".tar", ArchiveKind::Tar},
    {".gz", ArchiveKind::Gz},
    {".bz2", ArchiveKind::Bz2},
    {".rar", ArchiveKind::Rar},
}};

// Indexed by the numeric value of ArchiveKind, so the order here must follow the enum.
constexpr std::array<std::string_view, 8> kLabels{"Zip", "7z", "Tar", "Tar + gzip", "Tar + bzip2",
                                                  "gzip", "bzip2", "RAR"};

// The name must be longer than the suffix: a file called just ".zip" has no stem and is no
// archive. Letter case doesn't matter. The row returned lives in the static table.
const SuffixRow* matching_row(std::string_view text) {
  std::string lower = core::to_lower_full(text);
  for (const auto& row : kSuffixes)
    if (lower.size() > row.suffix.size() && lower.ends_with(row.suffix)) return &row;
  return nullptr;
}

std::mutex g_password_mutex;
std::unique_ptr<std::map<std::string, std::string>> g_passwords;  // absent until the first remember

}  // namespace

std::optional<ArchiveKind> archive_kind(std::string_view path) {
  if (auto row = matching_row(path)) return row->kind;
  return std::nullopt;
}

bool is_archive_path(std::string_view path) { return archive_kind(path).has_value(); }

std::string strip_archive_suffix(std::string_view name) {
  if (auto row = matching_row(name)) return std::string(name.substr(0, name.size() - row->suffix.size()));
  return std::string(name);
}

std::string_view archive_kind_label(ArchiveKind kind) { return kLabels[static_cast<size_t>(kind)]; }
std::string_view archive_kind_name(ArchiveKind kind) { return core::kArchiveKindNames[static_cast<size_t>(kind)]; }

// The match is exact, letter case included; the index found becomes the enum value, the reverse of
// archive_kind_name.
std::optional<ArchiveKind> archive_kind_from_name(std::string_view name) {
  for (size_t i = 0; i < core::kArchiveKindNames.size(); ++i)
    if (core::kArchiveKindNames[i] == name) return static_cast<ArchiveKind>(i);
  return std::nullopt;
}

std::string damaged_archive_text(ArchiveKind kind) {
  return "This " + std::string(archive_kind_label(kind)) + " file is damaged, or it isn't one";
}

// A prefix is enough, so a message that adds details after the password text still counts.
bool is_password_error(std::string_view message) {
  return message.size() >= kPasswordText.size() && message.starts_with(kPasswordText);
}

// `kind` is declared before `text` and so is initialised first; in the other order it would
// examine a message already moved from.
ArchiveError::ArchiveError(std::string message)
    : kind(is_password_error(message) ? Password : Other), text(std::move(message)) {}

std::ostream& operator<<(std::ostream& out, const ArchiveError& e) { return out << e.text; }

// For "C:\a.zip\docs" the component "a.zip" ends at 8, so the span is {8, 9} and the inner path is
// "docs".
std::optional<core::ArchiveSpan> find_archive_span(std::string_view path) {
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = path.find('\\', start);
    if (end == std::string_view::npos) end = path.size();
    std::string_view component = path.substr(start, end - start);
    if (archive_kind(component)) {
      auto info = sys::file_info(long_path(path.substr(0, end)), true);
      // A folder named like an archive is stepped over, and the walk goes on to archives deeper in
      // the path.
      if (info && !info->is_dir) {
        size_t inner = end;
        while (inner < path.size() && path[inner] == '\\') ++inner;
        return core::ArchiveSpan{end, inner};
      }
    }
    if (end == path.size()) break;
    start = end + 1;
  }
  return std::nullopt;
}

std::optional<ArchivePathSplit> split_archive_path(std::string_view path) {
  auto span = find_archive_span(path);
  if (!span) return std::nullopt;
  return ArchivePathSplit{std::string(path.substr(0, span->archive_end)), std::string(path.substr(span->inner_start))};
}

std::string unused_path(std::string_view path) {
  return unused_path(path, [](std::string_view) { return false; });
}

std::string unused_path(std::string_view path, const std::function<bool(std::string_view)>& reserved) {
  auto taken = [&](std::string_view p) { return reserved(p) || sys::file_info(long_path(p), false).has_value(); };
  if (!taken(path)) return std::string(path);
  std::string folder = core::parent_path(path).value_or(std::string());
  auto info = sys::file_info(long_path(path), true);
  bool is_dir = info && info->is_dir;
  std::string name = core::path_leaf_name(path);
  // A failed query counts as a free name.
  auto free = core::free_name(name, is_dir, [&](std::string_view candidate) -> sys::Result<bool> {
    return taken(core::join_path(folder, candidate));
  });
  // When free_name gives no name, the path comes back with its own name, which is taken.
  return core::join_path(folder, free ? *free : name);
}

void remember_archive_password(std::string_view archive, std::string_view password) {
  std::string key = core::path_key(archive);
  std::lock_guard lock(g_password_mutex);
  if (!g_passwords) g_passwords = std::make_unique<std::map<std::string, std::string>>();
  (*g_passwords)[key] = std::string(password);
}

void forget_archive_password(std::string_view archive) {
  std::string key = core::path_key(archive);
  std::lock_guard lock(g_password_mutex);
  if (g_passwords) g_passwords->erase(key);
}

std::optional<std::string> remembered_archive_password(std::string_view archive) {
  std::string key = core::path_key(archive);
  std::lock_guard lock(g_password_mutex);
  if (!g_passwords) return std::nullopt;
  auto it = g_passwords->find(key);
  if (it == g_passwords->end()) return std::nullopt;
  // The copy is made while the lock is still held, so a later remember or forget can't touch what
  // the caller got.
  return it->second;
}

// No remembered password and a remembered empty one look the same here; callers that must tell
// them apart use remembered_archive_password.
std::string seven_z_password(std::string_view archive) {
  return remembered_archive_password(archive).value_or(std::string());
}

}  // namespace orv::vfs
