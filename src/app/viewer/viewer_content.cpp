#include "app/viewer/viewer_content.h"

#include <algorithm>
#include <array>

#include "app/tab/selection_lists.h"
#include "app/viewer/viewer_files.h"
#include "core/format.h"
#include "core/path.h"
#include "i18n/translate.h"
#include "shell/local_time.h"
#include "shell/typenames.h"
#include "sys/files.h"
#include "sys/host_names.h"
#include "vfs/archive_kind.h"
#include "vfs/listing.h"
#include "vfs/places.h"

namespace orv::app {
namespace {

constexpr std::string_view kDot = " \u00B7 ";

std::string tr(std::string_view text) { return i18n::translate("", text); }

core::LocalDateTime as_core(const shell::LocalDateTime& t) {
  return core::LocalDateTime{t.year, t.month, t.day, t.hour, t.minute};
}

std::string list_date(int64_t ms, int64_t now_ms) {
  auto days = shell::today_and_yesterday(now_ms);
  return core::format_list_date(as_core(shell::local_date_time(ms)), as_core(days.today), as_core(days.yesterday));
}

PreviewFill message_fill(int kind, std::string message) {
  PreviewFill f;
  f.content_kind = kind;
  f.message = std::move(message);
  return f;
}

PreviewFill server_fill(const std::string& path, const PreviewInputs& in) {
  ListedFacts facts;
  if (in.listed)
    if (auto listed = in.listed(path)) facts = *listed;
  std::string note = shell::file_type_name(lowercase_extension(path), facts.is_folder);
  if (!facts.is_folder) note += std::string(kDot) + core::format_size(facts.size);
  note += tr(" \u00B7 on the server");
  PreviewFill f = message_fill(kPreviewMessage, {});
  f.note = note;
  f.details = note;
  if (facts.is_folder) {
    f.message = tr("A folder on the server. Open it to see what's in it.");
  } else if (facts.size > kServerPreviewLimit) {
    f.message = i18n::fill_placeholders(tr("Too big to preview from the server (over {0}). Copy it here to see it."),
                                        {core::format_size(kServerPreviewLimit)});
  } else if (!in.cached_copy.empty() && in.cached_server_path == path && sys::path_exists(in.cached_copy)) {
    f.work = PreviewWork::UseCachedCopy;
  } else if (!core::split_server_address(path)) {
    f.message = tr("Nothing to show for this item.");
  } else {
    f.message = tr("Getting it from the server\u2026");
    f.work = PreviewWork::FetchServer;
  }
  return f;
}

}  // namespace

std::string picture_note(uint32_t width, uint32_t height, std::string_view details) {
  return std::to_string(width) + " \u00D7 " + std::to_string(height) + std::string(kDot) + std::string(details);
}

std::string picture_failure_text(std::string_view reason) {
  return i18n::fill_placeholders(tr("This picture can't be shown: {0}"), {std::string(reason)});
}

std::string server_failure_text(std::string_view reason) {
  return i18n::fill_placeholders(tr("Couldn't get it from the server: {0}"), {std::string(reason)});
}

std::string svg_failure_text() { return tr("This SVG can't be drawn."); }

PreviewFill fill_preview(const std::optional<std::string>& path_in, const PreviewInputs& in) {
  if (!path_in) return message_fill(kPreviewNothing, tr("Select a file to see it here."));
  const std::string& path = *path_in;
  std::string title = sys::display_name(core::path_leaf_name(path));

  // A file elsewhere is fetched to be shown.
  const core::Location item = vfs::location_of(path);
  if (!vfs::can(item, vfs::Ability::Nearby)) {
    PreviewFill f = server_fill(path, in);
    f.title = title;
    return f;
  }

  // The item's own facts; a link is never taken for a folder.
  auto own = sys::file_info(path, false);
  std::optional<sys::FileInfo> info;
  bool is_folder = false;
  if (own) {
    is_folder = own->is_dir && !own->is_link;
    if (own->is_link) {
      if (auto followed = sys::file_info(path, true); followed && !followed->is_dir) info = *followed;
      else info = *own;
    } else {
      info = *own;
    }
  }
  std::string note = shell::file_type_name(lowercase_extension(path), is_folder);
  if (info && !is_folder) note += std::string(kDot) + core::format_size(info->size);
  if (info && info->modified_ms) note += std::string(kDot) + list_date(info->modified_ms, in.now_ms);

  auto done = [&](PreviewFill f) {
    f.title = title;
    f.note = note;
    if (f.details.empty()) f.details = note;
    return f;
  };

  const bool inside_archive = !item.inner_path().empty();
  if (!vfs::can(item, vfs::Ability::LocalFiles) || !info || inside_archive)
    return done(message_fill(kPreviewMessage, inside_archive ? tr("Extract it to see what's inside.")
                                                             : tr("Nothing to show for this item.")));
  if (!is_folder && vfs::is_online_only(path)) {
    PreviewFill f = message_fill(kPreviewMessage,
                                 tr("Online only. It's in the cloud, not on this PC: open it to download it."));
    f.preview_flag = true;
    return done(std::move(f));
  }
  if (is_folder) {
    size_t count = 0;
    if (auto listed = vfs::list_folder(path)) count = listed->size();
    return done(message_fill(kPreviewMessage,
                             count == 1 ? tr("A folder with 1 item")
                                        : i18n::fill_placeholders(tr("A folder with {0} items"),
                                                                  {std::to_string(count)})));
  }
  if (is_picture_file(path)) {
    PreviewFill f = message_fill(kPreviewLoading, {});
    f.work = PreviewWork::DecodePicture;
    return done(std::move(f));
  }
  // Document preview handlers are not available on this platform: their
  // steps are passed over.
  std::string ext = lowercase_extension(path);
  if (ext == "svg") {
    PreviewFill f = message_fill(kPreviewLoading, {});
    f.work = PreviewWork::DrawSvg;
    return done(std::move(f));
  }
  PreviewFill f = message_fill(kPreviewText, {});
  if (auto text = read_preview_text(path, kPreviewTextLimit)) {
    f.text = std::move(text->text);
    if (text->truncated) f.text += "\n\u2026";
  } else {
    f.text = hex_dump(path, kPreviewHexBytes);
    f.text_shown = true;
  }
  return done(std::move(f));
}

}  // namespace orv::app
