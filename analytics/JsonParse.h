// The one way JSON text from outside (server replies, cache files, settings)
// becomes a jsoncpp value. jsoncpp reads nested values recursively and throws
// past its own limit, and a value costs far more memory than its text, so
// the nesting depth and the number of values are checked first, and no
// exception of the parser ever reaches a caller.
#pragma once

#include "engine2d/platform/HttpClient.h"

#include <json/value.h>

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace JsonParse {

// Arrays and objects nested deeper than this are refused. Nothing the servers
// send or the game keeps comes near it.
constexpr int kMaxDepth = 100;
// Texts holding more values than this (array and object members, counted
// at every level) are refused before any is made.
constexpr std::size_t kMaxElements = 100000;

enum class Syntax {
    Strict, // one object or array, nothing but white space after it, no comments
    Lenient, // any value, comments allowed, text after the value ignored
};

// Parses text into out. On failure out is left as it was, one line naming
// the source and the reason goes to standard error, and the result is false.
bool parse(std::string_view text, Syntax syntax, Json::Value& out, std::string_view source);

// A server reply read as strict JSON by the HTTP client's worker thread, so
// that the frame loop never carries the work.
struct ParsedReply {
    bool utf8 = false; // the body is UTF-8 text (not so: one line on the log)
    bool parsed = false; // and it holds one object or array within the bounds
    Json::Value value;
};

// Has the request's reply parsed on the worker; the outcome is in place when
// the request's completion runs with a completed reply. source names the
// reply on the log.
std::shared_ptr<const ParsedReply> parseOnWorker(engine2d::HttpRequest& request, std::string source);

} // namespace JsonParse
