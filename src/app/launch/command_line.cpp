/*
 * Walks the arguments once, left to right, and fills a StartPlan without acting on it or reporting
 * errors. Numbers and view names pass through two small parsers, and text they can't read leaves
 * the field empty while the walk goes on. When a switch is repeated, its last occurrence decides.
 */
#include "app/launch/command_line.h"

#include <array>

#include "core/unicode.h"

namespace orv::app {

std::optional<uint32_t> parse_u32_argument(std::string_view text) {
  if (text.starts_with('+')) text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  uint64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + uint64_t(c - '0');
    // Checked after each digit, so value stays below 2^32 before the next multiplication and the
    // 64-bit sum can't wrap, however long the text is.
    if (value > 0xFFFFFFFFull) return std::nullopt;
  }
  return uint32_t(value);
}

std::optional<core::ViewMode> view_mode_for_prefix(std::string_view text) {
  static constexpr std::array<std::pair<std::string_view, core::ViewMode>, 6> kNames{{
      {"details", core::ViewMode::Details},
      {"list", core::ViewMode::List},
      {"small icons", core::ViewMode::SmallIcons},
      {"large icons", core::ViewMode::LargeIcons},
      {"tiles", core::ViewMode::Tiles},
      {"thumbnails", core::ViewMode::Thumbnails},
  }};
  const std::string wanted = core::to_lower_full(text);
  // The table's order settles ambiguous prefixes: "l" gives List and "t" gives Tiles, while "la"
  // and "th" reach LargeIcons and Thumbnails.
  for (const auto& [name, mode] : kNames)
    if (name.starts_with(wanted)) return mode;
  return std::nullopt;
}

StartPlan parse_command_line(std::span<const std::string> args) {
  StartPlan plan;
  size_t i = 0;
  // The next argument as a switch's value; none (and nothing consumed) at the end.
  auto value = [&]() -> std::optional<std::string> {
    if (i + 1 >= args.size()) return std::nullopt;
    // Moves the loop's own index, so the value is taken even if it looks like a switch: "--filter
    // --view" filters by "--view".
    return args[++i];
  };
  for (; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--send") {
      // Set even when no words follow, as an empty list, so a bare "--send" still counts as a
      // send.
      plan.send_words = std::vector<std::string>(args.begin() + std::ptrdiff_t(i) + 1, args.end());
      break;
    } else if (a == "--give-back-folders") {
      // Acts at once: what came before is dropped, what follows is not read.
      plan = StartPlan{};
      plan.give_back_folders = true;
      break;
    } else if (a == "--open-window") {
      plan.open_window = true;
    } else if (a == "--restarted") {
      plan.restarted = true;
    } else if (a == "--hide-tree") {
      plan.hide_tree = true;
    } else if (a == "--format-dialog") {
      plan.format_dialog = true;
    } else if (a == "--view") {
      auto v = value();
      plan.view_mode = v ? view_mode_for_prefix(*v) : std::nullopt;
    } else if (a == "--filter") {
      plan.filter_text = value();
    } else if (a == "--second") {
      plan.second_folder = value();
    } else if (a == "--snapshot") {
      plan.snapshot = value();
    } else if (a == "--demo") {
      plan.demo = value();
    } else if (a == "--wait-for") {
      auto v = value();
      plan.wait_for = v ? parse_u32_argument(*v) : std::nullopt;
    } else if (a == "--admin-for") {
      auto v = value();
      plan.admin_minutes = v ? parse_u32_argument(*v) : std::nullopt;
    } else {
      plan.folder = a;
    }
  }
  return plan;
}

}  // namespace orv::app
