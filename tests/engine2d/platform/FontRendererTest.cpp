#include "engine2d/platform/FontRenderer.h"

#include "tests/support/TempHome.h"

#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace engine2d;

namespace {

bool endsWith(const std::string& text, const std::string& tail)
{
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

TEST(FontRendererTest, PlatformNamesMapToSystemFaces)
{
    EXPECT_TRUE(endsWith(FontRenderer::fontFileFor("Helvetica"), "/DejaVuSans.ttf"));
    EXPECT_TRUE(endsWith(FontRenderer::fontFileFor("Arial"), "/DejaVuSans.ttf"));
    EXPECT_TRUE(endsWith(FontRenderer::fontFileFor("Arial Rounded MT Bold"), "/DejaVuSans-Bold.ttf"));
    EXPECT_TRUE(endsWith(FontRenderer::fontFileFor("MarkerFelt-Wide"), "/DejaVuSans-Bold.ttf"));
    // An installed font is found by its family name (its regular face) or its full name.
    EXPECT_TRUE(endsWith(FontRenderer::fontFileFor("DejaVu Serif"), "/DejaVuSerif.ttf"));
    EXPECT_TRUE(endsWith(FontRenderer::fontFileFor("DejaVu Serif Bold"), "/DejaVuSerif-Bold.ttf"));
    // Unknown names take the face of "MarkerFelt-Wide", not whatever fontconfig substitutes.
    EXPECT_EQ(
        FontRenderer::fontFileFor("No Such Font Anywhere"), FontRenderer::fontFileFor("MarkerFelt-Wide"));
    EXPECT_EQ(FontRenderer::fontFileFor(nullptr), FontRenderer::fontFileFor("MarkerFelt-Wide"));
    EXPECT_EQ(FontRenderer::create("Helvetica", 0), nullptr);
}

// Under the leak checker, in processes of their own started afresh, whose
// end the checker judges. The sanitizer settings suppress only the font
// library's own leak by the function it comes from: the game's lookups of
// every kind end clean, a pattern forgotten on purpose fails the run with
// a leak report, and the library's leak under a user rule it refuses does
// not, where the checker unwinds through the library.
#if defined(__SANITIZE_ADDRESS__)

// Every road of the game's font lookups: a platform name, an installed
// family, a face by its full name (a listing of every font), an unknown
// name, and a face opened, measured and drawn.
void lookUpEveryKindOfFont()
{
    for (const char* name :
        { "Helvetica", "Helvetica-Bold", "DejaVu Serif", "DejaVu Serif Bold", "No Such Font" }) {
        FontRenderer::fontFileFor(name);
    }
    if (auto font = FontRenderer::create("Arial", 16)) {
        std::vector<unsigned char> rgba(64 * 32 * 4, 0);
        font->draw("Hi", rgba.data(), 64, 32, 0, 64, TextAlignment::Left);
    }
}

// Out of line, so that no live frame still holds the pattern at exit.
__attribute__((noinline)) void forgetAPattern()
{
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>("Forgotten"));
}

bool failed(int status) { return !(WIFEXITED(status) && WEXITSTATUS(status) == 0); }

TEST(FontRendererTest, TheLeakCheckerPassesTheGamesLookupsAndReportsAForgottenPattern)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            lookUpEveryKindOfFont();
            std::exit(0);
        },
        testing::ExitedWithCode(0), "");
    EXPECT_EXIT(
        {
            lookUpEveryKindOfFont();
            forgetAPattern();
            lookUpEveryKindOfFont();
            std::exit(0);
        },
        failed, "detected memory leaks");
}

TEST(FontRendererTest, ALeakOfTheFontLibraryItselfDoesNotFailTheRun)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    velorin_test::TempHome home;
    const std::string config = home.path() + "/config";
    std::filesystem::create_directories(config + "/fontconfig");
    std::ofstream(config + "/fontconfig/fonts.conf")
        << R"(<fontconfig><match target="pattern"><edit name="family" mode="assign"><int>1</int></edit></match>)"
        << "</fontconfig>";
    // The child unwinds through the library, which keeps no frame pointers,
    // so that the stack names the function the suppression names.
    const char* options = std::getenv("ASAN_OPTIONS");
    const std::string previous = options ? options : "";
    setenv("ASAN_OPTIONS", (previous + (previous.empty() ? "" : ":") + "fast_unwind_on_malloc=0").c_str(), 1);
    EXPECT_EXIT(
        {
            setenv("XDG_CONFIG_HOME", config.c_str(), 1);
            for (const char* name : { "Helvetica", "Helvetica-Bold", "DejaVu Serif", "No Such Font" }) {
                FontRenderer::fontFileFor(name);
            }
            std::exit(0);
        },
        testing::ExitedWithCode(0), "");
    if (options) {
        setenv("ASAN_OPTIONS", previous.c_str(), 1);
    } else {
        unsetenv("ASAN_OPTIONS");
    }
}

