#include "app/pipe.h"

#include <QCoreApplication>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

#include "app/base/ui_thread.h"
#include "support/set_up.h"
#include "support/temp_dir.h"
#include "sys/test_hooks.h"

namespace orv::app {
namespace {

std::string hex(uint64_t v) {
  char b[17];
  std::snprintf(b, sizeof b, "%016llx", static_cast<unsigned long long>(v));
  return b;
}

TEST(PipeName, HashAndCase) {
  EXPECT_EQ(hex(fnv1a64("")), "cbf29ce484222325");
  EXPECT_EQ(hex(fnv1a64("a")), "af63dc4c8601ec8c");
  EXPECT_EQ(hex(fnv1a64("foobar")), "85944171f73967e8");
  EXPECT_EQ(pipe_name(std::string("c:\\data\\x.db")), "orvanel-" + hex(fnv1a64("c:\\data\\x.db")));
  // Other letter case, beyond ASCII too, is the same pipe; other separators are another.
  EXPECT_EQ(pipe_name(std::string("C:\\Data\\X.DB")), pipe_name(std::string("c:\\data\\x.db")));
  EXPECT_EQ(pipe_name(std::string("C:\\ÄÖ\\ΟΔΟΣ")), pipe_name(std::string("c:\\äö\\οδος")));  // final sigma
  EXPECT_NE(pipe_name(std::string("C:\\ΟΔΟΣ")), pipe_name(std::string("c:\\οδοσ")));
  EXPECT_EQ(pipe_name(std::string("C:\\ΟΔΟΣ.db")), pipe_name(std::string("c:\\οδοσ.db")));  // not final before ".db"
  EXPECT_NE(pipe_name(std::string("C:/data/x.db")), pipe_name(std::string("C:\\data\\x.db")));
  // In memory: the process id, not case-mapped.
  EXPECT_EQ(pipe_name(std::nullopt), "orvanel-" + hex(fnv1a64("memory-" + std::to_string(::getpid()))));
}

TEST(PipeWire, Replies) {
  EXPECT_EQ(reply_line({true, ""}), "{\"ok\":true,\"text\":\"\"}\n");
  EXPECT_EQ(reply_line({false, "a\"b\n"}), "{\"ok\":false,\"text\":\"a\\\"b\\n\"}\n");
  const std::pair<const char*, std::optional<Reply>> cases[] = {
      {"{\"ok\":true,\"text\":\"x\"}", Reply{true, "x"}},
      {" \r{\"text\":\"\",\"ok\":false} \r\n", Reply{false, ""}},
      {"{\"ok\":true}", std::nullopt},
      {"{\"ok\":true,\"text\":\"a\",\"text\":\"b\"}", std::nullopt},
      {"{\"ok\":true,\"ok\":true,\"text\":\"\"}", std::nullopt},
      {"{\"ok\":1,\"text\":\"\"}", std::nullopt},
      {"{\"ok\":true,\"text\":null}", std::nullopt},
      {"[true,\"x\"]", std::nullopt},
      {"", std::nullopt},
      {"{\"ok\":true,\"text\":\"\"} x", std::nullopt},
  };
  for (const auto& [line, want] : cases) EXPECT_EQ(parse_reply(line), want) << line;
}

TEST(PipeWire, Requests) {
  using Words = std::vector<std::string>;
  const std::pair<const char*, std::optional<Words>> cases[] = {
      {"[\"go\",\"C:\\\\Users\"]", Words{"go", "C:\\Users"}},
      {"  []  ", Words{}},
      {"{\"a\":1}", std::nullopt},
      {"[\"a\",1]", std::nullopt},
      {"[\"a\"] []", std::nullopt},
      {"[\"a\"", std::nullopt},
      {"\"a\"", std::nullopt},
  };
  for (const auto& [line, want] : cases) EXPECT_EQ(parse_request(line), want) << line;
}

// A server in a folder of its own; each test connection is served by `answer`.
class PipeServe : public testing::Test {
 protected:
  void SetUp() override {
    path_ = dir_.host_path("s");
    auto server = sys::LocalServer::listen(path_);
    ASSERT_TRUE(server);
    server_.emplace(std::move(*server));
  }

  // Sends raw bytes (and closes the sending side), serves, gives the reply.
  std::string exchange(const std::string& bytes, const RequestHandler& answer) {
    std::string got;
    std::thread client([&] {
      auto s = sys::LocalSocket::connect(path_);
      ASSERT_TRUE(s);
      (void)s->write_all(bytes, 5000);
      sys::finish_writing(*s);
      char buf[4096];
      for (;;) {
        auto n = s->read_some(buf, sizeof buf, 5000);
        if (!n || *n == 0) break;
        got.append(buf, *n);
      }
    });
    auto c = server_->accept();
    EXPECT_TRUE(c);
    if (c) serve_connection(std::move(*c), answer);
    client.join();
    return got;
  }

