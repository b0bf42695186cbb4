// Opening items, the clipboard and the file list's context menus in a real
// window on the offscreen platform, with real folders, zips made by Python's
// zipfile and zip -P, the real job engine, and a stand-in for the default
// program (a desktop file in a private XDG home whose program logs the
// arguments it was started with).
#include <QClipboard>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QTest>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <sys/stat.h>

#include "app/base/command_ids.h"
#include "app/base/job_engine.h"
#include "app/base/prefs.h"
#include "app/base/test_hooks.h"
#include "app/base/ui_thread.h"
#include "app/unit/window_fixture.h"
#include "app/items/item_clipboard.h"
#include "app/items/item_menu.h"
#include "app/window/commands.h"
#include "app/jobs/jobs_window.h"
#include "app/display/navigation.h"
#include "app/window/window_notices.h"
#include "app/items/opening.h"
#include "app/window/popup_menu.h"
#include "app/window/prompt.h"
#include "app/tab/rows.h"
#include "app/items/select_menu.h"
#include "app/window/window.h"
#include "app/window/window_list.h"
#include "core/path.h"
#include "shell/clipboard.h"
#include "remote/pool.h"
#include "store/collections.h"
#include "store/store.h"
#include "support/remote_servers.h"
#include "support/temp_dir.h"
#include "support/locations.h"
#include "sys/paths.h"
#include "ui/display_models.h"
#include "ui/record_model.h"
#include "ui/records_gen.h"
#include "ui/shared_globals.h"
#include "ui/surfaces_gen.h"
#include "vfs/places.h"

namespace orv::app {
namespace {

namespace fs = std::filesystem;

// Sets an environment variable for the scope and puts the old value back.
class Env {
 public:
  Env(const char* name, const std::string& value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    ::setenv(name, value.c_str(), 1);
  }
  ~Env() {
    if (old_) ::setenv(name_.c_str(), old_->c_str(), 1);
    else ::unsetenv(name_.c_str());
  }
  Env(const Env&) = delete;
  Env& operator=(const Env&) = delete;

 private:
  std::string name_;
  std::optional<std::string> old_;
};

constexpr const char* kRecorder =
    "import json, sys\n"
    "with open(sys.argv[1], 'a') as f:\n"
    "    f.write(json.dumps(sys.argv[2:]) + '\\n')\n";

class ItemActions : public WindowTest {
 protected:
  void SetUp() override {
    xdg_.mkdir("data/applications");
    xdg_.mkdir("config");
    xdg_.mkdir("system");
    fs::create_directory_symlink("/usr/share/mime", xdg_.host_path("system/mime"));
    xdg_.write("rec.py", kRecorder);
    xdg_.write("data/applications/org.test.Opener.desktop",
               "[Desktop Entry]\nType=Application\nName=Opener\nExec=/usr/bin/python3 " + xdg_.host_path("rec.py") +
                   " " + log_path() + " %f\nMimeType=text/plain;application/zip;\n");
    xdg_.write("config/mimeapps.list",
               "[Default Applications]\ntext/plain=org.test.Opener.desktop;\napplication/zip=org.test.Opener.desktop;\n");
    env_.push_back(std::make_unique<Env>("XDG_DATA_HOME", xdg_.host_path("data")));
    env_.push_back(std::make_unique<Env>("XDG_CONFIG_HOME", xdg_.host_path("config")));
    env_.push_back(std::make_unique<Env>("XDG_DATA_DIRS", xdg_.host_path("system")));
    set_open_parent_for_testing(*sys::to_windows(open_parent_.host()));
    set_pref(kZipBrowse, true);
  }
  void TearDown() override {
    WindowTest::TearDown();
    (void)wait_for_workers(std::chrono::seconds(20));
    remove_open_folder();
    set_open_parent_for_testing({});
    QGuiApplication::clipboard()->clear();
  }

  std::string log_path() const { return xdg_.host_path("opened.log"); }
  // The argument lists the stand-in was started with, one per start.
  std::vector<std::vector<std::string>> opened(size_t at_least) const {
    std::vector<std::vector<std::string>> out;
    (void)QTest::qWaitFor([&] {
      out.clear();
      std::ifstream in(log_path());
      std::string line;
      while (std::getline(in, line)) {
        std::vector<std::string> args;
        // The recorder writes a JSON list of plain strings.
        size_t i = line.find('"');
        while (i != std::string::npos) {
          size_t end = line.find('"', i + 1);
          args.push_back(line.substr(i + 1, end - i - 1));
          i = line.find('"', end + 1);
        }
        out.push_back(args);
      }
      return out.size() >= at_least;
    }, 20000);
    return out;
  }

