/*
 * Builds the rule for a simple search, runs one search on the calling thread and words its status
 * line. find_worker either filters the previous results or lets up to two outside indexes answer
 * the folders they cover, then walks whatever folders remain. Index matches and walk matches go
 * into one Sink, which owns the running counters and posts a batch when enough time has passed.
 * Paths reported by an index that then failed are kept in a set, so the walk can leave them out.
 * The stop flag is polled along the way, and each route through the worker ends with a batch
 * marked done.
 */
#include "tools/find.h"

#include <unordered_set>

#include "core/format.h"
#include "core/path.h"
#include "core/rule_match.h"
#include "core/text_split.h"
#include "core/unicode.h"
#include "i18n/translate.h"
#include "records/sync.h"
#include "shell/everything.h"
#include "shell/find_index.h"
#include "shell/search_index.h"
#include "sys/clock.h"
#include "sys/entry_kinds.h"
#include "sys/files.h"
#include "sys/fs_list.h"
#include "sys/systime.h"
#include "tools/scans.h"
#include "vfs/archive_kind.h"
#include "vfs/archive_list.h"

namespace orv::tools {
namespace {

using core::Clause;
using core::ClauseField;
using core::ClauseOp;
using i18n::fill_placeholders;
using i18n::translate;

// The time is compared only when flush_if_due is called, so this is the shortest gap between two
// batches, not a timer; one slow folder stretches it.
constexpr int64_t kBatchEveryMs = 300;

bool has_wildcard(std::string_view s) { return s.find_first_of("*?") != std::string_view::npos; }

// Every character that could mean something to the expression engine is escaped.
std::string regex_literal(std::string_view s) {
  std::string out;
  for (char c : s) {
    const auto u = static_cast<unsigned char>(c);
    // Bytes from 0x80 up are parts of UTF-8 characters and pass unescaped, so no character is
    // split by a backslash. The unsigned cast above matters, because isalnum is undefined for
    // negative char values. "a.b c" becomes "a\.b c".
    if (u < 0x80 && !std::isalnum(u) && c != ' ' && c != '_') out += '\\';
    out += c;
  }
  return out;
}

// Wildcards as an expression over the whole name; a plain piece is found anywhere.
std::string piece_expression(std::string_view piece) {
  // The result for a plain piece carries no anchors; a caller that wants the whole name has to add
  // them.
  if (!has_wildcard(piece)) return regex_literal(piece);
  return core::anchored_name_regex(piece);
}

// Carries the three matching switches of the panel over to the clause; new_clause alone isn't
// given them, which is why the kind, date and size clauses are built without this helper.
Clause text_clause(ClauseField field, ClauseOp op, std::string value, const FindFields& f) {
  Clause c = core::new_clause(field, op, value);
  c.case_ = f.case_;
  c.accents = f.accents;
  c.whole_words = f.whole_words;
  return c;
}

// Gives the local calendar day of a UTC time, as in "2024-03-05": ten characters and the
// terminator, which fit the buffer.
std::string date_text(int64_t ms) {
  core::LocalDateTime t = sys::local_from_utc(ms);
  char buf[16];
  std::snprintf(buf, sizeof buf, "%04u-%02u-%02u", unsigned(t.year), unsigned(t.month), unsigned(t.day));
  return buf;
}

// A clause on names, sizes, dates or attributes needs each item's facts;
// the others are answered from the name and kind the listing gives.
bool needs_facts(const core::CompiledRule& rule) {
  // One such clause is enough, since Walk picks a single way of listing for its whole run.
  for (const auto& c : rule.clauses) {
    switch (c.field.kind) {
      case core::ClauseFieldKind::Size:
      case core::ClauseFieldKind::Modified:
      case core::ClauseFieldKind::Created:
      case core::ClauseFieldKind::Attributes:
      case core::ClauseFieldKind::Property: return true;
      default: break;
    }
  }
  return false;
}

// The worker's side of the batches: what was found since the last one and
// the counters.
class Sink {
 public:
  // Both arguments are kept as references, so the request and the callback must outlive the sink.
  // find_worker takes its request by value and declares the sink after it, which gives that order.
  Sink(const FindRequest& request, const FindPost& post) : request_(request), post_(post) {}

