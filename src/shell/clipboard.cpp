#include "shell/clipboard.h"

#include <QtCore/QMimeData>
#include <QtCore/QThread>
#include <QtCore/QUrl>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>

#include "shell/shell_items.h"
#include "sys/paths.h"
#include "sys/utf16.h"

namespace orv::shell {
namespace {

constexpr const char* kGnomeCopied = "x-special/gnome-copied-files";
constexpr const char* kKdeCut = "application/x-kde-cutselection";

QClipboard* clipboard() {
  auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
  if (!app || app->thread() != QThread::currentThread()) return nullptr;
  return QGuiApplication::clipboard();
}

std::string to_utf8(const QString& s) {
  return sys::utf16_to_utf8_lossy(std::u16string_view(reinterpret_cast<const char16_t*>(s.utf16()), s.size()));
}

}  // namespace

std::optional<std::string> read_clipboard_text() {
  QClipboard* cb = clipboard();
  if (!cb) return std::nullopt;
  const QMimeData* data = cb->mimeData();
  // Only text itself: a file list isn't the clipboard's text.
  if (!data || !data->hasFormat("text/plain")) return std::nullopt;
  QString text = data->text();
  if (qsizetype nul = text.indexOf(QChar(0)); nul >= 0) text.truncate(nul);
  return to_utf8(text);
}

sys::Status copy_text_to_clipboard(std::string_view text) {
  QClipboard* cb = clipboard();
  if (!cb) return sys::fail(sys::ERROR_NOT_SUPPORTED, "clipboard");
  auto* data = new QMimeData();
  data->setText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
  cb->setMimeData(data);
  return {};
}

std::optional<std::vector<std::string>> read_file_drop(const QMimeData* data) {
  if (!data || !data->hasUrls()) return std::nullopt;
  std::vector<std::string> paths;
  for (const QUrl& url : data->urls()) {
    // Only this machine's files: a file URL naming another host is no local path.
    if (!url.isLocalFile() || !(url.host().isEmpty() || url.host() == QStringLiteral("localhost"))) continue;
    // The path's own bytes (a name need not be UTF-8), from its encoded form.
    QByteArray host = QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1());
    if (auto win = sys::to_windows(host.toStdString())) paths.push_back(*win);
  }
  if (paths.empty()) return std::nullopt;
  return paths;
}

bool clipboard_has_files() {
  QClipboard* cb = clipboard();
  return cb && read_file_drop(cb->mimeData()).has_value();
}

sys::Result<std::optional<ClipboardFiles>> read_clipboard_files() {
  QClipboard* cb = clipboard();
  if (!cb) return sys::fail(sys::ERROR_NOT_SUPPORTED, "clipboard");
  const QMimeData* data = cb->mimeData();
  auto paths = read_file_drop(data);
  if (!paths) return std::optional<ClipboardFiles>();
  ClipboardFiles files{std::move(*paths), false};
  if (data->hasFormat(kGnomeCopied)) {
    QByteArray marker = data->data(kGnomeCopied);
    files.cut = marker.startsWith("cut\n") || marker == "cut";
  } else if (data->hasFormat(kKdeCut)) {
    files.cut = data->data(kKdeCut).startsWith('1');
  }
  return std::optional<ClipboardFiles>(std::move(files));
}

sys::Result<QMimeData*> file_list_data(const std::vector<std::string>& paths, std::optional<bool> cut,
                                       bool with_text) {
  auto items = shell_item_array_from_paths(paths);
  if (!items) return std::unexpected(items.error());
  QList<QUrl> urls;
  std::string text;
  // Each address holds the path's own bytes, percent-encoded.
  for (const auto& item : items->items) {
    urls << QUrl::fromEncoded("file://" + QByteArray::fromStdString(item.host_path).toPercentEncoding("/"));
    if (!text.empty()) text += '\n';
    text += item.host_path;
  }
  auto* data = new QMimeData();
  data->setUrls(urls);
  if (with_text) data->setText(QString::fromUtf8(text.data(), qsizetype(text.size())));
  if (cut) {
    QByteArray marker = *cut ? "cut" : "copy";
    for (const QUrl& u : urls) marker += "\n" + u.toEncoded();
    data->setData(kGnomeCopied, marker);
    data->setData(kKdeCut, *cut ? "1" : "0");
  }
  return data;
}

sys::Status put_files_on_clipboard(const std::vector<std::string>& paths, bool cut) {
  QClipboard* cb = clipboard();
  if (!cb) return sys::fail(sys::ERROR_NOT_SUPPORTED, "clipboard");
  auto data = file_list_data(paths, cut);
  if (!data) return std::unexpected(data.error());
  cb->setMimeData(*data);
  return {};
}

}  // namespace orv::shell
