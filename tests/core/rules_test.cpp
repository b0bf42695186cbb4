/*
 * Checks how a single search condition is built, retargeted and put into words, and how several
 * are joined into a rule. The first group covers which ops a field offers and which of them take a
 * value; set_clause_field then relies on that list when a clause moves to another field. The rest
 * compares exact strings, from labels and sample values up to describe_clause and describe_rule,
 * so a change of wording in the code has to be made here too.
 */
#include "core/rules.h"

#include <gtest/gtest.h>

namespace orv::core {
namespace {

// The order of each list matters as well as its content: the front op is what a clause falls back
// to when its old op does not suit a new field.
TEST(ClauseFieldOps, DefaultsAndLists) {
  EXPECT_EQ(clause_field_ops(ClauseField::Name).front(), ClauseOp::Matches);
  EXPECT_EQ(clause_field_ops(ClauseField::Extension).front(), ClauseOp::Is);
  EXPECT_EQ(clause_field_ops(ClauseField::Size).front(), ClauseOp::Bigger);
  EXPECT_EQ(clause_field_ops(ClauseField::Created).front(), ClauseOp::WithinDays);
  EXPECT_EQ(clause_field_ops(ClauseField::Kind).size(), 2u);
  EXPECT_EQ(clause_field_ops(ClauseField::Text).front(), ClauseOp::Contains);
  EXPECT_EQ(clause_field_ops(ClauseField::property(3)).size(), 9u);
  // These four say the whole condition by themselves, so there is nothing for a user to type
  // beside them.
  for (auto op : {ClauseOp::Files, ClauseOp::Folders, ClauseOp::Filled, ClauseOp::Blank})
    EXPECT_FALSE(clause_op_has_value(op));
  EXPECT_TRUE(clause_op_has_value(ClauseOp::Between));
}

TEST(SetClauseField, KeepsOrResetsTheOp) {
  struct Case {
    ClauseField to;
    ClauseOp op;
  } cases[] = {{ClauseField::Extension, ClauseOp::Is}, {ClauseField::Path, ClauseOp::Regex},
               {ClauseField::Kind, ClauseOp::Files}, {ClauseField::property(200), ClauseOp::Regex}};
  // Each case starts from Name with Regex. Path and a property also offer Regex, so the op stays;
  // Extension does not, so it becomes Is, the front of its list.
  for (const auto& c : cases) {
    Clause clause = new_clause(ClauseField::Name, ClauseOp::Regex, "x");
    set_clause_field(clause, c.to);
    EXPECT_EQ(clause.op, c.op);
    EXPECT_EQ(clause.field, c.to);
  }
  Clause n = new_clause(ClauseField::Size, ClauseOp::Bigger, "10 MB");
  EXPECT_FALSE(n.not_ || n.case_ || n.accents || n.whole_words);
  EXPECT_EQ(n.value, "10 MB");
}

// The sample follows the op in some cases and the field in others: Regex on Name gives "a regular
// expression", while Size gives "10 MB" for Matches, Is and Bigger alike. Pairs with no sample of
// their own give "text".
TEST(ClauseValueExample, Cases) {
  using F = ClauseField;
  using enum ClauseOp;
  struct Case {
    ClauseField field;
    ClauseOp op;
    const char* text;
  } cases[] = {
      {F::Name, Regex, "a regular expression"}, {F::Text, Words, "report +2024 -draft"},
      {F::property(3), More, "a number"},        {F::Name, Matches, "*.pdf"},
      {F::Extension, Matches, "jp*"},            {F::Path, Matches, "*\\Projects\\*"},
      {F::Size, Matches, "10 MB"},               {F::property(3), Matches, "text"},
      {F::Extension, Is, "jpg; png"},            {F::Size, Is, "10 MB"},
      {F::Name, Is, "text"},                     {F::Extension, Contains, "jp*"},
      {F::Size, Between, "10 MB - 20 MB"},       {F::Size, Bigger, "10 MB"},
      {F::Modified, After, "2026-11-01"},        {F::Created, Before, "2026-11-01"},
      {F::Modified, WithinDays, "days"},         {F::Modified, OlderThanDays, "days"},
      {F::Modified, Between, "2026-01-01 - 2026-03-31"}, {F::Attributes, Has, "H R"},
      {F::Kind, Files, "text"},                  {F::Attributes, Matches, "H R"},
  };
  for (const auto& c : cases) EXPECT_EQ(clause_value_example(c.field, c.op), c.text);
}

TEST(DescribeClause, Cases) {
  Clause pdf = new_clause(ClauseField::Name, ClauseOp::Matches, "*.pdf");
  // Negation goes in front as "not: ", while the other flags are gathered in one bracket at the
  // end, parted by commas.
  pdf.not_ = pdf.case_ = pdf.whole_words = true;
  EXPECT_EQ(describe_clause(pdf), "not: Name matches *.pdf (case counts, whole words)");
  pdf = new_clause(ClauseField::Text, ClauseOp::Contains, "x");
  pdf.accents = true;
  EXPECT_EQ(describe_clause(pdf), "Text inside contains x (accents ignored)");
  // The value is trimmed before it is put into the sentence, here and for names below.
  EXPECT_EQ(describe_clause(new_clause(ClauseField::Modified, ClauseOp::WithinDays, " 7 ")),
            "Date modified is within the last 7 days");
  EXPECT_EQ(describe_clause(new_clause(ClauseField::Name, ClauseOp::Matches, " 7 ")), "Name matches 7");
  EXPECT_EQ(describe_clause(new_clause(ClauseField::Kind, ClauseOp::Folders, "ignored")), "Type is a folder");
  Clause blank = new_clause(ClauseField::property(200), ClauseOp::Blank, "");
  // Blank compares no text, so the case flag must leave no "(case counts)" behind.
  blank.case_ = true;
  EXPECT_EQ(describe_clause(blank), clause_field_label(ClauseField::property(200)) + " is empty");
  Clause size = new_clause(ClauseField::Size, ClauseOp::Bigger, "1 MB");
  size.case_ = true;  // flags mean nothing for sizes
  EXPECT_EQ(describe_clause(size), "Size is bigger than 1 MB");
}

TEST(DescribeRule, Joiners) {
  // With no clauses there is nothing to join, so the choice between "and" and "or" makes no
  // difference.
  EXPECT_EQ(describe_rule({}), "Everything");
  EXPECT_EQ(describe_rule({.any = true}), "Everything");
  Rule r{.any = false,
         .clauses = {new_clause(ClauseField::Extension, ClauseOp::Is, "pdf"),
                     new_clause(ClauseField::Kind, ClauseOp::Files, "")}};
  EXPECT_EQ(describe_rule(r), "Extension is pdf and Type is a file");
  r.any = true;
  EXPECT_EQ(describe_rule(r), "Extension is pdf or Type is a file");
}

TEST(ClauseLabels, Texts) {
  EXPECT_EQ(clause_field_label(ClauseField::Path), "Folder path");
  EXPECT_EQ(clause_field_label(ClauseField::Text), "Text inside");
  EXPECT_EQ(clause_op_label(ClauseOp::Lacks), "don't include");
  EXPECT_EQ(clause_op_label(ClauseOp::OlderThanDays), "is older than");
}

}  // namespace
}  // namespace orv::core
