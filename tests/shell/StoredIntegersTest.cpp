// Every integer the game reads from a store, found in its sources rather
// than listed by hand: each has its bound, no integer is read past the
// bounded reader, a number read from a text is one kept whole, and the game
// launched and played with the extremes of an int planted in all of them
// runs clean under the sanitizers. A key added later without a bound fails
// here.
#include <algorithm>
#include <cctype>
#include <climits>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine2d/CCDirector.h"
#include "engine2d/platform/DeviceProfile.h"
#include "engine2d/platform/FrameClock.h"
#include "engine2d/platform/UserDefaults.h"
#include "engine2d/platform/linux/InputPump.h"
#include "engine2d/support/user_default/CCUserDefault.h"
#include "game/scenes/GameSceneBase.h"
#include "game/scenes/MainMenuSceneBase.h"
#include "game/settings/GamePreference.h"
#include "game/settings/SettingBounds.h"
#include "game/settings/SettingsAPI.h"
#include "game/ui/StartMenuLayerBase.h"
#include "shell/LinkedLibraries.h"
#include "shell/ShellLibraries.h"
#include "tests/shell/LaunchedApplication.h"
#include "tests/support/AssertCounter.h"
#include "tests/support/ReportLog.h"

namespace fs = std::filesystem;

namespace {

// One source file, its comments blanked (so that prose naming the call is
// not taken for one).
struct Source {
    std::string path; // relative to the source tree
    std::string text;
};

std::string withoutComments(const std::string& text)
{
    std::string out = text;
    for (size_t i = 0; i < out.size(); ++i) {
        if (out[i] == '"' || out[i] == '\'') {
            const char quote = out[i];
            for (++i; i < out.size() && out[i] != quote && out[i] != '\n'; ++i) {
                if (out[i] == '\\') {
                    ++i;
                }
            }
        } else if (out.compare(i, 2, "//") == 0) {
            for (; i < out.size() && out[i] != '\n'; ++i) {
                out[i] = ' ';
            }
        } else if (out.compare(i, 2, "/*") == 0) {
            const size_t end = std::min(out.find("*/", i + 2), out.size() - 2) + 2;
            for (; i < end; ++i) {
                out[i] = out[i] == '\n' ? '\n' : ' ';
            }
            --i;
        }
    }
    return out;
}

// The game's sources: every C++ file of the tree but the tests' and the
// build trees'.
std::vector<Source> gameSources()
{
    std::vector<Source> sources;
    const fs::path root = VELORIN_SOURCE_DIR;
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
        const std::string name = it->path().filename().string();
        if (it->is_directory()
            && ((it.depth() == 0 && (name == "tests" || name == "build")) || name[0] == '.')) {
            it.disable_recursion_pending();
            continue;
        }
        const std::string extension = it->path().extension().string();
        if (it->is_regular_file() && (extension == ".cpp" || extension == ".h")) {
            std::ifstream file(it->path());
            std::stringstream text;
            text << file.rdbuf();
            sources.push_back({ fs::relative(it->path(), root).string(), withoutComments(text.str()) });
        }
    }
    return sources;
}

// The arguments of the call whose "(" is at `open`, split at its top-level
// commas and trimmed.
std::vector<std::string> arguments(const std::string& text, size_t open)
{
    std::vector<std::string> split(1);
    int depth = 0;
    for (size_t i = open + 1; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"') {
            const size_t end = text.find('"', i + 1);
            if (end == std::string::npos) {
                break;
            }
            split.back() += text.substr(i, end - i + 1);
            i = end;
            continue;
        }
        if (depth == 0 && (c == ')' || c == ',')) {
            if (c == ')') {
                break;
            }
            split.emplace_back();
            continue;
        }
        depth += (c == '(' || c == '[' || c == '{') - (c == ')' || c == ']' || c == '}');
        split.back() += c;
    }
    for (std::string& argument : split) {
        const size_t first = argument.find_first_not_of(" \t\n");
        argument = first == std::string::npos
            ? ""
            : argument.substr(first, argument.find_last_not_of(" \t\n") + 1 - first);
    }
    return split;
}

bool isWordCharacter(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// The places of the word in the text (not inside a longer word).
std::vector<size_t> wordsAt(const std::string& text, const std::string& word)
{
    std::vector<size_t> places;
    for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) {
        const size_t end = at + word.size();
        if ((at == 0 || !isWordCharacter(text[at - 1]))
            && (end == text.size() || !isWordCharacter(text[end]))) {
            places.push_back(at);
        }
    }
    return places;
}

