// Every callback the markup may raise reaches a handler: for each signal and
// each callback with a result that the surface table declares on a global or
// a window face, a real window has a receiver or a handler installed; the
// members no control raises are named below, so that a connection removed,
// or a member added to the table without one, fails here.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QMetaProperty>
#include <QSignalMapper>
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/tab/rows.h"
#include "app/unit/window_fixture.h"
#include "app/window/commands.h"
#include "app/viewer/picture_window.h"
#include "ui/shared_globals.h"
#include "ui/surfaces_gen.h"

namespace orv::app {
namespace {

// Members no control raises: the window's own operations (the controller
// calls them itself), declared members without a control, and the host of a
// platform previewer, which this desktop doesn't have.
const std::set<std::string> kNotRaised = {
    "ConvertState.rotate_menu",
    "MainWindow.commit_renames_c",
    "MainWindow.display_refresh",
    "MainWindow.format_dialog_save_event",
    "MainWindow.insert_tab",
    "MainWindow.paste_here",
    "MainWindow.popup_row_event",
    "MainWindow.refresh_panes",
    "MainWindow.start_folder_read",
    "MainWindow.item_hovered",
    "MainWindow.open_preferences_dialog",
    "MainWindow.save_session",
    "MainWindow.switch_tree_to_display",
    "MainWindow.switch_tree_to_display_b",
    "PreviewState.host_moved",
    "PreviewState.pane_event",
};

class WiringProof : public WindowTest {
 protected:
  test::TempDir dir_;
};

// "Surface.member" of every declared callback that has neither a receiver
// nor a handler: the globals and the main window's face of `globals`, the
// picture window's face of `pictures`.
std::set<std::string> unwired(ui::SharedGlobals& globals, const QObject* pictures) {
  std::set<std::string> out;
  for (const ui::SurfaceInfo& surface : ui::surface_table()) {
    const std::string name = surface.name;
    const QObject* object = surface.slot >= 0          ? globals.slot(surface.slot)
                            : name == "MainWindow"    ? static_cast<QObject*>(globals.main_window())
                            : name == "PictureWindow" ? pictures
                                                      : nullptr;
    if (!object) {
      out.insert(name + " (no object)");
      continue;
    }
    for (const ui::MemberInfo& m : surface.members) {
      const std::string kind = m.kind;
      if (kind != "signal" && kind != "invoke") continue;
      if (!ui::member_wired(object, m.name)) out.insert(name + "." + m.name);
    }
  }
  return out;
}

TEST_F(WiringProof, EveryCallbackOfTheWindowsReachesAHandler) {
  QImage picture(40, 30, QImage::Format_RGB32);
  picture.fill(Qt::darkCyan);
  ASSERT_TRUE(picture.save(QString::fromStdString(dir_.host_path("photo.png"))));
  WindowRef w = open(dir_.win());
  ASSERT_TRUE(w);
  w->pictures->open(dir_.win_path("photo.png"), {dir_.win_path("photo.png")});
  ASSERT_NE(w->pictures->viewer(), nullptr);
  QCoreApplication::processEvents();

  const std::set<std::string>& expected = kNotRaised;
  const std::set<std::string> found = unwired(*w->globals, w->pictures->viewer()->face());
  std::string missing, extra;
  for (const std::string& m : found)
    if (!expected.contains(m)) missing += "  " + m + "\n";
  for (const std::string& m : expected)
    if (!found.contains(m)) extra += "  " + m + "\n";
  EXPECT_TRUE(missing.empty()) << "callbacks without a handler:\n" << missing;
  EXPECT_TRUE(extra.empty()) << "connected now: take them out of the test's lists:\n" << extra;

  // One connection taken away is noticed: a signal's receivers, a callback's handler.
  QObject::disconnect(w->globals->main_state(), &ui::MainState::prompt_done, nullptr, nullptr);
  w->face->set_key_pressed_handler(nullptr);
  std::set<std::string> after = unwired(*w->globals, w->pictures->viewer()->face());
  EXPECT_TRUE(after.contains("MainState.prompt_done"));
  EXPECT_TRUE(after.contains("MainWindow.key_pressed"));
  EXPECT_EQ(after.size(), found.size() + 2);
}

// The property changes of one surface, in the order they are told.
class ChangeOrder {
 public:
  explicit ChangeOrder(QObject* surface) {
    const QMetaObject* meta = surface->metaObject();
    for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i) {
      const QMetaProperty p = meta->property(i);
      if (!p.hasNotifySignal()) continue;
      auto mapper = std::make_unique<QSignalMapper>();
      mapper->setMapping(surface, QString::fromLatin1(p.name()));
      const int map = QSignalMapper::staticMetaObject.indexOfSlot("map()");
      QMetaObject::connect(surface, p.notifySignalIndex(), mapper.get(), map);
      QObject::connect(mapper.get(), &QSignalMapper::mappedString,
                       [this](const QString& name) { seen.push_back(name.toStdString()); });
      mappers_.push_back(std::move(mapper));
    }
  }
  std::vector<std::string> seen;

