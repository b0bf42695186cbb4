// The two places this library fills in itself: the folders of this
// computer's drives and shares, and the folders inside archive files.
#include "vfs/places.h"

#include <algorithm>
#include <vector>

#include "i18n/translate.h"
#include "sys/file_copy.h"
#include "sys/files.h"
#include "sys/fs_file.h"
#include "sys/host_names.h"
#include "sys/paths.h"
#include "sys/split.h"
#include "sys/utf8.h"
#include "sys/whole_items.h"
#include "sys/xdg_dirs.h"
#include "vfs/archive_list.h"
#include "vfs/local_files.h"

namespace orv::vfs {
namespace {

using K = core::LocationKind;

// Turns the text errors of the file streams into a sys::Error. The code is the general one, so
// not_there() doesn't take such a failure for a missing file.
std::unexpected<sys::Error> text_failure(std::string text) {
  return std::unexpected(sys::Error{sys::ERROR_GEN_FAILURE, {}, std::move(text)});
}

// ---- The folders of this computer

bool not_there(const sys::Error& e) {
  // A missing name and a missing folder on the way to it both count as absent.
  return e.code == sys::ERROR_FILE_NOT_FOUND || e.code == sys::ERROR_PATH_NOT_FOUND;
}

// Has three outcomes: the facts, an empty optional for an item that doesn't exist, and an error
// for any other failure. An item that can't be read is therefore not mistaken for a free name.
sys::Result<std::optional<ItemFacts>> local_stat(const core::Location& here) {
  auto own = sys::file_info(here.text(), /*follow_links=*/false);
  if (!own) {
    if (not_there(own.error())) return std::optional<ItemFacts>();
    return std::unexpected(own.error());
  }
  // Folders get size 0, and times before 1970 are raised to 0.
  ItemFacts facts{own->is_dir, own->is_link, own->is_dir ? 0 : own->size, std::max<int64_t>(own->modified_ms, 0)};
  if (own->is_link) {
    // A link counts as what it leads to; one that leads nowhere as itself.
    if (auto followed = sys::file_info(here.text(), /*follow_links=*/true)) {
      // Only these three facts come from the target. is_link stays true, so a link to a folder
      // reports both is_link and is_dir.
      facts.is_dir = followed->is_dir;
      facts.size = followed->is_dir ? 0 : followed->size;
      facts.modified = std::max<int64_t>(followed->modified_ms, 0);
    }
  }
  return std::optional<ItemFacts>(facts);
}

sys::Result<std::unique_ptr<ByteSource>> local_open_read(const core::Location& here, uint64_t offset) {
  auto source = LocalFileSource::open(here.text(), offset);
  if (!source) return text_failure(std::move(source.error()));
  return std::unique_ptr<ByteSource>(std::move(*source));
}

// The offset decides first: above 0 the existing file is continued and mode.replace is not looked
// at; at 0 a new file is begun under a temporary name.
sys::Result<std::unique_ptr<FileWriter>> local_open_write(const core::Location& here, const WriteMode& mode) {
  auto sink = mode.offset > 0 ? LocalFileSink::resume(here.text(), mode.offset)
                              : LocalFileSink::create(here.text(), mode.replace);
  if (!sink) return text_failure(std::move(sink.error()));
  return std::unique_ptr<FileWriter>(std::move(*sink));
}

// Makes the same choice for a file named inside an open folder. The writer keeps a pointer to
// `folder`, so the folder must live longer than the writer.
sys::Result<std::unique_ptr<FileWriter>> local_open_write_in(const sys::OpenFolder& folder, std::string_view name,
                                                             const core::Location& here, const WriteMode& mode) {
  auto sink = mode.offset > 0 ? LocalFileSink::resume_in(folder, name, here.text(), mode.offset)
                              : LocalFileSink::create_in(folder, name, here.text(), mode.replace);
  if (!sink) return text_failure(std::move(sink.error()));
  return std::unique_ptr<FileWriter>(std::move(*sink));
}

// The most that one read asks for, 256 KiB. A file of 1 MiB takes four full reads and a fifth that
// returns 0.
constexpr size_t kPiece = 262144;

// Bytes from the source into the sink, piece by piece, until the source ends
// or the progress says stop.
sys::Result<uint64_t> pump(ByteSource& from, ByteSink& to, const Progress& progress) {
  std::vector<char> buffer(kPiece);
  uint64_t moved = 0;
  for (;;) {
    auto n = from.read(buffer);
    if (!n) return text_failure(std::move(n.error()));
    // The buffer is never empty, so zero can only mean the end. A local source checks at this
    // point whether its file changed, which is why the loop reads on until it gets zero.
    if (*n == 0) break;
    if (auto w = to.write(std::span<const char>(buffer.data(), *n)); !w) return text_failure(std::move(w.error()));
    moved += *n;
    // `moved` counts the bytes of this call only, so the progress of a continued transfer starts
    // from 0 and not from its offset. The question comes after the write: on a cancel, the piece
    // just counted is already in the sink.
    if (progress && !progress(moved)) return std::unexpected(sys::Error{sys::ERROR_CANCELLED, {}, "Cancelled"});
  }
  // Reached only when the source has ended; after an error or a cancel the sink is not flushed.
  if (auto f = to.flush(); !f) return text_failure(std::move(f.error()));
  return moved;
}

// `offset` applies to the source alone; the sink takes the bytes from wherever it stands.
sys::Result<uint64_t> local_read_into(const core::Location& here, uint64_t offset, ByteSink& into,
                                      const Progress& progress) {
  auto source = local_open_read(here, offset);
  if (!source) return std::unexpected(source.error());
  return pump(**source, into, progress);
}

sys::Result<Written> local_write_from(const core::Location& here, const WriteMode& mode, ByteSource& from,
                                      const Progress& progress) {
  auto writer = local_open_write(here, mode);
  if (!writer) return std::unexpected(writer.error());
  auto moved = pump(from, **writer, progress);
  // Leaves without commit(), so the writer's destructor does the cleanup: a new file's temporary
  // file goes and the target stays as it was, while a continued file keeps the bytes appended so
  // far and can be continued again.
  if (!moved) return std::unexpected(moved.error());
  (*writer)->keep(mode.stamp);
  // The stamp has to be handed over before this call, because commit() is what applies it to the
  // file.
  if (auto named = (*writer)->commit(); !named) return text_failure(std::move(named.error()));
  return Written{.bytes = *moved};
}

// Follows links, since opening the file for reading gives the target's bytes and the stamp should
// belong to them. A time of 0 means there is none to keep: the local sink sets the modified time
// only when it is above 0.
sys::Result<FileStamp> local_stamp(const core::Location& here) {
  auto info = sys::file_info(here.text(), /*follow_links=*/true);
  if (!info) return std::unexpected(info.error());
  FileStamp stamp{std::max<int64_t>(info->modified_ms, 0), std::max<int64_t>(info->accessed_ms, 0), std::nullopt};
  // A mode of 0 counts as unknown and leaves the field empty, so the sink falls back to a new
  // file's default. The mask keeps the nine permission bits: 0100644 becomes 0644, and 04755
  // becomes 0755 without its set-user-ID bit.
  if (info->mode != 0) stamp.mode = info->mode & 0777;
  return stamp;
}

sys::Status local_make_folder(const core::Location& here) { return sys::create_directories(here.text()); }

// An existing item at the new name is replaced without a question; a caller that must not
// overwrite has to look first.
sys::Status local_rename(const core::Location& from, const core::Location& to) {
  return sys::move_file(from.text(), to.text(), /*replace_existing=*/true);
}

sys::Status local_remove(const core::Location& here, Removal what, const Removing& how) {
  sys::Status s;
  switch (what) {
    case Removal::File: s = sys::delete_file(here.text()); break;
    case Removal::EmptyFolder: s = sys::remove_directory(here.text()); break;
    case Removal::Tree: s = sys::remove_tree(here.text()); break;
  }
  // Noted only after full success, and a tree counts as one entry, its top folder. A tree that
  // fails halfway adds nothing, even if some of its items are gone. how.removed may be null when
  // nobody wants the list.
  if (s && how.removed) how.removed->gone.push_back(here);
  return s;
}

sys::Result<FolderWatch> local_watch(const core::Location& here, std::function<void()> on_change,
                                     sys::ChangeKinds kinds) {
  return watch_folder(here.text(), std::move(on_change), kinds);
}

sys::Result<FolderMeasure> local_measure(const core::Location& here, const std::atomic<bool>& stop) {
  auto measured = measure_folder(here.text(), stop);
  // An empty measurement is reported as cancelled, whatever ended it.
  if (!measured) return sys::fail(sys::ERROR_CANCELLED, here.text());
  return *measured;
}

// A share's folders are measured one by one as they are asked for: measuring
// every folder shown would read the whole share over the network.
FolderSizes local_folder_sizes(const core::Location& here) {
  // The literal is two backslashes: "\\srv\share" is measured on request, "C:\x" as it is shown.
  return here.text().starts_with("\\\\") ? FolderSizes::OnAsk : FolderSizes::Shown;
}

bool is_drive_root(std::string_view location) {
  // Takes "C:" and "C:\" but not "C:\x" or "C:/". The length is tested first, so an empty or
  // one-character text is never indexed.
  return (location.size() == 2 || (location.size() == 3 && location[2] == '\\')) && location[1] == ':';
}

std::string local_title(const core::Location& here) {
  const std::string leaf = core::path_leaf_name(here.text());
  // A path without a last name, such as a root, is titled by its whole text.
  return sys::display_name(leaf.empty() ? here.text() : leaf);
}

// The crumbs of a path of this machine as the host names it: the file
// system's root, then each folder of the host path, the home folder by the
// name the places give it; each opens the Windows form of its host folder.
// None for a path without a host form.
std::vector<core::Crumb> host_crumbs(std::string_view location) {
  // An empty list is the signal that this way doesn't work; local_crumbs then builds the crumbs
  // from the path's own steps.
  auto host = sys::to_host(location);
  auto root = sys::to_windows("/");
  if (!host || !root) return {};
  std::vector<core::Crumb> out{core::Crumb{std::string(i18n::tr("File System")), std::move(*root)}};
  const std::optional<std::string> home = sys::home_folder();
  std::string running;
  // With the home folder "/home/u", the host path "/home/u/docs" gives the labels File System,
  // home, Home and docs.
  for (std::string_view step : sys::split(*host, '/')) {
    // The slash at the front yields an empty first step, and doubled slashes yield more.
    if (step.empty()) continue;
    running += '/';
    running += step;
    auto win = sys::to_windows(running);
    // One folder without a Windows form gives up the whole list, since a crumb that opens nothing
    // would be left in the middle.
    if (!win) return {};
    // The whole path so far is compared, not the last name, so another folder that happens to be
    // called the same keeps its own name.
    out.push_back(core::Crumb{home && running == *home ? std::string(i18n::tr("Home")) : sys::replace_invalid_utf8(step), std::move(*win)});
  }
  return out;
}

// A path of this machine's drives by its host path; any other (a share) by its steps.
std::vector<core::Crumb> local_crumbs(const core::Location& here) {
  const std::string_view location = here.text();
  // Falls through to the steps of the path when the host form gives no crumbs.
  if (sys::drive_letter_of(location))
    if (std::vector<core::Crumb> crumbs = host_crumbs(location); !crumbs.empty()) return crumbs;
  std::vector<core::Crumb> crumbs = core::path_crumbs(location);
  // Only the labels are changed for display; the paths that the crumbs open stay as they are.
  for (core::Crumb& c : crumbs) c.label = sys::display_name(c.label);
  return crumbs;
}

// Computer above the file system's root, the folder a volume is mounted in
// above the volume's root; none above a share's root.
std::optional<core::Location> local_parent(const core::Location& here) {
  const std::string_view location = here.text();
  if (is_drive_root(location)) {
    // A drive that stands for "/" has Computer above it. One mounted at "/mnt/usb" leads to
    // "/mnt", and one at "/usb" has its slash at 0, so the parent is "/" and not an empty path. If
    // either conversion fails, Computer is the answer too.
    if (auto host = sys::to_host(location); host && *host != "/") {
      const size_t cut = host->rfind('/');
      if (auto up = sys::to_windows(cut == 0 ? std::string("/") : host->substr(0, cut))) return location_of(*up);
    }
    return core::Location::parse(std::string(core::kComputerPath));
  }
  // Below a root the parent follows from the text alone, without asking the disk.
  auto up = core::parent_path(location);
  if (!up) return std::nullopt;
  return location_of(std::move(*up));
}

// This machine's folders as their host paths; the box takes a typed Windows path too.
std::string local_address(const core::Location& here) { return sys::display_name(here.text()); }

Panel local_empty_panel(const core::Location&) { return empty_folder_panel(); }

// ---- Archives

sys::Result<std::optional<ItemFacts>> archive_stat(const core::Location& here) {
  // The archive itself is a folder of its own items.
  const std::string file(here.archive_file());
  auto info = sys::file_info(file, /*follow_links=*/true);
  if (!info) {
    // Here the archive file itself is missing, and everything inside it counts as absent with it.
    if (not_there(info.error())) return std::optional<ItemFacts>();
    return std::unexpected(info.error());
  }
  // With no inner path the question is about the archive itself: it answers as a folder of size 0
  // with the file's modified time, and its contents need not be listed.
  if (here.inner_path().empty()) return std::optional<ItemFacts>(ItemFacts{true, false, 0, std::max<int64_t>(info->modified_ms, 0)});
  auto table = list_archive(file);
  if (!table) return text_failure(table.error().text);
  const ArchiveEntry* found = find_listed_entry(*table, here.inner_path());
  // A name the listing lacks is absent, whereas an archive that can't be listed is an error.
  if (!found) return std::optional<ItemFacts>();
  return std::optional<ItemFacts>(
      ItemFacts{found->is_dir, found->is_link, found->is_dir ? 0 : found->size, std::max<int64_t>(found->modified, 0)});
}

std::optional<core::Location> archive_parent(const core::Location& here) {
  auto up = core::parent_path(here.text());
  if (!up) return std::nullopt;
  return location_of(std::move(*up));
}

Panel archive_empty_panel(const core::Location&) {
  return Panel{std::string(i18n::tr("Nothing in here")), {}, PanelAction::None, {}};
}

Panel archive_failed_panel(const core::Location&, const ListError& error) {
  // Kinds other than Other share the wording of ordinary folders.
  if (error.kind != ListError::Other) return failed_listing_panel(error);
  // Adds the full stop itself, so the message has to come without one.
  return Panel{std::string(i18n::tr("This archive couldn't be read")), error.message + ".", PanelAction::TryAgain, std::string(i18n::tr("Try again"))};
}

// Its files are read by extracting them; nothing is written into an archive in place.
constexpr PlaceWords kArchiveWords{
    .read_only_title = ORV_N("Zips open read-only"),
    .read_only_detail = ORV_N("Nothing can be copied into a zip yet."),
    .kept_detail = ORV_N("Copy takes items out of the zip; they stay in it."),
    .no_delete_title = ORV_N("Zips open read-only"),
    .no_delete_detail = ORV_N("Nothing inside a zip can be deleted yet."),
    .no_clipboard_title = ORV_N("Items in a zip can't go on the clipboard yet"),
    .no_clipboard_detail = ORV_N("Use Copy to other (Ctrl+Shift+C) or Extract from the right-click menu."),
    .no_drag_title = ORV_N("Items in a zip can't be dragged out yet"),
    .no_drag_detail = ORV_N("Use Copy to other (Ctrl+Shift+C) or Extract from the right-click menu."),
};

}  // namespace

Place local_place() {
  Place p;
  p.kind = K::Local;
  p.abilities = abilities({Ability::Nearby, Ability::HandOut, Ability::Wipe, Ability::Nested, Ability::SystemPath,
                           Ability::LocalFiles, Ability::Writable, Ability::SystemFiles, Ability::Searched,
                           Ability::Deletes});
  // Listing and walking share one function here; the archive place sets only `list`.
  p.list = &list_local;
  p.walk = &list_local;
  p.stat = &local_stat;
  p.read_into = &local_read_into;
  p.open_read = &local_open_read;
  p.stamp = &local_stamp;
  p.open_write = &local_open_write;
  // Lets a transfer write by name into a folder it holds open, beside open_write, which goes by
  // path.
  p.open_write_in = &local_open_write_in;
  p.write_from = &local_write_from;
  p.make_folder = &local_make_folder;
  p.rename = &local_rename;
  p.remove = &local_remove;
  p.watch = &local_watch;
  p.measure = &local_measure;
  p.folder_sizes = &local_folder_sizes;
  p.title = &local_title;
  p.crumbs = &local_crumbs;
  p.parent = &local_parent;
  p.address = &local_address;
  p.empty_panel = &local_empty_panel;
  return p;
}

Place archive_place() {
  Place p;
  p.kind = K::Archive;
  // Has neither Writable nor Deletes, in step with the functions below: none for writing, renaming
  // or removing is set. An ability added here needs its function as well, and kArchiveWords then
  // has to stop saying that it can't be done.
  p.abilities = abilities({Ability::Nearby, Ability::Nested, Ability::SystemPath, Ability::LocalFiles});
  p.words = &kArchiveWords;
  p.list = &list_in_archive;
  p.stat = &archive_stat;
  // The local functions for title, crumbs and address serve here too, because they take nothing
  // from the location but its text.
  p.title = &local_title;
  p.crumbs = &local_crumbs;
  p.parent = &archive_parent;
  p.job_item = &item_by_its_path;
  p.address = &local_address;
  p.empty_panel = &archive_empty_panel;
  p.failed_panel = &archive_failed_panel;
  p.auto_format = core::AutoFormatKind::Archive;
  return p;
}

}  // namespace orv::vfs
