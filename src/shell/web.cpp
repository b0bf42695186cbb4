/*
 * Fetches web addresses with libcurl, either into a string up to a limit or into a file that takes
 * its final name only once its size and SHA-256 match the announced ones. Both ways split the
 * address first and then give run_request a Transfer, whose on_chunk gets the body piece by piece
 * through on_body. A callback that ends the transfer leaves its reason in the Transfer, so the
 * callers look at run_request's error first and at the abort reason after it. Each call blocks its
 * thread until the request is over. The loaded library and the extra certificates are shared
 * between requests; a Transfer belongs to a single one.
 */
#include "shell/web.h"

#include <curl/curl.h>


#include <atomic>
#include <mutex>
#include <string>
#include <type_traits>
#include <vector>

#include "core/unicode.h"
#include "i18n/translate.h"
#include "shell/computed_props.h"
#include "shell/test_hooks.h"
#include "sys/expected.h"
#include "sys/file_copy.h"
#include "sys/files.h"
#include "sys/fs_file.h"
#include "sys/paths.h"
#include "sys/shared_library.h"
#include "sys/utf16.h"

namespace orv::shell {
namespace {

// Guards g_extra_ca, which requests on several threads may read while it is being set.
std::mutex g_ca_mutex;
std::optional<std::string> g_extra_ca;

// Host names longer than 255 UTF-16 units and paths longer than 2047 don't fit
// the request's buffers (with their NUL).
constexpr size_t kMaxHostUnits = 255;
constexpr size_t kMaxPathUnits = 2047;

// A translated template with its placeholders filled.
std::string message(const std::string& translated, std::vector<std::string> args = {}) {
  return i18n::fill_placeholders(translated, args);
}

// A translated sentence followed by the system's text of the failure in
// parentheses (which is never translated).
std::string with_system_text(const std::string& translated, const std::string& arg, const std::string& text) {
  // The system's text is added after the filling, so braces in it are never taken for
  // placeholders.
  return message(translated, {arg}) + " (" + text + ")";
}

// libcurl's functions, loaded with the library at the first request: with
// the libraries it needs, binding it at the start took nearly a quarter of
// the time the start spent binding libraries.
struct Curl {
  // decltype takes the types from curl's header without calling or linking to the functions, so
  // each pointer keeps the exact signature, the variadic one of curl_easy_setopt included.
  decltype(&::curl_global_init) global_init = nullptr;
  decltype(&::curl_easy_init) easy_init = nullptr;
  decltype(&::curl_easy_setopt) easy_setopt = nullptr;
  decltype(&::curl_easy_perform) easy_perform = nullptr;
  decltype(&::curl_easy_getinfo) easy_getinfo = nullptr;
  decltype(&::curl_easy_strerror) easy_strerror = nullptr;
  decltype(&::curl_easy_cleanup) easy_cleanup = nullptr;
  decltype(&::curl_multi_init) multi_init = nullptr;
  decltype(&::curl_multi_add_handle) multi_add_handle = nullptr;
  decltype(&::curl_multi_perform) multi_perform = nullptr;
  decltype(&::curl_multi_info_read) multi_info_read = nullptr;
  decltype(&::curl_multi_poll) multi_poll = nullptr;
  decltype(&::curl_multi_remove_handle) multi_remove_handle = nullptr;
  decltype(&::curl_multi_cleanup) multi_cleanup = nullptr;
  std::string failure;  // why it couldn't be loaded
};

// Loaded and set up once; the functions are null when the library or one of
// them is missing.
const Curl& curl_library() {
  // The static's initializer runs in one thread while others wait, so the library's global setup
  // can't run twice at once. A failure to load is kept as well: later requests report the same
  // text and don't try again.
  static const Curl curl = [] {
    Curl c;
    // The library's ABI has kept this name since 2006.
    void* library = sys::load_shared_library("libcurl.so.4", &c.failure);
    auto take = [&](auto& function, const char* name) { sys::take_library_function(library, function, name, c.failure); };
    take(c.global_init, "curl_global_init");
    take(c.easy_init, "curl_easy_init");
    take(c.easy_setopt, "curl_easy_setopt");
    take(c.easy_perform, "curl_easy_perform");
    take(c.easy_getinfo, "curl_easy_getinfo");
    take(c.easy_strerror, "curl_easy_strerror");
    take(c.easy_cleanup, "curl_easy_cleanup");
    take(c.multi_init, "curl_multi_init");
    take(c.multi_add_handle, "curl_multi_add_handle");
    take(c.multi_perform, "curl_multi_perform");
    take(c.multi_info_read, "curl_multi_info_read");
    take(c.multi_poll, "curl_multi_poll");
    take(c.multi_remove_handle, "curl_multi_remove_handle");
    take(c.multi_cleanup, "curl_multi_cleanup");
    // An empty failure text is the sign that all pointers are usable; with a text, global_init
    // itself may be null.
    if (c.failure.empty()) c.global_init(CURL_GLOBAL_DEFAULT);
    return c;
  }();
  return curl;
}

// Why a transfer was ended from inside the body callback.
enum class Abort { None, Status, TooLong, TooBig, WriteFailed, Stopped };

// The state of one request, shared by run_request, the callbacks and the caller. Use a new one for
// each request: run_request resets neither abort nor status. Other threads may touch only the flag
// behind `stop`, which has to outlive the transfer.
struct Transfer {
  const Curl* lib = nullptr;
  CURL* curl = nullptr;
  Abort abort = Abort::None;
  std::function<bool(const char*, size_t)> on_chunk;  // false ends the transfer
  const std::atomic<bool>* stop = nullptr;             // set: the transfer ends (Abort::Stopped)
  // 0 until the first piece of the body arrives; on_body asks for the status then and keeps it.
  long status = 0;
};

// How often a transfer looks at its stop flag while nothing arrives.
constexpr int kStopCheckMs = 100;

// Leaves the reason in the Transfer too, because curl's result code alone wouldn't tell the caller
// of a stop. Without a flag, as in http_get, it never ends anything.
bool stop_asked(Transfer& t) {
  if (!t.stop || !t.stop->load()) return false;
  t.abort = Abort::Stopped;
  return true;
}

// curl_easy_perform that ends within kStopCheckMs of a stop, also while the
// answer stalls: the transfer is driven by hand, waiting on its sockets at
// most that long at a time.
CURLcode perform(const Curl& lib, CURL* curl, Transfer& t) {
  CURLM* multi = lib.multi_init();
  if (!multi) return CURLE_OUT_OF_MEMORY;
  if (lib.multi_add_handle(multi, curl) != CURLM_OK) {
    lib.multi_cleanup(multi);
    return CURLE_FAILED_INIT;
  }
  CURLcode result = CURLE_OK;
  bool done = false;
  for (int running = 1; !done;) {
    // Calls on_body from in here, on this thread, for whatever has arrived.
    if (lib.multi_perform(multi, &running) != CURLM_OK) {
      result = CURLE_FAILED_INIT;
      break;
    }
    int left = 0;
    while (CURLMsg* m = lib.multi_info_read(multi, &left))
      if (m->msg == CURLMSG_DONE) {
        // Copied at once, since the message is no longer valid after the handle is removed below.
        result = m->data.result;
        done = true;
      }
    // Looked at before the stop flag, so a transfer that has just finished keeps its own result
    // even if a stop was asked for meanwhile.
    if (done || running == 0) break;
    if (stop_asked(t)) {
      result = CURLE_ABORTED_BY_CALLBACK;
      break;
    }
    // Returns early when a socket has something to do, so the 100 ms delay only how soon a stop is
    // seen and don't slow the transfer.
    if (lib.multi_poll(multi, nullptr, 0, kStopCheckMs, nullptr) != CURLM_OK) {
      result = CURLE_FAILED_INIT;
      break;
    }
  }
  // The easy handle is taken out before the multi handle goes and stays alive: run_request still
  // reads its status and times, and cleans it up.
  lib.multi_remove_handle(multi, curl);
  lib.multi_cleanup(multi);
  return result;
}

// The signature is the one libcurl calls. A return value other than the number of bytes given ends
// the transfer with a write error, so each early end sets t->abort to tell it from a real one.
size_t on_body(char* data, size_t size, size_t n, void* user) {
  auto* t = static_cast<Transfer*>(user);
  size_t len = size * n;
  if (t->status == 0) {
    t->lib->easy_getinfo(t->curl, CURLINFO_RESPONSE_CODE, &t->status);
    if (t->status != 200) {
      t->abort = Abort::Status;
      return CURL_WRITEFUNC_ERROR;
    }
  }
  // on_chunk goes first and the stop is only looked at when it returned true, so a reason it has
  // set, such as TooBig, isn't overwritten by Stopped.
  if (!t->on_chunk(data, len) || stop_asked(*t)) return CURL_WRITEFUNC_ERROR;
  return len;
}

// Runs one GET of the address, handing each chunk of a 200 answer to
// `on_chunk`. The message of a failure of the request itself, or none (the
// caller looks at transfer.abort for its own reasons).
std::optional<std::string> run_request(const WebAddress& a, std::string_view address, Transfer& transfer) {
  const Curl& lib = curl_library();
  if (!lib.failure.empty()) return with_system_text(i18n::translate("", "Couldn't reach {0}"), a.host, lib.failure);
  CURL* curl = lib.easy_init();
  if (!curl) return message(i18n::translate("", "No connection"));
  transfer.lib = &lib;
  transfer.curl = curl;
  std::string url = std::string(a.secure ? "https://" : "http://");
  const bool v6 = a.host.find(':') != std::string::npos;
  if (v6) url += '[';
  url += a.host;
  if (v6) url += ']';
  url += ':';
  url += std::to_string(a.port);
  url += a.path;
  // curl writes to this buffer and to `transfer` through plain pointers, so both must live until
  // the handle is cleaned up. String options such as the URL are copied by curl.
  char errbuf[CURL_ERROR_SIZE] = {};
  lib.easy_setopt(curl, CURLOPT_URL, url.c_str());
  lib.easy_setopt(curl, CURLOPT_USERAGENT, "Orvanel");
  lib.easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  // Redirects are followed only to https addresses, with certificates checked.
  lib.easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
  lib.easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "https");
  lib.easy_setopt(curl, CURLOPT_MAXREDIRS, 10L);
  lib.easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
  lib.easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
  {
    std::lock_guard lock(g_ca_mutex);
    // Holding the lock for this call is enough, since curl copies the path.
    if (g_extra_ca) lib.easy_setopt(curl, CURLOPT_CAINFO, g_extra_ca->c_str());
  }
  // Resolve and connect 5 s each, then an answer that stalls for 30 s ends it;
  // a slow but steady body is not bounded.
  lib.easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, 10'000L);
  lib.easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
  lib.easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, 30L);
  // Keeps curl from using signals for its timeouts, which wouldn't be fit for a program with
  // several threads.
  lib.easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  lib.easy_setopt(curl, CURLOPT_ERRORBUFFER, errbuf);
  lib.easy_setopt(curl, CURLOPT_WRITEFUNCTION, on_body);
  lib.easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
  CURLcode rc = perform(lib, curl, transfer);
  // Asked again here because on_body never runs for an answer without a body, which leaves
  // transfer.status at 0.
  long status = 0;
  lib.easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
  curl_off_t pretransfer = 0;
  lib.easy_getinfo(curl, CURLINFO_PRETRANSFER_TIME_T, &pretransfer);
  // Copied before the cleanup; the buffer stays empty when curl has no details, and then the
  // general text of the code is used.
  std::string text = errbuf[0] ? errbuf : lib.easy_strerror(rc);
  lib.easy_cleanup(curl);
  transfer.curl = nullptr;

