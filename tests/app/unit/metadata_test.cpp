// What the program tells about an item (real files in a temp folder), its
// text, Copy special's texts, and the "Meta data" viewer of a real window:
// its two steps, a result of an older opening dropped, Escape closing it.
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QQuickItem>
#include <QQuickView>
#include <QTest>
#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <gtest/gtest.h>
#include <thread>

#include "app/base/command_ids.h"
#include "app/base/test_hooks.h"
#include "app/display/navigation.h"
#include "app/display/window_keys.h"
#include "app/metadata/metadata_text.h"
#include "app/metadata/metadata_window.h"
#include "app/unit/window_fixture.h"
#include "app/window/commands.h"
#include "app/window/window_list.h"
#include "core/path.h"
#include "support/set_up.h"
#include "support/temp_dir.h"
#include "ui/record_model.h"
#include "ui/records_gen.h"
#include "ui/shared_globals.h"
#include "ui/surfaces_gen.h"

namespace orv::app {
namespace {

// A visual descendant by object name (list rows have no object parent).
QQuickItem* shown_item(QQuickItem* root, const QString& name) {
  // The root itself isn't tested. The search goes depth first: a child is compared, then its whole
  // subtree, before the next sibling, so of several items with one name the first in child order
  // comes back.
  for (QQuickItem* child : root->childItems()) {
    if (child->objectName() == name) return child;
    if (QQuickItem* found = shown_item(child, name)) return found;
  }
  return nullptr;
}

// The first line with the label wins, in group order. "(none)" stands for a missing label and
// differs from the "None" that an item without attributes shows, so a test can tell an absent line
// from an empty one.
std::string value_of(const std::vector<MetaGroupLines>& groups, std::string_view label) {
  for (const MetaGroupLines& g : groups)
    for (const MetaLine& l : g.lines)
      if (l.label == label) return l.value;
  return "(none)";
}

TEST(Metadata, FileGroupOfRealItems) {
  test::TempDir dir;
  // One byte either side of 1,024: 1,023 is still given in plain bytes, while 1,025 / 1,024 rounds
  // to 1.0 KB, with the exact count in brackets.
  dir.write("small.txt", std::string(1023, 'x'));
  dir.write("big.txt", std::string(1025, 'x'));
  dir.write(".hidden", "h");
  dir.mkdir("sub");

  const auto small = metadata_lines(dir.win_path("small.txt"));
  ASSERT_FALSE(small.empty());
  EXPECT_EQ(small[0].name, "File");
  // Asserted rather than expected, because the checks below index the first three lines directly.
  ASSERT_GE(small[0].lines.size(), 4u);
  EXPECT_EQ(small[0].lines[0], (MetaLine{"Name", "small.txt"}));
  // The item is asked for by its Windows path, but the line shows the host's form of it.
  EXPECT_EQ(small[0].lines[1], (MetaLine{"Full path", dir.host_path("small.txt")}));
  EXPECT_EQ(small[0].lines[2].label, "Kind");
  EXPECT_EQ(value_of(small, "Size"), "1023 bytes");
  EXPECT_EQ(value_of(small, "Attributes"), "None");
  // The time differs from run to run, so the check is that the line is there, not what it says.
  EXPECT_NE(value_of(small, "Modified"), "(none)");

  const auto big = metadata_lines(dir.win_path("big.txt"));
  EXPECT_EQ(value_of(big, "Size"), "1.0 KB (1,025 bytes)");
  // The leading dot alone makes the file hidden; nothing else was set on it.
  EXPECT_EQ(value_of(metadata_lines(dir.win_path(".hidden")), "Attributes"), "H");

  const auto folder = metadata_lines(dir.win_path("sub"));
  EXPECT_EQ(value_of(folder, "Kind"), "Folder");
  EXPECT_EQ(value_of(folder, "Size"), "(none)");

  // An item that can't be read keeps its name and full path only.
  const auto gone = metadata_lines(dir.win_path("gone.txt"));
  // The one group must be the file group: a second one would mean that properties were made up for
  // a file that isn't there.
  ASSERT_EQ(gone.size(), 1u);
  EXPECT_EQ(gone[0].lines, (std::vector<MetaLine>{{"Name", "gone.txt"}, {"Full path", dir.host_path("gone.txt")}}));
}

// A picture whose Exif exiftool wrote: its camera and size under "Item properties", sorted by label.
TEST(Metadata, WindowsPropertiesOfAPictureWithExif) {
  ORV_NEED_PROGRAMS("exiftool");
  test::TempDir dir;
  QImage picture(400, 300, QImage::Format_RGB32);
  picture.fill(Qt::darkYellow);
  const std::string host = dir.host_path("camera.jpg");
  ASSERT_TRUE(picture.save(QString::fromStdString(host)));
  // The quotes keep the space in the model, and any in the path, from splitting the arguments in
  // the shell. With -overwrite_original exiftool leaves no backup copy beside the picture.
  ASSERT_EQ(std::system(("exiftool -q -overwrite_original -Make=Testmaker '-Model=Orvo X100' '" + host + "'").c_str()), 0);
  const auto groups = metadata_lines(dir.win_path("camera.jpg"));
  // Points into groups, which must stay alive and unchanged while it is used. It stays null if no
  // group has the name, hence the assertion before the first use.
  const MetaGroupLines* windows = nullptr;
  for (const MetaGroupLines& g : groups)
    if (g.name == "Item properties") windows = &g;
  ASSERT_TRUE(windows);
  // Values are looked for without their labels, so the test doesn't depend on how the properties
  // are titled.
  auto has_value = [&](std::string_view v) {
    return std::any_of(windows->lines.begin(), windows->lines.end(), [&](const MetaLine& l) { return l.value == v; });
  };
  EXPECT_TRUE(has_value("Orvo X100"));
  EXPECT_TRUE(has_value("Testmaker"));
  // A part of the value is enough here: the width of 400 may stand among other words or numbers.
  EXPECT_TRUE(std::any_of(windows->lines.begin(), windows->lines.end(),
                          [](const MetaLine& l) { return l.value.find("400") != std::string::npos; }));
  // Neighbours are compared in lower case, and equal labels may follow each other.
  for (size_t i = 1; i < windows->lines.size(); ++i)
    EXPECT_LE(QString::fromStdString(windows->lines[i - 1].label).toLower(),
              QString::fromStdString(windows->lines[i].label).toLower());
}

// Each group ends in an empty line, the last one too, so the text of a non-empty list ends in two
// CR LF pairs; no groups give no text at all.
TEST(Metadata, TextEndsEveryLineInCrLf) {
  EXPECT_EQ(metadata_text({}), "");
  EXPECT_EQ(metadata_text({{"File", {{"Name", "a.txt"}}}, {"Item properties", {{"Width", "3 pixels"}}}}),
            "[File]\r\nName: a.txt\r\n\r\n[Item properties]\r\nWidth: 3 pixels\r\n\r\n");
}

// Letters come out in alphabetical order, not in the order of the bits. The last case passes eight
// bits and gets seven letters, so a bit without a letter is passed over silently.
TEST(Metadata, AttributeLettersInTheirOrder) {
  EXPECT_EQ(metadata_attribute_letters(0), "");
  EXPECT_EQ(metadata_attribute_letters(0x2 | 0x4), "HS");
  EXPECT_EQ(metadata_attribute_letters(0x1 | 0x2 | 0x4 | 0x20 | 0x800 | 0x2000 | 0x4000 | 0x10), "ACEHIRS");
}

// The cut is at the last dot, unless that dot is the first character: "a.b.c" loses ".c" and
// ".profile" stays whole. In "..two" the last dot is the second character, so "." is left.
TEST(CopySpecial, NamesWithoutExtension) {
  const std::pair<const char*, const char*> cases[] = {
      {"a.b.c", "a.b"}, {".profile", ".profile"}, {"plain", "plain"}, {"x.", "x"}, {"..two", "."}};
  for (auto [name, stem] : cases) EXPECT_EQ(name_without_extension(name), stem) << name;
}

TEST(CopySpecial, TextsOfTheKinds) {
  const std::vector<std::string> two = {"C:\\w\\a.txt", "C:\\w\\b.md"};
  const std::vector<std::string> three = {"C:\\w\\a.txt", "C:\\W\\b.md", "C:\\w\\c"};
  // Plain replacements for the two callbacks: paths are shown unchanged, and no file has text. The
  // kinds tested here must give their result from the paths alone.
  auto same = [](std::string_view s) { return std::string(s); };
  auto no_text = [](const std::string&) -> std::optional<std::string> { return std::nullopt; };
  struct Case {
    CopyKind kind;
    const std::vector<std::string>* paths;
    std::string text;
  } cases[] = {
      {CopyKind::FullPaths, &two, "C:\\w\\a.txt\r\nC:\\w\\b.md"},
      {CopyKind::Names, &two, "a.txt\r\nb.md"},
      {CopyKind::NamesWithoutExtension, &two, "a\r\nb"},
      {CopyKind::Folders, &three, "C:\\w"},  // one folder, whatever its case
  };
  for (const Case& c : cases) {
    const CopiedText t = copy_special_text(c.kind, *c.paths, same, no_text);
    EXPECT_EQ(t.text, c.text) << int(c.kind);
    // Counts the items that went in, not the lines that came out: the folders case has three items
    // and one line.
    EXPECT_EQ(t.items_in, c.paths->size());
  }
  // A drive's root has no folder above it and gives an empty line. The second "C:\" repeats that
  // empty entry and adds nothing, which leaves "" and "C:\x" joined by CR LF.
  EXPECT_EQ(copy_special_text(CopyKind::Folders, {"C:\\", "C:\\x\\y", "C:\\"}, same, no_text).text, "\r\nC:\\x");
}

TEST(CopySpecial, TextContentsUnderHeadersAndWithinTheLimit) {
  const std::map<std::string, std::string> files = {
      {"C:\\w\\a.txt", "alpha\n"}, {"C:\\w\\b.txt", "beta"}, {"C:\\w\\e.txt", ""}, {"C:\\w\\big.txt", "0123456789"}};
  // A path not in the map is a file that can't be read, which differs from e.txt, whose text is
  // there but empty.
  auto read = [&](const std::string& p) -> std::optional<std::string> {
    auto it = files.find(p);
    return it == files.end() ? std::nullopt : std::optional<std::string>(it->second);
  };
  auto same = [](std::string_view s) { return std::string(s); };
  // A single item gets no header. Its text doesn't end in a line break, so CR LF is added.
  EXPECT_EQ(copy_special_text(CopyKind::TextContents, {"C:\\w\\b.txt"}, same, read).text, "beta\r\n");
  // The text of a.txt already ends in a line break and gets no other; the unreadable item leaves
  // no header behind; the empty file keeps its header, followed by a bare CR LF.
  EXPECT_EQ(copy_special_text(CopyKind::TextContents, {"C:\\w\\a.txt", "C:\\w\\gone", "C:\\w\\b.txt", "C:\\w\\e.txt"},
                              same, read)
                .text,
            "===== a.txt =====\r\nalpha\n===== b.txt =====\r\nbeta\r\n===== e.txt =====\r\n\r\n");
  // The limit of 12 is on the contents, not the headers: the result is 25 bytes long. "alpha\n"
  // takes 6, and the 10 of big.txt would make 16, so the copy stops there. The 4 bytes of b.txt
  // would still have fitted, but nothing after the first item too large is taken.
  const CopiedText cut = copy_special_text(CopyKind::TextContents, {"C:\\w\\a.txt", "C:\\w\\big.txt", "C:\\w\\b.txt"},
                                           same, read, 12);
  EXPECT_TRUE(cut.cut_short);
  EXPECT_EQ(cut.items_in, 1u);
  EXPECT_EQ(cut.text, "===== a.txt =====\r\nalpha\n");
}

class MetadataWindow : public WindowTest {
 protected:
  // A test's gatherer may refer to locals of the test body, which are gone by now, so it is
  // replaced before the base class tears down. This also runs when an assertion ends the test
  // early.
  void TearDown() override {
    set_metadata_gatherer({});
    WindowTest::TearDown();
  }
  // A member rather than a local, so that the folder outlasts all that TearDown does.
  test::TempDir dir_;
};

TEST_F(MetadataWindow, OpensReadsAndDropsAnOlderResult) {
  dir_.write("first.txt", "1");
  dir_.write("second.txt", "2");
  // Atomic because the gatherer polls it on another thread while the test sets it on this one.
  std::atomic<bool> release_first{false};
  set_metadata_gatherer([&](const std::string& path) {
    // Holds the first reading until the test lets it go, so that the older result is certain to
    // come after the newer one instead of by luck of timing.
    if (path.ends_with("first.txt"))
      while (!release_first.load()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return std::vector<MetaGroupLines>{{"File", {{"Name", core::path_leaf_name(path)}}}};
  });
  WindowRef w = open(dir_.win());
  ASSERT_TRUE(w);
  w->view->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(w->view.get()));
  w->view->resize(720, 540);
  // The resize reaches the root item later, and the panel's place checked below is worked out from
  // that size.
  ASSERT_TRUE(wait_for([&] { return w->view->rootObject()->width() == 720 && w->view->rootObject()->height() == 540; }));
  ui::MetadataState* s = w->globals->metadata_state();

  select(*w, {"first.txt"});
  run_command(*w, cmd::kMetadata);
  // These states can be checked without a race: the gatherer is blocked, so the reading can't have
  // ended yet.
  EXPECT_TRUE(s->open());
  EXPECT_TRUE(s->reading());
  EXPECT_EQ(s->title(), QStringLiteral("first.txt"));
  EXPECT_EQ(s->rows()->rowCount(), 0);
  QQuickItem* panel = find_item(*w, "metadataPanel");
  ASSERT_TRUE(panel);
  // At this size the margins decide: 720 - 2 × 40 = 640 wide and 540 - 2 × 24 = 492 high.
  EXPECT_EQ(QRectF(panel->mapToScene(QPointF(0, 0)), panel->size()), QRectF(40, 24, 640, 492));
  EXPECT_TRUE(find_item(*w, "metadataReading")->isVisible());

  select(*w, {"second.txt"});
  run_command(*w, cmd::kMetadata);
  // The first reading is still blocked, so the second one must be what ends the reading state.
  // Releasing the first before this wait would lose the order under test.
  ASSERT_TRUE(wait_for([&] { return !s->reading(); }));
  release_first = true;
  // The first opening's answer comes later and is dropped.
  QTest::qWait(200);
  QCoreApplication::processEvents();
  // A group's heading is a row of its own: one heading and its single line make two.
  ASSERT_EQ(s->rows()->rowCount(), 2);
  EXPECT_EQ(s->rows()->index(0, 0).data(s->rows()->roleNames().key("name")).toString(), QStringLiteral("File"));
  EXPECT_EQ(s->rows()->index(1, 0).data(s->rows()->roleNames().key("value")).toString(), QStringLiteral("second.txt"));
  EXPECT_EQ(s->title(), QStringLiteral("second.txt"));

  QQuickItem* line = nullptr;
  QQuickItem* list = find_item(*w, "metadataList");
  ASSERT_TRUE(list);
  // The list makes its row items some time after the model has rows, so the first line has to be
  // waited for.
  ASSERT_TRUE(wait_for([&] { return (line = shown_item(list, QStringLiteral("metadataLine"))) != nullptr; }));
  EXPECT_EQ(line->height(), 32);
  QQuickItem* value = shown_item(line, QStringLiteral("metadataValue"));
  ASSERT_TRUE(value);
  EXPECT_EQ(value->mapToItem(line, QPointF(0, 0)).x(), 224);
  EXPECT_EQ(shown_item(list, QStringLiteral("metadataHeading"))->height(), 40);

  // In a larger window the panel keeps 640 × 560, centred.
  w->view->resize(1200, 900);
  ASSERT_TRUE(wait_for([&] { return w->view->rootObject()->width() == 1200; }));
  // Centred: (1200 - 640) / 2 = 280 and (900 - 560) / 2 = 170.
  EXPECT_EQ(QRectF(panel->mapToScene(QPointF(0, 0)), panel->size()), QRectF(280, 170, 640, 560));

  click_key(w->view.get(), Qt::Key_Escape);
  EXPECT_FALSE(s->open());
}

// "The columns shown, as CSV": the selected rows only (one as well as several),
// under the display's column titles.
TEST_F(MetadataWindow, TheColumnsShownAsCsvOfTheSelectedRows) {
  // The comma in the second name forces the export to put it in quotes.
  for (const char* name : {"a.txt", "b, with comma.txt", "c.txt"}) dir_.write(name, "x");
  WindowRef w = open(dir_.win());
  ASSERT_TRUE(w);
  struct Case {
    std::vector<std::string> chosen;
    std::vector<std::string> lines;  // after the header
    std::string of;
  } cases[] = {
      {{"c.txt"}, {"c.txt,"}, "Of 1 item."},
      {{"a.txt", "b, with comma.txt"}, {"a.txt,", "\"b, with comma.txt\","}, "Of 2 items."},
  };
  for (const Case& c : cases) {
    // Without this, text left by the case before could pass for this one's copy.
    QGuiApplication::clipboard()->clear();
    select(*w, c.chosen);
    copy_selection_as(*w, 0, CopyKind::Columns);
    EXPECT_EQ(w->face->notice_title().toStdString(), "Copied the columns shown, as CSV");
    EXPECT_EQ(w->face->notice_message().toStdString(), c.of);
    std::string csv = QGuiApplication::clipboard()->text().toStdString();
    // The export's byte-order mark, where the clipboard keeps it.
    if (csv.starts_with("\xEF\xBB\xBF")) csv.erase(0, 3);
    EXPECT_TRUE(csv.starts_with("Name,")) << csv;
    std::vector<std::string> lines;
    // Takes only lines that end in CR LF; a last row without one would be missing from the count
    // below.
    for (size_t at = 0, end; (end = csv.find("\r\n", at)) != std::string::npos; at = end + 2)
      lines.push_back(csv.substr(at, end - at));
    ASSERT_EQ(lines.size(), c.lines.size() + 1) << csv;
    // Compared by their beginning, as the columns after the name hold values that vary.
    for (size_t i = 0; i < c.lines.size(); ++i) EXPECT_TRUE(lines[i + 1].starts_with(c.lines[i])) << lines[i + 1];
  }
}

TEST_F(MetadataWindow, NothingChosenAndServerPlacesOpenNothing) {
  dir_.write("a.txt", "1");
  WindowRef w = open(dir_.win());
  ASSERT_TRUE(w);
  select(*w, {});
  TabRef tab = display_active_tab(*w, 0);
  // The focus is kept apart from the selection, so both are cleared to leave no item the command
  // could take.
  tab->selection.focus.reset();
  run_command(*w, cmd::kMetadata);
  EXPECT_FALSE(w->globals->metadata_state()->open());
  EXPECT_EQ(w->face->notice_title(), QStringLiteral("Nothing chosen"));

  // An item of a server or a "::" place has no meta data here.
  for (const char* path : {"ftp://example.test/docs/a.txt", "::{645FF040-5081-101B-9F08-00AA002F954E}\\a.txt"}) {
    // The entry is built by hand, so no server is needed: its location comes from the path, and it
    // is marked as not on disk.
    ListedEntry e;
    e.facts.name = "a.txt";
    e.location = core::Location::parse(path);
    e.on_disk = false;
    tab->entries = {e};
    // Holds one flag for each entry, in the same order, so it is replaced together with the
    // entries; the focus is an index into them too.
    tab->selection.selected = {true};
    tab->selection.focus = 0;
    run_command(*w, cmd::kMetadata);
    EXPECT_FALSE(w->globals->metadata_state()->open()) << path;
    EXPECT_EQ(w->face->notice_title(), QStringLiteral("No meta data here")) << path;
  }
}

// Whether the picture and audio property module is loaded in this process.
bool property_module_loaded() {
  // The kernel lists each mapped file here by path, so a loaded library shows up by its file name.
  return test::read_file("/proc/self/maps").find("orvanel-properties.so") != std::string::npos;
}

// The property module is loaded in the background once the item a look at
// meta data would read is a picture, so that the viewer's first read doesn't
// wait for it; a folder that merely holds a picture, with the cursor on a
// folder or a text file, doesn't load it.
TEST_F(MetadataWindow, ThePictureInFocusLoadsThePropertyModuleAhead) {
  // With the module already loaded, the checks that a folder and a text file don't load it could
  // not pass.
  if (property_module_loaded()) GTEST_SKIP() << "an earlier test of this process loaded the module";
  dir_.mkdir("camera");
  dir_.mkdir("camera/raw");
  dir_.write("camera/a.txt", "1");
  QImage picture(64, 48, QImage::Format_RGB32);
  picture.fill(Qt::darkCyan);
  // The format is named outright, while the capitals in the extension check that a picture is
  // recognised in any letter case.
  ASSERT_TRUE(picture.save(QString::fromStdString(dir_.host_path("camera/shot.JPG")), "JPEG"));
  WindowRef w = open(dir_.win_path("camera"));
  ASSERT_TRUE(w);
  ASSERT_TRUE(wait_for([&] { return display_active_tab(*w, 0)->loaded && display_active_tab(*w, 0)->entries.size() == 3; }));
  // Looks the index up by name, so the test doesn't rely on the sort order. A missing name fails
  // the test, and 0 only lets it run on.
  auto entry_named = [&](std::string_view name) {
    const TabRef tab = display_active_tab(*w, 0);
    for (size_t i = 0; i < tab->entries.size(); ++i)
      if (tab->entries[i].name() == name) return i;
    ADD_FAILURE() << name;
    return size_t(0);
  };
  for (const char* name : {"raw", "a.txt"}) {
    move_cursor(*w, 0, entry_named(name), false, false);
    // Loading happens in the background, so a wrongly started one gets a moment to show before the
    // check.
    QTest::qWait(50);
    EXPECT_FALSE(property_module_loaded()) << name;
  }
  move_cursor(*w, 0, entry_named("shot.JPG"), false, false);
  EXPECT_TRUE(wait_for(property_module_loaded));
}

}  // namespace
}  // namespace orv::app
