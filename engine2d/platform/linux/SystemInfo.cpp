/*
 * Reports the system version, model and hardware address from the kernel's uname data and the
 * interface list. On any failure it returns an empty string.
 */
#include "engine2d/platform/SystemInfo.h"

#include <ifaddrs.h>
#include <linux/if_packet.h>
#include <net/if.h>
#include <sys/socket.h>
#include <sys/utsname.h>

#include <cstdio>

namespace engine2d::SystemInfo {

// The kernel release stands for the system version here.
std::string version()
{
    struct utsname system;
    return uname(&system) == 0 ? std::string(system.release) : std::string();
}

std::string model()
{
    struct utsname system;
    if (uname(&system) != 0) {
        return std::string();
    }
    // For example, "Linux x86_64".
    return std::string(system.sysname) + " " + system.machine;
}

std::string hardwareAddress()
{
    struct ifaddrs* interfaces = nullptr;
    if (getifaddrs(&interfaces) != 0) {
        return std::string();
    }
    std::string address;
    // The loop stops at the first non-loopback link-layer interface with a 6-byte address.
    for (struct ifaddrs* entry = interfaces; entry && address.empty(); entry = entry->ifa_next) {
        if (!entry->ifa_addr || entry->ifa_addr->sa_family != AF_PACKET
            || (entry->ifa_flags & IFF_LOOPBACK)) {
            continue;
        }
        const auto* link = reinterpret_cast<const struct sockaddr_ll*>(entry->ifa_addr);
        if (link->sll_halen != 6) {
            continue;
        }
        // Six pairs of hex digits and five colons make 17 characters, plus the terminator.
        char text[18];
        std::snprintf(text, sizeof text, "%02X:%02X:%02X:%02X:%02X:%02X", link->sll_addr[0],
            link->sll_addr[1], link->sll_addr[2], link->sll_addr[3], link->sll_addr[4], link->sll_addr[5]);
        address = text;
    }
    freeifaddrs(interfaces);
    return address;
}

} // namespace engine2d::SystemInfo
