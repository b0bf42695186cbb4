/*
 * Checks the two short texts derived from an entry: its attribute letters and its lower-cased
 * extension. Both tests fill in a bare Entry and compare against a table.
 */
#include "core/entry.h"

#include <gtest/gtest.h>

namespace orv::core {
namespace {

TEST(EntryText, AttributeLetters) {
  auto make = [](bool r, bool h, bool s, bool o, CloudState c) {
    Entry e;
    e.name = "x";
    e.readonly = r, e.hidden = h, e.system = s, e.offline = o, e.cloud = c;
    return e;
  };
  struct Case {
    Entry e;
    const char* letters;
  } cases[] = {
      {make(false, false, false, false, CloudState::NotCloud), ""},
      {make(true, true, false, false, CloudState::NotCloud), "RH"},
      {make(true, false, true, true, CloudState::NotCloud), "RSO"},
      {make(false, false, false, false, CloudState::AlwaysOnDevice), "P"},
      {make(false, false, false, false, CloudState::OnlineOnly), ""},
      {make(false, false, false, false, CloudState::OnDevice), ""},
      {make(true, true, true, true, CloudState::AlwaysOnDevice), "RHSOP"},
  };
  for (const auto& c : cases) EXPECT_EQ(attribute_letters(c.e), c.letters);
}

TEST(EntryText, Extension) {
  struct Case {
    const char* name;
    bool dir;
    const char* ext;
  } cases[] = {
      {"Archive.TAR.GZ", false, "gz"},
      {"photo.JPEG", false, "jpeg"},
      {".profile", false, ""},
      {"README", false, ""},
      {"notes.", false, ""},
      {"a.b.", false, ""},
      {"My.Data", true, ""},
      {"..x", false, "x"},
      {"DATEI.ÄÖÜ", false, "äöü"},
      {"Σ.ΟΔΟΣ", false, "οδος"},  // a whole-word final sigma
  };
  // The last dot decides, unless it is the first character or nothing follows it: "..x" gives "x",
  // ".profile" and "a.b." give nothing. Directories have no extension, whatever their name.
  for (const auto& c : cases) {
    Entry e;
    e.name = c.name;
    e.is_dir = c.dir;
    EXPECT_EQ(entry_extension(e), c.ext) << c.name;
  }
}

}  // namespace
}  // namespace orv::core
