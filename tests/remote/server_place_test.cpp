// A server folder read as a place: its items made while the listing comes in,
// in the listing's order, whatever its length, its end or its failure.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "core/location.h"
#include "helpers.h"
#include "remote/cancel.h"
#include "remote/pool.h"
#include "remote/server_place.h"
#include "support/fake_peers.h"
#include "support/remote_servers.h"

namespace orv::remote {
namespace {

using test::FakeFtpServer;

// Keeps what has no "skip" in its name; hears of every item left out.
struct SkippingFilter final : vfs::ListFilter {
  std::vector<std::string> left_out;
  bool keeps(const core::Entry& e) override {
    if (e.name.find("skip") == std::string::npos) return true;
    leave_out(e.name);
    return false;
  }
  void leave_out(std::string name) override { left_out.push_back(std::move(name)); }
};

// Keeps the items handed over, and the filter's names, as the display does:
// both forgotten when the listing starts over.
struct KeptStream final : vfs::ItemStream {
  SkippingFilter& filter;
  std::vector<vfs::PlaceItem> items;
  int restarts = 0;
  std::thread::id thread;
  explicit KeptStream(SkippingFilter& f) : filter(f) {}
  void restart() override {
    ++restarts;
    items.clear();
    filter.left_out.clear();
  }
  void take(std::span<vfs::PlaceItem> part) override {
    thread = std::this_thread::get_id();
    for (vfs::PlaceItem& e : part) items.push_back(std::move(e));
  }
};

std::string line(const std::string& name, int size = 1) {
  return "-rw-r--r-- 1 u g " + std::to_string(size) + " Jan 01 2020 " + name + "\r\n";
}

class ServerPlaceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    provider = std::make_shared<test::TestProvider>();
    provider->sign_in.password = "pw";
    set_sign_in_provider(provider);
  }
  void TearDown() override { set_sign_in_provider(nullptr); }

  static std::string address(uint16_t port, const std::string& path) {
    return "ftp://u@127.0.0.1:" + std::to_string(port) + path;
  }
  static vfs::PlaceListing list(const std::string& address, SkippingFilter& filter,
                                vfs::ItemStream* stream = nullptr) {
    const core::Location location = core::Location::parse(address);
    return list_server_place(vfs::ListRequest{location, filter, vfs::ListDepth::Folder, nullptr, 0, stream});
  }
  static std::vector<std::string> names(const std::vector<vfs::PlaceItem>& items) {
    std::vector<std::string> out;
    for (const vfs::PlaceItem& e : items) out.push_back(e.facts.name);
    return out;
  }
  static std::vector<std::string> names(const vfs::PlaceListing& listing) { return names(listing.items); }

  std::shared_ptr<test::TestProvider> provider;
};

// A listing of many parts: every item at its place with its facts and path;
// the names an address can't carry and those the filter drops are heard of
// in the listing's order.
TEST_F(ServerPlaceTest, ItemsKeepTheListingsOrderAcrossItsParts) {
  std::string body;
  std::vector<std::string> shown, left_out;
  for (int i = 0; i < 2500; ++i) {
    std::string name = "f" + std::to_string(i);
    if (i % 700 == 3) name = "a\\b" + std::to_string(i);  // no address carries it
    if (i % 600 == 5) name = "skip" + std::to_string(i);
    body += line(name, i);
    (name.starts_with("f") ? shown : left_out).push_back(name);
  }
  FakeFtpServer fake({.listing_piece = 7000, .listings = {{"/big", body}}});
  SkippingFilter filter;
  const vfs::PlaceListing listing = list(address(fake.port(), "/big"), filter);
  ASSERT_FALSE(listing.error);
  EXPECT_EQ(listing.total, 2500u);
  EXPECT_EQ(names(listing), shown);
  EXPECT_EQ(filter.left_out, left_out);
  for (const vfs::PlaceItem& e : listing.items) {
    ASSERT_EQ(e.location.text(), address(fake.port(), "/big/") + e.facts.name);
    EXPECT_EQ(e.location.kind(), core::LocationKind::Server);
    ASSERT_TRUE(e.location.server());
    EXPECT_EQ(e.location.server()->path, "/big/" + e.facts.name);
    EXPECT_FALSE(e.on_disk);
    EXPECT_EQ(e.facts.size, std::stoull(e.facts.name.substr(1)));
  }
}

// With a stream the items go there part by part from another thread,
// filtered as they come; the listing itself holds none.
TEST_F(ServerPlaceTest, AStreamTakesTheItemsAsTheyCome) {
  std::string body;
  std::vector<std::string> shown, left_out;
  for (int i = 0; i < 2500; ++i) {
    std::string name = i % 500 == 7 ? "skip" + std::to_string(i) : i % 800 == 9 ? "x/" + std::to_string(i) : "f" + std::to_string(i);
    body += line(name);
    (name.starts_with("f") ? shown : left_out).push_back(name);
  }
  FakeFtpServer fake({.listing_piece = 7000, .listings = {{"/s", body}, {"/none", ""}}});
  struct Case {
    const char* folder;
    std::vector<std::string> shown, left_out;
  };
  for (const Case& c : {Case{"/s", shown, left_out}, Case{"/none", {}, {}}}) {
    SCOPED_TRACE(c.folder);
    SkippingFilter filter;
    KeptStream stream(filter);
    const vfs::PlaceListing listing = list(address(fake.port(), c.folder), filter, &stream);
    ASSERT_FALSE(listing.error);
    EXPECT_TRUE(listing.streamed);
    EXPECT_TRUE(listing.items.empty());
    EXPECT_EQ(listing.total, c.shown.size() + c.left_out.size());
    EXPECT_EQ(names(stream.items), c.shown);
    EXPECT_EQ(filter.left_out, c.left_out);
    EXPECT_EQ(stream.restarts, 1) << "once before the one try";
    if (!c.shown.empty()) {
      EXPECT_NE(stream.thread, std::this_thread::get_id());
    }
    for (const vfs::PlaceItem& e : stream.items)
      ASSERT_EQ(e.location.text(), address(fake.port(), std::string(c.folder) + "/") + e.facts.name);
  }
}

