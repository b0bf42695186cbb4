// Type-ahead in a real offscreen window over temp folders: the typed text,
// its search and keys, the find-in-folder bar that shows it, and the
// window's text prompt answering "Delete files by name".
#include <QCoreApplication>
#include <QQuickItem>
#include <filesystem>
#include <gtest/gtest.h>

#include "app/display/type_ahead.h"
#include "app/items/delete_by_name.h"
#include "app/navigation/nav_menus.h"
#include "app/unit/window_fixture.h"
#include "app/window/display_rows.h"
#include "app/window/prompt.h"
#include "app/window/window.h"
#include "support/temp_dir.h"
#include "sys/clock.h"
#include "support/locations.h"
#include "ui/objects_gen.h"
#include "ui/shared_globals.h"
#include "ui/surfaces_gen.h"

namespace orv::app {
namespace {

namespace fs = std::filesystem;

class TypeAhead : public WindowTest {
 protected:
  void SetUp() override {
    ::setenv("XDG_DATA_HOME", trash_.host().c_str(), 1);
    for (auto name : {"apple", "banana", "blue", "blueberry", "cherry", "Éclair"}) dir_.write(name, "x");
  }
  static std::string cursor_name(WindowState& w, size_t display = 0) {
    TabRef tab = display_active_tab(w, display);
    return tab->selection.focus ? tab->entries[*tab->selection.focus].name() : "";
  }
  static std::vector<std::string> selected(WindowState& w, size_t display = 0) {
    TabRef tab = display_active_tab(w, display);
    std::vector<std::string> out;
    for (size_t i = 0; i < tab->entries.size() && i < tab->selection.selected.size(); ++i)
      if (tab->selection.selected[i]) out.push_back(tab->entries[i].name());
    return out;
  }
  static ui::DisplayRow* row(WindowState& w, size_t display = 0) { return w.displays_model->at(int(display)); }
  // An item of the window's visual tree by its name (the displays are delegates).
  static QQuickItem* item_named(QQuickItem* from, const QString& name) {
    if (!from) return nullptr;
    if (from->objectName() == name) return from;
    for (QQuickItem* child : from->childItems())
      if (QQuickItem* found = item_named(child, name)) return found;
    return nullptr;
  }
  static QQuickItem* visual(WindowState& w, const char* name) {
    return item_named(w.view->contentItem(), QString::fromLatin1(name));
  }
  static bool key(WindowState& w, const QString& k, size_t display = 0, bool ctrl = false) {
    return w.face->key_pressed(int(display), k, ctrl, false, false);
  }
  test::TempDir dir_, trash_;
};

TEST_F(TypeAhead, TypedLettersStepThroughTheNamesThatBeginWithThem) {
  auto w = open(dir_.win());
  struct Step {
    std::string typed;
    int64_t at;  // ms after the first key
    std::string cursor, text;
    bool no_match;
  };
  // Each table starts from a new text (a pause before its first key).
  const std::vector<std::vector<Step>> tables = {
      {{"b", 0, "banana", "b", false}, {"l", 300, "blue", "bl", false}, {"u", 600, "blue", "blu", false},
       {"e", 900, "blue", "blue", false}, {"b", 1200, "blueberry", "blueb", false}},
      // The same letter again steps to the next one, and wraps past the end.
      {{"b", 0, "banana", "b", false}, {"b", 100, "blue", "bb", false}, {"b", 200, "blueberry", "bbb", false},
       {"b", 300, "banana", "bbbb", false}},
      // A pause of more than 0.9 s starts again; a text nothing begins with leaves the cursor.
      {{"c", 0, "cherry", "c", false}, {"a", 950, "apple", "a", false}, {"x", 1900, "apple", "x", true},
       {"é", 2900, "Éclair", "é", false}, {"C", 4000, "cherry", "C", false}},
  };
  int64_t base = sys::steady_ms();
  for (const auto& table : tables) {
    base += 10'000;
    select(*w, {"apple"});
    for (const Step& s : table) {
      type_ahead_add(*w, 0, QString::fromStdString(s.typed), base + s.at);
      EXPECT_EQ(cursor_name(*w), s.cursor) << s.typed << " at " << s.at;
      EXPECT_EQ(selected(*w), std::vector<std::string>{s.cursor}) << s.typed;
      EXPECT_EQ(row(*w)->typed_text().toStdString(), s.text);
      EXPECT_EQ(row(*w)->typed_no_match(), s.no_match) << s.typed;
      EXPECT_EQ(row(*w)->typed_action().toStdString(), "Find");
    }
  }

  // Path-like texts search nothing, never time out and show "Go".
  finish_typed_text(*w);
  for (const char* start : {"C:", "/", "\\", "%"}) {
    base += 10'000;
    type_ahead_add(*w, 0, QString::fromUtf8(start), base);
    type_ahead_add(*w, 0, QStringLiteral("b"), base + 5'000);
    EXPECT_EQ(row(*w)->typed_text().toStdString(), std::string(start) + "b");
    EXPECT_EQ(row(*w)->typed_action().toStdString(), "Go");
    EXPECT_FALSE(row(*w)->typed_no_match());
    EXPECT_EQ(cursor_name(*w), "cherry") << start;
    clear_typed_text(*w);  // the timer's end keeps a path
    EXPECT_EQ(row(*w)->typed_text().toStdString(), std::string(start) + "b");
    finish_typed_text(*w);
    EXPECT_EQ(row(*w)->typed_action().toStdString(), "");
  }
}

TEST_F(TypeAhead, TheKeysOfATypedTextAndTheOtherDisplay) {
  dir_.mkdir("other/bin");
  auto w = open(dir_.win(), dir_.win_path("other"));
  ASSERT_TRUE(wait_for([&] { return display_active_tab(*w, 1)->entries.size() == 1; }));
  // Typed keys go into the text; Backspace takes the last one away and searches again.
  for (auto k : {"b", "l", "u", "e", "b"}) EXPECT_TRUE(key(*w, QString::fromUtf8(k)));
  EXPECT_EQ(cursor_name(*w), "blueberry");
  EXPECT_TRUE(key(*w, QString(QChar(0x08))));
  EXPECT_EQ(row(*w)->typed_text().toStdString(), "blue");
  EXPECT_EQ(cursor_name(*w), "blueberry");  // from the cursor, which still begins with it
  EXPECT_EQ(display_active_tab(*w, 0)->location.text(), dir_.win());  // Backspace didn't go back or up
  // Escape empties the text before anything else: the selection stays.
  EXPECT_TRUE(key(*w, QString(QChar(0x1B))));
  EXPECT_EQ(row(*w)->typed_action().toStdString(), "");
  EXPECT_EQ(selected(*w), std::vector<std::string>{"blueberry"});
  // Keys with Ctrl never reach the text.
  key(*w, QStringLiteral("b"), 0, true);
  EXPECT_EQ(row(*w)->typed_action().toStdString(), "");

  // Typing into the other display empties the first one's text.
  EXPECT_TRUE(key(*w, QStringLiteral("c")));
  EXPECT_EQ(row(*w, 0)->typed_text().toStdString(), "c");
  EXPECT_TRUE(key(*w, QStringLiteral("b"), 1));
  EXPECT_EQ(row(*w, 0)->typed_action().toStdString(), "");
  EXPECT_EQ(row(*w, 1)->typed_text().toStdString(), "b");
  EXPECT_EQ(cursor_name(*w, 1), "bin");
  // Return takes a name's text and opens the selection.
  EXPECT_TRUE(key(*w, QString(QChar(u'\n')), 1));
  EXPECT_EQ(row(*w, 1)->typed_action().toStdString(), "");
  EXPECT_TRUE(wait_for([&] { return display_active_tab(*w, 1)->location.text() == dir_.win_path("other\\bin"); }));

  // Return on a typed path opens it; nothing was searched.
  for (QChar c : QString::fromStdString(dir_.host_path("other"))) EXPECT_TRUE(key(*w, QString(c), 0));
  EXPECT_EQ(row(*w, 0)->typed_action().toStdString(), "Go");
  EXPECT_TRUE(key(*w, QString(QChar(u'\n')), 0));
  EXPECT_TRUE(wait_for([&] { return display_active_tab(*w, 0)->location.text() == dir_.win_path("other"); }));
  EXPECT_EQ(row(*w, 0)->typed_action().toStdString(), "");

  // 1.2 s after the last key a name's text is gone.
  EXPECT_TRUE(key(*w, QStringLiteral("b"), 0));
  EXPECT_EQ(row(*w, 0)->typed_text().toStdString(), "b");
  const int64_t typed_at = sys::steady_ms();
  ASSERT_TRUE(wait_for([&] { return row(*w, 0)->typed_action().isEmpty(); }));
  EXPECT_GE(sys::steady_ms() - typed_at, 1100);
}

TEST_F(TypeAhead, TheBarShowsTheTextAndItsWidthFollowsIt) {
  auto w = open(dir_.win());
  EXPECT_EQ(visual(*w, "find_in_folder_bar"), nullptr);
  const int64_t now = sys::steady_ms();
  type_ahead_add(*w, 0, QStringLiteral("b"), now);
  QQuickItem* bar = nullptr;
  ASSERT_TRUE(wait_for([&] { return (bar = visual(*w, "find_in_folder_bar")) != nullptr; }));
  QQuickItem* area = visual(*w, "file_area");
  ASSERT_TRUE(area);
  EXPECT_EQ(bar->width(), 220);
  EXPECT_EQ(bar->height(), 32);
  const QPointF at = bar->mapToItem(area, QPointF(0, 0));
  EXPECT_NEAR(at.x() + bar->width(), area->width() - 12, 0.5);
  EXPECT_NEAR(at.y() + bar->height(), area->height() - 12, 0.5);
  auto border = [&] {
    auto* box = visual(*w, "find_in_folder_box");
    return box ? box->property("border").value<QObject*>()->property("color").value<QColor>() : QColor();
  };
  const QColor grey = border();
  type_ahead_add(*w, 0, QStringLiteral("x"), now + 10);
  EXPECT_TRUE(wait_for([&] { return border() != grey; }));
  EXPECT_EQ(border(), w->globals->theme()->error());
  // A long text widens the bar up to the display's width less 24 px.
  type_ahead_add(*w, 0, QString(300, QChar(u'z')), now + 20);
  EXPECT_TRUE(wait_for([&] { return visual(*w, "find_in_folder_bar")->width() == area->width() - 24; }));
}

TEST_F(TypeAhead, DeleteByNameChecksItsPatternsAndSendsTheMatchesToTheTrash) {
  dir_.write("d/a.tmp", "1");
  dir_.write("d/sub/b.bak", "2");
  dir_.write("d/sub/keep.txt", "3");
  auto w = open(dir_.win());
  ui::MainState* m = w->globals->main_state();
  ask_delete_by_name(*w, {loc(dir_.win_path("d"))});
  ASSERT_TRUE(m->prompt_open());
  EXPECT_EQ(m->prompt_title().toStdString(), "Delete files by name");
  for (const char* nothing : {"", "  ;  ", ";;"}) {
    m->set_prompt_text(QString::fromUtf8(nothing));
    m->prompt_done(true);
    EXPECT_TRUE(m->prompt_open()) << nothing;
    EXPECT_EQ(m->prompt_error().toStdString(), "Type at least one pattern, such as *.tmp.");
  }
  // The folders were kept: the next answer still deletes in them.
  m->set_prompt_text("*.tmp; *.bak");
  m->prompt_done(true);
  EXPECT_FALSE(m->prompt_open());
  ASSERT_TRUE(wait_for([&] { return !fs::exists(dir_.host_path("d/a.tmp")) && !fs::exists(dir_.host_path("d/sub/b.bak")); }));
  EXPECT_TRUE(fs::exists(dir_.host_path("d/sub/keep.txt")));
  EXPECT_TRUE(fs::is_directory(dir_.host_path("d/sub")));
  ASSERT_TRUE(wait_for([&] { return fs::exists(trash_.host_path("Trash/files/a.tmp")); }));
  EXPECT_TRUE(fs::exists(trash_.host_path("Trash/files/b.bak")));

  // A cancelled delete leaves nothing that a later prompt's accept could be taken for.
  dir_.write("d/c.tmp", "4");
  ask_delete_by_name(*w, {loc(dir_.win_path("d"))});
  m->set_prompt_text("*.tmp");
  m->prompt_done(false);
  EXPECT_FALSE(m->prompt_open());
  prompt_go_to_path(*w, 0, dir_.win_path("d\\sub"));
  ASSERT_TRUE(m->prompt_open());
  m->prompt_done(true);
  EXPECT_TRUE(wait_for([&] { return display_active_tab(*w, 0)->location.text() == dir_.win_path("d\\sub"); }));
  QCoreApplication::processEvents();
  EXPECT_TRUE(fs::exists(dir_.host_path("d/c.tmp")));
}

TEST_F(TypeAhead, TheTextPromptsFormsAndTheNamesOfItsBox) {
  auto w = open(dir_.win());
  struct Form {
    WindowPrompt prompt;
    const char* box_name;  // null: no text box
    bool check_box;
  };
  const std::vector<Form> forms = {
      {{.title = "Save", .label = "A name", .ok_text = "Save"}, "Name", false},
      {{.title = "Sign in", .label = "The password", .ok_text = "Sign in", .check_label = "Remember it",
        .password = true},
       "Password", true},
      {{.title = "Sure?", .label = "It goes", .ok_text = "Delete", .confirm_only = true}, nullptr, false},
  };
  for (const Form& f : forms) {
    open_window_prompt(*w, f.prompt, [](WindowState&, const std::string&, bool) { return PromptResult(); });
    QQuickItem* panel = nullptr;
    ASSERT_TRUE(wait_for([&] { return (panel = visual(*w, "dialogPanel")) && panel->isVisible(); })) << f.prompt.title;
    EXPECT_EQ(panel->width(), 420) << f.prompt.title;
    EXPECT_LE(panel->height(), w->view->contentItem()->height() - 32);
    QQuickItem* box = visual(*w, "promptText");
    if (f.box_name) {
      ASSERT_TRUE(box) << f.prompt.title;
      EXPECT_EQ(box->property("accessible_label").toString().toStdString(), f.box_name);
      EXPECT_EQ(box->width(), 372);
    } else {
      EXPECT_EQ(box, nullptr) << f.prompt.title;
    }
    EXPECT_EQ(visual(*w, "promptCheck") != nullptr, f.check_box) << f.prompt.title;
    window_prompt_done(*w, false);
    ASSERT_TRUE(wait_for([&] { return !visual(*w, "dialogPanel"); })) << f.prompt.title;
  }
}

}  // namespace
}  // namespace orv::app
