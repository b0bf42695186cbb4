// Jobs in a real window on the offscreen platform, with real files and the
// real engine: the delete, recycle and wipe questions and their jobs, the
// jobs bar and the progress card, the queue, every copy-conflict answer, the
// end notice's Undo and a job whose window closed.
#include <QCoreApplication>
#include <QImage>
#include <QQuickItem>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <gtest/gtest.h>

#include "app/base/job_engine.h"
#include "app/base/prefs.h"
#include "app/base/settings.h"
#include "app/base/test_hooks.h"
#include "app/base/ui_thread.h"
#include "app/unit/window_fixture.h"
#include "app/jobs/jobs_window.h"
#include "app/tab/rows.h"
#include "app/window/window.h"
#include "app/window/window_list.h"
#include "app/window/window_notices.h"
#include "remote/pool.h"
#include "store/jobs.h"
#include "store/remote.h"
#include "store/store.h"
#include "support/remote_servers.h"
#include "support/temp_dir.h"
#include "ui/record_model.h"
#include "ui/records_gen.h"
#include "ui/shared_globals.h"
#include "ui/surfaces_gen.h"

namespace {
// A left click at the middle of an item, through the window system queue.
void click_item(QWindow* window, QQuickItem* item) {
  const QPointF at = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
  const QPointF global = window->mapToGlobal(at.toPoint());
  qt_handleMouseEvent(window, at, global, Qt::LeftButton, Qt::LeftButton, QEvent::MouseButtonPress, Qt::NoModifier, 0);
  qt_handleMouseEvent(window, at, global, Qt::NoButton, Qt::LeftButton, QEvent::MouseButtonRelease, Qt::NoModifier, 0);
  QCoreApplication::processEvents();
}
}  // namespace

namespace orv::app {
namespace {

namespace fs = std::filesystem;

class JobsWindow : public WindowTest {
 protected:
  void SetUp() override {
    setenv("XDG_DATA_HOME", trash_.host().c_str(), 1);
    // A store of its own: the tests count the file log's lines they made.
    use_store(*store::open_store_in_memory());
  }