  void add(std::string path) {
    pending_.push_back(std::move(path));
    // Counts from the start of the search; flush empties the pending paths but leaves this total
    // alone.
    ++batch_.found_count;
  }
  void flush_if_due() {
    if (sys::steady_ms() - last_ > kBatchEveryMs) flush(false);
  }
  // Posts even when no path is pending, so the folder counters still reach the window during a
  // search that finds nothing.
  void flush(bool done) {
    // A copy is sent and batch_ stays behind with its counters. The paths gather in pending_, so
    // the copy starts with an empty list.
    FindBatch b = batch_;
    b.found = std::move(pending_);
    b.run = request_.run;
    b.window = request_.window;
    b.done = done;
    // A moved-from vector has no guaranteed content, so it is set to empty before the next add.
    pending_ = {};
    // Taken before the callback runs, so time spent in it counts towards the next interval.
    last_ = sys::steady_ms();
    post_(std::move(b));
  }
  // Hands out a reference so that find_worker and Walk can raise the counters in place; the next
  // flush carries them.
  FindBatch& counters() { return batch_; }

 private:
  const FindRequest& request_;
  const FindPost& post_;
  FindBatch batch_;
  std::vector<std::string> pending_;
  // Starting at construction rather than at zero keeps the first flush_if_due from posting at
  // once.
  int64_t last_ = sys::steady_ms();
};

// An outside index's search, its matches fed into the sink as they come.
// Paths it found stay in `found` so that a walk after its failure doesn't
// report them twice.
struct IndexStage {
  // The callback below captures this object and ctx points at its sink, so a stage has to stay
  // where it was built: it must not be copied or moved while a search uses it.
  shell::FindResultSink sink;
  shell::FindIndexContext ctx;
  std::unordered_set<std::string> found;

  IndexStage(const FindRequest& r, Sink& out, std::vector<std::string> folders) {
    sink.post = [this, &out](std::vector<std::string> matches, uint64_t) {
      for (auto& p : matches) {
        // The copy into the set has to come before the move on the next line, which leaves p
        // without its text.
        found.insert(p);
        out.add(std::move(p));
      }
      out.flush_if_due();
    };
    ctx.folders = std::move(folders);
    ctx.skip = r.skip;
    ctx.excluded_keys = r.exclude_keys;
    // Holds the request by reference, so the stage can't outlive the worker's own copy of it.
    ctx.matches_filter = [&r](std::string_view path) { return path_matches_filter(path, r.rule); };
    ctx.sink = &sink;
  }
  // Hands over what is still pending.
  void finish() { sink.hand_over(); }
};

// Walks folders depth first with its own stack instead of recursion, so deep trees don't use up
// the thread's stack. Each listed entry is tested against the skip pattern and the excluded
// folders, then the rule, and may then be opened as an archive or queued as a subfolder. The
// request, the sink and the reported set are held by reference.
class Walk {
 public:
  Walk(const FindRequest& r, Sink& sink, const std::unordered_set<std::string>& reported)
      : r_(r), sink_(sink), reported_(reported), facts_(needs_facts(r.rule)),
        has_skip_(!r.skip.patterns.empty() || r.skip.regex), has_exclude_(!r.exclude_keys.empty()) {}

