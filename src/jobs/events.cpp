#include "jobs/events.h"

#include "core/format.h"
#include "core/path.h"
#include "core/unicode.h"
#include "i18n/translate.h"
#include "jobs/control.h"
#include "jobs/remote_items.h"
#include "sys/host_names.h"

namespace orv::jobs {
namespace {

using i18n::fill_placeholders;
using i18n::translate;
using i18n::translate_static;

std::string fill(std::string_view tmpl, std::vector<std::string> args) {
  return fill_placeholders(tmpl, args);
}

std::string leaf(std::string_view path) { return shown_leaf_name(path); }

std::string count_of(size_t n) { return items_text(n); }

std::string copy_title(std::string_view tmpl, const std::vector<core::Location>& sources, const core::Location& dest) {
  return fill(tmpl, {count_of(sources.size()), shown_folder_name(dest.text())});
}

std::string title_of(const spec::Copy& s) {
  return copy_title(translate("", "Copying {0} to {1}"), s.sources, s.dest);
}
std::string title_of(const spec::Move& s) {
  return copy_title(translate("", "Moving {0} to {1}"), s.sources, s.dest);
}
std::string title_of(const spec::CopyWithOptions& s) {
  std::string_view verb = s.is_move ? translate_static("", "Moving") : translate_static("", "Copying");
  std::string_view update;
  switch (s.options.update) {
    case records::CopyUpdate::Ask: break;
    case records::CopyUpdate::Newer: update = translate_static("", ", newer ones"); break;
    case records::CopyUpdate::ExistingNewer: update = translate_static("", ", updating what's there"); break;
    case records::CopyUpdate::Skip: update = translate_static("", ", leaving what's there"); break;
  }
  std::string only;
  if (auto t = core::trim_white(s.options.only); !t.empty()) only = fill(translate("", ", only {0}"), {std::string(t)});
  return fill(translate("", "{0} {1} to {2}{3}{4}"),
              {std::string(verb), count_of(s.sources.size()), shown_folder_name(s.dest.text()), std::string(update), only});
}
std::string title_of(const spec::Recycle& s) { return fill(translate("", "Deleting {0}"), {count_of(s.paths.size())}); }
std::string title_of(const spec::DeleteByName& s) {
  return fill(translate("", "Deleting files named {0}"), {std::string(core::trim_white(s.names))});
}
std::string title_of(const spec::Wipe& s) { return fill(translate("", "Wiping {0}"), {count_of(s.paths.size())}); }
std::string title_of(const spec::Delete& s) {
  return fill(translate("", "Permanently deleting {0}"), {count_of(s.paths.size())});
}
std::string title_of(const spec::UndoLast&) { return std::string(translate_static("", "Undoing")); }
std::string title_of(const spec::UndoEntries& s) {
  std::string actions = s.ids.size() == 1 ? std::string(translate_static("", "1 action"))
                                          : fill(translate("", "{0} actions"), {std::to_string(s.ids.size())});
  return fill(translate("", "Undoing {0}"), {actions});
}
std::string title_of(const spec::Rename& s) {
  std::string what = s.pairs.size() == 1 ? leaf(s.pairs[0].first.text()) : count_of(s.pairs.size());
  return fill(translate("", "Renaming {0}"), {what});
}
std::string title_of(const spec::NewFolders& s) {
  if (s.names.size() == 1) return fill(translate("", "Making {0}"), {s.names[0]});
  return fill(translate("", "Making {0} folders"), {std::to_string(s.names.size())});
}
std::string title_of(const spec::Attributes& s) {
  return fill(translate("", "Changing attributes of {0}"), {count_of(s.paths.size())});
}
std::string title_of(const spec::Extract& s) { return fill(translate("", "Extracting {0}"), {leaf(s.archive.text())}); }
std::string title_of(const spec::Archive& s) { return fill(translate("", "Making {0}"), {leaf(s.dest.text())}); }
std::string title_of(const spec::Sync& s) {
  return fill(translate("", "Synchronizing {0}"), {count_of(s.ops.size())});
}
std::string title_of(const spec::ConvertPictures& s) {
  if (s.sources.size() == 1) return fill(translate("", "Converting {0}"), {leaf(s.sources[0].text())});
  return fill(translate("", "Converting {0} pictures"), {std::to_string(s.sources.size())});
}
std::string title_of(const spec::Details& s) {
  if (s.paths.size() == 1) return fill(translate("", "Saving the details of {0}"), {leaf(s.paths[0].text())});
  return fill(translate("", "Saving the details of {0} items"), {std::to_string(s.paths.size())});
}
std::string title_of(const spec::Link& s) {
  if (s.sources.size() == 1) {
    std::string tmpl;
    switch (s.kind) {
      case vfs::LinkKind::Symbolic: tmpl = translate("", "Making a symbolic link to {0}"); break;
      case vfs::LinkKind::Hard: tmpl = translate("", "Making a hard link to {0}"); break;
      case vfs::LinkKind::Junction: tmpl = translate("", "Making a junction to {0}"); break;
    }
    return fill(tmpl, {leaf(s.sources[0].text())});
  }
  return fill(translate("", "Making {0}"), {links_text(s.kind, s.sources.size())});
}

}  // namespace

event::Progress progress_event(const std::string& id, const std::string& title, const JobControl& control,
                               uint64_t files_total, uint64_t bytes_total) {
  return event::Progress{id,          title,       control.current(), control.files_done.load(),
                         files_total, control.bytes_done.load(), bytes_total};
}

std::string items_text(uint64_t n) {
  auto count = static_cast<int64_t>(n);
  return core::count_text(i18n::translate_plural("", "{n} item", "{n} items", count), n);
}

std::string first_names(const std::vector<std::string>& names, size_t count) {
  constexpr size_t kNamed = 3;
  std::string text;
  for (size_t i = 0; i < names.size() && i < kNamed; ++i) text += (i ? ", " : "") + names[i];
  if (count > kNamed || names.size() > kNamed) text += ", \u2026";
  return text;
}

std::string failed_items_text(bool move, const std::vector<std::string>& names, size_t count, std::string_view reason,
                              std::string_view done) {
  std::string what = count == 1 && !names.empty() ? names.front()
                                                  : items_text(count) + " (" + first_names(names, count) + ")";
  return fill(move ? translate("", "Couldn't move {0}: {1}{2}") : translate("", "Couldn't copy {0}: {1}{2}"),
              {what, std::string(reason), std::string(done)});
}

std::string replaced_undo_note(bool move, uint64_t replaced) {
  const auto n = static_cast<int64_t>(replaced);
  return core::count_text(
      move ? i18n::translate_plural("", "Ctrl+Z moves them back; the {n} replaced item can't come back.",
                                    "Ctrl+Z moves them back; the {n} replaced can't come back.", n)
           : i18n::translate_plural("", "Ctrl+Z takes back the new items; the {n} replaced item can't come back.",
                                    "Ctrl+Z takes back the new items; the {n} replaced can't come back.", n),
      replaced);
}

std::string files_text(uint64_t n) {
  auto count = static_cast<int64_t>(n);
  return core::count_text(i18n::translate_plural("", "{n} file", "{n} files", count), n);
}

std::string links_text(vfs::LinkKind kind, uint64_t n) {
  auto count = static_cast<int64_t>(n);
  std::string form;
  switch (kind) {
    case vfs::LinkKind::Symbolic:
      form = i18n::translate_plural("", "{n} symbolic link", "{n} symbolic links", count);
      break;
    case vfs::LinkKind::Hard: form = i18n::translate_plural("", "{n} hard link", "{n} hard links", count); break;
    case vfs::LinkKind::Junction: form = i18n::translate_plural("", "{n} junction", "{n} junctions", count); break;
  }
  return core::count_text(std::move(form), n);
}

std::string job_title(const JobSpec& spec) {
  return sys::display_name(std::visit([](const auto& s) { return title_of(s); }, spec));
}

}  // namespace orv::jobs
