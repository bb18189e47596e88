/*
 * Answers a request to register for remote notifications with a 32-byte token kept in a file in
 * the application's library folder. registerForRemoteNotifications first checks the setting named
 * kSettingName, and the value "fail" in any letter case makes the call fail at once. Otherwise it
 * reads the stored token, trims trailing whitespace and keeps it only when it is exactly 64
 * lowercase hex digits. A missing or rejected token is replaced by fresh random bytes and written
 * back atomically. The result shows the token as groups of eight digits inside angle brackets.
 */
#include "engine2d/platform/PushRegistration.h"

#include "engine2d/platform/AppFolders.h"
#include "engine2d/platform/AppSettings.h"
#include "engine2d/platform/FileIO.h"
#include "engine2d/platform/Report.h"

#include <sys/random.h>

#include <cctype>
#include <strings.h>
#include <vector>

namespace engine2d::PushRegistration {

namespace {

    const char* const kFileName = "PushToken";
    constexpr std::size_t kTokenBytes = 32;

    // Only 64 characters, each 0-9 or a-f, pass; a token in uppercase hex is rejected and
    // replaced.
    bool isTokenHex(const std::string& text)
    {
        if (text.size() != kTokenBytes * 2) {
            return false;
        }
        for (char c : text) {
            if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) {
                return false;
            }
        }
        return true;
    }

    // False when the system has no random bytes to give.
    bool randomTokenHex(std::string& hex)
    {
        unsigned char bytes[kTokenBytes] = {};
        std::size_t got = 0;
        // getrandom may fill fewer bytes than asked, so it loops until all 32 are set; an error or
        // zero return gives up rather than leave part of the token zero.
        while (got < sizeof bytes) {
            ssize_t n = getrandom(bytes + got, sizeof bytes - got, 0);
            if (n <= 0) {
                return false;
            }
            got += static_cast<std::size_t>(n);
        }
        static const char kDigits[] = "0123456789abcdef";
        hex.clear();
        // High nibble first, so the byte 0xA7 becomes "a7".
        for (unsigned char byte : bytes) {
            hex += kDigits[byte >> 4];
            hex += kDigits[byte & 0x0F];
        }
        return true;
    }

    // Cuts the hex into runs of eight separated by spaces: 64 digits give "<" plus eight groups
    // plus ">".
    std::string describe(const std::string& hex)
    {
        std::string description = "<";
        for (std::size_t i = 0; i < hex.size(); i += 8) {
            if (i > 0) {
                description += ' ';
            }
            description += hex.substr(i, 8);
        }
        return description + ">";
    }

} // namespace

Result registerForRemoteNotifications()
{
    Result result;
    // An unset setting reads as "" and does not match, so registration goes ahead.
    if (strcasecmp(AppSettings::text(kSettingName, "").c_str(), "fail") == 0) {
        result.error = "push registration is switched off by the PushRegistration setting";
        return result;
    }
    const std::string path = AppFolders::library() + "/" + kFileName;
    std::vector<unsigned char> bytes;
    std::string hex;
    if (FileIO::readWholeFile(path, "rb", bytes)) {
        hex.assign(bytes.begin(), bytes.end());
        // Drops the newline written below, and any other trailing whitespace, before the token is
        // checked.
        while (!hex.empty() && std::isspace(static_cast<unsigned char>(hex.back()))) {
            hex.pop_back();
        }
        if (!isTokenHex(hex)) {
            report("push token in %s is not valid; making a new one", path.c_str());
            hex.clear();
        }
    }
    // Reached when the file was missing or unreadable and also when its content was rejected.
    if (hex.empty()) {
        if (!randomTokenHex(hex)) {
            result.error = "no random bytes for a push token";
            return result;
        }
        const std::string line = hex + "\n";
        // A failed store is only reported: this call still succeeds, but the next one will make a
        // different token.
        if (!FileIO::writeFileAtomically(path, line.data(), line.size())) {
            report("cannot store the push token in %s", path.c_str());
        }
    }
    result.registered = true;
    result.tokenDescription = describe(hex);
    return result;
}

} // namespace engine2d::PushRegistration
