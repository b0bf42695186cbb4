// The texts jobs leave in the store: the kind and state of a job row and the
// action of an undo record. Each engine value has exactly one stored text,
// given by the one table of stored_texts.cpp.
#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

namespace orv::jobs {

// The kinds of work whose code writes a job row.
enum class JobKind : uint8_t {
  Copy,
  Move,
  Recycle,
  Delete,
  Wipe,            // secure deletion
  Rename,
  NewFolders,
  Extract,
  Archive,
  Attributes,
  Details,
  Sync,
  Link,
  ConvertPictures,
  Undo,            // the table admits no undo kind: stored as a rename
};

// The row's `kind` text: "copy", ..., "secure_delete" for Wipe, "rename" for Undo.
std::string_view stored_job_kind(JobKind kind);

// The states a job row goes through; pause is never stored.
enum class JobState : uint8_t { Queued, Counting, Running, WaitingUser, Done, Failed, Aborted };

std::string_view stored_job_state(JobState state);

enum class UndoAction : uint8_t {
  Copy,
  Move,
  Rename,
  CreateFolder,
  Link,
  Recycle,
  Sync,
  Zip,
  Extract,
  Convert,
  Attributes,
  Metadata,
  Label,
};

std::string_view undo_action_text(UndoAction action);
// Exact, case-sensitive; none for any other text.
std::optional<UndoAction> undo_action_from_text(std::string_view text);

}  // namespace orv::jobs
