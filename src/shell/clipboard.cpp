#include "shell/clipboard.h"

#include <QtCore/QMimeData>
#include <QtCore/QThread>
#include <QtCore/QUrl>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>

#include "core/path.h"
#include "shell/shell_items.h"
#include "sys/paths.h"
#include "sys/utf16.h"

namespace orv::shell {
namespace {

constexpr const char* kGnomeCopied = "x-special/gnome-copied-files";
// The longest path the host takes (its PATH_MAX, with the closing NUL).
constexpr qsizetype kLongestHostPath = 4095;
// The most characters of a refused address a notice shows.
constexpr qsizetype kShownAddress = 120;
constexpr const char* kKdeCut = "application/x-kde-cutselection";

QClipboard* clipboard() {
  auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
  if (!app || app->thread() != QThread::currentThread()) return nullptr;
  return QGuiApplication::clipboard();
}

std::string to_utf8(const QString& s) {
  return sys::utf16_to_utf8_lossy(std::u16string_view(reinterpret_cast<const char16_t*>(s.utf16()), s.size()));
}

// The Windows path a file address names, made absolute with its "." and ".."
// steps resolved, so that a copy is named by the item's own name; none for
// another machine's file, a path holding a NUL, one that isn't absolute, or
// one longer than any path of this computer.
std::optional<std::string> local_path_of(const QUrl& url) {
  if (!(url.host().isEmpty() || url.host().compare(QStringLiteral("localhost"), Qt::CaseInsensitive) == 0))
    return std::nullopt;
  // The path's own bytes (a name need not be UTF-8), from its encoded form.
  const QByteArray host = QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1());
  if (!host.startsWith('/') || host.contains('\0') || host.size() > kLongestHostPath) return std::nullopt;
  auto win = sys::to_windows(host.toStdString());
  if (!win) return std::nullopt;
  return core::without_dot_steps(*win);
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

// A refused address as given, but a long one cut short for the notice that names it.
std::string shown_address(const QUrl& url) {
  QByteArray text = url.toEncoded();
  if (text.isEmpty()) text = url.toString().toUtf8();
  if (text.size() <= kShownAddress) return text.toStdString();
  qsizetype cut = kShownAddress;
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;  // not inside a character
  return text.left(cut).toStdString() + "\u2026";
}

std::optional<FileDrop> read_file_drop(const QMimeData* data) {
  if (!data || !data->hasUrls()) return std::nullopt;
  FileDrop drop;
  for (const QUrl& url : data->urls()) {
    // A relative entry (no scheme) names no file: left out, and said so.
    if (url.scheme().isEmpty() && !url.isEmpty()) {
      drop.refused.push_back(shown_address(url));
      continue;
    }
    if (url.scheme().compare(QStringLiteral("file"), Qt::CaseInsensitive) != 0) continue;
    if (auto path = local_path_of(url))
      drop.paths.push_back(std::move(*path));
    else
      drop.refused.push_back(shown_address(url));
  }
  if (drop.paths.empty() && drop.refused.empty()) return std::nullopt;
  return drop;
}

bool clipboard_has_files() {
  QClipboard* cb = clipboard();
  return cb && read_file_drop(cb->mimeData()).has_value();
}

sys::Result<std::optional<ClipboardFiles>> read_clipboard_files() {
  QClipboard* cb = clipboard();
  if (!cb) return sys::fail(sys::ERROR_NOT_SUPPORTED, "clipboard");
  const QMimeData* data = cb->mimeData();
  auto drop = read_file_drop(data);
  if (!drop) return std::optional<ClipboardFiles>();
  ClipboardFiles files{std::move(drop->paths), std::move(drop->refused), false};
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
