// Records read from a JSON value that was parsed before (an imported file).
// A parsed object holds each key once, so no key is ever a duplicate here;
// everything else reads as from the stored text.
#pragma once
#include <nlohmann/json.hpp>

#include "records/codec.h"

namespace orv::records {

template <class T>
ReadResult<T> from_value(nlohmann::json value) {
  if (!value.is_object() && !value.is_array()) return std::unexpected(ReadError{ReadErrorKind::WrongKind});
  std::string text;
  try {
    text = value.dump();
  } catch (const nlohmann::json::exception&) {
    return std::unexpected(ReadError{ReadErrorKind::Syntax});
  }
  return from_json<T>(text);
}

}  // namespace orv::records
