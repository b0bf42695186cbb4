// Records read from a JSON value that was parsed before (an imported file).
// A parsed object holds each key once, so no key is ever a duplicate here;
// everything else reads as from the stored text.
#pragma once
#include <nlohmann/json.hpp>
#include <string>

#include "records/codec.h"
#include "sys/expected.h"

namespace orv::records {

// The compact text of a parsed value, written without recursion, so a value
// nested however deep can't overflow the stack (its skipped parts may nest
// deeper than a record reads). A string that isn't UTF-8 fails (syntax).
sys::Expected<std::string, ReadError> value_text(const nlohmann::json& value);

template <class T>
ReadResult<T> from_value(nlohmann::json value) {
  if (!value.is_object() && !value.is_array()) return std::unexpected(ReadError{ReadErrorKind::WrongKind});
  auto text = value_text(value);
  if (!text) return std::unexpected(text.error());
  return from_json<T>(*text);
}

}  // namespace orv::records
