/*
 * Works out, as plain values, which effect a drop has and which rows the drop, link and label
 * menus show, without touching a window or a file. drop_effect answers while the pointer moves;
 * drop_menu_rows, link_rows and label_rows build ChoiceRow lists that drops.cpp turns into popup
 * menus. A row carries at most one of a job, a label id or the no-label mark, and a row with none
 * of them does nothing when chosen. The functions keep no state of their own, so no order of calls
 * is needed.
 */
#include "app/drops/drop_rules.h"

#include <algorithm>

#include "app/base/labels.h"
#include "core/path.h"
#include "i18n/translate.h"
#include "shell/drag_drop.h"

namespace orv::app {
namespace {

using i18n::fill_placeholders;
using i18n::translate;

// Folds only A to Z, whatever the locale; bytes above ASCII stay as they are, so UTF-8 text isn't
// damaged.
std::string lower_ascii(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return s;
}

ChoiceRow separator_row() {
  ChoiceRow r;
  r.separator = true;
  return r;
}

ChoiceRow job_row(std::string label, jobs::JobSpec job, bool checked = false) {
  ChoiceRow r;
  r.label = std::move(label);
  r.job = std::move(job);
  r.checked = checked;
  return r;
}

// The two differ on an empty list: all_of is false there and none_of is true, so without flags no
// junction is offered but a hard link is.
bool all_of(const std::vector<bool>& v) { return !v.empty() && std::all_of(v.begin(), v.end(), [](bool b) { return b; }); }
bool none_of(const std::vector<bool>& v) { return std::none_of(v.begin(), v.end(), [](bool b) { return b; }); }

}  // namespace

bool same_drop_volume(const std::optional<std::string>& item_volume, const std::optional<std::string>& target_volume) {
  // One known and one unknown volume count as different, so a drag without keys copies rather than
  // moves.
  if (!item_volume || !target_volume) return !item_volume && !target_volume;
  return lower_ascii(*item_volume) == lower_ascii(*target_volume);
}

uint32_t drop_effect(const std::vector<std::string>& paths, std::string_view target, uint32_t key_state,
                     bool same_volume) {
  if (target.empty() || paths.empty()) return kDropNone;
  // A folder is never dropped into itself or into a folder inside it.
  for (const std::string& p : paths)
    if (core::is_same_or_inside(target, p)) return kDropNone;
  // Items already in the target stay where they are.
  const std::string target_key = core::path_key(target);
  // One path from elsewhere is enough to let the whole drop go on. A path without a parent, such
  // as a root, never counts as being in the target.
  const bool all_there = std::all_of(paths.begin(), paths.end(), [&](const std::string& p) {
    const auto parent = core::parent_path(p);
    return parent && core::path_key(*parent) == target_key;
  });
  if (all_there) return kDropNone;
  const bool ctrl = key_state & shell::MK_CONTROL, shift = key_state & shell::MK_SHIFT,
             alt = key_state & shell::MK_ALT;
  // Ctrl is tested first, so that Ctrl+Shift ends as no effect and doesn't reach the Shift line,
  // which would move.
  if (ctrl) return shift || alt ? kDropNone : kDropCopy;
  if (alt) return kDropNone;
  if (shift) return kDropMove;
  return same_volume ? kDropMove : kDropCopy;
}

std::vector<ChoiceRow> drop_menu_rows(const std::vector<core::Location>& items, const std::vector<bool>& folders,
                                      const core::Location& to, uint32_t effect) {
  std::vector<ChoiceRow> rows;
  const bool one = items.size() == 1;
  // Any effect but a move checks this row, so exactly one of the first two rows is checked.
  rows.push_back(job_row(translate("", "Copy here"), jobs::spec::Copy{items, to}, effect != kDropMove));
  rows.push_back(job_row(translate("", "Move here"), jobs::spec::Move{items, to}, effect == kDropMove));
  rows.push_back(job_row(one ? translate("", "Make a symbolic link here") : translate("", "Make symbolic links here"),
                         jobs::spec::Link{items, to, vfs::LinkKind::Symbolic}));
  if (all_of(folders))
    rows.push_back(job_row(one ? translate("", "Make a junction here") : translate("", "Make junctions here"),
                           jobs::spec::Link{items, to, vfs::LinkKind::Junction}));
  if (none_of(folders))
    rows.push_back(job_row(one ? translate("", "Make a hard link here") : translate("", "Make hard links here"),
                           jobs::spec::Link{items, to, vfs::LinkKind::Hard}));
  rows.push_back(separator_row());
  // The row has neither job nor label, which is what makes choosing it do nothing.
  ChoiceRow cancel;
  cancel.label = translate("", "Cancel");
  rows.push_back(std::move(cancel));
  return rows;
}

std::vector<ChoiceRow> link_rows(const std::vector<core::Location>& items, const std::vector<bool>& folders,
                                 const std::vector<LinkPlace>& places) {
  std::vector<ChoiceRow> rows;
  if (items.empty()) return rows;
  struct Kind {
    vfs::LinkKind kind;
    bool fits;
    const char* in;
    const char* here;
  };
  // The order here is the order of the rows within each place; `fits` is worked out once, since it
  // depends on the items and not on the place.
  const Kind kinds[] = {
      {vfs::LinkKind::Symbolic, true, ORV_N("Symbolic link in {0}"), ORV_N("Symbolic link here")},
      {vfs::LinkKind::Junction, all_of(folders), ORV_N("Junction in {0}"), ORV_N("Junction here")},
      {vfs::LinkKind::Hard, none_of(folders), ORV_N("Hard link in {0}"), ORV_N("Hard link here")},
  };
  for (const LinkPlace& place : places) {
    // A symbolic link fits anything, so each place adds at least one row and a separator never
    // ends the menu or follows another.
    if (!rows.empty()) rows.push_back(separator_row());
    const core::Location& folder = place.folder;
    for (const Kind& k : kinds) {
      if (!k.fits) continue;
      std::string label = place.title ? fill_placeholders(translate("", k.in), {*place.title}) : translate("", k.here);
      rows.push_back(job_row(std::move(label), jobs::spec::Link{items, folder, k.kind}));
    }
  }
  return rows;
}

// Two missing names compare as equal. {"Red", "Red"} gives "Red"; {"Red", none} and {none, none}
// both give none, so the result doesn't tell mixed labels from no labels.
std::optional<std::string> common_label_name(const std::vector<std::optional<std::string>>& names) {
  if (names.empty()) return std::nullopt;
  for (const auto& n : names)
    if (n != names.front()) return std::nullopt;
  return names.front();
}

std::vector<ChoiceRow> label_rows(const std::vector<LabelChoice>& labels, const std::optional<std::string>& common) {
  std::vector<ChoiceRow> rows;
  for (const LabelChoice& l : labels) {
    ChoiceRow r;
    r.label = shown_label_name(l.name);
    r.label_id = l.id;
    // Compared with the stored name, not with the text shown_label_name gives for the row.
    r.checked = common && *common == l.name;
    rows.push_back(std::move(r));
  }
  rows.push_back(separator_row());
  // Never checked, because an empty `common` can also mean that the paths have different labels.
  ChoiceRow none;
  none.label = translate("", "No label");
  none.no_label = true;
  rows.push_back(std::move(none));
  return rows;
}

std::string collection_prompt_label(const std::vector<std::string>& names) {
  if (names.empty())
    return translate("", "A name for a new collection. It opens from Quick access › Collections; the files stay where they are.");
  std::string joined;
  for (const std::string& n : names) {
    if (!joined.empty()) joined += ", ";
    joined += n;
  }
  return fill_placeholders(translate("", "A collection's name, or a new one. You have: {0}."), {joined});
}

// `given` matters only when nothing was added: 3 given and 1 added reads "1 item added", 1 given
// and 0 added "It was there already".
std::string collection_added_detail(size_t given, size_t added) {
  std::string what;
  if (added == 1)
    what = translate("", "1 item added");
  else if (added > 1)
    what = fill_placeholders(translate("", "{0} items added"), {std::to_string(added)});
  else
    what = given == 1 ? translate("", "It was there already") : translate("", "They were all there already");
  return fill_placeholders(translate("", "{0}. Open it from Quick access › Collections."), {what});
}

}  // namespace orv::app