  static void select(WindowState& w, const std::vector<std::string>& names, size_t display = 0) {
    TabRef tab = display_active_tab(w, display);
    tab->selection.selected.assign(tab->entries.size(), false);
    for (size_t i = 0; i < tab->entries.size(); ++i)
      if (std::find(names.begin(), names.end(), tab->entries[i].name()) != names.end()) tab->selection.selected[i] = true;
    tab_put_selection(*tab);
  }
  static bool idle(WindowState& w) { return job_rows(w).empty(); }
  static std::vector<std::string> texts(QAbstractItemModel* m) {
    std::vector<std::string> out;
    for (int i = 0; m && i < m->rowCount(); ++i) out.push_back(m->index(i, 0).data().toString().toStdString());
    return out;
  }
  // A file big enough that a job copying it is still at work when the window
  // pauses it at its start (holes: nothing to write to make it).
  static constexpr uint64_t kBig = uint64_t(192) << 20;
  void big_file(const std::string& rel) const {
    std::ofstream(dir_.host_path(rel), std::ios::binary).put('b');
    fs::resize_file(dir_.host_path(rel), kBig);
  }
  bool there(const std::string& rel) const { return fs::exists(dir_.host_path(rel)); }
  std::string content(const std::string& rel) const { return test::read_file(dir_.host_path(rel)); }
  // What the desktop's own trash tool lists from this test's folder, by name
  // below it: the program's trash entries must read back there.
  std::vector<std::string> trash_list() const {
    std::vector<std::string> names;
    std::string out;
    if (FILE* p = ::popen("trash-list 2>&1", "r")) {
      char buf[4096];
      while (size_t n = std::fread(buf, 1, sizeof buf, p)) out.append(buf, n);
      EXPECT_EQ(::pclose(p), 0) << out;
    }
    // Each line: "YYYY-MM-DD HH:MM:SS /original/path".
    const std::string below = dir_.host() + "/";
    size_t start = 0;
    while (start < out.size()) {
      size_t end = out.find('\n', start);
      if (end == std::string::npos) end = out.size();
      const std::string line = out.substr(start, end - start);
      start = end + 1;
      const size_t at = line.find(" " + below);
      if (line.size() > 20 && at == 19) names.push_back(line.substr(at + 1 + below.size()));
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  test::TempDir dir_;
  test::TempDir trash_;
};

TEST_F(JobsWindow, DeleteAsksRecyclesLogsAndUndoBringsThemBack) {
  dir_.write("a.txt", "alpha");
  dir_.write("b.txt", "bravo");
  dir_.write("c.txt", "charlie");
  dir_.write("keep.txt", "k");
  WindowRef w = open(dir_.win());
  ASSERT_TRUE(w);
  select(*w, {"a.txt", "b.txt", "c.txt"});
  ASSERT_TRUE(w->face->key_pressed(0, QString(QChar(0x7F)), false, false, false));
  ASSERT_TRUE(w->face->confirm_open());
  EXPECT_EQ(w->face->confirm_title().toStdString(), "Move these 3 items to the Recycle Bin?");
  EXPECT_EQ(texts(w->face->confirm_items()), (std::vector<std::string>{"a.txt", "b.txt", "c.txt"}));
  EXPECT_EQ(w->face->confirm_check_text().toStdString(), "Don't ask again for the Recycle Bin");
  EXPECT_FALSE(w->face->confirm_permanent());
  ASSERT_TRUE(wait_for([&] { return find_item(*w, "promptDialog") != nullptr; }));

  w->face->set_confirm_remember(true);  // "Don't ask again for the Recycle Bin"
  emit w->face->answer_delete_confirmation(true);
  EXPECT_FALSE(w->face->confirm_open());
  ASSERT_TRUE(wait_for([&] { return idle(*w) && !there("a.txt"); }));
  EXPECT_FALSE(there("b.txt"));
  EXPECT_TRUE(there("keep.txt"));
  EXPECT_EQ(trash_list(), (std::vector<std::string>{"a.txt", "b.txt", "c.txt"}));
  EXPECT_EQ(get_setting_bool("confirm.recycle"), std::optional<bool>(false));
  auto log = store::store_search_file_log(store::ui_store(), "", 50);
  ASSERT_TRUE(log);
  size_t recycled = 0;
  for (const store::FileLogRow& r : *log) recycled += r.action == "recycle" && r.result == "ok";
  EXPECT_EQ(recycled, 3u);

  // The end notice offers Undo, which undoes this job's own entry.
  ASSERT_TRUE(wait_for([&] { return w->face->notice_open(); }));
  EXPECT_EQ(w->face->notice_title().toStdString(), "Moved 3 items to the Recycle Bin");
  EXPECT_EQ(w->face->notice_message().toStdString(), "Ctrl+Z undoes it.");
  EXPECT_EQ(w->face->notice_action().toStdString(), "Undo");
  run_notice_action(*w);
  ASSERT_TRUE(wait_for([&] { return idle(*w) && there("a.txt") && there("c.txt"); }));
  EXPECT_EQ(content("a.txt"), "alpha");
  EXPECT_EQ(content("b.txt"), "bravo");
  EXPECT_EQ(content("c.txt"), "charlie");
  EXPECT_TRUE(trash_list().empty());

  // With the question turned off, Delete recycles at once.
  select(*w, {"keep.txt"});
  ASSERT_TRUE(w->face->key_pressed(0, QString(QChar(0x7F)), false, false, false));
  EXPECT_FALSE(w->face->confirm_open());
  EXPECT_TRUE(wait_for([&] { return idle(*w) && !there("keep.txt"); }));
}

// a.txt copied from A into B, then moved from A to B with "Replace": the
// move's notice offers its own Undo and says that the copy it replaced can't
// come back, and Ctrl+Z takes back the move, not the older copy: a.txt is in
// A again, and nothing goes to the Recycle Bin.
TEST_F(JobsWindow, CtrlZAfterAReplacingMoveTakesBackTheMove) {
  dir_.write("A/a.txt", "the only one");
  dir_.mkdir("B");
  WindowRef w = open(dir_.win_path("A"));
  ASSERT_TRUE(w);
  auto title = [&] { return w->face->notice_open() ? w->face->notice_title().toStdString() : std::string(); };
  submit_job(*w, jobs::spec::Copy{{dir_.win_path("A/a.txt")}, dir_.win_path("B")});
  ASSERT_TRUE(wait_for([&] { return idle(*w) && title() == "Copied 1 item"; }));
  submit_job(*w, jobs::spec::Move{{dir_.win_path("A/a.txt")}, dir_.win_path("B")});
  ASSERT_TRUE(wait_for([&] { return w->face->conflict_open(); }));
  emit w->face->conflict_answer(0, false, QString());  // Replace
  ASSERT_TRUE(wait_for([&] { return idle(*w) && title() == "Moved 1 item (1 replaced)"; }));
  EXPECT_EQ(w->face->notice_action().toStdString(), "Undo");
  EXPECT_EQ(w->face->notice_message().toStdString(), "Ctrl+Z moves them back; the 1 replaced item can't come back.");
  auto files = [&] {
    std::map<std::string, std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(dir_.host()))
      out[fs::relative(e.path(), dir_.host()).string()] = e.is_regular_file() ? test::read_file(e.path().string()) : "";
    return out;
  };
  EXPECT_EQ(files(), (std::map<std::string, std::string>{{"A", ""}, {"B", ""}, {"B/a.txt", "the only one"}}));

  ASSERT_TRUE(w->face->key_pressed(0, QStringLiteral("z"), true, false, false));
  ASSERT_TRUE(wait_for([&] { return idle(*w) && !title().empty() && title() != "Moved 1 item (1 replaced)"; }));
  EXPECT_EQ(title(), "Moved 1 item back; the 1 item it replaced can't come back (a.txt)");
  EXPECT_EQ(files(), (std::map<std::string, std::string>{{"A", ""}, {"A/a.txt", "the only one"}, {"B", ""}}));
  EXPECT_TRUE(trash_list().empty());
}

TEST_F(JobsWindow, PermanentDeleteHasTheKeyboardOnItsDeleteButton) {
  dir_.write("x.txt", "x");
  dir_.write("y.txt", "y");
  WindowRef w = open(dir_.win());
  ASSERT_TRUE(w);
  ASSERT_TRUE(set_setting_bool("confirm.recycle", false));  // Shift+Delete asks anyway
  select(*w, {"x.txt"});
  ASSERT_TRUE(w->face->key_pressed(0, QString(QChar(0x7F)), false, true, false));
  ASSERT_TRUE(w->face->confirm_open());
  EXPECT_EQ(w->face->confirm_title().toStdString(), "Permanently delete \u201Cx.txt\u201D?");
  EXPECT_EQ(w->face->confirm_message().toStdString(), "It won't go to the Recycle Bin. This can't be undone.");
  EXPECT_TRUE(w->face->confirm_permanent());
  EXPECT_TRUE(w->face->confirm_check_text().isEmpty());
  ASSERT_TRUE(wait_for([&] { return find_item(*w, "promptDialog") != nullptr; }));
  w->view->requestActivate();
  // The keyboard is on the danger button, as the system's own question has it
  // on its Yes: Return deletes.
  QQuickItem* ok = find_item(*w, "promptOk");
  ASSERT_TRUE(ok);
  ASSERT_TRUE(wait_for([&] { return ok->hasActiveFocus(); }));
  EXPECT_TRUE(there("x.txt"));
  click_key(w->view.get(), Qt::Key_Return);
  ASSERT_TRUE(wait_for([&] { return idle(*w) && !there("x.txt"); }));
  EXPECT_TRUE(trash_list().empty());
  EXPECT_TRUE(there("y.txt"));
  // Escape declines.
  select(*w, {"y.txt"});
  ASSERT_TRUE(w->face->key_pressed(0, QString(QChar(0x7F)), false, true, false));
  ASSERT_TRUE(wait_for([&] { return find_item(*w, "promptDialog") != nullptr; }));
  click_key(w->view.get(), Qt::Key_Escape);
  EXPECT_TRUE(wait_for([&] { return !w->face->confirm_open(); }));
  QTest::qWait(100);
  EXPECT_TRUE(there("y.txt"));
}

TEST_F(JobsWindow, ItemByItemQuestionsEndInOneJob) {
  dir_.write("1.txt", "1");
  dir_.write("2.txt", "2");
  dir_.write("3.txt", "3");
  WindowRef w = open(dir_.win());
  ASSERT_TRUE(w);
  ASSERT_TRUE(set_setting_bool("confirm.recycle", true));
  set_pref(kConfirmEach, true);
  ui::MainWindow* f = w->face;
  // Keep with "Do the same for the rest" on the first: no job at all.
  select(*w, {"1.txt", "2.txt", "3.txt"});
  take_out_of_collection(*w, 0, false);
  ASSERT_TRUE(f->confirm_open());
  EXPECT_EQ(f->confirm_title().toStdString(), "Move \u201C1.txt\u201D to the Recycle Bin?");
  EXPECT_EQ(f->confirm_message().toStdString(), "Item 1 of 3.");
  EXPECT_EQ(f->confirm_cancel_text().toStdString(), "Keep");
  EXPECT_EQ(f->confirm_check_text().toStdString(), "Do the same for the rest");
  f->set_confirm_remember(true);
  emit f->answer_delete_confirmation(false);
  EXPECT_FALSE(f->confirm_open());
  EXPECT_TRUE(idle(*w));
  // Keep the first, then Delete with the box ticked on the second: 2 and 3 in one job.
  select(*w, {"1.txt", "2.txt", "3.txt"});
  take_out_of_collection(*w, 0, false);
  emit f->answer_delete_confirmation(false);
  ASSERT_TRUE(f->confirm_open());
  EXPECT_EQ(f->confirm_message().toStdString(), "Item 2 of 3.");
  EXPECT_TRUE(idle(*w));
  f->set_confirm_remember(true);
  emit f->answer_delete_confirmation(true);
  EXPECT_FALSE(f->confirm_open());
  ASSERT_EQ(job_rows(*w).size(), 1u);
  EXPECT_EQ(job_rows(*w)[0].title, "Deleting 2 items");
  ASSERT_TRUE(wait_for([&] { return idle(*w) && !there("3.txt"); }));
  EXPECT_FALSE(there("2.txt"));
  EXPECT_TRUE(there("1.txt"));
  EXPECT_EQ(trash_list(), (std::vector<std::string>{"2.txt", "3.txt"}));
  // One item: the single question, not the item-by-item one.
  select(*w, {"1.txt"});
  take_out_of_collection(*w, 0, false);
  EXPECT_EQ(f->confirm_title().toStdString(), "Move \u201C1.txt\u201D to the Recycle Bin?");
  EXPECT_EQ(f->confirm_message().toStdString(), "Ctrl+Z brings it back, and so does the Recycle Bin.");
  set_pref(kConfirmEach, false);
}

TEST_F(JobsWindow, WipeAsksAndOverwritesAndRefusesOtherPlaces) {
  dir_.write("secret.txt", "top secret");
  WindowRef w = open(dir_.win());
  ASSERT_TRUE(w);
  wipe_selection(*w, 0);
  EXPECT_FALSE(w->face->confirm_open());
  EXPECT_EQ(w->face->notice_title().toStdString(), "Nothing selected");
  select(*w, {"secret.txt"});
  wipe_selection(*w, 0);
  ASSERT_TRUE(w->face->confirm_open());
  EXPECT_EQ(w->face->confirm_title().toStdString(), "Wipe \u201Csecret.txt\u201D?");
  EXPECT_EQ(w->face->confirm_ok_text().toStdString(), "Wipe");
  EXPECT_TRUE(w->face->confirm_permanent());
  emit w->face->answer_delete_confirmation(false);
  QTest::qWait(100);
  EXPECT_TRUE(there("secret.txt"));
  wipe_selection(*w, 0);
  emit w->face->answer_delete_confirmation(true);
  EXPECT_TRUE(wait_for([&] { return idle(*w) && !there("secret.txt"); }));
  EXPECT_TRUE(trash_list().empty());
  // A server item can't be wiped.
  confirm_wipe(*w, {});
  EXPECT_FALSE(w->face->confirm_open());
}

// A copy of `src` into `dst` where an item of the same name waits: the dialog
// opens with both cards; each answer leaves the files as it says.
TEST_F(JobsWindow, EveryConflictAnswerOnRealFiles) {
  struct Case {
    int answer;
    std::string typed;
    std::vector<std::pair<std::string, std::string>> expect;  // dst name → content ("" = absent)
  };
  const std::vector<Case> cases = {
      {0, "", {{"x.txt", "new!"}, {"x (2).txt", ""}}},
      {1, "", {{"x.txt", "old"}, {"x (2).txt", "new!"}}},
      {1, "typed.txt", {{"x.txt", "old"}, {"typed.txt", "new!"}}},
      {2, "", {{"x.txt", "new!"}, {"x (2).txt", "old"}}},
      {3, "", {{"x.txt", "new!"}}},  // the incoming one is newer
      {4, "", {{"x.txt", "old"}, {"x (2).txt", ""}}},
      {5, "", {{"x.txt", "old"}}},  // not identical: asked, then kept as it is by the skip
      {7, "", {{"x.txt", "old"}, {"y.txt", ""}}},
  };
  WindowRef w = open(dir_.win());
  ASSERT_TRUE(w);
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.answer) + " " + c.typed);
    const std::string src = "src" + std::to_string(n), dst = "dst" + std::to_string(n);
    ++n;
    dir_.write(src + "/x.txt", "new!");
    dir_.write(src + "/y.txt", "why");
    dir_.write(dst + "/x.txt", "old");
    fs::last_write_time(dir_.host_path(dst + "/x.txt"), fs::file_time_type::clock::now() - std::chrono::hours(48));
    submit_job(*w, jobs::spec::Copy{{dir_.win_path(src + "/x.txt"), dir_.win_path(src + "/y.txt")},
                                    dir_.win_path(dst)});
    ASSERT_TRUE(wait_for([&] { return w->face->conflict_open(); }));
    EXPECT_EQ(w->face->conflict_title().toStdString(), "There's already an item named \u201Cx.txt\u201D in " + dst);
    EXPECT_EQ(w->face->conflict_incoming().badge.toStdString(), "Newer, larger");
    EXPECT_EQ(w->face->conflict_existing().badge.toStdString(), "");
    EXPECT_EQ(w->face->conflict_text().toStdString(), "x (2).txt");
    EXPECT_FALSE(w->face->conflict_flag());  // a local copy never offers Resume
    EXPECT_FALSE(w->face->conflict_identical());
    ASSERT_TRUE(wait_for([&] { return find_item(*w, "conflictDialog") != nullptr; }));
    EXPECT_FALSE(find_item(*w, "conflictResume")->isVisible());
    EXPECT_EQ(job_rows(*w).front().state, JobRowState::Waiting);
    emit w->face->conflict_answer(c.answer, false, QString::fromStdString(c.typed));
    ASSERT_TRUE(wait_for([&] { return idle(*w); }));
    for (const auto& [name, text] : c.expect) {
      if (text.empty())
        EXPECT_FALSE(there(dst + "/" + name)) << name;
      else
        EXPECT_EQ(content(dst + "/" + name), text) << name;
    }
    if (c.answer != 7) {
      EXPECT_EQ(content(dst + "/y.txt"), "why");
    }
  }
}