  // Three ways to a wrong status: on_body refused the body, the answer had no body (an empty 404
  // ends with CURLE_OK), or a redirect wasn't followed. A 302 to an http address, for example,
  // ends as an unsupported protocol and is reported as "answered 302". The host named is the one
  // asked for, also after a redirect.
  if (transfer.abort == Abort::Status || (rc == CURLE_OK && status != 200) ||
      (status >= 300 && status < 400 && (rc == CURLE_UNSUPPORTED_PROTOCOL || rc == CURLE_TOO_MANY_REDIRECTS)))
    return message(i18n::translate("", "{0} answered {1}"), {a.host, std::to_string(status)});
  if (rc == CURLE_OK || transfer.abort != Abort::None) return std::nullopt;
  // From here on the request failed by itself. A status means that an answer had begun; without
  // one, a pretransfer time above 0 means the connection stood and the request could be sent, so
  // the host was reached but stayed silent.
  if (status != 0) return with_system_text(i18n::translate("", "The answer broke off"), "", text);
  if (pretransfer > 0 && rc != CURLE_SEND_ERROR)
    return with_system_text(i18n::translate("", "{0} didn't answer"), a.host, text);
  return with_system_text(i18n::translate("", "Couldn't reach {0}"), a.host, text);
}

std::string not_an_address(std::string_view address) {
  return message(i18n::translate("", "{0} isn't a web address"), {std::string(address)});
}

}  // namespace

