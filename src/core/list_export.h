// A listing as text: a header row and rows of cell texts written as CSV,
// tab-separated text or an aligned plain-text table.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace orv::core {

struct ListTable {
  std::vector<std::string> header;
  std::vector<std::vector<std::string>> rows;  // may be shorter or longer than the header
};

enum class ListFormat : int { Text = 0, Csv = 1, Tsv = 2 };

// A CSV cell: quoted, with its quotes doubled, when it holds a line feed, a
// carriage return, a quote or a comma; else as it is.
std::string csv_field(std::string_view text);

// The table in the form; every line, the last one too, ends with CR LF.
// CSV starts with the UTF-8 byte-order mark; tab-separated text turns tabs,
// line feeds and carriage returns in cells into blanks; the plain table pads
// the header's columns to their widest cell (in characters), puts two blanks
// between them and a rule of hyphens under the header, and ends no line with
// white space.
std::string render_list_table(const ListTable& table, ListFormat format);

}  // namespace orv::core
