#include "shell/credentials.h"

#include <gtest/gtest.h>
// GLib's headers name a member after a macro of Qt's headers.
#pragma push_macro("signals")
#undef signals
#include <libsecret/secret.h>
#pragma pop_macro("signals")
#include <spawn.h>
#include <sys/wait.h>

#include "support/desktop_session.h"

extern char** environ;

namespace orv::shell {
namespace {

class CredentialsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string why;
    if (!test::ensure_secret_service(&why)) ORV_SKIP_MISSING() << "no Secret Service for this test: " << why;
  }
};

TEST_F(CredentialsTest, WritesReadsReplacesAndDeletes) {
  test::ScopedEnv prefix("ORVANEL_CREDENTIALS", std::nullopt);
  std::string target = credential_target("sftp", "Files.Example.org", 22, "me");
  EXPECT_EQ(target, "Orvanel/ftp/sftp://me@files.example.org:22");
  EXPECT_EQ(read_credential(target), std::nullopt);

  auto w = write_credential(target, "me", "s3cret \xC3\xA9");
  ASSERT_TRUE(w) << w.error().message() << " " << w.error().context;
  auto r = read_credential(target);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->user_name, "me");
  EXPECT_EQ(r->secret, "s3cret \xC3\xA9");

  // Writing again replaces the one entry, also under another user name.
  ASSERT_TRUE(write_credential(target, "other", "second"));
  r = read_credential(target);
  EXPECT_EQ(r->user_name, "other");
  EXPECT_EQ(r->secret, "second");

  // An empty secret is kept as empty, not as missing.
  std::string empty_target = credential_target("ftp", "h", 21, "u");
  ASSERT_TRUE(write_credential(empty_target, "u", ""));
  EXPECT_EQ(read_credential(empty_target)->secret, "");

  EXPECT_TRUE(delete_credential(target));
  EXPECT_EQ(read_credential(target), std::nullopt);
  EXPECT_TRUE(delete_credential(target));  // forgetting twice is no failure
  EXPECT_TRUE(read_credential(empty_target));
}

TEST_F(CredentialsTest, TargetNamesShareOnlyWhatTheyShould) {
  test::ScopedEnv prefix("ORVANEL_CREDENTIALS", std::string("Test"));
  EXPECT_EQ(credential_target("ftps", "HOST", 990, "a"), credential_target("ftps", "host", 990, "a"));
  EXPECT_NE(credential_target("ftps", "host", 990, "a"), credential_target("ftps", "host", 991, "a"));
  EXPECT_NE(credential_target("ftps", "host", 990, "a"), credential_target("ftps", "host", 990, "b"));
  EXPECT_EQ(credential_target("ftpes", "h", 21, "a"), "Test/ftp/ftpes://a@h:21");

  ASSERT_TRUE(write_credential(credential_target("ftps", "HOST", 990, "a"), "a", "pw"));
  EXPECT_EQ(read_credential(credential_target("ftps", "host", 990, "a"))->secret, "pw");
  EXPECT_FALSE(read_credential(credential_target("ftps", "host", 991, "a")));
}

// An entry of the same kind that another program stored: no user name, and a
// secret of bytes that aren't all UTF-8.
TEST_F(CredentialsTest, ReadsEntriesOfOtherPrograms) {
  static const SecretSchema other = {"org.orvanel.Password",
                                     SECRET_SCHEMA_NONE,
                                     {{"target", SECRET_SCHEMA_ATTRIBUTE_STRING}, {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}},
                                     0,
                                     nullptr,
                                     nullptr,
                                     nullptr,
                                     nullptr,
                                     nullptr,
                                     nullptr,
                                     nullptr};
  const char* target = "Orvanel/ftp/ftp://x@other.example:21";
  const char bytes[] = {'p', 'w', '\xFF', 'z'};
  SecretValue* value = secret_value_new(bytes, sizeof bytes, "application/octet-stream");
  GHashTable* attrs = g_hash_table_new(g_str_hash, g_str_equal);
  g_hash_table_insert(attrs, const_cast<char*>("target"), const_cast<char*>(target));
  GError* err = nullptr;
  gboolean stored =
      secret_password_storev_binary_sync(&other, attrs, SECRET_COLLECTION_DEFAULT, target, value, nullptr, &err);
  g_hash_table_unref(attrs);
  secret_value_unref(value);
  ASSERT_TRUE(stored) << (err ? err->message : "");
  auto r = read_credential(target);
  (void)delete_credential(target);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->user_name, "");
  EXPECT_EQ(r->secret, "pw\xEF\xBF\xBDz");
}

// With no Secret Service on the bus, writing fails and nothing is kept
// anywhere else. Runs in a child process so the bus isn't known yet.
TEST(CredentialsNoService, WritingFailsAndReadingFindsNothing) {
  if (!std::getenv("ORV_CREDENTIALS_CHILD")) {
    std::string self = "/proc/self/exe";
    std::string filter = "--gtest_filter=CredentialsNoService.*";
    char* argv[] = {self.data(), filter.data(), nullptr};
    std::vector<std::string> env_s = {"ORV_CREDENTIALS_CHILD=1", "DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent",
                                      "ASAN_OPTIONS=detect_leaks=0", "HOME=/nonexistent"};
    std::vector<char*> env;
    for (auto& e : env_s) env.push_back(e.data());
    env.push_back(nullptr);
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, self.c_str(), nullptr, nullptr, argv, env.data()), 0);
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    return;
  }
  auto w = write_credential("Orvanel/ftp/ftp://u@h:21", "u", "pw");
  ASSERT_FALSE(w);
  EXPECT_EQ(w.error().code, sys::ERROR_NOT_SUPPORTED);
  EXPECT_EQ(read_credential("Orvanel/ftp/ftp://u@h:21"), std::nullopt);
}

}  // namespace
}  // namespace orv::shell
