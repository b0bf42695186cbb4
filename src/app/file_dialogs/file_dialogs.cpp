/*
 * Connects one window's file dialogs; the state slot is touched first, so it exists before a
 * callback or command can ask for it.
 */
#include "app/file_dialogs/file_dialogs.h"

#include <QObject>
#include <QQmlEngine>

#include "app/file_dialogs/attributes_dialog.h"
#include "app/file_dialogs/convert_dialog.h"
#include "app/file_dialogs/copy_options_dialog.h"
#include "app/file_dialogs/dialogs_state.h"
#include "app/file_dialogs/list_export.h"

namespace orv::app {

void wire_file_dialogs(WindowState& w) {
  file_dialogs_of(w);
  wire_attributes_dialog(w);
  wire_copy_options_dialog(w);
  wire_convert_dialog(w);
  wire_list_export(w);
}

}  // namespace orv::app
