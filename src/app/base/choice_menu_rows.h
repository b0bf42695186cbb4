// Rows of the window's popup menus that list choices: the custom properties
// and a property's own menu, the View menu's view modes and a preference's
// choices. Pure: the opener puts the rows on screen and keeps one action per
// row, in the same order (the row's place picks the field, mode or choice).
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "core/properties.h"
#include "core/view.h"
#include "ui/records_gen.h"

namespace orv::app {

// The kind of a custom field as a menu shows it beside its name ("Text" for
// a kind it doesn't know), translated.
std::string custom_field_kind_text(std::string_view kind);
// One row per live field, in the registry's order: its name, its kind beside
// it, a submenu mark (the row opens the field's own menu).
std::vector<ui::MenuRow> custom_field_rows(const std::vector<core::CustomField>& fields);
// The live fields of the registry in the order of custom_field_rows.
std::vector<core::CustomField> live_custom_fields(const std::vector<core::CustomField>& fields);
// A custom property's own menu: "Rename…" and "Delete…" (marked dangerous).
std::vector<ui::MenuRow> custom_field_menu_rows();

// The six view modes, Details first, with Ctrl+Shift+1..6 beside them and
// the tab's mode checked.
std::vector<ui::MenuRow> view_mode_rows(core::ViewMode current);

// Choices in English, translated here (a preference's, a direction of
// synchronisation), the one at `current` checked.
std::vector<ui::MenuRow> translated_choice_rows(const std::vector<std::string_view>& choices, int current);

}  // namespace orv::app
