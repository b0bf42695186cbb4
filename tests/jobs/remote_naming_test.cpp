// Deleting, renaming and making folders on the real servers through the jobs,
// with addresses that carry the account's password: what the server's disk
// holds afterwards, and that the password shows nowhere.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include "job_run.h"
#include "jobs/delete.h"
#include "store/ids.h"
#include "remote_transfer_helpers.h"
#include "support/locations.h"
#include "vfs/places.h"
#include "i18n/translate.h"

namespace orv::jobs {
namespace {

namespace fs = std::filesystem;
using orv::test::Sshd;
using orv::test::Vsftpd;
using test::JobRun;

using RemoteNamingJob = test::ServerJobTest;

// One server as the shared checks see it.
struct Server {
  std::function<std::string(const std::string&)> url;  // the address of a path, without a password
  std::string disk;                                    // the host folder its addresses start at
  std::function<void(const std::string&, const std::string&)> put;
  std::string password;
};

// The address with the password put in after the user name.
std::string with_password(const std::string& url, const std::string& password) {
  size_t user = url.find("://") + 3;
  return url.substr(0, url.find('@', user)) + ":" + password + url.substr(url.find('@', user));
}

// Every text the job showed, logged or stored.
std::string everything_said(const JobRun& t, const std::string& id) {
  std::string all;
  for (const auto& e : t.events->entries()) {
    if (test::id_of(e.event) != id) continue;
    if (const auto* s = std::get_if<event::Started>(&e.event)) all += s->title + "\n";
    if (const auto* p = std::get_if<event::Progress>(&e.event)) all += p->title + "\n" + p->current + "\n";
    if (const auto* f = std::get_if<event::Finished>(&e.event)) {
      all += f->title + "\n" + f->text + "\n";
      for (const auto& s : f->select) all += s + "\n";
    }
  }
  all += t.row(id, "settings") + "\n" + t.row(id, "error") + "\n";
  for (const auto& line : t.log(id)) all += line + "\n";
  return all;
}

void delete_rename_and_make_folders(const Server& s) {
  JobRun t;
  auto pw = [&](const std::string& rel) { return with_password(s.url(rel), s.password); };
  auto on_disk = [&](const std::string& rel) { return s.disk + "/" + rel; };
  std::vector<std::string> ids;

  // A file and a whole folder tree go; what wasn't named stays.
  s.put("del/one.txt", "1");
  s.put("del/tree/a.txt", "a");
  s.put("del/tree/sub/b.txt", "b");
  s.put("del/keep.txt", "keep");
  std::string id;
  auto f = t.run(spec::Delete{locs({pw("del/one.txt"), pw("del/tree")})}, &id);
  ids.push_back(id);
  EXPECT_FALSE(f.failed) << f.text;
  EXPECT_EQ(f.text, "Deleted 2 items from the server");
  EXPECT_EQ(f.title, "Permanently deleting 2 items");
  EXPECT_FALSE(fs::exists(on_disk("del/one.txt")));
  EXPECT_FALSE(fs::exists(on_disk("del/tree")));
  EXPECT_EQ(orv::test::read_file(on_disk("del/keep.txt")), "keep");
  EXPECT_EQ(t.log(id), (std::vector<std::string>{"delete|" + s.url("del/one.txt") + "||ok|",
                                                 "delete|" + s.url("del/tree") + "||ok|"}));
  EXPECT_EQ(t.row(id, "kind"), "delete");
  EXPECT_EQ(t.row(id, "state"), "done");
  EXPECT_EQ(t.row(id, "CAST(files_done AS TEXT)"), "2");

  // Servers have no Recycle Bin: a recycled server item is deleted.
  f = t.run(spec::Recycle{locs({pw("del/keep.txt")})}, &id);
  ids.push_back(id);
  EXPECT_FALSE(f.failed) << f.text;
  EXPECT_FALSE(fs::exists(on_disk("del/keep.txt")));
  EXPECT_EQ(t.row(id, "kind"), "delete");

  // The first refused item ends the job; the ones after it stay.
  s.put("del2/first.txt", "1");
  fs::create_directories(on_disk("del2/locked"));  // the server's account may not write in it
  std::ofstream(on_disk("del2/locked/second.txt")) << "2";
  s.put("del2/third.txt", "3");
  f = t.run(spec::Delete{locs({pw("del2/first.txt"), pw("del2/locked/second.txt"), pw("del2/third.txt")})}, &id);
  ids.push_back(id);
  EXPECT_TRUE(f.failed);
  // What went before the failure is counted and logged, and so is the failing item.
  EXPECT_TRUE(f.text.starts_with("Deleted 1 item from the server. Couldn't delete second.txt: ")) << f.text;
  EXPECT_EQ(t.row(id, "state"), "failed");
  EXPECT_EQ(t.row(id, "CAST(files_done AS TEXT)"), "1");
  {
    const auto rows = t.log(id);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0], "delete|" + s.url("del2/first.txt") + "||ok|");
    EXPECT_TRUE(rows[1].starts_with("delete|" + s.url("del2/locked/second.txt") + "||failed|")) << rows[1];
  }
  EXPECT_FALSE(fs::exists(on_disk("del2/first.txt")));
  EXPECT_TRUE(fs::exists(on_disk("del2/locked/second.txt")));
  EXPECT_TRUE(fs::exists(on_disk("del2/third.txt")));

