// What an item keeps besides its data, changed in place: its file times
// (SetFileTime), compression, encryption and access list.
#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

#include "sys/error.h"

namespace orv::sys {

struct ItemIn;

// SetFileTime on the item itself (a link is not followed). The file systems
// here keep an item's creation time fixed: a creation time other than the
// current one fails with ERROR_NOT_SUPPORTED and changes nothing; the same
// one is no change ("touch" fault).
Status set_file_times(std::string_view path, std::optional<int64_t> created_ms,
                      std::optional<int64_t> modified_ms);

// set_file_times of an item of an open folder, by its name there: a link
// there is changed itself, never followed ("touch" fault with its path).
Status set_file_times_in(const ItemIn& item, std::optional<int64_t> created_ms, std::optional<int64_t> modified_ms);

// FSCTL_SET_COMPRESSION: the file system's compression flag of the item;
// ERROR_NOT_SUPPORTED where the file system has none ("compress" fault).
Status set_compression(std::string_view path, bool compressed);
// set_compression of an item of an open folder, by its name there: a link
// there is never followed ("compress" fault with its path).
Status set_compression_in(const ItemIn& item, bool compressed);

// EncryptFile / DecryptFile: no file encryption here. Decrypting is no
// change; encrypting fails with ERROR_NOT_SUPPORTED ("encrypt" fault).
Status set_encryption(std::string_view path, bool encrypted);
// set_encryption of an item of an open folder, by its name there ("encrypt"
// fault with its path).
Status set_encryption_in(const ItemIn& item, bool encrypted);

// The access list of the source given to the target: its permission bits and
// its access ACL; owner and group stay ("security" fault with the target).
Status copy_security(std::string_view source, std::string_view target);
// The same for a target that is an item of an open folder, by its name
// there; a link there takes nothing ("security" fault with its path).
Status copy_security_in(std::string_view source, const ItemIn& target);

}  // namespace orv::sys
