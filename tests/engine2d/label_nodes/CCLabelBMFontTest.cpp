/*
 * Loads BMFont descriptions from the fixture's bundle through the shared configuration cache and
 * checks what they yield. The checks cover the metrics read, CRLF line ends, caching until purge,
 * and missing or malformed input. CCLabelBMFont labels built on test.fnt are then checked for
 * glyph placement, line stacking, sprite reuse when the text changes, missing characters,
 * width-limited breaking, alignment, and tint reaching the glyphs. A glyph's tag is its
 * character's index in the text. A utf8ToUtf16 table closes the file.
 */
#include "engine2d/label_nodes/CCLabelBMFont.h"

#include "engine2d/cocoa/CCArray.h"
#include "engine2d/sprite_nodes/CCSprite.h"
#include "tests/support/FontFixture.h"
#include "tests/support/ReportLog.h"

#include <string>
#include <vector>

using namespace engine2d;

namespace {

class LabelBMFontTest : public velorin_test::FontFixture {
protected:
    // A failed load marks the test as failed, yet still returns the null label to the caller.
    CCLabelBMFont* label(const char* text)
    {
        CCLabelBMFont* made = CCLabelBMFont::labelWithString(text, "test.fnt");
        EXPECT_NE(made, nullptr);
        return made;
    }

    // A character with no sprite, such as a newline or one the font lacks, leaves its tag with no
    // child, so this returns null for it.
    static CCSprite* glyph(CCLabelBMFont* label, int tag)
    {
        return static_cast<CCSprite*>(label->getChildByTag(tag));
    }

