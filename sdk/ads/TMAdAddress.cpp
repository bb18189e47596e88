/*
 * Classifies ad addresses by their scheme, compared without regard to letter case, and lets only
 * http and https addresses reach the URL opener. host reuses the scheme's length to cut out the
 * authority part.
 */
#include "sdk/ads/TMAdAddress.h"

#include "engine2d/platform/Report.h"
#include "engine2d/platform/UrlOpener.h"

#include <strings.h>

namespace TMAdAddress {

namespace {

// The length of the address's "http://" or "https://", else 0.
size_t schemeLength(const std::string& address)
{
    for (const char* scheme : { "http://", "https://" }) {
        const size_t length = std::char_traits<char>::length(scheme);
        if (address.size() >= length && strncasecmp(address.c_str(), scheme, length) == 0) {
            return length;
        }
    }
    return 0;
}

} // namespace

bool isWeb(const std::string& address) { return schemeLength(address) != 0; }

std::string host(const std::string& address)
{
    const size_t start = schemeLength(address);
    if (start == 0) {
        return {};
    }
    std::string authority = address.substr(start, address.find_first_of("/?#", start) - start);
    // Everything up to the last '@' is user info and is dropped; a port after the host stays.
    if (const size_t at = authority.rfind('@'); at != std::string::npos) {
        authority.erase(0, at + 1);
    }
    return authority;
}

bool openInBrowser(const std::string& address)
{
    if (!isWeb(address)) {
        engine2d::report("ad address '%s' not opened: only http and https addresses go to the browser",
            address.c_str());
        return false;
    }
    return engine2d::UrlOpener::open(address.c_str());
}

} // namespace TMAdAddress
