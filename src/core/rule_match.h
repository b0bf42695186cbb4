// Testing one item at a time against a compiled rule. The item's text
// content and property values are asked for only when a clause needs them,
// after every cheaper clause has had its say.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/rule_compile.h"

namespace orv::core {

// The facts of one item, borrowed from the caller for one test.
struct RuleItem {
  std::string_view name;
  std::string_view folder;  // path of the folder that holds the item; may be empty
  uint64_t size = 0;
  int64_t modified = 0;  // ms since 1970; 0: none
  int64_t created = 0;   // ms since 1970; 0: none
  uint32_t attributes = 0;  // Windows attribute bits
  bool is_folder = false;
};

struct PropertyValue {
  std::string text;  // an empty text counts as no value
  bool has_number = false;
  double number = 0;
};

using TextLookup = std::function<std::optional<std::string>()>;
using PropertyLookup = std::function<std::optional<PropertyValue>(uint8_t index)>;

// A property lookup that never has a value.
std::optional<PropertyValue> no_property_value(uint8_t index);

bool rule_matches_with(const CompiledRule& rule, const RuleItem& item, const TextLookup& text,
                       const PropertyLookup& property);
bool rule_matches(const CompiledRule& rule, const RuleItem& item, const TextLookup& text);

// A text-kind test applied to one text.
bool clause_test_matches(const ClauseTest& test, std::string_view text);
bool text_contains(std::string_view text, std::string_view needle, bool case_counts, bool accents,
                   bool whole_words);
bool words_match(const WordSets& words, std::string_view text);

}  // namespace orv::core
