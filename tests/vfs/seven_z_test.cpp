#include "vfs/seven_z.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <map>

#include "support/temp_dir.h"
#include "sys/fs_file.h"
#include "tools.h"
#include "vfs/listing.h"

namespace orv::vfs::sevenz {
namespace {

std::string write_sample(const test::TempDir& dir, const std::string& name, int level) {
  dir.write("a.txt", "alpha");
  dir.write("b.bin", std::string(70000, 'b'));
  std::vector<SourceItem> items = {{"", "d", true, 0, 0},
                                   {dir.win_path("a.txt"), "d/a.txt", false, 5, 1'600'000'000'000},
                                   {dir.win_path("b.bin"), "b.bin", false, 70000, 0},
                                   {"", "empty", false, 0, 0}};
  auto out = sys::create_file(dir.win_path(name), sys::CreateMode::CreateNew);
  EXPECT_TRUE(out);
  auto r = write_archive(*out, items, level, "pw", {});
  EXPECT_TRUE(r) << (r ? "" : r.error());
  return dir.host_path(name);
}

TEST(SevenZ, RoundTripAndWrongPassword) {
  test::TempDir dir;
  for (int level : {0, 1}) {
    std::string name = "s" + std::to_string(level) + ".7z";
    write_sample(dir, name, level);
    auto f = sys::open_file(dir.win_path(name));
    auto l = read_listing(*f, "pw");
    ASSERT_TRUE(l) << l.error();
    EXPECT_TRUE(l->encrypted);
    ASSERT_EQ(l->files.size(), 4u);
    EXPECT_TRUE(l->files[0].is_dir);
    EXPECT_EQ(l->files[1].modified, 1'600'000'000'000);
    EXPECT_EQ(l->files[2].size, 70000u);
    EXPECT_FALSE(l->files[3].has_stream);
    EXPECT_FALSE(l->files[3].is_dir);
    for (const char* wrong : {"", "PW", "pw "}) {
      auto bad = read_listing(*f, wrong);
      ASSERT_FALSE(bad) << wrong;
      EXPECT_NE(bad.error().find("password"), std::string::npos) << bad.error();
    }
    std::string all;
    auto pass = read_files(*f, "pw", [&](const FileEntry& e, const BlockReader& read) {
      for (;;) {
        auto b = read();
        if (!b || b->empty()) break;
        all += *b;
      }
      return e.name != "b.bin";  // stops after the big file
    });
    ASSERT_TRUE(pass) << pass.error();
    EXPECT_EQ(all, "alpha" + std::string(70000, 'b'));
  }
}

TEST(SevenZ, DamagedArchivesFailCleanly) {
  test::TempDir dir;
  std::string host = write_sample(dir, "s.7z", 2);
  std::string good = test::read_file(host);
  std::vector<std::string> variants;
  for (size_t cut : {size_t{0}, size_t{10}, size_t{32}, size_t{40}, good.size() / 2, good.size() - 1})
    variants.push_back(good.substr(0, cut));
  for (size_t at = 0; at < good.size(); at += std::max<size_t>(1, good.size() / 97)) {
    std::string v = good;
    v[at] = static_cast<char>(v[at] ^ 0x5A);
    variants.push_back(v);
  }
  for (size_t i = 0; i < variants.size(); ++i) {
    std::string name = "v" + std::to_string(i) + ".7z";
    std::ofstream(dir.host_path(name), std::ios::binary) << variants[i];
    auto f = sys::open_file(dir.win_path(name));
    ASSERT_TRUE(f);
    auto l = read_listing(*f, "pw");
    auto pass = read_files(*f, "pw", [](const FileEntry&, const BlockReader& read) {
      for (;;) {
        auto b = read();
        if (!b || b->empty()) return true;
      }
    });
    if (i < 6) {
      EXPECT_FALSE(l) << name;  // every cut version is refused
    }
  }
}

TEST(SevenZ, ArchivesOfAnotherToolReadBack) {
  test::TempDir dir;
  dir.write("src/a.txt", "alpha");
  dir.write("src/sub/b.txt", std::string(300000, 'b'));
  dir.write("src/empty.txt", "");
  dir.mkdir("src/none");
  ASSERT_TRUE(test::sh(dir.host(), "cp /bin/bash src/ls"));  // a program big enough to fill every stream's buffer
  struct Case {
    std::string name, switches, failure;
  };
  std::vector<Case> cases = {
      {"plain.7z", "", ""},                  // the defaults: readable names, a compressed header
      {"blocks.7z", "-ms=off -mhe=on", ""},  // one block per file
      {"copy.7z", "-mx=0", ""},
      {"max.7z", "-mx=9 -mhe=on -mf=off", ""},
      {"lzma.7z", "-m0=lzma -ms=2f", ""},
      // Programs at the highest level get the x86 filter that splits off calls and jumps into streams of their own.
      {"bcj2.7z", "-mx=9", ""},
      {"bcj2names.7z", "-mx=9 -mhe=on -ms=off", ""},
      {"bcj.7z", "-mx=5 -mf=BCJ -m0=lzma", ""},
      {"delta.7z", "-mf=Delta:4", "it uses a kind of compression Orvanel can't read (method 3)"},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(test::sh(dir.host_path("src"), "7zz a -bd -psecret " + c.switches + " ../" + c.name + " .")) << c.name;
    auto f = sys::open_file(dir.win_path(c.name));
    ASSERT_TRUE(f);
    auto l = read_listing(*f, "secret");
    ASSERT_TRUE(l) << c.name << ": " << l.error();
    EXPECT_TRUE(l->encrypted) << c.name;
    if (!c.failure.empty()) {
      auto r = read_files(*f, "secret", [](const FileEntry&, const BlockReader&) { return true; });
      ASSERT_FALSE(r) << c.name;
      EXPECT_EQ(r.error(), c.failure);
      continue;
    }
    std::map<std::string, std::string> got;
    auto pass = read_files(*f, "secret", [&](const FileEntry& e, const BlockReader& read) {
      std::string& data = got[e.name];
      for (;;) {
        auto b = read();
        if (!b) return false;
        if (b->empty()) break;
        data += *b;
      }
      return true;
    });
    ASSERT_TRUE(pass) << c.name << ": " << pass.error();
    EXPECT_EQ(got["a.txt"], "alpha") << c.name;
    EXPECT_TRUE(got["sub/b.txt"] == std::string(300000, 'b')) << c.name;
    EXPECT_TRUE(got["ls"] == test::read_file(dir.host_path("src/ls"))) << c.name;
    EXPECT_TRUE(got.contains("empty.txt") && got["empty.txt"].empty()) << c.name;
  }
  // Damaged data under the four-stream filter fails as damaged (or passes its checks) without reading astray.
  std::string good = test::read_file(dir.host_path("bcj2.7z"));
  for (size_t at = 32; at < good.size(); at += good.size() / 23) {
    std::string v = good;
    v[at] = static_cast<char>(v[at] ^ 0x21);
    std::ofstream(dir.host_path("v.7z"), std::ios::binary | std::ios::trunc) << v;
    auto f = sys::open_file(dir.win_path("v.7z"));
    ASSERT_TRUE(f);
    (void)read_files(*f, "secret", [](const FileEntry&, const BlockReader& read) {
      for (;;) {
        auto b = read();
        if (!b || b->empty()) return true;
      }
    });
  }
}

uint32_t crc32(std::string_view d) {
  uint32_t c = 0xFFFFFFFFu;
  for (unsigned char b : d) {
    c ^= b;
    for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1)));
  }
  return ~c;
}

