// How the UI reaches a running job: the control block it shares with the job
// (current item, counters, stop and pause) and the channel of replies
// (conflict answers, the administrator answer, stop).
#pragma once
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

#include "remote/cancel.h"

namespace orv::jobs {

// The answers to a conflict question, in the order of the conflict dialog.
// The engine and the UI share this one list.
enum class ConflictChoice : uint8_t { Replace, KeepBoth, RenameExisting, KeepNewer, Skip, SkipIdentical, Resume, Stop };

// The choice behind the conflict dialog's answer `index`: 0 to 7 name the
// choices in the order above (6 Resume, 7 Stop); any other value is Stop, so
// an answer that can't be read never lets a job go on.
ConflictChoice conflict_dialog_choice(int index);

// The answers to the question about an item that failed, in the order of
// its buttons; any other index of the dialog is Stop.
enum class FailureChoice : uint8_t { Skip, SkipAll, Retry, Stop };
FailureChoice failure_dialog_choice(int index);

namespace reply {
struct Answer {
  ConflictChoice choice = ConflictChoice::Skip;
  std::optional<std::string> new_name;  // typed for KeepBoth
  bool apply_to_rest = false;           // "Do the same for the rest of this job"
};
struct Elevate {
  bool yes = false;  // go on as administrator for the refused items
};
struct Stop {};
struct Failure {
  FailureChoice choice = FailureChoice::Stop;
};
}  // namespace reply

using JobReply = std::variant<reply::Answer, reply::Elevate, reply::Stop, reply::Failure>;

// The control block of one running job, shared by its threads and the engine.
class JobControl {
 public:
  // The item in work as it is shown (sys::display_name of its name).
  std::string current() const;
  void set_current(std::string_view name);

  std::atomic<uint64_t> bytes_done{0};
  std::atomic<uint64_t> files_done{0};

  bool stopped() const { return stop_; }
  bool paused() const { return paused_; }
  // Stop is final (it also cuts short the job's remote operations); pause
  // may be set and cleared any number of times.
  void stop();
  void set_paused(bool paused);
  // What the job's threads answer to in their remote operations (a CancelScope each).
  const std::shared_ptr<remote::RemoteCancel>& remote_cancel() const { return remote_cancel_; }

  // Holds the job's thread while it is paused; false when the job is stopped.
  bool wait_while_paused();
  // Sleeps `ms` milliseconds, less when the job is stopped meanwhile; false when stopped.
  bool sleep_unless_stopped(int64_t ms);

 private:
  mutable std::mutex mutex_;  // the current item; pause and stop wake-ups
  std::condition_variable changed_;
  std::string current_;
  std::atomic<bool> stop_{false};
  std::atomic<bool> paused_{false};
  std::shared_ptr<remote::RemoteCancel> remote_cancel_ = std::make_shared<remote::RemoteCancel>();
};

struct ReplyQueue;

// The engine's end of a job's reply channel. A send never blocks.
class ReplySender {
 public:
  explicit ReplySender(std::shared_ptr<ReplyQueue> q) : q_(std::move(q)) {}
  ReplySender(ReplySender&&) = default;
  ReplySender& operator=(ReplySender&&) = default;
  ~ReplySender();
  // False when the job no longer listens.
  bool send(JobReply reply) const;

 private:
  std::shared_ptr<ReplyQueue> q_;
};

// The job's end.
class ReplyReceiver {
 public:
  ReplyReceiver() = default;  // closed
  explicit ReplyReceiver(std::shared_ptr<ReplyQueue> q) : q_(std::move(q)) {}
  ReplyReceiver(ReplyReceiver&&) = default;
  ReplyReceiver& operator=(ReplyReceiver&&) = default;
  ~ReplyReceiver();

  enum class Status : uint8_t { Reply, TimedOut, Closed };
  // The next reply, waiting at most `ms` milliseconds for one.
  std::pair<Status, std::optional<JobReply>> receive(int64_t ms);

 private:
  std::shared_ptr<ReplyQueue> q_;
};

std::pair<ReplySender, ReplyReceiver> reply_channel();

// Waits for the reply a job asked for: a conflict answer when `want_conflict`,
// else the administrator answer; replies of the other kind are dropped. None
// when the job is stopped or the engine closed the channel.
std::optional<JobReply> wait_for_reply(JobControl& control, ReplyReceiver& replies, bool want_conflict);
// Waits for the answer to a failed item's question; other replies are dropped.
std::optional<reply::Failure> wait_for_failure_answer(JobControl& control, ReplyReceiver& replies);

}  // namespace orv::jobs
