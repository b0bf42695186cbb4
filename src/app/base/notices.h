// Notices that the start-up leaves for the first window (jobs that didn't
// finish, the outcome of a staged restore), kept in order until the window
// shows them, one after the other.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/location.h"

namespace orv::store {
class Store;
struct InterruptedJob;
enum class StoreTrouble;
}

namespace orv::app {

enum class NoticeKind { Info = 0, Success = 1, Warning = 2, Error = 3 };

struct StartNotice {
  NoticeKind kind = NoticeKind::Info;
  std::string title;
  std::string detail;
  bool operator==(const StartNotice&) const = default;
};

void add_start_notice(StartNotice notice);
// The oldest notice left, taken by the window that shows it; none when all
// were shown.
std::optional<StartNotice> take_next_start_notice();
const std::vector<StartNotice>& start_notices();

// Settles the records the cut-off jobs left (what they made, found on the
// disk; their partial files removed), and gives each job what came of it.
void settle_interrupted_jobs(const store::Store& store, std::vector<store::InterruptedJob>& jobs);
// The hidden files their uploads left on servers go once each server can be
// reached and signed in to: tried at the start, then again whenever a listing
// of that server shows (`shown` the listed location's server).
void remove_server_leftovers_when_signed_in(const std::optional<core::ServerAddress>& shown = std::nullopt);

// The warning about the jobs that the last run left unfinished: each named
// with its destination and what came of it (the items finished, the partial
// files removed), and whether Undo takes back what they finished.
StartNotice interrupted_jobs_notice(const std::vector<store::InterruptedJob>& jobs);

// Why the database can't be written, naming its file: "The disk that holds
// {0} is full.", ...; empty when it can.
std::string store_trouble_reason(store::StoreTrouble trouble, const std::string& db_path);
// The warning that the database can't be written: why, and what it costs
// (jobs that can't be undone, changes not kept).
StartNotice store_trouble_notice(store::StoreTrouble trouble, const std::string& db_path);

// "{n} job didn't finish" / "{n} jobs didn't finish" in the user's language.
std::string interrupted_jobs_title(int64_t count);

}  // namespace orv::app
