// Registration for pushed notifications. No push service exists here: a
// registration yields this installation's token, 32 random bytes made on
// first use and kept in the file "PushToken" of the Library folder (readable
// by the user only). The setting "PushRegistration" set to "fail" makes
// every registration fail, for runs that must see the failure.
#pragma once

#include <string>

namespace engine2d::PushRegistration {

struct Result {
    bool registered = false;
    // The token as the platform describes token data: hex digits in groups
    // of eight separated by blanks, between angle brackets.
    std::string tokenDescription;
    // Why the registration failed.
    std::string error;
};

Result registerForRemoteNotifications();

constexpr const char* kSettingName = "PushRegistration";

} // namespace engine2d::PushRegistration
