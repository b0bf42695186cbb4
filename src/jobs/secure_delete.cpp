#include "jobs/secure_delete.h"

#include <algorithm>

#include "core/path.h"
#include "i18n/translate.h"
#include "jobs/item_steps.h"
#include "jobs/job_json.h"
#include "store/ids.h"
#include "sys/files.h"
#include "sys/fs_file.h"
#include "sys/fs_jobs.h"

namespace orv::jobs {
namespace {

constexpr size_t kBlock = size_t(1) << 20;

std::string os_text(const sys::Error& e) { return sys::io_error_text(e); }

}  // namespace

std::expected<void, std::string> wipe_file(JobControl& control, const std::string& path) {
  auto own = sys::file_info(path, /*follow_links=*/false);
  if (!own) return std::unexpected(os_text(own.error()));
  if (own->is_link) {
    // The link goes; what it points at stays untouched.
    if (auto removed = sys::delete_file(path); !removed && !sys::remove_directory(path))
      return std::unexpected(os_text(removed.error()));
    return {};
  }
  if (own->links > 1)
    return std::unexpected(
        i18n::translate("", "it has other hard links, so overwriting it would destroy them too"));
  (void)set_item_attributes(path, AttrChange{.set = 0, .clear = 0x7});
  auto file = sys::open_file_for_write(path);
  if (!file) return std::unexpected(os_text(file.error()));
  if (auto s = file->seek(0, SEEK_SET); !s) return std::unexpected(os_text(s.error()));
  if (own->size > 0) {
    std::vector<char> zeros(std::min<uint64_t>(kBlock, own->size), 0);
    for (uint64_t left = own->size; left > 0;) {
      size_t n = static_cast<size_t>(std::min<uint64_t>(left, kBlock));
      if (auto w = file->write_all(zeros.data(), n); !w) return std::unexpected(os_text(w.error()));
      left -= n;
      control.bytes_done += n;
    }
  }
  if (auto s = sys::flush_file(*file); !s) return std::unexpected(os_text(s.error()));
  if (auto s = sys::set_end_of_file(*file, 0); !s) return std::unexpected(os_text(s.error()));
  if (auto s = sys::flush_file(*file); !s) return std::unexpected(os_text(s.error()));
  if (auto s = file->close(); !s) return std::unexpected(os_text(s.error()));
  std::string doomed = path;
  if (auto parent = core::parent_path(path)) {
    std::string temp = core::join_path(*parent, store::new_id() + ".tmp");
    if (sys::move_file(path, temp, /*replace_existing=*/false)) doomed = temp;
  }
  if (auto s = sys::delete_file(doomed); !s) return std::unexpected(os_text(s.error()));
  return {};
}

JobOutcome run_wipe(JobContext& ctx, const std::vector<std::string>& paths) {
  ctx.insert_row(JobKind::Wipe, records::to_json(SpecPaths{paths, std::nullopt}));
  ctx.set_state(JobState::Counting);
  auto [files, bytes] = sys::count_files(paths);
  ctx.files_total = files;
  ctx.bytes_total = bytes;
  ctx.set_state(JobState::Running);
  ctx.send_progress();
  std::vector<std::string> refresh;
  for (const auto& p : paths)
    if (auto parent = core::parent_path(p)) refresh.push_back(*parent);
  sorted_unique_paths(refresh);

  std::vector<std::string> file_list, folder_list;
  for (const auto& p : paths) {
    if (!is_real_folder(p)) {
      file_list.push_back(p);
      continue;
    }
    std::vector<std::string> stack{p};
    while (!stack.empty()) {
      std::string folder = std::move(stack.back());
      stack.pop_back();
      folder_list.push_back(folder);
      auto entries = sys::list_folder_kinds(folder);
      if (!entries) continue;
      for (const auto& e : *entries) {
        std::string full = core::join_path(folder, e.name);
        if (e.kind == sys::EntryKind::Folder)
          stack.push_back(std::move(full));
        else
          file_list.push_back(std::move(full));
      }
    }
  }

  uint64_t failed = 0;
  bool stopped = false;
  for (const auto& f : file_list) {
    if (ctx.control->stopped()) {
      stopped = true;
      break;
    }
    ctx.control->set_current(core::path_leaf_name(f));
    auto r = wipe_file(*ctx.control, f);
    if (r) {
      ctx.log("wipe", f, std::nullopt, "ok");
    } else {
      ctx.log("wipe", f, std::nullopt, "failed", r.error());
      ++failed;
    }
    ++ctx.control->files_done;
    ctx.send_progress();
  }

  std::stable_sort(folder_list.begin(), folder_list.end(),
                   [](const auto& a, const auto& b) { return a.size() > b.size(); });
  for (const auto& folder : folder_list) (void)sys::remove_directory(folder);

  uint64_t wiped = 0;
  for (const auto& p : paths)
    if (!item_exists(p)) ++wiped;
  std::string head = i18n::fill_placeholders(i18n::translate("", "Wiped {0}"), {items_text(wiped)});
  if (failed) {
    std::string error = i18n::fill_placeholders(i18n::translate("", "{0} couldn't be wiped"), {items_text(failed)});
    ctx.set_state(JobState::Failed, error);
    return JobFailed{head + "; " + error, std::move(refresh)};
  }
  if (stopped) {
    ctx.set_state(JobState::Failed, std::string("stopped"));
    return JobFailed{head + "; stopped", std::move(refresh)};
  }
  ctx.set_state(JobState::Done);
  return JobDone{std::move(head), std::move(refresh), {}};
}

}  // namespace orv::jobs
