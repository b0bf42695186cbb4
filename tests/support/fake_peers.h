// Small peers that real servers can't imitate: a scripted FTP server for
// replies and data-connection tricks, and a TCP relay in front of a real
// server that can fall silent or cut the connection.
#pragma once
#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace orv::test {

class FakeFtpServer {
 public:
  struct Options {
    std::string greeting = "220 Fake FTP ready";
    bool silent = false;               // accepts, never says a word
    // Above 0: a greeting that never ends, this many continuation lines
    // ("220-...") at once, then one more every `greeting_drip_ms` (when above
    // 0) for up to 10 s, when the server gives up and closes.
    size_t greeting_lines = 0;
    int greeting_drip_ms = 0;
    bool retr_stalls = false;          // RETR sends half the file, then nothing while the client stays
    bool epsv_fails = false;
    bool mlst = false;
    bool feat_fails = false;
    std::string features;              // more lines of FEAT's list (" MFMT\r\n")
    std::string pasv_address = "10,9,8,7";  // the 227 reply's address (a client must ignore it)
    bool drop_mid_listing = false;     // closes everything halfway through a listing
    size_t listing_piece = 0;          // above 0: a listing goes out in pieces of this many bytes, one by one
    // A listing's final reply waits, after its data connection closed, until
    // release_final_reply() or for 3 s.
    bool final_reply_held = false;
    std::string active_first_from;     // active mode: first connect from this address, then from the right one
    bool first_data_fails = false;     // the first transfer gets 150, no data connection, then 425
    std::map<std::string, std::string> replies;   // command line or verb -> reply instead of the usual
    std::map<std::string, std::string> files;     // path -> contents (RETR)
    std::map<std::string, std::string> listings;  // path -> listing text (LIST and MLSD)
  };

  explicit FakeFtpServer(Options options);
  ~FakeFtpServer();
  uint16_t port() const { return port_; }
  std::vector<std::string> commands() const;
  std::string stored(const std::string& path) const;
  int connections() const { return connections_; }
  // Control connections open now (the client hasn't closed them).
  int open_connections() const { return open_; }
  bool saw(const std::string& prefix) const;
  // Lets a held final reply go.
  void release_final_reply() { final_released_ = true; }
  // Whether the last held final reply went out at release_final_reply().
  bool final_reply_was_released() const { return final_reply_released_; }

 private:
  void serve(int fd);
  void serve_connection(int fd);
  Options options_;
  int listener_ = -1;
  uint16_t port_ = 0;
  std::atomic<bool> stop_{false};
  std::atomic<int> connections_{0};
  std::atomic<int> open_{0};
  std::atomic<bool> data_failed_{false};
  std::atomic<bool> final_released_{false};
  std::atomic<bool> final_reply_released_{false};
  mutable std::mutex mutex_;
  std::vector<std::string> commands_;
  std::map<std::string, std::string> stored_;
  std::vector<std::thread> threads_;
  std::thread acceptor_;
};

class TcpRelay {
 public:
  explicit TcpRelay(uint16_t target_port);
  ~TcpRelay();
  uint16_t port() const { return port_; }
  // From now on, a connection is cut after this many more bytes from the server.
  void cut_after(size_t server_bytes) { cut_after_ = static_cast<long>(server_bytes); }
  // Stops passing bytes in both directions; the connections stay open.
  void go_silent() { silent_ = true; }
  // The next connection to pass this many more bytes from the server stops
  // passing bytes there and stays open (later connections pass again).
  void silent_after(size_t server_bytes) { silent_after_ = static_cast<long>(server_bytes); }
  // Closes every connection now.
  void cut_all() { cut_now_ = true; }
  int connections() const { return connections_; }

 private:
  void relay(int client);
  uint16_t target_;
  int listener_ = -1;
  uint16_t port_ = 0;
  std::atomic<bool> stop_{false}, silent_{false}, cut_now_{false};
  std::atomic<long> cut_after_{-1}, silent_after_{-1};
  std::atomic<int> connections_{0};
  std::mutex mutex_;
  std::vector<std::thread> threads_;
  std::thread acceptor_;
};

}  // namespace orv::test
