// Updates against a real https server on 127.0.0.1 (its certificate trusted
// for the test only) with announcements signed here in minisign's format:
// what is believed, the panel's answers, the quiet weekly check, the download
// with "Stop", the installation of a portable and an installed copy with its
// rollbacks, what the next start says and what its clean-up sweeps away.
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QTest>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

#include "app/base/command_ids.h"
#include "app/base/notices.h"
#include "app/base/prefs.h"
#include "app/base/settings.h"
#include "app/base/test_hooks.h"
#include "app/base/version.h"
#include "app/unit/window_fixture.h"
#include "app/update_cleanup.h"
#include "app/updates/update_check.h"
#include "app/updates/update_install.h"
#include "app/updates/updates.h"
#include "app/window/commands.h"
#include "app/window/window_list.h"
#include "app/window/window_notices.h"
#include "shell/test_hooks.h"
#include "shell/web.h"
#include "support/desktop_session.h"
#include "sys/elevation.h"
#include "sys/paths.h"
#include "support/temp_dir.h"
#include "sys/test_hooks.h"
#include "ui/shared_globals.h"
#include "ui/surfaces_gen.h"

namespace orv::app {
namespace {

namespace fs = std::filesystem;

// A minisign key pair made for the test.
struct SigningKey {
  unsigned char pk[crypto_sign_PUBLICKEYBYTES];
  unsigned char sk[crypto_sign_SECRETKEYBYTES];
  // Eight raw random bytes, not hexadecimal. They go into both the public key text and each
  // signature line, so a verifier can tell by them which key is meant; they say nothing of whether
  // the signature is right, which the "another key with our id" row tests.
  std::string id;

