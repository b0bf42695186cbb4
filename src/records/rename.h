// JSON form of a batch rename's RenameSpec.
#pragma once
#include <nlohmann/json_fwd.hpp>

#include "core/rename.h"
#include "records/codec.h"

namespace orv::records {

template <>
struct EnumNames<core::RenameMode> {
  static constexpr std::array<std::string_view, 4> names = {"wildcard", "find_replace", "regex", "regex_replace"};
};
template <>
struct EnumNames<core::CaseChange> {
  static constexpr std::array<std::string_view, 7> names = {
      "keep", "lower", "upper", "title", "sentence", "lower_extension", "upper_extension"};
};

template <>
struct Record<core::RenameSpec> {
  using S = core::RenameSpec;
  static constexpr auto fields = std::tuple{
      field("mode", &S::mode),
      field("old", &S::old),
      field("new", &S::new_),
      field("case_sensitive", &S::case_sensitive),
      field("ignore_ext", &S::ignore_ext),
      field("case", &S::case_),
      field("number", &S::number),
      field("number_start", &S::number_start),
      field("number_step", &S::number_step),
      field("number_width", &S::number_width),
      field("auto_number", &S::auto_number),
      field("apply_unmatched", &S::apply_unmatched),
      field("recursive", &S::recursive),
      field("companions", &S::companions)};
  // A stored spec without a width asks for at least one digit.
  static S defaults() {
    S s;
    s.number_width = 1;
    return s;
  }
};

void serialize_rename_spec(std::string& out, const core::RenameSpec& s);
ReadResult<core::RenameSpec> deserialize_rename_spec(std::string_view text);
// From a value parsed before (an imported presets file's "spec").
ReadResult<core::RenameSpec> rename_spec_from_value(nlohmann::json value);

}  // namespace orv::records
