// The owner window that shell operations take: a native window of the UI
// toolkit (null for none).
#pragma once

class QWindow;

namespace orv::shell {
using WindowHandle = QWindow*;
}
