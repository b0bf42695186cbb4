// JSON form of filter rules, their clauses and the filter box's options.
#pragma once
#include "core/filter.h"
#include "core/rules.h"
#include "records/codec.h"

namespace orv::records {

// Names are tied to ClauseOp by position alone; no enumerator is written beside its name. With the
// size fixed at 20, an extra name fails to compile, but a dropped one leaves an empty name at the
// end.
template <>
struct EnumNames<core::ClauseOp> {
  static constexpr std::array<std::string_view, 20> names = {
      "Matches", "Contains", "Is",    "Regex", "Bigger", "Smaller", "After",  "Before", "WithinDays", "OlderThanDays",
      "Files",   "Folders",  "Has",   "Lacks", "Words",  "More",    "Less",   "Filled", "Blank",      "Between"};
};

// An explicit specialization has to be declared before anything instantiates the codec for
// ClauseField, so code that reads or writes clauses needs this header.
template <>
struct Codec<core::ClauseField> {
  static void write(std::string& out, const core::ClauseField& f);
  static bool read(JsonReader& r, core::ClauseField& f);
};

// The quoted keys are the JSON names, independent of the members: "not" and "case" are C++
// keywords, hence not_ and case_. Renaming a member leaves stored rules readable; renaming a key
// doesn't.
template <>
struct Record<core::Clause> {
  static constexpr auto fields = std::tuple{
      field("field", &core::Clause::field),     field("op", &core::Clause::op),
      field("value", &core::Clause::value),     field("not", &core::Clause::not_),
      field("case", &core::Clause::case_),      field("accents", &core::Clause::accents),
      field("whole_words", &core::Clause::whole_words)};
};
template <>
struct Record<core::Rule> {
  static constexpr auto fields = std::tuple{field("any", &core::Rule::any), field("clauses", &core::Rule::clauses)};
};
// No entry passes a Missing mode, so all four take the default of field().
template <>
struct Record<core::FilterOptions> {
  static constexpr auto fields = std::tuple{
      field("regex", &core::FilterOptions::regex), field("any_word", &core::FilterOptions::any_word),
      field("whole_name", &core::FilterOptions::whole_name),
      field("ignore_accents", &core::FilterOptions::ignore_accents)};
};

void serialize_rule(std::string& out, const core::Rule& r);
ReadResult<core::Rule> deserialize_rule(std::string_view text);

}  // namespace orv::records