  WindowRef open(const std::string& folder, const std::optional<std::string>& second = std::nullopt) {
    auto w = open_window(std::nullopt, folder, second, std::nullopt);
    EXPECT_TRUE(w) << (w ? "" : w.error());
    if (!w) return nullptr;
    EXPECT_TRUE(loaded(**w, 0));
    if (second) {
      EXPECT_TRUE(loaded(**w, 1));
    }
    return *w;
  }
  static bool loaded(WindowState& w, size_t display) {
    return QTest::qWaitFor([&] { return display_active_tab(w, display)->loaded; }, 20000);
  }
  static std::optional<size_t> entry_named(WindowState& w, size_t display, const std::string& name) {
    TabRef tab = display_active_tab(w, display);
    for (size_t i = 0; i < tab->entries.size(); ++i)
      if (tab->entries[i].name() == name) return i;
    return std::nullopt;
  }
  static void select(WindowState& w, const std::vector<std::string>& names, size_t display = 0) {
    TabRef tab = display_active_tab(w, display);
    tab->selection.selected.assign(tab->entries.size(), false);
    tab->selection.focus.reset();
    for (size_t i = 0; i < tab->entries.size(); ++i)
      if (std::find(names.begin(), names.end(), tab->entries[i].name()) != names.end()) {
        tab->selection.selected[i] = true;
        if (!tab->selection.focus) tab->selection.focus = i;
      }
    tab_put_selection(*tab);
  }
  static std::vector<std::string> labels(const BuiltMenu& m) {
    std::vector<std::string> out;
    for (const ui::MenuRow& r : m.rows)
      out.push_back(r.separator ? "-" : (r.disabled ? "(" + r.label.toStdString() + ")" : r.label.toStdString()));
    return out;
  }
  static std::vector<std::string> shown_labels(WindowState& w) {
    std::vector<std::string> out;
    auto* rows = dynamic_cast<ui::RecordListModel<ui::MenuRow>*>(w.face->popup_rows());
    if (!rows || !w.face->popup_menu_open()) return out;
    for (const ui::MenuRow& r : rows->rows()) out.push_back(r.separator ? "-" : r.label.toStdString());
    return out;
  }
  static int row_of(WindowState& w, const std::string& label) {
    const auto l = shown_labels(w);
    auto it = std::find(l.begin(), l.end(), label);
    return it == l.end() ? -1 : int(it - l.begin());
  }
  static std::string notice(WindowState& w) { return w.face->notice_open() ? w.face->notice_title().toStdString() : ""; }
  static bool cut_shown(WindowState& w, size_t display, const std::string& name) {
    TabRef tab = display_active_tab(w, display);
    auto e = entry_named(w, display, name);
    if (!e || !tab->rows_model) return false;
    auto row = entry_row(*tab, *e);
    return row && tab->rows_model->row(int(*row)).cut;
  }
  std::vector<std::string> files_under(const std::string& host) const {
    std::vector<std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(host)) out.push_back(fs::relative(e.path(), host).string());
    std::sort(out.begin(), out.end());
    return out;
  }
  void python_zip(const std::string& rel, const std::vector<std::pair<std::string, std::string>>& members) const {
    std::string script = "import zipfile, sys\nz = zipfile.ZipFile(sys.argv[1], 'w')\n";
    for (const auto& [name, data] : members) script += "z.writestr(" + quoted(name) + ", " + quoted(data) + ")\n";
    script += "z.close()\n";
    const std::string py = dir_.write("make_zip.py", script);
    ASSERT_EQ(std::system(("/usr/bin/python3 " + py + " " + dir_.host_path(rel)).c_str()), 0);
    fs::remove(py);
  }
  static std::string quoted(const std::string& s) {
    std::string out = "'";
    for (char c : s) out += c == '\'' || c == '\\' ? std::string("\\") + c : std::string(1, c);
    return out + "'";
  }

  test::TempDir xdg_;
  test::TempDir dir_;
  test::TempDir other_;
  test::TempDir open_parent_;
  std::vector<std::unique_ptr<Env>> env_;
};

TEST_F(ItemActions, SafeLeafNamesForCopiesFromListings) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"report.txt", "report.txt"},
      {"../../etc/passwd", "passwd"},
      {"..\\..\\Windows\\evil.exe", "evil.exe"},
      {"..", "file"},
      {".", "file"},
      {"", "file"},
      {"dir/", "file"},
      {"C:evil.txt", "C_evil.txt"},
      {"a\x01" "b\x1f" "c.txt", "a_b_c.txt"},
      {"what?<now>|*.txt", "what__now___.txt"},
      {"con", "_con"},
      {"CON.txt", "_CON.txt"},
      {"com7.log", "_com7.log"},
      {"lpt1", "_lpt1"},
      {"console.txt", "console.txt"},
      {"trailing. . ", "trailing"},
      {"Ünïcödé 名前.txt", "Ünïcödé 名前.txt"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(safe_open_leaf(in), out) << in;
  // A very long name is cut on a character boundary.
  std::string longer;
  for (int i = 0; i < 120; ++i) longer += "é";
  const std::string cut = safe_open_leaf(longer);
  EXPECT_LE(cut.size(), 200u);
  EXPECT_EQ(cut.size() % 2, 0u);
}

TEST_F(ItemActions, OpeningFoldersZipsAndFiles) {
  dir_.mkdir("sub");
  dir_.write("sub/inner.txt", "in");
  dir_.write("notes.txt", "hello");
  dir_.write("plain name's.txt", "x");
  python_zip("photos.zip", {{"doc.txt", "inside"}});
  WindowRef w = open(dir_.win());
  ASSERT_TRUE(w);

  struct Case {
    std::string name;
    bool new_tab;
    std::string location;  // what the display's active tab shows after
    size_t tabs;
  };
  // A folder opens in place; with new_tab after the active tab, which stays current.
  auto sub = entry_named(*w, 0, "sub");
  ASSERT_TRUE(sub);
  open_item(*w, 0, *sub, true);
  ASSERT_EQ(w->displays[0].tabs.size(), 2u);
  EXPECT_EQ(w->displays[0].active, 0u);
  EXPECT_EQ(w->displays[0].tabs[1]->location.text(), dir_.win_path("sub"));
  EXPECT_EQ(display_active_tab(*w, 0)->location.text(), dir_.win());

  // An index past the entries does nothing.
  open_item(*w, 0, 10'000, false);
  EXPECT_EQ(display_active_tab(*w, 0)->location.text(), dir_.win());

  // A file goes to its default program as one argument.
  open_item(*w, 0, *entry_named(*w, 0, "plain name's.txt"), false);
  auto log = opened(1);
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0], (std::vector<std::string>{dir_.host_path("plain name's.txt")}));

  // zip.browse off: the zip opens with its program.
  set_pref(kZipBrowse, false);
  open_item(*w, 0, *entry_named(*w, 0, "photos.zip"), false);
  log = opened(2);
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[1], (std::vector<std::string>{dir_.host_path("photos.zip")}));
  EXPECT_EQ(display_active_tab(*w, 0)->location.text(), dir_.win());

  // zip.browse on (the default): browsed like a folder.
  set_pref(kZipBrowse, true);
  open_item(*w, 0, *entry_named(*w, 0, "photos.zip"), false);
  EXPECT_EQ(display_active_tab(*w, 0)->location.text(), dir_.win_path("photos.zip"));
  ASSERT_TRUE(loaded(*w, 0));
  ASSERT_TRUE(entry_named(*w, 0, "doc.txt"));

  // An item with no way to open but its menu: the notice.
  ListedEntry odd;
  odd.facts.name = "restorable";
  odd.location = core::Location::parse("::{645FF040-5081-101B-9F08-00AA002F954E}\\restorable");
  odd.on_disk = false;
  TabRef tab = display_active_tab(*w, 0);
  tab->location = vfs::location_of(dir_.win());
  tab->entries.push_back(odd);
  open_item(*w, 0, tab->entries.size() - 1, false);
  EXPECT_EQ(notice(*w), "Use the right-click menu for this item");

  // The double click and the middle click reach the same code through the UI's callbacks.
  open_location(*w, 0, dir_.win(), HistoryMode::New);
  ASSERT_TRUE(loaded(*w, 0));
  const size_t before = w->displays[0].tabs.size();
  auto row = entry_row(*display_active_tab(*w, 0), *entry_named(*w, 0, "sub"));
  ASSERT_TRUE(row);
  emit w->face->open_item_b(0, int(*row), 1);
  EXPECT_EQ(w->displays[0].tabs.size(), before + 1);
  emit w->face->open_item(0, int(*row), 0);
  EXPECT_EQ(display_active_tab(*w, 0)->location.text(), dir_.win_path("sub"));
}