  void run(const std::string& root) {
    std::vector<std::string> stack{root};
    std::vector<std::string> below;
    while (!stack.empty()) {
      // Checked once per folder; a listing that has begun is finished, apart from archives, which
      // check between their entries.
      if (stopped()) return;
      std::string folder = std::move(stack.back());
      stack.pop_back();
      below.clear();
      // A false result means the folder couldn't be listed: it is counted as unreadable and the
      // walk goes on with the next one.
      if (facts_ ? !list_with_facts(folder, below) : !list_names(folder, below)) {
        ++sink_.counters().unreadable_folders;
        continue;
      }
      ++sink_.counters().folders_looked;
      // Pushed in reverse because the stack gives back the last one first: for subfolders A, B the
      // pushes are B, A, and A is walked next.
      for (auto it = below.rbegin(); it != below.rend(); ++it) stack.push_back(std::move(*it));
      sink_.flush_if_due();
    }
  }

 private:
  // Relaxed order is enough, as the flag announces no other data.
  bool stopped() const { return r_.stop->load(std::memory_order_relaxed); }

  // An entry's path, made once the entry needs it (most names only go
  // through the rule).
  struct LazyPath {
    // Views into the folder's and entry's strings, so both must stay unchanged until the path is
    // made. An empty `path` means it hasn't been made yet.
    std::string_view folder, name;
    std::string path;
    std::string& get() {
      if (path.empty()) path = core::join_path(folder, name);
      return path;
    }
  };

  // Whether an entry takes part at all.
  bool admitted(std::string_view name, LazyPath& path) {
    // The name test goes first because it needs no path; the full path is built here only when
    // there are excluded folders. A folder turned down here isn't queued either, so its whole
    // branch is left out.
    if (has_skip_ && core::skip_pattern_matches_name(r_.skip, name)) return false;
    return !(has_exclude_ && shell::path_within_any(path.get(), r_.exclude_keys));
  }

  void found(std::string path) {
    // The empty test spares the hash lookup in the usual case where no index failed.
    if (!reported_.empty() && reported_.contains(path)) return;
    sink_.add(std::move(path));
  }

  bool list_names(const std::string& folder, std::vector<std::string>& below) {
    auto entries = sys::list_folder_kinds(folder);
    if (!entries) return false;
    for (auto& e : *entries) {
      LazyPath path{folder, e.name, {}};
      if (!admitted(e.name, path)) continue;
      const bool is_folder = e.kind == sys::EntryKind::Folder;
      core::RuleItem item;
      item.name = e.name;
      item.folder = folder;
      item.is_folder = is_folder;
      // Text and properties are handed over as callbacks, so the path is joined only if one of
      // them is called or a later step needs it.
      if (core::rule_matches_with(r_.rule, item, [&] { return read_text_file(path.get()); },
                                  [&](uint8_t i) { return read_rule_property(path.get(), i); }))
        found(path.get());
      if (r_.archives && !is_folder && vfs::is_archive_path(e.name)) look_inside(path.get());
      // Last on purpose: the move empties the path, which the match and the archive step above
      // still use.
      if (is_folder && r_.subfolders) below.push_back(std::move(path.get()));
    }
    return true;
  }

  // The counterpart of list_names for rules that need sizes, dates, attributes or properties; the
  // order of steps is the same.
  bool list_with_facts(const std::string& folder, std::vector<std::string>& below) {
    auto handle = sys::find_first_file_ex(core::join_path(folder, "*"));
    if (!handle) return false;
    auto entries = sys::find_next_files(*handle);
    if (!entries) return false;
    for (auto& e : *entries) {
      LazyPath path{folder, e.name, {}};
      if (!admitted(e.name, path)) continue;
      const bool is_folder = is_plain_folder(e);
      if (core::rule_matches_with(r_.rule, rule_item(e, folder), [&] { return read_text_file(path.get()); },
                                  [&](uint8_t i) { return read_rule_property(path.get(), i); }))
        found(path.get());
      // Tests the directory attribute and not is_folder, because a link to a folder isn't a plain
      // folder and would otherwise pass as an archive if its name looked like one.
      if (r_.archives && !(e.attributes & sys::FILE_ATTRIBUTE_DIRECTORY) && vfs::is_archive_path(e.name))
        look_inside(path.get());
      // Only plain folders are entered: never a link, a junction or another reparse point.
      if (is_folder && r_.subfolders) below.push_back(std::move(path.get()));
    }
    return true;
  }

