// The options of copying with options: the name filter of `only`, and the
// step that brings a copied file's metadata in line with the options.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "records/options.h"

namespace orv::sys {
struct ItemIn;
}  // namespace orv::sys

namespace orv::jobs {

// True when every option is at its default (nothing to apply after a copy).
bool copy_options_are_default(const records::CopyOptions& options);

// Whether a file of this leaf name is copied: `only` split at ';' into
// wildcard patterns over the whole name, letter case ignored; no patterns
// take every name.
bool only_filter_passes(const records::CopyOptions& options, std::string_view name);

// Dates and attributes, the access list and the alternate streams of the
// copy, as the options say; every failure is ignored. With `in`, the copy
// is that item of its open folder, changed there by its name (never through
// a link put in the folder's place), else by its path.
void apply_copy_options(std::string_view source, std::string_view destination, const records::CopyOptions& options,
                        const sys::ItemIn* in = nullptr);

// The names of the item's alternate streams; empty when there are none or
// they can't be read.
std::vector<std::string> list_alternate_streams(std::string_view path);

}  // namespace orv::jobs
