#include "shell/shell_items.h"

#include <QtCore/QStringList>
#include <QtCore/QUrl>
#include <QtDBus/QDBusConnection>
#include <QtDBus/QDBusMessage>

#include "core/unicode.h"
#include "shell/open_with.h"
#include "sys/files.h"
#include "sys/paths.h"
#include "sys/process.h"

namespace orv::shell {
namespace {

// The desktop's opener and the print spooler's client, looked up in PATH.
constexpr const char* kOpener = "xdg-open";
constexpr const char* kPrinter = "lp";

bool is_web_address(std::string_view text) {
  return core::starts_with_ignore_ascii_case(text, "http://") ||
         core::starts_with_ignore_ascii_case(text, "https://") || core::starts_with_ignore_ascii_case(text, "mailto:");
}

sys::Status start_tool(const char* tool, const std::string& argument) {
  const auto found = sys::find_in_path(tool);
  if (!found) return sys::fail(sys::ERROR_NOT_SUPPORTED, tool);
  auto pid = sys::spawn_detached(*found, {argument});
  if (!pid) return std::unexpected(pid.error());
  return {};
}

// Opens a local item with the default application of its type, or through
// xdg-open when the desktop names none here.
sys::Status open_local(const ShellItem& item) {
  if (auto app = default_app_for(item.path)) return open_with(app->id, {item.path});
  return start_tool(kOpener, item.host_path);
}

}  // namespace

sys::Result<ShellItem> shell_item_from_path(std::string_view path) {
  if (path.starts_with("::")) return sys::fail(sys::ERROR_NOT_SUPPORTED, std::string(path));
  auto host = sys::to_host(path);
  if (!host) return std::unexpected(host.error());
  if (auto info = sys::file_info(path, false); !info) return std::unexpected(info.error());
  return ShellItem{std::string(path), *host};
}

sys::Result<ItemIdList> pidl_from_path(std::string_view path) {
  auto item = shell_item_from_path(path);
  if (!item) return std::unexpected(item.error());
  return ItemIdList{item->path, item->host_path};
}

sys::Result<ShellItemArray> shell_item_array_from_paths(const std::vector<std::string>& paths) {
  ShellItemArray array;
  for (const auto& p : paths) {
    auto id = pidl_from_path(p);
    if (!id) return std::unexpected(id.error());
    array.items.push_back(ShellItem{id->path, id->host_path});
  }
  return array;
}

void shell_open(std::string_view text) {
  if (is_web_address(text)) {
    (void)start_tool(kOpener, std::string(text));
    return;
  }
  if (auto item = shell_item_from_path(text)) (void)open_local(*item);
}

sys::Status shell_execute_verb(WindowHandle, std::string_view path, std::string_view verb) {
  auto item = shell_item_from_path(path);
  if (!item) return std::unexpected(item.error());
  if (verb == "open") return open_local(*item);
  if (verb == "print") {
    auto info = sys::file_info(path);
    if (!info) return std::unexpected(info.error());
    if (info->is_dir) return sys::fail(sys::ERROR_NOT_SUPPORTED, std::string(path));
    return start_tool(kPrinter, item->host_path);
  }
  return sys::fail(sys::ERROR_NOT_SUPPORTED, std::string(verb));
}

sys::Status show_properties_of(const std::vector<ShellItem>& items) {
  QStringList uris;
  for (const auto& i : items) uris << QUrl::fromLocalFile(QString::fromStdString(i.host_path)).toString(QUrl::FullyEncoded);
  QDBusMessage call = QDBusMessage::createMethodCall("org.freedesktop.FileManager1", "/org/freedesktop/FileManager1",
                                                     "org.freedesktop.FileManager1", "ShowItemProperties");
  call << uris << QString();
  QDBusMessage reply = QDBusConnection::sessionBus().call(call, QDBus::Block, 10'000);
  if (reply.type() != QDBusMessage::ReplyMessage)
    return sys::fail(sys::ERROR_NOT_SUPPORTED, reply.errorMessage().toStdString());
  return {};
}

}  // namespace orv::shell
