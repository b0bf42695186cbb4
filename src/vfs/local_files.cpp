/*
 * Carries the bytes of local files for transfers: one class writes a target, one reads a source,
 * and a temporary file offers both ends in turn. A new target is created under a temporary name,
 * written, then committed, which syncs, stamps, closes and renames in that order. The temporary
 * name is the state that decides cleanup: while it is set the destructor deletes that file, and
 * once it is empty the file stays. A continued file has no temporary name from the start, so the
 * same commit and destructor leave it in place. Errors leave as display text, so callers can't
 * branch on a platform code.
 */
#include "vfs/local_files.h"

#include <cstdio>
#include <utility>

#include "sys/error.h"
#include "sys/expected.h"
#include "sys/faults.h"
#include "sys/file_copy.h"
#include "sys/entry_kinds.h"
#include "sys/fs_walk.h"
#include "sys/host_files.h"
#include "sys/host_names.h"
#include "sys/paths.h"
#include "sys/random_source.h"
#include "sys/clock.h"

namespace orv::vfs {
namespace {

std::unexpected<std::string> failure(const sys::Error& e) { return std::unexpected(sys::io_error_text(e)); }

// Words an error from its code alone; a path or message that the original error carried is left
// out.
std::unexpected<std::string> code_failure(uint32_t code) { return failure(sys::Error{code, {}}); }

sys::Expected<void, std::string> write_all(sys::File& file, std::span<const char> bytes) {
  if (auto w = file.write_all(bytes.data(), bytes.size()); !w) return failure(w.error());
  return {};
}

}  // namespace

// Tries up to 16 names, going on only while a name is already taken. `make` stores each name in
// temp_ before it creates the file, so both failure exits clear temp_: the sink is destroyed on
// return, and its destructor would otherwise delete a file this sink never made.
sys::Expected<std::unique_ptr<LocalFileSink>, std::string> LocalFileSink::with_temp_file(
    std::unique_ptr<LocalFileSink> sink, const std::function<sys::Result<sys::File>()>& make) {
  for (int attempt = 0; attempt < 16 && !sink->file_.is_open(); ++attempt) {
    auto made = make();
    if (made) {
      sink->file_ = std::move(*made);
    } else if (made.error().code != sys::ERROR_ALREADY_EXISTS) {
      sink->temp_.clear();
      return failure(sys::Error{made.error().code, {}});
    }
  }
  if (!sink->file_.is_open()) {
    sink->temp_.clear();
    return code_failure(sys::ERROR_FILE_EXISTS);
  }
  return sink;
}

sys::Expected<std::unique_ptr<LocalFileSink>, std::string> LocalFileSink::continued_at(
    std::unique_ptr<LocalFileSink> sink, uint64_t offset) {
  // The size comes from the open file, so it describes the very file that will be appended to.
  // With offset 5000 and a file of 4096 bytes, byte 5000 of the source would land at 4096, so the
  // sink is refused.
  auto size = sink->file_.size();
  if (!size) return failure(size.error());
  if (*size != offset)
    return std::unexpected("The file here has " + std::to_string(*size) + " bytes, not " + std::to_string(offset) +
                           ", so it can't be continued");
  return sink;
}

sys::Expected<std::unique_ptr<LocalFileSink>, std::string> LocalFileSink::create(std::string_view windows_path,
                                                                                   bool replace) {
  // Asked before anything is created, so an injected failure leaves no temporary file behind.
  if (auto fault = sys::injected_fault("open", windows_path)) return code_failure(fault->code);
  auto host = sys::to_host(windows_path);
  if (!host) return failure(host.error());
  // For "/home/a/b.txt" the slash is at 7, which gives "/home/a/" and "b.txt". The temporary file
  // goes into that same folder, so the rename in commit() has no need to move data between file
  // systems.
  const size_t slash = host->rfind('/');
  const std::string folder = host->substr(0, slash + 1), name = host->substr(slash + 1);
  std::unique_ptr<LocalFileSink> sink(new LocalFileSink());
  sink->target_ = *host;
  sink->replace_ = replace;
  // The lambda runs after the unique_ptr has been moved into with_temp_file, so it reaches the
  // sink through this plain pointer. Moving the owner doesn't move the object.
  LocalFileSink* made = sink.get();
  return with_temp_file(std::move(sink), [&] {
    made->temp_ = folder + sys::host_temp_name(name, "part");
    return sys::create_host_private_file(made->temp_);
  });
}

sys::Expected<std::unique_ptr<LocalFileSink>, std::string> LocalFileSink::resume(std::string_view windows_path,
                                                                                   uint64_t offset) {
  auto host = sys::to_host(windows_path);
  if (!host) return failure(host.error());
  std::unique_ptr<LocalFileSink> sink(new LocalFileSink());
  // temp_ stays empty here, which tells commit() not to rename and the destructor not to delete
  // the partly received file.
  sink->target_ = *host;
  auto opened = sys::open_host_file_appending(*host);
  if (!opened) return code_failure(opened.error().code);
  sink->file_ = std::move(*opened);
  return continued_at(std::move(sink), offset);
}

sys::Expected<std::unique_ptr<LocalFileSink>, std::string> LocalFileSink::create_in(const sys::OpenFolder& folder,
                                                                                      std::string_view name,
                                                                                      std::string_view windows_path,
                                                                                      bool replace) {
  if (auto fault = sys::injected_fault("open", windows_path)) return code_failure(fault->code);
  const std::string folder_shown(windows_path.substr(0, windows_path.find_last_of("\\/") + 1));
  std::unique_ptr<LocalFileSink> sink(new LocalFileSink());
  // A set folder_ sends commit() and the destructor down the branch that works by name inside the
  // folder. Only the pointer is kept.
  sink->folder_ = &folder;
  sink->target_ = name;
  sink->replace_ = replace;
  // Drops the trailing separator unless a colon stands before it: "C:\a\" becomes "C:\a", but
  // "C:\" stays, because a bare "C:" means the current folder of that drive. commit() looks this
  // path up to see whether the folder is still there.
  sink->folder_path_ = folder_shown.size() > 1 && folder_shown[folder_shown.size() - 2] != ':'
                           ? folder_shown.substr(0, folder_shown.size() - 1)
                           : folder_shown;
  LocalFileSink* made = sink.get();
  return with_temp_file(std::move(sink), [&] {
    made->temp_ = sys::temp_name_beside(name, "part");
    made->temp_shown_ = folder_shown + made->temp_;
    return sys::create_private_file_in(sys::ItemIn{folder, made->temp_, made->temp_shown_});
  });
}

sys::Expected<std::unique_ptr<LocalFileSink>, std::string> LocalFileSink::resume_in(const sys::OpenFolder& folder,
                                                                                      std::string_view name,
                                                                                      std::string_view windows_path,
                                                                                      uint64_t offset) {
  std::unique_ptr<LocalFileSink> sink(new LocalFileSink());
  sink->folder_ = &folder;
  // folder_path_ and temp_shown_ stay empty: commit() returns for a continued file before it would
  // use them.
  sink->target_ = name;
  auto opened = sys::open_file_appending_in(sys::ItemIn{folder, name, windows_path});
  if (!opened) return code_failure(opened.error().code);
  sink->file_ = std::move(*opened);
  return continued_at(std::move(sink), offset);
}

LocalFileSink::~LocalFileSink() {
  // Closes the file before its name is removed. A successful commit() has emptied temp_, so the
  // finished file is not touched.
  file_ = sys::File();
  if (temp_.empty()) return;
  if (folder_)
    (void)sys::remove_at(*folder_, temp_, /*folder_item=*/false);
  else
    (void)sys::remove_host_if_present(temp_);
}

sys::Expected<void, std::string> LocalFileSink::write(std::span<const char> bytes) {
  if (!file_.is_open()) return code_failure(sys::ERROR_INVALID_HANDLE);
  return write_all(file_, bytes);
}

// This class holds no bytes back, so there is nothing to pass on; getting them onto the disk is
// left to the sync in commit().
sys::Expected<void, std::string> LocalFileSink::flush() { return {}; }

sys::Expected<void, std::string> LocalFileSink::commit() {
  if (!file_.is_open()) return code_failure(sys::ERROR_INVALID_HANDLE);
  // Comes before the rename, so that after a crash the target's name doesn't stand for data that
  // never reached the disk.
  if (auto synced = file_.sync(); !synced) return failure(synced.error());
  // What it is to keep of its source; a file system that can't take them leaves them as they came.
  if (stamp_.modified > 0) (void)file_.set_last_write_time(stamp_.modified);
  if (stamp_.mode) (void)file_.set_permission_bits(*stamp_.mode);
  // A continued file already has its name. The result of closing still counts, since some file
  // systems report a failed write only then.
  if (temp_.empty()) {
    if (auto closed = file_.close(); !closed) return failure(closed.error());
    return {};
  }
  if (folder_) {
    // Else the file keeps the mode a new file would get; the temporary one was private.
    if (!stamp_.mode) (void)file_.set_permission_bits(0666 & ~sys::process_umask());
    if (auto closed = file_.close(); !closed) return failure(closed.error());
    // A folder moved away or replaced (a link put in its place) keeps nothing of the download.
    auto held = sys::open_folder_facts(*folder_);
    // Compares the folder held open with whatever stands at its path now; a failed lookup on
    // either side counts as a mismatch. temp_ is still set on that exit, so the destructor removes
    // the file from the held folder.
    auto there = sys::item_identity(folder_path_);
    if (!held || !there || held->identity != *there) return code_failure(sys::ERROR_DIRECTORY);
    auto renamed = sys::move_file_between(sys::ItemIn{*folder_, temp_, temp_shown_}, *folder_, target_, replace_);
    if (!renamed) return code_failure(renamed.error().code);
    // Cleared only once the rename has succeeded; on the earlier exits the destructor still has a
    // file to remove.
    temp_.clear();
    return {};
  }
  if (auto closed = file_.close(); !closed) return failure(closed.error());
  // Else the file keeps the mode a new file would get; the temporary one was private.
  if (!stamp_.mode) sys::give_host_file_default_mode(temp_);
  // Without replace_, a name taken since create() makes this fail, and the destructor then removes
  // the temporary file.
  auto renamed = replace_ ? sys::rename_host_replacing(temp_, target_) : sys::rename_host_not_replacing(temp_, target_);
  if (!renamed) return code_failure(renamed.error().code);
  temp_.clear();
  return {};
}

sys::Expected<std::unique_ptr<LocalFileSource>, std::string> LocalFileSource::open(std::string_view windows_path,
                                                                                     uint64_t offset) {
  auto host = sys::to_host(windows_path);
  if (!host) return failure(host.error());
  std::unique_ptr<LocalFileSource> src(new LocalFileSource());
  auto opened = sys::open_host_file_reading(*host);
  if (!opened) return code_failure(opened.error().code);
  src->file_ = std::move(*opened);
  // Taken before the first read, so that read() can compare against it at the end of the file.
  auto stamp = src->file_.stamp();
  if (!stamp) return failure(stamp.error());
  src->stamp_ = *stamp;
  if (offset > 0) {
    if (auto at = src->file_.seek(static_cast<int64_t>(offset), SEEK_SET); !at) return failure(at.error());
  }
  return src;
}

LocalFileSource::~LocalFileSource() = default;

sys::Expected<size_t, std::string> LocalFileSource::read(std::span<char> buffer) {
  // Zero bytes mean the end only when the buffer had room; an empty buffer also gives zero, and
  // then the check for changes is skipped.
  auto n = file_.read(buffer.data(), buffer.size());
  if (!n) return failure(n.error());
  // At its end: a file that changed while it was read gave bytes of neither version.
  if (*n == 0 && !buffer.empty())
    if (auto same = file_.check_unchanged(stamp_, {}); !same) return std::unexpected(same.error().message());
  return *n;
}

namespace {
// Writes the temporary transfer file from its start.
class FileSink final : public ByteSink {
 public:
  explicit FileSink(sys::File& file) : file_(file) {}
  sys::Expected<void, std::string> write(std::span<const char> bytes) override { return write_all(file_, bytes); }
  sys::Expected<void, std::string> flush() override { return {}; }

