// The FTP log band in real windows on the offscreen platform: the lines of the
// run's transcript, newest first, in every window that shows the band, its
// "Clear" and close button, and the lines of real servers on 127.0.0.1.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QColor>
#include <QQuickItem>
#include <algorithm>
#include <functional>
#include <thread>
#include <gtest/gtest.h>

#include "app/base/command_ids.h"
#include "app/base/ui_thread.h"
#include "app/display/navigation.h"
#include "app/ftp_log/ftp_log.h"
#include "app/ftp_log_lines.h"
#include "app/unit/window_fixture.h"
#include "app/base/remote_sign_in.h"
#include "app/base/sign_in.h"
#include "app/window/commands.h"
#include "app/window/window_list.h"
#include "remote/pool.h"
#include "support/remote_servers.h"
#include "support/temp_dir.h"
#include "sys/clock.h"
#include "sys/systime.h"
#include "ui/record_model.h"
#include "ui/shared_globals.h"
#include "ui/surfaces_gen.h"

namespace orv::app {
namespace {

using FtpLogRows = ui::RecordListModel<ui::FtpLogRow>;

class FtpLogBandTest : public WindowTest {
 protected:
  void SetUp() override {
    // Other suites of this program leave the listener off or lines behind.
    set_ftp_log_listener(ftp_log_line_added);
    clear_ftp_log();
  }
  void TearDown() override {
    for (const WindowRef& w : all_windows())
      if (w->globals->ftp_log_state()->shown()) toggle_ftp_log(*w);
    WindowTest::TearDown();
  }
  static ui::FtpLogState* band(WindowState& w) { return w.globals->ftp_log_state(); }
  static const std::vector<ui::FtpLogRow>& rows(WindowState& w) {
    return static_cast<FtpLogRows*>(band(w)->rows())->rows();
  }
  static void add_line(const std::string& text, bool error = false, const std::string& server = "me@127.0.0.1") {
    receive_remote_log_line({server, text, sys::now_ms(), error});
  }
  static bool checked(WindowState& w) {
    CommandState s;
    command_state(w, cmd::kFtpLog, s);
    return s.checked;
  }
  // An item by name through the visual tree (a list's rows have no object parent).
  static QQuickItem* visual_item(QQuickItem* item, const QString& name) {
    if (!item) return nullptr;
    if (item->objectName() == name) return item;
    for (QQuickItem* child : item->childItems())
      if (QQuickItem* found = visual_item(child, name)) return found;
    return nullptr;
  }
  static QQuickItem* line_text(WindowState& w) {
    return visual_item(find_item(w, "ftpLogList"), QStringLiteral("ftpLogText"));
  }
  // The line texts drawn in the band, top to bottom; rows the list keeps aside for later are hidden.
  static std::vector<QQuickItem*> drawn_lines(WindowState& w) {
    QQuickItem* list = find_item(w, "ftpLogList");
    std::vector<QQuickItem*> texts;
    if (!list) return texts;
    std::function<void(QQuickItem*)> collect = [&](QQuickItem* item) {
      if (item->objectName() == QStringLiteral("ftpLogText") && item->isVisible()) {
        const QPointF at = item->mapToItem(list, QPointF(0, 0));
        if (at.y() >= -1 && at.y() < list->height()) texts.push_back(item);
      }
      for (QQuickItem* child : item->childItems()) collect(child);
    };
    collect(list);
    std::sort(texts.begin(), texts.end(), [&](QQuickItem* x, QQuickItem* y) {
      return x->mapToItem(list, QPointF(0, 0)).y() < y->mapToItem(list, QPointF(0, 0)).y();
    });
    return texts;
  }
  // How far the band's list is scrolled down.
  static double list_top(WindowState& w) {
    QQuickItem* list = find_item(w, "ftpLogList");
    QObject* lines = list ? list->property("flickable").value<QObject*>() : nullptr;
    return lines ? lines->property("contentY").toDouble() : -1;
  }
  static double body_height(WindowState& w) {
    QQuickItem* root = w.view->rootObject();
    QQuickItem* main = root->objectName() == QStringLiteral("mainWindow") ? root : find_item(w, "mainWindow");
    return main->property("body_height").toDouble();
  }
  test::TempDir dir_;
};

TEST(FtpLogText, ServerTextsShowAsOnePlainLine) {
  struct Case {
    std::string in;
    const char16_t* out;
  };
  const Case cases[] = {
      {"230 Login successful.", u"230 Login successful."},
      {"250-First\r\n250 Last", u"250-First  250 Last"},
      {"\x1b[31mred\x1b[0m", u" [31mred [0m"},
      {std::string("a\0b", 3), u"a b"},
      {"tab\there\x7f", u"tab here "},
      {"c1:\xc2\x85\xc2\x9b.", u"c1:  ."},
      {"ls:\xe2\x80\xa8\xe2\x80\xa9!", u"ls:  !"},
      {"<b>bold</b> &amp; caf\xc3\xa9 \xe6\x97\xa5", u"<b>bold</b> &amp; caf\u00e9 \u65e5"},
      {"", u""},
  };
  for (const Case& c : cases) EXPECT_EQ(ftp_log_plain_text(c.in), QString::fromUtf16(c.out)) << c.in;
}

TEST(FtpLogText, ARowHasTheLocalHourAndMinute) {
  const int64_t now = sys::now_ms();
  const sys::LocalDateTime t = sys::local_from_utc(now);
  const ui::FtpLogRow row = ftp_log_row({"me@host\r", "550 Nope", now, true});
  EXPECT_EQ(row.time, QString::asprintf("%02d:%02d", int(t.hour), int(t.minute)));
  EXPECT_EQ(row.time.size(), 5);
  EXPECT_EQ(row.server, QStringLiteral("me@host "));
  EXPECT_EQ(row.text, QStringLiteral("550 Nope"));
  EXPECT_TRUE(row.error);
}

// Both windows show the same lines, newest first; "Clear" in one empties both;
// a hidden band shows what came meanwhile; the close button gives the body its room back.
TEST_F(FtpLogBandTest, EveryWindowShowsTheSameLinesNewestFirst) {
  WindowRef a = open(dir_.win());
  WindowRef b = open(dir_.win());
  ASSERT_TRUE(a && b);
  const double full_body = body_height(*a);
  EXPECT_FALSE(checked(*a));
  run_command(*a, cmd::kFtpLog);
  run_command(*b, cmd::kFtpLog);
  EXPECT_TRUE(band(*a)->shown());
  EXPECT_TRUE(checked(*a));
  EXPECT_EQ(band(*a)->count(), 0);
  ASSERT_TRUE(wait_for([&] { return find_item(*a, "ftpLogPanel") != nullptr; }));
  EXPECT_EQ(find_item(*a, "ftpLogPanel")->height(), 172);
  EXPECT_EQ(find_item(*a, "ftpLogPanel")->x(), 8);
  EXPECT_EQ(body_height(*a), full_body - 180);
  EXPECT_EQ(find_item(*a, "ftpLogStatus")->property("text").toString(),
            QStringLiteral("Nothing yet: open a server and what it's asked shows here."));
  EXPECT_FALSE(find_item(*a, "ftpLogClear")->isEnabled());

  add_line("USER me");
  add_line("PASS ****");
  add_line("530 Login incorrect.", true);
  for (WindowState* w : {a.get(), b.get()}) {
    ASSERT_TRUE(wait_for([&] { return band(*w)->count() == 3; }));
    EXPECT_EQ(rows(*w)[0].text, QStringLiteral("530 Login incorrect."));
    EXPECT_TRUE(rows(*w)[0].error);
    EXPECT_EQ(rows(*w)[2].text, QStringLiteral("USER me"));
    EXPECT_FALSE(rows(*w)[2].error);
    EXPECT_EQ(rows(*w)[2].server, QStringLiteral("me@127.0.0.1"));
  }
  ASSERT_TRUE(wait_for([&] { return find_item(*a, "ftpLogClear")->isEnabled(); }));
  EXPECT_EQ(find_item(*a, "ftpLogStatus")->property("text").toString(), QStringLiteral("Newest first"));

  // "Clear" in one window empties the run's lines and both bands.
  QMetaObject::invokeMethod(find_item(*b, "ftpLogClear"), "activate");
  EXPECT_TRUE(ftp_log().empty());
  EXPECT_EQ(band(*a)->count(), 0);
  EXPECT_EQ(band(*b)->count(), 0);
  EXPECT_TRUE(rows(*a).empty());

  // Lines that come while a band is hidden show when it is shown again.
  QMetaObject::invokeMethod(find_item(*a, "ftpLogClose"), "activate");
  EXPECT_FALSE(band(*a)->shown());
  EXPECT_FALSE(checked(*a));
  ASSERT_TRUE(wait_for([&] { return find_item(*a, "ftpLogPanel") == nullptr; }));
  EXPECT_EQ(body_height(*a), full_body);
  add_line("LIST /");
  add_line("226 Done");
  ASSERT_TRUE(wait_for([&] { return band(*b)->count() == 2; }));
  EXPECT_TRUE(rows(*a).empty());
  run_command(*a, cmd::kFtpLog);
  EXPECT_EQ(band(*a)->count(), 2);
  EXPECT_EQ(rows(*a)[0].text, QStringLiteral("226 Done"));
  EXPECT_EQ(rows(*a), rows(*b));
}

// The band keeps the newest 1000 lines at every step, whether the lines come
// one at a time or in a burst larger than the cap.
TEST_F(FtpLogBandTest, The1001stLinePushesOutTheFirst) {
  WindowRef w = open(dir_.win());
  ASSERT_TRUE(w);
  run_command(*w, cmd::kFtpLog);
  for (int i = 0; i < 1000; ++i) add_line("line " + std::to_string(i));
  ASSERT_TRUE(wait_for([&] { return band(*w)->count() == 1000; }));
  EXPECT_EQ(rows(*w).front().text, QStringLiteral("line 999"));
  EXPECT_EQ(rows(*w).back().text, QStringLiteral("line 0"));
  add_line("line 1000");
  ASSERT_TRUE(wait_for([&] { return rows(*w).front().text == QStringLiteral("line 1000"); }));
  EXPECT_EQ(band(*w)->count(), 1000);
  EXPECT_EQ(rows(*w).back().text, QStringLiteral("line 1"));
  for (int i = 1001; i < 3500; ++i) add_line("line " + std::to_string(i));
  ASSERT_TRUE(wait_for([&] { return rows(*w).front().text == QStringLiteral("line 3499"); }));
  EXPECT_EQ(band(*w)->count(), 1000);
  EXPECT_EQ(rows(*w).back().text, QStringLiteral("line 2500"));
}

// Every band holds the same texts, not copies of them; the rows drawn on the
// screen are the newest lines, in order, after a burst larger than the cap
// (the list uses its rows again as lines push them out).
TEST_F(FtpLogBandTest, BandsShareTheTextsAndDrawTheNewestLines) {
  WindowRef a = open(dir_.win());
  WindowRef b = open(dir_.win());
  ASSERT_TRUE(a && b);
  run_command(*a, cmd::kFtpLog);
  run_command(*b, cmd::kFtpLog);
  for (int i = 0; i < 2500; ++i) {
    add_line("STOR burst/file-" + std::to_string(i) + ".txt: 226 Transfer complete", i % 7 == 0);
    if (i % 100 == 0) QCoreApplication::processEvents();
  }
  const QString last = QStringLiteral("STOR burst/file-2499.txt: 226 Transfer complete");
  ASSERT_TRUE(wait_for([&] { return !rows(*a).empty() && rows(*a)[0].text == last && rows(*b)[0].text == last; }));
  ASSERT_EQ(rows(*a).size(), 1000u);
  ASSERT_EQ(rows(*a), rows(*b));
  for (size_t i : {size_t(0), size_t(1), size_t(500), size_t(999)}) {
    EXPECT_EQ(rows(*a)[i].text.constData(), rows(*b)[i].text.constData()) << i;
    EXPECT_EQ(rows(*a)[i].server.constData(), rows(*b)[i].server.constData()) << i;
  }
  // The drawn rows, top to bottom: the newest lines with their colours (what
  // was drawn, and how far down the list is, is told when they never come).
  for (WindowState* w : {a.get(), b.get()}) {
    std::vector<QQuickItem*> texts;
    ASSERT_TRUE(wait_for(
        [&] {
          texts = drawn_lines(*w);
          return texts.size() >= 5 && texts[0]->property("text").toString() == last;
        }))
        << (w == a.get() ? "first" : "second") << " window: " << texts.size() << " lines drawn, the top one "
        << (texts.empty() ? std::string("none") : texts[0]->property("text").toString().toStdString())
        << ", the list at "
        << list_top(*w);
    for (size_t i = 0; i < texts.size(); ++i) {
      EXPECT_EQ(texts[i]->property("text").toString(), rows(*w)[i].text) << i;
      EXPECT_EQ(texts[i]->property("color").value<QColor>(),
                rows(*w)[i].error ? w->globals->theme()->error() : w->globals->theme()->text())
          << i;
    }
  }
  // Emptied, the band draws no line, and none is left for a screen reader.
  clear_ftp_log();
  for (WindowState* w : {a.get(), b.get()}) {
    ASSERT_TRUE(wait_for([&] { return drawn_lines(*w).empty(); }));
  }
}

// A list scrolled down to older lines stays on them while new lines come on
// top (a burst included); scrolled back to its top, it follows the newest again.
TEST_F(FtpLogBandTest, AListScrolledDownStaysWhereItWasAsLinesCome) {
  WindowRef w = open(dir_.win());
  ASSERT_TRUE(w);
  run_command(*w, cmd::kFtpLog);
  for (int i = 0; i < 300; ++i) add_line("line " + std::to_string(i));
  ASSERT_TRUE(wait_for([&] {
    const auto texts = drawn_lines(*w);
    return texts.size() >= 5 && texts[0]->property("text").toString() == QStringLiteral("line 299");
  }));
  QObject* lines = find_item(*w, "ftpLogList")->property("flickable").value<QObject*>();
  ASSERT_TRUE(lines);
  // The user scrolls in a later turn than the lines came in.
  QElapsedTimer turn;
  turn.start();
  wait_for([&] { return turn.elapsed() > 100; });
  lines->setProperty("contentY", 40 * 22.0);
  QString top;
  ASSERT_TRUE(wait_for([&] {
    const auto texts = drawn_lines(*w);
    if (texts.empty()) return false;
    top = texts[0]->property("text").toString();
    return top != QStringLiteral("line 299");
  }));
  for (int i = 300; i < 700; ++i) {
    add_line("line " + std::to_string(i));
    if (i % 50 == 0) QCoreApplication::processEvents();
  }
  ASSERT_TRUE(wait_for([&] { return !rows(*w).empty() && rows(*w)[0].text == QStringLiteral("line 699"); }));
  // Some frames for the view to lay the lines out.
  turn.restart();
  wait_for([&] { return turn.elapsed() > 150; });
  auto texts = drawn_lines(*w);
  ASSERT_FALSE(texts.empty());
  EXPECT_EQ(texts[0]->property("text").toString(), top) << "the list at " << list_top(*w);

  QMetaObject::invokeMethod(lines, "positionViewAtBeginning");
  ASSERT_TRUE(wait_for([&] { return lines->property("atYBeginning").toBool(); }));
  for (int i = 700; i < 800; ++i) add_line("line " + std::to_string(i));
  ASSERT_TRUE(wait_for([&] {
    texts = drawn_lines(*w);
    return !texts.empty() && texts[0]->property("text").toString() == QStringLiteral("line 799");
  })) << "the list at " << list_top(*w);
}

// Lines that keep coming are taken in a few times a second, not once a frame:
// in a steady stream over 600 ms, the band changes in turns of the event loop
// that lie at least a few frames apart (a slow machine only spaces them more).
TEST_F(FtpLogBandTest, AStreamOfLinesRefillsTheBandAFewTimesASecond) {
  WindowRef w = open(dir_.win());
  ASSERT_TRUE(w);
  run_command(*w, cmd::kFtpLog);
  QElapsedTimer clock;
  clock.start();
  // When each refill came (a refill's own changes come in one turn of the loop).
  std::vector<int64_t> refills;
  int turn = 0, changed_in = -1;
  auto changed = [&] {
    if (changed_in == turn) return;
    changed_in = turn;
    refills.push_back(clock.elapsed());
  };
  auto* model = static_cast<FtpLogRows*>(band(*w)->rows());
  QObject watching;  // the connections go with the test's own values
  QObject::connect(model, &QAbstractItemModel::rowsInserted, &watching, changed);
  QObject::connect(model, &QAbstractItemModel::modelReset, &watching, changed);
  int sent = 0;
  for (; clock.elapsed() < 600; ++turn) {
    add_line("line " + std::to_string(sent++));
    QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
  }
  const QString last = QString::fromStdString("line " + std::to_string(sent - 1));
  ASSERT_TRUE(wait_for([&] {
    ++turn;
    return !rows(*w).empty() && rows(*w)[0].text == last;
  }));
  EXPECT_EQ(band(*w)->count(), std::min(sent, 1000));
  ASSERT_GE(refills.size(), 1u);
  // 50 ms apart, less what a refill's own work may take before it tells (a
  // refill a frame after the last would come 16 ms after it).
  for (size_t i = 1; i < refills.size(); ++i)
    EXPECT_GE(refills[i] - refills[i - 1], 30) << "refill " << i << " of " << refills.size() << ", " << sent << " lines";
}

// A server's reply with a line break and a terminal escape, through the
// transcript's own path from a connection thread: one plain line in the band.
TEST_F(FtpLogBandTest, AHostileReplyShowsOnOneLine) {
  install_transcript_receiver();
  WindowRef w = open(dir_.win());
  ASSERT_TRUE(w);
  run_command(*w, cmd::kFtpLog);
  remote::RemoteTarget server;
  server.host = "127.0.0.1";
  server.user = "me\r\x1b]0;owned\a";
  std::thread([&] { remote::log_remote_line(server, "CWD x: 550 No\r\n\x1b[2J\x1b[31mgone<b>", true); }).join();
  ASSERT_TRUE(wait_for([&] { return band(*w)->count() == 1; }));
  EXPECT_EQ(rows(*w)[0].text, QStringLiteral("CWD x: 550 No   [2J [31mgone<b>"));
  EXPECT_FALSE(rows(*w)[0].server.contains(QChar(u'\x1b')));
  EXPECT_FALSE(rows(*w)[0].server.contains(QChar(u'\r')));
  EXPECT_TRUE(rows(*w)[0].error);
  ASSERT_TRUE(wait_for([&] { return line_text(*w) != nullptr; }));
  EXPECT_EQ(line_text(*w)->property("textFormat").toInt(), int(Qt::PlainText));
  EXPECT_EQ(line_text(*w)->property("lineCount").toInt(), 1);
  EXPECT_EQ(line_text(*w)->property("color").value<QColor>(), w->globals->theme()->error());
}

// Real servers: an FTP sign-in with a wrong then the right password, and an
// SFTP listing; the band names "user@127.0.0.1", shows the failure in red and
// never the password.
TEST_F(FtpLogBandTest, RealServersFillTheBand) {
  if (!test::test_account()) GTEST_SKIP() << "the servers need root";
  install_transcript_receiver();
  test::Vsftpd ftp;
  ftp.mkdir("docs");
  ftp.put("docs/a.txt", "a");
  const auto& account = ftp.account();
  remote::set_sign_in_provider(store_sign_in_provider(store::ui_store()));
  WindowRef w = open(dir_.win());
  WindowRef other = open(dir_.win());
  ASSERT_TRUE(w && other);
  run_command(*w, cmd::kFtpLog);
  run_command(*other, cmd::kFtpLog);
  ui::MainState* m = w->globals->main_state();
  open_location(*w, 0, "ftp://" + account.user + "@127.0.0.1:" + std::to_string(ftp.port()) + "/docs", HistoryMode::New);
  ASSERT_TRUE(wait_for([&] { return m->prompt_open() && m->prompt_password(); }));
  m->set_prompt_text(QString::fromStdString("not" + account.password));
  m->prompt_done(true);
  ASSERT_TRUE(wait_for([&] { return !m->prompt_error().isEmpty(); }));
  ASSERT_TRUE(wait_for([&] {
    for (const ui::FtpLogRow& r : rows(*w))
      if (r.error) return true;
    return false;
  }));
  m->set_prompt_text(QString::fromStdString(account.password));
  m->prompt_done(true);
  ASSERT_TRUE(wait_for([&] {
    TabRef tab = display_active_tab(*w, 0);
    return tab->loaded && !tab->listing_error && tab->entries.size() == 1;
  }));
  {
    test::Sshd sftp;
    SignedInServer signed_in(sftp);
    open_location(*other, 0, signed_in.address(sftp.data()), HistoryMode::New);
    ASSERT_TRUE(wait_for([&] {
      TabRef tab = display_active_tab(*other, 0);
      return tab->loaded && !tab->listing_error;
    }));
    ASSERT_TRUE(wait_for([&] { return band(*w)->count() == int(ftp_log().size()); }));
    const QString server = QString::fromStdString(account.user + "@127.0.0.1");
    const QString sftp_server = QString::fromStdString(sftp.account().user + "@127.0.0.1");
    bool ftp_lines = false, sftp_lines = false;
    for (const ui::FtpLogRow& r : rows(*w)) {
      EXPECT_FALSE(r.text.contains(QString::fromStdString(account.password))) << r.text.toStdString();
      EXPECT_FALSE(r.text.contains(QString::fromStdString(sftp.account().password))) << r.text.toStdString();
      EXPECT_EQ(r.time.size(), 5);
      ftp_lines = ftp_lines || r.server == server;
      sftp_lines = sftp_lines || r.server == sftp_server;
    }
    EXPECT_TRUE(ftp_lines);
    EXPECT_TRUE(sftp_lines);
    EXPECT_EQ(rows(*w), rows(*other));
  }
  remote::drop_pooled_connections(remote::RemoteTarget{"127.0.0.1", account.user, "/", ftp.port(), remote::RemoteProtocol::ftp});
  remote::set_sign_in_provider(nullptr);
}

}  // namespace
}  // namespace orv::app
