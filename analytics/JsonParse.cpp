#include "analytics/JsonParse.h"

#include "engine2d/platform/Report.h"
#include "engine2d/support/Utf8.h"

#include <json/reader.h>

#include <exception>
#include <memory>
#include <string>

namespace JsonParse {

namespace {

    // Empty when no array or object lies deeper than kMaxDepth and the text
    // holds at most kMaxElements values; else why not. Brackets and commas
    // inside strings and comments do not count, and a quote inside a comment
    // starts no string: the lenient syntax takes comments, and a quote taken
    // for a string's would leave every value up to the next quote uncounted.
    // Comments end as the parser ends them: "//" at a line break ('\n' or
    // '\r'), "/*" at "*/".
    std::string outOfBounds(std::string_view text)
    {
        enum class In { Values, String, Escape, LineComment, BlockComment };
        In in = In::Values;
        int depth = 0;
        std::size_t elements = 0;
        for (std::size_t i = 0; i < text.size(); ++i) {
            const char c = text[i];
            const char next = i + 1 < text.size() ? text[i + 1] : '\0';
            switch (in) {
            case In::String:
                in = c == '\\' ? In::Escape : c == '"' ? In::Values : In::String;
                continue;
            case In::Escape:
                in = In::String;
                continue;
            case In::LineComment:
                in = c == '\n' || c == '\r' ? In::Values : In::LineComment;
                continue;
            case In::BlockComment:
                if (c == '*' && next == '/') {
                    in = In::Values;
                    ++i;
                }
                continue;
            case In::Values:
                break;
            }
            if (c == '"') {
                in = In::String;
            } else if (c == '/' && (next == '/' || next == '*')) {
                in = next == '/' ? In::LineComment : In::BlockComment;
                ++i;
            } else if (c == '[' || c == '{' || c == ',') {
                // Each value after the first of its container follows a comma;
                // the first of each follows its bracket.
                if (++elements > kMaxElements) {
                    return "more than " + std::to_string(kMaxElements) + " values";
                }
                if (c != ',' && ++depth > kMaxDepth) {
                    return "nested deeper than " + std::to_string(kMaxDepth) + " levels";
                }
            } else if (c == ']' || c == '}') {
                --depth;
            }
        }
        return {};
    }

    // jsoncpp reports each error as "* Line 1, Column 2\n  Syntax error: ...\n";
    // the log takes them as one line.
    std::string oneLine(const std::string& report)
    {
        std::string line;
        std::size_t start = 0;
        while (start < report.size()) {
            std::size_t end = report.find('\n', start);
            if (end == std::string::npos) {
                end = report.size();
            }
            std::string_view part(report.data() + start, end - start);
            start = end + 1;
            bool bullet = part.rfind("* ", 0) == 0;
            std::size_t first = part.find_first_not_of(bullet ? "* " : " ");
            if (first == std::string_view::npos) {
                continue;
            }
            part.remove_prefix(first);
            if (part.back() == '.') {
                part.remove_suffix(1);
            }
            if (!line.empty()) {
                line += bullet ? "; " : ": ";
            }
            line += part;
        }
        return line.empty() ? "not JSON" : line;
    }

    void refuse(std::string_view source, const std::string& reason)
    {
        engine2d::report("%.*s refused: %s", static_cast<int>(source.size()), source.data(), reason.c_str());
    }

} // namespace

bool parse(std::string_view text, Syntax syntax, Json::Value& out, std::string_view source)
{
    if (std::string reason = outOfBounds(text); !reason.empty()) {
        refuse(source, reason);
        return false;
    }
    Json::CharReaderBuilder builder;
    if (syntax == Syntax::Strict) {
        Json::CharReaderBuilder::strictMode(&builder.settings_);
        builder["rejectDupKeys"] = false;
    }
    builder["collectComments"] = false;
    std::string errors;
    Json::Value parsed;
    try {
        std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
        if (!reader->parse(text.data(), text.data() + text.size(), &parsed, &errors)) {
            refuse(source, oneLine(errors));
            return false;
        }
    } catch (const std::exception& error) {
        refuse(source, error.what());
        return false;
    }
    out = std::move(parsed);
    return true;
}

std::shared_ptr<const ParsedReply> parseOnWorker(engine2d::HttpRequest& request, std::string source)
{
    auto reply = std::make_shared<ParsedReply>();
    request.onWorker = [reply, source = std::move(source)](const engine2d::HttpResponse& response) {
        reply->utf8 = Utf8::isValid(response.body);
        if (!reply->utf8) {
            engine2d::report("%s refused: not UTF-8 text", source.c_str());
            return;
        }
        reply->parsed = parse(response.body, Syntax::Strict, reply->value, source);
    };
    return reply;
}

} // namespace JsonParse
