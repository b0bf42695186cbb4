#include "sys/shared_library.h"

#include <gtest/gtest.h>

#include <string>

namespace orv::sys {
namespace {

TEST(SharedLibrary, LoadsOnDemandAndSaysWhyNot) {
  std::string error;
  void* web = load_shared_library("libcurl.so.4", &error);
  ASSERT_TRUE(web) << error;
  EXPECT_TRUE(shared_library_symbol(web, "curl_easy_init"));
  EXPECT_FALSE(shared_library_symbol(web, "curl_no_such_function"));
  // Loaded once for the run: the same library again.
  EXPECT_EQ(load_shared_library("libcurl.so.4", nullptr), web);

  EXPECT_FALSE(load_shared_library("liborvanel-missing.so.1", &error));
  EXPECT_NE(error.find("liborvanel-missing.so.1"), std::string::npos) << error;
  EXPECT_FALSE(shared_library_symbol(nullptr, "curl_easy_init"));
}

}  // namespace
}  // namespace orv::sys