TEST_F(ItemActions, ItemsOfAHostileZipOpenFromTheirOwnPrivateFolder) {
  python_zip("hostile.zip", {{"doc.txt", "document"},
                             {"../escape.txt", "out"},
                             {"/abs.txt", "absolute"},
                             {"CON.txt", "device"},
                             {"dir/inner.txt", "inner"}});
  const auto before = files_under(dir_.host());
  WindowRef w = open(dir_.win_path("hostile.zip"));
  ASSERT_TRUE(w);
  TabRef tab = display_active_tab(*w, 0);
  std::vector<std::string> names;
  for (const ListedEntry& e : tab->entries)
    if (!e.is_dir()) names.push_back(e.name());
  ASSERT_FALSE(names.empty());
  ASSERT_TRUE(entry_named(*w, 0, "doc.txt"));
  for (const std::string& name : names) open_item(*w, 0, *entry_named(*w, 0, name), false);
  auto log = opened(names.size());
  ASSERT_EQ(log.size(), names.size());
  std::set<std::string> folders;
  for (const auto& args : log) {
    ASSERT_EQ(args.size(), 1u);
    const fs::path p(args[0]);
    // open parent / orvanel-open-XXXXXX / item-XXXXXX / leaf
    EXPECT_EQ(p.parent_path().parent_path().parent_path(), fs::path(open_parent_.host())) << args[0];
    EXPECT_TRUE(p.parent_path().parent_path().filename().string().starts_with("orvanel-open-"));
    folders.insert(p.parent_path().string());
    struct stat st {};
    ASSERT_EQ(::stat(p.parent_path().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u) << args[0];
    ASSERT_EQ(::stat(p.c_str(), &st), 0) << args[0];
    EXPECT_EQ(st.st_mode & 0111, 0u) << args[0];
  }
  EXPECT_EQ(folders.size(), names.size());  // one new folder per opening
  auto doc = std::find_if(log.begin(), log.end(), [](const auto& a) { return a[0].ends_with("/doc.txt"); });
  ASSERT_NE(doc, log.end());
  EXPECT_EQ(test::read_file((*doc)[0]), "document");
  // Nothing was written beside the zip or above the open folder.
  EXPECT_EQ(files_under(dir_.host()), before);
  for (const auto& e : fs::directory_iterator(open_parent_.host()))
    EXPECT_TRUE(e.path().filename().string().starts_with("orvanel-open-")) << e.path();
  // The exit step removes the open folder.
  remove_open_folder();
  EXPECT_TRUE(fs::is_empty(open_parent_.host()));
}

TEST_F(ItemActions, AProtectedZipAsksItsPasswordBeforeTakingAnItemOut) {
  dir_.write("src/secret.txt", "hidden words");
  ASSERT_EQ(std::system(("cd " + dir_.host_path("src") + " && zip -q -P s3cret ../locked.zip secret.txt").c_str()), 0);
  WindowRef w = open(dir_.win_path("locked.zip"));
  ASSERT_TRUE(w);
  auto e = entry_named(*w, 0, "secret.txt");
  ASSERT_TRUE(e);
  open_item(*w, 0, *e, false);
  ui::MainState* s = w->globals->main_state();
  ASSERT_TRUE(s->prompt_open());
  EXPECT_EQ(s->prompt_title().toStdString(), "This archive has a password");
  EXPECT_EQ(s->prompt_label().toStdString(), "Type the password for locked.zip.");
  EXPECT_EQ(s->prompt_ok_text().toStdString(), "Extract");
  EXPECT_TRUE(s->prompt_password());
  s->set_prompt_text("");
  window_prompt_done(*w, true);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !s->prompt_error().isEmpty(); }, 5000));
  EXPECT_EQ(s->prompt_error().toStdString(), "Type the password.");
  EXPECT_TRUE(s->prompt_open());
  s->set_prompt_text("wrong");
  window_prompt_done(*w, true);
  ASSERT_TRUE(QTest::qWaitFor([&] { const std::string e = s->prompt_error().toStdString();
    return !e.empty() && e != "Type the password."; }, 5000));
  EXPECT_TRUE(s->prompt_open());
  s->set_prompt_text("s3cret");
  window_prompt_done(*w, true);
  auto log = opened(1);
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(test::read_file(log[0][0]), "hidden words");
  EXPECT_FALSE(s->prompt_open());
}

