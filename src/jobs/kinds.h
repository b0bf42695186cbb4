// The code of each kind of job: one run_kind overload per JobSpec variant,
// each in the file named after its kind. The runner hands every job to
// run_job_kind, which picks the overload; a kind's code writes its own row,
// file log and undo record through the context and answers the outcome.
#pragma once
#include "jobs/runner.h"
#include "jobs/spec.h"

namespace orv::jobs {

JobOutcome run_job_kind(JobContext& ctx, JobSpec& spec);

// What the engine's undo record of a job of this request is: its action (none
// for the kinds that keep no record of their own) and the items it opens with.
void prepare_job_record(JobRecord& record, const JobSpec& spec);

JobOutcome run_kind(JobContext& ctx, spec::Copy& s);             // copy_move.cpp
JobOutcome run_kind(JobContext& ctx, spec::Move& s);             // copy_move.cpp
JobOutcome run_kind(JobContext& ctx, spec::CopyWithOptions& s);  // copy_move.cpp
JobOutcome run_kind(JobContext& ctx, spec::Recycle& s);          // recycle.cpp
JobOutcome run_kind(JobContext& ctx, spec::DeleteByName& s);     // recycle.cpp
JobOutcome run_kind(JobContext& ctx, spec::Wipe& s);             // secure_delete.cpp
JobOutcome run_kind(JobContext& ctx, spec::Delete& s);           // delete.cpp
JobOutcome run_kind(JobContext& ctx, spec::UndoLast& s);         // undo.cpp
JobOutcome run_kind(JobContext& ctx, spec::UndoEntries& s);      // undo.cpp
JobOutcome run_kind(JobContext& ctx, spec::Rename& s);           // rename.cpp
JobOutcome run_kind(JobContext& ctx, spec::NewFolders& s);       // new_folders.cpp
JobOutcome run_kind(JobContext& ctx, spec::Attributes& s);       // attributes.cpp
JobOutcome run_kind(JobContext& ctx, spec::Extract& s);          // extract.cpp
JobOutcome run_kind(JobContext& ctx, spec::Archive& s);          // archive.cpp
JobOutcome run_kind(JobContext& ctx, spec::Sync& s);             // sync.cpp
JobOutcome run_kind(JobContext& ctx, spec::ConvertPictures& s);  // convert_pictures.cpp
JobOutcome run_kind(JobContext& ctx, spec::Details& s);          // details.cpp
JobOutcome run_kind(JobContext& ctx, spec::Link& s);             // link.cpp

}  // namespace orv::jobs