std::string le(uint64_t v, int n) {
  std::string s;
  for (int k = 0; k < n; ++k) s += static_cast<char>(v >> (8 * k));
  return s;
}

// A 7z file made of its packed data and the given next header, with sound checksums.
std::string with_header(const std::string& packed, const std::string& header) {
  std::string start = le(packed.size(), 8) + le(header.size(), 8) + le(crc32(header), 4);
  return std::string("7z\xBC\xAF\x27\x1C\x00\x04", 8) + le(crc32(start), 4) + start + packed + header;
}

TEST(SevenZ, HostileHeadersAreRefusedQuickly) {
  test::TempDir dir;
  // Our own archive with its key derivation raised to 2^62 rounds.
  std::string good = test::read_file(write_sample(dir, "s.7z", 1));
  uint64_t next_off = 0, next_size = 0;
  for (int k = 7; k >= 0; --k) next_off = next_off << 8 | static_cast<unsigned char>(good[12 + k]);
  for (int k = 7; k >= 0; --k) next_size = next_size << 8 | static_cast<unsigned char>(good[20 + k]);
  std::string header = good.substr(32 + next_off, next_size);
  size_t props = header.find("\x12\x53\x0F");  // 18 bytes of AES settings: 2^19 rounds, an IV
  ASSERT_NE(props, std::string::npos);
  header[props + 1] = '\x7E';
  std::string slow = with_header(good.substr(32, next_off), header);

  const std::string ff8(8, '\xFF');
  struct Case {
    std::string name, bytes, message;
  };
  std::vector<Case> cases = {
      {"slow", slow, "it uses a kind of compression Orvanel can't read (key derivation too long)"},
      // Four billion blocks claimed by a header of a few bytes.
      {"blocks", with_header("", std::string("\x01\x04\x07\x0B\xFF", 5) + le(0xFFFFFFFFu, 8) + std::string(8, '\0')),
       "the archive's header is damaged"},
      // Sizes of the files in a 10-byte block that add up only by wrapping round.
      {"wrap",
       with_header(std::string(10, 'x'), std::string("\x01\x04\x06\x00\x01\x09\x0A\x00\x07\x0B\x01\x00\x01\x01\x00"
                                                     "\x0C\x0A\x00\x08\x0D\x03\x09\xFF",
                                                     23) +
                                             ff8 + std::string("\x05\x00\x00\x05\x03\x00\x00", 7)),
       "the archive's header is damaged"},
  };
  for (const auto& c : cases) {
    std::ofstream(dir.host_path(c.name + ".7z"), std::ios::binary) << c.bytes;
    auto f = sys::open_file(dir.win_path(c.name + ".7z"));
    ASSERT_TRUE(f);
    auto l = read_listing(*f, "pw");
    ASSERT_FALSE(l) << c.name;
    EXPECT_EQ(l.error(), c.message) << c.name;
  }
}


