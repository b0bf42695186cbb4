// Running a command-line peer (a checksum or trash tool) in a test.
#pragma once
#include <string>

namespace orv::test {

// The standard output of the shell command line.
std::string command_output(const std::string& command_line);

// Its first word (up to a blank or line break).
std::string command_first_word(const std::string& command_line);

}  // namespace orv::test
