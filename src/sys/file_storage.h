// How a file is stored: the bytes it occupies, the cluster size of its
// volume, and its alternate data streams, which live here as the item's
// "user." extended attributes.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "sys/error.h"

namespace orv::sys {

struct ItemIn;

// GetCompressedFileSize: the bytes the file's data takes, which is its size
// unless the file system stores it in less (sparse or compressed files)
// ("stat" fault).
Result<uint64_t> compressed_file_size(std::string_view windows_path);

// GetDiskFreeSpace's sectors per cluster × bytes per sector of the volume
// that holds the root ("volume" fault).
Result<uint64_t> cluster_size(std::string_view root);

// The names of the item's alternate data streams (its "user." extended
// attributes without that prefix; the program's own attribute store is not
// one), in the order the file system keeps them ("streams" fault).
Result<std::vector<std::string>> list_streams(std::string_view windows_path);

// A stream's contents; ERROR_FILE_NOT_FOUND when the item has no such
// stream, ERROR_FILE_TOO_LARGE when it holds more than `max_bytes`
// ("streams" fault).
Result<std::string> read_stream(std::string_view windows_path, std::string_view name, size_t max_bytes);

// Creates or replaces a stream ("streams" fault).
Status write_stream(std::string_view windows_path, std::string_view name, std::string_view data);

// DeleteFile of the stream path "item:name": ERROR_FILE_NOT_FOUND when the
// item has no such stream ("streams" fault).
Status delete_stream(std::string_view path, std::string_view name);
// Deletes every stream of an item of an open folder, by its name there (a
// link there is never followed) ("streams" fault with its path).
Status delete_streams_in(const ItemIn& item);
// read_stream, write_stream and delete_stream of an item of an open folder,
// by its name there (a link there is never followed) ("streams" fault with
// its path).
Result<std::string> read_stream_in(const ItemIn& item, std::string_view name, size_t max_bytes);
Status write_stream_in(const ItemIn& item, std::string_view name, std::string_view data);
Status delete_stream_in(const ItemIn& item, std::string_view name);

}  // namespace orv::sys
