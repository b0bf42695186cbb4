// What the tests of records call that the program itself never does: the
// one surface of the library that tests alone use (scripts/unused-functions
// takes what is declared here for test hooks). It includes nothing of the
// library, so that any of its files may include it.
#pragma once
#include <string_view>

#include "sys/expected.h"

namespace orv::records {

struct ReadError;

// Checks that the text is one well-formed JSON value.
sys::Expected<void, ReadError> check_json(std::string_view text);

}  // namespace orv::records
