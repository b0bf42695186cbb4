// The module that reads and writes the properties of pictures (EXIF, IPTC
// and XMP, through Exiv2) and of audio files (their tags, through TagLib):
// loaded by the program at the first such read (propstore.cpp), so that
// neither library is loaded at the start.
#include "shell/property_module.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#include <exiv2/exiv2.hpp>
#pragma GCC diagnostic pop
#include <taglib/aifffile.h>
#include <taglib/fileref.h>
#include <taglib/flacfile.h>
#include <taglib/tpropertymap.h>
#include <taglib/wavfile.h>

#include <algorithm>
#include <cmath>
#include <mutex>

#include "sys/error.h"

namespace orv::shell::props {
namespace {

// The program's callbacks, set by orv_property_module before it hands out the table. The helpers
// below use it without a null test, so no read or write may run before that entry has succeeded.
const Host* host = nullptr;

// One lock for every use of Exiv2 here: both picture reads and the picture write hold it from
// before the set-up to their return, because Exiv2's XMP parser keeps state shared by the whole
// process. The audio functions don't take it.
std::mutex& exiv2_lock() {
  static std::mutex m;
  return m;
}

// Runs its body once per process. Callers hold exiv2_lock() already. Muting the log keeps Exiv2's
// warnings about odd metadata off the program's error output.
void ensure_exiv2() {
  static std::once_flag once;
  std::call_once(once, [] {
    Exiv2::XmpParser::initialize();
    Exiv2::LogMsg::setLevel(Exiv2::LogMsg::mute);
  });
}

// The entry's text without surrounding white space. A blank entry counts as missing, so that a
// caller's fallback to another key still gets its turn.
std::optional<std::string> exif_text(const Exiv2::ExifData& exif, const char* key) {
  auto it = exif.findKey(Exiv2::ExifKey(key));
  if (it == exif.end()) return std::nullopt;
  // The string made by toString() lives to the end of this statement, so the view that trim_white
  // returns is copied into s in time.
  std::string s(host->trim_white(it->toString()));
  if (s.empty()) return std::nullopt;
  return s;
}

// The entry's first component as a number. An entry without components, a NaN or an infinity
// counts as missing, so callers that cast the result to an integer never meet a value that isn't
// finite.
std::optional<double> exif_number(const Exiv2::ExifData& exif, const char* key) {
  auto it = exif.findKey(Exiv2::ExifKey(key));
  if (it == exif.end() || it->count() == 0) return std::nullopt;
  double v = it->toFloat(0);
  if (!std::isfinite(v)) return std::nullopt;
  return v;
}

// The items of an XMP array in their stored order, trimmed, with blank ones left out. A missing
// key and an array of blanks both give an empty list, which read_picture_image takes as its cue to
// try EXIF or IPTC.
std::vector<std::string> xmp_list(const Exiv2::XmpData& xmp, const char* key) {
  std::vector<std::string> out;
  auto it = xmp.findKey(Exiv2::XmpKey(key));
  if (it == xmp.end()) return out;
  for (long i = 0; i < it->count(); ++i) {
    std::string s(host->trim_white(it->toString(i)));
    if (!s.empty()) out.push_back(s);
  }
  return out;
}

// The text under the x-default language of a language alternative, the same qualifier
// write_picture stores a title with. A value of another type, or one without text for that
// language, gives none.
std::optional<std::string> xmp_lang_alt(const Exiv2::XmpData& xmp, const char* key) {
  auto it = xmp.findKey(Exiv2::XmpKey(key));
  if (it == xmp.end()) return std::nullopt;
  if (auto* alt = dynamic_cast<const Exiv2::LangAltValue*>(&it->value())) {
    std::string s = alt->toString("x-default");
    if (!s.empty()) return s;
  }
  return std::nullopt;
}

// The picture's resolution in dots per inch: EXIF's X and Y resolution in
// its unit (2: inches, the default; 3: centimetres; 1, a bare aspect ratio,
// gives none), else the JFIF header's.
std::pair<double, double> picture_resolution(const Exiv2::ExifData& exif, Exiv2::BasicIo& io) {
  // EXIF counts only when both axes are positive and the unit is a real length. For example, 100
  // dots per centimetre become 100 * 2.54 = 254 dots per inch; a missing unit is taken as inches.
  auto x = exif_number(exif, "Exif.Image.XResolution"), y = exif_number(exif, "Exif.Image.YResolution");
  const double unit = exif_number(exif, "Exif.Image.ResolutionUnit").value_or(2);
  if (x && y && *x > 0 && *y > 0 && (unit == 2 || unit == 3)) {
    const double per_inch = unit == 3 ? 2.54 : 1.0;
    return {*x * per_inch, *y * per_inch};
  }
  // Reached when EXIF gives no usable resolution. If the stream can't be opened or read, a length
  // of 0 is passed on, and the caller leaves out a resolution that isn't positive.
  unsigned char head[18] = {};
  long got = 0;
  if (io.open() == 0) {
    got = io.read(head, sizeof head);
    io.close();
  }
  return host->jfif_resolution(head, got > 0 ? size_t(got) : 0);
}

// A GPS position as the three numbers degrees; minutes; seconds, with its
// hemisphere letter beside.
void put_gps(const Exiv2::ExifData& exif, const char* key, const char* ref_key, std::string_view name,
             std::string_view ref_name, Props& p) {
  // Nothing is added unless all the parts read are finite, and the hemisphere letter is added only
  // after the position, so a letter never stands without its numbers.
  auto it = exif.findKey(Exiv2::ExifKey(key));
  if (it == exif.end() || it->count() == 0) return;
  std::vector<std::string> parts;
  for (long i = 0; i < long(it->count()) && i < 3; ++i) {
    const double v = it->toFloat(i);
    if (!std::isfinite(v)) return;
    // Rounding to six decimals drops the noise of dividing rationals: 29.1234567 seconds become
    // 29.123457.
    parts.push_back(host->plain_number(std::round(v * 1e6) / 1e6));
  }
  put(p, name, Value::of_texts(std::move(parts)));
  if (auto ref = exif_text(exif, ref_key)) put(p, ref_name, Value::of_text(*ref));
}

// The whole of an open file's bytes; none when they can't all be read.
std::optional<std::vector<Exiv2::byte>> whole_file(const FileIo& file) {
  // A read may return fewer bytes than asked, so the loop goes on from where the last one stopped.
  // An end of file before the size told at the start counts as a failure, never as a shorter
  // picture. An empty file gives an empty vector.
  const int64_t size = file.size(file.file);
  if (size < 0) return std::nullopt;
  std::vector<Exiv2::byte> bytes(static_cast<size_t>(size));
  for (size_t got = 0; got < bytes.size();) {
    const int64_t n = file.read_at(file.file, got, bytes.data() + got, bytes.size() - got);
    if (n <= 0) return std::nullopt;
    got += size_t(n);
  }
  return bytes;
}

// Whether the open file's first bytes are those of a picture Exiv2 reads:
// a file of any other kind is never read whole.
bool looks_like_picture(const FileIo& file) {
  // Reads up to 64 KiB, or less for a smaller file. A failed read only ends the loop, and the
  // bytes got so far decide the type.
  std::vector<Exiv2::byte> head(size_t(64) << 10);
  size_t got = 0;
  while (got < head.size()) {
    const int64_t n = file.read_at(file.file, got, head.data() + got, head.size() - got);
    if (n <= 0) break;
    got += size_t(n);
  }
  return got > 0 && Exiv2::ImageFactory::getType(head.data(), long(got)) != Exiv2::ImageType::none;
}

// The picture in memory, its metadata read; throws what Exiv2 throws.
Exiv2::Image::AutoPtr picture_in_memory(const std::vector<Exiv2::byte>& bytes) {
  // Exiv2 works on the caller's bytes without copying them until it writes, so the vector must
  // outlive the returned image. Both callers declare the vector first, which makes it the last to
  // be destroyed.
  auto image = Exiv2::ImageFactory::open(bytes.data(), long(bytes.size()));
  if (image.get()) image->readMetadata();
  return image;
}

// Turns metadata already read into properties, for the path and the open-file reads alike. Where
// several blocks can hold a property, the first that has it wins; write_picture therefore has to
// change or erase every one of them. Missing values need no test before put, which drops empty
// texts and lists. Exiv2 may throw in here, so callers wrap it in a try.
bool read_picture_image(Exiv2::Image& picture, Props& p) {
  Exiv2::Image* image = &picture;
  {
    const auto& exif = image->exifData();
    const auto& xmp = image->xmpData();
    const auto& iptc = image->iptcData();
    if (auto t = xmp_lang_alt(xmp, "Xmp.dc.title")) put(p, "System.Title", Value::of_text(*t));
    else if (auto d = exif_text(exif, "Exif.Image.ImageDescription")) put(p, "System.Title", Value::of_text(*d));
    auto authors = xmp_list(xmp, "Xmp.dc.creator");
    if (authors.empty())
      if (auto a = exif_text(exif, "Exif.Image.Artist")) authors = host->split_list(*a);
    put(p, "System.Author", Value::of_texts(authors));
    auto tags = xmp_list(xmp, "Xmp.dc.subject");
    if (tags.empty())
      for (const auto& d : iptc)
        if (d.key() == "Iptc.Application2.Keywords" && !d.toString().empty()) tags.push_back(d.toString());
    put(p, "System.Keywords", Value::of_texts(tags));
    // A user comment starts with a character set marker, which comment() strips and decodes. A
    // value of any other type leaves the text empty, and put drops it.
    if (auto it = exif.findKey(Exiv2::ExifKey("Exif.Photo.UserComment")); it != exif.end()) {
      std::string c;
      if (auto* cv = dynamic_cast<const Exiv2::CommentValue*>(&it->value())) c = cv->comment();
      put(p, "System.Comment", Value::of_text(std::string(host->trim_white(c))));
    }
    // Sources on the 1..99 scale are asked before the star ratings of the same block, because
    // stars are coarser: 4 stars become 75, while a stored 80 stays 80.
    std::optional<uint64_t> rating;
    if (auto r = xmp.findKey(Exiv2::XmpKey("Xmp.MicrosoftPhoto.Rating")); r != xmp.end()) rating = uint64_t(r->toLong());
    else if (auto e = exif_number(exif, "Exif.Image.RatingPercent")) rating = uint64_t(*e);
    else if (auto s = xmp.findKey(Exiv2::XmpKey("Xmp.xmp.Rating")); s != xmp.end()) rating = rating_of_stars(s->toLong());
    else if (auto s2 = exif_number(exif, "Exif.Image.Rating")) rating = rating_of_stars(long(*s2));
    // The scale ends at 99, so a stored 100 is given as 99. A rating of 0 is still added, since
    // put drops only empty values, texts and lists.
    if (rating) put(p, "System.Rating", Value::of_uint(std::min<uint64_t>(*rating, 99)));
    if (auto c = exif_text(exif, "Exif.Image.Copyright")) put(p, "System.Copyright", Value::of_text(*c));
    // A stamp the program's parser doesn't accept leaves the property out.
    if (auto d = exif_text(exif, "Exif.Photo.DateTimeOriginal"))
      if (auto ms = host->exif_stamp_to_ms(*d)) put(p, "System.Photo.DateTaken", Value::of_date(*ms));
    if (auto m = exif_text(exif, "Exif.Image.Make")) put(p, "System.Photo.CameraManufacturer", Value::of_text(*m));
    if (auto m = exif_text(exif, "Exif.Image.Model")) put(p, "System.Photo.CameraModel", Value::of_text(*m));
    if (auto o = exif_number(exif, "Exif.Image.Orientation")) put(p, "System.Photo.Orientation", Value::of_uint(uint64_t(*o)));
    if (auto e = exif_number(exif, "Exif.Photo.ExposureTime")) put(p, "System.Photo.ExposureTime", Value::of_double(*e));
    if (auto f = exif_number(exif, "Exif.Photo.FNumber")) put(p, "System.Photo.FNumber", Value::of_double(*f));
    if (auto i = exif_number(exif, "Exif.Photo.ISOSpeedRatings")) put(p, "System.Photo.ISOSpeed", Value::of_uint(uint64_t(*i)));
    if (auto f = exif_number(exif, "Exif.Photo.FocalLength")) put(p, "System.Photo.FocalLength", Value::of_double(*f));
    // EXIF uses 0 here for an unknown focal length, so it isn't reported.
    if (auto f = exif_number(exif, "Exif.Photo.FocalLengthIn35mmFilm"); f && *f > 0)
      put(p, "System.Photo.FocalLengthInFilm", Value::of_double(*f));
    if (auto m = exif_text(exif, "Exif.Photo.LensMake")) put(p, "System.Photo.LensManufacturer", Value::of_text(*m));
    if (auto m = exif_text(exif, "Exif.Photo.LensModel")) put(p, "System.Photo.LensModel", Value::of_text(*m));
    if (auto a = exif_text(exif, "Exif.Image.Software")) put(p, "System.ApplicationName", Value::of_text(*a));
    if (image->pixelWidth() > 0) put(p, "System.Image.HorizontalSize", Value::of_uint(uint64_t(image->pixelWidth())));
    if (image->pixelHeight() > 0) put(p, "System.Image.VerticalSize", Value::of_uint(uint64_t(image->pixelHeight())));
    auto [x_dpi, y_dpi] = picture_resolution(exif, image->io());
    if (x_dpi > 0 && y_dpi > 0) {
      put(p, "System.Image.HorizontalResolution", Value::of_double(x_dpi));
      put(p, "System.Image.VerticalResolution", Value::of_double(y_dpi));
    }
    put_gps(exif, "Exif.GPSInfo.GPSLatitude", "Exif.GPSInfo.GPSLatitudeRef", "System.GPS.Latitude",
            "System.GPS.LatitudeRef", p);
    put_gps(exif, "Exif.GPSInfo.GPSLongitude", "Exif.GPSInfo.GPSLongitudeRef", "System.GPS.Longitude",
            "System.GPS.LongitudeRef", p);
    return true;
  }
}

// Reads a picture by its path, where Exiv2 does the file access itself. Exiv2 reports unknown
// formats and damaged data by throwing; the catch turns that into false, so no exception crosses
// into the program.
bool read_picture(const std::string& path, Props& p) {
  std::lock_guard lock(exiv2_lock());
  ensure_exiv2();
  try {
    auto image = Exiv2::ImageFactory::open(path);
    if (!image.get()) return false;
    image->readMetadata();
    return read_picture_image(*image, p);
  } catch (...) {
    return false;
  }
}

// Reads a picture through the program's open file. The type test comes first because the next step
// takes the whole file into memory.
bool read_picture_file(const FileIo& file, Props& p) {
  std::lock_guard lock(exiv2_lock());
  ensure_exiv2();
  try {
    if (!looks_like_picture(file)) return false;
    auto bytes = whole_file(file);
    if (!bytes) return false;
    auto image = picture_in_memory(*bytes);
    return image.get() && read_picture_image(*image, p);
  } catch (...) {
    return false;
  }
}

// The texts of one tag as trimmed UTF-8, in the file's order and without blank ones; an absent tag
// gives an empty list.
std::vector<std::string> tag_list(const TagLib::PropertyMap& map, const char* key) {
  std::vector<std::string> out;
  auto it = map.find(key);
  if (it == map.end()) return out;
  for (const auto& s : it->second) {
    std::string t(host->trim_white(s.to8Bit(true)));
    if (!t.empty()) out.push_back(t);
  }
  return out;
}

// The digits that open the first text: "3/12" gives 3 and "2004-05-01" gives 2004, while a text
// that starts with anything else gives none. The loop stops once the number reaches 1,000,000,000,
// so it stays below ten thousand million and can't overflow.
std::optional<uint64_t> leading_number(const std::vector<std::string>& v) {
  if (v.empty()) return std::nullopt;
  uint64_t n = 0;
  size_t i = 0;
  for (; i < v[0].size() && v[0][i] >= '0' && v[0][i] <= '9' && n < 1'000'000'000; ++i) n = n * 10 + uint64_t(v[0][i] - '0');
  if (i == 0) return std::nullopt;
  return n;
}

// The bits of one sample, for the kinds of file that tell it.
int sample_bits(const TagLib::AudioProperties& a) {
  if (auto* w = dynamic_cast<const TagLib::RIFF::WAV::Properties*>(&a)) return w->bitsPerSample();
  if (auto* f = dynamic_cast<const TagLib::FLAC::Properties*>(&a)) return f->bitsPerSample();
  if (auto* i = dynamic_cast<const TagLib::RIFF::AIFF::Properties*>(&a)) return i->bitsPerSample();
  return 0;
}

// An open file as TagLib reads and writes it: through the program's calls
// at offsets, in place, never read whole.
class ProgramStream : public TagLib::IOStream {
 public:
  // Keeps a reference to the FileIo, which must outlive the stream; name() also points into it.
  explicit ProgramStream(const FileIo& file) : file_(file) {}

  TagLib::FileName name() const override { return file_.name.c_str(); }
  // Returns what is left when fewer than length bytes remain, and nothing at or past the end. The
  // block shrinks to the bytes really read and the position moves by that number, so a short read
  // leaves no padding behind.
  TagLib::ByteVector readBlock(unsigned long length) override {
    const long size = this->length();
    if (size < 0 || at_ >= size) return {};
    length = std::min<unsigned long>(length, static_cast<unsigned long>(size - at_));
    TagLib::ByteVector v(static_cast<unsigned int>(length), '\0');
    const int64_t n = file_.read_at(file_.file, uint64_t(at_), v.data(), length);
    if (n <= 0) return {};
    v.resize(static_cast<unsigned int>(n));
    at_ += long(n);
    return v;
  }
  // TagLib gets no result from a write, so a failure is kept in whole_ for write_audio to ask
  // about after saving. The position moves only when the write succeeds.
  void writeBlock(const TagLib::ByteVector& data) override {
    if (!put(uint64_t(at_), data.data(), data.size())) return;
    at_ += long(data.size());
  }
  // Replaces a range by data of another length. With start 100, 10 new bytes for 30 old ones first
  // remove bytes 110 to 129; 30 new bytes for 10 old ones first move everything from 110 on to
  // 130. Only then is the data written, so the bytes that follow are never overwritten before they
  // are moved.
  void insert(const TagLib::ByteVector& data, unsigned long start, unsigned long replace) override {
    if (data.size() < replace) {
      removeBlock(start + data.size(), replace - data.size());
    } else if (data.size() > replace) {
      // What follows moves on by the difference, from its end backwards.
      const uint64_t by = data.size() - replace, from = start + replace;
      const int64_t size = file_.size(file_.file);
      if (size < 0) return failed();
      // The target lies ahead of the source, so copying from the front would overwrite bytes not
      // yet read. Each round takes the last kStep bytes that remain.
      for (uint64_t end = uint64_t(size); end > from;) {
        const uint64_t n = std::min<uint64_t>(kStep, end - from);
        if (!move(end - n, end - n + by, n)) return;
        end -= n;
      }
    }
    if (put(start, data.data(), data.size())) at_ = long(start + data.size());
  }
  // Closes the gap by copying what follows down, front first since the target lies behind the
  // source, then cuts the file. In a file of 100 bytes, removing 30 at 20 moves bytes 50 to 99 to
  // 20 and leaves 70. A range reaching past the end is shortened to the end.
  void removeBlock(unsigned long start, unsigned long length) override {
    const int64_t size = file_.size(file_.file);
    if (size < 0) return failed();
    if (start >= uint64_t(size) || length == 0) return;
    length = std::min<unsigned long>(length, static_cast<unsigned long>(uint64_t(size) - start));
    for (uint64_t from = start + length; from < uint64_t(size);) {
      const uint64_t n = std::min<uint64_t>(kStep, uint64_t(size) - from);
      if (!move(from, from - length, n)) return;
      from += n;
    }
    // The cut comes last: until the tail has been copied down, its bytes at the old end are still
    // needed.
    if (!file_.resize(file_.file, uint64_t(size) - length)) failed();
    at_ = long(start);
  }
  // TagLib refuses to save through a stream that calls itself read-only.
  bool readOnly() const override { return false; }
  bool isOpen() const override { return true; }
  // Positions before the start become 0; positions past the end are allowed, and readBlock gives
  // nothing there. From the end of a 1000-byte file, an offset of -128 leads to 872.
  void seek(long offset, Position p) override {
    const long base = p == Beginning ? 0 : p == Current ? at_ : length();
    at_ = std::max<long>(0, base + offset);
  }
  long tell() const override { return at_; }
  // A size that can't be told reads as 0, which makes readBlock return nothing.
  long length() override {
    const int64_t size = file_.size(file_.file);
    return size < 0 ? 0 : long(size);
  }
  void truncate(long length) override {
    if (!file_.resize(file_.file, uint64_t(std::max<long>(length, 0)))) failed();
  }
  // Whether every write went through.
  bool whole() const { return whole_; }

 private:
  // The most that insert and removeBlock move at once, 1 MiB, which bounds buffer_ however large
  // the file is.
  static constexpr uint64_t kStep = uint64_t(1) << 20;
  void failed() { whole_ = false; }
  // Every write of data goes through here. After the first failure nothing more is written, and
  // whole_ never becomes true again. Writing no bytes succeeds without a call.
  bool put(uint64_t at, const void* from, size_t n) {
    if (!whole_) return false;
    if (n > 0 && !file_.write_at(file_.file, at, from, n)) failed();
    return whole_;
  }
  // Copies one chunk. It is read completely before any of it is written, so source and target may
  // overlap. False tells the caller to stop moving, since going on would build on a chunk that
  // isn't in place.
  bool move(uint64_t from, uint64_t to, uint64_t n) {
    buffer_.resize(size_t(n));
    for (uint64_t got = 0; got < n;) {
      const int64_t r = file_.read_at(file_.file, from + got, buffer_.data() + got, size_t(n - got));
      if (r <= 0) {
        failed();
        return false;
      }
      got += uint64_t(r);
    }
    return put(to, buffer_.data(), size_t(n));
  }
  const FileIo& file_;
  long at_ = 0;
  bool whole_ = true;
  std::vector<char> buffer_;
};

// Shared by both audio reads. False means TagLib found no valid file of a kind it knows; a file
// without tags still gives true, with whatever its audio stream tells.
bool read_audio_ref(TagLib::FileRef& f, Props& p) {
  if (f.isNull() || !f.file() || !f.file()->isValid()) return false;
  TagLib::PropertyMap map = f.file()->properties();
  if (auto t = tag_list(map, "TITLE"); !t.empty()) put(p, "System.Title", Value::of_text(t[0]));
  put(p, "System.Music.Artist", Value::of_texts(tag_list(map, "ARTIST")));
  if (auto t = tag_list(map, "ALBUM"); !t.empty()) put(p, "System.Music.AlbumTitle", Value::of_text(t[0]));
  if (auto t = tag_list(map, "ALBUMARTIST"); !t.empty()) put(p, "System.Music.AlbumArtist", Value::of_text(t[0]));
  put(p, "System.Music.Genre", Value::of_texts(tag_list(map, "GENRE")));
  put(p, "System.Music.Composer", Value::of_texts(tag_list(map, "COMPOSER")));
  if (auto t = tag_list(map, "COMMENT"); !t.empty()) put(p, "System.Comment", Value::of_text(t[0]));
  if (auto n = leading_number(tag_list(map, "TRACKNUMBER"))) put(p, "System.Music.TrackNumber", Value::of_uint(*n));
  if (auto n = leading_number(tag_list(map, "DATE"))) put(p, "System.Media.Year", Value::of_uint(*n));
  // Tags of one text each (the first where a file holds several), and the conductors.
  const std::pair<const char*, const char*> texts[] = {
      {"DISCNUMBER", "System.Music.PartOfSet"},  {"SUBTITLE", "System.Media.SubTitle"},
      {"BPM", "System.Music.BeatsPerMinute"},     {"ENCODEDBY", "System.Media.EncodedBy"},
      {"ENCODING", "System.Media.EncodingSettings"}, {"LYRICS", "System.Music.Lyrics"},
      {"MOOD", "System.Music.Mood"},              {"INITIALKEY", "System.Music.InitialKey"},
      {"RELEASEDATE", "System.Media.DateReleased"}, {"COPYRIGHT", "System.Copyright"},
      {"LABEL", "System.Media.Publisher"},        {"PUBLISHER", "System.Media.Publisher"},
  };
  // The order of the table matters where two tags feed one property: LABEL comes before PUBLISHER,
  // and find_value keeps the second from adding System.Media.Publisher again.
  for (auto [tag, name] : texts)
    if (auto t = tag_list(map, tag); !t.empty() && !find_value(p, name)) put(p, name, Value::of_text(t[0]));
  put(p, "System.Music.Conductor", Value::of_texts(tag_list(map, "CONDUCTOR")));
  if (auto* a = f.audioProperties()) {
    // Milliseconds become units of 100 nanoseconds: 180,000 ms give 1,800,000,000. As with the
    // values below, zero or less counts as unknown and is left out.
    if (a->lengthInMilliseconds() > 0)
      put(p, "System.Media.Duration", Value::of_uint(uint64_t(a->lengthInMilliseconds()) * 10000));
    // TagLib tells kilobits per second; the property holds bits, so 320 becomes 320,000.
    if (a->bitrate() > 0) put(p, "System.Audio.EncodingBitrate", Value::of_uint(uint64_t(a->bitrate()) * 1000));
    if (a->sampleRate() > 0) put(p, "System.Audio.SampleRate", Value::of_uint(uint64_t(a->sampleRate())));
    if (a->channels() > 0) put(p, "System.Audio.ChannelCount", Value::of_uint(uint64_t(a->channels())));
    if (const int bits = sample_bits(*a); bits > 0) put(p, "System.Audio.SampleSize", Value::of_uint(uint64_t(bits)));
  }
  return true;
}

bool read_audio(const std::string& path, Props& p) {
  TagLib::FileRef f(path.c_str());
  return read_audio_ref(f, p);
}

// The FileRef doesn't own the stream, so the stream is declared first and destroyed last. TagLib
// picks the format with the help of the extension in the stream's name.
bool read_audio_file(const FileIo& file, Props& p) {
  ProgramStream stream(file);
  TagLib::FileRef f(&stream);
  return read_audio_ref(f, p);
}

// The names write_picture has a branch for. The two must be changed together: a name added only
// here passes the first check and then ends in the last else, which refuses the whole write.
bool picture_takes(std::string_view name) {
  for (std::string_view n : {"System.Title", "System.Author", "System.Keywords", "System.Comment", "System.Rating",
                             "System.Copyright", "System.Photo.CameraManufacturer", "System.Photo.CameraModel",
                             "System.Photo.DateTaken"})
    if (n == name) return true;
  return false;
}

// Changes the metadata of a copy in memory and puts the result back over the open file. The file
// isn't touched before the last step, so a refusal or an exception up to then leaves it as it was.
uint32_t write_picture(const FileIo& file, const std::vector<Edit>& edits) {
  for (const auto& e : edits)
    if (!picture_takes(e.name)) return sys::ERROR_ACCESS_DENIED;
  std::lock_guard lock(exiv2_lock());
  ensure_exiv2();
  try {
    if (!looks_like_picture(file)) return sys::ERROR_NOT_SUPPORTED;
    auto bytes = whole_file(file);
    if (!bytes) return sys::ERROR_READ_FAULT;
    auto image = picture_in_memory(*bytes);
    if (!image.get()) return sys::ERROR_NOT_SUPPORTED;
    auto& exif = image->exifData();
    auto& xmp = image->xmpData();
    auto& iptc = image->iptcData();
    // These helpers do nothing when the key is absent, so clearing a property that was never set
    // succeeds.
    auto erase_exif = [&](const char* k) {
      if (auto it = exif.findKey(Exiv2::ExifKey(k)); it != exif.end()) exif.erase(it);
    };
    auto erase_xmp = [&](const char* k) {
      if (auto it = xmp.findKey(Exiv2::XmpKey(k)); it != xmp.end()) xmp.erase(it);
    };
    // Replaces the whole array: the old one goes first, and with no items the key stays absent.
    // Each read() appends one item to the array.
    auto set_xmp_list = [&](const char* k, Exiv2::TypeId type, const std::vector<std::string>& items) {
      erase_xmp(k);
      if (items.empty()) return;
      Exiv2::XmpArrayValue v(type);
      for (const auto& i : items) v.read(i);
      xmp.add(Exiv2::XmpKey(k), &v);
    };
    for (const auto& [n, v] : edits) {
      bool clear = v.kind == Value::Empty;
      // The title lives in two places. Both are erased even for a clear, as the read would
      // otherwise fall back to the EXIF description and show the old title again.
      if (n == "System.Title") {
        erase_xmp("Xmp.dc.title");
        erase_exif("Exif.Image.ImageDescription");
        if (!clear) {
          xmp["Xmp.dc.title"] = "lang=\"x-default\" " + v.text;
          exif["Exif.Image.ImageDescription"] = v.text;
        }
      } else if (n == "System.Author") {
        set_xmp_list("Xmp.dc.creator", Exiv2::xmpSeq, clear ? std::vector<std::string>{} : v.texts);
        erase_exif("Exif.Image.Artist");
        // EXIF has one text for all authors, so A and B are stored as "A; B", while XMP keeps them
        // as separate items in order.
        if (!clear) exif["Exif.Image.Artist"] = join_texts(v.texts);
      } else if (n == "System.Keywords") {
        set_xmp_list("Xmp.dc.subject", Exiv2::xmpBag, clear ? std::vector<std::string>{} : v.texts);
        // IPTC repeats its keyword entry once per keyword, so all of them are removed. Erasing
        // invalidates the iterator, hence the loop goes on from the one erase returns.
        for (auto it = iptc.begin(); it != iptc.end();)
          it = it->key() == "Iptc.Application2.Keywords" ? iptc.erase(it) : std::next(it);
        if (!clear)
          for (const auto& t : v.texts) {
            Exiv2::StringValue sv(t);
            iptc.add(Exiv2::IptcKey("Iptc.Application2.Keywords"), &sv);
          }
      } else if (n == "System.Comment") {
        erase_exif("Exif.Photo.UserComment");
        // The prefix is Exiv2's notation for the comment's character set and isn't part of the
        // stored text; it lets the comment hold more than ASCII.
        if (!clear) exif["Exif.Photo.UserComment"] = "charset=Unicode " + v.text;
      } else if (n == "System.Rating") {
        // The read asks four keys in turn, so all four are erased before new values are set; one
        // left behind could bring back an old rating.
        for (const char* k : {"Xmp.xmp.Rating", "Xmp.MicrosoftPhoto.Rating"}) erase_xmp(k);
        for (const char* k : {"Exif.Image.Rating", "Exif.Image.RatingPercent"}) erase_exif(k);
        if (!clear) {
          // A rating of 60 is stored as 60 in the percent keys and as 3 in the star keys. The read
          // asks the percent key first and so gets 60 back, not the 50 that 3 stars stand for.
          xmp["Xmp.MicrosoftPhoto.Rating"] = std::to_string(v.u);
          xmp["Xmp.xmp.Rating"] = std::to_string(stars_of_rating(v.u));
          exif["Exif.Image.RatingPercent"] = uint16_t(v.u);
          exif["Exif.Image.Rating"] = uint16_t(stars_of_rating(v.u));
        }
      } else if (n == "System.Copyright" || n == "System.Photo.CameraManufacturer" || n == "System.Photo.CameraModel") {
        const char* key = n == "System.Copyright" ? "Exif.Image.Copyright"
                          : n == "System.Photo.CameraModel" ? "Exif.Image.Model" : "Exif.Image.Make";
        erase_exif(key);
        if (!clear) exif[key] = v.text;
      } else if (n == "System.Photo.DateTaken") {
        erase_exif("Exif.Photo.DateTimeOriginal");
        if (!clear) exif["Exif.Photo.DateTimeOriginal"] = host->ms_to_exif_stamp(v.ms);
      } else {
        return sys::ERROR_ACCESS_DENIED;
      }
    }
    // This rewrites the picture in Exiv2's memory only; the open file still holds its old bytes.
    image->writeMetadata();
    // The picture as it is now goes back over the file's bytes.
    Exiv2::BasicIo& io = image->io();
    if (io.open() != 0) return sys::ERROR_WRITE_FAULT;
    const long size = io.size();
    Exiv2::DataBuf out = io.read(size);
    io.close();
    // A short copy must not reach the file, as it would replace a complete picture by a cut one.
    if (size < 0 || out.size_ != size) return sys::ERROR_WRITE_FAULT;
    // Writing comes before resizing: a picture that shrank from 5000 to 4200 bytes would otherwise
    // keep 800 old bytes at its end.
    if (!file.write_at(file.file, 0, out.pData_, size_t(size)) || !file.resize(file.file, uint64_t(size)))
      return sys::ERROR_WRITE_FAULT;
    return 0;
  } catch (...) {
    return sys::ERROR_WRITE_FAULT;
  }
}

// The tag an audio file keeps the property in; none for one it doesn't take.
const char* audio_tag_of(std::string_view n) {
  // These tags are among those read_audio_ref reads for the same properties, so a written value is
  // found again. Names are compared exactly, and write_audio relies on audio_takes having ruled
  // out the null result.
  return n == "System.Title"             ? "TITLE"
         : n == "System.Music.Artist"      ? "ARTIST"
         : n == "System.Music.AlbumTitle"  ? "ALBUM"
         : n == "System.Music.AlbumArtist" ? "ALBUMARTIST"
         : n == "System.Music.Genre"       ? "GENRE"
         : n == "System.Music.Composer"    ? "COMPOSER"
         : n == "System.Comment"           ? "COMMENT"
         : n == "System.Music.TrackNumber" ? "TRACKNUMBER"
         : n == "System.Media.Year"        ? "DATE"
                                           : nullptr;
}

bool audio_takes(std::string_view name) { return audio_tag_of(name) != nullptr; }

// Starts from all the tags the file has and changes only the edited ones, because setProperties
// takes the complete set and a tag missing from the map counts as removed.
uint32_t write_audio(const FileIo& file, const std::vector<Edit>& edits) {
  for (const auto& e : edits)
    if (!audio_takes(e.name)) return sys::ERROR_ACCESS_DENIED;
  ProgramStream stream(file);
  TagLib::FileRef f(&stream);
  if (f.isNull() || !f.file()) return sys::ERROR_NOT_SUPPORTED;
  TagLib::PropertyMap map = f.file()->properties();
  // The old texts of a tag go as a whole: writing the year 2005 turns a DATE of 2004-05-01 into
  // 2005. An empty list leaves the tag out, which is how a property is cleared.
  auto set = [&](const char* key, const std::vector<std::string>& values) {
    map.erase(key);
    TagLib::StringList list;
    for (const auto& s : values) list.append(TagLib::String(s, TagLib::String::UTF8));
    if (!list.isEmpty()) map.insert(key, list);
  };
  for (const auto& [n, v] : edits) {
    // An Empty value matches no branch, so the list stays empty and set removes the tag.
    std::vector<std::string> values;
    if (v.kind == Value::Text) values = {v.text};
    else if (v.kind == Value::Texts) values = v.texts;
    else if (v.kind == Value::UInt) values = {std::to_string(v.u)};
    set(audio_tag_of(n), values);
  }
  f.file()->setProperties(map);
  // Both tests are needed: save() can't see a write that failed inside the stream, as the stream's
  // write calls return nothing.
  if (!f.save() || !stream.whole()) return sys::ERROR_WRITE_FAULT;
  return 0;
}

}  // namespace

}  // namespace orv::shell::props

// The unmangled name and default visibility let the program find this function by kModuleEntry
// after loading the module.
extern "C" __attribute__((visibility("default"))) const orv::shell::props::Module* orv_property_module(
    uint32_t version, const orv::shell::props::Host* program) {
  using namespace orv::shell::props;
  // The entries follow the member order of Module; several share a signature, so the compiler
  // wouldn't notice two of them swapped.
  static const Module module{read_picture,  read_audio,  read_picture_file, read_audio_file,
                             write_picture, write_audio, picture_takes,     audio_takes};
  // The version is compared before the host table is touched, since its layout is known only when
  // both sides agree. A refused call leaves an earlier host in place.
  if (version != kVersion || !program) return nullptr;
  // Only the pointer is kept, so the program's table must stay valid for as long as the module is
  // used.
  host = program;
  return &module;
}
