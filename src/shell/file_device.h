// A local file as a device of the toolkit, read through the platform layer:
// pictures, drawings and file types are read from one of these (or from
// bytes), never from a file name the toolkit would open itself.
#pragma once
#include <QtCore/QByteArray>
#include <QtCore/QIODevice>
#include <QtCore/QMimeType>
#include <optional>
#include <string>
#include <string_view>

#include "sys/fs_file.h"

namespace orv::shell {

class FileDevice : public QIODevice {
 public:
  // A device that doesn't open when there is no file.
  explicit FileDevice(std::optional<sys::File> file = std::nullopt) : file_(std::move(file)) {}
  // The file at a Windows path, or at a host path, when it is a regular file
  // that can be read (never waiting on a pipe).
  static std::optional<sys::File> at(std::string_view windows_path);
  static std::optional<sys::File> at_host(const std::string& host_path);

  // Whether its reader asked for bytes past its end (a picture cut short,
  // when the device is read unbuffered).
  bool asked_past_end() const { return asked_past_end_; }

  bool open(OpenMode mode) override;
  bool isSequential() const override { return false; }
  qint64 size() const override;
  bool seek(qint64 pos) override;

 protected:
  qint64 readData(char* data, qint64 size) override;
  qint64 writeData(const char*, qint64) override { return -1; }

 private:
  std::optional<sys::File> file_;
  bool asked_past_end_ = false;
};

// The format a picture reader takes from a file's name: the text after its
// last dot, in lower case, when the readers know it; none otherwise (the
// reader then tells the format from the bytes).
QByteArray picture_format_of(std::string_view name);

// The desktop's file type of the item at a host path: a folder, a device, a
// pipe or a socket by what it is, else by its name and, where the name leaves
// it open, its first bytes.
QMimeType file_mime_type(const std::string& host_path);

}  // namespace orv::shell
