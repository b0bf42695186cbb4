// Message windows: a client that sends part of a message and stalls delays
// no other sender.
#include "sys/msg_window.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <thread>

#include "support/temp_dir.h"

namespace orv::sys {
namespace {

// A connection to the window that has sent `bytes` of a header and then nothing.
int stalled_client(const std::string& path, size_t bytes) {
  int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
  if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) return -1;
  std::string part(bytes, '\x01');
  (void)!::send(fd, part.data(), part.size(), MSG_NOSIGNAL);
  return fd;
}

TEST(MessageWindow, AStalledClientDelaysNoOtherSender) {
  test::TempDir dir;
  setenv("XDG_RUNTIME_DIR", dir.host().c_str(), 1);
  auto w = MessageWindow::create("orv-test-stall");
  ASSERT_TRUE(w) << w.error().message();
  int stalled = stalled_client(w->path(), 10);
  int silent = stalled_client(w->path(), 0);
  ASSERT_GE(stalled, 0);
  std::thread sender([&] {
    std::string text = "hello";
    auto sent = send_message_timeout(w->path(), WM_COPYDATA, 7, 9,
                                     std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()), 3000);
    EXPECT_TRUE(sent) << (sent ? "" : sent.error().message());
    if (sent) {
      EXPECT_EQ(sent->result, 42);
    }
  });
  auto start = std::chrono::steady_clock::now();
  auto m = w->wait(4000);
  auto waited = std::chrono::steady_clock::now() - start;
  ASSERT_TRUE(m);
  EXPECT_EQ(m->msg, WM_COPYDATA);
  EXPECT_EQ(m->wparam, 7u);
  EXPECT_EQ(std::string(m->data.begin(), m->data.end()), "hello");
  // A stalled connection that held the window would hold it for its read limit (5 s).
  EXPECT_LT(waited, std::chrono::milliseconds(4000)) << "the stalled connections held the window";
  MessageWindow::reply(*m, 42);
  sender.join();
  ::close(stalled);
  ::close(silent);
  // Nothing else arrives: the stalled ones never make a message.
  EXPECT_FALSE(w->wait(100));
  unsetenv("XDG_RUNTIME_DIR");
}

}  // namespace
}  // namespace orv::sys