    // The centres' x of the visible glyphs, in tag order.
    static std::vector<float> xs(CCLabelBMFont* label)
    {
        std::vector<float> result;
        for (unsigned i = 0; i < label->getChildren()->count(); ++i) {
            auto* sprite = static_cast<CCSprite*>(label->getChildren()->objectAtIndex(i));
            if (sprite->isVisible()) {
                result.push_back(sprite->getPositionX());
            }
        }
        return result;
    }
};

TEST_F(LabelBMFontTest, TheDescriptionIsReadWithItsMetrics)
{
    CCBMFontConfiguration* font = loadFontConfiguration("test.fnt");
    EXPECT_EQ(font->getCommonHeight(), 10u);
    EXPECT_EQ(font->characterCount(), 9u);
    ASSERT_NE(font->characterDefinition('W'), nullptr);
    EXPECT_TRUE(font->characterDefinition('W')->rect.equals(CCRect(0, 20, 64, 10)));
    EXPECT_EQ(font->characterDefinition('W')->xAdvance, 64);
    EXPECT_EQ(font->getPadding().top, 1);
    EXPECT_EQ(font->getPadding().left, 4);
    // Kerning is read per pair: A followed by B is pulled in by one.
    EXPECT_EQ(font->kerningAmount('A', 'B'), -1);
    // The page image's name is resolved against the bundle's directory.
    EXPECT_EQ(font->getAtlasName(), bundle.path() + "/test.png");
}

TEST_F(LabelBMFontTest, CarriageReturnLineEndsReadLikeLineFeeds)
{
    bundle.write("crlf.fnt", fontDescription("\r\n"));
    CCBMFontConfiguration* font = loadFontConfiguration("crlf.fnt");
    EXPECT_EQ(font->getCommonHeight(), 10u);
    EXPECT_EQ(font->characterCount(), 9u);
    EXPECT_EQ(font->characterDefinition('A')->xAdvance, 8);
    EXPECT_EQ(font->getAtlasName(), bundle.path() + "/test.png");
    EXPECT_NE(CCLabelBMFont::labelWithString("AB", "crlf.fnt"), nullptr);
}

TEST_F(LabelBMFontTest, DescriptionsAreParsedOnceUntilPurged)
{
    EXPECT_EQ(loadFontConfiguration("test.fnt")->getCommonHeight(), 10u);
    // The file on disk now says 12, but the cached configuration still answers 10 until
    // purgeCachedData drops it.
    bundle.write("test.fnt", fontDescription("\n", 12));
    EXPECT_EQ(loadFontConfiguration("test.fnt")->getCommonHeight(), 10u);
    CCLabelBMFont::purgeCachedData();
    EXPECT_EQ(loadFontConfiguration("test.fnt")->getCommonHeight(), 12u);
}

TEST_F(LabelBMFontTest, AMissingFileGivesAnEmptyFontAndNoLabel)
{
    // A missing file still yields a configuration, one with no characters; only the label is
    // refused.
    CCBMFontConfiguration* font = loadFontConfiguration("missing.fnt");
    EXPECT_EQ(font->characterCount(), 0u);
    EXPECT_TRUE(asserts.lastReportFrom("parseConfigFile"));
    EXPECT_EQ(CCLabelBMFont::labelWithString("A", "missing.fnt"), nullptr);
}

TEST_F(LabelBMFontTest, APageLineWithoutAnIdIsSkippedWithOneLine)
{
    // A "page" line with no id is appended after a valid description, so the earlier page's atlas
    // name must survive.
    bundle.write("pageless.fnt", fontDescription() + "page id\n");
    velorin_test::ReportLog log;
    CCBMFontConfiguration* font = loadFontConfiguration("pageless.fnt");
    EXPECT_EQ(font->getAtlasName(), bundle.path() + "/test.png");
    EXPECT_EQ(log.lines().size(), 1u) << log.text();
    EXPECT_NE(CCLabelBMFont::labelWithString("AB", "pageless.fnt"), nullptr);
}

TEST_F(LabelBMFontTest, ALineHeightBeyondTheLimitIsRefusedWithOneLine)
{
    // 2147483648 is 2^31, one past the largest int, so the line is refused and the earlier height
    // of 10 holds.
    bundle.write(
        "tall.fnt", fontDescription() + "common lineHeight=2147483648 base=8 scaleW=64 scaleH=64 pages=1\n");
    velorin_test::ReportLog log;
    EXPECT_EQ(loadFontConfiguration("tall.fnt")->getCommonHeight(), 10u);
    EXPECT_EQ(log.lines().size(), 1u) << log.text();
    CCLabelBMFont* two = CCLabelBMFont::labelWithString("A\nB", "tall.fnt");
    ASSERT_NE(two, nullptr);
    EXPECT_FLOAT_EQ(two->getContentSize().height, 20);
}

TEST_F(LabelBMFontTest, LinesStackDownwardsAndATrailingNewlineAddsNone)
{
    CCLabelBMFont* two = label("A\nB");
    EXPECT_FLOAT_EQ(two->getContentSize().height, 20);
    ASSERT_NE(glyph(two, 2), nullptr);
    EXPECT_EQ(glyph(two, 1), nullptr);
    // Two lines of 10 stack downward, with centres at 15 for the first line and 5 for the second;
    // tag 1 is the newline and has no sprite.
    EXPECT_FLOAT_EQ(glyph(two, 0)->getPositionY(), 15);
    EXPECT_FLOAT_EQ(glyph(two, 2)->getPositionY(), 5);

    CCLabelBMFont* one = label("AB\n");
    EXPECT_FLOAT_EQ(one->getContentSize().height, 10);
    // A and B each advance 8, so their centres are 4 and 12 and the width is 16; the trailing
    // newline adds no line.
    EXPECT_FLOAT_EQ(one->getContentSize().width, 16);
    EXPECT_EQ(xs(one), (std::vector<float> { 4, 12 }));
}

TEST_F(LabelBMFontTest, TextChangesReuseAndHideTheGlyphs)
{
    CCLabelBMFont* counter = label("12345");
    CCSprite* fourth = glyph(counter, 3);
    // The sprites for the dropped characters stay as hidden children, so growing back to five
    // characters reuses the same fourth sprite.
    counter->setString("12");
    EXPECT_EQ(counter->getChildren()->count(), 5u);
    EXPECT_FALSE(glyph(counter, 2)->isVisible());
    EXPECT_FALSE(glyph(counter, 4)->isVisible());
    EXPECT_FLOAT_EQ(counter->getContentSize().width, 12);
    counter->setString("12345");
    EXPECT_EQ(glyph(counter, 3), fourth);
    EXPECT_TRUE(fourth->isVisible());

    counter->setString("");
    EXPECT_EQ(xs(counter).size(), 0u);
    // An empty text hides every glyph but leaves the earlier width of 5 x 6 = 30 in place.
    EXPECT_FLOAT_EQ(counter->getContentSize().width, 30); // kept from before
    EXPECT_STREQ(counter->getString(), "");
}

TEST_F(LabelBMFontTest, AMissingCharacterIsReportedAndTakesNoRoom)
{
    CCLabelBMFont* text = label("A?B");
    EXPECT_TRUE(asserts.lastReportFrom("createFontChars"));
    EXPECT_EQ(glyph(text, 1), nullptr);
    // '?' takes no room, so B lands where it would without it, at 12.
    EXPECT_EQ(xs(text), (std::vector<float> { 4, 12 }));
    text->setAlignment(kCCTextAlignmentRight);
}

TEST_F(LabelBMFontTest, WidthLimitedLineBreaking)
{
    struct Case {
        const char* name;
        const char* text;
        bool withoutSpaces;
        std::u16string laidOut;
    };
    // At a limit of 60, seven A's (56) fit and an eighth (64) does not. W is 64 wide, so it is
    // wider than the limit on its own.
    const Case cases[] = {
        { "a word crossing the limit moves whole", "AAAA AAAA AAAA", false, u"AAAA\nAAAA\nAAAA" },
        { "the break falls inside the word", "AAAAAAAAAA", true, u"AAAAAAA\nAAA" },
        { "a line of spaces alone is emptied", "   AAAAAAAAAA", false, u"AAAAAAAAAA" },
        { "a glyph wider than the limit stays alone", "AWA", true, u"A\nW\nA" },
        { "a glyph wider than the limit in a word", "AWA", false, u"AWA" },
        // Characters without a glyph or sprite keep their place in the text.
        { "a character the font lacks", "A?BAB", false, u"A?BAB" },
        { "a character the font lacks, then breaks", "AA?AA AAAA AAAA?", false, u"AA?AA\nAAAA\nAAAA?" },
        { "a character the font lacks inside a broken word", "AAAA?AAAAAA", true, u"AAAA?AAA\nAAA" },
        { "an empty line", "AB\n\nAB", false, u"AB\n\nAB" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CCLabelBMFont* text = label(c.text);
        text->setBreakWithoutSpaces(c.withoutSpaces);
        text->setWidth(60);
        // Breaking changes only the laid-out text; getString still returns the text as given.
        EXPECT_EQ(text->getLaidOutText(), c.laidOut);
        EXPECT_STREQ(text->getString(), c.text);
    }
}

TEST_F(LabelBMFontTest, LinesAlignWithinTheLongestLine)
{
    struct Case {
        CCTextAlignment alignment;
        float bX;
    };
    // The lines are "AA" (16), an empty line and "B" (8). B's centre moves from 4 (left) to 8
    // (centre) to 12 (right), and its tag is 4.
    for (const Case& c : { Case { kCCTextAlignmentLeft, 4 }, Case { kCCTextAlignmentCenter, 8 },
             Case { kCCTextAlignmentRight, 12 } }) {
        SCOPED_TRACE(c.alignment);
        CCLabelBMFont* text = label("AA\n\nB");
        text->setAlignment(c.alignment);
        EXPECT_FLOAT_EQ(glyph(text, 0)->getPositionX(), 4);
        EXPECT_FLOAT_EQ(glyph(text, 1)->getPositionX(), 12);
        EXPECT_FLOAT_EQ(glyph(text, 4)->getPositionX(), c.bX);
        EXPECT_FLOAT_EQ(text->getContentSize().height, 30);
    }
}

TEST_F(LabelBMFontTest, ColourAndOpacityReachEveryGlyph)
{
    CCLabelBMFont* text = label("AB");
    text->setColor(ccColor3B { 255, 0, 0 });
    text->setOpacity(128);
    EXPECT_EQ(glyph(text, 1)->getColor(), (ccColor3B { 255, 0, 0 }));
    EXPECT_EQ(glyph(text, 1)->getOpacity(), 128);
    // A glyph made by a later setString (tag 2 of "BAB") takes on the tint and opacity already
    // set.
    text->setString("BAB");
    EXPECT_EQ(glyph(text, 2)->getOpacity(), 128);
    EXPECT_EQ(glyph(text, 2)->getColor(), (ccColor3B { 255, 0, 0 }));
}

TEST(Utf8ToUtf16, DecodingTable)
{
    struct Case {
        const char* name;
        const char* utf8;
        std::u16string units;
    };
    // Bytes that cannot be decoded become 0xFFFF and decoding goes on. The broken pair C3 28
    // becomes one 0xFFFF, with no '(' after it. U+1F600 keeps only its low 16 bits, 0xF600.
    const Case cases[] = {
        { "ASCII", "AB", u"AB" },
        { "two bytes", "\xC3\xA9", u"\u00E9" },
        { "three bytes", "\xE4\xB8\xAD", u"\u4E2D" },
        { "four bytes keep the low 16 bits",
            "\xF0\x9F\x98\x80"
            "A",
            std::u16string { 0xF600, 'A' } },
        { "a broken continuation byte",
            "\xC3\x28"
            "A",
            std::u16string { 0xFFFF, 'A' } },
        { "a stray continuation byte",
            "\x80"
            "A",
            std::u16string { 0xFFFF, 'A' } },
        { "cut short by the end", "A\xE2\x82", std::u16string { 'A', 0xFFFF } },
        { "0xFE", "\xFE", std::u16string { 0xFFFF } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(utf8ToUtf16(c.utf8), c.units);
    }
}

} // namespace