  SigningKey() {
    // sodium_init() returns 1 when the library is already set up, so making several keys in one
    // run is fine; only a negative result is a failure.
    if (sodium_init() < 0) std::abort();
    crypto_sign_keypair(pk, sk);
    id.resize(8);
    randombytes_buf(id.data(), id.size());
  }
};

std::string base64(std::string_view bytes) {
  // The encoded length that libsodium reports counts the terminating null. Three bytes encode to
  // four characters, so the buffer has five and the resize below cuts the spare one off again.
  std::string out(sodium_base64_encoded_len(bytes.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
  sodium_bin2base64(out.data(), out.size(), reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(),
                    sodium_base64_VARIANT_ORIGINAL);
  out.resize(std::strlen(out.c_str()));
  return out;
}

std::string public_key_text(const SigningKey& k) {
  // The decoded key is 42 bytes: the two letters "Ed", the 8-byte id and the 32-byte Ed25519
  // public key. That makes 56 base64 characters without padding. The sizes are given explicitly
  // because the key bytes may contain nulls.
  return base64("Ed" + k.id + std::string(reinterpret_cast<const char*>(k.pk), sizeof k.pk));
}

// Returns the 64 raw signature bytes; callers encode them. They must stay raw until then, because
// the global signature is made over these bytes and not over their base64 form.
std::string detached(const SigningKey& k, std::string_view message) {
  unsigned char sig[crypto_sign_BYTES];
  crypto_sign_detached(sig, nullptr, reinterpret_cast<const unsigned char*>(message.data()), message.size(), k.sk);
  return std::string(reinterpret_cast<const char*>(sig), sizeof sig);
}

// A signature file as minisign writes it: pre-hashed, or legacy.
std::string minisign(const SigningKey& k, std::string_view data, bool legacy = false,
                     const std::string& trusted = "timestamp:1700000000") {
  // What the first signature covers: the data itself in the legacy kind, otherwise its 64-byte
  // BLAKE2b hash. Both kinds use the same key and differ only in this input and in the two-letter
  // tag below.
  std::string signed_part;
  if (legacy) {
    signed_part = std::string(data);
  } else {
    unsigned char hash[crypto_generichash_BYTES_MAX];
    crypto_generichash(hash, sizeof hash, reinterpret_cast<const unsigned char*>(data.data()), data.size(), nullptr,
                       0);
    signed_part = std::string(reinterpret_cast<const char*>(hash), sizeof hash);
  }
  const std::string sig = detached(k, signed_part);
  // The second signature covers the raw first signature followed by the trusted comment, without
  // the "trusted comment: " label or a line end. This is what ties the comment to the file:
  // editing the comment leaves the first signature valid and breaks only this one.
  const std::string global = detached(k, sig + trusted);
  // The tag in the signature line is "ED" for pre-hashed and "Ed" for legacy, while the public key
  // text has "Ed" for both. Tag, id and signature are 2 + 8 + 64 = 74 bytes before encoding.
  return "untrusted comment: signature from the test key\n" + base64((legacy ? "Ed" : "ED") + k.id + sig) +
         "\ntrusted comment: " + trusted + "\n" + base64(global) + "\n";
}

std::string sha256_of(const std::string& bytes) {
  unsigned char md[crypto_hash_sha256_BYTES];
  crypto_hash_sha256(md, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
  static const char* hex = "0123456789abcdef";
  std::string out;
  for (unsigned char c : md) {
    // The high half of the byte comes first, in lower case: 0xA5 becomes "a5", and the 32 bytes
    // make 64 digits.
    out += hex[c >> 4];
    out += hex[c & 15];
  }
  return out;
}

// A file that doesn't exist reads as an empty string, not as an error. Tests rely on this when
// they poll for a file that a started program has yet to write.
std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The temporary stream is destroyed, and so flushed and closed, before the mode is set. chmod
// rather than a creation mode makes the result exact whatever the umask is, and also changes the
// mode of a file that was already there.
void write_file(const std::string& path, const std::string& bytes, mode_t mode = 0644) {
  { std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes; }
  ::chmod(path.c_str(), mode);
}

mode_t mode_of(const std::string& path) {
  // Zeroed first, so a path that can't be read gives mode 0 instead of leftover memory.
  struct stat st {};
  ::stat(path.c_str(), &st);
  return st.st_mode & 07777;
}

// Sets an environment variable for its life, then puts back what was there.
class KeptVariable {
 public:
  // Only the pointer to the name is kept, so the name must outlive the object; the callers pass
  // string literals.
  KeptVariable(const char* name, const std::string& value) : name_(name) {
    // The old value is copied before setenv, which may invalidate the pointer getenv returned. The
    // optional keeps "not set" apart from "set to an empty text", and the destructor restores
    // whichever it was.
    if (const char* v = std::getenv(name)) old_ = v;
    ::setenv(name, value.c_str(), 1);
  }
  ~KeptVariable() { old_ ? (void)::setenv(name_, old_->c_str(), 1) : (void)::unsetenv(name_); }
  // A copy would restore the variable a second time, possibly after someone else had changed it.
  KeptVariable(const KeptVariable&) = delete;
  KeptVariable& operator=(const KeptVariable&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST(UpdateVersions, ComparisonTable) {
  struct Case {
    const char* current;
    const char* candidate;
    bool newer;
  };
  const Case cases[] = {
      {"1.0.9", "1.0.10", true},    {"1.0.7", "1.0.07", false},   {"1.0.07", "1.0.7", false},
      {"1.9.9", "2", true},         {"2", "1.9.9", false},        {"1.0.7", "v1.0.8", true},
      {"1.0.7", " 1.0.8 ", true},   {"1.0.7", "1.0.7", false},    {"1.0.7", "1.0.7.1", true},
      {"1.0.7", "1.0.7.0", false},  {"1.0.7", "1.0.7-beta", false}, {"1.0.7", "1.0.7+build", false},
      {"1.0.7.1", "1.0.7.1", false}, {"1.0.7.1", "1.0.7.2", true}, {"1.0.7", "1.0.7-beta.1", false},
      {"1.0.9", "1.x.9", false},    {"0.1.0", "1.x.9", true},     {"1.0.7", "", false},
      {"1.0.7", "99999999999999999999.0.0", false}, {"1.0.6", "1.0.7-rc1", true},
  };
  for (const Case& c : cases) EXPECT_EQ(is_newer_version(c.current, c.candidate), c.newer) << c.current << " " << c.candidate;
  // The running version is the build's constant, and running + ".1" is an update of it.
  EXPECT_TRUE(is_newer_version(program_version(), std::string(program_version()) + ".1"));
  // Each suffix leaves the numbers equal to the running version's, so none of them may be offered
  // as an update, whatever version the build has.
  for (const char* suffix : {".0", "-beta", "+build"})
    EXPECT_FALSE(is_newer_version(program_version(), std::string(program_version()) + suffix)) << suffix;
}

// Characters outside the accepted set are dropped, not replaced, so "1.2/3" becomes 1.23. With
// slashes and backslashes gone, the dots of "..\\..\\x" stay as plain characters in one file name
// and can't lead to another folder.
TEST(UpdateVersions, OnlySafeCharactersNameTheInstaller) {
  EXPECT_EQ(installer_file_name("1.2/3"), "OrvanelSetup-1.23.exe");
  EXPECT_EQ(installer_file_name("..\\..\\x"), "OrvanelSetup-....x.exe");
  EXPECT_EQ(installer_file_name("2.0-rc 1\n"), "OrvanelSetup-2.0-rc1.exe");
}

TEST(UpdateAnnouncement, WebPagesAreToldByTheirStart) {
  // Two byte order marks, line ends and spaces are all skipped before the tag is looked for, and
  // its letter case doesn't matter.
  EXPECT_TRUE(looks_like_web_page("\xEF\xBB\xBF\xEF\xBB\xBF\n\n  <!DOCTYPE HTML>\n<html></html>"));
  EXPECT_TRUE(looks_like_web_page("<HTML lang=en>"));
  // The tag counts only at the start; an announcement may mention it inside a text.
  EXPECT_FALSE(looks_like_web_page("{\"version\": \"<html>\"}"));
  EXPECT_FALSE(looks_like_web_page(""));
  // Only the first 256 bytes are looked at.
  EXPECT_FALSE(looks_like_web_page(std::string(256, ' ') + "<html>"));
  // 250 spaces and the six characters of the tag end exactly at byte 256, the last one looked at.
  // With 256 spaces, as above, the tag begins just outside.
  EXPECT_TRUE(looks_like_web_page(std::string(250, ' ') + "<html>"));
}

TEST(UpdateAnnouncement, OnlyThePreHashedSignatureOfTheKeyIsBelieved) {
  const SigningKey ours, other;
  const std::string key = public_key_text(ours);
  const std::string data = R"({"version": "9.0.0"})";
  const std::string good = minisign(ours, data);
  EXPECT_TRUE(verify_minisign(data, good, key));
  std::string changed = data;
  // Turns the "e" of "version" into "d": one bit differs and the length stays the same.
  changed[3] ^= 1;
  std::string bad_trusted = good;
  // "timestamp:1" is eleven characters, replaced by as many. Both signatures stay as they were, so
  // only the check of the global signature can notice the new comment.
  bad_trusted.replace(bad_trusted.find("timestamp:1"), 11, "timestamp:2");
  std::string bad_global = good;
  // The search starts before the final line end and so finds the one that precedes the last line;
  // one further is the first character of the global signature. Swapping it between A and B keeps
  // the line valid base64, which is why the expected fault is NotOurs and not NotSigned.
  const size_t last = bad_global.rfind('\n', bad_global.size() - 2) + 1;
  bad_global[last] = bad_global[last] == 'A' ? 'B' : 'A';

  struct Case {
    const char* what;
    std::string data, signature, key;
    std::optional<SignatureFault> fault;  // none: accepted
  };
  // The two faults divide the rows: NotSigned is for a text that doesn't have the form of a
  // signature file, NotOurs for one that has the form but isn't proven by the key. A missing or
  // undecodable key also gives NotOurs, so without a usable key nothing is accepted.
  const Case cases[] = {
      {"signed by the key", data, good, key, std::nullopt},
      {"with CR LF lines", data, [&] {
         std::string s;
         for (char c : good) s += c == '\n' ? std::string("\r\n") : std::string(1, c);
         return s;
       }(), key, std::nullopt},
      {"a changed byte", changed, good, key, SignatureFault::NotOurs},
      {"another key", data, minisign(other, data), key, SignatureFault::NotOurs},
      {"another key with our id", data, [&] {
         // The other key pair under our id: the id matches, so only the signature arithmetic can
         // refuse it.
         SigningKey thief = other;
         thief.id = ours.id;
         return minisign(thief, data);
       }(), key, SignatureFault::NotOurs},
      {"the legacy kind", data, minisign(ours, data, true), key, SignatureFault::NotOurs},
      {"a changed trusted comment", data, bad_trusted, key, SignatureFault::NotOurs},
      {"a broken global signature", data, bad_global, key, SignatureFault::NotOurs},
      {"no key built in", data, good, "", SignatureFault::NotOurs},
      {"a key that doesn't decode", data, good, "not a key", SignatureFault::NotOurs},
      {"empty", data, "", key, SignatureFault::NotSigned},
      {"a web page", data, "<html>nothing here</html>", key, SignatureFault::NotSigned},
      {"two lines only", data, good.substr(0, good.find("trusted comment")), key, SignatureFault::NotSigned},
      {"no untrusted comment line", data, good.substr(good.find('\n') + 1), key, SignatureFault::NotSigned},
      {"a signature that isn't base64", data, "untrusted comment: x\n!!!!\ntrusted comment: t\nAAAA\n", key,
       SignatureFault::NotSigned},
  };
  for (const Case& c : cases) {
    auto verified = verify_minisign(c.data, c.signature, c.key);
    // For a row with a fault, an unexpected success is turned into an empty optional, which
    // differs from the expected fault and so fails the row too.
    if (!c.fault)
      EXPECT_TRUE(verified) << c.what;
    else
      EXPECT_EQ(verified ? std::nullopt : std::optional(verified.error()), c.fault) << c.what;
  }
}

TEST(UpdateAnnouncement, ReleasesAndTheirPackagesAreChecked) {
  const std::string digest(64, 'a');
  const std::string package = R"({"url": "https://h/p", "size": 10, "sha256": ")" + digest + R"("})";
  // Puts one or more fields behind a valid version, so a refused row is refused for those fields
  // alone.
  auto with = [](const std::string& field) { return "{\"version\": \"2.0.0\", " + field + "}"; };
  struct Case {
    const char* what;
    std::string body;
    bool read;
  };
  // A null field counts as absent, but a field of the wrong type or a bad package makes the whole
  // release unreadable instead of just being left out. The size limit is inclusive: 512 * 1024 *
  // 1024 = 536,870,912 is read and one byte more is not.
  const Case cases[] = {
      {"version only", R"({"version": "2.0.0"})", true},
      {"everything", with(R"("page": "https://p", "notes": "n", "installer": )" + package + R"(, "portable": )" + package), true},
      {"null fields", with(R"("page": null, "portable": null)"), true},
      {"no version", R"({"page": "https://p"})", false},
      {"empty version", R"({"version": "  "})", false},
      {"a number as version", R"({"version": 2})", false},
      {"bad JSON", R"({"version": "2.0.0")", false},
      {"an array", R"(["2.0.0"])", false},
      {"notes not text", with(R"("notes": 5)"), false},
      {"an http package", with(R"("portable": {"url": "http://h/p", "size": 10, "sha256": ")" + digest + "\"}"), false},
      {"a file package", with(R"("portable": {"url": "file:///etc/passwd", "size": 10, "sha256": ")" + digest + "\"}"), false},
      {"a package over 512 MiB", with(R"("portable": {"url": "https://h/p", "size": 536870913, "sha256": ")" + digest + "\"}"), false},
      {"a package of 512 MiB", with(R"("portable": {"url": "https://h/p", "size": 536870912, "sha256": ")" + digest + "\"}"), true},
      {"a negative size", with(R"("portable": {"url": "https://h/p", "size": -1, "sha256": ")" + digest + "\"}"), false},
      {"a short digest", with(R"("portable": {"url": "https://h/p", "size": 1, "sha256": "abc"})"), false},
      {"a digest that isn't hexadecimal", with(R"("portable": {"url": "https://h/p", "size": 1, "sha256": ")" + std::string(64, 'g') + "\"}"), false},
      {"a package without url", with(R"("installer": {"size": 1, "sha256": ")" + digest + "\"}"), false},
  };
  for (const Case& c : cases) EXPECT_EQ(parse_release(c.body).has_value(), c.read) << c.what;
  auto r = parse_release(with(R"("page": "https://p", "notes": "n", "portable": )" + package));
  ASSERT_TRUE(r);
  EXPECT_EQ(r->version, "2.0.0");
  EXPECT_EQ(r->notes, "n");
  ASSERT_TRUE(r->portable);
  EXPECT_EQ(r->portable->size, 10u);
  EXPECT_FALSE(r->installer);
}

// The server, the key and a temporary program file, for every test below.
class UpdatesTest : public WindowTest {
 protected:
  // Static functions don't override, so this one hides the fixture's own and must call it. The
  // server, certificate and key are made once for the suite; whatever a single test changes
  // belongs in SetUp.
  static void SetUpTestSuite() {
    WindowTest::SetUpTestSuite();
    dir_ = new test::TempDir();
    auto cert = test::make_test_certificate(dir_->host());
    ASSERT_TRUE(cert) << "openssl couldn't make a certificate";
    fs::create_directories(dir_->host_path("site"));
    server_ = new test::Child();
    ASSERT_TRUE(server_->start({"/usr/bin/python3", ORV_SOURCE_DIR "/tests/app/data/update_server.py", cert->first,
                                cert->second, dir_->host_path("site")}));
    // The server's first output line is its port, and reading it also holds the suite until the
    // server has got that far. Only then can url() give usable addresses.
    auto port = server_->read_line();
    ASSERT_TRUE(port) << "the update server didn't start";
    port_ = std::stoi(*port);
    shell::set_extra_trusted_certificates_for_testing(cert->first);
    key_ = new SigningKey();
    // From here on the program believes signatures of the key made for this run. Without it
    // announce() would sign with a key that the check refuses.
    set_update_key_for_testing(public_key_text(*key_));
  }
  static void TearDownTestSuite() {
    set_update_key_for_testing(std::nullopt);
    shell::set_extra_trusted_certificates_for_testing(std::nullopt);
    // The server goes before the folder that holds its certificate and the site it serves.
    delete server_;
    delete key_;
    delete dir_;
  }
  void SetUp() override {
    // Download progress belongs to the process and not to a window, so an update left "ready" by
    // an earlier test would otherwise answer this one's check.
    reset_update_progress_for_testing();
    set_running_version_for_testing("1.0.7");
    set_update_clock_for_testing(nullptr);
    ::unsetenv("ORVANEL_SKIP_UPDATES");
    ::setenv("ORVANEL_UPDATES", url("stable.json").c_str(), 1);
    // Makes requests() count from nothing in every test; the tests compare exact numbers.
    fs::remove(site("requests.log"));
    work_ = std::make_unique<test::TempDir>();
    program_ = work_->host_path("bin/orvanel-ui");
    fs::create_directories(work_->host_path("bin"));
    // The unusual mode 0751 serves as a mark: the tests look for exactly it after a replacement
    // and after a failed one.
    write_file(program_, "#!/bin/sh\nexit 0\n", 0751);
    set_program_path_for_testing(program_);
    (void)set_setting_text("updates.from", "");
  }
  void TearDown() override {
    WindowTest::TearDown();
    ::unsetenv("ORVANEL_UPDATES");
    set_program_path_for_testing(std::nullopt);
    set_running_version_for_testing(std::nullopt);
    set_update_clock_for_testing(nullptr);
    reset_update_progress_for_testing();
    // Last, after the program path that points into this folder has been put back.
    work_.reset();
  }

  static std::string url(const std::string& name) { return "https://127.0.0.1:" + std::to_string(port_) + "/" + name; }
  static std::string site(const std::string& name) { return dir_->host_path("site/" + name); }
  // One path for each request, in the order of arrival; empty while there is no log. A complete
  // check adds two lines, the announcement and its signature.
  static std::vector<std::string> requests() {
    std::vector<std::string> lines;
    std::ifstream in(site("requests.log"));
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }

  // Publishes an announcement (and its signature, unless `signature` says
  // otherwise) under `name`.
  static void announce(const std::string& body, const std::string& name = "stable.json",
                       std::optional<std::string> signature = std::nullopt) {
    write_file(site(name), body);
    // The old signature is removed first, so that a new body is never paired with the signature of
    // an earlier one.
    fs::remove(site(name + ".minisig"));
    if (!signature) signature = minisign(*key_, body);
    // With the bodies used here, an empty signature leaves an empty .minisig file and not a
    // missing one. Tests that want the server to have none delete it after this call.
    if (!signature->empty() || !body.empty()) write_file(site(name + ".minisig"), *signature);
  }
  // A release of `version` whose portable package is `bytes`, served under `file`.
  static std::string release_json(const std::string& version, const std::string& bytes, const std::string& file = "pkg",
                                  const std::string& extra = R"("page": "https://orvanel.example/new", "notes": "Faster.",)",
                                  const char* kind = "portable", std::optional<std::string> digest = std::nullopt) {
    write_file(site(file), bytes);
    // `extra` is pasted in as it is, so unless empty it must end with its own comma. Size and
    // digest come from the bytes just written; passing `digest` makes an announcement that is
    // properly signed and still doesn't fit its package.
    return "{\"version\": \"" + version + "\", " + extra + " \"" + kind + "\": {\"url\": \"" + url(file) +
           "\", \"size\": " + std::to_string(bytes.size()) + ", \"sha256\": \"" + digest.value_or(sha256_of(bytes)) +
           "\"}}";
  }

  static ui::UpdateState* panel(WindowState& w) { return w.globals->update_state(); }
  // Status 0 means still looking. The tests below see 1 for up to date, 2 for a newer version and
  // 3 for no address or a failed check.
  static bool answered(WindowState& w) { return panel(w)->open() && panel(w)->status() != 0; }
  // Empty while no notice is open, so waiting for a title also waits for the notice itself.
  static std::string notice_title(WindowState& w) {
    return w.face->notice_open() ? w.face->notice_title().toStdString() : std::string();
  }

  static inline test::TempDir* dir_ = nullptr;
  static inline test::Child* server_ = nullptr;
  static inline SigningKey* key_ = nullptr;
  static inline int port_ = 0;
  std::unique_ptr<test::TempDir> work_;
  std::string program_;
};

TEST_F(UpdatesTest, WithoutAnAddressNothingIsAsked) {
  ::unsetenv("ORVANEL_UPDATES");
  // A newer version is really there, so a check made by mistake would show up in the log and in
  // the panel.
  announce(R"({"version": "9.0.0"})");
  (void)set_setting_i64("updates.last", 42);
  WindowRef w = open(work_->win());
  ASSERT_TRUE(w);
  CommandState state;
  command_state(*w, cmd::kUpdates, state);
  // The command stays enabled without an address, because the panel is what explains it.
  EXPECT_TRUE(state.enabled);
  run_command(*w, cmd::kUpdates);
  ui::UpdateState* u = panel(*w);
  EXPECT_TRUE(u->open());
  EXPECT_EQ(u->status(), 3);
  EXPECT_EQ(u->title().toStdString(), "There's nowhere to look for updates yet");
  EXPECT_EQ(u->text().toStdString(), "This copy of Orvanel doesn't know where new versions are announced.");
  // Status 3 as for a failed check, but asking again couldn't change anything.
  EXPECT_FALSE(u->can_retry());
  EXPECT_FALSE(weekly_check_due());
  // An empty ORVANEL_UPDATES is no address either.
  ::setenv("ORVANEL_UPDATES", "", 1);
  EXPECT_EQ(update_url(), std::string(built_in_update_address()));
  u->close();
  EXPECT_FALSE(u->open());
  // Gives a stray request time to reach the server before the log is read.
  QTest::qWait(300);
  EXPECT_TRUE(requests().empty());
  EXPECT_EQ(get_setting_i64("updates.last"), 42);
}

TEST_F(UpdatesTest, ThePanelSaysWhatTheCheckFound) {
  WindowRef w = open(work_->win());
  ASSERT_TRUE(w);
  ui::UpdateState* u = panel(*w);

  announce(R"({"version": "1.0.7", "notes": "x"})");
  run_command(*w, cmd::kUpdates);
  // Read before wait_for lets the answer in, so this is the panel's first state.
  EXPECT_EQ(u->status(), 0);
  EXPECT_EQ(u->title().toStdString(), "Checking for updates…");
  EXPECT_EQ(u->text().toStdString(), "Looking for a newer version of Orvanel. You have version 1.0.7.");
  ASSERT_TRUE(wait_for([&] { return answered(*w); }));
  EXPECT_EQ(u->status(), 1);
  EXPECT_EQ(u->title().toStdString(), "Orvanel is up to date");
  EXPECT_EQ(u->text().toStdString(), "Version 1.0.7 is the latest. Nothing to do.");
  // One check asks exactly twice, the signature after the announcement.
  EXPECT_EQ(requests(), (std::vector<std::string>{"/stable.json", "/stable.json.minisig"}));

  announce(release_json("1.0.8", "new program"));
  u->check();
  EXPECT_EQ(u->status(), 0);
  ASSERT_TRUE(wait_for([&] { return answered(*w); }));
  EXPECT_EQ(u->status(), 2);
  EXPECT_EQ(u->title().toStdString(), "Orvanel 1.0.8 is out");
  EXPECT_EQ(u->text().toStdString(),
            "Faster. You have 1.0.7. Update now downloads it while you work, then asks to restart.");
  EXPECT_TRUE(u->can_update());
  EXPECT_TRUE(u->has_page());
  EXPECT_FALSE(u->can_retry());

  // A signed page that isn't a web address is never offered.
  announce(release_json("1.0.8", "new program", "pkg", R"("page": "file:///etc/passwd",)"));
  u->check();
  ASSERT_TRUE(wait_for([&] { return answered(*w); }));
  EXPECT_EQ(u->status(), 2);
  // Only the page is dropped. The release itself is still believed and its package still offered.
  EXPECT_FALSE(u->has_page());
  EXPECT_TRUE(u->can_update());

  // Only an installer: this portable copy can't install it here.
  announce(release_json("1.0.8", "setup", "setup", R"("page": "https://orvanel.example/new",)", "installer"));
  u->check();
  ASSERT_TRUE(wait_for([&] { return answered(*w); }));
  EXPECT_EQ(u->text().toStdString(), "You have 1.0.7. Its page has the download.");
  // Newer, yet no package for this kind of copy: the panel can only point to the page.
  EXPECT_FALSE(u->can_update());
  EXPECT_TRUE(u->has_page());
  EXPECT_GT(get_setting_i64("updates.last").value_or(0), 0);
}

TEST_F(UpdatesTest, WhatIsNotProvenFailsTheCheck) {
  WindowRef w = open(work_->win());
  ASSERT_TRUE(w);
  ui::UpdateState* u = panel(*w);
  const SigningKey other;
  const std::string body = R"({"version": "9.0.0"})";
  std::string changed = body;
  // Index 14 is the first dot, so "9.0.0" becomes "980.0". The text is still valid JSON with a
  // version; only the signature made over the original body is at odds with it.
  changed[14] = '8';
  const std::string html = "\xEF\xBB\xBF\n<!DOCTYPE HTML><html><body>Sign in to the hotel's network</body></html>";
  struct Case {
    const char* what;
    std::string body;
    std::optional<std::string> signature;  // none: a good one
    std::string message;
  };
  // Rows without a signature of their own are signed with the right key, so their content alone
  // makes them fail. The 4,097-byte row is a good signature padded with line ends, so only its
  // length is wrong. Each cause must reach the panel with its own message.
  const Case cases[] = {
      {"a changed byte", changed, minisign(*key_, body), "The announcement's signature isn't Orvanel's"},
      {"another key", body, minisign(other, body), "The announcement's signature isn't Orvanel's"},
      {"a legacy signature", body, minisign(*key_, body, true), "The announcement's signature isn't Orvanel's"},
      {"no signature", body, "", "The announcement isn't signed"},
      {"a 4,097-byte signature", body, minisign(*key_, body) + std::string(4097 - minisign(*key_, body).size(), '\n'),
       "The announcement isn't signed"},
      {"a web page", html, std::nullopt, "The update server sent a web page instead of the announcement"},
      {"bad JSON", R"({"version": )", std::nullopt, "The announcement couldn't be read"},
      {"an http package", R"({"version": "9.0.0", "portable": {"url": "http://127.0.0.1/x", "size": 1, "sha256": ")" +
                              std::string(64, '0') + "\"}}",
       std::nullopt, "The announcement couldn't be read"},
      {"65,537 bytes", std::string(65537, ' '), std::nullopt, "The answer is too long"},
  };
  for (const Case& c : cases) {
    announce(c.body, "stable.json", c.signature);
    // announce() has written an empty file for this row; removing it makes the signature truly
    // missing on the server.
    if (c.signature && c.signature->empty()) fs::remove(site("stable.json.minisig"));
    run_command(*w, cmd::kUpdates);
    ASSERT_TRUE(wait_for([&] { return answered(*w); })) << c.what;
    EXPECT_EQ(u->status(), 3) << c.what;
    EXPECT_EQ(u->title().toStdString(), "Couldn't check for updates") << c.what;
    EXPECT_EQ(u->text().toStdString(), c.message) << c.what;
    EXPECT_TRUE(u->can_retry()) << c.what;
    EXPECT_FALSE(u->can_update()) << c.what;
    u->close();
  }
  // 65,536 bytes are read (and here proven).
  std::string big = R"({"version": "1.0.7", "notes": ")";
  // The 2 stands for the closing quote and brace added after the filler, which brings the whole to
  // exactly 65,536 bytes, one below the refused row.
  big += std::string(65536 - big.size() - 2, 'n') + "\"}";
  ASSERT_EQ(big.size(), 65536u);
  announce(big);
  run_command(*w, cmd::kUpdates);
  ASSERT_TRUE(wait_for([&] { return answered(*w); }));
  EXPECT_EQ(u->status(), 1);
}

TEST_F(UpdatesTest, OnlyTheNewestCheckOfAnOpenPanelAnswers) {
  WindowRef w = open(work_->win());
  ASSERT_TRUE(w);
  ui::UpdateState* u = panel(*w);
  announce(R"({"version": "1.0.7"})");
  // Closed while looking: the answer is dropped, "updates.last" still written.
  (void)set_setting_i64("updates.last", 5);
  run_command(*w, cmd::kUpdates);
  u->close();
  // The recorded time is the only sign that the check ended, since the panel is closed. Any real
  // time in milliseconds is above the 5 set before.
  ASSERT_TRUE(wait_for([&] { return get_setting_i64("updates.last").value_or(0) > 5; }));
  // Delivers what is still queued, so an answer that wrongly reopened the panel would show in the
  // next line.
  QCoreApplication::processEvents();
  EXPECT_FALSE(u->open());
  // Two checks in a row: the first one's answer changes nothing.
  announce(release_json("2.0.0", "p"));
  run_command(*w, cmd::kUpdates);
  u->check();
  ASSERT_TRUE(wait_for([&] { return answered(*w); }));
  EXPECT_EQ(u->status(), 2);
  // Two requests from the closed check and two from each of these make six, so by then both checks
  // have sent theirs. The pause after it lets a late older answer arrive before the status is read
  // again.
  ASSERT_TRUE(wait_for([&] { return requests().size() >= 6; }));
  QTest::qWait(200);
  EXPECT_EQ(u->status(), 2);
}

TEST_F(UpdatesTest, TheWeeklyCheckIsQuietUnlessSomethingNewIsOut) {
  WindowRef w = open(work_->win());
  ASSERT_TRUE(w);
  const int64_t now = 1'800'000'000'000;
  const int64_t day = 24LL * 60 * 60 * 1000;
  // The clock captures local variables by reference, so it has to be taken away before they go;
  // the test does so in its last line.
  set_update_clock_for_testing([&] { return now; });
  set_pref(kUpdatesAuto, true);
  struct Due {
    std::optional<int64_t> last;
    bool due;
  };
  // Exactly seven days is due and six is not. No recorded time is due as well, and so is one in
  // the future: a clock that once ran ahead doesn't put the check off until that date.
  for (const Due& d : {Due{std::nullopt, true}, Due{now - 8 * day, true}, Due{now - 7 * day, true},
                       Due{now - 6 * day, false}, Due{now + 3 * day, true}}) {
    if (d.last)
      (void)set_setting_i64("updates.last", *d.last);
    else
      (void)set_setting_text("updates.last", "");
    EXPECT_EQ(weekly_check_due(), d.due) << (d.last ? *d.last - now : 0);
  }
  (void)set_setting_i64("updates.last", now - 8 * day);
  ::setenv("ORVANEL_SKIP_UPDATES", "", 1);
  // The variable counts by being set, even to an empty text.
  EXPECT_FALSE(weekly_check_due());
  ::unsetenv("ORVANEL_SKIP_UPDATES");
  set_pref(kUpdatesAuto, false);
  EXPECT_FALSE(weekly_check_due());
  set_pref(kUpdatesAuto, true);

  // Due, a newer version: its notice, never the panel.
  announce(release_json("1.0.8", "p"));
  maybe_check_for_updates_at_start(*w);
  ASSERT_TRUE(wait_for([&] { return notice_title(*w) == "Orvanel 1.0.8 is out"; }));
  EXPECT_EQ(w->face->notice_message().toStdString(), "Faster.");
  EXPECT_EQ(w->face->notice_action().toStdString(), "Update now");
  EXPECT_FALSE(panel(*w)->open());
  EXPECT_EQ(requests().size(), 2u);
  // Equal to the test's clock, which shows that the time recorded comes from the same clock as the
  // due date.
  EXPECT_EQ(get_setting_i64("updates.last"), now);
  dismiss_notice(*w);

  // 6 days later: not due, nothing asked.
  set_update_clock_for_testing([&] { return now + 6 * day; });
  maybe_check_for_updates_at_start(*w);
  QTest::qWait(300);
  EXPECT_EQ(requests().size(), 2u);

  // A failed quiet check says nothing and is recorded.
  set_update_clock_for_testing([&] { return now + 8 * day; });
  announce(R"({"version": "9.0.0"})", "stable.json", "");
  // Takes the signature away altogether, so the check fails as unsigned although 9.0.0 is newer.
  fs::remove(site("stable.json.minisig"));
  maybe_check_for_updates_at_start(*w);
  // A quiet failure shows nothing, so the recorded time is what tells that the check is over.
  // Recording it also means that a failing server is not asked again at the next start.
  ASSERT_TRUE(wait_for([&] { return get_setting_i64("updates.last") == now + 8 * day; }));
  QCoreApplication::processEvents();
  EXPECT_FALSE(w->face->notice_open());
  EXPECT_FALSE(panel(*w)->open());
  set_update_clock_for_testing(nullptr);
}

TEST_F(UpdatesTest, DownloadStopAndReadyNotice) {
  WindowRef w = open(work_->win());
  ASSERT_TRUE(w);
  ui::UpdateState* u = panel(*w);
  // A package that the slow path sends over about two seconds.
  std::string bytes(40 * 65536, '\0');
  // The pattern repeats every 251 bytes, which doesn't divide the block size of 65,536, so a lost
  // or swapped block would change the digest.
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = char(i * 7 % 251);
  std::string json = release_json("1.0.8", bytes, "big");
  // Changes only the address. The size, 40 * 65,536 = 2,621,440 bytes or the "2.5 MB" of the
  // notice, and the digest still describe the same file.
  json.replace(json.find("/big"), 4, "/slow/big");
  announce(json);
  run_command(*w, cmd::kUpdates);
  ASSERT_TRUE(wait_for([&] { return answered(*w); }));
  ASSERT_TRUE(u->can_update());
  u->download();
  EXPECT_FALSE(u->open());
  EXPECT_EQ(update_progress_name(), "downloading");
  EXPECT_EQ(notice_title(*w), "Downloading Orvanel 1.0.8");
  EXPECT_EQ(w->face->notice_message().toStdString(), "0 bytes of 2.5 MB (0%).");
  EXPECT_EQ(w->face->notice_action().toStdString(), "Stop");
  // Waits for real progress, so that Stop below interrupts a transfer that is under way.
  ASSERT_TRUE(wait_for([&] { return w->face->notice_message().toStdString() != "0 bytes of 2.5 MB (0%)."; }));
  EXPECT_NE(w->face->notice_message().toStdString().find(" of 2.5 MB ("), std::string::npos);
  // A second check meanwhile asks nothing.
  const size_t asked = requests().size();
  run_command(*w, cmd::kUpdates);
  EXPECT_FALSE(u->open());
  EXPECT_EQ(w->face->notice_message().toStdString(), "It's on its way. Orvanel says when it's ready.");
  run_notice_action(*w);  // Stop
  ASSERT_TRUE(wait_for([&] { return notice_title(*w) == "The update was stopped"; }));
  EXPECT_EQ(w->face->notice_message().toStdString(), "Help > Check for updates offers it again.");
  EXPECT_EQ(update_progress_name(), "idle");
  // Neither the check during the download nor Stop sent a request.
  EXPECT_EQ(requests().size(), asked);
  EXPECT_FALSE(fs::exists(program_ + ".new"));
  EXPECT_FALSE(fs::exists(program_ + ".new.partial"));

  // A digest that doesn't match: nothing under the target name.
  announce(release_json("1.0.8", "new program", "pkg", "", "portable", std::string(64, 'a')));
  // The announcement is signed and names a well-formed digest, so the check offers it; the
  // mismatch can only come out once the bytes have arrived.
  run_command(*w, cmd::kUpdates);
  ASSERT_TRUE(wait_for([&] { return answered(*w); }));
  u->download();
  ASSERT_TRUE(wait_for([&] { return notice_title(*w) == "Couldn't download the update"; }));
  EXPECT_EQ(w->face->notice_message().toStdString(), "The download isn't the file that was announced");
  EXPECT_FALSE(fs::exists(program_ + ".new"));
  EXPECT_FALSE(fs::exists(program_ + ".new.partial"));

  // Downloaded: the ready notice, and a check then only shows it again.
  announce(release_json("1.0.8", "new program"));
  run_command(*w, cmd::kUpdates);
  ASSERT_TRUE(wait_for([&] { return answered(*w); }));
  u->download();
  ASSERT_TRUE(wait_for([&] { return notice_title(*w) == "Orvanel 1.0.8 is ready"; }));
  EXPECT_EQ(w->face->notice_message().toStdString(),
            "Restart Orvanel to finish updating. Your windows and tabs come back as they are.");
  EXPECT_EQ(w->face->notice_action().toStdString(), "Restart now");
  // The finished download waits next to the program under ".new"; installing it is then a matter
  // of renaming files.
  EXPECT_EQ(read_file(program_ + ".new"), "new program");
  EXPECT_EQ(update_progress_name(), "ready");
  dismiss_notice(*w);
  const size_t before = requests().size();
  run_command(*w, cmd::kUpdates);
  EXPECT_FALSE(u->open());
  EXPECT_EQ(notice_title(*w), "Orvanel 1.0.8 is ready");
  EXPECT_EQ(requests().size(), before);
}

TEST_F(UpdatesTest, APortableCopyReplacesItsProgramAndStartsTheNewOne) {
  WindowRef w = open(work_->win());
  ASSERT_TRUE(w);
  ui::UpdateState* u = panel(*w);
  const std::string record = work_->host_path("started.txt");
  // The package is a script that writes its arguments to a file, which proves both that it was
  // started and how.
  const std::string package = "#!/bin/sh\necho \"$@\" > '" + record + "'\n";
  announce(release_json("1.0.8", package));
  run_command(*w, cmd::kUpdates);
  ASSERT_TRUE(wait_for([&] { return answered(*w); }));
  u->download();
  ASSERT_TRUE(wait_for([&] { return update_progress_name() == "ready"; }));
  // Must be read before the restart, which moves the program to ".old".
  const std::string old_bytes = read_file(program_);
  EXPECT_EQ(mode_of(program_ + ".new") & 0111, 0u);  // downloaded: not executable
  restart_to_update(*w);
  EXPECT_TRUE(all_windows().empty());
  EXPECT_EQ(read_file(program_), package);
  // The new file had no execute bits a moment ago; it now has the mode of the program it replaced.
  EXPECT_EQ(mode_of(program_), 0751u);
  EXPECT_EQ(read_file(program_ + ".old"), old_bytes);
  EXPECT_FALSE(fs::exists(program_ + ".new"));
  // The shell creates the file before echo fills it, so the wait is for content and not for
  // existence.
  ASSERT_TRUE(wait_for([&] { return read_file(record).size() > 0; }));
  // The new program is handed this process's id, the one it is told to wait for.
  EXPECT_EQ(read_file(record), "--wait-for " + std::to_string(::getpid()) + "\n");
  // The version being left, kept for the next start to compare with the one then running.
  EXPECT_EQ(get_setting_text("updates.from"), "1.0.7");
}

TEST_F(UpdatesTest, AFailedInstallationLeavesEveryFileAsItWas) {
  WindowRef w = open(work_->win());
  ASSERT_TRUE(w);
  ui::UpdateState* u = panel(*w);
  const std::string old_bytes = read_file(program_);
  auto ready = [&](const std::string& bytes) {
    // Without this reset, a copy that is still "ready" from the part before would only show its
    // notice again, and no new package would be fetched.
    reset_update_progress_for_testing();
    announce(release_json("1.0.8", bytes));
    run_command(*w, cmd::kUpdates);
    ASSERT_TRUE(wait_for([&] { return answered(*w); }));
    u->download();
    ASSERT_TRUE(wait_for([&] { return update_progress_name() == "ready"; }));
  };
  auto failed_with = [&](const std::string& start) {
    const std::string title = notice_title(*w), message = w->face->notice_message().toStdString();
    EXPECT_EQ(title, "Couldn't install the update");
    // Only the start is compared, because in some messages the system's own words for the error
    // follow.
    EXPECT_EQ(message.substr(0, start.size()), start) << message;
    EXPECT_EQ(read_file(program_), old_bytes);
    EXPECT_EQ(mode_of(program_), 0751u);
    EXPECT_EQ(all_windows().size(), 1u);
    // Stays empty, or the next start would report on an update that didn't take place.
    EXPECT_EQ(get_setting_text("updates.from").value_or(""), "");
  };

  // The program can't be moved aside (its ".old" name is taken by a folder that isn't empty).
  ready("new program");
  // A file can't be renamed over a folder that isn't empty, so the very first move fails.
  fs::create_directories(program_ + ".old/kept");
  restart_to_update(*w);
  failed_with("Couldn't replace " + program_ + ": ");  // as this machine names it
  EXPECT_EQ(read_file(program_ + ".new"), "new program");
  EXPECT_TRUE(fs::exists(program_ + ".old/kept"));
  // The download is still good, so "Restart now" can be tried again; the two parts at the end,
  // where the file is changed or gone, fall back to "idle" instead.
  EXPECT_EQ(update_progress_name(), "ready");
  fs::remove_all(program_ + ".old");

  // The new program doesn't start: both moves are undone.
  ready(std::string("\x7f" "ELF broken", 11));
  restart_to_update(*w);
  failed_with("Couldn't start the new version: ");
  // The length is 1 + 10 bytes. The literal is split because "E" is a hexadecimal digit and would
  // otherwise be read as part of the escape. The ELF mark without a valid header makes the start
  // itself fail, after the files have been moved.
  EXPECT_EQ(read_file(program_ + ".new"), std::string("\x7f" "ELF broken", 11));
  EXPECT_FALSE(fs::exists(program_ + ".old"));

  // Changed on disk after the download: refused, nothing moves, a new check fetches it again.
  ready("new program");
  // Same name, other bytes: the digest is checked again at the restart, and not only when the
  // download ends.
  write_file(program_ + ".new", "changed program");
  restart_to_update(*w);
  failed_with("The downloaded update isn't the file that was announced");
  EXPECT_EQ(read_file(program_ + ".new"), "changed program");
  EXPECT_FALSE(fs::exists(program_ + ".old"));
  EXPECT_EQ(update_progress_name(), "idle");

  // Gone since: the same.
  ready("new program");
  fs::remove(program_ + ".new");
  restart_to_update(*w);
  failed_with("The downloaded update is gone");
  EXPECT_EQ(update_progress_name(), "idle");
}

TEST_F(UpdatesTest, AnInstalledCopyStartsTheCheckedInstaller) {
  // The update folder lies in a cache folder of the user's, not under the temporary folder.
  const std::string cache = work_->host_path("cache"), tmp = work_->host_path("tmp");
  fs::create_directories(cache);
  fs::create_directories(tmp);
  const KeptVariable kept_cache("XDG_CACHE_HOME", cache), kept_tmp("TMPDIR", tmp);
  ::unsetenv("LOCALAPPDATA");
  // The uninstaller beside the program is what makes this an installed copy, so the check looks
  // for the "installer" package instead of "portable".
  write_file(work_->host_path("bin/unins000.exe"), "uninstaller");
  EXPECT_FALSE(is_portable_copy());

  WindowRef w = open(work_->win());
  ASSERT_TRUE(w);
  ui::UpdateState* u = panel(*w);
  const std::string record = work_->host_path("installer.txt");
  // As 1.0.0 it would not be newer than the usual 1.0.7, so the running version has to be lower
  // for the odd name to be offered.
  set_running_version_for_testing("0.9");  // "1.2/3" reads as 1.0.0
  const std::string installer = "#!/bin/sh\nfor a in \"$@\"; do echo \"$a\"; done > '" + record + "'\n";
  announce(release_json("1.2/3", installer, "setup", "", "installer"));
  run_command(*w, cmd::kUpdates);
  ASSERT_TRUE(wait_for([&] { return answered(*w); }));
  ASSERT_TRUE(u->can_update()) << u->title().toStdString() << ": " << u->text().toStdString();
  u->download();
  ASSERT_TRUE(wait_for([&] { return update_progress_name() == "ready"; }));
  // The slash of "1.2/3" is dropped from the name, so the file lies directly in the update folder.
  const std::string setup = cache + "/Orvanel/updates/OrvanelSetup-1.23.exe";
  EXPECT_EQ(read_file(setup), installer);
  EXPECT_EQ(mode_of(cache + "/Orvanel/updates"), 0700u);
  restart_to_update(*w);
  EXPECT_TRUE(all_windows().empty());
  // The installer becomes executable at the restart, and for its owner only.
  EXPECT_EQ(mode_of(setup), 0700u);
  // The script writes one line for each argument, so the file can be read half done. RELAUNCH is
  // the last argument; seeing it together with a line end means the record is complete.
  ASSERT_TRUE(wait_for([&] { return read_file(record).size() > 0 && read_file(record).back() == '\n' &&
                                    read_file(record).find("RELAUNCH") != std::string::npos; }));
  EXPECT_EQ(read_file(record), "/VERYSILENT\n/SUPPRESSMSGBOXES\n/NORESTART\n/CLOSEAPPLICATIONS\n/SP-\n/RELAUNCH=1\n");
  // This program leaves its own file alone here; replacing it is the installer's work.
  EXPECT_EQ(read_file(program_), "#!/bin/sh\nexit 0\n");

  // An update folder that others may enter is refused.
  reset_update_progress_for_testing();
  fs::remove_all(cache + "/Orvanel/updates");
  fs::create_directories(cache + "/Orvanel/updates");
  ::chmod((cache + "/Orvanel/updates").c_str(), 0755);
  // The folder exists with mode 0755 instead of 0700, and it is refused, not tightened.
  EXPECT_FALSE(private_update_folder());
  // Under the temporary folder: refused too.
  ::setenv("XDG_CACHE_HOME", (tmp + "/c").c_str(), 1);
  EXPECT_FALSE(private_update_folder());
}

TEST_F(UpdatesTest, AnElevatedRunOffersNoUpdate) {
  WindowRef w = open(work_->win());
  ASSERT_TRUE(w);
  ui::UpdateState* u = panel(*w);
  // Holds for the whole process until it is cleared in the last line; otherwise later tests would
  // also find updates refused.
  sys::set_elevation_for_testing(sys::Elevation{.elevated = true, .full = true, .invoking_uid = 1000});
  announce(release_json("1.0.8", "new program"));
  run_command(*w, cmd::kUpdates);
  ASSERT_TRUE(wait_for([&] { return answered(*w); }));
  // The newer version is still reported; only installing it is held back.
  EXPECT_EQ(u->status(), 2);
  EXPECT_FALSE(u->can_update());
  EXPECT_EQ(u->text().toStdString(), "Faster. You have 1.0.7. It installs when Orvanel isn't running as administrator.");
  u->close();
  // The quiet check's notice offers the page only.
  (void)set_setting_text("updates.last", "");
  set_pref(kUpdatesAuto, true);
  maybe_check_for_updates_at_start(*w);
  ASSERT_TRUE(wait_for([&] { return notice_title(*w) == "Orvanel 1.0.8 is out"; }));
  EXPECT_EQ(w->face->notice_message().toStdString(), "Faster. It installs when Orvanel isn't running as administrator.");
  EXPECT_EQ(w->face->notice_action().toStdString(), "See what's new");
  sys::set_elevation_for_testing(std::nullopt);
}

TEST_F(UpdatesTest, TheNextStartSaysOnceWhetherTheUpdateTook) {
  WindowRef w = open(work_->win());
  ASSERT_TRUE(w);
  struct Case {
    const char* from;
    const char* title;
    const char* message;
  };
  // The running version is 1.0.7, from SetUp. Coming from 1.0.6, the update took; coming from
  // 1.0.7, the same version runs as before, so it didn't.
  for (const Case& c : {Case{"1.0.6", "Updated to Orvanel 1.0.7", ""},
                        Case{"1.0.7", "Orvanel wasn't updated",
                             "It's still version 1.0.7. Help > Check for updates tries again."}}) {
    dismiss_notice(*w);
    // Empties the queue of notices kept for the next start, so that the one read below comes from
    // this row.
    while (take_next_start_notice()) {
    }
    (void)save_updates_from(c.from);
    show_update_outcome(*w);
    EXPECT_EQ(notice_title(*w), c.title);
    EXPECT_EQ(w->face->notice_message().toStdString(), c.message);
    EXPECT_EQ(get_setting_text("updates.from"), "");
    dismiss_notice(*w);
    // The first call cleared "updates.from", so a second one finds nothing to report.
    show_update_outcome(*w);
    EXPECT_FALSE(w->face->notice_open());
  }
}

TEST(UpdateCleanup, SweepsFilesAndLinksButNoFolder) {
  test::TempDir dir;
  const KeptVariable kept_cache("XDG_CACHE_HOME", dir.host_path("cache"));
  ::unsetenv("LOCALAPPDATA");
  const std::string folder = dir.host_path("cache/Orvanel/updates");
  fs::create_directories(folder + "/sub");
  write_file(folder + "/sub/kept", "k");
  write_file(folder + "/OrvanelSetup-2.exe", "x");
  fs::create_directories(dir.host_path("elsewhere"));
  write_file(dir.host_path("elsewhere/target"), "t");
  // One link to a folder and one to a file, both leading outside the update folder. The links
  // themselves should go, and what they lead to should stay.
  fs::create_directory_symlink(dir.host_path("elsewhere"), folder + "/folder-link");
  fs::create_symlink(dir.host_path("elsewhere/target"), folder + "/file-link");
  update_cleanup();
  EXPECT_FALSE(fs::exists(folder + "/OrvanelSetup-2.exe"));
  // symlink_status looks at the link itself. exists() would follow it, and so would report on the
  // target instead of on the link.
  EXPECT_FALSE(fs::symlink_status(folder + "/folder-link").type() != fs::file_type::not_found);
  EXPECT_FALSE(fs::symlink_status(folder + "/file-link").type() != fs::file_type::not_found);
  // The subfolder is neither removed nor entered: the file in it is still there.
  EXPECT_TRUE(fs::exists(folder + "/sub/kept"));
  EXPECT_EQ(read_file(dir.host_path("elsewhere/target")), "t");
}

}  // namespace
}  // namespace orv::app
