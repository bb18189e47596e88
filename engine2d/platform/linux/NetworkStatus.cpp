/*
 * Tells the network's kind from a setting that can force "none", "wifi" or "cellular", with case
 * ignored; any other value falls to a check of the interfaces, where an up interface that is not
 * loopback and has an IPv4 or IPv6 address counts as Wi-Fi.
 */
#include "engine2d/platform/NetworkStatus.h"

#include "engine2d/platform/AppSettings.h"
#include "engine2d/platform/Report.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <strings.h>
#include <sys/socket.h>

#include <cerrno>
#include <cstring>

namespace engine2d::NetworkStatus {

namespace {

    bool hasRoutableInterface()
    {
        struct ifaddrs* list = nullptr;
        if (getifaddrs(&list) != 0) {
            report("network check: the interfaces cannot be listed (%s); the network counts as unreachable",
                std::strerror(errno));
            return false;
        }
        bool found = false;
        // The loop stops at the first such interface; the list is freed in either case.
        for (struct ifaddrs* entry = list; entry && !found; entry = entry->ifa_next) {
            if (!entry->ifa_addr || (entry->ifa_flags & IFF_UP) == 0 || (entry->ifa_flags & IFF_LOOPBACK) != 0) {
                continue;
            }
            int family = entry->ifa_addr->sa_family;
            found = family == AF_INET || family == AF_INET6;
        }
        freeifaddrs(list);
        return found;
    }

} // namespace

Kind current()
{
    const std::string forced = AppSettings::text(kSettingName, "");
    if (strcasecmp(forced.c_str(), "none") == 0) {
        return kNone;
    }
    if (strcasecmp(forced.c_str(), "wifi") == 0) {
        return kWiFi;
    }
    if (strcasecmp(forced.c_str(), "cellular") == 0) {
        return kCellular;
    }
    // Cellular is reported only when the setting forces it.
    return hasRoutableInterface() ? kWiFi : kNone;
}

} // namespace engine2d::NetworkStatus
