// The account client's user record, as registration and log-in take it. A
// text field without a value is left out of the request; the numbers always
// go out.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

struct TMUserInfo {
    std::optional<std::string> userName; // "user_name"
    std::optional<std::string> password; // "password", sent as its MD5
    std::optional<std::string> userEmail; // "email"
    std::optional<std::string> nickName; // "nickname"
    std::optional<std::string> phone; // "phone"
    std::optional<std::string> fromID; // "from_id"
    std::optional<std::string> avatarURL; // "avatar"
    std::int32_t gender = 0; // "gender"
    std::int32_t age = 0; // "age"
    std::int32_t platform = 0; // "platform"
};