TEST_F(JobsWindow, ConflictCardsGetBothPicturesThumbnails) {
  // Two pictures of different shapes: each card shows its own, fitted in 96 px.
  setenv("XDG_CACHE_HOME", trash_.host().c_str(), 1);  // the thumbnails made go there
  QImage wide(400, 200, QImage::Format_RGB32);
  wide.fill(Qt::red);
  QImage tall(100, 300, QImage::Format_RGB32);
  tall.fill(Qt::blue);
  fs::create_directories(dir_.host_path("src"));
  fs::create_directories(dir_.host_path("dst"));
  ASSERT_TRUE(wide.save(QString::fromStdString(dir_.host_path("src/p.png"))));
  ASSERT_TRUE(tall.save(QString::fromStdString(dir_.host_path("dst/p.png"))));
  WindowRef w = open(dir_.win());
  ASSERT_TRUE(w);
  submit_job(*w, jobs::spec::Copy{{dir_.win_path("src/p.png")}, dir_.win_path("dst")});
  ASSERT_TRUE(wait_for([&] { return w->face->conflict_open(); }));
  ASSERT_TRUE(wait_for([&] {
    return !w->face->conflict_incoming().thumbnail.isNull() && !w->face->conflict_existing().thumbnail.isNull();
  }));
  const QImage in = w->face->conflict_incoming().thumbnail;
  const QImage there_now = w->face->conflict_existing().thumbnail;
  EXPECT_GT(in.width(), in.height());
  EXPECT_LT(there_now.width(), there_now.height());
  EXPECT_EQ(QColor(in.pixel(in.width() / 2, in.height() / 2)), QColor(Qt::red));
  EXPECT_EQ(QColor(there_now.pixel(there_now.width() / 2, there_now.height() / 2)), QColor(Qt::blue));
  ASSERT_TRUE(wait_for([&] { return find_item(*w, "conflictThumbnail") != nullptr; }));
  QQuickItem* shown = find_item(*w, "conflictThumbnail");
  EXPECT_LE(shown->width(), 96.0);
  EXPECT_LE(shown->height(), 96.0);
  EXPECT_TRUE(shown->width() == 96.0 || shown->height() == 96.0);
  emit w->face->conflict_answer(4, false, QString());
  ASSERT_TRUE(wait_for([&] { return idle(*w); }));
}

