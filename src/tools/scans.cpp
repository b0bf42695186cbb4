#include "tools/scans.h"

#include <algorithm>


#include "core/format.h"
#include "core/path.h"
#include "core/properties.h"
#include "shell/propstore.h"
#include "sys/clock.h"
#include "sys/expected.h"
#include "sys/files.h"
#include "sys/fs_file.h"
#include "sys/systime.h"
#include "sys/utf16.h"
#include "tools/property_value.h"
#include "vfs/listing.h"

namespace orv::tools {
namespace {

constexpr uint64_t kLargestText = 64ull * 1024 * 1024;

bool is_name_surrogate(uint32_t tag) { return tag == sys::IO_REPARSE_TAG_SYMLINK || tag == sys::IO_REPARSE_TAG_MOUNT_POINT; }

jobs::SeenItem seen(const core::SyncSide& side) { return {side.is_dir ? 0 : side.size, side.modified, side.is_dir}; }

}  // namespace

bool read_text_file_into(std::string_view path, std::string& text) {
  text.clear();
  if (vfs::is_online_only(path)) return false;
  auto info = sys::file_info(path, /*follow_links=*/true);
  if (!info || info->is_dir || info->size > kLargestText) return false;
  auto file = sys::open_file(path);
  if (!file) return false;
  // Straight into the text: sized from the facts, grown if the file grew meanwhile.
  size_t used = 0;
  text.resize(std::max<size_t>(static_cast<size_t>(info->size) + 1, 4096));
  for (;;) {
    if (used == text.size()) text.resize(text.size() * 2);
    auto n = file->read(text.data() + used, text.size() - used);
    if (!n) return false;
    if (*n == 0) break;
    used += *n;
    if (used > kLargestText) return false;
  }
  text.resize(used);
  if (used >= 2 && static_cast<unsigned char>(text[0]) == 0xFF && static_cast<unsigned char>(text[1]) == 0xFE) {
    auto units = sys::utf16le_units(
        std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()) + 2, used - 2));
    text = sys::utf16_to_utf8_lossy(units);
    return true;
  }
  if (!sys::is_valid_utf8(text)) text = sys::utf16_to_utf8_lossy(sys::utf8_to_utf16(text));
  return true;
}

std::optional<std::string> read_text_file(std::string_view path) {
  std::string text;
  if (!read_text_file_into(path, text)) return std::nullopt;
  return text;
}

bool is_plain_folder(const sys::FindData& d) {
  return (d.attributes & sys::FILE_ATTRIBUTE_DIRECTORY) && !(d.attributes & sys::FILE_ATTRIBUTE_REPARSE_POINT);
}

bool is_other_reparse_folder(const sys::FindData& d) {
  return (d.attributes & sys::FILE_ATTRIBUTE_DIRECTORY) && (d.attributes & sys::FILE_ATTRIBUTE_REPARSE_POINT) &&
         !is_name_surrogate(d.reparse_tag);
}

std::optional<core::PropertyValue> read_rule_property(std::string_view path, uint8_t index) {
  const core::PropertyDef* row = core::property_row(index);
  // The program's own details and the custom fields, as the columns show them.
  if (index >= core::kFirstCustomIndex || (row && core::is_own_property(*row))) return read_property_value(path, index);
  if (!row) return std::nullopt;
  auto value = shell::read_property_display(path, row->key);
  if (!value) return std::nullopt;
  core::PropertyValue out;
  out.text = std::move(value->first);
  if (value->second) {
    out.has_number = true;
    out.number = *value->second;
  }
  return out;
}

core::RuleItem rule_item(const sys::FindData& d, std::string_view folder) {
  core::RuleItem item;
  item.name = d.name;
  item.folder = folder;
  item.size = d.size;
  item.modified = std::max<int64_t>(d.modified_ms, 0);
  item.created = std::max<int64_t>(d.created_ms, 0);
  item.attributes = d.attributes;
  item.is_folder = is_plain_folder(d);
  return item;
}