// A copy marks nothing and a cut marks its rows, both in place: none of the
// rows the views show is made again. The next cut moves the marks, and the
// next copy takes them away.
TEST_F(ItemActions, ACopyLeavesTheRowsAsTheyAre) {
  dir_.write("a.txt", "alpha");
  dir_.write("b.txt", "bravo");
  WindowRef w = open(dir_.win(), other_.win());
  ASSERT_TRUE(w);
  TabRef tab = display_active_tab(*w, 0);
  ASSERT_TRUE(tab->rows_model);
  QSignalSpy made_again(tab->rows_model.data(), &QAbstractItemModel::modelReset);
  select(*w, {"a.txt"});
  copy_to_clipboard(*w, 0, false);
  EXPECT_EQ(made_again.count(), 0);
  EXPECT_FALSE(cut_shown(*w, 0, "a.txt"));
  copy_to_clipboard(*w, 0, true);
  EXPECT_TRUE(cut_shown(*w, 0, "a.txt"));
  EXPECT_FALSE(cut_shown(*w, 0, "b.txt"));
  select(*w, {"b.txt"});
  copy_to_clipboard(*w, 0, true);
  EXPECT_FALSE(cut_shown(*w, 0, "a.txt"));
  EXPECT_TRUE(cut_shown(*w, 0, "b.txt"));
  copy_to_clipboard(*w, 0, false);
  EXPECT_FALSE(cut_shown(*w, 0, "a.txt"));
  EXPECT_FALSE(cut_shown(*w, 0, "b.txt"));
  EXPECT_EQ(made_again.count(), 0);
  auto files = shell::read_clipboard_files();
  ASSERT_TRUE(files && *files);
  EXPECT_FALSE((*files)->cut);
  EXPECT_EQ((*files)->paths, std::vector<std::string>{dir_.win_path("b.txt")});
}

// A zip file listed in a folder opens as a folder of its items; a copy to
// the other display and a deletion take the file itself.
TEST_F(ItemActions, JobsOnAListedZipTakeTheFileItself) {
  python_zip("box.zip", {{"doc.txt", "inside"}});
  python_zip("gone.zip", {{"doc.txt", "inside"}});
  const auto zip_bytes = test::read_file(dir_.host_path("box.zip"));
  WindowRef w = open(dir_.win(), other_.win());
  ASSERT_TRUE(w);
  ASSERT_EQ(display_active_tab(*w, 0)->entries.size(), 2u);
  select(*w, {"box.zip"});
  copy_to_other(*w, false);
  ASSERT_TRUE(QTest::qWaitFor([&] { return job_rows(*w).empty() && fs::exists(other_.host_path("box.zip")); }, 20000));
  EXPECT_TRUE(fs::is_regular_file(other_.host_path("box.zip")));
  EXPECT_EQ(test::read_file(other_.host_path("box.zip")), zip_bytes);
  EXPECT_FALSE(fs::exists(other_.host_path("doc.txt")));

  select(*w, {"gone.zip"});
  check_can_delete_here(*w, 0, true);
  answer_delete_confirmation(*w, true);
  ASSERT_TRUE(QTest::qWaitFor([&] { return job_rows(*w).empty() && !fs::exists(dir_.host_path("gone.zip")); }, 20000));
  EXPECT_TRUE(fs::exists(dir_.host_path("box.zip")));
}

TEST_F(ItemActions, CopyCutAndPasteThroughTheClipboard) {
  dir_.write("a.txt", "alpha");
  dir_.write("b.txt", "bravo");
  dir_.write("c.txt", "charlie");
  WindowRef w = open(dir_.win(), other_.win());
  ASSERT_TRUE(w);

  // Cut: the clipboard holds both files marked as cut, and they show dimmed.
  select(*w, {"a.txt", "b.txt"});
  copy_to_clipboard(*w, 0, true);
  auto files = shell::read_clipboard_files();
  ASSERT_TRUE(files && *files);
  EXPECT_TRUE((*files)->cut);
  EXPECT_EQ((*files)->paths, (std::vector<std::string>{dir_.win_path("a.txt"), dir_.win_path("b.txt")}));
  EXPECT_TRUE(cut_shown(*w, 0, "a.txt"));
  EXPECT_TRUE(cut_shown(*w, 0, "b.txt"));
  EXPECT_FALSE(cut_shown(*w, 0, "c.txt"));

  // Copying another file (from another window) ends the marks everywhere.
  WindowRef w2 = open(dir_.win());
  ASSERT_TRUE(w2);
  select(*w2, {"c.txt"});
  copy_to_clipboard(*w2, 0, false);
  EXPECT_FALSE(cut_shown(*w, 0, "a.txt"));
  files = shell::read_clipboard_files();
  ASSERT_TRUE(files && *files);
  EXPECT_FALSE((*files)->cut);
  w2->view->close();
  QCoreApplication::processEvents();

  // Another program taking the clipboard ends them too.
  select(*w, {"a.txt"});
  copy_to_clipboard(*w, 0, true);
  EXPECT_TRUE(cut_shown(*w, 0, "a.txt"));
  QGuiApplication::clipboard()->setText("someone else's text");
  QCoreApplication::processEvents();
  EXPECT_FALSE(cut_shown(*w, 0, "a.txt"));

  // Paste with the clipboard holding no files.
  paste_into_display(*w, 1);
  EXPECT_EQ(notice(*w), "Nothing to paste");

  // Copy, then paste into the other display: a copy job, same content.
  select(*w, {"a.txt", "c.txt"});
  run_command(*w, cmd::kCopy);
  w->active_display = 1;
  run_command(*w, cmd::kPaste);
  ASSERT_TRUE(QTest::qWaitFor([&] { return job_rows(*w).empty() && fs::exists(other_.host_path("c.txt")); }, 20000));
  EXPECT_EQ(test::read_file(other_.host_path("a.txt")), "alpha");
  EXPECT_EQ(test::read_file(other_.host_path("c.txt")), "charlie");
  EXPECT_TRUE(fs::exists(dir_.host_path("a.txt")));

  // Cut, then paste: a move job.
  w->active_display = 0;
  select(*w, {"b.txt"});
  run_command(*w, cmd::kCut);
  paste_into_display(*w, 1);
  ASSERT_TRUE(QTest::qWaitFor([&] { return job_rows(*w).empty() && fs::exists(other_.host_path("b.txt")); }, 20000));
  EXPECT_EQ(test::read_file(other_.host_path("b.txt")), "bravo");
  EXPECT_TRUE(QTest::qWaitFor([&] { return !fs::exists(dir_.host_path("b.txt")); }, 5000));
}