  // A folder whose deletion fails inside it: each item of it that went
  // (whole) is counted and logged, and the failure names the item it met.
  s.put("del5/first.txt", "1");
  s.put("del5/tree/a.txt", "a");
  s.put("del5/tree/sub/b.txt", "b");
  fs::create_directories(on_disk("del5/tree/locked"));  // the server's account may not write in it
  std::ofstream(on_disk("del5/tree/locked/x.txt")) << "x";
  f = t.run(spec::Delete{locs({pw("del5/first.txt"), pw("del5/tree"), pw("del5/after.txt")})}, &id);
  ids.push_back(id);
  EXPECT_TRUE(f.failed);
  {
    std::vector<std::string> went{"delete|" + s.url("del5/first.txt") + "||ok|"};
    for (const char* inside : {"a.txt", "sub"})
      if (!fs::exists(on_disk(std::string("del5/tree/") + inside)))
        went.push_back("delete|" + s.url(std::string("del5/tree/") + inside) + "||ok|");
    const std::string n = std::to_string(went.size());
    EXPECT_TRUE(f.text.starts_with("Deleted " + n + (went.size() == 1 ? " item" : " items") +
                                   " from the server. Couldn't delete x.txt: "))
        << f.text;
    EXPECT_EQ(t.row(id, "CAST(files_done AS TEXT)"), n);
    auto rows = t.log(id);
    ASSERT_EQ(rows.size(), went.size() + 1);
    EXPECT_TRUE(rows.back().starts_with("delete|" + s.url("del5/tree/locked/x.txt") + "||failed|")) << rows.back();
    rows.pop_back();
    std::sort(rows.begin(), rows.end());
    std::sort(went.begin(), went.end());
    EXPECT_EQ(rows, went);
  }
  EXPECT_TRUE(fs::exists(on_disk("del5/tree/locked/x.txt")));

  // A stop given while the job is paused after an item leaves the rest.
  s.put("del3/a.txt", "a");
  s.put("del3/b.txt", "b");
  JobContext ctx;
  ctx.store = t.db.store;
  ctx.id = store::new_id();
  ctx.queue_key = "other";
  ctx.control = std::make_shared<JobControl>();
  ctx.control->set_paused(true);
  std::optional<JobOutcome> out;
  std::thread job([&] { out = run_server_delete(ctx, locations_of({pw("del3/a.txt"), pw("del3/b.txt")})); });
  EXPECT_TRUE(test::eventually([&] { return !fs::exists(on_disk("del3/a.txt")); }));
  ctx.control->stop();
  job.join();
  ASSERT_TRUE(out && is_failed(*out));
  EXPECT_EQ(std::get<JobFailed>(*out).text, "Stopped after 1 item");
  EXPECT_EQ(t.row(ctx.id, "state || ' ' || files_done"), "aborted 1");
  EXPECT_TRUE(fs::exists(on_disk("del3/b.txt")));
  ids.push_back(ctx.id);

