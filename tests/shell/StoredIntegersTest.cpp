// Every integer setting the game reads, found in its sources rather than
// listed by hand: each has its bound, and the game launched and played with
// the extremes of an int planted in all of them runs clean under the
// sanitizers. A key added later without a bound fails here.
#include <algorithm>
#include <cctype>
#include <climits>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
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

    void scanReadsOf(const std::string& function)
    {
        for (const Source& source : m_sources) {
            for (size_t open : callsOf(source.text, function)) {
                if (const std::string key = arguments(source.text, open).front(); !isDeclaration(key)) {
                    resolve(source, key, open, 0);
                }
            }
        }
    }

    std::map<std::string, std::string> keys; // key → a place that reads it
    std::vector<std::string> unresolved;

private:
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
            keys.emplace(*key, place);
            return;
        }
        // A few functions deep at most: a function that passes its key on
        // to itself is not followed round for ever.
        bool followed = false;
        if (depth < 4 && isIdentifier(argument)) {
            followed = constant(source, argument, place) || parameter(source, argument, at, depth)
                || constantAnywhere(argument, place);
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
                    keys.emplace(*key, place);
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
                    keys.emplace(*key, place);
                    found = true;
                    at += key->size() + 1;
                }
            }
            return found;
        }
        return false;
    }

    std::vector<Source> m_sources;
};

} // namespace

namespace {

// The reads through a constant, a parameter and a key function, one each:
// should the scan lose a way of naming a key, it fails here.
constexpr const char* kFoundEachWay[]
    = { "SessionTime", "DRSettledPrize", "GemNum", "GoldenTroutRemainingTime" };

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
        for (const auto& [key, place] : scan.keys) {
            setIntegerSetting(key.c_str(), planted);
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
    for (const SettingBounds::Bound& bound : SettingBounds::all()) {
        EXPECT_EQ(scan.keys.count(std::string(bound.key)), 1u) << bound.key << " is bounded but never read";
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
