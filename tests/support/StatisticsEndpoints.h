// The statistics server on a loopback test server: its four requests on
// "/index.php", told apart by the query's "m" and "a" — log uploads
// ("m=D&a=liberty", mass logs with "mass=1"), session uploads
// ("m=D&a=session"), the device facts ("m=D&a=gather") and the settings
// query ("m=Initialize&a=set"). Uploads are decoded with the fixture's own
// code (form decoding, Base64, the character swap and a reader of the log
// file's flat JSON object), written apart from the client's, so that tests
// read the records a client sent.
#pragma once

#include "tests/support/TestServer.h"

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace velorin_test {

class StatisticsEndpoints {
public:
    static constexpr const char* kPath = "/index.php";

    // The uploads and the device facts answer {"status":"ok"}; the settings
    // query answers {"status":"fail"} until settings are published.
    explicit StatisticsEndpoints(TestServer& server);

    // The base address for the setting "StatisticsServer".
    std::string baseUrl() const;

    // The settings query answers {"status":"ok","data":...} with the text
    // from now on.
    void publishSettings(const std::string& settingsJson);
    // A raw reply from now on for one action: "liberty", "session",
    // "gather" or "set".
    void answer(const std::string& action, const Reply& reply);

    struct Upload {
        std::string action; // "liberty" or "session"
        bool mass = false;
        // Every form field but the data, decoded.
        std::map<std::string, std::string> fields;
        // The log file as sent, and its records (member name, record text)
        // in the file's order; decoded is false when any step failed.
        std::string fileText;
        std::vector<std::pair<std::string, std::string>> records;
        bool decoded = false;
    };
    // The log and session uploads received so far, in order.
    std::vector<Upload> uploads() const;
    std::vector<RecordedRequest> gathers() const;
    std::vector<RecordedRequest> settingsQueries() const;

    // The fixture's own codecs, checked against the known answers.
    static std::string swapAdjacent(std::string text);
    // The members of a flat JSON object (texts and integers, the integers as
    // their digits) in their order; nothing when the text is anything else.
    static std::optional<std::vector<std::pair<std::string, std::string>>> readFlatObject(const std::string& text);
    // The "data" of a settings reply: the text in Base64, swapped.
    static std::string settingsData(const std::string& settingsJson);
    // A settings file's bytes for a text, and the text of a file's bytes.
    static std::string settingsFile(const std::string& settingsJson);
    static std::optional<std::string> settingsText(const std::string& fileBytes);
    // A log file's records: each member's value swapped back and decoded.
    static std::optional<std::vector<std::pair<std::string, std::string>>> readLogFile(const std::string& fileText);

private:
    struct Answers {
        std::mutex mutex;
        std::map<std::string, Reply> replies;
    };

    TestServer& m_server;
    // Shared with the server's handler, which runs on its threads.
    std::shared_ptr<Answers> m_answers;
};

} // namespace velorin_test
