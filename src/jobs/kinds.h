// The code of each kind of job: one run_kind overload per JobSpec variant,
// each in its own file under kinds/. The runner hands every job to
// run_job_kind, which picks the overload; a kind's code writes its own row,
// file log and undo record through the context and answers the outcome.
#pragma once
#include "jobs/runner.h"
#include "jobs/spec.h"

namespace orv::jobs {

JobOutcome run_job_kind(JobContext& ctx, JobSpec& spec);

JobOutcome run_kind(JobContext& ctx, spec::Copy& s);             // kinds/copy_move.cpp
JobOutcome run_kind(JobContext& ctx, spec::Move& s);             // kinds/copy_move.cpp
JobOutcome run_kind(JobContext& ctx, spec::CopyWithOptions& s);  // kinds/copy_move.cpp
JobOutcome run_kind(JobContext& ctx, spec::Recycle& s);          // kinds/recycle.cpp
JobOutcome run_kind(JobContext& ctx, spec::DeleteByName& s);     // kinds/recycle.cpp
JobOutcome run_kind(JobContext& ctx, spec::Wipe& s);             // kinds/wipe.cpp
JobOutcome run_kind(JobContext& ctx, spec::Delete& s);           // kinds/delete.cpp
JobOutcome run_kind(JobContext& ctx, spec::UndoLast& s);         // kinds/undo.cpp
JobOutcome run_kind(JobContext& ctx, spec::UndoEntries& s);      // kinds/undo.cpp
JobOutcome run_kind(JobContext& ctx, spec::Rename& s);           // kinds/rename.cpp
JobOutcome run_kind(JobContext& ctx, spec::NewFolders& s);       // kinds/new_folders.cpp
JobOutcome run_kind(JobContext& ctx, spec::Attributes& s);       // kinds/attributes.cpp
JobOutcome run_kind(JobContext& ctx, spec::Extract& s);          // kinds/extract.cpp
JobOutcome run_kind(JobContext& ctx, spec::Archive& s);          // kinds/archive.cpp
JobOutcome run_kind(JobContext& ctx, spec::Sync& s);             // kinds/sync.cpp
JobOutcome run_kind(JobContext& ctx, spec::ConvertPictures& s);  // kinds/convert_pictures.cpp
JobOutcome run_kind(JobContext& ctx, spec::Details& s);          // kinds/details.cpp
JobOutcome run_kind(JobContext& ctx, spec::Link& s);             // kinds/link.cpp

// The outcome of a kind whose code this build doesn't have yet: failed,
// with no row written.
JobOutcome kind_not_available(const JobContext& ctx);

}  // namespace orv::jobs
