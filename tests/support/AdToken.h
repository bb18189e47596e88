// The ad server's side of the check token "at": computed here with the
// protocol's shared constants but code of its own, and known-answer vectors
// that pin those constants, so a fault common to client and fixture still
// shows. The ad fixtures check every request's token with verify.
#pragma once

#include "tests/support/TestServer.h"

#include <string>

namespace velorin_test::adtoken {

struct KnownToken {
    const char* appId;
    const char* ckid;
    int rnd;
    const char* at;
};

// Short and long app ids (the window), short random numbers (the fill),
// empty texts, and a token with "/" in it.
inline constexpr KnownToken kKnownTokens[] = {
    { "123456", "da39a3ee5e6b4b0d3255bfef95601890afd80709", 4821, "TpmDT5Z9UGh8" },
    { "velorin-phone", "a94a8fe5ccb19ba61c4c0873d391e987982fbbd3", 7, "iWm8jJaCj22C" },
    { "velorin-phone", "a94a8fe5ccb19ba61c4c0873d391e987982fbbd3", 9999, "iWmEjJaEj22E" },
    { "", "", 0, "jqa8VGyCiKB7" },
    { "ab", "c", 45, "fpi8f2x/iKCA" },
    { "1234567", "abcdefgh", 100, "UJh8UZl7Upp7" },
};

// The token the server expects.
std::string expected(const std::string& appId, const std::string& ckid, int rnd);

// Empty when the request's "rnd" (0 to 9999) and "at" agree with its "app"
// and "ckid"; else what is wrong, in words.
std::string verify(const RecordedRequest& request);

} // namespace velorin_test::adtoken