#endif

TEST(FontRendererTest, WrapsAtSpacesAndBreaksLongWordsWithProgress)
{
    auto font = FontRenderer::create("Helvetica", 20);
    ASSERT_NE(font, nullptr);
    int line = font->lineHeight();
    EXPECT_GE(line, 20);
    TextSize one = font->measure("word", 0, 0);
    TextSize two = font->measure("word word", 0, 0);
    EXPECT_EQ(one.height, line);
    EXPECT_GT(two.width, 2 * one.width);

    // Room for one word only: two lines, each as wide as the word.
    TextSize wrapped = font->measure("word word", one.width + 2, 0);
    EXPECT_EQ(wrapped.width, one.width);
    EXPECT_EQ(wrapped.height, 2 * line);

    // A width below one character still places a character on every line.
    TextSize narrow = font->measure("WWWW", 1, 0);
    EXPECT_EQ(narrow.height, 4 * line);

    // Only the lines that fit the height limit count, but never fewer than one.
    EXPECT_EQ(font->measure("WWWW", 1, 2 * line + 3).height, 2 * line);
    EXPECT_EQ(font->measure("WWWW", 1, 3).height, line);

    // "\n" starts a new line.
    EXPECT_EQ(font->measure("a\nb\nc", 0, 0).height, 3 * line);
}

// Columns that hold any ink in a white-on-transparent RGBA buffer.
std::pair<int, int> inkColumns(const std::vector<unsigned char>& rgba, int width, int height)
{
    int first = width, last = -1;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (rgba[(y * width + x) * 4 + 3] > 0) {
                first = std::min(first, x);
                last = std::max(last, x);
            }
        }
    }
    return { first, last };
}

TEST(FontRendererTest, DrawsWhitePremultipliedTextAligned)
{
    auto font = FontRenderer::create("Arial", 16);
    ASSERT_NE(font, nullptr);
    const int width = 200, height = 40;
    int textWidth = font->measure("Hi", 0, 0).width;
    int previousFirst = -1;
    for (TextAlignment alignment : { TextAlignment::Left, TextAlignment::Center, TextAlignment::Right }) {
        std::vector<unsigned char> rgba(width * height * 4, 0);
        font->draw("Hi", rgba.data(), width, height, 0, width, alignment);
        auto [first, last] = inkColumns(rgba, width, height);
        ASSERT_LE(first, last);
        EXPECT_GT(first, previousFirst);
        previousFirst = first;
        if (alignment == TextAlignment::Left) {
            EXPECT_LT(first, 4);
        } else if (alignment == TextAlignment::Center) {
            EXPECT_NEAR((first + last) / 2.0, width / 2.0, 4);
        } else {
            EXPECT_GE(last, width - 4);
        }
        EXPECT_LE(last - first, textWidth + 2);
        for (size_t i = 0; i < rgba.size(); i += 4) {
            for (int c = 0; c < 3; ++c) {
                ASSERT_EQ(rgba[i + c], rgba[i + 3]);
            }
        }
    }
}

TEST(FontRendererTest, ChineseAndJapaneseComeFromTheCjkFace)
{
    auto font = FontRenderer::create("Arial Rounded MT Bold", 24);
    ASSERT_NE(font, nullptr);
    for (const char* text : { "中文", "ひらがな" }) {
        TextSize size = font->measure(text, 0, 0);
        EXPECT_GT(size.width, 24) << text;
        std::vector<unsigned char> rgba(size.width * size.height * 4, 0);
        font->draw(text, rgba.data(), size.width, size.height, 0, size.width, TextAlignment::Left);
        int inked = 0;
        for (size_t i = 3; i < rgba.size(); i += 4) {
            inked += rgba[i] > 128;
        }
        EXPECT_GT(inked, 40) << text;
    }
    // CJK text wraps between characters.
    TextSize single = font->measure("中", 0, 0);
    EXPECT_EQ(font->measure("中中中", single.width + 1, 0).height, 3 * font->lineHeight());
}

} // namespace