TEST_F(JobsWindow, TheAnswerForTheRestAndASecondConflictThatWaits) {
  for (const char* name : {"a.txt", "b.txt", "c.txt"}) {
    dir_.write(std::string("src/") + name, "new");
    dir_.write(std::string("dst/") + name, "old");
  }
  WindowRef w = open(dir_.win());
  ASSERT_TRUE(w);
  submit_job(*w, jobs::spec::Copy{{dir_.win_path("src/a.txt"), dir_.win_path("src/b.txt"), dir_.win_path("src/c.txt")},
                                  dir_.win_path("dst")});
  ASSERT_TRUE(wait_for([&] { return w->face->conflict_open(); }));
  w->face->set_conflict_apply_all(true);
  emit w->face->conflict_answer(0, true, QString());
  ASSERT_TRUE(wait_for([&] { return idle(*w); }));
  EXPECT_FALSE(w->face->conflict_open());  // no more questions
  for (const char* name : {"a.txt", "b.txt", "c.txt"}) EXPECT_EQ(content(std::string("dst/") + name), "new");

  // Two jobs on two disks' queues... here two jobs of one window: the second
  // question waits for the first answer.
  dir_.write("src2/a.txt", "n2");
  dir_.write("dst2/a.txt", "o2");
  submit_job(*w, jobs::spec::Copy{{dir_.win_path("src/a.txt")}, dir_.win_path("src2")});
  ASSERT_TRUE(wait_for([&] { return w->face->conflict_open(); }));
  auto second = submit_job(*w, jobs::spec::Copy{{dir_.win_path("src2/a.txt")}, dir_.win_path("dst2")});
  ASSERT_TRUE(second);
  ASSERT_TRUE(engine_start_now(*second) == StartNow::Started);
  ASSERT_TRUE(wait_for([&] {
    for (const JobRow& r : job_rows(*w))
      if (r.id == *second && r.state == JobRowState::Waiting) return true;
    return false;
  }));
  const std::string first_title = w->face->conflict_title().toStdString();
  EXPECT_EQ(first_title, "There's already an item named \u201Ca.txt\u201D in src2");
  emit w->face->conflict_answer(4, false, QString());
  ASSERT_TRUE(w->face->conflict_open());
  EXPECT_EQ(w->face->conflict_title().toStdString(), "There's already an item named \u201Ca.txt\u201D in dst2");
  emit w->face->conflict_answer(0, false, QString());
  ASSERT_TRUE(wait_for([&] { return idle(*w); }));
  EXPECT_EQ(content("src2/a.txt"), "n2");
  EXPECT_EQ(content("dst2/a.txt"), "n2");
}

