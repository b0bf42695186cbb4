/*
 * Writes, continues and reads local files for transfers, and provides a temporary file that can be
 * filled and then read back. A new file's bytes go to a private temporary file beside the target
 * until commit() renames it; a sink destroyed earlier removes it and leaves the target as it was.
 * A resumed sink appends straight to the target, so its bytes stay even without commit(). Windows
 * paths are translated to host paths before a file is opened, and failures come back as text.
 */
#include "remote/local_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <utility>

#include "sys/error.h"
#include "sys/faults.h"
#include "sys/fs_jobs.h"
#include "sys/host_names.h"
#include "sys/paths.h"
#include "sys/random_source.h"
#include "sys/clock.h"

namespace orv::remote {
namespace {

// Call this right after the failing system call, before another one can replace the last error.
std::unexpected<std::string> os_failure(std::string_view what_path = {}) {
  return std::unexpected(sys::io_error_text(sys::last_error(std::string(what_path))));
}

std::unexpected<std::string> code_failure(uint32_t code) {
  return std::unexpected(sys::io_error_text(sys::Error{code, {}}));
}

// A write may take only part of the bytes: if 4 of 10 go out, the loop goes on with the other 6.
// After a failure, the bytes already written stay in the file.
std::expected<void, std::string> write_all(int fd, std::span<const char> bytes) {
  while (!bytes.empty()) {
    ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return os_failure();
    }
    bytes = bytes.subspan(static_cast<size_t>(n));
  }
  return {};
}

// Creates a new file exclusively, readable and writable by its owner only.
int create_exclusive(const std::string& host_path) {
  return ::open(host_path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
}

}  // namespace

std::expected<std::unique_ptr<LocalFileSink>, std::string> LocalFileSink::create(std::string_view windows_path,
                                                                                   bool replace) {
  if (auto fault = sys::injected_fault("open", windows_path)) return code_failure(fault->code);
  auto host = sys::to_host(windows_path);
  if (!host) return std::unexpected(sys::io_error_text(host.error()));
  std::filesystem::path target(*host);
  std::unique_ptr<LocalFileSink> sink(new LocalFileSink());
  sink->target_ = *host;
  sink->replace_ = replace;
  for (int attempt = 0; attempt < 16 && sink->fd_ < 0; ++attempt) {
    // The temporary file sits in the target's own folder because a rename can't cross file
    // systems.
    sink->temp_ = (target.parent_path() / sys::host_temp_name(target.filename().string(), "part")).string();
    sink->fd_ = create_exclusive(sink->temp_);
    if (sink->fd_ < 0 && errno != EEXIST) {
      // No file was created under this name, so it is forgotten before the destructor could unlink
      // it.
      sink->temp_.clear();
      return os_failure();
    }
  }
  if (sink->fd_ < 0) {
    sink->temp_.clear();
    return code_failure(sys::ERROR_FILE_EXISTS);
  }
  return sink;
}

std::expected<std::unique_ptr<LocalFileSink>, std::string> LocalFileSink::resume(std::string_view windows_path,
                                                                                   uint64_t offset) {
  if (auto fault = sys::injected_fault("open", windows_path)) return code_failure(fault->code);
  auto host = sys::to_host(windows_path);
  if (!host) return std::unexpected(sys::io_error_text(host.error()));
  std::unique_ptr<LocalFileSink> sink(new LocalFileSink());
  sink->target_ = *host;
  // O_APPEND puts each write at the end of the file, which the size check below ties to offset.
  // temp_ stays empty, which tells commit() to skip the rename and the destructor to keep the
  // file.
  sink->fd_ = ::open(host->c_str(), O_WRONLY | O_APPEND | O_CLOEXEC | O_NOFOLLOW);
  if (sink->fd_ < 0) return os_failure();
  struct stat st{};
  if (::fstat(sink->fd_, &st) != 0) return os_failure();
  // Only a regular file has a size that can be compared with the offset.
  if (!S_ISREG(st.st_mode)) return code_failure(sys::ERROR_ACCESS_DENIED);
  if (static_cast<uint64_t>(st.st_size) != offset)
    return std::unexpected("The file here has " + std::to_string(st.st_size) + " bytes, not " +
                           std::to_string(offset) + ", so it can't be continued");
  return sink;
}

// temp_ is non-empty only while a temporary file waits for its rename, so this cleans up after an
// abandoned or failed transfer.
LocalFileSink::~LocalFileSink() {
  if (fd_ >= 0) ::close(fd_);
  if (!temp_.empty()) ::unlink(temp_.c_str());
}

std::expected<void, std::string> LocalFileSink::write(std::span<const char> bytes) {
  if (fd_ < 0) return code_failure(sys::ERROR_INVALID_HANDLE);
  return write_all(fd_, bytes);
}

std::expected<void, std::string> LocalFileSink::flush() { return {}; }

// Ends the sink: later writes and a second commit() fail with an invalid handle. If a step fails
// before the rename is done, temp_ is still set and the destructor removes the temporary file.
std::expected<void, std::string> LocalFileSink::commit() {
  if (fd_ < 0) return code_failure(sys::ERROR_INVALID_HANDLE);
  // The data is synced before the rename, so that write errors the system reports late stop the
  // commit while the target is still untouched.
  if (::fsync(fd_) != 0) return os_failure();
  // fd_ becomes -1 even if close fails, so the destructor can't close a descriptor number that may
  // be in use again.
  if (::close(std::exchange(fd_, -1)) != 0) return os_failure();
  if (temp_.empty()) return {};
  // The file keeps the mode a new file would get; the temporary one was private.
  ::chmod(temp_.c_str(), 0666 & ~static_cast<mode_t>(sys::process_umask()));
  // Without replace_, the rename itself fails if the target exists, which leaves no gap between a
  // check and the rename.
  unsigned flags = replace_ ? 0 : RENAME_NOREPLACE;
  if (::renameat2(AT_FDCWD, temp_.c_str(), AT_FDCWD, target_.c_str(), flags) != 0) return os_failure();
  temp_.clear();
  return {};
}

std::expected<std::unique_ptr<LocalFileSource>, std::string> LocalFileSource::open(std::string_view windows_path,
                                                                                     uint64_t offset) {
  if (auto fault = sys::injected_fault("open", windows_path)) return code_failure(fault->code);
  auto host = sys::to_host(windows_path);
  if (!host) return std::unexpected(sys::io_error_text(host.error()));
  std::unique_ptr<LocalFileSource> src(new LocalFileSource());
  src->fd_ = ::open(host->c_str(), O_RDONLY | O_CLOEXEC);
  if (src->fd_ < 0) return os_failure();
  // Seeking past the end succeeds; the first read then returns 0.
  if (offset > 0 && ::lseek(src->fd_, static_cast<off_t>(offset), SEEK_SET) < 0) return os_failure();
  return src;
}

LocalFileSource::~LocalFileSource() {
  if (fd_ >= 0) ::close(fd_);
}

// Returns what one read delivers, which may be less than the buffer; 0 means the end of the file.
// A read interrupted by a signal is repeated.
std::expected<size_t, std::string> LocalFileSource::read(std::span<char> buffer) {
  for (;;) {
    ssize_t n = ::read(fd_, buffer.data(), buffer.size());
    if (n >= 0) return static_cast<size_t>(n);
    if (errno != EINTR) return os_failure();
  }
}

namespace {
// Writes the temporary transfer file from its start.
class FdSink final : public ByteSink {
 public:
  explicit FdSink(int fd) : fd_(fd) {}
  std::expected<void, std::string> write(std::span<const char> bytes) override { return write_all(fd_, bytes); }
  std::expected<void, std::string> flush() override { return {}; }

