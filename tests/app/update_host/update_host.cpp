// The program as the update tests run it: the program's own main, with the
// test's minisign key and certificate trusted and the version it reports read
// from a file, each named by a variable only this host reads (the shipped
// program reads none of them). The file is read at every start, so a test can
// raise the version between a run and the one an update starts.
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "app/base/test_hooks.h"
#include "app/startup.h"
#include "app/updates/update_check.h"
#include "app/updates/updates.h"
#include "shell/test_hooks.h"
#include "shell/web.h"

namespace {

std::string reported_version(const char* file) {
  std::ifstream in(file, std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), {});
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) text.pop_back();
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  if (const char* key = std::getenv("ORV_TEST_UPDATE_KEY")) orv::app::set_update_key_for_testing(std::string(key));
  if (const char* cert = std::getenv("ORV_TEST_UPDATE_CERT"))
    orv::shell::set_extra_trusted_certificates_for_testing(std::string(cert));
  if (const char* file = std::getenv("ORV_TEST_VERSION_FILE")) {
    if (std::string version = reported_version(file); !version.empty())
      orv::app::set_running_version_for_testing(version);
  }
  return orv::app::run_program(argc, argv);
}
