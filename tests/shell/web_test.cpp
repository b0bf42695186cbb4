/*
 * Runs http_get, crack_web_address and download_package against a local server whose ports and
 * certificate the whole suite shares. The server's bodies follow a pattern the tests can compute,
 * so answers and saved files are compared byte for byte. Download holds the stop flag, labels and
 * clock that a DownloadProgress needs and collects the reports that come back. The trusted
 * certificate and the language are global settings, so a test that changes one puts it back before
 * it ends.
 */
#include "shell/web.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <cstdio>
#include <fstream>
#include <thread>

#include "shell/test_hooks.h"
#include "support/desktop_session.h"
#include "i18n/translate.h"
#include "support/temp_dir.h"

namespace orv::shell {
namespace {

// The body the test server sends for /bytes/N.
std::string pattern(size_t n) {
  // The values run from 0 to 250 and repeat every 251 bytes. That period doesn't divide
  // power-of-two block sizes, so a lost or swapped block of such a size changes the result. The
  // server must build its bodies the same way.
  std::string s(n, '\0');
  for (size_t i = 0; i < n; ++i) s[i] = static_cast<char>(i % 251);
  return s;
}

// Gives two lower-case hex digits per byte, 64 for SHA-256. The buffer has three characters
// because snprintf also writes the closing zero.
std::string sha256_hex(const std::string& data) {
  unsigned char md[32];
  unsigned len = 0;
  EVP_Digest(data.data(), data.size(), md, &len, EVP_sha256(), nullptr);
  std::string hex;
  char two[3];
  for (unsigned i = 0; i < len; ++i) {
    std::snprintf(two, sizeof two, "%02x", md[i]);
    hex += two;
  }
  return hex;
}

// One local https server (self-signed certificate trusted for the test) and a
// plain http one, for every test of this file.
class WebTest : public ::testing::Test {
 protected:
  // The order matters: the certificate files must exist before the server starts with them, and
  // the line read from the server supplies both ports, https first. Waiting for that line also
  // keeps the tests from connecting too early.
  static void SetUpTestSuite() {
    dir_ = new test::TempDir();
    auto cert = test::make_test_certificate(dir_->host());
    ASSERT_TRUE(cert) << "openssl couldn't make a certificate";
    server_ = new test::Child();
    ASSERT_TRUE(server_->start(
        {"/usr/bin/python3", ORV_SOURCE_DIR "/tests/shell/data/https_server.py", cert->first, cert->second}));
    auto ports = server_->read_line();
    ASSERT_TRUE(ports) << "the test server didn't start";
    std::sscanf(ports->c_str(), "%d %d", &https_port_, &http_port_);
    set_extra_trusted_certificates_for_testing(cert->first);
  }
  static void TearDownTestSuite() {
    set_extra_trusted_certificates_for_testing(std::nullopt);
    // The server goes before the directory, which holds the certificate files it was started with.
    delete server_;
    delete dir_;
  }
  static std::string https(const std::string& path) {
    return "https://127.0.0.1:" + std::to_string(https_port_) + path;
  }
  static std::string http(const std::string& path) { return "http://127.0.0.1:" + std::to_string(http_port_) + path; }