// An upload to a real SFTP server stopped part-way leaves the start of the
// file there; copying it again offers Resume, which adds only the rest.
TEST_F(JobsWindow, AnUploadOverAPartOfItResumesThroughTheDialog) {
  if (!test::test_account()) GTEST_SKIP() << "the server needs root";
  test::Sshd server;
  const SignedInServer signed_in(server);
  const std::string folder = signed_in.address(server.data());
  const std::string bytes = test::pattern_bytes(size_t(24) << 20, 7);
  dir_.write("big.bin", bytes);
  const std::string on_server = server.data() + "/big.bin";
  const auto server_size = [&] {
    std::error_code ec;
    const auto n = fs::file_size(on_server, ec);
    return ec ? uint64_t(0) : uint64_t(n);
  };
  WindowRef w = open(dir_.win());
  ASSERT_TRUE(w);

  // The start of the file already stands on the server under its name (an upload stopped part way
  // writes only a hidden file, which goes with the stop; another program's may leave this).
  const uint64_t partial = uint64_t(5) << 20;
  {
    std::ofstream part(on_server, std::ios::binary);
    part.write(bytes.data(), std::streamsize(partial));
  }
  test::chown_tree(on_server, *test::test_account());
  ASSERT_EQ(server_size(), partial);
  // A mark in the part that is there shows that Resume keeps it.
  std::string expected = bytes;
  expected[0] = char(~bytes[0]);
  {
    std::fstream part(on_server, std::ios::in | std::ios::out | std::ios::binary);
    part.put(expected[0]);
  }
  // Copied: the dialog offers Resume; a click on it adds the rest.
  auto again = submit_job(*w, jobs::spec::Copy{{dir_.win_path("big.bin")}, folder});
  ASSERT_TRUE(again);
  ASSERT_TRUE(wait_for([&] { return w->face->conflict_open(); }));
  EXPECT_TRUE(w->face->conflict_flag());
  w->view->requestActivate();
  ASSERT_TRUE(wait_for([&] {
    QQuickItem* b = find_item(*w, "conflictResume");
    return b && b->isVisible() && b->width() > 0;
  }));
  click_item(w->view.get(), find_item(*w, "conflictResume"));
  ASSERT_TRUE(wait_for([&] { return !w->face->conflict_open() && idle(*w); }));
  EXPECT_EQ(server_size(), bytes.size());
  EXPECT_TRUE(test::read_file(on_server) == expected);
}

