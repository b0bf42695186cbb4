// Host names a Windows path can't hold as they are: the five of a plain
// user's folder (a colon in a time, a question mark, quotes, a backslash),
// the other reserved characters, a control character, bytes that are not
// UTF-8, a name already holding a private-use code of the map, and a name of
// 255 bytes. The tests of every operation check that each comes through.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orv::test {

struct OddName {
  std::string host;   // the host bytes
  std::string shown;  // the text a user sees for it
};

const std::vector<OddName>& odd_names();

// The content each odd file gets: distinct per name.
std::string odd_content(const std::string& host_name);

// Writes every odd file into the host folder (made when missing).
void write_odd_files(const std::string& host_folder);

// The names in a host folder, sorted, without "." and "..".
std::vector<std::string> host_names_in(const std::string& host_folder);
// The odd names, sorted as host_names_in gives them.
std::vector<std::string> sorted_odd_host_names();

// True when every odd file is in the folder with its content, byte for byte.
::testing::AssertionResult holds_odd_files(const std::string& host_folder);

}  // namespace orv::test
