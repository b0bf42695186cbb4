// Every job that writes new data into the user's folders ends with it on
// disk: its destination's file system is flushed, the job waits for the
// last flush before it says done, a refused flush fails it naming the
// destination, and a move removes no original before its copy is on disk.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "job_run.h"
#include "remote_transfer_helpers.h"
#include "support/locations.h"
#include "sys/faults.h"
#include "sys/fs_list.h"

namespace orv::jobs {
namespace {

namespace fs = std::filesystem;
using orv::test::Sshd;
using test::JobRun;
using test::read_host;

using FlushedJobs = test::ServerJobTest;

constexpr size_t kBig = 300000;

// A job kind: what it starts from, the job, what its destination holds
// once whole, its text when done, and where the originals of a move are.
struct Kind {
  const char* name;
  std::function<void(JobRun&, Sshd&)> setup;
  std::function<JobSpec(JobRun&, Sshd&)> job;
  std::function<bool(JobRun&)> whole;  // the destination holds the job's data whole
  std::string done;
  // A move's originals: whether they are all still there.
  std::function<bool(JobRun&, Sshd&)> originals_stay;
};

bool holds_a_and_b(JobRun& t, const std::string& a, const std::string& b) {
  std::error_code ec;
  return read_host(t.host(a)) == "alpha" && fs::file_size(t.host(b), ec) == kBig && !ec;
}

// `url`: the address of a path in the SSH server's data folder.
std::vector<Kind> kinds(const std::function<std::string(const std::string&)>& url) {
  auto local_sources = [](JobRun& t, Sshd&) {
    t.dir.write("src/a.txt", "alpha");
    t.dir.write("src/sub/b.txt", std::string(kBig, 'b'));
    t.dir.mkdir("dest");
  };
  auto server_sources = [](JobRun& t, Sshd& sshd) {
    sshd.put("d/a.txt", "alpha");
    sshd.put("d/sub/b.txt", std::string(kBig, 'b'));
    t.dir.mkdir("dest");
  };
  auto copied = [](JobRun& t) { return holds_a_and_b(t, "dest/a.txt", "dest/sub/b.txt"); };
  auto server_originals = [](JobRun&, Sshd& sshd) {
    return fs::exists(sshd.data() + "/d/a.txt") && fs::exists(sshd.data() + "/d/sub/b.txt");
  };
  return {
      {"move between volumes", local_sources,
       [](JobRun& t, Sshd&) -> JobSpec { return spec::Move{locs({t.win("src\\a.txt"), t.win("src\\sub")}), loc(t.win("dest"))}; },
       copied, "Moved 2 items",
       [](JobRun& t, Sshd&) { return fs::exists(t.host("src/a.txt")) && fs::exists(t.host("src/sub/b.txt")); }},
      {"synchronize", local_sources,
       [](JobRun& t, Sshd&) -> JobSpec {
         return spec::Sync{{CopyEntry{loc(t.win("src\\a.txt")), loc(t.win("dest\\a.txt")), {}},
                            CopyEntry{loc(t.win("src\\sub\\b.txt")), loc(t.win("dest\\sub\\b.txt")), {}}},
                           false};
       },
       copied, "Synchronized: Copied 2 items", nullptr},
      {"extract",
       [](JobRun& t, Sshd&) {
         t.dir.write("src/a.txt", "alpha");
         t.dir.write("src/sub/b.txt", std::string(kBig, 'b'));
         t.dir.mkdir("dest");
         ASSERT_EQ(std::system(("cd '" + t.host("src") + "' && bsdtar -cf ../pack.tar a.txt sub").c_str()), 0);
       },
       [](JobRun& t, Sshd&) -> JobSpec { return spec::Extract{loc(t.win("pack.tar")), {}, loc(t.win("dest"))}; },
       copied, "Extracted 2 files from pack.tar", nullptr},
      {"new archive", local_sources,
       [](JobRun& t, Sshd&) -> JobSpec {
         return spec::Archive{locs({t.win("src\\a.txt"), t.win("src\\sub")}), loc(t.win("dest\\made.zip")), std::nullopt, 1,
                              vfs::ArchiveKind::Zip};
       },
       [](JobRun& t) { return fs::exists(t.host("dest/made.zip")); }, "Made made.zip with 2 files", nullptr},
      {"convert pictures",
       [](JobRun& t, Sshd&) {
         for (const char* name : {"src/p0.bmp", "src/p1.bmp"}) t.dir.write(name, test::bmp_bytes());
         t.dir.mkdir("dest");
       },
       [](JobRun& t, Sshd&) -> JobSpec {
         records::ConvertOptions o;
         o.format = records::PictureFormat::Png;
         return spec::ConvertPictures{locs({t.win("src\\p0.bmp"), t.win("src\\p1.bmp")}), loc(t.win("dest")), o};
       },
       [](JobRun& t) { return fs::exists(t.host("dest/p0.png")) && fs::exists(t.host("dest/p1.png")); },
       "Converted 2 pictures", nullptr},
      {"download", server_sources,
       [url](JobRun& t, Sshd&) -> JobSpec {
         return spec::Copy{locs({url("d/a.txt"), url("d/sub")}), loc(t.win("dest"))};
       },
       copied, "Copied 2 items", nullptr},
      {"download moved", server_sources,
       [url](JobRun& t, Sshd&) -> JobSpec {
         return spec::Move{locs({url("d/a.txt"), url("d/sub")}), loc(t.win("dest"))};
       },
       copied, "Moved 2 items", server_originals},
  };
}

TEST_F(FlushedJobs, EachEndsWithWhatItWroteOnDiskAndFailsNamingItsDestinationWhenTheDiskRefusesIt) {
  Sshd sshd;
  trust(sshd);
  struct Refusal {
    const char* name;
    int failing;  // flushes that fail, from the first; -1: all, 0: none
  };
  for (const Kind& k : kinds([&](const std::string& rel) { return sftp_url(sshd, rel); })) {
    for (const Refusal& r : {Refusal{"no flush refused", 0}, Refusal{"every flush refused", -1},
                             Refusal{"the first refused", 1}}) {
      SCOPED_TRACE(std::string(k.name) + ", " + r.name);
      fs::remove_all(sshd.data() + "/d");
      JobRun t;
      k.setup(t, sshd);
      // A move across volumes: the renames fail as between two disks.
      std::optional<sys::ScopedFault> across;
      if (std::string_view(k.name) == "move between volumes")
        across.emplace(sys::FaultRule{"rename", t.win("src"), sys::ERROR_NOT_SAME_DEVICE, -1});
      // Whether each flush of the destination saw the job's data whole.
      std::mutex m;
      std::vector<bool> seen;
      sys::FaultRule look{"flush", t.win("dest"), 0, -1};
      look.act = [&] {
        const bool whole = k.whole(t);
        std::lock_guard lock(m);
        seen.push_back(whole);
      };
      std::optional<sys::ScopedFault> refuse;
      if (r.failing) refuse.emplace(sys::FaultRule{"flush", t.win("dest"), sys::ERROR_WRITE_FAULT, r.failing});
      sys::ScopedFault watch(look);
      auto f = t.run(k.job(t, sshd));
      refuse.reset();
      // The data is written either way.
      EXPECT_TRUE(k.whole(t));
      if (r.failing) {
        EXPECT_TRUE(f.failed) << f.text;
        EXPECT_NE(f.text.find(t.host("dest") + ": The system cannot write to the specified device. (os error 29)"),
                  std::string::npos)
            << f.text;
        // No original goes before its copy is on disk.
        if (k.originals_stay) {
          EXPECT_TRUE(k.originals_stay(t, sshd));
        }
        continue;
      }
      EXPECT_FALSE(f.failed) << f.text;
      EXPECT_EQ(f.text, k.done);
      {
        std::lock_guard lock(m);
        EXPECT_FALSE(seen.empty()) << "the destination was never flushed";
        EXPECT_TRUE(!seen.empty() && seen.back()) << "the last flush came before the data was whole";
      }
      if (k.originals_stay) {
        EXPECT_FALSE(k.originals_stay(t, sshd));
      }
    }
  }
}

}  // namespace
}  // namespace orv::jobs
