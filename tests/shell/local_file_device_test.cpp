#include "shell/file_device.h"

#include <QtCore/QBuffer>
#include <QtGui/QImage>
#include <QtGui/QImageReader>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "support/temp_dir.h"

namespace orv::shell {
namespace {

std::string png_bytes(int w, int h) {
  QImage image(w, h, QImage::Format_RGB32);
  image.fill(Qt::red);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  EXPECT_TRUE(image.save(&buffer, "png"));
  return bytes.toStdString();
}

// The device reads the file through the platform layer, seeks, and notes a
// read past the end; it doesn't open without a file, nor for writing.
TEST(FileDevice, ReadsSeeksAndNotesTheEnd) {
  test::TempDir dir;
  dir.write("a.txt", "hello");
  FileDevice device(FileDevice::at(dir.win_path("a.txt")));
  EXPECT_FALSE(device.open(QIODevice::ReadWrite));
  ASSERT_TRUE(device.open(QIODevice::ReadOnly | QIODevice::Unbuffered));
  EXPECT_EQ(device.size(), 5);
  EXPECT_EQ(device.read(3), "hel");
  EXPECT_FALSE(device.asked_past_end());
  ASSERT_TRUE(device.seek(1));
  EXPECT_EQ(device.read(10), "ello");
  EXPECT_EQ(device.read(10), "");
  EXPECT_TRUE(device.asked_past_end());

  FileDevice none;
  EXPECT_FALSE(none.open(QIODevice::ReadOnly));
  EXPECT_FALSE(FileDevice::at(dir.win_path("missing")));
  EXPECT_TRUE(FileDevice::at_host(dir.host_path("a.txt")));
}

// A folder, a named pipe (which would wait for a writer) and a device are no
// files to read.
TEST(FileDevice, OnlyFilesOpen) {
  test::TempDir dir;
  dir.mkdir("sub");
  ASSERT_EQ(::mkfifo(dir.host_path("pipe").c_str(), 0600), 0);
  for (const std::string& host : {dir.host_path("sub"), dir.host_path("pipe"), std::string("/dev/zero")})
    EXPECT_FALSE(FileDevice::at_host(host)) << host;
  EXPECT_FALSE(FileDevice::at(dir.win_path("pipe")));
}

// A picture reader on the device reads what a reader of the file by name
// reads, in the format the name gives or, for a name the readers don't know,
// the format the bytes give.
TEST(FileDevice, PictureFormatsFromNames) {
  const std::pair<const char*, const char*> cases[] = {
      {"C:\\a\\b.PNG", "png"}, {"/x/y.jpeg", "jpeg"}, {"photo.JPG", "jpg"}, {"C:\\a.b\\noext", ""},
      {"archive.tar.gz", ""},  {"name.", ""},         {"C:\\dir.png\\file", ""},
  };
  for (const auto& [name, format] : cases) EXPECT_EQ(picture_format_of(name), QByteArray(format)) << name;

  test::TempDir dir;
  for (const char* name : {"red.png", "red-without-extension", "red.unknownext"}) {
    dir.write(name, png_bytes(6, 4));
    FileDevice device(FileDevice::at(dir.win_path(name)));
    ASSERT_TRUE(device.open(QIODevice::ReadOnly)) << name;
    QImageReader reader(&device, picture_format_of(name));
    EXPECT_EQ(reader.size(), QSize(6, 4)) << name;
    EXPECT_EQ(reader.read().pixel(0, 0), QColor(Qt::red).rgb()) << name;
  }
}

// An item's type: by what it is for a folder, a pipe and a device, else by
// the name and, where the name doesn't tell, the first bytes.
TEST(FileDevice, FileTypes) {
  test::TempDir dir;
  dir.mkdir("sub");
  ASSERT_EQ(::mkfifo(dir.host_path("pipe.txt").c_str(), 0600), 0);
  dir.write("notes.txt", "plain words");
  dir.write("picture", png_bytes(2, 2));
  dir.write("empty");
  const std::pair<std::string, const char*> cases[] = {
      {dir.host_path("sub"), "inode/directory"},
      {dir.host_path("pipe.txt"), "inode/fifo"},
      {"/dev/null", "inode/chardevice"},
      {dir.host_path("notes.txt"), "text/plain"},
      {dir.host_path("picture"), "image/png"},
      {dir.host_path("empty"), "application/x-zerosize"},
      {dir.host_path("missing.txt"), "text/plain"},
  };
  for (const auto& [host, type] : cases) EXPECT_EQ(file_mime_type(host).name().toStdString(), type) << host;
}

}  // namespace
}  // namespace orv::shell
