/*
 * Byte-level text checks: ASCII letter and digit tests, an email shape check built on a
 * word-and-separator scanner, and a blank test for engine string objects.
 */
#include "shell/StringUtil.h"

#include "engine2d/cocoa/CCString.h"

using namespace engine2d;

namespace {

bool isAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Words joined by single separators from `separators`, starting at `i`:
// true with `i` at the first byte that is neither when the run is well
// formed up to there. `dots` counts the "." separators taken.
bool readWords(const std::string& text, std::size_t& i, const char* separators, int& dots)
{
    if (i >= text.size() || !StringUtil::isWord(text[i])) {
        return false;
    }
    while (i < text.size()) {
        const char c = text[i];
        if (StringUtil::isWord(c)) {
            ++i;
            continue;
        }
        // A null byte, or any byte outside both the word set and the separators, ends the run
        // successfully. The caller decides whether that byte may follow.
        if (c == '\0' || !std::strchr(separators, c)) {
            return true;
        }
        // A separator must be followed by a word byte, so "a..b" or a trailing "a-" fails.
        if (i + 1 >= text.size() || !StringUtil::isWord(text[i + 1])) {
            return false;
        }
        dots += c == '.' ? 1 : 0;
        ++i;
    }
    return true;
}

} // namespace

std::string StringUtil::stringFromData(const unsigned char* bytes, std::size_t length)
{
    // A null pointer gives empty text whatever the length. Otherwise length bytes are copied, null
    // bytes included.
    return bytes ? std::string(reinterpret_cast<const char*>(bytes), length) : std::string();
}

bool StringUtil::isWord(char c) { return isAsciiLetter(c) || (c >= '0' && c <= '9'); }

bool StringUtil::validateEmailAddress(const std::string& text)
{
    std::size_t i = 0;
    int dots = 0;
    if (!readWords(text, i, "+-._", dots) || i >= text.size() || text[i] != '@') {
        return false;
    }
    ++i;
    // Only the domain's dots count toward the one that is required.
    dots = 0;
    if (!readWords(text, i, "-.", dots)) {
        return false;
    }
    return i == text.size() && dots > 0;
}

bool StringUtil::isEmptyOrNull(const CCObject* object)
{
    if (!object) {
        return true;
    }
    const auto* text = dynamic_cast<const CCString*>(object);
    if (!text) {
        return false;
    }
    const std::string value = text->getCString();
    // Only the listed ASCII whitespace counts as blank, so an empty or all-blank string is empty.
    return value.find_first_not_of(" \t\r\n\v\f") == std::string::npos;
}

bool StringUtil::isBeginWithLetter(const std::string& text) { return !text.empty() && isAsciiLetter(text[0]); }

bool StringUtil::isLowercaseChar(char c) { return c >= 'a' && c <= 'z'; }
