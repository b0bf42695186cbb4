// The failure of a store operation: a SQLite failure or a condition of the
// database interface. Its text is SQLite's message or a short English
// description; callers show it as the detail of their own messages.
#pragma once
#include <string>

#include "sys/expected.h"

namespace orv::store {

struct StoreError {
  enum class Kind {
    sqlite,          // SQLite failed: code, extended code, message
    no_row,          // a query that had to return a row returned none
    column_index,    // a column index out of range
    column_type,     // a column's stored type differs from the one asked for
    conversion,      // a value could not be converted to or from its stored form
    parameter,       // parameter count or name does not match the statement
    invalid_text,    // text that is not valid UTF-8 or that holds a NUL character
    returned_rows,   // an execution that should return nothing returned rows
    internal,        // the program's own failure (a JSON writer), with its message
    io,              // a file step beside the database (rename, flush) failed
  };
  Kind kind = Kind::sqlite;
  int code = 0;           // primary SQLite result code (sqlite kind)
  int extended_code = 0;  // extended SQLite result code (sqlite kind)
  std::string message;    // SQLite's message, or details of the condition
  int system_errno = 0;   // the system's error behind a SQLite failure, when it tells one

  std::string text() const;
};

template <class T>
using StoreResult = sys::Expected<T, StoreError>;
using StoreStatus = sys::Expected<void, StoreError>;

inline std::unexpected<StoreError> store_fail(StoreError::Kind kind, std::string message) {
  return std::unexpected(StoreError{kind, 0, 0, std::move(message)});
}

}  // namespace orv::store
