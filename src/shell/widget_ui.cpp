/*
 * Holds one process-wide set of widget callbacks, which counts as available only when all three
 * are filled and the first answers true.
 */
#include "shell/widget_ui.h"

namespace orv::shell {
namespace {

WidgetUi& installed() {
  static WidgetUi ui;
  return ui;
}

}  // namespace

void set_widget_ui(WidgetUi ui) { installed() = std::move(ui); }

bool widget_ui_available() {
  const WidgetUi& ui = installed();
  return ui.available && ui.menu && ui.chooser && ui.available();
}

const WidgetUi& widget_ui() { return installed(); }

}  // namespace orv::shell
