/*
 * Reads the analytics log files without the library's code. It walks the folder, keeps ".apl"
 * files named with the prefix plus digits, and splits each JSON object into members by scanning
 * quotes. Each value has its character swap undone and is Base64-decoded. Each record is kept with
 * its file time, record time and sequence, then sorting on those recovers the order of adding.
 */
#include "tests/support/CorvaneLogFiles.h"

#include "tests/support/ServerFormats.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <tuple>

namespace velorin_test {

std::string unswapAdjacent(std::string text)
{
    // With length 10, k runs 0 to 2 and swaps pairs (0,1), (2,3) and (4,5), leaving the last four
    // characters. Length 9 also gives k from 0 to 2, leaving three.
    for (size_t k = 0; 2 * k + 4 < text.size(); ++k) {
        std::swap(text[2 * k], text[2 * k + 1]);
    }
    return text;
}

std::vector<std::string> corvaneLogRecords(const std::string& folder, const std::string& prefix)
{
    // (file time, record time, sequence, text), sorted into the order of adding.
    std::vector<std::tuple<long, long, long, std::string>> found;
    std::error_code error;
    if (!std::filesystem::exists(folder, error)) {
        return {};
    }
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder, error)) {
        std::string name = entry.path().filename().string();
        // The name must be the prefix followed only by digits up to ".apl". For prefix "Log",
        // "Log123.apl" passes because the first non-digit after the prefix sits at size minus 4;
        // "Log12a.apl" does not.
        if (!entry.is_regular_file() || entry.path().extension() != ".apl" || name.rfind(prefix, 0) != 0
            || name.find_first_not_of("0123456789", prefix.size()) != name.size() - 4) {
            continue;
        }
        long fileTime = std::stol(name.substr(prefix.size(), name.size() - 4 - prefix.size()));
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        if (text.str().find_first_not_of(" \t\r\n") == std::string::npos) {
            continue;
        }
        // Member names and Base64 texts hold no quotes or escapes.
        std::string body = text.str();
        size_t open = body.find_first_not_of(" \t\r\n");
        size_t close = body.find_last_not_of(" \t\r\n");
        if (body[open] != '{' || body[close] != '}') {
            ADD_FAILURE() << name << " is no JSON object";
            continue;
        }
        // "<time>_<sequence>" : "<text>", repeated.
        size_t at = open + 1;
        while ((at = body.find('"', at)) != std::string::npos && at < close) {
            size_t nameEnd = body.find('"', at + 1);
            size_t valueStart = body.find('"', nameEnd + 1);
            size_t valueEnd = valueStart == std::string::npos ? valueStart : body.find('"', valueStart + 1);
            if (nameEnd == std::string::npos || valueEnd == std::string::npos) {
                ADD_FAILURE() << name << " ends inside a member";
                break;
            }
            std::string member = body.substr(at + 1, nameEnd - at - 1);
            size_t underscore = member.find('_');
            std::optional<std::string> record
                = server::base64Decode(unswapAdjacent(body.substr(valueStart + 1, valueEnd - valueStart - 1)));
            if (underscore == std::string::npos || member.find_first_not_of("0123456789_") != std::string::npos
                || !record) {
                ADD_FAILURE() << name << ": the record " << member << " does not decode";
            } else {
                found.emplace_back(fileTime, std::stol(member.substr(0, underscore)),
                    std::stol(member.substr(underscore + 1)), *record);
            }
            at = valueEnd + 1;
        }
    }
    // Tuples sort by file time, then record time, then sequence, with the text as the final
    // tiebreak.
    std::sort(found.begin(), found.end());
    std::vector<std::string> records;
    for (const auto& item : found) {
        records.push_back(std::get<3>(item));
    }
    return records;
}

} // namespace velorin_test