TEST_F(ServerPlaceTest, ShortAndOpenEndedListings) {
  struct Case {
    const char* what;
    std::string body;
    std::vector<std::string> shown;
  };
  const Case cases[] = {
      {"an empty folder", "", {}},
      {"one item", line("only"), {"only"}},
      {"a last line without its line break", line("a") + "-rw-r--r-- 1 u g 1 Jan 01 2020 b", {"a", "b"}},
      {"the folder itself and its parent", line(".") + line("..") + line("c"), {"c"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FakeFtpServer fake({.listings = {{"/d", c.body}}});
    SkippingFilter filter;
    const vfs::PlaceListing listing = list(address(fake.port(), "/d"), filter);
    ASSERT_FALSE(listing.error);
    EXPECT_EQ(names(listing), c.shown);
    EXPECT_EQ(listing.total, c.shown.size());
    EXPECT_TRUE(filter.left_out.empty());
  }
}

// A listing cut off halfway fails whole: no items, its error kept for the display.
TEST_F(ServerPlaceTest, AListingCutOffHalfwayGivesNoItems) {
  std::string body;
  for (int i = 0; i < 3000; ++i) body += line("f" + std::to_string(i));
  FakeFtpServer fake({.drop_mid_listing = true, .listings = {{"/cut", body}}});
  SkippingFilter filter;
  const std::string folder = address(fake.port(), "/cut");
  const vfs::PlaceListing listing = list(folder, filter);
  ASSERT_TRUE(listing.error);
  EXPECT_EQ(listing.error->kind, vfs::ListError::Unavailable);
  EXPECT_TRUE(listing.items.empty());
  EXPECT_EQ(listing.total, 0u);
  ASSERT_TRUE(lookup_remote_error(folder));
  EXPECT_TRUE(is_unreachable(*lookup_remote_error(folder)));
  forget_remote_error(folder);
}

// A pooled session that breaks after the whole listing came is tried once
// more on a new connection: the items of the first try are dropped, not
// shown twice.
TEST_F(ServerPlaceTest, ASecondTryStartsTheItemsAfresh) {
  std::string body;
  for (int i = 0; i < 1500; ++i) body += line("f" + std::to_string(i));
  FakeFtpServer fake({.listings = {{"/", ""}, {"/again", body}}});
  test::TcpRelay relay(fake.port());
  test::Transcript transcript;
  ASSERT_TRUE(remote_list(*parse_remote_target(address(relay.port(), "/"))));
  // The control connection passes NOOP's, EPSV's and LIST's first replies,
  // then breaks before the listing's last reply (the data goes around the relay).
  const std::string epsv = "229 Entering Extended Passive Mode (|||12345|)\r\n";
  relay.cut_after(std::string("200 OK\r\n").size() + epsv.size() + std::string("150 Here it comes\r\n").size());
  for (bool streamed : {false, true}) {
    SCOPED_TRACE(streamed ? "with a stream" : "kept in the listing");
    if (streamed) {
      ASSERT_TRUE(remote_list(*parse_remote_target(address(relay.port(), "/"))));
      relay.cut_after(std::string("200 OK\r\n").size() + epsv.size() + std::string("150 Here it comes\r\n").size());
    }
    SkippingFilter filter;
    KeptStream stream(filter);
    const int before = relay.connections();
    const vfs::PlaceListing listing = list(address(relay.port(), "/again"), filter, streamed ? &stream : nullptr);
    ASSERT_FALSE(listing.error) << listing.error->message;
    EXPECT_EQ(relay.connections(), before + 1) << "the pooled session, then a new one";
    const std::vector<vfs::PlaceItem>& items = streamed ? stream.items : listing.items;
    ASSERT_EQ(items.size(), 1500u);
    EXPECT_EQ(listing.total, 1500u);
    for (size_t i = 0; i < items.size(); ++i) ASSERT_EQ(items[i].facts.name, "f" + std::to_string(i));
    EXPECT_EQ(stream.restarts, streamed ? 2 : 0);
  }
  EXPECT_EQ(transcript.count_starting("LIST /again: 1500 items"), 2);
}

// Leaving the folder while its listing comes in ends the read at once.
TEST_F(ServerPlaceTest, ACancelledReadEndsWithoutItems) {
  std::string body;
  for (int i = 0; i < 4000; ++i) body += line("f" + std::to_string(i));
  FakeFtpServer fake({.listing_piece = 1000, .listings = {{"/slow", body}}});
  auto cancel = std::make_shared<RemoteCancel>();
  std::atomic<bool> ended{false};
  vfs::PlaceListing listing;
  std::thread reader([&] {
    CancelScope scope(cancel);
    SkippingFilter filter;
    listing = list(address(fake.port(), "/slow"), filter);
    ended = true;
  });
  ASSERT_TRUE(test::eventually([&] { return fake.saw("LIST"); }));
  std::this_thread::sleep_for(std::chrono::milliseconds(30));  // some parts made by then
  cancel->cancel();
  EXPECT_TRUE(test::eventually([&] { return ended.load(); }));
  reader.join();
  ASSERT_TRUE(listing.error);
  EXPECT_EQ(listing.error->message, "Cancelled");
  EXPECT_TRUE(listing.items.empty());
}

}  // namespace
}  // namespace orv::remote
