#pragma once
// The system's texts (UTF-8 in the code) as Qt strings.
#include <QString>

#include <string>

namespace korvane {

inline QString q(const char *text) { return QString::fromUtf8(text); }
inline QString q(const std::string &text) { return QString::fromStdString(text); }

}  // namespace korvane
