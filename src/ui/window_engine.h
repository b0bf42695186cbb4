// Each top-level window has a QML engine of its own, and so its own globals.
#pragma once
#include <QQmlEngine>
#include <memory>
#include "ui/shared_globals.h"

namespace orv::ui {

// Registers the Orvanel.Ui module's types (once per process).
void register_types();

// A new engine for one window, its globals created and initialised.
std::unique_ptr<QQmlEngine> new_window_engine();

// The URL of a component of the module, by its path under qml/ ("primitives/Button.qml").
QUrl component_url(const QString& path_under_qml);

}  // namespace orv::ui
