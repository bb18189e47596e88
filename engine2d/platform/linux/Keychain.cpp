#include "engine2d/platform/Keychain.h"

#include "engine2d/platform/AppFolders.h"
#include "engine2d/platform/FileIO.h"
#include "engine2d/platform/Report.h"
#include "engine2d/support/HexText.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <map>
#include <vector>

namespace engine2d::Keychain {

namespace {

    // The file is a first line naming the format, then one line per entry:
    // the key and the secret in hex, separated by a blank. Hex keeps any byte
    // of a secret (line breaks, blanks) out of the file's own structure.
    const char* const kFileName = "Credentials";
    const char* const kFormatLine = "velorin-credentials 1";

    using Entries = std::map<std::string, std::string>;

    std::string toHex(const std::string& bytes)
    {
        static const char digits[] = "0123456789abcdef";
        std::string hex;
        hex.reserve(bytes.size() * 2);
        for (unsigned char byte : bytes) {
            hex += digits[byte >> 4];
            hex += digits[byte & 0x0F];
        }
        return hex;
    }

    bool parse(const std::string& text, Entries& entries)
    {
        size_t start = 0;
        bool first = true;
        while (start < text.size()) {
            size_t end = text.find('\n', start);
            if (end == std::string::npos) {
                return false; // every line ends with a break: a cut file
            }
            std::string line = text.substr(start, end - start);
            start = end + 1;
            if (first) {
                if (line != kFormatLine) {
                    return false;
                }
                first = false;
                continue;
            }
            size_t blank = line.find(' ');
            std::string key;
            std::string secret;
            if (blank == std::string::npos || !bytesFromHex(line.substr(0, blank), key)
                || !bytesFromHex(line.substr(blank + 1), secret) || key.empty() || secret.empty()) {
                return false;
            }
            entries[key] = secret;
        }
        return !first;
    }

    // The stored entries; a missing file is an empty store, a damaged one too
    // once it has been moved out of the way. None while a damaged file
    // cannot be moved: nothing is stored over it.
    std::optional<Entries> load()
    {
        Entries entries;
        std::string path = filePath();
        struct stat info {};
        if (stat(path.c_str(), &info) != 0) {
            return entries;
        }
        std::vector<unsigned char> bytes;
        if (FileIO::readWholeFile(path, "rb", bytes)
            && parse(std::string(bytes.begin(), bytes.end()), entries)) {
            return entries;
        }
        entries.clear();
        std::string aside = FileIO::moveAside(path);
        if (aside.empty()) {
            report("the credential store %s cannot be read nor moved aside; nothing is stored over it", path.c_str());
            return std::nullopt;
        }
        report("the credential store %s cannot be read; it starts empty, the old file is kept as %s", path.c_str(),
            aside.c_str());
        return entries;
    }

    bool store(const Entries& entries)
    {
        std::string path = filePath();
        if (entries.empty()) {
            if (::remove(path.c_str()) != 0 && errno != ENOENT) {
                report("cannot remove the credential store %s", path.c_str());
                return false;
            }
            return true;
        }
        std::string text = std::string(kFormatLine) + "\n";
        for (const auto& [key, secret] : entries) {
            text += toHex(key) + " " + toHex(secret) + "\n";
        }
        if (!FileIO::writeFileAtomically(path, text.data(), text.size())) {
            report("cannot write the credential store %s", path.c_str());
            return false;
        }
        return true;
    }

} // namespace

std::string filePath()
{
    return AppFolders::library() + "/" + kFileName;
}

std::optional<std::string> get(const std::string& key)
{
    std::optional<Entries> entries = load();
    if (!entries) {
        return std::nullopt;
    }
    auto found = entries->find(key);
    if (found == entries->end()) {
        return std::nullopt;
    }
    return found->second;
}

bool set(const std::string& key, const std::string& secret)
{
    if (key.empty()) {
        return secret.empty(); // nothing is ever stored under no name
    }
    std::optional<Entries> entries = load();
    if (!entries) {
        return false;
    }
    if (secret.empty()) {
        if (entries->erase(key) == 0) {
            return true;
        }
    } else {
        auto found = entries->find(key);
        if (found != entries->end() && found->second == secret) {
            return true;
        }
        (*entries)[key] = secret;
    }
    return store(*entries);
}

bool remove(const std::string& key)
{
    return set(key, "");
}

} // namespace engine2d::Keychain
