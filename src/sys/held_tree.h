// Writing into a tree of folders through folders held open, as a copy writes
// into the folders it made: the root is reached by its path (links on the
// way and at the last step followed, as in any folder the user chose), every
// folder below it by name from the folder above, never through a link, and
// made there where missing. So nothing a job writes into the tree lands
// outside it, even where another process puts a link in place of one of its
// folders while the job runs; and before an item takes its name the job can
// ask whether every folder on its way still stands where it was entered.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sys/error.h"
#include "sys/fs_file.h"
#include "sys/fs_walk.h"

namespace orv::sys {

class HeldTree {
 public:
  // The tree of the existing folder at the path ("walk" fault).
  static Result<HeldTree> open(std::string_view root);
  HeldTree(HeldTree&&) noexcept = default;
  HeldTree& operator=(HeldTree&&) noexcept = default;

  // The root's Windows path, without a long-path prefix.
  const std::string& root() const { return steps_.front().path; }
  // Whether the Windows path is the root or an item below it.
  bool holds(std::string_view path) const;

  // The folder at `folder` (the root or below it), held until the next call:
  // each step below the root entered by name from the one above, never
  // through a link (a link or any other item there fails with
  // ERROR_DIRECTORY naming it); with `make`, a missing step is made there
  // ("mkdir" fault with its path). A path outside the tree is
  // ERROR_INVALID_PARAMETER.
  Result<const OpenFolder*> enter(std::string_view folder, bool make);
  // Makes the folder at the path as a new folder in its (entered) parent,
  // open to everyone the umask lets in: an item already there fails with
  // ERROR_ALREADY_EXISTS ("mkdir" fault).
  Status make_new_folder(std::string_view folder);
  // Whether each folder entered below the root, down to the last one
  // entered, still stands under its name: one moved away or replaced
  // meanwhile (a link put in its place) fails with ERROR_DIRECTORY naming
  // it. One look at each step, no walk of a path.
  Status still_in_place() const;
  // Whether the root still stands at its path, reached as when it was
  // opened: one moved away or replaced meanwhile fails with ERROR_DIRECTORY.
  Status root_in_place() const;
  // Lets go of every folder held below the root (one of them went away):
  // the next enter reaches them anew.
  void let_go();

 private:
  struct Step {
    std::string path;  // Windows path
    OpenFolder folder;
    uint64_t device = 0, inode = 0;
  };
  HeldTree() = default;
  std::vector<Step> steps_;  // the root, then each folder down to the last entered
};

// The trees of the folders a job writes items into, each held from the
// start: every folder given that lies in no other given one is a root,
// reached by its path (or, while missing, its nearest folder above that
// stands); the rest are entered by name below it, made where missing. At
// most kMostRoots roots are held, each a descriptor open for the job's
// length: a job over more folders than that (items of a search result put
// back where they came from) keeps the process's descriptors for its items,
// its store and its connections, and the folders past the bound go by their
// paths.
class HeldTrees {
 public:
  static constexpr size_t kMostRoots = 256;
  explicit HeldTrees(std::vector<std::string> folders);

  // The held folder at `folder`, made where missing (with `make`), once it
  // and every folder on its way, its root too, are checked to stand where
  // they were entered: one moved away or replaced (a link put in its place)
  // fails with ERROR_DIRECTORY naming it. None when no tree holds the
  // folder (its items go by their paths).
  std::optional<Result<const OpenFolder*>> enter(std::string_view folder, bool make = true);
  // HeldTree::make_new_folder in the tree that holds the folder; none holds
  // it: ERROR_INVALID_PARAMETER.
  Status make_new_folder(std::string_view folder);

 private:
  std::vector<HeldTree> trees_;
};

// A new file `name` of an open folder, open for writing: an item already at
// the name is never replaced nor followed (ERROR_FILE_EXISTS) ("create"
// fault with `shown`, its whole Windows path).
Result<File> create_new_file_in(const OpenFolder& folder, std::string_view name, std::string_view shown);

// A new file of an open folder written where no one sees it, as
// create_unseen_file: `name` is its name in the folder, `shown` its whole
// Windows path, which errors name and injected faults match. The folder
// stays open until the file is published or dropped ("create" fault).
Result<UnseenFile> create_unseen_file_in(const OpenFolder& folder, std::string_view name, std::string_view shown,
                                         uint32_t bits = 0666);
// Makes a symbolic link `name` in an open folder whose target is exactly
// these host bytes, as archives store them. An item at the name is never
// replaced nor followed (ERROR_ALREADY_EXISTS); an empty target is
// ERROR_INVALID_PARAMETER ("symlink" fault with `shown`).
Status create_symbolic_link_in(const OpenFolder& folder, std::string_view name, std::string_view shown,
                               std::string_view host_text);
// create_symbolic_link as `name` of an open folder, `shown` its whole
// Windows path ("symlink" fault with it).
Status create_symbolic_link_at(const OpenFolder& folder, std::string_view name, std::string_view shown,
                               std::string_view target, uint32_t flags);
// A junction `name` in an open folder to `target`, an absolute folder path
// (as set_mount_point's substitute name holds it, without "\\??\\"). An item
// at the name is never replaced nor followed ("reparse" fault with `shown`).
Status create_junction_at(const OpenFolder& folder, std::string_view name, std::string_view shown,
                          std::string_view target);
// create_hard_link as `name` of an open folder ("hardlink" fault with `shown`).
Status create_hard_link_at(const OpenFolder& folder, std::string_view name, std::string_view shown,
                           std::string_view existing);
// Gives an open folder these permission bits (0777; never the special bits)
// when `bits` has a value, then the last-write time when `modified_ms` is
// not 0 ("touch" fault with `shown`).
Status set_open_folder_mode_and_time(const OpenFolder& folder, std::string_view shown, std::optional<uint32_t> bits,
                                     int64_t modified_ms);

}  // namespace orv::sys
