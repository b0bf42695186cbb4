// Small functions of the main window against their edge cases: the one
// picture test, the copy-conflict dialog's 2-second time steps, and access
// letters of menu rows beyond ASCII.
#include <gtest/gtest.h>

#include "app/jobs/jobs_rows.h"
#include "app/tab/selection_lists.h"
#include "app/window/popup_menu.h"
#include "jobs/conflict.h"
#include "ui/records_gen.h"

namespace orv::app {
namespace {

TEST(PictureFiles, ByTheExtensionOfTheName) {
  struct Case {
    const char* path;
    bool picture;
  };
  const Case cases[] = {
      {"C:\\pics\\PHOTO.JPG", true},
      {"C:\\pics\\photo.Jpeg", true},
      {"C:\\pics\\a.heic", true},
      {"C:\\pics\\b.webp", true},
      {"C:\\pics\\holiday.png", true},  // a folder of that name too: only the name is looked at
      {"C:\\x\\scan.TIFF", true},
      {"C:\\x\\s.tif", true},
      {"C:\\x\\i.ico", true},
      {"C:\\x\\d.dib", true},
      {"C:\\x\\j.jxr", true},
      {"C:\\x\\f.jfif", true},
      {"C:\\x\\h.HEIF", true},
      {"C:\\x\\g.gif", true},
      {"C:\\x\\b.bmp", true},
      {"C:\\x\\two.tar.png", true},
      {"C:\\pics\\photo.jpe", false},
      {"C:\\pics\\photo.svg", false},
      {"C:\\pics\\photo", false},
      {"C:\\pics\\photo.", false},
      {"C:\\pics.png\\notes", false},
      {"C:\\pics\\photo.jpg.txt", false},
      {"C:\\pics\\photo.pngx", false},
      {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(is_picture_file(c.path), c.picture) << c.path;
}

// Two times count as the same in whole steps of 2 seconds.
TEST(ConflictTimes, InStepsOfTwoSeconds) {
  struct Case {
    int64_t source, destination;
    bool same;
  };
  const Case cases[] = {
      {1'000'000'000, 1'000'001'500, true},   // 1.5 s apart in one step
      {1'000'001'900, 1'000'002'400, false},  // 0.5 s apart across a step
      {1'000'000'000, 1'000'000'000, true},
      {1'000'000'000, 1'000'002'000, false},
  };
  for (const Case& c : cases) {
    jobs::Conflict conflict;
    conflict.source_size = conflict.destination_size = 10;
    conflict.source_modified = c.source;
    conflict.destination_modified = c.destination;
    EXPECT_EQ(conflict_identical(conflict), c.same) << c.source << " " << c.destination;
  }
}

// Any alphabetic or numeric character may become a row's letter, once in its lower-case form.
TEST(AccessLetters, BeyondAscii) {
  std::vector<ui::MenuRow> rows(3);
  rows[0].label = QStringLiteral("Über");
  rows[1].label = QStringLiteral("über alles");
  rows[2].label = QStringLiteral("Éditer");
  assign_access_letters(rows);
  EXPECT_EQ(rows[0].letter, QStringLiteral("Ü"));
  EXPECT_NE(rows[1].letter.toLower(), QStringLiteral("ü"));
  EXPECT_FALSE(rows[1].letter.isEmpty());
  EXPECT_EQ(rows[2].letter, QStringLiteral("É"));
}

}  // namespace
}  // namespace orv::app
