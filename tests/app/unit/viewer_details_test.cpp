// The Details page of the preview pane in a real window on the offscreen
// platform: which rows the chosen items get, the limit of 500, values several
// items share, edits, Revert, a value that doesn't read, and a save that runs
// one details job, lands in the file log and reads back.
#include <QCoreApplication>
#include <QImage>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>

#include "app/base/job_engine.h"
#include "app/base/test_hooks.h"
#include "app/base/ui_thread.h"
#include "app/unit/window_fixture.h"
#include "app/tab/rows.h"
#include "app/viewer/viewer.h"
#include "app/viewer/viewer_details.h"
#include "app/window/window.h"
#include "app/window/window_list.h"
#include "app/window/prompt.h"
#include "core/format.h"
#include "core/properties.h"
#include "jobs/metadata_stream.h"
#include "store/jobs.h"
#include "store/store.h"
#include "support/locations.h"
#include "support/temp_dir.h"
#include "ui/record_model.h"
#include "ui/shared_globals.h"
#include "ui/surfaces_gen.h"

namespace orv::app {
namespace {

using Rows = ui::RecordListModel<ui::DetailRow>;

class DetailsPage : public WindowTest {
 protected:
  static store::Store& store() {
    static store::Store s = *store::open_store_in_memory();
    return s;
  }
  static void SetUpTestSuite() {
    // One store for the suite: the job engine keeps the one it was made with.
    use_store(store());
  }
  void SetUp() override {
    QImage picture(64, 48, QImage::Format_RGB32);
    picture.fill(Qt::darkBlue);
    ASSERT_TRUE(picture.save(QString::fromStdString(dir_.host_path("photo.png"))));
    dir_.write("a.txt", "one");
    dir_.write("b.txt", "two");
    dir_.write("song.mp3", "not really music");
  }
  WindowRef open() {
    WindowRef w = WindowTest::open(dir_.win());
    if (!w) return nullptr;
    ui::PreviewState* s = w->globals->preview_state();
    s->set_shown(true);
    s->set_picture_state(1);
    return w;
  }
  // Shows the page on the chosen names and waits for their values.
  static DetailsController& show(WindowState& w, const std::vector<std::string>& names) {
    select(w, names);
    DetailsController& d = *w.viewer->details();
    emit w.globals->preview_state()->host_refresh();
    EXPECT_TRUE(QTest::qWaitFor([&] { return values_read(d); }, 20000));
    return d;
  }
  static std::vector<ui::DetailRow> rows(WindowState& w) {
    auto* m = dynamic_cast<Rows*>(w.globals->preview_state()->details_rows());
    return m ? m->rows() : std::vector<ui::DetailRow>{};
  }
  static std::vector<std::string> labels(WindowState& w, int kind) {
    std::vector<std::string> out;
    for (const auto& r : rows(w))
      if (r.kind == kind || (kind == 0 && r.kind == 1)) out.push_back(r.label.toStdString());
    return out;
  }
  static int row_of(WindowState& w, const std::string& label) {
    auto all = rows(w);
    for (size_t i = 0; i < all.size(); ++i)
      if (all[i].label.toStdString() == label) return int(i);
    return -1;
  }
  static std::string status(WindowState& w) { return w.globals->preview_state()->details_status().toStdString(); }

