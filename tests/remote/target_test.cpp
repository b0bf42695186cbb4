/*
 * Checks how address texts become remote targets and how targets become texts, server keys and
 * paths again. Parsing yields a target and, apart from it, an optional password, so the written
 * address can't carry the password along. The table test sends each text through the parser and
 * then writes the target back, which shows both what is normalised and what is kept. The later
 * tests build on parsed targets, so they rely on their sample addresses being accepted.
 */
#include "remote/target.h"

#include <gtest/gtest.h>

namespace orv::remote {
namespace {

using P = RemoteProtocol;

struct ParseCase {
  std::string text;
  std::string host, user, path;
  uint16_t port;
  P protocol;
  std::optional<std::string> password;
  std::string url;  // written back
};

TEST(RemoteTarget, ParsesAndWritesBackAddresses) {
  // The last @ ends the user part, so "a@b@host" has the user "a@b", while the first colon in it
  // starts the password: "u:p:q" gives "u" and "p:q". A port is written back when it differs from
  // the protocol's default: 21 stays for ftps, whose default is 990, and goes for ftpes. Without
  // brackets the last colon starts the port, so "fe80::1" is read as host "fe80:" and port 1.
  const ParseCase cases[] = {
      {"ftp://host", "host", "", "/", 21, P::ftp, std::nullopt, "ftp://host/"},
      {"SFTP://Me@Server:22/Data/", "Server", "Me", "/Data", 22, P::sftp, std::nullopt, "sftp://Me@Server/Data"},
      {"ftps://host:21/", "host", "", "/", 21, P::ftps, std::nullopt, "ftps://host:21/"},
      {"ftpes://host:21/", "host", "", "/", 21, P::ftpes, std::nullopt, "ftpes://host/"},
      {"ftp://a@b@host/x", "host", "a@b", "/x", 21, P::ftp, std::nullopt, "ftp://a@b@host/x"},
      {"ftp://u:p:q@host/", "host", "u", "/", 21, P::ftp, "p:q", "ftp://u@host/"},
      {"ftp://user:@host/", "host", "user", "/", 21, P::ftp, "", "ftp://user@host/"},
      {"ftp://@host/", "host", "", "/", 21, P::ftp, std::nullopt, "ftp://host/"},
      {"sftp://[fe80::1]:2222/x", "fe80::1", "", "/x", 2222, P::sftp, std::nullopt, "sftp://[fe80::1]:2222/x"},
      {"ftp://[::1]x/", "::1", "", "/", 21, P::ftp, std::nullopt, "ftp://[::1]/"},
      {"ftp://fe80::1/", "fe80:", "", "/", 1, P::ftp, std::nullopt, "ftp://[fe80:]:1/"},
      {"ftp://host:+21/", "host", "", "/", 21, P::ftp, std::nullopt, "ftp://host/"},
      {"ftp://host:00021/", "host", "", "/", 21, P::ftp, std::nullopt, "ftp://host/"},
      {"ftp://host/a\\b\\", "host", "", "/a/b", 21, P::ftp, std::nullopt, "ftp://host/a/b"},
      {"ftp://host///", "host", "", "/", 21, P::ftp, std::nullopt, "ftp://host/"},
      {"ftp://host//a//b//", "host", "", "//a//b", 21, P::ftp, std::nullopt, "ftp://host/a//b"},
      {"ftpES://h/a b/./../c", "h", "", "/a b/./../c", 21, P::ftpes, std::nullopt, "ftpes://h/a b/./../c"},
      {"ftps://h", "h", "", "/", 990, P::ftps, std::nullopt, "ftps://h/"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    auto parsed = parse_remote_url(c.text);
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->target.host, c.host);
    EXPECT_EQ(parsed->target.user, c.user);
    EXPECT_EQ(parsed->target.path, c.path);
    EXPECT_EQ(parsed->target.port, c.port);
    EXPECT_EQ(parsed->target.protocol, c.protocol);
    // No password and an empty one are different results: "user:@host" gives "", and an address
    // without that colon gives none.
    EXPECT_EQ(parsed->password, c.password);
    std::string url = remote_target_url(parsed->target);
    EXPECT_EQ(url, c.url);
    // An empty password is left out because find("") succeeds at position 0 in any text.
    if (c.password && !c.password->empty()) {
      EXPECT_EQ(url.find(*c.password), std::string::npos) << "no password in the text form";
    }
  }
}

TEST(RemoteTarget, RefusesTextsThatAreNoAddress) {
  // Ports must lie in 1 to 65535, and one plus sign before the digits is accepted, but not two or
  // a sign alone. A host is required even where a user or path is given.
  for (const char* text : {"ssh://host/", "ftp:/host", "ftp//host", "://host", " ftp://host/", "ftp://host:/",
                           "ftp://host:0/", "ftp://host:65536/", "ftp://host:-21/", "ftp://host:21x/", "ftp://host:+/",
                           "ftp://host:++21/", "sftp://[fe80::1/x", "ftp://[]/", "ftp:///path", "ftp://user@/",
                           "ftp://[::1]:0/", "C:\\x"}) {
    EXPECT_FALSE(parse_remote_url(text)) << text;
    EXPECT_FALSE(parse_remote_target(text)) << text;
  }
}

TEST(RemoteTarget, ServerKeysShareHostsByCaseButNotUsers) {
  auto key = [](const char* t) { return server_key(*parse_remote_target(t)); };
  // Scheme case, a spelled-out default port and the path don't count towards the key.
  EXPECT_EQ(key("SFTP://Me@Server:22/Data/"), key("sftp://Me@server/x"));
  EXPECT_NE(key("SFTP://Me@Server:22/Data/"), key("sftp://me@server/x"));
  EXPECT_EQ(key("sftp://host/"), key("sftp://host:22/"));
  EXPECT_NE(key("ftp://host/"), key("ftpes://host/"));
  EXPECT_EQ(key("ftp://ÄBC/"), key("ftp://äbc/")) << "full Unicode lower-casing";
  // Equal keys must hash alike, or a hash table would hold one server twice.
  EXPECT_EQ(ServerKeyHash{}(key("ftp://u@Host/")), ServerKeyHash{}(key("ftp://u@host:21/a")));
}

TEST(RemoteTarget, JoinsPathsAndMovesTargets) {
  RemoteTarget t = *parse_remote_target("sftp://me@h:2200/a");
  EXPECT_EQ(remote_target_at(t, "x/y").path, "/x/y");
  EXPECT_EQ(remote_target_at(t, "").path, "/");
  EXPECT_EQ(remote_target_at(t, "/p/").path, "/p/") << "taken unchanged";
  EXPECT_EQ(remote_target_at(t, "/p").port, 2200);
  EXPECT_EQ(remote_child_path("/", "a"), "/a");
  EXPECT_EQ(remote_child_path("/x", "a"), "/x/a");
  EXPECT_EQ(remote_child_path("/x/", "a"), "/x/a");
  EXPECT_EQ(remote_target_prefix(t), "sftp://me@h:2200/");
}

TEST(RemoteTarget, ProtocolTables) {
  EXPECT_EQ(protocol_kind_name(P::ftpes), "FTP with TLS (explicit)");
  EXPECT_EQ(protocol_kind_name(P::sftp), "SFTP (over SSH)");
  EXPECT_EQ(protocol_from_site_text("ftps_implicit"), P::ftps);
  EXPECT_EQ(protocol_from_site_text("ftps_explicit"), P::ftpes);
  EXPECT_EQ(protocol_from_site_text("sftp"), P::sftp);
  // An unknown text falls back to plain FTP instead of failing.
  EXPECT_EQ(protocol_from_site_text("gopher"), P::ftp);
  EXPECT_EQ(protocol_site_text(P::ftps), "ftps_implicit");
}

}  // namespace
}  // namespace orv::remote
