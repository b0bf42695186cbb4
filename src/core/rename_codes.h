// The bracketed codes of a new-name pattern ("[#]", "[name]", "[artist]"...),
// the stem and extension of a name, and the case changes of a finished name.
#pragma once
#include <array>
#include <string>
#include <string_view>
#include <utility>

#include "core/rename_spec.h"

namespace orv::core {

// The codes whose values come from an item's metadata, in this order.
inline constexpr std::array<std::string_view, 9> METADATA_CODES = {
    "taken", "camera", "width", "height", "artist", "album", "title", "track", "year"};

// (stem, extension): the extension starts at the last dot (kept) unless the
// dot is the first character or the item is a folder.
std::pair<std::string_view, std::string_view> split_name_ext(std::string_view name, bool is_folder);

// Applied to every inserted code value.
using CodeValueFilter = std::string (*)(std::string_view value);
std::string code_value_as_is(std::string_view value);
// Every '$' doubled, for texts a regular-expression replacement reads.
std::string code_value_dollars_doubled(std::string_view value);

std::string expand_rename_codes(std::string_view pattern, const RenameSource& source,
                                std::string_view number_text, CodeValueFilter filter);

// Characters a name can't hold become '-', white space trimmed, final dots removed.
std::string clean_code_value(std::string_view text);

// True when `new_` holds one of the metadata codes.
bool rename_spec_uses_metadata(const RenameSpec& spec);

std::string apply_case_change(std::string_view name, CaseChange change, bool is_folder);

}  // namespace orv::core