// Counts for requests that set up their options after this call; none goes back to curl's default
// certificates.
void set_extra_trusted_certificates_for_testing(std::optional<std::string> pem_file) {
  std::lock_guard lock(g_ca_mutex);
  g_extra_ca = std::move(pem_file);
}

std::optional<WebAddress> crack_web_address(std::string_view address) {
  WebAddress a;
  std::string_view rest;
  if (core::starts_with_ignore_ascii_case(address, "https://")) {
    a.secure = true;
    a.port = 443;
    rest = address.substr(8);
  } else if (core::starts_with_ignore_ascii_case(address, "http://")) {
    a.port = 80;
    rest = address.substr(7);
  } else {
    return std::nullopt;
  }
  size_t end = rest.find_first_of("/?#");
  std::string_view authority = rest.substr(0, end);
  std::string_view path = end == std::string_view::npos ? std::string_view{} : rest.substr(end);
  // The last "@" counts, so an "@" within the user part doesn't end up in the host.
  if (size_t at = authority.rfind('@'); at != std::string_view::npos) authority.remove_prefix(at + 1);
  std::string_view host = authority;
  std::string_view port;
  if (!authority.empty() && authority.front() == '[') {
    size_t close = authority.find(']');
    if (close == std::string_view::npos) return std::nullopt;
    host = authority.substr(1, close - 1);
    std::string_view after = authority.substr(close + 1);
    if (!after.empty()) {
      if (after.front() != ':') return std::nullopt;
      port = after.substr(1);
    }
  } else if (size_t colon = authority.rfind(':'); colon != std::string_view::npos) {
    host = authority.substr(0, colon);
    port = authority.substr(colon + 1);
  }
  if (host.empty()) return std::nullopt;
  // An empty port, as in "example.org:", keeps the scheme's default.
  if (!port.empty()) {
    unsigned v = 0;
    for (char c : port) {
      if (c < '0' || c > '9') return std::nullopt;
      v = v * 10 + static_cast<unsigned>(c - '0');
      // Checked after each digit, so v can't overflow however long the port is: "65536" fails at
      // its fifth digit.
      if (v > 65535) return std::nullopt;
    }
    a.port = static_cast<uint16_t>(v);
  }
  if (sys::utf8_to_utf16(host).size() > kMaxHostUnits) return std::nullopt;
  if (sys::utf8_to_utf16(path).size() > kMaxPathUnits) return std::nullopt;
  a.host = std::string(host);
  a.path = path.empty() ? "/" : std::string(path);
  if (a.path.front() != '/') a.path.insert(a.path.begin(), '/');
  return a;
}

