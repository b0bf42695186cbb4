/*
 * Holds the fixed table of built-in properties and a process-wide registry of custom fields, and
 * answers lookups by index, column, category and key. A one-byte index addresses both: low values
 * are rows of PROPERTIES, values from kFirstCustomIndex on are registry slots. Custom fields pass
 * through custom_field_slots, which turns the stored list into slots, and then set_custom_fields,
 * which replaces the whole slot list at once. Until that first call the registry is empty and
 * lookups find built-in entries only. Readers take a shared lock just long enough to copy
 * pointers, which stay valid after it is released.
 */
#include "core/properties.h"

#include <memory>
#include <mutex>
#include <shared_mutex>

#include "i18n/translate.h"

namespace orv::core {
namespace {

// The categories offered. The rows of "Programs" (File version, Trademarks...)
// are resource fields of the other platform's programs that no file here
// carries: they stay in the table, so that stored formats keep their
// meaning, but no list offers them.
constexpr std::array<std::string_view, 10> kCategories = {
    ORV_N("General"),
    ORV_N("Name and path"),
    ORV_N("Size and dates"),
    ORV_N("Documents"),
    ORV_N("Pictures"),
    ORV_N("Camera"),
    ORV_N("Music and video"),
    ORV_N("Drives"),
    ORV_N("Checksums"),
    ORV_N("Security and storage"),
};

// Further categories shared by several rows.
constexpr std::array<std::string_view, 1> kExtraPictures = {ORV_N("Pictures")};  // rows 0, 65
// The row numbers count from 0 in PROPERTIES, so row 38 is "Program name". Arrays of one to three
// entries fill the same member of a row, which therefore views them rather than holding them: they
// must live as long as the table does.
constexpr std::array<std::string_view, 1> kExtraCamera = {ORV_N("Camera")};  // rows 1, 38, 44, 45, 46, 47, 48, 49
constexpr std::array<std::string_view, 3> kExtraDocCameraMusic = {ORV_N("Documents"), ORV_N("Camera"), ORV_N("Music and video")};  // rows 4, 5, 16
constexpr std::array<std::string_view, 2> kExtraCameraMusic = {ORV_N("Camera"), ORV_N("Music and video")};  // rows 9, 12
constexpr std::array<std::string_view, 2> kExtraDocMusic = {ORV_N("Documents"), ORV_N("Music and video")};  // rows 13
constexpr std::array<std::string_view, 2> kExtraDocCamera = {ORV_N("Documents"), ORV_N("Camera")};  // rows 14
constexpr std::array<std::string_view, 1> kExtraDocuments = {ORV_N("Documents")};  // rows 15

}  // namespace

// A row's position is its index, the number property_row takes, so a row inserted or removed in
// the middle would shift the meaning of every later index. That is why rows of one category
// needn't stand together: SHA-512 and BLAKE3 are at the end, far from MD5 and SHA-1. The texts are
// untranslated, and the category must be spelled as in kCategories for the row to be found under
// it.
const std::array<PropertyDef, kPropertyCount> PROPERTIES = {{
    {ORV_N("Date taken"), "System.Photo.DateTaken", ORV_N("Camera"), kExtraPictures},
    {ORV_N("Dimensions"), "System.Image.Dimensions", ORV_N("Pictures"), kExtraCamera},
    {ORV_N("Camera model"), "System.Photo.CameraModel", ORV_N("Camera")},
    {ORV_N("Length"), "System.Media.Duration", ORV_N("Music and video")},
    {ORV_N("Title"), "System.Title", ORV_N("General"), kExtraDocCameraMusic},
    {ORV_N("Authors"), "System.Author", ORV_N("General"), kExtraDocCameraMusic},
    {ORV_N("Album"), "System.Music.AlbumTitle", ORV_N("Music and video")},
    {ORV_N("Contributing artists"), "System.Music.Artist", ORV_N("Music and video")},
    {ORV_N("Bit rate"), "System.Audio.EncodingBitrate", ORV_N("Music and video")},
    {ORV_N("Rating"), "System.Rating", ORV_N("General"), kExtraCameraMusic},
    {ORV_N("Company"), "System.Company", ORV_N("Documents")},
    {ORV_N("Owner"), "System.FileOwner", ORV_N("Security and storage")},
    {ORV_N("Tags"), "System.Keywords", ORV_N("General"), kExtraCameraMusic},
    {ORV_N("Comments"), "System.Comment", ORV_N("General"), kExtraDocMusic},
    {ORV_N("Subject"), "System.Subject", ORV_N("General"), kExtraDocCamera},
    {ORV_N("Categories"), "System.Category", ORV_N("General"), kExtraDocuments},
    {ORV_N("Copyright"), "System.Copyright", ORV_N("General"), kExtraDocCameraMusic},
    {ORV_N("Availability"), "System.OfflineAvailability", ORV_N("General")},
    {ORV_N("Name without extension"), "orvek:stem", ORV_N("Name and path")},
    {ORV_N("Full path"), "System.ItemPathDisplay", ORV_N("Name and path")},
    {ORV_N("Folder path"), "System.ItemFolderPathDisplay", ORV_N("Name and path")},
    {ORV_N("Folder name"), "System.ItemFolderNameDisplay", ORV_N("Name and path")},
    {ORV_N("Shortcut target"), "System.Link.TargetParsingPath", ORV_N("Name and path")},
    {ORV_N("Name length"), "orvek:name-length", ORV_N("Name and path")},
    {ORV_N("Path length"), "orvek:path-length", ORV_N("Name and path")},
    {ORV_N("Short name (8.3)"), "orvek:short-name", ORV_N("Name and path")},
    {ORV_N("Size in bytes"), "orvek:bytes", ORV_N("Size and dates")},
    {ORV_N("Size on disk"), "orvek:disk-size", ORV_N("Size and dates")},
    {ORV_N("Items inside"), "orvek:items", ORV_N("Size and dates")},
    {ORV_N("Date accessed"), "System.DateAccessed", ORV_N("Size and dates")},
    {ORV_N("Age"), "orvek:age", ORV_N("Size and dates")},
    {ORV_N("Pages"), "System.Document.PageCount", ORV_N("Documents")},
    {ORV_N("Word count"), "System.Document.WordCount", ORV_N("Documents")},
    {ORV_N("Character count"), "System.Document.CharacterCount", ORV_N("Documents")},
    {ORV_N("Line count"), "System.Document.LineCount", ORV_N("Documents")},
    {ORV_N("Paragraph count"), "System.Document.ParagraphCount", ORV_N("Documents")},
    {ORV_N("Revision number"), "System.Document.RevisionNumber", ORV_N("Documents")},
    {ORV_N("Last saved by"), "System.Document.LastAuthor", ORV_N("Documents")},
    {ORV_N("Program name"), "System.ApplicationName", ORV_N("Documents"), kExtraCamera},
    {ORV_N("Template"), "System.Document.Template", ORV_N("Documents")},
    {ORV_N("Total editing time"), "System.Document.TotalEditingTime", ORV_N("Documents")},
    {ORV_N("Content created"), "System.Document.DateCreated", ORV_N("Documents")},
    {ORV_N("Date last saved"), "System.Document.DateSaved", ORV_N("Documents")},
    {ORV_N("Manager"), "System.Document.Manager", ORV_N("Documents")},
    {ORV_N("Width"), "System.Image.HorizontalSize", ORV_N("Pictures"), kExtraCamera},
    {ORV_N("Height"), "System.Image.VerticalSize", ORV_N("Pictures"), kExtraCamera},
    {ORV_N("Horizontal resolution"), "System.Image.HorizontalResolution", ORV_N("Pictures"), kExtraCamera},
    {ORV_N("Vertical resolution"), "System.Image.VerticalResolution", ORV_N("Pictures"), kExtraCamera},
    {ORV_N("Bit depth"), "System.Image.BitDepth", ORV_N("Pictures"), kExtraCamera},
    {ORV_N("Colour representation"), "System.Image.ColorSpace", ORV_N("Pictures"), kExtraCamera},
    {ORV_N("Compression"), "System.Image.Compression", ORV_N("Pictures")},
    {ORV_N("Camera maker"), "System.Photo.CameraManufacturer", ORV_N("Camera")},
    {ORV_N("F-stop"), "System.Photo.FNumber", ORV_N("Camera")},
    {ORV_N("Exposure time"), "System.Photo.ExposureTime", ORV_N("Camera")},
    {ORV_N("ISO speed"), "System.Photo.ISOSpeed", ORV_N("Camera")},
    {ORV_N("Focal length"), "System.Photo.FocalLength", ORV_N("Camera")},
    {ORV_N("35mm focal length"), "System.Photo.FocalLengthInFilm", ORV_N("Camera")},
    {ORV_N("Flash mode"), "System.Photo.Flash", ORV_N("Camera")},
    {ORV_N("Exposure program"), "System.Photo.ExposureProgram", ORV_N("Camera")},
    {ORV_N("Exposure bias"), "System.Photo.ExposureBias", ORV_N("Camera")},
    {ORV_N("Metering mode"), "System.Photo.MeteringMode", ORV_N("Camera")},
    {ORV_N("White balance"), "System.Photo.WhiteBalance", ORV_N("Camera")},
    {ORV_N("Light source"), "System.Photo.LightSource", ORV_N("Camera")},
    {ORV_N("Lens maker"), "System.Photo.LensManufacturer", ORV_N("Camera")},
    {ORV_N("Lens model"), "System.Photo.LensModel", ORV_N("Camera")},
    {ORV_N("Orientation"), "System.Photo.Orientation", ORV_N("Camera"), kExtraPictures},
    {ORV_N("Latitude"), "System.GPS.Latitude", ORV_N("Camera")},
    {ORV_N("Longitude"), "System.GPS.Longitude", ORV_N("Camera")},
    {ORV_N("Altitude"), "System.GPS.Altitude", ORV_N("Camera")},
    {ORV_N("Album artist"), "System.Music.AlbumArtist", ORV_N("Music and video")},
    {ORV_N("Track number"), "System.Music.TrackNumber", ORV_N("Music and video")},
    {ORV_N("Disc"), "System.Music.PartOfSet", ORV_N("Music and video")},
    {ORV_N("Year"), "System.Media.Year", ORV_N("Music and video")},
    {ORV_N("Genre"), "System.Music.Genre", ORV_N("Music and video")},
    {ORV_N("Composers"), "System.Music.Composer", ORV_N("Music and video")},
    {ORV_N("Conductors"), "System.Music.Conductor", ORV_N("Music and video")},
    {ORV_N("Publisher"), "System.Media.Publisher", ORV_N("Music and video")},
    {ORV_N("Beats per minute"), "System.Music.BeatsPerMinute", ORV_N("Music and video")},
    {ORV_N("Sample rate"), "System.Audio.SampleRate", ORV_N("Music and video")},
    {ORV_N("Channels"), "System.Audio.ChannelCount", ORV_N("Music and video")},
    {ORV_N("Subtitle"), "System.Media.SubTitle", ORV_N("Music and video")},
    {ORV_N("Frame width"), "System.Video.FrameWidth", ORV_N("Music and video")},
    {ORV_N("Frame height"), "System.Video.FrameHeight", ORV_N("Music and video")},
    {ORV_N("Frame rate"), "System.Video.FrameRate", ORV_N("Music and video")},
    {ORV_N("Data rate"), "System.Video.EncodingBitrate", ORV_N("Music and video")},
    {ORV_N("Total bit rate"), "System.Video.TotalBitrate", ORV_N("Music and video")},
    {ORV_N("Video compression"), "System.Video.Compression", ORV_N("Music and video")},
    {ORV_N("Directors"), "System.Video.Director", ORV_N("Music and video")},
    {ORV_N("Producers"), "System.Media.Producer", ORV_N("Music and video")},
    {ORV_N("Writers"), "System.Media.Writer", ORV_N("Music and video")},
    {ORV_N("Parental rating"), "System.ParentalRating", ORV_N("Music and video")},
    {ORV_N("Media created"), "System.Media.DateEncoded", ORV_N("Music and video")},
    {ORV_N("File version"), "System.FileVersion", ORV_N("Programs")},
    {ORV_N("Product version"), "System.Software.ProductVersion", ORV_N("Programs")},
    {ORV_N("Product name"), "System.Software.ProductName", ORV_N("Programs")},
    {ORV_N("File description"), "System.FileDescription", ORV_N("Programs")},
    {ORV_N("Original file name"), "System.OriginalFileName", ORV_N("Programs")},
    {ORV_N("Trademarks"), "System.Trademarks", ORV_N("Programs")},
    {ORV_N("Language"), "System.Language", ORV_N("Programs")},
    {ORV_N("Total size"), "System.Capacity", ORV_N("Drives")},
    {ORV_N("Free space"), "System.FreeSpace", ORV_N("Drives")},
    {ORV_N("Percent full"), "System.PercentFull", ORV_N("Drives")},
    {ORV_N("File system"), "System.Volume.FileSystem", ORV_N("Drives")},
    {ORV_N("MD5"), "orvek:md5", ORV_N("Checksums")},
    {ORV_N("SHA-1"), "orvek:sha1", ORV_N("Checksums")},
    {ORV_N("SHA-256"), "orvek:sha256", ORV_N("Checksums")},
    {ORV_N("CRC32"), "orvek:crc32", ORV_N("Checksums")},
    {ORV_N("Hard links"), "orvek:links", ORV_N("Security and storage")},
    {ORV_N("Alternate streams"), "orvek:streams", ORV_N("Security and storage")},
    {ORV_N("Downloaded from"), "orvek:zone", ORV_N("Security and storage")},
    {ORV_N("Aperture"), "System.Photo.Aperture", ORV_N("Camera")},
    {ORV_N("Max aperture"), "System.Photo.MaxAperture", ORV_N("Camera")},
    {ORV_N("Shutter speed"), "System.Photo.ShutterSpeed", ORV_N("Camera")},
    {ORV_N("Brightness"), "System.Photo.Brightness", ORV_N("Camera")},
    {ORV_N("Contrast"), "System.Photo.Contrast", ORV_N("Camera")},
    {ORV_N("Saturation"), "System.Photo.Saturation", ORV_N("Camera")},
    {ORV_N("Sharpness"), "System.Photo.Sharpness", ORV_N("Camera")},
    {ORV_N("Digital zoom"), "System.Photo.DigitalZoom", ORV_N("Camera")},
    {ORV_N("Subject distance"), "System.Photo.SubjectDistance", ORV_N("Camera")},
    {ORV_N("EXIF version"), "System.Photo.EXIFVersion", ORV_N("Camera")},
    {ORV_N("GPS date"), "System.GPS.Date", ORV_N("Camera")},
    {ORV_N("Coordinates"), "orvek:coordinates", ORV_N("Camera")},
    {ORV_N("People"), "System.Photo.PeopleNames", ORV_N("Camera")},
    {ORV_N("Event"), "System.Photo.Event", ORV_N("Camera")},
    {ORV_N("Audio sample size"), "System.Audio.SampleSize", ORV_N("Music and video")},
    {ORV_N("Part of a compilation"), "System.Music.IsCompilation", ORV_N("Music and video")},
    {ORV_N("Encoded by"), "System.Media.EncodedBy", ORV_N("Music and video")},
    {ORV_N("Encoding settings"), "System.Media.EncodingSettings", ORV_N("Music and video")},
    {ORV_N("Initial key"), "System.Music.InitialKey", ORV_N("Music and video")},
    {ORV_N("Mood"), "System.Music.Mood", ORV_N("Music and video")},
    {ORV_N("Protected"), "System.DRM.IsProtected", ORV_N("Music and video")},
    {ORV_N("Release date"), "System.Media.DateReleased", ORV_N("Music and video")},
    {ORV_N("Lyrics"), "System.Music.Lyrics", ORV_N("Music and video")},
    {ORV_N("Content distributor"), "System.Media.ContentDistributor", ORV_N("Music and video")},
    {ORV_N("Period"), "System.Music.Period", ORV_N("Music and video")},
    {ORV_N("Aspect ratio"), "orvek:aspect", ORV_N("Pictures")},
    {ORV_N("Megapixels"), "orvek:megapixels", ORV_N("Pictures")},
    {ORV_N("Print size"), "orvek:print-size", ORV_N("Pictures")},
    {ORV_N("Files"), "orvek:files", ORV_N("Size and dates")},
    {ORV_N("Folders"), "orvek:folders", ORV_N("Size and dates")},
    {ORV_N("Files, all levels"), "orvek:files-total", ORV_N("Size and dates")},
    {ORV_N("Folders, all levels"), "orvek:folders-total", ORV_N("Size and dates")},
    {ORV_N("Size in KB"), "orvek:kb", ORV_N("Size and dates")},
    {ORV_N("Size in MB"), "orvek:mb", ORV_N("Size and dates")},
    {ORV_N("Size on disk in bytes"), "orvek:disk-bytes", ORV_N("Size and dates")},
    {ORV_N("Date modified (date)"), "orvek:modified-date", ORV_N("Size and dates")},
    {ORV_N("Date modified (time)"), "orvek:modified-time", ORV_N("Size and dates")},
    {ORV_N("Date created (date)"), "orvek:created-date", ORV_N("Size and dates")},
    {ORV_N("Date created (time)"), "orvek:created-time", ORV_N("Size and dates")},
    {ORV_N("Date accessed (date)"), "orvek:accessed-date", ORV_N("Size and dates")},
    {ORV_N("Date accessed (time)"), "orvek:accessed-time", ORV_N("Size and dates")},
    {ORV_N("SHA-512"), "orvek:sha512", ORV_N("Checksums")},
    {ORV_N("BLAKE3"), "orvek:blake3", ORV_N("Checksums")},
}};

namespace {

// The custom-field registry. Definitions are never freed: readers keep
// pointers to them across replacements of the slot list.
struct Registry {
  // Guards slots: shared for lookups, exclusive for the swap in set_custom_fields.
  std::shared_mutex mu;
  // The position is the slot number, so an entry can't be removed without renumbering the fields
  // after it; a deleted one leaves its null behind.
  std::vector<const MetaField*> slots;  // nullptr: a deleted field
  // Guards owner alone. Lookups never touch owner, so they don't wait while definitions are being
  // added to it.
  std::mutex owner_mu;
  // Only grows. When the vector reallocates, the unique_ptrs move but the MetaField objects stay
  // where they are, so pointers held by readers and by slots remain good.
  std::vector<std::unique_ptr<const MetaField>> owner;
};

// The first call creates the registry, and the language makes that initialisation happen once even
// when threads race for it. As it is never destroyed, code that still runs during static
// destruction can use it and the field pointers it gave out.
Registry& registry() {
  static Registry* r = new Registry;  // lives until the process ends
  return *r;
}

}  // namespace

// The view refers to a constant array and stays valid for the whole run. The names are the
// untranslated ones, which is the form property_in_category compares with; translate them for
// display only.
std::span<const std::string_view> property_categories() { return kCategories; }

// Null for an index past the table, which includes the index of a custom field, so the result has
// to be tested before use. Rows of the category "Programs" are still returned here, though
// property_categories doesn't list it.
const PropertyDef* property_row(uint8_t index) {
  return index < kPropertyCount ? &PROPERTIES[index] : nullptr;
}

// A row belongs to its main category and to each extra one: "Title" is found under "General",
// "Documents", "Camera" and "Music and video". The comparison is exact, and a row without extras
// simply skips the loop.
bool property_in_category(const PropertyDef& p, std::string_view category) {
  if (p.category == category) return true;
  for (std::string_view extra : p.extra_categories)
    if (extra == category) return true;
  return false;
}

// The prefix of the key alone decides, so the key's spelling matters beyond being an identifier.
// The overload for MetaField applies the same test.
bool is_own_property(const PropertyDef& p) { return p.key.starts_with(kOwnPropertyPrefix); }
bool is_own_property(const MetaField& f) {
  return std::string_view(f.key).starts_with(kOwnPropertyPrefix);
}

// Matches the stored word exactly, case included. Anything else, an empty or unknown word too,
// becomes Text, so a kind this code doesn't know still gives a usable field instead of an error.
MetaKind custom_field_kind(std::string_view kind) {
  if (kind == "number") return MetaKind::Number;
  if (kind == "rating") return MetaKind::Rating;
  if (kind == "list") return MetaKind::List;
  if (kind == "date") return MetaKind::Date;
  return MetaKind::Text;
}

// Gives one entry for each stored field, in the same order, with an empty one for a deleted field.
// With three fields of which the second is deleted, the third stays in slot 2 and its column index
// stays kFirstCustomIndex + 2; leaving the gap out would hand that index to another field.
std::vector<std::optional<CustomFieldSlot>> custom_field_slots(std::span<const CustomField> fields) {
  std::vector<std::optional<CustomFieldSlot>> out;
  out.reserve(fields.size());
  for (const CustomField& f : fields) {
    if (f.deleted)
      out.emplace_back(std::nullopt);
    else
      out.emplace_back(CustomFieldSlot{f.id, f.name, custom_field_kind(f.kind)});
  }
  return out;
}

// Replaces all slots; fields missing from entries are gone for later lookups. The definitions are
// built before any lock is taken, so readers are held up only for the swap. Every call makes new
// MetaField objects, even for unchanged fields: a pointer from before the call still shows the old
// name and kind, and the same field must be recognised by its key, not by its address.
void set_custom_fields(const std::vector<std::optional<CustomFieldSlot>>& entries) {
  Registry& r = registry();
  std::vector<std::unique_ptr<const MetaField>> made;
  std::vector<const MetaField*> slots;
  slots.reserve(entries.size());
  for (const auto& e : entries) {
    if (!e) {
      slots.push_back(nullptr);
      continue;
    }
    // The key comes from the id and not from the name, so renaming a field leaves its key as it
    // was.
    auto field = std::make_unique<const MetaField>(MetaField{
        e->name, std::string(kCustomKeyPrefix) + e->id, e->kind, kMetaAnyFile, true});
    // The raw pointer is taken first because field is null once it has been moved into made.
    slots.push_back(field.get());
    made.push_back(std::move(field));
  }
  {
    // Ownership is handed over before the slots are published. In the other order a reader could
    // pick up a pointer whose object still belonged to this call alone. The inner block releases
    // owner_mu before mu is taken, so the two locks are never held together.
    std::lock_guard lock(r.owner_mu);
    for (auto& f : made) r.owner.push_back(std::move(f));
  }
  std::unique_lock lock(r.mu);
  // A swap exchanges the buffers without copying, which keeps the exclusive lock short. The old
  // list ends up in the local slots, which is declared before the lock and so is freed after the
  // lock is released.
  r.slots.swap(slots);
}

// Null means either a deleted field or a slot past the end of the list; callers can't tell the two
// apart. The pointer may be used after the lock is gone, but by then a newer definition may be in
// the slot.
const MetaField* custom_field_in_slot(size_t slot) {
  Registry& r = registry();
  std::shared_lock lock(r.mu);
  return slot < r.slots.size() ? r.slots[slot] : nullptr;
}

const MetaField* custom_field_for_column(const Column& c) {
  // Rejects built-in rows and columns that aren't properties before the subtraction, where a
  // smaller index would give a negative difference and turn into a huge slot number.
  if (!c.is_property() || c.index < kFirstCustomIndex) return nullptr;
  return custom_field_in_slot(c.index - kFirstCustomIndex);
}

std::vector<Column> custom_field_columns() {
  Registry& r = registry();
  std::shared_lock lock(r.mu);
  std::vector<Column> out;
  // The limit counts slots, not live fields: a deleted field among the first kMenuCustomSlots uses
  // up a place, and a live field beyond them isn't listed here although live_custom_fields returns
  // it.
  size_t n = std::min(r.slots.size(), kMenuCustomSlots);
  // The cast to one byte keeps the value only while kFirstCustomIndex + s is at most 255, which
  // bounds how far kMenuCustomSlots can be raised.
  for (size_t s = 0; s < n; ++s)
    if (r.slots[s] != nullptr) out.push_back(Column::property(static_cast<uint8_t>(kFirstCustomIndex + s)));
  return out;
}

// A snapshot in slot order with the gaps closed, so a position in the result is not a slot number.
// Callers walk it without holding the lock, and a replacement meanwhile doesn't change it.
std::vector<const MetaField*> live_custom_fields() {
  Registry& r = registry();
  std::shared_lock lock(r.mu);
  std::vector<const MetaField*> out;
  for (const MetaField* f : r.slots)
    if (f != nullptr) out.push_back(f);
  return out;
}

// Splits the index into three ranges: built-in rows are always live, values between the table and
// kFirstCustomIndex never are, and the rest depend on the slot. The answer for a custom field
// holds only for the moment of the call, so code that needs the field itself should fetch the
// pointer and test that.
bool property_index_is_live(uint8_t index) {
  if (index < kPropertyCount) return true;
  if (index < kFirstCustomIndex) return false;
  return custom_field_in_slot(index - kFirstCustomIndex) != nullptr;
}

// Built-in fields are searched first and win if a custom field has the same key. Both searches are
// linear and compare exactly; null means no live field has the key, which is also the answer for a
// deleted custom field.
const MetaField* meta_field_for_key(std::string_view key) {
  for (const MetaField& f : builtin_meta_fields())
    if (f.key == key) return &f;
  // The loop runs over a snapshot, so no lock is held during the comparisons. The vector ends with
  // the loop, but the returned pointer leads to a definition the registry keeps.
  for (const MetaField* f : live_custom_fields())
    if (f->key == key) return f;
  return nullptr;
}

}  // namespace orv::core
