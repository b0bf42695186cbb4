#include "tools/archive.h"

#include <algorithm>

#include "core/name.h"
#include "core/path.h"
#include "core/rename_codes.h"
#include "core/unicode.h"
#include "i18n/translate.h"
#include "sys/files.h"
#include "vfs/archive_kind.h"
#include "vfs/archive_reader.h"
#include "vfs/free_name.h"
#include "vfs/seven_z.h"

namespace orv::tools {

const ArchiveDialogKind& archive_dialog_row(uint64_t index) {
  return kArchiveDialogKinds[std::min<uint64_t>(index, kArchiveDialogKinds.size() - 1)];
}

core::ArchiveKind archive_dialog_kind(uint64_t index) {
  // By the kind's name: the dialog's order is not the kinds' numbering.
  return vfs::archive_kind_from_name(archive_dialog_row(index).stored_name).value_or(core::ArchiveKind::Zip);
}

size_t archive_dialog_index(std::optional<core::ArchiveKind> stored) {
  if (!stored) return 0;
  const std::string_view name = vfs::archive_kind_name(*stored);
  for (size_t i = 0; i < kArchiveDialogKinds.size(); ++i)
    if (kArchiveDialogKinds[i].stored_name == name) return i;
  return 0;
}

std::string_view compression_label(uint64_t level) {
  return kCompressionLevels[std::min<uint64_t>(level, kCompressionLevels.size() - 1)];
}

std::string archive_base_name(const std::vector<std::string>& sources, bool first_is_folder,
                              std::string_view folder_title) {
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
  if (vfs::archive_kind(name) == archive_dialog_kind(kind_index)) return std::string(name);
  return vfs::strip_archive_suffix(name) + std::string(archive_dialog_row(kind_index).extension);
}

std::string rename_for_kind(std::string_view typed, uint64_t kind_index) {
  std::string_view name = core::trim_white(typed);
  if (name.empty()) return std::string(typed);
  return vfs::strip_archive_suffix(name) + std::string(archive_dialog_row(kind_index).extension);
}

std::string archive_name_error(std::string_view typed, std::string_view folder, uint64_t kind_index) {
  std::string_view name = core::trim_white(typed);
  if (name.empty()) return {};
  if (auto problem = core::check_item_name(name)) return *problem;
  const std::string target = core::join_path(folder, archive_file_name(name, kind_index));
  // The item's own entry counts, even a link whose target is gone.
  if (sys::file_info(target, /*follow_links=*/false))
    return i18n::translate("", "There's already something with that name there");
  return {};
}

std::string whole_archive_target(std::string_view archive, std::optional<std::string_view> destination) {
  std::string base = destination ? std::string(*destination) : core::parent_path(archive).value_or("");
  std::string name = vfs::strip_archive_suffix(core::path_leaf_name(archive));
  auto free = vfs::free_name_in_folder(base, name, /*is_folder=*/true);
  return core::join_path(base, free ? *free : name);
}

std::optional<std::string> archive_password_problem(std::string_view path, const std::string& password) {
  const std::string wrong = i18n::translate("", "That isn't its password.");
  auto kind = vfs::archive_kind(path);
  if (!kind) return std::nullopt;
  auto judged = [&](const std::string& text) -> std::optional<std::string> {
    if (vfs::is_password_error(text) || vfs::detail::is_encryption_error(text)) return wrong;
    return text;
  };
  if (*kind == core::ArchiveKind::SevenZ) {
    auto file = vfs::detail::open_archive_file(path);
    if (!file) return file.error();
    std::optional<std::string> problem;
    auto read = vfs::sevenz::read_files(*file, password, [&](const vfs::sevenz::FileEntry&, const vfs::sevenz::BlockReader& next) {
      if (auto block = next(); !block) problem = block.error();
      return false;  // the first file's first block tells
    });
    if (!read) return judged(read.error());
    if (problem) return judged(*problem);
    return std::nullopt;
  }
  auto reader = vfs::detail::open_reader(path, *kind, &password);
  if (!reader) return judged(reader.error());
  archive* a = reader->a.get();
  archive_entry* entry = nullptr;
  while (archive_read_next_header(a, &entry) == ARCHIVE_OK) {
    if (!archive_entry_is_encrypted(entry)) continue;
    char byte;
    if (archive_read_data(a, &byte, 1) < 0) return judged(vfs::detail::reader_error(a));
    return std::nullopt;
  }
  return std::nullopt;
}

}  // namespace orv::tools
