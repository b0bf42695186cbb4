/*
 * Runs scripted peers on loopback sockets, with one acceptor thread and one thread per connection.
 * The acceptor hands each connection to serve() or relay(), whose waits are cut into short slices
 * so that the destructor's stop flag ends them soon. The FTP side reads command lines, remembers a
 * data endpoint from EPSV, PASV or PORT, and opens it when a transfer command arrives. Recorded
 * commands and uploads are shared with the test's thread under the mutex.
 */
#include "support/fake_peers.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <functional>
#include <optional>
#include <thread>
#include <chrono>

namespace orv::test {
namespace {

// The zeroed address asks for port 0, so the kernel picks a free port and getsockname reads it
// back. The socket already listens on return, so a client may connect before anything accepts.
int listen_loopback(uint16_t& port) {
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  int one = 1;
  ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
  ::listen(fd, 16);
  socklen_t len = sizeof a;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
  port = ntohs(a.sin_port);
  return fd;
}

// Waits up to `ms` for the descriptor to become readable; false when stopping or timed out.
bool readable(int fd, int ms, const std::atomic<bool>& stop) {
  // Slices of 50 ms let the stop flag end a long wait early. Time counts in whole slices, so 20 ms
  // may wait 50. A closed peer counts as readable too; the recv that follows tells the difference.
  for (int waited = 0; waited < ms && !stop; waited += 50) {
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, 50) > 0) return true;
  }
  return false;
}

int accept_one(int listener, const std::atomic<bool>& stop, int ms = 5000) {
  if (!readable(listener, ms, stop)) return -1;
  return ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
}

void send_all(int fd, const std::string& s) {
  size_t off = 0;
  while (off < s.size()) {
    // MSG_NOSIGNAL turns a write to a closed peer into an error; a SIGPIPE would by default end
    // the whole test process. The rest of the text is then dropped without telling the caller.
    ssize_t n = ::send(fd, s.data() + off, s.size() - off, MSG_NOSIGNAL);
    if (n <= 0) return;
    off += static_cast<size_t>(n);
  }
}

int connect_to(const std::string& ip, uint16_t port, const std::string& from_ip = {}) {
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (!from_ip.empty()) {
    sockaddr_in src{};
    src.sin_family = AF_INET;
    inet_pton(AF_INET, from_ip.c_str(), &src.sin_addr);
    ::bind(fd, reinterpret_cast<sockaddr*>(&src), sizeof src);
  }
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(port);
  inet_pton(AF_INET, ip.c_str(), &a.sin_addr);
  if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

// Waits up to `ms` for the peer to close `fd`; true when it did (what it
// sends meanwhile is dropped).
bool peer_closed(int fd, int ms, const std::atomic<bool>& stop) {
  if (!readable(fd, ms, stop)) return false;
  char buf[256];
  return ::recv(fd, buf, sizeof buf, MSG_DONTWAIT) <= 0;
}

// Accepts connections until `stop`, serving each on a thread of its own.
std::thread accept_loop(int listener, const std::atomic<bool>& stop, std::atomic<int>& count, std::mutex& mutex,
                        std::vector<std::thread>& threads, std::function<void(int)> serve) {
  return std::thread([listener, &stop, &count, &mutex, &threads, serve = std::move(serve)] {
    while (!stop) {
      int fd = accept_one(listener, stop, 100);
      if (fd < 0) continue;
      ++count;
      std::lock_guard lock(mutex);
      threads.emplace_back([serve, fd] { serve(fd); });
    }
  });
}

}  // namespace

FakeFtpServer::FakeFtpServer(Options options) : options_(std::move(options)) {
  listener_ = listen_loopback(port_);
  acceptor_ = accept_loop(listener_, stop_, connections_, mutex_, threads_, [this](int fd) { serve(fd); });
}

FakeFtpServer::~FakeFtpServer() {
  stop_ = true;
  // The acceptor goes first: after it no thread can be added, so the list is walked without the
  // lock. The serving threads use this object's members and must end before it does.
  acceptor_.join();
  for (auto& t : threads_) t.join();
  ::close(listener_);
}

std::vector<std::string> FakeFtpServer::commands() const {
  std::lock_guard lock(mutex_);
  return commands_;
}

