#include "jobs/kinds.h"

#include "i18n/translate.h"

namespace orv::jobs {

JobOutcome run_job_kind(JobContext& ctx, JobSpec& spec) {
  return std::visit([&](auto& s) { return run_kind(ctx, s); }, spec);
}

JobOutcome kind_not_available(const JobContext&) {
  return JobFailed{std::string(i18n::tr("This kind of job can't run yet")), {}};
}

}  // namespace orv::jobs
