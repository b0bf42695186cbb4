/*
 * Feeds PO texts to parse_po and compares the whole returned list with expected PoEntry values.
 * One longer catalog is parsed with both kinds of line ending, and a table of short texts pins
 * single rules such as when an entry closes, which field a continuation line extends and what
 * becomes of malformed indexes. Expected entries come from the entry helper, so a row spells out a
 * plural id or a fuzzy mark only where it matters.
 */
#include <gtest/gtest.h>

#include "i18n/po.h"

namespace orv::i18n {
namespace {

// The values go into PoEntry by position, so the parameter order has to follow the order of its
// fields.
PoEntry entry(std::string ctx, std::string id, std::vector<std::string> forms,
              std::optional<std::string> plural = std::nullopt, bool fuzzy = false) {
  return PoEntry{std::move(ctx), std::move(id), std::move(forms), std::move(plural), fuzzy};
}

TEST(ParsePo, ReadsTheCarriedForm) {
  const char* text =
      "msgid \"\"\n"
      "msgstr \"\"\n"
      "\"Project-Id-Version: Orvanel\\n\"\n"
      "\"Language: de\\n\"\n"
      "\n"
      "#: src/a.cpp:1\n"
      "msgctxt \"menubar\"\n"
      "msgid \"File\"\n"
      "msgstr \"Datei\"\n"
      "\n"
      "#: src/b.cpp:2\n"
      "msgid \"{n} item\"\n"
      "msgid_plural \"{n} items\"\n"
      "msgstr[0] \"{n} Element\"\n"
      "msgstr[1] \"{n} Elemente\"";  // no line feed at the end
  // The header is expected as an ordinary entry with an empty id. Its two quoted lines join into
  // one form, and the escaped line ends in them become real line feeds.
  std::vector<PoEntry> want = {
      entry("", "", {"Project-Id-Version: Orvanel\nLanguage: de\n"}),
      entry("menubar", "File", {"Datei"}),
      entry("", "{n} item", {"{n} Element", "{n} Elemente"}, "{n} items"),
  };
  EXPECT_EQ(parse_po(text), want);
  // The same text with a carriage return before each line feed has to give equal entries, so no
  // carriage return may stay in a field or hide a closing quote.
  std::string crlf;
  for (char c : std::string(text)) {
    if (c == '\n') crlf += '\r';
    crlf += c;
  }
  EXPECT_EQ(parse_po(crlf), want);
}

TEST(ParsePo, EdgeCases) {
  struct Case {
    const char* name;
    const char* text;
    std::vector<PoEntry> want;
  };
  // In the row with bad indexes msgid stays the current field, so the continuation "more" turns
  // the id "a" into "amore". Index 2 on an entry without forms fills places 0 and 1 with empty
  // strings. A lone quote mark is kept as text, since there is no second one to pair it with.
  const Case cases[] = {
      {"msgid closes an entry without a blank line",
       "msgid \"a\"\nmsgstr \"A\"\nmsgid \"b\"\nmsgstr \"B\"\n",
       {entry("", "a", {"A"}), entry("", "b", {"B"})}},
      {"second msgctxt replaces the first",
       "msgctxt \"x\"\nmsgctxt \"y\"\nmsgid \"a\"\nmsgstr \"A\"\n", {entry("y", "a", {"A"})}},
      {"fuzzy among other flags marks the next entry; the flags line closes the one before",
       "msgid \"a\"\nmsgstr \"A\"\n#, c-format, fuzzy ,x\nmsgid \"b\"\nmsgstr \"B\"\n",
       {entry("", "a", {"A"}), entry("", "b", {"B"}, std::nullopt, true)}},
      {"indexed form 2 on an entry without forms",
       "msgid \"a\"\nmsgstr[2] \"C\"\n", {entry("", "a", {"", "", "C"})}},
      {"index with a plus sign", "msgid \"a\"\nmsgstr[+1] \"B\"\n", {entry("", "a", {"", "B"})}},
      {"bad indexes are ignored and the field stays",
       "msgid \"a\"\nmsgstr[] \"x\"\nmsgstr[-1] \"y\"\nmsgstr[1a] \"z\"\nmsgstr[+] \"w\"\n"
       "msgstr[99999999999999999999] \"v\"\n\"more\"\n",
       {entry("", "amore", {})}},
      {"quotes and escapes",
       "msgid \"\"\nmsgstr \"\\\"\"\n\nmsgid \"\nmsgstr \"open\n\nmsgid \"e\\\"\nmsgstr \"\\q\\t\\r\"\n",
       {entry("", "", {"\""}), entry("", "\"", {"\"open"}), entry("", "e", {"q\t\r"})}},
      {"unknown keyword is ignored and continuation extends the field before it",
       "msgid \"a\"\nmsgstr \"A\"\nfoo \"bar\"\n\"B\"\n", {entry("", "a", {"AB"})}},
      {"a line without white space is a continuation", "msgid \"a\"\nmsgstr \"A\"\nB\n",
       {entry("", "a", {"AB"})}},
      {"stray msgstr and fuzzy mark belong to the next entry",
       "#, fuzzy\nmsgstr \"X\"\nmsgid \"a\"\n", {entry("", "a", {"X"}, std::nullopt, true)}},
      {"comments of every kind are ignored",
       "#: ref\n#. note\n#| msgid \"old\"\n#~ msgid \"gone\"\nmsgid \"a\"\nmsgstr \"A\"\n",
       {entry("", "a", {"A"})}},
      {"unicode white space is trimmed", "\u00a0msgid\u3000\"a\"\u2003\nmsgstr \"A\"\n",
       {entry("", "a", {"A"})}},
      {"continuation of a plural id only once it is set",
       "msgid \"a\"\nmsgid_plural \"as\"\n\"!\"\nmsgstr[0] \"x\"\n",
       {entry("", "a", {"x"}, "as!")}},
      {"nothing", "", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(parse_po(c.text), c.want) << c.name;
}

}  // namespace
}  // namespace orv::i18n