 private:
  std::vector<std::unique_ptr<QSignalMapper>> mappers_;
};

QObject* surface_named(ui::SharedGlobals& globals, std::string_view name) {
  for (const ui::SurfaceInfo& surface : ui::surface_table())
    if (name == surface.name && surface.slot >= 0) return globals.slot(surface.slot);
  return nullptr;
}

// Each dialog's opener writes the dialog's fields first and its shown flag
// last: nothing of its global changes after the flag while it opens.
TEST_F(WiringProof, DialogsAreFilledBeforeTheyAreShown) {
  QImage picture(40, 30, QImage::Format_RGB32);
  picture.fill(Qt::darkCyan);
  ASSERT_TRUE(picture.save(QString::fromStdString(dir_.host_path("photo.png"))));
  dir_.write("notes.txt", "n");
  dir_.mkdir("other");
  WindowRef w = open(dir_.win(), dir_.win_path("other"));  // two displays: copying with options needs one to go to
  ASSERT_TRUE(w);
  struct Opening {
    const char* command;
    const char* surface;
    const char* flag;
    const char* selected;  // the item selected first, or null
    // The fields a worker fills once the dialog shows (the rename's preview is
    // planned on one, the rest of the dialog shows at once): they must come.
    std::set<std::string> from_worker = {};
    // The fields a worker fills after the flag only when its read takes longer than the
    // opener waits for it (on a busy machine): each was set before the flag then (the
    // dialog shows "Reading…" until it comes).
    std::set<std::string> late_from_worker = {};
  };
  const Opening openings[] = {
      {"folder.new", "NewFolderState", "open", nullptr},
      {"rename", "RenameState", "open", "notes.txt", {"rows", "summary"}},
      {"attributes", "AttributesState", "open", "notes.txt"},
      {"zip", "ArchiveState", "open", "notes.txt"},
      {"convert", "ConvertState", "open", "photo.png"},
      {"copy.options", "CopyOptionsState", "open", "notes.txt"},
      {"select.filter", "FilterState", "open", nullptr},
      {"prefs", "PrefsState", "shown_flag", nullptr},
      {"ftp", "FtpSitesState", "open", nullptr},
      {"log", "LogState", "open", nullptr},
      {"palette", "PaletteState", "open", nullptr},
      {"metadata", "MetadataState", "open", "notes.txt", {}, {"reading"}},
      {"customize", "CustomizeState", "open", nullptr},
      {"about", "AboutState", "open", nullptr},
      {"updates", "UpdateState", "open", nullptr},
      {"welcome", "StartState", "open", nullptr},
  };
  for (const Opening& o : openings) {
    SCOPED_TRACE(o.command);
    QObject* surface = surface_named(*w->globals, o.surface);
    ASSERT_NE(surface, nullptr);
    if (o.selected) select(*w, {o.selected});
    ChangeOrder order(surface);
    run_command(*w, o.command);
    ASSERT_TRUE(surface->property(o.flag).toBool()) << o.surface << " didn't open";
    // Recorded until the dialog has been shown and nothing of its global has
    // changed for a moment: a field filled later (by a worker, a timer) shows too.
    size_t seen = order.seen.size();
    QElapsedTimer still;
    still.start();
    ASSERT_TRUE(wait_for([&] {
      if (order.seen.size() != seen) {
        seen = order.seen.size();
        still.restart();
      }
      return still.elapsed() > 500;
    })) << o.surface << " kept changing";
    ASSERT_FALSE(order.seen.empty());
    const auto flag = std::find(order.seen.begin(), order.seen.end(), std::string(o.flag));
    ASSERT_NE(flag, order.seen.end());
    std::string after;
    std::set<std::string> came;
    for (auto it = flag + 1; it != order.seen.end(); ++it) {
      if (o.from_worker.contains(*it)) {
        came.insert(*it);
        continue;
      }
      if (o.late_from_worker.contains(*it) && std::find(order.seen.begin(), flag, *it) != flag) continue;
      after += " " + *it;
    }
    EXPECT_TRUE(after.empty()) << o.surface << " changed after " << o.flag << ":" << after;
    EXPECT_EQ(came, o.from_worker) << o.surface << ": what its worker fills";
    // Closed again before the next one, as its own close does.
    surface->setProperty(o.flag, false);
    QCoreApplication::processEvents();
  }
}

}  // namespace
}  // namespace orv::app