TEST_F(JobsWindow, BarCardQueuePauseAndStartNow) {
  // A big file copied slowly enough to watch: the first job is held paused.
  big_file("big.bin");
  dir_.write("small.txt", "s");
  dir_.mkdir("out");
  dir_.mkdir("out2");
  WindowRef w = open(dir_.win());
  ASSERT_TRUE(w);
  start_next_job_paused(*w);
  auto first = submit_job(*w, jobs::spec::Copy{{dir_.win_path("big.bin")}, dir_.win_path("out")});
  auto second = submit_job(*w, jobs::spec::Copy{{dir_.win_path("small.txt")}, dir_.win_path("out2")});
  ASSERT_TRUE(first && second);
  ASSERT_EQ(job_rows(*w).size(), 2u);
  EXPECT_EQ(job_rows(*w)[0].state, JobRowState::Queued);
  EXPECT_FALSE(w->face->jobs_bar_shown());  // not before 400 ms after a start
  ASSERT_TRUE(wait_for([&] { return w->face->jobs_bar_shown() && w->face->job_focus_shown(); }));
  EXPECT_EQ(w->face->jobs()->rowCount(), 2);
  EXPECT_TRUE(w->face->job_paused());
  EXPECT_EQ(w->face->job_status().toStdString(), "Paused");
  EXPECT_EQ(w->face->job_progress_style(), 1);
  EXPECT_EQ(w->face->job_title().toStdString(), "Copying 1 item to out");
  // The second job on the same disk waits in the card's queue.
  EXPECT_EQ(texts(w->face->wired_model()), (std::vector<std::string>{"Copying 1 item to out2"}));
  ASSERT_TRUE(wait_for([&] { return find_item(*w, "jobCard") && find_item(*w, "jobsStripBar"); }));
  EXPECT_TRUE(find_item(*w, "jobCardStopAll")->isVisible());
  // The target's size stands still while paused.
  QTest::qWait(300);
  const auto size_at = [&] {
    std::error_code ec;
    return fs::exists(dir_.host_path("out/big.bin")) ? fs::file_size(dir_.host_path("out/big.bin"), ec) : 0;
  };
  const auto held = size_at();
  QTest::qWait(500);
  EXPECT_EQ(size_at(), held);
  // Start now runs the waiting job at once, beside the paused one.
  emit w->face->start_job_now(0);
  ASSERT_TRUE(wait_for([&] { return there("out2/small.txt") && job_rows(*w).size() == 1; }));
  EXPECT_TRUE(texts(w->face->wired_model()).empty());
  EXPECT_TRUE(w->face->jobs_bar_shown());
  // Resume, and the copy ends; the bar and the card go with the last row.
  emit w->face->toggle_job_pause();
  EXPECT_FALSE(w->face->job_paused());
  ASSERT_TRUE(wait_for([&] { return idle(*w); }));
  EXPECT_EQ(fs::file_size(dir_.host_path("out/big.bin")), kBig);
  EXPECT_FALSE(w->face->jobs_bar_shown());
  EXPECT_FALSE(w->face->job_focus_shown());
}

