/*
 * Translates Qt key presses into key texts and keeps the process-wide flag for menus asked for by
 * key. Markup sets the flag through MenuByKey and C++ code through MenuAskedByKey; both write the
 * same variable.
 */
#include "ui/keys.h"
#include <QJSEngine>
#include <array>
#include <utility>

namespace orv::ui {

namespace {

// Qt key -> key text of the special keys.
constexpr std::pair<int, char16_t> kSpecial[] = {
    {Qt::Key_Escape, 0x001B},   {Qt::Key_Return, u'\n'},    {Qt::Key_Enter, u'\n'},
    {Qt::Key_Tab, u'\t'},       {Qt::Key_Backtab, 0x0019},  {Qt::Key_Backspace, 0x0008},
    {Qt::Key_Delete, 0x007F},   {Qt::Key_Space, u' '},      {Qt::Key_Up, 0xF700},
    {Qt::Key_Down, 0xF701},     {Qt::Key_Left, 0xF702},     {Qt::Key_Right, 0xF703},
    {Qt::Key_Insert, 0xF727},   {Qt::Key_Home, 0xF729},     {Qt::Key_End, 0xF72B},
    {Qt::Key_PageUp, 0xF72C},   {Qt::Key_PageDown, 0xF72D}, {Qt::Key_Print, 0xF72E},
    {Qt::Key_ScrollLock, 0xF72F}, {Qt::Key_Pause, 0xF730},  {Qt::Key_SysReq, 0xF731},
    {Qt::Key_Menu, 0xF735},     {Qt::Key_Help, 0xF746},
};

// MenuByKey::set_active signals a change of it, while MenuAskedByKey writes it silently.
bool g_menu_by_key = false;

}  // namespace

bool menu_asked_by_key() { return g_menu_by_key; }

bool MenuByKey::active() const { return g_menu_by_key; }

void MenuByKey::set_active(bool by_key) {
  if (g_menu_by_key == by_key) return;
  g_menu_by_key = by_key;
  emit activeChanged();
}

// A throwing script function comes back as an error value, not as a C++ exception, so the flag is
// put back in either case before the error is thrown on. Restoring the earlier value, not false,
// keeps nested calls right.
QJSValue MenuByKey::run(const QJSValue& call) {
  const bool before = g_menu_by_key;
  set_active(true);
  QJSValue result = call.call();
  set_active(before);
  if (result.isError())
    if (QJSEngine* engine = qjsEngine(this)) engine->throwError(result);
  return result;
}

// Nested objects have to end in reverse order, as each puts back the value it found.
MenuAskedByKey::MenuAskedByKey(bool by_key) : before_(std::exchange(g_menu_by_key, by_key)) {}

MenuAskedByKey::~MenuAskedByKey() { g_menu_by_key = before_; }

QString key_text(int qt_key, const QString& event_text, Qt::KeyboardModifiers modifiers) {
  // F1 to F35 are U+F704 onwards.
  if (qt_key >= Qt::Key_F1 && qt_key <= Qt::Key_F35) {
    // F4 gives 0xF704 + 3 = U+F707.
    return QString(QChar(char16_t(0xF704 + (qt_key - Qt::Key_F1))));
  }
  // Looked up before the event's text, which for Return is "\r" and not the "\n" promised here.
  for (const auto& [key, code] : kSpecial) {
    if (key == qt_key) return QString(QChar(code));
  }
  QString text = event_text;
  // With Ctrl held the event text is a control character; use the key itself.
  if ((text.isEmpty() || (text.size() == 1 && text[0].unicode() < 0x20)) && qt_key >= 0x20 &&
      qt_key < 0x7F) {
    // Ctrl+C arrives as U+0003 with key 0x43, which gives "c", or "C" with Shift.
    text = QString(QChar(char16_t(qt_key)));
    if (!(modifiers & Qt::ShiftModifier)) text = text.toLower();
  }
  return text;
}

bool is_menu_key(const QString& key, bool ctrl, bool shift, bool alt) {
  if (ctrl || alt || key.size() != 1) return false;
  const char16_t c = key[0].unicode();
  // U+F70D is F10, 0xF704 + 9 in key_text; the Menu key counts with or without Shift.
  return c == 0xF735 || (c == 0xF70D && shift);  // Menu, Shift+F10
}

}  // namespace orv::ui
