/*
 * Turns a table of cell texts into one string in the asked form, the header first and then the
 * rows in their order. CSV and tab-separated rows are written in a single pass, with as many
 * fields as the row has. The plain table takes two passes: the widest cell of each header column
 * is measured first, then the header, the rule and the rows are padded to those widths by one
 * shared function.
 */
#include "core/list_export.h"

#include <algorithm>

#include "core/text_split.h"
#include "core/unicode.h"

namespace orv::core {
namespace {

constexpr std::string_view kLineEnd = "\r\n";

std::string tsv_cell(std::string_view text) {
  std::string out(text);
  std::replace_if(out.begin(), out.end(), [](char c) { return c == '\t' || c == '\n' || c == '\r'; }, ' ');
  return out;
}

// The line without its trailing white space (by the Unicode property).
void trim_end_white(std::string& line) {
  size_t end = line.size();
  // utf8_prev moves pos back over one whole character, and end follows only once that character
  // has proved white, so the cut never falls inside a multi-byte character.
  while (end > 0) {
    size_t pos = end;
    if (!is_white_space(utf8_prev(line, pos))) break;
    end = pos;
  }
  line.resize(end);
}

void append_text_line(std::string& out, const std::vector<std::string>& cells, const std::vector<size_t>& widths) {
  std::string line;
  // Cells past the header's columns have no width and are dropped; a shorter row just ends early.
  const size_t n = std::min(cells.size(), widths.size());
  for (size_t i = 0; i < n; ++i) {
    if (i) line += "  ";
    line += cells[i];
    // Padding counts characters, not bytes: "é" in a column 3 wide gets two blanks, though it
    // takes two bytes.
    const size_t length = utf8_length(cells[i]);
    if (length < widths[i]) line.append(widths[i] - length, ' ');
  }
  trim_end_white(line);
  out += line;
  out += kLineEnd;
}

void append_csv_field(std::string& out, std::string_view text) {
  if (text.find_first_of(",\"\n\r") == std::string_view::npos) {
    out += text;
    return;
  }
  out += '"';
  for (char c : text) {
    // The cell a"b comes out as "a""b".
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
}

}  // namespace

std::string csv_field(std::string_view text) {
  std::string out;
  append_csv_field(out, text);
  return out;
}

std::string render_list_table(const ListTable& table, ListFormat format) {
  std::string out;
  switch (format) {
    case ListFormat::Csv: {
      out = "\xEF\xBB\xBF";
      auto line = [&](const std::vector<std::string>& cells) {
        for (size_t i = 0; i < cells.size(); ++i) {
          if (i) out += ',';
          append_csv_field(out, cells[i]);
        }
        out += kLineEnd;
      };
      line(table.header);
      for (const auto& row : table.rows) line(row);
      break;
    }
    case ListFormat::Tsv: {
      auto line = [&](const std::vector<std::string>& cells) {
        for (size_t i = 0; i < cells.size(); ++i) {
          if (i) out += '\t';
          out += tsv_cell(cells[i]);
        }
        out += kLineEnd;
      };
      line(table.header);
      for (const auto& row : table.rows) line(row);
      break;
    }
    case ListFormat::Text: {
      std::vector<size_t> widths;
      for (size_t i = 0; i < table.header.size(); ++i)
        widths.push_back(widest_cell(table.rows, i, utf8_length(table.header[i])));
      append_text_line(out, table.header, widths);
      std::vector<std::string> rule;
      for (size_t w : widths) rule.emplace_back(w, '-');
      append_text_line(out, rule, widths);
      for (const auto& row : table.rows) append_text_line(out, row, widths);
      break;
    }
  }
  return out;
}

}  // namespace orv::core
