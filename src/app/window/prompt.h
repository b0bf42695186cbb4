// The window's text prompt as the site manager and the server sign-in use it:
// one question at a time per window, its answer run when the user confirms.
// An answer refuses with a message (the prompt stays open for another try),
// accepts (the prompt closes), or finishes later from a worker's result while
// the prompt shows that it is busy. UI thread only.
#pragma once
#include <functional>
#include <optional>
#include <string>

#include "app/window/window_state.h"

namespace orv::app {

struct WindowPrompt {
  std::string title;
  std::string label;
  std::string field;        // the text box's name; empty: Name
  std::string detail;       // a line under the label; empty: none
  std::string ok_text;
  std::string text;         // the initial text
  std::string check_label;  // the check box's caption; empty: no check box
  bool checked = false;
  bool password = false;      // the text is masked and taken as typed
  bool confirm_only = false;  // a yes-or-no question without a box
  bool keys_decline = false;  // Return declines: only a click on the button accepts
};

// None: accepted; a text: refused with that message.
using PromptResult = std::optional<std::string>;
using WindowPromptAnswer = std::function<PromptResult(WindowState&, const std::string& text, bool checked)>;
// An answer that finishes later: it calls `done` once (on the UI thread).
using WindowPromptLaterAnswer = std::function<void(WindowState&, const std::string& text, bool checked,
                                             std::function<void(WindowState&, PromptResult)> done)>;

// Opens the prompt, replacing the question pending in the window.
void open_window_prompt(WindowState& window, const WindowPrompt& prompt, WindowPromptAnswer answer);
void open_window_prompt_later(WindowState& window, const WindowPrompt& prompt, WindowPromptLaterAnswer answer);
// The user's confirmation (true) or cancel (false) of the window's question.
void window_prompt_done(WindowState& window, bool accepted);

// Connects the prompt's callback (once per window).
void wire_window_prompt(WindowState& window);

}  // namespace orv::app
