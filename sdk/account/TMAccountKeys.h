// The account client's key pairs, one per device class. They are settings
// ("AccountAppKeyPad", "AccountSecretKeyPad", "AccountAppKeyPhone",
// "AccountSecretKeyPhone") so that an edition can carry its own; the
// defaults are the maker's.
#pragma once

#include <string>

struct TMAccountKeyPair {
    std::string appKey;
    std::string secretKey;
};

TMAccountKeyPair accountKeyPair(bool isPad);
