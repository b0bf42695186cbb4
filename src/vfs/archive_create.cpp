#include "vfs/archive_create.h"

#include <algorithm>
#include <ctime>
#include <memory>
#include <optional>

#include "core/path.h"
#include "sys/expected.h"
#include "sys/files.h"
#include "sys/fs_file.h"
#include "sys/fs_walk.h"
#include "sys/held_tree.h"
#include "sys/fs_links.h"
#include "sys/fs_list.h"
#include "sys/host_names.h"
#include "sys/libarchive.h"
#include "sys/parts.h"
#include "vfs/archive_reader.h"
#include "vfs/listing.h"
#include "vfs/seven_z.h"
#include "sys/split.h"

namespace orv::vfs {
namespace {

constexpr size_t kCopyBuffer = 64 * 1024;

// The folders above an item on the walk, to see a link lead back up.
struct Chain {
  uint64_t device;
  uint64_t inode;
  std::shared_ptr<const Chain> up;
};

bool on_chain(const std::shared_ptr<const Chain>& c, uint64_t device, uint64_t inode) {
  for (const Chain* p = c.get(); p; p = p->up.get())
    if (p->device == device && p->inode == inode) return true;
  return false;
}

struct WriteFree {
  void operator()(archive* a) const { archive_write_free(a); }
};

std::string writer_error(archive* a) {
  const char* s = archive_error_string(a);
  return s ? std::string(s) : std::string("the archive couldn't be written");
}

// A zip holds local times from 1980 to 2107; others become 1980-01-01 00:00:00.
bool fits_dos_time(int64_t seconds) {
  time_t t = static_cast<time_t>(seconds);
  struct tm lt {};
  if (!localtime_r(&t, &lt)) return false;
  return lt.tm_year + 1900 >= 1980 && lt.tm_year + 1900 <= 2107;
}

int64_t dos_epoch() {
  struct tm t {};
  t.tm_year = 80;
  t.tm_mday = 1;
  t.tm_isdst = -1;
  return static_cast<int64_t>(mktime(&t));
}

// The name an entry stores for an item's path inside the archive: "/" between
// its steps, each the host name's own bytes in the form archives keep
// (sys::archive_name_from_host); formats of UTF-16 names get Unicode only.
std::string stored_name(std::string_view archive_name, bool unicode_only) {
  std::string out;
  bool first = true;
  for (std::string_view step : sys::split(archive_name, '\\')) {
    if (!first) out += '/';
    first = false;
    out += sys::archive_name_from_host(sys::name_to_host(step), unicode_only);
  }
  return out;
}

// The permission bits an entry stores: the item's own, or the usual ones
// where the host gave none.
uint32_t stored_mode(const ArchiveItem& item) {
  if (item.mode != 0) return item.mode & 0777;
  return item.is_dir ? 0755 : 0644;
}

int zip_level(uint8_t level) { return level == 1 ? 1 : level == 2 ? 6 : 9; }

sys::Expected<void, std::string> set_up_writer(archive* a, ArchiveKind kind, uint8_t level,
                                               const std::string* password) {
  auto opt = [&](const char* module, const char* name, const std::string& value) -> sys::Expected<void, std::string> {
    if (archive_write_set_option(a, module, name, value.c_str()) < ARCHIVE_WARN)
      return std::unexpected(writer_error(a));
    return {};
  };
  sys::Expected<void, std::string> r;
  switch (kind) {
    case ArchiveKind::Zip:
      archive_write_set_format_zip(a);
      if (level == 0) r = opt("zip", "compression", "store");
      else {
        r = opt("zip", "compression", "deflate");
        if (r) r = opt("zip", "compression-level", std::to_string(zip_level(level)));
      }
      if (r && password) {
        r = opt("zip", "encryption", "aes256");
        if (r && archive_write_set_passphrase(a, password->c_str()) != ARCHIVE_OK) r = std::unexpected(writer_error(a));
      }
      break;
    case ArchiveKind::Tar:
      archive_write_set_format_gnutar(a);
      break;
    case ArchiveKind::TarGz:
      archive_write_set_format_gnutar(a);
      archive_write_add_filter_gzip(a);
      r = opt("gzip", "compression-level", std::to_string(level == 0 ? 0 : zip_level(level)));
      break;
    case ArchiveKind::TarBz2:
      archive_write_set_format_gnutar(a);
      archive_write_add_filter_bzip2(a);
      r = opt("bzip2", "compression-level", std::to_string(level <= 1 ? 1 : level == 2 ? 6 : 9));
      break;
    default: break;
  }
  if (r) archive_write_set_bytes_in_last_block(a, 1);
  return r;
}

sys::Expected<void, std::string> write_item(archive* a, ArchiveKind kind, const ArchiveItem& item,
                                            const OnFile& on_file, std::vector<char>& buffer) {
  // Zip names are UTF-8 (the writer flags them so), 7z names UTF-16.
  std::string name = stored_name(item.archive_name, kind == ArchiveKind::SevenZ || kind == ArchiveKind::Zip);
  bool tar = kind == ArchiveKind::Tar || kind == ArchiveKind::TarGz || kind == ArchiveKind::TarBz2;
  if (item.is_dir && kind != ArchiveKind::SevenZ) name += '/';

  std::unique_ptr<archive_entry, void (*)(archive_entry*)> e(archive_entry_new(), archive_entry_free);
  archive_entry_set_pathname(e.get(), name.c_str());
  int64_t seconds = item.modified / 1000;
  if (seconds < 0) seconds = 0;
  long nanos = tar ? 0 : static_cast<long>((item.modified % 1000) * 1000000);
  if (kind == ArchiveKind::Zip && !fits_dos_time(seconds)) {
    seconds = dos_epoch();
    nanos = 0;
  }
  archive_entry_set_mtime(e.get(), seconds, nanos);
  if (item.is_link) {
    if (on_file && !on_file(core::path_leaf_name(item.source), item.size)) return std::unexpected("Cancelled");
    archive_entry_set_filetype(e.get(), AE_IFLNK);
    archive_entry_set_perm(e.get(), 0777);
    archive_entry_set_symlink(e.get(), item.link_target.c_str());
    archive_entry_set_size(e.get(), 0);
    if (archive_write_header(a, e.get()) < ARCHIVE_WARN) return std::unexpected(writer_error(a));
    return {};
  }
  if (item.is_dir) {
    archive_entry_set_filetype(e.get(), AE_IFDIR);
    archive_entry_set_perm(e.get(), stored_mode(item));
    archive_entry_set_size(e.get(), 0);
    if (archive_write_header(a, e.get()) < ARCHIVE_WARN) return std::unexpected(writer_error(a));
    return {};
  }
  if (on_file && !on_file(core::path_leaf_name(item.source), item.size)) return std::unexpected("Cancelled");
  auto src = sys::open_file(long_path(item.source));
  if (!src) return std::unexpected(item.source + ": " + sys::io_error_text(src.error()));
  // A file that changed since the walk, or changes while it is read, is not
  // added as if whole: the entry's size was promised, and its bytes would
  // be of neither version.
  const auto changed = [&] { return item.source + ": " + sys::system_message(sys::ERROR_SOURCE_CHANGED); };
  auto stamp = src->stamp();
  if (!stamp) return std::unexpected(item.source + ": " + sys::io_error_text(stamp.error()));
  if (stamp->size != item.size) return std::unexpected(changed());
  archive_entry_set_filetype(e.get(), AE_IFREG);
  archive_entry_set_perm(e.get(), stored_mode(item));
  archive_entry_set_size(e.get(), static_cast<la_int64_t>(item.size));
  if (archive_write_header(a, e.get()) < ARCHIVE_WARN) return std::unexpected(writer_error(a));
  uint64_t left = item.size;
  while (left > 0) {
    auto n = src->read(buffer.data(), std::min<uint64_t>(buffer.size(), left));
    if (!n) return std::unexpected(item.source + ": " + sys::io_error_text(n.error()));
    // A file that shrank since the walk: the entry's size was promised.
    if (*n == 0) return std::unexpected(item.source + ": " + sys::io_error_text(sys::Error{sys::ERROR_HANDLE_EOF}));
    if (archive_write_data(a, buffer.data(), *n) < 0) return std::unexpected(writer_error(a));
    left -= *n;
  }
  if (!src->check_unchanged(*stamp, item.source)) return std::unexpected(changed());
  return {};
}

// What the walk learns of one item: its metadata (a link's own), a link's
// target, for a file whether it can be opened, for a folder the names in it
// in byte order (or why they can't be listed); or the error that leaves it
// out.
struct Looked {
  std::optional<sys::Error> error;
  sys::FileInfo info;
  std::string link_text;
  std::optional<sys::Error> list_error;
  std::vector<std::string> names;
};

Looked look_at(const std::string& source) {
  Looked l;
  // The item itself: a link is stored as one, never followed.
  auto info = sys::file_info(long_path(source), false);
  if (!info) {
    l.error = info.error();
    return l;
  }
  l.info = *info;
  if (info->is_link) {
    auto text = sys::read_link_host_text(long_path(source));
    if (!text)
      l.error = text.error();
    else
      l.link_text = std::move(*text);
  } else if (!info->is_dir) {
    // Only what can be opened is written: not a file without read rights, a pipe or a device.
    if (auto f = sys::open_file(long_path(source)); !f) l.error = f.error();
  } else {
    auto handle = sys::find_first_file_ex(long_path(core::join_path(source, "*")));
    if (!handle) {
      l.list_error = handle.error();
      return l;
    }
    auto children = sys::find_next_files(*handle);
    if (!children) {
      l.list_error = children.error();
      return l;
    }
    for (auto& c : *children) l.names.push_back(std::move(c.name));
    std::sort(l.names.begin(), l.names.end());
  }
  return l;
}

// A folder's items (and the names in its folders) are looked at this many to
// a thread at least: a walk of many small files spends most of its time in
// those calls, while the archive's compressors wait for it.
constexpr size_t kLooksEach = 32;
constexpr size_t kMostLookThreads = 8;

}  // namespace

WalkedSources walk_sources(const std::vector<std::string>& sources) {
  struct Pending {
    std::string source, archive_name;
    std::shared_ptr<const Chain> chain;
    std::optional<Looked> looked;  // looked at already, with the rest of its folder
  };
  std::vector<Pending> stack;
  for (auto it = sources.rbegin(); it != sources.rend(); ++it)
    stack.push_back({*it, core::path_leaf_name(*it), nullptr, std::nullopt});
  WalkedSources out;
  auto skip = [&](const std::string& source, const sys::Error& e) {
    out.skipped.push_back({source, source + ": " + sys::io_error_text(e)});
  };
  while (!stack.empty()) {
    Pending p = std::move(stack.back());
    stack.pop_back();
    Looked l = p.looked ? std::move(*p.looked) : look_at(p.source);
    if (l.error) {
      skip(p.source, *l.error);
      continue;
    }
    const sys::FileInfo* info = &l.info;
    if (info->is_link) {
      ArchiveItem link{p.source, p.archive_name, l.link_text.size(), false,
                       info->modified_ms < 0 ? 0 : info->modified_ms, 0777};
      link.is_link = true;
      link.link_target = std::move(l.link_text);
      out.items.push_back(std::move(link));
      continue;
    }
    ArchiveItem item{p.source, p.archive_name, info->is_dir ? 0 : info->size, info->is_dir,
                     info->modified_ms < 0 ? 0 : info->modified_ms, info->mode & 0777};
    if (!info->is_dir) {
      out.items.push_back(std::move(item));
      continue;
    }
    if (on_chain(p.chain, info->device, info->inode)) {
      out.items.push_back(std::move(item));  // a link back up: not walked again
      continue;
    }
    if (l.list_error) {
      skip(p.source, *l.list_error);
      continue;
    }
    out.items.push_back(std::move(item));
    auto chain = std::make_shared<const Chain>(Chain{info->device, info->inode, p.chain});
    const std::vector<std::string>& names = l.names;
    std::vector<std::string> paths;
    paths.reserve(names.size());
    for (const auto& n : names) paths.push_back(core::join_path(p.source, n));
    std::vector<Looked> looks(names.size());
    sys::in_parts(names.size(), kLooksEach, kMostLookThreads, [&](size_t begin, size_t end) {
      for (size_t i = begin; i < end; ++i) looks[i] = look_at(paths[i]);
    });
    for (size_t i = names.size(); i-- > 0;)
      stack.push_back({std::move(paths[i]), p.archive_name + "\\" + names[i], chain, std::move(looks[i])});
  }
  return out;
}

namespace {

// Where the archive's file is made: at its path, or (with `folder`) as the
// new file `name` of an open folder.
struct ArchiveFileAt {
  std::string_view target;
  const sys::OpenFolder* folder = nullptr;
  std::string_view name;
};

// The archive's file being written, as made where ArchiveFileAt says.
class ArchiveFile {
 public:
  static sys::Expected<ArchiveFile, std::string> make(const ArchiveFileAt& at) {
    ArchiveFile f;
    f.at_ = at;
    if (!at.folder) f.path_ = long_path(at.target);
    auto file = at.folder ? sys::create_new_file_in(*at.folder, at.name, at.target)
                          : sys::create_file(f.path_, sys::CreateMode::CreateNew);
    if (!file) return std::unexpected(sys::io_error_text(file.error()));
    f.file_ = std::move(*file);
    return f;
  }
  sys::File& file() { return file_; }
  // Closes the whole archive.
  sys::Status finish() {
    auto closed = file_.close();
    if (!closed) remove();
    return closed;
  }
  // Leaves nothing of it.
  void drop() {
    (void)file_.close();
    remove();
  }