// The first character at or after `at` that is no blank.
size_t skipBlanks(const std::string& text, size_t at)
{
    while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at]))) {
        ++at;
    }
    return at;
}

// The string literal starting at `at` (its text), or none.
std::optional<std::string> literalAt(const std::string& text, size_t at)
{
    if (at >= text.size() || text[at] != '"') {
        return std::nullopt;
    }
    const size_t end = text.find('"', at + 1);
    return end == std::string::npos ? std::nullopt : std::optional(text.substr(at + 1, end - at - 1));
}

bool isIdentifier(const std::string& text)
{
    return !text.empty() && !std::isdigit(static_cast<unsigned char>(text[0]))
        && std::all_of(text.begin(), text.end(), isWordCharacter);
}

// Finds the keys that the calls of a reading function name, following a key
// held in a named constant, passed in as a parameter of the function around
// the read, or returned by a key function of the same file. What it cannot
// follow it names.
class KeyScan {
public:
    explicit KeyScan(std::vector<Source> sources)
        : m_sources(std::move(sources))
    {
    }

    using Keys = std::map<std::string, std::string>; // key → a place that reads it

    // The keys of the function's calls into `found`; with a test, of the
    // calls it takes (given the source and the call's "(").
    template <typename Taken = bool (*)(const Source&, size_t)>
    void scanReadsOf(const std::string& function, Keys& found, Taken taken = [](const Source&, size_t) { return true; })
    {
        m_found = &found;
        for (const Source& source : m_sources) {
            for (size_t open : callsOf(source.text, function)) {
                if (const std::string key = arguments(source.text, open).front();
                    !isDeclaration(key) && taken(source, open)) {
                    resolve(source, key, open, 0);
                }
            }
        }
        m_found = &keys;
    }
    void scanReadsOf(const std::string& function) { scanReadsOf(function, keys); }

    // Whether the value that the read at `open` gives is turned into an
    // integer: inside a conversion's arguments, or kept in a variable (or
    // the read's text argument) that a conversion takes further on in the
    // block, or that a function it is passed to converts.
    bool turnedIntoInteger(const Source& source, size_t open) const
    {
        const std::string& text = source.text;
        const size_t close = closing(text, open);
        for (const char* conversion : kToInteger) {
            for (size_t at : callsOf(text, conversion)) {
                if (at < open && closing(text, at) > close) {
                    return true;
                }
            }
        }
        std::set<std::string> holding;
        const std::vector<std::string> given = arguments(text, open);
        if (given.size() > 1 && isIdentifier(given.back())) {
            holding.insert(given.back());
        }
        // `name = read(...)`, `name(read(...))` or `name{read(...)}`.
        const size_t mark = text.find_last_not_of(" \t\n", readStart(text, open) - 1);
        if (mark != std::string::npos && (text[mark] == '=' || text[mark] == '(' || text[mark] == '{')
            && (text[mark] != '=' || (mark > 0 && std::string("=!<>").find(text[mark - 1]) == std::string::npos))) {
            size_t end = text.find_last_not_of(" \t\n", mark - 1) + 1;
            size_t start = end;
            while (start > 0 && isWordCharacter(text[start - 1])) {
                --start;
            }
            if (start < end) {
                holding.insert(text.substr(start, end - start));
            }
        }
        return !holding.empty() && convertsFurtherOn(text, close, blockEnd(text, close), holding, true);
    }

    Keys keys;
    std::vector<std::string> unresolved;

private:
    // What turns a stored text or float into an integer.
    static constexpr const char* kToInteger[] = { "atoi", "atol", "atoll", "strtol", "strtoll", "strtoul",
        "strtoull", "stoi", "stol", "stoll", "stoul", "stoull", "from_chars", "sscanf", "lround", "llround",
        "lrint", "static_cast<int>", "static_cast<long>", "static_cast<long long>", "static_cast<int64_t>",
        "static_cast<time_t>", "static_cast<std::time_t>", "intValue", "asInt" };

    // The ")" that closes the "(" at `open`.
    static size_t closing(const std::string& text, size_t open)
    {
        int depth = 0;
        for (size_t i = open; i < text.size(); ++i) {
            if (text[i] == '"') {
                i = std::min(text.find('"', i + 1), text.size());
            } else if (text[i] == '(') {
                ++depth;
            } else if (text[i] == ')' && --depth == 0) {
                return i;
            }
        }
        return text.size();
    }

