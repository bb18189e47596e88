// The account library's small hashing helper: the keyless request hash of
// a text, a parameter map signed into its own "sign" entry, and the two
// shifted forms of a text (every UTF-16 unit one less or one more) that the
// library uses to hide a text from a casual reader. None of it is secret.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

class TMSign {
public:
    // The keyless hash of the text's UTF-16 units.
    static std::int32_t sign(std::string_view text);
    // The value as it travels in an address: UTF-8, with every byte a URL
    // cannot hold percent-escaped.
    static std::string strFromObj(std::string_view value);
    // Signs the escaped keys and values, joined key after value in the map's
    // own order, and stores the decimal hash under "sign". A "sign" entry
    // already there takes part, as any other entry does.
    static std::map<std::string, std::string>& parametersSign(std::map<std::string, std::string>& parameters);
    // Every UTF-16 unit of the text one less / one more, wrapping within 16
    // bits. A unit that ends up half of a surrogate pair with no other half
    // reads as U+FFFD, since UTF-8 cannot hold it.
    static std::string stringMinus1(std::string_view text);
    static std::string stringPlus1(std::string_view text);
};
