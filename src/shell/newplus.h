// The templates of the companion tool's NewPlus module for the File > New
// menu: its settings, the templates with their menu texts, and the name of an
// item made from a template (leading digits hidden, variables replaced). Only
// reads; nothing is kept between calls.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orv::shell {

struct NewPlusSettings {
  std::string template_folder;
  bool hide_file_extension = true;
  bool hide_starting_digits = true;
  bool replace_variables = false;
  bool operator==(const NewPlusSettings&) const = default;
};

struct NewPlusTemplate {
  std::string display_name;
  std::string path;
  bool is_folder = false;
  bool operator==(const NewPlusTemplate&) const = default;
};

struct NewPlusTemplates {
  NewPlusSettings settings;
  std::vector<NewPlusTemplate> templates;
};

struct TemplateTime {
  uint32_t year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
};

// A variable's value, or none when it isn't set.
using VariableLookup = std::function<std::optional<std::string>(std::string_view name)>;

// None when the module isn't enabled, the companion tool has no settings
// folder, or the templates folder can't be listed.
std::optional<NewPlusTemplates> newplus_templates();

std::string template_item_name(std::string_view file_name, bool is_folder, const NewPlusSettings& settings,
                               std::string_view parent_name, const TemplateTime& time, const VariableLookup& lookup);

// The steps, for their own tests.
NewPlusSettings read_newplus_settings(std::string_view text, const std::string& default_folder);
std::string template_display_name(std::string_view name, bool is_folder, const NewPlusSettings& settings);
std::string replace_template_variables(std::string_view name, std::string_view parent_name, const TemplateTime& time,
                                       const VariableLookup& lookup);

}  // namespace orv::shell
