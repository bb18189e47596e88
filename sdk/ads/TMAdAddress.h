// What the ad library's views do with the addresses an ad gives them: only
// http and https addresses go to the desktop's browser (through the URL
// opener: no shell; headless, a log line); any other scheme is refused with
// one line.
#pragma once

#include <string>

namespace TMAdAddress {

// True for an http or https address (any letter case).
bool isWeb(const std::string& address);

// The host, with its port when it names one, of an http or https address
// ("example.com:8080" of "https://user@example.com:8080/a"), else empty.
std::string host(const std::string& address);

// Hands a web address to the URL opener; true when it took it.
bool openInBrowser(const std::string& address);

} // namespace TMAdAddress
