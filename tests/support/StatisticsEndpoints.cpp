/*
 * Plays the statistics server on one path of a TestServer and tells requests apart by their "m"
 * and "a" query values. The shared Answers map holds one reply per action. The handler installed
 * in the constructor reads that map on server threads, while publishSettings and answer replace
 * entries from the test. The readers go over the server's recorded requests afterwards, and
 * uploads decodes each log file with this file's own FlatReader, Base64 and character swap. The
 * static codecs work independently of any server.
 */
#include "tests/support/StatisticsEndpoints.h"

#include "engine2d/support/Utf8.h"
#include "tests/support/ServerFormats.h"

#include <cctype>
#include <cstdint>

namespace velorin_test {

namespace {

    // Only the body is set; the other fields keep Reply's defaults.
    Reply jsonReply(const std::string& body)
    {
        Reply reply;
        reply.body = body;
        return reply;
    }

    // The action of a request to the path: "liberty", "session", "gather",
    // "set", or empty for anything else.
    std::string actionOf(const RecordedRequest& request)
    {
        // A missing value reads as empty, so requests without "m" or "a" map to the empty action.
        std::string m = request.queryValue("m").value_or("");
        std::string a = request.queryValue("a").value_or("");
        // The pairs are checked exactly. For example, "m=Initialize&a=liberty" maps to the empty
        // action.
        if (m == "D" && (a == "liberty" || a == "session" || a == "gather")) {
            return a;
        }
        if (m == "Initialize" && a == "set") {
            return a;
        }
        return std::string();
    }

    // A small reader of the one JSON shape the server expects here: an
    // object whose values are texts or integers.
    class FlatReader {
    public:
        explicit FlatReader(const std::string& text)
            : m_text(text)
        {
        }

        std::optional<std::vector<std::pair<std::string, std::string>>> read()
        {
            std::vector<std::pair<std::string, std::string>> members;
            if (!take('{')) {
                return std::nullopt;
            }
            // An immediate '}' accepts the empty object.
            if (!take('}')) {
                do {
                    std::optional<std::string> name = string();
                    if (!name || !take(':')) {
                        return std::nullopt;
                    }
                    // A value that begins with a quote is read as a string; anything else must be
                    // an integer.
                    std::optional<std::string> value = peek() == '"' ? string() : integer();
                    if (!value) {
                        return std::nullopt;
                    }
                    members.emplace_back(*name, *value);
                } while (take(','));
                if (!take('}')) {
                    return std::nullopt;
                }
            }
            // Blanks are allowed after the closing brace, but any other trailing character rejects
            // the whole text.
            skipBlanks();
            if (m_at != m_text.size()) {
                return std::nullopt;
            }
            return members;
        }

    private:
        void skipBlanks()
        {
            while (m_at < m_text.size() && std::isspace(static_cast<unsigned char>(m_text[m_at]))) {
                ++m_at;
            }
        }

        char peek()
        {
            skipBlanks();
            return m_at < m_text.size() ? m_text[m_at] : '\0';
        }

        bool take(char c)
        {
            if (peek() != c) {
                return false;
            }
            ++m_at;
            return true;
        }

        // Accepts an optional minus sign followed by digits. An empty result or a lone "-" fails,
        // and "-12," yields "-12" with the comma left for read.
        std::optional<std::string> integer()
        {
            skipBlanks();
            std::size_t start = m_at;
            if (m_at < m_text.size() && m_text[m_at] == '-') {
                ++m_at;
            }
            while (m_at < m_text.size() && std::isdigit(static_cast<unsigned char>(m_text[m_at]))) {
                ++m_at;
            }
            if (m_at == start || (m_at == start + 1 && m_text[start] == '-')) {
                return std::nullopt;
            }
            return m_text.substr(start, m_at - start);
        }

        std::optional<std::string> string()
        {
            if (!take('"')) {
                return std::nullopt;
            }
            std::string out;
            while (m_at < m_text.size()) {
                char c = m_text[m_at++];
                if (c == '"') {
                    return out;
                }
                if (c != '\\') {
                    out += c;
                    continue;
                }
                // A backslash at the very end leaves an unfinished escape, so the string fails.
                if (m_at >= m_text.size()) {
                    return std::nullopt;
                }
                char escaped = m_text[m_at++];
                switch (escaped) {
                case '"':
                case '\\':
                case '/':
                    out += escaped;
                    break;
                case 'n':
                    out += '\n';
                    break;
                case 't':
                    out += '\t';
                    break;
                case 'r':
                    out += '\r';
                    break;
                case 'b':
                    out += '\b';
                    break;
                case 'f':
                    out += '\f';
                    break;
                case 'u': {
                    if (m_at + 4 > m_text.size()) {
                        return std::nullopt;
                    }
                    std::string digits = m_text.substr(m_at, 4);
                    if (digits.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) {
                        return std::nullopt;
                    }
                    Utf8::append(out, static_cast<char32_t>(std::stoul(digits, nullptr, 16)));
                    m_at += 4;
                    break;
                }
                // Unknown escapes fail the string.
                default:
                    return std::nullopt;
                }
            }
            // Reaching the end without a closing quote fails.
            return std::nullopt;
        }

