// The instance pipe's server end: the copy of the program that opened a
// database answers requests of later starts (--send, --open-window) over a
// local socket named after that database (see launch/pipe_client.h).
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/launch/pipe_client.h"
#include "sys/local_socket.h"

namespace orv::app {

// The reply as one line: compact JSON and "\n".
std::string reply_line(const Reply& reply);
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
// "remote control: no pipe ({0})" on standard error and gives false. A run
// may serve under more than one name (the database's path, its file).
bool start_pipe_server(const std::string& name);
// Removes the pipes' socket files at exit.
void remove_pipe();

}  // namespace orv::app
