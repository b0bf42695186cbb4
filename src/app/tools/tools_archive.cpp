// Archives: the add-to-an-archive dialog and its menus, the archive job, and
// extracting items or a whole archive, asking for a password first when
// the archive has one. A typed password lives in memory for this run only.
#include "app/base/prefs.h"
#include "app/tools/tools_text.h"
#include "app/tools/tools.h"
#include "core/path.h"
#include "core/unicode.h"
#include "i18n/translate.h"
#include "store/settings.h"
#include "store/store.h"
#include "sys/files.h"
#include "sys/host_names.h"
#include "tools/archive.h"
#include "tools/places.h"
#include "ui/shared_globals.h"
#include "vfs/archive_kind.h"
#include "vfs/archive_list.h"

namespace orv::app {
namespace {

using i18n::fill_placeholders;
using i18n::translate;

using tools_text::q, tools_text::s;

// The places a new archive can't be made in.
bool plain(std::string_view folder) { return tools::is_plain_place(folder); }

// The title a folder is shown with: its own name, or the drive's root.
std::string folder_title(std::string_view folder) {
  std::string leaf = core::path_leaf_name(folder);
  return leaf.empty() ? std::string(folder) : leaf;
}

// submit_extract and prompt_archive_password share this and differ only in label and button. The
// label arrives translated and must hold {0}, which becomes the archive's leaf name, so the
// question shows a short name and not the whole path.
ToolPrompt password_prompt(std::string_view archive, std::string label, std::string ok) {
  return {translate("", "This archive has a password"),
          fill_placeholders(label, {core::path_leaf_name(archive)}), std::move(ok), "", true};
}

}  // namespace

// Gives nothing when no dialog draft exists. The other display's folder is used only when it is
// both chosen and set; otherwise the draft's own folder serves. The result depends on the typed
// name and the draft's kind, so it has to be worked out while the draft is still there.
std::optional<std::string> ToolsController::archive_target_path() const {
  if (!draft_) return std::nullopt;
  const std::string& folder = draft_->use_other_folder && draft_->other_folder ? *draft_->other_folder : draft_->folder;
  // The typed name is the archive's name whole: ":" or "*" are its characters.
  return core::join_path(folder, sys::carried_name_from_typed(tools::archive_file_name(s(archive_->archive_name()), draft_->kind)));
}

// Gathers what the dialog needs into a local draft and puts it in draft_ only once the selection
// and folder have passed, so a refused call leaves the state as it was. The kind is the caller's
// if given, else the stored one, else whatever archive_dialog_index picks for none.
void ToolsController::open_archive_dialog(size_t display, std::optional<core::ArchiveKind> kind) {
  // A display number past the end means the last display: with two displays, 5 becomes 1.
  if (display >= host_.display_count()) display = host_.display_count() - 1;
  const std::string folder = host_.display_location(display).text();
  std::vector<core::Location> sources = host_.selection(display);
  if (sources.empty() || !plain(folder)) {
    host_.show_notice(0, translate("", "Select what goes in the archive"),
                      translate("", "Pick files or folders in a folder on a drive first."));
    return;
  }
  // Taken before the sources are moved into the draft. The check above has made sure the list
  // isn't empty, which paths.front() relies on.
  const std::vector<std::string> paths = jobs::texts_of(sources);
  // Links are followed, so a link to a folder counts as a folder when the name is proposed. If the
  // lookup fails, the item is treated as a file.
  auto first = sys::file_info(paths.front(), /*follow_links=*/true);
  const std::string base = tools::archive_base_name(paths, first && first->is_dir, folder_title(folder));
  ArchiveDraft d;
  d.sources = std::move(sources);
  d.folder = folder;
  // For display 0 the other one is 1; for any other display it is 0. Its folder is offered only
  // when an archive can be made there and its key differs from this folder's, otherwise the place
  // menu would list one folder twice.
  if (host_.display_count() >= 2) {
    std::string other = host_.display_location(display == 0 ? 1 : 0).text();
    if (plain(other) && core::path_key(other) != core::path_key(folder)) d.other_folder = other;
  }
  d.level = pref(kZipLevel);
  if (!kind)
    if (auto stored = store::store_get_setting_archive_kind(store::ui_store(), "archive.format"); stored && *stored)
      kind = **stored;
  // From here on the kind is a row number in the dialog's list, not an ArchiveKind;
  // archive_dialog_kind turns it back when the job is built.
  d.kind = tools::archive_dialog_index(kind);
  // A password typed for an earlier archive must not carry over to this one.
  archive_->set_password({});
  archive_->set_archive_name(q(sys::display_name(base) + std::string(tools::archive_dialog_row(d.kind).extension)));
  archive_->set_title(q(sys::display_name(tools::archive_summary(paths))));
  // The draft has to be in place before check_archive_target, which returns at once without one,
  // and the name must be set by then because it is what gets checked. The dialog opens last, with
  // its labels already filled.
  draft_ = std::move(d);
  check_archive_target();
  archive_->set_open(true);
}

// Works out again what the dialog shows from the draft and the typed name, so whatever changes
// either calls it afterwards. An empty target message means the name can be used;
// finish_archive_dialog decides by that.
void ToolsController::check_archive_target() {
  if (!draft_) return;
  const std::string folder = draft_->use_other_folder ? draft_->other_folder.value_or("") : draft_->folder;
  const auto& row = tools::archive_dialog_row(draft_->kind);
  archive_->set_format_name(q(row.label));
  archive_->set_password_allowed(row.password);
  archive_->set_target_message(q(tools::archive_name_error(s(archive_->archive_name()), folder, draft_->kind)));
  archive_->set_target_folder(q(sys::display_name(folder)));
  archive_->set_level_text(q(tools::compression_label(draft_->level)));
  archive_->set_target_place_text(q(draft_->use_other_folder ? translate("", "The other display's folder")
                                                             : translate("", "This folder")));
}

void ToolsController::show_archive_kind_menu(double x, double y) {
  std::vector<ToolMenuRow> rows;
  // With no draft the first row is ticked. A kind above 4 is taken as 4.
  const uint64_t current = draft_ ? std::min<uint64_t>(draft_->kind, 4) : 0;
  for (uint64_t r = 0; r < tools::kArchiveDialogKinds.size(); ++r) {
    const auto& row = tools::kArchiveDialogKinds[r];
    rows.push_back({std::string(row.label) + " (" + std::string(row.extension) + ")", r == current, false, false,
                    [weak = weak_from_this(), r] {
                      // The menu can outlive the controller, so its rows hold a weak pointer and
                      // do nothing once the controller is gone.
                      auto c = weak.lock();
                      if (!c) return;
                      // Remembered for the next dialog; a failed write is no matter.
                      (void)store::store_set_setting_archive_kind(store::ui_store(), "archive.format",
                                                                  tools::archive_dialog_kind(r));
                      // A choice after the dialog closed leaves the dialog alone.
                      if (!c->draft_) return;
                      c->draft_->kind = r;
                      const std::string name = s(c->archive_->archive_name());
                      // A blank name stays blank instead of turning into a bare extension.
                      if (!core::trim_white(name).empty()) c->archive_->set_archive_name(q(tools::rename_for_kind(name, r)));
                      // Dropped when the new format takes no password, so it doesn't come back if
                      // the user later switches to one that does.
                      if (!tools::archive_dialog_row(r).password) c->archive_->set_password({});
                      c->check_archive_target();
                    }});
  }
  host_.show_menu(std::move(rows), x, y);
}

void ToolsController::show_archive_level_menu(double x, double y) {
  std::vector<ToolMenuRow> rows;
  // Level 2 is ticked when there is no draft to read it from.
  const uint64_t current = draft_ ? draft_->level : 2;
  for (uint64_t r = 0; r < tools::kCompressionLevels.size(); ++r)
    rows.push_back({std::string(tools::kCompressionLevels[r]), r == current, false, false,
                    [weak = weak_from_this(), r] {
                      auto c = weak.lock();
                      if (!c) return;
                      if (c->draft_) c->draft_->level = r;
                      c->check_archive_target();
                    }});
  host_.show_menu(std::move(rows), x, y);
}

void ToolsController::show_archive_place_menu(double x, double y) {
  const bool other = draft_ && draft_->use_other_folder;
  // Makes the action for either row. The folder is tested again at the time of the choice, because
  // the draft may have been replaced since the menu opened; the flag is thus not set without a
  // folder behind it.
  auto choose = [weak = weak_from_this()](bool use_other) {
    return [weak, use_other] {
      auto c = weak.lock();
      if (!c) return;
      if (c->draft_) c->draft_->use_other_folder = use_other && c->draft_->other_folder;
      c->check_archive_target();
    };
  };
  std::vector<ToolMenuRow> rows{{translate("", "This folder"), !other, false, false, choose(false)}};
  if (draft_ && draft_->other_folder)
    rows.push_back({translate("", "The other display's folder"), other, false, false, choose(true)});
  host_.show_menu(std::move(rows), x, y);
}

// Creating submits the job; otherwise the draft is thrown away. Both ways end with the password
// cleared and the dialog closed, while the early returns leave the dialog open with its draft
// untouched.
void ToolsController::finish_archive_dialog(bool create) {
  if (create) {
    // The name may have changed since the last check, and the next line relies on a fresh message.
    check_archive_target();
    if (core::trim_white(s(archive_->archive_name())).empty() || !archive_->target_message().isEmpty()) return;
    // Must come before the draft is moved out and reset, since the path is built from it. No
    // target means no draft, so past the next line draft_ holds a value.
    auto target = archive_target_path();
    if (!target) return;
    ArchiveDraft d = std::move(*draft_);
    draft_.reset();
    jobs::spec::Archive job;
    job.sources = std::move(d.sources);
    job.dest = core::Location::parse(std::move(*target));
    // Copied before the field is cleared, and passed on only if the chosen format takes a
    // password.
    const std::string password = s(archive_->password());
    if (tools::archive_dialog_row(d.kind).password && !password.empty()) job.password = password;
    archive_->set_password({});
    // Capped before the cast, so a level of 7 becomes 3.
    job.level = static_cast<jobs::ArchiveLevel>(std::min<uint64_t>(d.level, 3));
    job.format = tools::archive_dialog_kind(d.kind);
    host_.submit_job(std::move(job), {});
  } else {
    draft_.reset();
    archive_->set_password({});
  }
  archive_->set_open(false);
  host_.refresh_display(host_.active_display());
}

// Turns selected paths into paths inside the archive by cutting off the archive's own path and the
// backslashes after it: in C:\a\x.zip, the item C:\a\x.zip\docs\n.txt becomes docs\n.txt. Does
// nothing when the display isn't inside an archive.
void ToolsController::extract_archive_items(size_t display, const std::string& destination) {
  const core::Location folder = host_.display_location(display);
  const std::string archive(folder.archive_file());
  if (archive.empty()) return;
  std::vector<std::string> inner;
  for (const core::Location& item : host_.selection(display)) {
    const std::string& path = item.text();
    std::string rest = path.size() > archive.size() ? path.substr(archive.size()) : std::string();
    while (!rest.empty() && rest.front() == '\\') rest.erase(0, 1);
    // Nothing is left when the item is the archive itself, so it is passed over.
    if (!rest.empty()) inner.push_back(std::move(rest));
  }
  // Has to stop here: an Extract job with an empty item list stands for the whole archive, as
  // extract_whole_archive uses it.
  if (inner.empty()) return;
  submit_extract(
      jobs::spec::Extract{core::Location::parse(archive), std::move(inner), core::Location::parse(destination)});
}

void ToolsController::extract_whole_archive(const std::string& archive, const std::optional<std::string>& destination) {
  submit_extract(jobs::spec::Extract{
      core::Location::parse(archive), {}, core::Location::parse(tools::whole_archive_target(archive, destination))});
}

// Submits at once if these items need no password. Otherwise the job waits in the prompt's
// callback; text returned from there is the problem to show, and nullopt ends the question.
void ToolsController::submit_extract(jobs::spec::Extract job) {
  if (!vfs::archive_needs_password(job.archive.text(), job.items)) {
    host_.submit_job(std::move(job), {});
    return;
  }
  host_.show_prompt(
      password_prompt(job.archive.text(), translate("", "Type the password for {0}."), translate("", "Extract")),
      [weak = weak_from_this(), job](const std::string& typed) -> std::optional<std::string> {
        auto c = weak.lock();
        if (!c) return std::nullopt;
        if (typed.empty()) return translate("", "Type the password.");
        // Tried first, so that a wrong one is said here and not by a failed job.
        if (auto problem = tools::archive_password_problem(job.archive.text(), typed)) return *problem;
        // The job itself carries no password, so it has to be remembered before the job is
        // submitted.
        vfs::remember_archive_password(job.archive.text(), typed);
        c->host_.submit_job(job, {});
        return std::nullopt;
      });
}

// Asks for the password of the archive the display is in, then refreshes that display so its
// contents can be listed.
void ToolsController::prompt_archive_password(size_t display) {
  const core::Location folder = host_.display_location(display);
  const std::string archive(folder.archive_file());
  if (archive.empty()) return;
  host_.show_prompt(
      password_prompt(archive, translate("", "Type the password for {0} to see what's inside."),
                      translate("", "Open")),
      [weak = weak_from_this(), archive, display](const std::string& typed) -> std::optional<std::string> {
        auto c = weak.lock();
        if (!c) return std::nullopt;
        if (typed.empty()) return translate("", "Type the password.");
        // list_archive takes no password of its own, so the typed one is remembered first and
        // tried by listing. If the listing fails for whatever reason it is forgotten again, and
        // later calls don't pick up a wrong one.
        vfs::remember_archive_password(archive, typed);
        if (auto listed = vfs::list_archive(archive); !listed) {
          vfs::forget_archive_password(archive);
          // Only a password error blames the password; other failures, such as an archive that
          // can't be read, show their own text.
          if (listed.error().kind == vfs::ArchiveError::Password) return translate("", "That isn't its password.");
          return listed.error().text;
        }
        c->host_.refresh_display(display);
        return std::nullopt;
      });
}

}  // namespace orv::app
