#include "jobs/kinds.h"

#include "core/path.h"
#include "i18n/translate.h"
#include "jobs/remote_items.h"
#include "sys/entry_kinds.h"

namespace orv::jobs {
namespace {

struct Opening {
  std::optional<UndoAction> action;
  std::optional<std::string> dest;
  bool remote = false;  // a server transfer: its record only names its downloads
};

// The record of each kind of request.
struct OpeningOf {
  using A = UndoAction;
  Opening operator()(const spec::Copy& s) const { return {A::Copy, s.dest.text(), !runs_here(s.sources, s.dest)}; }
  Opening operator()(const spec::Move& s) const { return {A::Move, s.dest.text(), !runs_here(s.sources, s.dest)}; }
  Opening operator()(const spec::CopyWithOptions& s) const { return {s.is_move ? A::Move : A::Copy, s.dest.text()}; }
  // Servers have no Recycle Bin: what goes there is deleted, past undoing.
  Opening operator()(const spec::Recycle& s) const { return runs_here(s.paths) ? Opening{A::Recycle} : Opening{}; }
  Opening operator()(const spec::DeleteByName&) const { return {A::Recycle}; }
  Opening operator()(const spec::Wipe&) const { return {}; }
  Opening operator()(const spec::Delete&) const { return {}; }
  Opening operator()(const spec::UndoLast&) const { return {}; }
  Opening operator()(const spec::UndoEntries&) const { return {}; }
  Opening operator()(const spec::Rename& s) const { return renamed_within_here(s.pairs) ? Opening{A::Rename} : Opening{}; }
  Opening operator()(const spec::NewFolders& s) const {
    return runs_here({}, s.base) ? Opening{A::CreateFolder, s.base.text()} : Opening{};
  }
  Opening operator()(const spec::Attributes&) const { return {A::Attributes}; }
  Opening operator()(const spec::Extract& s) const { return {A::Extract, s.dest.text()}; }
  Opening operator()(const spec::Archive& s) const { return {A::Zip, core::parent_path(s.dest.text())}; }
  Opening operator()(const spec::Sync&) const { return {A::Sync}; }
  Opening operator()(const spec::ConvertPictures& s) const { return {A::Convert, s.dest.text()}; }
  // Details are kept for undo at the job's end only.
  Opening operator()(const spec::Details&) const { return {}; }
  Opening operator()(const spec::Link& s) const { return {A::Link, s.dest.text()}; }
};

}  // namespace

void prepare_job_record(JobRecord& record, const JobSpec& spec) {
  Opening o = std::visit(OpeningOf{}, spec);
  record.action = o.action;
  if (!o.action) return;
  UndoOpened opened;
  if (o.dest) opened.dest = without_password(*o.dest);
  if (o.remote) opened.remote = true;
  record.opened = records::to_json(opened);
}

namespace {

// The record takes who its folder is as the job starts, so that what comes
// after a cut-off acts on that folder only while it is still the one there.
void note_destination(JobRecord& record) {
  if (!record.action) return;
  auto opened = records::from_json<UndoOpened>(record.opened);
  if (!opened || !opened->dest || opened->remote.value_or(false)) return;
  if (core::Location::parse(*opened->dest).server()) return;
  auto id = sys::item_identity(*opened->dest);
  if (!id) return;
  opened->dest_device = id->device;
  opened->dest_inode = id->inode;
  record.opened = records::to_json(*opened);
}

}  // namespace

JobOutcome run_job_kind(JobContext& ctx, JobSpec& spec) {
  if (ctx.record) note_destination(*ctx.record);
  return std::visit([&](auto& s) { return run_kind(ctx, s); }, spec);
}

}  // namespace orv::jobs