 private:
  void remove() {
    (void)(at_.folder ? sys::delete_file_at(sys::ItemIn{*at_.folder, at_.name, at_.target}) : sys::delete_file(path_));
  }
  ArchiveFileAt at_;
  sys::File file_;
  std::string path_;
};

sys::Expected<ArchiveMade, std::string> make_archive(const std::vector<std::string>& sources, const ArchiveFileAt& at,
                                                     ArchiveKind kind, uint8_t level, const std::string* password_in,
                                                     const OnFile& on_file) {
  const std::string* password = password_in && !password_in->empty() ? password_in : nullptr;
  if (kind == ArchiveKind::Gz || kind == ArchiveKind::Bz2 || kind == ArchiveKind::Rar) {
    std::string_view what = kind == ArchiveKind::Gz ? "gzip" : kind == ArchiveKind::Bz2 ? "bzip2" : "RAR";
    return std::unexpected("Orvanel can't make " + std::string(what) + " archives");
  }
  if (password && (kind == ArchiveKind::Tar || kind == ArchiveKind::TarGz || kind == ArchiveKind::TarBz2))
    return std::unexpected(std::string(archive_kind_label(kind)) + " archives can't have a password");

  // 7z archives are written by our own writer; the others by the library.
  if (kind != ArchiveKind::SevenZ)
    if (auto missing = sys::libarchive_missing()) return std::unexpected(std::move(*missing));

  WalkedSources walked = walk_sources(sources);
  if (walked.items.empty() && !walked.skipped.empty()) return std::unexpected(walked.skipped.front().message);
  const std::vector<ArchiveItem>* items = &walked.items;
  ArchiveMade made;
  made.files = static_cast<uint64_t>(std::count_if(items->begin(), items->end(), [](const ArchiveItem& i) { return !i.is_dir; }));
  made.skipped = std::move(walked.skipped);

  auto file = ArchiveFile::make(at);
  if (!file) return std::unexpected(std::move(file.error()));

  // The writer stores names in the thread's character set: UTF-8 while it lives.
  detail::Utf8Names utf8_names;
  // The writer goes before the file it writes to: freeing it flushes to the descriptor.
  std::unique_ptr<archive, WriteFree> a;
  auto fail = [&](std::string message) -> sys::Expected<ArchiveMade, std::string> {
    a.reset();
    file->drop();
    return std::unexpected(std::move(message));
  };
  if (kind == ArchiveKind::SevenZ) {
    std::vector<sevenz::SourceItem> sources7;
    for (const auto& item : *items) {
      std::string name = stored_name(item.archive_name, true);
      sources7.push_back({item.source, std::move(name), item.is_dir, item.size, item.modified, stored_mode(item),
                          item.is_link, item.link_target});
    }
    auto r = sevenz::write_archive(file->file(), sources7, level, password ? *password : std::string(),
                                   [&](const sevenz::SourceItem& i) {
                                     return !on_file || on_file(core::path_leaf_name(i.source), i.size);
                                   });
    if (!r) return fail(r.error());
    if (auto c = file->finish(); !c) return std::unexpected(sys::io_error_text(c.error()));
    return made;
  }
  a.reset(archive_write_new());
  if (auto r = set_up_writer(a.get(), kind, level, password); !r) return fail(r.error());
  if (archive_write_open_fd(a.get(), file->file().native_handle()) != ARCHIVE_OK) return fail(writer_error(a.get()));
  std::vector<char> buffer(kCopyBuffer);
  for (const auto& item : *items)
    if (auto r = write_item(a.get(), kind, item, on_file, buffer); !r) return fail(r.error());
  if (archive_write_close(a.get()) != ARCHIVE_OK) return fail(writer_error(a.get()));
  a.reset();
  if (auto c = file->finish(); !c) return std::unexpected(sys::io_error_text(c.error()));
  return made;
}

}  // namespace

sys::Expected<ArchiveMade, std::string> create_archive(const std::vector<std::string>& sources,
                                                       std::string_view target, ArchiveKind kind, uint8_t level,
                                                       const std::string* password, const OnFile& on_file) {
  return make_archive(sources, ArchiveFileAt{target}, kind, level, password, on_file);
}

sys::Expected<ArchiveMade, std::string> create_archive_in(const std::vector<std::string>& sources,
                                                          const sys::OpenFolder& folder, std::string_view name,
                                                          std::string_view target, ArchiveKind kind, uint8_t level,
                                                          const std::string* password, const OnFile& on_file) {
  return make_archive(sources, ArchiveFileAt{target, &folder, name}, kind, level, password, on_file);
}

}  // namespace orv::vfs
