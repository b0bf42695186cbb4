// Every kind of job that changes files, its process killed with SIGKILL
// before its first item, mid-way and at its last item, then the next start's
// steps and Ctrl+Z, read on the disk: no short or broken file under a final
// name and no partial file left, the start's count of what the job finished
// is what the disk shows, and Ctrl+Z takes back exactly what the cut-off job
// did and nothing older (a job that can't be undone leaves the older one to
// Ctrl+Z, which names it). Each job runs in a process of its own (this test
// started again), slowed down item by item so that it is cut off where asked.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "helpers.h"
#include "i18n/translate.h"
#include "job_run.h"
#include "remote_transfer_helpers.h"
#include "jobs/cut_off.h"
#include "jobs/engine.h"
#include "jobs/item_steps.h"
#include "store/jobs.h"
#include "store/maintenance.h"
#include "support/folder_swap.h"
#include "support/temp_dir.h"
#include "support/locations.h"
#include "sys/files.h"
#include "sys/paths.h"

extern char** environ;

namespace orv::jobs {
namespace cut_off_kinds {

namespace fs = std::filesystem;
using test::read_host;
using test::TreeHashes;
using test::bmp_bytes;

// Each item's step waits this long; the first and the last wait longer, so
// that a kill before the first or at the last lands while it waits.
constexpr int kItemMs = 250;
constexpr int kEdgeMs = 2000;
constexpr int kItems = 5;

// One kind's run in a folder of its own: `work` is where the job works and
// where the older job copied its file.
struct Case {
  std::string root;  // host path
  std::string host(const std::string& rel) const { return root + "/" + rel; }
  std::string win(const std::string& rel) const { return sys::to_windows(host(rel)).value_or(""); }
  std::string name(int i) const { return "f" + std::to_string(i) + ".txt"; }
};

std::string content(int i) { return "the content of item " + std::to_string(i) + "\n" + std::string(size_t(4000 + i * 37), char('a' + i)); }

void write(const std::string& host_path, const std::string& text) {
  fs::create_directories(fs::path(host_path).parent_path());
  std::ofstream(host_path, std::ios::binary) << text;
}

size_t count_if_in(const std::string& folder, const std::function<bool(const fs::directory_entry&)>& pred) {
  if (!fs::exists(folder)) return 0;
  size_t n = 0;
  for (const auto& e : fs::recursive_directory_iterator(folder)) n += pred(e);
  return n;
}

bool hidden(const fs::directory_entry& e) { return e.path().filename().string().starts_with("."); }


struct Kind {
  const char* name;
  bool undoable;
  // The fixture under the case's folder (beside "work/older.txt").
  std::function<void(const Case&)> fixture;
  std::function<JobSpec(const Case&)> spec;
  // The delay rules' operation and the paths it sees for the first and last
  // item, and a prefix for the others.
  const char* op;
  std::function<std::string(const Case&)> first, last, each;
  // How many items the disk shows done.
  std::function<size_t(const Case&)> done;
  size_t items = kItems;
  // How far the job came, where the disk doesn't show its items done (none: `done`).
  std::function<size_t(const Case&)> progress = {};
};

// A new archive shows nothing under its name until whole: how far it came
// is read from its hidden file, written once every item was looked at (the
// first one waits kEdgeMs then), an item at a time (the last one waits
// kEdgeMs again): mid-way once it is there, at the last item some seconds on.
size_t archive_progress(const Case& c) {
  static std::map<std::string, std::chrono::steady_clock::time_point> first_seen;
  bool there = false;
  if (fs::exists(c.host("work")))
    for (const auto& e : fs::directory_iterator(c.host("work"))) there = there || e.path().filename().string().starts_with(".made.zip.orv-zip-");
  if (!there) return 0;
  auto [it, added] = first_seen.try_emplace(c.root, std::chrono::steady_clock::now());
  const auto age = std::chrono::steady_clock::now() - it->second;
  return age >= std::chrono::milliseconds(kEdgeMs + 3 * kItemMs + 600) ? kItems - 1 : 1;
}

std::vector<std::string> item_paths(const Case& c, const std::string& folder) {
  std::vector<std::string> out;
  for (int i = 0; i < kItems; ++i) out.push_back(c.win(folder + "/" + c.name(i)));
  return out;
}

void items_in(const Case& c, const std::string& folder) {
  for (int i = 0; i < kItems; ++i) write(c.host(folder + "/" + c.name(i)), content(i));
}

auto nth = [](const char* folder, int i) {
  return [folder, i](const Case& c) { return c.win(std::string(folder) + "/" + c.name(i)); };
};
auto at = [](const char* rel) { return [rel](const Case& c) { return c.win(rel); }; };
auto files_in = [](const char* rel, const char* prefix) {
  return [rel, prefix](const Case& c) {
    return count_if_in(c.host(rel), [&](const fs::directory_entry& e) {
      return e.is_regular_file() && !e.is_symlink() && !hidden(e) && e.path().filename().string().starts_with(prefix);
    });
  };
};
auto gone_from = [](const char* rel) {
  return [rel](const Case& c) {
    size_t n = 0;
    for (int i = 0; i < kItems; ++i) n += !fs::exists(fs::symlink_status(c.host(std::string(rel) + "/" + c.name(i))));
    return n;
  };
};

const std::vector<Kind>& kinds() {
  static const std::vector<Kind> all = {
      {"copy", true, [](const Case& c) { items_in(c, "src"); },
       [](const Case& c) -> JobSpec { return spec::Copy{locs(item_paths(c, "src")), loc(c.win("work"))}; }, "copy_file",
       nth("src", 0), nth("src", kItems - 1), at("src"), files_in("work", "f")},
      {"move", true, [](const Case& c) { items_in(c, "src"); },
       [](const Case& c) -> JobSpec { return spec::Move{locs(item_paths(c, "src")), loc(c.win("work"))}; }, "rename",
       nth("src", 0), nth("src", kItems - 1), at("src"), files_in("work", "f")},
      {"recycle", true, [](const Case& c) { items_in(c, "work/r"); },
       [](const Case& c) -> JobSpec { return spec::Recycle{locs(item_paths(c, "work/r"))}; }, "trash", nth("work/r", 0),
       nth("work/r", kItems - 1), at("work/r"), gone_from("work/r")},
      {"delete", false, [](const Case& c) { items_in(c, "work/r"); },
       [](const Case& c) -> JobSpec { return spec::Delete{locs(item_paths(c, "work/r"))}; }, "delete", nth("work/r", 0),
       nth("work/r", kItems - 1), at("work/r"), gone_from("work/r")},
      {"batch rename", true, [](const Case& c) { items_in(c, "work/n"); },
       [](const Case& c) -> JobSpec {
         std::vector<PathPair> pairs;
         for (int i = 0; i < kItems; ++i) pairs.emplace_back(c.win("work/n/" + c.name(i)), c.win("work/n/g" + c.name(i)));
         return spec::Rename{loc_pairs(pairs)};
       },
       "rename", nth("work/n", 0), nth("work/n", kItems - 1), at("work/n"), files_in("work/n", "g")},
      {"new folders", true, [](const Case& c) { fs::create_directories(c.host("work")); },
       [](const Case& c) -> JobSpec {
         std::vector<std::string> names;
         for (int i = 0; i < kItems; ++i) names.push_back("D" + std::to_string(i));
         return spec::NewFolders{loc(c.win("work")), names};
       },
       "mkdir", at("work/D0"), at("work/D4"), at("work"),
       [](const Case& c) {
         return count_if_in(c.host("work"), [](const fs::directory_entry& e) { return e.is_directory(); });
       }},
      {"links", true, [](const Case& c) { items_in(c, "src"); },
       [](const Case& c) -> JobSpec { return spec::Link{locs(item_paths(c, "src")), loc(c.win("work")), vfs::LinkKind::Symbolic}; },
       "symlink", nth("work", 0), nth("work", kItems - 1), at("work"),
       [](const Case& c) {
         return count_if_in(c.host("work"), [](const fs::directory_entry& e) { return e.is_symlink(); });
       }},
      {"attributes", true, [](const Case& c) { items_in(c, "work/a"); },
       [](const Case& c) -> JobSpec {
         return spec::Attributes{AttrChange{.set = sys::FILE_ATTRIBUTE_READONLY}, locs(item_paths(c, "work/a"))};
       },
       "setattr", nth("work/a", 0), nth("work/a", kItems - 1), at("work/a"),
       [](const Case& c) {
         size_t n = 0;
         for (int i = 0; i < kItems; ++i)
           n += (sys::get_file_attributes(c.win("work/a/" + c.name(i))).value_or(0) & sys::FILE_ATTRIBUTE_READONLY) != 0;
         return n;
       }},
      {"extract tar.gz", true,
       [](const Case& c) {
         items_in(c, "src/pack");
         std::string list = "pack";
         for (int i = 0; i < kItems; ++i) list += " pack/" + c.name(i);
         ASSERT_EQ(std::system(("cd '" + c.host("src") + "' && bsdtar -czf ../pack.tar.gz -n " + list).c_str()), 0);
       },
       [](const Case& c) -> JobSpec { return spec::Extract{loc(c.win("pack.tar.gz")), {}, loc(c.win("work/pack"))}; }, "create",
       nth("work/pack/pack", 0), nth("work/pack/pack", kItems - 1), at("work/pack"),
       files_in("work/pack", "f")},
      {"add to zip", true, [](const Case& c) { items_in(c, "src"); },
       [](const Case& c) -> JobSpec {
         return spec::Archive{locs(item_paths(c, "src")), loc(c.win("work/made.zip")), std::nullopt, 1, vfs::ArchiveKind::Zip};
       },
       "open", nth("src", 0), nth("src", kItems - 1), at("src"),
       [](const Case& c) -> size_t { return fs::exists(c.host("work/made.zip")); }, kItems, archive_progress},
      {"convert pictures", true,
       [](const Case& c) {
         for (int i = 0; i < 3; ++i) write(c.host("src/p" + std::to_string(i) + ".bmp"), bmp_bytes());
         fs::create_directories(c.host("work/out"));
       },
       [](const Case& c) -> JobSpec {
         records::ConvertOptions o;
         o.format = records::PictureFormat::Png;
         std::vector<std::string> sources;
         for (int i = 0; i < 3; ++i) sources.push_back(c.win("src/p" + std::to_string(i) + ".bmp"));
         return spec::ConvertPictures{locs(sources), loc(c.win("work/out")), o};
       },
       // The temporary file's rename: the same wait for every picture.
       "rename", at("work/out"), at("work/out"), at("work/out"), files_in("work/out", "p"), 3},
      {"sync", true,
       [](const Case& c) {
         items_in(c, "src");
         for (int i = 3; i < kItems; ++i) write(c.host("work/s/old" + std::to_string(i) + ".txt"), content(i));
       },
       [](const Case& c) -> JobSpec {
         std::vector<SyncOp> ops;
         for (int i = 0; i < 3; ++i) ops.push_back(CopyEntry{loc(c.win("src/" + c.name(i))), loc(c.win("work/s/" + c.name(i))), {}});
         for (int i = 3; i < kItems; ++i) {
           auto seen = seen_item(sys::find_first_file(c.win("work/s/old" + std::to_string(i) + ".txt")).value());
           ops.push_back(DeleteEntry{loc(c.win("work/s/old" + std::to_string(i) + ".txt")), seen});
         }
         return spec::Sync{ops, false};
       },
       "*", nth("src", 0), at("work/s/old4.txt"), at("src"),
       [](const Case& c) {
         size_t n = 0;
         for (int i = 0; i < 3; ++i) n += fs::exists(c.host("work/s/" + c.name(i)));
         for (int i = 3; i < kItems; ++i) n += !fs::exists(c.host("work/s/old" + std::to_string(i) + ".txt"));
         return n;
       }},
  };
  return all;
}

const Kind& kind_named(std::string_view name) {
  for (const auto& k : kinds())
    if (k.name == name) return k;
  std::abort();
}

// The child: runs the one job and ends when it does.
void run_one_job(const char* kind, const char* root, const char* db) {
  i18n::set_language("en");
  Case c{root};
  auto store = store::open_store(db);
  ASSERT_TRUE(store);
  auto events = std::make_shared<test::Recorder>();
  auto engine = JobEngine::create(*store, test::Recorder::sink_of(events));
  std::string id = enqueue_job(engine, kind_named(kind).spec(c));
  ASSERT_TRUE(events->wait_finished(id));
}

// Starts the test of this suite named in a process of its own, with these
// variables set beside the ones of this process.
pid_t start_self(const std::string& test, std::vector<std::string> variables, const std::string& suite = "CutOffKinds") {
  std::vector<std::string> env_s;
  for (char** e = environ; *e; ++e) env_s.emplace_back(*e);
  for (auto& v : variables) env_s.push_back(std::move(v));
  env_s.push_back("ASAN_OPTIONS=detect_leaks=0");
  std::vector<char*> env;
  for (auto& e : env_s) env.push_back(e.data());
  env.push_back(nullptr);
  std::string self = "/proc/self/exe";
  std::string filter = "--gtest_filter=" + suite + "." + test;
  char* argv[] = {self.data(), filter.data(), nullptr};
  pid_t pid = 0;
  if (posix_spawn(&pid, self.c_str(), nullptr, nullptr, argv, env.data()) != 0) return -1;
  return pid;
}

// Starts this test again in a process of its own that runs the kind's job
// on the case, slowed down as the delay rules say.
pid_t start_job(const Kind& k, const Case& c, const std::string& db) {
  const std::string rule = k.op == std::string("*") ? "copy_file" : k.op;
  std::string delays = rule + " " + std::to_string(kEdgeMs) + " " + k.first(c) + "\n" + rule + " " +
                       std::to_string(kEdgeMs) + " " + k.last(c) + "\n" + rule + " " + std::to_string(kItemMs) + " " +
                       k.each(c);
  if (k.op == std::string("*"))  // a sync: its copies, then its deletions
    delays = "copy_file " + std::to_string(kEdgeMs) + " " + k.first(c) + "\ntrash " + std::to_string(kEdgeMs) + " " +
             k.last(c) + "\ncopy_file " + std::to_string(kItemMs) + " " + k.each(c) + "\ntrash " +
             std::to_string(kItemMs) + " " + c.win("work/s");
  return start_self("EveryKindCutOffAnywhereIsSettledAndTakenBackExactly",
                    {"ORVANEL_FAULT_DELAY=" + delays, std::string("ORV_CUT_KIND=") + k.name, "ORV_CUT_ROOT=" + c.root,
                     "ORV_CUT_DB=" + db});
}

enum class Point { BeforeFirst, MidWay, AtLast };
const char* point_name(Point p) {
  return p == Point::BeforeFirst ? "before its first item" : p == Point::MidWay ? "mid-way" : "at its last item";
}

struct KilledRun {
  Point point;
  Case c;
  std::string db;
  std::string older;  // the older job's id
  TreeHashes before;  // "work" after the older job
  std::vector<std::optional<AttrState>> states;  // an attribute job's items before it
  pid_t pid = -1;
  bool killed = false;
  size_t done = 0;    // what the disk showed done once it was cut off
};

// Whether the job's record names its first items already (or, for a job
// without one, its row runs).
bool named_ahead(const store::Store& watch, bool undoable) {
  if (!undoable) return test::scalar(watch, "SELECT CAST(count(*) AS TEXT) FROM jobs WHERE state = 'running'") == "1";
  return test::scalar(watch, "SELECT CAST(count(*) AS TEXT) FROM undo_parts p JOIN undo_entries u ON u.id = p.entry_id "
                             "WHERE u.state = 'pending' AND p.member = 'intents'") != "0";
}

TreeHashes work_tree(const Case& c) { return test::tree_hashes(c.host("work")); }

// The older job: a copy into "work", finished before the one cut off.
std::string run_older_copy(const Case& c, const std::string& db) {
  write(c.host("older.txt"), "copied before");
  fs::create_directories(c.host("work"));
  std::string id;
  EXPECT_FALSE(test::run_alone(store::open_store(db).value(), spec::Copy{locs({c.win("older.txt")}), loc(c.win("work"))}, &id).failed);
  return id;
}

// What may be in the work folder under a final name: the fixture's contents
// (and the older file), and for a conversion its pictures as a whole
// conversion writes them.
std::set<std::string> allowed_contents(const Case& c, const std::set<std::string>& outputs) {
  std::set<std::string> allowed = outputs;
  for (int i = 0; i < kItems; ++i) allowed.insert(content(i));
  allowed.insert("copied before");
  return allowed;
}

TEST(CutOffKinds, EveryKindCutOffAnywhereIsSettledAndTakenBackExactly) {
  if (const char* kind = std::getenv("ORV_CUT_KIND")) {
    run_one_job(kind, std::getenv("ORV_CUT_ROOT"), std::getenv("ORV_CUT_DB"));
    return;
  }
  i18n::set_language("en");
  orv::test::TempDir dir;
  test::ScopedEnv trash("XDG_DATA_HOME", dir.host_path("xdg"));

  // A whole conversion's picture, for telling a whole one from a short one.
  std::set<std::string> pictures;
  {
    Case ref{dir.host_path("reference")};
    kind_named("convert pictures").fixture(ref);
    test::JobRun t;
    auto f = t.run(kind_named("convert pictures").spec(ref));
    ASSERT_FALSE(f.failed) << f.text;
    for (const auto& e : fs::directory_iterator(ref.host("work/out"))) pictures.insert(read_host(e.path()));
    ASSERT_EQ(pictures.size(), 1u);
  }

  for (const Kind& k : kinds()) {
    SCOPED_TRACE(k.name);
    std::vector<KilledRun> runs;
    for (Point p : {Point::BeforeFirst, Point::MidWay, Point::AtLast}) {
      KilledRun r{p, Case{dir.host_path(std::string(k.name) + " " + std::to_string(int(p)))}, {}};
      r.c.root.erase(std::remove(r.c.root.begin(), r.c.root.end(), ' '), r.c.root.end());
      r.db = r.c.host("orvanel.db");
      fs::create_directories(r.c.root);
      k.fixture(r.c);
      { ASSERT_TRUE(store::open_store(r.db)); }
      r.older = run_older_copy(r.c, r.db);
      r.before = work_tree(r.c);
      if (std::string(k.name) == "attributes")
        for (int i = 0; i < kItems; ++i) r.states.push_back(capture_attr_state(r.c.win("work/a/" + r.c.name(i))));
      runs.push_back(std::move(r));
    }
    // The three run side by side, each killed at its point.
    for (auto& r : runs) {
      r.pid = start_job(k, r.c, r.db);
      ASSERT_GT(r.pid, 0);
    }
    {
      std::vector<store::Store> watch;
      for (auto& r : runs) watch.push_back(store::open_store(r.db).value());
      const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
      size_t left = runs.size();
      while (left > 0 && std::chrono::steady_clock::now() < deadline) {
        for (size_t i = 0; i < runs.size(); ++i) {
          KilledRun& r = runs[i];
          if (r.killed || r.pid < 0) continue;
          const size_t done = k.progress ? k.progress(r.c) : k.done(r.c);
          bool ready = false;
          switch (r.point) {
            case Point::BeforeFirst: ready = done == 0 && named_ahead(watch[i], k.undoable); break;
            case Point::MidWay: ready = done > 0 && done < k.items; break;
            case Point::AtLast: ready = done + 1 == k.items; break;
          }
          if (int status = 0; ::waitpid(r.pid, &status, WNOHANG) == r.pid) {
            ADD_FAILURE() << point_name(r.point) << ": the job ended before it was cut off (" << done << " done)";
            r.pid = -1;
            --left;
            continue;
          }
          if (!ready) continue;
          ::kill(r.pid, SIGKILL);
          int status = 0;
          ::waitpid(r.pid, &status, 0);
          r.killed = WIFSIGNALED(status);
          r.done = k.done(r.c);
          --left;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
      }
      for (auto& r : runs)
        if (!r.killed && r.pid > 0) {
          ::kill(r.pid, SIGKILL);
          ::waitpid(r.pid, nullptr, 0);
        }
    }

    for (auto& r : runs) {
      SCOPED_TRACE(point_name(r.point));
      if (!r.killed) {
        ADD_FAILURE() << "not cut off";
        continue;
      }
      if (r.point == Point::BeforeFirst) {
        EXPECT_EQ(r.done, 0u);
      }
      if (r.point == Point::AtLast && !k.progress) {
        EXPECT_EQ(r.done + 1, k.items);
      }

      // The next start's steps.
      auto lock = store::InstanceLock::acquire(r.db).value();
      auto opened = store::open_store_at_start(r.db, lock);
      ASSERT_TRUE(opened) << opened.error().text();
      store::Store s = std::move(opened->store);
      std::vector<store::InterruptedJob> closed;
      ASSERT_TRUE(lock.sole());
      ASSERT_EQ(store::store_abort_interrupted_jobs(s, lock, &closed).value_or(-1), 1)
          << test::scalar(s, "SELECT group_concat(kind || ' ' || state || ' ' || coalesce(error, ''), '; ') FROM jobs");
      const auto settled = settle_cut_off_jobs(s, {closed[0].id});
      lock.share();
      EXPECT_EQ(settled.size(), 1u);
      const SettledJob told = settled.empty() ? SettledJob{} : settled[0];
      // The start's count is what the disk shows; its record can take back
      // something when the disk shows something of it once its partial files went.
      EXPECT_EQ(told.finished, r.done);
      bool changed = work_tree(r.c) != r.before;
      for (int i = 0; i < int(r.states.size()); ++i)
        changed = changed || capture_attr_state(r.c.win("work/a/" + r.c.name(i))) != r.states[size_t(i)];
      EXPECT_EQ(told.undoable, k.undoable && changed);

      // No short or broken file under a final name, no partial file left.
      const auto allowed = allowed_contents(r.c, pictures);
      for (const auto& e : fs::recursive_directory_iterator(r.c.host("work"))) {
        const std::string name = e.path().filename().string();
        EXPECT_EQ(name.find(".orv-"), std::string::npos) << e.path();
        EXPECT_EQ(name.find(".ks-rename-"), std::string::npos) << e.path();
        if (!e.is_regular_file() || e.is_symlink()) continue;
        EXPECT_TRUE(allowed.contains(read_host(e.path()))) << e.path() << " isn't whole";
      }

      // Ctrl+Z: exactly the cut-off job, or, for one that can't be undone, the older one, named.
      const auto f = test::run_alone(s, spec::UndoLast{});
      const std::string older_state =
          test::scalar(s, "SELECT group_concat(state) FROM undo_entries WHERE job_id = '" + r.older + "'");
      if (!k.undoable) {
        EXPECT_EQ(older_state, "undone");
        if (r.done > 0) {
          EXPECT_TRUE(f.text.starts_with("Undid the copy of 1 item into work, made at ")) << f.text;
        }
        continue;
      }
      EXPECT_FALSE(f.failed) << f.text;
      EXPECT_EQ(older_state, "done") << f.text;
      EXPECT_EQ(work_tree(r.c), r.before) << f.text;
      if (!changed) {
        EXPECT_TRUE(f.text.starts_with("Nothing to take back")) << f.text;
      }
      for (int i = 0; i < int(r.states.size()); ++i) {
        auto now = capture_attr_state(r.c.win("work/a/" + r.c.name(i)));
        ASSERT_TRUE(now && r.states[size_t(i)]);
        EXPECT_EQ(now->attrs, r.states[size_t(i)]->attrs) << i;
        EXPECT_EQ(now->modified, r.states[size_t(i)]->modified) << i;
      }
    }
  }
}

// A recycling, a batch rename, an attribute change and a sync, each killed
// mid-way, whose folder another process then swaps for a link to a folder
// outside holding a copy of it as the job left it: the next start records
// nothing of the outside folder for the job, tells the folder as moved or
// replaced, and neither it nor Ctrl+Z changes anything outside.
TEST(CutOffKinds, AJobsFolderSwappedForALinkBeforeTheNextStartGetsNothingOutsideRecorded) {
  i18n::set_language("en");
  orv::test::TempDir dir;
  test::ScopedEnv trash("XDG_DATA_HOME", dir.host_path("xdg"));
  const std::pair<const char*, const char*> cases[] = {
      {"recycle", "work/r"}, {"batch rename", "work/n"}, {"attributes", "work/a"}, {"sync", "work/s"}};
  for (const auto& [name, folder] : cases) {
    SCOPED_TRACE(name);
    const Kind& k = kind_named(name);
    Case c{dir.host_path(std::string(name) == "batch rename" ? "rename" : name)};
    const std::string db = c.host("orvanel.db");
    fs::create_directories(c.root);
    k.fixture(c);
    { ASSERT_TRUE(store::open_store(db)); }
    const pid_t pid = start_job(k, c, db);
    ASSERT_GT(pid, 0);
    ASSERT_TRUE(test::kill_when(pid, [&] {
      const size_t done = k.done(c);
      return done > 0 && done < k.items;
    }, std::chrono::seconds(120))) << "the job wasn't cut off mid-way";
    // Outside: the folder as the job left it, times and modes too; then the swap.
    ASSERT_EQ(std::system(("cp -a '" + c.host(folder) + "' '" + c.host("outside") + "'").c_str()), 0);
    const TreeHashes outside = test::tree_hashes(c.host("outside"));
    std::map<std::string, std::optional<AttrState>> states;
    for (const auto& e : fs::directory_iterator(c.host("outside")))
      states[e.path().filename().string()] = capture_attr_state(c.win("outside/" + e.path().filename().string()));
    ASSERT_TRUE(orv::test::swap_for_link(c.host(folder), c.host("outside")));
    const auto outside_as_it_was = [&] {
      EXPECT_EQ(test::tree_hashes(c.host("outside")), outside);
      for (const auto& [leaf, state] : states) EXPECT_EQ(capture_attr_state(c.win("outside/" + leaf)), state) << leaf;
    };

    auto lock = store::InstanceLock::acquire(db).value();
    auto opened = store::open_store_at_start(db, lock);
    ASSERT_TRUE(opened) << opened.error().text();
    store::Store s = std::move(opened->store);
    std::vector<store::InterruptedJob> closed;
    ASSERT_TRUE(lock.sole());
    ASSERT_EQ(store::store_abort_interrupted_jobs(s, lock, &closed).value_or(-1), 1);
    const auto logged = [&] { return test::scalar(s, "SELECT CAST(count(*) AS TEXT) FROM file_log"); };
    const std::string logged_before = logged();
    const auto settled = settle_cut_off_jobs(s, {closed[0].id});
    lock.share();
    ASSERT_EQ(settled.size(), 1u);
    EXPECT_TRUE(settled[0].dest_left);
    EXPECT_FALSE(settled[0].undoable);
    EXPECT_EQ(logged(), logged_before);
    outside_as_it_was();
    (void)test::run_alone(s, spec::UndoLast{});
    outside_as_it_was();
  }
}

// The next start's steps on a store that one job cut off left: its row
// ended and its record settled; the lock stays held (shared) by the caller.
struct NextStart {
  store::InstanceLock lock;
  store::Store store;
  std::vector<SettledJob> settled;
};
std::optional<NextStart> start_again(const std::string& db) {
  auto lock = store::InstanceLock::acquire(db);
  if (!lock) {
    ADD_FAILURE() << "the store is locked";
    return std::nullopt;
  }
  auto opened = store::open_store_at_start(db, *lock);
  if (!opened) {
    ADD_FAILURE() << opened.error().text();
    return std::nullopt;
  }
  store::Store s = std::move(opened->store);
  std::vector<store::InterruptedJob> closed;
  if (store::store_abort_interrupted_jobs(s, *lock, &closed).value_or(-1) != 1 || closed.size() != 1) {
    ADD_FAILURE() << "not one job cut off";
    return std::nullopt;
  }
  auto settled = settle_cut_off_jobs(s, {closed[0].id});
  lock->share();
  return NextStart{std::move(*lock), std::move(s), std::move(settled)};
}

// A rename of more items than the job logs at a time, cut off once the
// store holds the log rows of its first renames: the next start logs each
// item the disk shows renamed once (the rows written before the cut-off are
// not made again), and Ctrl+Z takes every one back. It stops past the most
// renames the job holds before it hands their rows to the store whether or
// not the store's writer is busy, so that a slow machine has them written too.
TEST(CutOffKinds, ManyRenamesCutOffAfterTheirFirstLogRowsAreLoggedOnce) {
  constexpr int kMany = 1200, kStopAt = 1100;
  auto many_pairs = [](const Case& c) {
    std::vector<PathPair> pairs;
    char name[32];
    for (int i = 0; i < kMany; ++i) {
      std::snprintf(name, sizeof name, "f%04d.txt", i);
      pairs.emplace_back(c.win(std::string("work/n/") + name), c.win(std::string("work/n/g") + name));
    }
    return pairs;
  };
  if (const char* root = std::getenv("ORV_CUT_MANY_ROOT")) {
    i18n::set_language("en");
    auto store = store::open_store(std::getenv("ORV_CUT_DB"));
    ASSERT_TRUE(store);
    auto events = std::make_shared<test::Recorder>();
    auto engine = JobEngine::create(*store, test::Recorder::sink_of(events));
    ASSERT_TRUE(events->wait_finished(enqueue_job(engine, spec::Rename{loc_pairs(many_pairs(Case{root}))})));
    return;
  }
  i18n::set_language("en");
  orv::test::TempDir dir;
  Case c{dir.host_path("many")};
  const std::string db = c.host("orvanel.db");
  const auto pairs = many_pairs(c);
  for (const auto& [from, to] : pairs) write(sys::to_host(from).value(), "x");
  { ASSERT_TRUE(store::open_store(db)); }
  const TreeHashes before = work_tree(c);
  auto renamed = files_in("work/n", "g");

  // The job, waiting long at one item, in a process of its own.
  const pid_t pid = start_self("ManyRenamesCutOffAfterTheirFirstLogRowsAreLoggedOnce",
                               {"ORVANEL_FAULT_DELAY=rename 60000 " + pairs[kStopAt].first,
                                "ORV_CUT_MANY_ROOT=" + c.root, "ORV_CUT_DB=" + db});
  ASSERT_GT(pid, 0);
  {
    store::Store watch = store::open_store(db).value();
    ASSERT_TRUE(test::kill_when(pid, [&] {
      return renamed(c) == size_t(kStopAt) && test::scalar(watch, "SELECT CAST(count(*) AS TEXT) FROM file_log") != "0";
    }, std::chrono::seconds(120))) << "the job ended before it was cut off";
  }
  ASSERT_EQ(renamed(c), size_t(kStopAt));

  auto next = start_again(db);
  ASSERT_TRUE(next);
  const store::Store& s = next->store;
  const auto& settled = next->settled;
  ASSERT_EQ(settled.size(), 1u);
  EXPECT_EQ(settled[0].finished, size_t(kStopAt));
  EXPECT_EQ(test::scalar(s, "SELECT count(*) || ' ' || count(DISTINCT path) FROM file_log WHERE result = 'ok'"),
            std::to_string(kStopAt) + " " + std::to_string(kStopAt));

  const auto f = test::run_alone(s, spec::UndoLast{});
  EXPECT_FALSE(f.failed) << f.text;
  EXPECT_EQ(work_tree(c), before) << f.text;
}

}  // namespace cut_off_kinds
}  // namespace orv::jobs

namespace orv::jobs {
namespace cut_off_kinds {

// Every kind that keeps an undo record, cut off as its record ends (for
// most, the point where it logs its items too): the store takes the job's
// writes up to there, and nothing from the end of its record on (a trigger refuses
// the record made done and the job's row ended, so the store holds what a
// kill at that moment leaves). The next start logs each item once (a row the
// job wrote is not made again), counts every item finished, and Ctrl+Z
// takes every one back.
TEST(CutOffKinds, JobsCutOffAtTheEndOfTheirRecordAreLoggedOnce) {
  for (const char* name : {"copy", "move", "recycle", "batch rename", "new folders", "links", "attributes", "extract tar.gz", "add to zip", "convert pictures", "sync"}) {
    SCOPED_TRACE(name);
    const Kind& k = kind_named(name);
    i18n::set_language("en");
    orv::test::TempDir dir;
    test::ScopedEnv trash("XDG_DATA_HOME", dir.host_path("xdg"));
    Case c{dir.host_path("end")};
    const std::string db = c.host("orvanel.db");
    k.fixture(c);
    fs::create_directories(c.host("work"));
    const TreeHashes before = work_tree(c);
    {
      store::Store s = store::open_store(db).value();
      ASSERT_TRUE(store::lock_store(s)->run("CREATE TRIGGER held_record BEFORE UPDATE OF state ON undo_entries WHEN NEW.state = 'done' "
                         "BEGIN SELECT RAISE(ABORT, 'cut off'); END"));
      ASSERT_TRUE(store::lock_store(s)->run("CREATE TRIGGER held_row BEFORE UPDATE OF state ON jobs "
                         "WHEN NEW.state IN ('done', 'failed', 'aborted') BEGIN SELECT RAISE(ABORT, 'cut off'); END"));
    }
    const pid_t pid = start_self("EveryKindCutOffAnywhereIsSettledAndTakenBackExactly",
                                 {std::string("ORV_CUT_KIND=") + k.name, "ORV_CUT_ROOT=" + c.root, "ORV_CUT_DB=" + db});
    ASSERT_GT(pid, 0);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    const size_t done = k.done(c);
    ASSERT_EQ(k.progress ? k.items : done, k.items);  // a new archive is one item on the disk
    {
      store::Store s = store::open_store(db).value();
      ASSERT_TRUE(store::lock_store(s)->run("DROP TRIGGER held_record"));
      ASSERT_TRUE(store::lock_store(s)->run("DROP TRIGGER held_row"));
    }

    auto next = start_again(db);
    ASSERT_TRUE(next);
    const store::Store& s = next->store;
    const auto& settled = next->settled;
    ASSERT_EQ(settled.size(), 1u);
    EXPECT_EQ(settled[0].finished, done);
    const std::string rows = test::scalar(
        s, "SELECT count(*) || ' ' || count(DISTINCT coalesce(path, '') || '>' || coalesce(dest, '')) FROM file_log "
           "WHERE result = 'ok'");
    const std::string counted = rows.substr(0, rows.find(' '));
    EXPECT_EQ(rows, counted + " " + counted) << rows;

    const auto f = test::run_alone(s, spec::UndoLast{});
    EXPECT_FALSE(f.failed) << f.text;
    EXPECT_EQ(work_tree(c), before) << f.text;
  }
}

}  // namespace cut_off_kinds
}  // namespace orv::jobs

namespace orv::jobs {
namespace cut_off_kinds {

// Whether a thread of the process sleeps in a delay rule's wait (clock_nanosleep).
// The rows of the file log whose path ends in `leaf` and that say done, read
// from outside the program that writes them (0 while it can't be read).
int done_rows_ending_in(const std::string& db, const std::string& leaf) {
  sqlite3* conn = nullptr;
  int n = 0;
  if (sqlite3_open_v2(db.c_str(), &conn, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_busy_timeout(conn, 1000);
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(conn, "SELECT count(*) FROM file_log WHERE result = 'ok' AND path LIKE '%' || ?", -1, &st,
                           nullptr) == SQLITE_OK) {
      sqlite3_bind_text(st, 1, leaf.c_str(), -1, SQLITE_TRANSIENT);
      if (sqlite3_step(st) == SQLITE_ROW) n = sqlite3_column_int(st, 0);
    }
    sqlite3_finalize(st);
  }
  sqlite3_close(conn);
  return n;
}

bool sleeps_in_a_delay(pid_t pid) {
  const fs::path tasks = "/proc/" + std::to_string(pid) + "/task";
  std::error_code ec;
  for (const auto& t : fs::directory_iterator(tasks, ec)) {
    std::ifstream in(t.path() / "syscall");
    long number = -1;
    if (in >> number && number == 230) return true;
  }
  return false;
}

// A rename killed while its start is written (held at its first names, read
// before the start's one transaction), and killed once it is written, before
// its first rename. The start is in the store whole or not at all: either
// nothing of the job is there and the next start finds nothing cut off, or
// its row, its settings and its record naming its first items are, the next
// start finds it and Ctrl+Z has nothing to take back. Nothing was renamed.
TEST(CutOffKinds, ARenameCutOffWhileItStartsIsInTheStoreWholeOrNotAtAll) {
  auto pairs_of = [](const Case& c) {
    std::vector<PathPair> pairs;
    for (int i = 0; i < kItems; ++i) pairs.emplace_back(c.win("work/n/" + c.name(i)), c.win("work/n/g" + c.name(i)));
    return pairs;
  };
  if (const char* root = std::getenv("ORV_CUT_START_ROOT")) {
    i18n::set_language("en");
    auto store = store::open_store(std::getenv("ORV_CUT_DB"));
    ASSERT_TRUE(store);
    auto events = std::make_shared<test::Recorder>();
    auto engine = JobEngine::create(*store, test::Recorder::sink_of(events));
    ASSERT_TRUE(events->wait_finished(enqueue_job(engine, spec::Rename{loc_pairs(pairs_of(Case{root}))})));
    return;
  }
  struct Point {
    const char* name;
    const char* op;  // held at the first pair's old path
    bool written;
  };
  for (const Point& p : {Point{"while the start is written", "stat", false},
                         Point{"once it is written", "rename", true}}) {
    SCOPED_TRACE(p.name);
    i18n::set_language("en");
    orv::test::TempDir dir;
    Case c{dir.host_path("start")};
    const std::string db = c.host("orvanel.db");
    items_in(c, "work/n");
    { ASSERT_TRUE(store::open_store(db)); }
    const TreeHashes before = work_tree(c);
    const auto pairs = pairs_of(c);
    const pid_t pid = start_self("ARenameCutOffWhileItStartsIsInTheStoreWholeOrNotAtAll",
                                 {"ORVANEL_FAULT_DELAY=" + std::string(p.op) + " 60000 " + pairs[0].first,
                                  "ORV_CUT_START_ROOT=" + c.root, "ORV_CUT_DB=" + db});
    ASSERT_GT(pid, 0);
    ASSERT_TRUE(test::kill_when(pid, [&] { return sleeps_in_a_delay(pid); }, std::chrono::seconds(60)))
        << "the job ended before it was cut off";
    EXPECT_EQ(work_tree(c), before);

    auto lock = store::InstanceLock::acquire(db).value();
    auto opened = store::open_store_at_start(db, lock);
    ASSERT_TRUE(opened) << opened.error().text();
    store::Store s = std::move(opened->store);
    EXPECT_EQ(test::scalar(s, "PRAGMA integrity_check"), "ok");
    EXPECT_EQ(test::scalar(s, "SELECT CAST(count(*) AS TEXT) FROM pragma_foreign_key_check"), "0");
    const std::string id = test::scalar(s, "SELECT coalesce(max(id), '') FROM jobs");
    EXPECT_EQ(!id.empty(), p.written);
    // What the job's row holds when it is there: running, and its record naming
    // every item before its first rename; its settings follow its names, whole
    // when they are there ("{}" before).
    EXPECT_EQ(test::scalar(s, "SELECT coalesce(group_concat(state), '') FROM jobs"), p.written ? "running" : "");
    const auto settings = store::store_job_settings(s, id).value();
    EXPECT_EQ(settings.has_value(), p.written);
    if (settings) {
      EXPECT_EQ(settings->first, "rename");
      if (settings->second != "{}") {
        EXPECT_NE(settings->second.find("gf4.txt"), std::string::npos) << settings->second;
      }
    }
    // (The names of the items, beside the one of their folder with who it is.)
    EXPECT_EQ(test::scalar(s, "SELECT coalesce(group_concat(u.state || ' ' || (SELECT count(*) "
                              "FROM undo_parts p, json_each(p.items) e WHERE p.entry_id = u.id AND p.member = 'intents' "
                              "AND coalesce(e.value ->> '$[2]', '') != 'in')), '') "
                              "FROM undo_entries u"),
              p.written ? "pending " + std::to_string(kItems) : "");
    EXPECT_EQ(test::scalar(s, "SELECT coalesce(group_concat(e.value ->> '$[1]'), '') FROM undo_parts p, "
                              "json_each(p.items) e WHERE p.member = 'intents' AND e.value ->> '$[2]' = 'in'"),
              p.written ? c.win("work/n") : "");

    std::vector<store::InterruptedJob> closed;
    ASSERT_TRUE(lock.sole());
    ASSERT_EQ(store::store_abort_interrupted_jobs(s, lock, &closed).value_or(-1), p.written ? 1 : 0);
    const auto settled = settle_cut_off_jobs(s, p.written ? std::vector<std::string>{closed[0].id} : std::vector<std::string>{});
    lock.share();
    EXPECT_EQ(settled.size(), p.written ? 1u : 0u);
    for (const SettledJob& told : settled) {
      EXPECT_EQ(told.finished, 0u);
      EXPECT_FALSE(told.undoable);
    }
    const auto f = test::run_alone(s, spec::UndoLast{});
    EXPECT_EQ(work_tree(c), before) << f.text;
  }
}

}  // namespace cut_off_kinds
}  // namespace orv::jobs

namespace orv::jobs {
namespace cut_off_kinds {

// An extraction and a picture conversion killed mid-way, then the user's
// own change before the next start: a file added to the extraction's new
// folder, a converted picture written over. Ctrl+Z takes back the rest of
// what the job made, leaves the user's item as it is and names it, as the
// undo of a finished job does; the older job's record stays.
TEST(CutOffKinds, WhatChangedAfterACutOffJobIsLeftByItsUndoAndNamed) {
  struct Change {
    const char* kind;
    // The user's change; gives the host path of the item changed or added.
    std::function<std::string(const Case&)> make;
  };
  const Change changes[] = {
      {"extract tar.gz",
       [](const Case& c) {
         write(c.host("work/pack/mine.txt"), "the user's own");
         return c.host("work/pack/mine.txt");
       }},
      {"convert pictures",
       [](const Case& c) {
         for (const auto& e : fs::directory_iterator(c.host("work/out")))
           if (e.is_regular_file() && !hidden(e)) {
             write(e.path().string(), "the user's own");
             return e.path().string();
           }
         return std::string();
       }},
  };
  i18n::set_language("en");
  for (const Change& ch : changes) {
    SCOPED_TRACE(ch.kind);
    const Kind& k = kind_named(ch.kind);
    orv::test::TempDir dir;
    test::ScopedEnv trash("XDG_DATA_HOME", dir.host_path("xdg"));
    Case c{dir.host_path("changed")};
    const std::string db = c.host("orvanel.db");
    k.fixture(c);
    { ASSERT_TRUE(store::open_store(db)); }
    const std::string older = run_older_copy(c, db);
    const pid_t pid = start_job(k, c, db);
    ASSERT_GT(pid, 0);
    auto mid_way = [&] {
      const size_t done = k.done(c);
      return done > 0 && done < k.items;
    };
    if (!test::kill_when(pid, mid_way, std::chrono::seconds(120))) {
      ADD_FAILURE() << "not cut off mid-way";
      continue;
    }
    const std::string mine = ch.make(c);
    ASSERT_FALSE(mine.empty());

    auto next = start_again(db);
    ASSERT_TRUE(next);
    const store::Store& s = next->store;
    const auto f = test::run_alone(s, spec::UndoLast{});
    EXPECT_EQ(read_host(mine), "the user's own") << f.text;
    EXPECT_NE(f.text.find(fs::path(mine).filename().string()), std::string::npos) << f.text;
    EXPECT_EQ(test::scalar(s, "SELECT group_concat(state) FROM undo_entries WHERE job_id = '" + older + "'"), "done");
    // Nothing else of the job's is left.
    EXPECT_EQ(files_in("work", "f")(c) + files_in("work", "p")(c), ch.kind == std::string("convert pictures") ? 1u : 0u)
        << f.text;
  }
}

// A picture cut off just as it took its name, before what it is was written
// down (every look at the folder's items waits, so the job is killed in that
// moment): its undo still tells it from one the user changed since, taking
// back the job's picture and leaving an edited one, named.
TEST(CutOffKinds, APictureCutOffAsItTakesItsNameIsToldFromAChangedOne) {
  i18n::set_language("en");
  for (const bool edited : {false, true}) {
    SCOPED_TRACE(edited ? "edited" : "as the job left it");
    const Kind& k = kind_named("convert pictures");
    orv::test::TempDir dir;
    test::ScopedEnv trash("XDG_DATA_HOME", dir.host_path("xdg"));
    Case c{dir.host_path("named")};
    const std::string db = c.host("orvanel.db");
    k.fixture(c);
    { ASSERT_TRUE(store::open_store(db)); }
    const std::string older = run_older_copy(c, db);
    const pid_t pid = start_self("EveryKindCutOffAnywhereIsSettledAndTakenBackExactly",
                                 {"ORVANEL_FAULT_DELAY=stat 4000 " + c.win("work/out"),
                                  std::string("ORV_CUT_KIND=") + k.name, "ORV_CUT_ROOT=" + c.root, "ORV_CUT_DB=" + db});
    ASSERT_GT(pid, 0);
    if (!test::kill_when(pid, [&] { return k.done(c) > 0; }, std::chrono::seconds(120)))
      FAIL() << "not cut off as a picture took its name";
    std::string picture;
    for (const auto& e : fs::directory_iterator(c.host("work/out")))
      if (e.is_regular_file() && !hidden(e)) picture = e.path().string();
    ASSERT_FALSE(picture.empty());
    if (edited) write(picture, "the user's own");

    auto next = start_again(db);
    ASSERT_TRUE(next);
    const auto f = test::run_alone(next->store, spec::UndoLast{});
    EXPECT_EQ(fs::exists(picture), edited) << f.text;
    if (edited) {
      EXPECT_EQ(read_host(picture), "the user's own") << f.text;
      EXPECT_NE(f.text.find(fs::path(picture).filename().string()), std::string::npos) << f.text;
    }
    EXPECT_EQ(files_in("work/out", "p")(c), edited ? 1u : 0u) << f.text;
    EXPECT_EQ(test::scalar(next->store, "SELECT group_concat(state) FROM undo_entries WHERE job_id = '" + older + "'"),
              "done");
  }
}

}  // namespace cut_off_kinds
}  // namespace orv::jobs

namespace orv::jobs {
namespace cut_off_kinds {

// A copy edited in place, its size and time put back as they were (touch -r),
// is no longer the copy: its change time moved, and its undo leaves it. A
// record from before change times were kept names none and undoes as it did.
TEST(CutOffKinds, ACopyEditedInPlaceWithItsSizeAndTimePutBackStays) {
  struct Point {
    const char* name;
    bool old_record;  // its made items without change times
  };
  i18n::set_language("en");
  for (const Point& p : {Point{"edited in place", false}, Point{"a record without change times", true}}) {
    SCOPED_TRACE(p.name);
    test::JobRun t;
    t.dir.write("src/a.txt", "the copied text");
    t.dir.mkdir("dst");
    auto copied = t.run(spec::Copy{locs({t.win("src/a.txt")}), loc(t.win("dst"))});
    ASSERT_FALSE(copied.failed) << copied.text;
    EXPECT_EQ(test::scalar(t.db.store, "SELECT CAST(count(*) AS TEXT) FROM undo_entries WHERE items LIKE '%\"changed\"%'"),
              "1");
    if (p.old_record) {
      ASSERT_TRUE(store::lock_store(t.db.store)->run(
          "UPDATE undo_entries SET items = json_remove(items, '$.made[0].changed')"));
    }
    const fs::path host = t.host("dst/a.txt");
    const auto time = fs::last_write_time(host);
    t.dir.write("dst/a.txt", "the edited text");
    fs::last_write_time(host, time);
    auto fin = t.run(spec::UndoLast{});
    if (!p.old_record) {
      EXPECT_EQ(read_host(host), "the edited text");
      EXPECT_EQ(fin.text, "It was changed since; left as it is (a.txt)");
    } else {
      EXPECT_FALSE(fs::exists(host)) << fin.text;
      EXPECT_EQ(fin.text, "Undid copy of 1 item");
    }
  }
}

}  // namespace cut_off_kinds
}  // namespace orv::jobs

namespace orv::jobs {
namespace cut_off_kinds {

class CutOffOnAServer : public test::ServerJobTest {};

// A download from the SSH server killed while it writes its files: the next
// start keeps its record, so that Ctrl+Z stops at it ("nothing to take
// back", the files that came counted) and doesn't reach past it to the
// older job, whose record stays.
TEST_F(CutOffOnAServer, ACutOffDownloadKeepsItsRecordAndCtrlZStopsAtIt) {
  if (const char* root = std::getenv("ORV_CUT_DOWN_ROOT")) {
    i18n::set_language("en");
    provider->trust("127.0.0.1", uint16_t(std::stoi(std::getenv("ORV_CUT_PORT"))), "ssh-ed25519",
                    std::getenv("ORV_CUT_KEY"));
    auto store = store::open_store(std::getenv("ORV_CUT_DB"));
    ASSERT_TRUE(store);
    auto events = std::make_shared<test::Recorder>();
    auto engine = JobEngine::create(*store, test::Recorder::sink_of(events));
    Case c{root};
    ASSERT_TRUE(events->wait_finished(
        enqueue_job(engine, spec::Copy{locs({std::getenv("ORV_CUT_A"), std::getenv("ORV_CUT_B")}), loc(c.win("work"))})));
    return;
  }
  i18n::set_language("en");
  orv::test::Sshd sshd;
  trust(sshd);
  sshd.put("a.txt", content(0));
  sshd.put("b.txt", content(1));
  orv::test::TempDir dir;
  test::ScopedEnv trash("XDG_DATA_HOME", dir.host_path("xdg"));
  Case c{dir.host_path("down")};
  const std::string db = c.host("orvanel.db");
  fs::create_directories(c.root);
  { ASSERT_TRUE(store::open_store(db)); }
  const std::string older = run_older_copy(c, db);
  const TreeHashes before = work_tree(c);
  // b.txt's local file waits long to be opened: a.txt comes whole before.
  const pid_t pid = start_self("ACutOffDownloadKeepsItsRecordAndCtrlZStopsAtIt",
                               {"ORVANEL_FAULT_DELAY=open 60000 " + c.win("work/b.txt"), "ORV_CUT_DOWN_ROOT=" + c.root,
                                "ORV_CUT_DB=" + db, "ORV_CUT_PORT=" + std::to_string(sshd.port()),
                                "ORV_CUT_KEY=" + sshd.host_fingerprint("ed25519"),
                                "ORV_CUT_A=" + sftp_url(sshd, "a.txt"), "ORV_CUT_B=" + sftp_url(sshd, "b.txt")},
                               "CutOffOnAServer");
  ASSERT_GT(pid, 0);
  // Cut off once a.txt came whole and its coming is in the file log, which
  // the job writes beside its work, a moment after the file is there.
  ASSERT_TRUE(test::kill_when(pid,
                              [&] {
                                return sleeps_in_a_delay(pid) && read_host(c.host("work/a.txt")) == content(0) &&
                                       done_rows_ending_in(db, "/a.txt") > 0;
                              },
                              std::chrono::seconds(60)))
      << "the download ended before it was cut off";
  EXPECT_FALSE(fs::exists(c.host("work/b.txt")));

  auto next = start_again(db);
  ASSERT_TRUE(next);
  const store::Store& s = next->store;
  ASSERT_EQ(next->settled.size(), 1u);
  EXPECT_FALSE(next->settled[0].undoable);
  const auto f = test::run_alone(s, spec::UndoLast{});
  // It says what came: a.txt stays, whole, as it came.
  EXPECT_EQ(f.text,
            "Nothing to take back: a transfer with a server keeps no undo; the 1 file that came stays in work");
  EXPECT_EQ(read_host(c.host("work/a.txt")), content(0));
  EXPECT_EQ(test::scalar(s, "SELECT group_concat(state) FROM undo_entries WHERE job_id = '" + older + "'"), "done")
      << f.text;
  EXPECT_TRUE(fs::exists(c.host("work/older.txt"))) << f.text;
  // The next Ctrl+Z is the older job's, named as older than the download.
  const auto again = test::run_alone(s, spec::UndoLast{});
  EXPECT_FALSE(fs::exists(c.host("work/older.txt"))) << again.text;
  (void)before;
}

}  // namespace cut_off_kinds
}  // namespace orv::jobs
