// Properties the program computes itself from the file system: checksums of a
// file's content, hard-link count, short name, size on disk, alternate stream
// names and where a downloaded file came from. Each call opens and closes what
// it needs; failures give none or an empty answer.
#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace orv::shell {

enum class HashKind : uint8_t { MD5 = 0, SHA1, SHA256, SHA512, CRC32, BLAKE3 };


// The running digest of one hash_file call.
class FileHasher {
 public:
  virtual ~FileHasher() = default;
  virtual bool update(std::span<const uint8_t> bytes) = 0;
  // The digest bytes, or none; the hasher is spent afterwards.
  virtual std::optional<std::vector<uint8_t>> finish() = 0;
};

// A hasher of the kind, or none when the digest library refuses it.
std::unique_ptr<FileHasher> make_file_hasher(HashKind kind);

// The digest of the file's content as lower-case hexadecimal, or none when
// the file can't be read or `cancel` was set (checked before every 1 MiB read).
std::optional<std::string> hash_file(std::string_view path, HashKind kind, const std::atomic<uint8_t>& cancel);

std::optional<uint32_t> hard_link_count(std::string_view path);

// The short (8.3) name; volumes here keep no short names, so an existing
// item's short name is its own name, as Windows answers where short names
// are off. Empty for a missing item.
std::string short_name(std::string_view path);

// The bytes the file occupies: its stored size raised to whole clusters.
std::optional<uint64_t> size_on_disk(std::string_view path);

std::vector<std::string> stream_names(std::string_view path);

// The host a downloaded file came from (without user name or password), else
// the name of its zone, else an empty text.
std::string download_zone(std::string_view path);

// The value of `key` in an INI-like text (first matching line), trimmed.
std::optional<std::string> zone_value(std::string_view text, std::string_view key);

// The host part of a URL: after "://", up to the first "/", "?" or "#",
// without any "user:password@" in front of it.
std::string url_host(std::string_view url);

}  // namespace orv::shell
