/*
 * Gives job kinds, job states and undo actions their stored texts, and reads undo actions back.
 * Kinds are looked up by value, while states and actions use the enum's number as the array index.
 */
#include "jobs/stored_texts.h"

#include <array>
#include <utility>

namespace orv::jobs {
namespace {

// Undo shares "rename" with Rename, so a kind can't be told from its text alone.
constexpr std::array<std::pair<JobKind, std::string_view>, 15> kKinds = {{
    {JobKind::Copy, "copy"},
    {JobKind::Move, "move"},
    {JobKind::Recycle, "recycle"},
    {JobKind::Delete, "delete"},
    {JobKind::Wipe, "secure_delete"},
    {JobKind::Rename, "rename"},
    {JobKind::NewFolders, "create_folder"},
    {JobKind::Extract, "extract"},
    {JobKind::Archive, "archive"},
    {JobKind::Attributes, "attributes"},
    {JobKind::Details, "metadata"},
    {JobKind::Sync, "sync"},
    {JobKind::Link, "link"},
    {JobKind::ConvertPictures, "image_convert"},
    {JobKind::Undo, "rename"},
}};

// Must keep JobState's order: value 2 gives "running". The index isn't checked, so a new state
// needs its text here.
constexpr std::array<std::string_view, 7> kStates = {"queued", "counting", "running", "waiting_user",
                                                     "done",   "failed",   "aborted"};

// The position counts both ways: "rename" at index 2 reads back as UndoAction value 2.
constexpr std::array<std::string_view, 13> kActions = {"copy",    "move",    "rename",     "create_folder", "link",
                                                       "recycle", "sync",    "zip",        "extract",       "convert",
                                                       "attributes", "metadata", "label"};

}  // namespace

std::string_view stored_job_kind(JobKind kind) {
  for (const auto& [k, text] : kKinds)
    if (k == kind) return text;
  // A kind without a row gives an empty text.
  return {};
}

std::string_view stored_job_state(JobState state) { return kStates[static_cast<size_t>(state)]; }

std::string_view undo_action_text(UndoAction action) { return kActions[static_cast<size_t>(action)]; }

std::optional<UndoAction> undo_action_from_text(std::string_view text) {
  for (size_t i = 0; i < kActions.size(); ++i)
    if (kActions[i] == text) return static_cast<UndoAction>(i);
  return std::nullopt;
}

}  // namespace orv::jobs
