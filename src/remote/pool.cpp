/*
 * Runs file operations on FTP and SFTP servers over sessions kept open between calls. The public
 * functions build a transcript line and a lambda for one RemoteSession, and run_logged passes them
 * to run_pooled, which takes an idle session or connects, runs the lambda and puts the session
 * back. Sessions sit in one map under a mutex, keyed by server; while an operation runs, its
 * session is out of the map, so no two threads share one. A cancel or an unreachable server closes
 * the session instead of returning it, and an operation that lost a pooled session may run once
 * more on a new one.
 */
#include "remote/pool.h"

#include <atomic>
#include <future>
#include <mutex>
#include <unordered_map>

#include "remote/cancel.h"
#include "remote/connectors.h"
#include "remote/sign_in_and_transcript.h"
#include "remote/limits.h"
#include "sys/expected.h"
#include "sys/host_names.h"

namespace orv::remote {
namespace {

// A session waiting for its next use. since_ms is the monotonic_ms() reading taken when it came
// back to the pool, not when it was opened, so every use restarts its idle time.
struct IdleSession {
  SessionPtr session;
  int64_t since_ms = 0;
};

// The lock guards the map and its lists; operations run after it has been released. Each list is
// in order of return, oldest first, because sessions are added at the back with their time read
// under the lock.
struct ConnectionPool {
  std::mutex lock;
  std::unordered_map<ServerKey, std::vector<IdleSession>, ServerKeyHash> idle;
};

// Atomic because set_remote_idle_limit stores it without taking the pool's lock.
std::atomic<int> g_idle_limit_s{60};

// Never emptied at exit: the process simply ends (the TLS and SSH libraries
// may already be shut down by then).
ConnectionPool& pool() {
  static ConnectionPool* p = new ConnectionPool();
  return *p;
}

constexpr std::string_view kUnsafeText = kNotWireSafe;

std::string word_for(const RemoteTarget& t, std::string_view sftp_word, std::string_view ftp_word) {
  return std::string(t.protocol == RemoteProtocol::sftp ? sftp_word : ftp_word);
}

// A sink and a source that note whether any byte passed, so that a transfer
// that moved bytes is not repeated on a new connection.
class TouchedSink final : public ByteSink {
 public:
  // Holds a reference, so the wrapped sink must outlive this object.
  explicit TouchedSink(ByteSink& inner) : inner_(inner) {}
  sys::Expected<void, std::string> write(std::span<const char> bytes) override {
    // Noted before the inner write: a write that fails may still have passed some bytes on, so it
    // counts as touched as well.
    if (!bytes.empty()) touched = true;
    return inner_.write(bytes);
  }
  sys::Expected<void, std::string> flush() override { return inner_.flush(); }
  bool touched = false;

 private:
  ByteSink& inner_;
};

class TouchedSource final : public ByteSource {
 public:
  explicit TouchedSource(ByteSource& inner) : inner_(inner) {}
  sys::Expected<size_t, std::string> read(std::span<char> buffer) override {
    auto n = inner_.read(buffer);
    // A failed read or the end of the stream (0 bytes) leaves the flag alone, since nothing was
    // consumed that a second try would miss.
    if (n && *n > 0) touched = true;
    return n;
  }
  bool touched = false;

