/*
 * Judges a typed name and says how the editor ends, leaving the rename itself, the messages on
 * screen and the test for a taken name to the caller. end_inline_rename first lets a cancelled or
 * unchanged name end quietly, then applies the name rules and last the clash test, so the first
 * problem found is the one told. typing_message shares the rules but speaks sooner.
 */
#include "app/naming/inline_rename_check.h"

#include "core/name.h"
#include "core/path.h"
#include "core/unicode.h"
#include "i18n/translate.h"
#include "jobs/remote_items.h"
#include "sys/host_names.h"
#include "vfs/places.h"

namespace orv::app {

NamingPlace naming_place_of(const core::Location& location) {
  const vfs::Place& place = vfs::place_of(location);
  // Tested before Writable, so a place with both abilities counts as Folder, not as Server.
  if (place.can(vfs::Ability::SystemFiles)) return NamingPlace::Folder;
  if (place.can(vfs::Ability::Writable)) return NamingPlace::Server;
  return NamingPlace::Special;
}

NamingPlace naming_place_of(std::string_view location) { return naming_place_of(vfs::location_of(std::string(location))); }

std::optional<std::string> typed_name_problem(std::string_view name) {
  if (auto problem = core::check_item_name(name)) return problem;
  if (!jobs::usable_listed_name(sys::carried_name_from_typed(name), core::Location()))
    return jobs::unusable_name_text(name);
  return std::nullopt;
}

std::string typing_message(std::string_view text) {
  // An empty field holds no forbidden character, so clearing the text to type anew shows no
  // message.
  if (core::forbidden_name_chars(text).empty()) return {};
  return core::check_item_name(text).value_or("");
}

InlineRenameEnd end_inline_rename(int mode, std::string_view old_name, std::string_view text, std::string_view folder,
                                  const std::function<bool(std::string_view)>& exists) {
  InlineRenameEnd end;
  const std::string name(core::trim_white(text));
  if (mode == int(CommitMode::Cancel) || name == old_name || name == sys::display_name(old_name)) return end;
  std::optional<std::string> problem = typed_name_problem(name);
  // On a drive the name is carried as a Windows path holds it (":" "*" "?" and the like as their
  // private-use codes); a server's names are its own bytes.
  const std::string stored =
      vfs::place_at(std::string(folder)).can(vfs::Ability::SystemPath) ? sys::carried_name_from_typed(name) : name;
  // A change of case alone skips the lookup: for "Report.txt" to "report.txt", a disk that ignores
  // case would find the item itself and call the name taken.
  if (!problem && core::to_lower_full(stored) != core::to_lower_full(old_name) &&
      exists(core::join_path(folder, stored)))
    problem = i18n::fill_placeholders(i18n::translate("", "There's already an item called \u201C{0}\u201D here"), {name});
  if (!problem) {
    end.kind = InlineRenameEnd::Kind::Rename;
    end.new_name = stored;
  } else {
    end.kind = mode == int(CommitMode::Confirm) ? InlineRenameEnd::Kind::KeepOpen : InlineRenameEnd::Kind::GaveUp;
    end.problem = std::move(*problem);
  }
  return end;
}

}  // namespace orv::app
