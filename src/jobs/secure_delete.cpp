/*
 * Destroys the contents of the chosen files in place and then takes away the folders that held
 * them, as one job. run_kind hands the request's paths to run_wipe, which counts the files, walks
 * each chosen path depth first on a stack of open folders and passes what it can't open as a
 * folder to wipe_at. A failure is logged and counted while the walk goes on; a stop ends the walk.
 * The failure count and the stop flag, shared by the walk's lambdas, decide the job's end.
 */
#include "jobs/secure_delete.h"

#include <algorithm>

#include "core/path.h"
#include "i18n/translate.h"
#include "jobs/item_steps.h"
#include "jobs/job_json.h"
#include "store/ids.h"
#include "sys/entry_kinds.h"
#include "sys/expected.h"
#include "sys/files.h"
#include "sys/fs_file.h"
#include "sys/fs_walk.h"
#include "jobs/kinds.h"

namespace orv::jobs {
namespace {

// The most written at once: it bounds the buffer's memory and is the step in which bytes_done
// grows.
constexpr size_t kBlock = size_t(1) << 20;

std::string os_text(const sys::Error& e) { return sys::io_error_text(e); }

// Overwrites, cuts, renames and deletes the file `name` of the open folder;
// what its descriptor says once open decides (a link is only removed).
sys::Expected<void, std::string> wipe_at(JobControl& control, const sys::OpenFolder& folder, const std::string& name) {
  auto opened = sys::open_for_overwrite(folder, name);
  if (!opened && opened.error().code == sys::ERROR_CANT_RESOLVE_FILENAME) {
    // The link goes; what it points at stays untouched.
    if (auto removed = sys::remove_at(folder, name, false); !removed) return std::unexpected(os_text(removed.error()));
    return {};
  }
  if (!opened) return std::unexpected(os_text(opened.error()));
  // Checked before the first write, as the zeros would show under every other name of the same
  // file.
  if (opened->links > 1)
    return std::unexpected(
        i18n::translate("", "it has other hard links, so overwriting it would destroy them too"));
  sys::File& file = opened->file;
  if (opened->size > 0) {
    std::vector<char> zeros(std::min<uint64_t>(kBlock, opened->size), 0);
    // A file of 2.5 MiB takes three writes, of 1, 1 and 0.5 MiB, all from the one buffer;
    // bytes_done counts a block only once it is written.
    for (uint64_t left = opened->size; left > 0;) {
      size_t n = static_cast<size_t>(std::min<uint64_t>(left, kBlock));
      if (auto w = file.write_all(zeros.data(), n); !w) return std::unexpected(os_text(w.error()));
      left -= n;
      control.bytes_done += n;
    }
  }
  // The zeros must reach the disk before the cut: blocks still in the cache could be dropped with
  // the truncated range, leaving the old contents in place.
  if (auto s = sys::flush_file(file); !s) return std::unexpected(os_text(s.error()));
  if (auto s = sys::set_end_of_file(file, 0); !s) return std::unexpected(os_text(s.error()));
  if (auto s = sys::flush_file(file); !s) return std::unexpected(os_text(s.error()));
  if (auto s = file.close(); !s) return std::unexpected(os_text(s.error()));
  std::string doomed = name;
  // The rename is optional: when it fails, the file is removed under its own name.
  if (std::string temp = store::new_id() + ".tmp"; sys::rename_at(folder, name, temp)) doomed = temp;
  if (auto s = sys::remove_at(folder, doomed, false); !s) return std::unexpected(os_text(s.error()));
  return {};
}

}  // namespace

JobOutcome run_wipe(JobContext& ctx, const std::vector<std::string>& paths) {
  ctx.start_row(JobKind::Wipe, records::to_json(SpecPaths{locations_of(paths), std::nullopt}), JobState::Counting);
  auto [files, bytes] = sys::count_files(paths);
  ctx.files_total = files;
  ctx.bytes_total = bytes;
  ctx.set_state(JobState::Running);
  ctx.send_progress();
  std::vector<std::string> refresh;
  for (const auto& p : paths)
    if (auto parent = core::parent_path(p)) refresh.push_back(*parent);
  sorted_unique_paths(refresh);

  uint64_t failed = 0;
  bool stopped = false;
  // True only when the item is gone. False means either a failure, logged and counted here, or a
  // stop, which logs nothing and sets `stopped`. The stop is looked at between items, so a file
  // already begun is finished first. Failed items count in files_done too.
  auto wipe_one = [&](const sys::OpenFolder& folder, const std::string& name, const std::string& path) {
    if (ctx.control->stopped()) {
      stopped = true;
      return false;
    }
    ctx.control->set_current(core::path_leaf_name(path));
    auto r = wipe_at(*ctx.control, folder, name);
    if (r) {
      ctx.log("wipe", path, std::nullopt, "ok");
    } else {
      ctx.log("wipe", path, std::nullopt, "failed", r.error());
      ++failed;
    }
    ++ctx.control->files_done;
    ctx.send_progress();
    return r.has_value();
  };
  // A folder that can't be read or removed is a failure of its own, unless
  // something inside it failed already (which is why it stays).
  auto folder_failed = [&](const std::string& path, const sys::Error& e) {
    ctx.log("wipe", path, std::nullopt, "failed", os_text(e));
    ++failed;
  };

  // Each folder is held open and its items are reached from it by name, so
  // a folder swapped for a link meanwhile is never followed out of the tree.
  struct Frame {
    sys::OpenFolder folder;
    std::string path, name;
    std::vector<sys::KindEntry> entries;
    size_t next = 0;
    bool left = false;  // something inside stays
  };
  for (const auto& p : paths) {
    if (stopped) break;
    auto top = sys::open_walk_parent(p);
    if (!top) {
      ctx.log("wipe", p, std::nullopt, "failed", os_text(top.error()));
      ++failed;
      continue;
    }
    const auto& [top_parent, top_name] = *top;
    // A chosen path that doesn't open as a folder is wiped as a single item from its parent.
    auto opened = sys::open_subfolder(top_parent, top_name);
    if (!opened) {
      wipe_one(top_parent, top_name, p);
      continue;
    }
    std::vector<Frame> stack;
    auto push = [&](sys::OpenFolder folder, std::string path, std::string name) {
      // Listed once, on entry. When the listing fails, the frame starts with `left` set, so that
      // the folder's failed removal isn't counted a second time.
      auto entries = sys::list_open_folder(folder);
      if (!entries) folder_failed(path, entries.error());
      stack.push_back({std::move(folder), std::move(path), std::move(name),
                       entries.value_or(std::vector<sys::KindEntry>{}), 0, !entries});
    };
    push(std::move(*opened), p, top_name);
    while (!stack.empty() && !stopped) {
      Frame& f = stack.back();
      if (f.next < f.entries.size()) {
        const sys::KindEntry& e = f.entries[f.next++];
        std::string full = core::join_path(f.path, e.name);
        if (e.kind == sys::EntryKind::Folder) {
          // A folder that can't be opened falls through to wipe_one, and its outcome is logged
          // like a file's.
          if (auto sub = sys::open_subfolder(f.folder, e.name)) {
            // The push may move the stack's storage, so `f` and `e` must not be used after it; the
            // name is passed by value for the same reason.
            push(std::move(*sub), std::move(full), e.name);
            continue;
          }
        }
        if (!wipe_one(f.folder, e.name, full)) f.left = true;
        continue;
      }
      // Taken out first, as the pop destroys the frame, and with it the folder's own OpenFolder,
      // before the folder is removed through its parent.
      std::string name = std::move(f.name), path = std::move(f.path);
      bool left = f.left || stopped;
      stack.pop_back();
      auto removed = sys::remove_at(stack.empty() ? top_parent : stack.back().folder, stack.empty() ? top_name : name,
                                    true);
      if (!removed && !left) folder_failed(path, removed.error());
      // Passes the reason up: when a\b\f fails, f alone is counted, and b and a stay without
      // failures of their own.
      if (!removed && !stack.empty()) stack.back().left = true;
    }
  }

  // Counts chosen paths, not files: a chosen folder of three files with one failure gives 0 wiped
  // and 1 that couldn't be.
  uint64_t wiped = 0;
  for (const auto& p : paths)
    if (!item_exists(p)) ++wiped;
  std::string head = i18n::fill_placeholders(i18n::translate("", "Wiped {0}"), {items_text(wiped)});
  // Failures go before a stop: a job with both ends with the failure text.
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

JobOutcome run_kind(JobContext& ctx, spec::Wipe& s) { return run_wipe(ctx, texts_of(s.paths)); }

}  // namespace orv::jobs
