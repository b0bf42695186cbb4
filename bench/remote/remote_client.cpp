// Runs one remote operation the way the program does and prints its time in
// milliseconds: a download to a local file, an upload from one, or a listing.
//   orv_bench_remote_client download|upload|list <server address> [local host path]
// A listing given a local host path writes the names there, one a line.
// The password comes from ORV_BENCH_PASSWORD; an SFTP host key is trusted
// when its fingerprint equals ORV_BENCH_FINGERPRINT.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "remote/sign_in_and_transcript.h"
#include "remote/pool.h"
#include "sys/paths.h"
#include "vfs/local_files.h"

using namespace orv::remote;
using orv::vfs::LocalFileSink;
using orv::vfs::LocalFileSource;

namespace {

class BenchProvider : public SignInProvider {
 public:
  SignIn sign_in_for(const RemoteTarget&) override {
    SignIn s;
    if (const char* pw = std::getenv("ORV_BENCH_PASSWORD")) s.password = pw;
    return s;
  }
  HostKeyVerdict host_key_verdict(std::string_view, uint16_t, std::string_view, std::string_view fp) override {
    const char* want = std::getenv("ORV_BENCH_FINGERPRINT");
    return want && fp == want ? HostKeyVerdict::Trusted : HostKeyVerdict::Unknown;
  }
};

// A listing's entries as they come, as the program's lister takes them:
// their names kept, to count them and write them out where a file is given.
struct ListedNames final : EntryStream {
  std::vector<std::string> names;
  void restart() override { names.clear(); }
  void take(std::vector<RemoteEntry>& part) override {
    for (RemoteEntry& e : part) names.push_back(std::move(e.name));
    part.clear();
  }
};

int fail(const std::string& text) {
  std::fprintf(stderr, "%s\n", text.c_str());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return fail("usage: orv_bench_remote_client download|upload|list <address> [local file]");
  std::string op = argv[1];
  auto target = parse_remote_target(argv[2]);
  if (!target) return fail("not a server address");
  set_sign_in_provider(std::make_shared<BenchProvider>());
  std::string local = argc > 3 ? orv::sys::to_windows(argv[3]).value_or("") : "";
  auto start = std::chrono::steady_clock::now();
  size_t amount = 0;
  if (op == "list") {
    ListedNames listed_names;
    auto listed = remote_list_into(*target, listed_names);
    if (!listed) return fail(remote_error_text(listed.error()));
    amount = listed_names.names.size();
    if (argc > 3) {
      std::FILE* f = std::fopen(argv[3], "w");
      if (!f) return fail(std::string("can't write ") + argv[3]);
      for (const auto& name : listed_names.names) std::fprintf(f, "%s\n", name.c_str());
      if (std::fclose(f) != 0) return fail(std::string("can't write ") + argv[3]);
    }
  } else if (op == "download") {
    auto sink = LocalFileSink::create(local, true);
    if (!sink) return fail(sink.error());
    auto r = remote_read(*target, 0, **sink, {});
    if (!r) return fail(remote_error_text(r.error()));
    if (auto c = (*sink)->commit(); !c) return fail(c.error());
    amount = *r;
  } else if (op == "upload") {
    auto source = LocalFileSource::open(local, 0);
    if (!source) return fail(source.error());
    auto r = remote_write(*target, 0, **source, {});
    if (!r) return fail(remote_error_text(r.error()));
    amount = *r;
  } else {
    return fail("unknown operation " + op);
  }
  auto ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  std::printf("%.1f %zu\n", ms, amount);
  return 0;
}
