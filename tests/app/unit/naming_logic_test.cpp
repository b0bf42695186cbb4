// The naming dialogs' rules apart from the UI, on real folders: the
// new-folder names, the rename rows (companions, folder contents, the
// 20,000-item limit), the preview and its counts, typed and pasted names,
// following renames that ran, the in-place rename's end, presets and their
// export file, and the terminal's argument vector.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <thread>
#include <nlohmann/json.hpp>

#include "app/base/test_hooks.h"
#include "app/naming/inline_rename_check.h"
#include "app/naming/new_folder_check.h"
#include "app/naming/rename_items.h"
#include "app/naming/rename_presets.h"
#include "app/naming/rename_session.h"
#include "app/naming/terminal_here.h"
#include "core/path.h"
#include "records/rename.h"
#include "support/temp_dir.h"
#include "sys/files.h"
#include "sys/paths.h"

namespace orv::app {
namespace {

using core::RenameRowState;
using S = core::RenameRowState;
using Names = std::vector<std::string>;

bool exists(std::string_view path) { return sys::path_exists(path); }

core::RenameSource item(const test::TempDir& dir, const std::string& name, bool folder = false) {
  core::RenameSource s;
  s.folder = dir.win();
  s.name = name;
  s.is_folder = folder;
  return s;
}

Names names_of(const std::vector<core::RenameSource>& rows) {
  Names out;
  for (const auto& r : rows) out.push_back(r.name);
  return out;
}

// The output of a command, and its exit status.
std::pair<std::string, int> run(const std::string& command, const std::string& input = {}) {
  std::string in_file = "/tmp/orv-naming-in-" + std::to_string(::getpid());
  FILE* f = std::fopen(in_file.c_str(), "wb");
  std::fwrite(input.data(), 1, input.size(), f);
  std::fclose(f);
  FILE* p = ::popen((command + " < " + in_file).c_str(), "r");
  std::string out;
  char buf[4096];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  int rc = ::pclose(p);
  ::unlink(in_file.c_str());
  return {out, rc};
}

// ---- The new-folder dialog -------------------------------------------------

TEST(NewFolderNames, ListsPreviewsAndProblems) {
  test::TempDir dir;
  dir.mkdir("There");
  dir.mkdir("Also");
  // Lengths in bytes of the host's form: the folder and its slash.
  const size_t base = dir.host().size() + 1;
  auto line = [](std::string count, size_t path) {
    return count + " · path " + std::to_string(path) + " of 4,095 bytes";
  };
  auto several = [](size_t n, size_t path) {
    return std::to_string(n) + " folders · longest path " + std::to_string(path) + " of 4,095 bytes";
  };
  struct Case {
    std::string text;
    std::string problem;
    std::string warning;
    Names folders;
  } cases[] = {
      {"2026\\Q<1-4>|Archive", "", several(5, base + 12),
       {"2026\\Q1", "2026\\Q2", "2026\\Q3", "2026\\Q4", "2026\\Archive"}},
      {"Reports", "", line("7 bytes", base + 7), {}},
      {"a\\b", "", line("3 bytes", base + 3), {"a\\b"}},
      // A character outside the Basic Multilingual Plane takes four bytes.
      {"Fotos \xF0\x9F\x93\xB7", "", line("10 bytes", base + 10), {}},
      {"There", "That folder is already here", line("5 bytes", base + 5), {}},
      {"There\nNew", "", several(2, base + 5), {"There", "New"}},
      {"There|Also", "Those folders are all here already", several(2, base + 5), {"There", "Also"}},
      // A name that would lead elsewhere or hold nothing is refused with its message.
      {"..\\x", "“..”: That name is reserved", "", {}},
      {"/x", "“/x” has an empty folder name between slashes", "", {}},
      {"a//b", "“a//b” has an empty folder name between slashes", "", {}},
      // What this file system holds is a name: ":" and "*" are characters, of one byte each.
      {"a:b*", "", line("4 bytes", base + 4), {}},
      {"", "", "", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    NewFolderCheck check = check_new_folders(dir.win(), c.text, exists);
    EXPECT_EQ(check.problem, c.problem);
    EXPECT_EQ(check.warning, c.warning);
    EXPECT_EQ(check.folders, c.folders);
    EXPECT_FALSE(check.too_long);
  }
}

TEST(NewFolderNames, ManyFoldersAndLongPaths) {
  test::TempDir dir;
  NewFolderCheck many = check_new_folders(dir.win(), "F<1-250>", exists);
  ASSERT_EQ(many.paths.size(), 250u);
  ASSERT_EQ(many.folders.size(), 201u);
  EXPECT_EQ(many.folders[199], "F200");
  EXPECT_EQ(many.folders[200], "\u2026and 50 more");

  // Paths over 259 characters are this system's own: nothing to say.
  std::string name = std::string(200, 'x') + "\\" + std::string(200, 'y');
  NewFolderCheck longer = check_new_folders(dir.win(), name, exists);
  EXPECT_FALSE(longer.too_long);
  EXPECT_EQ(longer.problem, "");
  EXPECT_EQ(longer.warning, "401 bytes · path " + std::to_string(dir.host().size() + 402) + " of 4,095 bytes");

  // A name of 255 bytes is taken, one of 256 refused; a path of 4,095 bytes is taken, one of 4,096 stops Create.
  EXPECT_EQ(check_new_folders(dir.win(), std::string(255, 'n'), exists).problem, "");
  EXPECT_NE(check_new_folders(dir.win(), std::string(256, 'n'), exists).problem, "");
  const size_t room = 4095 - dir.host().size() - 1;  // the bytes after the folder's slash
  std::string steps;
  while (steps.size() + 201 <= room) steps += std::string(200, 's') + "\\";
  const std::string fits = steps + std::string(room - steps.size(), 'e');
  NewFolderCheck at_limit = check_new_folders(dir.win(), fits, exists);
  EXPECT_FALSE(at_limit.too_long);
  EXPECT_EQ(at_limit.problem, "");
  EXPECT_EQ(at_limit.warning, std::to_string(room) + " bytes · path 4,095 of 4,095 bytes");
  NewFolderCheck over = check_new_folders(dir.win(), fits + "e", exists);
  EXPECT_TRUE(over.too_long);
  EXPECT_EQ(over.problem, "The longest path is 4,096 bytes; this system takes 4,095 at the most");
  EXPECT_EQ(over.warning, std::to_string(room + 1) + " bytes · path 4,096 of 4,095 bytes");
}

TEST(NewFolderNames, SuggestedNameAndThenChoice) {
  test::TempDir dir;
  EXPECT_EQ(suggested_folder_name(dir.win()), "New folder");
  dir.mkdir("New folder");
  dir.write("New folder (2)");  // a file takes the name too
  EXPECT_EQ(suggested_folder_name(dir.win()), "New folder (3)");
  EXPECT_EQ(new_folder_then_of(std::nullopt), NewFolderThen::Stay);
  EXPECT_EQ(new_folder_then_of(3), NewFolderThen::OpenTab);
  EXPECT_EQ(new_folder_then_of(5), NewFolderThen::Stay);
  EXPECT_EQ(new_folder_then_of(-1), NewFolderThen::Stay);
  EXPECT_EQ(new_folder_then_label(NewFolderThen::OtherTab), "New tab in the other display");
}

// ---- Rename rows ---------------------------------------------------------------

TEST(RenameRows, CompanionsGoWithTheirFile) {
  test::TempDir dir;
  for (const char* name : {"photo.jpg", "Photo.XMP", "photo.jpg.bak", "photo", "photo.png", "other.txt"})
    dir.write(name);
  // photo.jpg takes photo, photo.png and Photo.XMP (same stem, any case), not photo.jpg.bak.
  auto one = expand_rename_items({item(dir, "photo.jpg")}, false, true);
  EXPECT_EQ(names_of(one.items), (Names{"photo.jpg", "photo", "photo.png", "Photo.XMP"}));
  EXPECT_EQ(one.items[1].companion_of, std::optional<size_t>(0));
  EXPECT_EQ(one.items[3].companion_of, std::optional<size_t>(0));
  // Two selected files: the shared companions go with each, a selected file never.
  auto two = expand_rename_items({item(dir, "photo.jpg"), item(dir, "photo.png")}, false, true);
  EXPECT_EQ(names_of(two.items), (Names{"photo.jpg", "photo", "Photo.XMP", "photo.png", "photo", "Photo.XMP"}));
  EXPECT_EQ(two.items[4].companion_of, std::optional<size_t>(3));
  // Without an extension, or a folder: no companions.
  EXPECT_EQ(expand_rename_items({item(dir, "photo")}, false, true).items.size(), 1u);
  EXPECT_EQ(expand_rename_items({item(dir, "photo.jpg")}, false, false).items.size(), 1u);
}

TEST(RenameRows, FolderContentsDepthFirstLinksNotEntered) {
  test::TempDir dir;
  dir.write("top/b.txt");
  dir.write("top/A/inner.txt");
  dir.write("elsewhere/secret.txt");
  ASSERT_EQ(::symlink(dir.host_path("elsewhere").c_str(), dir.host_path("top/link").c_str()), 0);
  auto rows = expand_rename_items({item(dir, "top", true)}, true, false);
  EXPECT_FALSE(rows.truncated);
  EXPECT_EQ(names_of(rows.items), (Names{"top", "A", "inner.txt", "b.txt", "link"}));
  EXPECT_EQ(rows.items[2].folder, dir.win_path("top\\A"));
  EXPECT_TRUE(rows.items[1].is_folder);
  EXPECT_FALSE(rows.items[4].is_folder);
}

TEST(RenameRows, TheWalkStopsAtTheLimit) {
  test::TempDir dir;
  dir.mkdir("big");
  for (size_t i = 0; i < kRenameItemLimit + 5; ++i) {
    int fd = ::open(dir.host_path("big/f" + std::to_string(i)).c_str(), O_CREAT | O_WRONLY, 0644);
    ASSERT_GE(fd, 0);
    ::close(fd);
  }
  dir.mkdir("second");
  dir.write("second/x");
  auto rows = expand_rename_items({item(dir, "big", true), item(dir, "second", true)}, true, false);
  EXPECT_TRUE(rows.truncated);
  // The limit, plus the later selected folder itself, not walked.
  ASSERT_EQ(rows.items.size(), kRenameItemLimit + 1);
  EXPECT_EQ(rows.items.back().name, "second");
}

TEST(RenameRows, PathsFollowRenamesByWholeSteps) {
  const RenamePairs a_to_x{{"C:\\A", "C:\\X"}};
  struct Case {
    const char* path;
    RenamePairs pairs;
    const char* out;
  } cases[] = {
      {"C:\\A\\B\\c.txt", a_to_x, "C:\\X\\B\\c.txt"},
      {"C:\\a\\b\\c.txt", {{"c:\\a\\b", "c:\\a\\d"}}, "c:\\a\\d\\c.txt"},
      {"C:\\AB\\c.txt", a_to_x, "C:\\AB\\c.txt"},
      {"c:\\a", a_to_x, "C:\\X"},
      {"C:\\A\\f", {{"C:\\A", "C:\\B"}, {"C:\\B\\f", "C:\\B\\g"}}, "C:\\B\\f"},
      {"C:\\A\\f", {}, "C:\\A\\f"},
      // Upper-casing changes byte lengths (ı → I, ﬀ → FF): the rest is cut at a
      // separator, never inside a character.
      {"C:\\\xC4\xB1x\\\xEF\xAC\x80.txt", {{"C:\\\xC4\xB1x", "C:\\y"}}, "C:\\y\\\xEF\xAC\x80.txt"},
      {"C:\\\xEF\xAC\x80\\\xC4\xB1\\n", {{"C:\\\xEF\xAC\x80\\\xC4\xB1", "C:\\\xEF\xAC\x80\\z"}}, "C:\\\xEF\xAC\x80\\z\\n"},
  };
  for (const auto& c : cases) EXPECT_EQ(remap_renamed_path(c.path, c.pairs), c.out) << c.path;
  core::RenameSource s;
  s.folder = "C:\\A\\B";
  s.name = "c.txt";
  auto moved = remap_rename_item(s, a_to_x);
  EXPECT_EQ(moved.folder, "C:\\X\\B");
  EXPECT_EQ(moved.name, "c.txt");
}

// The path after the pairs, each pair tested in turn from the last to the first.
std::string remapped_pair_by_pair(std::string current, const RenamePairs& pairs) {
  for (auto it = pairs.rbegin(); it != pairs.rend(); ++it) {
    const std::string key = core::path_key(current), old_key = core::path_key(it->first);
    if (key == old_key) {
      current = it->second;
    } else if (key.size() > old_key.size() && key.starts_with(old_key) && key[old_key.size()] == '\\') {
      // Cut after as many separators as the old key holds.
      const auto steps = std::count(old_key.begin(), old_key.end(), '\\');
      size_t cut = 0;
      for (long n = 0; n <= steps && cut != std::string::npos; ++n) cut = current.find('\\', n ? cut + 1 : 0);
      current = it->second + current.substr(cut == std::string::npos ? current.size() : cut);
    }
  }
  return current;
}

// Folders renamed before and after their contents, in other letter cases,
// renamed twice and onto each other's old names: following the pairs by their
// keys lands where testing every pair does.
TEST(RenameRows, RemapperAgreesWithEveryPairTested) {
  const RenamePairs pairs{
      {"C:\\r\\a\\f1", "C:\\r\\a\\g1"},  {"C:\\r\\A", "C:\\r\\b"},
      {"C:\\R\\b\\G1", "C:\\r\\b\\h1"},  {"c:\\r\\b\\sub\\x", "C:\\r\\b\\sub\\y"},
      {"C:\\r\\c", "C:\\r\\a"},              {"C:\\r\\a\\sub", "C:\\r\\a\\\xC3\x84"},
      {"C:\\r\\\xC3\xA4x", "C:\\r\\z"},     {"C:\\r\\b", "C:\\r\\c"},
  };
  const char* paths[] = {"C:\\r\\a\\f1",       "C:\\r\\a\\f2",        "C:\\r\\A\\sub\\x\\deep",
                         "C:\\r\\b\\g1",       "C:\\r\\c\\sub",       "C:\\r\\\xC3\x84X\\n",
                         "C:\\r\\ab\\f1",      "C:\\r",                   "C:\\r\\b"};
  for (size_t n = 0; n <= pairs.size(); ++n) {
    const RenamePairs some(pairs.begin(), pairs.begin() + static_cast<long>(n));
    RenameRemapper grown;
    for (const auto& pair : some) grown.add(pair);
    for (const char* path : paths) {
      const std::string want = remapped_pair_by_pair(path, some);
      EXPECT_EQ(remap_renamed_path(path, some), want) << n << " " << path;
      EXPECT_EQ(grown.remap(path), want) << n << " " << path;
    }
  }
}

// The probe of a preview answers as the disk does, before and after it reads
// the folder's names: a file and a folder are there, other names and
// spellings are not, a missing folder holds nothing; a link that leads
// nowhere takes its name.
TEST(RenameRows, PathProbeAnswersAsTheDisk) {
  test::TempDir dir;
  for (int i = 0; i < 100; ++i) dir.write("f" + std::to_string(i) + ".txt");
  dir.mkdir("sub");
  ASSERT_EQ(::symlink("/nowhere/at/all", dir.host_path("dangling").c_str()), 0);
  RenamePathProbe probe;
  for (int round = 0; round < 3; ++round) {
    for (int i = 0; i < 100; ++i) {
      EXPECT_TRUE(probe(dir.win_path("f" + std::to_string(i) + ".txt"))) << round << " " << i;
      EXPECT_FALSE(probe(dir.win_path("g" + std::to_string(i) + ".txt"))) << round << " " << i;
    }
    EXPECT_TRUE(probe(dir.win_path("sub")));
    for (const char* other : {"F1.TXT", "missing\\f1.txt"})
      EXPECT_EQ(probe(dir.win_path(other)), rename_path_exists(dir.win_path(other))) << other;
  }
  EXPECT_TRUE(probe(dir.win_path("dangling")));
  // Questions that go back and forth between two folders, past the listing of both.
  for (int i = 0; i < 80; ++i) dir.write("sub/s" + std::to_string(i));
  for (int i = 0; i < 80; ++i) {
    const std::string name = "s" + std::to_string(i);
    EXPECT_TRUE(probe(dir.win_path("sub\\" + name))) << i;
    EXPECT_FALSE(probe(dir.win_path(name))) << i;
    EXPECT_TRUE(probe(dir.win_path("f" + std::to_string(i) + ".txt"))) << i;
    EXPECT_FALSE(probe(dir.win_path("sub\\f" + std::to_string(i) + ".txt"))) << i;
  }
}

// A probe kept from one preview to the next reads a folder's names again
// whenever the folder may have changed since: a file made or removed after a
// reading is seen, also one made when the folder's time stayed as it was
// (a coarse clock) so soon after a change. The same whether the names were
// read for the questions of a preview or ahead of the next one.
TEST(RenameRows, PathProbeKeptForTheNextPreviewSeesChanges) {
  for (const bool ahead : {false, true}) {
    SCOPED_TRACE(ahead ? "read ahead" : "read when asked");
    test::TempDir dir;
    std::vector<core::RenameSource> rows;
    for (int i = 0; i < 100; ++i) {
      const std::string name = "f" + std::to_string(i) + ".txt";
      dir.write(name);
      rows.push_back(core::RenameSource{.folder = dir.win(), .name = name});
    }
    auto folder_time = [&] {
      struct stat st {};
      EXPECT_EQ(::stat(dir.host().c_str(), &st), 0);
      return st.st_mtim;
    };
    auto set_folder_time = [&](struct timespec t) {
      const struct timespec times[2] = {t, t};
      ASSERT_EQ(::utimensat(AT_FDCWD, dir.host().c_str(), times, 0), 0);
    };
    RenamePathProbe probe;
    // Read ahead: too few questions for a reading of their own, the names read after them.
    auto ask_all = [&](const std::string& what) {
      probe.next_preview();
      for (int i = 0; i < (ahead ? 10 : 100); ++i)
        EXPECT_TRUE(probe(dir.win_path("f" + std::to_string(i) + ".txt"))) << what << i;
      if (ahead) probe.read_ahead(rows);
    };
    // Read just after a change, then changed again with the same time.
    ask_all("fresh folder ");
    const struct timespec changed = folder_time();
    dir.write("late.txt");
    set_folder_time(changed);
    ask_all("same time ");
    EXPECT_TRUE(probe(dir.win_path("late.txt")));
    // Read long after its last change, then changed.
    struct timespec settled = folder_time();
    settled.tv_sec -= 60;
    set_folder_time(settled);
    ask_all("settled ");
    EXPECT_FALSE(probe(dir.win_path("later.txt")));
    dir.write("later.txt");
    ask_all("made ");
    EXPECT_TRUE(probe(dir.win_path("later.txt")));
    set_folder_time(settled);
    ask_all("settled again ");
    ASSERT_EQ(::unlink(dir.host_path("later.txt").c_str()), 0);
    ask_all("removed ");
    EXPECT_FALSE(probe(dir.win_path("later.txt")));
    EXPECT_TRUE(probe(dir.win_path("late.txt")));
  }
}

// ---- The rename preview --------------------------------------------------------

class RenamePreview : public testing::Test {
 protected:
  RenameSession open(std::vector<core::RenameSource> items, core::RenameSpec spec) {
    return new_rename_session(dir_.win(), std::move(items), std::move(spec));
  }
  std::vector<S> states(const RenameView& v) {
    std::vector<S> out;
    for (const auto& r : v.rows) out.push_back(r.state);
    return out;
  }
  Names new_names(const RenameView& v) {
    Names out;
    for (const auto& r : v.rows) out.push_back(r.new_name);
    return out;
  }
  test::TempDir dir_;
};

core::RenameSpec replace(std::string old, std::string with) {
  core::RenameSpec spec = default_rename_spec();
  spec.mode = core::RenameMode::find_replace;
  spec.old = std::move(old);
  spec.new_ = std::move(with);
  return spec;
}

// Previews are planned apart from the session: only the one asked for last
// is taken, and nothing renames by a plan older than the rule.
TEST_F(RenamePreview, OnlyTheLastPreviewAskedIsTaken) {
  for (const char* n : {"a.txt", "b.txt"}) dir_.write(n);
  auto s = open({item(dir_, "a.txt"), item(dir_, "b.txt")}, replace(".txt", "-1.txt"));
  show_rename_preview(s, exists);
  ASSERT_TRUE(rename_pairs_to_apply(s));

  RenamePreviewRequest first = ask_rename_preview(s);
  refresh_rename_spec(s, replace(".txt", "-2.txt"), false);
  RenamePreviewRequest second = ask_rename_preview(s);
  EXPECT_GT(second.serial, first.serial);
  // Meanwhile the plan held is older than the rule: nothing to apply.
  EXPECT_FALSE(rename_preview_current(s));
  EXPECT_FALSE(rename_pairs_to_apply(s));
  EXPECT_EQ(rename_view(s).summary, "2 to rename");  // the rest shows at once

  // The second comes back first, and gives back the plan it replaces; the
  // first, late, is dropped and replaces nothing.
  core::RenamePlan replaced;
  EXPECT_TRUE(take_rename_preview(s, plan_rename_preview(second, exists), &replaced));
  ASSERT_EQ(replaced.items.size(), 2u);
  EXPECT_EQ(replaced.items[0].new_name, "a-1.txt");
  EXPECT_EQ(s.plan.items[0].new_name, "a-2.txt");
  EXPECT_FALSE(take_rename_preview(s, plan_rename_preview(first, exists), &replaced));
  EXPECT_EQ(replaced.items[0].new_name, "a-1.txt");
  EXPECT_EQ(s.plan.items[0].new_name, "a-2.txt");
  auto pairs = rename_pairs_to_apply(s);
  ASSERT_TRUE(pairs);
  EXPECT_EQ(pairs->front().second, dir_.win_path("a-2.txt"));

  // A planning stopped gives nothing to show; a preview of another session never fits.
  std::stop_source stop;
  stop.request_stop();
  RenamePreviewRequest third = ask_rename_preview(s);
  EXPECT_TRUE(plan_rename_preview(third, exists, stop.get_token()).lines.empty());
  auto other = open({item(dir_, "a.txt")}, replace(".txt", "-3.txt"));
  EXPECT_FALSE(take_rename_preview(other, plan_rename_preview(third, exists)));
  EXPECT_TRUE(take_rename_preview(s, plan_rename_preview(third, exists)));

  // New rows drop the plan at once: its rows no longer fit them.
  auto spec = s.spec;
  spec.recursive = true;
  refresh_rename_spec(s, spec, false);
  EXPECT_TRUE(s.plan.items.empty() && s.shown.empty());
  EXPECT_FALSE(start_rename_row_edit(s, 0));
}

TEST_F(RenamePreview, CountsClashesAndNumbering) {
  for (const char* n : {"a-1.txt", "a-2.txt", "b.txt", "c.txt", "a 1.txt"}) dir_.write(n);
  auto s = open({item(dir_, "a-1.txt"), item(dir_, "a-2.txt"), item(dir_, "b.txt"), item(dir_, "c.txt")},
                replace("-", " "));
  EXPECT_EQ(rename_dialog_title(s.items), "Rename 4 items");
  EXPECT_EQ(rename_dialog_title({item(dir_, "a.txt")}), "Rename \u201Ca.txt\u201D");
  RenameView v = show_rename_preview(s, exists);
  // "a 1.txt" is there already.
  EXPECT_EQ(states(v), (std::vector<S>{S::Clash, S::ToRename, S::NotMatched, S::NotMatched}));
  EXPECT_EQ(v.summary, "1 to rename · 1 clash · 2 not matched");
  EXPECT_FALSE(v.can_rename);
  EXPECT_EQ(v.case_label, "Leave as typed");

  // "Number names that clash".
  auto spec = s.spec;
  spec.auto_number = true;
  refresh_rename_spec(s, spec, false);
  v = show_rename_preview(s, exists);
  EXPECT_EQ(new_names(v)[0], "a 1 (2).txt");
  EXPECT_EQ(v.rows[0].note, "Numbered: a 1.txt is taken");
  EXPECT_EQ(v.summary, "2 to rename · 2 not matched");
  EXPECT_TRUE(v.can_rename);

  // Hide unchanged keeps rows to rename, clashes, invalid and left-out ones.
  toggle_rename_row(s, 1);
  refresh_rename_spec(s, spec, true);
  v = show_rename_preview(s, exists);
  EXPECT_EQ(states(v), (std::vector<S>{S::ToRename, S::LeftOut}));
  EXPECT_EQ(v.summary, "1 to rename · 2 not matched · 1 left out");
  // Shown rows count among the shown ones: taking it back.
  toggle_rename_row(s, 1);
  v = show_rename_preview(s, exists);
  EXPECT_EQ(states(v), (std::vector<S>{S::ToRename, S::ToRename}));
}

TEST_F(RenamePreview, TypedAndPastedNamesAreOneLeafEach) {
  for (const char* n : {"a.txt", "b.txt", "c.txt"}) dir_.write(n);
  auto s = open({item(dir_, "a.txt"), item(dir_, "b.txt"), item(dir_, "c.txt")}, replace("zz", "yy"));
  RenameView v = show_rename_preview(s, exists);
  EXPECT_EQ(v.summary, "0 to rename · 3 not matched");

  auto editor = start_rename_row_edit(s, 1);
  ASSERT_TRUE(editor);
  EXPECT_EQ(editor->text, "b.txt");
  EXPECT_EQ(editor->text_length, 5);
  EXPECT_EQ(editor->select_length, 1);
  EXPECT_EQ(editor->serial, 1u);
  EXPECT_EQ(show_rename_preview(s, exists).selected_row, 1);
  // The same name adds no typed name; a new one does and reads "(typed)".
  finish_rename_row_edit(s, true, " b.txt ");
  EXPECT_TRUE(s.typed.empty());
  start_rename_row_edit(s, 1);
  finish_rename_row_edit(s, true, "  \u00DCber.txt\t");
  v = show_rename_preview(s, exists);
  EXPECT_EQ(v.rows[1].new_name, "\u00DCber.txt");
  EXPECT_TRUE(v.rows[1].typed);
  EXPECT_EQ(v.selected_row, -1);
  // Cancelled: nothing changes; an empty text drops the typed name.
  start_rename_row_edit(s, 1);
  finish_rename_row_edit(s, false, "");
  EXPECT_EQ(s.typed.size(), 1u);
  start_rename_row_edit(s, 1);
  finish_rename_row_edit(s, true, "   ");
  EXPECT_TRUE(s.typed.empty());
  // A typed name with a separator or ".." is refused at once (a backslash is a character of the name).
  start_rename_row_edit(s, 0);
  finish_rename_row_edit(s, true, "../evil.txt");
  v = show_rename_preview(s, exists);
  EXPECT_EQ(v.rows[0].state, S::InvalidName);
  EXPECT_FALSE(v.can_rename);

  // Copy names: the old names, CR LF between, none after the last.
  EXPECT_EQ(rename_names_text(s), "a.txt\r\nb.txt\r\nc.txt");
  EXPECT_EQ(copied_names_note(3), "Copied 3 names");

  // Paste: the lines go to the rows not left out, hidden ones included.
  toggle_rename_row(s, 0);
  paste_rename_names(s, "x.txt\r\n\r\n  y.txt  \n");
  EXPECT_EQ(*s.note, "Pasted 2 names");
  v = show_rename_preview(s, exists);
  EXPECT_EQ(new_names(v), (Names{"a.txt", "x.txt", "y.txt"}));
  EXPECT_EQ(v.summary, "Pasted 2 names. 2 to rename · 1 left out");
  toggle_rename_row(s, 0);
  paste_rename_names(s, "p.txt\nq.txt");
  EXPECT_EQ(*s.note, "Pasted 2 names for 3 items");
  paste_rename_names(s, " \r\n");
  EXPECT_EQ(*s.note, "The clipboard has no text");
  // A field's change drops the note.
  refresh_rename_spec(s, s.spec, false);
  EXPECT_FALSE(s.note);
}

TEST_F(RenamePreview, PastedNamesSkipTheRowsLeftOut) {
  const Names files{"a.txt", "b.txt", "c.txt", "d.txt", "e.txt"};
  struct Case {
    std::vector<size_t> left_out;
    const char* clipboard;
    Names after;
  } cases[] = {
      {{1}, "n0\nn1\nn2\nn3", {"n0", "b.txt", "n1", "n2", "n3"}},
      {{0, 4}, "n0\r\nn1\r\nn2\r\nextra", {"a.txt", "n0", "n1", "n2", "e.txt"}},
      {{1, 2}, "only", {"only", "b.txt", "c.txt", "d.txt", "e.txt"}},  // fewer lines: the rest keep their names
  };
  for (const char* n : {"a.txt", "b.txt", "c.txt", "d.txt", "e.txt"}) dir_.write(n);
  for (const Case& c : cases) {
    std::vector<core::RenameSource> items;
    for (const std::string& n : files) items.push_back(item(dir_, n));
    auto s = open(items, replace("zz", "yy"));
    show_rename_preview(s, exists);
    for (size_t row : c.left_out) toggle_rename_row(s, row);
    paste_rename_names(s, c.clipboard);
    EXPECT_EQ(new_names(show_rename_preview(s, exists)), c.after) << c.clipboard;
  }
}

TEST_F(RenamePreview, CompanionsFolderContentsAndTheLimitLine) {
  dir_.write("photo.jpg");
  dir_.write("photo.XMP");
  dir_.write("trip/day-1.txt");
  auto spec = replace("photo", "beach");
  spec.companions = true;
  auto s = open({item(dir_, "photo.jpg")}, spec);
  RenameView v = show_rename_preview(s, exists);
  EXPECT_EQ(new_names(v), (Names{"beach.jpg", "beach.XMP"}));
  EXPECT_EQ(v.rows[1].note, "Goes with photo.jpg");

  // Folders and their contents: the shown old name holds the sub-folder.
  spec = replace("-", " ");
  spec.recursive = true;
  s = open({item(dir_, "trip", true)}, spec);
  s.typed[0] = "x";  // collected again when a row flag changes
  v = show_rename_preview(s, exists);
  EXPECT_EQ(v.rows[1].old_name, "trip\\day-1.txt");
  EXPECT_EQ(v.rows[1].new_name, "day 1.txt");
  spec.recursive = false;
  refresh_rename_spec(s, spec, false);
  EXPECT_TRUE(s.typed.empty());
  EXPECT_EQ(s.rows.size(), 1u);

  s.truncated = true;
  EXPECT_EQ(show_rename_preview(s, exists).summary, "Only the first 20000 items. 0 to rename · 1 not matched");
}

TEST_F(RenamePreview, AfterTheRenameItemsFollowAndUndoBringsThemBack) {
  dir_.write("trip-2026/day-1.txt");
  dir_.write("trip-2026/day-2.txt");
  auto spec = replace("-", "_");
  spec.recursive = true;
  auto s = open({item(dir_, "trip-2026", true)}, spec);
  RenameView v = show_rename_preview(s, exists);
  ASSERT_TRUE(v.can_rename);
  auto pairs = rename_pairs_to_apply(s);
  ASSERT_TRUE(pairs);
  // Deepest first: the files before their folder.
  EXPECT_EQ(pairs->back().first, dir_.win_path("trip-2026"));
  s.pending = PendingRename{"job-1", *pairs, std::nullopt};
  EXPECT_FALSE(show_rename_preview(s, exists).can_rename);
  // The job renames the files and the folder, but day-2 fails.
  ASSERT_EQ(::rename(dir_.host_path("trip-2026/day-1.txt").c_str(), dir_.host_path("trip-2026/day_1.txt").c_str()), 0);
  ASSERT_EQ(::rename(dir_.host_path("trip-2026").c_str(), dir_.host_path("trip_2026").c_str()), 0);
  finish_pending_rename(s, exists, 7);
  EXPECT_EQ(*s.note, "Renamed 2 items");
  EXPECT_EQ(s.items[0].name, "trip_2026");
  EXPECT_EQ(names_of(s.rows), (Names{"trip_2026", "day_1.txt", "day-2.txt"}));
  EXPECT_EQ(s.rows[2].folder, dir_.win_path("trip_2026"));
  v = show_rename_preview(s, exists);
  EXPECT_TRUE(v.can_undo);
  EXPECT_EQ(v.summary, "Renamed 2 items. 1 to rename · 2 not matched");

  // Undo: once the old names are back, so are the dialog's rows.
  s.undo_job = "job-2";
  EXPECT_FALSE(show_rename_preview(s, exists).can_undo);
  ASSERT_EQ(::rename(dir_.host_path("trip_2026").c_str(), dir_.host_path("trip-2026").c_str()), 0);
  ASSERT_EQ(::rename(dir_.host_path("trip-2026/day_1.txt").c_str(), dir_.host_path("trip-2026/day-1.txt").c_str()), 0);
  finish_rename_undo(s, exists);
  EXPECT_EQ(names_of(s.rows), (Names{"trip-2026", "day-1.txt", "day-2.txt"}));
  v = show_rename_preview(s, exists);
  EXPECT_FALSE(v.can_undo);
  EXPECT_EQ(v.summary, "Undone. 3 to rename");
}

// A preview shares the session's rows rather than copying them; rows the
// session changes later (a rename's end) leave a preview asked before with
// the rows it was asked for, and the next preview has the new ones.
TEST_F(RenamePreview, APreviewKeepsTheRowsItWasAskedFor) {
  for (const char* n : {"a-1.txt", "b-1.txt"}) dir_.write(n);
  auto s = open({item(dir_, "a-1.txt"), item(dir_, "b-1.txt")}, replace("-", "_"));
  show_rename_preview(s, exists);
  auto pairs = rename_pairs_to_apply(s);
  ASSERT_TRUE(pairs);
  const RenamePreviewRequest asked = ask_rename_preview(s);
  EXPECT_EQ(&asked.rows.get(), &s.rows.get());
  s.pending = PendingRename{"job-1", *pairs, std::nullopt};
  for (const char* n : {"a", "b"})
    ASSERT_EQ(::rename(dir_.host_path(std::string(n) + "-1.txt").c_str(),
                       dir_.host_path(std::string(n) + "_1.txt").c_str()),
              0);
  finish_pending_rename(s, exists, 7, true);
  EXPECT_EQ(names_of(asked.rows), (Names{"a-1.txt", "b-1.txt"}));
  EXPECT_EQ(names_of(s.rows), (Names{"a_1.txt", "b_1.txt"}));
  EXPECT_EQ(names_of(s.applied->rows), (Names{"a-1.txt", "b-1.txt"}));
  const PlannedRenamePreview later = plan_rename_preview(ask_rename_preview(s), exists);
  ASSERT_EQ(later.lines.size(), 2u);
  EXPECT_EQ(later.lines[1].old_name, "b_1.txt");
  // Details read for the rows change the session's own, not a preview's.
  auto tagged = open({item(dir_, "a_1.txt")}, replace("_", "[artist]"));
  const RenamePreviewRequest before_details = ask_rename_preview(tagged);
  load_rename_details(tagged, [](std::string_view) { return std::map<std::string, std::string>{{"artist", "x"}}; });
  EXPECT_TRUE(before_details.rows[0].details.empty());
  EXPECT_EQ(tagged.rows[0].details.at("artist"), "x");
}

// The end worked out while the job runs gives what the end alone gives, which
// checks the disk: when every pair is done, when one is not (the job failed:
// the disk is asked), and for a row moved since.
TEST_F(RenamePreview, TheEndWorkedOutAheadGivesTheSame) {
  auto spec = replace("-", "_");
  spec.recursive = true;
  auto places = [](const std::vector<core::RenameSource>& list) {
    std::vector<std::string> out;
    for (const auto& i : list) out.push_back(i.folder + "|" + i.name);
    return out;
  };
  struct Case {
    const char* what;
    bool day_2_renamed;  // else it fails
    bool row_moved;      // a row's place changes after the end is worked out
  } cases[] = {{"all done", true, false}, {"one not", false, false}, {"row moved", true, true}};
  int round = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string top = "trip-" + std::to_string(++round);
    const std::string top_new = "trip_" + std::to_string(round);
    dir_.write(top + "/day-1.txt");
    dir_.write(top + "/day-2.txt");
    auto ahead = open({item(dir_, top, true)}, spec);
    ASSERT_TRUE(show_rename_preview(ahead, exists).can_rename);
    auto pairs = rename_pairs_to_apply(ahead);
    ASSERT_TRUE(pairs);
    auto alone = ahead;
    ahead.pending = PendingRename{"job-1", *pairs, std::nullopt};
    alone.pending = PendingRename{"job-1", *pairs, std::nullopt};
    // A job that says it renamed every pair is taken at its word, with or without the end worked out ahead.
    auto told = ahead, told_ahead = ahead;
    // The same worked out on another thread from what the session held at the press, while the session's
    // own rows change under it.
    auto aside = ahead;
    const auto aside_items = aside.items;
    const RenameRows aside_rows = aside.rows;
    const RenamePairs aside_pairs = aside.pending->pairs;
    std::optional<RenameFinishGuess> worked_out;
    std::thread worker([&] { worked_out = guess_rename_finish(aside_pairs, aside_items, aside_rows); });
    guess_pending_rename_finish(ahead);
    guess_pending_rename_finish(told_ahead);
    ASSERT_TRUE(ahead.pending->guess);
    if (c.row_moved) {
      for (auto* s : {&ahead, &alone, &told, &told_ahead, &aside}) s->rows.edit()[2].name = "day-3.txt";
    }
    worker.join();
    EXPECT_EQ(aside_rows[2].name, "day-2.txt") << "the rows the guess read changed under it";
    // A guess for another job, or one after the end is worked out, is dropped.
    EXPECT_FALSE(take_rename_finish_guess(aside, "job-2", RenameFinishGuess(*worked_out)));
    EXPECT_FALSE(aside.pending->guess);
    EXPECT_TRUE(take_rename_finish_guess(aside, "job-1", RenameFinishGuess(*worked_out)));
    EXPECT_FALSE(take_rename_finish_guess(aside, "job-1", RenameFinishGuess(*worked_out)));
    ASSERT_EQ(::rename(dir_.host_path(top + "/day-1.txt").c_str(), dir_.host_path(top + "/day_1.txt").c_str()), 0);
    if (c.day_2_renamed) {
      ASSERT_EQ(::rename(dir_.host_path(top + "/day-2.txt").c_str(), dir_.host_path(top + "/day_2.txt").c_str()), 0);
    }
    ASSERT_EQ(::rename(dir_.host_path(top).c_str(), dir_.host_path(top_new).c_str()), 0);
    finish_pending_rename(ahead, exists, 7);
    finish_pending_rename(alone, exists, 7);
    finish_pending_rename(aside, exists, 7, c.day_2_renamed);
    EXPECT_FALSE(take_rename_finish_guess(aside, "job-1", std::move(*worked_out)));
    EXPECT_EQ(*aside.note, *alone.note);
    EXPECT_EQ(places(aside.items), places(alone.items));
    EXPECT_EQ(places(aside.rows), places(alone.rows));
    EXPECT_EQ(places(aside.applied->rows), places(alone.applied->rows));
    EXPECT_FALSE(ahead.pending);
    EXPECT_EQ(*ahead.note, *alone.note);
    EXPECT_EQ(*ahead.note, c.day_2_renamed ? "Renamed 3 items" : "Renamed 2 items");
    EXPECT_EQ(places(ahead.items), places(alone.items));
    EXPECT_EQ(places(ahead.rows), places(alone.rows));
    EXPECT_EQ(ahead.rows[1].folder, dir_.win_path(top_new));
    EXPECT_EQ(ahead.rows[1].name, "day_1.txt");
    EXPECT_EQ(ahead.rows[2].name, c.row_moved ? "day-3.txt" : c.day_2_renamed ? "day_2.txt" : "day-2.txt");
    EXPECT_EQ(places(ahead.applied->rows), places(alone.applied->rows));
    if (c.day_2_renamed) {
      int looked = 0;
      auto not_asked = [&looked](std::string_view) { return ++looked, false; };
      for (auto* s : {&told, &told_ahead}) {
        finish_pending_rename(*s, not_asked, 7, true);
        EXPECT_EQ(*s->note, *alone.note);
        EXPECT_EQ(places(s->items), places(alone.items));
        EXPECT_EQ(places(s->rows), places(alone.rows));
        EXPECT_EQ(places(s->applied->rows), places(alone.applied->rows));
      }
      EXPECT_EQ(looked, 0) << "the disk was asked after a job that renamed every pair";
    }
  }
}

// Below the dialog's folder the old name shows the sub-folders before it; in
// the folder itself (in any letter case) or beside it, the name alone.
TEST(RenamePreviewLines, OldNamesBelowTheDialogsFolder) {
  struct Case {
    const char* folder;
    const char* shown;
  } cases[] = {
      {"C:\\A\\b\\c", "b\\c\\x.txt"}, {"C:\\A\\b", "b\\x.txt"}, {"C:\\A", "x.txt"},
      {"C:\\a", "x.txt"},              {"C:\\AB", "x.txt"},          {"C:\\AB\\c", "x.txt"},
      {"D:\\A\\b", "x.txt"},
  };
  RenamePreviewRequest request;
  request.serial = 1;
  request.folder = "C:\\A";
  request.spec = default_rename_spec();
  std::vector<core::RenameSource> rows;
  for (const Case& c : cases) {
    core::RenameSource row;
    row.folder = c.folder;
    row.name = "x.txt";
    rows.push_back(row);
  }
  request.rows = std::move(rows);
  const PlannedRenamePreview planned = plan_rename_preview(request, [](std::string_view) { return false; });
  ASSERT_EQ(planned.lines.size(), std::size(cases));
  for (size_t i = 0; i < std::size(cases); ++i)
    EXPECT_EQ(planned.lines[i].old_name, cases[i].shown) << cases[i].folder;
}

TEST(RenamePairsDone, CheckedShallowestFirstAndCaseOnly) {
  test::TempDir dir;
  dir.write("X/g");
  dir.write("Report.TXT");
  const std::string a = dir.win_path("A"), x = dir.win_path("X");
  // The folder went A → X, its file f → g inside it.
  RenamePairs pairs{{a + "\\f", a + "\\g"}, {a, x}};
  EXPECT_EQ(done_rename_pairs(pairs, exists), (RenamePairs{{a, x}, {a + "\\f", a + "\\g"}}));
  // A change of case only counts as done although the old name "exists".
  RenamePairs cased{{dir.win_path("report.txt"), dir.win_path("Report.TXT")}};
  EXPECT_EQ(done_rename_pairs(cased, exists).size(), 1u);
  RenamePairs missing{{dir.win_path("Report.TXT"), dir.win_path("gone.txt")}};
  EXPECT_TRUE(done_rename_pairs(missing, exists).empty());
}

TEST(RenameFields, NumbersAndRuleSummary) {
  struct Case {
    const char* text;
    int64_t number;
    int width;
  } cases[] = {{" 12 ", 12, 9},  {"-3", -3, 1},  {"+7", 7, 7},   {"", 1, 1},     {"+", 1, 1},  {"1e3", 1, 1},
               {"0", 0, 1},      {"-5", -5, 1},  {"12", 12, 9},  {"9223372036854775807", INT64_MAX, 9},
               {"-9223372036854775808", INT64_MIN, 1},           {"9223372036854775808", 1, 1},  {"\u00A03\u3000", 3, 3}};
  for (const auto& c : cases) {
    EXPECT_EQ(rename_number_from_text(c.text), c.number) << c.text;
    EXPECT_EQ(rename_width_from_text(c.text), c.width) << c.text;
  }
  core::RenameSpec spec = default_rename_spec();
  EXPECT_EQ(rename_rule_summary(spec), "*  \u2192  (same)");
  spec.old = "IMG_*";
  spec.new_ = "Photo [#]";
  spec.number = true;
  spec.recursive = true;
  spec.case_ = core::CaseChange::upper;
  EXPECT_EQ(rename_rule_summary(spec), "IMG_*  \u2192  Photo [#], ALL UPPERCASE, numbered, inside folders too");
  // Cut after 70 characters; one outside the Basic Multilingual Plane counts one.
  spec = default_rename_spec();
  spec.old = std::string(60, 'a');
  spec.new_ = "\xF0\x9F\x98\x80" + std::string(20, 'b');
  std::string line = rename_rule_summary(spec);
  EXPECT_EQ(line, std::string(60, 'a') + "  \u2192  \xF0\x9F\x98\x80" + "bbbb");
}

// ---- In-place renaming -----------------------------------------------------------

TEST(InlineRename, EndingTheEditor) {
  test::TempDir dir;
  dir.write("report.TXT");
  dir.write("taken.txt");
  using K = InlineRenameEnd::Kind;
  struct Case {
    int mode;
    const char* old;
    const char* text;
    K kind;
    const char* problem;
  } cases[] = {
      {0, "report.TXT", "new.txt", K::Ended, ""},
      {1, "report.TXT", " report.TXT ", K::Ended, ""},
      {1, "report.TXT", "report.txt", K::Rename, ""},  // case only: the same item
      {1, "report.TXT", "fine.txt", K::Rename, ""},
      {1, "report.TXT", "taken.txt", K::KeepOpen, "There's already an item called “taken.txt” here"},
      {2, "report.TXT", "taken.txt", K::GaveUp, "There's already an item called “taken.txt” here"},
      {1, "report.TXT", "a/b.txt", K::KeepOpen, "A name can't contain /"},
      {2, "report.TXT", "..", K::GaveUp, "That name is reserved"},
      // What this file system holds is a name, carried as a Windows path holds it.
      {1, "report.TXT", "trailing.", K::Rename, ""},
      {1, "report.TXT", "what? a:b*c.txt", K::Rename, ""},
      {1, "report.TXT", "a\\b.txt", K::Rename, ""},
      // Two stored names for one host name: refused.
      {1, "report.TXT", "\xEF\x83\x83\xEF\x82\xA9", K::KeepOpen, "The name \xEF\x83\x83\xEF\x82\xA9 can't be used here"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    auto end = end_inline_rename(c.mode, c.old, c.text, dir.win(), exists);
    EXPECT_EQ(end.kind, c.kind);
    EXPECT_EQ(end.problem, c.problem);
  }
  EXPECT_EQ(end_inline_rename(1, "report.TXT", "  new name.txt ", dir.win(), exists).new_name, "new name.txt");
  // The name as shown counts as unchanged: a stored ":" shows as ":".
  EXPECT_EQ(end_inline_rename(1, "a\xEF\x80\xBA" "b", "a:b", dir.win(), exists).kind, K::Ended);
  // The new name is carried: the typed characters themselves, never wildcards or separators.
  EXPECT_EQ(end_inline_rename(1, "report.TXT", "what? a:b*c.txt", dir.win(), exists).new_name,
            "what\uF03F a\uF03Ab\uF02Ac.txt");
  EXPECT_EQ(end_inline_rename(1, "report.TXT", "a\\b", dir.win(), exists).new_name, "a\uF05Cb");
  // On a server, its own bytes.
  EXPECT_EQ(end_inline_rename(1, "report.TXT", "a:b", "sftp://h/x", exists).new_name, "a:b");
  // While typing only characters a name can't hold are told.
  EXPECT_EQ(typing_message("a/b"), "A name can't contain /");
  EXPECT_EQ(typing_message("a:b"), "");
  EXPECT_EQ(typing_message("trailing."), "");
  EXPECT_EQ(naming_place_of("C:\\tmp"), NamingPlace::Folder);
  EXPECT_EQ(naming_place_of("sftp://h/x"), NamingPlace::Server);
  EXPECT_EQ(naming_place_of("coll://Photos"), NamingPlace::Special);
  EXPECT_EQ(naming_place_of("::{645FF040-5081-101B-9F08-00AA002F954E}"), NamingPlace::Special);
}

// ---- Presets ---------------------------------------------------------------------

TEST(RenamePresets, TheNameBox) {
  struct Case {
    const char* text;
    std::optional<std::pair<std::string, std::string>> out;
  } cases[] = {
      {"Holiday / Photos", std::pair{"Holiday", "Photos"}},
      {"a/b/c", std::pair{"a/b", "c"}},
      {"/x", std::pair{"", "x"}},
      {"Photos", std::pair{"", "Photos"}},
      {"", std::nullopt},
      {"   ", std::nullopt},
      {"Holiday/", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(split_preset_name(c.text), c.out) << c.text;
  EXPECT_EQ(preset_label("Holiday", "Photos"), "Holiday / Photos");
  EXPECT_EQ(preset_label("", "Photos"), "Photos");
}

TEST(RenamePresets, ExportIsExactlyPythonsJsonDumps) {
  std::string spec;
  core::RenameSpec s = default_rename_spec();
  s.old = "IMG_\"*\"\\";
  s.new_ = "Caf\u00E9 \xF0\x9F\x93\xB7 [#]\t\x01\x7F\u2028";
  records::serialize_rename_spec(spec, s);
  std::vector<store::RenamePreset> presets{
      {"1", "Holiday", "Photos", true, spec},
      {"2", "", "Plain", false, "not json {"},
      {"3", "\u65C5\u884C", "\u5199\u771F", false, R"({"z": [], "a": {}, "m": {"y": 1.5, "b": [1, -2, 3e20]}})"},
  };
  const std::string ours = rename_presets_file_text(presets);
  EXPECT_TRUE(ours.starts_with("{\n  \"orvanel_rename_presets\": 1,\n  \"presets\": [\n"));
  EXPECT_FALSE(ours.ends_with("\n"));
  nlohmann::json value = nlohmann::json::parse(ours);
  auto [python, rc] = run(
      "python3 -c 'import json,sys; sys.stdout.write(json.dumps(json.load(sys.stdin), indent=2, sort_keys=True, "
      "ensure_ascii=False))'",
      value.dump());
  ASSERT_EQ(rc, 0);
  EXPECT_EQ(ours, python);
  EXPECT_EQ(value["presets"][1]["spec"], nullptr);
}

TEST(RenamePresets, ImportReadsPresetsFilesAndRefusesOthers) {
  std::string spec;
  records::serialize_rename_spec(spec, replace("-", " "));
  store::RenamePreset saved{"1", "Holiday", "Photos", true, spec};
  auto read = read_rename_presets_file(rename_presets_file_text({saved}));
  ASSERT_TRUE(read);
  ASSERT_EQ(read->size(), 1u);
  EXPECT_EQ((*read)[0].group, "Holiday");
  EXPECT_EQ((*read)[0].name, "Photos");
  EXPECT_TRUE((*read)[0].favorite);
  EXPECT_EQ((*read)[0].spec, replace("-", " "));

  // Elements without a usable name or rule are left out; the format tag is not looked at.
  auto some = read_rename_presets_file(R"({"presets": [{"name": "  ", "spec": )" + spec + R"(},
      {"name": "no spec"}, {"name": "bad", "spec": {"mode": 1}}, 7,
      {"name": " Kept ", "group": 3, "favorite": "yes", "spec": )" + spec + "}]}");
  ASSERT_TRUE(some);
  ASSERT_EQ(some->size(), 1u);
  EXPECT_EQ((*some)[0].name, " Kept ");
  EXPECT_EQ((*some)[0].group, "");
  EXPECT_FALSE((*some)[0].favorite);

  for (std::string bad : {std::string("[]"), std::string(R"({"presets": {}})"), std::string("{\"presets\": [}"),
                          std::string("\xFF\xFE{}"), std::string(200, '[') + std::string(200, ']'),
                          "{\"presets\": []," + std::string(kMaxPresetsFileBytes, ' ') + "}"})
    EXPECT_FALSE(read_rename_presets_file(bad)) << bad.substr(0, 40);
  EXPECT_TRUE(read_rename_presets_file(R"({"presets": []})"));
}

// ---- Terminal here ---------------------------------------------------------------------

TEST(TerminalHere, AbsolutePathFoldersAndAnArgumentVector) {
  test::TempDir bin, decoy, here;
  std::string terminal = bin.write("x-terminal-emulator", "#!/bin/sh\n");
  ::chmod(terminal.c_str(), 0755);
  ::chmod(decoy.write("pwsh", "#!/bin/sh\n").c_str(), 0755);
  ::chmod(decoy.write("x-terminal-emulator", "#!/bin/sh\n").c_str(), 0755);
  const char* old_path = std::getenv("PATH");
  std::string saved = old_path ? old_path : "";
  char cwd[4096];
  ASSERT_TRUE(::getcwd(cwd, sizeof cwd));
  ASSERT_EQ(::chdir(decoy.host().c_str()), 0);
  // Relative steps (and the empty one) would mean the current folder: never looked in.
  ::setenv("PATH", (std::string(".::") + bin.host()).c_str(), 1);
  auto cmd = terminal_launch(here.win(), false);
  ASSERT_TRUE(cmd) << cmd.error().message();
  EXPECT_EQ(cmd->program, terminal);
  EXPECT_TRUE(cmd->args.empty());
  EXPECT_EQ(cmd->working_folder, here.host());
  auto ps = terminal_launch(here.win(), true);
  EXPECT_FALSE(ps);
  ::setenv("PATH", saved.c_str(), 1);
  ASSERT_EQ(::chdir(cwd), 0);
  EXPECT_EQ(terminal_name(true), "PowerShell");
  EXPECT_EQ(terminal_name(false), "the terminal");
}

// The desktop's terminal first, else the first installed of the common
// ones; with none, the failure names what is missing.
TEST(TerminalHere, TheDesktopsTerminalOrTheFirstInstalledOne) {
  struct Case {
    std::vector<std::string> installed;
    const char* chosen;  // none: no terminal
    const char* powershell_switch;
  } cases[] = {
      {{"x-terminal-emulator", "xterm", "gnome-terminal", "pwsh"}, "x-terminal-emulator", "-e"},
      {{"xterm", "gnome-terminal", "pwsh"}, "gnome-terminal", "--"},
      {{"xterm", "konsole", "pwsh"}, "konsole", "-e"},
      {{"xterm", "pwsh"}, "xterm", "-e"},
      {{"pwsh"}, nullptr, nullptr},
      {{}, nullptr, nullptr},
  };
  const char* old_path = std::getenv("PATH");
  const std::string saved = old_path ? old_path : "";
  for (const Case& c : cases) {
    test::TempDir bin, here;
    for (const std::string& name : c.installed) ::chmod(bin.write(name, "#!/bin/sh\n").c_str(), 0755);
    ::setenv("PATH", bin.host().c_str(), 1);
    auto cmd = terminal_launch(here.win(), false);
    auto ps = terminal_launch(here.win(), true);
    ::setenv("PATH", saved.c_str(), 1);
    if (!c.chosen) {
      ASSERT_FALSE(cmd);
      EXPECT_EQ(cmd.error().message(), "No terminal program is installed");
      ASSERT_FALSE(ps);
      EXPECT_EQ(ps.error().message(), "No terminal program is installed");
      continue;
    }
    ASSERT_TRUE(cmd) << c.chosen;
    EXPECT_EQ(cmd->program, bin.host() + "/" + c.chosen);
    EXPECT_EQ(cmd->working_folder, here.host());
    ASSERT_TRUE(ps) << c.chosen;
    EXPECT_EQ(ps->args, (std::vector<std::string>{c.powershell_switch, bin.host() + "/pwsh"})) << c.chosen;
  }
  test::TempDir only_terminal, here;
  ::chmod(only_terminal.write("xterm", "#!/bin/sh\n").c_str(), 0755);
  ::setenv("PATH", only_terminal.host().c_str(), 1);
  auto ps = terminal_launch(here.win(), true);
  ::setenv("PATH", saved.c_str(), 1);
  ASSERT_FALSE(ps);
  EXPECT_EQ(ps.error().message(), "PowerShell isn't installed");
}

}  // namespace
}  // namespace orv::app
