// What a test needs from the machine that the test command's set-up
// (scripts/install-deps, from scripts/deps/*.list) provides: a test without it
// is skipped, except in CI (CI=true), where such a skip fails the test, since
// there the set-up has installed everything and a skip would hide its gap.
#pragma once
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

namespace orv::test {

// True when the environment says the run is CI's: CI set to "true", "1" or "yes".
bool in_ci();

// The programs among `names` that can't be run, joined by ", " (empty when
// none): a bare name is looked for on PATH, one with a '/' is that file.
std::string missing_programs(std::initializer_list<const char*> names);

// What a skip for a missing part of the set-up is: a skip, or in CI a failure.
::testing::TestPartResult::Type set_up_gap_result();
// Its first line: in CI, that the set-up should have provided it.
const char* set_up_gap_header();

}  // namespace orv::test

// Skips the test for a part of the set-up it lacks (the reason streamed after
// it); in CI the test fails instead:
//   if (!have_it) ORV_SKIP_MISSING() << "exiftool is not installed";
#define ORV_SKIP_MISSING() \
  return GTEST_MESSAGE_AT_(__FILE__, __LINE__, ::orv::test::set_up_gap_header(), ::orv::test::set_up_gap_result())

// Skips the test (in CI: fails it) unless every program named can be run.
#define ORV_NEED_PROGRAMS(...)                                                                        \
  switch (0)                                                                                          \
  case 0:                                                                                             \
  default:                                                                                            \
    if (const std::string orv_missing_ = ::orv::test::missing_programs({__VA_ARGS__}); orv_missing_.empty()) { \
    } else                                                                                            \
      ORV_SKIP_MISSING() << "missing " << orv_missing_
