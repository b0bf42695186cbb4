// The UTF-8 text of the program as a QString for the QML side.
#pragma once
#include <QString>
#include <string_view>

namespace orv::app {

inline QString q(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

}  // namespace orv::app
