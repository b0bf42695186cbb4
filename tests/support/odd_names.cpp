/*
 * Builds one fixed table of difficult file names, writes a file for each into a folder, and later
 * checks that a folder holds exactly those files. The table is the single source: writer, sorted
 * list and checker all walk it, so a name added there is covered by all three. Contents are
 * computed from the name, so nothing is kept between writing and checking.
 */
#include <gtest/gtest.h>

#include "support/odd_names.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "support/temp_dir.h"

namespace orv::test {

const std::vector<OddName>& odd_names() {
  static const std::vector<OddName> names = [] {
    std::vector<OddName> v = {
        {"plain.txt", "plain.txt"},
        {"meeting 12:30.txt", "meeting 12:30.txt"},
        {"what?.txt", "what?.txt"},
        {"say \"hi\".txt", "say \"hi\".txt"},
        {"back\\slash.txt", "back\\slash.txt"},
        {"a*b<c>d|e.txt", "a*b<c>d|e.txt"},
        {"tab\there.txt", "tab\there.txt"},
        {"caf\xe9 latin-1.txt", "caf\uFFFD latin-1.txt"},
        {"already \uF03A mapped.txt", "already \uF03A mapped.txt"},
    };
    // 255 bytes, with characters the map widens.
    std::string lng = "long \u00e9\u00e9\u00e9:";
    lng += std::string(255 - lng.size() - 4, 'x') + ".txt";
    v.push_back({lng, lng});
    return v;
  }();
  return names;
}

std::string odd_content(const std::string& host_name) {
  return "content of [" + host_name + "] " + std::to_string(host_name.size());
}

void write_odd_files(const std::string& host_folder) {
  std::filesystem::create_directories(host_folder);
  for (const auto& n : odd_names()) {
    std::string path = host_folder + "/" + n.host;
    // The name's bytes go to open() unchanged. An ASSERT that fails here leaves only this
    // function, so the caller goes on unless it checks for a fatal failure.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0) << path;
    std::string c = odd_content(n.host);
    ASSERT_EQ(::write(fd, c.data(), c.size()), static_cast<ssize_t>(c.size()));
    ::close(fd);
  }
}

std::vector<std::string> host_names_in(const std::string& host_folder) {
  std::vector<std::string> out;
  // A folder that can't be opened gives an empty list, just like an empty one.
  if (DIR* d = ::opendir(host_folder.c_str())) {
    while (dirent* e = ::readdir(d)) {
      std::string n = e->d_name;
      if (n != "." && n != "..") out.push_back(n);
    }
    ::closedir(d);
  }
  std::sort(out.begin(), out.end());
  return out;
}

std::vector<std::string> sorted_odd_host_names() {
  std::vector<std::string> out;
  for (const auto& n : odd_names()) out.push_back(n.host);
  std::sort(out.begin(), out.end());
  return out;
}

::testing::AssertionResult holds_odd_files(const std::string& host_folder) {
  auto names = host_names_in(host_folder);
  // Comparing whole sorted lists makes an extra file fail the check as well as a missing one;
  // readdir's order is unspecified, so both sides must be sorted alike.
  if (names != sorted_odd_host_names()) {
    std::string list;
    for (const auto& n : names) list += "[" + n + "] ";
    return ::testing::AssertionFailure() << host_folder << " holds " << list;
  }
  for (const auto& n : odd_names()) {
    std::string path = host_folder + "/" + n.host;
    if (read_file(path) != odd_content(n.host)) return ::testing::AssertionFailure() << "content of " << path;
  }
  return ::testing::AssertionSuccess();
}

}  // namespace orv::test
