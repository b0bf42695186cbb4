#include "app/display/type_ahead.h"

#include "app/tab/selection.h"
#include "app/window/commands.h"
#include "app/window/display_rows.h"
#include "app/window/snapshot.h"
#include "core/unicode.h"
#include "sys/clock.h"

namespace orv::app {
namespace {

constexpr int64_t kNewTextAfterMs = 900;
constexpr int kClearAfterMs = 1200;

TypedText& typed_of(WindowState& w) { return w.state_slots.get<TypedText>(); }
// A window where nothing was typed yet reads as an empty text.
const TypedText& typed_of(const WindowState& w) {
  static const TypedText nothing;
  const TypedText* typed = w.state_slots.find<TypedText>();
  return typed ? *typed : nothing;
}

void stop_timer(WindowState& w) {
  if (const TypedText& t = typed_of(w); t.timer) t.timer->stop();
}

void restart_timer(WindowState& w) {
  TypedText& t = typed_of(w);
  if (!t.timer) {
    t.timer = std::make_unique<QTimer>();
    t.timer->setSingleShot(true);
    QObject::connect(t.timer.get(), &QTimer::timeout, [weak = w.weak_from_this()] {
      if (auto window = weak.lock()) clear_typed_text(*window);
    });
  }
  t.timer->start(kClearAfterMs);
}

// The name lower-cased as far as a needle of `chars` characters can reach
// (one more, for the letters whose lower case depends on what follows).
std::string lowered_start(std::string_view name, size_t chars) {
  size_t pos = 0;
  for (size_t i = 0; i <= chars && pos < name.size(); ++i) core::utf8_next(name, pos);
  return core::to_lower_full(name.substr(0, pos));
}

// Whether the lower-cased name begins with the (lower-case) needle; ASCII
// is compared in place, the rest through the full lower-casing.
bool begins_with(std::string_view name, std::string_view needle, size_t chars) {
  size_t i = 0;
  for (; i < needle.size() && i < name.size(); ++i) {
    const auto c = static_cast<unsigned char>(name[i]);
    if (c >= 0x80) break;
    const char lower = c >= 'A' && c <= 'Z' ? char(c + 32) : char(c);
    if (lower != needle[i]) return false;
  }
  if (i == needle.size()) return true;
  if (i == name.size()) return false;
  return lowered_start(name, chars).starts_with(needle);
}

// The first shown entry from `start`, wrapping, whose name begins with the needle.
std::optional<size_t> first_beginning_with(const Tab& tab, size_t start, const std::string& needle) {
  const size_t n = tab.entries.size();
  const size_t chars = core::utf8_length(needle);
  for (size_t i = 0; i < n; ++i) {
    const size_t at = (start + i) % n;
    const std::string& name = tab.entries[at].facts.name;
    if (begins_with(name, needle, chars)) return at;
  }
  return std::nullopt;
}

}  // namespace

std::optional<size_t> type_ahead_match(const Tab& tab, std::string_view text) {
  if (tab.entries.empty() || text.empty()) return std::nullopt;
  std::string needle = core::to_lower_full(text);
  const std::u32string chars = core::utf8_to_u32(needle);
  const size_t cursor = tab.selection.focus.value_or(0);
  size_t start = cursor;
  if (chars.size() > 1 && std::all_of(chars.begin(), chars.end(), [&](char32_t c) { return c == chars[0]; })) {
    // The same letter again steps to the next name that begins with it.
    needle = core::u32_to_utf8(chars.substr(0, 1));
    start = tab.selection.focus ? cursor + 1 : 0;
  }
  return first_beginning_with(tab, start, needle);
}

bool typed_text_in(const WindowState& w, size_t display) {
  const TypedText& t = typed_of(w);
  return !t.text.empty() && t.display == display;
}

bool type_ahead_goes_on(const WindowState& w, size_t display, int64_t now_ms) {
  const TypedText& t = typed_of(w);
  return typed_text_in(w, display) && (t.path_like() || !t.last_key || now_ms - *t.last_key <= kNewTextAfterMs);
}

void type_ahead_add(WindowState& w, size_t display, const QString& characters, int64_t now_ms) {
  TypedText& t = typed_of(w);
  if (display != t.display) {
    t.text.clear();
    if (t.display < w.displays.size()) refresh_display(w, t.display);  // its bar goes
  } else if (!type_ahead_goes_on(w, display, now_ms)) {
    t.text.clear();
  }
  t.display = display;
  t.text += characters.toStdString();
  t.last_key = now_ms;
  type_ahead_search(w, display);
}

void type_ahead_search(WindowState& w, size_t display) {
  TypedText& t = typed_of(w);
  if (t.text.empty() || t.path_like()) {
    t.no_match = false;
    stop_timer(w);
    refresh_display(w, t.display);
    return;
  }
  if (display >= w.displays.size()) return;
  TabRef tab = display_active_tab(w, display);
  const auto found = type_ahead_match(*tab, t.text);
  t.no_match = !found;
  if (found) {
    tab_move_focus(*tab, *found, false, false);
    command_states_changed(w);
  }
  restart_timer(w);
  refresh_display(w, display);
}

void type_ahead_backspace(WindowState& w, size_t display) {
  std::string& text = typed_of(w).text;
  if (!text.empty()) {
    size_t pos = text.size();
    core::utf8_prev(text, pos);
    text.resize(pos);
  }
  type_ahead_search(w, display);
}

void clear_typed_text(WindowState& w) {
  if (typed_of(w).path_like()) return;
  finish_typed_text(w);
}

void finish_typed_text(WindowState& w) {
  TypedText& t = typed_of(w);
  const bool had = !t.text.empty();
  t.text.clear();
  t.no_match = false;
  stop_timer(w);
  if (had) refresh_display(w, t.display);
}

bool types_a_character(const QString& key) {
  if (key.size() == 1) {
    const char16_t c = key[0].unicode();
    if (QChar::isSurrogate(c)) return false;
    return c >= 0x20 && !(c >= 0x7F && c <= 0x9F) && !(c >= 0xE000 && c <= 0xF8FF);
  }
  // One character outside the basic plane.
  return key.size() == 2 && key[0].isHighSurrogate() && key[1].isLowSurrogate();
}

void add_type_ahead_demo_scenes() {
  // --demo type-ahead: a name's first letter typed into the active display;
  // type-ahead-none: a text no name begins with; type-ahead-path: a drive typed.
  for (auto [scene, text] : {std::pair{"type-ahead", "b"}, {"type-ahead-none", "zzq"}, {"type-ahead-path", "C:"}})
    add_demo_scene(scene, [text = text](WindowState& w) {
      type_ahead_add(w, w.active_display, QString::fromUtf8(text), sys::steady_ms());
      // The picture shows the text: it stays until the snapshot is taken.
      stop_timer(w);
    });
}

}  // namespace orv::app
