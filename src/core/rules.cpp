/*
 * Supplies what an editor of rules needs: which ops fit a field, the labels and sample values to
 * show, and a readable sentence for a clause or a whole rule. The op tables drive the choice, and
 * set_clause_field uses them to keep a clause's field and op compatible when the field changes.
 * describe_rule joins the output of describe_clause, which builds on the label functions. Nothing
 * here parses a value or tests an item; a value is only trimmed for display.
 */
#include "core/rules.h"

#include <algorithm>
#include <array>

#include "core/unicode.h"
#include "core/view.h"
#include "i18n/translate.h"

namespace orv::core {
namespace {

using enum ClauseOp;
using i18n::tr;

// Order matters in these tables: set_clause_field falls back to the first entry, so moving another
// op to the front changes a field's default.
constexpr std::array kNameOps{Matches, Contains, Is, Regex, Words};
constexpr std::array kExtensionOps{Is, Matches};
constexpr std::array kSizeOps{Bigger, Smaller, Is, Between};
constexpr std::array kDateOps{WithinDays, OlderThanDays, After, Before, Between};
constexpr std::array kKindOps{Files, Folders};
constexpr std::array kAttributeOps{Has, Lacks};
constexpr std::array kTextOps{Contains, Regex, Words};
constexpr std::array kPropertyOps{Contains, Is, Matches, Regex, Words, More, Less, Filled, Blank};

}  // namespace

// The span views one of the constant tables above, so it stays valid for the whole run and callers
// needn't copy it.
std::span<const ClauseOp> clause_field_ops(const ClauseField& field) {
  switch (field.kind) {
    case ClauseFieldKind::Name:
    case ClauseFieldKind::Path: return kNameOps;
    case ClauseFieldKind::Extension: return kExtensionOps;
    case ClauseFieldKind::Size: return kSizeOps;
    case ClauseFieldKind::Modified:
    case ClauseFieldKind::Created: return kDateOps;
    case ClauseFieldKind::Kind: return kKindOps;
    case ClauseFieldKind::Attributes: return kAttributeOps;
    case ClauseFieldKind::Text: return kTextOps;
    case ClauseFieldKind::Property: return kPropertyOps;
  }
  // Reached only by a kind outside the enumerators, such as one cast from a bad number; the result
  // is still never empty, which ops.front() in set_clause_field relies on.
  return kNameOps;
}

bool clause_op_has_value(ClauseOp op) { return op != Files && op != Folders && op != Filled && op != Blank; }

bool clause_field_is_text(const ClauseField& field) {
  return field.kind == ClauseFieldKind::Name || field.kind == ClauseFieldKind::Path ||
         field.kind == ClauseFieldKind::Text || field.kind == ClauseFieldKind::Property;
}

// The negation and the comparison flags keep their defaults, all false; the op is not checked
// against the field.
Clause new_clause(const ClauseField& field, ClauseOp op, std::string_view value) {
  Clause c;
  c.field = field;
  c.op = op;
  c.value = std::string(value);
  return c;
}

void set_clause_field(Clause& clause, const ClauseField& field) {
  clause.field = field;
  auto ops = clause_field_ops(field);
  // From Size with Bigger to Name the op becomes Matches, while from Size with Is to Name it stays
  // Is. The value and the flags are left as they were, even if they made sense only for the old
  // field.
  if (std::find(ops.begin(), ops.end(), clause.op) == ops.end()) clause.op = ops.front();
}

std::string clause_field_label(const ClauseField& field) {
  switch (field.kind) {
    case ClauseFieldKind::Name: return std::string(tr("Name"));
    case ClauseFieldKind::Extension: return std::string(tr("Extension"));
    case ClauseFieldKind::Path: return std::string(tr("Folder path"));
    case ClauseFieldKind::Size: return std::string(tr("Size"));
    case ClauseFieldKind::Modified: return std::string(tr("Date modified"));
    case ClauseFieldKind::Created: return std::string(tr("Date created"));
    case ClauseFieldKind::Kind: return std::string(tr("Type"));
    case ClauseFieldKind::Attributes: return std::string(tr("Attributes"));
    case ClauseFieldKind::Text: return std::string(tr("Text inside"));
    // Property labels come from the column of the same index, so a rule and the list name a
    // property alike.
    case ClauseFieldKind::Property: return column_label(Column::property(field.index));
  }
  return {};
}

std::string_view clause_op_label(ClauseOp op) {
  switch (op) {
    case Matches: return tr("matches");
    case Contains: return tr("contains");
    case Is: return tr("is");
    case Regex: return tr("matches regex");
    case Bigger: return tr("is bigger than");
    case Smaller: return tr("is smaller than");
    case After: return tr("is on or after");
    case Before: return tr("is before");
    case WithinDays: return tr("is within the last");
    case OlderThanDays: return tr("is older than");
    case Files: return tr("is a file");
    case Folders: return tr("is a folder");
    case Has: return tr("include");
    case Lacks: return tr("don't include");
    case Words: return tr("has the words");
    case More: return tr("is more than");
    case Less: return tr("is less than");
    case Filled: return tr("has a value");
    case Blank: return tr("is empty");
    case Between: return tr("is between");
  }
  return {};
}

// The checks run from general to particular: Regex, Words, More and Less read the same for every
// field, so they are settled before the field is looked at.
std::string clause_value_example(const ClauseField& field, ClauseOp op) {
  const ClauseFieldKind k = field.kind;
  auto fallback = [&] { return std::string(k == ClauseFieldKind::Attributes ? "H R" : "text"); };
  if (op == Regex) return std::string(tr("a regular expression"));
  if (op == Words) return std::string(tr("report +2024 -draft"));
  if (op == More || op == Less) return std::string(tr("a number"));
  if (op == Matches) {
    switch (k) {
      case ClauseFieldKind::Name: return "*.pdf";
      case ClauseFieldKind::Extension: return "jp*";
      case ClauseFieldKind::Path: return "*\\Projects\\*";
      case ClauseFieldKind::Size: return std::string(tr("10 MB"));
      default: return fallback();
    }
  }
  if (op == Is) {
    if (k == ClauseFieldKind::Extension) return std::string(tr("jpg; png"));
    if (k == ClauseFieldKind::Size) return std::string(tr("10 MB"));
    return fallback();
  }
  if (k == ClauseFieldKind::Extension) return "jp*";
  // Must come before the bare Between check below, whose example is a pair of dates: Between is
  // offered for sizes as well.
  if (k == ClauseFieldKind::Size) return std::string(op == Between ? tr("10 MB - 20 MB") : tr("10 MB"));
  if (op == After || op == Before) return "2026-11-01";
  if (op == WithinDays || op == OlderThanDays) return "days";
  if (op == Between) return "2026-01-01 - 2026-03-31";
  return fallback();
}

// Builds, with English labels, texts such as "not: Name matches *.pdf (case counts, whole words)".
// Ops without a value end after their label.
std::string describe_clause(const Clause& c) {
  std::string out = c.not_ ? "not: " : "";
  out += clause_field_label(c.field);
  out += ' ';
  out += clause_op_label(c.op);
  const bool has_value = clause_op_has_value(c.op);
  const std::string value(trim_white(c.value));
  if (c.op == WithinDays || c.op == OlderThanDays) {
    // The number goes inside the translated phrase, so a translation can place it freely. The
    // phrase brings its own leading space: a value of 7 gives "is within the last 7 days".
    out += i18n::fill_placeholders(i18n::translate("", " {0} days"), {value});
  } else if (has_value) {
    out += ' ';
    out += value;
  }
  // Flags are left out where they would mean nothing: on a size or date, say, or on a property
  // tested for Filled or Blank, even if they are set in the clause.
  if (has_value && clause_field_is_text(c.field)) {
    std::vector<std::string_view> flags;
    if (c.case_) flags.push_back(tr("case counts"));
    if (c.accents) flags.push_back(tr("accents ignored"));
    if (c.whole_words) flags.push_back(tr("whole words"));
    if (!flags.empty()) {
      out += " (";
      for (size_t i = 0; i < flags.size(); ++i) {
        if (i) out += ", ";
        out += flags[i];
      }
      out += ')';
    }
  }
  return out;
}

std::string describe_rule(const Rule& rule) {
  // Agrees with matching, where a rule without clauses accepts every item.
  if (rule.clauses.empty()) return std::string(tr("Everything"));
  std::string out;
  for (size_t i = 0; i < rule.clauses.size(); ++i) {
    if (i) out += rule.any ? " or " : " and ";
    out += describe_clause(rule.clauses[i]);
  }
  return out;
}

}  // namespace orv::core
