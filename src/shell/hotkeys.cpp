#include "shell/hotkeys.h"

#include <cstdio>
#include <exception>
#include <memory>
#include <vector>

#include <QtCore/QAbstractNativeEventFilter>
#include <QtCore/QCoreApplication>
#include <QtCore/QSocketNotifier>
#include <QtCore/QThread>
#include <QtGui/QGuiApplication>
#include <QtGui/qguiapplication_platform.h>

#include "shell/test_hooks.h"
#include "sys/key_grabs.h"

namespace orv::shell {
namespace {

struct Grab {
  int keycode = 0;
  uint32_t mods = 0;  // MOD_ALT, MOD_CONTROL, MOD_SHIFT, MOD_WIN
};

struct Entry {
  HotkeyAction action;  // empty: does nothing
  Grab grab;
  bool active = false;
  bool down = false;
  uint32_t released_at = 0;  // the time of the key's last release
};

// Takes the grabbed keys' events out of the toolkit's own connection, which
// the UI thread's hotkeys share; the rest go on to the toolkit.
class SharedKeyEvents : public QAbstractNativeEventFilter {
 public:
  bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override;
};

// The thread's connection to the display (its hidden hotkey window) and table.
struct HotkeyState {
  std::unique_ptr<sys::KeyGrabs> display;
  std::vector<Entry> table;
  std::unique_ptr<QSocketNotifier> notifier;
  std::unique_ptr<SharedKeyEvents> filter;
  ~HotkeyState() {
    notifier.reset();
    if (filter)
      if (auto* app = QCoreApplication::instance()) app->removeNativeEventFilter(filter.get());
  }
};

thread_local std::unique_ptr<HotkeyState> t_state;

// The flags are handed to the platform layer's key grabs as they stand.
static_assert(MOD_ALT == uint32_t{sys::KEY_MOD_ALT} && MOD_CONTROL == uint32_t{sys::KEY_MOD_CONTROL} &&
              MOD_SHIFT == uint32_t{sys::KEY_MOD_SHIFT} && MOD_WIN == uint32_t{sys::KEY_MOD_WIN});

// The modifiers a hotkey is grabbed with.
uint32_t grab_mods(uint32_t mods) { return mods & (MOD_ALT | MOD_CONTROL | MOD_SHIFT | MOD_WIN); }

// Runs one action; nothing it throws leaves the event loop: it is reported
// once on standard error, and the key stays registered.
bool run_action(size_t id, const HotkeyAction& action) {
  try {
    action();
    return true;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "hotkey %zu: its action failed: %s\n", id, e.what());
  } catch (...) {
    std::fprintf(stderr, "hotkey %zu: its action failed\n", id);
  }
  return false;
}

// Runs the hotkey of a key event, if any: once per press, a held key's
// repeats ignored.
int handle_key_event(HotkeyState& s, const sys::KeyGrabs::KeyEvent& ev) {
  for (size_t id = 0; id < s.table.size(); ++id) {
    Entry& e = s.table[id];
    if (!e.active || e.grab.keycode != ev.keycode) continue;
    if (!ev.press) {
      e.down = false;
      e.released_at = ev.time;
      continue;
    }
    if (ev.modifiers != e.grab.mods || e.down) continue;
    e.down = true;
    // A shared connection repeats a held key as a release and a press of one time.
    if (s.display->shared() && ev.time == e.released_at) break;
    // A copy: the action may change the table while it runs.
    HotkeyAction action = e.action;
    if (!action) break;
    run_action(id, action);
    return 1;
  }
  return 0;
}

bool SharedKeyEvents::nativeEventFilter(const QByteArray& type, void* message, qintptr*) {
  if (!t_state || type != "xcb_generic_event_t") return false;
  auto ev = t_state->display->key_event_of(message);
  if (!ev) return false;
  // Run once the toolkit has handled the events it read, as a socket's would.
  QMetaObject::invokeMethod(
      QCoreApplication::instance(), [ev = *ev] {
        if (t_state) handle_key_event(*t_state, ev);
      },
      Qt::QueuedConnection);
  return true;
}

// The toolkit's connection to the X display, when this is its thread.
void* toolkit_connection() {
  auto* app = qGuiApp;
  if (!app || app->thread() != QThread::currentThread()) return nullptr;
  auto* x11 = app->nativeInterface<QNativeInterface::QX11Application>();
  return x11 ? x11->connection() : nullptr;
}

// Gets or makes the thread's connection; the error when there is no display.
// The UI thread shares the toolkit's connection when it has one.
HotkeyState* state(uint32_t* error) {
  if (t_state) return t_state.get();
  auto s = std::make_unique<HotkeyState>();
  if (void* shared = toolkit_connection()) {
    s->display = sys::KeyGrabs::share(shared);
    s->filter = std::make_unique<SharedKeyEvents>();
    QCoreApplication::instance()->installNativeEventFilter(s->filter.get());
    t_state = std::move(s);
    return t_state.get();
  }
  auto display = sys::KeyGrabs::open();
  if (!display) {
    *error = display.error().code;
    return nullptr;
  }
  s->display = std::move(*display);
  auto* app = QCoreApplication::instance();
  if (app && app->thread() == QThread::currentThread()) {
    s->notifier = std::make_unique<QSocketNotifier>(s->display->connection_fd(), QSocketNotifier::Read);
    QObject::connect(s->notifier.get(), &QSocketNotifier::activated, [] { dispatch_hotkey_events(); });
  }
  t_state = std::move(s);
  return t_state.get();
}

}  // namespace

