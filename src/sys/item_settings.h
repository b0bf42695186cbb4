// What an item keeps besides its data, changed in place: its file times
// (SetFileTime), compression, encryption and access list.
#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

#include "sys/error.h"

namespace orv::sys {

// SetFileTime on the item itself (a link is not followed). The file systems
// here keep an item's creation time fixed: a creation time other than the
// current one fails with ERROR_NOT_SUPPORTED and changes nothing; the same
// one is no change ("touch" fault).
Status set_file_times(std::string_view path, std::optional<int64_t> created_ms,
                      std::optional<int64_t> modified_ms);

// FSCTL_SET_COMPRESSION: the file system's compression flag of the item;
// ERROR_NOT_SUPPORTED where the file system has none ("compress" fault).
Status set_compression(std::string_view path, bool compressed);

// EncryptFile / DecryptFile: no file encryption here. Decrypting is no
// change; encrypting fails with ERROR_NOT_SUPPORTED ("encrypt" fault).
Status set_encryption(std::string_view path, bool encrypted);

// The access list of the source given to the target: its permission bits and
// its access ACL; owner and group stay ("security" fault with the target).
Status copy_security(std::string_view source, std::string_view target);

}  // namespace orv::sys
