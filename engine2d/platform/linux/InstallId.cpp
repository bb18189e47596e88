#include "engine2d/platform/InstallId.h"

#include "engine2d/platform/AppFolders.h"
#include "engine2d/platform/FileIO.h"
#include "engine2d/platform/Report.h"

#include <sys/random.h>

#include <cstdio>
#include <cstring>
#include <mutex>
#include <vector>

namespace engine2d::InstallId {

namespace {

    const char* const kFileName = "InstallId";

    bool isUuid(const std::string& text)
    {
        if (text.size() != 36) {
            return false;
        }
        for (size_t i = 0; i < text.size(); ++i) {
            bool dash = i == 8 || i == 13 || i == 18 || i == 23;
            char c = text[i];
            if (dash ? c != '-' : !((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) {
                return false;
            }
        }
        return true;
    }

    std::string randomUuidText()
    {
        unsigned char bytes[16] = {};
        size_t got = 0;
        while (got < sizeof bytes) {
            ssize_t n = getrandom(bytes + got, sizeof bytes - got, 0);
            if (n <= 0) {
                break;
            }
            got += static_cast<size_t>(n);
        }
        bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0F) | 0x40);
        bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3F) | 0x80);
        char text[37];
        std::snprintf(text, sizeof text,
            "%02x%02x%02x%02x-%02x%02x-%02x%02x-%02x%02x-%02x%02x%02x%02x%02x%02x", bytes[0], bytes[1],
            bytes[2], bytes[3], bytes[4], bytes[5], bytes[6], bytes[7], bytes[8], bytes[9], bytes[10],
            bytes[11], bytes[12], bytes[13], bytes[14], bytes[15]);
        return text;
    }

    // The identifier made in this run for a Library folder that could not
    // keep it: every caller of the run gets that one, and the failure is said
    // once, not at every call.
    struct Unkept {
        std::string path;
        std::string id;
    };

    // The identifier, read from its file, or made and stored there when the
    // file holds none; `kept` tells whether it is there for the next run.
    std::string lookUp(bool& kept)
    {
        static std::mutex lock;
        static Unkept unkept;
        std::lock_guard<std::mutex> hold(lock);
        std::string path = AppFolders::library() + "/" + kFileName;
        std::vector<unsigned char> bytes;
        kept = true;
        bool made = unkept.path == path;
        if (FileIO::readWholeFile(path, "rb", bytes)) {
            std::string text(bytes.begin(), bytes.end());
            while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) {
                text.pop_back();
            }
            if (isUuid(text)) {
                return text;
            }
            if (!made) {
                report("install identifier in %s is not valid; making a new one", path.c_str());
            }
        }
        std::string id = made ? unkept.id : randomUuidText();
        std::string line = id + "\n";
        if (FileIO::writeFileAtomically(path, line.data(), line.size())) {
            return id;
        }
        if (!made) {
            report("cannot store the install identifier in %s", path.c_str());
            unkept = { path, id };
        }
        kept = false;
        return id;
    }

} // namespace

std::string newUuid()
{
    return randomUuidText();
}

std::string get()
{
    bool kept = false;
    return lookUp(kept);
}

bool isKept()
{
    bool kept = false;
    lookUp(kept);
    return kept;
}

} // namespace engine2d::InstallId