    // The end of the block the position is in.
    static size_t blockEnd(const std::string& text, size_t at)
    {
        int depth = 0;
        for (size_t i = at; i < text.size(); ++i) {
            if (text[i] == '{') {
                ++depth;
            } else if (text[i] == '}' && --depth < 0) {
                return i;
            }
        }
        return text.size();
    }

    // The start of the read's callee, its object and qualifiers included
    // (`defaults.stringForKey`, `store->getStringForKey`).
    static size_t readStart(const std::string& text, size_t open)
    {
        size_t start = open;
        while (start > 0
            && (isWordCharacter(text[start - 1]) || text[start - 1] == '.' || text[start - 1] == ':'
                || (text[start - 1] == '>' && start > 1 && text[start - 2] == '-'))) {
            start -= text[start - 1] == '>' ? 2 : 1;
        }
        return start;
    }

    // Whether a conversion in [from, to) takes a variable of `holding`, or
    // (when `follow`) a function it is passed to whole converts it.
    bool convertsFurtherOn(const std::string& text, size_t from, size_t to, std::set<std::string> holding,
        bool follow) const
    {
        const std::string span = text.substr(from, to - from);
        // `other = ...name...;` holds it too.
        for (int round = 0; round < 2; ++round) {
            for (size_t at = span.find('='); at != std::string::npos; at = span.find('=', at + 1)) {
                if (at == 0 || std::string("=!<>").find(span[at - 1]) != std::string::npos || span[at + 1] == '=') {
                    continue;
                }
                const std::string right = span.substr(at + 1, span.find(';', at) - at - 1);
                if (!mentionsAny(right, holding)) {
                    continue;
                }
                size_t end = span.find_last_not_of(" \t\n", at - 1) + 1;
                size_t start = end;
                while (start > 0 && isWordCharacter(span[start - 1])) {
                    --start;
                }
                holding.insert(span.substr(start, end - start));
            }
        }
        for (const char* conversion : kToInteger) {
            for (size_t call : callsOf(span, conversion)) {
                const std::vector<std::string> given = arguments(span, call);
                if (std::any_of(given.begin(), given.end(),
                        [&](const std::string& argument) { return mentionsAny(argument, holding); })) {
                    return true;
                }
            }
        }
        if (!follow) {
            return false;
        }
        for (size_t at = 0; at < span.size(); ++at) {
            if (span[at] != '(' || at == 0 || !isWordCharacter(span[at - 1])) {
                continue;
            }
            size_t start = at;
            while (start > 0 && isWordCharacter(span[start - 1])) {
                --start;
            }
            const std::vector<std::string> given = arguments(span, at);
            for (size_t i = 0; i < given.size(); ++i) {
                std::string whole = given[i];
                if (whole.size() > 8 && whole.compare(whole.size() - 8, 8, ".c_str()") == 0) {
                    whole.resize(whole.size() - 8);
                }
                if (holding.count(whole) && definitionConverts(span.substr(start, at - start), i)) {
                    return true;
                }
            }
        }
        return false;
    }

    static bool mentionsAny(const std::string& text, const std::set<std::string>& words)
    {
        return std::any_of(
            words.begin(), words.end(), [&](const std::string& word) { return !wordsAt(text, word).empty(); });
    }

    // Whether a definition of the function converts its parameter `index`.
    bool definitionConverts(const std::string& function, size_t index) const
    {
        for (const Source& source : m_sources) {
            const std::string& text = source.text;
            for (size_t open : callsOf(text, function)) {
                size_t body = skipBlanks(text, closing(text, open) + 1);
                if (text.compare(body, 5, "const") == 0) {
                    body = skipBlanks(text, body + 5);
                }
                const std::vector<std::string> parameters = arguments(text, open);
                if (body >= text.size() || text[body] != '{' || index >= parameters.size()) {
                    continue;
                }
                std::string parameter = parameters[index].substr(0, parameters[index].find('='));
                parameter = parameter.substr(0, parameter.find_last_not_of(" \t\n") + 1);
                size_t start = parameter.size();
                while (start > 0 && isWordCharacter(parameter[start - 1])) {
                    --start;
                }
                if (start < parameter.size()
                    && convertsFurtherOn(text, body + 1, blockEnd(text, body + 1), { parameter.substr(start) }, false)) {
                    return true;
                }
            }
        }
        return false;
    }

    // The "(" of every call of the function.
    static std::vector<size_t> callsOf(const std::string& text, const std::string& function)
    {
        std::vector<size_t> opens;
        for (size_t at : wordsAt(text, function)) {
            const size_t open = skipBlanks(text, at + function.size());
            if (open < text.size() && text[open] == '(') {
                opens.push_back(open);
            }
        }
        return opens;
    }

