// The archive operations when the archive library can't be loaded: each says
// so, none crashes, none leaves anything behind, and what needs no library
// still works.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/temp_dir.h"
#include "tools.h"
#include "vfs/archive_create.h"
#include "vfs/archive_extract.h"
#include "vfs/archive_list.h"
#include "vfs/archive_reader.h"

namespace orv::vfs {
namespace {

TEST(ArchiveLibrary, WithoutItEveryOperationSaysSoAndLeavesNothing) {
  test::TempDir dir;
  // Made by python alone: the tools that make archives need the library too.
  ASSERT_TRUE(test::python(dir.host(), "import zipfile, tarfile, gzip, io\n"
                                       "zipfile.ZipFile('a.zip', 'w').writestr('in.txt', 'zip data')\n"
                                       "with tarfile.open('a.tar.gz', 'w:gz') as t:\n"
                                       "    i = tarfile.TarInfo('in.txt'); i.size = 3\n"
                                       "    t.addfile(i, io.BytesIO(b'tar'))\n"
                                       "open('a.txt.gz', 'wb').write(gzip.compress(b'single'))\n"));
  dir.write("src/f.txt", "source");
  dir.mkdir("out");
  // The library found first is a file that isn't one: the loader refuses it.
  dir.write("lib/libarchive.so.13");
  // The loader reads the search path when a process starts: the operations
  // run in a child started afresh with it.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const char* before = std::getenv("LD_LIBRARY_PATH");
  std::string kept = before ? before : "";
  ::setenv("LD_LIBRARY_PATH", dir.host_path("lib").c_str(), 1);
  EXPECT_EXIT(
      {
        std::string wrong;
        auto says = [&](const char* what, const std::string& text) {
          if (!text.starts_with("The specified module could not be found. ") ||
              text.find("libarchive.so.13") == std::string::npos)
            wrong += std::string(what) + ": " + text + "\n";
        };
        auto listed = list_archive(dir.win_path("a.zip"));
        says("list", listed ? "listed" : listed.error().text);
        auto folder = archive_folder_entries(dir.win_path("a.tar.gz"), "");
        says("folder", folder ? "listed" : folder.error().message);
        if (!folder && folder.error().kind != ListError::Other) wrong += "folder: not Other\n";
        auto reader = detail::open_reader(dir.win_path("a.zip"), ArchiveKind::Zip, nullptr);
        says("reader", reader ? "opened" : reader.error());
        for (const char* name : {"a.zip", "a.tar.gz", "a.txt.gz"}) {
          auto x = extract_archive_items(dir.win_path(name), {}, dir.win_path("out"), {});
          says(name, x ? "extracted" : x.error().text);
        }
        if (archive_needs_password(dir.win_path("a.zip"), {})) wrong += "needs a password\n";
        for (auto kind : {ArchiveKind::Zip, ArchiveKind::TarGz}) {
          auto made = create_archive({dir.win_path("src\\f.txt")}, dir.win_path("new"), kind, 2, nullptr, {});
          says("create", made ? "made" : made.error());
        }
        if (std::filesystem::exists(dir.host_path("new"))) wrong += "an archive file was left\n";
        if (!std::filesystem::is_empty(dir.host_path("out"))) wrong += "extraction made something\n";
        // A 7z is written by our own writer; a gzip file's one item is listed from its name.
        auto seven = create_archive({dir.win_path("src\\f.txt")}, dir.win_path("new.7z"), ArchiveKind::SevenZ, 2,
                                    nullptr, {});
        if (!seven) wrong += "7z: " + seven.error() + "\n";
        auto single = list_archive(dir.win_path("a.txt.gz"));
        if (!single || single->size() != 1 || single->front().path != "a.txt") wrong += "the gzip file isn't listed\n";
        std::fputs(wrong.c_str(), stderr);
        // The child's own folder: its exit runs no destructor.
        std::error_code ignored;
        std::filesystem::remove_all(dir.host(), ignored);
        std::exit(wrong.empty() ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
  if (before) ::setenv("LD_LIBRARY_PATH", kept.c_str(), 1);
  else ::unsetenv("LD_LIBRARY_PATH");
}

}  // namespace
}  // namespace orv::vfs
