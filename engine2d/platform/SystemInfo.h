// Facts about the system the program runs on.
#pragma once

#include <string>

namespace engine2d::SystemInfo {

// The system's version as dotted numbers with any suffix ("6.1.0-13-amd64"),
// or empty when it cannot be read.
std::string version();
// The machine's model: the kernel's name and hardware type ("Linux x86_64"),
// or empty when they cannot be read.
std::string model();
// The hardware address of the first network interface that is not a
// loopback one, as "%02X:%02X:%02X:%02X:%02X:%02X", or empty when there is
// none.
std::string hardwareAddress();

} // namespace engine2d::SystemInfo
