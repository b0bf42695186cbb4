#include "shell/hotkeys.h"

#include <cstdio>
#include <exception>
#include <memory>
#include <vector>

#include <QtCore/QCoreApplication>
#include <QtCore/QSocketNotifier>
#include <QtCore/QThread>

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
};

// The thread's connection to the display (its hidden hotkey window) and table.
struct HotkeyState {
  std::unique_ptr<sys::KeyGrabs> display;
  std::vector<Entry> table;
  std::unique_ptr<QSocketNotifier> notifier;
  ~HotkeyState() { notifier.reset(); }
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

// Gets or makes the thread's connection; the error when there is no display.
HotkeyState* state(uint32_t* error) {
  if (t_state) return t_state.get();
  auto display = sys::KeyGrabs::open();
  if (!display) {
    *error = display.error().code;
    return nullptr;
  }
  auto s = std::make_unique<HotkeyState>();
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
  while (auto ev = s->display->next_event()) {
    for (size_t id = 0; id < s->table.size(); ++id) {
      Entry& e = s->table[id];
      if (!e.active || e.grab.keycode != ev->keycode) continue;
      if (!ev->press) {
        e.down = false;
        continue;
      }
      if (ev->modifiers != e.grab.mods || e.down) continue;
      e.down = true;
      // A copy: the action may change the table while it runs.
      HotkeyAction action = e.action;
      if (action) {
        run_action(id, action);
        ++ran;
      }
      break;
    }
  }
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

}  // namespace orv::shell