TEST_F(ItemActions, ZipsAndServersRefuseTheClipboardAndZipsOpenReadOnly) {
  python_zip("box.zip", {{"doc.txt", "inside"}, {"two.txt", "second"}});
  dir_.write("loose.txt", "l");
  WindowRef w = open(dir_.win_path("box.zip"), other_.win());
  ASSERT_TRUE(w);
  select(*w, {"doc.txt"});
  copy_to_clipboard(*w, 0, true);
  EXPECT_EQ(notice(*w), "Items in a zip can't go on the clipboard yet");
  EXPECT_FALSE(shell::clipboard_has_files());
  paste_into_display(*w, 0);
  EXPECT_EQ(notice(*w), "You can't paste here");

  // Server folders: no clipboard; collections take no paste.
  TabRef tab = display_active_tab(*w, 0);
  const std::string zip_location = tab->location.text();
  tab->location = vfs::location_of("sftp://127.0.0.1/home/");
  copy_to_clipboard(*w, 0, false);
  EXPECT_EQ(notice(*w), "Items on a server can't go on the clipboard");
  tab->location = vfs::location_of("coll://");
  paste_into_display(*w, 0);
  EXPECT_EQ(notice(*w), "You can't paste here");
  tab->location = vfs::location_of(zip_location);

  // Move to the other display out of the zip: the notice, then the copy out; the zip stays as it was.
  const auto zip_bytes = test::read_file(dir_.host_path("box.zip"));
  dismiss_notice(*w);
  emit w->face->notice_zip_read_only_b(1);
  EXPECT_EQ(notice(*w), "Zips open read-only");
  ASSERT_TRUE(QTest::qWaitFor([&] { return job_rows(*w).empty() && fs::exists(other_.host_path("doc.txt")); }, 20000));
  EXPECT_EQ(test::read_file(other_.host_path("doc.txt")), "inside");
  EXPECT_EQ(test::read_file(dir_.host_path("box.zip")), zip_bytes);
  // Copy to the other display out of the zip: no notice.
  dismiss_notice(*w);
  select(*w, {"two.txt"});
  emit w->face->notice_zip_read_only(0);
  EXPECT_EQ(notice(*w), "");
  ASSERT_TRUE(QTest::qWaitFor([&] { return job_rows(*w).empty() && fs::exists(other_.host_path("two.txt")); }, 20000));

  // Copying into a zip: the notice, nothing copied.
  w->active_display = 1;
  select(*w, {"doc.txt"}, 1);
  w->active_display = 1;
  open_location(*w, 0, dir_.win_path("box.zip"), HistoryMode::New);
  copy_to_other(*w, false);
  EXPECT_EQ(notice(*w), "Zips open read-only");
}

// Delete asks the place: a zip and This PC keep their items and say why; in a
// collection Delete takes the items out of it, its menu deletes the files
// themselves; the list of collections hands out no collection as a file.
TEST_F(ItemActions, DeleteAndTheItemMenuByPlace) {
  python_zip("box.zip", {{"doc.txt", "inside"}});
  dir_.write("a.txt", "a");
  dir_.write("b.txt", "b");
  WindowRef w = open(dir_.win_path("box.zip"), other_.win());
  ASSERT_TRUE(w);
  auto message = [&] { return w->face->notice_open() ? w->face->notice_message().toStdString() : ""; };
  select(*w, {"doc.txt"});
  check_can_delete_here(*w, 0, false);
  EXPECT_EQ(notice(*w), "Zips open read-only");
  EXPECT_EQ(message(), "Nothing inside a zip can be deleted yet.");
  dismiss_notice(*w);
  open_location(*w, 0, std::string(core::kComputerPath), HistoryMode::New);
  ASSERT_TRUE(loaded(*w, 0));
  check_can_delete_here(*w, 0, true);
  EXPECT_EQ(notice(*w), "Use the right-click menu here");
  EXPECT_EQ(message(), "It has the right delete and restore commands for this place.");
  dismiss_notice(*w);

  // A plain folder's menu has no row for deleting the files of a collection.
  open_location(*w, 0, dir_.win(), HistoryMode::New);
  ASSERT_TRUE(loaded(*w, 0));
  select(*w, {"a.txt"});
  const std::string delete_files = "Delete the files (to the Recycle Bin)";
  auto rows = labels(item_menu_rows(*w, 0));
  EXPECT_EQ(std::count(rows.begin(), rows.end(), delete_files), 0);

  ASSERT_TRUE(store::create_collection("Kept here"));
  ASSERT_TRUE(store::add_to_collection("coll://Kept here", {dir_.win_path("a.txt"), dir_.win_path("b.txt")}));
  open_location(*w, 0, "coll://Kept here", HistoryMode::New);
  ASSERT_TRUE(QTest::qWaitFor([&] { return display_active_tab(*w, 0)->entries.size() == 2; }, 20000));
  select(*w, {"a.txt"});
  rows = labels(item_menu_rows(*w, 0));
  EXPECT_EQ(std::count(rows.begin(), rows.end(), delete_files), 1);
  take_out_of_collection(*w, 0, true);
  EXPECT_EQ(notice(*w), "Took 1 item out of Kept here");
  ASSERT_TRUE(QTest::qWaitFor([&] { return display_active_tab(*w, 0)->entries.size() == 1; }, 20000));
  EXPECT_EQ(display_active_tab(*w, 0)->entries[0].name(), "b.txt");
  EXPECT_EQ(store::find_collection("coll://Kept here")->items, std::vector<std::string>{dir_.win_path("b.txt")});
  EXPECT_TRUE(fs::exists(dir_.host_path("a.txt")));
  dismiss_notice(*w);

  // A collection's row is no file: Copy puts nothing on the clipboard, Copy to other starts no job.
  open_location(*w, 0, "coll://", HistoryMode::New);
  ASSERT_TRUE(loaded(*w, 0));
  select(*w, {"Kept here"});
  ASSERT_TRUE(std::count(display_active_tab(*w, 0)->selection.selected.begin(),
                         display_active_tab(*w, 0)->selection.selected.end(), true) == 1);
  QGuiApplication::clipboard()->clear();
  copy_to_clipboard(*w, 0, false);
  EXPECT_FALSE(shell::clipboard_has_files());
  copy_to_other(*w, false);
  EXPECT_TRUE(job_rows(*w).empty());
  EXPECT_TRUE(fs::is_empty(other_.host()));
  EXPECT_TRUE(store::find_collection("coll://Kept here"));
}

