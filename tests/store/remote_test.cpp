/*
 * Covers saved FTP sites and their folders, known host fingerprints and random tips, each test on
 * its own store file. Saving under an existing key updates that row, so the tests save twice and
 * then look at both the list result and the raw table. Lookups that find nothing succeed with an
 * empty optional, which keeps them apart from failed calls.
 */
#include <gtest/gtest.h>

#include <set>

#include "store/remote.h"
#include "store/test_hooks.h"
#include "test_util.h"

namespace orv::store {
namespace {

using test::scalar;

// Builds a site that the store accepts, leaving the optional texts unset so that each test changes
// only the fields it is about.
FtpSite site(std::string id, std::optional<std::string> folder, std::string name) {
  FtpSite s;
  s.id = std::move(id);
  s.folder_id = std::move(folder);
  s.name = std::move(name);
  s.protocol = "sftp";
  s.host = "example.org";
  s.port = 22;
  s.auth = "password";
  s.passive = "inherit";
  return s;
}

TEST(Remote, SitesKeepEmptyTextsAsNullAndUpdateInPlace) {
  ScopedClock clock(&test::test_clock);
  test::g_test_now = 100;
  test::StoreFile file;
  auto& s = file.store;
  FtpSite a = site("a", std::nullopt, "Work");
  ASSERT_TRUE(store_save_ftp_site(s, a));
  EXPECT_EQ(scalar(s, "SELECT comment IS NULL AND username IS NULL AND initial_dir IS NULL FROM ftp_sites"), "1");
  // The unset texts are NULL in the table, yet the listed site equals the one saved, so reading
  // has to turn NULL back into the unset value.
  EXPECT_EQ(store_list_ftp_sites(s).value(), std::vector<FtpSite>{a});

  test::g_test_now = 200;
  a.auth = "key";
  a.key_path = "C:\\keys\\id_ed25519";
  a.comment = "main";
  a.username = "me";
  a.initial_dir = "/srv";
  a.port = 2222;
  ASSERT_TRUE(store_save_ftp_site(s, a));
  EXPECT_EQ(store_list_ftp_sites(s).value(), std::vector<FtpSite>{a});
  // The id is unchanged, so the save keeps created_at at 100 and moves only updated_at to 200.
  EXPECT_EQ(scalar(s, "SELECT created_at || '/' || updated_at FROM ftp_sites"), "100/200");

  FtpSite bad = site("b", std::nullopt, "Other");
  bad.protocol = "ftp";
  bad.auth = "agent";
  // The agent login is refused together with the ftp protocol. The empty list at the end also
  // shows that no row was left behind.
  EXPECT_FALSE(store_save_ftp_site(s, bad));
  ASSERT_TRUE(store_delete_ftp_site(s, "a"));
  ASSERT_TRUE(store_delete_ftp_site(s, "a"));
  EXPECT_TRUE(store_list_ftp_sites(s).value().empty());
}

TEST(Remote, SiteNamesAreUniquePerFolderAndFoldersCascade) {
  test::StoreFile file;
  auto& s = file.store;
  ASSERT_TRUE(store_save_ftp_folder(s, {"f", std::nullopt, "Clients"}));
  ASSERT_TRUE(store_save_ftp_folder(s, {"g", std::string("f"), "archive"}));
  ASSERT_TRUE(store_save_ftp_folder(s, {"h", std::nullopt, "Alpha"}));
  // Folders come back by name, ignoring case and nesting: byte order would put Clients before
  // archive.
  EXPECT_EQ(store_list_ftp_folders(s).value(),
            (std::vector<FtpFolder>{{"h", std::nullopt, "Alpha"}, {"g", std::string("f"), "archive"}, {"f", std::nullopt, "Clients"}}));
  // Saving h again both renames it and moves it under f, which makes it part of the branch deleted
  // below.
  ASSERT_TRUE(store_save_ftp_folder(s, {"h", std::string("f"), "Beta"}));
  EXPECT_EQ(scalar(s, "SELECT parent_id || name FROM ftp_folders WHERE id = 'h'"), "fBeta");

  ASSERT_TRUE(store_save_ftp_site(s, site("1", std::nullopt, "Work")));
  ASSERT_TRUE(store_save_ftp_site(s, site("2", std::string("g"), "work")));
  ASSERT_TRUE(store_save_ftp_site(s, site("3", std::string("g"), "Other")));
  // Clashes with Work because case is ignored and sites without a folder share one namespace. A
  // plain SQL unique index would let this through, as it treats NULL folder ids as distinct.
  EXPECT_FALSE(store_save_ftp_site(s, site("4", std::nullopt, "WORK")));
  auto names = store_list_ftp_sites(s).value();
  ASSERT_EQ(names.size(), 3u);
  EXPECT_EQ(names[0].name, "Other");

  // Takes g and h along, and with g the sites 2 and 3; site 1 has no folder and stays. The text
  // NULL below is how scalar shows group_concat over no rows.
  ASSERT_TRUE(store_delete_ftp_folder(s, "f"));
  EXPECT_EQ(scalar(s, "SELECT group_concat(id) FROM ftp_folders"), "NULL");
  EXPECT_EQ(scalar(s, "SELECT group_concat(id) FROM ftp_sites"), "1");
}

TEST(Remote, KnownHosts) {
  test::StoreFile file;
  auto& s = file.store;
  EXPECT_EQ(store_known_host_fingerprint(s, "Example.org", 22, "ssh-ed25519").value(), std::nullopt);
  ASSERT_TRUE(store_save_known_host(s, "Example.org", 22, "ssh-ed25519", "SHA256:one"));
  EXPECT_EQ(store_known_host_fingerprint(s, "EXAMPLE.ORG", 22, "ssh-ed25519").value(), "SHA256:one");
  EXPECT_EQ(store_known_host_fingerprint(s, "example.org", 2222, "ssh-ed25519").value(), std::nullopt);
  EXPECT_EQ(store_known_host_fingerprint(s, "example.org", 22, "ssh-rsa").value(), std::nullopt);
  // Host without case, port and key type together identify an entry. This save therefore replaces
  // the fingerprint but keeps the first spelling of the host, while the ssh-rsa key gets a row of
  // its own.
  ASSERT_TRUE(store_save_known_host(s, "example.ORG", 22, "ssh-ed25519", "SHA256:two"));
  ASSERT_TRUE(store_save_known_host(s, "example.org", 22, "ssh-rsa", "SHA256:rsa"));
  EXPECT_EQ(store_known_host_fingerprint(s, "example.org", 22, "ssh-ed25519").value(), "SHA256:two");
  EXPECT_EQ(scalar(s, "SELECT group_concat(host || ' ' || key_type) FROM (SELECT * FROM ftp_known_hosts ORDER BY id)"),
            "Example.org ssh-ed25519,example.org ssh-rsa");
}

TEST(Remote, RandomTipAvoidsTheLastOne) {
  test::StoreFile file;
  auto& s = file.store;
  std::set<int64_t> seen;
  for (int i = 0; i < 300; ++i) {
    auto tip = store_random_tip(s, 12).value();
    ASSERT_TRUE(tip);
    // Holds on every draw, not just usually: tip 12 is excluded as long as there are others to
    // choose from.
    ASSERT_NE(tip->id, 12);
    seen.insert(tip->id);
  }
  EXPECT_GT(seen.size(), 30u);  // drawn at random, not one fixed tip
  EXPECT_TRUE(store_random_tip(s, std::nullopt).value());
  test::exec(s, "DELETE FROM tips WHERE id <> 7");
  // With a single tip left, the last one shown is returned again rather than nothing; only an
  // empty table gives no tip.
  auto only = store_random_tip(s, 7).value();
  ASSERT_TRUE(only);
  EXPECT_EQ(only->id, 7);
  EXPECT_EQ(only->text, "Press * to filter the folder by name. Shift+F5 picks which kinds of file to show.");
  test::exec(s, "DELETE FROM tips");
  EXPECT_EQ(store_random_tip(s, 7).value(), std::nullopt);
}

}  // namespace
}  // namespace orv::store
