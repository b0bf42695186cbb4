/*
 * Finds duplicate files and words the results. check_dupes_start turns the typed folders and skip
 * pattern into checked values; duplicates_worker walks the folders of a request, drops repeated
 * files, groups the rest and takes out those that changed meanwhile. The sets hold positions in
 * the result's `files`, so that list must keep its order once grouping has begun, and the text
 * functions need the files and sets of the same result. The shared stop flag is the one way to end
 * a run early.
 */
#include "tools/dupes.h"

#include <set>
#include <unordered_set>

#include "core/format.h"
#include "core/path.h"
#include "core/unicode.h"
#include "i18n/translate.h"
#include "shell/shell_new.h"
#include "sys/clock.h"
#include "sys/entry_kinds.h"
#include "sys/expected.h"
#include "sys/files.h"
#include "sys/paths.h"
#include "tools/find.h"
#include "tools/scans.h"
#include "vfs/dupe_files.h"

namespace orv::tools {
namespace {

using i18n::fill_placeholders;
using i18n::translate;

constexpr int64_t kProgressEveryMs = 300;

int64_t signed_count(uint64_t n) { return static_cast<int64_t>(n); }
std::string files_text(uint64_t n) { return counted(i18n::translate_plural("", "{n} file", "{n} files", signed_count(n)), n); }
std::string copies_text(uint64_t n) {
  return counted(i18n::translate_plural("", "{n} copy", "{n} copies", signed_count(n)), n);
}

// "No duplicates among {0}", "{0} among {1} · {2} could go[, freeing {3}]".
std::string dupes_found_text(const std::vector<core::DupeFile>& files, const core::DupeSets& sets,
                             core::DupeMatch match) {
  if (sets.empty()) return fill_placeholders(translate("", "No duplicates among {0}"), {files_text(files.size())});
  uint64_t copies = 0;
  // One file of each set stays, so sets of 3 and 2 files give 3 copies that could go. An empty set
  // would wrap the unsigned subtraction; a set must have at least one member.
  for (const auto& s : sets) copies += s.size() - 1;
  std::vector<std::string> args{
      counted(i18n::translate_plural("", "{n} set", "{n} sets", signed_count(sets.size())), sets.size()),
      files_text(files.size()), copies_text(copies)};
  // Files that share a name can differ in size and content, so no freed amount is given for them.
  if (match == core::DupeMatch::Name) return fill_placeholders(translate("", "{0} among {1} \u00b7 {2} could go"), args);
  args.push_back(core::format_size(core::duplicates_wasted_bytes(files, sets)));
  return fill_placeholders(translate("", "{0} among {1} \u00b7 {2} could go, freeing {3}"), args);
}

}  // namespace

sys::Expected<DupesStart, std::string> check_dupes_start(std::string_view folders, std::string_view skip,
                                                         const Normalize& normalize) {
  DupesStart start;
  start.folders = resolve_folder_input(folders, normalize);
  if (start.folders.empty()) return std::unexpected(translate("", "Type a folder to look in, or press This folder."));
  // One unsuitable folder refuses the whole search, and the message names the first such one. The
  // skip pattern is parsed after this, so a folder's message comes before the pattern's.
  for (const auto& f : start.folders) {
    // A plain folder of a drive, readable, and no folder link.
    auto item = sys::file_info(f, /*follow_links=*/false);
    if (!is_plain_place(f) || !item || !item->is_dir || item->is_link)
      return std::unexpected(fill_placeholders(translate("", "{0} isn't a folder that can be searched."), {f}));
  }
  auto pattern = core::parse_skip_pattern(skip);
  if (!pattern) return std::unexpected(pattern.error());
  start.skip = std::move(*pattern);
  return start;
}

DupesResult duplicates_worker(const DupesRequest& q, const std::function<void(DupesProgress)>& progress) {
  DupesResult out;
  out.run = q.run;
  out.window = q.window;
  // Relaxed order is enough because the flag carries no other data with it; the worker only has to
  // see it sooner or later.
  auto stopped = [&] { return q.stop->load(std::memory_order_relaxed); };
  const bool has_skip = !q.skip.patterns.empty() || q.skip.regex;
  int64_t last = sys::steady_ms();
  for (const auto& root : q.folders) {
    // Folders wait on an explicit stack, so a deep tree doesn't use up the thread's call stack.
    // The stop flag is looked at between folders, which means a folder once listed is gone through
    // to its end.
    std::vector<std::string> stack{root};
    while (!stack.empty() && !stopped()) {
      std::string folder = std::move(stack.back());
      stack.pop_back();
      auto entries = sys::list_folder_facts(folder);
      // A folder that can't be listed is passed over without a note in the result, even when it is
      // one of the given roots.
      if (!entries) continue;
      std::vector<std::string> below;
      for (auto& e : *entries) {
        // This comes before the kind is looked at, so a matching folder drops out with everything
        // below it.
        if (has_skip && core::skip_pattern_matches_name(q.skip, e.name)) continue;
        if (e.kind == sys::EntryKind::Link) continue;  // a link is never a candidate
        std::string path = core::join_path(folder, e.name);
        if (e.kind == sys::EntryKind::Folder) {
          if (q.subfolders) below.push_back(std::move(path));
          continue;
        }
        // `e.name` may be moved from here because join_path has already used it. A time before
        // 1970 is stored as 0.
        out.files.push_back(
            {std::move(path), std::move(e.name), e.size, std::max<int64_t>(e.modified_ms, 0), e.device, e.inode});
      }
      // Pushed in reverse so that they are popped in listing order: for A and B, B goes on first
      // and A is walked next, with all its subfolders before B.
      for (auto it = below.rbegin(); it != below.rend(); ++it) stack.push_back(std::move(*it));
      if (sys::steady_ms() - last > kProgressEveryMs) {
        progress({q.run, out.files.size(), q.window, false});
        last = sys::steady_ms();
      }
    }
  }
  // A file reached twice (a folder given twice or inside another one given,
  // or two names of one file) takes part once: the first of each identity.
  // Names that differ only in case are different files here.
  if (!stopped()) {
    // Device and inode are needed together, since inode numbers repeat between volumes. This has
    // to happen before the grouping, which refers to files by position.
    std::set<std::pair<uint64_t, uint64_t>> identities;
    std::erase_if(out.files, [&](const core::DupeFile& f) { return !identities.emplace(f.device, f.inode).second; });
  }
  // Sent once whatever the timer says, and after a stop as well. The count can be lower than the
  // last one reported, as repeated files are gone by now.
  progress({q.run, out.files.size(), q.window, true});
  if (!stopped()) {
    if (q.match == core::DupeMatch::Contents) {
      vfs::HeadHashCache heads(out.files, 0, q.stop.get());
      std::set<std::string> changed;
      // std::cref hands over the cache itself, so that changed() below is asked of the very object
      // that did the hashing.
      out.sets = core::find_duplicates(out.files, q.match, std::cref(heads),
                                       [&](const core::DupeFile& a, const core::DupeFile& b) {
                                         // After a stop each remaining pair counts as different
                                         // without being read, which lets the grouping finish
                                         // quickly. The sets are then incomplete, and `stopped`
                                         // tells the caller so.
                                         if (stopped()) return false;
                                         std::string moved;
                                         const bool same = vfs::same_file_content(a.path, b.path, &moved);
                                         // The pair's answer is still returned as it came; the
                                         // changed file is taken out of the sets afterwards, when
                                         // all such paths are known.
                                         if (!moved.empty()) changed.insert(std::move(moved));
                                         return same;
                                       });
      for (size_t i : heads.changed()) changed.insert(out.files[i].path);
      // A file that changed while it was read is no duplicate of anything:
      // what was read of it may be of neither version.
      if (!changed.empty()) {
        for (auto& set : out.sets)
          std::erase_if(set, [&](size_t i) { return changed.contains(out.files[i].path); });
        // A set needs two members to mean anything: if b changed, {a, b, c} stays as {a, c}, while
        // {a, b} shrinks to {a} and is dropped. This also keeps empty sets from the texts, which
        // read the first member.
        std::erase_if(out.sets, [](const std::vector<size_t>& set) { return set.size() < 2; });
        // The std::set has merged both sources of changed files and sorted them, so each path
        // appears once and the summary names the first in path order.
        out.changed.assign(changed.begin(), changed.end());
      }
    } else {
      // Matching by name reads no file, so there is neither a hash nor a comparison to pass, and
      // `changed` stays empty.
      out.sets = core::find_duplicates(out.files, q.match, {}, {});
    }
  }
  // The flag is read afresh, so a stop that arrives just after the last comparison still marks the
  // run as stopped.
  out.stopped = stopped();
  return out;
}

std::string dupes_progress_text(const DupesProgress& p) {
  return fill_placeholders(p.comparing ? translate("", "Comparing {0}\u2026") : translate("", "Looked at {0}\u2026"),
                           {files_text(p.count)});
}

std::string dupes_summary(const std::vector<core::DupeFile>& files, const core::DupeSets& sets,
                          core::DupeMatch match, const std::vector<std::string>& changed) {
  std::string text = dupes_found_text(files, sets, match);
  if (changed.empty()) return text;
  const int64_t n = signed_count(changed.size());
  // The finished sentence goes in as {0} and the note is added behind it. With three changed
  // files, {n} is 3, {1} is the first path and {2} the system's message. A path with no host form
  // is shown as it is.
  return fill_placeholders(i18n::translate_plural("", "{0} \u00b7 {n} file left out ({1}: {2})",
                                                  "{0} \u00b7 {n} files left out ({1} and more: {2})", n),
                           {std::move(text), sys::to_host(changed.front()).value_or(changed.front()),
                            sys::system_message(sys::ERROR_SOURCE_CHANGED)},
                           n);
}

std::string dupes_heading(size_t number, const std::vector<core::DupeFile>& files, const std::vector<size_t>& set,
                          core::DupeMatch match) {
  // The first member stands for the whole set, so the set must not be empty and its positions must
  // belong to `files`.
  const core::DupeFile& first = files[set.front()];
  if (match == core::DupeMatch::Name)
    return fill_placeholders(translate("", "Set {0} \u00b7 {1} files named {2}"),
                             {std::to_string(number), std::to_string(set.size()), first.name});
  // Files with the same contents have the same size, so the first one's size holds for the whole
  // set.
  return fill_placeholders(translate("", "Set {0} \u00b7 {1} copies of {2}"),
                           {std::to_string(number), std::to_string(set.size()), core::format_size_kb(first.size)});
}

std::string dupes_selected_text(uint64_t copies) {
  return fill_placeholders(translate("", "Selected {0}; one of each set isn't"),
                           {copies_text(copies)});
}

}  // namespace orv::tools
