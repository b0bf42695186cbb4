#include "store/json_text.h"

#include "store/sqlite.h"

namespace orv::store {

StoreResult<std::string> json_text(const nlohmann::json& value, std::string_view what) {
  try {
    return value.dump();
  } catch (const nlohmann::json::exception& e) {
    return store_fail(StoreError::Kind::internal, std::string(what) + ": " + e.what());
  }
}

StoreResult<std::string> record_json(std::string json, std::string_view what) {
  if (!is_clean_text(json)) return store_fail(StoreError::Kind::internal, std::string(what) + ": text is not valid UTF-8");
  return json;
}

std::optional<nlohmann::json> parse_json(std::string_view text) {
  auto v = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (v.is_discarded()) return std::nullopt;
  return v;
}

}  // namespace orv::store