TEST_F(ItemActions, ItemMenuRowsForFilesArchivesAndZipItems) {
  dir_.write("a.txt", "a");
  dir_.write("b.txt", "b");
  dir_.mkdir("folder");
  python_zip("a.zip", {{"doc.txt", "inside"}});
  WindowRef w = open(dir_.win(), other_.win());
  ASSERT_TRUE(w);

  select(*w, {"a.txt"});
  const std::vector<std::string> verbs = {"Open", "Open with", "Cut", "Copy", "Delete", "Rename", "Properties"};
  std::vector<std::string> expected = {"Add to an archive…", "Copy to the other display with options…",
                                       "Add to a collection…", "Label…", "Make a link…", "Wipe permanently…", "-"};
  expected.insert(expected.end(), verbs.begin(), verbs.end());
  EXPECT_EQ(labels(item_menu_rows(*w, 0)), expected);

  // One archive file: extract rows first; a folder: open in new tab; two items: no rename.
  select(*w, {"a.zip"});
  auto zip_rows = labels(item_menu_rows(*w, 0));
  const std::string other_title = core::path_leaf_name(other_.win());
  ASSERT_GE(zip_rows.size(), 9u);
  EXPECT_EQ(std::vector<std::string>(zip_rows.begin(), zip_rows.begin() + 9),
            (std::vector<std::string>{"Extract here", "Extract to " + other_title, "Add to an archive…",
                                      "Copy to the other display with options…", "Add to a collection…", "Label…",
                                      "Make a link…", "Wipe permanently…", "-"}));
  select(*w, {"folder", "b.txt"});
  auto two = labels(item_menu_rows(*w, 0));
  EXPECT_EQ(two.front(), "Open in new tab");
  EXPECT_EQ(std::count(two.begin(), two.end(), "Rename"), 0);
  // Two or more selected: the export of those rows is offered.
  EXPECT_EQ(std::count(two.begin(), two.end(), "Export the list of these…"), 1);

  // Nothing selected: no menu.
  select(*w, {});
  EXPECT_TRUE(item_menu_rows(*w, 0).rows.empty());

  // Inside the zip: the program's own short menu.
  open_location(*w, 0, dir_.win_path("a.zip"), HistoryMode::New);
  ASSERT_TRUE(loaded(*w, 0));
  select(*w, {"doc.txt"});
  EXPECT_EQ(labels(item_menu_rows(*w, 0)),
            (std::vector<std::string>{"Open", "Extract next to the zip", "Extract to " + other_title}));

  // The UI's right click shows it; "Extract next to the zip" makes a.zip's folder "a".
  auto row = entry_row(*display_active_tab(*w, 0), *entry_named(*w, 0, "doc.txt"));
  emit w->face->open_item_menu(0, int(*row), 40, 60);
  ASSERT_TRUE(w->face->popup_menu_open());
  EXPECT_EQ(shown_labels(*w).at(1), "Extract next to the zip");
  emit w->face->popup_choose(1);
  ASSERT_TRUE(QTest::qWaitFor([&] { return job_rows(*w).empty() && fs::exists(dir_.host_path("a/doc.txt")); }, 20000));
  EXPECT_EQ(test::read_file(dir_.host_path("a/doc.txt")), "inside");

  // Back in the folder: the menu's Copy puts the file on the clipboard, Cut dims it.
  open_location(*w, 0, dir_.win(), HistoryMode::New);
  ASSERT_TRUE(loaded(*w, 0));
  select(*w, {"a.txt"});
  row = entry_row(*display_active_tab(*w, 0), *entry_named(*w, 0, "a.txt"));
  emit w->face->open_item_menu(0, int(*row), 40, 60);
  emit w->face->popup_choose(row_of(*w, "Cut"));
  EXPECT_TRUE(cut_shown(*w, 0, "a.txt"));
  auto files = shell::read_clipboard_files();
  ASSERT_TRUE(files && *files);
  EXPECT_EQ((*files)->paths, std::vector<std::string>{dir_.win_path("a.txt")});
  emit w->face->open_item_menu(0, int(*row), 40, 60);
  emit w->face->popup_choose(row_of(*w, "Open"));
  auto log = opened(1);
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0], std::vector<std::string>{dir_.host_path("a.txt")});
}

