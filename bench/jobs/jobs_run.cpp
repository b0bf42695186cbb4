// Runs one real job through the engine over a fresh store and prints its
// wall time ("seconds", from the job's queueing to its end):
//   copy <source folder or file> <dest folder>
//   recycle <folder>          every item directly in the folder, in one job
//   move <folder> <dest>      every item directly in the folder into dest, in one job
//   delete <path>             the item deleted for good (a folder with everything in it)
//   convert <folder> <dest> <width> <height>
//                             every picture directly in the folder written into dest as
//                             PNG, fitted into width x height, in one job
// A copy is followed by a sync of every disk, timed with the job and without
// a gap ("synced"), the way a copy tool is timed up to the end of its sync.
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include <unistd.h>

#include "jobs/engine.h"
#include "store/store.h"
#include "sys/fs_list.h"
#include "sys/paths.h"

using namespace orv;

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr,
                 "usage: %s <store.db> copy <source> <dest> | recycle <folder> | move <folder> <dest> | delete <path> | "
                 "convert <folder> <dest> <width> <height>\n",
                 argv[0]);
    return 2;
  }
  auto store = store::open_store(argv[1]);
  if (!store) return 1;
  std::mutex m;
  std::condition_variable cv;
  bool finished = false;
  std::string text;
  bool failed = false;
  auto sink = [&](jobs::JobEvent e) {
    if (auto* f = std::get_if<jobs::event::Finished>(&e)) {
      std::lock_guard lock(m);
      finished = true;
      text = f->text;
      failed = f->failed;
      cv.notify_all();
    }
  };
  auto win = [](const char* host) { return sys::to_windows(host).value(); };
  auto at = [&](const char* host) { return core::Location::parse(win(host)); };
  jobs::JobSpec spec;
  std::string mode = argv[2];
  if (mode == "copy" && argc >= 5) {
    spec = jobs::spec::Copy{{at(argv[3])}, at(argv[4])};
  } else if (mode == "recycle" || (mode == "move" && argc >= 5)) {
    // The items of the folder, as a selection of all of them in a view
    // sorted by name hands them over (the order a tool is given them by
    // the shell's wildcard, too).
    std::string folder = win(argv[3]);
    auto h = sys::find_first_file_ex(folder + "\\*");
    if (!h) return 1;
    auto entries = sys::find_next_files(*h).value();
    std::vector<std::string> paths;
    for (const auto& e : entries) paths.push_back(folder + "\\" + e.name);
    std::sort(paths.begin(), paths.end());
    if (mode == "move")
      spec = jobs::spec::Move{jobs::locations_of(paths), at(argv[4])};
    else
      spec = jobs::spec::Recycle{jobs::locations_of(paths)};
  } else if (mode == "convert" && argc >= 7) {
    std::string folder = win(argv[3]);
    auto h = sys::find_first_file_ex(folder + "\\*");
    if (!h) return 1;
    auto entries = sys::find_next_files(*h).value();
    std::vector<std::string> paths;
    for (const auto& e : entries) paths.push_back(folder + "\\" + e.name);
    std::sort(paths.begin(), paths.end());
    records::ConvertOptions options;
    options.format = records::PictureFormat::Png;
    options.max_width = uint32_t(std::stoul(argv[5]));
    options.max_height = uint32_t(std::stoul(argv[6]));
    spec = jobs::spec::ConvertPictures{jobs::locations_of(paths), at(argv[4]), options};
  } else if (mode == "delete") {
    spec = jobs::spec::Delete{{at(argv[3])}};
  } else {
    return 2;
  }
  auto engine = jobs::JobEngine::create(*store, sink);
  auto start = std::chrono::steady_clock::now();
  jobs::enqueue_job(engine, std::move(spec));
  std::unique_lock lock(m);
  cv.wait(lock, [&] { return finished; });
  lock.unlock();
  auto end = std::chrono::steady_clock::now();
  double s = std::chrono::duration<double>(end - start).count();
  std::printf("seconds %.3f\n", s);
  if (mode == "copy") {
    ::sync();
    std::printf("synced %.3f\n", std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  std::printf("%s%s\n", failed ? "FAILED: " : "", text.c_str());
  return failed ? 1 : 0;
}
