/*
 * Compares what folder listing, cloud state and volume queries report with real items made in a
 * temporary folder, and with the lower-level sys calls that read the same items. Paths come in two
 * forms: host paths go to libc calls such as chmod, Windows paths to the code being tested.
 * Failures that are hard to bring about for real are injected with ScopedFault objects, which must
 * be alive while the listing runs. One test also swaps the drive table, state that outlives the
 * test unless it is reset.
 */
#include "vfs/listing.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <map>

#include "core/path.h"
#include "support/odd_names.h"
#include "support/temp_dir.h"
#include "sys/faults.h"
#include "sys/files.h"
#include "sys/fs_file.h"
#include "sys/fs_list.h"
#include "sys/host_names.h"
#include "sys/paths.h"
#include "sys/test_hooks.h"

namespace orv::vfs {
namespace {

using core::CloudState;
using sys::ScopedFault;

// A name listed twice collapses to its last entry, so a map as large as the list proves that the
// names are unique.
std::map<std::string, core::Entry> by_name(const std::vector<core::Entry>& v) {
  std::map<std::string, core::Entry> m;
  for (const auto& e : v) m[e.name] = e;
  return m;
}

// The prefix goes on by text alone: a relative or empty path gets it too and is not made absolute.
// A share path loses its own two leading backslashes to the UNC form, and a path that already has
// the prefix comes back unchanged.
TEST(LongPath, Forms) {
  EXPECT_EQ(long_path("C:\\x"), "\\\\?\\C:\\x");
  EXPECT_EQ(long_path("\\\\srv\\share\\a"), "\\\\?\\UNC\\srv\\share\\a");
  EXPECT_EQ(long_path("\\\\?\\C:\\x"), "\\\\?\\C:\\x");
  EXPECT_EQ(long_path(""), "\\\\?\\");
  EXPECT_EQ(long_path("a"), "\\\\?\\a");
}

TEST(ListFolder, ItemsWithTheirFieldsAndNoDotEntries) {
  test::TempDir dir;
  dir.write("a.txt", "hello");
  dir.write(".hidden", "");
  dir.write("ro.txt", "x");
  ::chmod(dir.host_path("ro.txt").c_str(), 0444);
  dir.mkdir("sub");
  ::symlink("sub", dir.host_path("to_sub").c_str());
  ::symlink("missing", dir.host_path("broken").c_str());
  // A system file with a plain name shows that the system and hidden flags are told apart.
  ASSERT_TRUE(sys::set_file_attributes(dir.win_path("a.txt"), sys::FILE_ATTRIBUTE_SYSTEM));

  // A trailing backslash on the folder must make no difference to the result.
  for (std::string folder : {dir.win(), dir.win() + "\\"}) {
    auto list = list_folder(folder);
    ASSERT_TRUE(list) << list_error_text(list.error());
    auto m = by_name(*list);
    // Four items and two links; "." and ".." would make it eight. The lookups below use
    // operator[], which would quietly add a default entry for a name that isn't there, so the
    // count has to be settled first.
    ASSERT_EQ(m.size(), 6u);
    EXPECT_EQ(m["a.txt"].size, 5u);
    EXPECT_TRUE(m["a.txt"].system);
    EXPECT_FALSE(m["a.txt"].hidden);
    // Read as milliseconds since 1970 this is September 2020, so a time left in seconds would fall
    // far short.
    EXPECT_GT(m["a.txt"].modified, 1'600'000'000'000);
    EXPECT_GT(m["a.txt"].created, 1'600'000'000'000);
    EXPECT_TRUE(m[".hidden"].hidden);
    // Follows from the 0444 mode, as no attribute was set on this file.
    EXPECT_TRUE(m["ro.txt"].readonly);
    EXPECT_TRUE(m["sub"].is_dir);
    EXPECT_TRUE(m["to_sub"].is_dir);  // a link to a folder shows as a folder
    // A link whose target is missing still lists, as something other than a folder, and doesn't
    // fail the whole listing.
    EXPECT_FALSE(m["broken"].is_dir);
  }
}

// A folder big enough to be described by several threads while it is read:
// each entry is its own item's, in the order the file system gives them.
TEST(ListFolder, LargeFolderEntriesAreTheirItems) {
  test::TempDir dir;
  dir.mkdir("sub");
  // Dot names, sizes, the system flag and the read-only mode repeat with periods of 10, 5, 101 and
  // 13, so neighbours differ and an entry filled from another item shows up. For example, 1313 is
  // 13 * 101: "f1313" has 3 bytes and is both system and read-only.
  for (int i = 0; i < 6000; ++i) {
    std::string name = (i % 10 == 7 ? ".f" : "f") + std::to_string(i);
    dir.write(name, std::string(static_cast<size_t>(i % 5), 'x'));
    if (i % 101 == 0) {
      ASSERT_TRUE(sys::set_file_attributes(dir.win_path(name), sys::FILE_ATTRIBUTE_SYSTEM));
    }
    if (i % 13 == 0) ::chmod(dir.host_path(name).c_str(), 0444);
  }
  auto list = list_folder(dir.win());
  ASSERT_TRUE(list) << list_error_text(list.error());
  // A second, direct reading of the folder gives the expected order and times. Nothing may change
  // in the folder between the two readings, or the comparison by position fails.
  auto handle = sys::find_first_file_ex(dir.win() + "\\*");
  ASSERT_TRUE(handle);
  auto records = sys::find_next_files(*handle);
  ASSERT_TRUE(records);
  ASSERT_EQ(list->size(), 6001u);
  ASSERT_EQ(records->size(), 6001u);
  // Times asked for by path, as a check that doesn't come from reading the folder.
  auto f0 = sys::file_info(dir.win_path("f0"));
  ASSERT_TRUE(f0);
  for (size_t k = 0; k < list->size(); ++k) {
    const core::Entry& e = (*list)[k];
    EXPECT_EQ(e.name, (*records)[k].name);
    // Must be skipped before the number is parsed: std::stoi throws on "ub".
    if (e.name == "sub") {
      EXPECT_TRUE(e.is_dir);
      continue;
    }
    bool dot = e.name.starts_with('.');
    // The number follows "f" or ".f": ".f17" gives 17 and "f20" gives 20.
    int i = std::stoi(e.name.substr(dot ? 2 : 1));
    EXPECT_EQ(dot, i % 10 == 7) << e.name;
    EXPECT_EQ(e.hidden, dot) << e.name;
    EXPECT_EQ(e.size, static_cast<uint64_t>(i % 5)) << e.name;
    EXPECT_EQ(e.system, i % 101 == 0) << e.name;
    EXPECT_EQ(e.readonly, i % 13 == 0) << e.name;
    EXPECT_FALSE(e.is_dir) << e.name;
    EXPECT_EQ(e.modified, (*records)[k].modified_ms) << e.name;
    EXPECT_EQ(e.created, (*records)[k].created_ms) << e.name;
    if (i == 0) {
      EXPECT_EQ(e.modified, f0->modified_ms);
      EXPECT_EQ(e.created, f0->created_ms);
    }
  }
}

// No items is a success with an empty list, not an error.
TEST(ListFolder, EmptyFolder) {
  test::TempDir dir;
  auto empty = list_folder(dir.win());
  ASSERT_TRUE(empty);
  EXPECT_TRUE(empty->empty());
}

// Every host name lists, in the form a Windows path carries; the item opens
// through it and shows its real characters.
TEST(ListFolder, EveryHostNameListsAndOpens) {
  test::TempDir dir;
  test::write_odd_files(dir.host_path("odd"));
  auto list = list_folder(dir.win_path("odd"));
  ASSERT_TRUE(list);
  ASSERT_EQ(list->size(), test::odd_names().size());
  std::map<std::string, std::string> shown_of;  // host name -> shown text
  for (const auto& e : *list) {
    // Names must survive the trip to the host form and back, or an item could be listed but not
    // opened.
    std::string host = sys::name_to_host(e.name);
    EXPECT_EQ(sys::name_from_host(host), e.name);
    shown_of[host] = sys::display_name(e.name);
    auto f = sys::open_file(core::join_path(dir.win_path("odd"), e.name));
    ASSERT_TRUE(f) << host;
    std::string data(1024, '\0');
    // A single read is expected to bring the whole content, so an odd file has to fit in the 1024
    // bytes.
    data.resize(f->read(data.data(), data.size()).value());
    EXPECT_EQ(data, test::odd_content(host));
    auto one = sys::find_first_file(core::join_path(dir.win_path("odd"), e.name));
    ASSERT_TRUE(one) << host;
    EXPECT_EQ(one->name, e.name);
  }
  // Goes through the expected names, so one listed in place of another is noticed even though the
  // counts agree.
  for (const auto& n : test::odd_names()) EXPECT_EQ(shown_of[n.host], n.shown) << n.host;
}

// The same among enough plain items to be described by several threads
// (which give the names their Windows form as they describe them): each odd
// item lists once, under its Windows form, with its own size.
TEST(ListFolder, EveryHostNameListsInALargeFolder) {
  test::TempDir dir;
  test::write_odd_files(dir.host_path("odd"));
  for (int i = 0; i < 6000; ++i) dir.write("odd/f" + std::to_string(i), "");
  auto list = list_folder(dir.win_path("odd"));
  ASSERT_TRUE(list);
  ASSERT_EQ(list->size(), test::odd_names().size() + 6000);
  std::map<std::string, core::Entry> listed = by_name(*list);
  // Equal sizes mean that no name was listed twice.
  ASSERT_EQ(listed.size(), list->size());
  for (const auto& n : test::odd_names()) {
    auto it = listed.find(sys::name_from_host(n.host));
    ASSERT_NE(it, listed.end()) << n.host;
    EXPECT_EQ(it->second.size, test::odd_content(n.host).size()) << n.host;
    EXPECT_EQ(sys::display_name(it->first), n.shown) << n.host;
  }
}

TEST(ListFolder, FailuresMapToTheirKinds) {
  test::TempDir dir;
  dir.write("file.txt", "x");
  struct Case {
    std::string folder;
    // fault_open makes the start of the listing fail, fault_next a later step, after the folder
    // has been opened.
    std::optional<uint32_t> fault_open, fault_next;
    ListError expected;
  };
  // Listing a file gives the same kind as a missing folder. Only Other carries the system's
  // message; the named kinds leave the text empty.
  std::vector<Case> cases = {
      {dir.win_path("missing"), {}, {}, {ListError::NotFound, {}}},
      {dir.win_path("file.txt"), {}, {}, {ListError::NotFound, {}}},
      {dir.win(), sys::ERROR_ACCESS_DENIED, {}, {ListError::AccessDenied, {}}},
      {dir.win(), sys::ERROR_NOT_READY, {}, {ListError::Unavailable, {}}},
      {dir.win(), sys::ERROR_BAD_NETPATH, {}, {ListError::Unavailable, {}}},
      {dir.win(), sys::ERROR_GEN_FAILURE, {}, {ListError::Other, "A device attached to the system is not functioning."}},
      // Not found after items came is no longer "empty folder".
      {dir.win(), {}, sys::ERROR_FILE_NOT_FOUND, {ListError::Other, "The system cannot find the file specified."}},
  };
  for (const auto& c : cases) {
    // Created only for the cases that ask for them and destroyed at the end of each turn, so no
    // fault reaches the next case.
    std::optional<ScopedFault> f1, f2;
    if (c.fault_open) f1.emplace(sys::FaultRule{"list", "", *c.fault_open});
    if (c.fault_next) f2.emplace(sys::FaultRule{"list_next", "", *c.fault_next});
    auto r = list_folder(c.folder);
    ASSERT_FALSE(r) << c.folder;
    EXPECT_EQ(r.error(), c.expected) << c.folder;
  }
  {
    // On Windows this code from the first search means that nothing matched, so it gives an empty
    // list. The same code from list_next is an error, as the last case above shows.
    ScopedFault f({"list", "", sys::ERROR_FILE_NOT_FOUND});
    auto r = list_folder(dir.win());
    ASSERT_TRUE(r);
    EXPECT_TRUE(r->empty());
  }
  EXPECT_EQ(list_error_text({ListError::NotFound, {}}), "folder not found");
  EXPECT_EQ(list_error_text({ListError::AccessDenied, {}}), "access denied");
  EXPECT_EQ(list_error_text({ListError::Unavailable, {}}), "location unavailable");
  EXPECT_EQ(list_error_text({ListError::Other, "boom"}), "boom");
}

TEST(ListFolder, AccessDeniedForAnotherUser) {
  test::TempDir dir;
  // The folder itself is closed with 0700 while its parent gets 0755, so that another user is
  // stopped at "closed" and not one level above it.
  dir.mkdir("closed");
  ::chmod(dir.host_path("closed").c_str(), 0700);
  ::chmod(dir.host().c_str(), 0755);
  std::string cmd = "setpriv --reuid=nobody --regid=nogroup --clear-groups ls '" + dir.host_path("closed") +
                    "' >/dev/null 2>&1";
  if (::getuid() != 0) GTEST_SKIP() << "needs root to act as another user";
  EXPECT_NE(std::system(cmd.c_str()), 0);  // the platform agrees the folder is closed to others
  // Our listing sees the same through an injected denial (root reads everything).
  ScopedFault f({"list", dir.win_path("closed"), sys::ERROR_ACCESS_DENIED});
  EXPECT_EQ(list_folder(dir.win_path("closed")).error().kind, ListError::AccessDenied);
}

TEST(Cloud, StatesFromAttributes) {
  struct Case {
    uint32_t attrs, tag;
    CloudState listed;
  };
  const uint32_t rp = sys::FILE_ATTRIBUTE_REPARSE_POINT;
  // Missing content outweighs a pin: PINNED with OFFLINE is still OnlineOnly. The tag counts only
  // when the reparse attribute is set, which is why the last case is NotCloud although its tag
  // gives OnDevice two cases earlier. The two cloud tags differ only in the bits of 0xF000, and
  // both are accepted.
  std::vector<Case> cases = {
      {sys::FILE_ATTRIBUTE_PINNED | sys::FILE_ATTRIBUTE_OFFLINE, 0, CloudState::OnlineOnly},
      {sys::FILE_ATTRIBUTE_RECALL_ON_OPEN, 0, CloudState::OnlineOnly},
      {sys::FILE_ATTRIBUTE_RECALL_ON_DATA_ACCESS, 0, CloudState::OnlineOnly},
      {sys::FILE_ATTRIBUTE_PINNED, 0, CloudState::AlwaysOnDevice},
      {sys::FILE_ATTRIBUTE_UNPINNED, 0, CloudState::OnDevice},
      {rp, 0x9000001Au, CloudState::OnDevice},
      {rp, 0x9000F01Au, CloudState::OnDevice},
      {rp, sys::IO_REPARSE_TAG_SYMLINK, CloudState::NotCloud},
      {0, 0x9000001Au, CloudState::NotCloud},
  };
  for (const auto& c : cases) EXPECT_EQ(cloud_state_of(c.attrs, c.tag), c.listed) << std::hex << c.attrs;
}

TEST(Cloud, PinningKeepsOtherAttributesAndFailsOnMissing) {
  test::TempDir dir;
  dir.write("f.txt", "x");
  std::string f = dir.win_path("f.txt");
  ASSERT_TRUE(sys::set_file_attributes(f, sys::FILE_ATTRIBUTE_UNPINNED | sys::FILE_ATTRIBUTE_HIDDEN));
  EXPECT_EQ(cloud_state(f), CloudState::OnDevice);
  // Pinning has to swap UNPINNED for PINNED, not just add a flag, and leave HIDDEN as it was.
  ASSERT_TRUE(set_cloud_pinned(f, true));
  auto a = sys::get_file_attributes(f);
  EXPECT_TRUE(*a & sys::FILE_ATTRIBUTE_PINNED);
  EXPECT_FALSE(*a & sys::FILE_ATTRIBUTE_UNPINNED);
  EXPECT_TRUE(*a & sys::FILE_ATTRIBUTE_HIDDEN);
  EXPECT_EQ(cloud_state(f), CloudState::AlwaysOnDevice);
  auto listed = list_folder(dir.win());
  // front() is this file because the folder holds nothing else.
  EXPECT_EQ(listed->front().cloud, CloudState::AlwaysOnDevice);
  EXPECT_TRUE(listed->front().hidden);
  ASSERT_TRUE(set_cloud_pinned(f, false));
  // Unpinning leaves the file a cloud file: OnDevice, not NotCloud.
  EXPECT_EQ(cloud_state(f), CloudState::OnDevice);
  ASSERT_TRUE(sys::set_file_attributes(f, sys::FILE_ATTRIBUTE_OFFLINE));
  EXPECT_TRUE(is_online_only(f));
  EXPECT_TRUE(list_folder(dir.win())->front().offline);

  auto missing = set_cloud_pinned(dir.win_path("nope"), true);
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error().code, sys::ERROR_FILE_NOT_FOUND);
  // Asking for a state reports no error, so a missing file looks like an ordinary one here,
  // whereas pinning it fails with a code.
  EXPECT_EQ(cloud_state(dir.win_path("nope")), CloudState::NotCloud);
}

TEST(Volumes, RootSpaceAndQueueKey) {
  test::TempDir dir;
  // The path needn't exist: the volume is found for a file that is still to be created.
  auto root = volume_path_of(dir.win_path("not\\there\\yet"));
  ASSERT_TRUE(root);
  EXPECT_TRUE(root->ends_with("\\"));
  // Compared without the closing backslash, so a root of "C:\" is matched as "C:".
  EXPECT_TRUE(dir.win().starts_with(root->substr(0, root->size() - 1)));
  auto space = free_space(dir.win());
  ASSERT_TRUE(space);
  EXPECT_GT(space->total, 0u);
  EXPECT_LE(space->free, space->total);
  // These three rely on the machine having no drive Q. The key comes back empty where the other
  // two calls fail.
  EXPECT_FALSE(volume_path_of("Q:\\nothing"));
  EXPECT_FALSE(free_space("Q:\\nothing"));
  EXPECT_EQ(disk_queue_key("Q:\\nothing"), "");
  std::string key = disk_queue_key(dir.win());
  // Which form comes back depends on whether the machine can tell the disk behind the volume.
  EXPECT_TRUE(key.starts_with("disk:") || key == *root) << key;
}

TEST(Volumes, QueueKeyOfAVolumeOnSeveralDisksIsTheFirstDisk) {
  // A drive whose device is missing falls back to the volume path in capitals.
  sys::set_drives_for_testing({{'C', "/", "/dev/does-not-exist", "ext4"}});
  // The "?" stands in when no volume path is found, so that two failures can't pass as a match
  // with an empty key.
  EXPECT_EQ(disk_queue_key("c:\\tmp"), volume_path_of("c:\\tmp").value_or("?"));
  // The drive table outlives this test, so it must be reset. The check above is an EXPECT because
  // a failed ASSERT would return before this line.
  sys::set_drives_for_testing({});
}

}  // namespace
}  // namespace orv::vfs