sys::Result<int> register_hotkey(uint32_t modifiers, uint32_t virtual_key, HotkeyAction action) {
  uint32_t code = 0;
  HotkeyState* s = state(&code);
  if (!s) return sys::fail(code, "hotkey display");
  int keycode = s->display->keycode_of(virtual_key);
  if (!keycode) return sys::fail(sys::ERROR_INVALID_PARAMETER, "hotkey key");
  Grab g{keycode, grab_mods(modifiers)};
  // A key this thread holds already is refused like a key of another program;
  // grabbing it again would go unnoticed by the display.
  for (const Entry& e : s->table)
    if (e.active && e.grab.keycode == g.keycode && e.grab.mods == g.mods) return sys::fail(sys::ERROR_BUSY, "hotkey");
  if (auto grabbed = s->display->grab(keycode, g.mods); !grabbed) return std::unexpected(grabbed.error());
  int id = static_cast<int>(s->table.size());
  s->table.push_back(Entry{.action = std::move(action), .grab = g, .active = true});
  return id;
}

sys::Status unregister_hotkey(int id) {
  uint32_t code = 0;
  HotkeyState* s = state(&code);
  if (!s) return sys::fail(code, "hotkey display");
  if (id < 0 || static_cast<size_t>(id) >= s->table.size()) return {};
  Entry& e = s->table[id];
  if (e.active) s->display->ungrab(e.grab.keycode, e.grab.mods);
  e = Entry{};
  return {};
}

int dispatch_hotkey_events() {
  if (!t_state) return 0;
  HotkeyState* s = t_state.get();
  int ran = 0;
  while (auto ev = s->display->next_event()) ran += handle_key_event(*s, *ev);
  return ran;
}

std::vector<size_t> register_global_hotkeys(std::vector<GlobalHotkey> keys, std::vector<uint32_t>* reasons) {
  thread_local std::vector<int> t_registered;
  for (int id : t_registered) (void)unregister_hotkey(id);
  t_registered.clear();
  std::vector<size_t> refused;
  for (size_t i = 0; i < keys.size(); ++i) {
    auto id = register_hotkey(keys[i].modifiers, keys[i].virtual_key, std::move(keys[i].action));
    if (id) {
      t_registered.push_back(*id);
    } else {
      refused.push_back(i);
      if (reasons) reasons->push_back(id.error().code);
    }
  }
  return refused;
}

int hotkey_connection_fd() { return t_state ? t_state->display->connection_fd() : -1; }

void forget_hotkeys_for_testing() {
  if (!t_state) return;
  for (const Entry& e : t_state->table)
    if (e.active) t_state->display->ungrab(e.grab.keycode, e.grab.mods);
  t_state.reset();
}

}  // namespace orv::shell
