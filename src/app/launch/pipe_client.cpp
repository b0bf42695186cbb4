// The client end of the instance pipe: what a later start needs to reach the
// running copy. It is all the small launcher links, so it stays free of the UI.
#include "app/launch/pipe_client.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdio>
#include <thread>

#include "core/unicode.h"
#include "i18n/translate.h"
#include "sys/expected.h"
#include "sys/host_files.h"
#include "sys/local_socket.h"
#include "sys/msg_window.h"
#include "sys/paths.h"
#include "sys/process.h"
#include "sys/utf8.h"

namespace orv::app {
namespace {

constexpr int kClientReplyMs = 60000;  // a client gives up on a server that never answers
constexpr int kClientBusyMs = 3000;    // and on one whose queue stays full

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }

std::string_view trimmed(std::string_view s) {
  while (!s.empty() && is_space(s.front())) s.remove_prefix(1);
  while (!s.empty() && is_space(s.back())) s.remove_suffix(1);
  return s;
}

}  // namespace

uint64_t fnv1a64(std::string_view bytes) {
  uint64_t h = 0xcbf29ce484222325ull;
  for (unsigned char b : bytes) {
    h ^= b;
    h *= 0x100000001b3ull;
  }
  return h;
}

std::string pipe_name(const std::optional<std::string>& db_path) {
  const std::string text = db_path ? core::to_lower_full(sys::replace_invalid_utf8(*db_path))
                                   : "memory-" + std::to_string(sys::own_process_id());
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(fnv1a64(text)));
  return std::string("orvanel-") + hex;
}

std::optional<std::string> file_pipe_name(const std::optional<std::string>& db_path) {
  if (!db_path) return std::nullopt;
  // A Windows path (as the store's own) goes to its host path; any other is one.
  std::string host = *db_path;
  if (sys::drive_letter_of(host) != 0 || host.starts_with("\\\\")) {
    auto mapped = sys::to_host(host);
    if (!mapped) return std::nullopt;
    host = std::move(*mapped);
  }
  const auto file = sys::host_identity(host);
  if (!file) return std::nullopt;
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx",
                static_cast<unsigned long long>(fnv1a64(std::to_string(file->device) + ":" + std::to_string(file->inode))));
  return std::string("orvanel.file-") + hex;
}

std::string instance_pipe_name(const std::optional<std::string>& db_path) {
  if (auto by_file = file_pipe_name(db_path))
    if (auto path = pipe_path(*by_file); path && sys::host_item_exists(*path)) return *by_file;
  return pipe_name(db_path);
}

sys::Expected<std::string, std::string> pipe_path(const std::string& name) {
  auto folder = sys::message_window_folder();
  if (!folder) return std::unexpected(folder.error().message());
  return *folder + "/" + name;
}

std::optional<Reply> parse_reply(std::string_view line) {
  // Members given twice are refused: the parser keeps only the last.
  int ok_seen = 0, text_seen = 0;
  auto count_keys = [&](int depth, nlohmann::json::parse_event_t event, nlohmann::json& parsed) {
    if (event == nlohmann::json::parse_event_t::key && depth == 1) {
      if (parsed == "ok") ++ok_seen;
      if (parsed == "text") ++text_seen;
    }
    return true;
  };
  nlohmann::json j;
  try {
    j = nlohmann::json::parse(trimmed(line), count_keys);
  } catch (const nlohmann::json::exception&) {
    return std::nullopt;
  }
  if (!j.is_object() || ok_seen != 1 || text_seen != 1) return std::nullopt;
  const auto& ok = j["ok"];
  const auto& text = j["text"];
  if (!ok.is_boolean() || !text.is_string()) return std::nullopt;
  return Reply{ok.get<bool>(), text.get<std::string>()};
}

std::vector<std::string> new_window_request(const std::optional<std::string>& folder) {
  std::vector<std::string> words{"new-window"};
  if (folder) words.push_back(*folder);
  return words;
}

sys::Expected<Reply, std::string> send_to_instance(const std::string& name, const std::vector<std::string>& words) {
  const std::string not_running(i18n::tr("Orvanel isn't running"));
  auto path = pipe_path(name);
  if (!path) return std::unexpected(not_running);
  // A full queue is a server that is there but busy: it is given a while.
  std::optional<sys::LocalSocket> socket;
  bool busy = false;
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::milliseconds(kClientBusyMs);
  for (;;) {
    auto s = sys::LocalSocket::connect(*path);
    if (s) {
      socket.emplace(std::move(*s));
      break;
    }
    busy = s.error().code == sys::ERROR_PIPE_BUSY;
    if (!busy || std::chrono::steady_clock::now() >= give_up) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  if (!socket) return std::unexpected(busy ? std::string(i18n::tr("Orvanel is busy")) : not_running);
  const std::string request = nlohmann::json(words).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
  if (auto w = socket->write_all(request, kClientReplyMs); !w) return std::unexpected(w.error().message());
  std::string answer;
  char buffer[8192];
  for (;;) {
    auto n = socket->read_some(buffer, sizeof buffer, kClientReplyMs);
    if (!n) return std::unexpected(n.error().message());
    if (*n == 0) break;
    answer.append(buffer, *n);
    if (auto end = answer.find('\n'); end != std::string::npos) {
      answer.resize(end + 1);
      break;
    }
  }
  if (!sys::is_valid_utf8(answer)) return std::unexpected(sys::system_message(sys::ERROR_INVALID_DATA));
  auto reply = parse_reply(answer);
  if (!reply) return std::unexpected(std::string("Orvanel gave no answer"));
  return *reply;
}

int send_words(const std::string& name, const std::vector<std::string>& words) {
  auto reply = send_to_instance(name, words);
  if (!reply) {
    std::fprintf(stderr, "%s\n", reply.error().c_str());
    return 2;
  }
  if (!reply->text.empty()) {
    std::FILE* out = reply->ok ? stdout : stderr;
    std::fprintf(out, "%s\n", reply->text.c_str());
    std::fflush(out);
  }
  return reply->ok ? 0 : 1;
}

}  // namespace orv::app
