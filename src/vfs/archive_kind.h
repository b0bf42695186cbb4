// The vocabulary the archive code shares: kinds of archives and their
// labels, the common messages, paths that run into an archive, free
// destination names and the passwords typed during this run.
#pragma once
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "core/archive_kind.h"
#include "core/location.h"

namespace orv::vfs {

using core::ArchiveKind;

// The text every part of the archive code reports for a missing or wrong password.
inline constexpr std::string_view kPasswordText = "This archive is protected with a password";

// A failure of the archive code as its callers meet it: what they act on (a
// password that is missing or wrong) and the text the user reads.
struct ArchiveError {
  enum Kind : uint8_t { Other, Password };
  Kind kind = Other;
  std::string text;

  ArchiveError() = default;
  // The failure a text of the archive code stands for (its password text is
  // Password).
  ArchiveError(std::string message);
  ArchiveError(const char* message) : ArchiveError(std::string(message)) {}
  bool operator==(std::string_view other) const { return text == other; }
};
std::ostream& operator<<(std::ostream& out, const ArchiveError& e);

std::optional<ArchiveKind> archive_kind(std::string_view path);
bool is_archive_path(std::string_view path);
std::string strip_archive_suffix(std::string_view name);

// "Zip", "7z", "Tar", "Tar + gzip", "Tar + bzip2", "gzip", "bzip2", "RAR".
std::string_view archive_kind_label(ArchiveKind kind);
// The stored name of a kind ("Zip", "SevenZ", ...) and back.
std::string_view archive_kind_name(ArchiveKind kind);
std::optional<ArchiveKind> archive_kind_from_name(std::string_view name);

// "This {label} file is damaged, or it isn't one".
std::string damaged_archive_text(ArchiveKind kind);
bool is_password_error(std::string_view message);

struct ArchivePathSplit {
  std::string archive;  // the archive file
  std::string inner;    // the path inside it, without leading backslashes; may be empty

  bool operator==(const ArchivePathSplit&) const = default;
};
// Splits a path at its first step that names an archive file; none when no step does.
std::optional<ArchivePathSplit> split_archive_path(std::string_view path);
// The same split as offsets into the path.
std::optional<core::ArchiveSpan> find_archive_span(std::string_view path);

// A path at which nothing exists: the given one when possible, else a
// numbered name beside it ("report (2).txt").
std::string unused_path(std::string_view path);
// As unused_path, also passing over names for which `reserved` says true
// (names already chosen for items not yet written).
std::string unused_path(std::string_view path, const std::function<bool(std::string_view)>& reserved);

void remember_archive_password(std::string_view archive, std::string_view password);
void forget_archive_password(std::string_view archive);
std::optional<std::string> remembered_archive_password(std::string_view archive);
// The remembered password, or the empty one.
std::string seven_z_password(std::string_view archive);

}  // namespace orv::vfs