    static std::string where(const Source& source, size_t at)
    {
        return source.path + ":"
            + std::to_string(
                std::count(source.text.begin(), source.text.begin() + static_cast<long>(at), '\n') + 1);
    }

    static bool isDeclaration(const std::string& argument)
    {
        for (const char* type : { "const ", "char", "std::string" }) {
            if (argument.rfind(type, 0) == 0) {
                return true;
            }
        }
        return false;
    }

    void resolve(const Source& source, const std::string& argument, size_t at, int depth)
    {
        const std::string place = where(source, at);
        if (const std::optional<std::string> key = literalAt(argument, 0);
            key && key->size() + 2 == argument.size()) {
            m_found->emplace(*key, place);
            return;
        }
        // A few functions deep at most: a function that passes its key on
        // to itself is not followed round for ever.
        bool followed = false;
        const size_t scope = argument.rfind("::");
        if (depth < 4 && isIdentifier(argument)) {
            followed = constant(source, argument, place) || parameter(source, argument, at, depth)
                || constantAnywhere(argument, place);
        } else if (depth < 4 && scope != std::string::npos && isIdentifier(argument.substr(scope + 2))) {
            // Class::kKey: a constant of another file.
            followed = constantAnywhere(argument.substr(scope + 2), place);
        } else if (depth < 4) {
            followed = keyFunction(source, argument, place);
        }
        if (!followed) {
            unresolved.push_back(place + ": " + argument);
        }
    }

    // const ... NAME = "key"; (or NAME[] = "key";, NAME { "key" }) in the
    // file.
    bool constant(const Source& file, const std::string& name, const std::string& place)
    {
        const std::string& text = file.text;
        for (size_t at : wordsAt(text, name)) {
            const size_t lineStart = text.rfind('\n', at) + 1;
            size_t next = skipBlanks(text, at + name.size());
            if (text.compare(next, 2, "[]") == 0) {
                next = skipBlanks(text, next + 2);
            }
            if (text.substr(lineStart, at - lineStart).find("const") == std::string::npos
                || next >= text.size() || (text[next] != '=' && text[next] != '{')) {
                continue;
            }
            const size_t value = skipBlanks(text, next + 1);
            if (const std::optional<std::string> key = literalAt(text, value)) {
                const size_t after = skipBlanks(text, value + key->size() + 2);
                if (after < text.size() && (text[after] == ';' || text[after] == '}')) {
                    m_found->emplace(*key, place);
                    return true;
                }
            }
        }
        return false;
    }

    bool constantAnywhere(const std::string& name, const std::string& place)
    {
        return std::any_of(m_sources.begin(), m_sources.end(),
            [&](const Source& file) { return constant(file, name, place); });
    }

    // A text parameter of the function around the read: what its callers in
    // the file pass in its place.
    bool parameter(const Source& source, const std::string& name, size_t read, int depth)
    {
        const std::string& text = source.text;
        // The parameter: the last `char* name` or `string& name` before the read.
        size_t declared = std::string::npos;
        for (size_t at : wordsAt(text, name)) {
            if (at == 0 || at > read) {
                continue;
            }
            const size_t typeEnd = text.find_last_not_of(" \t\n*&", at - 1);
            if (typeEnd != std::string::npos && typeEnd >= 5 && typeEnd != at - 1
                && (text.compare(typeEnd - 3, 4, "char") == 0
                    || text.compare(typeEnd - 5, 6, "string") == 0)) {
                declared = at;
            }
        }
        if (declared == std::string::npos) {
            return false;
        }
        // Its place in the list, and the function's name before the list.
        int index = 0;
        int nested = 0;
        size_t open = declared;
        for (;;) {
            if (open == 0) {
                return false;
            }
            const char c = text[--open];
            if (c == ')') {
                ++nested;
            } else if (c == '(' && nested == 0) {
                break;
            } else if (c == '(') {
                --nested;
            } else if (nested == 0 && (c == ';' || c == '{' || c == '}')) {
                return false; // not a parameter
            } else if (nested == 0 && c == ',') {
                ++index;
            }
        }
        size_t nameEnd = open;
        while (nameEnd > 0 && std::isspace(static_cast<unsigned char>(text[nameEnd - 1]))) {
            --nameEnd;
        }
        size_t nameStart = nameEnd;
        while (nameStart > 0 && isWordCharacter(text[nameStart - 1])) {
            --nameStart;
        }
        const std::string function = text.substr(nameStart, nameEnd - nameStart);
        bool passed = false;
        for (size_t call : callsOf(text, function)) {
            const std::vector<std::string> given = arguments(text, call);
            if (call != open && static_cast<int>(given.size()) > index && !isDeclaration(given[index])) {
                resolve(source, given[index], call, depth + 1);
                passed = true;
            }
        }
        return isIdentifier(function) && passed;
    }

