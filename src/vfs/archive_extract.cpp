#include "vfs/archive_extract.h"

#include <algorithm>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <numeric>
#include <optional>
#include <set>
#include <thread>
#include <unordered_map>

#include <zlib.h>

#include "core/path.h"
#include "core/unicode.h"
#include "sys/expected.h"
#include "sys/libarchive.h"
#include "sys/file_copy.h"
#include "sys/files.h"
#include "sys/fs_file.h"
#include "sys/fs_links.h"
#include "sys/held_tree.h"
#include "sys/whole_items.h"
#include "vfs/archive_kind.h"
#include "vfs/archive_list.h"
#include "vfs/archive_reader.h"
#include "vfs/listing.h"
#include "vfs/seven_z.h"
#include "vfs/test_hooks.h"
#include "vfs/unrar.h"

namespace orv::vfs {
namespace {

// One file to write: an entry of the listing and the selected item it comes
// under (whose target folder or name it is written below). Small on purpose:
// an archive may hold millions of files.
struct ExtractItem {
  size_t entry = 0;  // index into the listing
  size_t top = 0;    // index into the plan's top targets
};

std::string leaf_of(std::string_view path) {
  auto slash = path.find_last_of('\\');
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

// The zeros a reader gives for a hole: a block that points into them is
// written as a hole.
const std::string& hole_zeros() {
  static const std::string zeros(64 * 1024, '\0');
  return zeros;
}

bool is_hole(std::string_view block) {
  const std::string& z = hole_zeros();
  return block.data() >= z.data() && block.data() + block.size() <= z.data() + z.size() && !block.empty();
}

// A reader over the data of the current libarchive entry. The holes of a
// sparse tar entry (blocks that start past the data so far, and up to `size`
// after the last block) come back as hole blocks of zeros.
ReadBlock entry_reader(archive* a, uint64_t size) {
  struct State {
    uint64_t pos = 0;
    const char* pending = nullptr;
    size_t pending_len = 0;
    uint64_t pending_off = 0;
    bool ended = false;
  };
  const std::string& zeros = hole_zeros();
  auto st = std::make_shared<State>();
  return [a, size, st, &zeros]() -> sys::Expected<std::string_view, std::string> {
    auto hole = [&](uint64_t until) {
      size_t n = static_cast<size_t>(std::min<uint64_t>(until - st->pos, zeros.size()));
      st->pos += n;
      return std::string_view(zeros.data(), n);
    };
    for (;;) {
      if (st->pending) {
        if (st->pending_off > st->pos) return hole(st->pending_off);
        std::string_view block(st->pending, st->pending_len);
        st->pos += st->pending_len;
        st->pending = nullptr;
        return block;
      }
      if (st->ended) return st->pos < size ? hole(size) : std::string_view();
      const void* buf = nullptr;
      size_t len = 0;
      la_int64_t offset = 0;
      int r = archive_read_data_block(a, &buf, &len, &offset);
      if (r == ARCHIVE_EOF) {
        st->ended = true;
        continue;
      }
      // A warning while data is read is a checksum that doesn't match.
      if (r < ARCHIVE_OK) {
        std::string text = detail::reader_error(a);
        // The reader's word for a password is "passphrase".
        if (detail::is_encryption_error(text)) text = "wrong password (" + text + ")";
        return std::unexpected(text);
      }
      if (len == 0) continue;
      st->pending = static_cast<const char*>(buf);
      st->pending_len = len;
      st->pending_off = offset < 0 ? st->pos : static_cast<uint64_t>(offset);
    }
  };
}

struct Plan {
  const std::vector<ArchiveEntry>* list = nullptr;  // sorted by compare_entry_paths
  std::vector<ExtractItem> items;                   // files, in listing order within each selected item
  std::vector<ExtractItem> links;                   // links, made once everything else is written
  std::vector<ExtractItem> folders;                 // folders made for entries, parents first
  std::vector<size_t> chosen_len;                   // per top target: its selected item's path length
  ExtractResult result;
  std::vector<std::string> chosen;  // the selected items' listed paths
  bool folder_chosen = false;       // an entry the listing leaves out may stand anywhere below one
  bool whole = false;               // the whole archive: every entry is chosen
  OnClash on_clash;
  // The destination held open: every item is made from there, in folders
  // entered by name, never through a link (sys/held_tree.h).
  sys::Result<sys::HeldTree> tree = std::unexpected(sys::Error{});

  // Whether the entry of this path is chosen: the whole archive, a selected
  // item, or below one.
  bool covers(std::string_view path) const {
    if (whole) return true;
    return std::any_of(chosen.begin(), chosen.end(), [&](const std::string& c) { return lies_in(path, c); });
  }
  // Entries the listing leaves out (hard links, special files, unsafe names)
  // are met only by reading the archive to its end.
  bool reads_to_end() const { return whole || folder_chosen; }

  const ArchiveEntry& entry(const ExtractItem& i) const { return (*list)[i.entry]; }
  const std::string& path(const ExtractItem& i) const { return entry(i).path; }
  std::string target(const ExtractItem& i) const {
    const std::string& e = entry(i).path;
    std::string_view rest = std::string_view(e).substr(std::min(e.size(), chosen_len[i.top]));
    while (rest.starts_with('\\')) rest.remove_prefix(1);
    const std::string& top = result.top_targets[i.top];
    return rest.empty() ? top : core::join_path(top, rest);
  }
};

// The text of an item that isn't written because a folder on its way was
// moved away or replaced (by a link) while the extraction ran.
constexpr std::string_view kFolderReplacedText =
    "a folder on its way was moved or replaced while the extraction ran, so it isn't written there";

// The text of a failure to reach or make the folder of an item.
std::string folder_failure_text(const sys::Error& e) {
  return e.code == sys::ERROR_DIRECTORY ? std::string(kFolderReplacedText) : sys::io_error_text(e);
}

// The held folder at `folder` (the destination or below it), made where
// missing with `make`.
sys::Result<const sys::OpenFolder*> enter_folder(sys::Result<sys::HeldTree>& tree, std::string_view folder, bool make) {
  if (!tree) return std::unexpected(tree.error());
  return tree->enter(folder, make);
}

// The last step of a Windows path.
std::string_view name_in_folder(std::string_view path) {
  auto slash = path.find_last_of('\\');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// Removes an item of the destination whose name another item is to take:
// reached by its name in its held folder, once every folder on its way is
// checked to stand where it was entered.
sys::Status remove_in_tree(sys::Result<sys::HeldTree>& tree, std::string_view target, bool whole_tree) {
  auto parent = core::parent_path(target);
  if (!parent) return sys::fail(sys::ERROR_INVALID_PARAMETER, std::string(target));
  auto folder = enter_folder(tree, *parent, false);
  if (!folder) return std::unexpected(folder.error());
  if (auto in = tree->still_in_place(); !in) return in;
  if (!whole_tree) return sys::delete_file_at(sys::ItemIn{**folder, name_in_folder(target), target});
  return sys::remove_tree_in(**folder, name_in_folder(target), target);
}

// The first entry of the (sorted) listing whose lower-cased path is not below `key`.
size_t lower_bound_of(const std::vector<ArchiveEntry>& list, std::string_view key) {
  auto it = std::lower_bound(list.begin(), list.end(), key,
                             [](const ArchiveEntry& e, std::string_view k) { return detail::compare_lower(e.path, k) < 0; });
  return static_cast<size_t>(it - list.begin());
}

void plan(const std::vector<ArchiveEntry>& list, const std::vector<std::string>& selection_in,
          std::string_view destination, Plan& p) {
  p.list = &list;
  // Everything goes below the destination, held open from here on.
  (void)sys::create_directories(long_path(destination));
  p.tree = sys::HeldTree::open(long_path(destination));
  std::vector<std::string> selection;
  for (const auto& s : selection_in) {
    std::string_view v = s;
    while (v.starts_with('\\')) v.remove_prefix(1);
    selection.emplace_back(v);
  }
  p.whole = selection.empty();
  if (selection.empty())
    for (const auto& e : list)
      if (e.path.find('\\') == std::string::npos) selection.push_back(e.path);

  // Names chosen for items not written yet count as taken; each spelling is
  // a name of its own.
  std::set<std::string> reserved;
  auto is_reserved = [&](std::string_view path) { return reserved.contains(std::string(path)); };
  for (const auto& sel : selection) {
    // A selected name is the entry of exactly that path, else one that
    // differs from it in the case of ASCII letters only.
    const ArchiveEntry* found = find_listed_entry(list, sel);
    if (!found) {
      p.result.failures.push_back({sel, "isn't in the archive"});
      continue;
    }
    const size_t at = static_cast<size_t>(found - list.data());
    const ArchiveEntry& chosen = *found;
    p.chosen.push_back(chosen.path);
    p.folder_chosen = p.folder_chosen || chosen.is_dir;
    std::string wanted = core::join_path(destination, leaf_of(chosen.path));
    std::string top = unused_path(wanted, is_reserved);
    // A folder is made here and now, as a new folder only: a name taken
    // since it was found free moves on to the next free one.
    bool top_made = false;
    if (chosen.is_dir) {
      for (int tries = 0; tries < 100; ++tries) {
        auto made = p.tree ? p.tree->make_new_folder(top) : sys::Status(std::unexpected(p.tree.error()));
        if (made || made.error().code != sys::ERROR_ALREADY_EXISTS) {
          top_made = made.has_value();
          break;
        }
        top = unused_path(wanted, is_reserved);
      }
    }
    reserved.insert(top);
    const size_t top_index = p.result.top_targets.size();
    p.result.top_targets.push_back(std::move(top));
    p.chosen_len.push_back(chosen.path.size());
    // The item itself, then those below it, in listing order.
    auto add = [&](size_t k) {
      const ArchiveEntry& e = list[k];
      if (e.is_link) {
        p.links.push_back({k, top_index});
        return;
      }
      if (!e.is_dir) {
        p.items.push_back({k, top_index});
        return;
      }
      if (!(top_made && k == at)) {
        auto made = enter_folder(p.tree, p.target({k, top_index}), true);
        if (!made) {
          p.result.failures.push_back({e.path, folder_failure_text(made.error())});
          return;
        }
      }
      if (e.mode != 0 || e.modified != 0) p.folders.push_back({k, top_index});
    };
    add(at);
    // Those below it lie among the entries whose lower-cased paths begin alike.
    const std::string below = chosen.path + "\\";
    const std::string lower_below = detail::lower_key(below);
    for (size_t k = lower_bound_of(list, below); k < list.size(); ++k) {
      if (!detail::lower_key(list[k].path).starts_with(lower_below)) break;
      if (list[k].path.starts_with(below)) add(k);
    }
  }
}

// The selected files, found by the names the archive stores, for the passes
// that meet entries in the archive's own order. Each is taken once; where
// one entry was selected twice, the later selection counts.
class ItemIndex {
 public:
  explicit ItemIndex(const Plan& p) : p_(p) {
    order_.resize(p.items.size());
    std::iota(order_.begin(), order_.end(), size_t{0});
    std::stable_sort(order_.begin(), order_.end(),
                     [&](size_t a, size_t b) { return p.items[a].entry < p.items[b].entry; });
    std::vector<size_t> kept;
    kept.reserve(order_.size());
    for (size_t k = 0; k < order_.size(); ++k)
      if (k + 1 == order_.size() || p.items[order_[k + 1]].entry != p.items[order_[k]].entry) kept.push_back(order_[k]);
    order_ = std::move(kept);
    taken_.assign(order_.size(), false);
    left_ = order_.size();
  }
  bool empty() const { return left_ == 0; }
  // The item the stored name stands for, if it is selected and not taken yet.
  std::optional<ExtractItem> take(const std::string& stored_name) {
    auto safe = safe_entry_path(stored_name);
    if (!safe) return std::nullopt;
    return take_path(*safe);
  }
  // The same for the entry's path as safe_entry_path gave it.
  std::optional<ExtractItem> take_path(const std::string& path) {
    auto it = std::lower_bound(order_.begin(), order_.end(), path, [&](size_t k, const std::string& key) {
      return detail::compare_entry_paths(p_.path(p_.items[k]), key) < 0;
    });
    if (it == order_.end() || p_.path(p_.items[*it]) != path) return std::nullopt;
    size_t slot = static_cast<size_t>(it - order_.begin());
    if (taken_[slot]) return std::nullopt;
    taken_[slot] = true;
    --left_;
    return p_.items[*it];
  }
  // The items no entry took.
  std::vector<ExtractItem> left() const {
    std::vector<ExtractItem> out;
    for (size_t k = 0; k < order_.size(); ++k)
      if (!taken_[k]) out.push_back(p_.items[order_[k]]);
    return out;
  }

 private:
  const Plan& p_;
  std::vector<size_t> order_;  // into p.items, by listing order
  std::vector<bool> taken_;
  size_t left_ = 0;
};

// The entries of a chosen name that a later entry of the same name replaces,
// as a pass meets them in the archive's order: only the last of a name is
// written, as a stream of the archive would leave it.
class EarlierMembers {
 public:
  explicit EarlierMembers(const Plan& p) {
    for (const auto* items : {&p.items, &p.links})
      for (const ExtractItem& i : *items)
        if (const ArchiveEntry& e = p.entry(i); e.earlier > 0) left_[e.path] = e.earlier;
  }
  // Whether the entry of this stored name is one that a later one replaces (counted as met).
  bool replaced(std::string_view stored_name) {
    if (left_.empty()) return false;
    auto safe = safe_entry_path(stored_name);
    if (!safe) return false;
    auto it = left_.find(*safe);
    if (it == left_.end()) return false;
    if (--it->second == 0) left_.erase(it);
    return true;
  }

 private:
  std::map<std::string, uint32_t> left_;
};

// The path of a file entry to extract (a regular file whose name is safe).
// Any other entry that no listing shows and no extraction writes is named
// among the failures where it is chosen: a hard link, a special file, or
// (of the whole archive) an item whose name can't be used safely. Symbolic
// links are made from the listing, after the rest.
std::optional<std::string> file_entry_path(Plan& p, archive_entry* e) {
  const auto type = archive_entry_filetype(e);
  std::string_view text;
  if (archive_entry_hardlink(e))
    text = "it's a hard link, and links aren't extracted";
  else if (type == AE_IFDIR)
    return std::nullopt;
  else if (type != AE_IFREG && type != AE_IFLNK)
    text = "it's a device, pipe or socket, and those aren't extracted";
  std::string name = detail::entry_name(e);
  auto safe = safe_entry_path(name);
  if (!safe) {
    if (p.whole && !name.empty())
      p.result.failures.push_back({std::move(name), "its name can't be used safely here, so it isn't extracted"});
    return std::nullopt;
  }
  if (text.empty()) {
    if (type != AE_IFREG) return std::nullopt;
    return safe;
  }
  if (p.covers(*safe)) p.result.failures.push_back({std::move(*safe), std::string(text)});
  return std::nullopt;
}

// Why a file couldn't be written: the text, and whether its name was taken
// before anything was read (so that it may go elsewhere instead).
struct WriteFailure {
  std::string text;
  bool taken = false;
};
using WriteOutcome = sys::Expected<void, WriteFailure>;

// Makes `target` as a new file in its folder of the tree (made where
// missing), has `fill` write its data, and gives it the permission bits of
// `mode` (none: the usual ones) and the time `modified`. `fill` sets the
// archive's failure text (the whole text with `failure_is_text`) or the
// destination's; on either the file goes again. It takes its name only
// while every folder on its way still stands where it was entered.
WriteOutcome write_new_file(
    sys::Result<sys::HeldTree>& tree, std::string_view target, int64_t modified, uint32_t mode,
    const std::function<void(sys::File& file, std::string& failure, std::string& write_failure)>& fill,
    bool failure_is_text = false) {
  const std::optional<std::string> parent = core::parent_path(target);
  if (!parent) return std::unexpected(WriteFailure{sys::io_error_text(sys::Error{sys::ERROR_INVALID_NAME})});
  const std::string_view name = name_in_folder(target);
  // Written out of sight and named only when whole: an extraction cut off
  // at any point never leaves a short file under the entry's name.
  // Stored bits the umask leaves whole are given at the making (no change
  // of them after); others once the data is in.
  const uint32_t bits = mode & 0777;
  const bool bits_at_making = mode != 0 && (bits & ~sys::process_umask()) == bits;
  auto make = [&]() -> sys::Result<sys::UnseenFile> {
    auto folder = enter_folder(tree, *parent, true);
    if (!folder) return std::unexpected(folder.error());
    return sys::create_unseen_file_in(**folder, name, target, bits_at_making ? bits : 0666);
  };
  // A folder gone since the file before went into it is made again.
  auto file = [&] {
    auto first = make();
    if (first || !tree ||
        (first.error().code != sys::ERROR_FILE_NOT_FOUND && first.error().code != sys::ERROR_PATH_NOT_FOUND))
      return first;
    tree->let_go();
    return make();
  }();
  if (!file) {
    if (file.error().code == sys::ERROR_FILE_EXISTS) return std::unexpected(WriteFailure{sys::io_error_text(file.error()), true});
    return std::unexpected(WriteFailure{folder_failure_text(file.error())});
  }
  std::string failure, write_failure;  // the archive's, or the destination's
  fill(file->file(), failure, write_failure);
  // The stored bits before the name shows: a private file is never seen open to others.
  if (failure.empty() && write_failure.empty() && mode != 0 && !bits_at_making)
    if (auto m = file->file().set_permission_bits(bits); !m) write_failure = sys::io_error_text(m.error());
  // The time once the data is in, through the open file (no second look-up of the name).
  if (failure.empty() && write_failure.empty() && modified != 0)
    (void)file->file().set_last_write_time(std::max<int64_t>(modified, 0));
  if (failure.empty() && write_failure.empty()) {
    // Never named in a folder moved away meanwhile (a link may stand in its place).
    if (auto in = tree->still_in_place(); !in) return std::unexpected(WriteFailure{folder_failure_text(in.error())});
    if (auto c = file->publish(); !c) write_failure = sys::io_error_text(c.error());
  }
  if (!failure.empty() || !write_failure.empty()) {
    if (!write_failure.empty()) return std::unexpected(WriteFailure{destination_failure_text(write_failure)});
    if (failure_is_text) return std::unexpected(WriteFailure{failure});
    if (detail::lower_key(failure).find("password") != std::string::npos)
      return std::unexpected(WriteFailure{std::string(kPasswordText)});
    return std::unexpected(WriteFailure{"the archive is damaged here (" + failure + ")"});
  }
  return {};
}

WriteOutcome write_file_data(sys::Result<sys::HeldTree>& tree, const ReadBlock& read, std::string_view target,
                             int64_t modified, ExtractWriter* writer, uint32_t mode);

// Writes one item where it goes through `write` (given the path). Where its
// name is taken, the clash question says what becomes of it. The path it was
// written at, or none (it failed, was skipped, or the extraction stops).
std::optional<std::string> write_item(Plan& p, const ExtractItem& item,
                                      const std::function<WriteOutcome(const std::string& target)>& write) {
  ExtractResult& result = p.result;
  const ArchiveEntry& entry = p.entry(item);
  std::string target = p.target(item);
  bool replacing = false;
  for (int tries = 0;; ++tries) {
    auto r = write(target);
    if (r) {
      ++result.extracted;
      if (replacing) ++result.replaced;
      return target;
    }
    if (!r.error().taken || tries >= 10 || replacing) {
      result.failures.push_back({entry.path, std::move(r.error().text)});
      return std::nullopt;
    }
    if (!p.on_clash) {
      result.failures.push_back({entry.path, std::string(kNameTakenText)});
      return std::nullopt;
    }
    // The item there is the user's to decide only while its folder stands
    // where it was entered; the answer reaches it by its name there.
    auto parent = core::parent_path(target);
    auto folder = parent ? enter_folder(p.tree, *parent, false)
                         : sys::Result<const sys::OpenFolder*>(std::unexpected(sys::Error{sys::ERROR_INVALID_NAME}));
    if (folder)
      if (auto in = p.tree->still_in_place(); !in) folder = std::unexpected(in.error());
    if (!folder) {
      result.failures.push_back({entry.path, folder_failure_text(folder.error())});
      return std::nullopt;
    }
    ClashAnswer answer = p.on_clash(ExtractClash{entry.path, target, entry.size, entry.modified, *folder});
    switch (answer.kind) {
      case ClashAnswer::Replace:
        if (auto removed = remove_in_tree(p.tree, target, true); !removed) {
          result.failures.push_back({entry.path, sys::io_error_text(removed.error())});
          return std::nullopt;
        }
        replacing = true;
        break;
      case ClashAnswer::WriteElsewhere: target = std::move(answer.path); break;
      case ClashAnswer::Skip: ++result.skipped; return std::nullopt;
      case ClashAnswer::Stop: result.stopped = true; return std::nullopt;
    }
  }
}

// Writes a file item from the blocks `read` gives, where it goes.
std::optional<std::string> write_file_item(Plan& p, const ExtractItem& item, const ReadBlock& read,
                                           ExtractWriter* writer = nullptr) {
  const ArchiveEntry& entry = p.entry(item);
  return write_item(p, item, [&](const std::string& target) {
    return write_file_data(p.tree, read, target, entry.modified, writer, entry.mode);
  });
}

// Whether a folder on the way from the item's top target to its parent is a
// link (or no folder): nothing of an extraction goes through one.
bool link_on_the_way(const Plan& p, const ExtractItem& item, const std::string& target) {
  const std::string& top = p.result.top_targets[item.top];
  if (target.size() <= top.size()) return false;
  // The top target itself (a link of the archive may stand there), then each folder below it.
  for (size_t at = top.size(); at != std::string::npos; at = target.find('\\', at + 1)) {
    auto info = sys::file_info(long_path(std::string_view(target).substr(0, at)), false);
    if (!info) return false;  // made new from here on
    if (info->is_link || !info->is_dir) return true;
  }
  return false;
}

// The links, made after every other item with their stored targets (those
// of `read_targets` where the listing didn't know them).
void make_links(Plan& p, const OnFile& on_file, const std::map<std::string, std::string>& read_targets) {
  for (const ExtractItem& item : p.links) {
    if (p.result.stopped) return;
    const ArchiveEntry& entry = p.entry(item);
    if (on_file && !on_file(leaf_of(entry.path), 0)) {
      p.result.stopped = true;
      return;
    }
    std::string text = entry.link_target;
    if (text.empty())
      if (auto read = read_targets.find(entry.path); read != read_targets.end()) text = read->second;
    if (text.empty()) {
      p.result.failures.push_back({entry.path, "its target couldn't be read from the archive"});
      continue;
    }
    (void)write_item(p, item, [&](const std::string& target) -> WriteOutcome {
      if (link_on_the_way(p, item, target))
        return std::unexpected(WriteFailure{"it would go through a symbolic link, so it isn't made"});
      auto parent = core::parent_path(target);
      if (!parent) return std::unexpected(WriteFailure{sys::io_error_text(sys::Error{sys::ERROR_INVALID_NAME})});
      auto folder = enter_folder(p.tree, *parent, true);
      if (!folder) return std::unexpected(WriteFailure{folder_failure_text(folder.error())});
      if (auto in = p.tree->still_in_place(); !in) return std::unexpected(WriteFailure{folder_failure_text(in.error())});
      auto made = sys::create_symbolic_link_in(**folder, name_in_folder(target), target, text);
      if (!made)
        return std::unexpected(WriteFailure{sys::io_error_text(made.error()), made.error().code == sys::ERROR_ALREADY_EXISTS});
      return {};
    });
  }
}

// Each folder made for an entry takes the entry's mode and time once its
// contents are in: the deepest first.
void finish_folders(Plan& p) {
  for (auto it = p.folders.rbegin(); it != p.folders.rend(); ++it) {
    const ArchiveEntry& e = p.entry(*it);
    std::optional<uint32_t> bits;
    if (e.mode != 0) bits = e.mode & 0777;
    const std::string target = p.target(*it);
    if (auto folder = enter_folder(p.tree, target, false))
      (void)sys::set_open_folder_mode_and_time(**folder, target, bits, std::max<int64_t>(e.modified, 0));
  }
}

// Where the data of a large zip entry that is neither encrypted nor compressed
// by another method than deflate lies, from the zip's central directory: such
// entries are decoded here, straight into the writer's buffers, and the
// writer's thread takes their checksum.
using ZipData = detail::ZipRecord;
using detail::le16;
using detail::read_at;

// The central directory's plain entries of at least `min_size` bytes, by
// stored name (a name stored twice is left out: which entry the reader means
// is unsure). Empty where the directory can't be read or is larger than
// `most` bytes: those entries go through the archive reader.
std::unordered_map<std::string, ZipData> large_zip_entries(sys::File& f, uint64_t min_size, uint64_t most) {
  std::unordered_map<std::string, ZipData> out;
  auto records = detail::read_zip_directory(f, most);
  if (!records) return out;
  std::set<std::string> twice;
  for (auto& z : *records) {
    // Bit 0: encrypted; bit 6: strong encryption.
    bool plain = (z.flags & 0x41) == 0 && (z.method == 8 || (z.method == 0 && z.packed == z.size));
    if (!plain || z.size < min_size) continue;
    if (twice.contains(z.name)) continue;
    if (auto [it, added] = out.try_emplace(z.name, z); !added) {
      out.erase(it);
      twice.insert(z.name);
    }
  }
  return out;
}

// Where the entry's data starts, when its local header agrees with the
// central directory (the same name, not encrypted); none otherwise.
std::optional<uint64_t> zip_data_start(sys::File& f, const ZipData& z) {
  auto head = read_at(f, z.header, 30);
  if (!head || head->compare(0, 4, "PK\x03\x04") != 0) return std::nullopt;
  auto* h = reinterpret_cast<const unsigned char*>(head->data());
  if (le16(h + 6) & 0x41) return std::nullopt;
  size_t name_len = le16(h + 26), extra_len = le16(h + 28);
  auto name = read_at(f, z.header + 30, name_len);
  if (!name || *name != z.name) return std::nullopt;
  return z.header + 30 + name_len + extra_len;
}

// Decodes the entry's data from `start` into the writer, which writes it
// and takes its checksum.
void decode_zip_data(sys::File& zip, const ZipData& z, uint64_t start, sys::File& file, ExtractWriter& writer,
                     std::string& failure, std::string& write_failure) {
  writer.begin(file, /*checksum=*/true);
  uint64_t left = z.packed;  // compressed bytes not read yet
  auto read_some = [&](char* to, size_t n) -> size_t {
    auto r = zip.read(to, n);
    if (!r) {
      failure = sys::io_error_text(r.error());
      return 0;
    }
    if (*r == 0) failure = "the archive ends inside the data of this file";
    left -= *r;
    return *r;
  };
  if (!zip.seek(static_cast<int64_t>(start), SEEK_SET)) failure = "the data of this file can't be found";
  if (failure.empty() && z.method == 0) {
    while (left > 0) {
      std::span<char> room = writer.space();
      size_t got = read_some(room.data(), static_cast<size_t>(std::min<uint64_t>(room.size(), left)));
      if (got == 0 || !writer.commit(got)) break;
    }
  } else if (failure.empty()) {
    z_stream zs{};
    if (inflateInit2(&zs, -MAX_WBITS) != Z_OK) {
      failure = "the decompressor couldn't start";
    } else {
      constexpr size_t kInput = 256 * 1024;
      auto input = std::make_unique_for_overwrite<char[]>(kInput);
      uint64_t out_total = 0;
      for (;;) {
        if (zs.avail_in == 0 && left > 0) {
          size_t got = read_some(input.get(), static_cast<size_t>(std::min<uint64_t>(kInput, left)));
          if (got == 0) break;
          zs.next_in = reinterpret_cast<Bytef*>(input.get());
          zs.avail_in = static_cast<uInt>(got);
        }
        std::span<char> room = writer.space();
        zs.next_out = reinterpret_cast<Bytef*>(room.data());
        zs.avail_out = static_cast<uInt>(room.size());
        int rc = inflate(&zs, Z_NO_FLUSH);
        size_t made = room.size() - zs.avail_out;
        out_total += made;
        if (out_total > z.size) {
          failure = "the data of this file is longer than its size";
          break;
        }
        if (!writer.commit(made)) break;
        if (rc == Z_STREAM_END) break;
        // Input used up with the stream unfinished, or data that isn't deflate.
        if ((rc == Z_BUF_ERROR && zs.avail_in == 0 && left == 0) || (rc != Z_OK && rc != Z_BUF_ERROR)) {
          failure = "the compressed data is damaged (" + std::to_string(rc) + ")";
          break;
        }
      }
      if (failure.empty() && out_total != z.size) failure = "the data of this file is shorter than its size";
      inflateEnd(&zs);
    }
  }
  if (!failure.empty()) writer.abandon();
  write_failure = writer.finish();
  if (failure.empty() && write_failure.empty() && writer.checksum() != z.crc) {
    char text[80];
    std::snprintf(text, sizeof text, "bad CRC: 0x%08x should be 0x%08x", writer.checksum(), z.crc);
    failure = text;
  }
}

// Files from this size on are written on a thread of their own.
constexpr uint64_t kThreadedWriteBytes = 1 << 20;
// A larger central directory isn't read for them (the reader reads it as well).
constexpr uint64_t kMostDirectoryBytes = 64 << 20;

sys::Expected<void, std::string> extract_zip(std::string_view path, Plan& p,
                                             const std::optional<std::string>& password, const OnFile& on_file) {
  ExtractResult& result = p.result;
  for (const auto& i : p.items)
    if (!p.entry(i).index) return std::unexpected("missing from the zip");
  auto r = detail::open_reader(path, ArchiveKind::Zip, password ? &*password : nullptr);
  if (!r) {
    if (!detail::open_archive_file(path)) return std::unexpected(r.error());
    return std::unexpected(damaged_archive_text(ArchiveKind::Zip));
  }
  // The selected items in the order of their entries (one item per entry:
  // where an entry was selected twice, the later selection counts).
  std::vector<size_t> wanted(p.items.size());
  std::iota(wanted.begin(), wanted.end(), size_t{0});
  auto zip_index = [&](size_t k) { return *p.entry(p.items[k]).index; };
  std::stable_sort(wanted.begin(), wanted.end(), [&](size_t x, size_t y) { return zip_index(x) < zip_index(y); });
  archive* a = r->a.get();
  archive_entry* e = nullptr;
  ExtractWriter writer;
  // Large plain entries are decoded here, from a file of their own.
  std::optional<sys::File> direct_file;
  std::unordered_map<std::string, ZipData> direct;
  if (std::any_of(p.items.begin(), p.items.end(), [&](const ExtractItem& i) {
        return !p.entry(i).encrypted && p.entry(i).size >= kThreadedWriteBytes;
      })) {
    if (auto f = detail::open_archive_file(path)) {
      direct_file = std::move(*f);
      direct = large_zip_entries(*direct_file, kThreadedWriteBytes, kMostDirectoryBytes);
    }
  }
  size_t next_wanted = 0;
  const bool read_to_end = p.reads_to_end();
  for (size_t index = 0; (next_wanted < wanted.size() || read_to_end) && !result.stopped; ++index) {
    int rc = archive_read_next_header(a, &e);
    if (rc == ARCHIVE_EOF) break;
    if (rc == ARCHIVE_FATAL) return std::unexpected(damaged_archive_text(ArchiveKind::Zip));
    while (next_wanted + 1 < wanted.size() && zip_index(wanted[next_wanted + 1]) == index) ++next_wanted;
    if (next_wanted == wanted.size() || zip_index(wanted[next_wanted]) != index) {
      if (rc != ARCHIVE_FAILED) (void)file_entry_path(p, e);
      continue;
    }
    const ExtractItem item = p.items[wanted[next_wanted++]];
    const ArchiveEntry& entry = p.entry(item);
    if (on_file && !on_file(leaf_of(entry.path), entry.size)) {
      result.stopped = true;
      break;
    }
    if (entry.encrypted && !password) {
      result.failures.push_back({entry.path, std::string(kPasswordText)});
      continue;
    }
    if (entry.size >= kThreadedWriteBytes && rc == ARCHIVE_OK && archive_entry_filetype(e) == AE_IFREG &&
        !archive_entry_is_encrypted(e)) {
      auto d = direct.find(detail::entry_name(e));
      std::optional<uint64_t> start;
      if (d != direct.end() && d->second.size == entry.size &&
          static_cast<uint64_t>(archive_entry_size(e)) == d->second.size)
        start = zip_data_start(*direct_file, d->second);
      if (start) {
        (void)write_item(p, item, [&](const std::string& target) {
          return write_new_file(p.tree, target, entry.modified, entry.mode,
                                [&](sys::File& file, std::string& failure, std::string& write_failure) {
                                  decode_zip_data(*direct_file, d->second, *start, file, writer, failure,
                                                  write_failure);
                                });
        });
        continue;
      }
    }
    // The first block tells whether the entry can be read at all.
    ReadBlock next = entry_reader(a, 0);
    auto first = rc == ARCHIVE_FAILED ? sys::Expected<std::string_view, std::string>(std::unexpected(detail::reader_error(a)))
                                      : next();
    if (!first) {
      std::string text = detail::reader_error(a);
      std::string lower = core::to_lower_ascii(text);
      if (detail::is_encryption_error(text))
        result.failures.push_back({entry.path, std::string(kPasswordText)});
      else if (lower.find("unsupported") != std::string::npos || lower.find("not supported") != std::string::npos)
        result.failures.push_back({entry.path, "it uses a kind of compression Orvanel can't read (" + text + ")"});
      else
        result.failures.push_back({entry.path, text});
      continue;
    }
    bool first_given = false;
    std::string_view first_block = *first;
    ReadBlock with_first = [&]() -> sys::Expected<std::string_view, std::string> {
      if (!first_given) {
        first_given = true;
        return first_block;
      }
      return next();
    };
    // Large files are written on the writer's thread while the next blocks are decompressed.
    (void)write_file_item(p, item, with_first, entry.size >= kThreadedWriteBytes ? &writer : nullptr);
  }
  return {};
}

// A 7z archive with encrypted blocks, read by our own 7z reader. The targets
// of chosen links the listing didn't know are read into `link_targets`.
sys::Expected<void, std::string> extract_encrypted_seven_z(std::string_view path, Plan& p, const OnFile& on_file,
                                                           std::map<std::string, std::string>& link_targets) {
  ExtractResult& result = p.result;
  ItemIndex m(p);
  EarlierMembers earlier(p);
  std::set<std::string> links_to_read;
  for (const auto& l : p.links)
    if (p.entry(l).link_target.empty()) links_to_read.insert(p.path(l));
  auto file = detail::open_archive_file(path);
  if (!file) return std::unexpected(file.error());
  std::string pass_error;
  auto r = sevenz::read_files(*file, seven_z_password(path),
                              [&](const sevenz::FileEntry& f, const sevenz::BlockReader& read) {
                                if (m.empty() && links_to_read.empty()) return false;
                                if (f.is_dir) return true;
                                if ((sevenz::unix_mode(f) & AE_IFMT) == AE_IFLNK) {
                                  auto safe = safe_entry_path(f.name);
                                  if (!safe || !links_to_read.contains(*safe)) return true;
                                  links_to_read.erase(*safe);
                                  std::string text;
                                  for (;;) {
                                    auto block = read();
                                    if (!block) {
                                      if (is_password_error(block.error()) || detail::is_encryption_error(block.error()))
                                        pass_error = std::string(kPasswordText);
                                      return pass_error.empty();
                                    }
                                    if (block->empty()) break;
                                    text += *block;
                                  }
                                  link_targets[*safe] = std::move(text);
                                  return true;
                                }
                                if (earlier.replaced(f.name)) return true;
                                auto item = m.take(f.name);
                                if (!item) return true;
                                const ArchiveEntry& entry = p.entry(*item);
                                if (on_file && !on_file(leaf_of(entry.path), entry.size)) {
                                  result.stopped = true;
                                  return false;
                                }
                                std::optional<std::string> password_failure;
                                (void)write_item(p, *item, [&](const std::string& target) -> WriteOutcome {
                                  auto outcome = write_file_data(p.tree, read, target, entry.modified, nullptr, entry.mode);
                                  if (!outcome && is_password_error(outcome.error().text))
                                    password_failure = outcome.error().text;
                                  return outcome;
                                });
                                if (password_failure) {
                                  // Reported once, for the whole pass.
                                  result.failures.pop_back();
                                  pass_error = *password_failure;
                                  return false;
                                }
                                return !result.stopped && (!m.empty() || !links_to_read.empty());
                              });
  if (!pass_error.empty()) return std::unexpected(pass_error);
  if (!r) return std::unexpected(seven_z_error_text(r.error()));
  if (!result.stopped)
    for (const auto& item : m.left()) result.failures.push_back({p.path(item), "couldn't be read from the archive"});
  return {};
}

sys::Expected<void, std::string> extract_stream(std::string_view path, ArchiveKind kind, Plan& p,
                                                const OnFile& on_file) {
  ExtractResult& result = p.result;
  ItemIndex m(p);
  bool seven = kind == ArchiveKind::SevenZ;
  std::string password = seven ? seven_z_password(path) : std::string();
  auto fail_text = [&](const std::string& reader_text) {
    return seven ? seven_z_error_text(reader_text) : damaged_archive_text(kind);
  };
  auto r = detail::open_reader(path, kind, seven ? &password : nullptr);
  if (!r) {
    if (!detail::open_archive_file(path)) return std::unexpected(r.error());
    return std::unexpected(fail_text(r.error()));
  }
  archive* a = r->a.get();
  archive_entry* e = nullptr;
  EarlierMembers earlier(p);
  const bool read_to_end = p.reads_to_end();
  while ((!m.empty() || read_to_end) && !result.stopped) {
    int rc = archive_read_next_header(a, &e);
    if (rc == ARCHIVE_EOF) break;
    if (rc < ARCHIVE_WARN) return std::unexpected(fail_text(detail::reader_error(a)));
    if (archive_entry_filetype(e) != AE_IFDIR && earlier.replaced(detail::entry_name(e))) continue;
    auto safe = file_entry_path(p, e);
    if (!safe) continue;
    auto taken = m.take_path(*safe);
    if (!taken) continue;
    const ExtractItem item = *taken;
    const ArchiveEntry& entry = p.entry(item);
    if (on_file && !on_file(leaf_of(entry.path), entry.size)) {
      result.stopped = true;
      return {};
    }
    const uint64_t size = seven ? 0 : static_cast<uint64_t>(std::max<la_int64_t>(archive_entry_size(e), 0));
    ReadBlock read = entry_reader(a, size);
    std::optional<std::string> password_failure;
    auto write = [&](const std::string& target) -> WriteOutcome {
      auto outcome = write_file_data(p.tree, read, target, entry.modified, nullptr, entry.mode);
      if (seven && !outcome && is_password_error(outcome.error().text)) password_failure = outcome.error().text;
      return outcome;
    };
    (void)write_item(p, item, write);
    // A 7z stream that can't be decrypted ends the pass.
    if (password_failure) return std::unexpected(std::string(kPasswordText));
  }
  if (seven && !result.stopped)
    for (const auto& item : m.left()) result.failures.push_back({p.path(item), "couldn't be read from the archive"});
  return {};
}

sys::Expected<void, std::string> extract_single(std::string_view path, ArchiveKind kind, Plan& p,
                                                const OnFile& on_file) {
  ExtractResult& result = p.result;
  if (p.items.empty()) return {};
  const ExtractItem item = p.items.front();
  const ArchiveEntry& entry = p.entry(item);
  if (on_file && !on_file(leaf_of(entry.path), entry.size)) {
    result.stopped = true;
    return {};
  }
  auto r = detail::open_reader(path, kind, nullptr);
  if (!r) {
    if (!detail::open_archive_file(path)) return std::unexpected(r.error());
    add_outcome(result, entry.path, std::unexpected("the archive is damaged here (" + r.error() + ")"));
    return {};
  }
  archive* a = r->a.get();
  archive_entry* e = nullptr;
  if (archive_read_next_header(a, &e) < ARCHIVE_WARN) {
    add_outcome(result, entry.path, std::unexpected("the archive is damaged here (" + detail::reader_error(a) + ")"));
    return {};
  }
  (void)write_file_item(p, item, entry_reader(a, 0));
  return {};
}

sys::Expected<void, std::string> extract_rar(std::string_view path, Plan& p,
                                             const std::optional<std::string>& password, const OnFile& on_file) {
  ExtractResult& result = p.result;
  ItemIndex m(p);
  auto ar = unrar::Archive::open(path, password ? &*password : nullptr);
  if (!ar) return std::unexpected(rar_error_text(ar.error(), unrar::Step::Open));
  unrar::Header h;
  // Once the archive can't be read on, every selected item not met yet fails with the reason.
  bool ended = false;
  auto rest_fail = [&](const std::string& text) {
    for (const auto& item : m.left()) result.failures.push_back({p.path(item), text});
    ended = true;
  };
  while (!m.empty() && !ended && !result.stopped) {
    int rc = ar->read_header(h);
    if (rc == unrar::ERAR_END_ARCHIVE) break;
    if (rc != unrar::ERAR_SUCCESS) {
      if (result.extracted == 0 && result.failures.empty()) return std::unexpected(rar_error_text(rc, unrar::Step::ReadHeader));
      rest_fail(rar_error_text(rc, unrar::Step::ReadHeader));
      break;
    }
    auto item = (h.flags & unrar::RHDF_DIRECTORY) ? std::nullopt : m.take(h.file_name);
    if (!item) {
      if (int s = ar->skip(); s != unrar::ERAR_SUCCESS) {
        if (result.extracted == 0 && result.failures.empty()) return std::unexpected(rar_error_text(s, unrar::Step::Process));
        rest_fail(rar_error_text(s, unrar::Step::Process));
        break;
      }
      continue;
    }
    const ArchiveEntry& entry = p.entry(*item);
    if (on_file && !on_file(leaf_of(entry.path), entry.size)) {
      result.stopped = true;
      break;
    }
    bool processed = false;  // the library took the entry's data (a taken name leaves it to skip)
    (void)write_item(p, *item, [&](const std::string& target) -> WriteOutcome {
      return write_new_file(
          p.tree, target, entry.modified, 0,
          [&](sys::File& file, std::string& failure, std::string& write_failure) {
            processed = true;
            // Nothing is named when it fails, and what is there is left alone.
            int x = ar->extract(file);
            if (x == unrar::ERAR_EWRITE) write_failure = ar->write_error();
            else if (x != unrar::ERAR_SUCCESS) failure = rar_error_text(x, unrar::Step::Process);
          },
          /*failure_is_text=*/true);
    });
    if (!processed) {
      if (int s = ar->skip(); s != unrar::ERAR_SUCCESS) {
        rest_fail(rar_error_text(s, unrar::Step::Process));
        break;
      }
    }
    // The next entries are still read, as in the other formats.
  }
  return {};
}

}  // namespace

SelectionTotals selection_totals(const std::vector<ArchiveEntry>& list, const std::vector<std::string>& selection) {
  SelectionTotals t;
  for (const ArchiveEntry* e : selected_entries(list, selection)) {
    if (e->is_dir) continue;
    ++t.files;
    t.bytes += e->size;
  }
  return t;
}

sys::Expected<ExtractResult, ArchiveError> extract_archive_items(std::string_view archive,
                                                                 const std::vector<std::string>& selection,
                                                                 std::string_view destination,
                                                                 const OnFile& on_file, const OnClash& on_clash) {
  auto kind = archive_kind(archive);
  if (!kind) return std::unexpected("isn't an archive");
  if (auto missing = sys::libarchive_missing()) return std::unexpected(std::move(*missing));
  auto list = list_archive(archive);
  if (!list) return std::unexpected(list.error());
  Plan p;
  p.on_clash = on_clash;
  plan(*list, selection, destination, p);
  auto password = remembered_archive_password(archive);

  sys::Expected<void, std::string> r;
  std::map<std::string, std::string> link_targets;  // read from the archive where the listing had none
  switch (*kind) {
    case ArchiveKind::Zip: r = extract_zip(archive, p, password, on_file); break;
    case ArchiveKind::SevenZ:
      if (std::any_of(list->begin(), list->end(), [](const ArchiveEntry& e) { return e.encrypted; })) {
        r = extract_encrypted_seven_z(archive, p, on_file, link_targets);
        break;
      }
      [[fallthrough]];
    case ArchiveKind::Tar:
    case ArchiveKind::TarGz:
    case ArchiveKind::TarBz2: r = extract_stream(archive, *kind, p, on_file); break;
    case ArchiveKind::Gz:
    case ArchiveKind::Bz2: r = extract_single(archive, *kind, p, on_file); break;
    case ArchiveKind::Rar: r = extract_rar(archive, p, password, on_file); break;
  }
  // Folders made for the selection go again, where empty, when a missing or
  // wrong password stopped everything before any file was written: by their
  // names in the destination held open.
  auto remove_top_folders = [&] {
    for (const auto& t : p.result.top_targets)
      if (auto parent = core::parent_path(t))
        if (auto folder = enter_folder(p.tree, *parent, false))
          (void)sys::remove_directory_at(sys::ItemIn{**folder, name_in_folder(t), t});
  };
  if (!r) {
    if (p.result.extracted == 0 && is_password_error(r.error())) remove_top_folders();
    return std::unexpected(r.error());
  }

  bool password_failure = std::any_of(p.result.failures.begin(), p.result.failures.end(),
                                      [](const ExtractFailure& f) { return is_password_error(f.message); });
  if (p.result.extracted == 0 && password_failure) {
    remove_top_folders();
    return std::unexpected(std::string(kPasswordText));
  }
  // The links once every other item is there, then the folders' own modes
  // and times, which what is written into them would change.
  make_links(p, on_file, link_targets);
  finish_folders(p);
  // A name stored more than once came out as its last entry, in place of the earlier ones.
  std::set<std::string> failed;
  for (const auto& f : p.result.failures) failed.insert(f.path);
  for (const auto* items : {&p.items, &p.links})
    for (const ExtractItem& i : *items)
      if (const ArchiveEntry& e = p.entry(i); e.earlier > 0 && !failed.contains(e.path)) p.result.replaced += e.earlier;
  return std::move(p.result);
}

struct ExtractWriter::State {
  struct Slot {
    std::unique_ptr<char[]> data;  // made on first use
    size_t used = 0;
  };
  // 2 MiB in all: the thread writes one slot while the caller fills others.
  // Larger slots were slower (1 MiB ones by about 10% on a 1 GiB file): the
  // data no longer stays in the caches between decoding and writing.
  static constexpr size_t kSlots = 8;
  static constexpr size_t kSlotBytes = 256 * 1024;

  Slot slots[kSlots];
  // The caller fills slot `filling`; the thread writes `next`, and the
  // `queued` slots from it on are handed over (filling == next + queued).
  size_t filling = 0;
  size_t next = 0;
  size_t queued = 0;
  sys::File* file = nullptr;
  bool checksum = false;
  uint32_t crc = 0;
  bool dropping = false;
  bool quit = false;
  std::string failure;
  std::mutex m;
  std::condition_variable changed;
  std::thread thread;

  // Gives the slot being filled to the thread and waits for a free one
  // (after a failed write the thread drops slots quickly); false once a
  // write failed.
  bool hand_over() {
    std::unique_lock l(m);
    ++queued;
    filling = (filling + 1) % kSlots;
    changed.notify_all();
    changed.wait(l, [&] { return queued < kSlots; });
    return failure.empty();
  }

  void run() {
    std::unique_lock l(m);
    for (;;) {
      changed.wait(l, [&] { return queued > 0 || quit; });
      if (queued == 0) return;
      Slot& s = slots[next];
      bool write = failure.empty() && !dropping;
      l.unlock();
      std::string text;
      if (write) {
        if (checksum) crc = static_cast<uint32_t>(::crc32_z(crc, reinterpret_cast<const Bytef*>(s.data.get()), s.used));
        if (auto w = file->write_all(s.data.get(), s.used); !w) text = sys::io_error_text(w.error());
      }
      s.used = 0;
      l.lock();
      if (failure.empty()) failure = std::move(text);
      next = (next + 1) % kSlots;
      --queued;
      changed.notify_all();
    }
  }
};

ExtractWriter::ExtractWriter() : s_(std::make_unique<State>()) {}

ExtractWriter::~ExtractWriter() {
  if (!s_->thread.joinable()) return;
  {
    std::lock_guard l(s_->m);
    s_->quit = true;
  }
  s_->changed.notify_all();
  s_->thread.join();
}

void ExtractWriter::begin(sys::File& file, bool checksum) {
  s_->file = &file;
  s_->checksum = checksum;
  s_->crc = 0;
  if (!s_->thread.joinable()) s_->thread = std::thread([s = s_.get()] { s->run(); });
}

bool ExtractWriter::put(std::string_view data) {
  while (!data.empty()) {
    std::span<char> room = space();
    size_t n = std::min(room.size(), data.size());
    std::memcpy(room.data(), data.data(), n);
    data.remove_prefix(n);
    if (!commit(n)) return false;
  }
  return true;
}

std::span<char> ExtractWriter::space() {
  State::Slot& slot = s_->slots[s_->filling];
  if (!slot.data) slot.data = std::make_unique_for_overwrite<char[]>(State::kSlotBytes);
  return {slot.data.get() + slot.used, State::kSlotBytes - slot.used};
}

bool ExtractWriter::commit(size_t n) {
  State::Slot& slot = s_->slots[s_->filling];
  slot.used += n;
  return slot.used < State::kSlotBytes || s_->hand_over();
}

uint32_t ExtractWriter::checksum() const {
  return s_->crc;
}

std::string ExtractWriter::finish() {
  State& st = *s_;
  if (st.slots[st.filling].used > 0) (void)st.hand_over();
  std::unique_lock l(st.m);
  st.changed.wait(l, [&] { return st.queued == 0; });
  st.file = nullptr;
  st.dropping = false;
  return std::exchange(st.failure, std::string());
}

void ExtractWriter::abandon() {
  State& st = *s_;
  std::lock_guard l(st.m);
  st.dropping = true;
  st.slots[st.filling].used = 0;
}

namespace {

WriteOutcome write_file_data(sys::Result<sys::HeldTree>& tree, const ReadBlock& read, std::string_view target,
                             int64_t modified, ExtractWriter* writer, uint32_t mode) {
  return write_new_file(tree, target, modified, mode, [&](sys::File& file, std::string& failure, std::string& write_failure) {
    uint64_t written = 0;
    bool ends_in_hole = false;
    if (writer) writer->begin(file);
    for (;;) {
      auto block = read();
      if (!block) {
        failure = block.error();
        break;
      }
      if (block->empty()) break;
      written += block->size();
      if (writer) {
        // Holes are written as zeros here. A failed write shows in finish().
        if (!writer->put(*block)) break;
        continue;
      }
      // A hole is passed over, as a hole of the new file.
      ends_in_hole = is_hole(*block);
      sys::Status w;
      if (!ends_in_hole) {
        w = file.write_all(block->data(), block->size());
      } else if (auto moved = file.seek(static_cast<int64_t>(block->size()), SEEK_CUR); !moved) {
        w = std::unexpected(moved.error());
      }
      if (!w) {
        write_failure = sys::io_error_text(w.error());
        break;
      }
    }
    if (writer) {
      if (!failure.empty()) writer->abandon();
      write_failure = writer->finish();
    }
    if (failure.empty() && write_failure.empty() && ends_in_hole) {
      if (auto t = sys::set_end_of_file(file, written); !t) write_failure = sys::io_error_text(t.error());
    }
  });
}

}  // namespace

sys::Expected<void, std::string> write_extracted_file(const ReadBlock& read, std::string_view target,
                                                      int64_t modified, ExtractWriter* writer, uint32_t mode) {
  // Into the item's folder, made where missing, held from there.
  auto parent = core::parent_path(target);
  if (parent)
    if (auto made = sys::create_directories(long_path(*parent)); !made) return std::unexpected(sys::io_error_text(made.error()));
  sys::Result<sys::HeldTree> tree = parent ? sys::HeldTree::open(long_path(*parent)) : std::unexpected(sys::Error{});
  auto r = write_file_data(tree, read, target, modified, writer, mode);
  if (!r) return std::unexpected(std::move(r.error().text));
  return {};
}

std::string destination_failure_text(std::string_view os_text) {
  return "couldn't write it here (" + std::string(os_text) + ")";
}

void set_modified_time(std::string_view path, int64_t modified) {
  if (modified == 0) return;
  (void)sys::set_file_time(long_path(path), std::max<int64_t>(modified, 0));
}

void add_outcome(ExtractResult& result, std::string_view path, const sys::Expected<void, std::string>& outcome) {
  if (outcome) ++result.extracted;
  else result.failures.push_back({std::string(path), outcome.error()});
}

}  // namespace orv::vfs
