// Find's choice fields, its example names and its presets, and the presets
// menu that Find and Synchronize share.
#include <algorithm>
#include <array>

#include "app/base/customization.h"
#include "app/tools/tools.h"
#include "app/tools/tools_text.h"
#include "core/unicode.h"
#include "i18n/translate.h"
#include "records/customize.h"
#include "records/sync.h"
#include "store/saved.h"
#include "store/store.h"
#include "tools/places.h"
#include "ui/shared_globals.h"

namespace orv::app {
namespace {

using i18n::fill_placeholders;
using i18n::translate;
using tools_text::q, tools_text::s;

// The rows of the choice fields 1 to 5, untranslated.
const std::vector<const char*>& choice_rows(int which) {
  // Fields in order: kind, date, size test, name mode, text mode, date field. The row numbers are
  // what find_ keeps and what presets store, and apply_find_option_choice tests some of them
  // directly, so moving a row changes the meaning of saved presets. The texts are translated when
  // shown, not here.
  static const std::array<std::vector<const char*>, 6> rows = {{
      {ORV_N("Files and folders"), ORV_N("Files only"), ORV_N("Folders only")},
      {ORV_N("Any time"), ORV_N("Today"), ORV_N("Last 7 days"), ORV_N("Last 30 days"), ORV_N("Last 12 months"),
       ORV_N("Over a year ago"), ORV_N("Between")},
      {ORV_N("Any size"), ORV_N("Bigger than"), ORV_N("Smaller than"), ORV_N("Equals"), ORV_N("Between"),
       ORV_N("Not between")},
      {ORV_N("Text or wildcards"), ORV_N("Regular expression"), ORV_N("Words, like a web search")},
      {ORV_N("Text"), ORV_N("Regular expression"), ORV_N("Words, like a web search")},
      {ORV_N("Modified"), ORV_N("Created")},
  }};
  // Out-of-range fields take the nearest list: -1 gives the first, 9 the last.
  return rows[size_t(std::clamp(which, 0, 5))];
}

// One ready-made name pattern. The mode is a row of field 3: 0 for wildcards, 1 for a regular
// expression, 2 for words, and it has to suit the pattern since both are applied together.
struct NamePreset {
  const char* label;
  const char* pattern;
  uint64_t mode;
  bool translated;  // the word patterns are written in the user's language
};
constexpr std::array<NamePreset, 8> kNamePresets = {{
    {ORV_N("PDF files"), "*.pdf", 0, false},
    {ORV_N("Pictures: JPEG and PNG"), "*.jpg; *.jpeg; *.png", 0, false},
    {ORV_N("Office documents"), "*.docx; *.xlsx; *.pptx", 0, false},
    {ORV_N("Names that start with a date (2024-\u2026)"), "^\\d{4}-\\d{2}", 1, false},
    {ORV_N("Camera pictures (IMG_1234)"), "^IMG_\\d+", 1, false},
    {ORV_N("Copies (\u201c- Copy\u201d, \u201c(2)\u201d)"), "( - Copy|\\(\\d+\\))\\.", 1, false},
    {ORV_N("Invoices, not drafts"), ORV_N("invoice -draft"), 2, true},
    {ORV_N("Either report or summary, from 2024"), ORV_N("report summary +2024"), 2, true},
}};

// Built again from the customization on each call, so the groups can differ between showing a menu
// and acting on its choice.
std::vector<records::TypeGroup> type_groups() { return records::default_type_groups(customize_config()); }

// Puts the separator before each extension but the first: "a" and "b" give "a; b".
std::string joined_extensions(const records::TypeGroup& group) {
  std::string out;
  for (const auto& e : group.exts) out += (out.empty() ? "" : "; ") + e;
  return out;
}

}  // namespace

// One text for each type group, in group order. A group without extensions still gives an empty
// text, so positions keep matching the groups.
std::vector<std::string> find_group_extensions() {
  std::vector<std::string> out;
  for (const auto& g : type_groups()) out.push_back(joined_extensions(g));
  return out;
}

// Fields 0 to 5 list their choices with the current one ticked; 6 lists the example names, which
// have no tick because they are filled in once and not kept as a choice. The action hands field
// and row to apply_find_option_choice.
void ToolsController::show_find_option_menu(int which, double x, double y) {
  if (which < 0 || which > 6) which = 2;  // an unknown field shows the size tests
  std::vector<ToolMenuRow> rows;
  auto weak = weak_from_this();
  auto choose = [weak, which](size_t row) {
    return [weak, which, row] {
      if (auto c = weak.lock()) c->apply_find_option_choice(which, row);
    };
  };
  if (which == 6) {
    for (size_t i = 0; i < kNamePresets.size(); ++i)
      rows.push_back({translate("", kNamePresets[i].label), false, false, false, choose(i)});
  } else {
    // The order here has to match the lists in choice_rows, or the tick lands on another field's
    // value.
    const uint64_t current = std::array<uint64_t, 6>{find_.kind,      find_.date,      find_.size_op,
                                                     find_.name_mode, find_.text_mode, find_.date_field}[size_t(which)];
    const auto& labels = choice_rows(which);
    for (size_t i = 0; i < labels.size(); ++i)
      rows.push_back({translate("", labels[i]), current == i, false, false, choose(i)});
    // The type groups follow the three fixed kinds, so group 0 is row 3 and group 2 is row 5.
    // apply_find_option_choice takes the same 3 off again.
    if (which == 0) {
      const auto groups = type_groups();
      for (size_t i = 0; i < groups.size(); ++i)
        rows.push_back({groups[i].name, current == i + 3, false, false, choose(i + 3)});
    }
  }
  host_.show_menu(std::move(rows), x, y);
}

// The one place where a choice becomes state: it sets the label, the flags that go with it and the
// number in find_ together. Menus and presets both come through here. A row that doesn't exist
// changes nothing.
void ToolsController::apply_find_option_choice(int which, size_t row) {
  auto label = [&](int field, size_t i) { return q(translate("", choice_rows(field)[i])); };
  if (which == 6) {
    if (row >= kNamePresets.size()) return;
    const NamePreset& p = kNamePresets[row];
    // Word patterns are looked up in the user's language; wildcards and regular expressions go in
    // as written.
    tools_->set_find_name(q(p.translated ? translate("", p.pattern) : std::string(p.pattern)));
    find_.name_mode = p.mode;
    tools_->set_find_name_mode_label(label(3, p.mode));
    return;
  }
  if (which < 0 || which > 5) return;
  if (which == 0 && row >= choice_rows(0).size()) {
    const auto groups = type_groups();
    // Row 4 is group 1. A stored preset can name a group that is no longer there; the kind then
    // stays what it was.
    if (row - 3 >= groups.size()) return;
    tools_->set_find_kind_label(q(groups[row - 3].name));
    find_.kind = row;
    return;
  }
  if (row >= choice_rows(which).size()) return;
  switch (which) {
    case 0:
      tools_->set_find_kind_label(label(0, row));
      find_.kind = row;
      break;
    case 1:
      tools_->set_find_date_label(label(1, row));
      // Row 6 is "Between", the one choice that needs dates typed in.
      tools_->set_find_date_custom(row == 6);
      find_.date = row;
      break;
    case 2:
      tools_->set_find_size_label(label(2, row));
      // Row 0 is "Any size", which needs no number. Rows 4 and 5, "Between" and "Not between",
      // need a second one as well.
      tools_->set_find_size_on(row != 0);
      tools_->set_find_size_range(row == 4 || row == 5);
      find_.size_op = row;
      break;
    case 3:
      tools_->set_find_name_mode_label(label(3, row));
      find_.name_mode = row;
      break;
    case 4:
      tools_->set_find_text_mode_label(label(4, row));
      find_.text_mode = row;
      break;
    // Only field 5 gets here, as the range was checked above.
    default:
      tools_->set_find_date_field_label(label(5, row));
      find_.date_field = row;
      break;
  }
}

// Collects the panel's fields and the choices in find_ into what a preset stores.
// apply_find_preset does the reverse, so a setting added to one must be added to the other or it
// is lost between saving and loading.
records::FindSettings ToolsController::find_settings() const {
  records::FindSettings f;
  f.name = s(tools_->find_name());
  // Kept in the stored form of the list; apply_find_preset turns it back into the shown one.
  f.folder = tools::stored_folder_list(s(tools_->find_folder()));
  f.kind = find_.kind;
  f.date = find_.date;
  f.size_op = find_.size_op;
  f.size = s(tools_->find_size());
  f.text = s(tools_->find_text());
  f.skip = s(tools_->find_skip());
  f.subfolders = tools_->find_subfolders();
  f.advanced = tools_->find_advanced();
  f.index = tools_->find_index();
  f.rule = find_.rule;
  f.name_mode = find_.name_mode;
  f.text_mode = find_.text_mode;
  f.case_ = tools_->find_case();
  f.accents = tools_->find_accents();
  // The panel asks whether parts of words count while the record keeps whole words, so the value
  // is turned round here and again on loading.
  f.whole_words = !tools_->find_part_words();
  f.date_field = find_.date_field;
  f.date_from = s(tools_->find_date_from());
  f.date_to = s(tools_->find_date_to());
  f.size_to = s(tools_->find_size_to());
  f.exclude = s(tools_->find_exclude());
  f.archives = tools_->find_archives();
  return f;
}

void ToolsController::apply_find_preset(const records::FindSettings& f) {
  tools_->set_find_name(q(f.name));
  // A preset without a folder leaves the one in the field, so it can be used wherever the user is
  // searching.
  if (!core::trim_white(f.folder).empty()) tools_->set_find_folder(q(tools::shown_folder_list(f.folder)));
  tools_->set_find_size(q(f.size));
  tools_->set_find_text(q(f.text));
  tools_->set_find_skip(q(f.skip));
  tools_->set_find_subfolders(f.subfolders);
  tools_->set_find_advanced(f.advanced);
  tools_->set_find_index(f.index);
  tools_->set_find_extra_option(false);
  tools_->set_find_case(f.case_);
  tools_->set_find_accents(f.accents);
  tools_->set_find_part_words(!f.whole_words);
  tools_->set_find_date_from(q(f.date_from));
  tools_->set_find_date_to(q(f.date_to));
  tools_->set_find_size_to(q(f.size_to));
  tools_->set_find_exclude(q(f.exclude));
  tools_->set_find_archives(f.archives);
  find_.rule = f.rule;
  // Choices go through the same path as the menu, so labels and flags follow. The kind isn't
  // capped, since numbers from 3 up are type groups.
  apply_find_option_choice(0, f.kind);
  // Numbers too large fall to the last row, so a date of 9 becomes 6. Uncapped, they would be
  // ignored and the choice from before would stay.
  apply_find_option_choice(1, std::min<uint64_t>(f.date, 6));
  apply_find_option_choice(2, std::min<uint64_t>(f.size_op, 5));
  apply_find_option_choice(3, std::min<uint64_t>(f.name_mode, 2));
  apply_find_option_choice(4, std::min<uint64_t>(f.text_mode, 2));
  apply_find_option_choice(5, f.date_field != 0 ? 1 : 0);
  show_find_rule_text();
}

// A rule with no clauses lets everything through, so it gets a word of its own instead of a
// description.
void ToolsController::show_find_rule_text() {
  tools_->set_find_text_b(q(find_.rule.clauses.empty() ? translate("", "Everything") : core::describe_rule(find_.rule)));
}

// Supplies Find's part of the shared presets menu. The callbacks get the controller as an argument
// and capture nothing, so the menu can be stored without holding on to it.
void ToolsController::show_find_presets_menu(double x, double y) {
  PresetMenu menu;
  menu.tool = "find";
  // Returned by reference because the shared menu both reads it and sets or clears it.
  menu.current = [](ToolsController& c) -> std::optional<std::string>& { return c.find_.preset; };
  menu.save_title = translate("", "Save Find settings");
  menu.save_label = translate("", "A name for these settings. A preset with the same name is replaced.");
  menu.apply = [](ToolsController& c, const std::string& spec) {
    // Read in full before anything is applied, so a text that doesn't parse leaves the panel
    // unchanged and the current preset's name as it was.
    auto settings = records::deserialize_find_settings(spec);
    if (!settings) return false;
    c.apply_find_preset(*settings);
    return true;
  };
  menu.save = [](ToolsController& c, const std::string& name) {
    return store::store_save_find_preset(store::ui_store(), "find", name, c.find_settings());
  };
  show_presets_menu(std::move(menu), x, y);
}

// Lists the tool's presets, then saving, and deleting if one is current. What differs between Find
// and Synchronize comes in through the PresetMenu callbacks.
void ToolsController::show_presets_menu(PresetMenu menu, double x, double y) {
  auto presets = store::store_list_tool_presets(store::ui_store(), menu.tool);
  std::vector<ToolMenuRow> rows;
  auto weak = weak_from_this();
  // The rows and the prompt run after this function has returned, so they share one copy that
  // lives as long as any of them.
  auto shared = std::make_shared<PresetMenu>(std::move(menu));
  auto current = shared->current;
  if (presets)
    for (const auto& p : *presets)
      rows.push_back({p.name, current(*this) == p.name, false, false, [weak, p, shared, current] {
                        auto c = weak.lock();
                        if (!c) return;
                        // A stored text that doesn't read is left alone.
                        if (shared->apply(*c, p.spec)) current(*c) = p.name;
                      }});
  // Shown as a row that can't be picked. A list that couldn't be read ends up here too.
  if (rows.empty()) rows.push_back({translate("", "No presets yet"), false, true, false, {}});
  rows.push_back({{}, false, false, true, {}});
  rows.push_back({translate("", "Save these settings\u2026"), false, false, false, [weak, shared, current] {
                    auto c = weak.lock();
                    if (!c) return;
                    // Starts with the current preset's name, so saving over it needs no typing.
                    ToolPrompt prompt{shared->save_title, shared->save_label, translate("", "Save"),
                                      current(*c).value_or(""), false};
                    c->host_.show_prompt(prompt, [weak, shared, current](const std::string& name) -> std::optional<std::string> {
                      // Locked again, because the answer can come long after the prompt was
                      // opened.
                      auto c = weak.lock();
                      if (!c) return std::nullopt;
                      if (name.empty()) return translate("", "Type a name for the preset.");
                      // The store's message goes back to the prompt, and the current preset
                      // changes only after the save has worked.
                      if (auto saved = shared->save(*c, name); !saved) return saved.error().message;
                      current(*c) = name;
                      return std::nullopt;
                    });
                  }});
  if (current(*this))
    rows.push_back({fill_placeholders(translate("", "Delete \u201c{0}\u201d"), {*current(*this)}), false, false, false,
                    [weak, shared, current] {
                      auto c = weak.lock();
                      // Tested again at the time of the click, as the current preset may have been
                      // cleared since the menu was built.
                      if (!c || !current(*c)) return;
                      // A copy, because the reset on the next line destroys the text it comes
                      // from.
                      const std::string name = *current(*c);
                      current(*c).reset();
                      if (auto deleted = store::store_delete_tool_preset(store::ui_store(), shared->tool, name); !deleted)
                        c->host_.show_notice(3, translate("", "Couldn't delete the preset"), deleted.error().message);
                    }});
  host_.show_menu(std::move(rows), x, y);
}

}  // namespace orv::app
