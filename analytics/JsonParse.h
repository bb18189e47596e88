// The one way JSON text from outside (server replies, cache files, settings)
// becomes a jsoncpp value. jsoncpp reads nested values recursively and throws
// past its own limit, so the nesting depth is checked first and no exception
// of the parser ever reaches a caller.
#pragma once

#include <json/value.h>

#include <string_view>

namespace JsonParse {

// Arrays and objects nested deeper than this are refused. Nothing the servers
// send or the game keeps comes near it.
constexpr int kMaxDepth = 100;

enum class Syntax {
    Strict, // one object or array, nothing but white space after it, no comments
    Lenient, // any value, comments allowed, text after the value ignored
};

// Parses text into out. On failure out is left as it was, one line naming
// the source and the reason goes to standard error, and the result is false.
bool parse(std::string_view text, Syntax syntax, Json::Value& out, std::string_view source);

} // namespace JsonParse
