/*
 * Makes, reads, makes again and removes symbolic links, hard links and junctions. Both create_link
 * forms end in make_link, which looks up what the target is before it makes anything; with a held
 * folder it works by the link's name in that folder, otherwise by whole paths. A junction's target
 * goes through junction_target, which makes it absolute, before it is written. read_link_spec and
 * recreate_link work as a pair: the first notes the kind and target of an existing link, the
 * second makes one of that kind with a target the caller chooses.
 */
#include "vfs/links.h"

#include "core/path.h"
#include "sys/expected.h"
#include "sys/files.h"
#include "sys/fs_file.h"
#include "sys/fs_links.h"
#include "sys/fs_list.h"
#include "sys/held_tree.h"
#include "sys/utf16.h"
#include "vfs/listing.h"
#include "sys/split.h"

namespace orv::vfs {
namespace {

constexpr const char* kHardLinkToFolder = "a hard link can only point at a file";
constexpr const char* kHardLinkOtherDrive = "a hard link has to be on the same drive as its file";
constexpr const char* kJunctionToFile = "a junction can only point at a folder";
constexpr const char* kJunctionToNetwork = "a junction can't point at a network folder; use a symbolic link";
constexpr const char* kSymlinkPrivilege =
    "Windows only lets administrators make symbolic links, unless Developer Mode is on. A junction works "
    "for folders without either";

// System messages can end in a line break; trailing blanks and breaks are cut so that the text can
// stand as a one-line failure. A message of nothing else comes back empty.
std::string trimmed_system_message(uint32_t code) {
  std::string m = sys::system_message(code);
  while (!m.empty() && (m.back() == ' ' || m.back() == '\n' || m.back() == '\r' || m.back() == '\t'))
    m.pop_back();
  return m;
}

}  // namespace

// Looks at the first two bytes only: "C:\a", "C:" and "\\server\share" are rooted, while "\a" with
// its single backslash is not and still needs a drive from resolve_link_target.
bool is_rooted_path(std::string_view t) {
  return t.size() >= 2 && ((t[0] == '\\' && t[1] == '\\') || t[1] == ':');
}

bool is_privilege_error(const sys::Error& e) { return e.code == sys::ERROR_PRIVILEGE_NOT_HELD; }

// Works on the text alone and never asks the disk. In "C:\a\b" the target "..\c" starts from the
// parts C:, a, b; ".." drops b, c is added, and the result is "C:\a\c". A rooted target comes back
// as it is, with any ".." still in it.
std::string resolve_link_target(std::string_view folder, std::string_view target) {
  if (is_rooted_path(target)) return std::string(target);
  // A target with one leading backslash starts at the root of the folder's drive: "\x" read in
  // "C:\a\b" gives "C:\x".
  if (target.starts_with('\\')) {
    std::string out;
    // The first two bytes, when they end on a character's end.
    if (folder.size() >= 2 && (folder.size() == 2 || (static_cast<unsigned char>(folder[2]) & 0xC0) != 0x80))
      out = folder.substr(0, 2);
    out += '\\';
    out += target.substr(1);
    return out;
  }
  // The parts are views into `folder` and `target`, so neither text may change before they are
  // joined below.
  std::vector<std::string_view> parts;
  std::string_view f = folder;
  while (f.ends_with('\\')) f.remove_suffix(1);
  for (std::string_view part : sys::split(f, '\\')) parts.push_back(part);
  // Both slashes separate parts here. At the last part j is the target's size, so i ends one past
  // it and the loop stops; the empty part after a trailing slash is skipped like a doubled one.
  for (size_t i = 0; i <= target.size();) {
    size_t j = target.find_first_of("\\/", i);
    if (j == std::string_view::npos) j = target.size();
    std::string_view p = target.substr(i, j - i);
    i = j + 1;
    if (p.empty() || p == ".") continue;
    if (p == "..") {
      // The first part, such as "C:", is never dropped, so surplus ".." parts stop at the root:
      // "..\..\x" in "C:\a" gives "C:\x".
      if (parts.size() > 1) parts.pop_back();
      continue;
    }
    parts.push_back(p);
  }
  std::string out;
  for (size_t i = 0; i < parts.size(); ++i) {
    if (i) out += '\\';
    out += parts[i];
  }
  // A bare "C:" would mean the current folder of that drive, not its root, so "..", read in
  // "C:\a", has to give "C:\".
  if (out.size() == 2 && out[1] == ':') out += '\\';
  return out;
}

std::vector<uint8_t> junction_reparse_data(std::string_view target) {
  std::u16string sub = sys::utf8_to_utf16("\\??\\" + std::string(target));
  std::u16string print = sys::utf8_to_utf16(target);
  size_t s = sub.size(), p = print.size();
  std::vector<uint8_t> d;
  d.reserve(20 + 2 * (s + p));
  auto u16 = [&](size_t v) {
    d.push_back(static_cast<uint8_t>(v & 0xFF));
    d.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
  };
  // The 32-bit tag 0xA0000003 is written as two halves, the low one first.
  u16(0x0003);
  u16(0xA000);             // IO_REPARSE_TAG_MOUNT_POINT
  u16(12 + 2 * (s + p));   // reparse data length
  u16(0);                  // reserved
  u16(0);                  // substitute name offset
  u16(2 * s);              // substitute name length
  // The names' lengths leave out their terminators, but this offset has to step over the first
  // one: 2 * 8 + 2 = 18 for "C:\a".
  u16(2 * s + 2);          // print name offset
  u16(2 * p);              // print name length
  auto append = [&](std::u16string_view units) {
    auto bytes = sys::utf16le_bytes(units);
    d.insert(d.end(), bytes.begin(), bytes.end());
  };
  append(sub);
  u16(0);
  append(print);
  u16(0);
  return d;
}

namespace {

// The absolute target a junction at `folder` holds: a relative one is taken
// from the junction's own folder rather than made into a broken junction.
sys::Expected<std::string, std::string> junction_target(std::string_view target_in, std::string_view folder) {
  std::string target(target_in);
  // The prefix goes first because it begins with two backslashes itself: "\\?\C:\x" would
  // otherwise be refused as a network folder in the next test.
  if (target.starts_with("\\\\?\\")) target.erase(0, 4);
  if (target.starts_with("\\\\")) return std::unexpected(std::string(kJunctionToNetwork));
  if (!is_rooted_path(target)) {
    auto parent = core::parent_path(folder);
    target = resolve_link_target(parent ? *parent : std::string(), target);
    // Still not rooted means the junction's own path gave no drive to start from. It is refused
    // here, before anything is written.
    if (!is_rooted_path(target)) return std::unexpected(trimmed_system_message(sys::ERROR_INVALID_NAME));
  }
  while (target.ends_with('\\')) target.pop_back();
  return target;
}

}  // namespace

// The target is worked out before the folder is touched, so a refused target leaves the folder as
// it was.
sys::Expected<void, std::string> make_junction(std::string_view target_in, std::string_view folder) {
  auto target = junction_target(target_in, folder);
  if (!target) return std::unexpected(target.error());
  auto data = junction_reparse_data(*target);
  auto r = sys::set_mount_point(long_path(folder), data);
  if (!r) return std::unexpected(trimmed_system_message(r.error().code));
  return {};
}

// `link` serves to resolve a relative target and is passed on with the name; the junction itself
// is made as `name` in `in`.
sys::Expected<void, std::string> make_junction_in(const sys::OpenFolder& in, std::string_view name,
                                                  std::string_view target_in, std::string_view link) {
  auto target = junction_target(target_in, link);
  if (!target) return std::unexpected(target.error());
  auto r = sys::create_junction_at(in, name, link, *target);
  if (!r) return std::unexpected(sys::io_error_text(r.error()));
  return {};
}

namespace {

// The text of a link not made because its folder was moved or replaced.
constexpr std::string_view kLinkFolderReplaced =
    "the folder was moved or replaced while the links were made, so it isn't made there";

// create_link, by the link's path or (with `in`) by its name in the held folder.
sys::Expected<void, std::string> make_link(LinkKind kind, std::string_view target, std::string_view link,
                                           sys::HeldTree* in) {
  // A relative target is read from the link's folder, where it will point.
  std::string where(target);
  // `where` is used to look the target up and is what hard links and junctions are made to. A
  // symbolic link gets `target` as given, so a relative one stays relative.
  if (!is_rooted_path(target)) {
    auto parent = core::parent_path(link);
    where = resolve_link_target(parent ? *parent : std::string(), target);
  }
  // Links are followed, so the checks on file or folder below see what the target finally leads
  // to. A target that can't be looked up ends all three kinds here.
  auto info = sys::file_info(long_path(where), true);
  if (!info) return std::unexpected(sys::io_error_text(info.error()));
  switch (kind) {
    case LinkKind::Hard: {
      if (info->is_dir) return std::unexpected(kHardLinkToFolder);
      auto r = in ? sys::create_hard_link_at(*in->enter(in->root(), false).value(), core::path_leaf_name(link), link,
                                              long_path(where))
                  : sys::create_hard_link(long_path(link), long_path(where));
      if (!r) {
        if (r.error().code == sys::ERROR_NOT_SAME_DEVICE) return std::unexpected(kHardLinkOtherDrive);
        return std::unexpected(sys::io_error_text(r.error()));
      }
      return {};
    }
    case LinkKind::Junction: {
      if (!info->is_dir) return std::unexpected(kJunctionToFile);
      if (in) return make_junction_in(*in->enter(in->root(), false).value(), core::path_leaf_name(link), where, link);
      // By path a junction takes two steps, a new folder and then its mount point. If the second
      // fails the folder is removed again, so that no empty folder stays at the link's path; it
      // can only be the one made here, as a failure to make it has already returned.
      auto made = sys::create_directory(long_path(link));
      if (!made) return std::unexpected(sys::io_error_text(made.error()));
      auto j = make_junction(where, link);
      if (!j) {
        (void)sys::remove_directory(long_path(link));
        return std::unexpected(j.error());
      }
      return {};
    }
    case LinkKind::Symbolic: {
      // This flag lets Windows make the link without administrator rights when Developer Mode is
      // on.
      uint32_t flags = sys::SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE;
      // Windows keeps file and folder symbolic links apart, so the link's type has to match what
      // the target was found to be.
      if (info->is_dir) flags |= sys::SYMBOLIC_LINK_FLAG_DIRECTORY;
      auto r = in ? sys::create_symbolic_link_at(*in->enter(in->root(), false).value(), core::path_leaf_name(link),
                                                 link, target, flags)
                  : sys::create_symbolic_link(long_path(link), target, flags);
      if (!r) {
        if (r.error().code == sys::ERROR_PRIVILEGE_NOT_HELD) return std::unexpected(kSymlinkPrivilege);
        return std::unexpected(sys::io_error_text(r.error()));
      }
      return {};
    }
  }
  return {};
}

}  // namespace

sys::Expected<void, std::string> create_link(LinkKind kind, std::string_view target, std::string_view link) {
  return make_link(kind, target, link, nullptr);
}

sys::Expected<void, std::string> create_link(LinkKind kind, std::string_view target, std::string_view link,
                                             sys::HeldTree& in) {
  // The held folder is used only for a link directly in the tree's root. A link anywhere else is
  // made by its path, without the check that the root is still in place.
  if (auto parent = core::parent_path(link); !parent || !in.holds(*parent) || *parent != in.root())
    return make_link(kind, target, link, nullptr);
  if (!in.root_in_place()) return std::unexpected(std::string(kLinkFolderReplaced));
  return make_link(kind, target, link, &in);
}

std::optional<LinkSpec> read_link_spec(std::string_view path) {
  std::string lp = long_path(path);
  auto item = sys::find_first_file(lp);
  // The tag has to have bit 0x20000000, as the junction tag 0xA0000003 does. Reparse points
  // without it, and ordinary items, give none.
  if (!item || !(item->attributes & sys::FILE_ATTRIBUTE_REPARSE_POINT) || !(item->reparse_tag & 0x20000000u))
    return std::nullopt;
  auto target = sys::read_link_target(lp);
  if (!target) return std::nullopt;
  LinkSpec spec;
  spec.target = std::move(*target);
  // The longer prefix is tested first since it also starts with "\\?\". Cutting its 8 characters
  // turns "\\?\UNC\server\share" into "\\server\share"; the shorter cut would leave
  // "UNC\server\share".
  if (spec.target.starts_with("\\\\?\\UNC\\")) spec.target = "\\\\" + spec.target.substr(8);
  else if (spec.target.starts_with("\\\\?\\")) spec.target.erase(0, 4);
  spec.is_junction = item->reparse_tag == sys::IO_REPARSE_TAG_MOUNT_POINT;
  // Read from the link's own attributes, so it is known even when the target is missing.
  spec.is_dir = item->attributes & sys::FILE_ATTRIBUTE_DIRECTORY;
  return spec;
}

// Unlike create_link this doesn't look the target up: the kind comes from `spec`, so a symbolic
// link whose target is missing can be made again. `spec.target` isn't read; the caller passes the
// target to use.
sys::Expected<void, sys::Error> recreate_link(const LinkSpec& spec, std::string_view target, std::string_view link) {
  if (spec.is_junction) {
    auto made = sys::create_directory(long_path(link));
    if (!made) return std::unexpected(made.error());
    auto j = make_junction(target, link);
    if (!j) {
      (void)sys::remove_directory(long_path(link));
      // make_junction gives only a text, so it travels under the general code ERROR_CANNOT_MAKE.
      return std::unexpected(sys::Error{sys::ERROR_CANNOT_MAKE, j.error()});
    }
    return {};
  }
  uint32_t flags = sys::SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE;
  if (spec.is_dir) flags |= sys::SYMBOLIC_LINK_FLAG_DIRECTORY;
  return sys::create_symbolic_link(long_path(link), target, flags);
}

// The item is looked up without following links, so the checks and the removal concern the link
// and not its target.
sys::Expected<void, sys::Error> remove_link_itself(std::string_view path) {
  std::string lp = long_path(path);
  auto info = sys::file_info(lp, false);
  if (!info) return std::unexpected(info.error());
  bool link = info->is_link;
  // A plain file counts only while it has more than one name: with links == 2 one name goes and
  // the content stays under the other, with links == 1 the content would be lost.
  bool other_name_of_file = !info->is_link && !info->is_dir && info->links > 1;
  if (!link && !other_name_of_file) return std::unexpected(sys::Error{sys::ERROR_NOT_A_REPARSE_POINT, std::string(path)});
  // Windows removes junctions and folder symbolic links with the folder call, which takes away the
  // link alone. Real folders were refused above.
  if (info->attributes & sys::FILE_ATTRIBUTE_DIRECTORY) return sys::remove_directory(lp);
  return sys::delete_file(lp);
}

}  // namespace orv::vfs
