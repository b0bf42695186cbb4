/*
 * Converts rules to and from JSON text, and supplies the codec for a clause's field, which hands
 * both directions to FieldImpl with one shared name table.
 */
#include "records/rules.h"

#include "records/folder_format.h"

namespace orv::records {
namespace {
// The length 10 is repeated in FieldImpl's arguments, so a new name changes both.
constexpr std::array<std::string_view, 10> kFieldNames = {
    "Name", "Extension", "Path", "Size", "Modified", "Created", "Kind", "Attributes", "Text", "Property"};
using FieldImpl = PropertyVariantCodec<core::ClauseField, core::ClauseFieldKind, 10>;
}  // namespace

void Codec<core::ClauseField>::write(std::string& out, const core::ClauseField& f) {
  FieldImpl::write(out, f, kFieldNames, core::ClauseFieldKind::Property);
}
// Has to pass the same names and the same Property kind as write.
bool Codec<core::ClauseField>::read(JsonReader& r, core::ClauseField& f) {
  return FieldImpl::read(r, f, kFieldNames, core::ClauseFieldKind::Property);
}

void serialize_rule(std::string& out, const core::Rule& r) { append_json(out, r); }
ReadResult<core::Rule> deserialize_rule(std::string_view t) { return from_json<core::Rule>(t); }

}  // namespace orv::records
