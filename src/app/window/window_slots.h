// The state a window's features keep in the window: one slot per type, made
// on first use and destroyed with the window, the last made first. The core
// knows none of these types; a feature declares its slot type in its own
// folder and reaches it as `window.state_slots.get<Type>()`.
#pragma once
#include <memory>
#include <utility>
#include <vector>

namespace orv::app {

class WindowSlots {
 public:
  WindowSlots() = default;
  WindowSlots(const WindowSlots&) = delete;
  WindowSlots& operator=(const WindowSlots&) = delete;
  ~WindowSlots() { clear(); }

  // The slot of that type, made (value-initialised) if the window has none yet.
  template <class T>
  T& get() {
    if (T* found = find<T>()) return *found;
    auto value = std::make_unique<T>();
    T& made = *value;
    slots_.push_back(Slot{tag<T>(), Held(value.release(), [](void* p) { delete static_cast<T*>(p); })});
    return made;
  }

  // The slot of that type, or null when none was made (or it was dropped).
  template <class T>
  T* find() const {
    for (const Slot& s : slots_)
      if (s.type == tag<T>()) return static_cast<T*>(s.value.get());
    return nullptr;
  }

  // Destroys the slot of that type, if any; the next get makes a fresh one.
  template <class T>
  void drop() {
    for (auto it = slots_.begin(); it != slots_.end(); ++it)
      if (it->type == tag<T>()) {
        Slot gone = std::move(*it);
        slots_.erase(it);
        return;  // `gone` is destroyed here, with the list already without it
      }
  }

  // Destroys every slot, the last made first. A slot's destructor may still
  // look others up (those made before it are there) or make one (it goes too).
  void clear() {
    while (!slots_.empty()) {
      Slot gone = std::move(slots_.back());
      slots_.pop_back();
    }
  }

 private:
  using Held = std::unique_ptr<void, void (*)(void*)>;
  struct Slot {
    const void* type;
    Held value;
  };
  template <class T>
  static const void* tag() {
    static const char id = 0;
    return &id;
  }
  std::vector<Slot> slots_;
};

}  // namespace orv::app
