// A racing process stand-in: a thread that keeps swapping a folder for a
// link to another folder and back while a walk runs over the tree.
#pragma once
#include <atomic>
#include <string>
#include <thread>

namespace orv::test {

class FolderSwapper {
 public:
  // `folder` (a host path) is swapped, again and again, for a link to `elsewhere`.
  FolderSwapper(std::string folder, std::string elsewhere);
  ~FolderSwapper();  // stops and puts the folder back where it can
  FolderSwapper(const FolderSwapper&) = delete;
  FolderSwapper& operator=(const FolderSwapper&) = delete;

  // How often the link stood in the folder's place.
  int swaps() const { return swaps_.load(); }

 private:
  std::string folder_, elsewhere_;
  std::atomic<bool> stop_{false};
  std::atomic<int> swaps_{0};
  std::thread thread_;
};

// The same swap once, at a moment the test chooses: `folder` goes to
// "<folder>.away" and a link to `elsewhere` takes its place. True when both
// steps were done.
bool swap_for_link(const std::string& folder, const std::string& elsewhere);

// Makes `count` files "f<i>" holding "<tag> <i>" in the host folder (made
// with its parents).
void fill_folder(const std::string& host_folder, int count, const std::string& tag);
// How many of those files are still there with their contents.
int intact_files(const std::string& host_folder, int count, const std::string& tag);

}  // namespace orv::test
