// Local stream sockets between programs of this user (the instance pipe): a
// server bound at a path in a private folder, mode 0600, that hands out only
// connections whose peer runs as this user, and the client's connection.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "sys/error.h"

namespace orv::sys {

class LocalSocket {
 public:
  // Connects to the server at `path`: ERROR_FILE_NOT_FOUND when nobody
  // listens there, ERROR_PIPE_BUSY while its queue is full, and the system's
  // error otherwise.
  static Result<LocalSocket> connect(const std::string& path);
  LocalSocket(LocalSocket&& o) noexcept;
  LocalSocket& operator=(LocalSocket&& o) noexcept;
  ~LocalSocket();

  // Reads what has arrived, up to `size` bytes, waiting at most `timeout_ms`
  // (ERROR_TIMEOUT); 0 at the end of the data.
  Result<size_t> read_some(char* buffer, size_t size, int timeout_ms);
  // Writes all of `data`, waiting at most `timeout_ms` in all.
  Status write_all(std::string_view data, int timeout_ms);

  uint32_t peer_uid() const { return peer_uid_; }
  int peer_pid() const { return peer_pid_; }

 private:
  friend class LocalServer;
  friend void finish_writing(LocalSocket& socket);
  explicit LocalSocket(int fd);
  int fd_ = -1;
  uint32_t peer_uid_ = 0xFFFFFFFFu;
  int peer_pid_ = 0;
};

class LocalServer {
 public:
  // Listens at `path`: ERROR_ALREADY_EXISTS while another server answers
  // there; a socket file that nobody answers at is taken over.
  static Result<LocalServer> listen(const std::string& path);
  LocalServer(LocalServer&& o) noexcept;
  LocalServer& operator=(LocalServer&&) = delete;
  ~LocalServer();

  // The next connection of a peer running as this user, waiting as long as
  // it takes; connections of other users are closed unanswered.
  Result<LocalSocket> accept();
  const std::string& path() const { return path_; }

 private:
  LocalServer() = default;
  int fd_ = -1;
  std::string path_;
};

}  // namespace orv::sys
