/*
 * Turns the text typed for new folders into relative paths, and judges them before anything is
 * made. The check parses the text, converts each step to the name a path carries, then measures
 * the joined full paths in the host's form and asks the caller's callback which exist. Its result
 * holds both the paths to make and the texts to show. The remaining functions read the stored
 * after-making choice, label it and propose a free starting name. No state is kept between calls.
 */
#include "app/naming/new_folder_check.h"

#include <algorithm>

#include "core/counters.h"
#include "core/format.h"
#include "core/path.h"
#include "i18n/translate.h"
#include "sys/host_names.h"
#include "sys/paths.h"
#include "sys/split.h"
#include "vfs/free_name.h"

namespace orv::app {
namespace {

using i18n::fill_placeholders;
using i18n::translate;

// The bytes a path of this machine takes in the host's form.
size_t host_length(std::string_view path) {
  // A path with no host form is counted by its own bytes, so the check still gets a length.
  auto host = sys::to_host(path);
  return host ? host->size() : path.size();
}

// The bytes the host's form of a relative path takes.
size_t host_length_of_relative(std::string_view rel) {
  size_t bytes = 0;
  // The separator is counted from the second step on: steps of 3 and 4 bytes in host form give 3 +
  // 1 + 4 = 8.
  for (std::string_view step : sys::split(rel, '\\')) bytes += (bytes ? 1 : 0) + sys::name_to_host(step).size();
  return bytes;
}

std::string count_plural(std::string_view singular, std::string_view plural, size_t n) {
  const auto count = static_cast<int64_t>(n);
  return fill_placeholders(i18n::translate_plural("", singular, plural, count), {}, count);
}

}  // namespace

NewFolderCheck check_new_folders(std::string_view folder, std::string_view names_text,
                                 const std::function<bool(std::string_view)>& exists) {
  NewFolderCheck check;
  auto parsed = core::parse_new_folder_list(names_text);
  // A parse error ends the check with no paths, preview or count line.
  if (!parsed) {
    check.problem = parsed.error();
    return check;
  }
  // Each step carried as a Windows path holds it (a typed ":" or "*" is the character itself); the
  // preview shows them as typed.
  const std::vector<std::string> typed = std::move(*parsed);
  for (const std::string& rel : typed) {
    std::string carried;
    for (std::string_view step : sys::split(rel, '\\')) {
      if (!carried.empty()) carried += '\\';
      carried += sys::carried_name_from_typed(step);
    }
    check.paths.push_back(std::move(carried));
  }
  const size_t n = check.paths.size();
  // Text that names no folder returns with every field empty; the code below relies on at least
  // one path.
  if (n == 0) return check;

  size_t longest = 0;
  bool all_there = true;
  for (const std::string& rel : check.paths) {
    const std::string full = core::join_path(folder, rel);
    longest = std::max(longest, host_length(full));
    // One missing folder is enough to let the request through, so the callback isn't asked again
    // after the first miss.
    if (all_there && !exists(full)) all_there = false;
  }
  if (all_there)
    check.problem = n == 1 ? translate("", "That folder is already here") : translate("", "Those folders are all here already");
  const std::string limit = core::group_digits(kLongestPath);
  // Exactly 4095 bytes still passes. The flag is set even when the "already here" problem keeps
  // its place as the message.
  check.too_long = longest > kLongestPath;
  if (check.too_long && check.problem.empty())
    check.problem = fill_placeholders(translate("", "The longest path is {0} bytes; this system takes {1} at the most"),
                                      {core::group_digits(longest), limit});
  if (n == 1) {
    check.warning = fill_placeholders(translate("", "{0} · path {1} of {2} bytes"),
                                      {count_plural("{n} byte", "{n} bytes", host_length_of_relative(check.paths[0])),
                                       core::group_digits(longest), limit});
  } else {
    check.warning = fill_placeholders(translate("", "{0} · longest path {1} of {2} bytes"),
                                      {count_plural("{n} folder", "{n} folders", n), core::group_digits(longest), limit});
  }
  // A single folder without nesting gets no preview.
  if (n > 1 || check.paths[0].find('\\') != std::string::npos) {
    const size_t shown = std::min(n, kNewFolderPreviewRows);
    check.folders.assign(typed.begin(), typed.begin() + static_cast<std::ptrdiff_t>(shown));
    // With 203 folders the list holds 200 names and a last line for the other 3.
    if (n > kNewFolderPreviewRows)
      check.folders.push_back(
          fill_placeholders(translate("", "\u2026and {0} more"), {std::to_string(n - kNewFolderPreviewRows)}));
  }
  return check;
}

NewFolderThen new_folder_then_of(std::optional<int64_t> stored) {
  // The range is tested before the cast because the enum is 8 bits wide: 260 would otherwise wrap
  // to 4.
  if (!stored || *stored < 0 || *stored > 4) return NewFolderThen::Stay;
  return static_cast<NewFolderThen>(*stored);
}

std::string new_folder_then_label(NewFolderThen then) {
  switch (then) {
    case NewFolderThen::Stay: return translate("", "Stay here");
    case NewFolderThen::Open: return translate("", "Open it");
    case NewFolderThen::OpenOther: return translate("", "Open it in the other display");
    case NewFolderThen::OpenTab: return translate("", "Open it in a new tab");
    case NewFolderThen::OtherTab: return translate("", "New tab in the other display");
  }
  return {};
}

std::string suggested_folder_name(std::string_view folder) {
  std::string name = translate("", "New folder");
  // The translated name is the one made free, so any numbering follows the user's language.
  auto free = vfs::free_name_in_folder(folder, name, true);
  return free ? *free : name;
}

}  // namespace orv::app
