/*
 * Lists local folders into entries and reads or changes the cloud state that file attributes
 * carry. list_folder has each found item described by fill_entry straight into the result, and
 * turns system errors into the few kinds a listing tells apart. Paths go through long_path before
 * they reach the system calls.
 */
#include "vfs/listing.h"

#include "sys/expected.h"
#include "sys/files.h"
#include "sys/fs_list.h"

namespace orv::vfs {
namespace {

// Only Other carries a text; the remaining kinds get their wording in list_error_text.
// ERROR_DIRECTORY, given for a path that isn't a folder, counts as not found.
ListError list_error_of(const sys::Error& e) {
  switch (e.code) {
    case sys::ERROR_PATH_NOT_FOUND:
    case sys::ERROR_INVALID_NAME:
    case sys::ERROR_DIRECTORY: return {ListError::NotFound, {}};
    case sys::ERROR_ACCESS_DENIED: return {ListError::AccessDenied, {}};
    case sys::ERROR_NOT_READY:
    case sys::ERROR_BAD_NETPATH:
    case sys::ERROR_NETNAME_DELETED: return {ListError::Unavailable, {}};
    default: return {ListError::Other, sys::system_message(e.code)};
  }
}

// The order decides when several bits are set: a pinned file whose content isn't on the device yet
// is OnlineOnly, not AlwaysOnDevice.
core::CloudState cloud_from_bits(uint32_t a) {
  if (a & sys::kOnlineOnlyAttributes) return core::CloudState::OnlineOnly;
  if (a & sys::FILE_ATTRIBUTE_PINNED) return core::CloudState::AlwaysOnDevice;
  if (a & sys::FILE_ATTRIBUTE_UNPINNED) return core::CloudState::OnDevice;
  return core::CloudState::NotCloud;
}


}  // namespace

void fill_entry(core::Entry& e, const sys::FindData& f) {
  e.size = f.size;
  e.modified = f.modified_ms;
  e.created = f.created_ms;
  e.is_dir = f.attributes & sys::FILE_ATTRIBUTE_DIRECTORY;
  e.hidden = f.attributes & sys::FILE_ATTRIBUTE_HIDDEN;
  e.system = f.attributes & sys::FILE_ATTRIBUTE_SYSTEM;
  e.readonly = f.attributes & sys::FILE_ATTRIBUTE_READONLY;
  e.offline = f.attributes & (sys::FILE_ATTRIBUTE_OFFLINE | sys::FILE_ATTRIBUTE_RECALL_ON_DATA_ACCESS);
  e.cloud = cloud_state_of(f.attributes, f.reparse_tag);
}

std::string list_error_text(const ListError& e) {
  switch (e.kind) {
    case ListError::NotFound: return "folder not found";
    case ListError::AccessDenied: return "access denied";
    case ListError::Unavailable: return "location unavailable";
    case ListError::Other:
    case ListError::Password:
    case ListError::NotHere: return e.message;
  }
  return e.message;
}

// "C:\a" becomes "\\?\C:\a" and "\\server\share" becomes "\\?\UNC\server\share"; a prefixed path
// is returned unchanged, so a second call does no harm. Windows doesn't tidy prefixed paths, so
// "..", "/" and relative paths must be resolved beforehand.
std::string long_path(std::string_view path) {
  if (path.starts_with("\\\\?\\")) return std::string(path);
  if (path.starts_with("\\\\")) return "\\\\?\\UNC\\" + std::string(path.substr(2));
  return "\\\\?\\" + std::string(path);
}

core::CloudState cloud_state_of(uint32_t attributes, uint32_t reparse_tag) {
  auto s = cloud_from_bits(attributes);
  if (s != core::CloudState::NotCloud) return s;
  // The mask ignores the four bits of 0xF000, in which the cloud tags differ: 0x9000601A compares
  // as 0x9000001A.
  if ((attributes & sys::FILE_ATTRIBUTE_REPARSE_POINT) && (reparse_tag & ~0xF000u) == sys::IO_REPARSE_TAG_CLOUD)
    return core::CloudState::OnDevice;
  return core::CloudState::NotCloud;
}

sys::Expected<std::vector<core::Entry>, ListError> list_folder(std::string_view folder) {
  // A local folder: its items are "<folder>\*".
  std::string pattern(folder);
  if (!pattern.ends_with('\\')) pattern += '\\';
  auto handle = sys::find_first_file_ex(long_path(pattern + '*'));
  if (!handle) {
    // The root of an empty drive has no "." or ".." items, so finding nothing there means an empty
    // folder, not a failure.
    if (handle.error().code == sys::ERROR_FILE_NOT_FOUND) return std::vector<core::Entry>{};
    return std::unexpected(list_error_of(handle.error()));
  }
  // The entries are filled in place as their items are described.
  std::vector<core::Entry> out;
  sys::FindRecordsIn<core::Entry, fill_entry> records(out);
  // An error partway gives up the entries read so far; a listing is whole or an error.
  if (auto ok = sys::find_next_files_into(*handle, records); !ok) return std::unexpected(list_error_of(ok.error()));
  return out;
}

// No reparse tag is at hand here, so a file that cloud_state_of knows by its tag alone is
// NotCloud, as is one whose attributes can't be read.
core::CloudState cloud_state(std::string_view path) {
  auto a = sys::get_file_attributes(long_path(path));
  return a ? cloud_from_bits(*a) : core::CloudState::NotCloud;
}

bool is_online_only(std::string_view path) { return cloud_state(path) == core::CloudState::OnlineOnly; }

sys::Expected<void, sys::Error> set_cloud_pinned(std::string_view path, bool pinned) {
  std::string p = long_path(path);
  auto a = sys::get_file_attributes(p);
  if (!a) return std::unexpected(a.error());
  // Both bits are cleared before one is set, so the two are never on together; the other
  // attributes are written back as read.
  uint32_t bits = *a & ~(sys::FILE_ATTRIBUTE_PINNED | sys::FILE_ATTRIBUTE_UNPINNED);
  bits |= pinned ? sys::FILE_ATTRIBUTE_PINNED : sys::FILE_ATTRIBUTE_UNPINNED;
  return sys::set_file_attributes(p, bits);
}

}  // namespace orv::vfs