  test::TempDir dir_;
  std::string path_;
  std::optional<sys::LocalServer> server_;
};

TEST_F(PipeServe, RequestsAndBadLines) {
  std::vector<std::string> seen;
  auto echo = [&](const std::vector<std::string>& w) {
    seen = w;
    return Reply{true, std::to_string(w.size())};
  };
  EXPECT_EQ(exchange("[\"go\",\"a b\"]\r\nignored", echo), "{\"ok\":true,\"text\":\"2\"}\n");
  EXPECT_EQ(seen, (std::vector<std::string>{"go", "a b"}));
  const std::string bad = "{\"ok\":false,\"text\":\"That isn't a command\"}\n";
  EXPECT_EQ(exchange("{\"a\":1}\n", echo), bad);
  EXPECT_EQ(exchange("[1]\n", echo), bad);
  EXPECT_EQ(exchange("[\"\xff\"]\n", echo), bad);
  // 70,000 bytes without a line end are cut after 65,535 and refused.
  EXPECT_EQ(exchange("[\"" + std::string(70000, 'a') + "\"]", echo), bad);
  // Without a line end, the end of the data ends the request.
  EXPECT_EQ(exchange("[\"x\"]", echo), "{\"ok\":true,\"text\":\"1\"}\n");
}

TEST_F(PipeServe, AStaleSocketIsTakenOverALiveOneIsNot) {
  EXPECT_EQ(sys::LocalServer::listen(path_).error().code, sys::ERROR_ALREADY_EXISTS);
  server_.reset();  // the socket file stays, as after a crash
  EXPECT_TRUE(sys::LocalServer::listen(path_));
  const std::string plain = dir_.write("plain", "x");
  EXPECT_EQ(sys::LocalServer::listen(plain).error().code, sys::ERROR_ALREADY_EXISTS);
  struct stat st;
  ASSERT_EQ(::stat(path_.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(PipeServe, AnotherUsersConnectionIsClosedUnanswered) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to act as another user";
  ORV_NEED_PROGRAMS("runuser", "socat");
  ASSERT_EQ(::chmod(dir_.host().c_str(), 0755), 0);
  ASSERT_EQ(::chmod(path_.c_str(), 0666), 0);  // only the peer check stands in the way
  uint32_t served_uid = 1;
  std::thread server([&] {
    auto c = server_->accept();
    ASSERT_TRUE(c);
    served_uid = c->peer_uid();
    serve_connection(std::move(*c), [](const auto&) { return Reply{true, "served"}; });
  });
  const std::string nobody = "echo '[\"help\"]' | runuser -u nobody -- socat -t 3 - UNIX-CONNECT:" + path_;
  FILE* p = ::popen(nobody.c_str(), "r");
  ASSERT_TRUE(p);
  char buf[256] = {};
  const size_t n = std::fread(buf, 1, sizeof buf - 1, p);
  ::pclose(p);
  EXPECT_EQ(n, 0u) << buf;
  auto own = sys::LocalSocket::connect(path_);  // this user's connection is the one served
  ASSERT_TRUE(own);
  (void)own->write_all("[]\n", 1000);
  server.join();
  EXPECT_EQ(served_uid, 0u);
}

// A server whose queue stays full is there but busy, and the client says so.
TEST(PipeClient, AFullQueueReadsAsBusy) {
  test::TempDir dir;
  struct Runtime {  // the runtime folder for this test, the former one back after it
    std::optional<std::string> kept;
    explicit Runtime(const std::string& folder) {
      if (const char* v = std::getenv("XDG_RUNTIME_DIR")) kept = v;
      ::setenv("XDG_RUNTIME_DIR", folder.c_str(), 1);
    }
    ~Runtime() { kept ? (void)::setenv("XDG_RUNTIME_DIR", kept->c_str(), 1) : (void)::unsetenv("XDG_RUNTIME_DIR"); }
  } runtime(dir.host());
  const std::string name = pipe_name(std::string("C:\\data\\busy.db"));
  auto path = pipe_path(name);
  ASSERT_TRUE(path) << path.error();
  auto server = sys::LocalServer::listen(*path);  // it never accepts
  ASSERT_TRUE(server);
  std::vector<sys::LocalSocket> queued;
  for (;;) {
    auto s = sys::LocalSocket::connect(*path);
    if (!s) {
      ASSERT_EQ(s.error().code, sys::ERROR_PIPE_BUSY);
      break;
    }
    queued.push_back(std::move(*s));
    ASSERT_LT(queued.size(), 1000u);
  }
  auto reply = send_to_instance(name, {"help"});
  ASSERT_FALSE(reply);
  EXPECT_EQ(reply.error(), "Orvanel is busy");
}

TEST(PipeHandOver, NoLoopOrASilentLoopAnswersInTime) {
  const Reply late{false, "Orvanel didn't answer in time"};
  set_ui_loop(nullptr);
  EXPECT_EQ(ask_ui_thread({"help"}, 50), late);
  set_ui_loop(QCoreApplication::instance());
  EXPECT_EQ(ask_ui_thread({"help"}, 50), late);  // the loop doesn't run meanwhile
  QCoreApplication::processEvents();  // the late answer is dropped
  set_ui_loop(nullptr);
}

}  // namespace
}  // namespace orv::app