  // Pause and Stop reach inside one big folder: nothing of it goes while the
  // job is paused, and a stop then leaves the rest on the server.
  for (int i = 0; i < 40; ++i) s.put("del4/big/f" + std::to_string(i) + ".txt", "x");
  JobContext big;
  big.store = t.db.store;
  big.id = store::new_id();
  big.queue_key = "other";
  big.control = std::make_shared<JobControl>();
  big.control->set_paused(true);
  std::optional<JobOutcome> big_out;
  std::thread big_job([&] { big_out = run_server_delete(big, locations_of({pw("del4/big")})); });
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  EXPECT_TRUE(fs::exists(on_disk("del4/big/f39.txt")));
  EXPECT_TRUE(fs::exists(on_disk("del4/big/f0.txt")));
  big.control->stop();
  big_job.join();
  ASSERT_TRUE(big_out && is_failed(*big_out));
  EXPECT_EQ(std::get<JobFailed>(*big_out).text, "Stopped after 0 items");
  EXPECT_EQ(t.row(big.id, "state || ' ' || files_done"), "aborted 0");
  EXPECT_EQ(std::distance(fs::directory_iterator(on_disk("del4/big")), fs::directory_iterator()), 40);
  ids.push_back(big.id);

  // Renames of a file and a folder within one server; a pair that doesn't
  // read is passed over, yet counts.
  s.put("ren/old.txt", "old");
  s.put("ren/dir/in.txt", "in");
  f = t.run(spec::Rename{loc_pairs({{pw("ren/old.txt"), pw("ren/new.txt")},
                          {"ftp://host:no-port/a", "ftp://host:no-port/b"},
                          {pw("ren/dir"), pw("ren/dir2")}})},
            &id);
  ids.push_back(id);
  EXPECT_FALSE(f.failed) << f.text;
  EXPECT_EQ(f.text, "Renamed 3 items");
  EXPECT_EQ(f.title, "Renaming 3 items");
  EXPECT_EQ(f.select, (std::vector<std::string>{"new.txt", "dir2"}));
  EXPECT_EQ(orv::test::read_file(on_disk("ren/new.txt")), "old");
  EXPECT_EQ(orv::test::read_file(on_disk("ren/dir2/in.txt")), "in");
  EXPECT_FALSE(fs::exists(on_disk("ren/old.txt")));
  EXPECT_FALSE(fs::exists(on_disk("ren/dir")));
  EXPECT_EQ(t.log(id).front(), "rename|" + s.url("ren/old.txt") + "|" + s.url("ren/new.txt") + "|ok|");

  // A missing item fails the rename with the server's reason.
  f = t.run(spec::Rename{loc_pairs({{pw("ren/missing.txt"), pw("ren/other.txt")}})}, &id);
  ids.push_back(id);
  EXPECT_TRUE(f.failed);
  EXPECT_TRUE(f.text.starts_with("Couldn't rename missing.txt: ")) << f.text;
  EXPECT_EQ(t.row(id, "state"), "failed");

  // New folders, nested ones made part by part, one already there.
  s.put("mk/Old/x.txt", "x");
  f = t.run(spec::NewFolders{loc(pw("mk")), {"A", "A\\B", "C", "Old"}}, &id);
  ids.push_back(id);
  EXPECT_FALSE(f.failed) << f.text;
  EXPECT_EQ(f.text, "Made 3 folders on the server");
  EXPECT_EQ(f.select, (std::vector<std::string>{"A", "A", "C", "Old"}));
  EXPECT_TRUE(fs::is_directory(on_disk("mk/A/B")));
  EXPECT_TRUE(fs::is_directory(on_disk("mk/C")));
  EXPECT_EQ(orv::test::read_file(on_disk("mk/Old/x.txt")), "x");
  EXPECT_EQ(t.row(id, "kind"), "create_folder");

  // A new folder where a file blocks the way.
  f = t.run(spec::NewFolders{loc(pw("mk")), {"Old\\x.txt\\deeper"}}, &id);
  ids.push_back(id);
  EXPECT_TRUE(f.failed);
  EXPECT_TRUE(f.text.starts_with("Couldn't make deeper: ")) << f.text;

