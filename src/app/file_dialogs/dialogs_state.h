// What the attributes, copy-options and convert dialogs of one window keep
// while they are open, keyed by the window. UI thread only.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "app/file_dialogs/attribute_checks.h"
#include "app/window/window_state.h"
#include "core/location.h"
#include "records/options.h"

namespace orv::app {

// The attributes dialog: the items and the rows as found and as answered.
struct AttributesDraft {
  std::vector<core::Location> items;
  AttributeChoices found{};
  AttributeChoices now{};
};

// A copy or move with options waiting for the dialog's answer.
struct PendingCopy {
  std::vector<core::Location> sources;
  core::Location destination;
  bool move = false;
  records::CopyUpdate update = records::CopyUpdate::Ask;
};

// A picture conversion waiting for the dialog's answer.
struct PendingConversion {
  std::vector<core::Location> pictures;
  core::Location folder;                       // where the new pictures go by default
  std::optional<core::Location> other_folder;  // the other display's, when it can take them
  bool use_other = false;
  records::PictureFormat format = records::PictureFormat::Jpeg;
};

struct FileDialogsState {
  std::optional<AttributesDraft> attributes;
  std::optional<PendingCopy> copy;
  std::optional<PendingConversion> conversion;
};

FileDialogsState& file_dialogs_of(WindowState& window);

}  // namespace orv::app