TEST_F(JobsWindow, QueueReorderDropAndStopAll) {
  dir_.write("f.txt", "f");
  for (const char* d : {"o1", "o2", "o3"}) dir_.mkdir(d);
  // The first job stays at work on its name conflict's question while the others wait.
  dir_.write("o1/f.txt", "old");
  WindowRef w = open(dir_.win());
  ASSERT_TRUE(w);
  auto running = submit_job(*w, jobs::spec::Copy{{dir_.win_path("f.txt")}, dir_.win_path("o1")});
  auto a = submit_job(*w, jobs::spec::Copy{{dir_.win_path("f.txt")}, dir_.win_path("o2")});
  auto b = submit_job(*w, jobs::spec::Copy{{dir_.win_path("f.txt")}, dir_.win_path("o3")});
  ASSERT_TRUE(running && a && b);
  ASSERT_TRUE(wait_for([&] { return texts(w->face->wired_model()).size() == 2; }));
  EXPECT_EQ(texts(w->face->wired_model()), (std::vector<std::string>{"Copying 1 item to o2", "Copying 1 item to o3"}));
  // "Run this job earlier" on the second waiting row.
  emit w->face->move_job_in_queue(1, -1);
  EXPECT_EQ(texts(w->face->wired_model()), (std::vector<std::string>{"Copying 1 item to o3", "Copying 1 item to o2"}));
  // Run later on the last one leaves the rows as they are.
  EXPECT_FALSE(move_job_in_queue(*w, *a, 1));
  // "Don't run this job" on the first waiting row drops it (o3).
  emit w->face->cancel_job_row(0);
  ASSERT_TRUE(wait_for([&] { return texts(w->face->wired_model()).size() == 1; }));
  emit w->face->cancel_all_jobs();
  ASSERT_TRUE(wait_for([&] { return idle(*w); }));
  EXPECT_FALSE(there("o3/f.txt"));
  EXPECT_FALSE(there("o2/f.txt"));
  EXPECT_EQ(content("o1/f.txt"), "old");
}

