#include "engine2d/platform/SystemInfo.h"

#include <sys/utsname.h>

namespace engine2d::SystemInfo {

// The kernel release stands for the system version here.
std::string version()
{
    struct utsname system;
    return uname(&system) == 0 ? std::string(system.release) : std::string();
}

} // namespace engine2d::SystemInfo