  test::TempDir dir_;
};

TEST_F(DetailsPage, RowsFollowWhatIsChosen) {
  WindowRef w = open();
  ASSERT_TRUE(w);
  ui::PreviewState* s = w->globals->preview_state();
  const std::vector<std::string> any = {"Title", "Subject", "Rating", "Tags", "Comments", "Authors"};

  // One picture: its facts, then the details any file has and the photo date.
  show(*w, {"photo.png"});
  EXPECT_EQ(s->details_title().toStdString(), "photo.png");
  EXPECT_EQ(labels(*w, 2), (std::vector<std::string>{"Type", "Size", "Modified", "Dimensions"}));
  auto fields = any;
  fields.push_back("Date taken");
  EXPECT_EQ(labels(*w, 0), fields);
  EXPECT_EQ(rows(*w)[size_t(row_of(*w, "Dimensions"))].value.toStdString(), "64 \u00D7 48");
  EXPECT_EQ(rows(*w)[size_t(row_of(*w, "Size"))].value.toStdString(),
            core::format_size(std::filesystem::file_size(dir_.host_path("photo.png"))));
  EXPECT_TRUE(s->details_flag());
  EXPECT_FALSE(s->details_dirty());

  // A picture and a music file: every built-in detail; the count instead of the facts.
  show(*w, {"photo.png", "song.mp3"});
  EXPECT_EQ(s->details_title().toStdString(), "2 items");
  EXPECT_EQ(labels(*w, 2), (std::vector<std::string>{"Items"}));
  EXPECT_EQ(rows(*w)[0].value.toStdString(), "2");
  EXPECT_EQ(labels(*w, 0).size(), 13u);

  // Text files: no picture or music details; hints by kind.
  show(*w, {"a.txt", "b.txt"});
  EXPECT_EQ(labels(*w, 0), any);
  EXPECT_EQ(rows(*w)[size_t(row_of(*w, "Tags"))].hint.toStdString(), "Separate them with ;");
  EXPECT_EQ(rows(*w)[size_t(row_of(*w, "Rating"))].kind, 1);
  EXPECT_EQ(rows(*w)[size_t(row_of(*w, "Title"))].hint.toStdString(), "");

  // Nothing chosen: no rows, no editing.
  select(*w, {});
  display_active_tab(*w, 0)->selection.focus.reset();
  emit s->host_refresh();
  EXPECT_EQ(s->details_title().toStdString(), "Nothing chosen");
  EXPECT_TRUE(labels(*w, 2).empty());
  EXPECT_FALSE(s->details_flag());
}

TEST_F(DetailsPage, ChangedCustomFieldsReloadThePageOfEveryWindow) {
  WindowRef w = open();
  WindowRef other = open();
  ASSERT_TRUE(w && other);
  show(*w, {"a.txt"});
  show(*other, {"a.txt"});
  ASSERT_EQ(row_of(*w, "Reviewer"), -1);
  core::set_custom_fields({core::CustomFieldSlot{"c1", "Reviewer", core::MetaKind::Text}});
  reload_details_in_every_window();
  for (WindowState* x : {w.get(), other.get()}) {
    EXPECT_TRUE(QTest::qWaitFor([&] { return values_read(*x->viewer->details()); }, 20000));
    EXPECT_GE(row_of(*x, "Reviewer"), 0);
  }
  core::set_custom_fields({});
  reload_details_in_every_window();
  EXPECT_EQ(row_of(*w, "Reviewer"), -1);
}

TEST_F(DetailsPage, MoreThanFiveHundredItemsReadNothing) {
  WindowRef w = open();
  ASSERT_TRUE(w);
  DetailsController& d = *w->viewer->details();
  ui::PreviewState* s = w->globals->preview_state();
  std::vector<std::string> many;
  for (int i = 0; i < 501; ++i) many.push_back(dir_.win_path("f" + std::to_string(i) + ".txt"));
  const uint64_t before = d.generation();
  d.load(locs(many));
  EXPECT_EQ(d.generation(), before + 1);
  EXPECT_EQ(s->details_title().toStdString(), "501 items");
  EXPECT_EQ(status(*w), "Choose 500 items or fewer to see their details.");
  EXPECT_FALSE(s->details_error());
  EXPECT_FALSE(s->details_flag());
  EXPECT_FALSE(s->details_busy());  // no reader started
  QTest::qWait(200);
  EXPECT_FALSE(values_read(d));

  // 500 are read.
  many.pop_back();
  d.load(locs(many));
  EXPECT_TRUE(s->details_flag());
  EXPECT_EQ(status(*w), "");
  EXPECT_TRUE(QTest::qWaitFor([&] { return values_read(d); }, 20000));
}

TEST_F(DetailsPage, EditsRevertAndValuesThatDontRead) {
  WindowRef w = open();
  ASSERT_TRUE(w);
  ui::PreviewState* s = w->globals->preview_state();
  DetailsController& d = show(*w, {"photo.png", "song.mp3"});

  // Rows of the facts take no edits.
  emit s->details_edit(0, QStringLiteral("x"));
  EXPECT_TRUE(d.edits().empty());
  EXPECT_FALSE(s->details_dirty());

  const int rating = row_of(*w, "Rating");
  emit s->details_rated(rating, 4);
  EXPECT_EQ(rows(*w)[size_t(rating)].stars, 4);
  EXPECT_EQ(rows(*w)[size_t(rating)].value.toStdString(), "4");
  EXPECT_FALSE(rows(*w)[size_t(rating)].mixed);
  EXPECT_TRUE(s->details_dirty());

  const int year = row_of(*w, "Year");
  emit s->details_edit(year, QStringLiteral("abc"));
  emit s->details_save();
  EXPECT_TRUE(s->details_error());
  EXPECT_EQ(status(*w), "Year: \u201Cabc\u201D isn't a whole number");
  EXPECT_FALSE(pending_job(d));  // nothing submitted
  EXPECT_EQ(d.edits().size(), 2u);
  EXPECT_TRUE(s->details_dirty());

  // The next keystroke clears the error.
  emit s->details_edit(year, QStringLiteral("abc1"));
  EXPECT_FALSE(s->details_error());
  EXPECT_EQ(status(*w), "");

  // Revert drops every edit and shows the values read.
  emit s->details_refresh();
  EXPECT_TRUE(d.edits().empty());
  EXPECT_FALSE(s->details_dirty());
  EXPECT_EQ(rows(*w)[size_t(rating)].stars, 0);
  EXPECT_EQ(rows(*w)[size_t(year)].value.toStdString(), "");

  // Saving without edits does nothing.
  emit s->details_save();
  EXPECT_FALSE(pending_job(d));
  EXPECT_EQ(status(*w), "");

  // A change of the chosen items drops unsaved edits.
  emit s->details_edit(row_of(*w, "Comments"), QStringLiteral("kept?"));
  show(*w, {"a.txt"});
  EXPECT_TRUE(d.edits().empty());
}

TEST_F(DetailsPage, SaveRunsOneJobAndReadsBack) {
  WindowRef w = open();
  ASSERT_TRUE(w);
  ui::PreviewState* s = w->globals->preview_state();
  DetailsController& d = show(*w, {"a.txt", "b.txt"});
  const int comments = row_of(*w, "Comments");
  const int rating = row_of(*w, "Rating");

  emit s->details_edit(comments, QStringLiteral("checked by hand"));
  emit s->details_rated(rating, 3);
  emit s->details_save();
  ASSERT_TRUE(pending_job(d)) << status(*w);
  EXPECT_EQ(status(*w), "Saving\u2026");
  EXPECT_FALSE(s->details_dirty());
  EXPECT_TRUE(d.edits().empty());
  // The rows keep the typed values until the job ends.
  EXPECT_EQ(rows(*w)[size_t(comments)].value.toStdString(), "checked by hand");

  ASSERT_TRUE(QTest::qWaitFor([&] { return !pending_job(d) && values_read(d); }, 30000)) << status(*w);
  EXPECT_EQ(status(*w), "Saved. Ctrl+Z puts them back.");
  EXPECT_FALSE(s->details_error());
  EXPECT_EQ(rows(*w)[size_t(comments)].value.toStdString(), "checked by hand");
  EXPECT_FALSE(rows(*w)[size_t(comments)].mixed);
  EXPECT_EQ(rows(*w)[size_t(rating)].stars, 3);

  // Both items hold the values, and the job wrote a file-log row for each.
  const std::vector<core::MetaField> fields = {core::builtin_meta_fields()[4]};
  for (const char* name : {"a.txt", "b.txt"}) {
    auto values = jobs::read_item_details(dir_.win_path(name), fields);
    ASSERT_EQ(values.size(), 1u);
    EXPECT_EQ(values[0], core::MetaValue(core::MetaText{"checked by hand"})) << name;
  }
  auto log = store::store_search_file_log(store(), "txt", 50);
  ASSERT_TRUE(log);
  std::vector<std::string> logged;
  for (const auto& row : *log)
    if (row.action == "metadata" && row.result == "ok") logged.push_back(row.path);
  std::sort(logged.begin(), logged.end());
  EXPECT_EQ(logged, (std::vector<std::string>{dir_.win_path("a.txt"), dir_.win_path("b.txt")}));

  // A save the engine doesn't take keeps the edits and says so.
  DetailsHooks hooks;
  hooks.chosen = [&] { return locs({dir_.win_path("a.txt")}); };
  hooks.submit = [](jobs::JobSpec, std::function<void(const std::string&)>) { return false; };
  DetailsController lone(s, hooks);
  lone.load(locs({dir_.win_path("a.txt")}));
  lone.edit_text(3 + 4, "x");  // Comments, after Type, Size and Modified
  lone.save();
  EXPECT_TRUE(s->details_error());
  EXPECT_TRUE(s->details_dirty());
  EXPECT_EQ(lone.edits().size(), 1u);
  EXPECT_FALSE(pending_job(lone));
}

// A store on disk whose folder is renamed away while the window runs: it
// can't take the details job's record.
class DetailsUnrecorded : public DetailsPage {
 protected:
  static test::TempDir& data() {
    static test::TempDir d;
    return d;
  }
  static void SetUpTestSuite() {
    data().mkdir("db");
    static store::Store s = *store::open_store(data().host_path("db/orvanel.db"));
    use_store(s);
  }
  void TearDown() override {
    if (std::filesystem::exists(data().host_path("away")))
      std::filesystem::rename(data().host_path("away"), data().host_path("db"));
    DetailsPage::TearDown();
  }
};

// The Details page starts its job as the window's jobs start: while the
// database can't be written it asks first, keeps the edits until the answer,
// and runs without undo once told to.
TEST_F(DetailsUnrecorded, ASaveWhileTheDatabaseCantBeWrittenAsksFirst) {
  WindowRef w = open();
  ASSERT_TRUE(w);
  ui::PreviewState* s = w->globals->preview_state();
  DetailsController& d = show(*w, {"a.txt"});
  const int comments = row_of(*w, "Comments");
  emit s->details_edit(comments, QStringLiteral("checked by hand"));
  std::filesystem::rename(data().host_path("db"), data().host_path("away"));
  (void)store::store_list_undo_entries(store::ui_store(), 10);
  ASSERT_EQ(store::store_trouble(store::ui_store()), store::StoreTrouble::gone);

  emit s->details_save();
  EXPECT_EQ(w->globals->main_state()->prompt_title().toStdString(), "Run without undo?");
  EXPECT_FALSE(pending_job(d));
  EXPECT_TRUE(s->details_dirty());
  EXPECT_EQ(d.edits().size(), 1u);

  window_prompt_done(*w, true);
  ASSERT_TRUE(pending_job(d)) << status(*w);
  EXPECT_EQ(status(*w), "Saving\u2026");
  ASSERT_TRUE(QTest::qWaitFor([&] { return !pending_job(d) && values_read(d); }, 30000)) << status(*w);
  const std::vector<core::MetaField> fields = {core::builtin_meta_fields()[4]};
  auto values = jobs::read_item_details(dir_.win_path("a.txt"), fields);
  ASSERT_EQ(values.size(), 1u);
  EXPECT_EQ(values[0], core::MetaValue(core::MetaText{"checked by hand"}));
}

// The items the page is about, and the fields it offers for them, as tables:
// a picture in a local folder stays while This PC, a picture inside a real
// zip and a collection path go; picture and music fields only for such items,
// the custom fields last.
TEST(DetailsLists, ItemsAndFieldsByWhatIsChosen) {
  test::TempDir dir;
  dir.write("a.zip", "PK");
  const std::string local = dir.win_path("pic.jpg"), inside = dir.win_path("a.zip") + "\\b.png";
  struct ItemsCase {
    std::vector<std::string> chosen, kept;
  } items[] = {
      {{local, "::{20D04FE0-3AEA-1069-A2D8-08002B30309D}", inside, "coll://Work"}, {local}},
      {{"coll://Work\\x.txt", local, dir.win_path("a.zip")}, {local, dir.win_path("a.zip")}},
      {{}, {}},
  };
  for (const ItemsCase& c : items) EXPECT_EQ(jobs::texts_of(details_items(locs(c.chosen))), c.kept) << c.chosen.size();

  const core::MetaField custom{"Status", "c1", core::MetaKind::Text, core::kMetaAnyFile, false};
  const auto groups = [](const std::vector<core::MetaField>& fields) {
    std::string out;
    for (const core::MetaField& f : fields) out += char('0' + f.group);
    return out;
  };
  std::string any, pictures, music;
  for (const core::MetaField& f : core::builtin_meta_fields())
    (f.group == core::kMetaPictures ? pictures : f.group == core::kMetaMusic ? music : any) += char('0' + f.group);
  ASSERT_FALSE(pictures.empty());
  ASSERT_FALSE(music.empty());
  struct FieldsCase {
    std::vector<std::string> paths;
    bool pictures, music;
  } fields[] = {
      {{"C:\\a.txt"}, false, false}, {{"C:\\a.jpg"}, true, false}, {{"C:\\a.mp3"}, false, true},
      {{"C:\\a.txt", "C:\\b.flac", "C:\\c.png"}, true, true}, {{}, false, false},
  };
  for (const FieldsCase& c : fields) {
    const std::vector<core::MetaField> got = details_fields(c.paths, {custom});
    ASSERT_FALSE(got.empty());
    EXPECT_EQ(got.back().label, "Status") << c.paths.size();
    std::string seen = groups(got);
    seen.pop_back();
    std::string wanted;
    for (const core::MetaField& f : core::builtin_meta_fields())
      if (f.group == core::kMetaAnyFile || (f.group == core::kMetaPictures && c.pictures) ||
          (f.group == core::kMetaMusic && c.music))
        wanted += char('0' + f.group);
    EXPECT_EQ(seen, wanted) << (c.paths.empty() ? "" : c.paths.back());
  }
}

}  // namespace
}  // namespace orv::app
