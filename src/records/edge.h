// Records that cross the program's edges: the user's custom fields, the
// update announcement, and the request and reply lines of the instance pipe.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "core/properties.h"
#include "records/codec.h"

namespace orv::records {

// The `sha256` text is held as read; nothing in this record checks its length or digits.
struct Package {
  std::string url;
  uint64_t size = 0;   // bytes
  std::string sha256;  // hexadecimal
  bool operator==(const Package&) const = default;
};

// Either package may be absent, both included, so test each optional before using it.
struct Release {
  std::string version;  // "1.0.7"
  std::string page;
  std::string notes;
  std::optional<Package> installer;
  std::optional<Package> portable;
  bool operator==(const Release&) const = default;
};

// `ok` starts as false, so a Reply that nobody fills in reads as a failure.
struct Reply {
  bool ok = false;
  std::string text;
  bool operator==(const Reply&) const = default;
};

// `fields` ties each JSON key to a member. A new member needs an entry here to be stored.
template <>
struct Record<core::CustomField> {
  using F = core::CustomField;
  static constexpr auto fields = std::tuple{
      field("id", &F::id, Missing::Required), field("name", &F::name, Missing::Required),
      field("kind", &F::kind, Missing::Required), field("deleted", &F::deleted)};
};
// All three keys are Required: a package without its size or hash is not accepted.
template <>
struct Record<Package> {
  static constexpr auto fields = std::tuple{field("url", &Package::url, Missing::Required),
                                            field("size", &Package::size, Missing::Required),
                                            field("sha256", &Package::sha256, Missing::Required)};
};
template <>
struct Record<Release> {
  // Only `version` and `page` are Required, so an announcement may leave out the notes and either
  // package.
  static constexpr auto fields = std::tuple{
      field("version", &Release::version, Missing::Required), field("page", &Release::page, Missing::Required),
      field("notes", &Release::notes), field("installer", &Release::installer),
      field("portable", &Release::portable)};
};
// Both keys are Required, so a reply with nothing to say still carries an empty `text`.
template <>
struct Record<Reply> {
  static constexpr auto fields = std::tuple{field("ok", &Reply::ok, Missing::Required),
                                            field("text", &Reply::text, Missing::Required)};
};

// The setting custom.fields.
ReadResult<std::vector<core::CustomField>> deserialize_custom_field_list(std::string_view text);

}  // namespace orv::records
