/*
 * Enters the single-threaded apartment, tying the leave to a move-only guard or, for the
 * application's thread, returning just a status.
 */
#include "shell/com.h"
#include "shell/test_hooks.h"

#include <QtCore/QThread>
#include <QtGui/QGuiApplication>

#include "sys/com.h"

namespace orv::shell {

ComGuard::~ComGuard() {
  if (active_) sys::co_uninitialize();
}

sys::Result<ComGuard> com_init_sta() {
  auto r = sys::co_initialize_sta();
  if (!r) return std::unexpected(r.error());
  // Moving this temporary into the result clears its active_, so its destructor doesn't leave the
  // apartment just entered.
  return ComGuard();
}

sys::Status ole_init() {
  auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
  // Fails before entering unless a QGuiApplication already exists and lives on the calling thread.
  if (!app || app->thread() != QThread::currentThread()) return sys::fail(sys::ERROR_NOT_SUPPORTED, "ole_init");
  auto r = sys::co_initialize_sta();
  if (!r) return std::unexpected(r.error());
  return {};
}

}  // namespace orv::shell