  // A match inside an archive is the archive's path joined with the inner path.
  void look_inside(const std::string& archive) {
    auto entries = vfs::list_archive(archive);
    // An archive that can't be listed is passed over without raising the unreadable folder count.
    if (!entries) return;
    for (const auto& e : *entries) {
      if (stopped()) return;
      std::string inner = core::join_path(archive, e.path);
      std::string leaf = core::path_leaf_name(inner);
      if (has_skip_ && core::skip_pattern_matches_name(r_.skip, leaf)) continue;
      std::string folder = core::parent_path(inner).value_or(archive);
      core::RuleItem item;
      item.name = leaf;
      item.folder = folder;
      item.size = e.size;
      // A negative time is raised to 0.
      item.modified = std::max<int64_t>(e.modified, 0);
      item.is_folder = e.is_dir;
      // Text and property clauses never match inside an archive.
      if (core::rule_matches(r_.rule, item, [] { return std::optional<std::string>(); })) found(std::move(inner));
    }
  }

  const FindRequest& r_;
  Sink& sink_;
  const std::unordered_set<std::string>& reported_;
  const bool facts_;
  const bool has_skip_;
  const bool has_exclude_;
};

bool covered_by_everything(std::string_view folder) {
  // Needs a drive prefix such as "C:", so a network path like "\\host\share" stays with the other
  // folders.
  return folder.size() >= 2 && folder[1] == ':' && shell::everything_indexes_drive(folder);
}

std::string folders_text(uint64_t n) {
  // The count goes in twice: first to choose the plural form, then to be written with grouped
  // digits.
  return counted(i18n::translate_plural("", "{n} folder", "{n} folders", static_cast<int64_t>(n)), n);
}

}  // namespace

std::string counted(std::string form, uint64_t n) {
  std::string digits = core::group_digits(n);
  // Replaces every "{n}" and resumes behind the inserted digits, so the text just written isn't
  // searched again.
  for (size_t at = form.find("{n}"); at != std::string::npos; at = form.find("{n}", at + digits.size()))
    form.replace(at, 3, digits);
  return form;
}

// Clauses are added in a fixed order: name, kind or type group, date, size, text. Name and text
// are trimmed first, and blanks alone add no clause.
core::Rule find_rule_from_fields(const FindFields& f, int64_t now) {
  core::Rule rule;
  auto& out = rule.clauses;
  if (std::string_view name = core::trim_white(f.name); !name.empty()) {
    if (f.name_mode == 1) {
      out.push_back(text_clause(ClauseField::Name, ClauseOp::Regex, std::string(name), f));
    } else if (f.name_mode == 2) {
      out.push_back(text_clause(ClauseField::Name, ClauseOp::Words, std::string(name), f));
    } else if (!has_wildcard(name)) {
      // Without wildcards the name is looked for as typed, a ";" included.
      out.push_back(text_clause(ClauseField::Name, ClauseOp::Contains, std::string(name), f));
    } else if (name.find(';') == std::string_view::npos) {
      out.push_back(text_clause(ClauseField::Name, ClauseOp::Matches, std::string(name), f));
    } else {
      // "*.jpg; *.jpeg; report": any of the whole names, as one expression.
      std::string expression;
      // "*.jpg; report" gives two alternatives joined with "|": the anchored expression for
      // "*.jpg" and "^report$".
      for (const auto& p : core::split_on_semicolons(name)) {
        std::string piece = piece_expression(p);
        // Without the anchors "report" would also match "my report.txt", unlike its neighbours,
        // which cover the whole name.
        if (!has_wildcard(p)) piece = "^" + piece + "$";
        expression += (expression.empty() ? "" : "|") + piece;
      }
      Clause c = text_clause(ClauseField::Name, ClauseOp::Regex, std::move(expression), f);
      // text_clause copied the panel's switch, but the pieces already span the whole name.
      c.whole_words = false;
      out.push_back(std::move(c));
    }
  }
  if (f.kind == 1) out.push_back(core::new_clause(ClauseField::Kind, ClauseOp::Files, ""));
  if (f.kind == 2) out.push_back(core::new_clause(ClauseField::Kind, ClauseOp::Folders, ""));
  // The lower bound is tested first because the subtraction is unsigned and would wrap for smaller
  // kinds. Kind 4 takes groups[1]; a kind past the last group adds no clause.
  if (f.kind >= 3 && f.kind - 3 < f.groups.size())
    out.push_back(core::new_clause(ClauseField::Extension, ClauseOp::Is, f.groups[f.kind - 3]));
  const ClauseField date = f.date_field == 1 ? ClauseField::Created : ClauseField::Modified;
  switch (f.date) {
    case 1: out.push_back(core::new_clause(date, ClauseOp::After, date_text(now))); break;
    case 2: out.push_back(core::new_clause(date, ClauseOp::WithinDays, "7")); break;
    case 3: out.push_back(core::new_clause(date, ClauseOp::WithinDays, "30")); break;
    case 4: out.push_back(core::new_clause(date, ClauseOp::WithinDays, "365")); break;
    case 5: out.push_back(core::new_clause(date, ClauseOp::OlderThanDays, "365")); break;
    // With one end left blank the range becomes open: a start alone means after it, an end alone
    // before it. With both blank there is no date clause.
    case 6: {
      std::string_view from = core::trim_white(f.date_from), to = core::trim_white(f.date_to);
      if (!from.empty() && !to.empty())
        out.push_back(core::new_clause(date, ClauseOp::Between, std::string(from) + " - " + std::string(to)));
      else if (!from.empty())
        out.push_back(core::new_clause(date, ClauseOp::After, std::string(from)));
      else if (!to.empty())
        out.push_back(core::new_clause(date, ClauseOp::Before, std::string(to)));
      break;
    }
    default: break;
  }
  const std::string size(core::trim_white(f.size)), size_to(core::trim_white(f.size_to));
  switch (f.size_op) {
    case 1: out.push_back(core::new_clause(ClauseField::Size, ClauseOp::Bigger, size)); break;
    case 2: out.push_back(core::new_clause(ClauseField::Size, ClauseOp::Smaller, size)); break;
    case 3: out.push_back(core::new_clause(ClauseField::Size, ClauseOp::Is, size)); break;
    case 4:
    case 5: {
      // A range needs both ends; if either is blank the value is left empty rather than half
      // written.
      Clause c = core::new_clause(ClauseField::Size, ClauseOp::Between,
                                  size.empty() || size_to.empty() ? "" : size + " - " + size_to);
      // "Not between" is the same range clause negated.
      c.not_ = f.size_op == 5;
      out.push_back(std::move(c));
      break;
    }
    default: break;
  }
  if (std::string_view text = core::trim_white(f.text); !text.empty()) {
    const ClauseOp op = f.text_mode == 1 ? ClauseOp::Regex : f.text_mode == 2 ? ClauseOp::Words : ClauseOp::Contains;
    out.push_back(text_clause(ClauseField::Text, op, std::string(text), f));
  }
  return rule;
}

// The request is taken by value, so the sink, the index stages and the walk can refer to it for
// the whole run.
void find_worker(FindRequest r, const FindPost& post) {
  Sink sink(r, post);
  if (r.in_results) {
    for (const auto& path : r.previous_results) {
      // Leaves the loop rather than the function, so the final batch below is still sent.
      if (r.stop->load(std::memory_order_relaxed)) break;
      if (!core::skip_pattern_matches_path(r.skip, r.look_in, path) && !shell::path_within_any(path, r.exclude_keys) &&
          path_matches_filter(path, r.rule))
        sink.add(path);
      sink.flush_if_due();
    }
    sink.flush(true);
    return;
  }

  // The folders still to be searched. Each index stage takes out what it answered, and the walk
  // gets what is left.
  std::vector<std::string> remaining = r.folders;
  std::unordered_set<std::string> reported;  // by an index that failed afterwards
  if (r.use_everything && shell::everything_db_loaded()) {
    std::vector<std::string> covered, others;
    for (const auto& f : remaining) (covered_by_everything(f) ? covered : others).push_back(f);
    if (!covered.empty()) {
      // The stage receives its own copy of the list, since `covered` is needed again if the search
      // fails.
      IndexStage stage(r, sink, covered);
      auto failed = shell::everything_search(shell::everything_search_text(covered, r.subfolders, r.name_text), *r.stop,
                                             stage.ctx);
      // Comes before the result is looked at, so matches already received are reported whether or
      // not the search failed.
      stage.finish();
      if (!failed) {
        sink.counters().with_everything = true;
        remaining = std::move(others);
      } else {
        // Not running, didn't take the search or didn't answer: walked instead.
        reported.merge(stage.found);
        remaining = std::move(others);
        remaining.insert(remaining.end(), covered.begin(), covered.end());
      }
    }
  }
  if (r.use_index && !remaining.empty() && !r.stop->load()) {
    auto split = records::split_indexed_folders(remaining, shell::windows_index_covers);
    // Folders the system index doesn't cover count as direct from the start. With three folders of
    // which two are covered this is 1, and it rises to 3 if the index search fails.
    sink.counters().direct_folders = split.others.size();
    remaining = split.others;
    if (!split.covered.empty()) {
      IndexStage stage(r, sink, split.covered);
      auto failed = shell::windows_search(
          shell::windows_search_sql(split.covered, r.subfolders, r.name_text, r.content_text), *r.stop, stage.ctx);
      stage.finish();
      if (failed) {
        reported.merge(stage.found);
        remaining.insert(remaining.end(), split.covered.begin(), split.covered.end());
        sink.counters().direct_folders += split.covered.size();
      }
    }
  }
  // Built after the index stages, when the reported set is complete; the walk reads it but doesn't
  // change it.
  Walk walk(r, sink, reported);
  // Once the stop flag is set, each remaining run returns before listing anything.
  for (const auto& folder : remaining) walk.run(folder);
  sink.flush(true);
}

std::string find_status_text(const FindBatch& b, bool stopped) {
  std::string extras;
  if (b.unreadable_folders)
    extras += fill_placeholders(translate("", " · {0} couldn't be opened"),
                                {folders_text(b.unreadable_folders)});
  if (b.direct_folders)
    extras += fill_placeholders(translate("", " · {0} in the system's search index, so searched directly"),
                                {b.direct_folders == 1 ? translate("", "1 folder isn't")
                                                       : translate("", "some folders aren't")});
  if (b.with_everything) extras += translate("", " · with the file-name index");
  std::string folders;
  // Stays empty when no folder was walked, as when an index answered everything, so the line then
  // names no folder count.
  if (b.folders_looked)
    folders = fill_placeholders(translate("", " in {0}"), {folders_text(b.folders_looked)});
  if (!b.done)
    return fill_placeholders(translate("", "Looked{0} · {1} found{2}"),
                             {folders, core::group_digits(b.found_count), extras});
  // Tested before `stopped`, so a search stopped without a match also reads as nothing found.
  if (b.found_count == 0) return fill_placeholders(translate("", "Nothing found{0}{1}"), {folders, extras});
  return (stopped ? translate("", "Stopped: found") : translate("", "Found")) + " " +
         counted(i18n::translate_plural("", "{n} item", "{n} items", static_cast<int64_t>(b.found_count)), b.found_count) +
         folders + extras;
}

}  // namespace orv::tools