 private:
  // Borrowed from the TransferTempFile, which must outlive this sink and stay where it is
  // meanwhile.
  sys::File& file_;
};
}  // namespace

sys::Expected<TransferTempFile, std::string> TransferTempFile::create() {
  const std::string folder = sys::host_temp_folder();
  TransferTempFile t;
  for (int attempt = 0; attempt < 16 && !t.file_.is_open(); ++attempt) {
    t.host_path_ = folder + "/orvek-transfer-" + sys::uuid_v7(sys::now_ms());
    auto made = sys::create_host_private_file(t.host_path_);
    if (made)
      t.file_ = std::move(*made);
    else if (made.error().code != sys::ERROR_ALREADY_EXISTS)
      return failure(sys::Error{made.error().code, {}});
  }
  if (!t.file_.is_open()) {
    // The last name tried belongs to another file, so it is dropped before the destructor could
    // delete that file.
    t.host_path_.clear();
    return code_failure(sys::ERROR_FILE_EXISTS);
  }
  auto win = sys::to_windows(t.host_path_);
  // Without a Windows form the host path stands in, and source() opens that.
  t.windows_path_ = win ? *win : t.host_path_;
  return t;
}

TransferTempFile::TransferTempFile(TransferTempFile&& o) noexcept
    : file_(std::move(o.file_)), host_path_(std::move(o.host_path_)), windows_path_(std::move(o.windows_path_)) {
  // A moved-from string may still hold its text, and the old object's destructor would then delete
  // the file that now belongs to the new one.
  o.host_path_.clear();
}

TransferTempFile::~TransferTempFile() {
  file_ = sys::File();
  if (!host_path_.empty()) (void)sys::remove_host_if_present(host_path_);
}

std::unique_ptr<ByteSink> TransferTempFile::sink() {
  (void)file_.truncate(0);
  (void)file_.seek(0, SEEK_SET);
  // Each call starts the file over and discards what an earlier sink wrote. The rewind matters as
  // well as the truncation: writing on at the old position would leave a gap of zeros at the
  // front.
  return std::make_unique<FileSink>(file_);
}

sys::Expected<std::unique_ptr<LocalFileSource>, std::string> TransferTempFile::source() const {
  // Opens the file a second time by path, so reading has its own position. Write everything first:
  // the source reports a file that changed after it was opened.
  return LocalFileSource::open(windows_path_, 0);
}

}  // namespace orv::vfs
