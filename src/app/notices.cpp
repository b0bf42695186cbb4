#include "app/notices.h"


namespace orv::app {
namespace {
std::vector<StartNotice>& pending() {
  static std::vector<StartNotice> list;
  return list;
}
}  // namespace

void add_start_notice(StartNotice notice) { pending().push_back(std::move(notice)); }
std::optional<StartNotice> take_next_start_notice() {
  if (pending().empty()) return std::nullopt;
  StartNotice next = std::move(pending().front());
  pending().erase(pending().begin());
  return next;
}
const std::vector<StartNotice>& start_notices() { return pending(); }

}  // namespace orv::app
