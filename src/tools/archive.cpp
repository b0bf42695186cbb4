/*
 * Works out names and paths for creating and extracting archives, and tries a password against an
 * existing one. Dialog choices are row numbers into kArchiveDialogKinds, and the row's stored name
 * links it to an ArchiveKind and its extension. The name check builds its path with
 * archive_file_name, so it looks at the same file name that function gives for the typed text.
 * Nothing here writes to disk; the password check only reads.
 */
#include "tools/archive.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "core/name.h"
#include "core/path.h"
#include "core/rename_codes.h"
#include "core/unicode.h"
#include "i18n/translate.h"
#include "sys/files.h"
#include "sys/host_names.h"
#include "vfs/archive_kind.h"
#include "vfs/archive_reader.h"
#include "vfs/free_name.h"
#include "vfs/seven_z.h"

namespace orv::tools {

const ArchiveDialogKind& archive_dialog_row(uint64_t index) {
  // The index is clamped, so the returned reference points into the table whatever was stored: 9
  // gives row 4, Tar.
  return kArchiveDialogKinds[std::min<uint64_t>(index, kArchiveDialogKinds.size() - 1)];
}

core::ArchiveKind archive_dialog_kind(uint64_t index) {
  // By the kind's name: the dialog's order is not the kinds' numbering.
  return vfs::archive_kind_from_name(archive_dialog_row(index).stored_name).value_or(core::ArchiveKind::Zip);
}

size_t archive_dialog_index(std::optional<core::ArchiveKind> stored) {
  if (!stored) return 0;
  const std::string_view name = vfs::archive_kind_name(*stored);
  // Compares names, the reverse of archive_dialog_kind, so rows can be reordered without changing
  // which kind a stored value means.
  for (size_t i = 0; i < kArchiveDialogKinds.size(); ++i)
    if (kArchiveDialogKinds[i].stored_name == name) return i;
  return 0;
}

std::string_view compression_label(uint64_t level) {
  return kCompressionLevels[std::min<uint64_t>(level, kCompressionLevels.size() - 1)];
}

std::string archive_base_name(const std::vector<std::string>& sources, bool first_is_folder,
                              std::string_view folder_title) {
  // An empty list takes the folder's title too, so front() below is reached only with exactly one
  // source.
  if (sources.size() != 1) return std::string(folder_title);
  const std::string name = core::path_leaf_name(sources.front());
  return std::string(core::split_name_ext(name, first_is_folder).first);
}

std::string archive_summary(const std::vector<std::string>& sources) {
  if (sources.size() == 1)
    return i18n::fill_placeholders(i18n::translate("", "Adding {0}"), {core::path_leaf_name(sources.front())});
  return i18n::fill_placeholders(i18n::translate("", "Adding {0} items"), {std::to_string(sources.size())});
}

std::string archive_file_name(std::string_view typed, uint64_t kind_index) {
  std::string_view name = core::trim_white(typed);
  // A suffix that already fits is left just as typed. Otherwise "photos.zip" with the Tar + gzip
  // row becomes "photos.tar.gz", and a bare "photos" gets the extension added.
  if (vfs::archive_kind(name) == archive_dialog_kind(kind_index)) return std::string(name);
  return vfs::strip_archive_suffix(name) + std::string(archive_dialog_row(kind_index).extension);
}

std::string rename_for_kind(std::string_view typed, uint64_t kind_index) {
  std::string_view name = core::trim_white(typed);
  // Blank input goes back untouched; otherwise the field would turn into a bare extension such as
  // ".zip".
  if (name.empty()) return std::string(typed);
  return vfs::strip_archive_suffix(name) + std::string(archive_dialog_row(kind_index).extension);
}

std::string archive_name_error(std::string_view typed, std::string_view folder, uint64_t kind_index) {
  std::string_view name = core::trim_white(typed);
  // The empty result here is the same as for a usable name, so a caller that must refuse an empty
  // name has to test for it itself.
  if (name.empty()) return {};
  if (auto problem = core::check_item_name(name)) return *problem;
  // The lookup uses the final file name, not the typed one: "photos" with the Zip row looks for
  // "photos.zip", so a folder called "photos" is no obstacle.
  const std::string target = core::join_path(folder, sys::carried_name_from_typed(archive_file_name(name, kind_index)));
  // The item's own entry counts, even a link whose target is gone.
  if (sys::file_info(target, /*follow_links=*/false))
    return i18n::translate("", "There's already something with that name there");
  return {};
}

std::string whole_archive_target(std::string_view archive, std::optional<std::string_view> destination) {
  std::string base = destination ? std::string(*destination) : core::parent_path(archive).value_or("");
  std::string name = vfs::strip_archive_suffix(core::path_leaf_name(archive));
  // The name is only looked up, not reserved, so something else may take it before the folder is
  // made. If no free name comes back, the plain one is used.
  auto free = vfs::free_name_in_folder(base, name, /*is_folder=*/true);
  return core::join_path(base, free ? *free : name);
}

namespace {

// The position of the encrypted file that is quickest to check: the smallest
// that holds data (a file without data checks nothing), else the smallest.
std::optional<size_t> smallest_encrypted_entry(archive* a) {
  std::optional<size_t> best;
  uint64_t best_size = 0;
  bool best_has_data = false;
  archive_entry* entry = nullptr;
  // `index` counts every header, also those passed over by `continue`, because the caller reaches
  // the entry again by stepping over that many headers in a second reader.
  for (size_t index = 0; archive_read_next_header(a, &entry) >= ARCHIVE_WARN; ++index) {
    if (!archive_entry_is_data_encrypted(entry) || archive_entry_filetype(entry) != AE_IFREG) continue;
    // A size the header doesn't give counts as large.
    uint64_t size = archive_entry_size_is_set(entry) ? static_cast<uint64_t>(archive_entry_size(entry)) : UINT64_MAX;
    bool has_data = size > 0;
    // Having data outranks being small. With sizes 0, 900 and 40, the empty file is taken first,
    // 900 replaces it because it has data, and 40 replaces 900 as the smaller. Equal sizes keep
    // the earlier entry.
    if (!best || (has_data && !best_has_data) || (has_data == best_has_data && size < best_size)) {
      best = index;
      best_size = size;
      best_has_data = has_data;
    }
  }
  return best;
}

}  // namespace

// Tries the password by reading encrypted data, in one of three ways: 7z through its own reader,
// zip by one chosen file, other kinds by their first encrypted entry. Error texts pass through
// `judged`, which turns those about passwords or encryption into the one "wrong password" message
// and hands back the rest, such as a file that can't be opened, as they are.
std::optional<std::string> archive_password_problem(std::string_view path, const std::string& password) {
  const std::string wrong = i18n::translate("", "That isn't its password.");
  auto kind = vfs::archive_kind(path);
  if (!kind) return std::nullopt;
  auto judged = [&](const std::string& text) -> std::optional<std::string> {
    if (vfs::is_password_error(text) || vfs::detail::is_encryption_error(text)) return wrong;
    return text;
  };
  // Data that fails to decode once decrypted (a checksum, the authentication
  // code, the decompressor) was decrypted with another password: a header's
  // own check passes a wrong one now and then. A file cut short, or a method
  // that can't be read, says so.
  auto judged_data = [&](const std::string& text) -> std::optional<std::string> {
    std::string lower = core::to_lower_ascii(text);
    for (std::string_view own : {"truncated", "unsupported", "not supported"})
      if (lower.find(own) != std::string::npos) return text;
    return wrong;
  };
  if (*kind == core::ArchiveKind::SevenZ) {
    auto file = vfs::detail::open_archive_file(path);
    if (!file) return file.error();
    // The callback returns only a bool, so a block's read error is carried out through this
    // variable and judged after the call.
    std::optional<std::string> problem;
    // The first file with data is read to its end, where its checksum tells.
    auto read = vfs::sevenz::read_files(*file, password, [&](const vfs::sevenz::FileEntry& f, const vfs::sevenz::BlockReader& next) {
      // A file without a stream has no data to test the password on, so the search goes on to the
      // next.
      if (!f.has_stream) return true;
      for (;;) {
        auto block = next();
        if (!block) {
          problem = block.error();
          break;
        }
        if (block->empty()) break;
      }
      return false;
    });
    if (!read) return judged(read.error());
    if (problem) return judged(*problem);
    return std::nullopt;
  }
  if (*kind == core::ArchiveKind::Zip) {
    // The whole of one encrypted file is decrypted and its checksum taken.
    std::optional<size_t> chosen;
    {
      // This pass has no password and reads headers only. The reader runs forward and can't go
      // back to the chosen entry, so a second one is opened below; the scope closes this one
      // first.
      auto listing = vfs::detail::open_reader(path, *kind, nullptr);
      if (!listing) return judged(listing.error());
      chosen = smallest_encrypted_entry(listing->a.get());
    }
    // No encrypted file means that there is nothing a password could fail on.
    if (!chosen) return std::nullopt;
    auto reader = vfs::detail::open_reader(path, *kind, &password);
    if (!reader) return judged(reader.error());
    archive* a = reader->a.get();
    archive_entry* entry = nullptr;
    // Steps over the entries before the chosen one: for position 2 it reads two headers, and the
    // call after the loop reads the third. Failures here concern headers, so they go to `judged`
    // and not to `judged_data`.
    for (size_t index = 0; index < *chosen; ++index)
      if (archive_read_next_header(a, &entry) < ARCHIVE_WARN) return judged(vfs::detail::reader_error(a));
    if (archive_read_next_header(a, &entry) < ARCHIVE_WARN) return judged(vfs::detail::reader_error(a));
    std::vector<char> buf(64 * 1024);
    for (;;) {
      la_ssize_t n = archive_read_data(a, buf.data(), buf.size());
      // Only reaching the end counts as success, since a wrong password may still yield some bytes
      // before the checksum is compared.
      if (n == 0) return std::nullopt;
      if (n < 0) {
        std::string text = vfs::detail::reader_error(a);
        if (vfs::is_password_error(text) || vfs::detail::is_encryption_error(text)) return wrong;
        return judged_data(text);
      }
    }
  }
  auto reader = vfs::detail::open_reader(path, *kind, &password);
  if (!reader) return judged(reader.error());
  archive* a = reader->a.get();
  archive_entry* entry = nullptr;
  while (archive_read_next_header(a, &entry) == ARCHIVE_OK) {
    if (!archive_entry_is_encrypted(entry)) continue;
    char byte;
    // Asking for one byte is enough to make the reader start on the entry's data. Only a negative
    // result is a failure; 0, for an entry without data, passes.
    if (archive_read_data(a, &byte, 1) < 0) return judged(vfs::detail::reader_error(a));
    return std::nullopt;
  }
  return std::nullopt;
}

}  // namespace orv::tools