sys::Expected<std::string, std::string> http_get(std::string_view address, size_t limit) {
  auto a = crack_web_address(address);
  if (!a) return std::unexpected(not_an_address(address));
  std::string body;
  Transfer t;
  t.on_chunk = [&](const char* data, size_t len) {
    body.append(data, len);
    // A body of exactly `limit` bytes passes. The piece is added before the check, so the string
    // may outgrow the limit by up to one piece before the transfer ends.
    if (body.size() > limit) {
      t.abort = Abort::TooLong;
      return false;
    }
    return true;
  };
  if (auto err = run_request(*a, address, t)) return std::unexpected(*err);
  if (t.abort == Abort::TooLong) return std::unexpected(message(i18n::translate("", "The answer is too long")));
  return body;
}

sys::Expected<void, std::string> download_package(const Package& package, std::string_view destination,
                                                  DownloadProgress& progress) {
  if (package.url.size() < 8 || !package.url.starts_with("https://"))
    return std::unexpected(message(i18n::translate("", "The download isn't on a secure (https) address")));
  if (package.size > kMaxPackageSize) return std::unexpected(message(i18n::translate("", "The download is too big")));

  // Beside the destination, so that the final rename stays within one folder.
  std::string partial = std::string(destination) + ".partial";
  auto file = sys::create_file(partial, sys::CreateMode::CreateAlways);
  if (!file)
    return std::unexpected(
        message(i18n::translate("", "Couldn't save {0}: {1}"), {partial, sys::io_error_text(file.error())}));

  // The way out for failures while the file is being filled: closes and deletes the partial file,
  // then hands the message on.
  auto discard = [&](std::string msg) -> sys::Expected<void, std::string> {
    (void)file->close();
    (void)sys::delete_file(partial);
    return std::unexpected(std::move(msg));
  };

  auto a = crack_web_address(package.url);
  if (!a) return discard(not_an_address(package.url));

  auto now = [&] { return progress.now ? progress.now() : Clock::now(); };
  uint64_t total = 0;
  std::string save_error;
  Transfer t;
  t.stop = &progress.stop;
  t.on_chunk = [&](const char* data, size_t len) {
    total += len;
    // Ends a body that is too big before the surplus is written. One that is too short shows only
    // in the size check after the transfer.
    if (total > package.size) {
      t.abort = Abort::TooBig;
      return false;
    }
    if (auto w = file->write_all(data, len); !w) {
      save_error = sys::io_error_text(w.error());
      t.abort = Abort::WriteFailed;
      return false;
    }
    Clock::time_point at = now();
    // At most one report per 250 ms, after the bytes are written. The last piece may fall within
    // the pause, so don't count on a report where the total equals the package's size.
    if (at - progress.last_report >= std::chrono::milliseconds(250)) {
      progress.last_report = at;
      if (progress.post) progress.post(DownloadReport{progress.label, total, package.size, progress.window_id});
    }
    return true;
  };
  if (auto err = run_request(*a, package.url, t)) return discard(*err);
  // A wrong status has already returned as run_request's error, and TooLong is set only by
  // http_get, so the default case is a transfer that ran to its end.
  switch (t.abort) {
    case Abort::TooBig:
      return discard(message(i18n::translate("", "The download is bigger than it should be")));
    case Abort::WriteFailed:
      return discard(message(i18n::translate("", "Couldn't save {0}: {1}"), {partial, save_error}));
    case Abort::Stopped:
      return discard("Stopped");
    default:
      break;
  }
  // Errors in writing may show only at the flush or the close, so both count as a failed save, and
  // both come before the file is read back.
  if (auto flushed = sys::flush_file(*file); !flushed) {
    std::string text = sys::io_error_text(flushed.error());
    return discard(message(i18n::translate("", "Couldn't save {0}: {1}"), {partial, text}));
  }
  if (auto c = file->close(); !c)
    return discard(message(i18n::translate("", "Couldn't save {0}: {1}"), {partial, sys::io_error_text(c.error())}));

  auto size = sys::file_info(partial);
  // The stop flag counts only during the transfer; the hashing runs to its end.
  const std::atomic<uint8_t> never_cancelled{0};
  auto digest = hash_file(partial, HashKind::SHA256, never_cancelled);
  // Size and hash are taken from the saved file, not from the bytes as they arrived, so damage in
  // saving is noticed too. If 1000 bytes were announced and the answer ended properly after 990,
  // the size refuses it here. The announced hash may have white space around it and letters of
  // either case.
  if (!size || size->size != package.size || !digest ||
      !core::equals_ignore_ascii_case(*digest, core::trim_white(package.sha256))) {
    (void)sys::delete_file(partial);
    return std::unexpected(message(i18n::translate("", "The download isn't the file that was announced")));
  }
  // One rename puts the package in place of an earlier file; the destination
  // is never missing in between.
  if (auto kept = sys::move_file(partial, destination, /*replace_existing=*/true); !kept)
    return std::unexpected(
        message(i18n::translate("", "Couldn't keep the download: {0}"), {kept.error().message()}));
  return {};
}

}  // namespace orv::shell