    // F() naming a key function of the file, F() [const] { ... }: every text
    // it returns.
    bool keyFunction(const Source& source, const std::string& argument, const std::string& place)
    {
        const size_t open = argument.find('(');
        const std::string function = argument.substr(0, open);
        if (open == std::string::npos || !isIdentifier(function) || argument.substr(open) != "()") {
            return false;
        }
        const std::string& text = source.text;
        for (size_t call : callsOf(text, function)) {
            size_t body = skipBlanks(text, text.find(')', call) + 1);
            if (text.compare(body, 5, "const") == 0) {
                body = skipBlanks(text, body + 5);
            }
            if (body >= text.size() || text[body] != '{') {
                continue;
            }
            bool found = false;
            for (size_t at = body; at < text.size() && text[at] != '}'; ++at) {
                if (const std::optional<std::string> key = literalAt(text, at)) {
                    m_found->emplace(*key, place);
                    found = true;
                    at += key->size() + 1;
                }
            }
            return found;
        }
        return false;
    }

    std::vector<Source> m_sources;
    Keys* m_found = &keys;
};

} // namespace

namespace {

// The reads through a constant, a parameter and a key function, one each:
// should the scan lose a way of naming a key, it fails here.
constexpr const char* kFoundEachWay[]
    = { "SessionTime", "DRSettledPrize", "GemNum", "GoldenTroutRemainingTime" };

// The stores' own code: the bounded reader and what it stands on read their
// entries every way, and getIntegerSetting holds what they give.
constexpr const char* kStoresOwnCode[] = { "game/settings/SettingsAPI.cpp",
    "game/settings/UserDefaultDataManager.cpp", "game/settings/UserDefaultDataManager_ios.cpp",
    "engine2d/platform/linux/UserDefaults.cpp", "engine2d/support/user_default/CCUserDefault.cpp" };

// Integer reads of a store other than getIntegerSetting, which holds what
// it reads to the key's bound.
constexpr const char* kIntegerReaders[] = { "integerForKey", "getIntegerForKey" };
// Reads of texts (enciphered ones too) and floats, which a caller may turn
// into an integer.
constexpr const char* kTextAndFloatReaders[] = { "readStringSetting", "stringForKey", "getStringForKey",
    "readValue", "readValueForKey", "getFloatSetting", "floatForKey", "getFloatForKey" };
// A number read from a text and converted by the function it is passed
// to: should the scan lose that way, it fails here.
constexpr const char* kFoundFromTexts[] = { "expiration_Date" };

bool isStoresOwn(const Source& source)
{
    return std::any_of(std::begin(kStoresOwnCode), std::end(kStoresOwnCode),
        [&source](const char* path) { return source.path == path; });
}

class StoredIntegersTest : public velorin_test::LaunchedApplicationTest {
protected:
    void SetUp() override
    {
        LaunchedApplicationTest::SetUp();
        engine2d::setDeviceProfile({ false, 1.0f });
        for (const char* server : kServers) {
            setenv((std::string("VELORIN_SETTING_") + server).c_str(), "http://127.0.0.1:9", 1);
        }
        ShellLibraries::install(&libraries);
    }

    void TearDown() override
    {
        application.reset();
        InputPump::reset();
        ShellLibraries::install(nullptr);
        engine2d::CCUserDefault::purgeSharedUserDefault();
        GamePreference::purgeSharedGamePreference();
        for (const char* server : kServers) {
            unsetenv((std::string("VELORIN_SETTING_") + server).c_str());
        }
        LaunchedApplicationTest::TearDown();
    }

    // Planted in the file the next launch reads.
    void forgetWhatTheProcessKept() override
    {
        MainMenuSceneBase::resetProcessState();
        plant();
    }

    // Each launch a new run, which says again what it holds.
    void plant()
    {
        for (const KeyScan::Keys* keys : { &scan.keys, &numbersFromTexts }) {
            for (const auto& [key, place] : *keys) {
                setIntegerSetting(key.c_str(), planted);
            }
        }
        ASSERT_TRUE(synchronizeSettings());
        engine2d::UserDefaults::resetStandardUserDefaults();
    }