  // Shared by the tests of the suite, which therefore use different file names for their
  // downloads. They stay null if the setup stops early, and deleting null does nothing.
  static inline test::TempDir* dir_ = nullptr;
  static inline test::Child* server_ = nullptr;
  static inline int https_port_ = 0;
  static inline int http_port_ = 0;
};

TEST_F(WebTest, GetAcceptsAnswersUpToTheLimit) {
  // The limit is inclusive: 4096 bytes pass a limit of 4096, and one byte more gives an error
  // instead of a shortened body.
  EXPECT_EQ(http_get(https("/bytes/4096"), 4096).value(), pattern(4096));
  EXPECT_EQ(http_get(https("/bytes/4097"), 4096).error(), "The answer is too long");
  EXPECT_EQ(http_get(https("/bytes/65536"), 0x10000).value().size(), 65536u);
  EXPECT_EQ(http_get(https("/bytes/65537"), 0x10000).error(), "The answer is too long");
  // Plain http is fine for small documents, and an empty path asks for "/".
  EXPECT_EQ(http_get(http(""), 100).value(), "/");
  // An empty body is a success with an empty string, not a failure.
  EXPECT_EQ(http_get(https("/bytes/0"), 10).value(), "");
}

TEST_F(WebTest, FailuresBecomeSentences) {
  // The sentence names the host without its port.
  EXPECT_EQ(http_get(https("/status/404"), 100).error(), "127.0.0.1 answered 404");
  // Redirects go to https addresses only.
  EXPECT_EQ(http_get(https("/redirect/http"), 100).error(), "127.0.0.1 answered 302");
  EXPECT_EQ(http_get(https("/redirect/https"), 100).value(), pattern(10));
  // In turn: a scheme other than http or https, no scheme, no host, and a port above 65535.
  for (const char* bad : {"ftp://example.org/x", "example.org", "https://", "https://host:99999/"})
    EXPECT_EQ(http_get(bad, 10).error(), std::string(bad) + " isn't a web address");
  EXPECT_EQ(http_get("https://" + std::string(256, 'a') + "/", 10).error(),
            "https://" + std::string(256, 'a') + "/ isn't a web address");

  // Nothing listens on this port: the connection fails with the system's text.
  auto refused = http_get("https://127.0.0.1:1/", 10);
  EXPECT_TRUE(refused.error().starts_with("Couldn't reach 127.0.0.1 (")) << refused.error();
  // A certificate that isn't trusted is refused.
  set_extra_trusted_certificates_for_testing(std::nullopt);
  auto untrusted = http_get(https("/bytes/1"), 10);
  // Trust is restored before the result is checked, since later tests need the server's
  // certificate accepted.
  set_extra_trusted_certificates_for_testing(dir_->host() + "/cert.pem");
  EXPECT_TRUE(untrusted.error().starts_with("Couldn't reach 127.0.0.1 (")) << untrusted.error();
}

TEST_F(WebTest, CracksAddresses) {
  // The scheme is matched without regard to case, the host keeps its case, and a missing path
  // becomes "/".
  auto a = crack_web_address("HTTPS://Host.example:8443");
  ASSERT_TRUE(a);
  EXPECT_TRUE(a->secure);
  EXPECT_EQ(a->host, "Host.example");
  EXPECT_EQ(a->port, 8443);
  EXPECT_EQ(a->path, "/");
  // The user name and password are left out of the path, while the query stays in it.
  EXPECT_EQ(crack_web_address("http://u:p@h/x?y=1")->path, "/x?y=1");
  // The slash counts: 1 + 2046 gives 2047 characters, which is accepted, and 1 + 2047 gives 2048,
  // which is refused.
  EXPECT_EQ(crack_web_address("http://h/" + std::string(2046, 'p'))->path.size(), 2047u);
  EXPECT_FALSE(crack_web_address("http://h/" + std::string(2047, 'p')));
  // The brackets only separate an IPv6 address from the port, so the host comes back without them.
  EXPECT_EQ(crack_web_address("http://[::1]:81/")->host, "::1");
}

struct Download {
  std::atomic<bool> stop{false};
  Clock::time_point last{};
  std::string label = "2.0";
  std::vector<DownloadReport> reports;
  Clock::time_point fake_now{};
  // Declared last because members are initialised in order and this one uses those above. The
  // callbacks keep this object's address, so it has to stay in place while a download runs. Each
  // reading of the clock moves it on by 100 ms, whatever the real time.
  DownloadProgress progress{stop,
                            last,
                            label,
                            7,
                            [this](DownloadReport r) { reports.push_back(std::move(r)); },
                            [this] { return fake_now += std::chrono::milliseconds(100); }};
};

TEST_F(WebTest, DownloadChecksAndPutsThePackageInPlace) {
  std::string body = pattern(200'000);
  std::string dest = dir_->win_path("pkg.exe");
  dir_->write("pkg.exe", "old version");
  // At 300,000 bytes it is longer than the new body, so without truncation 100,000 old bytes would
  // remain at the end and the comparison below would fail.
  dir_->write("pkg.exe.partial", std::string(300'000, 'x'));  // an earlier partial file is overwritten
  Download d;
  // An announced digest in upper case and with a line break still matches.
  std::string digest = sha256_hex(body);
  for (auto& c : digest) c = static_cast<char>(std::toupper(c));
  auto ok = download_package({https("/bytes/200000"), 200'000, digest + "\n"}, dest, d.progress);
  ASSERT_TRUE(ok) << ok.error();
  EXPECT_EQ(test::read_file(dir_->host_path("pkg.exe")), body);
  EXPECT_FALSE(std::ifstream(dir_->host_path("pkg.exe.partial")).good());
  // Reports come at most every 250 ms of the clock (each chunk advances it 100 ms).
  ASSERT_FALSE(d.reports.empty());
  EXPECT_EQ(d.reports.back().total, 200'000u);
  EXPECT_EQ(d.reports.back().window_id, 7u);
  EXPECT_EQ(d.reports.back().label, "2.0");
  // After a report at 100 ms, readings at 200 and 300 ms are too early and 400 ms is the first
  // that may report again. Each report must show more bytes than the one before.
  for (size_t i = 1; i < d.reports.size(); ++i) EXPECT_GT(d.reports[i].received, d.reports[i - 1].received);
}

TEST_F(WebTest, DownloadRefusesWhatWasNotAnnounced) {
  std::string dest = dir_->win_path("bad.exe");
  std::string body = pattern(1000);
  // One refused download and its exact sentence. With a body of 1000 bytes, an announced 999 is
  // exceeded during the transfer, while 1001 is only found wrong once the file is complete. An
  // upper-case scheme is refused here although crack_web_address accepts it.
  struct Case {
    std::string url;
    uint64_t size;
    std::string digest;
    std::string error;
  } cases[] = {
      {http("/bytes/1000"), 1000, sha256_hex(body), "The download isn't on a secure (https) address"},
      {"HTTPS://127.0.0.1/bytes/1000", 1000, sha256_hex(body), "The download isn't on a secure (https) address"},
      {https("/bytes/1000"), kMaxPackageSize + 1, sha256_hex(body), "The download is too big"},
      // Exactly the largest size is accepted: the check of the finished file refuses it.
      {https("/bytes/1000"), kMaxPackageSize, sha256_hex(body), "The download isn't the file that was announced"},
      {https("/bytes/1000"), 999, sha256_hex(body), "The download is bigger than it should be"},
      {https("/bytes/1000"), 1001, sha256_hex(body), "The download isn't the file that was announced"},
      {https("/bytes/1000"), 1000, sha256_hex("other"), "The download isn't the file that was announced"},
      {https("/status/404"), 1000, sha256_hex(body), "127.0.0.1 answered 404"},
      {https("/redirect/http"), 10, sha256_hex(pattern(10)), "127.0.0.1 answered 302"},
  };
  // The cases share one destination, so both names are checked after each: a refused download
  // leaves neither the file nor its partial.
  for (const auto& c : cases) {
    Download d;
    auto r = download_package({c.url, c.size, c.digest}, dest, d.progress);
    ASSERT_FALSE(r) << c.url;
    EXPECT_EQ(r.error(), c.error) << c.url;
    EXPECT_FALSE(std::ifstream(dir_->host_path("bad.exe")).good()) << c.url;
    EXPECT_FALSE(std::ifstream(dir_->host_path("bad.exe.partial")).good()) << c.url;
  }
}

// Stop ends a download whose server fell silent at once, not when curl's
// own limit for a stalled answer runs out.
TEST_F(WebTest, StopEndsAStalledDownloadAtOnce) {
  Download d;
  d.progress.now = nullptr;
  // Atomic because the download's callback sets it while the stopper thread reads it.
  std::atomic<bool> begun{false};
  d.progress.post = [&](DownloadReport) { begun = true; };
  std::optional<Clock::time_point> stopped_at;
  std::thread stopper([&] {
    // Once the first bytes came (or after a while), then Stop.
    for (int i = 0; i < 200 && !begun; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    stopped_at = Clock::now();
    d.stop = true;
  });
  auto r = download_package({https("/stall/50000"), 5'000'000, ""}, dir_->win_path("stall.exe"), d.progress);
  // Taken before the join, so that waiting for the thread doesn't count. stopped_at is read only
  // after the join and needs no lock.
  const auto ended = Clock::now();
  stopper.join();
  EXPECT_EQ(r.error(), "Stopped");
  ASSERT_TRUE(stopped_at);
  EXPECT_LT(ended - *stopped_at, std::chrono::seconds(3));
  EXPECT_FALSE(std::ifstream(dir_->host_path("stall.exe.partial")).good());
}

TEST_F(WebTest, StopEndsTheDownloadAndLeavesNothing) {
  Download d;
  d.stop = true;
  std::string body = pattern(100'000);
  auto r =
      download_package({https("/bytes/100000"), 100'000, sha256_hex(body)}, dir_->win_path("stop.exe"), d.progress);
  EXPECT_EQ(r.error(), "Stopped");
  // "Stopped" is the same in every language; the other sentences are translated.
  i18n::set_language("qps");
  Download q;
  q.stop = true;
  auto stopped = download_package({https("/bytes/100000"), 100'000, sha256_hex(body)}, dir_->win_path("stop.exe"),
                                  q.progress);
  auto too_big = download_package({https("/bytes/1"), kMaxPackageSize + 1, ""}, dir_->win_path("big.exe"), q.progress);
  // Other tests compare English sentences, so the language goes back before the results are
  // checked.
  i18n::set_language("en");
  EXPECT_EQ(stopped.error(), "Stopped");
  EXPECT_NE(too_big.error(), "The download is too big");
  EXPECT_FALSE(std::ifstream(dir_->host_path("stop.exe.partial")).good());

  // A partial file that can't be made: nothing is requested.
  Download e;
  // The folder doesn't exist, so creating the partial file fails. The sentence names that partial
  // file by its Windows path, and only the start is compared because the reason follows it.
  auto no_folder =
      download_package({https("/bytes/10"), 10, sha256_hex(pattern(10))}, dir_->win_path("missing\\x.exe"), e.progress);
  EXPECT_TRUE(no_folder.error().starts_with("Couldn't save " + dir_->win_path("missing\\x.exe.partial") + ": "))
      << no_folder.error();
}

}  // namespace
}  // namespace orv::shell
