/*
 * Lets a job's thread block on pause, sleep or a user's answer while still noticing a stop. Flags
 * change under the control block's mutex and are then signalled. Replies travel through a separate
 * queue, shared by the two channel ends and guarded by its own mutex. The waits for an answer poll
 * that queue in slices of one beat and look at the stop flag between slices, because stopping
 * doesn't signal the queue.
 */
#include "jobs/control.h"

#include <chrono>

#include "sys/host_names.h"

namespace orv::jobs {

// Waits of a job's thread wake at this beat at the latest. The platform has
// no per-thread window messages to dispatch meanwhile; the beat only bounds
// how long a flag change can go unseen.
constexpr auto kBeat = std::chrono::milliseconds(50);

ConflictChoice conflict_dialog_choice(int index) {
  // The range check relies on Stop being the last enumerator: a choice added after it would come
  // back as Stop. Here -1 and 8 both give Stop.
  if (index < 0 || index > int(ConflictChoice::Stop)) return ConflictChoice::Stop;
  return static_cast<ConflictChoice>(index);
}

FailureChoice failure_dialog_choice(int index) {
  if (index < 0 || index > int(FailureChoice::Stop)) return FailureChoice::Stop;
  return static_cast<FailureChoice>(index);
}

std::string JobControl::current() const {
  std::lock_guard lock(mutex_);
  return current_;
}

void JobControl::set_current(std::string_view name) {
  std::lock_guard lock(mutex_);
  current_ = sys::display_name(name);
}

void JobControl::stop() {
  {
    // Set under the mutex although the flag is atomic: a waiter that has just tested it but isn't
    // asleep yet would otherwise miss the notification.
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  changed_.notify_all();
  remote_cancel_->cancel();
}

void JobControl::set_paused(bool paused) {
  {
    std::lock_guard lock(mutex_);
    paused_ = paused;
  }
  changed_.notify_all();
}

bool JobControl::wait_while_paused() {
  std::unique_lock lock(mutex_);
  while (paused_ && !stop_) changed_.wait_for(lock, kBeat);
  return !stop_;
}

bool JobControl::sleep_unless_stopped(int64_t ms) {
  std::unique_lock lock(mutex_);
  // The predicate looks at the stop flag alone, so a pause or resume wakes the thread but doesn't
  // shorten the sleep.
  changed_.wait_for(lock, std::chrono::milliseconds(ms), [&] { return stop_.load(); });
  return !stop_;
}

struct ReplyQueue {
  std::mutex mutex;
  std::condition_variable cv;
  std::deque<JobReply> replies;
  bool sender_open = true;
  bool receiver_open = true;
};

std::pair<ReplySender, ReplyReceiver> reply_channel() {
  auto q = std::make_shared<ReplyQueue>();
  return {ReplySender(q), ReplyReceiver(q)};
}

ReplySender::~ReplySender() {
  // A moved-from end holds no queue, so its destruction doesn't close the channel.
  if (!q_) return;
  {
    std::lock_guard lock(q_->mutex);
    q_->sender_open = false;
  }
  q_->cv.notify_all();
}

bool ReplySender::send(JobReply reply) const {
  if (!q_) return false;
  {
    std::lock_guard lock(q_->mutex);
    if (!q_->receiver_open) return false;
    q_->replies.push_back(std::move(reply));
  }
  q_->cv.notify_all();
  return true;
}

ReplyReceiver::~ReplyReceiver() {
  if (!q_) return;
  // No notification is needed here, as senders never wait; later sends see the flag and return
  // false.
  std::lock_guard lock(q_->mutex);
  q_->receiver_open = false;
  q_->replies.clear();
}

std::pair<ReplyReceiver::Status, std::optional<JobReply>> ReplyReceiver::receive(int64_t ms) {
  if (!q_) return {Status::Closed, std::nullopt};
  std::unique_lock lock(q_->mutex);
  q_->cv.wait_for(lock, std::chrono::milliseconds(ms), [&] { return !q_->replies.empty() || !q_->sender_open; });
  // Tested before the closed flag, so replies queued before the sender went are still delivered:
  // two sends and a close give Reply, Reply, Closed.
  if (!q_->replies.empty()) {
    JobReply r = std::move(q_->replies.front());
    q_->replies.pop_front();
    return {Status::Reply, std::move(r)};
  }
  if (!q_->sender_open) return {Status::Closed, std::nullopt};
  return {Status::TimedOut, std::nullopt};
}

std::optional<JobReply> wait_for_reply(JobControl& control, ReplyReceiver& replies, bool want_conflict) {
  while (!control.stopped()) {
    auto [status, r] = replies.receive(kBeat.count());
    if (status == ReplyReceiver::Status::Closed) return std::nullopt;
    if (status == ReplyReceiver::Status::TimedOut) continue;
    bool conflict = std::holds_alternative<reply::Answer>(*r);
    bool elevate = std::holds_alternative<reply::Elevate>(*r);
    if ((conflict && want_conflict) || (elevate && !want_conflict)) return r;
    // Stop comes with the stop flag, which ends the loop; other replies are dropped.
  }
  return std::nullopt;
}

std::optional<reply::Failure> wait_for_failure_answer(JobControl& control, ReplyReceiver& replies) {
  while (!control.stopped()) {
    auto [status, r] = replies.receive(kBeat.count());
    if (status == ReplyReceiver::Status::Closed) return std::nullopt;
    if (status == ReplyReceiver::Status::TimedOut) continue;
    // Any other kind, reply::Stop included, is already off the queue and lost; only the stop flag
    // or a closed channel ends the wait without an answer.
    if (const auto* answer = std::get_if<reply::Failure>(&*r)) return *answer;
  }
  return std::nullopt;
}

}  // namespace orv::jobs