  // A name that would step out of the folder makes nothing.
  f = t.run(spec::NewFolders{loc(pw("mk")), {"D", "..\\out"}}, &id);
  ids.push_back(id);
  EXPECT_TRUE(f.failed);
  EXPECT_EQ(f.text, "The name ..\\out can't be used here");
  EXPECT_FALSE(fs::exists(on_disk("mk/D")));
  EXPECT_FALSE(fs::exists(on_disk("out")));

  for (const auto& job : ids) EXPECT_EQ(everything_said(t, job).find(s.password), std::string::npos) << job;
}

TEST_F(RemoteNamingJob, OnAnSftpServer) {
  Sshd sshd;
  trust(sshd);
  delete_rename_and_make_folders(Server{[&](const std::string& rel) { return sftp_url(sshd, rel); }, sshd.data(),
                                        [&](const std::string& rel, const std::string& c) { sshd.put(rel, c); },
                                        sshd.account().password});
}

TEST_F(RemoteNamingJob, OnAnFtpServer) {
  Vsftpd ftpd;
  delete_rename_and_make_folders(Server{[&](const std::string& rel) { return ftp_url(ftpd, rel); }, ftpd.root(),
                                        [&](const std::string& rel, const std::string& c) { ftpd.put(rel, c); },
                                        ftpd.account().password});
}

// Servers' items are deleted through the table of places: the job takes
// what the place's removal hands back for its count, its file log and its
// text, and gives the removal its Pause and Stop. A stand-in server place
// answers in place of a server.
TEST(ServerDelete, GoesThroughThePlacesRemovalAndTellsWhatItHandsBack) {
  i18n::set_language("en");
  const vfs::Place real = vfs::place_of(core::LocationKind::Server);
  struct PutBack {
    const vfs::Place& place;
    ~PutBack() { vfs::install_place(place); }
  } put_back{real};
  static std::vector<std::string> asked;  // each item the removal was asked for, with its kind
  static bool told_to_keep_going = false;
  asked.clear();
  vfs::Place stand_in = real;
  stand_in.remove = [](const core::Location& here, vfs::Removal what, const vfs::Removing& how) -> sys::Status {
    asked.push_back(here.text() + (what == vfs::Removal::Tree ? " tree" : " other"));
    const auto at = [&](const std::string& rel) { return core::Location::parse(here.text() + "/" + rel); };
    if (here.text().ends_with("/one.txt")) {
      if (how.removed) how.removed->gone.push_back(here);
      return {};
    }
    // A tree that fails inside it, after two of its items went.
    told_to_keep_going = how.keep_going && how.keep_going();
    if (how.removed) {
      how.removed->gone = {at("a.txt"), at("sub")};
      how.removed->failed_at = at("locked/x.txt");
    }
    return std::unexpected(sys::Error{sys::ERROR_ACCESS_DENIED, {}, "the server said no"});
  };
  vfs::install_place(stand_in);

  JobRun t;
  const std::string base = "ftp://me@nowhere.invalid/del/";
  std::string id;
  auto f = t.run(spec::Delete{locs({base + "one.txt", base + "tree", base + "after.txt"})}, &id);
  EXPECT_TRUE(f.failed);
  EXPECT_EQ(f.text, "Deleted 3 items from the server. Couldn't delete x.txt: the server said no");
  EXPECT_EQ(asked, (std::vector<std::string>{base + "one.txt tree", base + "tree tree"}));
  EXPECT_TRUE(told_to_keep_going);
  EXPECT_EQ(t.row(id, "CAST(files_done AS TEXT)"), "3");
  const auto rows = t.log(id);
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(std::vector<std::string>(rows.begin(), rows.begin() + 3),
            (std::vector<std::string>{"delete|" + base + "one.txt||ok|", "delete|" + base + "tree/a.txt||ok|",
                                      "delete|" + base + "tree/sub||ok|"}));
  EXPECT_TRUE(rows[3].starts_with("delete|" + base + "tree/locked/x.txt||failed|")) << rows[3];
}

}  // namespace
}  // namespace orv::jobs
