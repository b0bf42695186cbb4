#include "jobs/moved_source.h"

#include <chrono>
#include <thread>

#include "i18n/translate.h"
#include "jobs/control.h"
#include "jobs/item_steps.h"
#include "shell/openers.h"
#include "sys/fs_file.h"
#include "sys/fs_walk.h"

namespace orv::jobs {

namespace {

// A refusal that may pass while the job waits: a file another program has
// in use. A lack of permission stays.
bool may_pass(uint32_t code) {
  return code == sys::ERROR_SHARING_VIOLATION || code == sys::ERROR_LOCK_VIOLATION || code == sys::ERROR_BUSY;
}

// Tries `remove` (`before_retry` runs after the first refusal, and once more
// at once), then for about two seconds while the file is in use, then says
// why the source stays.
template <class Remove, class BeforeRetry>
std::optional<std::string> remove_with_retries(JobControl& control, std::string_view source, Remove remove,
                                               BeforeRetry before_retry) {
  sys::Error last;
  for (int attempt = 0; attempt < 10; ++attempt) {
    auto removed = remove();
    if (removed || removed.error().code == sys::ERROR_FILE_NOT_FOUND ||
        removed.error().code == sys::ERROR_PATH_NOT_FOUND)
      return std::nullopt;
    last = removed.error();
    if (attempt == 0) {
      before_retry();
      continue;
    }
    if (control.stopped() || !may_pass(last.code)) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
  }
  auto holders = shell::apps_holding_file(source);
  if (holders.empty()) return os_error_text(last);
  std::string names;
  for (const auto& h : holders) names += (names.empty() ? "" : ", ") + h;
  return i18n::fill_placeholders(i18n::translate("", "it's open in {0}"), {names});
}

}  // namespace

std::optional<std::string> remove_moved_source(JobControl& control, std::string_view source) {
  return remove_with_retries(
      control, source, [&] { return sys::delete_file(source); }, [&] { clear_read_only(source); });
}

// A file's read-only attribute never keeps its name from being removed here,
// and clearing it by path could reach through a swapped folder: not touched.
std::optional<std::string> remove_moved_source(JobControl& control, const sys::ItemIn& source) {
  return remove_with_retries(
      control, source.path, [&] { return sys::delete_file_at(source); }, [] {});
}

}  // namespace orv::jobs