bool FakeFtpServer::saw(const std::string& prefix) const {
  // commands() takes the mutex and gives a copy, so this method must not hold the lock itself.
  for (auto& c : commands())
    if (c.starts_with(prefix)) return true;
  return false;
}

std::string FakeFtpServer::stored(const std::string& path) const {
  std::lock_guard lock(mutex_);
  auto it = stored_.find(path);
  return it == stored_.end() ? std::string() : it->second;
}

void FakeFtpServer::serve(int fd) {
  ++open_;
  serve_connection(fd);
  --open_;
}

void FakeFtpServer::serve_connection(int fd) {
  if (options_.greeting_lines > 0) {
    std::string lines;
    for (size_t i = 0; i < options_.greeting_lines; ++i) lines += "220-Welcome, line " + std::to_string(i) + "\r\n";
    send_all(fd, lines);
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    for (size_t i = options_.greeting_lines; !stop_ && std::chrono::steady_clock::now() < give_up; ++i) {
      if (peer_closed(fd, options_.greeting_drip_ms > 0 ? options_.greeting_drip_ms : 100, stop_)) break;
      if (options_.greeting_drip_ms > 0) send_all(fd, "220-Welcome, line " + std::to_string(i) + "\r\n");
    }
    ::close(fd);
    return;
  }
  if (options_.silent) {
    while (readable(fd, 100000, stop_)) {
      char buf[256];
      if (::recv(fd, buf, sizeof buf, 0) <= 0) break;
    }
    ::close(fd);
    return;
  }
  send_all(fd, options_.greeting + "\r\n");
  std::string in;
  int passive = -1;
  std::optional<std::pair<std::string, uint16_t>> active;
  // REST's offset, good for one transfer: a LIST, MLSD or RETR sets it back to 0, even when the
  // file isn't found.
  uint64_t rest = 0;
  // Gives the data connection for one transfer and forgets the endpoint, so the next transfer
  // needs its own EPSV, PASV or PORT. A passive listener wins over an active address. The result
  // is -1 when neither is set, the connect fails or no client comes within 5 s.
  auto open_data = [&]() -> int {
    if (passive >= 0) {
      int d = accept_one(passive, stop_);
      ::close(passive);
      passive = -1;
      return d;
    }
    if (active) {
      if (!options_.active_first_from.empty()) {
        int wrong = connect_to(active->first, active->second, options_.active_first_from);
        if (wrong >= 0) {
          send_all(wrong, "not from the server\r\n");
          ::usleep(100000);
          ::close(wrong);
        }
      }
      int d = connect_to(active->first, active->second);
      active.reset();
      return d;
    }
    return -1;
  };
  while (!stop_) {
    size_t nl;
    // Bytes after the first line break stay in `in`, so commands that arrive together are answered
    // one by one, without another recv.
    while ((nl = in.find("\r\n")) == std::string::npos) {
      if (!readable(fd, 100000, stop_)) goto done;
      char buf[4096];
      ssize_t n = ::recv(fd, buf, sizeof buf, 0);
      if (n <= 0) goto done;
      in.append(buf, static_cast<size_t>(n));
    }
    {
      std::string line = in.substr(0, nl);
      in.erase(0, nl + 2);
      {
        std::lock_guard lock(mutex_);
        // Recorded before any reply, so a client that has its answer can count on commands()
        // showing the line.
        commands_.push_back(line);
      }
      std::string verb = line.substr(0, line.find(' '));
      std::string arg = line.size() > verb.size() ? line.substr(verb.size() + 1) : "";
      // The whole line is looked up before the verb, so a reply for "RETR /a" beats one for
      // "RETR". A scripted reply replaces the command's effect as well: a scripted PASV opens no
      // listener.
      if (auto it = options_.replies.find(line); it != options_.replies.end()) {
        send_all(fd, it->second + "\r\n");
        continue;
      }
      if (auto it = options_.replies.find(verb); it != options_.replies.end()) {
        send_all(fd, it->second + "\r\n");
        continue;
      }
      if (verb == "USER") send_all(fd, "331 Password please\r\n");
      else if (verb == "PASS") send_all(fd, "230 Logged in\r\n");
      else if (verb == "TYPE" || verb == "NOOP") send_all(fd, "200 OK\r\n");
      else if (verb == "FEAT") {
        if (options_.feat_fails) send_all(fd, "500 No FEAT\r\n");
        else send_all(fd, std::string("211-Features:\r\n") + (options_.mlst ? " MLST type*;size*;modify*;\r\n" : "") +
                             " EPSV\r\n" + options_.features + "211 End\r\n");
      } else if (verb == "EPSV" || verb == "PASV") {
        if (verb == "EPSV" && options_.epsv_fails) {
          send_all(fd, "500 EPSV not understood\r\n");
          continue;
        }
        uint16_t p = 0;
        // The socket listens before the reply names its port, since the client may connect at
        // once. PASV sends the port as two bytes: 50000 becomes 195,80, as 195 * 256 + 80 = 50000.
        // The listener is on loopback whatever pasv_address says.
        passive = listen_loopback(p);
        if (verb == "EPSV")
          send_all(fd, "229 Entering Extended Passive Mode (|||" + std::to_string(p) + "|)\r\n");
        else
          send_all(fd, "227 Entering Passive Mode (" + options_.pasv_address + "," + std::to_string(p >> 8) + "," +
                           std::to_string(p & 255) + ")\r\n");
      } else if (verb == "PORT") {
        int n[6];
        std::sscanf(arg.c_str(), "%d,%d,%d,%d,%d,%d", &n[0], &n[1], &n[2], &n[3], &n[4], &n[5]);
        active = {{std::to_string(n[0]) + "." + std::to_string(n[1]) + "." + std::to_string(n[2]) + "." +
                       std::to_string(n[3]),
                   static_cast<uint16_t>(n[4] * 256 + n[5])}};
        send_all(fd, "200 PORT OK\r\n");
      } else if (verb == "REST") {
        rest = std::stoull(arg);
        send_all(fd, "350 Restarting\r\n");
      } else if (verb == "LIST" || verb == "MLSD" || verb == "RETR") {
        std::string body;
        bool found = true;
        if (verb == "RETR") {
          auto it = options_.files.find(arg);
          found = it != options_.files.end();
          // The clamp keeps substr from throwing on an offset past the end: of "hello", REST 2
          // sends "llo" and REST 9 sends nothing.
          if (found) body = it->second.substr(std::min<size_t>(rest, it->second.size()));
        } else {
          auto it = options_.listings.find(arg);
          body = it == options_.listings.end() ? "" : it->second;
        }
        rest = 0;
        if (!found) {
          if (passive >= 0) ::close(passive), passive = -1;
          send_all(fd, "550 No such file\r\n");
          continue;
        }
        send_all(fd, "150 Here it comes\r\n");
        // exchange gives the old value, so just the first such transfer on the whole server fails,
        // whichever connection asks. Uploads don't come through here.
        if (options_.first_data_fails && !data_failed_.exchange(true)) {
          if (passive >= 0) ::close(passive), passive = -1;
          active.reset();
          send_all(fd, "425 Can't open data connection\r\n");
          continue;
        }
        int d = open_data();
        if (options_.retr_stalls && verb == "RETR") {
          // Half the file, then silence on both connections until the client closes one.
          send_all(d, body.substr(0, body.size() / 2));
          const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(60);
          while (!stop_ && std::chrono::steady_clock::now() < give_up && !peer_closed(d, 50, stop_) &&
                 !peer_closed(fd, 50, stop_)) {
          }
          ::close(d);
          goto done;
        }
        if (options_.drop_mid_listing && verb != "RETR" && arg != "/") {
          send_all(d, body.substr(0, body.size() / 2));
          ::close(d);
          goto done;
        }
        if (options_.listing_piece > 0 && verb != "RETR") {
          for (size_t at = 0; at < body.size(); at += options_.listing_piece) {
            send_all(d, body.substr(at, options_.listing_piece));
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
          }
        } else {
          send_all(d, body);
        }
        ::close(d);
        if (options_.final_reply_held && verb != "RETR") {
          const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(3);
          while (!stop_ && !final_released_ && std::chrono::steady_clock::now() < give_up)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
          // exchange uses up the release, so the next listing is held again; the old value tells a
          // release from the 3 s running out.
          final_reply_released_ = final_released_.exchange(false);
        }
        send_all(fd, "226 Done\r\n");
      } else if (verb == "STOR" || verb == "APPE") {
        send_all(fd, "150 Send it\r\n");
        int d = open_data();
        std::string got;
        char buf[65536];
        ssize_t n;
        // The upload ends when the client closes the data connection, 5 s pass without bytes, or
        // the server stops; what came by then is stored.
        while (d >= 0 && readable(d, 5000, stop_) && (n = ::recv(d, buf, sizeof buf, 0)) > 0)
          got.append(buf, static_cast<size_t>(n));
        if (d >= 0) ::close(d);
        {
          // Stored before the 226, so a client that has the reply can check stored(). RETR reads
          // options_.files instead, so an upload can't be fetched back.
          std::lock_guard lock(mutex_);
          if (verb == "APPE") stored_[arg] += got;
          else stored_[arg] = got;
        }
        send_all(fd, "226 Stored\r\n");
      } else if (verb == "MKD") send_all(fd, "257 \"" + arg + "\" created\r\n");
      else if (verb == "DELE" || verb == "RMD" || verb == "RNTO") send_all(fd, "250 OK\r\n");
      else if (verb == "RNFR") send_all(fd, "350 Go on\r\n");
      else send_all(fd, "500 Unknown command\r\n");
    }
  }
done:
  if (passive >= 0) ::close(passive);
  ::close(fd);
}

