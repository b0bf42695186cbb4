#include "shell/computed_props.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <random>

#include "commands.h"
#include "support/temp_dir.h"
#include "sys/faults.h"
#include "sys/file_storage.h"
#include "sys/test_hooks.h"

namespace orv::shell {
namespace {

std::string random_bytes(size_t n) {
  std::mt19937 rng(42);
  std::string s(n, '\0');
  for (auto& c : s) c = char(rng());
  return s;
}

TEST(Checksums, AgreeWithTheCommandLineTools) {
  test::TempDir dir;
  const std::pair<const char*, std::string> files[] = {
      {"empty", ""}, {"one", "x"}, {"multi", random_bytes(5 * 1024 * 1024 + 123)}};
  const std::pair<HashKind, std::string> tools[] = {{HashKind::MD5, "md5sum"},     {HashKind::SHA1, "sha1sum"},
                                                    {HashKind::SHA256, "sha256sum"}, {HashKind::SHA512, "sha512sum"},
                                                    {HashKind::BLAKE3, "b3sum"}};
  std::atomic<uint8_t> cancel{0};
  for (const auto& [name, content] : files) {
    std::string host = dir.write(name, content);
    std::string win = dir.win_path(name);
    for (const auto& [kind, tool] : tools) {
      auto want = test::command_first_word(tool + " " + host);
      ASSERT_FALSE(want.empty()) << tool;
      EXPECT_EQ(hash_file(win, kind, cancel), want) << tool << " " << name;
    }
    auto crc = test::command_first_word("python3 -c 'import sys,zlib; print(\"%08x\" % zlib.crc32(open(sys.argv[1],\"rb\").read()))' " +
                          host);
    EXPECT_EQ(hash_file(win, HashKind::CRC32, cancel), crc) << name;
  }
  // The digests of the empty input have their full lengths.
  std::string empty = dir.win_path("empty");
  EXPECT_EQ(hash_file(empty, HashKind::MD5, cancel)->size(), 32u);
  EXPECT_EQ(hash_file(empty, HashKind::CRC32, cancel), "00000000");
  EXPECT_EQ(hash_file(empty, HashKind::BLAKE3, cancel)->size(), 64u);
}

TEST(Checksums, KindsCancellationAndFailures) {
  test::TempDir dir;
  dir.write("a.txt", "123456789");
  std::string a = dir.win_path("a.txt");
  std::atomic<uint8_t> cancel{0};
  EXPECT_EQ(hash_file(a, HashKind::CRC32, cancel), "cbf43926");  // the CRC-32 check value
  EXPECT_EQ(hash_file(a, HashKind::MD5, cancel), "25f9e794323b453885f5181f1b624d0b");

  cancel = 1;
  EXPECT_EQ(hash_file(a, HashKind::SHA256, cancel), std::nullopt);
  cancel = 0;
  EXPECT_EQ(hash_file(dir.win_path("missing"), HashKind::SHA256, cancel), std::nullopt);
  EXPECT_EQ(hash_file(dir.win(), HashKind::SHA256, cancel), std::nullopt);  // a folder can't be read
  sys::ScopedFault denied({"open", a, sys::ERROR_ACCESS_DENIED});
  EXPECT_EQ(hash_file(a, HashKind::MD5, cancel), std::nullopt);
}

TEST(FileFacts, LinksShortNamesAndSizeOnDisk) {
  test::TempDir dir;
  dir.write("one", "x");
  dir.write("empty", "");
  std::string one = dir.win_path("one");
  ASSERT_EQ(::link(dir.host_path("one").c_str(), dir.host_path("two").c_str()), 0);
  EXPECT_EQ(hard_link_count(one), 2u);
  EXPECT_EQ(hard_link_count(dir.win()), 2u);  // a folder opens too
  EXPECT_EQ(hard_link_count(dir.win_path("missing")), std::nullopt);

  EXPECT_EQ(short_name(one), "one");
  EXPECT_EQ(short_name(dir.win_path("missing")), "");

  auto cluster = sys::cluster_size("C:\\");
  ASSERT_TRUE(cluster);
  EXPECT_EQ(size_on_disk(one), *cluster);  // one byte takes a whole cluster
  EXPECT_EQ(size_on_disk(dir.win_path("empty")), 0u);
  EXPECT_EQ(size_on_disk(dir.win_path("missing")), std::nullopt);
  // A sparse file occupies what it stores, raised to whole clusters.
  {
    std::string sparse = dir.host_path("sparse");
    std::FILE* f = std::fopen(sparse.c_str(), "wb");
    std::fseek(f, 64 * 1024 * 1024, SEEK_SET);
    std::fputc('z', f);
    std::fclose(f);
  }
  auto sparse = size_on_disk(dir.win_path("sparse"));
  ASSERT_TRUE(sparse);
  EXPECT_LT(*sparse, 1024u * 1024u);
  EXPECT_EQ(*sparse % *cluster, 0u);
}

TEST(FileFacts, StreamNames) {
  test::TempDir dir;
  dir.write("plain");
  dir.write("downloaded");
  EXPECT_EQ(stream_names(dir.win_path("plain")), std::vector<std::string>{});
  ASSERT_TRUE(sys::write_stream(dir.win_path("downloaded"), "Zone.Identifier", "[ZoneTransfer]\nZoneId=3\n"));
  EXPECT_EQ(stream_names(dir.win_path("downloaded")), std::vector<std::string>{"Zone.Identifier"});
  EXPECT_EQ(stream_names(dir.win_path("missing")), std::vector<std::string>{});
}

TEST(DownloadOrigin, ZoneValuesAndHosts) {
  const std::string rec = "[ZoneTransfer]\r\nZoneId=3\r\n  hosturl =  https://example.org/a?b \r\nBroken line\n=x\n";
  EXPECT_EQ(zone_value(rec, "ZoneId"), "3");
  EXPECT_EQ(zone_value(rec, "HostUrl"), "https://example.org/a?b");
  EXPECT_EQ(zone_value(rec, "Host"), std::nullopt);
  EXPECT_EQ(zone_value(rec, "[ZoneTransfer]"), std::nullopt);
  EXPECT_EQ(zone_value("a=1\na=2", "A"), "1");  // the first line wins

  const std::pair<const char*, const char*> hosts[] = {
      {"https://example.org/dl/file.zip?x=1", "example.org"},
      {"http://example.org:8080#frag", "example.org:8080"},
      {"https://ann:secret@files.example.org/x", "files.example.org"},  // the login is never shown
      {"ftp://ann@host.example", "host.example"},
      {"example.org/path", "example.org"},
      {"about:internet", "about:internet"},
      {"", ""},
  };
  for (auto [url, host] : hosts) EXPECT_EQ(url_host(url), host) << url;
}

TEST(DownloadOrigin, FromTheStreamOrTheDesktopAttributes) {
  test::TempDir dir;
  struct Case {
    const char* record;
    const char* want;
  } cases[] = {
      {"[ZoneTransfer]\nZoneId=3\nHostUrl=https://u:p@cdn.example.com/f.exe\n", "cdn.example.com"},
      {"[ZoneTransfer]\nZoneId=3\nHostUrl=about:internet\n", "Internet"},
      {"[ZoneTransfer]\nZoneId=3\nHostUrl=about:internet\nReferrerUrl=https://ref.example/p\n", "ref.example"},
      {"[ZoneTransfer]\nZoneId=+3\n", "Internet"},
      {"[ZoneTransfer]\nZoneId=0\n", "This computer"},
      {"[ZoneTransfer]\nZoneId=4\n", "Restricted site"},
      {"[ZoneTransfer]\nZoneId=3x\n", ""},
      {"[ZoneTransfer]\nZoneId=-\n", ""},
      {"[ZoneTransfer]\nZoneId=4294967296\n", ""},
      {"[ZoneTransfer]\nZoneId=7\n", ""},
      {"[ZoneTransfer]\nZoneId=3\nHostUrl=https://\xff.example/\n", ""},  // not UTF-8
  };
  int i = 0;
  for (const auto& c : cases) {
    std::string name = "f" + std::to_string(i++);
    dir.write(name);
    ASSERT_TRUE(sys::write_stream(dir.win_path(name), "Zone.Identifier", c.record));
    EXPECT_EQ(download_zone(dir.win_path(name)), c.want) << c.record;
  }
  dir.write("plain");
  EXPECT_EQ(download_zone(dir.win_path("plain")), "");

  // What a desktop browser records instead of a zone stream.
  dir.write("browser");
  ASSERT_TRUE(sys::write_stream(dir.win_path("browser"), "xdg.origin.url", "https://me:pw@dl.example.net/x.tar"));
  EXPECT_EQ(download_zone(dir.win_path("browser")), "dl.example.net");
  dir.write("referred");
  ASSERT_TRUE(sys::write_stream(dir.win_path("referred"), "xdg.referrer.url", "https://page.example/"));
  EXPECT_EQ(download_zone(dir.win_path("referred")), "page.example");
}

}  // namespace
}  // namespace orv::shell
