// The add-to-an-archive dialog's rules, where a whole archive extracts to,
// and the check of a typed password.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>

#include "helpers.h"
#include "i18n/translate.h"
#include "tools/archive.h"
#include "vfs/archive_extract.h"
#include "vfs/archive_kind.h"
#include "vfs/archive_reader.h"

namespace orv::tools {
namespace {

TEST(ArchiveDialogRules, EachRowIsTheKindItsNameAndExtensionSay) {
  for (size_t i = 0; i < kArchiveDialogKinds.size(); ++i) {
    const auto& row = kArchiveDialogKinds[i];
    EXPECT_EQ(vfs::archive_kind_name(archive_dialog_kind(i)), row.stored_name);
    EXPECT_EQ(vfs::archive_kind(std::string("x") + std::string(row.extension)), archive_dialog_kind(i)) << row.label;
    EXPECT_EQ(archive_dialog_index(archive_dialog_kind(i)), i);
  }
  // The dialog's order is not the kinds' numbering: Tar + gzip is row 2, kind 3.
  EXPECT_EQ(archive_dialog_kind(2), core::ArchiveKind::TarGz);
  EXPECT_EQ(archive_dialog_kind(4), core::ArchiveKind::Tar);
  EXPECT_EQ(archive_dialog_kind(99), core::ArchiveKind::Tar);
  for (auto other : {core::ArchiveKind::Rar, core::ArchiveKind::Gz, core::ArchiveKind::Bz2})
    EXPECT_EQ(archive_dialog_index(other), 0u);
  EXPECT_EQ(archive_dialog_index(std::nullopt), 0u);
  EXPECT_TRUE(archive_dialog_row(1).password);
  EXPECT_FALSE(archive_dialog_row(2).password);
  EXPECT_EQ(compression_label(2), "Normal");
  EXPECT_EQ(compression_label(7), "Smallest");
}

TEST(ArchiveDialogRules, SuggestedNamesAndSummaries) {
  EXPECT_EQ(archive_base_name({"C:\\w\\report.txt"}, false, "w"), "report");
  EXPECT_EQ(archive_base_name({"C:\\w\\Photos"}, true, "w"), "Photos");
  EXPECT_EQ(archive_base_name({"C:\\w\\photos.2024"}, true, "w"), "photos.2024");
  EXPECT_EQ(archive_base_name({"C:\\w\\.gitignore"}, false, "w"), ".gitignore");
  EXPECT_EQ(archive_base_name({"C:\\Work\\a", "C:\\Work\\b", "C:\\Work\\c"}, false, "Work"), "Work");
  EXPECT_EQ(archive_summary({"C:\\w\\report.txt"}), "Adding report.txt");
  EXPECT_EQ(archive_summary({"C:\\w\\a", "C:\\w\\b", "C:\\w\\c"}), "Adding 3 items");
}

TEST(ArchiveDialogRules, TheArchivesFileNameFollowsTheKind) {
  struct Case {
    std::string typed;
    uint64_t kind;
    std::string file;
  };
  const std::vector<Case> cases = {
      {"backup", 0, "backup.zip"},      {" backup ", 2, "backup.tar.gz"}, {"x.tgz", 2, "x.tgz"},
      {"backup.zip", 1, "backup.7z"},   {"backup.7z", 1, "backup.7z"},    {"notes.txt", 1, "notes.txt.7z"},
      {"a.tar.bz2", 4, "a.tar"},        {"a.TAR", 4, "a.TAR"},             {"b", 9, "b.tar"},
  };
  for (const auto& c : cases) EXPECT_EQ(archive_file_name(c.typed, c.kind), c.file) << c.typed;
  EXPECT_EQ(rename_for_kind("report.zip", 2), "report.tar.gz");
  EXPECT_EQ(rename_for_kind("notes.txt", 1), "notes.txt.7z");
  EXPECT_EQ(rename_for_kind("   ", 1), "   ");
}

TEST(ArchiveDialogRules, WhatStopsCreate) {
  test::Tree t;
  t.dir.mkdir("report.zip");  // a folder of that name
  ASSERT_EQ(::symlink("nowhere", t.host("gone.zip").c_str()), 0);
  const std::string taken = "There's already something with that name there";
  EXPECT_EQ(archive_name_error("", t.win(), 0), "");
  EXPECT_EQ(archive_name_error("   ", t.win(), 0), "");
  EXPECT_EQ(archive_name_error("report", t.win(), 0), taken);
  EXPECT_EQ(archive_name_error("report.zip", t.win(), 0), taken);
  // Another kind whose target is free: no error.
  EXPECT_EQ(archive_name_error("report", t.win(), 1), "");
  // A link counts even when its target is gone.
  EXPECT_EQ(archive_name_error("gone", t.win(), 0), taken);
  // A name this file system holds is taken as it is typed; "/" is not.
  EXPECT_EQ(archive_name_error("a:b*", t.win(), 0), "");
  EXPECT_EQ(archive_name_error("a/b", t.win(), 0), "A name can't contain /");
  EXPECT_EQ(archive_name_error("..", t.win(), 0), "That name is reserved");
}

TEST(ArchiveExtraction, AWholeArchiveGoesIntoAFreeFolderBesideIt) {
  test::Tree t;
  t.write("in/photos.tar.gz", "x");
  EXPECT_EQ(whole_archive_target(t.win("in\\photos.tar.gz"), std::nullopt), t.win("in\\photos"));
  t.dir.mkdir("in/photos");
  EXPECT_EQ(whole_archive_target(t.win("in\\photos.tar.gz"), std::nullopt), t.win("in\\photos (2)"));
  t.write("in/photos (2)", "a file takes the name too");
  EXPECT_EQ(whole_archive_target(t.win("in\\photos.tar.gz"), std::nullopt), t.win("in\\photos (3)"));
  // Extracting elsewhere uses that folder.
  t.dir.mkdir("out");
  EXPECT_EQ(whole_archive_target(t.win("in\\photos.tar.gz"), t.win("out")), t.win("out\\photos"));
}

int run(const std::string& command) { return std::system(command.c_str()); }

// A wrong password that passes the one-byte check of the traditional zip
// encryption header of the file `name`: about one in 256 does, so a few
// hundred are tried.
std::string wrong_password_passing_the_header(const std::string& zip, const std::string& name) {
  for (int n = 0; n < 5000; ++n) {
    std::string candidate = "w" + std::to_string(n);
    auto reader = vfs::detail::open_reader(zip, core::ArchiveKind::Zip, &candidate);
    if (!reader) break;
    archive_entry* entry = nullptr;
    while (archive_read_next_header(reader->a.get(), &entry) >= ARCHIVE_WARN && vfs::detail::entry_name(entry) != name) {
    }
    if (!entry || vfs::detail::entry_name(entry) != name) break;
    char byte;
    if (archive_read_data(reader->a.get(), &byte, 1) >= 0 ||
        vfs::detail::reader_error(reader->a.get()).find("Incorrect passphrase") == std::string::npos)
      return candidate;
  }
  ADD_FAILURE() << "no password passes the header of " << name << " in " << zip;
  return {};
}

TEST(ArchivePassword, OnlyThePasswordWhoseChecksumMatchesIsTaken) {
  i18n::set_language("en");
  test::Tree t;
  t.write("in/big.txt", std::string(200000, 'b'));
  t.write("in/small.txt", "small but not empty");
  t.write("in/empty.txt", "");
  const std::string in = test::shell_quote(t.host("in"));
  struct Case {
    std::string name, make;
    bool header_check;  // a traditional header, which a wrong password may pass
  };
  const std::vector<Case> cases = {
      {"stored.zip", "zip -q -0 -P right ../stored.zip empty.txt big.txt small.txt", true},
      {"deflated.zip", "zip -q -9 -P right ../deflated.zip empty.txt big.txt small.txt", true},
      {"aes.zip", "7zz a -bso0 -bsp0 -tzip -mem=AES256 -pright ../aes.zip empty.txt big.txt small.txt", false},
      {"solid.7z", "7zz a -bso0 -bsp0 -pright ../solid.7z empty.txt small.txt big.txt", false},
  };
  const std::optional<std::string> refused("That isn't its password.");
  for (const auto& c : cases) {
    ASSERT_EQ(run("cd " + in + " && " + c.make), 0) << c.name;
    const std::string path = t.win(c.name);
    EXPECT_EQ(archive_password_problem(path, "right"), std::nullopt) << c.name;
    EXPECT_EQ(archive_password_problem(path, "wrong"), refused) << c.name;
    if (!c.header_check) continue;
    // Wrong passwords that a header's check byte lets through are still
    // refused: the smallest file with data is decrypted whole and its CRC
    // taken. One passes the first file's header, one the smallest's.
    for (const char* file : {"empty.txt", "small.txt"}) {
      const std::string passing = wrong_password_passing_the_header(path, file);
      EXPECT_EQ(archive_password_problem(path, passing), refused) << c.name << " " << file << " " << passing;
    }
  }
}

TEST(ArchivePassword, WrongPasswordsAreRefusedOnEveryFreshHeader) {
  i18n::set_language("en");
  test::Tree t;
  t.write("in/secret.txt", "hidden");
  // Each run of zip draws a new random header: one wrong password in 256
  // passes its check byte.
  constexpr int kArchives = 600;
  ASSERT_EQ(run("cd " + test::shell_quote(t.host("in")) + " && for i in $(seq " + std::to_string(kArchives) +
                "); do zip -q -P right ../$i.zip secret.txt || exit 1; done"),
            0);
  int taken = 0;
  for (int i = 1; i <= kArchives; ++i)
    if (archive_password_problem(t.win(std::to_string(i) + ".zip"), "wrong") != "That isn't its password.") ++taken;
  EXPECT_EQ(taken, 0);
  EXPECT_EQ(archive_password_problem(t.win("1.zip"), "right"), std::nullopt);
}

TEST(ArchivePassword, AnExtractionWithAPasswordThatOnlyPassesTheHeaderFailsThatFile) {
  test::Tree t;
  t.write("in/a.txt", std::string(5000, 'a'));
  t.write("in/b.txt", std::string(5000, 'b'));
  ASSERT_EQ(run("cd " + test::shell_quote(t.host("in")) + " && zip -q -0 -P right ../s.zip a.txt && zip -q -0 ../s.zip b.txt"),
            0);
  const std::string passing = wrong_password_passing_the_header(t.win("s.zip"), "a.txt");
  vfs::remember_archive_password(t.win("s.zip"), passing);
  t.dir.mkdir("out");
  auto result = vfs::extract_archive_items(t.win("s.zip"), {}, t.win("out"), nullptr);
  vfs::forget_archive_password(t.win("s.zip"));
  ASSERT_TRUE(result);
  ASSERT_EQ(result->failures.size(), 1u);
  EXPECT_EQ(result->failures[0].path, "a.txt");
  EXPECT_EQ(result->extracted, 1u);  // the file without a password
  EXPECT_EQ(test::command_lines("ls " + test::shell_quote(t.host("out"))), std::vector<std::string>{"b.txt"});
}

}  // namespace
}  // namespace orv::tools
