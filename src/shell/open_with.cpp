/*
 * Finds the applications that can open items and launches them. Item paths become host paths
 * first; the file's MIME type, with its aliases and ancestors, is then matched against the
 * desktop's applications, giving a default, associated ones and fallbacks. open_with_apps reduces
 * these to what several items share, while open_with_default picks the default and launches it
 * through open_with. Errors carry a context, such as a MIME type or an application id, that
 * open_failure_text puts into its message.
 */
#include "shell/open_with.h"

#include <QtCore/QCollator>
#include <QtCore/QMimeDatabase>
#include <QtCore/QMimeType>
#include <algorithm>

#include "i18n/translate.h"
#include "shell/file_device.h"
#include "sys/files.h"
#include "sys/desktop_apps.h"
#include "sys/paths.h"

namespace orv::shell {
namespace {

// The ancestors let an application for a general type be found for a special one: C source code,
// for instance, descends from text/plain.
sys::MimeTypeChain chain_of(const QMimeType& type) {
  sys::MimeTypeChain chain;
  chain.type = type.name().toStdString();
  for (const QString& a : type.aliases()) chain.aliases.push_back(a.toStdString());
  for (const QString& p : type.allAncestors()) chain.ancestors.push_back(p.toStdString());
  return chain;
}

OpenWithApp entry_of(const sys::DesktopApp& app, bool is_default) {
  return OpenWithApp{app.id, app.name, app.icon, is_default};
}

// All or nothing: one path without a host path empties the result, so that no application is
// offered for just a part of the items.
std::vector<std::string> host_paths(const std::vector<std::string>& paths) {
  std::vector<std::string> out;
  for (const auto& p : paths) {
    auto host = sys::to_host(p);
    if (!host) return {};
    out.push_back(*host);
  }
  return out;
}

// The applications of one item: default first, then the associated ones
// that are shown in menus, then (extended) the parent types' ones.
std::vector<OpenWithApp> apps_of_host(const std::string& host, bool extended) {
  sys::MimeApps apps = sys::apps_for_mime_types(chain_of(file_mime_type(host)), desktop_locale());
  std::vector<OpenWithApp> out;
  for (const auto& a : apps.associated) {
    // The default is listed even when it isn't shown in menus; the others need `shown`.
    bool is_default = apps.default_app && a.id == apps.default_app->id;
    if (is_default || a.shown) out.push_back(entry_of(a, is_default));
  }
  // A default that is missing from the associated applications still heads the list.
  if (apps.default_app && (out.empty() || !out.front().is_default))
    out.insert(out.begin(), entry_of(*apps.default_app, true));
  if (extended)
    for (const auto& a : apps.fallback)
      if (a.shown && std::none_of(out.begin(), out.end(), [&](const OpenWithApp& o) { return o.id == a.id; }))
        out.push_back(entry_of(a, false));
  return out;
}

}  // namespace

std::string desktop_locale() {
  std::string tag(i18n::current_language());
  return tag == "en" || tag == "qps" ? std::string() : tag;
}

std::string item_mime_type(std::string_view path) {
  auto host = sys::to_host(path);
  // The general type for bytes of unknown kind.
  if (!host) return "application/octet-stream";
  return file_mime_type(*host).name().toStdString();
}

std::vector<OpenWithApp> open_with_apps(const std::vector<std::string>& paths, bool extended) {
  auto hosts = host_paths(paths);
  if (hosts.empty()) return {};
  // The first item's list sets the order, and each further item only removes from it. With A
  // (default), B, C for the first and C (default), A for the second, A and C remain, neither
  // marked as default.
  std::vector<OpenWithApp> out = apps_of_host(hosts.front(), extended);
  for (size_t i = 1; i < hosts.size() && !out.empty(); ++i) {
    auto other = apps_of_host(hosts[i], extended);
    std::erase_if(out, [&](const OpenWithApp& a) {
      return std::none_of(other.begin(), other.end(), [&](const OpenWithApp& o) { return o.id == a.id; });
    });
    // The first item's default is the default of all only when it is theirs too.
    for (auto& a : out)
      if (a.is_default && (other.empty() || other.front().id != a.id || !other.front().is_default))
        a.is_default = false;
  }
  return out;
}

std::optional<OpenWithApp> default_app_for(std::string_view path) {
  auto host = sys::to_host(path);
  if (!host) return std::nullopt;
  sys::MimeApps apps = sys::apps_for_mime_types(chain_of(file_mime_type(*host)), desktop_locale());
  if (!apps.default_app) return std::nullopt;
  return entry_of(*apps.default_app, true);
}

sys::Status open_with(std::string_view app_id, const std::vector<std::string>& paths) {
  auto app = sys::find_desktop_app(app_id, desktop_locale());
  if (!app) return sys::fail(sys::ERROR_FILE_NOT_FOUND, std::string(app_id));
  // Every path is converted before anything is launched, so a bad one fails the whole call instead
  // of opening some of the items.
  std::vector<std::string> hosts;
  for (const auto& p : paths) {
    auto host = sys::to_host(p);
    if (!host) return std::unexpected(host.error());
    hosts.push_back(*host);
  }
  return sys::launch_desktop_app(*app, hosts, desktop_locale());
}

std::string open_failure_text(const sys::Error& error) {
  // What the context holds depends on the code: here it is the MIME type that open_with_default
  // puts in.
  if (error.code == sys::ERROR_NO_ASSOCIATION)
    return i18n::fill_placeholders(i18n::translate("", "No application is set to open {0}."),
                                   {mime_type_name(error.context)});
  if (error.code == sys::ERROR_NOT_SUPPORTED && error.context == "terminal")
    return std::string(i18n::tr("It runs in a terminal, and no terminal program is installed."));
  if (error.code == sys::ERROR_FILE_NOT_FOUND && !error.context.empty())
    return i18n::fill_placeholders(i18n::translate("", "The program {0} isn't installed."), {error.context});
  return error.message();
}

sys::Status open_with_default(std::string_view path) {
  auto host = sys::to_host(path);
  if (!host) return std::unexpected(host.error());
  // Checked ahead of the application lookup, so that an item that can't be read reports its own
  // error and not a missing association.
  if (auto info = sys::file_info(path); !info) return std::unexpected(info.error());
  auto app = default_app_for(path);
  if (!app) return sys::fail(sys::ERROR_NO_ASSOCIATION, item_mime_type(path));
  return open_with(app->id, {std::string(path)});
}

std::vector<OpenWithApp> installed_apps() {
  std::vector<OpenWithApp> out;
  // No type is asked about here, so none is marked as default.
  for (const auto& a : sys::installed_desktop_apps(desktop_locale())) out.push_back(entry_of(a, false));
  QCollator order;
  order.setCaseSensitivity(Qt::CaseInsensitive);
  // Names are compared by the collator's language rules, ignoring case; equal ones keep the order
  // they were listed in.
  std::stable_sort(out.begin(), out.end(), [&](const OpenWithApp& a, const OpenWithApp& b) {
    return order.compare(QString::fromStdString(a.name), QString::fromStdString(b.name)) < 0;
  });
  return out;
}

std::string mime_type_name(std::string_view mime_type) {
  static const QMimeDatabase db;
  QMimeType type = db.mimeTypeForName(QString::fromUtf8(mime_type.data(), qsizetype(mime_type.size())));
  // A type that is unknown or has no description is shown by its raw name, so the text is empty
  // only for an empty type.
  if (!type.isValid() || type.comment().isEmpty()) return std::string(mime_type);
  return type.comment().toStdString();
}

sys::Status make_default_app(std::string_view mime_type, std::string_view app_id) {
  // The type serves as a key and the id as an item of a list ended by semicolons, so separators,
  // brackets or line breaks inside them would change the structure of the entry.
  if (mime_type.empty() || app_id.empty() || app_id.find_first_of(";\n\r") != std::string_view::npos ||
      mime_type.find_first_of("=[]\n\r") != std::string_view::npos)
    return sys::fail(sys::ERROR_INVALID_PARAMETER, std::string(app_id));
  // An id of "editor.desktop" is passed on as "editor.desktop;", a list of one.
  return sys::set_user_default_entry(mime_type, std::string(app_id) + ";");
}

}  // namespace orv::shell
