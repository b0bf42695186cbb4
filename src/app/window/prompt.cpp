#include "app/window/prompt.h"


#include <QQuickItem>

#include "app/window/wiring.h"
#include "core/unicode.h"
#include "sys/host_names.h"
#include "ui/shared_globals.h"

namespace orv::app {
namespace {

QString qs(std::string_view s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }
// A text of the question, names in it as the user knows them.
QString shown(std::string_view s) { return qs(sys::display_name(s)); }

struct Pending {
  WindowPromptLaterAnswer answer;
  uint64_t serial = 0;
  bool waiting = false;
};

}  // namespace

void open_window_prompt_later(WindowState& w, const WindowPrompt& p, WindowPromptLaterAnswer answer) {
  static uint64_t serial = 0;
  Pending& slot = w.state_slots.get<Pending>();
  slot = Pending{std::move(answer), ++serial, false};
  ui::MainState* state = w.globals->main_state();
  state->set_prompt_password(p.password);
  state->set_prompt_confirm_only(p.confirm_only);
  state->set_prompt_detail(shown(p.detail));
  state->set_prompt_check_label(shown(p.check_label));
  state->set_prompt_remember(p.checked);
  state->set_prompt_title(shown(p.title));
  state->set_prompt_field(qs(p.field));
  state->set_prompt_label(shown(p.label));
  state->set_prompt_ok_text(qs(p.ok_text));
  state->set_prompt_text(qs(p.text));
  state->set_prompt_error({});
  if (w.view && w.view->rootObject()) w.view->rootObject()->setProperty("prompt_keys_decline", p.keys_decline);
  // Cleared first so that the dialog is made anew for this question.
  state->set_prompt_open(false);
  state->set_prompt_open(true);
}

void open_window_prompt(WindowState& w, const WindowPrompt& p, WindowPromptAnswer answer) {
  open_window_prompt_later(w, p, [answer = std::move(answer)](WindowState& window, const std::string& text, bool checked,
                                                              std::function<void(WindowState&, PromptResult)> done) {
    done(window, answer(window, text, checked));
  });
}

void window_prompt_done(WindowState& w, bool accepted) {
  Pending* pending = w.state_slots.find<Pending>();
  if (!pending || !pending->answer) return;
  ui::MainState* state = w.globals->main_state();
  auto close = [state] {
    state->set_prompt_text({});  // a typed password goes with the prompt
    state->set_prompt_open(false);
  };
  if (!accepted) {
    w.state_slots.drop<Pending>();
    close();
    return;
  }
  if (pending->waiting) return;  // one try at a time
  const std::string typed = state->prompt_text().toStdString();
  const std::string text = state->prompt_password() ? typed : std::string(core::trim_white(typed));
  pending->waiting = true;
  state->set_prompt_error({});
  const uint64_t serial = pending->serial;
  WindowPromptLaterAnswer answer = pending->answer;  // the answer may open the next question
  answer(w, text, state->prompt_remember(), [serial, close](WindowState& window, PromptResult result) {
    Pending* again = window.state_slots.find<Pending>();
    if (!again || again->serial != serial) return;  // cancelled or replaced
    ui::MainState* s = window.globals->main_state();
    again->waiting = false;
    if (result) {
      // Never empty: the dialog takes a new error as the end of the try.
      s->set_prompt_error(result->empty() ? QStringLiteral(" ") : qs(*result));
      return;
    }
    window.state_slots.drop<Pending>();
    close();
  });
}

void wire_window_prompt(WindowState& w) {
  on(w, w.globals->main_state(), &ui::MainState::prompt_done, window_prompt_done);
}

}  // namespace orv::app
