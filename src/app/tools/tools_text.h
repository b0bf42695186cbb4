// Text between the tools' controllers and their QML: q() makes a QString of
// UTF-8, s() the UTF-8 of a QString.
#pragma once
#include <QString>
#include <string>
#include <string_view>

namespace orv::app::tools_text {

inline QString q(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }
inline std::string s(const QString& text) { return text.toStdString(); }

}  // namespace orv::app::tools_text