// ---- relay -----------------------------------------------------------------

TcpRelay::TcpRelay(uint16_t target_port) : target_(target_port) {
  listener_ = listen_loopback(port_);
  acceptor_ = accept_loop(listener_, stop_, connections_, mutex_, threads_, [this](int fd) { relay(fd); });
}

TcpRelay::~TcpRelay() {
  stop_ = true;
  acceptor_.join();
  for (auto& t : threads_) t.join();
  ::close(listener_);
}

void TcpRelay::relay(int client) {
  int server = connect_to("127.0.0.1", target_);
  if (server < 0) {
    ::close(client);
    return;
  }
  // cut_now_ stays true once set. A connection that starts afterwards remembers that here and goes
  // on; those already running are cut.
  bool cut_now_seen = cut_now_;
  bool quiet = false;  // this connection went silent after its bytes
  char buf[65536];
  while (!stop_) {
    if (cut_now_ && !cut_now_seen) break;
    // Unread bytes stay in the sockets and neither side sees a close. The sleep keeps the loop
    // from spinning while it still watches stop_ and cut_now_.
    if (silent_ || quiet) {
      ::usleep(20000);
      continue;
    }
    pollfd p[2] = {{client, POLLIN, 0}, {server, POLLIN, 0}};
    if (::poll(p, 2, 50) <= 0) continue;
    // go_silent() may have come during the poll, so it is checked again before a byte is passed.
    if (silent_) continue;
    if (p[0].revents) {
      ssize_t n = ::recv(client, buf, sizeof buf, 0);
      if (n <= 0) break;
      send_all(server, std::string(buf, static_cast<size_t>(n)));
    }
    if (p[1].revents) {
      ssize_t n = ::recv(server, buf, sizeof buf, 0);
      if (n <= 0) break;
      // -1 means no limit. With 10 bytes left, a chunk of 4 passes and leaves 6; of a following 8,
      // 6 pass, 2 are dropped and the connection goes quiet. The count is shared by all
      // connections, and it is looked at before cut_after_.
      if (long quiet_budget = silent_after_; quiet_budget >= 0) {
        size_t pass = std::min<size_t>(static_cast<size_t>(quiet_budget), static_cast<size_t>(n));
        send_all(client, std::string(buf, pass));
        long left = quiet_budget - static_cast<long>(pass);
        if (pass < static_cast<size_t>(n) || left == 0) {
          silent_after_ = -1;
          quiet = true;
        } else {
          silent_after_ = left;
        }
        continue;
      }
      long budget = cut_after_;
      // Counts like the limit above, but ends by closing both sides. A chunk that uses it up
      // exactly cuts at once; a limit of 0 cuts at the server's next bytes and passes none.
      if (budget >= 0) {
        size_t pass = std::min<size_t>(static_cast<size_t>(budget), static_cast<size_t>(n));
        send_all(client, std::string(buf, pass));
        long left = budget - static_cast<long>(pass);
        if (pass < static_cast<size_t>(n) || left == 0) {
          cut_after_ = -1;  // one cut, then connections pass again
          break;
        }
        cut_after_ = left;
        continue;
      }
      send_all(client, std::string(buf, static_cast<size_t>(n)));
    }
  }
  ::close(client);
  ::close(server);
}

}  // namespace orv::test
