#include "app/pipe.h"

#include <nlohmann/json.hpp>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <future>
#include <memory>
#include <thread>

#include "app/pipe_commands.h"
#include "app/base/ui_thread.h"
#include "core/unicode.h"
#include "i18n/translate.h"
#include "sys/msg_window.h"
#include "sys/utf8.h"
#include "sys/host_files.h"

namespace orv::app {
namespace {

constexpr int kRequestMs = 2000;  // a client's whole request arrives within this, or it is dropped
constexpr int kWriteMs = 5000;
constexpr int kBusyWriteMs = 200;
constexpr int kMaxServed = 16;  // connections read at once; more are told the pipe is busy

std::vector<std::string> g_bound_paths;  // one for each start_pipe_server

}  // namespace

std::string reply_line(const Reply& reply) {
  nlohmann::ordered_json j;
  j["ok"] = reply.ok;
  j["text"] = reply.text;
  return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

std::optional<std::vector<std::string>> parse_request(std::string_view line) {
  nlohmann::json j;
  try {
    j = nlohmann::json::parse(line);
  } catch (const nlohmann::json::exception&) {
    return std::nullopt;
  }
  if (!j.is_array()) return std::nullopt;
  std::vector<std::string> words;
  for (const auto& w : j) {
    if (!w.is_string()) return std::nullopt;
    words.push_back(w.get<std::string>());
  }
  return words;
}

std::optional<std::string> read_request_line(sys::LocalSocket& socket, int timeout_ms) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  std::string gathered;
  char chunk[4096];
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return std::nullopt;
    auto n = socket.read_some(chunk, sizeof chunk, int(left.count()));
    if (!n) return std::nullopt;
    if (*n == 0) break;
    gathered.append(chunk, *n);
    if (std::string_view(chunk, *n).find('\n') != std::string_view::npos) break;
    if (gathered.size() > kMaxRequestBytes) break;
  }
  if (!sys::is_valid_utf8(gathered)) return std::nullopt;
  std::string line = gathered.substr(0, gathered.find('\n'));
  if (line.size() < gathered.size() && line.ends_with('\r')) line.pop_back();
  return line;
}

Reply ask_ui_thread(const std::vector<std::string>& words, int answer_ms) {
  auto channel = std::make_shared<std::promise<Reply>>();
  std::future<Reply> answer = channel->get_future();
  const bool posted = post_to_ui([channel, words] { channel->set_value(handle_pipe_command(words)); });
  if (posted && answer.wait_for(std::chrono::milliseconds(answer_ms)) == std::future_status::ready) return answer.get();
  return Reply{false, std::string(i18n::tr("Orvanel didn't answer in time"))};
}

void serve_connection(sys::LocalSocket socket, const RequestHandler& answer) {
  std::optional<std::vector<std::string>> words;
  if (auto line = read_request_line(socket, kRequestMs)) words = parse_request(*line);
  const Reply reply = words ? answer(*words) : Reply{false, std::string(i18n::tr("That isn't a command"))};
  (void)socket.write_all(reply_line(reply), kWriteMs);
}

bool start_pipe_server(const std::string& name) {
  auto say_no_pipe = [](const std::string& why) {
    std::fprintf(stderr, "remote control: no pipe (%s)\n", why.c_str());
    std::fflush(stderr);
    return false;
  };
  auto path = pipe_path(name);
  if (!path) return say_no_pipe(path.error());
  auto server = sys::LocalServer::listen(*path);
  if (!server) return say_no_pipe(server.error().message());
  g_bound_paths.push_back(*path);
  auto shared = std::make_shared<sys::LocalServer>(std::move(*server));
  const bool started = start_service_thread([shared] {
    // Each connection is read on a thread of its own, so one slow client
    // holds up no other.
    auto served = std::make_shared<std::atomic<int>>(0);
    for (;;) {
      auto connection = shared->accept();
      if (!connection) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        continue;
      }
      auto socket = std::make_shared<sys::LocalSocket>(std::move(*connection));
      if (served->fetch_add(1) < kMaxServed && start_worker([socket, served] {
            serve_connection(std::move(*socket), [](const std::vector<std::string>& w) { return ask_ui_thread(w); });
            served->fetch_sub(1);
          }))
        continue;
      served->fetch_sub(1);
      (void)socket->write_all(reply_line(Reply{false, std::string(i18n::tr("Orvanel is busy"))}), kBusyWriteMs);
    }
  });
  if (!started) {
    (void)sys::remove_host_if_present(*path);
    g_bound_paths.pop_back();
    return say_no_pipe("no thread");
  }
  return true;
}

void remove_pipe() {
  for (const std::string& path : g_bound_paths) (void)sys::remove_host_if_present(path);
  g_bound_paths.clear();
}

}  // namespace orv::app
