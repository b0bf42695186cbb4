// Files of this computer opened for a transfer, by Windows path: the local
// place's files opened for writing and for reading, and the temporary file a
// copy between two places that can't stream into each other goes through.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "sys/expected.h"
#include "sys/fs_file.h"
#include "vfs/streams.h"

namespace orv::sys {
class OpenFolder;
}

namespace orv::vfs {

// A local file opened for writing. A new file, or one that replaces another, is
// written under a temporary name beside it (created exclusively, mode 0600)
// and takes the target's name only through commit(); until then the target is
// untouched, and a sink dropped without commit() removes its temporary file.
// A continued file is appended to where it is, after checking that its size
// equals the offset.
class LocalFileSink final : public FileWriter {
 public:
  // `replace`: an existing file of that name is replaced at commit(); without
  // it, commit() fails when the name has been taken meanwhile.
  static sys::Expected<std::unique_ptr<LocalFileSink>, std::string> create(std::string_view windows_path,
                                                                            bool replace);
  static sys::Expected<std::unique_ptr<LocalFileSink>, std::string> resume(std::string_view windows_path,
                                                                            uint64_t offset);
  // The same for the file `name` of an open folder, which outlives the sink:
  // its temporary file, its naming and a continued file all go by name in
  // that folder, never through a link. `windows_path` is the file's whole
  // path, which errors name and injected faults match; a new file takes its
  // name only while the folder still stands at that path's folder (one moved
  // away or replaced meanwhile fails it with ERROR_DIRECTORY).
  static sys::Expected<std::unique_ptr<LocalFileSink>, std::string> create_in(const sys::OpenFolder& folder,
                                                                               std::string_view name,
                                                                               std::string_view windows_path,
                                                                               bool replace);
  static sys::Expected<std::unique_ptr<LocalFileSink>, std::string> resume_in(const sys::OpenFolder& folder,
                                                                               std::string_view name,
                                                                               std::string_view windows_path,
                                                                               uint64_t offset);
  ~LocalFileSink() override;

  sys::Expected<void, std::string> write(std::span<const char> bytes) override;
  sys::Expected<void, std::string> flush() override;
  // Gives the finished file its name (nothing to do for a continued file).
  sys::Expected<void, std::string> commit() override;
  void keep(const FileStamp& stamp) override { stamp_ = stamp; }

 private:
  LocalFileSink() = default;
  // Makes its private temporary file under a free name that `make` (told a
  // new name each try) creates; the sink, or why not.
  static sys::Expected<std::unique_ptr<LocalFileSink>, std::string> with_temp_file(
      std::unique_ptr<LocalFileSink> sink, const std::function<sys::Result<sys::File>()>& make);
  // The sink of a file opened to be continued, once it ends at `offset`.
  static sys::Expected<std::unique_ptr<LocalFileSink>, std::string> continued_at(std::unique_ptr<LocalFileSink> sink,
                                                                                 uint64_t offset);
  sys::File file_;
  const sys::OpenFolder* folder_ = nullptr;  // the folder it is written in by name; none: by host path
  std::string target_;     // host path (in folder_: its name there)
  std::string temp_;       // host path of the temporary file (in folder_: its name); empty when resuming
  std::string temp_shown_;  // in folder_: the temporary file's Windows path
  std::string folder_path_;  // in folder_: the folder's Windows path, where it is to stand when the file is named
  bool replace_ = false;
  FileStamp stamp_;        // what the file takes at commit()
};

// A local file opened for reading from an offset.
class LocalFileSource final : public ByteSource {
 public:
  static sys::Expected<std::unique_ptr<LocalFileSource>, std::string> open(std::string_view windows_path,
                                                                            uint64_t offset);
  ~LocalFileSource() override;
  sys::Expected<size_t, std::string> read(std::span<char> buffer) override;

 private:
  LocalFileSource() = default;
  sys::File file_;
  sys::FileStamp stamp_;  // as it was opened
};

// The temporary file of a copy from one server to another:
// "orvek-transfer-" and a new version 7 UUID in the temporary folder, created
// exclusively with mode 0600 and removed when this object goes.
class TransferTempFile {
 public:
  static sys::Expected<TransferTempFile, std::string> create();
  TransferTempFile(TransferTempFile&& o) noexcept;
  TransferTempFile& operator=(TransferTempFile&&) = delete;
  ~TransferTempFile();

  const std::string& windows_path() const { return windows_path_; }
  // A sink writing the file from its start, and a source reading it back.
  std::unique_ptr<ByteSink> sink();
  sys::Expected<std::unique_ptr<LocalFileSource>, std::string> source() const;

 private:
  TransferTempFile() = default;
  sys::File file_;
  std::string host_path_;
  std::string windows_path_;
};

}  // namespace orv::vfs
