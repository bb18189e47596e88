/*
 * Builds the token the ad server expects, and checks a request's "at" against it; a missing app or
 * ckid counts as an empty text.
 */
#include "tests/support/AdToken.h"

#include "sdk/ads/TMCheckToken.h"
#include "tests/support/ServerFormats.h"

#include <cstdlib>

namespace velorin_test::adtoken {

std::string expected(const std::string& appId, const std::string& ckid, int rnd)
{
    const std::string fill = TMCheckToken::kFill;
    const std::size_t from = appId.length() > TMCheckToken::kLongAppId ? TMCheckToken::kWindowStart : 0;
    const std::string digits = std::to_string(rnd);
    // The number is padded on the left so that padded position i holds fill[i]: rnd 7 becomes
    // fill[0], fill[1], '7'. Longer numbers keep only their last three digits, so 4821 gives
    // "821".
    std::string random = digits;
    while (random.length() < 3) {
        random.insert(0, 1, fill[3 - random.length() - 1]);
    }
    random = random.substr(random.length() - 3);
    std::string token;
    // Each position adds three bytes (app id, ckid, random), with a missing character replaced by
    // that position's fill. That makes nine bytes, which encode to a twelve-character Base64
    // token.
    for (std::size_t i = 0; i < 3; ++i) {
        unsigned char a = from + i < appId.length() ? static_cast<unsigned char>(appId[from + i]) : fill[i];
        unsigned char k = from + i < ckid.length() ? static_cast<unsigned char>(ckid[from + i]) : fill[i];
        token += static_cast<char>(static_cast<unsigned char>(a + TMCheckToken::kAppAddend));
        token += static_cast<char>(static_cast<unsigned char>(k + TMCheckToken::kKeyAddend));
        token += static_cast<char>(static_cast<unsigned char>(random[i] + TMCheckToken::kRandomAddend));
    }
    return server::base64Encode(token);
}

std::string verify(const RecordedRequest& request)
{
    std::optional<std::string> rnd = request.queryValue("rnd");
    std::optional<std::string> at = request.queryValue("at");
    if (!rnd || !at) {
        return "the query has no rnd or at";
    }
    char* end = nullptr;
    long number = std::strtol(rnd->c_str(), &end, 10);
    // Rejects an empty value, trailing non-digits, a value outside 0 to 9999 and a leading zero,
    // so "07" fails while "0" passes.
    if (rnd->empty() || *end != '\0' || number < 0 || number > 9999 || (rnd->size() > 1 && (*rnd)[0] == '0')) {
        return "rnd is not a number from 0 to 9999: " + *rnd;
    }
    std::string want
        = expected(request.queryValue("app").value_or(""), request.queryValue("ckid").value_or(""), static_cast<int>(number));
    if (*at != want) {
        return "at is " + *at + ", the server expects " + want;
    }
    return {};
}

} // namespace velorin_test::adtoken