TEST_F(ItemActions, BackgroundMenuRowsByPlaceAndPaste) {
  dir_.write("a.txt", "a");
  python_zip("z.zip", {{"doc.txt", "inside"}});
  WindowRef w = open(dir_.win(), other_.win());
  ASSERT_TRUE(w);
  QGuiApplication::clipboard()->clear();

  const std::vector<std::string> plain = {"(Paste)", "Refresh", "Select all", "Select", "-", "New folder…",
                                          "Find in this folder…", "-", "Open in new tab", "Open in new window",
                                          "-", "Properties", "-", "Undo list", "Undo and file log…",
                                          "Export the list"};
  EXPECT_EQ(labels(background_menu_rows(*w, 0)), plain);
  EXPECT_EQ(background_menu_rows(*w, 0).rows[0].shortcut.toStdString(), "Ctrl+V");

  TabRef tab = display_active_tab(*w, 0);
  const std::string folder = tab->location.text();
  struct Place {
    std::string location;
    std::vector<std::string> disabled;
  };
  const std::vector<Place> places = {
      {dir_.win_path("z.zip"), {"(Paste)", "(New folder…)", "(Find in this folder…)", "(Properties)"}},
      {"coll://", {"(Paste)", "(New folder…)", "(Find in this folder…)", "(Properties)"}},
      {"::{20D04FE0-3AEA-1069-A2D8-08002B30309D}", {"(Paste)", "(New folder…)", "(Find in this folder…)", "(Properties)"}},
      // A server folder: a new folder works there; Find and Properties don't.
      {"sftp://127.0.0.1/home/", {"(Paste)", "(Find in this folder…)", "(Properties)"}},
  };
  for (const Place& p : places) {
    tab->location = vfs::location_of(p.location);
    std::vector<std::string> got;
    for (const std::string& l : labels(background_menu_rows(*w, 0)))
      if (l.starts_with("(")) got.push_back(l);
    EXPECT_EQ(got, p.disabled) << p.location;
  }
  // With files on the clipboard, Paste is enabled in a server folder.
  ASSERT_TRUE(shell::put_files_on_clipboard({dir_.win_path("a.txt")}, false));
  EXPECT_EQ(labels(background_menu_rows(*w, 0)).front(), "Paste");
  tab->location = vfs::location_of(folder);

  // A right press on the other display's background makes it active and shows its menu; Paste copies.
  select(*w, {"a.txt"});
  emit w->face->list_background_clicked(1, true, false, 300, 200);
  EXPECT_EQ(w->active_display, 1u);
  ASSERT_TRUE(w->face->popup_menu_open());
  EXPECT_EQ(shown_labels(*w).front(), "Paste");
  emit w->face->popup_choose(0);
  ASSERT_TRUE(QTest::qWaitFor([&] { return job_rows(*w).empty() && fs::exists(other_.host_path("a.txt")); }, 20000));
  EXPECT_EQ(test::read_file(other_.host_path("a.txt")), "a");

  // A plain left press clears the selection; with Ctrl it stays; with the right button too.
  select(*w, {"a.txt"});
  emit w->face->list_background_clicked(0, false, true, 300, 200);
  EXPECT_EQ(w->active_display, 0u);
  EXPECT_EQ(std::count(tab->selection.selected.begin(), tab->selection.selected.end(), true), 1);
  emit w->face->list_background_clicked(0, true, false, 300, 200);
  EXPECT_EQ(std::count(tab->selection.selected.begin(), tab->selection.selected.end(), true), 1);
  emit w->face->list_background_clicked(0, false, false, 300, 200);
  EXPECT_EQ(std::count(tab->selection.selected.begin(), tab->selection.selected.end(), true), 0);
}

TEST_F(ItemActions, SelectMenuAndTheSelectByPatternPrompt) {
  for (const char* name : {"IMG_1.jpg", "img_2.JPG", "IMG_3.png", "notes.txt", "photo.jpg"}) dir_.write(name, "x");
  dir_.mkdir("empty");
  dir_.write("full/inside.txt", "x");
  other_.write("notes.txt", "x");
  other_.write("photo.jpg", "x");
  WindowRef w = open(dir_.win(), other_.win());
  ASSERT_TRUE(w);
  auto selected = [&] {
    std::vector<std::string> out;
    TabRef tab = display_active_tab(*w, 0);
    for (size_t i = 0; i < tab->entries.size(); ++i)
      if (tab->selection.selected[i]) out.push_back(tab->entries[i].name());
    std::sort(out.begin(), out.end());
    return out;
  };
  using Names = std::vector<std::string>;

  // The answers: select and unselect patterns, text without wildcards, nothing usable.
  struct Answer {
    Names before;
    std::string text;
    Names after;
    std::string refusal;
  };
  const std::vector<Answer> answers = {
      {{}, "*.jpg", {"IMG_1.jpg", "img_2.JPG", "photo.jpg"}, ""},
      {{}, " *.jpg ; -img* ", {"photo.jpg"}, ""},
      {{"notes.txt"}, "*.png", {"IMG_3.png", "notes.txt"}, ""},
      {{"IMG_1.jpg", "notes.txt"}, "--img*", {"notes.txt"}, ""},
      {{}, "OTO", {"photo.jpg"}, ""},
      {{"notes.txt"}, " ; - ; --", {"notes.txt"}, "Type a pattern, such as *.jpg."},
  };
  for (const Answer& a : answers) {
    select(*w, a.before);
    const auto refused = select_pattern_answer(*w, 0, a.text);
    EXPECT_EQ(refused.value_or(""), a.refusal) << a.text;
    EXPECT_EQ(selected(), a.after) << a.text;
  }

  // The command opens the prompt; a valid answer closes it, a pattern that leaves nothing shows the notice.
  dismiss_notice(*w);
  w->active_display = 0;
  select(*w, {});
  run_command(*w, cmd::kSelectPattern);
  ui::MainState* s = w->globals->main_state();
  ASSERT_TRUE(s->prompt_open());
  EXPECT_EQ(s->prompt_title().toStdString(), "Select by pattern");
  EXPECT_EQ(s->prompt_ok_text().toStdString(), "Select");
  s->set_prompt_text("-;");
  window_prompt_done(*w, true);
  EXPECT_TRUE(s->prompt_open());
  EXPECT_EQ(s->prompt_error().toStdString(), "Type a pattern, such as *.jpg.");
  s->set_prompt_text("*.png");
  window_prompt_done(*w, true);
  EXPECT_FALSE(s->prompt_open());
  EXPECT_EQ(selected(), Names{"IMG_3.png"});
  EXPECT_EQ(notice(*w), "");
  run_command(*w, cmd::kSelectPattern);
  s->set_prompt_text("-*");
  window_prompt_done(*w, true);
  EXPECT_TRUE(selected().empty());
  EXPECT_EQ(notice(*w), "Nothing matched");
  dismiss_notice(*w);

  // The background menu's Select row opens the Select menu where the menu was.
  select(*w, {});
  emit w->face->list_background_clicked(0, true, false, 300, 200);
  ASSERT_TRUE(w->face->popup_menu_open());
  emit w->face->popup_choose(row_of(*w, "Select"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return row_of(*w, "Empty folders") >= 0; }, 5000));
  const Names menu = shown_labels(*w);
  EXPECT_EQ(menu, (Names{"With a pattern…", "With a filter…", "-", "What's also in the other display", "What isn't in the other display",
                         "What's newer than in the other display", "-", "Same type as what's selected",
                         "Empty folders", "What was selected before"}));
  auto* rows = dynamic_cast<ui::RecordListModel<ui::MenuRow>*>(w->face->popup_rows());
  ASSERT_TRUE(rows);
  EXPECT_TRUE(rows->rows()[size_t(row_of(*w, "Same type as what's selected"))].disabled);
  EXPECT_FALSE(rows->rows()[size_t(row_of(*w, "What was selected before"))].disabled);

  // Each row: the other display's names, the type of the selection, empty folders, the selection before.
  auto choose = [&](const std::string& label) {
    show_select_menu(*w, 0, 300, 200);
    const int r = row_of(*w, label);
    ASSERT_GE(r, 0) << label;
    emit w->face->popup_choose(r);
  };
  choose("What's also in the other display");
  EXPECT_EQ(selected(), (Names{"notes.txt", "photo.jpg"}));
  select(*w, {"IMG_3.png", "photo.jpg"});
  choose("Same type as what's selected");
  EXPECT_EQ(selected(), (Names{"IMG_1.jpg", "IMG_3.png", "img_2.JPG", "photo.jpg"}));
  choose("Empty folders");
  EXPECT_EQ(selected(), Names{"empty"});
  choose("What was selected before");
  EXPECT_EQ(selected(), (Names{"IMG_1.jpg", "IMG_3.png", "img_2.JPG", "photo.jpg"}));
  choose("What isn't in the other display");
  EXPECT_EQ(selected(), (Names{"IMG_1.jpg", "IMG_3.png", "empty", "full", "img_2.JPG"}));

  // One display: the comparisons are disabled.
  run_command(*w, cmd::kDual);
  ASSERT_EQ(w->displays.size(), 1u);
  show_select_menu(*w, 0, 300, 200);
  rows = dynamic_cast<ui::RecordListModel<ui::MenuRow>*>(w->face->popup_rows());
  ASSERT_TRUE(rows);
  EXPECT_TRUE(rows->rows()[size_t(row_of(*w, "What's also in the other display"))].disabled);
  EXPECT_FALSE(rows->rows()[size_t(row_of(*w, "Empty folders"))].disabled);
}

