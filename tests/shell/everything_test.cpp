/*
 * Checks the client side of a file-name search tool: the text and bytes of its queries, the
 * parsing of its answers, the lookup of its program and complete searches. Pure encoding and
 * parsing are tested on hand-built byte vectors first. For complete searches a forked process
 * plays the tool: it serves a message window, takes queries in the layout that
 * encode_everything_query writes and sends paged replies to the window named in the query. Both
 * sides meet through a message folder under XDG_RUNTIME_DIR and a window class named in
 * ORVANEL_EVERYTHING, so these are set before the peer starts. The last tests put a locate
 * database in the tool's place and expect the same search texts to work on it.
 */
#include "shell/everything.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <thread>

#include "shell/test_hooks.h"
#include "support/desktop_session.h"
#include "support/temp_dir.h"
#include "core/path.h"
#include "sys/locate.h"
#include "sys/msg_window.h"
#include "sys/paths.h"
#include "sys/utf16.h"

namespace orv::shell {
namespace {

namespace fs = std::filesystem;

// An answer as the tool writes it.
std::vector<uint8_t> answer(uint32_t total, const std::vector<std::u16string>& paths, uint32_t offset = 0) {
  // The layout is a 20-byte header of five numbers, then 8 bytes per path (a zero and the position
  // of its data), then for each path its length and its UTF-16 units without a terminator. With
  // one path the position therefore sits at bytes 24 to 27 and the length at 28 to 31, which the
  // tests of damaged answers overwrite.
  std::vector<uint8_t> out;
  auto put = [&](uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
  };
  put(total);
  put(uint32_t(paths.size()));
  put(offset);
  put(4);
  put(1);
  // Positions count from the start of the answer. Two paths put the first data at 20 + 16 = 36; if
  // that path is "C:\a.txt", 8 units long, it takes 4 + 16 bytes and the second starts at 56.
  uint32_t data = uint32_t(20 + 8 * paths.size());
  for (const auto& p : paths) {
    put(0);
    put(data);
    data += uint32_t(4 + 2 * p.size());
  }
  for (const auto& p : paths) {
    put(uint32_t(p.size()));
    for (char16_t c : p) {
      out.push_back(uint8_t(c));
      out.push_back(uint8_t(c >> 8));
    }
  }
  return out;
}

TEST(Everything, SearchText) {
  // Without subfolders a folder becomes a parent: term; with them it is a quoted prefix ending in
  // exactly one backslash, however many it came with. Alternatives are joined by "|" and need
  // angle brackets once there are two, so that the folder group and the name group still both
  // apply.
  struct Case {
    std::vector<std::string> folders;
    bool subfolders;
    const char* names;
    const char* want;
  } cases[] = {
      {{"C:\\"}, false, "", "parent:\"C:\\\""},
      {{"C:\\"}, true, "", "\"C:\\\""},
      {{"C:\\Work\\\\"}, true, "*.txt", "\"C:\\Work\\\" \"*.txt\""},
      {{"C:\\A", "D:\\B"}, false, " a ; b;", "<parent:\"C:\\A\"|parent:\"D:\\B\"> <\"a\"|\"b\">"},
      {{"C:\\Ann \"x\""}, true, " ; ; ", "\"C:\\Ann x\\\""},  // quotes dropped; blank pieces add nothing
  };
  for (const auto& c : cases) EXPECT_EQ(everything_search_text(c.folders, c.subfolders, c.names), c.want) << c.want;
}

TEST(Everything, QueryRecord) {
  auto q = encode_everything_query(0x12345678, "ab", 5000, 5000);
  // The 28-byte header is followed by "ab" and a terminating zero as UTF-16, 2 bytes each.
  ASSERT_EQ(q.size(), 28u + 6u);
  // Numbers are stored lowest byte first: the reply window, the reply id, a zero, the offset and
  // the maximum (5000 is 0x1388, hence 0x88, 0x13), then 4 and 1. The peer below reads the same
  // positions, so a change of layout has to be made there too.
  const std::vector<uint8_t> head = {0x78, 0x56, 0x34, 0x12, 0x31, 0x56, 0x52, 0x4F, 0, 0, 0, 0, 0x88, 0x13,
                                     0,    0,    0x88, 0x13, 0,    0,    4,    0,    0,    0,    1, 0, 0, 0};
  EXPECT_EQ(std::vector<uint8_t>(q.begin(), q.begin() + 28), head);
  EXPECT_EQ(std::vector<uint8_t>(q.begin() + 28, q.end()), (std::vector<uint8_t>{'a', 0, 'b', 0, 0, 0}));
}

TEST(Everything, ReadingAnswers) {
  auto ok = parse_everything_reply(answer(7, {u"C:\\a.txt", u"D:\\\xD800x"}));
  ASSERT_TRUE(ok);
  EXPECT_EQ(ok->total, 7u);
  EXPECT_EQ(ok->paths, (std::vector<std::string>{"C:\\a.txt", "D:\\\uFFFDx"}));  // a lone surrogate replaced
  EXPECT_TRUE(parse_everything_reply(answer(0, {}))->paths.empty());

  // Seven bytes can't even hold the 20-byte header.
  EXPECT_FALSE(parse_everything_reply(std::vector<uint8_t>(7, 0)));
  // The answer is 40 bytes long, so a table of two entries, ending at byte 36, would still fit.
  // The second entry would be read out of the first path's data, and its position would be the
  // characters "C:", 0x003A0043, far past the end.
  auto more = answer(2, {u"C:\\a"});
  more[4] = 2;  // claims two items, holds one: unreadable as a whole
  EXPECT_FALSE(parse_everything_reply(more));
  auto huge = answer(1, {u"C:\\a"});
  huge[4] = huge[5] = huge[6] = huge[7] = 0xFF;  // a count no answer can hold
  EXPECT_FALSE(parse_everything_reply(huge));
  // In 32 bits, 0xFFFFFFFF + 4 is 3, which would pass a comparison with the 40 bytes there are.
  auto offset = answer(1, {u"C:\\a"});
  offset[24] = offset[25] = offset[26] = offset[27] = 0xFF;  // data offset beyond the end (no 32-bit wrap)
  EXPECT_FALSE(parse_everything_reply(offset));
  auto length = answer(1, {u"C:\\a"});
  length[28] = length[29] = length[30] = length[31] = 0xFF;  // path length beyond the end
  EXPECT_FALSE(parse_everything_reply(length));
}

TEST(Everything, ReplyWindowTakesOnlyItsAnswers) {
  std::optional<std::vector<uint8_t>> slot;
  std::vector<uint8_t> first{1}, second{2};
  // A result of 0 means the message was not taken and the slot is untouched; 1 means its bytes
  // were stored. Message type, id and the presence of data must all be right, so each of the first
  // three calls gets one of them wrong.
  EXPECT_EQ(everything_reply_proc(slot, {sys::WM_COPYDATA, 18, &first}), 0);
  EXPECT_FALSE(slot);
  EXPECT_EQ(everything_reply_proc(slot, {sys::WM_USER, kEverythingReplyId, &first}), 0);
  EXPECT_EQ(everything_reply_proc(slot, {sys::WM_COPYDATA, kEverythingReplyId, nullptr}), 0);
  EXPECT_EQ(everything_reply_proc(slot, {sys::WM_COPYDATA, kEverythingReplyId, &first}), 1);
  EXPECT_EQ(everything_reply_proc(slot, {sys::WM_COPYDATA, kEverythingReplyId, &second}), 1);
  EXPECT_EQ(slot, second);  // the later answer replaces the unread one
}

TEST(Everything, LocatingTheProgram) {
  test::TempDir dir;
  dir.write("pf/Everything/Everything.exe");
  dir.write("local/Everything 1.5a/Everything64.exe");
  // Set or cleared here are the variables that steer the lookup, so that the expected paths come
  // from the two files written above and not from a copy installed on the machine.
  test::ScopedEnv exe("ORVANEL_EVERYTHING_EXE", std::nullopt);
  test::ScopedEnv cls("ORVANEL_EVERYTHING", std::nullopt);
  test::ScopedEnv pf("ProgramFiles", dir.win_path("pf"));
  test::ScopedEnv pf86("ProgramFiles(x86)", std::nullopt);
  test::ScopedEnv local("LOCALAPPDATA", dir.win_path("local"));
  test::ScopedEnv config("XDG_CONFIG_HOME", dir.host_path("config"));
  EXPECT_EQ(find_everything_exe(), dir.win_path("pf\\Everything\\Everything.exe"));
  {
    // ProgramFiles came first while both were set. With it gone the per-user folder is used, where
    // a folder name with a version and the 64-bit program name must be recognised as well.
    test::ScopedEnv none("ProgramFiles", std::nullopt);
    EXPECT_EQ(find_everything_exe(), dir.win_path("local\\Everything 1.5a\\Everything64.exe"));
    test::ScopedEnv no_local("LOCALAPPDATA", std::nullopt);
    // Nothing installed: the locate index stands in when it is there.
    auto locate = find_everything_exe();
    // What is expected depends on the machine: where plocate can't be run, the result is left
    // unchecked.
    if (::access("/usr/bin/plocate", X_OK) == 0) {
      ASSERT_TRUE(locate);
      EXPECT_TRUE(locate->ends_with("\\plocate")) << *locate;
    }
  }
  {
    test::ScopedEnv named("ORVANEL_EVERYTHING_EXE", dir.win_path("missing.exe"));
    EXPECT_EQ(find_everything_exe(), std::nullopt);  // the only place tried
  }
  {
    test::ScopedEnv named("ORVANEL_EVERYTHING_EXE", dir.win_path("pf"));
    EXPECT_EQ(find_everything_exe(), std::nullopt);  // a folder is no program
  }
  // Naming another window class turns off the search of the usual folders: ProgramFiles points at
  // a valid program again, yet nothing is found until the program is named outright below.
  test::ScopedEnv second("ORVANEL_EVERYTHING", std::string("SECOND_INSTANCE"));
  EXPECT_EQ(everything_window_classes(), std::vector<std::string>{"SECOND_INSTANCE"});
  EXPECT_EQ(find_everything_exe(), std::nullopt);
  test::ScopedEnv named("ORVANEL_EVERYTHING_EXE", dir.win_path("pf\\Everything\\Everything.exe"));
  EXPECT_EQ(find_everything_exe(), dir.win_path("pf\\Everything\\Everything.exe"));
}

// ---- the tool's side, as a peer of the tests ----

constexpr uint64_t kDbLoaded = 401, kDriveIndexed = 400;
constexpr int kQueryTimeoutMs = 5000;
constexpr size_t kQueryHeader = 28, kReplyHeader = 20;

// Does no bounds check, so the caller must make sure that four bytes follow `at`. serve_everything
// passes on queries of at least 30 bytes, and the last number read from them starts at 24.
uint32_t get32(std::span<const uint8_t> b, uint64_t at) {
  return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}
void put32(std::vector<uint8_t>& b, uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(uint8_t(v >> (8 * i)));
}

std::vector<uint8_t> encode_reply(const std::vector<std::string>& results, uint32_t offset, uint32_t max,
                                  uint32_t fields, uint32_t sort) {
  // Clamping the offset first keeps the subtraction on the next line from wrapping when a page
  // past the end is asked for. Of 12,346 results, offset 10,000 with a maximum of 5000 gives 2346,
  // and offset 15,000 gives none.
  size_t first = std::min<size_t>(offset, results.size());
  size_t count = std::min<size_t>(max, results.size() - first);
  std::vector<uint8_t> out;
  // The total counts the whole result list, not this page, so the asker can tell whether more
  // pages remain. Offset, fields and sort are sent back as they were asked for.
  put32(out, uint32_t(results.size()));
  put32(out, uint32_t(count));
  put32(out, offset);
  put32(out, fields);
  put32(out, sort);
  std::vector<std::u16string> texts;
  size_t data = kReplyHeader + 8 * count;
  for (size_t i = 0; i < count; ++i) {
    texts.push_back(sys::utf8_to_utf16(results[first + i]));
    put32(out, 0);
    put32(out, uint32_t(data));
    data += 4 + 2 * texts.back().size();
  }
  for (const auto& t : texts) {
    // The length is in UTF-16 units, while the position above advances in bytes, two per unit plus
    // four for this number.
    put32(out, uint32_t(t.size()));
    auto bytes = sys::utf16le_bytes(t);
    out.insert(out.end(), bytes.begin(), bytes.end());
  }
  return out;
}

void answer_query(const sys::ReceivedMessage& m, const EverythingBackend& backend, std::string& last_text,
                  std::vector<std::string>& last_results) {
  std::span<const uint8_t> q(m.data);
  uint32_t reply_window = get32(q, 0), reply_id = get32(q, 4), offset = get32(q, 12), max = get32(q, 16);
  uint32_t fields = get32(q, 20), sort = get32(q, 24);
  std::u16string text;
  // Stops at the terminating zero or the end of the data, whichever comes first; testing at + 1
  // leaves out an odd last byte.
  for (size_t at = kQueryHeader; at + 1 < q.size(); at += 2) {
    char16_t u = char16_t(q[at] | q[at + 1] << 8);
    if (u == 0) break;
    text += u;
  }
  std::string search = sys::utf16_to_utf8_lossy(text);
  // A new text or a first page asks the backend again; later pages of the same text are cut from
  // the kept list. The pages of one search thus come from one result list and join up without gaps
  // or repeats. A backend without a database counts as an empty result here.
  if (search != last_text || offset == 0) {
    last_results = backend(search).value_or(std::vector<std::string>{});
    last_text = search;
  }
  // The asker may have given up and closed its window by now; the answer is then dropped and the
  // peer goes on serving.
  auto window = sys::window_of_handle(reply_window);
  if (!window) return;
  auto answer = encode_reply(last_results, offset, max, fields, sort);
  (void)sys::send_message_timeout(*window, sys::WM_COPYDATA, 0, reply_id, answer, kQueryTimeoutMs);
}

// Answers the database and drive requests and queries of its window class
// from the backend (none: the database isn't loaded), until `stop` is set.
sys::Status serve_everything(std::string_view class_name, const EverythingBackend& backend,
                             const std::atomic<bool>& stop) {
  auto window = sys::MessageWindow::create(class_name);
  if (!window) return std::unexpected(window.error());
  // Kept across messages, because each page of a search arrives as a query of its own.
  std::string last_text;
  std::vector<std::string> last_results;
  while (!stop.load()) {
    // The wait is bounded so that `stop` is looked at again even when no message arrives.
    auto m = window->wait(100);
    if (!m) continue;
    if (m->msg == sys::WM_USER && (m->wparam == kDbLoaded || m->wparam == kDriveIndexed)) {
      // An empty search serves as the probe for a loaded database: no value means not loaded,
      // while an empty list still means loaded.
      bool loaded = backend("").has_value();
      bool yes = loaded;
      if (m->wparam == kDriveIndexed) {
        yes = false;
        // Drives are asked for by number, A being 0, so a question about C: carries 2. A drive
        // this machine doesn't have gets no, even with the database loaded.
        for (const auto& d : sys::drives()) yes |= loaded && m->lparam == uint64_t(d.letter - 'A');
      }
      sys::MessageWindow::reply(*m, yes ? 1 : 0);
    } else if (m->msg == sys::WM_COPYDATA && m->lparam == kEverythingQueryData && m->data.size() >= kQueryHeader + 2) {
      // The query is acknowledged before it is worked on, and the results follow as a separate
      // message to the asker's window. This lets the asker's send finish first, instead of each
      // side waiting for the other.
      sys::MessageWindow::reply(*m, 1);
      answer_query(*m, backend, last_text, last_results);
    } else {
      // Unknown or too short messages still get a reply, so their sender needn't wait until its
      // time runs out.
      sys::MessageWindow::reply(*m, 0);
    }
  }
  return {};
}

// The tool in a process of its own, serving a test window class from a
// made-up index.
class EverythingPeer : public ::testing::Test {
 protected:
  void SetUp() override { set_everything_answer_timeout_for_testing(30'000); }
  void TearDown() override {
    // The child's `stop` is never set, so a running peer has to be killed; waitpid then reaps it,
    // leaving no zombie behind.
    for (pid_t pid : peers_) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, nullptr, 0);
    }
    // The timeout is shared by the whole process, and a test here lowers it to 300.
    set_everything_answer_timeout_for_testing(30'000);
  }

  void start_peer(const std::string& class_name, EverythingBackend backend) {
    pid_t pid = ::fork();
    if (pid == 0) {
      std::atomic<bool> stop{false};
      (void)serve_everything(class_name, backend, stop);
      // Reached when the window couldn't be created. _exit skips the exit handlers and stdio
      // buffers copied from the test process, which would otherwise run or be written twice.
      _exit(0);
    }
    // Recorded before the check below, so that TearDown ends the peer even if its window never
    // appears.
    peers_.push_back(pid);
    ASSERT_TRUE(test::wait_until([&] { return sys::find_window(class_name).has_value(); }));
  }

  // The order of these members matters: the folder must exist before xdg_ points the variable at
  // it, and on destruction the variable is put back before the folder goes. The child inherits
  // both variables through fork.
  test::TempDir runtime_;
  test::ScopedEnv xdg_{"XDG_RUNTIME_DIR", runtime_.host()};
  test::ScopedEnv class_{"ORVANEL_EVERYTHING", std::string("OrvTestEverything")};
  std::vector<pid_t> peers_;
};

std::vector<std::string> made_up_index(std::string_view text) {
  std::vector<std::string> out;
  // An empty list rather than no value, so the probe finds the database loaded. The text is
  // otherwise ignored, which leaves it to the client to drop "C:\other\x.txt".
  if (text.empty()) return out;
  for (int i = 0; i < 12'345; ++i) out.push_back("C:\\data\\f" + std::to_string(i) + ".txt");
  out.push_back("C:\\other\\x.txt");
  return out;
}

TEST_F(EverythingPeer, PagesThroughTheAnswers) {
  std::atomic<bool> cancel{false};
  FindResultSink sink;
  FindIndexContext ctx;
  ctx.sink = &sink;
  ctx.folders = {"C:\\data"};
  // Exclusion goes by an upper-case key, so this matches the folder that the index spells
  // "C:\other".
  ctx.excluded_keys = {"C:\\OTHER"};
  ctx.matches_filter = [](std::string_view p) { return !p.ends_with("7.txt"); };
  std::vector<std::string> handed;
  int64_t fake_now = 0;
  // Each reading of the clock is 200 later than the last, so time passes for the sink without any
  // real waiting.
  sink.clock = [&] { return fake_now += 200; };
  sink.post = [&](std::vector<std::string> m, uint64_t) { handed.insert(handed.end(), m.begin(), m.end()); };

  EXPECT_FALSE(everything_db_loaded());
  EXPECT_EQ(everything_search("x", cancel, ctx), "The file-name index isn't in use");

  start_peer("OrvTestEverything", [](std::string_view t) -> std::optional<std::vector<std::string>> {
    return made_up_index(t);
  });
  EXPECT_TRUE(everything_db_loaded());
  EXPECT_TRUE(everything_indexes_drive("c:\\data"));
  EXPECT_FALSE(everything_indexes_drive("Q:\\"));  // no such drive
  EXPECT_FALSE(everything_indexes_drive("\\\\server\\share"));

  // Someone else answering the reply window is not listened to.
  std::atomic<bool> done{false};
  // The forged answer carries the right message and the right id, so everything_reply_proc alone
  // would accept it. It is sent over and over to each window in the folder, to hit the moments
  // when the search is waiting.
  std::thread rogue([&] {
    auto evil = answer(1, {u"C:\\data\\evil.txt"});
    while (!done) {
      std::error_code ec;
      for (const auto& e : fs::directory_iterator(runtime_.host() + "/orvanel-msg", ec))
        if (e.path().filename().string().starts_with("hwnd-"))
          (void)sys::send_message_timeout(e.path().string(), sys::WM_COPYDATA, 0, kEverythingReplyId, evil, 200);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  });
  auto r = everything_search(everything_search_text(ctx.folders, true, ""), cancel, ctx);
  done = true;
  rogue.join();
  EXPECT_EQ(r, std::nullopt);
  // Passes on what the sink still holds; before this call `handed` may lack the last batch.
  // Numbers ending in 7 run from 7 to 12,337, which makes 1234 of them and leaves 11,111 files.
  sink.hand_over();
  // The data files less those ending in 7; the other folder left out.
  EXPECT_EQ(sink.count, 12'345u - 1'234u);
  EXPECT_EQ(handed.size(), sink.count);
  EXPECT_EQ(std::count(handed.begin(), handed.end(), "C:\\data\\evil.txt"), 0);
  // f12344 is the last data file in the index, so finding it shows that paging went through to the
  // end.
  EXPECT_EQ(std::count(handed.begin(), handed.end(), "C:\\data\\f12344.txt"), 1);

  cancel = true;
  FindResultSink sink2;
  ctx.sink = &sink2;
  EXPECT_EQ(everything_search("x", cancel, ctx), std::nullopt);  // a stopped search succeeds
  // The stop may be noticed only after some results have come in, so up to 5000 are allowed rather
  // than none.
  EXPECT_LE(sink2.count, 5000u);
}

TEST_F(EverythingPeer, SilenceAndAForeignFolder) {
  start_peer("OrvTestEverything", [](std::string_view t) -> std::optional<std::vector<std::string>> {
    // The empty probe is answered at once, so the index counts as in use; a real query is
    // acknowledged and then sleeps for 3 seconds, ten times the timeout set below. That separates
    // a late answer from a tool that isn't there.
    if (!t.empty()) std::this_thread::sleep_for(std::chrono::seconds(3));
    return std::vector<std::string>{};
  });
  set_everything_answer_timeout_for_testing(300);
  std::atomic<bool> cancel{false};
  FindResultSink sink;
  FindIndexContext ctx;
  ctx.sink = &sink;
  EXPECT_EQ(everything_search("slow", cancel, ctx), "The file-name index didn't answer in time");

  // A message folder that others could reach is not used.
  ::chmod((runtime_.host() + "/orvanel-msg").c_str(), 0755);
  EXPECT_FALSE(sys::find_window("OrvTestEverything"));
  EXPECT_EQ(everything_search("x", cancel, ctx), "The file-name index isn't in use");
}

// A locate index of the folder "tree" of the temp folder: the database's
// path, or empty when it couldn't be made.
std::string index_tree(const test::TempDir& dir) {
  std::string db = dir.host_path("index.db");
  // The options switch off the visibility check and empty the prune lists. A machine's own
  // settings often leave out places such as /tmp, and the test tree could then be missing from the
  // index. The database is written beside "tree", so it doesn't index itself.
  std::string cmd = "updatedb -U '" + dir.host_path("tree") + "' -o '" + db +
                    "' -l no --prunepaths '' --prunefs '' --prunenames '' 2>&1";
  return std::system(cmd.c_str()) == 0 ? db : std::string();
}

TEST(EverythingLocate, AnswersFromTheLocateIndex) {
  ORV_NEED_PROGRAMS("/usr/bin/updatedb");
  test::TempDir dir;
  dir.write("tree/a/Report.txt");
  dir.write("tree/a/sub/notes.md");
  dir.write("tree/a/sub/report-old.txt");
  dir.write("tree/b/report.pdf");
  dir.write("tree/c [1]/in/x.txt");  // brackets are no pattern here
  dir.write("tree/c1/y.txt");
  std::string db = index_tree(dir);
  ASSERT_FALSE(db.empty());
  auto backend = locate_backend(db);
  std::string a = dir.win_path("tree\\a");
  // A plain word matches anywhere in a name regardless of case, while a piece with a wildcard must
  // fit the name; either piece is enough.
  auto hits = backend(everything_search_text({a}, true, "report;*.md"));
  ASSERT_TRUE(hits);
  EXPECT_EQ(*hits, (std::vector<std::string>{a + "\\sub\\notes.md", a + "\\sub\\report-old.txt", a + "\\Report.txt"}));
  hits = backend(everything_search_text({a}, false, "*.txt"));
  EXPECT_EQ(*hits, std::vector<std::string>{a + "\\Report.txt"});
  hits = backend(everything_search_text({a, dir.win_path("tree\\b")}, true, "report"));
  // Report.txt and report-old.txt from the first folder and report.pdf from the second.
  EXPECT_EQ(hits->size(), 3u);
  std::string c = dir.win_path("tree\\c [1]");
  EXPECT_EQ(*backend(everything_search_text({c}, true, "*.txt")), std::vector<std::string>{c + "\\in\\x.txt"});
  EXPECT_TRUE(backend("")->empty());
  EXPECT_FALSE(locate_backend(dir.host_path("no.db"))(""));  // no database: not loaded
}

// Every indexed name is found, in a folder of any name, by the characters a
// user sees and types.
TEST(EverythingLocate, FindsNamesAWindowsPathCantHoldAsTheyAre) {
  ORV_NEED_PROGRAMS("/usr/bin/updatedb");
  test::TempDir dir;
  dir.write("tree/12:30 caf\xe9/meeting 12:30.txt");
  dir.write("tree/12:30 caf\xe9/what?.md");
  std::string db = index_tree(dir);
  ASSERT_FALSE(db.empty());
  auto backend = locate_backend(db);
  // The byte 0xE9 alone is not valid UTF-8, and a colon can't stand in a Windows name, so the
  // folder's Windows spelling is taken from the conversion instead of being written out.
  std::string folder = sys::to_windows(dir.host_path("tree/12:30 caf\xe9")).value();
  auto hits = backend(everything_search_text({folder}, true, "12:30"));
  ASSERT_TRUE(hits);
  EXPECT_EQ(*hits, std::vector<std::string>{folder + "\\meeting 12\uF03A30.txt"});
  EXPECT_EQ(*backend(everything_search_text({folder}, true, "*?.md")), std::vector<std::string>{folder + "\\what\uF03F.md"});
  // The invalid byte is matched by the replacement character a user sees. Just the folder is
  // returned, not its files, so names are compared without the path above them.
  EXPECT_EQ(*backend(everything_search_text({dir.win_path("tree")}, true, "caf\uFFFD")), std::vector<std::string>{folder});
}

// A Find in the tool's place reads the locate index itself: its paths are
// handed over under the searched folder they lie in, what the search leaves
// out stays out, and a stop or a missing database hands over nothing.
TEST(EverythingLocate, AFindReadsTheIndexInTheToolsPlace) {
  ORV_NEED_PROGRAMS("/usr/bin/updatedb");
  test::TempDir dir;
  dir.write("tree/a/Report.txt");
  dir.write("tree/a/sub/report-old.txt");
  dir.write("tree/a/skipped/report.md");
  dir.write("tree/b/report.pdf");
  dir.write("tree/b/other.txt");
  std::string db = index_tree(dir);
  ASSERT_FALSE(db.empty());
  const std::string a = dir.win_path("tree\\a"), b = dir.win_path("tree\\b");
  // Each call builds its own sink and context, so no count or leftover batch carries over from one
  // search to the next.
  auto search = [&](const std::string& database, bool stopped) {
    std::atomic<bool> cancel{stopped};
    FindResultSink sink;
    FindIndexContext ctx;
    ctx.sink = &sink;
    ctx.folders = {a, b};
    ctx.excluded_keys = {core::path_key(a + "\\skipped")};
    // This drops report.pdf, and other.txt doesn't contain "report", so the second folder
    // contributes nothing to the expected list.
    ctx.matches_filter = [](std::string_view p) { return !p.ends_with(".pdf"); };
    std::vector<std::string> handed;
    sink.post = [&](std::vector<std::string> m, uint64_t) { handed.insert(handed.end(), m.begin(), m.end()); };
    search_locate_index(database, everything_search_text(ctx.folders, true, "report"), cancel, ctx);
    sink.hand_over();
    // Sorted because the order in which the paths are handed over is not part of what is checked.
    std::sort(handed.begin(), handed.end());
    return handed;
  };
  EXPECT_EQ(search(db, false), (std::vector<std::string>{a + "\\Report.txt", a + "\\sub\\report-old.txt"}));
  EXPECT_TRUE(search(db, true).empty());
  EXPECT_TRUE(search(dir.host_path("no.db"), false).empty());
}

// Started, the locate index answers for the tool: loaded and indexing this
// machine's drives only when its database can be read. Not started, the tool
// isn't running.
TEST(EverythingLocate, TheIndexStandsInOnceStarted) {
  test::TempDir runtime;
  test::ScopedEnv xdg("XDG_RUNTIME_DIR", runtime.host());
  test::ScopedEnv cls("ORVANEL_EVERYTHING", std::string("OrvTestNoTool"));
  std::atomic<bool> cancel{false};
  FindResultSink sink;
  FindIndexContext ctx;
  ctx.sink = &sink;
  EXPECT_FALSE(everything_db_loaded());
  EXPECT_EQ(everything_search("x", cancel, ctx), "The file-name index isn't in use");
  ASSERT_TRUE(start_everything("C:\\usr\\bin\\plocate"));
  // Whether a system-wide database exists depends on the machine, so the expectation is worked out
  // here and the two checks below follow it either way.
  const bool readable = sys::locate_program() && sys::locate_database_readable(sys::default_locate_database());
  EXPECT_EQ(everything_db_loaded(), readable);
  EXPECT_EQ(everything_indexes_drive("C:\\"), readable);
  EXPECT_FALSE(everything_indexes_drive("Q:\\"));
  // The search must succeed whether or not the database can be read. Its folder is a fresh
  // temporary one without a matching file, so the count stays zero in both cases.
  EXPECT_EQ(everything_search(everything_search_text({runtime.win()}, true, "x"), cancel, ctx), std::nullopt);
  sink.hand_over();
  EXPECT_EQ(sink.count, 0u);
}

}  // namespace
}  // namespace orv::shell
