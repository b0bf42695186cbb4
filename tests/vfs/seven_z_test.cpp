#include "vfs/seven_z.h"

#include <gtest/gtest.h>

#include <fstream>

#include "support/temp_dir.h"
#include "sys/fs_file.h"
#include "vfs/listing.h"

namespace orv::vfs::sevenz {
namespace {

std::string write_sample(const test::TempDir& dir, const std::string& name, int preset) {
  dir.write("a.txt", "alpha");
  dir.write("b.bin", std::string(70000, 'b'));
  std::vector<SourceItem> items = {{"", "d", true, 0, 0},
                                   {dir.win_path("a.txt"), "d/a.txt", false, 5, 1'600'000'000'000},
                                   {dir.win_path("b.bin"), "b.bin", false, 70000, 0},
                                   {"", "empty", false, 0, 0}};
  auto out = sys::create_file(dir.win_path(name), sys::CreateMode::CreateNew);
  EXPECT_TRUE(out);
  auto r = write_encrypted(*out, items, preset, "pw", {});
  EXPECT_TRUE(r) << (r ? "" : r.error());
  return dir.host_path(name);
}

TEST(SevenZ, RoundTripAndWrongPassword) {
  test::TempDir dir;
  for (int preset : {-1, 1}) {
    std::string name = "s" + std::to_string(preset + 1) + ".7z";
    write_sample(dir, name, preset);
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
  std::string host = write_sample(dir, "s.7z", 6);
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

}  // namespace
}  // namespace orv::vfs::sevenz