// A real FTP server whose folder holds names meant to lead elsewhere: names
// with the program's own separator (a file "..\x" and a folder "..\up", which
// an address would read as steps to the server's "/x" and "/up"), and names
// carrying a line break that makes the listing show made-up lines ("..\x",
// ".."). The window never offers what an address can't name; opening the items
// and copying them out write only inside the folders meant for them and never
// reach the server's other files.
TEST_F(ItemActions, HostileNamesOfAServerFolderStayInsideTheirFolders) {
  if (!test::test_account()) GTEST_SKIP() << "the server needs root";
  test::Vsftpd server(test::Vsftpd::Tls::None, "force_dot_files=YES\n");
  server.mkdir("d");
  server.put("d/normal.txt", "plain");
  server.put("d/..\\x", "backslash");
  server.mkdir("d/..\\up");
  server.put("d/..\\up/inner.txt", "inner");
  server.put("d/n\n-rw-r--r--    1 0 0 5 Jan 01  2020 ..\\x", "line break");
  server.put("d/m\n-rw-r--r--    1 0 0 5 Jan 01  2020 ..", "parent");
  server.put("d/...", "dots");
  server.put("d/ctl\x01x", "control");
  server.put("x", "outside the folder");
  server.mkdir("up");
  server.put("up/inner.txt", "outside inner");
  const auto server_before = files_under(server.root());
  const SignedInServer signed_in(server);
  const std::string folder = signed_in.address("/d");
  WindowRef w = open(folder);
  ASSERT_TRUE(w);
  TabRef tab = display_active_tab(*w, 0);
  ASSERT_FALSE(tab->listing_error);

  // Shown: the names an address can carry, each at its place in the folder. The first line of a
  // name with a line break stays (it names nothing there); the rest counts with the hidden items.
  std::vector<std::string> shown;
  for (const ListedEntry& e : tab->entries) {
    shown.push_back(e.name());
    EXPECT_EQ(e.location.text(), folder + "/" + e.name());
  }
  std::sort(shown.begin(), shown.end());
  EXPECT_EQ(shown, (std::vector<std::string>{"...", "ctl\x01x", "m", "n", "normal.txt"}));
  std::vector<std::string> hidden = tab->left_out;
  std::sort(hidden.begin(), hidden.end());
  EXPECT_EQ(hidden, (std::vector<std::string>{"..\\up", "..\\x", "..\\x"}));
  EXPECT_EQ(tab->hidden_count, 3u);

  // Opened: each file in a new private folder under a safe name; the made-up ones fail.
  for (const char* name : {"...", "ctl\x01x", "normal.txt", "m"}) open_item(*w, 0, *entry_named(*w, 0, name), false);
  auto log = opened(3);
  ASSERT_EQ(log.size(), 3u);
  std::map<std::string, std::string> got;
  for (const auto& args : log) {
    ASSERT_EQ(args.size(), 1u);
    const fs::path p(args[0]);
    EXPECT_EQ(p.parent_path().parent_path().parent_path(), fs::path(open_parent_.host())) << args[0];
    got[p.filename().string()] = test::read_file(args[0]);
  }
  EXPECT_EQ(got, (std::map<std::string, std::string>{{"file", "dots"}, {"ctl_x", "control"}, {"normal.txt", "plain"}}));

  // Copied out: only into the target folder, only the files that are in the server's folder.
  std::vector<std::string> paths;
  for (const ListedEntry& e : tab->entries) paths.push_back(e.location.text());
  dir_.mkdir("out");
  ASSERT_TRUE(submit_job(*w, jobs::spec::Copy{locs(paths), loc(dir_.win_path("out"))}));
  ASSERT_TRUE(QTest::qWaitFor([&] { return job_rows(*w).empty(); }, 20000));
  EXPECT_EQ(files_under(dir_.host()), (std::vector<std::string>{"out", "out/...", "out/ctl\x01x", "out/normal.txt"}));
  EXPECT_EQ(test::read_file(dir_.host_path("out/normal.txt")), "plain");
  EXPECT_EQ(files_under(server.root()), server_before);
  for (const auto& e : fs::directory_iterator(open_parent_.host()))
    EXPECT_TRUE(e.path().filename().string().starts_with("orvanel-open-")) << e.path();
}

}  // namespace
}  // namespace orv::app
