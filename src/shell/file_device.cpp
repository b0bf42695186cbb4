/*
 * Lets Qt read a sys::File as a QIODevice, and finds picture formats and MIME types for files. at
 * and at_host give the optional file that a device is built on; a device without one refuses to
 * open. file_mime_type settles folders, devices, pipes and sockets by item type and reads content
 * only for the rest.
 */
#include "shell/file_device.h"

#include <QtCore/QMimeDatabase>
#include <QtGui/QImageReader>
#include <cstdio>

#include "sys/host_files.h"

namespace orv::shell {

std::optional<sys::File> FileDevice::at(std::string_view windows_path) {
  auto file = sys::open_file(windows_path);
  if (!file) return std::nullopt;
  return std::move(*file);
}

std::optional<sys::File> FileDevice::at_host(const std::string& host_path) {
  auto file = sys::open_regular_host_file(host_path);
  if (!file) return std::nullopt;
  return std::move(*file);
}

bool FileDevice::open(OpenMode mode) {
  // ReadWrite contains the WriteOnly bit, so it is refused too.
  if (!file_ || (mode & WriteOnly)) return false;
  return QIODevice::open(mode);
}

qint64 FileDevice::size() const {
  if (!file_) return 0;
  auto size = file_->size();
  return size ? qint64(*size) : 0;
}

bool FileDevice::seek(qint64 pos) {
  // Qt's position and the file's own must move together, as readData reads from wherever the file
  // stands.
  return file_ && QIODevice::seek(pos) && file_->seek(pos, SEEK_SET).has_value();
}

qint64 FileDevice::readData(char* data, qint64 size) {
  if (!file_) return -1;
  auto got = file_->read(data, size_t(size));
  if (!got) return -1;
  // Only a request for at least one byte that gets none shows the end was reached.
  if (*got == 0 && size > 0) asked_past_end_ = true;
  return qint64(*got);
}

QByteArray picture_format_of(std::string_view name) {
  static const QList<QByteArray> known = QImageReader::supportedImageFormats();
  // The folder part goes first so that its dots don't count: C:\a.png\pic has no format,
  // C:\a.b\pic.PNG gives "png".
  const size_t cut = name.find_last_of("\\/");
  if (cut != std::string_view::npos) name.remove_prefix(cut + 1);
  const size_t dot = name.rfind('.');
  if (dot == std::string_view::npos) return {};
  QByteArray format = QByteArray(name.data() + dot + 1, qsizetype(name.size() - dot - 1)).toLower();
  return known.contains(format) ? format : QByteArray();
}

QMimeType file_mime_type(const std::string& host_path) {
  static const QMimeDatabase db;
  const char* kind = nullptr;
  // An item whose type can't be found is treated as a file and judged by name and data.
  switch (sys::host_item_type(host_path).value_or(sys::HostItemType::File)) {
    case sys::HostItemType::Folder: kind = "inode/directory"; break;
    case sys::HostItemType::CharacterDevice: kind = "inode/chardevice"; break;
    case sys::HostItemType::BlockDevice: kind = "inode/blockdevice"; break;
    case sys::HostItemType::Pipe: kind = "inode/fifo"; break;
    case sys::HostItemType::Socket: kind = "inode/socket"; break;
    case sys::HostItemType::File:
    case sys::HostItemType::Other: break;
  }
  if (kind) return db.mimeTypeForName(QString::fromLatin1(kind));
  FileDevice device(FileDevice::at_host(host_path));
  return db.mimeTypeForFileNameAndData(QString::fromStdString(host_path), &device);
}

}  // namespace orv::shell
