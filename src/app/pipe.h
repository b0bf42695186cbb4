// The instance pipe: the copy of the program that opened a database answers
// requests of later starts (--send, --open-window) over a local socket named
// after that database. A request is one line, a JSON array of strings; the
// reply is one line, {"ok":bool,"text":string}.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sys/expected.h"
#include "sys/local_socket.h"

namespace orv::app {

struct Reply {
  bool ok = false;
  std::string text;
  bool operator==(const Reply&) const = default;
};

// "orvanel-" and the FNV-1a 64 hash (16 lower-case hex digits) of the
// database path lower-cased (full Unicode mapping), or of "memory-<pid>"
// for an in-memory store.
std::string pipe_name(const std::optional<std::string>& db_path);
uint64_t fnv1a64(std::string_view bytes);
// The socket's path in the user's private folder, or the error.
sys::Expected<std::string, std::string> pipe_path(const std::string& name);

// The reply as one line: compact JSON and "\n".
std::string reply_line(const Reply& reply);
// A reply line: both members, of their types, each once; none otherwise.
std::optional<Reply> parse_reply(std::string_view line);
// A request line: a JSON array of strings (white space around it allowed).
std::optional<std::vector<std::string>> parse_request(std::string_view line);

inline constexpr size_t kMaxRequestBytes = 65535;
// Reads a request up to its "\n" (a "\r" before it dropped), the end of the
// data, or past 65,535 bytes; the text must be UTF-8. `timeout_ms` bounds
// the whole request: a client that sends slowly gets no more time.
std::optional<std::string> read_request_line(sys::LocalSocket& socket, int timeout_ms);

// What answers a request's words.
using RequestHandler = std::function<Reply(const std::vector<std::string>& words)>;

// Runs the command on the UI thread and waits at most `answer_ms` for its
// reply ("Orvanel didn't answer in time" past that, or with no event loop).
Reply ask_ui_thread(const std::vector<std::string>& words, int answer_ms = 10000);

// Serves one connection: reads the request, has `answer` answer it (a line
// that is no request gets "That isn't a command") and writes the reply.
void serve_connection(sys::LocalSocket socket, const RequestHandler& answer);

// Binds the pipe and starts the server thread, which serves each connection
// on a thread of its own (a few at once; past that a client is told the pipe
// is busy). On failure writes
// "remote control: no pipe ({0})" on standard error and gives false.
bool start_pipe_server(const std::string& name);
// Removes the pipe's socket file at exit.
void remove_pipe();

// The request that asks the running copy for a new window (on the folder).
std::vector<std::string> new_window_request(const std::optional<std::string>& folder);

// Sends words to the running instance; its reply, or the error text.
sys::Expected<Reply, std::string> send_to_instance(const std::string& name, const std::vector<std::string>& words);
// --send: prints the reply or the error and gives the exit code (0, 1 or 2).
int send_words(const std::string& name, const std::vector<std::string>& words);

}  // namespace orv::app
