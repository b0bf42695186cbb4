#include "jobs/kinds.h"

#include "i18n/translate.h"

namespace orv::jobs {

JobOutcome run_job_kind(JobContext& ctx, JobSpec& spec) {
  return std::visit([&](auto& s) { return run_kind(ctx, s); }, spec);
}

}  // namespace orv::jobs
