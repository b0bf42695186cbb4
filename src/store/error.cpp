/*
 * Turns a StoreError into one line of text. Some kinds put a fixed prefix before the message,
 * sqlite and no_row fall back to a default when the message is empty, and returned_rows ignores
 * the message.
 */
#include "store/error.h"

namespace orv::store {

std::string StoreError::text() const {
  switch (kind) {
    case Kind::sqlite:
      return message.empty() ? "database error " + std::to_string(extended_code) : message;
    case Kind::no_row:
      return message.empty() ? "query returned no rows" : message;
    case Kind::column_index:
      return "invalid column index: " + message;
    case Kind::column_type:
      return "invalid column type: " + message;
    case Kind::conversion:
      return "conversion failure: " + message;
    case Kind::parameter:
      return "parameter mismatch: " + message;
    case Kind::invalid_text:
      return "invalid text: " + message;
    case Kind::returned_rows:
      return "execute returned results";
    case Kind::internal:
    case Kind::io:
      return message;
  }
  return message;
}

}  // namespace orv::store