// A window's waiting rows follow the engine's queue, which also holds another
// window's job: moving past that job leaves the rows' order as it is.
TEST_F(JobsWindow, QueueMovesPastAnotherWindowsJobKeepTheRowsInTheQueuesOrder) {
  dir_.write("f.txt", "f");
  for (const char* d : {"o1", "o2", "o3", "o4"}) dir_.mkdir(d);
  dir_.write("o1/f.txt", "old");  // the first job waits on its question; the others queue behind it
  WindowRef w = open(dir_.win());
  WindowRef other = open(dir_.win());
  ASSERT_TRUE(w && other);
  auto running = submit_job(*w, jobs::spec::Copy{{dir_.win_path("f.txt")}, dir_.win_path("o1")});
  auto a = submit_job(*w, jobs::spec::Copy{{dir_.win_path("f.txt")}, dir_.win_path("o2")});
  auto x = submit_job(*other, jobs::spec::Copy{{dir_.win_path("f.txt")}, dir_.win_path("o4")});
  auto b = submit_job(*w, jobs::spec::Copy{{dir_.win_path("f.txt")}, dir_.win_path("o3")});
  ASSERT_TRUE(running && a && x && b);
  ASSERT_TRUE(wait_for([&] { return texts(w->face->wired_model()).size() == 2; }));
  const std::vector<std::string> a_then_b = {"Copying 1 item to o2", "Copying 1 item to o3"};
  EXPECT_EQ(texts(w->face->wired_model()), a_then_b);
  // "Run this job earlier" on b moves it past the other window's job only.
  emit w->face->move_job_in_queue(1, -1);
  EXPECT_EQ(jobs::queue_holding(*job_engine(), *b), (std::vector<std::string>{*a, *b, *x}));
  EXPECT_EQ(texts(w->face->wired_model()), a_then_b);
  // Once more, and it passes a.
  emit w->face->move_job_in_queue(1, -1);
  EXPECT_EQ(jobs::queue_holding(*job_engine(), *b), (std::vector<std::string>{*b, *a, *x}));
  EXPECT_EQ(texts(w->face->wired_model()), (std::vector<std::string>{"Copying 1 item to o3", "Copying 1 item to o2"}));
  emit w->face->cancel_all_jobs();
  emit other->face->cancel_all_jobs();
  ASSERT_TRUE(wait_for([&] { return idle(*w) && idle(*other); }));
}

TEST_F(JobsWindow, AJobWhoseWindowClosedReportsToTheOtherWindow) {
  dir_.mkdir("s");
  dir_.mkdir("t");
  dir_.write("s/a.txt", "new");
  dir_.write("t/a.txt", "old");  // the job waits on its conflict's question
  WindowRef first = open(dir_.win());
  WindowRef second = open(dir_.win());
  ASSERT_TRUE(first && second);
  auto id = submit_job(*first, jobs::spec::Copy{{dir_.win_path("s/a.txt")}, dir_.win_path("t")});
  ASSERT_TRUE(id);
  ASSERT_TRUE(wait_for([&] { return first->face->conflict_open(); }));
  first->view->close();
  QCoreApplication::processEvents();
  first.reset();
  engine_cancel(*id);
  ASSERT_TRUE(wait_for([&] { return second->face->notice_open(); }));
  EXPECT_TRUE(idle(*second));
}

TEST_F(JobsWindow, DemoScenesShowTheQuestionAndTheCard) {
  for (int i = 0; i < 8; ++i) dir_.write("f" + std::to_string(i) + ".txt", "x");
  WindowRef w = open(dir_.win());
  ASSERT_TRUE(w);
  ASSERT_TRUE(set_setting_bool("confirm.recycle", true));
  TabRef tab = display_active_tab(*w, 0);
  tab->selection.selected.assign(tab->entries.size(), true);
  tab_put_selection(*tab);
  take_out_of_collection(*w, 0, false);
  ASSERT_TRUE(w->face->confirm_open());
  const auto items = texts(w->face->confirm_items());
  ASSERT_EQ(items.size(), 7u);
  EXPECT_EQ(items.back(), "and 2 more");
  emit w->face->answer_delete_confirmation(false);
  EXPECT_EQ(dir_.win().empty(), false);
}

}  // namespace
}  // namespace orv::app
