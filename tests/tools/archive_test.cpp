// The add-to-an-archive dialog's rules and where a whole archive extracts to.
#include <gtest/gtest.h>
#include <unistd.h>

#include "helpers.h"
#include "tools/archive.h"
#include "vfs/archive_kind.h"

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
  EXPECT_NE(archive_name_error("a:b", t.win(), 0), "");
  EXPECT_NE(archive_name_error("a:b", t.win(), 0), taken);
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

}  // namespace
}  // namespace orv::tools
