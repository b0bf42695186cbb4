// JSON texts of stored values: compact writing of free-form values (job specs,
// undo items, any-value settings), the check of a record writer's text, and a
// parse that gives none instead of throwing.
#pragma once
#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>

#include "store/error.h"

namespace orv::store {

// The value written compactly; a failure (a string that is not UTF-8) is an
// internal error whose text starts with `what` ("settings serialize").
StoreResult<std::string> json_text(const nlohmann::json& value, std::string_view what);

// A record's JSON text as its writer made it. The writer copies strings as
// they are, so text that is not UTF-8 is its failure: an internal error whose
// text starts with `what` ("filter serialize"); nothing is to be written.
StoreResult<std::string> record_json(std::string json, std::string_view what);

// Whether the text is one JSON value as RFC 8259 writes it (nested at most
// 1,000 deep), which SQLite's json_valid() accepts as well. False says
// nothing of SQLite's own judgement: it accepts a little more.
bool is_json_text(std::string_view text);

// The text as one complete JSON value; none when it is not one.
std::optional<nlohmann::json> parse_json(std::string_view text);

}  // namespace orv::store
