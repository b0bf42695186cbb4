// The carried catalogs against the sources and against GNU gettext.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <set>

#include "i18n/catalogs.h"
#include "i18n/po.h"
#include "i18n/translate.h"
#include "support/temp_dir.h"

namespace orv::i18n {
namespace {

// The number is the count of plural forms in that language's catalog: one for Japanese and
// Chinese, so even a message with a plural has a single form there.
const std::pair<const char*, size_t> kLanguages[] = {{"de", 2}, {"es", 2},    {"fr", 2},
                                                     {"pt_BR", 2}, {"ja", 1}, {"zh_CN", 1}};

// Runs a shell command; its standard output and exit code.
std::pair<std::string, int> run(const std::string& cmd) {
  std::string out;
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return {"", -1};
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  int rc = pclose(p);
  // A command ended by a signal has no exit code and yields -1, which no real exit code can equal.
  return {out, WIFEXITED(rc) ? WEXITSTATUS(rc) : -1};
}

// Single quotes stop shell expansion but cannot hold a quote themselves, so a quote closes the
// string, is escaped and opens it again: it's becomes 'it'\''s'.
std::string quote(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

// The same join as in gettext's MO files; it keeps equal ids with different contexts apart.
std::string key_of(const PoEntry& e) { return e.context.empty() ? e.id : e.context + '\x04' + e.id; }

std::map<std::string, PoEntry> by_key(std::string_view text) {
  std::map<std::string, PoEntry> m;
  // The header has an empty id and is skipped. std::move is just a cast here: key_of reads the
  // entry before the assignment moves it away. Of two entries with the same key the later one
  // stays.
  for (PoEntry& e : parse_po(text))
    if (!e.id.empty()) m[key_of(e)] = std::move(e);
  return m;
}

// The placeholders that fill_placeholders replaces: {}, {N}, {+N}, {n}.
std::multiset<std::string> placeholders(std::string_view t) {
  std::multiset<std::string> out;
  for (size_t i = 0; i < t.size(); ++i) {
    // A doubled brace is a literal one; both characters are skipped, so {{0}} {1} yields just 1.
    if ((t[i] == '{' || t[i] == '}') && i + 1 < t.size() && t[i + 1] == t[i]) {
      ++i;
      continue;
    }
    if (t[i] != '{') continue;
    size_t close = t.find('}', i + 1);
    if (close == std::string_view::npos) break;
    std::string inner(t.substr(i + 1, close - i - 1));
    // The sign is taken off for the digit test but kept in the result, so {+1} and {1} count as
    // different. Names such as {name} are ignored.
    std::string digits = inner.starts_with('+') ? inner.substr(1) : inner;
    if (inner.empty() || inner == "n" ||
        (!digits.empty() && digits.find_first_not_of("0123456789") == std::string::npos))
      out.insert(inner);
    i = close;
  }
  return out;
}

// Drops repeats, so a translation may use a placeholder more or fewer times than the English text.
std::set<std::string> as_set(const std::multiset<std::string>& m) { return {m.begin(), m.end()}; }

TEST(CatalogCheck, EveryMessageOfTheSourcesIsInEveryCatalog) {
  test::TempDir dir;
  std::string pot = dir.host_path("sources.pot");
  auto [out, rc] = run(std::string(ORV_SOURCE_DIR) + "/scripts/i18n-extract --pot " + quote(pot) + " 2>&1");
  ASSERT_EQ(rc, 0) << out;
  auto sources = by_key(test::read_file(pot));
  // With no messages the loops below would check nothing and the test would pass.
  ASSERT_FALSE(sources.empty());

  // Faults are collected so that one run lists them together. Catalog entries that the sources
  // lack are not reported.
  std::vector<std::string> faults;
  auto tmpl = by_key(carried_template_text());
  for (const auto& [key, e] : sources) {
    auto it = tmpl.find(key);
    if (it == tmpl.end() || it->second.id_plural != e.id_plural)
      faults.push_back("po/orvanel.pot lacks \"" + e.id + "\" (run scripts/i18n-extract)");
  }
  for (auto [tag, nplurals] : kLanguages) {
    auto cat = by_key(carried_catalog_text(tag));
    for (const auto& [key, e] : sources) {
      std::string where = std::string("po/") + tag + ".po: \"" + e.id + "\"" +
                          (e.context.empty() ? "" : " (" + e.context + ")");
      auto it = cat.find(key);
      if (it == cat.end()) {
        faults.push_back(where + " is missing");
        continue;
      }
      const PoEntry& t = it->second;
      size_t want_forms = e.id_plural ? nplurals : 1;
      if (t.fuzzy) faults.push_back(where + " is fuzzy");
      if (t.id_plural.has_value() != e.id_plural.has_value())
        faults.push_back(where + " differs in having a plural");
      if (t.forms.size() != want_forms)
        faults.push_back(where + " has " + std::to_string(t.forms.size()) + " forms, not " +
                         std::to_string(want_forms));
      // Each form must have the union of both English texts' placeholders: with "One file" and
      // "{n} files", even the singular form needs {n}.
      std::set<std::string> english = as_set(placeholders(e.id));
      if (e.id_plural) english.merge(as_set(placeholders(*e.id_plural)));
      for (const std::string& f : t.forms) {
        if (f.empty()) faults.push_back(where + " has an empty form");
        else if (as_set(placeholders(f)) != english)
          faults.push_back(where + " has other placeholders in \"" + f + "\"");
      }
    }
  }
  std::string all;
  for (const auto& f : faults) all += f + "\n";
  EXPECT_TRUE(faults.empty()) << faults.size() << " faults:\n" << all;
}

TEST(CatalogCheck, MsgfmtAcceptsEveryCatalog) {
  test::TempDir dir;
  std::vector<std::pair<std::string, std::string>> files;
  for (auto [tag, n] : kLanguages) files.emplace_back(tag, std::string(carried_catalog_text(tag)));
  files.emplace_back("qps", std::string(pseudo_catalog_text()));
  for (const auto& [tag, text] : files) {
    ASSERT_FALSE(text.empty()) << tag;
    std::string path = dir.write(tag + ".po", text);
    auto [out, rc] = run("msgfmt --check -o /dev/null " + quote(path) + " 2>&1");
    EXPECT_EQ(rc, 0) << tag << ": " << out;
    // The header names the language and its plural rule.
    auto header = parse_po(text).front();
    // The header's fields are lines of its msgstr; the newline in the search keeps de from
    // matching a longer tag such as de_AT.
    EXPECT_NE(header.forms.at(0).find("Language: " + tag + "\n"), std::string::npos) << tag;
  }
}

// The plural form that GNU gettext picks from each carried catalog's own
// Plural-Forms header is the one the lookup picks.
TEST(CatalogCheck, PluralChoicesAgreeWithGettext) {
  test::TempDir dir;
  // The forms added below name their own index, so the output shows which one was chosen. If
  // ngettext did not find the catalog, it would print the English text and the comparison would
  // fail.
  const std::string probe = "\nmsgid \"{n} probe\"\nmsgid_plural \"{n} probes\"\n";
  for (auto [tag, nplurals] : kLanguages) {
    std::string text(carried_catalog_text(tag));
    text += probe;
    for (size_t k = 0; k < nplurals; ++k)
      text += "msgstr[" + std::to_string(k) + "] \"form " + std::to_string(k) + "\"\n";
    std::string po = dir.write(std::string(tag) + ".po", text);
    dir.mkdir(std::string(tag) + "/LC_MESSAGES");
    auto [out, rc] = run("msgfmt -o " + quote(dir.host_path(std::string(tag) + "/LC_MESSAGES/orvanel.mo")) +
                         " " + quote(po) + " 2>&1");
    ASSERT_EQ(rc, 0) << out;
    Catalog ours(tag, text);
    // One shell for all counts: starting processes from the test is slow.
    const std::vector<int64_t> counts = {0, 1, 2, 3, 4, 5, 10, 11, 12, 21, 22, 25, 100, 101, 111, 1000000};
    // gettext ignores LANGUAGE in the plain C locale, hence C.UTF-8. It looks for the compiled
    // catalog in the tag's LC_MESSAGES directory under TEXTDOMAINDIR.
    std::string script = "export LC_ALL=C.UTF-8 LANGUAGE=" + std::string(tag) + " TEXTDOMAINDIR=" + quote(dir.host()) +
                         "; for n in";
    for (int64_t n : counts) script += " " + std::to_string(n);
    // ngettext ends its output without a newline; echo adds one, matching the one added to each of
    // our results.
    script += "; do ngettext -d orvanel '{n} probe' '{n} probes' $n; echo; done";
    auto [theirs, rc2] = run(script);
    ASSERT_EQ(rc2, 0);
    std::string ours_all;
    for (int64_t n : counts) ours_all += ours.translate_plural("", "{n} probe", "{n} probes", n) + "\n";
    EXPECT_EQ(ours_all, theirs) << tag;
  }
}

}  // namespace
}  // namespace orv::i18n