// A header of `bytes` bytes: stored blocks, each claiming 16,383 files whose
// sizes the header never holds.
std::string grown_header(size_t bytes) {
  const size_t blocks = (bytes - 16) / 6;
  std::string h("\x01\x04\x06\x00\x01\x09\x0A\x00\x07\x0B", 10);
  h += std::string(1, '\x80') + std::string(1, '\0');  // the block count, filled in below
  h[10] = static_cast<char>(0x80 | (blocks >> 8));
  h[11] = static_cast<char>(blocks & 0xFF);
  h += '\0';
  for (size_t i = 0; i < blocks; ++i) h += std::string("\x01\x01\x00", 3);  // one stored coder
  h += '\x0C';
  h += std::string(blocks, '\x7F');  // each block's size
  h += std::string("\x00\x08\x0D", 3);
  for (size_t i = 0; i < blocks; ++i) h += std::string("\xBF\xFF", 2);  // 16,383 files in each
  h += '\x09';                                                         // their sizes: none follow
  return h;
}

// Reads the listing in a child process; its peak memory growth (KB) and the
// processor time it took (ms), however loaded the machine is.
std::pair<long, long> child_cost(const std::string& win_path) {
  int fds[2];
  if (::pipe(fds) != 0) return {-1, -1};
  pid_t pid = ::fork();
  if (pid == 0) {
    ::close(fds[0]);
    struct rusage before {}, after {};
    ::getrusage(RUSAGE_SELF, &before);
    auto f = sys::open_file(win_path);
    bool refused = f && !read_listing(*f, "pw");
    ::getrusage(RUSAGE_SELF, &after);
    auto ms_of = [](const rusage& u) {
      return (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1000L + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1000L;
    };
    long ms = ms_of(after) - ms_of(before);
    long out[2] = {refused ? after.ru_maxrss - before.ru_maxrss : -1, ms};
    (void)!::write(fds[1], out, sizeof out);
    ::_exit(0);
  }
  ::close(fds[1]);
  long in[2] = {-1, -1};
  (void)!::read(fds[0], in, sizeof in);
  ::close(fds[0]);
  ::waitpid(pid, nullptr, 0);
  return {in[0], in[1]};
}

TEST(SevenZ, GrownHostileHeadersStayWithinSmallMemoryAndTime) {
  test::TempDir dir;
  for (size_t kb : {16, 64}) {
    std::string name = "grown" + std::to_string(kb) + ".7z";
    std::ofstream(dir.host_path(name), std::ios::binary) << with_header(std::string(16, 'x'), grown_header(kb << 10));
    auto [memory_kb, ms] = child_cost(dir.win_path(name));
    ASSERT_GE(memory_kb, 0) << kb << " KB: not refused as damaged";
    EXPECT_LT(memory_kb, 16 << 10) << kb << " KB header";
    EXPECT_LT(ms, 2000) << kb << " KB header";
  }
}

}  // namespace
}  // namespace orv::vfs::sevenz
