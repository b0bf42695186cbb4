/*
 * Feeds single lines of FTP directory listings to the parsers for the Unix, DOS and MLSD forms and
 * compares the entries that come back, without a server or a network. A refused line gives an
 * empty result, so the tests check that there is an entry before they look at its fields. Times
 * are UTC milliseconds. Unix lines may leave out the year, so their parser takes the current time
 * as an argument; a fixed kNow keeps the expected years the same on whatever day the tests run.
 */
#include "remote/ftp_listing.h"

#include <gtest/gtest.h>

namespace orv::remote {
namespace {

// 2024-06-15 12:00 UTC
const int64_t kNow = utc_ms(2024, 6, 15, 12, 0, 0);

TEST(FtpListing, ReadsUnixLines) {
  struct Case {
    const char* line;
    const char* name;
    uint64_t size;
    // Zero stands for a time before 1970: the 1960 line is still accepted, with its name and size,
    // and just loses its date.
    int64_t modified;
    bool dir, link;
  } cases[] = {
      {"-rw-r--r--    1 1001     0            3 Jun 10 21:10 a.txt", "a.txt", 3, utc_ms(2024, 6, 10, 21, 10, 0), false, false},
      {"drwxr-xr-x    2 ftp      ftp       4096 Jan 02  2020 sub dir", "sub dir", 4096, utc_ms(2020, 1, 2, 0, 0, 0), true, false},
      {"lrwxrwxrwx    1 u        g           11 Mar  3 09:05 ln -> target/x", "ln", 11, utc_ms(2024, 3, 3, 9, 5, 0), false, true},
      // no year and more than 180 days ahead: the year before
      {"-rw-r--r--    1 u        g            1 Dec 31 23:00 old", "old", 1, utc_ms(2023, 12, 31, 23, 0, 0), false, false},
      {"-rw-r--r--    1 u        g            1 Jul 01 10:00 soon", "soon", 1, utc_ms(2024, 7, 1, 10, 0, 0), false, false},
      {"-rwsr-xr-T    1 u        g            5 Feb 29  1960 before1970", "before1970", 5, 0, false, false},
      // month names in any letter case, abbreviated or in full
      {"-rw-r--r--    1 u        g            2 JUN 10 21:10 upper", "upper", 2, utc_ms(2024, 6, 10, 21, 10, 0), false, false},
      {"-rw-r--r--    1 u        g            2 june 10 21:10 full", "full", 2, utc_ms(2024, 6, 10, 21, 10, 0), false, false},
      {"-rw-r--r--    1 u        g            2 SepTember 9  2021 mixed", "mixed", 2, utc_ms(2021, 9, 9, 0, 0, 0), false, false},
      {"-rw-r--r--    1 u        g            2 mAY 9  2021 may", "may", 2, utc_ms(2021, 5, 9, 0, 0, 0), false, false},
      {"-rw-r--r--    1 u        g            2 DECEMBER 9  2021 dec", "dec", 2, utc_ms(2021, 12, 9, 0, 0, 0), false, false},
      // names and owners of any UTF-8, blanks other than spaces between the fields
      {"-rw-r--r--    1 u        g            2 Jun 10 21:10 \u00fcber caf\u00e9", "\u00fcber caf\u00e9", 2,
       utc_ms(2024, 6, 10, 21, 10, 0), false, false},
      {"-rw-r--r--    1 \u20ac        g     2 Jun 10 21:10 euro", "euro", 2, utc_ms(2024, 6, 10, 21, 10, 0), false, false},
      {"-rw-r--r--\t1 u g\t2 Jun 10 21:10 tabs", "tabs", 2, utc_ms(2024, 6, 10, 21, 10, 0), false, false},
      {"-rw-r--r-- 1 u\vx g 2 Jun 10 21:10 a\vb", "a\vb", 2, utc_ms(2024, 6, 10, 21, 10, 0), false, false},
      {"-rwSr-xr-t    1 u        g            2 Jun 10 21:10 sticky", "sticky", 2, utc_ms(2024, 6, 10, 21, 10, 0), false, false},
      // runs of spaces and fields longer than eight bytes; the name keeps its own spaces
      {"-rw-r--r--                 1          u         g          3        Jun      10      2021      spaced   name  ",
       "spaced   name  ", 3, utc_ms(2021, 6, 10, 0, 0, 0), false, false},
      {"-rw-r--r-- 1 a_long_owner_name a_long_group_name 123456789012 Jun 10 21:10 n", "n", 123456789012,
       utc_ms(2024, 6, 10, 21, 10, 0), false, false},
      // a control character other than a blank belongs to its field; a blank deep in the line is read as one
      {"-rw-r--r-- 1 own\x01er g 7 Jun 10 21:10 ctl", "ctl", 7, utc_ms(2024, 6, 10, 21, 10, 0), false, false},
      {"-rw-r--r--    1 1001     0\r           3 Jun 10 21:10 cr", "cr", 3, utc_ms(2024, 6, 10, 21, 10, 0), false, false},
      // a size past 64 bits is unknown
      {"-rw-r--r-- 1 u g 99999999999999999999 Jun 10 21:10 big", "big", 0, utc_ms(2024, 6, 10, 21, 10, 0), false, false},
  };
  // A line with a time of day has no year, so kNow decides it. Dec 31 23:00 lies 199 days after
  // June 15 and becomes 2023, while Jul 01 is 16 days ahead and stays in 2024.
  for (auto& c : cases) {
    SCOPED_TRACE(c.line);
    auto e = parse_unix_line(c.line, kNow);
    // Stops the test here, because the checks below dereference the entry.
    ASSERT_TRUE(e);
    EXPECT_EQ(e->name, c.name);
    EXPECT_EQ(e->size, c.size);
    EXPECT_EQ(e->modified, c.modified);
    EXPECT_EQ(e->is_dir, c.dir);
    EXPECT_EQ(e->is_link, c.link);
  }
  // Near misses, most of them one field away from a valid line. The last letter of the month in
  // "Junе" is a look-alike from another alphabet; retyped as a plain e the line would be valid,
  // since full month names are accepted. "Sept" is neither the abbreviation nor the full name, Feb
  // 30 doesn't exist, and the last two names are broken UTF-8, a stray byte and a character cut
  // short.
  for (const char* bad : {"total 12", "-rw-r--r-- 1 u g x Jun 10 21:10 n", "-rw-r--r-- 1 u g 3 Foo 10 21:10 n",
                          "-rw-r--r-- 1 u g 3 Junе 10 21:10 n", "-rw-r--r-- 1 u g 3 Ju 10 21:10 n",
                          "crw-r--r-- 1 u g 3 Jun 10 21:10 dev", "-rw-r--r-- 1 u g 3 Feb 30 2020 n",
                          "-rw-r--r-- 1 u g 3 Sept 10 21:10 n", "-rw-r--r-- 1 u g 3 Decemberx 10 2020 n",
                          "-rw-r--r-q 1 u g 3 Jun 10 21:10 n", "-rw-r--r-- 1 u g 3 Jun 10 21:10 bad\xff name",
                          "-rw-r--r-- 1 u g 3 Jun 10 21:10 \xe2\x82"})
    EXPECT_FALSE(parse_unix_line(bad, kNow)) << bad;
}

// DOS dates are month-day-year with two-digit years: 24 is read as 2024 and 99 as 1999.
TEST(FtpListing, ReadsDosAndMlsdLines) {
  auto dos = parse_dos_line("06-15-24  01:30PM       <DIR>          Folder");
  ASSERT_TRUE(dos);
  EXPECT_TRUE(dos->is_dir);
  EXPECT_EQ(dos->name, "Folder");
  EXPECT_EQ(dos->modified, utc_ms(2024, 6, 15, 13, 30, 0));
  auto file = parse_dos_line("12-01-99  12:05AM            1,234,567 big file.bin");
  ASSERT_TRUE(file);
  EXPECT_EQ(file->size, 1234567u);
  // 12:05AM is five minutes past midnight, so hour 12 has to become 0, whereas 01:30PM above
  // becomes 13:30. The commas in the size are dropped.
  EXPECT_EQ(file->modified, utc_ms(1999, 12, 1, 0, 5, 0));

  auto m = parse_mlsd_line("type=file;Size=42;modify=20240615120000.5; my file.txt");
  ASSERT_TRUE(m);
  EXPECT_EQ(m->name, "my file.txt");
  EXPECT_EQ(m->size, 42u);
  // The fraction in the modify fact counts: .5 of a second adds 500 ms to the noon that kNow
  // holds.
  EXPECT_EQ(m->modified, kNow + 500);
  EXPECT_TRUE(parse_mlsd_line("TYPE=DIR;modify=19691231000000; d")->is_dir);
  // One day before 1970 gives 0, as in the Unix parser, and not a negative time.
  EXPECT_EQ(parse_mlsd_line("type=dir;modify=19691231000000; d")->modified, 0);
  EXPECT_TRUE(parse_mlsd_line("type=cdir; .")->is_dir);
  // The listed folder and its parent are marked, whatever their names.
  for (auto [line, marked] : {std::pair{"type=cdir; /srv/d", true}, {"Type=PDIR; /srv", true}, {"type=dir; sub", false},
                              {"type=file; f", false}}) {
    // Starts as the opposite of the expected answer, so the parser has to write the flag for
    // marked and unmarked lines alike.
    bool self_or_parent = !marked;
    ASSERT_TRUE(parse_mlsd_line(line, &self_or_parent)) << line;
    EXPECT_EQ(self_or_parent, marked) << line;
  }
  EXPECT_TRUE(parse_mlsd_line("type=link; l")->is_link);
  EXPECT_FALSE(parse_mlsd_line("size=1; untyped")->is_dir) << "a line without a type is a file";
  EXPECT_FALSE(parse_mlsd_line("type=OS.unix=slink:/x; l")) << "unknown types are refused";
  EXPECT_FALSE(parse_mlsd_line("total 12"));

  // LIST: Unix, then DOS, then facts after one leading space.
  EXPECT_TRUE(parse_list_line(" type=file;size=7; x", kNow));
  // The size shows that the line was read as facts and not as a bare name.
  EXPECT_EQ(parse_list_line(" type=file;size=7; x", kNow)->size, 7u);
  EXPECT_FALSE(parse_list_line("garbage line", kNow));
}

}  // namespace
}  // namespace orv::remote
