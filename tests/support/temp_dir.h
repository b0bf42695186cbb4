// A fresh folder under the system's temporary folder, removed with its
// contents when the object goes.
#pragma once
#include <string>

namespace orv::test {

class TempDir {
 public:
  TempDir();
  // Under `parent` in place of the system's temporary folder (an empty text
  // keeps the system's), e.g. a memory-backed folder where a test would only
  // wait on the disk.
  explicit TempDir(const std::string& parent);
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& host() const { return host_; }  // "/tmp/orv-XXXXXX"
  std::string win() const;                             // "C:\tmp\orv-XXXXXX"
  std::string host_path(const std::string& rel) const { return host_ + "/" + rel; }
  std::string win_path(const std::string& rel) const;  // rel uses '/' or '\'

  // Writes a file (creating parent folders) and returns its host path.
  std::string write(const std::string& rel, const std::string& contents = {}) const;
  void mkdir(const std::string& rel) const;

 private:
  std::string host_;
};

// A fresh folder on another file system than the system's temporary
// folder (the memory-backed /dev/shm where it is one), removed with its
// contents when the object goes; empty where this machine has none.
class OtherDisk {
 public:
  OtherDisk();
  ~OtherDisk();
  OtherDisk(const OtherDisk&) = delete;
  OtherDisk& operator=(const OtherDisk&) = delete;

  explicit operator bool() const { return !host_.empty(); }
  const std::string& host() const { return host_; }
  std::string win(const std::string& rel = {}) const;

 private:
  std::string host_;
};

// Whether the two host paths are on different file systems.
bool on_other_file_systems(const std::string& a, const std::string& b);

std::string read_file(const std::string& host_path);

// Whether files in the folder are copied as clones of their extents (a
// copy's bytes then come in one step).
bool folder_clones(const std::string& host_folder);

}  // namespace orv::test
