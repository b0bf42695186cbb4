// The rules of the add-to-an-archive dialog and of extracting a whole
// archive: the kinds and levels offered, the suggested name, the path the
// archive will have, what stops Create, and where an archive extracts to.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/archive_kind.h"

namespace orv::tools {

// One kind the dialog offers, in menu order.
struct ArchiveDialogKind {
  std::string_view stored_name;  // the kind's stored name ("TarGz"), which gives its ArchiveKind
  std::string_view label;        // shown untranslated ("Tar + gzip")
  std::string_view extension;    // ".tar.gz"
  bool password = false;         // the kind takes a password
};
inline constexpr std::array<ArchiveDialogKind, 5> kArchiveDialogKinds{{
    {"Zip", "Zip", ".zip", true},
    {"SevenZ", "7z", ".7z", true},
    {"TarGz", "Tar + gzip", ".tar.gz", false},
    {"TarBz2", "Tar + bzip2", ".tar.bz2", false},
    {"Tar", "Tar", ".tar", false},
}};

// The compression levels, shown untranslated; a stored level above 3 counts as 3.
inline constexpr std::array<std::string_view, 4> kCompressionLevels{"None (fastest)", "Fast", "Normal", "Smallest"};

// The row of an index (any index past the end is the last row).
const ArchiveDialogKind& archive_dialog_row(uint64_t index);
// The kind of a row, found by its stored name.
core::ArchiveKind archive_dialog_kind(uint64_t index);
// The row that offers a stored kind; the first (Zip) for any kind the dialog
// doesn't offer and for none.
size_t archive_dialog_index(std::optional<core::ArchiveKind> stored);
std::string_view compression_label(uint64_t level);

// The suggested name without its extension: one item's name (a file without
// its extension, a folder whole), else the title of the folder they are in.
std::string archive_base_name(const std::vector<std::string>& sources, bool first_is_folder,
                              std::string_view folder_title);
// "Adding {0}" with the one item's name, or "Adding {0} items".
std::string archive_summary(const std::vector<std::string>& sources);

// The file name the archive gets from a typed name: kept when its suffix
// already names the kind, else any archive suffix replaced by the kind's.
std::string archive_file_name(std::string_view typed, uint64_t kind_index);
// The typed name after another kind is chosen: its archive suffix replaced.
std::string rename_for_kind(std::string_view typed, uint64_t kind_index);

// What stops Create for a typed name in a folder: nothing for an empty name;
// the name rules' message; "There's already something with that name there"
// when anything (a file, a folder, a link even to nothing) is at the path.
std::string archive_name_error(std::string_view typed, std::string_view folder, uint64_t kind_index);

// The folder a whole archive extracts into: a folder named after the archive
// without its suffix, beside it or in `destination`; "name (2)" and on when
// taken.
std::string whole_archive_target(std::string_view archive, std::optional<std::string_view> destination);

// Whether a typed password opens the archive: a whole encrypted file is read
// with it (of a zip the smallest, of a 7z the first) and taken only when its
// checksum (or authentication code) matches. None when it does (or nothing is
// encrypted); the failure's text otherwise, "That isn't its password." for a
// wrong one.
std::optional<std::string> archive_password_problem(std::string_view archive, const std::string& password);

}  // namespace orv::tools