        const std::string& m_text;
        std::size_t m_at = 0;
    };

} // namespace

StatisticsEndpoints::StatisticsEndpoints(TestServer& server)
    : m_server(server)
    , m_answers(std::make_shared<Answers>())
{
    // The uploads and the device facts succeed by default, while the settings query fails until
    // publishSettings is called.
    for (const char* action : { "liberty", "session", "gather" }) {
        m_answers->replies[action] = jsonReply(R"({"status":"ok"})");
    }
    m_answers->replies["set"] = jsonReply(R"({"status":"fail"})");
    // The handler captures its own copy of the shared pointer, so the answers stay alive for as
    // long as the server keeps the handler.
    auto answers = m_answers;
    server.handle(kPath, [answers](const RecordedRequest& request) {
        std::string action = actionOf(request);
        std::lock_guard<std::mutex> lock(answers->mutex);
        auto found = answers->replies.find(action);
        // Any action without an entry, including the empty one, gets a 404. Calling answer with an
        // empty action would route every unrecognised request there instead.
        if (found == answers->replies.end()) {
            Reply missing;
            missing.status = 404;
            return missing;
        }
        // The reply is copied while the lock is held, so a concurrent answer cannot change it
        // halfway.
        return found->second;
    });
}

std::string StatisticsEndpoints::baseUrl() const { return m_server.url(); }

void StatisticsEndpoints::publishSettings(const std::string& settingsJson)
{
    // Base64 output contains no quotes or backslashes, so the data can be placed inside the JSON
    // string without escaping.
    answer("set", jsonReply(R"({"status":"ok","data":")" + settingsData(settingsJson) + R"("})"));
}

void StatisticsEndpoints::answer(const std::string& action, const Reply& reply)
{
    std::lock_guard<std::mutex> lock(m_answers->mutex);
    m_answers->replies[action] = reply;
}

std::vector<StatisticsEndpoints::Upload> StatisticsEndpoints::uploads() const
{
    std::vector<Upload> found;
    for (const RecordedRequest& request : m_server.requestsTo(kPath)) {
        std::string action = actionOf(request);
        // Only POSTs count as uploads; a GET to liberty or session is skipped.
        if (request.method != "POST" || (action != "liberty" && action != "session")) {
            continue;
        }
        Upload upload;
        upload.action = action;
        // Mass is true only for the exact value "1".
        upload.mass = request.formValue("mass") == "1";
        for (const char* field : { "m", "a", "mass", "udid", "mac", "appid", "appversion", "sdkversion", "timestamp" }) {
            if (auto value = request.formValue(field)) {
                upload.fields[field] = *value;
            }
        }
        // A missing or non-Base64 data field leaves fileText empty. decoded is set only when both
        // Base64 and readLogFile succeed.
        if (auto data = request.formValue("data")) {
            if (auto file = server::base64Decode(*data)) {
                upload.fileText = *file;
                if (auto records = readLogFile(*file)) {
                    upload.records = *records;
                    upload.decoded = true;
                }
            }
        }
        found.push_back(std::move(upload));
    }
    return found;
}

std::vector<RecordedRequest> StatisticsEndpoints::gathers() const
{
    std::vector<RecordedRequest> found;
    for (const RecordedRequest& request : m_server.requestsTo(kPath)) {
        if (actionOf(request) == "gather") {
            found.push_back(request);
        }
    }
    return found;
}

std::vector<RecordedRequest> StatisticsEndpoints::settingsQueries() const
{
    std::vector<RecordedRequest> found;
    for (const RecordedRequest& request : m_server.requestsTo(kPath)) {
        if (actionOf(request) == "set") {
            found.push_back(request);
        }
    }
    return found;
}

std::string StatisticsEndpoints::swapAdjacent(std::string text)
{
    // Swaps the pairs (0,1), (2,3) and so on, but only while at least three characters follow the
    // pair. "abcdefgh" becomes "badcefgh", and the last four characters of any text stay put. The
    // same positions are swapped every time, so applying it twice restores the text, which
    // readLogFile relies on.
    for (std::size_t i = 0; i + 4 < text.size(); i += 2) {
        std::swap(text[i], text[i + 1]);
    }
    return text;
}

std::optional<std::vector<std::pair<std::string, std::string>>> StatisticsEndpoints::readFlatObject(
    const std::string& text)
{
    return FlatReader(text).read();
}

std::string StatisticsEndpoints::settingsData(const std::string& settingsJson)
{
    return swapAdjacent(server::base64Encode(settingsJson));
}

std::string StatisticsEndpoints::settingsFile(const std::string& settingsJson)
{
    // The same zero padding as encodeNum, but the enciphered bytes are returned raw, without
    // Base64.
    std::string padded = settingsJson;
    while (padded.size() % 8 != 0) {
        padded += '\0';
    }
    return server::xxtea(padded, server::cipherKey(), true);
}

std::optional<std::string> StatisticsEndpoints::settingsText(const std::string& fileBytes)
{
    // Only a non-empty whole number of 8-byte blocks can be a settings file.
    if (fileBytes.empty() || fileBytes.size() % 8 != 0) {
        return std::nullopt;
    }
    std::string plain = server::xxtea(fileBytes, server::cipherKey(), false);
    // The text ends at its first zero byte, so padding is dropped, and with no zero byte the whole
    // text is kept.
    return plain.substr(0, plain.find('\0'));
}

std::optional<std::vector<std::pair<std::string, std::string>>> StatisticsEndpoints::readLogFile(
    const std::string& fileText)
{
    auto members = readFlatObject(fileText);
    if (!members) {
        return std::nullopt;
    }
    // Each value is swapped back and then Base64-decoded in place. A single bad value fails the
    // whole file.
    for (auto& [name, value] : *members) {
        auto record = server::base64Decode(swapAdjacent(value));
        if (!record) {
            return std::nullopt;
        }
        value = *record;
    }
    return members;
}

} // namespace velorin_test
