/*
 * Tests how Locale maps POSIX locale names to language identifiers and builds the
 * preferred-language list from the environment. A fixture clears the locale variables before each
 * environment test and restores them afterwards, so each result depends only on what the test
 * sets.
 */
#include "engine2d/platform/Locale.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <optional>
#include <string>

namespace {

using engine2d::Locale::identifierFromPosixLocale;
using engine2d::Locale::preferredLanguages;

// Sets the locale variables for one test and puts the old values back.
class LocaleEnvironment : public ::testing::Test {
protected:
    static constexpr const char* kVariables[]
        = { "VELORIN_LANGUAGE", "LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG" };

    void SetUp() override
    {
        for (const char* name : kVariables) {
            const char* value = std::getenv(name);
            // An unset variable is saved as nullopt, so TearDown unsets it again instead of
            // setting it to an empty string.
            m_saved[name] = value ? std::optional<std::string>(value) : std::nullopt;
            unsetenv(name);
        }
    }

    void TearDown() override
    {
        for (const auto& [name, value] : m_saved) {
            if (value) {
                setenv(name.c_str(), value->c_str(), 1);
            } else {
                unsetenv(name.c_str());
            }
        }
    }

private:
    std::map<std::string, std::optional<std::string>> m_saved;
};

TEST(LocaleIdentifier, MapsPosixNamesToLanguageIdentifiers)
{
    // The codeset after the dot and the modifier after @ are dropped. Chinese keeps a script: CN,
    // SG and bare zh give zh-Hans, TW and MO give zh-Hant, and HK gives zh-HK. C and POSIX give
    // en.
    const std::pair<const char*, const char*> cases[] = {
        { "en_US.UTF-8", "en" },
        { "fr_CA.UTF-8", "fr" },
        { "ja_JP.eucJP", "ja" },
        { "de", "de" },
        { "ru_RU.UTF-8@euro", "ru" },
        { "zh_CN.UTF-8", "zh-Hans" },
        { "zh_SG", "zh-Hans" },
        { "zh", "zh-Hans" },
        { "zh_TW.UTF-8", "zh-Hant" },
        { "zh_MO", "zh-Hant" },
        { "zh_HK.UTF-8", "zh-HK" },
        { "C", "en" },
        { "POSIX", "en" },
        { "C.UTF-8", "en" },
        { "", "" },
    };
    for (const auto& [name, identifier] : cases) {
        EXPECT_EQ(identifierFromPosixLocale(name), identifier) << name;
    }
}

TEST_F(LocaleEnvironment, SettingOverridesLocaleAndIsTakenVerbatim)
{
    setenv("LANG", "ja_JP.UTF-8", 1);
    setenv("VELORIN_LANGUAGE", "en-US:fr", 1);
    // VELORIN_LANGUAGE outranks LANG and is split on colons or commas, with entries kept as
    // written, so en-US is not cut to en.
    EXPECT_EQ(preferredLanguages(), (std::vector<std::string> { "en-US", "fr" }));
    setenv("VELORIN_LANGUAGE", "zh-Hant,en", 1);
    EXPECT_EQ(preferredLanguages(), (std::vector<std::string> { "zh-Hant", "en" }));
}

TEST_F(LocaleEnvironment, LocaleVariablesInOrderOfPrecedence)
{
    // With nothing set the list is just en. Each setenv below adds a stronger variable that wins
    // over the ones set before it.
    EXPECT_EQ(preferredLanguages(), std::vector<std::string> { "en" });
    setenv("LANG", "de_DE.UTF-8", 1);
    EXPECT_EQ(preferredLanguages(), std::vector<std::string> { "de" });
    setenv("LC_MESSAGES", "it_IT.UTF-8", 1);
    EXPECT_EQ(preferredLanguages(), std::vector<std::string> { "it" });
    setenv("LC_ALL", "zh_TW.UTF-8", 1);
    EXPECT_EQ(preferredLanguages(), std::vector<std::string> { "zh-Hant" });
    setenv("LANGUAGE", "es_ES:zh_CN", 1);
    // LANGUAGE is a colon-separated list, and each entry is mapped like a POSIX name.
    EXPECT_EQ(preferredLanguages(), (std::vector<std::string> { "es", "zh-Hans" }));
}

} // namespace
