// Jobs of every kind that fail part-way through, end to end through the
// engine: the notice and the row count what went before the failure and
// name the failing item by its path, and the file log has a row for each
// item that went and for the one that failed.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "job_run.h"
#include "support/private_mount.h"
#include "support/locations.h"
#include "sys/faults.h"
#include "sys/files.h"
#include "sys/test_hooks.h"

namespace orv::jobs {
namespace {

namespace fs = std::filesystem;
using test::JobRun;

// What went wrong, told from a child process too, where gtest's checks
// don't reach the parent.
struct PartWayProblems {
  std::string text;
  void expect(bool ok, const std::string& what) {
    if (!ok) text += what + "\n";
  }
  void equal(const std::string& got, const std::string& want, const std::string& what) {
    if (got != want) text += what + ": got \"" + got + "\", want \"" + want + "\"\n";
  }
  void equal(std::vector<std::string> got, std::vector<std::string> want, const std::string& what) {
    std::sort(got.begin(), got.end());
    std::sort(want.begin(), want.end());
    if (got == want) return;
    text += what + ": got";
    for (const auto& g : got) text += "\n  " + g;
    text += "\nwant";
    for (const auto& w : want) text += "\n  " + w;
    text += "\n";
  }
};

// One job that fails part-way: what it is given, and what its notice, row
// and log must then say. `read_only` (under the job's folder) is made
// unwritable before it runs.
struct PartWayCase {
  std::string label;
  std::function<void(JobRun&)> make;
  std::string read_only;
  std::function<std::vector<sys::FaultRule>(JobRun&)> faults;
  std::function<JobSpec(JobRun&)> spec;
  // Given the reason the system gives for a write refused there.
  std::function<std::string(JobRun&, const std::string& why)> text;
  std::function<std::string(JobRun&)> files_done;
  std::function<std::vector<std::string>(JobRun&, const std::string& why)> log;
  std::function<std::string(JobRun&)> failing;  // the failing item's host path
};

// The file log's rows as JobRun::log gives them: kind, path, destination,
// result and error.
std::string ok_row(const std::string& kind, const std::string& path, const std::string& dest = "") {
  return kind + "|" + path + "|" + dest + "|ok|";
}
std::string failed_row(const std::string& kind, const std::string& path, const std::string& dest, const std::string& why) {
  return kind + "|" + path + "|" + dest + "|failed|" + why;
}

// What of X went before its deletion met R (the folder's own order decides
// what comes first).
std::vector<std::string> gone_in_x(JobRun& t) {
  std::vector<std::string> gone;
  for (const char* name : {"top.txt", "V", "W"})
    if (!fs::exists(t.host("X/") + name)) gone.push_back(name);
  return gone;
}

std::vector<PartWayCase> part_way_cases() {
  const std::string unreadable = "The system cannot read from the specified device.";
  return {
      {"a deletion that meets a read-only folder deep inside",
       [](JobRun& t) {
         t.dir.write("X/top.txt", "t");
         t.dir.write("X/V/v.txt", "v");
         t.dir.mkdir("X/W");
         t.dir.write("X/R/r.txt", "r");
       },
       "X/R", {}, [](JobRun& t) -> JobSpec { return spec::Delete{locs({t.win("X")})}; },
       [](JobRun& t, const std::string& why) {
         const size_t n = gone_in_x(t).size();
         return (n ? "Permanently deleted " + std::to_string(n) + (n == 1 ? " item. " : " items. ") : std::string()) +
                "Couldn't delete " + t.host("X/R/r.txt") + ": " + why;
       },
       [](JobRun& t) { return std::to_string(gone_in_x(t).size()); },
       [](JobRun& t, const std::string& why) {
         std::vector<std::string> rows;
         for (const auto& name : gone_in_x(t)) rows.push_back(ok_row("delete", t.win("X\\" + name)));
         rows.push_back(failed_row("delete", t.win("X\\R\\r.txt"), "", why));
         return rows;
       },
       [](JobRun& t) { return t.host("X/R/r.txt"); }},
      {"a deletion of several items that fails on the second",
       [](JobRun& t) {
         t.dir.write("a.txt", "a");
         t.dir.write("R/r.txt", "r");
         t.dir.write("c.txt", "c");
       },
       "R", {}, [](JobRun& t) -> JobSpec { return spec::Delete{locs({t.win("a.txt"), t.win("R"), t.win("c.txt")})}; },
       [](JobRun& t, const std::string& why) {
         return "Permanently deleted 1 item. Couldn't delete " + t.host("R/r.txt") + ": " + why;
       },
       [](JobRun&) { return std::string("1"); },
       [](JobRun& t, const std::string& why) {
         return std::vector<std::string>{ok_row("delete", t.win("a.txt")),
                                         failed_row("delete", t.win("R\\r.txt"), "", why)};
       },
       [](JobRun& t) { return t.host("R/r.txt"); }},
      {"a copy stopped at an unreadable file",
       [](JobRun& t) {
         t.dir.write("a.txt", "a");
         t.dir.write("b.txt", "b");
         t.dir.write("c.txt", "c");
         t.dir.mkdir("dest");
       },
       "",
       [](JobRun& t) {
         return std::vector<sys::FaultRule>{{"copy_data", t.win("b.txt"), sys::ERROR_READ_FAULT}};
       },
       [](JobRun& t) -> JobSpec { return spec::Copy{locs({t.win("a.txt"), t.win("b.txt"), t.win("c.txt")}), loc(t.win("dest"))}; },
       [unreadable](JobRun& t, const std::string&) {
         return "Copied 1 item. " + t.host("b.txt") + ": " + unreadable + " 2 items weren't copied.";
       },
       [](JobRun&) { return std::string("1"); },
       [unreadable](JobRun& t, const std::string&) {
         return std::vector<std::string>{ok_row("copy", t.win("a.txt"), t.win("dest\\a.txt")),
                                         failed_row("copy", t.win("b.txt"), t.win("dest\\b.txt"), unreadable)};
       },
       [](JobRun& t) { return t.host("b.txt"); }},
      {"a move to another volume stopped at an unreadable file",
       [](JobRun& t) {
         t.dir.write("src/a.txt", "a");
         t.dir.write("src/b.txt", "b");
         t.dir.mkdir("dest");
       },
       "",
       [](JobRun& t) {
         return std::vector<sys::FaultRule>{{"copy_data", t.win("src\\b.txt"), sys::ERROR_READ_FAULT},
                                            {"rename", t.win("src"), sys::ERROR_NOT_SAME_DEVICE}};
       },
       [](JobRun& t) -> JobSpec {
         return spec::Move{locs({t.win("src\\a.txt"), t.win("src\\b.txt")}), loc(t.win("dest"))};
       },
       [unreadable](JobRun& t, const std::string&) {
         return "Moved 1 item. " + t.host("src/b.txt") + ": " + unreadable + " 1 item wasn't moved.";
       },
       [](JobRun&) { return std::string("1"); },
       [unreadable](JobRun& t, const std::string&) {
         return std::vector<std::string>{ok_row("move", t.win("src\\a.txt"), t.win("dest\\a.txt")),
                                         failed_row("move", t.win("src\\b.txt"), t.win("dest\\b.txt"), unreadable)};
       },
       [](JobRun& t) { return t.host("src/b.txt"); }},
  };
}

// A recycling that fails on its second item.
PartWayCase recycle_case() {
  return {"a recycling refused on the second item",
          [](JobRun& t) {
            t.dir.write("w/a.txt", "a");
            t.dir.write("w/b.txt", "b");
            t.dir.write("w/c.txt", "c");
          },
          "",
          [](JobRun& t) {
            return std::vector<sys::FaultRule>{{"trash", t.win("w\\b.txt"), sys::ERROR_ACCESS_DENIED}};
          },
          [](JobRun& t) -> JobSpec { return spec::Recycle{locs({t.win("w\\a.txt"), t.win("w\\b.txt"), t.win("w\\c.txt")})}; },
          [](JobRun& t, const std::string&) {
            return "Moved 1 item to the Recycle Bin. Couldn't move " + t.host("w/b.txt") +
                   " to the Recycle Bin: Access is denied.";
          },
          [](JobRun&) { return std::string("1"); },
          [](JobRun& t, const std::string&) {
            return std::vector<std::string>{ok_row("recycle", t.win("w\\a.txt")),
                                            failed_row("recycle", t.win("w\\b.txt"), "", "Access is denied.")};
          },
          [](JobRun& t) { return t.host("w/b.txt"); }};
}

// Attributes, picture conversion and links, each meeting a refused write on
// its second item and going on with the third. An attribute change meets a
// read-only mount (with no mount namespace, where the owner's changes can't
// be refused, the refusal is injected); a conversion's and a link's second
// write in their one folder is refused.
std::vector<PartWayCase> going_on_cases(bool mounts) {
  auto three = [](JobRun& t) {
    t.dir.write("a.txt", "a");
    t.dir.write("R/r.txt", "r");
    t.dir.write("c.txt", "c");
  };
  auto pictures = [](JobRun& t) {
    for (const char* name : {"p/a.bmp", "p/b.bmp", "p/c.bmp"}) t.dir.write(name, test::bmp_bytes());
    t.dir.mkdir("out");
  };
  const std::string protect = "The media is write protected.";
  return {
      {"an attribute change that meets a read-only mount", [three](JobRun& t) { three(t); }, mounts ? "R" : "",
       [mounts](JobRun& t) {
         if (mounts) return std::vector<sys::FaultRule>{};
         return std::vector<sys::FaultRule>{{"setattr", t.win("R\\r.txt"), sys::ERROR_WRITE_PROTECT}};
       },
       [](JobRun& t) -> JobSpec {
         return spec::Attributes{AttrChange{.set = sys::FILE_ATTRIBUTE_READONLY},
                                 locs({t.win("a.txt"), t.win("R\\r.txt"), t.win("c.txt")})};
       },
       // The attribute change gives the system's reason without its full stop.
       [](JobRun& t, const std::string& why) {
         return "Changed 2 items. Couldn't change " + t.host("R/r.txt") + ": " + why.substr(0, why.size() - 1);
       },
       [](JobRun&) { return std::string("2"); },
       [](JobRun& t, const std::string& why) {
         return std::vector<std::string>{ok_row("attributes", t.win("a.txt")),
                                         failed_row("attributes", t.win("R\\r.txt"), "", why.substr(0, why.size() - 1)),
                                         ok_row("attributes", t.win("c.txt"))};
       },
       [](JobRun& t) { return t.host("R/r.txt"); }},
      {"a picture conversion whose second picture's write is refused", pictures, "",
       [](JobRun& t) {
         return std::vector<sys::FaultRule>{{"create", t.win("out"), sys::ERROR_WRITE_PROTECT, 1, 1}};
       },
       [](JobRun& t) -> JobSpec {
         records::ConvertOptions o;
         o.format = records::PictureFormat::Png;
         return spec::ConvertPictures{locs({t.win("p\\a.bmp"), t.win("p\\b.bmp"), t.win("p\\c.bmp")}), loc(t.win("out")), o};
       },
       [protect](JobRun& t, const std::string&) {
         return "Converted 2 pictures. Couldn't convert " + t.host("p/b.bmp") + ": " + protect;
       },
       [](JobRun&) { return std::string("2"); },
       [protect](JobRun& t, const std::string&) {
         return std::vector<std::string>{ok_row("convert", t.win("p\\a.bmp"), t.win("out\\a.png")),
                                         failed_row("convert", t.win("p\\b.bmp"), "", protect),
                                         ok_row("convert", t.win("p\\c.bmp"), t.win("out\\c.png"))};
       },
       [](JobRun& t) { return t.host("p/b.bmp"); }},
      {"links whose second is refused",
       [three](JobRun& t) {
         three(t);
         t.dir.mkdir("links");
       },
       "",
       [](JobRun& t) {
         return std::vector<sys::FaultRule>{{"symlink", t.win("links"), sys::ERROR_WRITE_PROTECT, 1, 1}};
       },
       [](JobRun& t) -> JobSpec {
         return spec::Link{locs({t.win("a.txt"), t.win("R\\r.txt"), t.win("c.txt")}), loc(t.win("links")),
                           vfs::LinkKind::Symbolic};
       },
       // A link's failure gives the system's number too.
       [protect](JobRun& t, const std::string&) {
         return "Made 2 symbolic links. Couldn't make a symbolic link to " + t.host("R/r.txt") + ": " + protect +
                " (os error 19)";
       },
       [](JobRun&) { return std::string("2"); },
       [protect](JobRun& t, const std::string&) {
         return std::vector<std::string>{ok_row("link", t.win("a.txt"), t.win("links\\a.txt")),
                                         failed_row("link", t.win("R\\r.txt"), t.win("links\\r.txt"), protect + " (os error 19)"),
                                         ok_row("link", t.win("c.txt"), t.win("links\\c.txt"))};
       },
       [](JobRun& t) { return t.host("R/r.txt"); }},
  };
}

// Runs the case; `mounts`: read-only folders are read-only bind mounts (in
// a mount namespace of the test's own), else folders without write bits.
void run_case(PartWayProblems& p, JobRun& t, const PartWayCase& c, bool mounts) {
  c.make(t);
  std::string why = "The media is write protected.";
  if (!c.read_only.empty()) {
    const std::string folder = t.host(c.read_only);
    if (mounts) {
      p.expect(orv::test::bind(folder, folder, /*read_only=*/true), c.label + ": no read-only bind mount");
    } else {
      ::chmod(folder.c_str(), 0555);
      why = "Access is denied.";
    }
  }
  std::vector<std::unique_ptr<sys::ScopedFault>> faults;
  if (c.faults)
    for (auto& rule : c.faults(t)) faults.push_back(std::make_unique<sys::ScopedFault>(std::move(rule)));
  std::string id;
  auto f = t.run_answering(c.spec(t), FailureChoice::Stop, &id);
  faults.clear();
  p.expect(f.failed, c.label + ": didn't fail");
  p.equal(f.text, c.text(t, why), c.label + ": notice");
  p.equal(t.row(id, "state"), "failed", c.label + ": row's state");
  p.equal(t.row(id, "files_done || ''"), c.files_done(t), c.label + ": row's count");
  p.equal(t.row(id, "error"), c.text(t, why), c.label + ": row's text");
  p.expect(f.text.find(c.failing(t)) != std::string::npos, c.label + ": the failing item isn't named");
  p.equal(t.log(id), c.log(t, why), c.label + ": file log");
  if (!c.read_only.empty()) {
    const std::string folder = t.host(c.read_only);
    if (mounts)
      orv::test::unbind(folder);
    else
      ::chmod(folder.c_str(), 0755);
  }
}

// Runs `each` in a mount namespace of the test's own (read-only folders are
// read-only bind mounts), else with folders without write bits; no problem
// may be told.
void expect_no_problems(const std::function<void(PartWayProblems&, bool mounts)>& each) {
  const auto body = [&](bool mounts) {
    PartWayProblems p;
    each(p, mounts);
    return p.text;
  };
  auto problem = orv::test::in_private_mounts([&] { return body(true); });
  if (!problem) {
    // No mount namespace (not root): folders without write bits refuse the writes.
    if (::geteuid() == 0) GTEST_SKIP() << "root without a mount namespace: nothing here refuses a write";
    problem = body(false);
  }
  EXPECT_EQ(*problem, "");
}

// The kinds that go on past a failing item end as the others do: the notice
// and the row count what was done and name the failing item by its path,
// and the file log has a row for each item done and the one that failed.
TEST(PartWay, AJobThatGoesOnPastAFailureCountsAndNamesWhatItDidAndTheFailingItem) {
  expect_no_problems([](PartWayProblems& p, bool mounts) {
    for (const PartWayCase& c : going_on_cases(mounts)) {
      test::TrashRun t;
      run_case(p, t, c, mounts);
    }
  });
}

TEST(PartWay, AJobThatFailsPartWayCountsAndNamesWhatItDidAndTheFailingItem) {
  expect_no_problems([](PartWayProblems& p, bool mounts) {
    for (const PartWayCase& c : part_way_cases()) {
      JobRun t;
      run_case(p, t, c, mounts);
    }
    test::TrashRun t;
    run_case(p, t, recycle_case(), mounts);
  });
}

}  // namespace
}  // namespace orv::jobs
