// The command line of a start, read into the plan that the start-up acts on.
#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/view.h"

namespace orv::app {

struct StartPlan {
  std::optional<std::string> folder;         // any argument that is no switch; the last wins
  std::optional<std::string> second_folder;  // --second
  std::optional<std::string> filter_text;    // --filter
  std::optional<core::ViewMode> view_mode;   // --view
  std::optional<std::string> demo;           // --demo
  std::optional<std::string> snapshot;       // --snapshot
  std::optional<std::vector<std::string>> send_words;  // --send and everything after it
  std::optional<uint32_t> wait_for;          // --wait-for
  std::optional<uint32_t> admin_minutes;     // --admin-for
  bool restarted = false;
  bool hide_tree = false;
  bool format_dialog = false;
  bool open_window = false;
  // --give-back-folders was read: nothing else of the plan is acted on.
  bool give_back_folders = false;

  bool operator==(const StartPlan&) const = default;
};

// Reads the arguments after the program's own path, left to right.
StartPlan parse_command_line(std::span<const std::string> args);

// Decimal digits with an optional leading "+" that fit 32 bits; none otherwise.
std::optional<uint32_t> parse_u32_argument(std::string_view text);

// The first view mode whose lower-cased English name begins with the
// lower-cased text ("" gives Details); none when no name does.
std::optional<core::ViewMode> view_mode_for_prefix(std::string_view text);

}  // namespace orv::app