 private:
  // Borrowed from the TransferTempFile, which closes it, so the sink must not be used after that
  // object is gone.
  int fd_;
};
}  // namespace

std::expected<TransferTempFile, std::string> TransferTempFile::create() {
  std::error_code ec;
  std::string folder = std::filesystem::temp_directory_path(ec).string();
  // On an error temp_directory_path gives an empty path, which would put the file in the root
  // folder.
  if (ec) folder = "/tmp";
  TransferTempFile t;
  for (int attempt = 0; attempt < 16 && t.fd_ < 0; ++attempt) {
    t.host_path_ = folder + "/orvek-transfer-" + sys::uuid_v7(sys::now_ms());
    t.fd_ = create_exclusive(t.host_path_);
    if (t.fd_ < 0 && errno != EEXIST) return os_failure();
  }
  if (t.fd_ < 0) return code_failure(sys::ERROR_FILE_EXISTS);
  auto win = sys::to_windows(t.host_path_);
  t.windows_path_ = win ? *win : t.host_path_;
  return t;
}

TransferTempFile::TransferTempFile(TransferTempFile&& o) noexcept
    : fd_(std::exchange(o.fd_, -1)), host_path_(std::move(o.host_path_)), windows_path_(std::move(o.windows_path_)) {
  // A moved-from string may keep its text, and the old object's destructor would then unlink the
  // file that the new one owns.
  o.host_path_.clear();
}

TransferTempFile::~TransferTempFile() {
  if (fd_ >= 0) ::close(fd_);
  if (!host_path_.empty()) ::unlink(host_path_.c_str());
}

// Starts the file over, dropping earlier content. Truncating doesn't move the write position, so
// without the seek new bytes would land after a gap of zeros. Sinks share fd_ and its position, so
// use one at a time.
std::unique_ptr<ByteSink> TransferTempFile::sink() {
  ::ftruncate(fd_, 0);
  ::lseek(fd_, 0, SEEK_SET);
  return std::make_unique<FdSink>(fd_);
}

// Opens a descriptor of its own, so reading doesn't move the sink's write position.
std::expected<std::unique_ptr<LocalFileSource>, std::string> TransferTempFile::source() const {
  return LocalFileSource::open(windows_path_, 0);
}

}  // namespace orv::remote
