// Folder listing in the shape of FindFirstFileEx/FindNextFile: one record per
// item with its name, size, times, Windows attributes and reparse tag.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "sys/error.h"
#include "sys/memory.h"

namespace orv::sys {

inline constexpr uint32_t IO_REPARSE_TAG_MOUNT_POINT = 0xA0000003u;
inline constexpr uint32_t IO_REPARSE_TAG_SYMLINK = 0xA000000Cu;
inline constexpr uint32_t IO_REPARSE_TAG_CLOUD = 0x9000001Au;

struct FindData {
  std::string name;          // the host name as a Windows path carries it (host_names.h)
  uint64_t size = 0;         // 0 for folders and links
  int64_t modified_ms = 0;   // last write, ms since 1970 UTC
  int64_t created_ms = 0;    // birth time when the file system keeps it, else the change time
  uint32_t attributes = 0;   // FILE_ATTRIBUTE_* bits
  uint32_t reparse_tag = 0;  // for FILE_ATTRIBUTE_REPARSE_POINT items
  uint32_t mode = 0;         // permission bits (07777) of a file or folder; 0 for a link
};

class FindRecords;

// An open folder listing (FindFirstFileEx); closed when dropped.
class FindHandle {
 public:
  FindHandle() = default;
  FindHandle(FindHandle&& o) noexcept : fd_(o.fd_), host_(std::move(o.host_)), folder_(std::move(o.folder_)) { o.fd_ = -1; }
  FindHandle& operator=(FindHandle&& o) noexcept;
  ~FindHandle();

 private:
  friend Result<FindHandle> find_first_file_ex(std::string_view);
  friend Status find_next_files_into(FindHandle&, FindRecords&);
  int fd_ = -1;
  std::string host_, folder_;
};

// Opens a folder given as a search pattern: the folder, a backslash and "*"
// (long-path form accepted). Errors: ERROR_PATH_NOT_FOUND (no such folder),
// ERROR_DIRECTORY (not a folder), ERROR_ACCESS_DENIED, ERROR_INVALID_NAME
// (a pattern without "\*") ("list" fault with the folder).
Result<FindHandle> find_first_file_ex(std::string_view pattern);

// Every item but "." and ".." (FindNextFile up to ERROR_NO_MORE_FILES), in
// the order the file system returns them; links are described, never
// followed. Every host name is listed, in the form a Windows path carries
// (host_names.h); an item that goes away meanwhile is left out. A failure
// gives no items ("list_next" fault with the folder).
Result<std::vector<FindData>> find_next_files(FindHandle& handle);

// Where find_next_files_into puts its records: the caller's own array, filled
// in place, so that a big listing is held in memory once. Records are added by
// one thread; name() and set() may be called for different records from
// several threads at once (a record's name is read, then may be rewritten, by
// the thread that describes it), never while reserve() runs.
class FindRecords {
 public:
  virtual ~FindRecords() = default;
  virtual size_t size() const = 0;
  virtual size_t capacity() const = 0;
  // Room for n records in all.
  virtual void reserve(size_t n) = 0;
  // Appends a record for an item of that name.
  virtual void add(std::string_view name) = 0;
  virtual std::string& name(size_t i) = 0;
  // Record i takes the facts of its item (all of FindData but the name).
  virtual void set(size_t i, const FindData& facts) = 0;
  // Record `to` takes record `from`'s place; then only the first n are kept.
  virtual void move(size_t to, size_t from) = 0;
  virtual void resize(size_t n) = 0;
};

// FindRecords in a vector of T, each record's facts given by fill(T&, facts).
template <class T, auto fill>
class FindRecordsIn final : public FindRecords {
 public:
  explicit FindRecordsIn(std::vector<T>& items) : items_(items) {}
  ~FindRecordsIn() override { end_large_pages(large_); }
  FindRecordsIn(const FindRecordsIn&) = delete;
  FindRecordsIn& operator=(const FindRecordsIn&) = delete;
  size_t size() const override { return items_.size(); }
  size_t capacity() const override { return items_.capacity(); }
  void reserve(size_t n) override {
    end_large_pages(large_);  // before the old array may go back to the heap
    items_.reserve(n);
    large_ = prefer_large_pages(items_.data(), items_.capacity() * sizeof(T));
  }
  void add(std::string_view name) override { items_.emplace_back().name = name; }
  std::string& name(size_t i) override { return items_[i].name; }
  void set(size_t i, const FindData& facts) override { fill(items_[i], facts); }
  void move(size_t to, size_t from) override { items_[to] = std::move(items_[from]); }
  void resize(size_t n) override { items_.resize(n); }

 private:
  std::vector<T>& items_;
  LargePages large_;
};

// find_next_files into the caller's records, which start empty.
Status find_next_files_into(FindHandle& handle, FindRecords& records);

// The record of one item, as FindFirstFile gives it for a path without
// wildcards (the item itself, links not followed).
Result<FindData> find_first_file(std::string_view windows_path);

}  // namespace orv::sys
