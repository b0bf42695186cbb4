// Filter and search rules: clauses such as "Name matches *.pdf" joined by
// "and" or "or", the ops each field offers, the example text of an empty
// value box and the one-line descriptions.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace orv::core {

enum class ClauseFieldKind : uint8_t {
  Name = 0, Extension, Path, Size, Modified, Created, Kind, Attributes, Text, Property,
};

// What a clause looks at; `index` (a property index) is read only for Property.
struct ClauseField {
  ClauseFieldKind kind = ClauseFieldKind::Name;
  uint8_t index = 0;

  static constexpr ClauseField property(uint8_t i) { return {ClauseFieldKind::Property, i}; }
  static const ClauseField Name, Extension, Path, Size, Modified, Created, Kind, Attributes, Text;

  constexpr bool operator==(const ClauseField& o) const {
    return kind == o.kind && (kind != ClauseFieldKind::Property || index == o.index);
  }
};
inline constexpr ClauseField ClauseField::Name{ClauseFieldKind::Name};
inline constexpr ClauseField ClauseField::Extension{ClauseFieldKind::Extension};
inline constexpr ClauseField ClauseField::Path{ClauseFieldKind::Path};
inline constexpr ClauseField ClauseField::Size{ClauseFieldKind::Size};
inline constexpr ClauseField ClauseField::Modified{ClauseFieldKind::Modified};
inline constexpr ClauseField ClauseField::Created{ClauseFieldKind::Created};
inline constexpr ClauseField ClauseField::Kind{ClauseFieldKind::Kind};
inline constexpr ClauseField ClauseField::Attributes{ClauseFieldKind::Attributes};
inline constexpr ClauseField ClauseField::Text{ClauseFieldKind::Text};

enum class ClauseOp : uint8_t {
  Matches = 0, Contains, Is, Regex, Bigger, Smaller, After, Before, WithinDays, OlderThanDays,
  Files, Folders, Has, Lacks, Words, More, Less, Filled, Blank, Between,
};

// One test of a rule.
struct Clause {
  ClauseField field;
  ClauseOp op = ClauseOp::Matches;
  std::string value;  // as typed; read trimmed
  bool not_ = false;         // holds when the test fails
  bool case_ = false;        // letters compare with their case
  bool accents = false;      // accents removed before comparing
  bool whole_words = false;  // a contained text must stand as a whole word

  bool operator==(const Clause&) const = default;
};

struct Rule {
  bool any = false;  // false: every clause must hold; true: one is enough
  std::vector<Clause> clauses;
  bool operator==(const Rule&) const = default;
};

// The ops a field offers, the first being its default.
std::span<const ClauseOp> clause_field_ops(const ClauseField& field);
// False for Files, Folders, Filled and Blank.
bool clause_op_has_value(ClauseOp op);
// Name, Path, Text and Property: the case, accents and whole-word flags mean something.
bool clause_field_is_text(const ClauseField& field);

Clause new_clause(const ClauseField& field, ClauseOp op, std::string_view value);
// Sets the field; an op the new field doesn't offer becomes its default op.
void set_clause_field(Clause& clause, const ClauseField& field);

std::string clause_field_label(const ClauseField& field);
std::string_view clause_op_label(ClauseOp op);
// The greyed example of an empty value box.
std::string clause_value_example(const ClauseField& field, ClauseOp op);

std::string describe_clause(const Clause& clause);
std::string describe_rule(const Rule& rule);

}  // namespace orv::core