bool path_matches_filter(std::string_view path, const core::CompiledRule& rule) {
  auto d = sys::find_first_file(path);
  if (!d) return false;
  std::string folder = core::parent_path(path).value_or("");
  const std::string full(path);
  return core::rule_matches_with(rule, rule_item(*d, folder), [&] { return read_text_file(full); },
                                 [&](uint8_t i) { return read_rule_property(full, i); });
}

std::vector<core::SyncItem> walk_compare_side(std::string_view root, bool subfolders, const core::CompiledRule& rule,
                                              const core::SkipPattern& skip, const std::atomic<bool>* stop) {
  std::vector<core::SyncItem> out;
  const bool has_skip = !skip.patterns.empty() || skip.regex;
  const bool filtered = !rule.clauses.empty();
  std::vector<std::string> stack{std::string()};  // relative folders; "" is the root
  while (!stack.empty()) {
    if (stop && stop->load(std::memory_order_relaxed)) break;
    std::string rel = std::move(stack.back());
    stack.pop_back();
    const std::string folder = rel.empty() ? std::string(root) : core::join_path(root, rel);
    auto handle = sys::find_first_file_ex(core::join_path(folder, "*"));
    if (!handle) continue;
    auto entries = sys::find_next_files(*handle);
    if (!entries) continue;
    for (auto& e : *entries) {
      if (has_skip && core::skip_pattern_matches_name(skip, e.name)) continue;
      std::string child = rel.empty() ? e.name : rel + '\\' + e.name;
      if (is_plain_folder(e)) {
        if (!subfolders) continue;
        out.push_back({child, 0, e.modified_ms, true, e.mode});
        stack.push_back(std::move(child));
        continue;
      }
      if (is_other_reparse_folder(e)) continue;
      if (filtered) {
        const std::string path = core::join_path(folder, e.name);
        if (!core::rule_matches_with(rule, rule_item(e, folder), [&] { return read_text_file(path); },
                                     [&](uint8_t i) { return read_rule_property(path, i); }))
          continue;
      }
      out.push_back({std::move(child), e.size, e.modified_ms, false, e.mode});
    }
  }
  return out;
}

sys::Expected<core::CompiledRule, std::string> compile_rule_now(const core::Rule& rule) {
  auto compiled = core::compile_rule(rule, sys::now_ms(), sys::utc_from_local);
  if (!compiled) return std::unexpected(compiled.error().message);
  return std::move(*compiled);
}

std::optional<jobs::SyncOp> sync_item_step(std::string_view left_root, std::string_view right_root,
                                           core::SyncDirection direction, const core::SyncRow& row) {
  const core::Location left = core::Location::parse(core::join_path(left_root, core::sync_left_path(row)));
  const core::Location right = core::Location::parse(core::join_path(right_root, core::sync_right_path(row)));
  auto copy_right = [&]() -> jobs::SyncOp {
    return jobs::CopyEntry{left, right, row.right ? std::optional(seen(*row.right)) : std::nullopt};
  };
  auto copy_left = [&]() -> jobs::SyncOp {
    return jobs::CopyEntry{right, left, row.left ? std::optional(seen(*row.left)) : std::nullopt};
  };
  switch (row.action) {
    case core::SyncAction::CopyRight:
      if (!row.left) return std::nullopt;
      return copy_right();
    case core::SyncAction::CopyLeft:
      if (!row.right) return std::nullopt;
      return copy_left();
    case core::SyncAction::DeleteRight:
      if (!row.right) return std::nullopt;
      return jobs::DeleteEntry{right, seen(*row.right)};
    case core::SyncAction::Conflict:
      if (direction == core::SyncDirection::Both && row.left && row.right && row.left->modified < row.right->modified)
        return copy_left();
      if (!row.left) return std::nullopt;
      return copy_right();
    case core::SyncAction::Nothing: break;
  }
  return std::nullopt;
}

}  // namespace orv::tools
