#include "app/metadata/metadata_text.h"

#include <algorithm>
#include <optional>
#include <set>

#include "core/format.h"
#include "core/meta.h"
#include "core/path.h"
#include "core/properties.h"
#include "core/unicode.h"
#include "i18n/translate.h"
#include "jobs/metadata_stream.h"
#include "shell/propstore.h"
#include "shell/typenames.h"
#include "sys/files.h"
#include "sys/host_names.h"
#include "sys/systime.h"

namespace orv::app {
namespace {

constexpr std::string_view kCrLf = "\r\n";

std::string size_line(uint64_t bytes) {
  if (bytes < core::kKB) return core::format_size(bytes);
  return i18n::fill_placeholders(i18n::translate("", "{0} ({1} bytes)"),
                                 {core::format_size(bytes), core::group_digits(bytes)});
}

std::string extension_of(std::string_view name) {
  const size_t dot = name.rfind('.');
  if (dot == std::string_view::npos || dot == 0 || dot + 1 == name.size()) return {};
  std::string_view ext = name.substr(dot + 1);
  return core::to_lower_full(ext);
}

}  // namespace

std::string metadata_attribute_letters(uint32_t a) {
  std::string out;
  if (a & sys::FILE_ATTRIBUTE_ARCHIVE) out.push_back('A');
  if (a & sys::FILE_ATTRIBUTE_COMPRESSED) out.push_back('C');
  if (a & sys::FILE_ATTRIBUTE_ENCRYPTED) out.push_back('E');
  if (a & sys::FILE_ATTRIBUTE_HIDDEN) out.push_back('H');
  if (a & sys::FILE_ATTRIBUTE_NOT_CONTENT_INDEXED) out.push_back('I');
  if (a & sys::FILE_ATTRIBUTE_READONLY) out.push_back('R');
  if (a & sys::FILE_ATTRIBUTE_SYSTEM) out.push_back('S');
  return out;
}

std::string name_without_extension(std::string_view name) {
  const size_t dot = name.rfind('.');
  if (dot == std::string_view::npos || dot == 0) return std::string(name);
  return std::string(name.substr(0, dot));
}

std::vector<MetaGroupLines> metadata_lines(const std::string& path) {
  std::vector<MetaGroupLines> groups;
  MetaGroupLines file{i18n::translate("", "File"), {}};
  const std::string name = core::path_leaf_name(path);
  file.lines.push_back({i18n::translate("", "Name"), sys::display_name(name.empty() ? path : name)});
  file.lines.push_back({i18n::translate("", "Full path"), sys::display_name(path)});
  if (auto info = sys::file_info(path, true)) {
    const bool folder = (info->attributes & sys::FILE_ATTRIBUTE_DIRECTORY) != 0;
    file.lines.push_back({i18n::translate("", "Kind"), folder ? i18n::translate("", "Folder")
                                                              : shell::file_type_name(extension_of(name), false)});
    if (!folder) file.lines.push_back({i18n::translate("", "Size"), size_line(info->size)});
    auto when = [&](std::string_view label, int64_t ms) {
      if (ms > 0) file.lines.push_back({i18n::translate("", label), core::format_date_iso(sys::local_from_utc(ms))});
    };
    when("Modified", info->modified_ms);
    when("Created", info->created_ms);
    when("Accessed", info->accessed_ms);
    const std::string letters = metadata_attribute_letters(info->attributes);
    file.lines.push_back({i18n::translate("", "Attributes"), letters.empty() ? i18n::translate("", "None") : letters});
  }
  groups.push_back(std::move(file));

  std::vector<core::MetaField> fields;
  for (const core::MetaField* f : core::live_custom_fields()) fields.push_back(*f);
  if (!fields.empty()) {
    MetaGroupLines custom{i18n::translate("", "Custom properties"), {}};
    const std::vector<core::MetaValue> values = jobs::read_item_details(path, fields);
    for (size_t i = 0; i < fields.size(); ++i) {
      const core::MetaValue v = i < values.size() ? values[i] : core::MetaValue{};
      std::string text = v.index() == 0 ? std::string("\u2014") : core::meta_value_text(fields[i].kind, v, sys::local_from_utc);
      custom.lines.push_back({fields[i].label, std::move(text)});
    }
    groups.push_back(std::move(custom));
  }

  std::vector<shell::ItemProperty> props = shell::list_item_properties(path);
  if (!props.empty()) {
    std::stable_sort(props.begin(), props.end(), [](const shell::ItemProperty& a, const shell::ItemProperty& b) {
      return core::to_lower_full(a.label) < core::to_lower_full(b.label);
    });
    MetaGroupLines windows{i18n::translate("", "Item properties"), {}};
    for (shell::ItemProperty& p : props) windows.lines.push_back({std::move(p.label), std::move(p.display)});
    groups.push_back(std::move(windows));
  }
  return groups;
}

std::string metadata_text(const std::vector<MetaGroupLines>& groups) {
  std::string out;
  for (const MetaGroupLines& g : groups) {
    out += "[" + g.name + "]";
    out += kCrLf;
    for (const MetaLine& l : g.lines) {
      out += l.label + ": " + l.value;
      out += kCrLf;
    }
    out += kCrLf;
  }
  return out;
}

CopiedText copy_special_text(CopyKind kind, const std::vector<std::string>& paths,
                             const std::function<std::string(std::string_view)>& shown,
                             const std::function<std::optional<std::string>(const std::string&)>& read_text,
                             uint64_t text_limit) {
  return copy_special_text(kind, paths, shown, shown, read_text, text_limit);
}

CopiedText copy_special_text(CopyKind kind, const std::vector<std::string>& paths,
                             const std::function<std::string(std::string_view)>& shown,
                             const std::function<std::string(std::string_view)>& path_text,
                             const std::function<std::optional<std::string>(const std::string&)>& read_text,
                             uint64_t text_limit) {
  CopiedText out;
  std::vector<std::string> parts;
  switch (kind) {
    case CopyKind::FullPaths:
      for (const std::string& p : paths) parts.push_back(path_text(p));
      break;
    case CopyKind::Names:
      for (const std::string& p : paths) parts.push_back(shown(core::path_leaf_name(p)));
      break;
    case CopyKind::NamesWithoutExtension:
      for (const std::string& p : paths) parts.push_back(shown(name_without_extension(core::path_leaf_name(p))));
      break;
    case CopyKind::Folders: {
      std::set<std::string> seen;
      for (const std::string& p : paths) {
        const std::string folder = core::parent_path(p).value_or(std::string());
        if (seen.insert(core::path_key(folder)).second) parts.push_back(path_text(folder));
      }
      break;
    }
    case CopyKind::Properties:
      for (const std::string& p : paths) parts.push_back(metadata_text(metadata_lines(p)));
      break;
    case CopyKind::TextContents: {
      uint64_t total = 0;
      for (const std::string& p : paths) {
        std::optional<std::string> text = read_text(p);
        if (!text) continue;
        if (total + text->size() > text_limit) {
          out.cut_short = true;
          break;
        }
        total += text->size();
        std::string part;
        if (paths.size() > 1) {
          part += "===== " + shown(core::path_leaf_name(p)) + " =====";
          part += kCrLf;
        }
        part += *text;
        if (text->empty() || text->back() != '\n') part += kCrLf;
        out.text += part;
        ++out.items_in;
      }
      return out;
    }
    case CopyKind::Files:
    case CopyKind::Columns:
      return out;
  }
  for (size_t i = 0; i < parts.size(); ++i) {
    if (i) out.text += kCrLf;
    out.text += parts[i];
  }
  out.items_in = paths.size();
  return out;
}

}  // namespace orv::app
