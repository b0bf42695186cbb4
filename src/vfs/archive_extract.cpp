#include "vfs/archive_extract.h"

#include <algorithm>
#include <map>
#include <memory>
#include <numeric>
#include <optional>
#include <set>
#include <unordered_map>

#include "core/path.h"
#include "core/unicode.h"
#include "sys/fs_file.h"
#include "sys/fs_jobs.h"
#include "vfs/archive_kind.h"
#include "vfs/archive_list.h"
#include "vfs/archive_reader.h"
#include "vfs/listing.h"
#include "vfs/seven_z.h"
#include "vfs/unrar.h"

namespace orv::vfs {
namespace {

struct ExtractItem {
  std::optional<size_t> index;
  std::string path;
  uint64_t size = 0;
  int64_t modified = 0;
  bool encrypted = false;
  std::string target;
  bool stored_again = false;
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
  return [a, size, st, &zeros]() -> std::expected<std::string_view, std::string> {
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
  std::vector<ExtractItem> items;  // in listing order
  ExtractResult result;
  std::vector<std::string> chosen_keys;  // the selected items' lower-cased paths
  bool folder_chosen = false;            // a link entry may stand anywhere below one
};

void plan(const std::vector<ArchiveEntry>& list, const std::vector<std::string>& selection_in,
          std::string_view destination, Plan& p) {
  std::vector<std::string> selection;
  for (const auto& s : selection_in) {
    std::string_view v = s;
    while (v.starts_with('\\')) v.remove_prefix(1);
    selection.emplace_back(v);
  }
  if (selection.empty())
    for (const auto& e : list)
      if (e.path.find('\\') == std::string::npos) selection.push_back(e.path);

  // The entries by their path with ASCII letters folded, and in the order of
  // their lower-cased paths: each selected item finds its own entries without
  // a pass over the whole list.
  std::unordered_map<std::string, std::vector<size_t>> by_ascii;
  std::vector<std::string> lower;
  lower.reserve(list.size());
  for (size_t k = 0; k < list.size(); ++k) {
    by_ascii[core::to_lower_ascii(list[k].path)].push_back(k);
    lower.push_back(detail::lower_key(list[k].path));
  }
  std::vector<size_t> by_lower(list.size());
  std::iota(by_lower.begin(), by_lower.end(), size_t{0});
  std::stable_sort(by_lower.begin(), by_lower.end(), [&](size_t a, size_t b) { return lower[a] < lower[b]; });
  // Names chosen for files not written yet count as taken.
  std::set<std::string> reserved;
  auto is_reserved = [&](std::string_view path) { return reserved.contains(core::path_key(path)); };
  for (const auto& sel : selection) {
    auto same = by_ascii.find(core::to_lower_ascii(sel));
    if (same == by_ascii.end()) {
      p.result.failures.push_back({sel, "isn't in the archive"});
      continue;
    }
    const ArchiveEntry& chosen = list[same->second.front()];
    p.chosen_keys.push_back(detail::lower_key(chosen.path));
    p.folder_chosen = p.folder_chosen || chosen.is_dir;
    std::string wanted = core::join_path(destination, leaf_of(chosen.path));
    std::string top = unused_path(wanted, is_reserved);
    // A folder is made here and now, as a new folder only: a name taken
    // since it was found free moves on to the next free one.
    bool top_made = false;
    if (chosen.is_dir) {
      (void)sys::create_directories(long_path(destination));
      for (int tries = 0; tries < 100; ++tries) {
        auto made = sys::create_directory(long_path(top));
        if (made || made.error().code != sys::ERROR_ALREADY_EXISTS) {
          top_made = made.has_value();
          break;
        }
        top = unused_path(wanted, is_reserved);
      }
    }
    reserved.insert(core::path_key(top));
    // The entries of the item itself and those below it, in listing order.
    std::string lower_chosen = detail::lower_key(chosen.path) + "\\";
    std::vector<size_t> inside = same->second;
    auto below = std::lower_bound(by_lower.begin(), by_lower.end(), lower_chosen,
                                  [&](size_t k, const std::string& key) { return lower[k] < key; });
    for (; below != by_lower.end() && lower[*below].starts_with(lower_chosen); ++below) inside.push_back(*below);
    std::sort(inside.begin(), inside.end());
    inside.erase(std::unique(inside.begin(), inside.end()), inside.end());
    for (size_t k : inside) {
      const ArchiveEntry& e = list[k];
      std::string_view rest = std::string_view(e.path).substr(std::min(e.path.size(), chosen.path.size()));
      while (rest.starts_with('\\')) rest.remove_prefix(1);
      std::string target = rest.empty() ? top : core::join_path(top, rest);
      if (e.is_dir) {
        if (top_made && rest.empty()) continue;
        auto made = sys::create_directories(long_path(target));
        if (!made) p.result.failures.push_back({e.path, sys::io_error_text(made.error())});
      } else {
        p.items.push_back({e.index, e.path, e.size, e.modified, e.encrypted, std::move(target), e.stored_again});
      }
    }
    p.result.top_targets.push_back(std::move(top));
  }
}

// Items keyed by their lower-cased path, for the passes that meet entries in
// the archive's own order.
std::map<std::string, ExtractItem> by_path(std::vector<ExtractItem>& items) {
  std::map<std::string, ExtractItem> m;
  for (auto& i : items) {
    std::string key = detail::lower_key(i.path);
    m.insert_or_assign(std::move(key), std::move(i));
  }
  return m;
}

// Takes the item the entry stands for out of the map, if it is selected.
std::optional<ExtractItem> take(std::map<std::string, ExtractItem>& m, const std::string& stored_name) {
  auto safe = safe_entry_path(stored_name);
  if (!safe) return std::nullopt;
  auto it = m.find(detail::lower_key(*safe));
  if (it == m.end()) return std::nullopt;
  ExtractItem item = std::move(it->second);
  m.erase(it);
  return item;
}

std::expected<void, std::string> extract_zip(std::string_view path, std::vector<ExtractItem>& items,
                                             const std::optional<std::string>& password, const OnFile& on_file,
                                             ExtractResult& result) {
  for (const auto& i : items)
    if (!i.index) return std::unexpected("missing from the zip");
  auto r = detail::open_reader(path, ArchiveKind::Zip, password ? &*password : nullptr);
  if (!r) {
    if (!detail::open_archive_file(path)) return std::unexpected(r.error());
    return std::unexpected(damaged_archive_text(ArchiveKind::Zip));
  }
  std::map<size_t, ExtractItem*> wanted;
  for (auto& i : items) wanted[*i.index] = &i;
  archive* a = r->a.get();
  archive_entry* e = nullptr;
  for (size_t index = 0; !wanted.empty(); ++index) {
    int rc = archive_read_next_header(a, &e);
    if (rc == ARCHIVE_EOF) break;
    if (rc == ARCHIVE_FATAL) return std::unexpected(damaged_archive_text(ArchiveKind::Zip));
    auto it = wanted.find(index);
    if (it == wanted.end()) continue;
    ExtractItem& item = *it->second;
    wanted.erase(it);
    if (on_file && !on_file(leaf_of(item.path), item.size)) {
      result.stopped = true;
      break;
    }
    if (item.encrypted && !password) {
      result.failures.push_back({item.path, std::string(kPasswordText)});
      continue;
    }
    // The first block tells whether the entry can be read at all.
    ReadBlock next = entry_reader(a, 0);
    auto first = rc == ARCHIVE_FAILED ? std::expected<std::string_view, std::string>(std::unexpected(detail::reader_error(a)))
                                      : next();
    if (!first) {
      std::string text = detail::reader_error(a);
      std::string lower = core::to_lower_ascii(text);
      if (detail::is_encryption_error(text))
        result.failures.push_back({item.path, std::string(kPasswordText)});
      else if (lower.find("unsupported") != std::string::npos || lower.find("not supported") != std::string::npos)
        result.failures.push_back({item.path, "it uses a kind of compression Orvanel can't read (" + text + ")"});
      else
        result.failures.push_back({item.path, text});
      continue;
    }
    bool first_given = false;
    std::string_view first_block = *first;
    ReadBlock with_first = [&]() -> std::expected<std::string_view, std::string> {
      if (!first_given) {
        first_given = true;
        return first_block;
      }
      return next();
    };
    add_outcome(result, item.path, write_extracted_file(with_first, item.target, item.modified));
  }
  return {};
}

// A 7z archive with encrypted blocks, read by our own 7z reader.
std::expected<void, std::string> extract_encrypted_seven_z(std::string_view path, std::vector<ExtractItem>& items,
                                                           const OnFile& on_file, ExtractResult& result) {
  auto m = by_path(items);
  auto file = detail::open_archive_file(path);
  if (!file) return std::unexpected(file.error());
  std::string pass_error;
  auto r = sevenz::read_files(*file, seven_z_password(path),
                              [&](const sevenz::FileEntry& f, const sevenz::BlockReader& read) {
                                if (m.empty()) return false;
                                if (f.is_dir) return true;
                                auto item = take(m, f.name);
                                if (!item) return true;
                                if (on_file && !on_file(leaf_of(item->path), item->size)) {
                                  result.stopped = true;
                                  return false;
                                }
                                auto outcome = write_extracted_file(read, item->target, item->modified);
                                if (!outcome && is_password_error(outcome.error())) {
                                  pass_error = outcome.error();
                                  return false;
                                }
                                add_outcome(result, item->path, outcome);
                                return !m.empty();
                              });
  if (!pass_error.empty()) return std::unexpected(pass_error);
  if (!r) return std::unexpected(seven_z_error_text(r.error()));
  if (!result.stopped)
    for (auto& [key, item] : m) result.failures.push_back({item.path, "couldn't be read from the archive"});
  return {};
}

// Whether the entry is one of the selected items or below one.
bool is_chosen(const std::vector<std::string>& chosen_keys, const std::string& key) {
  for (const auto& c : chosen_keys)
    if (key == c || (key.size() > c.size() && key.starts_with(c) && key[c.size()] == '\\')) return true;
  return false;
}

std::expected<void, std::string> extract_stream(std::string_view path, ArchiveKind kind, Plan& p,
                                                const OnFile& on_file) {
  std::vector<ExtractItem>& items = p.items;
  ExtractResult& result = p.result;
  auto m = by_path(items);
  bool seven = kind == ArchiveKind::SevenZ;
  std::string password = seven ? seven_z_password(path) : std::string();
  auto fail_text = [&](const std::string& reader_text) {
    return seven ? seven_z_error_text(reader_text) : damaged_archive_text(kind);
  };
  auto r = detail::open_reader(path, kind, seven ? &password : nullptr, detail::ReadFor::Data);
  if (!r) {
    if (!detail::open_archive_file(path)) return std::unexpected(r.error());
    return std::unexpected(fail_text(r.error()));
  }
  archive* a = r->a.get();
  archive_entry* e = nullptr;
  // A name stored more than once is listed as its last entry, so a later
  // entry of a name already written replaces what the earlier one wrote; once
  // such a name was written the pass reads on to the end.
  struct Written {
    ExtractItem item;
    bool ok = false;
  };
  std::map<std::string, Written> written;
  // Link entries are left out, each reported: below a chosen folder they may
  // come after its last file, so the pass reads on to the end.
  bool read_to_end = p.folder_chosen;
  while (!m.empty() || read_to_end) {
    int rc = archive_read_next_header(a, &e);
    if (rc == ARCHIVE_EOF) break;
    if (rc < ARCHIVE_WARN) return std::unexpected(fail_text(detail::reader_error(a)));
    auto type = archive_entry_filetype(e);
    bool hard_link = archive_entry_hardlink(e) != nullptr;
    if (hard_link || type == AE_IFLNK) {
      auto safe = safe_entry_path(detail::entry_name(e));
      if (safe && is_chosen(p.chosen_keys, detail::lower_key(*safe)))
        result.failures.push_back({*safe, hard_link ? "it's a hard link, and links aren't extracted"
                                                    : "it's a symbolic link, and links aren't extracted"});
      continue;
    }
    if (type != AE_IFREG) continue;
    auto safe = safe_entry_path(detail::entry_name(e));
    if (!safe) continue;
    std::string key = detail::lower_key(*safe);
    ExtractItem item;
    if (auto it = m.find(key); it != m.end()) {
      item = std::move(it->second);
      m.erase(it);
    } else if (auto w = written.find(key); w != written.end()) {
      item = std::move(w->second.item);
      if (w->second.ok) {
        // The file was made new by this pass a moment ago.
        if (auto removed = sys::delete_file(long_path(item.target)); !removed) {
          result.failures.push_back({item.path, sys::io_error_text(removed.error())});
          --result.extracted;
          written.erase(w);
          continue;
        }
        --result.extracted;
      } else {
        auto& f = result.failures;
        auto last = std::find_if(f.rbegin(), f.rend(), [&](const ExtractFailure& x) { return x.path == item.path; });
        if (last != f.rend()) f.erase(std::next(last).base());
      }
      written.erase(w);
    } else {
      continue;
    }
    if (on_file && !on_file(leaf_of(item.path), item.size)) {
      result.stopped = true;
      return {};
    }
    const uint64_t size = seven ? 0 : static_cast<uint64_t>(std::max<la_int64_t>(archive_entry_size(e), 0));
    auto outcome = write_extracted_file(entry_reader(a, size), item.target, item.modified);
    // A 7z stream that can't be decrypted ends the pass.
    if (seven && !outcome && is_password_error(outcome.error())) return std::unexpected(std::string(kPasswordText));
    add_outcome(result, item.path, outcome);
    read_to_end = read_to_end || item.stored_again;
    written.insert_or_assign(key, Written{std::move(item), outcome.has_value()});
  }
  if (seven)
    for (auto& [key, item] : m) result.failures.push_back({item.path, "couldn't be read from the archive"});
  return {};
}

std::expected<void, std::string> extract_single(std::string_view path, ArchiveKind kind,
                                                std::vector<ExtractItem>& items, const OnFile& on_file,
                                                ExtractResult& result) {
  if (items.empty()) return {};
  ExtractItem& item = items.front();
  if (on_file && !on_file(leaf_of(item.path), item.size)) {
    result.stopped = true;
    return {};
  }
  auto r = detail::open_reader(path, kind, nullptr, detail::ReadFor::Data);
  if (!r) {
    if (!detail::open_archive_file(path)) return std::unexpected(r.error());
    add_outcome(result, item.path, std::unexpected("the archive is damaged here (" + r.error() + ")"));
    return {};
  }
  archive* a = r->a.get();
  archive_entry* e = nullptr;
  if (archive_read_next_header(a, &e) < ARCHIVE_WARN) {
    add_outcome(result, item.path, std::unexpected("the archive is damaged here (" + detail::reader_error(a) + ")"));
    return {};
  }
  add_outcome(result, item.path, write_extracted_file(entry_reader(a, 0), item.target, item.modified));
  return {};
}

std::expected<void, std::string> extract_rar(std::string_view path, std::vector<ExtractItem>& items,
                                             const std::optional<std::string>& password, const OnFile& on_file,
                                             ExtractResult& result) {
  auto m = by_path(items);
  auto ar = unrar::Archive::open(path, password ? &*password : nullptr);
  if (!ar) return std::unexpected(rar_error_text(ar.error(), unrar::Step::Open));
  unrar::Header h;
  // Once the archive can't be read on, every selected item not met yet fails with the reason.
  auto rest_fail = [&](std::string text) {
    for (auto& [key, item] : m) result.failures.push_back({item.path, text});
    m.clear();
  };
  while (!m.empty()) {
    int rc = ar->read_header(h);
    if (rc == unrar::ERAR_END_ARCHIVE) break;
    if (rc != unrar::ERAR_SUCCESS) {
      if (result.extracted == 0 && result.failures.empty()) return std::unexpected(rar_error_text(rc, unrar::Step::ReadHeader));
      rest_fail(rar_error_text(rc, unrar::Step::ReadHeader));
      break;
    }
    auto item = (h.flags & unrar::RHDF_DIRECTORY) ? std::nullopt : take(m, h.file_name);
    if (!item) {
      if (int s = ar->skip(); s != unrar::ERAR_SUCCESS) {
        if (result.extracted == 0 && result.failures.empty()) return std::unexpected(rar_error_text(s, unrar::Step::Process));
        rest_fail(rar_error_text(s, unrar::Step::Process));
        break;
      }
      continue;
    }
    if (on_file && !on_file(leaf_of(item->path), item->size)) {
      result.stopped = true;
      break;
    }
    if (auto parent = core::parent_path(item->target)) (void)sys::create_directories(long_path(*parent));
    int x = ar->extract(item->target);
    if (x != unrar::ERAR_SUCCESS) {
      // A file we did not make (the name was taken) is left alone.
      if (x != unrar::ERAR_ECREATE) (void)sys::delete_file(long_path(item->target));
      bool ours = x == unrar::ERAR_EWRITE || x == unrar::ERAR_ECLOSE;
      result.failures.push_back({item->path, ours ? destination_failure_text(ar->write_error())
                                                  : rar_error_text(x, unrar::Step::Process)});
      continue;  // the next entries are still read, as in the other formats
    }
    set_modified_time(item->target, item->modified);
    ++result.extracted;
  }
  return {};
}

}  // namespace

std::expected<ExtractResult, std::string> extract_archive_items(std::string_view archive,
                                                                const std::vector<std::string>& selection,
                                                                std::string_view destination,
                                                                const OnFile& on_file) {
  auto kind = archive_kind(archive);
  if (!kind) return std::unexpected("isn't an archive");
  auto list = list_archive(archive);
  if (!list) return std::unexpected(list.error());
  Plan p;
  plan(*list, selection, destination, p);
  auto password = remembered_archive_password(archive);

  std::expected<void, std::string> r;
  switch (*kind) {
    case ArchiveKind::Zip: r = extract_zip(archive, p.items, password, on_file, p.result); break;
    case ArchiveKind::SevenZ:
      if (std::any_of(list->begin(), list->end(), [](const ArchiveEntry& e) { return e.encrypted; })) {
        r = extract_encrypted_seven_z(archive, p.items, on_file, p.result);
        break;
      }
      [[fallthrough]];
    case ArchiveKind::Tar:
    case ArchiveKind::TarGz:
    case ArchiveKind::TarBz2: r = extract_stream(archive, *kind, p, on_file); break;
    case ArchiveKind::Gz:
    case ArchiveKind::Bz2: r = extract_single(archive, *kind, p.items, on_file, p.result); break;
    case ArchiveKind::Rar: r = extract_rar(archive, p.items, password, on_file, p.result); break;
  }
  // Folders made for the selection go again when a missing or wrong password
  // stopped everything before any file was written.
  auto remove_top_folders = [&] {
    for (const auto& t : p.result.top_targets) (void)sys::remove_directory(long_path(t));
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
  return std::move(p.result);
}

std::expected<void, std::string> write_extracted_file(const ReadBlock& read, std::string_view target,
                                                      int64_t modified) {
  std::string lp = long_path(target);
  if (auto parent = core::parent_path(target)) {
    auto made = sys::create_directories(long_path(*parent));
    if (!made) return std::unexpected(sys::io_error_text(made.error()));
  }
  auto file = sys::create_file(lp, sys::CreateMode::CreateNew);
  if (!file) return std::unexpected(sys::io_error_text(file.error()));
  std::string failure, write_failure;  // the archive's, or the destination's
  uint64_t written = 0;
  bool ends_in_hole = false;
  for (;;) {
    auto block = read();
    if (!block) {
      failure = block.error();
      break;
    }
    if (block->empty()) break;
    written += block->size();
    // A hole is passed over, as a hole of the new file.
    ends_in_hole = is_hole(*block);
    sys::Status w;
    if (!ends_in_hole) {
      w = file->write_all(block->data(), block->size());
    } else if (auto moved = file->seek(static_cast<int64_t>(block->size()), SEEK_CUR); !moved) {
      w = std::unexpected(moved.error());
    }
    if (!w) {
      write_failure = sys::io_error_text(w.error());
      break;
    }
  }
  if (failure.empty() && write_failure.empty() && ends_in_hole) {
    if (auto t = sys::set_end_of_file(*file, written); !t) write_failure = sys::io_error_text(t.error());
  }
  if (failure.empty() && write_failure.empty()) {
    if (auto c = file->close(); !c) write_failure = sys::io_error_text(c.error());
  }
  if (!failure.empty() || !write_failure.empty()) {
    (void)file->close();
    (void)sys::delete_file(lp);
    if (!write_failure.empty()) return std::unexpected(destination_failure_text(write_failure));
    if (detail::lower_key(failure).find("password") != std::string::npos) return std::unexpected(std::string(kPasswordText));
    return std::unexpected("the archive is damaged here (" + failure + ")");
  }
  set_modified_time(target, modified);
  return {};
}

std::string destination_failure_text(std::string_view os_text) {
  return "couldn't write it here (" + std::string(os_text) + ")";
}

void set_modified_time(std::string_view path, int64_t modified) {
  if (modified == 0) return;
  (void)sys::set_file_time(long_path(path), std::max<int64_t>(modified, 0));
}

void add_outcome(ExtractResult& result, std::string_view path, const std::expected<void, std::string>& outcome) {
  if (outcome) ++result.extracted;
  else result.failures.push_back({std::string(path), outcome.error()});
}

}  // namespace orv::vfs
