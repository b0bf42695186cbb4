/*
 * Checks reading and writing of file properties by their system names, for pictures, audio files
 * and files without a handler. Each test makes its media in a temp folder, with small writers here
 * or with outside tools, writes properties through the shell functions and reads them back as
 * typed values, display texts, numbers or rename metadata. Results are matched to the requested
 * names by position. Several tests also compare the file's bytes, because a refused write must
 * leave them as they were and an accepted one must not harm the sound.
 */
#include "shell/propstore.h"

#include <gtest/gtest.h>

#include <QtGui/QImage>
#include <taglib/tpropertymap.h>
#include <taglib/wavfile.h>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>

#include "shell/test_hooks.h"
#include "support/temp_dir.h"
#include "sys/faults.h"
#include "sys/test_hooks.h"

namespace orv::shell {
namespace {

using core::MetaKind;

// One second of 8 kHz mono silence as a WAV file.
void write_wav(const std::string& host) {
  // RIFF stores numbers with the low byte first: 8000 is 0x1F40 and becomes 40 1F 00 00.
  auto u32 = [](uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
  auto u16 = [](uint16_t v) { return std::string{char(v), char(v >> 8)}; };
  // Eight-bit samples are unsigned, so silence is the middle value 0x80 and not 0. 8000 of them at
  // 8000 a second last the one second the duration test expects.
  std::string data(8000, '\x80');
  // In order: chunk length 16, PCM, one channel, 8000 samples a second, 8000 bytes a second, one
  // byte per sample frame, 8 bits per sample.
  std::string fmt = "fmt " + u32(16) + u16(1) + u16(1) + u32(8000) + u32(8000) + u16(1) + u16(8);
  std::string body = "WAVE" + fmt + "data" + u32(uint32_t(data.size())) + data;
  // The RIFF size counts all that follows it: 4 for "WAVE", 24 for the format chunk, 8 for the
  // data header and 8000 samples, 8036 in all.
  std::ofstream(host, std::ios::binary) << "RIFF" + u32(uint32_t(body.size())) + body;
}

// Makes a JPEG of 30 by 20 pixels, the sizes the tests below expect, and returns its Windows path.
// The image is saved by host path, but the shell functions take the Windows form.
std::string picture(const test::TempDir& dir, const std::string& name) {
  QImage img(30, 20, QImage::Format_RGB32);
  img.fill(qRgb(1, 2, 3));
  img.save(QString::fromStdString(dir.host_path(name)), "JPEG");
  return dir.win_path(name);
}

// The key is (x + 1e12) * 1000, padded to twenty digits so that comparing text compares numbers.
// For -5.25 that is 999999999994.75 * 1000 = 999999999994750. Results below zero and NaN become 0,
// and those too large become the greatest 64-bit value.
TEST(PropertySortKeys, TwentyDigitsInNumericOrder) {
  const std::pair<double, const char*> cases[] = {
      {0, "00001000000000000000"},     {-5.25, "00000999999999994750"},   {1.5, "00001000000000001500"},
      {-2e12, "00000000000000000000"}, {NAN, "00000000000000000000"},     {1e20, "18446744073709551615"},
      {0.002, "00001000000000000002"},
  };
  for (auto [x, want] : cases) EXPECT_EQ(number_sort_key(x), want) << x;
  // The list starts at the lowest number with a key of its own and stays below the upper limit:
  // 1.7e16 gives about 1.7001e19, under 1.8447e19. Neighbours around 0 differ by one step of the
  // key, a thousandth.
  const double ordered[] = {-1e12, -3.5, -0.001, 0, 0.001, 2, 10, 1e9, 1.7e16};
  for (size_t i = 1; i < std::size(ordered); ++i)
    EXPECT_LT(number_sort_key(ordered[i - 1]), number_sort_key(ordered[i])) << ordered[i];
}

TEST(PropertySortKeys, ReadBackAsTheirNumbers) {
  // The key keeps thousandths, so the number comes back to within one of them.
  for (double x : {0.0, -5.25, 1.5, 0.002, 1025.0, 4e9, -1e12})
    EXPECT_NEAR(number_of_sort_key(number_sort_key(x)).value_or(NAN), x, 1e-3) << x;
  // Only a text of the key's exact length and made of digits is taken for a key. A plain number
  // such as "1025" must not be mistaken for one.
  for (const char* other : {"", "1025", "0000100000000000000x", "000010000000000000000", "Report"})
    EXPECT_FALSE(number_of_sort_key(other)) << other;
}

TEST(PictureProperties, WriteAndReadBack) {
  test::TempDir dir;
  std::string p = picture(dir, "photo.jpg");
  const int64_t taken = 1'600'000'000'000;
  // The author goes in as one text but is read below as a list, which splits it at the semicolon
  // into "Ann" and "Bo".
  ASSERT_TRUE(write_shell_properties(p, {{"System.Title", core::MetaText{"Harbour"}},
                                         {"System.Keywords", core::MetaList{{"sea", "boats"}}},
                                         {"System.Rating", core::MetaNumber{3}},
                                         {"System.Author", core::MetaText{"Ann; Bo"}},
                                         {"System.Photo.DateTaken", core::MetaDate{taken}}}));
  auto v = read_shell_properties(p, {{"System.Title", MetaKind::Text},
                                     {"System.Keywords", MetaKind::List},
                                     {"System.Rating", MetaKind::Rating},
                                     {"System.Author", MetaKind::List},
                                     {"System.Photo.DateTaken", MetaKind::Date},
                                     {"System.Comment", MetaKind::Text},
                                     {"System.Nope", MetaKind::Text},
                                     {"System.Image.HorizontalSize", MetaKind::Number}});
  // Each requested name gets a value, even an unknown one, so positions in the answer match the
  // request.
  ASSERT_EQ(v.size(), 8u);
  EXPECT_EQ(v[0], core::MetaValue(core::MetaText{"Harbour"}));
  EXPECT_EQ(v[1], core::MetaValue(core::MetaList{{"sea", "boats"}}));
  EXPECT_EQ(v[2], core::MetaValue(core::MetaNumber{3}));  // the value as written, not rounded to stars
  EXPECT_EQ(v[3], core::MetaValue(core::MetaList{{"Ann", "Bo"}}));
  EXPECT_EQ(v[4], core::MetaValue(core::MetaDate{taken}));
  // A property that isn't set and a name that doesn't exist both read as empty; only writing tells
  // them apart.
  EXPECT_EQ(v[5], core::MetaValue(core::MetaEmpty{}));
  EXPECT_EQ(v[6], core::MetaValue(core::MetaEmpty{}));
  // The width comes from the image itself, not from anything written above.
  EXPECT_EQ(v[7], core::MetaValue(core::MetaNumber{30}));

  // An unknown third name changes nothing at all.
  auto r = write_shell_properties(p, {{"System.Title", core::MetaText{"Other"}},
                                      {"System.Comment", core::MetaText{"x"}},
                                      {"System.Nope", core::MetaText{"y"}}});
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error(), "There's no property called System.Nope");
  // The title stood before the unknown name in the list, yet it keeps its old value.
  EXPECT_EQ(read_shell_properties(p, {{"System.Title", MetaKind::Text}})[0], core::MetaValue(core::MetaText{"Harbour"}));

  // Empty clears; a date of 0 is the start of 1970; a read-only property refuses.
  ASSERT_TRUE(write_shell_properties(p, {{"System.Title", core::MetaEmpty{}}, {"System.Photo.DateTaken", core::MetaDate{0}}}));
  v = read_shell_properties(p, {{"System.Title", MetaKind::Text}, {"System.Photo.DateTaken", MetaKind::Date}});
  EXPECT_EQ(v[0], core::MetaValue(core::MetaEmpty{}));
  // A date of 0 must stay distinct from the empty value that clears a property.
  EXPECT_EQ(v[1], core::MetaValue(core::MetaDate{0}));
  EXPECT_FALSE(write_shell_properties(p, {{"System.Size", core::MetaNumber{5}}}));
  EXPECT_FALSE(write_shell_properties(p, {{"System.Rating", core::MetaText{"lots"}}}));  // no number in it
  // Text is accepted for a number property when it holds a number: "75" is stored as 75.
  ASSERT_TRUE(write_shell_properties(p, {{"System.Rating", core::MetaText{"75"}}}));     // coerced
  EXPECT_EQ(read_shell_properties(p, {{"System.Rating", MetaKind::Rating}})[0], core::MetaValue(core::MetaNumber{75}));
}

TEST(PictureProperties, TextsListsAndRenameMetadata) {
  test::TempDir dir;
  std::string p = picture(dir, "photo.jpg");
  // The blanks around the camera's name are there to be trimmed on reading. The time is half an
  // hour before midnight UTC, so its local date depends on the time zone.
  ASSERT_TRUE(write_shell_properties(p, {{"System.Photo.CameraModel", core::MetaText{"  Cam 5  "}},
                                         {"System.Rating", core::MetaNumber{99}},
                                         {"System.Photo.DateTaken", core::MetaDate{1'640'993'400'000}}}));
  auto texts = read_property_texts(p, {"System.Image.HorizontalSize", "System.Rating", "System.Nope", "System.Title"});
  // A text comes with a sort key made from the bare number, so "30 pixels" sorts as 30 and not by
  // its characters.
  EXPECT_EQ(texts[0], (PropertyText{"30 pixels", number_sort_key(30)}));
  // Display rounds the rating of 99 to stars, while read_property_numbers below still gives 99.
  EXPECT_EQ(texts[1].display, "5 stars");
  EXPECT_EQ(texts[2], PropertyText{});
  EXPECT_EQ(texts[3], PropertyText{});
  EXPECT_EQ(read_property_display_texts(p, {"System.Photo.CameraModel"}), std::vector<std::string>{"Cam 5"});
  auto numbers = read_property_numbers(p, {"System.Rating", "System.Photo.CameraModel", "System.Nope"});
  EXPECT_EQ(numbers[0], 99.0);
  // A property that holds text has no number, and neither has an unknown one.
  EXPECT_EQ(numbers[1], std::nullopt);
  EXPECT_EQ(numbers[2], std::nullopt);
  auto one = read_property_display(p, "System.Image.VerticalSize");
  ASSERT_TRUE(one);
  EXPECT_EQ(one->first, "20 pixels");
  EXPECT_EQ(one->second, 20.0);
  EXPECT_EQ(read_property_display(p, "System.Nope"), std::nullopt);

  auto meta = read_rename_metadata(p);
  EXPECT_EQ(meta["camera"], "Cam 5");
  EXPECT_EQ(meta["width"], "30");
  EXPECT_EQ(meta["height"], "20");
  // Asked with count() because operator[] would add the missing key and return an empty text.
  EXPECT_EQ(meta.count("title"), 0u);
  // Only the length is checked, as the day itself varies with the machine's time zone.
  EXPECT_EQ(meta["taken"].size(), 10u);  // the local calendar date

  auto rows = list_item_properties(p);
  ASSERT_FALSE(rows.empty());
  // Rows are sorted by label; equal labels may follow each other.
  for (size_t i = 1; i < rows.size(); ++i) EXPECT_LE(rows[i - 1].label, rows[i].label);
  bool camera = false;
  for (const auto& r : rows) camera |= r.label == "Camera model" && r.display == "Cam 5";
  EXPECT_TRUE(camera);
}

// A JPEG made by ImageMagick (its JFIF header's density), then given EXIF by exiftool.
std::string made_picture(const test::TempDir& dir, const std::string& name, const std::string& convert_args,
                         const std::string& exiftool_args) {
  const std::string host = dir.host_path(name);
  // The arguments go to the shell unquoted, so a caller passes several at once and quotes values
  // with blanks itself. A failed command is reported here, but the path is returned all the same.
  EXPECT_EQ(std::system(("convert -size 60x40 xc:gray " + convert_args + " '" + host + "'").c_str()), 0);
  // Without exiftool arguments the picture keeps just what convert wrote.
  if (!exiftool_args.empty()) {
    EXPECT_EQ(std::system(("exiftool -q -overwrite_original " + exiftool_args + " '" + host + "'").c_str()), 0);
  }
  return dir.win_path(name);
}

TEST(PictureProperties, ResolutionFromExifElseTheJfifHeader) {
  test::TempDir dir;
  // Expected dots per inch; no value means that the picture states no resolution. Densities per
  // centimetre are multiplied by 2.54: 59 gives 149.86, shown rounded as "150 dpi", and 118.11
  // gives 299.9994, within the tolerance of 300.
  struct Case {
    std::string convert, exiftool;
    std::optional<double> x, y;
    std::string shown;
  } cases[] = {
      {"-units PixelsPerInch -density 150", "", 150, 150, "150 dpi"},
      // JFIF keeps whole dots per centimetre: 59 of them.
      {"-units PixelsPerCentimeter -density 59", "", 149.86, 149.86, "150 dpi"},
      {"-units PixelsPerInch -density 150", "-IFD0:XResolution=300 -IFD0:YResolution=240 -IFD0:ResolutionUnit=inches", 300, 240,
       "300 dpi"},
      {"-units PixelsPerInch -density 150", "-IFD0:XResolution=118.11 -IFD0:YResolution=118.11 -IFD0:ResolutionUnit=cm", 300, 300,
       "300 dpi"},
      // EXIF without a unit is a bare aspect ratio: the JFIF header's density counts.
      {"-units PixelsPerInch -density 96", "-IFD0:XResolution=1 -IFD0:YResolution=1 -IFD0:ResolutionUnit=None", 96, 96, "96 dpi"},
      {"-units Undefined -density 1", "", std::nullopt, std::nullopt, ""},
  };
  int n = 0;
  for (const Case& c : cases) {
    const std::string p = made_picture(dir, "p" + std::to_string(n++) + ".jpg", c.convert, c.exiftool);
    auto numbers = read_property_numbers(p, {"System.Image.HorizontalResolution", "System.Image.VerticalResolution"});
    ASSERT_EQ(numbers.size(), 2u);
    EXPECT_EQ(numbers[0].has_value(), c.x.has_value()) << c.convert << " " << c.exiftool;
    EXPECT_EQ(numbers[1].has_value(), c.y.has_value()) << c.convert << " " << c.exiftool;
    // Compared only if both exist, since reading an empty optional is undefined; a mismatch was
    // already reported above.
    if (c.x && numbers[0]) {
      EXPECT_NEAR(*numbers[0], *c.x, 0.05) << c.exiftool;
    }
    if (c.y && numbers[1]) {
      EXPECT_NEAR(*numbers[1], *c.y, 0.05) << c.exiftool;
    }
    // The shown text is the horizontal resolution, so the case with 300 by 240 expects "300 dpi".
    EXPECT_EQ(read_property_display_texts(p, {"System.Image.HorizontalResolution"})[0], c.shown) << c.exiftool;
  }
}

TEST(PictureProperties, GpsPositionAsDegreesMinutesSecondsWithItsHemisphere) {
  test::TempDir dir;
  // 48.8566 degrees is 48 degrees and 0.8566 * 60 = 51.396 minutes, and 0.396 * 60 gives 23.76
  // seconds. The sign plays no part: the hemisphere is a property of its own.
  const std::string p = made_picture(dir, "gps.jpg", "",
                                     "-GPSLatitude=48.8566 -GPSLatitudeRef=S -GPSLongitude=2.3522 -GPSLongitudeRef=W");
  EXPECT_EQ(read_property_display_texts(
                p, {"System.GPS.Latitude", "System.GPS.LatitudeRef", "System.GPS.Longitude", "System.GPS.LongitudeRef"}),
            (std::vector<std::string>{"48; 51; 23.76", "S", "2; 21; 7.92", "W"}));
  // The viewer's rows show the position; the hemispheres have no row of their own.
  std::map<std::string, std::string> rows;
  for (const auto& r : list_item_properties(p)) rows[r.label] = r.display;
  EXPECT_EQ(rows["Latitude"], "48; 51; 23.76");
  EXPECT_EQ(rows["Longitude"], "2; 21; 7.92");
  for (const auto& [label, shown] : rows) EXPECT_NE(shown, "S") << label;
  // A picture without GPS has no position.
  const std::string plain = made_picture(dir, "plain.jpg", "", "");
  EXPECT_EQ(read_property_display_texts(plain, {"System.GPS.Latitude", "System.GPS.LatitudeRef"}),
            (std::vector<std::string>{"", ""}));
}

TEST(AudioProperties, TagsAndRenameMetadata) {
  test::TempDir dir;
  write_wav(dir.host_path("song.wav"));
  std::string p = dir.win_path("song.wav");
  // The title has blanks around it, which the rename metadata below drops. The track number 0
  // stands for an unset one.
  ASSERT_TRUE(write_shell_properties(p, {{"System.Title", core::MetaText{" Tide "}},
                                         {"System.Music.Artist", core::MetaList{{"Ann", "Bo"}}},
                                         {"System.Music.TrackNumber", core::MetaNumber{0}},
                                         {"System.Media.Year", core::MetaNumber{2021}}}))
      << "";
  auto v = read_shell_properties(p, {{"System.Music.Artist", MetaKind::List}, {"System.Music.TrackNumber", MetaKind::Number}});
  EXPECT_EQ(v[0], core::MetaValue(core::MetaList{{"Ann", "Bo"}}));
  EXPECT_EQ(v[1], core::MetaValue(core::MetaEmpty{}));  // a number 0 reads as empty
  auto meta = read_rename_metadata(p);
  EXPECT_EQ(meta["title"], "Tide");
  EXPECT_EQ(meta["year"], "2021");
  // A list becomes a single text for renaming, joined with a semicolon and a blank.
  EXPECT_EQ(meta["artist"], "Ann; Bo");
  EXPECT_EQ(meta.count("track"), 0u);  // an unset track number
  EXPECT_EQ(read_property_display_texts(p, {"System.Media.Duration"}), std::vector<std::string>{"00:00:01"});
}

// `frames` frames of MPEG-1 layer III at 128 kbit/s, 44.1 kHz: headers
// with silence behind them.
std::string mp3_frames(int frames) {
  // A frame of this kind is 144 * 128000 / 44100 = 417.96 bytes long, cut to 417 when it has no
  // padding byte. With another length a reader wouldn't find the next header where it expects it.
  std::string frame(417, '\0');
  frame.replace(0, 4, "\xFF\xFB\x90\x64");
  std::string out;
  for (int i = 0; i < frames; ++i) out += frame;
  return out;
}

// The bytes after an ID3v2 tag at the start of the file.
std::string after_id3v2(const std::string& file) {
  // A file too short for the ten-byte header, or without its mark, has no tag and is returned
  // whole.
  if (file.size() < 10 || file.compare(0, 3, "ID3") != 0) return file;
  size_t size = 0;
  // The size is stored in four bytes of seven bits each, high part first: 00 00 02 01 means 2 *
  // 128 + 1 = 257. It doesn't count the ten bytes of the header, which are added below.
  for (int i = 6; i < 10; ++i) size = size << 7 | (uint8_t(file[size_t(i)]) & 0x7F);
  // The limit keeps substr from throwing when the stated size runs past the end of the file.
  return file.substr(std::min(file.size(), 10 + size));
}

// A tag that grows past the room before the sound moves all of it along
// (in several steps: more than a megabyte), and one that shrinks again
// leaves it whole.
TEST(AudioProperties, TagsThatGrowAndShrinkKeepTheSoundWhole) {
  test::TempDir dir;
  // 3000 frames of 417 bytes make 1,251,000 bytes of sound.
  const std::string sound = mp3_frames(3000);
  dir.write("song.mp3", sound);
  const std::string p = dir.win_path("song.mp3");
  // Taken before any tag is written; the duration must stay the same, or tag bytes would have been
  // counted as sound.
  const auto length = read_property_display_texts(p, {"System.Media.Duration"});
  ASSERT_NE(length[0], "");
  // Each comment replaces the one before, so the tag grows, shrinks and grows again in the same
  // file.
  for (const std::string& comment : {std::string(1'500'000, 'c'), std::string("short"), std::string(40'000, 'd')}) {
    SCOPED_TRACE(comment.size());
    ASSERT_TRUE(write_shell_properties(p, {{"System.Comment", core::MetaText{comment}}}));
    EXPECT_EQ(read_shell_properties(p, {{"System.Comment", MetaKind::Text}})[0], core::MetaValue(core::MetaText{comment}));
    // Only as many bytes as the sound has are compared, so anything stored after it doesn't
    // matter.
    EXPECT_EQ(after_id3v2(test::read_file(dir.host_path("song.mp3"))).substr(0, sound.size()), sound);
    EXPECT_EQ(read_property_display_texts(p, {"System.Media.Duration"}), length);
  }
}

// A link to a picture or an audio file is never followed to write it.
TEST(MediaProperties, AreNeverWrittenThroughALink) {
  test::TempDir dir;
  write_wav(dir.host_path("song.wav"));
  const std::string photo = picture(dir, "photo.jpg");
  for (const char* name : {"photo.jpg", "song.wav"}) {
    // The target's whole content is kept for comparison, so that even a change that leaves the
    // title alone would show.
    const std::string before = test::read_file(dir.host_path(name));
    const std::string link = std::string("link-") + name;
    std::filesystem::create_symlink(dir.host_path(name), dir.host_path(link));
    EXPECT_FALSE(write_shell_properties(dir.win_path(link), {{"System.Title", core::MetaText{"x"}}})) << name;
    EXPECT_EQ(test::read_file(dir.host_path(name)), before) << name;
    // The file itself takes it.
    EXPECT_TRUE(write_shell_properties(dir.win_path(name), {{"System.Title", core::MetaText{"x"}}})) << name;
  }
}

// What a file's kind can't take (a property it doesn't keep, an unknown
// name, a value of another type) is found without copying the file: an
// all-or-nothing write of it copies nothing, and a save writes all the
// rest through one copy, from one look at the file that reads its former
// values too.
TEST(MediaProperties, WhatAFileCantTakeIsFoundBeforeItIsCopiedOnce) {
  struct Case {
    const char* name;
    std::string not_kept;  // a property the kind doesn't keep
  } cases[] = {{"song.wav", "System.Rating"}, {"photo.jpg", "System.Music.Artist"}};
  test::TempDir dir;
  write_wav(dir.host_path("song.wav"));
  picture(dir, "photo.jpg");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string p = dir.win_path(c.name);
    // Written before the counting rule is installed, so the copy made for it isn't counted.
    ASSERT_TRUE(write_shell_properties(p, {{"System.Title", core::MetaText{"Before"}}}));
    const std::string before = test::read_file(dir.host_path(c.name));
    int copies = 0;
    // The rule calls act when a file is created for this path, which is how a copy shows itself to
    // the test.
    sys::FaultRule create{"create", p, 0, -1};
    create.act = [&] { ++copies; };
    sys::ScopedFault counted(create);

    // The title alone would be accepted; the property the kind doesn't keep makes the whole write
    // fail.
    auto whole = write_shell_properties(p, {{"System.Title", core::MetaText{"T"}}, {c.not_kept, core::MetaNumber{75}}});
    ASSERT_FALSE(whole);
    EXPECT_EQ(whole.error(), "Access is denied.");
    EXPECT_EQ(copies, 0);
    EXPECT_EQ(test::read_file(dir.host_path(c.name)), before);

    // The second argument names the properties whose former values are wanted, the third holds the
    // changes. Unlike write_shell_properties, a refused change doesn't stop the others.
    auto saved = save_shell_properties(p, {{"System.Title", MetaKind::Text}, {"System.Comment", MetaKind::Text}},
                                       {{"System.Title", core::MetaText{"T"}},
                                        {c.not_kept, core::MetaNumber{75}},
                                        {"System.Nothing", core::MetaText{"x"}},
                                        {"System.Photo.DateTaken", core::MetaText{"soon"}},
                                        {"System.Comment", core::MetaText{"C"}}});
    EXPECT_FALSE(saved.stopped);
    EXPECT_EQ(saved.before, (std::vector<core::MetaValue>{core::MetaText{"Before"}, core::MetaEmpty{}}));
    // One entry for each change, in their order: no text means it was written, otherwise the text
    // says why not. Here the first and the last go through.
    EXPECT_EQ(saved.refused, (std::vector<std::optional<std::string>>{std::nullopt, "Access is denied.",
                                                                      "There's no property called System.Nothing",
                                                                      "The parameter is incorrect.", std::nullopt}));
    // The counter was still 0 after the refused write, so this one copy belongs to the save.
    EXPECT_EQ(copies, 1);
    EXPECT_EQ(read_shell_properties(p, {{"System.Title", MetaKind::Text}, {"System.Comment", MetaKind::Text}}),
              (std::vector<core::MetaValue>{core::MetaText{"T"}, core::MetaText{"C"}}));
  }
}

// The tags of the Columns page's music and camera rows, as a file holds
// them, each read as the list's cell shows it.
TEST(MediaProperties, TheColumnsTagsOfMusicAndCameras) {
  test::TempDir dir;
  write_wav(dir.host_path("song.wav"));
  {
    // The block ends the life of TagLib's file object before the shell functions open the same
    // file.
    TagLib::RIFF::WAV::File wav(dir.host_path("song.wav").c_str());
    ASSERT_TRUE(wav.isValid());
    TagLib::PropertyMap tags;
    const std::pair<const char*, const char*> set[] = {
        {"DISCNUMBER", "1/2"},     {"CONDUCTOR", "Ann"},       {"LABEL", "Tide Records"}, {"BPM", "120"},
        {"SUBTITLE", "Live"},      {"ENCODEDBY", "Bo"},        {"ENCODING", "q9"},        {"MOOD", "Calm"},
        {"INITIALKEY", "Am"},      {"RELEASEDATE", "2021-05-01"}, {"COPYRIGHT", "2021 Tide"}, {"LYRICS", "la la"},
    };
    for (auto [key, value] : set) tags.insert(key, TagLib::StringList(TagLib::String(value, TagLib::String::UTF8)));
    // The keys are TagLib's own names; the table below pairs each value with the system name it
    // must be found under.
    wav.setProperties(tags);
    ASSERT_TRUE(wav.save());
  }
  // The last entry, the sample size, isn't a tag: it comes from the 8 bits stated in the WAV
  // format chunk.
  const std::vector<std::pair<std::string, std::string>> song = {
      {"System.Music.PartOfSet", "1/2"},          {"System.Music.Conductor", "Ann"},
      {"System.Media.Publisher", "Tide Records"}, {"System.Music.BeatsPerMinute", "120"},
      {"System.Media.SubTitle", "Live"},          {"System.Media.EncodedBy", "Bo"},
      {"System.Media.EncodingSettings", "q9"},    {"System.Music.Mood", "Calm"},
      {"System.Music.InitialKey", "Am"},          {"System.Media.DateReleased", "2021-05-01"},
      {"System.Copyright", "2021 Tide"},          {"System.Music.Lyrics", "la la"},
      {"System.Audio.SampleSize", "8 bit"},
  };
  for (const auto& [name, shown] : song)
    EXPECT_EQ(read_property_display_texts(dir.win_path("song.wav"), {name})[0], shown) << name;

  // The inner quotes are for the shell, which would otherwise split values such as "Shot 2" into
  // two arguments.
  const std::string photo = made_picture(dir, "photo.jpg", "",
                                         "-Software='Shot 2' -LensMake=Lenso -LensModel='Lenso 50' -FocalLengthIn35mmFormat=75");
  const std::vector<std::pair<std::string, std::string>> camera = {
      {"System.ApplicationName", "Shot 2"},
      {"System.Photo.LensManufacturer", "Lenso"},
      {"System.Photo.LensModel", "Lenso 50"},
      {"System.Photo.FocalLengthInFilm", "75 mm"},
  };
  for (const auto& [name, shown] : camera) EXPECT_EQ(read_property_display_texts(photo, {name})[0], shown) << name;
}

TEST(FileProperties, WhatNoHandlerReads) {
  test::TempDir dir;
  dir.write("notes.txt", "hello");
  std::string p = dir.win_path("notes.txt");
  // A text file has no place for a title, so writing is refused, while reading the same property
  // just gives an empty value.
  auto r = write_shell_properties(p, {{"System.Title", core::MetaText{"x"}}});
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error(), "The request is not supported.");
  EXPECT_EQ(read_shell_properties(p, {{"System.Title", MetaKind::Text}})[0], core::MetaValue(core::MetaEmpty{}));
  // The size is a fact of the file and needs no handler: "hello" has 5 bytes.
  EXPECT_EQ(read_property_texts(p, {"System.Size"})[0].display, "5 bytes");
  // A missing file gives one empty text for each name, not an error or a shorter list.
  EXPECT_EQ(read_property_texts(dir.win_path("missing"), {"System.Size", "System.Title"}),
            (std::vector<PropertyText>{{}, {}}));
  EXPECT_TRUE(read_rename_metadata(dir.win_path("missing")).empty());
  EXPECT_TRUE(list_item_properties(dir.win_path("missing")).empty());
  // A file that claims to be a picture but isn't one has only its file facts.
  dir.write("fake.jpg", "not a jpeg");
  // The extension alone isn't enough: the content must be a real picture before anything is
  // written to it.
  EXPECT_FALSE(write_shell_properties(dir.win_path("fake.jpg"), {{"System.Title", core::MetaText{"x"}}}));
  EXPECT_EQ(read_property_display_texts(dir.win_path("fake.jpg"), {"System.Image.HorizontalSize"})[0], "");
}

}  // namespace
}  // namespace orv::shell
