// Facts about the system the program runs on.
#pragma once

#include <string>

namespace engine2d::SystemInfo {

// The system's version as dotted numbers with any suffix ("6.1.0-13-amd64"),
// or empty when it cannot be read.
std::string version();

} // namespace engine2d::SystemInfo
