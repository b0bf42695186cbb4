// The program's own file properties: values that Windows can't keep inside a
// file (custom properties; the rating, tags and comments of files their type
// can't hold) live beside it in its `Orvek.Metadata` stream, one compact JSON
// object from property key to detail value, members in key order, no empty
// ones. Where the stream can't be written the same text goes to the store
// through a fallback that start-up registers.
#pragma once
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/meta.h"
#include "jobs/job_json.h"
#include "shell/propstore.h"
#include "store/store.h"
#include "sys/expected.h"

namespace orv::sys {
struct ItemIn;
}  // namespace orv::sys

namespace orv::jobs {

using OwnValues = std::map<std::string, core::MetaValue>;

// The name of the own-values stream.
inline constexpr std::string_view kOwnValuesStream = "Orvek.Metadata";

// Where own values go when an item has no usable stream.
struct OwnValuesFallback {
  std::function<std::optional<std::string>(std::string_view path)> read;
  // With a text: insert or replace; without: delete. A failure's text.
  std::function<sys::Expected<void, std::string>(std::string_view path, const std::optional<std::string>& text)>
      write;
};

// Installs the process-wide fallback (an empty one removes it).
void set_own_values_fallback(OwnValuesFallback fallback);
// The fallback over the store's `custom_values` rows, keyed by path identity.
OwnValuesFallback store_own_values_fallback(store::Store store);

// The stream's content, else the fallback's text; none when neither has one.
std::optional<std::string> read_own_text(std::string_view path);
// The own values; empty when there are none or the text doesn't read.
OwnValues read_own_values(std::string_view path);
// Writes the text to the stream (the fallback when the stream can't be
// written, removing an older store copy when it can), or removes both.
sys::Expected<void, std::string> write_own_text(std::string_view path, const std::optional<std::string>& text);
// The same for an item of an open folder: the stream is written or removed
// by the item's name there, never through a link put in that folder's place.
sys::Expected<void, std::string> write_own_text_in(const sys::ItemIn& item, const std::optional<std::string>& text);

// The stream's text of own values (compact, key order, empty values left out).
std::string own_values_text(const OwnValues& values);
// Parses a stream's text; none when it isn't an object of detail values.
std::optional<OwnValues> parse_own_values(std::string_view text);

// One value per field: Windows' value, else (for fields kept beside) the own value.
std::vector<core::MetaValue> read_item_details(std::string_view path, const std::vector<core::MetaField>& fields);

struct SavedDetails {
  std::vector<DetailPair> before;          // each change's key with its value before
  std::vector<std::string> not_kept;       // labels neither Windows nor the own values took
  std::optional<std::string> stream_before;  // the own-values text as it was
};

// Writes the changes through the property store, what it refuses into the
// own values where the field may live there. With `in`, the item in its
// folder held open, its own values are read and written by its name there.
// `progress` follows the copy a picture's or audio file's change is written
// to; when it stops that, nothing is written (ERROR_OPERATION_ABORTED's text).
sys::Expected<SavedDetails, std::string> save_item_details(std::string_view path,
                                                           const std::vector<DetailPair>& changes,
                                                           const sys::ItemIn* in = nullptr,
                                                           const shell::EditProgressFn& progress = {});

}  // namespace orv::jobs