 private:
  ByteSource& inner_;
};

// May be called twice for one request, each time with a different session, so the function has to
// start afresh on every call.
template <class T>
using Op = std::function<RemoteResult<T>(RemoteSession&)>;

// After a cancel of the thread's remote operations the session is closed
// (a wait on it may have been cut short) and a failure is the cancel's.
template <class T>
bool ended_by_cancel(SessionPtr& session, RemoteResult<T>& result) {
  // True tells the caller to stop and hand back the result as it now is. An operation that had
  // already succeeded when the cancel came keeps its success; just its session is given up.
  if (!remote_cancelled()) return false;
  session.reset();
  if (!result) result = other_error(std::string(kCancelled));
  return true;
}

// Runs one operation by the pool's rules: an idle session that still answers,
// else a new connection; one more try on a new connection when the idle one
// proved gone, unless `may_repeat` says the first try already moved bytes.
template <class T>
RemoteResult<T> run_pooled(const RemoteTarget& target, Op<T> op, const std::function<bool()>& may_repeat) {
  // Checked before the pool is touched, so a cancelled thread neither uses up an idle session nor
  // opens a connection.
  if (remote_cancelled()) return other_error(std::string(kCancelled));
  if (SessionPtr session = take_pooled_connection(target)) {
    // A session that doesn't answer is destroyed at the end of this block, and the code below
    // connects anew without the operation having run.
    if (session->alive()) {
      RemoteResult<T> result = op(*session);
      if (ended_by_cancel(session, result)) return result;
      if (!result && is_unreachable(result.error())) {
        session.reset();
        // An empty may_repeat means the operation can be repeated whatever the first try did.
        // Otherwise false hands the caller the first try's error, since its sink or source has
        // already moved on.
        if (may_repeat && !may_repeat()) return result;
      } else {
        // Success and errors such as a missing file both come here: the server answered, so the
        // session is still good for the next operation.
        return_pooled_connection(target, std::move(session));
        return result;
      }
    }
  }
  auto session = connect_remote(target);
  if (!session) return std::unexpected(session.error());
  RemoteResult<T> result = op(**session);
  if (ended_by_cancel(*session, result)) return result;
  // A new session that proves unreachable ends the request; there is no third try.
  if (!result && is_unreachable(result.error()))
    session->reset();
  else
    return_pooled_connection(target, std::move(*session));
  return result;
}

// The pooled run with the transcript line of the operation.
template <class T>
RemoteResult<T> run_logged(const RemoteTarget& target, std::optional<std::string> line, Op<T> op,
                           const std::function<std::string(const T&)>& success_suffix = {},
                           const std::function<bool()>& may_repeat = {}) {
  // Text that isn't wire safe is refused before any session is taken, since a line break in a path
  // could end one FTP command and begin another. The refusal is still logged when there is a line.
  RemoteResult<T> result = is_wire_safe(target.path) && is_wire_safe(target.user)
                               ? run_pooled<T>(target, std::move(op), may_repeat)
                               : RemoteResult<T>(other_error(std::string(kUnsafeText)));
  // Without a line the operation itself leaves no trace in the transcript, though a connection
  // opened for it is still logged by connect_remote.
  if (line) {
    if (result)
      log_remote_line(target, success_suffix ? *line + ": " + success_suffix(*result) : *line, false);
    else
      log_remote_line(target, *line + ": " + remote_error_text(result.error()), true);
  }
  return result;
}

std::string count_items(const size_t& count) {
  return count == 1 ? std::string("1 item") : std::to_string(count) + " items";
}

std::string count_bytes(const uint64_t& n) { return std::to_string(n) + " bytes"; }

// Accepts a listed name as exactly one path component: "..", "a/b" and names with a line break are
// refused. The wire check is needed here because run_logged checks just the target's own path, not
// the names a server sends back.
bool usable_child_name(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  return name.find('/') == std::string_view::npos && is_wire_safe(name);
}

// Removes the folder with everything in it; `gone` takes each item inside
// that went whole (a folder for all in it), `failed_at` the one it failed at.
RemoteStatus remove_tree_walk(RemoteSession& s, const std::string& folder, const std::function<bool()>& keep_going,
                              std::vector<std::string>& gone, std::string& failed_at) {
  auto entries = s.list(folder);
  if (!entries) {
    failed_at = folder;
    return std::unexpected(entries.error());
  }
  for (const RemoteEntry& e : *entries) {
    if (keep_going && !keep_going()) return other_error(std::string(kCancelled));
    // A name that could point outside the folder never steers the removal.
    if (!usable_child_name(e.name)) {
      failed_at = folder;
      return other_error("The server listed a name that can't be removed safely: " + printable_text(e.name));
    }
    std::string child = remote_child_path(folder, e.name);
    // A link to a folder takes the other branch and is removed as an item, so what it points to
    // stays.
    if (e.is_dir && !e.is_link) {
      // Collected apart from `gone` so that a folder removed whole is reported as one path. With
      // f1 and sub (f2, f3) in /a, a failure at f3 gives /a/f1 and /a/sub/f2; if sub goes whole
      // and a later item fails, it gives /a/f1 and /a/sub.
      std::vector<std::string> inside;
      RemoteStatus r = remove_tree_walk(s, child, keep_going, inside, failed_at);
      if (!r) {
        gone.insert(gone.end(), inside.begin(), inside.end());
        return r;
      }
    } else if (RemoteStatus r = s.remove(child); !r) {
      failed_at = child;
      return r;
    }
    gone.push_back(std::move(child));
  }
  // Comes last because rmdir takes an empty folder.
  if (RemoteStatus r = s.rmdir(folder); !r) {
    failed_at = folder;
    return r;
  }
  return {};
}

// Stands in for void as the result type: run_logged takes a callback on `const T&`, which can't be
// formed for void. unit_op and as_status convert to it and back.
struct Unit {};
RemoteStatus as_status(RemoteResult<Unit> r) {
  if (!r) return std::unexpected(r.error());
  return {};
}
template <class F>
Op<Unit> unit_op(F f) {
  return [f = std::move(f)](RemoteSession& s) -> RemoteResult<Unit> {
    RemoteStatus r = f(s);
    if (!r) return std::unexpected(r.error());
    return Unit{};
  };
}

std::string op_line(const RemoteTarget& t, std::string_view sftp_word, std::string_view ftp_word) {
  return word_for(t, sftp_word, ftp_word) + " " + printable_text(t.path);
}

}  // namespace

// The explicit length 3 keeps the NUL in the search set; without it the view would end before the
// NUL and such text would pass.
bool is_wire_safe(std::string_view text) { return text.find_first_of(std::string_view("\r\n\0", 3)) == std::string_view::npos; }

RemoteResult<size_t> remote_list_into(const RemoteTarget& target, EntryStream& stream) {
  return run_logged<size_t>(
      target, op_line(target, "READDIR", "LIST"),
      [&](RemoteSession& s) {
        // A first try on a pooled session may have delivered part of the listing before the
        // connection went. Listings may be repeated even then, so without the restart those
        // entries would appear twice.
        stream.restart();
        return s.list_into(target.path, stream);
      },
      count_items);
}

RemoteResult<std::optional<RemoteEntry>> remote_stat(const RemoteTarget& target) {
  return run_logged<std::optional<RemoteEntry>>(target, std::nullopt,
                                                [&](RemoteSession& s) { return s.stat(target.path); });
}

// A path with nothing at it still counts as success, since the server answered; just an error of
// the stat fails the probe.
RemoteStatus remote_probe(const RemoteTarget& target) {
  auto r = remote_stat(target);
  if (!r) return std::unexpected(r.error());
  return {};
}

RemoteResult<uint64_t> remote_read(const RemoteTarget& target, uint64_t offset, ByteSink& sink,
                                   const Progress& progress) {
  // Lives outside the operation so that the flag survives the first try and can be asked
  // afterwards.
  TouchedSink counted(sink);
  return run_logged<uint64_t>(
      target, op_line(target, "READ", "RETR"),
      [&](RemoteSession& s) { return s.read(target.path, offset, counted, progress); }, count_bytes,
      [&] { return !counted.touched; });
}

RemoteResult<uint64_t> remote_write(const RemoteTarget& target, uint64_t offset, ByteSource& source,
                                    const Progress& progress) {
  TouchedSource counted(source);
  return run_logged<uint64_t>(
      target, op_line(target, "WRITE", "STOR"),
      [&](RemoteSession& s) -> RemoteResult<uint64_t> {
        // Checked inside the operation, on the session that will write, so a repeated try checks
        // again. With offset 1000, a file of 1000 bytes is continued; one of 800 would get a gap
        // and one of 1200 would have its end overwritten, so both are refused.
        if (offset > 0) {
          // Continuing a file is only sound where the file ends at the offset.
          auto existing = s.stat(target.path);
          if (!existing) return std::unexpected(existing.error());
          if (!*existing) return remote_fail(err::NotFound{});
          if ((*existing)->size != offset)
            return other_error("The file on the server has " + std::to_string((*existing)->size) +
                               " bytes, not " + std::to_string(offset) + ", so it can't be continued");
        }
        return s.write(target.path, offset, counted, progress);
      },
      count_bytes, [&] { return !counted.touched; });
}

std::string upload_temp_name(std::string_view name) { return sys::host_temp_name(name, "up"); }

RemoteResult<FileStamp> remote_stamp(const RemoteTarget& target) {
  return run_logged<FileStamp>(target, std::nullopt, [&](RemoteSession& s) { return s.stamp(target.path); });
}

RemoteResult<Uploaded> remote_upload(const RemoteTarget& target, const UploadPlan& plan, ByteSource& source,
                                     const Progress& progress) {
  if (plan.offset > 0) {
    // A continued file is written where it is.
    auto written = remote_write(target, plan.offset, source, progress);
    if (!written) return std::unexpected(written.error());
    Uploaded out{.bytes = *written};
    // A step of its own, without a transcript line and free to be repeated, as setting the same
    // stamp twice does no harm.
    auto kept = run_pooled<Restamped>(
        target, [&](RemoteSession& s) -> RemoteResult<Restamped> { return s.restamp(target.path, plan.stamp); }, {});
    // The bytes are already in place, so a failed restamp doesn't fail the upload. It is reported
    // as lost times, and as lost permission bits if the plan asked for any.
    out.lost = kept ? *kept : Restamped{.time_lost = true, .mode_lost = plan.stamp.mode.has_value()};
    return out;
  }
  const size_t slash = target.path.rfind('/');
  // For "/a/b.txt" the folder is "/a" and the name "b.txt"; for "/b.txt" the slash is at 0 and the
  // folder stays "/" rather than becoming empty.
  const std::string folder = slash == std::string::npos || slash == 0 ? "/" : target.path.substr(0, slash);
  const std::string name = slash == std::string::npos ? target.path : target.path.substr(slash + 1);
  // Chosen once, outside the operation, so that a second try and the clean-up at the end both
  // refer to the same file.
  const std::string temp_path = remote_child_path(folder, plan.temp_name.empty() ? upload_temp_name(name) : plan.temp_name);
  TouchedSource counted(source);
  bool left = false;  // the temporary file may be on the server
  auto result = run_logged<Uploaded>(
      target, op_line(target, "WRITE", "STOR"),
      [&](RemoteSession& s) -> RemoteResult<Uploaded> {
        // Bits the stamp doesn't know: a replaced file's own, else the server's choice for a new file.
        FileStamp stamp = plan.stamp;
        // A failed look-up isn't an error: the mode stays unset.
        if (!stamp.mode && plan.replace)
          if (auto old = s.stamp(target.path)) stamp.mode = old->mode;
        auto written = s.write_new(temp_path, stamp.mode, counted, progress);
        // A write that failed before taking any byte from the source counts as having left nothing
        // behind.
        left = written || counted.touched;
        // Passes on the error that led here, whatever the removal does. `left` stays true when the
        // removal failed or a cancel ruled it out, which hands the job to the code after
        // run_logged.
        auto drop_temp = [&](RemoteError e) -> RemoteResult<Uploaded> {
          if (left && !remote_cancelled() && s.remove(temp_path)) left = false;
          return remote_fail(std::move(e));
        };
        if (!written) return drop_temp(written.error());
        Uploaded out{.bytes = *written};
        const Restamped kept = s.restamp(temp_path, stamp);
        // Bits borrowed from the replaced file weren't asked for by the caller, so losing them
        // isn't reported.
        out.lost = {kept.time_lost, plan.stamp.mode.has_value() && kept.mode_lost};
        // The stamp is set before this rename, so the file appears under its final name with its
        // times and bits in place.
        auto named = s.rename_into(temp_path, target.path, plan.replace);
        if (!named && plan.replace && !remote_cancelled()) {
          // A server that can't replace a file in one step: the old one goes now that the new one is whole.
          auto old = s.stat(target.path);
          // If the stat fails, or finds nothing or a folder, nothing is removed and the first
          // rename's error stands.
          if (old && *old && !(*old)->is_dir) {
            if (auto gone = s.remove(target.path); !gone) return drop_temp(gone.error());
            out.old_removed_first = true;
            named = s.rename_into(temp_path, target.path, false);
            if (!named)
              return drop_temp(err::Other{"The old file was removed, but the new one couldn't take its name: " +
                                          remote_error_text(named.error())});
          }
        }
        if (!named) return drop_temp(named.error());
        // The temporary name no longer exists after the rename, so there is nothing to clean up.
        left = false;
        return out;
      },
      [](const Uploaded& u) { return count_bytes(u.bytes); }, [&] { return !counted.touched; });
  if (!result && left) {
    // Its own connection was lost or the job was stopped: another one
    // removes what was written, a stop notwithstanding.
    CancelScope lifted(nullptr);
    (void)remote_remove_file(remote_target_at(target, temp_path));
  }
  return result;
}

RemoteStatus remote_mkdir(const RemoteTarget& target) {
  return as_status(run_logged<Unit>(target, op_line(target, "MKDIR", "MKD"),
                                    unit_op([&](RemoteSession& s) { return s.mkdir(target.path); })));
}

RemoteStatus remote_remove_file(const RemoteTarget& target) {
  return as_status(run_logged<Unit>(target, op_line(target, "REMOVE", "DELE"),
                                    unit_op([&](RemoteSession& s) { return s.remove(target.path); })));
}

RemoteStatus remote_rmdir(const RemoteTarget& target) {
  return as_status(run_logged<Unit>(target, op_line(target, "RMDIR", "RMD"),
                                    unit_op([&](RemoteSession& s) { return s.rmdir(target.path); })));
}

RemoteStatus remote_remove_tree(const RemoteTarget& target, const std::function<bool()>& keep_going,
                                std::vector<std::string>* removed, std::string* failed_at) {
  // What went in every try (one cut off may be tried again on a new session).
  std::vector<std::string> gone;
  // Filled by the walk, and copied to the caller on failure; after a success *failed_at is left
  // untouched.
  std::string failing;
  RemoteStatus r = as_status(run_logged<Unit>(
      target, op_line(target, "RMDIR", "RMD") + " (and everything in it)",
      unit_op([&](RemoteSession& s) { return remove_tree_walk(s, target.path, keep_going, gone, failing); })));
  if (removed) {
    if (r)
      removed->push_back(target.path);
    else
      removed->insert(removed->end(), gone.begin(), gone.end());
  }
  if (failed_at && !r) *failed_at = failing;
  return r;
}

RemoteStatus remote_rename(const RemoteTarget& target, const std::string& new_path) {
  std::string line = word_for(target, "RENAME", "RNFR/RNTO") + " " + printable_text(target.path) + " to " +
                     printable_text(new_path);
  // run_logged checks the target's own path and user but doesn't know the second path, so it is
  // checked and its refusal logged here.
  if (!is_wire_safe(new_path)) {
    log_remote_line(target, line + ": " + std::string(kUnsafeText), true);
    return other_error(std::string(kUnsafeText));
  }
  return as_status(run_logged<Unit>(target, line,
                                    unit_op([&](RemoteSession& s) { return s.rename(target.path, new_path); })));
}

bool remote_keep_alive(const RemoteTarget& target) {
  // Taken out of the pool while it is asked, so no other thread can use it meanwhile.
  SessionPtr session = take_pooled_connection(target);
  if (!session) return false;
  bool answered = session->alive();
  std::string word = word_for(target, "keep-alive", "NOOP");
  log_remote_line(target, word + " (keeping the connection open): " + (answered ? "answered" : "no answer; closed"),
                  !answered);
  // Returning it restarts its idle time and puts it at the back, where the next caller takes from.
  // The server's other idle sessions go on ageing. One that didn't answer is closed when this
  // function ends.
  if (answered) return_pooled_connection(target, std::move(session));
  return answered;
}

RemoteResult<SessionPtr> connect_remote(const RemoteTarget& target) {
  if (remote_cancelled()) return other_error(std::string(kCancelled));
  // The shared pointer keeps this provider alive through the whole sign-in, even if another
  // becomes current meanwhile.
  std::shared_ptr<SignInProvider> provider = current_sign_in_provider();
  const std::string connecting = "Connecting to " + printable_text(target.host) + ":" + std::to_string(target.port) +
                                 " (" + std::string(protocol_kind_name(target.protocol)) + ")";
  // Covers the secrets as well as the user name, which are known only after the look-up;
  // run_logged can't check them beforehand.
  auto wire_safe = [&](const SignIn& sign_in) {
    return is_wire_safe(target.user) && is_wire_safe(sign_in.password.value_or("")) &&
           is_wire_safe(sign_in.key_passphrase.value_or(""));
  };
  RemoteResult<SessionPtr> session;
  if (target.protocol != RemoteProtocol::sftp && target.user.empty()) {
    // An anonymous sign-in goes ahead without a saved password, so the
    // look-up runs while the connection opens and the server greets.
    log_remote_line(target, connecting, false);
    // The deferred flag lets the library run the look-up inside get() instead of on a new thread.
    // If it did start a thread and get() is never called, the future's destructor waits for it, so
    // the references to target and provider stay valid.
    std::future<SignIn> lookup = std::async(std::launch::async | std::launch::deferred,
                                            [&] { return provider->sign_in_for(target); });
    session = connect_anonymous_ftp_session(target, [&]() -> RemoteResult<SignIn> {
      // get() empties the future, so this callback can serve one call per connection attempt.
      SignIn sign_in = lookup.get();
      if (!wire_safe(sign_in)) return other_error(std::string(kUnsafeText));
      return sign_in;
    });
  } else {
    SignIn sign_in = provider->sign_in_for(target);
    log_remote_line(target, connecting, false);
    if (!wire_safe(sign_in))
      session = other_error(std::string(kUnsafeText));
    else if (target.protocol == RemoteProtocol::sftp)
      session = connect_sftp(target, sign_in);
    else
      session = connect_ftp_session(target, sign_in);
  }
  // A sign-in cut short by a cancel leaves no session.
  if (remote_cancelled()) session = other_error(std::string(kCancelled));
  // One line for every outcome of the attempt, whether the sign-in failed, was refused as not wire
  // safe or was cancelled.
  if (session)
    log_remote_line(target,
                    target.user.empty() ? std::string("Logged in (anonymous)")
                                        : "Logged in as " + printable_text(target.user),
                    false);
  else
    log_remote_line(target, "Couldn't connect: " + remote_error_text(session.error()), true);
  return session;
}

SessionPtr take_pooled_connection(const RemoteTarget& target) {
  std::lock_guard lock(pool().lock);
  auto it = pool().idle.find(server_key(target));
  if (it == pool().idle.end()) return nullptr;
  int64_t now = monotonic_ms();
  int64_t limit_ms = int64_t(g_idle_limit_s.load()) * 1000;
  auto& list = it->second;
  // Expired sessions are dropped here, when one is asked for. With a limit of 60 s, one idle for
  // 59,999 ms is kept and one idle for 60,000 ms goes.
  std::erase_if(list, [&](const IdleSession& s) { return now - s.since_ms >= limit_ms; });
  if (list.empty()) return nullptr;
  // The back holds the session returned last, the one least likely to have been closed by the
  // server for idleness.
  SessionPtr s = std::move(list.back().session);
  list.pop_back();
  return s;
}

void return_pooled_connection(const RemoteTarget& target, SessionPtr session) {
  if (!session) return;
  std::lock_guard lock(pool().lock);
  // A null session has been turned away above, so take_pooled_connection can use null to mean that
  // there is none. The key's list is created on first use.
  pool().idle[server_key(target)].push_back(IdleSession{std::move(session), monotonic_ms()});
}

void drop_pooled_connections(const RemoteTarget& target) {
  std::lock_guard lock(pool().lock);
  // Affects idle sessions only: one that is out with an operation isn't in the map and is added
  // again when it comes back.
  pool().idle.erase(server_key(target));
}

int set_remote_idle_limit(int seconds) {
  // A request for 5 gives 10. The new limit is read at the next take, so it also applies to
  // sessions already waiting.
  int limit = std::max(seconds, 10);
  g_idle_limit_s.store(limit);
  return limit;
}

}  // namespace orv::remote
