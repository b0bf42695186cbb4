#include "shell/clipboard.h"

#include <gtest/gtest.h>

#include <QtCore/QMimeData>
#include <QtCore/QUrl>
#include <QtGui/QClipboard>
#include <QtWidgets/QApplication>

#include "desktop.h"
#include "shell/com.h"
#include "shell/test_hooks.h"
#include "support/odd_names.h"
#include "support/temp_dir.h"
#include "sys/paths.h"

namespace orv::shell {
namespace {

class ClipboardTest : public ::testing::Test {
 protected:
  void SetUp() override { test::desktop_app(); }
};

TEST_F(ClipboardTest, TextGoesAndComesBack) {
  ASSERT_TRUE(ole_init());
  ASSERT_TRUE(copy_text_to_clipboard("h\xC3\xA9llo"));
  EXPECT_EQ(read_clipboard_text(), "h\xC3\xA9llo");
  // An empty text is a text, not nothing.
  ASSERT_TRUE(copy_text_to_clipboard(""));
  EXPECT_EQ(read_clipboard_text(), "");
  EXPECT_FALSE(clipboard_has_files());
  EXPECT_EQ(read_clipboard_files().value(), std::nullopt);
  QGuiApplication::clipboard()->clear();
  EXPECT_EQ(read_clipboard_text(), std::nullopt);
}

TEST_F(ClipboardTest, FilesCarryTheCutMarker) {
  test::TempDir dir;
  dir.write("a.txt");
  dir.write("b c.txt");
  std::vector<std::string> paths = {dir.win_path("b c.txt"), dir.win_path("a.txt")};
  for (bool cut : {true, false}) {
    ASSERT_TRUE(put_files_on_clipboard(paths, cut));
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_TRUE(data);
    QByteArray marker = data->data("x-special/gnome-copied-files");
    EXPECT_TRUE(marker.startsWith(cut ? "cut\nfile://" : "copy\nfile://")) << marker.toStdString();
    EXPECT_EQ(data->data("application/x-kde-cutselection"), cut ? "1" : "0");
    EXPECT_TRUE(clipboard_has_files());
    auto files = read_clipboard_files();
    ASSERT_TRUE(files && *files);
    EXPECT_EQ((*files)->paths, paths);
    EXPECT_EQ((*files)->cut, cut);
    // A file list isn't the clipboard's text.
    EXPECT_EQ(read_clipboard_text(), std::nullopt);
  }
  // An item that doesn't exist: the error, and the clipboard is left alone.
  EXPECT_EQ(put_files_on_clipboard({dir.win_path("gone")}, false).error().code, sys::ERROR_FILE_NOT_FOUND);
  EXPECT_TRUE(clipboard_has_files());
}

// Files of any name go on the clipboard as their exact bytes and come back.
TEST_F(ClipboardTest, FilesOfAnyNameKeepTheirBytes) {
  test::TempDir dir;
  test::write_odd_files(dir.host_path("odd"));
  std::vector<std::string> paths;
  for (const auto& n : test::odd_names()) paths.push_back(sys::to_windows(dir.host_path("odd/" + n.host)).value());
  ASSERT_TRUE(put_files_on_clipboard(paths, false));
  auto files = read_clipboard_files();
  ASSERT_TRUE(files && *files);
  EXPECT_EQ((*files)->paths, paths);
  // Another program's list of the same files, in its own encoding.
  QByteArray latin = QByteArray("file://") + QByteArray::fromStdString(dir.host_path("odd/caf\xe9 latin-1.txt")).toPercentEncoding("/");
  auto* data = new QMimeData();
  data->setData("text/uri-list", latin + "\r\n");
  QGuiApplication::clipboard()->setMimeData(data);
  files = read_clipboard_files();
  ASSERT_TRUE(files && *files);
  EXPECT_EQ((*files)->paths, std::vector<std::string>{sys::to_windows(dir.host_path("odd/caf\xe9 latin-1.txt")).value()});
}

TEST_F(ClipboardTest, ReadsWhatOtherProgramsPut) {
  test::TempDir dir;
  dir.write("x.txt");
  auto put = [](QList<QUrl> urls, const char* format = nullptr, QByteArray value = {}) {
    auto* data = new QMimeData();
    data->setUrls(urls);
    if (format) data->setData(format, value);
    QGuiApplication::clipboard()->setMimeData(data);
  };
  QUrl file = QUrl::fromLocalFile(QString::fromStdString(dir.host_path("x.txt")));
  struct Case {
    const char* format;
    QByteArray value;
    bool cut;
  } cases[] = {
      {"x-special/gnome-copied-files", "cut\n" + file.toEncoded(), true},
      {"x-special/gnome-copied-files", "copy\n" + file.toEncoded(), false},
      {"application/x-kde-cutselection", "1", true},
      {nullptr, {}, false},  // no marker: a copy
  };
  for (const auto& c : cases) {
    put({file}, c.format, c.value);
    auto files = read_clipboard_files();
    ASSERT_TRUE(files && *files);
    EXPECT_EQ((*files)->cut, c.cut) << (c.format ? c.format : "none");
  }
  // Web addresses and empty lists are no file list.
  put({QUrl("https://example.org/a.png")});
  EXPECT_FALSE(clipboard_has_files());
  EXPECT_EQ(read_clipboard_files().value(), std::nullopt);
  put({});
  EXPECT_EQ(read_clipboard_files().value(), std::nullopt);
}

// Each file address is made a whole path with its "." and ".." steps
// resolved; another machine's file, a NUL, a path that isn't whole and a
// relative entry are refused (as given), and addresses of other kinds are no
// files at all.
TEST_F(ClipboardTest, FileAddressesAreResolvedOrRefused) {
  test::TempDir dir;
  dir.write("a/b/y.txt");
  const std::string a = dir.host_path("a");
  const std::string a_win = dir.win_path("a");
  struct Case {
    std::string address;
    std::optional<std::string> path;  // none: refused
  } cases[] = {
      {"file://" + a + "/b/..", a_win},
      {"file://" + a + "/./b/../.", a_win},
      {"file://" + a + "/b/../../a/b/y.txt", dir.win_path("a\\b\\y.txt")},
      {"file://localhost" + a + "/b/..", a_win},
      {"file:///../../" + a.substr(1), a_win},  // never above the root
      {"file://elsewhere.example" + a, std::nullopt},
      {"file://" + a + "/x%00y", std::nullopt},
      {"file:relative/path", std::nullopt},
      {"relative/path.txt", std::nullopt},
  };
  for (const Case& c : cases) {
    auto* data = new QMimeData();
    data->setData("text/uri-list", QByteArray::fromStdString(c.address) + "\r\nhttps://example.org/page\r\n");
    QGuiApplication::clipboard()->setMimeData(data);
    auto files = read_clipboard_files();
    ASSERT_TRUE(files && *files) << c.address;
    EXPECT_TRUE(clipboard_has_files()) << c.address;
    if (c.path) {
      EXPECT_EQ((*files)->paths, std::vector<std::string>{*c.path}) << c.address;
      EXPECT_TRUE((*files)->refused.empty()) << c.address;
    } else {
      EXPECT_TRUE((*files)->paths.empty()) << c.address;
      EXPECT_EQ((*files)->refused, std::vector<std::string>{c.address}) << c.address;
    }
  }
}

// An address longer than any path here is refused before any job, and
// named by its start only.
TEST_F(ClipboardTest, AnAddressLongerThanAnyPathIsRefusedAndNamedByItsStart) {
  const std::string address = "file:///tmp/" + std::string(size_t(1) << 20, 'a');
  auto* data = new QMimeData();
  data->setData("text/uri-list", QByteArray::fromStdString(address) + "\r\n");
  QGuiApplication::clipboard()->setMimeData(data);
  auto files = read_clipboard_files();
  ASSERT_TRUE(files && *files);
  EXPECT_TRUE((*files)->paths.empty());
  ASSERT_EQ((*files)->refused.size(), 1u);
  EXPECT_EQ((*files)->refused[0], address.substr(0, 120) + "\u2026");
}

}  // namespace
}  // namespace orv::shell
