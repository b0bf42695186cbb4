/*
 * Checks how a table of a header and rows is written out as CSV, tab-separated or aligned plain
 * text. One table of cases runs through render_list_table for all three forms, and csv_field is
 * then checked by itself. All the forms end their lines with a carriage return and a line feed.
 */
#include "core/list_export.h"

#include <gtest/gtest.h>

namespace orv::core {
namespace {

// The UTF-8 byte order mark, expected at the start of the CSV form and absent from the other two.
const std::string kBom = "\xEF\xBB\xBF";

TEST(ListExport, EachFormOfATable) {
  struct Case {
    const char* what;
    ListTable table;
    ListFormat format;
    std::string text;
  } cases[] = {
      {"csv quotes a comma and doubles quotes", {{"Name"}, {{"a, \"b\""}}}, ListFormat::Csv,
       kBom + "Name\r\n\"a, \"\"b\"\"\"\r\n"},
      {"csv quotes line feeds and carriage returns", {{"A", "B"}, {{"x\ny", "p\rq"}}}, ListFormat::Csv,
       kBom + "A,B\r\n\"x\ny\",\"p\rq\"\r\n"},
      {"csv keeps blanks and formula-like cells as they are", {{"A", "B"}, {{"   ", "=1+2"}}}, ListFormat::Csv,
       kBom + "A,B\r\n   ,=1+2\r\n"},
      {"csv of an empty table still has the mark and the header", {{"Name", "Size"}, {}}, ListFormat::Csv,
       kBom + "Name,Size\r\n"},
      {"tsv turns a tab and a line feed into blanks", {{"Name"}, {{"a\tb\nc\rd"}}}, ListFormat::Tsv,
       "Name\r\na b c d\r\n"},
      {"tsv joins with tabs, no mark", {{"Name", "Size"}, {{"x.txt", "10 KB"}}}, ListFormat::Tsv,
       "Name\tSize\r\nx.txt\t10 KB\r\n"},
      {"text pads to the widest cell", {{"Name", "Size"}, {{"x.txt", "10 KB"}}}, ListFormat::Text,
       "Name   Size\r\n-----  -----\r\nx.txt  10 KB\r\n"},
      {"text drops the padding of the last column", {{"Name", "Size"}, {{"a", "1"}, {"longer", ""}}}, ListFormat::Text,
       "Name    Size\r\n------  ----\r\na       1\r\nlonger\r\n"},
      {"text counts characters, not bytes", {{"N", "S"}, {{"\xC3\xA9t\xC3\xA9", "1"}, {"abcd", "2"}}},
       ListFormat::Text, "N     S\r\n----  -\r\n\xC3\xA9t\xC3\xA9   1\r\nabcd  2\r\n"},
      {"text of an empty table has the header and the rule", {{"Name"}, {}}, ListFormat::Text,
       "Name\r\n----\r\n"},
      {"text drops cells beyond the header and takes short rows", {{"A", "B"}, {{"1", "2", "3"}, {"4"}}},
       ListFormat::Text, "A  B\r\n-  -\r\n1  2\r\n4\r\n"},
      {"text trims trailing Unicode white space", {{"A"}, {{"x\xE3\x80\x80"}}}, ListFormat::Text,
       "A\r\n--\r\nx\r\n"},
  };
  // Text columns are as wide as their longest cell, header included, with two blanks between. In
  // the accented case the first cell has 3 characters in 5 bytes, so it gets one blank to reach 4
  // and two more as the gap.
  for (const Case& c : cases) EXPECT_EQ(render_list_table(c.table, c.format), c.text) << c.what;
}

// A comma, quote, carriage return or line feed calls for quoting; an empty field stays empty,
// without a pair of quotes.
TEST(ListExport, CsvFieldQuotesOnlyWhatNeedsIt) {
  EXPECT_EQ(csv_field("plain name.txt"), "plain name.txt");
  EXPECT_EQ(csv_field("a\rb"), "\"a\rb\"");
  EXPECT_EQ(csv_field("say \"hi\""), "\"say \"\"hi\"\"\"");
  EXPECT_EQ(csv_field(""), "");
}

}  // namespace
}  // namespace orv::core
