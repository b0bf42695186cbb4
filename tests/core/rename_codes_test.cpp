/*
 * Tests the text side of renaming: splitting off the extension, filling bracketed codes from a
 * file's data, cleaning values and changing letter case. Expansion takes its values from a
 * RenameSource and passes them through a filter the caller picks. The sources are filled by hand,
 * so no disk is needed.
 */
#include "core/rename_codes.h"

#include <gtest/gtest.h>

namespace orv::core {
namespace {

// Stem and extension together give the name back. The extension keeps its dot, even when nothing
// follows it; a leading dot or a folder's dot starts none.
TEST(SplitNameExt, Cases) {
  struct Case {
    const char* name;
    bool folder;
    const char* stem;
    const char* ext;
  } cases[] = {
      {"archive.tar.gz", false, "archive.tar", ".gz"}, {".profile", false, ".profile", ""},
      {"notes.", false, "notes", "."},                 {"README", false, "README", ""},
      {"my.folder", true, "my.folder", ""},            {"", false, "", ""},
  };
  for (const auto& c : cases) {
    auto [stem, ext] = split_name_ext(c.name, c.folder);
    EXPECT_EQ(stem, c.stem) << c.name;
    EXPECT_EQ(ext, c.ext) << c.name;
  }
}

RenameSource photo() {
  RenameSource s;
  s.folder = "C:\\Pictures\\Trip";
  s.name = "photo.JPG";
  s.modified = LocalDate{2026, 3, 5};
  // The album and year hold characters that cleaning replaces or trims. The artist and the created
  // date are unset, and so expand to nothing.
  s.details = {{"track", "7"}, {"album", " Live at: Home. "}, {"title", "Cost $5"}, {"year", "3/12"}};
  return s;
}

TEST(ExpandRenameCodes, Codes) {
  RenameSource s = photo();
  struct Case {
    const char* pattern;
    const char* out;
  } cases[] = {
      {"[#]-[Name]-[EXT]", "007-photo-JPG"},
      {"[foo]", "[foo]"},
      {"[name", "[name"},
      {"[[name]", "[photo"},
      {"[x[name]]", "[xphoto]"},
      {"[parent]", "Trip"},
      {"[modified]", "2026-03-05"},
      {"[created]", ""},
      {"[track]", "07"},
      {"[album]", "Live at- Home"},
      {"[year]", "3-12"},
      {"[artist]", ""},
      {"a]b[", "a]b["},
  };
  // The third argument is the text for [#], put in as it is. A code starts at the nearest "["
  // before its "]", so "[[name]" leaves the first bracket as text. Unknown codes stay as written.
  for (const auto& c : cases) EXPECT_EQ(expand_rename_codes(c.pattern, s, "007", code_value_as_is), c.out) << c.pattern;

  RenameSource folder;
  folder.name = "my.folder";
  folder.is_folder = true;
  EXPECT_EQ(expand_rename_codes("[name]|[ext]", folder, "1", code_value_as_is), "my.folder|");
  RenameSource old;
  old.modified = LocalDate{987, 1, 2};
  EXPECT_EQ(expand_rename_codes("[modified]", old, "1", code_value_as_is), "0987-01-02");
}

TEST(ExpandRenameCodes, TrackPaddingAndDollarFilter) {
  RenameSource s = photo();
  s.details["track"] = "12";
  EXPECT_EQ(expand_rename_codes("[track]", s, "", code_value_as_is), "12");
  s.details["track"] = "é";
  EXPECT_EQ(expand_rename_codes("[track]", s, "", code_value_as_is), "0é");  // counted in characters
  // The filter touches only values: the pattern's own "$" stays single while the one in the title
  // is doubled.
  EXPECT_EQ(expand_rename_codes("$[title]", s, "", code_value_dollars_doubled), "$Cost $$5");
}

TEST(CleanCodeValue, Cases) {
  EXPECT_EQ(clean_code_value("AC/DC"), "AC-DC");
  EXPECT_EQ(clean_code_value("Vol. 2..."), "Vol. 2");
  // One dash for each character replaced: the nine after b give nine dashes.
  EXPECT_EQ(clean_code_value("a\tb\x01<>|?*\":\\"), "a-b---------");
  EXPECT_EQ(clean_code_value("\u00a0x\u00a0"), "x");
  EXPECT_EQ(clean_code_value("..."), "");
}

TEST(RenameSpecUsesMetadata, OnlyMetadataCodes) {
  RenameSpec spec;
  // The codes in the first row are filled without metadata, and "[artis]" is no code at all, so
  // none of these calls for it.
  for (const char* n : {"[#] [name] [ext] [parent] [modified] [created]", "[artis]", ""}) {
    spec.new_ = n;
    EXPECT_FALSE(rename_spec_uses_metadata(spec)) << n;
  }
  for (const char* n : {"[Artist] - [title]", "x[YEAR]", "[taken]"}) {
    spec.new_ = n;
    EXPECT_TRUE(rename_spec_uses_metadata(spec)) << n;
  }
}

// Title and sentence case lower the letters they don't raise and leave the extension alone; upper
// and lower change it as well. ".TXT" has no extension, so it is all stem and becomes ".txt". One
// letter may become two: "ßig" gives "SSig".
TEST(ApplyCaseChange, Cases) {
  struct Case {
    const char* name;
    CaseChange change;
    bool folder;
    const char* out;
  } cases[] = {
      {"the art of war (2nd ed.).PDF", CaseChange::title, false, "The Art Of War (2nd Ed.).PDF"},
      {"HELLO world.TXT", CaseChange::sentence, false, "Hello world.TXT"},
      {"Report.PDF", CaseChange::lower, false, "report.pdf"},
      {"Report.PDF", CaseChange::lower_extension, false, "Report.pdf"},
      {"Report.pdf", CaseChange::upper_extension, false, "Report.PDF"},
      {".bashrc", CaseChange::upper_extension, false, ".bashrc"},
      {"straße.txt", CaseChange::upper, false, "STRASSE.TXT"},
      {"ßig", CaseChange::title, false, "SSig"},
      {"a_b-c[d{e(f g\u00a0h", CaseChange::title, false, "A_B-C[D{E(F G\u00a0H"},
      {"ΟΔΟΣ", CaseChange::sentence, false, "Οδος"},
      // A word's final capital sigma is final however short the word's rest.
      {"ΟΔΟΣ ΑΣ.txt", CaseChange::title, false, "Οδος Ας.txt"},
      {"ΑΣ", CaseChange::sentence, false, "Ας"},
      {"ΑΣ ΟΔΟΣ", CaseChange::sentence, false, "Ας οδος"},
      {"ΣΑΣ-Σ ΑΣΑ", CaseChange::title, false, "Σας-Σ Ασα"},
      {"my.Folder", CaseChange::upper_extension, true, "my.Folder"},
      {"my.folder", CaseChange::title, true, "My.folder"},
      {"x.TXT", CaseChange::keep, false, "x.TXT"},
      {"", CaseChange::sentence, false, ""},
      {".TXT", CaseChange::sentence, false, ".txt"},
  };
  for (const auto& c : cases) EXPECT_EQ(apply_case_change(c.name, c.change, c.folder), c.out) << c.name;
}

}  // namespace
}  // namespace orv::core
