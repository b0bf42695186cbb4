// The tools' controller over real folders, a real job engine and a window's
// real globals, with the rest of the window played by a test host: the
// synchronize round (compare, tick, synchronize, compare again), find into
// its results with two windows, duplicates and their copies, and the
// archive dialog with the archives it makes and opens.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMetaObject>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <set>
#include <thread>

#include "app/tools/tools.h"
#include "core/path.h"
#include "jobs/engine.h"
#include "store/saved.h"
#include "store/settings.h"
#include "store/sqlite.h"
#include "store/store.h"
#include "support/locations.h"
#include "support/temp_dir.h"
#include "sys/item_settings.h"
#include "sys/paths.h"
#include "ui/record_model.h"
#include "ui/shared_globals.h"
#include "ui/window_engine.h"
#include "vfs/places.h"

namespace orv::app {
namespace {

// Drives a ToolsController the way its window would: a test fills the ui state, calls the
// controller or runs a menu row by its label, and then reads the state and what TestHost recorded.
// Searches and comparisons run on worker threads and post their results to the UI thread, so a
// test waits in until(), which turns the event loop. Jobs run in a real engine whose events are
// only logged; a test that wants the controller to react to a finished job hands it that event
// itself. Where it can, a test checks the outcome with a command line program such as diff, find
// or bsdtar.
constexpr int64_t kBaseMs = 1'700'000'000'000;

// Runs the command through the shell and returns its standard output without line ends. The exit
// status is dropped, a command that can't be started gives no lines, and a line longer than the
// buffer comes back in pieces.
std::vector<std::string> lines_of(const std::string& command) {
  std::vector<std::string> out;
  FILE* p = ::popen(command.c_str(), "r");
  if (!p) return out;
  char buf[4096];
  while (std::fgets(buf, sizeof buf, p)) {
    std::string line(buf);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    out.push_back(line);
  }
  ::pclose(p);
  return out;
}

// Makes one shell word of any text. Inside single quotes only the quote itself is special, so it
// closes the quotes, adds an escaped one and opens them again: it's becomes 'it'\''s'.
std::string quote(const std::string& t) {
  std::string q = "'";
  for (char c : t) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

// The job engine's events, for the UI thread's controller.
struct Engine {
  // Guards events, which the engine's callback fills while the test's thread reads them.
  std::mutex lock;
  std::condition_variable changed;
  std::vector<jobs::JobEvent> events;
  // Declared last on purpose: the callback uses the three members above, so they must exist before
  // the engine starts and still be there while it is taken down.
  jobs::JobEngine engine = jobs::JobEngine::create(store::ui_store(), [this](jobs::JobEvent e) {
    std::lock_guard guard(lock);
    events.push_back(std::move(e));
    changed.notify_all();
  });
  // A copy of the job's Finished event, or nullopt while it still runs. It is a copy because the
  // list may grow and move its elements as soon as the lock is released.
  std::optional<jobs::event::Finished> finished(const std::string& id) {
    std::lock_guard guard(lock);
    for (const auto& e : events)
      if (const auto* f = std::get_if<jobs::event::Finished>(&e); f && f->id == id) return *f;
    return std::nullopt;
  }
};

// The window around the tools, as a test sees it.
class TestHost : public ToolsHost {
 public:
  // Tells the windows apart where they share the find results; tests with a second window give it
  // another number.
  uint64_t key = 42;
  // One folder for each display in Windows form; their number is also the display count.
  std::vector<std::string> folders;
  size_t active = 0;
  // By display index; a display without an entry has nothing selected.
  std::map<size_t, std::vector<std::string>> selected;
  // The rows of the last menu shown. Each new menu replaces them, so a test that wants to use old
  // rows later has to copy them first.
  std::vector<ToolMenuRow> menu;
  std::optional<ToolPrompt> prompt;
  // What the prompt's OK button would call. It returns the message to show when the text is
  // refused and nullopt when it is accepted.
  PromptAnswer answer;
  std::vector<std::pair<std::string, std::string>> notices;
  std::vector<std::string> jobs;
  std::vector<std::tuple<size_t, std::string, std::string>> opened;
  std::vector<std::string> shown_collections;
  // Stands for the selection in whichever collection is shown; the collection's name is ignored,
  // so there is just this one set.
  std::set<std::string> collection_selected;
  int focus_requests = 0;
  // Must be set before a job is submitted; with null the host turns the job down.
  Engine* engine = nullptr;

  uint64_t window_key() const override { return key; }
  size_t display_count() const override { return folders.size(); }
  size_t active_display() const override { return active; }
  // Uses at(), so asking for a display the test didn't give throws instead of reading past the
  // end.
  core::Location display_location(size_t d) const override { return vfs::location_of(folders.at(d)); }
  std::vector<core::Location> selection(size_t d) const override {
    auto it = selected.find(d);
    return it == selected.end() ? std::vector<core::Location>{} : locs(it->second);
  }
  void show_menu(std::vector<ToolMenuRow> rows, double, double) override { menu = std::move(rows); }
  void show_prompt(const ToolPrompt& p, PromptAnswer a) override {
    prompt = p;
    answer = std::move(a);
  }
  void show_notice(int, const std::string& title, const std::string& detail) override {
    notices.emplace_back(title, detail);
  }
  // Records the id the engine gave, then reports it through started before returning, so the
  // controller knows its job by the time the call is over.
  bool submit_job(jobs::JobSpec spec, std::function<void(const std::string&)> started) override {
    if (!engine) return false;
    jobs.push_back(jobs::enqueue_job(engine->engine, std::move(spec)));
    if (started) started(jobs.back());
    return true;
  }
  void open_location(size_t d, const std::string& folder, const std::string& select) override {
    opened.emplace_back(d, folder, select);
  }
  void collection_changed(std::string_view, bool) override {}
  void show_collection(std::string_view c) override { shown_collections.emplace_back(c); }
  std::vector<core::Location> collection_selection(std::string_view) const override {
    return locs(std::vector<std::string>(collection_selected.begin(), collection_selected.end()));
  }
  bool select_in_collection(std::string_view, const std::set<std::string>& paths) override {
    collection_selected = paths;
    return true;
  }
  void delete_collection_selection(std::string_view) override {}
  void refresh_toolbars() override {}
  void focus_list() override { ++focus_requests; }
  void refresh_display(size_t) override {}
  // Queues the work on the application object, so it runs on the UI thread at a later turn of the
  // event loop and never inside the call that posts it. Without until() turning that loop, no
  // result would arrive.
  std::function<void(std::function<void()>)> poster() const override {
    return [](std::function<void()> work) {
      QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(work), Qt::QueuedConnection);
    };
  }
  // The thread is detached and nothing joins it; tests learn of its end from the work it posts.
  bool start_worker(std::function<void()> body) override {
    std::thread(std::move(body)).detach();
    return true;
  }
  // Chooses the menu row with that label.
  bool choose(const std::string& label) {
    for (auto& row : menu)
      if (row.label == label && row.action) {
        // Copied before the call, because the action may show another menu, and that replaces the
        // list holding the function being run.
        auto action = row.action;
        action();
        return true;
      }
    return false;
  }
};

// Runs the event loop until the condition holds (or a minute passes).
bool until(const std::function<bool()>& condition) {
  // The condition is tested before any event is handled, so one that holds already returns at
  // once.
  QElapsedTimer clock;
  clock.start();
  while (!condition()) {
    if (clock.elapsed() > 60'000) return false;
    // Handles waiting events for at most about 20 ms, so the condition and the time limit are
    // looked at regularly; the short sleep after it leaves the processor to the workers.
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

// Gives each test its own store, folders, job engine and host, with one controller wired to the
// states of a real QML engine. Tests with two windows call make() again with a second host and
// engine.
class Tools : public testing::Test {
 protected:
  void SetUp() override {
    ::setenv("XDG_DATA_HOME", data.host_path("xdg").c_str(), 1);
    // The host needs its engine before the controller can submit through it.
    host.engine = &engine;
    controller = make(host, engine_a);
  }
  // The controller works on states that belong to the QML engine's globals, so that engine goes to
  // the caller, who must keep it longer than the controller. Tests declare the engine first, which
  // destroys it last.
  std::shared_ptr<ToolsController> make(TestHost& h, std::unique_ptr<QQmlEngine>& qml) {
    qml = ui::new_window_engine();
    auto* g = ui::SharedGlobals::of(qml.get());
    auto c = std::make_shared<ToolsController>(h, g->tools_state(), g->archive_state());
    // Connects the state's signals to the controller; without it a signal such as
    // sync_fill_folders, which one test emits, would reach nobody.
    c->wire();
    return c;
  }
  ui::ToolsState* tools() { return ui::SharedGlobals::of(engine_a.get())->tools_state(); }
  ui::ArchiveState* archive() { return ui::SharedGlobals::of(engine_a.get())->archive_state(); }
  // Writes a file and by default gives it one fixed time, so two files with the same bytes also
  // agree in time and compare as the same. An offset from kBaseMs makes one newer, and nullopt
  // keeps the time of writing.
  std::string write(const std::string& rel, const std::string& bytes, std::optional<int64_t> time = kBaseMs) {
    std::string host_path = dir.write(rel, bytes);
    if (time) {
      EXPECT_TRUE(sys::set_file_times(dir.win_path(rel), std::nullopt, *time));
    }
    return host_path;
  }
  // No model gives -1, so it can't be mistaken for an empty list.
  int rows() { return tools()->sync_rows() ? tools()->sync_rows()->rowCount() : -1; }
  QString row_name(int i) {
    // The cast trusts the state to hold a SyncViewRow model, and i must be below rows().
    return static_cast<ui::RecordListModel<ui::SyncViewRow>*>(tools()->sync_rows())->rows()[i].name;
  }

  // A store of each test's own, set before the engine takes it: the Synchronize
  // options a test leaves stored would be the next one's.
  struct OwnStore {
    OwnStore() { store::set_ui_store(*store::open_store_in_memory()); }
  } own_store;
  // The first holds the files a test works on, the second takes the place of the user's data
  // folder through XDG_DATA_HOME.
  orv::test::TempDir dir, data;
  Engine engine;
  TestHost host;
  std::unique_ptr<QQmlEngine> engine_a;
  // Last, so it is destroyed first, while the states, the host and the job engine it works with
  // still exist.
  std::shared_ptr<ToolsController> controller;
};

TEST_F(Tools, SynchronizeRound) {
  // Ten pairs equal in bytes and time; they are the "10 the same" in the status.
  for (int i = 0; i < 10; ++i) {
    write("l/same" + std::to_string(i), "s");
    write("r/same" + std::to_string(i), "s");
  }
  for (int i = 0; i < 3; ++i) write("l/new" + std::to_string(i), "n");
  write("l/doc.txt", "left", kBaseMs);
  // The right file is a minute newer, so copying left over it would lose the later text. That
  // makes it a conflict that is copied only once ticked.
  write("r/doc.txt", "right, newer", kBaseMs + 60'000);
  host.folders = {dir.win_path("l"), dir.win_path("r")};

  // The sync command opens the band on Synchronize with the displays' folders.
  controller->open_tool(1);
  EXPECT_TRUE(tools()->panel_open());
  EXPECT_EQ(tools()->panel_kind(), 1);
  // The host gives its folders in Windows form; the fields show the paths as this machine writes
  // them.
  EXPECT_EQ(tools()->sync_left().toStdString(), dir.host_path("l"));
  EXPECT_EQ(tools()->sync_right().toStdString(), dir.host_path("r"));
  tools()->set_sync_ignore_hour(false);
  controller->save_sync_options();

  controller->start_sync_compare();
  // The stages seen in these tests are 0 with no comparison made, 1 comparing, 2 with the result
  // listed and 3 while the job runs.
  EXPECT_EQ(tools()->sync_stage(), 1);
  EXPECT_EQ(tools()->sync_status(), "Comparing…");
  ASSERT_TRUE(until([&] { return tools()->sync_stage() == 2; }));
  EXPECT_EQ(tools()->sync_status(), "3 to copy right · 1 conflict to decide (tick to copy) · 10 the same");
  // Matching items are hidden at start: the conflict and three copies are listed.
  EXPECT_TRUE(tools()->sync_view_option());
  // Fourteen items were compared and ten match: the three new files and doc.txt remain.
  ASSERT_EQ(rows(), 4);
  EXPECT_TRUE(tools()->sync_can_run());
  // Looked up by name, so the test doesn't depend on the order of the rows.
  int conflict = -1;
  for (int i = 0; i < rows(); ++i)
    if (row_name(i) == "doc.txt") conflict = i;
  ASSERT_GE(conflict, 0);

  // An option changed: Synchronize waits for a new comparison.
  tools()->set_sync_ignore_seconds(true);
  // Saving an option that differs from the ones last compared marks the list as out of date, and
  // the option is stored at the same time.
  controller->save_sync_options();
  EXPECT_TRUE(tools()->sync_needs_compare());
  EXPECT_EQ(store::store_get_setting_sync_options(store::ui_store(), "sync.options").value()->ignore_seconds, true);
  controller->start_sync_compare();
  // The mark goes as soon as the new comparison starts, not when it ends.
  EXPECT_FALSE(tools()->sync_needs_compare());
  ASSERT_TRUE(until([&] { return tools()->sync_stage() == 2; }));

  // A double click opens the row's folders in both displays.
  controller->open_sync_row(conflict);
  ASSERT_EQ(host.opened.size(), 2u);
  EXPECT_EQ(host.opened[0], std::make_tuple(size_t{0}, dir.win_path("l"), std::string("doc.txt")));
  EXPECT_EQ(host.opened[1], std::make_tuple(size_t{1}, dir.win_path("r"), std::string("doc.txt")));

  // Ticking the conflict and synchronizing: the job, then a new comparison.
  controller->toggle_sync_row(conflict);
  // Runs the three copies and the ticked conflict as a single job, and the stage keeps a second
  // run from starting meanwhile.
  controller->run_sync();
  ASSERT_EQ(host.jobs.size(), 1u);
  EXPECT_EQ(tools()->sync_stage(), 3);
  EXPECT_FALSE(tools()->sync_can_run());
  ASSERT_TRUE(until([&] { return engine.finished(host.jobs[0]).has_value(); }));
  EXPECT_FALSE(engine.finished(host.jobs[0])->failed) << engine.finished(host.jobs[0])->text;
  // Plays the window's part of passing engine events on. The controller answers its own job's end
  // with a new comparison, which is why the stage is 1 straight after.
  controller->job_event(*engine.finished(host.jobs[0]));
  EXPECT_EQ(tools()->sync_stage(), 1);
  ASSERT_TRUE(until([&] { return tools()->sync_stage() == 2; }));
  EXPECT_EQ(tools()->sync_status(), "14 the same");
  EXPECT_EQ(rows(), 0);
  // The older left text has replaced the newer right one, as the tick asked.
  EXPECT_EQ(lines_of("cat " + quote(dir.host_path("r/doc.txt"))), std::vector<std::string>{"left"});
}

// "Use the two displays" takes Left from the first display and Right from
// the second, whichever is active; an item on one side only is never the
// same; after the synchronisation the trees differ only by what the chosen
// way leaves alone.
TEST_F(Tools, TheSidesComeFromTheDisplaysAndOneSidedItemsAreNeverTheSame) {
  struct Case {
    // Both values occur among the cases, so a side taken from the active display would fail one of
    // them.
    size_t active;
    bool swapped;  // the folders swapped after filling: the second display's on the left
    std::string direction;
    bool delete_orphans;
    std::string status;
    // Compared as a whole map, so a row too many fails as well as a wrong mark.
    std::map<std::string, std::string> marks;  // by row name
    std::string status_after;
    bool only_b_stays;  // diff -r afterwards: only-b.txt alone on the second display's side
  };
  // Case 0 copies only-a.txt and the newer differ.txt, so with equal.txt three match and
  // only-b.txt is kept. Case 1 also deletes only-b.txt and leaves three. In case 2 folder b is on
  // the left after the swap: differ.txt and only-a.txt go left, only-b.txt goes right, and all
  // four match.
  const std::vector<Case> cases = {
      {1, false, "Left to right (right matches left)", false,
       "2 to copy right \u00b7 1 only on the right (kept) \u00b7 1 the same",
       {{"differ.txt", "\u2192"}, {"equal.txt", "="}, {"only-a.txt", "\u2192"}, {"only-b.txt", ""}},
       "1 only on the right (kept) \u00b7 3 the same", true},
      {0, false, "Left to right (right matches left)", true,
       "2 to copy right \u00b7 1 to delete on the right \u00b7 1 the same",
       {{"differ.txt", "\u2192"}, {"equal.txt", "="}, {"only-a.txt", "\u2192"}, {"only-b.txt", "\u2715"}},
       "3 the same", false},
      {1, true, "Both ways (newer wins)", false, "1 to copy right \u00b7 2 to copy left \u00b7 1 the same",
       {{"differ.txt", "\u2190"}, {"equal.txt", "="}, {"only-a.txt", "\u2190"}, {"only-b.txt", "\u2192"}},
       "4 the same", false},
  };
  for (size_t n = 0; n < cases.size(); ++n) {
    const Case& c = cases[n];
    SCOPED_TRACE(n);
    // Folders of its own for each case, as the synchronisation changes them.
    const std::string a = "case" + std::to_string(n) + "/a", b = "case" + std::to_string(n) + "/b";
    write(a + "/only-a.txt", "a");
    write(b + "/only-b.txt", "b");
    write(a + "/differ.txt", "a is newer", kBaseMs + 60'000);
    write(b + "/differ.txt", "b", kBaseMs);
    write(a + "/equal.txt", "e");
    write(b + "/equal.txt", "e");
    host.folders = {dir.win_path(a), dir.win_path(b)};
    host.active = c.active;

    // The signal the panel's button sends, so the connection is tested along with the filling.
    emit tools()->sync_fill_folders();
    EXPECT_EQ(tools()->sync_left().toStdString(), dir.host_path(a));
    EXPECT_EQ(tools()->sync_right().toStdString(), dir.host_path(b));
    if (c.swapped) controller->swap_sync_folders();
    controller->show_sync_option_menu(0, 0, 0);
    ASSERT_TRUE(host.choose(c.direction));
    tools()->set_sync_delete_orphans(c.delete_orphans);
    // Shows the matching items too; otherwise equal.txt would be missing from the marks.
    tools()->set_sync_view_option(false);
    controller->save_sync_options();

    controller->start_sync_compare();
    ASSERT_TRUE(until([&] { return tools()->sync_stage() == 2; }));
    EXPECT_EQ(tools()->sync_status().toStdString(), c.status);
    std::map<std::string, std::string> marks;
    for (const auto& row : static_cast<ui::RecordListModel<ui::SyncViewRow>*>(tools()->sync_rows())->rows())
      marks[row.name.toStdString()] = row.mark.toStdString();
    EXPECT_EQ(marks, c.marks);

    controller->run_sync();
    ASSERT_FALSE(host.jobs.empty());
    // The host's list grows over the cases, so this case's job is the last one.
    const std::string job = host.jobs.back();
    ASSERT_TRUE(until([&] { return engine.finished(job).has_value(); }));
    EXPECT_FALSE(engine.finished(job)->failed) << engine.finished(job)->text;
    controller->job_event(*engine.finished(job));
    ASSERT_TRUE(until([&] { return tools()->sync_stage() == 2; }));
    EXPECT_EQ(tools()->sync_status().toStdString(), c.status_after);
    // The line diff prints for a name found on one side only; no lines at all means the two trees
    // are equal.
    const std::vector<std::string> left_alone =
        c.only_b_stays ? std::vector<std::string>{"Only in " + dir.host_path(b) + ": only-b.txt"}
                       : std::vector<std::string>{};
    // Errors are joined to the output, so a diff that can't read a folder isn't taken for two
    // equal trees.
    EXPECT_EQ(lines_of("diff -r " + quote(dir.host_path(a)) + " " + quote(dir.host_path(b)) + " 2>&1"), left_alone);
  }
}

TEST_F(Tools, SynchronizeRefusesAndKeepsPresets) {
  dir.mkdir("a/inner");
  dir.mkdir("b");
  host.folders = {dir.win_path("a")};
  struct Case {
    std::string left, right, message;
  };
  // The same folder twice, one inside the other, and an empty field. Each is refused with its
  // message before any comparison starts, so the stage stays 0.
  for (const Case& c : {Case{dir.win_path("a"), dir.win_path("a"), "Pick two different folders."},
                        Case{dir.win_path("a"), dir.win_path("a\\inner"),
                             "One folder is inside the other; pick two separate folders."},
                        Case{"", dir.win_path("b"), "The left folder doesn't exist."}}) {
    tools()->set_sync_left(QString::fromStdString(c.left));
    tools()->set_sync_right(QString::fromStdString(c.right));
    controller->start_sync_compare();
    EXPECT_EQ(tools()->sync_message().toStdString(), c.message);
    EXPECT_EQ(tools()->sync_stage(), 0);
  }

  // A preset saved under a name is in tool_presets and brings its folders back.
  tools()->set_sync_left(QString::fromStdString(dir.win_path("a")));
  tools()->set_sync_right(QString::fromStdString(dir.win_path("b")));
  tools()->set_sync_delete_orphans(true);
  controller->save_sync_options();
  controller->show_sync_presets_menu(0, 0);
  EXPECT_TRUE(host.menu.front().disabled);  // "No presets yet"
  ASSERT_TRUE(host.choose("Save these settings…"));
  ASSERT_TRUE(host.prompt);
  EXPECT_EQ(host.prompt->title, "Save Synchronize settings");
  // An empty name is answered with a message and nothing is saved; the same prompt then takes a
  // real name.
  EXPECT_EQ(host.answer(""), std::optional<std::string>("Type a name for the preset."));
  EXPECT_EQ(host.answer("Backup"), std::nullopt);
  auto stored = store::store_list_tool_presets(store::ui_store(), "sync");
  ASSERT_TRUE(stored);
  ASSERT_EQ(stored->size(), 1u);
  EXPECT_EQ((*stored)[0].name, "Backup");

  // Folder, deletion and direction are all changed away from the preset, so each check after
  // choosing it shows a value that was really brought back.
  tools()->set_sync_left("C:\\elsewhere");
  tools()->set_sync_delete_orphans(false);
  controller->show_sync_option_menu(0, 0, 0);
  ASSERT_TRUE(host.choose("Both ways (newer wins)"));
  EXPECT_TRUE(tools()->sync_two_way());
  controller->show_sync_presets_menu(0, 0);
  ASSERT_TRUE(host.choose("Backup"));
  EXPECT_EQ(tools()->sync_left().toStdString(), dir.host_path("a"));
  EXPECT_TRUE(tools()->sync_delete_orphans());
  EXPECT_FALSE(tools()->sync_two_way());
  controller->show_sync_presets_menu(0, 0);
  // The delete row is for the preset in use, which choosing "Backup" has just made current.
  ASSERT_TRUE(host.choose("Delete “Backup”"));
  EXPECT_TRUE(store::store_list_tool_presets(store::ui_store(), "sync")->empty());
}

TEST_F(Tools, FindFillsItsResultsAndAnotherWindowsSearchMixesNothingIn) {
  // Four of the five match *.png, with b.PNG showing that case doesn't count. They lie in t, t/sub
  // and t/sub/deep, which gives the "4 items in 3 folders".
  for (auto n : {"a.png", "b.PNG", "c.txt", "sub/d.png", "sub/deep/e.png"}) write(std::string("t/") + n, "x");
  write("u/other.png", "y");
  host.folders = {dir.win_path("t")};
  controller->open_tool(0);
  EXPECT_EQ(tools()->find_folder().toStdString(), dir.host_path("t"));
  EXPECT_EQ(tools()->panel_kind(), 0);

  struct Refusal {
    std::string folder, name, skip, message;
  };
  // Each search lacks something it needs: a folder, one that exists, a skip pattern that compiles,
  // or anything to look for. A refusal leaves its message and starts no search.
  for (const Refusal& r : {Refusal{"", "*.png", "", "Type a folder to look in, or press This folder."},
                           Refusal{dir.win_path("none"), "*.png", "",
                                   dir.host_path("none") + " isn't a folder that can be searched."},
                           // Typed in the host's form, the same.
                           Refusal{dir.host_path("none"), "*.png", "",
                                   dir.host_path("none") + " isn't a folder that can be searched."},
                           Refusal{dir.win_path("t"), "*.png", "re:(", "The skip pattern isn't a valid regular expression"},
                           Refusal{dir.win_path("t"), "", "", "Type a name, or pick a type, date or size to look for."}}) {
    tools()->set_find_folder(QString::fromStdString(r.folder));
    tools()->set_find_name(QString::fromStdString(r.name));
    tools()->set_find_skip(QString::fromStdString(r.skip));
    controller->start_find();
    EXPECT_EQ(tools()->find_message().toStdString(), r.message);
    EXPECT_FALSE(tools()->find_running());
  }

  tools()->set_find_folder(QString::fromStdString(dir.host_path("t")));
  tools()->set_find_name("*.png");
  controller->start_find();
  EXPECT_TRUE(tools()->find_running());
  EXPECT_EQ(tools()->find_status().toStdString(), "Looking in " + dir.host_path("t") + "…");
  // The results are brought up when the search starts, not when it is done, so they can fill
  // before the user's eyes.
  EXPECT_EQ(host.shown_collections, std::vector<std::string>{std::string(store::kFindResults)});
  ASSERT_TRUE(until([&] { return !tools()->find_running(); }));
  EXPECT_EQ(tools()->find_status(), "Found 4 items in 3 folders");
  EXPECT_TRUE(tools()->find_has_results());
  std::set<std::string> found;
  const auto record = results_record(store::kFindResults);
  ASSERT_TRUE(record);
  // Stored in Windows form; turned into host paths to be set beside the output of find.
  for (const auto& item : record->items) found.insert(*sys::to_host(item.path));
  std::set<std::string> gnu;
  for (const auto& line : lines_of("find " + quote(dir.host_path("t")) + " -iname '*.png'")) gnu.insert(line);
  EXPECT_EQ(found, gnu);

  // A search of another window takes the results over; this window's late
  // hand-overs of its older run add nothing to them.
  TestHost other_host;
  // Needs a key different from the first host's, since that key says which window the results
  // belong to.
  other_host.key = 43;
  other_host.folders = {dir.win_path("u")};
  std::unique_ptr<QQmlEngine> engine_b;
  auto other = make(other_host, engine_b);
  auto* other_tools = ui::SharedGlobals::of(engine_b.get())->tools_state();
  other_tools->set_find_folder(QString::fromStdString(dir.win_path("u")));
  other_tools->set_find_name("*.png");
  other->start_find();
  ASSERT_TRUE(until([&] { return !other_tools->find_running(); }));
  tools::FindBatch late;
  // Carries the first window's own key and its latest run number, so the controller would accept
  // it as its own. It must still add nothing, because the shared results now belong to window 43.
  late.window = host.key;
  late.run = controller->find().run;
  late.found = {dir.win_path("t\\a.png")};
  controller->show_find_batch(late);
  ASSERT_EQ(results_record(store::kFindResults)->items.size(), 1u);
  EXPECT_EQ(results_record(store::kFindResults)->items[0].path, dir.win_path("u\\other.png"));

  // Closing the band stops a running search.
  for (int i = 0; i < 300; ++i) dir.mkdir("t/many/d" + std::to_string(i));
  controller->start_find();
  controller->close_panel();
  EXPECT_FALSE(tools()->panel_open());
  ASSERT_TRUE(until([&] { return !tools()->find_running(); }));
  // How far the search got before the stop depends on timing, so both endings are accepted.
  EXPECT_TRUE(tools()->find_status().startsWith("Stopped: found") || tools()->find_status().startsWith("Nothing found"))
      << tools()->find_status().toStdString();
}

// The labels of the menu's rows, the checked one marked with "*".
std::vector<std::string> row_labels(const std::vector<ToolMenuRow>& menu) {
  // One text for each row, so that a single comparison covers the order, the separators and the
  // check mark.
  std::vector<std::string> out;
  for (const auto& r : menu) out.push_back(r.separator ? "-" : (r.checked ? "*" : "") + r.label);
  return out;
}

TEST_F(Tools, FindChoiceFieldsSetTheirLabelsFlagsAndTheSearch) {
  // Nothing has been chosen yet, so the first kind is the one marked.
  controller->show_find_option_menu(0, 0, 0);
  EXPECT_EQ(row_labels(host.menu), (std::vector<std::string>{"*Files and folders", "Files only", "Folders only",
                                                              "Archives", "Documents", "Images", "Movies", "Music",
                                                              "Programs"}));
  struct Choice {
    // Which field's menu: 0 kind, 1 date, 2 size, 3 how the name is read, 4 how the text is read,
    // 5 which date, 6 the examples.
    int which;
    std::string row;
    std::function<void()> check;
  };
  auto* t = tools();
  // The order matters. "Any time" and "Any size" must clear the flags set just before them, and
  // the last choices leave a plain Images search for the second half of the test.
  const std::vector<Choice> choices = {
      {1, "Between", [&] { EXPECT_TRUE(t->find_date_custom()); }},
      {1, "Any time", [&] { EXPECT_FALSE(t->find_date_custom()); }},
      {2, "Not between", [&] { EXPECT_TRUE(t->find_size_on() && t->find_size_range()); }},
      {2, "Bigger than", [&] { EXPECT_TRUE(t->find_size_on() && !t->find_size_range()); }},
      {2, "Any size", [&] { EXPECT_FALSE(t->find_size_on() || t->find_size_range()); }},
      {3, "Regular expression", [&] { EXPECT_EQ(t->find_name_mode_label(), "Regular expression"); }},
      {4, "Words, like a web search", [&] { EXPECT_EQ(t->find_text_mode_label(), "Words, like a web search"); }},
      {5, "Created", [&] { EXPECT_EQ(t->find_date_field_label(), "Created"); }},
      {6, "Invoices, not drafts",
       [&] {
         EXPECT_EQ(t->find_name(), "invoice -draft");
         EXPECT_EQ(t->find_name_mode_label(), "Words, like a web search");
         EXPECT_EQ(controller->find().name_mode, 2u);
       }},
      {6, "Pictures: JPEG and PNG",
       [&] {
         EXPECT_EQ(t->find_name(), "*.jpg; *.jpeg; *.png");
         EXPECT_EQ(t->find_name_mode_label(), "Text or wildcards");
       }},
      {0, "Images", [&] { EXPECT_EQ(t->find_kind_label(), "Images"); }},
  };
  for (const Choice& c : choices) {
    controller->show_find_option_menu(c.which, 0, 0);
    ASSERT_TRUE(host.choose(c.row)) << c.row;
    c.check();
    // The choice is marked when the menu opens again; the examples mark none.
    controller->show_find_option_menu(c.which, 0, 0);
    // Exactly the chosen row is marked. An example only fills in other fields and is no setting
    // itself, so menu 6 marks none.
    for (const auto& r : host.menu) EXPECT_EQ(r.checked, c.which != 6 && r.label == c.row) << r.label;
  }
  // Images is row 5 of the kind menu counted from 0, and the settings keep that row number.
  EXPECT_EQ(controller->find().kind, 5u);
  // Rows past a menu's list change nothing.
  controller->apply_find_option_choice(0, 9);
  // The kind menu has rows 0 to 8, so the 9 above is the first one past it; these two do the same
  // for the date and example menus.
  controller->apply_find_option_choice(1, 7);
  controller->apply_find_option_choice(6, 8);
  EXPECT_EQ(t->find_kind_label(), "Images");
  EXPECT_EQ(t->find_date_label(), "Any time");
  EXPECT_EQ(controller->find().kind, 5u);

  // "Images" finds only files of that group's extensions.
  for (auto n : {"a.png", "b.JPG", "c.txt", "sub/d.gif", "sub/e.pdf", "sub/f.svg"}) write(std::string("t/") + n, "x");
  // Has an image's extension but is a folder, so it must not be found.
  dir.mkdir("t/folder.png");
  t->set_find_folder(QString::fromStdString(dir.win_path("t")));
  // An empty name is accepted here because a kind is chosen; with no filter at all the search
  // would be refused.
  t->set_find_name("");
  controller->start_find();
  ASSERT_TRUE(until([&] { return !t->find_running(); }));
  std::set<std::string> found, gnu;
  const auto record = results_record(store::kFindResults);
  ASSERT_TRUE(record);
  for (const auto& item : record->items) found.insert(*sys::to_host(item.path));
  std::string names;
  // Builds the same filter for find, one -iname per extension joined with -o. The brackets make
  // -type f apply to all of them.
  for (auto e : {"jpg", "jpeg", "png", "gif", "bmp", "tif", "tiff", "webp", "heic", "heif", "svg", "ico", "dng"})
    names += std::string(names.empty() ? "" : " -o") + " -iname '*." + e + "'";
  for (const auto& line : lines_of("find " + quote(dir.host_path("t")) + " -type f \\(" + names + " \\)")) gnu.insert(line);
  EXPECT_EQ(found, gnu);
  // a.png, b.JPG, sub/d.gif and sub/f.svg. A fixed number as well, so two empty sets can't pass as
  // equal.
  EXPECT_EQ(found.size(), 4u);
}

TEST_F(Tools, FindPresetsAreSavedChosenReplacedAndDeleted) {
  // Reads the presets from the store at each call, so a check sees what was saved and not what a
  // panel still holds.
  auto presets = [] {
    std::map<std::string, records::FindSettings> out;
    const auto stored = store::store_list_tool_presets(store::ui_store(), "find");
    for (const auto& p : *stored) out[p.name] = *records::deserialize_find_settings(p.spec);
    return out;
  };
  auto* t = tools();
  controller->show_find_presets_menu(0, 0);
  EXPECT_EQ(row_labels(host.menu), (std::vector<std::string>{"No presets yet", "-", "Save these settings…"}));
  EXPECT_TRUE(host.menu[0].disabled);
  t->set_find_name("*.log");
  // Typed in the host's form and in the Windows form, kept in the Windows form.
  t->set_find_folder("/logs; c:/x/");
  t->set_find_accents(true);
  controller->apply_find_option_choice(1, 2);
  // Row 4 of the size menu is "Between", which is why two sizes are given below.
  controller->apply_find_option_choice(2, 4);
  t->set_find_size("1 KB");
  t->set_find_size_to("2 KB");
  ASSERT_TRUE(host.choose("Save these settings…"));
  ASSERT_TRUE(host.prompt);
  EXPECT_EQ(host.prompt->title, "Save Find settings");
  EXPECT_EQ(host.prompt->text, "");
  EXPECT_EQ(host.answer(""), std::optional<std::string>("Type a name for the preset."));
  EXPECT_EQ(host.answer("Weekly"), std::nullopt);
  // Saved again under the same name: one row, with the second settings.
  controller->apply_find_option_choice(1, 3);
  controller->show_find_presets_menu(0, 0);
  // The saved preset is now the current one: it is marked, and a row to delete it appears.
  EXPECT_EQ(row_labels(host.menu),
            (std::vector<std::string>{"*Weekly", "-", "Save these settings…", "Delete “Weekly”"}));
  ASSERT_TRUE(host.choose("Save these settings…"));
  // Offers the current preset's name, so saving again replaces it unless another name is typed.
  EXPECT_EQ(host.prompt->text, "Weekly");
  EXPECT_EQ(host.answer("Weekly"), std::nullopt);
  ASSERT_EQ(presets().size(), 1u);
  // Both forms typed end up alike: /logs becomes C:\logs, and c:/x/ gets a capital drive letter,
  // backslashes and no end slash.
  EXPECT_EQ(presets()["Weekly"].folder, "C:\\logs; C:\\x");
  // 3 comes from the choice made after the first save, so the second save replaced the settings as
  // well as keeping one row.
  EXPECT_EQ(presets()["Weekly"].date, 3u);
  EXPECT_EQ(presets()["Weekly"].size_op, 4u);
  EXPECT_TRUE(presets()["Weekly"].accents);

  // Chosen in another window, the preset gives its fields, labels and filter description.
  TestHost other_host;
  other_host.key = 44;
  std::unique_ptr<QQmlEngine> engine_b;
  auto other = make(other_host, engine_b);
  auto* o = ui::SharedGlobals::of(engine_b.get())->tools_state();
  // Set beforehand though the preset was saved without it, to show that choosing a preset also
  // clears what it leaves off.
  o->set_find_extra_option(true);
  other->show_find_presets_menu(0, 0);
  ASSERT_TRUE(other_host.choose("Weekly"));
  EXPECT_EQ(o->find_name(), "*.log");
  EXPECT_EQ(o->find_folder(), "/logs; /x");  // shown as this machine's paths
  EXPECT_TRUE(o->find_accents());
  EXPECT_EQ(o->find_date_label(), "Last 30 days");
  EXPECT_EQ(o->find_size_label(), "Between");
  EXPECT_TRUE(o->find_size_range());
  EXPECT_EQ(o->find_size_to(), "2 KB");
  EXPECT_FALSE(o->find_extra_option());
  EXPECT_EQ(o->find_text_b(), "Everything");
  EXPECT_EQ(other->find().preset, std::optional<std::string>("Weekly"));

  // Out-of-range fields are clamped or kept, and an empty folder keeps the panel's.
  records::FindSettings odd;
  odd.kind = 40;
  odd.date = 9;
  odd.size_op = 8;
  odd.name_mode = 5;
  odd.date_field = 3;
  ASSERT_TRUE(store::store_save_find_preset(store::ui_store(), "find", "Odd", odd));
  other->show_find_presets_menu(0, 0);
  ASSERT_TRUE(other_host.choose("Odd"));
  // The preset has no folder, so the one the panel had before stays.
  EXPECT_EQ(o->find_folder(), "/logs; /x");
  EXPECT_EQ(o->find_kind_label(), "Files and folders");
  EXPECT_EQ(o->find_date_label(), "Between");
  EXPECT_TRUE(o->find_date_custom());
  EXPECT_EQ(o->find_size_label(), "Not between");
  EXPECT_EQ(o->find_name_mode_label(), "Words, like a web search");
  EXPECT_EQ(o->find_date_field_label(), "Created");

  // Deleting forgets the current name; the row is gone.
  other->show_find_presets_menu(0, 0);
  ASSERT_TRUE(other_host.choose("Delete “Odd”"));
  EXPECT_FALSE(other->find().preset);
  controller->show_find_presets_menu(0, 0);
  // This window still has Weekly as its current preset; deleting Odd in the other one didn't touch
  // that.
  ASSERT_TRUE(host.choose("Delete “Weekly”"));
  EXPECT_FALSE(controller->find().preset);
  EXPECT_TRUE(presets().empty());
  EXPECT_TRUE(host.notices.empty());
}

TEST_F(Tools, AFailedPresetDeleteShowsTheStoresError) {
  for (const char* tool : {"find", "sync"}) {
    if (std::string_view(tool) == "find") {
      ASSERT_TRUE(store::store_save_find_preset(store::ui_store(), "find", "Kept", records::FindSettings{}));
      controller->show_find_presets_menu(0, 0);
    } else {
      ASSERT_TRUE(store::store_save_sync_preset(store::ui_store(), "sync", "Kept", records::SyncSettings{}));
      controller->show_sync_presets_menu(0, 0);
    }
    // Only the current preset gets a delete row, so it is chosen first and the menu is opened
    // again.
    ASSERT_TRUE(host.choose("Kept"));
    if (std::string_view(tool) == "find") controller->show_find_presets_menu(0, 0);
    else controller->show_sync_presets_menu(0, 0);
    {
      // The lock lasts only for this block, because the controller needs the store for its delete.
      // A TEMP trigger exists on one connection alone, so it has to be made on the store's own
      // handle.
      auto lock = store::lock_store(store::ui_store());
      ASSERT_EQ(sqlite3_exec(lock->handle(),
                             "CREATE TEMP TRIGGER refuse BEFORE DELETE ON tool_presets "
                             "BEGIN SELECT RAISE(ABORT, 'the disk refused the write'); END",
                             nullptr, nullptr, nullptr),
                SQLITE_OK);
    }
    // Leaves only what the refused delete reports, so the count of one is about it.
    host.notices.clear();
    ASSERT_TRUE(host.choose("Delete “Kept”"));
    {
      // Removed again before the checks, so that the last delete of this round and the next
      // round's work aren't refused.
      auto lock = store::lock_store(store::ui_store());
      sqlite3_exec(lock->handle(), "DROP TRIGGER refuse", nullptr, nullptr, nullptr);
    }
    ASSERT_EQ(host.notices.size(), 1u) << tool;
    EXPECT_EQ(host.notices[0].first, "Couldn't delete the preset");
    EXPECT_NE(host.notices[0].second.find("the disk refused the write"), std::string::npos) << host.notices[0].second;
    // The refused delete has left the preset where it was.
    EXPECT_EQ(store::store_list_tool_presets(store::ui_store(), tool)->size(), 1u);
    ASSERT_TRUE(store::store_delete_tool_preset(store::ui_store(), tool, "Kept"));
  }
}

TEST_F(Tools, DuplicatesFindSetsSelectCopiesAndNeverPairALinkWithItsFile) {
  // Three files with the same four bytes and different times: "one copy.txt" is the newest and
  // again.txt the oldest. solo.txt has no copy except a link to itself.
  write("d/a/one.txt", "same", kBaseMs);
  write("d/b/one copy.txt", "same", kBaseMs + 5000);
  write("d/b/deep/again.txt", "same", kBaseMs - 5000);
  write("d/a/solo.txt", "alone");
  ASSERT_EQ(::symlink(dir.host_path("d/a/solo.txt").c_str(), dir.host_path("d/b/solo-link.txt").c_str()), 0);
  host.folders = {dir.win_path("d")};
  controller->open_tool(2);
  EXPECT_EQ(tools()->dupes_folder().toStdString(), dir.host_path("d"));
  EXPECT_EQ(tools()->dupes_label(), "Contents (exact)");

  // Called before any search, when there are no copies to delete yet; it must do no harm to the
  // search that follows.
  controller->delete_duplicate_copies();
  tools()->set_dupes_folder("");
  controller->start_duplicate_search();
  EXPECT_EQ(tools()->dupes_status(), "Type a folder to look in, or press This folder.");
  tools()->set_dupes_folder(QString::fromStdString(dir.win_path("d")));
  controller->start_duplicate_search();
  EXPECT_TRUE(tools()->dupes_busy());
  ASSERT_TRUE(until([&] { return !tools()->dupes_busy(); }));
  EXPECT_TRUE(tools()->dupes_found());
  // The link isn't counted, so there are 4 files and not 5. Keeping one of the three copies frees
  // 2 times 4 bytes.
  EXPECT_EQ(tools()->dupes_message(), "1 set among 4 files · 2 copies could go, freeing 8 bytes");
  auto record = results_record(store::kDuplicates);
  ASSERT_TRUE(record);
  ASSERT_EQ(record->items.size(), 3u);
  EXPECT_EQ(record->items[0].heading, "Set 1 · 3 copies of 1 KB");
  // Neither the file nor its link may be listed: both lead to the same bytes, and deleting the
  // file would leave a link to nothing.
  for (const auto& item : record->items) EXPECT_EQ(item.path.find("solo"), std::string::npos);

  controller->show_select_copies_menu(0, 0);
  ASSERT_TRUE(host.choose("All but the newest in each set"));
  // "one copy.txt" is five seconds newer than one.txt and stays unselected; the other two are
  // taken although they lie in different folders.
  EXPECT_EQ(host.collection_selected,
            (std::set<std::string>{dir.win_path("d\\a\\one.txt"), dir.win_path("d\\b\\deep\\again.txt")}));
  EXPECT_EQ(tools()->dupes_message(), "Selected 2 copies; one of each set isn't");
  // With nothing selected the delete must ask for a selection instead of falling back on the
  // copies it picked before.
  host.collection_selected.clear();
  controller->delete_duplicate_copies();
  EXPECT_EQ(tools()->dupes_message(), "Select the copies to delete first (Select copies picks them by a rule).");

  controller->show_duplicates_match_menu(0, 0);
  ASSERT_EQ(host.menu.size(), 4u);
  EXPECT_EQ(host.menu[0].label, "Contents (exact)");
  EXPECT_TRUE(host.menu[0].checked);
  ASSERT_TRUE(host.choose("Name"));
  EXPECT_EQ(tools()->dupes_label(), "Name");
}

TEST_F(Tools, ArchiveDialogMakesArchivesOthersCanRead) {
  write("w/report.txt", "the report", std::nullopt);
  write("w/photos/a.jpg", "jpeg", std::nullopt);
  dir.mkdir("out");
  host.folders = {dir.win_path("w"), dir.win_path("out")};

  controller->open_archive_dialog(0);
  // Nothing is selected yet, so a notice says what to do and the dialog stays shut.
  ASSERT_EQ(host.notices.size(), 1u);
  EXPECT_EQ(host.notices[0].first, "Select what goes in the archive");
  EXPECT_FALSE(archive()->open());

  host.selected[0] = {dir.win_path("w\\report.txt")};
  controller->open_archive_dialog(0);
  ASSERT_TRUE(archive()->open());
  // Named after the one selected item, with its own extension replaced by the archive's.
  EXPECT_EQ(archive()->archive_name(), "report.zip");
  EXPECT_EQ(archive()->title(), "Adding report.txt");
  EXPECT_EQ(archive()->format_name(), "Zip");
  EXPECT_EQ(archive()->level_text(), "Normal");
  EXPECT_EQ(archive()->target_place_text(), "This folder");
  EXPECT_TRUE(archive()->password_allowed());
  EXPECT_EQ(archive()->target_message(), "");

  // Tar + gzip: the name follows, the password empties and is not allowed.
  archive()->set_password("secret");
  // Tar formats can't carry a password. Choosing one empties the field, so a typed password isn't
  // silently left out of the archive.
  controller->show_archive_kind_menu(0, 0);
  ASSERT_EQ(host.menu.size(), 5u);
  EXPECT_EQ(host.menu[0].label, "Zip (.zip)");
  ASSERT_TRUE(host.choose("Tar + gzip (.tar.gz)"));
  EXPECT_EQ(archive()->archive_name(), "report.tar.gz");
  EXPECT_EQ(archive()->password(), "");
  EXPECT_FALSE(archive()->password_allowed());
  // The kind is stored when it is chosen, before any archive is made.
  EXPECT_EQ(*store::store_get_setting_archive_kind(store::ui_store(), "archive.format").value(),
            core::ArchiveKind::TarGz);
  // A taken name.
  write("w/taken.tar.gz", "x", std::nullopt);
  // Typed without a suffix, yet it clashes with taken.tar.gz, because the suffix of the chosen
  // kind is added before looking.
  archive()->set_archive_name("taken");
  controller->check_archive_target();
  EXPECT_EQ(archive()->target_message(), "There's already something with that name there");
  // Create on a taken name keeps the dialog open and submits nothing, so the user can change the
  // name.
  controller->finish_archive_dialog(true);
  EXPECT_TRUE(archive()->open());
  EXPECT_TRUE(host.jobs.empty());

  // The other display's folder, then Create: bsdtar lists what went in.
  archive()->set_archive_name("report.tar.gz");
  controller->show_archive_place_menu(0, 0);
  ASSERT_TRUE(host.choose("The other display's folder"));
  EXPECT_EQ(archive()->target_folder().toStdString(), dir.host_path("out"));
  controller->finish_archive_dialog(true);
  EXPECT_FALSE(archive()->open());
  ASSERT_EQ(host.jobs.size(), 1u);
  ASSERT_TRUE(until([&] { return engine.finished(host.jobs[0]).has_value(); }));
  // Holds the bare name only: paths in the archive start at the folder the item was selected in.
  EXPECT_EQ(lines_of("bsdtar -tf " + quote(dir.host_path("out/report.tar.gz"))), std::vector<std::string>{"report.txt"});

  // A 7z with a password opens with 7z and that password.
  controller->open_archive_dialog(0);
  // The dialog starts afresh: the kind is still the stored one, but the place is this folder
  // again, which is why the 7z is looked for in w and not in out.
  controller->show_archive_kind_menu(0, 0);
  ASSERT_TRUE(host.choose("7z (.7z)"));
  EXPECT_EQ(archive()->archive_name(), "report.7z");
  archive()->set_password("hunter2");
  controller->finish_archive_dialog(true);
  ASSERT_EQ(host.jobs.size(), 2u);
  ASSERT_TRUE(until([&] { return engine.finished(host.jobs[1]).has_value(); }));
  // The password doesn't stay in the state once the dialog is done.
  EXPECT_EQ(archive()->password(), "");
  EXPECT_EQ(std::system(("7zz t -phunter2 " + quote(dir.host_path("w/report.7z")) + " >/dev/null").c_str()), 0);
  // A wrong password must fail too; otherwise an archive made without any would pass the check
  // above.
  EXPECT_NE(std::system(("7zz t -pwrong " + quote(dir.host_path("w/report.7z")) + " >/dev/null 2>&1").c_str()), 0);
}

// The format rows carry their kind: the menu opened again checks the row chosen,
// and the name's archive suffix follows the kind.
TEST_F(Tools, ArchiveFormatRowsCarryTheirKind) {
  write("w/backup.txt", "b", std::nullopt);
  host.folders = {dir.win_path("w")};
  host.selected[0] = {dir.win_path("w\\backup.txt")};
  struct Case {
    const char* row;
    core::ArchiveKind kind;
    // A name with another kind's suffix. The whole suffix has to go: backup.tar.bz2 becomes
    // backup.tar.gz, not backup.tar.tar.gz.
    const char* name_before;
    const char* name_after;
    // True for the two kinds that can have a password, 7z and Zip.
    bool password_kept;
  } cases[] = {
      {"Tar (.tar)", core::ArchiveKind::Tar, "backup.zip", "backup.tar", false},
      {"Tar + gzip (.tar.gz)", core::ArchiveKind::TarGz, "backup.tar.bz2", "backup.tar.gz", false},
      {"Tar + bzip2 (.tar.bz2)", core::ArchiveKind::TarBz2, "backup.tar.gz", "backup.tar.bz2", false},
      {"7z (.7z)", core::ArchiveKind::SevenZ, "backup.tar", "backup.7z", true},
      {"Zip (.zip)", core::ArchiveKind::Zip, "photos.7z", "photos.zip", true},
  };
  for (const Case& c : cases) {
    controller->open_archive_dialog(0);
    ASSERT_TRUE(archive()->open());
    archive()->set_archive_name(c.name_before);
    archive()->set_password("secret");
    controller->show_archive_kind_menu(0, 0);
    ASSERT_TRUE(host.choose(c.row)) << c.row;
    EXPECT_EQ(archive()->archive_name().toStdString(), c.name_after) << c.row;
    EXPECT_EQ(archive()->password().isEmpty(), !c.password_kept) << c.row;
    EXPECT_EQ(*store::store_get_setting_archive_kind(store::ui_store(), "archive.format").value(), c.kind) << c.row;
    controller->show_archive_kind_menu(0, 0);
    // Compares every row, so a second mark fails as much as a missing one.
    for (const ToolMenuRow& r : host.menu) EXPECT_EQ(r.checked, r.label == c.row) << c.row << " / " << r.label;
    controller->finish_archive_dialog(false);
    // The next dialog starts on the kind stored.
    controller->open_archive_dialog(0);
    controller->show_archive_kind_menu(0, 0);
    for (const ToolMenuRow& r : host.menu) EXPECT_EQ(r.checked, r.label == c.row) << "reopened " << c.row;
    controller->finish_archive_dialog(false);
  }
}

// A choice that arrives once its dialog closed changes nothing in it; the
// format is still kept for the next dialog.
TEST_F(Tools, ArchiveChoicesAfterTheDialogClosed) {
  write("w/report.txt", "r", std::nullopt);
  dir.mkdir("out");
  host.folders = {dir.win_path("w"), dir.win_path("out")};
  host.selected[0] = {dir.win_path("w\\report.txt")};
  struct Case {
    const char* what;
    std::function<void()> show;
    const char* row;
    // The kind expected in the store afterwards; nullopt means the choice must leave the Zip set
    // at the start of the case.
    std::optional<core::ArchiveKind> stored;
  } cases[] = {
      {"format", [&] { controller->show_archive_kind_menu(0, 0); }, "Tar + gzip (.tar.gz)", core::ArchiveKind::TarGz},
      {"level", [&] { controller->show_archive_level_menu(0, 0); }, "None (fastest)", std::nullopt},
      {"place", [&] { controller->show_archive_place_menu(0, 0); }, "The other display's folder", std::nullopt},
  };
  for (const Case& c : cases) {
    // Each case starts from Zip again, since the format case stores another kind.
    ASSERT_TRUE(store::store_set_setting_archive_kind(store::ui_store(), "archive.format", core::ArchiveKind::Zip));
    controller->open_archive_dialog(0);
    ASSERT_TRUE(archive()->open());
    archive()->set_password("secret");
    c.show();
    // The rows keep their actions, so running one after the close acts like a menu that was still
    // open when its dialog went.
    const std::vector<ToolMenuRow> rows = host.menu;
    controller->finish_archive_dialog(false);
    EXPECT_FALSE(archive()->open());
    // Taken after the close, so the checks below see only what the late choice changes and not
    // what closing itself does.
    const QString name = archive()->archive_name(), folder = archive()->target_folder(),
                  level = archive()->level_text(), format = archive()->format_name();
    host.menu = rows;
    ASSERT_TRUE(host.choose(c.row)) << c.what;
    EXPECT_FALSE(archive()->open()) << c.what;
    EXPECT_EQ(archive()->archive_name(), name) << c.what;
    EXPECT_EQ(archive()->target_folder(), folder) << c.what;
    EXPECT_EQ(archive()->level_text(), level) << c.what;
    EXPECT_EQ(archive()->format_name(), format) << c.what;
    EXPECT_EQ(*store::store_get_setting_archive_kind(store::ui_store(), "archive.format").value(),
              c.stored.value_or(core::ArchiveKind::Zip))
        << c.what;
    EXPECT_TRUE(host.jobs.empty());
  }
  // The next dialog takes the kind chosen after the last one closed.
  ASSERT_TRUE(store::store_set_setting_archive_kind(store::ui_store(), "archive.format", core::ArchiveKind::Zip));
  controller->open_archive_dialog(0);
  controller->show_archive_kind_menu(0, 0);
  const std::vector<ToolMenuRow> rows = host.menu;
  controller->finish_archive_dialog(false);
  host.menu = rows;
  ASSERT_TRUE(host.choose("7z (.7z)"));
  controller->open_archive_dialog(0);
  EXPECT_EQ(archive()->archive_name(), QStringLiteral("report.7z"));
  EXPECT_EQ(archive()->format_name(), QStringLiteral("7z"));
  controller->finish_archive_dialog(false);
}

// The synchronize options belong to the panel, not to a dialog: chosen once
// the panel closed, they are still taken and stored.
TEST_F(Tools, SyncOptionChosenOnceThePanelClosedIsStored) {
  host.folders = {dir.win_path("."), dir.win_path(".")};
  controller->open_tool(1);
  // Menu 1 is how files are compared and menu 0 is the direction. No comparison runs here, so both
  // sides may be the same folder.
  controller->show_sync_option_menu(1, 0, 0);
  const std::vector<ToolMenuRow> rows = host.menu;
  controller->close_panel();
  EXPECT_FALSE(tools()->panel_open());
  host.menu = rows;
  ASSERT_TRUE(host.choose(std::string(core::sync_method_label(core::SyncMethod::Contents))));
  EXPECT_EQ(store::store_get_setting_sync_options(store::ui_store(), "sync.options").value()->method,
            core::SyncMethod::Contents);
  // Taking the option must not bring the closed panel back.
  EXPECT_FALSE(tools()->panel_open());
  controller->open_tool(1);
  controller->show_sync_option_menu(0, 0, 0);
  const std::vector<ToolMenuRow> directions = host.menu;
  // The second option goes the same way, and this time the label in the state is checked along
  // with the store.
  controller->close_panel();
  host.menu = directions;
  ASSERT_TRUE(host.choose("Both ways (newer wins)"));
  EXPECT_EQ(tools()->sync_direction_text(), QStringLiteral("Both ways (newer wins)"));
  EXPECT_EQ(store::store_get_setting_sync_options(store::ui_store(), "sync.options").value()->direction,
            core::SyncDirection::Both);
}

TEST_F(Tools, ExtractingAsksForThePasswordAndFindsAFreeFolder) {
  write("in/secret.txt", "hidden", std::nullopt);
  // Made by zip itself with a password; the plain file stays in "in", so the text read later from
  // "out" can only come from the archive.
  ASSERT_EQ(std::system(("cd " + quote(dir.host_path("in")) + " && zip -q -P right ../locked.zip secret.txt").c_str()), 0);
  // The first display is inside the archive, as if it were a folder, and the selected item's path
  // runs through it.
  host.folders = {dir.win_path("locked.zip"), dir.win_path("out")};
  host.selected[0] = {dir.win_path("locked.zip\\secret.txt")};
  controller->extract_archive_items(0, dir.win_path("out"));
  ASSERT_TRUE(host.prompt);
  EXPECT_EQ(host.prompt->title, "This archive has a password");
  EXPECT_EQ(host.prompt->label, "Type the password for locked.zip.");
  EXPECT_TRUE(host.prompt->password);
  EXPECT_EQ(host.answer(""), std::optional<std::string>("Type the password."));
  // The password is tried before a job is made, so a wrong one is answered in the prompt and the
  // job list stays empty.
  EXPECT_EQ(host.answer("wrong"), std::optional<std::string>("That isn't its password."));
  EXPECT_TRUE(host.jobs.empty());
  EXPECT_EQ(host.answer("right"), std::nullopt);
  ASSERT_EQ(host.jobs.size(), 1u);
  ASSERT_TRUE(until([&] { return engine.finished(host.jobs[0]).has_value(); }));
  // The out folder wasn't made beforehand; extracting creates it.
  EXPECT_EQ(lines_of("cat " + quote(dir.host_path("out/secret.txt"))), std::vector<std::string>{"hidden"});

  // A whole archive next to a folder of its name goes into "name (2)".
  write("p/photos/x.jpg", "x", std::nullopt);
  ASSERT_EQ(std::system(("cd " + quote(dir.host_path("p")) + " && bsdtar -czf photos.tar.gz photos").c_str()), 0);
  // With no target given, the archive is unpacked next to itself.
  controller->extract_whole_archive(dir.win_path("p\\photos.tar.gz"), std::nullopt);
  ASSERT_EQ(host.jobs.size(), 2u);
  ASSERT_TRUE(until([&] { return engine.finished(host.jobs[1]).has_value(); }));
  // p/photos exists, so the new folder is "photos (2)". The archive has a photos folder of its own
  // inside, which is why the name comes twice in the path.
  EXPECT_EQ(lines_of("cat " + quote(dir.host_path("p/photos (2)/photos/x.jpg"))), std::vector<std::string>{"x"});
}

}  // namespace
}  // namespace orv::app
