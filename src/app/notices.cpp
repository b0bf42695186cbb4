#include "app/notices.h"

#include <utility>

namespace orv::app {
namespace {
std::vector<StartNotice>& pending() {
  static std::vector<StartNotice> list;
  return list;
}
}  // namespace

void add_start_notice(StartNotice notice) { pending().push_back(std::move(notice)); }
std::vector<StartNotice> take_start_notices() { return std::exchange(pending(), {}); }
const std::vector<StartNotice>& start_notices() { return pending(); }

}  // namespace orv::app
