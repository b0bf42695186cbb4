// Each test program keeps what its tests recycle, and any other data of the
// user's own, in a data folder of its own in the temporary folder, removed
// at its end: never in the Recycle Bin of the user running the tests, nor in
// the trash at the top of the machine's volumes (the temporary folder's,
// where the user's home lies on another volume). A test that needs a data
// folder of its own sets one over it.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

class OwnDataHome : public ::testing::Environment {
 public:
  void SetUp() override {
    // A test program that a test started (a job cut off in a child) keeps
    // the data folder it was given: the starting program's, or its test's.
    if (std::getenv("ORV_TEST_DATA_HOME")) return;
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/orv-data-XXXXXX";
    if (const char* made = ::mkdtemp(pattern.data())) {
      folder_ = made;
      ::setenv("XDG_DATA_HOME", made, 1);
      ::setenv("ORV_TEST_DATA_HOME", made, 1);
    }
  }
  void TearDown() override {
    if (folder_.empty()) return;
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }

 private:
  std::string folder_;
};

[[maybe_unused]] ::testing::Environment* const kOwnDataHome = ::testing::AddGlobalTestEnvironment(new OwnDataHome);

}  // namespace
