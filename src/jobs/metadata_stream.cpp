#include "jobs/metadata_stream.h"

#include <nlohmann/json.hpp>

#include <limits>
#include <mutex>
#include <shared_mutex>

#include "core/path.h"
#include "core/properties.h"
#include "i18n/translate.h"
#include "jobs/item_steps.h"
#include "shell/propstore.h"
#include "store/labels.h"
#include "sys/expected.h"
#include "sys/file_storage.h"
#include "sys/fs_walk.h"

namespace orv::jobs {
namespace {

using nlohmann::json;

// Larger streams are not ours to read.
constexpr size_t kMaxOwnText = 1 << 20;

std::shared_mutex g_fallback_lock;
OwnValuesFallback g_fallback;

json value_json(const core::MetaValue& v) {
  return std::visit(
      [](const auto& x) -> json {
        using T = std::decay_t<decltype(x)>;
        if constexpr (std::is_same_v<T, core::MetaEmpty>) return "Empty";
        else if constexpr (std::is_same_v<T, core::MetaText>) return json{{"Text", x.text}};
        else if constexpr (std::is_same_v<T, core::MetaList>) return json{{"List", x.items}};
        else if constexpr (std::is_same_v<T, core::MetaNumber>) return json{{"Number", x.value}};
        else return json{{"Date", x.ms}};
      },
      v);
}

std::optional<core::MetaValue> value_of(const json& j) {
  if (j.is_string()) {
    if (j.get_ref<const std::string&>() == "Empty") return core::MetaEmpty{};
    return std::nullopt;
  }
  if (!j.is_object() || j.size() != 1) return std::nullopt;
  auto it = j.begin();
  const std::string& name = it.key();
  const json& v = it.value();
  if (name == "Text" && v.is_string()) return core::MetaText{v.get<std::string>()};
  if (name == "List" && v.is_array()) {
    core::MetaList list;
    for (const auto& e : v) {
      if (!e.is_string()) return std::nullopt;
      list.items.push_back(e.get<std::string>());
    }
    return list;
  }
  if (name == "Number" && (v.is_number_unsigned() || v.is_number_integer()) && !v.is_number_float()) {
    if (v.is_number_integer() && !v.is_number_unsigned() && v.get<int64_t>() < 0) return std::nullopt;
    uint64_t n = v.get<uint64_t>();
    if (n > std::numeric_limits<uint32_t>::max()) return std::nullopt;
    return core::MetaNumber{static_cast<uint32_t>(n)};
  }
  if (name == "Date" && !v.is_number_float()) {
    if (v.is_number_unsigned()) {
      uint64_t n = v.get<uint64_t>();
      if (n > uint64_t(std::numeric_limits<int64_t>::max())) return std::nullopt;
      return core::MetaDate{static_cast<int64_t>(n)};
    }
    if (v.is_number_integer()) return core::MetaDate{v.get<int64_t>()};
  }
  return std::nullopt;
}

bool is_empty(const core::MetaValue& v) { return std::holds_alternative<core::MetaEmpty>(v); }

std::string label_of(std::string_view key) {
  if (const auto* field = core::meta_field_for_key(key)) return i18n::translate("", field->label);
  return i18n::translate("", "a detail");
}

}  // namespace

void set_own_values_fallback(OwnValuesFallback fallback) {
  std::unique_lock lock(g_fallback_lock);
  g_fallback = std::move(fallback);
}

OwnValuesFallback store_own_values_fallback(store::Store store) {
  OwnValuesFallback f;
  f.read = [store](std::string_view path) -> std::optional<std::string> {
    auto v = store::store_get_custom_values(store, core::path_key(path));
    if (!v || !*v) return std::nullopt;
    return std::string((*v)->begin(), (*v)->end());
  };
  f.write = [store](std::string_view path, const std::optional<std::string>& text) -> sys::Expected<void, std::string> {
    std::optional<std::vector<uint8_t>> bytes;
    if (text) bytes.emplace(text->begin(), text->end());
    if (auto s = store::store_set_custom_values(store, core::path_key(path), bytes); !s)
      return std::unexpected(s.error().text());
    return {};
  };
  return f;
}

std::optional<std::string> read_own_text(std::string_view path) {
  if (auto text = sys::read_stream(path, kOwnValuesStream, kMaxOwnText)) return std::move(*text);
  std::shared_lock lock(g_fallback_lock);
  if (!g_fallback.read) return std::nullopt;
  return g_fallback.read(path);
}

namespace {

// The item whose own values are read and written: by its name in an open
// folder where `in` is given, else by its path.
std::optional<std::string> own_text_of(std::string_view path, const sys::ItemIn* in) {
  if (!in) return read_own_text(path);
  if (auto text = sys::read_stream_in(*in, kOwnValuesStream, kMaxOwnText)) return std::move(*text);
  std::shared_lock lock(g_fallback_lock);
  if (!g_fallback.read) return std::nullopt;
  return g_fallback.read(path);
}

}  // namespace

std::optional<OwnValues> parse_own_values(std::string_view text) {
  json j = json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (!j.is_object()) return std::nullopt;
  OwnValues out;
  for (const auto& [key, v] : j.items()) {
    auto value = value_of(v);
    if (!value) return std::nullopt;
    out[key] = std::move(*value);
  }
  return out;
}

OwnValues read_own_values(std::string_view path) {
  auto text = read_own_text(path);
  if (!text) return {};
  return parse_own_values(*text).value_or(OwnValues{});
}

namespace {

OwnValues own_values_of(std::string_view path, const sys::ItemIn* in) {
  if (!in) return read_own_values(path);
  auto text = own_text_of(path, in);
  if (!text) return {};
  return parse_own_values(*text).value_or(OwnValues{});
}

}  // namespace

std::string own_values_text(const OwnValues& values) {
  json j = json::object();
  for (const auto& [key, v] : values)
    if (!is_empty(v)) j[key] = value_json(v);
  return j.dump(-1, ' ', false, json::error_handler_t::replace);
}

namespace {

sys::Expected<void, std::string> write_own_of(std::string_view path, const std::optional<std::string>& text,
                                              const sys::ItemIn* in) {
  std::shared_lock lock(g_fallback_lock);
  const auto& fb = g_fallback;
  if (text) {
    auto written = in ? sys::write_stream_in(*in, kOwnValuesStream, *text)
                      : sys::write_stream(path, kOwnValuesStream, *text);
    if (!written) {
      std::string stream_error = sys::io_error_text(written.error());
      if (!fb.write) return std::unexpected(stream_error);
      if (!fb.write(path, text)) return std::unexpected(stream_error);
      return {};
    }
    if (fb.write) return fb.write(path, std::nullopt);
    return {};
  }
  if (fb.write)
    if (auto s = fb.write(path, std::nullopt); !s) return s;
  auto removed = in ? sys::delete_stream_in(*in, kOwnValuesStream) : sys::delete_stream(path, kOwnValuesStream);
  if (!removed && removed.error().code != sys::ERROR_FILE_NOT_FOUND)
    return std::unexpected(sys::io_error_text(removed.error()));
  return {};
}

std::vector<core::MetaValue> details_of(std::string_view path, const std::vector<core::MetaField>& fields,
                                        const sys::ItemIn* in) {
  std::vector<shell::PropertyField> asked;
  asked.reserve(fields.size());
  for (const auto& f : fields) asked.push_back({f.key, f.kind});
  auto values = in ? shell::read_shell_properties_in(*in, asked) : shell::read_shell_properties(path, asked);
  values.resize(fields.size());
  bool any_beside = false;
  for (const auto& f : fields) any_beside |= f.keep_beside;
  if (!any_beside) return values;
  OwnValues own = own_values_of(path, in);
  for (size_t i = 0; i < fields.size(); ++i) {
    if (!fields[i].keep_beside || !is_empty(values[i])) continue;
    if (auto it = own.find(fields[i].key); it != own.end()) values[i] = it->second;
  }
  return values;
}

}  // namespace

sys::Expected<void, std::string> write_own_text(std::string_view path, const std::optional<std::string>& text) {
  return write_own_of(path, text, nullptr);
}

sys::Expected<void, std::string> write_own_text_in(const sys::ItemIn& item, const std::optional<std::string>& text) {
  return write_own_of(item.path, text, &item);
}

std::vector<core::MetaValue> read_item_details(std::string_view path, const std::vector<core::MetaField>& fields) {
  return details_of(path, fields, nullptr);
}

sys::Expected<SavedDetails, std::string> save_item_details(std::string_view path,
                                                           const std::vector<DetailPair>& changes,
                                                           const sys::ItemIn* in,
                                                           const shell::EditProgressFn& progress) {
  SavedDetails saved;
  saved.stream_before = own_text_of(path, in);
  const OwnValues own = saved.stream_before ? parse_own_values(*saved.stream_before).value_or(OwnValues{}) : OwnValues{};

  // The properties a picture or audio file holds are read and written in
  // one look at it, by its name in the held folder where there is one, else
  // by its path: each change's own before-value, so that undo gives every
  // property back its own, then all the changes it takes in one write.
  std::vector<shell::PropertyField> asked;
  std::vector<const core::MetaField*> fields;
  std::vector<shell::PropertyEdit> edits;
  for (const auto& [key, value] : changes) {
    const core::MetaField* field = core::meta_field_for_key(key);
    fields.push_back(field);
    if (field) asked.push_back({field->key, field->kind});
    edits.push_back({key, value});
  }
  auto written = in ? shell::save_shell_properties_in(*in, asked, edits, progress)
                    : shell::save_shell_properties(path, asked, edits, progress);
  // Stopped while the file was copied: it is as it was, and so are its own values.
  if (written.stopped) return std::unexpected(sys::system_message(sys::ERROR_OPERATION_ABORTED));
  size_t next = 0;
  for (size_t i = 0; i < changes.size(); ++i) {
    core::MetaValue before = core::MetaEmpty{};
    if (const core::MetaField* field = fields[i]) {
      before = written.before[next++];
      if (auto it = own.find(field->key); field->keep_beside && is_empty(before) && it != own.end())
        before = it->second;
    }
    saved.before.emplace_back(changes[i].first, std::move(before));
  }

  OwnValues changed = own;
  for (size_t i = 0; i < changes.size(); ++i) {
    const auto& [key, value] = changes[i];
    if (!written.refused[i]) {
      changed.erase(key);
      continue;
    }
    if (fields[i] && fields[i]->keep_beside)
      changed[key] = value;
    else
      saved.not_kept.push_back(label_of(key));
  }

  if (own != changed) {
    std::erase_if(changed, [](const auto& kv) { return is_empty(kv.second); });
    auto stored = write_own_of(path, changed.empty() ? std::nullopt : std::optional(own_values_text(changed)), in);
    if (!stored)
      return std::unexpected(i18n::fill_placeholders(
          i18n::translate("", "couldn't keep the rating or tags beside it ({0})"), {stored.error()}));
  }
  return saved;
}

}  // namespace orv::jobs
