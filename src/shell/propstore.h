// The details of items by their canonical property names ("System.Title",
// "System.Rating"...): read from the file system, from pictures' EXIF, IPTC
// and XMP metadata (Exiv2) and from audio tags (TagLib), and written back to
// pictures and audio files. Names that nothing here reads are unknown: they
// have no key, read as empty and can't be written. Every call opens the file,
// does its work and closes it; nothing is cached.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/meta.h"
#include "sys/expected.h"
#include "sys/guid.h"

namespace orv::sys {
struct ItemIn;
}  // namespace orv::sys

namespace orv::shell {

struct PropertyEdit {
  std::string name;
  core::MetaValue value;
};

struct PropertyField {
  std::string name;
  core::MetaKind kind = core::MetaKind::Text;
};

struct PropertyText {
  std::string display;
  std::string sort_key;
  bool operator==(const PropertyText&) const = default;
};

struct ItemProperty {
  std::string label;
  std::string display;
  bool operator==(const ItemProperty&) const = default;
};

// Writes every edit or none, to an item of an open folder by its name there
// (never through a link: a link's properties are never written, nor
// anything through a link put in that folder's place): "There's no property
// called {0}" for an unknown name, else the system message of the failure.
// An edit the file's kind doesn't keep fails the whole before anything is
// copied; else the file is changed through a copy that takes its name only
// when whole (sys/file_edit.h). By a path: shell/test_hooks.h.
sys::Expected<void, std::string> write_shell_properties_in(const sys::ItemIn& item,
                                                           const std::vector<PropertyEdit>& edits);

// How far the copy a change is written to has come: the bytes copied of the
// file's size (0 as it begins); false stops it.
using EditProgressFn = std::function<bool(uint64_t copied, uint64_t size)>;

// What save_shell_properties did.
struct PropertiesSaved {
  std::vector<core::MetaValue> before;              // each field asked, as the file held it
  std::vector<std::optional<std::string>> refused;  // each edit: none when written, else why not
  bool stopped = false;                             // the progress stopped the copy: nothing was written
};

// Reads the fields and writes the edits the file takes in one change, from
// one look at the file: what its kind of file can't take (an unknown name,
// a value of another type, a property it doesn't keep) is known before
// anything is written and left out, so the file is copied once for all the
// rest (sys/file_edit.h); when that change fails, every edit it held fails
// with it. By the item's name in its folder, as write_shell_properties_in.
PropertiesSaved save_shell_properties_in(const sys::ItemIn& item, const std::vector<PropertyField>& fields,
                                         const std::vector<PropertyEdit>& edits, const EditProgressFn& progress = {});
// The same by the item's path: its folder is opened and it is reached by its
// name there.
PropertiesSaved save_shell_properties(std::string_view path, const std::vector<PropertyField>& fields,
                                      const std::vector<PropertyEdit>& edits, const EditProgressFn& progress = {});

std::vector<core::MetaValue> read_shell_properties(std::string_view path, const std::vector<PropertyField>& fields);
// The same for an item of an open folder, by its name there (a link's own
// metadata only).
std::vector<core::MetaValue> read_shell_properties_in(const sys::ItemIn& item, const std::vector<PropertyField>& fields);
std::vector<PropertyText> read_property_texts(std::string_view path, const std::vector<std::string>& names);
std::vector<std::string> read_property_display_texts(std::string_view path, const std::vector<std::string>& names);
std::vector<std::optional<double>> read_property_numbers(std::string_view path, const std::vector<std::string>& names);
std::optional<std::pair<std::string, std::optional<double>>> read_property_display(std::string_view path,
                                                                                   std::string_view name);
std::vector<ItemProperty> list_item_properties(std::string_view path);
std::map<std::string, std::string> read_rename_metadata(std::string_view path);

// Loads the picture and audio module now, if not yet loaded (the first read
// of a property otherwise waits the few milliseconds it takes); any thread.
void load_property_module();
// Whether a file name is of a picture or an audio file, whose properties the
// module reads.
bool has_media_properties(std::string_view name);

// Exactly 20 decimal digits that sort bytewise as the numbers do (to three
// decimals, from -10^12 up).
std::string number_sort_key(double x);
// The number such a key was made from; none for any other text.
std::optional<double> number_of_sort_key(std::string_view key);

}  // namespace orv::shell
