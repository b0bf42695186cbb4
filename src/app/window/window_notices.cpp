/*
 * Fills the window's single notice bar and runs what its button stands for. Each notice goes
 * through show_notice, which resets the action, link and callback; the variants with a link or a
 * callback add theirs afterwards. Closing the bar raises a change signal that brings up the next
 * start notice, and trouble with the database is posted to the UI thread and shown in every open
 * window.
 */
#include "app/window/window_notices.h"
#include "app/base/qt_text.h"

#include "app/base/prefs.h"
#include "app/base/ui_thread.h"
#include "app/window/window_list.h"
#include "app/window/wiring.h"
#include "i18n/translate.h"
#include "shell/shell_items.h"
#include "store/store.h"
#include "sys/host_names.h"
#include "ui/shared_globals.h"
#include "ui/surfaces_gen.h"
#include "ui/window_engine.h"

namespace orv::app {

void show_notice(WindowState& w, NoticeKind kind, const std::string& title, const std::string& detail,
                 const std::string& action_text, NoticeAction action) {
  // Without a face the notice is dropped, not kept for later.
  if (!w.face) return;
  ui::MainWindow* face = w.face;
  face->set_notice_kind(int(kind));
  // Names in the texts read as the user knows them.
  face->set_notice_title(q(sys::display_name(title)));
  face->set_notice_message(q(sys::display_name(detail)));
  face->set_notice_action(q(action_text));
  face->set_notice_is_tip(false);
  face->set_notice_open(true);
  // Without a button text there is nothing to click, so the action is None whatever the caller
  // passed.
  w.notice.action = action_text.empty() ? NoticeAction::None : action;
  w.notice.link.clear();
  w.notice.custom = nullptr;
  // Made at the first notice and used again for later ones; starting it while it runs begins the
  // full wait anew.
  if (!w.notice.timer) {
    w.notice.timer = std::make_unique<QTimer>();
    w.notice.timer->setSingleShot(true);
    QObject::connect(w.notice.timer.get(), &QTimer::timeout, face,
                     [face = QPointer<ui::MainWindow>(face)] {
                       // The weak pointer keeps a late timeout from touching a face that is gone.
                       if (face) face->set_notice_open(false);
                     });
  }
  // Stopping matters when an error replaces an info notice: with info at 0 s and an error at 3 s,
  // the old timer would close the error at 8 s.
  if (kind == NoticeKind::Info || kind == NoticeKind::Success)
    w.notice.timer->start(kNoticeHideMs);
  else
    w.notice.timer->stop();
}

void show_refused_addresses(WindowState& w, const std::vector<std::string>& refused, bool dropped) {
  if (refused.empty()) return;
  // One refused address is quoted by name; three become "3 addresses".
  const std::string what = refused.size() == 1 ? i18n::quoted(refused.front())
                                               : i18n::fill_placeholders(i18n::translate("", "{0} addresses"),
                                                                         {std::to_string(refused.size())});
  show_notice(w, NoticeKind::Error,
              i18n::fill_placeholders(dropped ? i18n::translate("", "Couldn't drop {0}")
                                              : i18n::translate("", "Couldn't paste {0}"),
                                      {what}),
              i18n::translate("", "Only files of this computer can be taken, each named by its whole path with no "
                                  "NUL character in it."));
}

void show_notice_with_link(WindowState& w, const std::string& title, const std::string& detail,
                           const std::string& action_text, const std::string& link) {
  show_notice(w, NoticeKind::Info, title, detail, action_text, NoticeAction::Link);
  // Set after show_notice, which clears the link.
  w.notice.link = link;
}

void show_notice_with_action(WindowState& w, NoticeKind kind, const std::string& title, const std::string& detail,
                             const std::string& action_text, std::function<void(WindowState&)> run) {
  show_notice(w, kind, title, detail, action_text, NoticeAction::Custom);
  // Set after show_notice too, since that empties the callback.
  w.notice.custom = std::move(run);
}

void prepare_notice_bar(WindowState& w) {
  // Does nothing when the component is already there or the window has no UI. The window's context
  // is its parent and deletes it, which turns the QPointer null.
  if (w.notice.bar || !w.ui) return;
  w.notice.bar = new QQmlComponent(w.ui->engine(), ui::component_url(QStringLiteral("window/NoticeRow.qml")),
                                   w.ui->context());
}

void dismiss_notice(WindowState& w) {
  if (w.notice.timer) w.notice.timer->stop();
  if (w.face) w.face->set_notice_open(false);
}

void run_notice_action(WindowState& w) {
  // Read before the bar closes, because any notice shown after that resets the flag.
  const bool tip = w.face && w.face->notice_is_tip();
  dismiss_notice(w);
  if (tip) {
    // On a tip the button means "show no more": the preference is turned off, and a failed save is
    // reported instead of the confirmation.
    if (auto saved = save_pref(kTipsShow, false); !saved) {
      show_notice(w, NoticeKind::Error, i18n::fill_placeholders(i18n::tr("Couldn't save it: {0}"), {saved.error().text()}),
                  {});
      return;
    }
    show_notice(w, NoticeKind::Info, std::string(i18n::tr("No more tips")),
                std::string(i18n::tr("Preferences › Startup › Show a tip of the day brings them back.")));
    return;
  }
  switch (std::exchange(w.notice.action, NoticeAction::None)) {
    case NoticeAction::Link:
      shell::shell_open(std::exchange(w.notice.link, {}));
      break;
    case NoticeAction::Custom:
      // The callback is moved out before it runs, so a notice it shows can set a new one without
      // destroying the function being run.
      if (auto run = std::exchange(w.notice.custom, nullptr)) run(w);
      break;
    case NoticeAction::None:
      break;
  }
}

void show_start_notices(WindowState& w) {
  if (auto next = take_next_start_notice()) show_notice(w, next->kind, next->title, next->detail);
}

namespace {

// Every window says at once that the database can't be written, and why.
void tell_store_trouble(store::StoreTrouble trouble) {
  // Posted because the window list and the faces belong to the UI thread; the windows told are
  // those open when the post runs.
  post_to_ui([trouble] {
    const std::string db = store::db_path(store::ui_store()).value_or(std::string());
    const StartNotice notice = store_trouble_notice(trouble, db);
    for (const WindowRef& w : all_windows()) show_notice(*w, notice.kind, notice.title, notice.detail);
  });
}

}  // namespace

void wire_notices(WindowState& w) {
  // A static initialiser runs once per process, so the listener is set by the first window wired
  // and not again by later ones.
  static const bool watching = (store::set_store_trouble_listener(tell_store_trouble), true);
  (void)watching;
  on(w, w.face, &ui::MainWindow::notice_action_clicked, [](WindowState& window) { run_notice_action(window); });
  on(w, w.face, &ui::MainWindow::dismiss_notice, [](WindowState& window) { dismiss_notice(window); });
  // The start-up's notices come one after the other: the next once the bar
  // has closed, so none replaces another unseen.
  on(w, w.face, &ui::MainWindow::notice_openChanged, [](WindowState& window) {
    // The signal comes for opening as well as closing; only a closed bar takes the next start
    // notice.
    if (!window.face->notice_open()) show_start_notices(window);
  });
}

}  // namespace orv::app
