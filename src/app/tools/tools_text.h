// Text between the tools' controllers and their QML: q() makes a QString of
// UTF-8, s() the UTF-8 of a QString.
#pragma once
#include <QString>

#include "app/base/qt_text.h"
#include <string>
#include <string_view>

namespace orv::app::tools_text {

using app::q;
inline std::string s(const QString& text) { return text.toStdString(); }

}  // namespace orv::app::tools_text