    // Frames as the engine's run draws them, until the condition holds or
    // the frames run out; false then.
    template <typename Condition> bool framesUntil(int most, Condition condition)
    {
        for (int i = 0; i < most; ++i) {
            if (condition()) {
                return true;
            }
            engine2d::FrameClock::advance();
            director->mainLoop();
        }
        return condition();
    }

    static constexpr const char* kServers[] = { "GameServer", "RewardHost", "StatisticsServer", "AdServer",
        "SwitchingServer", "AccountServer", "CrossPromotionServer", "WeiboGameHost", "WeiboApiHost" };

    KeyScan scan { gameSources() };
    KeyScan::Keys numbersFromTexts;
    int planted = 0;
    LinkedLibraries libraries;
};

} // namespace

TEST_F(StoredIntegersTest, EveryIntegerTheGameReadsIsBoundedAndTheGamePlaysOnItsExtremes)
{
    scan.scanReadsOf("getIntegerSetting");
    ASSERT_FALSE(scan.keys.empty()) << "no read of an integer setting found under " << VELORIN_SOURCE_DIR;
    EXPECT_TRUE(scan.unresolved.empty()) << "reads whose key the scan cannot tell (name it with a literal or "
                                            "a constant):\n"
                                         << ::testing::PrintToString(scan.unresolved);
    for (const char* key : kFoundEachWay) {
        EXPECT_EQ(scan.keys.count(key), 1u) << key;
    }
    for (const auto& [key, place] : scan.keys) {
        EXPECT_NE(SettingBounds::of(key), nullptr) << key << ", read at " << place << ", has no bound";
    }
    // Every other integer read of a store goes round the bounds.
    KeyScan::Keys pastTheBounds;
    for (const char* reader : kIntegerReaders) {
        scan.scanReadsOf(reader, pastTheBounds, [](const Source& source, size_t) { return !isStoresOwn(source); });
    }
    for (const auto& [key, place] : pastTheBounds) {
        ADD_FAILURE() << key << " is read as an integer at " << place
                      << " past getIntegerSetting, which holds it to its bound";
    }
    // A number read from a text or a float can only be held where it is
    // read: it must be one the game only compares or keeps whole.
    for (const char* reader : kTextAndFloatReaders) {
        scan.scanReadsOf(reader, numbersFromTexts, [this](const Source& source, size_t open) {
            return !isStoresOwn(source) && scan.turnedIntoInteger(source, open);
        });
    }
    for (const char* key : kFoundFromTexts) {
        EXPECT_EQ(numbersFromTexts.count(key), 1u) << key;
    }
    for (const auto& [key, place] : numbersFromTexts) {
        const SettingBounds::Bound* bound = SettingBounds::of(key);
        EXPECT_TRUE(bound && bound->hold == SettingBounds::Hold::Whole)
            << key << ", read as a text or float and turned into an integer at " << place
            << ", is not one kept whole";
    }
    EXPECT_TRUE(scan.unresolved.empty()) << ::testing::PrintToString(scan.unresolved);
    for (const SettingBounds::Bound& bound : SettingBounds::all()) {
        EXPECT_EQ(scan.keys.count(std::string(bound.key)) + numbersFromTexts.count(std::string(bound.key)), 1u)
            << bound.key << " is bounded but never read";
    }

    velorin_test::AssertCounter asserts;
    for (const int value : { INT_MAX, INT_MIN, -1 }) {
        SCOPED_TRACE(value);
        velorin_test::ReportLog log;
        planted = value;
        if (!application) {
            plant();
            launch();
        } else {
            relaunch();
        }
        // The main menu's start plays the stored stage.
        StartMenuLayerBase* menu = nullptr;
        ASSERT_TRUE(framesUntil(60 * 20, [&menu] {
            MainMenuSceneBase* scene = StartMenuLayerBase::currentMainMenuScene();
            menu = scene ? dynamic_cast<StartMenuLayerBase*>(scene->getStartMenu()) : nullptr;
            return menu != nullptr;
        }));
        menu->onStart();
        ASSERT_TRUE(framesUntil(60 * 20, [] { return GameSceneBase::sharedGameScene() != nullptr; }));
        framesUntil(30, [] { return false; });
        // The launch read what was planted.
        EXPECT_NE(log.text().find("stored SessionTime of " + std::to_string(value)), std::string::npos)
            << log.text();
    }
    EXPECT_TRUE(asserts.empty()) << asserts.lastMessage();
}
