// The user's own properties (Client, Status...): the menu of the command
// "custom.props" lists the live definitions with Rename… and Delete…, then
// "New property…"; a new one is named in the text prompt, then given a kind
// from a menu. Changes are stored under "custom.fields", published to the
// registry, and every window's Details page and lists follow. What files hold
// for a property is never touched. UI thread.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/window/window_state.h"
#include "core/properties.h"

namespace orv::app {

// At most this many definitions, deleted ones included (the slots columns can name).
inline constexpr size_t kMaxCustomFields = 55;

// Why `name` can't name a property among `fields` (none: it can); `except_id`
// is the definition being renamed. Names compare trimmed, ASCII
// case-insensitively, with live definitions only.
std::optional<std::string> custom_name_problem(const std::vector<core::CustomField>& fields, std::string_view name,
                                               std::string_view except_id, bool adding);

// The stored definitions: empty for none, no value when "custom.fields" is
// there but doesn't read (or the store fails).
std::optional<std::vector<core::CustomField>> read_custom_fields();

// Makes, renames, deletes (by id); on failure the notice's text, and nothing
// stored. Each success publishes the registry and refreshes every window.
std::optional<std::string> add_custom_property(std::string_view name, std::string_view kind);
std::optional<std::string> rename_custom_property(std::string_view id, std::string_view name);
std::optional<std::string> delete_custom_property(std::string_view id);

// The command "custom.props".
void wire_custom_props(WindowState& window);

}  // namespace orv::app
