/*
 * Reads text BMFont descriptions (character rectangles and offsets, kerning pairs, padding, line
 * height, page image) into a configuration that is cached per file name until purged. The label
 * turns its UTF-8 text into UTF-16 units and keeps one sprite child per unit, tagged with the
 * unit's index in the string, and createFontChars positions these sprites along pen lines.
 * updateLabel then optionally wraps lines in breakLines and shifts lines sideways in alignLines.
 * breakLines measures the sprites already laid out, rewrites the string with newlines and rebuilds
 * the sprites without running updateLabel again. The width, alignment, scale and anchor setters
 * each rerun this pass, and the colour and opacity setters apply their value to current children
 * and to the sprites made later.
 */
#include "engine2d/label_nodes/CCLabelBMFont.h"

#include "engine2d/CCDirector.h"
#include "engine2d/cocoa/CCArray.h"
#include "engine2d/cocoa/CCDictionary.h"
#include "engine2d/platform/CCCommon.h"
#include "engine2d/platform/CCConfiguration.h"
#include "engine2d/platform/CCFileUtils.h"
#include "engine2d/platform/Report.h"
#include "engine2d/sprite_nodes/CCSprite.h"
#include "engine2d/support/InputLimits.h"
#include "engine2d/textures/CCTextureAtlas.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string_view>

namespace engine2d {

namespace {

    // Created on the first load and emptied and released by purgeFontConfigurations; a later load
    // creates it again.
    CCDictionary* s_configurations = nullptr;

    // The token that starts where the key first occurs in the line and ends at
    // the next blank or the line's end; empty when the key is missing.
    std::string tokenOf(const std::string& line, const char* key)
    {
        // The match can start anywhere in the line, so the key text is matched as written,
        // including the '=' that callers pass.
        const size_t at = line.find(key);
        if (at == std::string::npos) {
            return {};
        }
        const size_t end = line.find(' ', at);
        return line.substr(at, end == std::string::npos ? std::string::npos : end - at);
    }

    // The number after "key" in the line, read like "key%d" / "key%f"; the
    // fallback when the key is missing or no number follows.
    long integerAfter(const std::string& line, const char* key, long fallback = 0)
    {
        // For "lineHeight=32 base=26" the token is "lineHeight=32" and the result is 32. For
        // "lineHeight= base=26" the token is only the key, strtol reads nothing, and the fallback
        // is returned.
        const std::string token = tokenOf(line, key);
        if (token.empty()) {
            return fallback;
        }
        const char* start = token.c_str() + std::strlen(key);
        char* end = nullptr;
        const long value = std::strtol(start, &end, 10);
        return end == start ? fallback : value;
    }

    float floatAfter(const std::string& line, const char* key)
    {
        const std::string token = tokenOf(line, key);
        // A missing key, or text after the key that is not a number, gives 0.
        return token.empty() ? 0.0f : std::strtof(token.c_str() + std::strlen(key), nullptr);
    }

    bool startsWith(const std::string& line, std::string_view prefix)
    {
        return line.compare(0, prefix.size(), prefix) == 0;
    }

    bool isUnicodeSpace(char16_t c)
    {
        // Covers the ASCII control blanks from tab through carriage return as well as the wider
        // Unicode space set, and is used both to trim line ends and to split words when wrapping.
        return (c >= 9 && c <= 13) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680
            || (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F
            || c == 0x3000;
    }

    void trimTrailingSpace(std::u16string& text)
    {
        while (!text.empty() && isUnicodeSpace(text.back())) {
            text.pop_back();
        }
    }

    // Bytes of the UTF-8 sequence a lead byte starts.
    unsigned sequenceLength(unsigned char lead)
    {
        // ASCII bytes and stray continuation bytes both count as one byte, so the decoder always
        // moves forward.
        if (lead < 0xC0) {
            return 1;
        }
        if (lead < 0xE0) {
            return 2;
        }
        if (lead < 0xF0) {
            return 3;
        }
        if (lead < 0xF8) {
            return 4;
        }
        if (lead < 0xFC) {
            return 5;
        }
        if (lead < 0xFE) {
            return 6;
        }
        // 0xFE and 0xFF start no sequence and also count as one byte.
        return 1;
    }

} // namespace

// The configuration

CCBMFontConfiguration* CCBMFontConfiguration::create(const char* fntFile)
{
    // The init result is not checked: the configuration is returned and cached even when the file
    // could not be read, in which case it has no characters.
    auto* configuration = new CCBMFontConfiguration();
    configuration->initWithFNTfile(fntFile);
    configuration->autorelease();
    return configuration;
}

bool CCBMFontConfiguration::initWithFNTfile(const char* fntFile)
{
    if (!CCAssert(fntFile && *fntFile, "no .fnt file name")) {
        // Always reports success; a null or empty name leaves the configuration without entries.
        return true;
    }
    m_kerning.clear();
    parseConfigFile(fntFile);
    return true;
}

const ccBMFontDef* CCBMFontConfiguration::characterDefinition(unsigned int charID) const
{
    auto found = m_characters.find(charID);
    return found == m_characters.end() ? nullptr : &found->second;
}

int CCBMFontConfiguration::kerningAmount(unsigned int first, unsigned int second) const
{
    // The first character sits in the high 16 bits and the second in the low 16 bits, so first 65
    // and second 86 give 65 * 65536 + 86 = 4259926. An unlisted pair gives 0.
    auto found = m_kerning.find(static_cast<int>(first << 16 | (second & 0xffff)));
    return found == m_kerning.end() ? 0 : found->second;
}

void CCBMFontConfiguration::parseConfigFile(const char* fntFile)
{
    const std::string path = CCFileUtils::fullPathFromRelativePath(fntFile);
    unsigned long size = 0;
    // The unique_ptr owns the file buffer, so the buffer is freed on every return path from here.
    std::unique_ptr<unsigned char[]> data(CCFileUtils::getFileData(path.c_str(), "rb", &size));
    if (!CCAssert(data, "the .fnt file cannot be read")) {
        return;
    }

    // Lines end at line feeds only; a carriage return stays in its line and
    // ends up in the last token, where it does not disturb the numbers.
    const std::string_view text(reinterpret_cast<const char*>(data.get()), size);
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        const std::string line(text.substr(start, end - start));
        // Stepping one past the line feed ends the loop once the last line has been taken.
        start = end + 1;

        if (startsWith(line, "info face")) {
            parseInfoArguments(line);
        } else if (startsWith(line, "common lineHeight")) {
            parseCommonArguments(line, fntFile);
        } else if (startsWith(line, "page id")) {
            parseImageFileName(line, fntFile);
        } else if (startsWith(line, "chars c")) {
            continue;
        } else if (startsWith(line, "char")) {
            parseCharacterDefinition(line);
        } else if (startsWith(line, "kernings count")) {
            continue;
        } else if (startsWith(line, "kerning first")) {
            parseKerningEntry(line);
        }
    }
}

void CCBMFontConfiguration::parseInfoArguments(const std::string& line)
{
    const std::string token = tokenOf(line, "padding=");
    if (!token.empty()) {
        // The four values are read as top, right, bottom, left. sscanf stops at the first value it
        // cannot read, and the fields after that one keep what they held.
        std::sscanf(token.c_str(), "padding=%d,%d,%d,%d", &m_tPadding.top, &m_tPadding.right,
            &m_tPadding.bottom, &m_tPadding.left);
    }
}

void CCBMFontConfiguration::parseCommonArguments(const std::string& line, const char* fntFile)
{
    const long lineHeight = integerAfter(line, "lineHeight=");
    // A value out of range is reported and the previous line height is kept; a missing key reads
    // as 0 and is accepted.
    if (lineHeight < 0 || lineHeight > static_cast<long>(InputLimits::kMaxFontLineHeight)) {
        report("font %s: line height %ld is outside 0 to %u; refused", fntFile, lineHeight,
            InputLimits::kMaxFontLineHeight);
    } else {
        m_uCommonHeight = static_cast<unsigned int>(lineHeight);
    }
    const long maxSize = CCConfiguration::sharedConfiguration()->getMaxTextureSize();
    // A missing scaleW or scaleH reads as 0 and passes these checks, while a missing pages key
    // reads as 0 and fails the one-page check.
    CCAssert(integerAfter(line, "scaleW=") <= maxSize, "the font page is wider than the GL maximum");
    CCAssert(integerAfter(line, "scaleH=") <= maxSize, "the font page is higher than the GL maximum");
    CCAssert(integerAfter(line, "pages=") == 1, "only fonts of one page are supported");
}

void CCBMFontConfiguration::parseImageFileName(const std::string& line, const char* fntFile)
{
    const size_t equals = line.find('=');
    if (equals == std::string::npos) {
        report("font %s: a page line without an id; skipped", fntFile);
        return;
    }
    // The first '=' on a "page id" line is the id's, so the id is read from just after it.
    const long pageId = std::strtol(line.c_str() + equals + 1, nullptr, 10);
    CCAssert(pageId == 0, "only the page with id 0 is supported");

    const size_t open = line.find('"');
    const size_t close = open == std::string::npos ? std::string::npos : line.find('"', open + 1);
    if (close == std::string::npos) {
        return;
    }
    // For `page id=0 file="font.png"` the name is font.png, which is resolved next to the .fnt
    // file. A line without both quotes leaves the atlas name unchanged.
    const std::string name = line.substr(open + 1, close - open - 1);
    m_sAtlasName = CCFileUtils::fullPathFromRelativeFile(name.c_str(), fntFile);
}

void CCBMFontConfiguration::parseCharacterDefinition(const std::string& line)
{
    ccBMFontDef definition;
    // Any missing key reads as 0. The offsets and advance are truncated to short.
    definition.charID = static_cast<unsigned int>(integerAfter(line, "id="));
    definition.rect = CCRect(floatAfter(line, "x="), floatAfter(line, "y="), floatAfter(line, "width="),
        floatAfter(line, "height="));
    definition.xOffset = static_cast<short>(integerAfter(line, "xoffset="));
    definition.yOffset = static_cast<short>(integerAfter(line, "yoffset="));
    definition.xAdvance = static_cast<short>(integerAfter(line, "xadvance="));
    // A second definition with the same id replaces the first.
    m_characters.insert_or_assign(definition.charID, definition);
}

void CCBMFontConfiguration::parseKerningEntry(const std::string& line)
{
    const auto first = static_cast<unsigned int>(integerAfter(line, "first="));
    const auto second = static_cast<unsigned int>(integerAfter(line, "second="));
    const auto amount = static_cast<int>(integerAfter(line, "amount="));
    // Keyed the same way as kerningAmount; a pair that is listed again replaces its earlier
    // amount.
    m_kerning.insert_or_assign(static_cast<int>(first << 16 | (second & 0xffff)), amount);
}

CCBMFontConfiguration* loadFontConfiguration(const char* fntFile)
{
    if (!s_configurations) {
        s_configurations = new CCDictionary();
    }
    // A null name shares the entry of the empty name. A repeated name returns the cached
    // configuration without reading the file again.
    const std::string key = fntFile ? fntFile : "";
    auto* configuration = static_cast<CCBMFontConfiguration*>(s_configurations->objectForKey(key));
    if (!configuration) {
        configuration = CCBMFontConfiguration::create(fntFile);
        s_configurations->setObject(configuration, key);
    }
    return configuration;
}

void purgeFontConfigurations()
{
    if (!s_configurations) {
        return;
    }
    s_configurations->removeAllObjects();
    s_configurations->release();
    s_configurations = nullptr;
}

std::u16string utf8ToUtf16(const char* text)
{
    std::u16string units;
    if (!text) {
        return units;
    }
    const auto* bytes = reinterpret_cast<const unsigned char*>(text);
    const size_t length = std::strlen(text);
    size_t at = 0;
    while (at < length) {
        const unsigned char lead = bytes[at];
        const unsigned count = sequenceLength(lead);
        char32_t value = 0;
        // A stray continuation byte, or 0xFE or 0xFF, becomes the single unit 0xFFFF.
        if ((lead & 0xC0) == 0x80 || lead >= 0xFE) {
            value = 0xFFFF;
        } else {
            static constexpr unsigned char kLeadMask[7] = { 0, 0x7F, 0x1F, 0x0F, 0x07, 0x03, 0x01 };
            // The mask keeps the payload bits of the lead byte. For "é" (C3 A9), 0xC3 & 0x1F = 3,
            // then (3 << 6) | (0xA9 & 0x3F) = 0xE9.
            value = lead & kLeadMask[count];
            for (unsigned k = 1; k < count; ++k) {
                // A sequence cut short by the end of the text reads no further.
                if (at + k >= length || (bytes[at + k] & 0xC0) != 0x80) {
                    value = 0xFFFF;
                    break;
                }
                value = value << 6 | (bytes[at + k] & 0x3F);
            }
        }
        // Each sequence yields exactly one UTF-16 unit: code points above 0xFFFF keep only their
        // low 16 bits, so sprite tags stay one per unit.
        units.push_back(static_cast<char16_t>(value & 0xFFFF));
        // A sequence cut short by the end of the text moves the position past the end, which ends
        // the loop.
        at += count;
    }
    return units;
}

// The label

CCLabelBMFont::~CCLabelBMFont()
{
    // Releases the configuration that initWithString retained.
    if (m_pConfiguration) {
        m_pConfiguration->release();
    }
}

CCLabelBMFont* CCLabelBMFont::labelWithString(const char* text, const char* fntFile)
{
    auto* label = new CCLabelBMFont();
    // A width of -1 turns wrapping off, because updateLabel wraps only when the width is positive.
    if (!label->initWithString(text, fntFile, -1, kCCTextAlignmentLeft, CCPointZero)) {
        label->release();
        return nullptr;
    }
    label->autorelease();
    return label;
}

void CCLabelBMFont::purgeCachedData() { purgeFontConfigurations(); }

bool CCLabelBMFont::initWithString(
    const char* text, const char* fntFile, float width, CCTextAlignment alignment, const CCPoint& imageOffset)
{
    if (!CCAssert(text, "null text")) {
        return false;
    }
    // The configuration must come first because the atlas image name is read from it.
    setRetained(m_pConfiguration, loadFontConfiguration(fntFile));
    if (!CCAssert(m_pConfiguration, "no font configuration")) {
        return false;
    }
    // The batch capacity is the UTF-8 byte count, which is never smaller than the number of UTF-16
    // units made from it.
    if (!initWithFile(
            m_pConfiguration->getAtlasName().c_str(), static_cast<unsigned int>(std::strlen(text)))) {
        return false;
    }

    // These fields are set before setString because createFontChars reads the image offset,
    // colour, opacity and opacity mode for every sprite it makes.
    m_pAlignment = alignment;
    m_tImageOffset = imageOffset;
    m_fWidth = width;
    m_sString = utf8ToUtf16(text);
    m_opacity = 255;
    m_color = ccWHITE;
    m_contentSize = CCSizeZero;
    m_isOpacityModifyRGB = getTextureAtlas()->getTexture()->hasPremultipliedAlpha();
    setString(text);
    // The anchor change reruns updateLabel, which wraps and aligns the text just laid out; an
    // anchor that is already centred skips this.
    setAnchorPoint(CCPoint(0.5f, 0.5f));
    return true;
}

// The tag is the character's index in m_sString, so newline indices have no sprite.
CCSprite* CCLabelBMFont::characterSprite(int tag) const { return static_cast<CCSprite*>(getChildByTag(tag)); }

void CCLabelBMFont::setString(const char* text) { setString(text, false); }

void CCLabelBMFont::setString(const char* text, bool fromUpdate)
{
    m_sString = utf8ToUtf16(text);
    // The unwrapped text is kept here, while breakLines later rewrites only m_sString.
    m_sInitialString = text ? text : "";
    updateString(fromUpdate);
}

void CCLabelBMFont::updateString(bool fromUpdate)
{
    // Every child is hidden first, so sprites whose indices the new text no longer uses stay
    // hidden; createFontChars shows again the ones it reuses.
    if (m_children) {
        for (unsigned int i = 0; i < m_children->count(); ++i) {
            if (auto* child = static_cast<CCNode*>(m_children->objectAtIndex(i))) {
                child->setVisible(false);
            }
        }
    }
    createFontChars();
    // breakLines passes true so that rebuilding the wrapped text does not run updateLabel, and so
    // wrapping, again.
    if (!fromUpdate) {
        updateLabel();
    }
}

void CCLabelBMFont::createFontChars()
{
    if (m_sString.empty()) {
        // An empty text leaves every sprite hidden and the content size as it was.
        return;
    }
    const float scale = CCDirector::sharedDirector()->getContentScaleFactor();
    // Pixels in 64 bits: a text of many lines or wide glyphs would pass the
    // range of an int.
    const long long commonHeight = m_pConfiguration->getCommonHeight();

    long long lines = 1;
    // A newline in the last position adds no line. For "ab\ncd" with a line height of 32 there are
    // 2 lines, the height is 64, and the pen starts at y 32 for the first line and at y 0 for the
    // second.
    for (size_t i = 0; i + 1 < m_sString.size(); ++i) {
        if (m_sString[i] == u'\n') {
            ++lines;
        }
    }
    const long long totalHeight = commonHeight * lines;
    long long nextFontPositionY = totalHeight - commonHeight;
    long long nextFontPositionX = 0;
    long long longestLine = 0;

    for (size_t i = 0; i < m_sString.size(); ++i) {
        const char16_t c = m_sString[i];
        if (c == u'\n') {
            nextFontPositionX = 0;
            nextFontPositionY -= commonHeight;
            continue;
        }
        // A character the font lacks gets no sprite and moves the pen by
        // nothing.
        const ccBMFontDef* definition = m_pConfiguration->characterDefinition(c);
        if (!CCAssert(definition, "the font has no such character")) {
            continue;
        }

        // The rectangle in the font image is converted to points and shifted by the image offset.
        CCRect rect(definition->rect.origin.x / scale + m_tImageOffset.x,
            definition->rect.origin.y / scale + m_tImageOffset.y, definition->rect.size.width / scale,
            definition->rect.size.height / scale);

        const int tag = static_cast<int>(i);
        CCSprite* fontChar = characterSprite(tag);
        if (!fontChar) {
            fontChar = new CCSprite();
            fontChar->initWithTexture(getTextureAtlas()->getTexture(), rect);
            addChild(fontChar, 0, tag);
            fontChar->release();
        } else {
            // A reused sprite gets full opacity back before the label's own opacity is applied
            // below.
            fontChar->setTextureRect(rect, false, rect.size);
            fontChar->setVisible(true);
            fontChar->setOpacity(255);
        }

        // Pen positions are in pixels and are divided by the scale when set. With a line height of
        // 32, a yOffset of 4, a glyph height of 20 and the pen at y 0, y = 0 + 28 - 10 = 18
        // pixels, half a glyph below the glyph's top.
        const float yOffset = static_cast<float>(commonHeight - definition->yOffset);
        const CCPoint position(
            static_cast<float>(nextFontPositionX + definition->xOffset) + definition->rect.size.width * 0.5f,
            static_cast<float>(nextFontPositionY) + yOffset - rect.size.height * 0.5f * scale);
        fontChar->setPosition(CCPoint(position.x / scale, position.y / scale));

        // The colour first: with opacity modifying RGB, the opacity scales it.
        fontChar->setIsOpacityModifyRGB(m_isOpacityModifyRGB);
        fontChar->setColor(m_color);
        if (m_opacity != 255) {
            fontChar->setOpacity(m_opacity);
        }

        nextFontPositionX += definition->xAdvance;
        // The widest pen advance of any line becomes the content width; the height is the line
        // count times the line height.
        longestLine = std::max(longestLine, nextFontPositionX);
    }
    setContentSize(CCSize(static_cast<float>(longestLine) / scale, static_cast<float>(totalHeight) / scale));
}

void CCLabelBMFont::updateLabel()
{
    // A width of zero or less turns wrapping off.
    if (m_fWidth > 0) {
        breakLines();
    }
    // Alignment runs after wrapping, so it measures the rebuilt lines.
    if (m_pAlignment != kCCTextAlignmentLeft) {
        alignLines();
    }
}

void CCLabelBMFont::breakLines()
{
    const std::u16string text = m_sString;
    std::u16string output;
    std::u16string word;
    output.reserve(text.size());
    word.reserve(text.size());

    auto leftOf = [this](CCSprite* sprite) {
        // Edges come from the sprites of the last layout times the label's horizontal scale, so
        // the wrap width is compared in scaled units.
        return sprite->getPositionX() * m_scaleX
            - sprite->getContentSize().width * m_scaleX * sprite->getAnchorPoint().x;
    };
    auto rightOf = [this](CCSprite* sprite) {
        return sprite->getPositionX() * m_scaleX
            + sprite->getContentSize().width * m_scaleX * sprite->getAnchorPoint().x;
    };

    bool lineOpen = false;
    bool wordOpen = false;
    float lineStart = -1;
    float wordStart = -1;
    // Set after a break inside a word, while the same character is handled
    // again: if it overflows an empty line on its own, it stays there.
    bool brokeBefore = false;

    // The sprite of each character carries the character's index as its
    // tag. A character the font lacks has none (or a hidden one from an
    // earlier text): it stays in the text but takes no room.
    for (size_t i = 0; i < text.size();) {
        char16_t c = text[i];
        bool afterNewline = false;
        if (c == u'\n') {
            // A newline closes the current word and line as they are; only the blanks before the
            // newline are dropped.
            trimTrailingSpace(word);
            word.push_back(u'\n');
            output += word;
            word.clear();
            wordOpen = lineOpen = false;
            wordStart = lineStart = -1;
            ++i;
            if (i >= text.size()) {
                break;
            }
            c = text[i];
            afterNewline = true;
        }

        // The character after a newline opens neither the line nor the word:
        // the next one opens them at its own left edge.
        CCSprite* child = characterSprite(static_cast<int>(i));
        if (child && !child->isVisible()) {
            child = nullptr;
        }
        // Word and line start at the left edge of the first shown sprite after they open, so a
        // leading character the font lacks adds no width.
        if (child && !afterNewline) {
            if (!wordOpen) {
                wordStart = leftOf(child);
            }
            if (!lineOpen) {
                lineStart = wordStart;
                lineOpen = true;
            }
        }

        // A blank ends the word; it goes to the output even if it lies past the limit, and it
        // never forces a break.
        if (isUnicodeSpace(c)) {
            word.push_back(c);
            output += word;
            word.clear();
            wordOpen = false;
            wordStart = -1;
            ++i;
            brokeBefore = false;
            continue;
        }
        if (!child) {
            word.push_back(c);
            ++i;
            continue;
        }

        // The line overflows when this character's right edge lies more than the width past the
        // line's start: with a width of 100 and a start of 0, a right edge of 104 breaks.
        if (rightOf(child) - lineStart > m_fWidth) {
            // In this mode the break goes before the overflowing character, and the loop keeps the
            // index so the same character is handled again on the new line. brokeBefore stops a
            // character that is wider than the width on its own from breaking without end.
            if (m_bLineBreakWithoutSpaces && !brokeBefore) {
                trimTrailingSpace(word);
                word.push_back(u'\n');
                output += word;
                word.clear();
                wordOpen = lineOpen = false;
                wordStart = lineStart = -1;
                brokeBefore = true;
                continue; // the same character begins the new line
            }
            if (!m_bLineBreakWithoutSpaces) {
                // In this mode the break goes before the whole current word, so the word moves
                // down intact. An output made only of spaces is dropped instead, so no line is
                // left holding only spaces.
                word.push_back(c);
                const bool onlySpaces
                    = std::all_of(output.begin(), output.end(), [](char16_t unit) { return unit == u' '; });
                if (onlySpaces) {
                    output.clear();
                } else {
                    trimTrailingSpace(output);
                    if (!output.empty()) {
                        output.push_back(u'\n');
                    }
                }
                // Only the line is reopened; the next shown sprite then sets the line's start to
                // the start of the word carried down.
                lineOpen = false;
                lineStart = -1;
                ++i;
                brokeBefore = false;
                continue;
            }
            // Wider than the limit on a line of its own: it stays there.
        }

        word.push_back(c);
        ++i;
        brokeBefore = false;
        if (!afterNewline) {
            wordOpen = true;
        }
    }

    output += word;
    // The wrapped text replaces m_sString and the sprites are rebuilt so that their tags match the
    // new indices.
    m_sString = output;
    updateString(true);
}

void CCLabelBMFont::alignLines()
{
    // Lines are aligned inside the content size from the last layout, which is the width of the
    // longest line.
    const float labelWidth = m_contentSize.width;
    int charactersBefore = 0;
    int lineNumber = 0;
    int lineLength = 0;
    // The extra step at the end reads a terminator, so the last line is aligned too.
    for (size_t index = 0; index <= m_sString.size(); ++index) {
        const char16_t c = index < m_sString.size() ? m_sString[index] : u'\0';
        if (c != u'\0' && c != u'\n') {
            ++lineLength;
            continue;
        }
        // An empty line only moves the line count, which accounts for the newline index between
        // lines.
        if (lineLength == 0) {
            ++lineNumber;
            continue;
        }
        // A line that ends in a character the font lacks has no last sprite
        // to measure: it stays as laid out.
        if (CCSprite* last = characterSprite(charactersBefore + lineLength - 1 + lineNumber)) {
            // The line's width is the last sprite's x plus half its width. In a 100-wide label, a
            // 60-wide line moves by 20 when centred and by 40 when right-aligned.
            const float lineWidth = last->getPositionX() + last->getContentSize().width / 2;
            float shift = 0;
            if (m_pAlignment == kCCTextAlignmentCenter) {
                shift = labelWidth / 2 - lineWidth / 2;
            } else if (m_pAlignment == kCCTextAlignmentRight) {
                shift = labelWidth - lineWidth;
            }
            if (shift != 0) {
                for (int k = 0; k < lineLength; ++k) {
                    if (CCSprite* sprite = characterSprite(charactersBefore + k + lineNumber)) {
                        sprite->setPosition(CCPoint(sprite->getPositionX() + shift, sprite->getPositionY()));
                    }
                }
            }
        }
        charactersBefore += lineLength;
        ++lineNumber;
        lineLength = 0;
    }
}

void CCLabelBMFont::setAlignment(CCTextAlignment alignment)
{
    m_pAlignment = alignment;
    updateLabel();
}

void CCLabelBMFont::setWidth(float width)
{
    m_fWidth = width;
    updateLabel();
}

void CCLabelBMFont::setBreakWithoutSpaces(bool breakWithoutSpaces)
{
    m_bLineBreakWithoutSpaces = breakWithoutSpaces;
    updateLabel();
}

void CCLabelBMFont::setScaleX(float scaleX)
{
    // Each layout setter stores its value and then reruns wrapping and alignment on the current
    // text.
    CCSpriteBatchNode::setScaleX(scaleX);
    updateLabel();
}

void CCLabelBMFont::setScaleY(float scaleY)
{
    CCSpriteBatchNode::setScaleY(scaleY);
    updateLabel();
}

void CCLabelBMFont::setScale(float scale)
{
    CCSpriteBatchNode::setScale(scale);
    updateLabel();
}

void CCLabelBMFont::setAnchorPoint(const CCPoint& anchorPoint)
{
    // An unchanged anchor does not cause a new layout pass.
    if (anchorPoint.equals(m_anchorPoint)) {
        return;
    }
    CCSpriteBatchNode::setAnchorPoint(anchorPoint);
    updateLabel();
}

void CCLabelBMFont::setColor(const ccColor3B& color)
{
    // Stored so that createFontChars colours sprites made later; current children are coloured at
    // once, hidden ones included.
    m_color = color;
    if (!m_children) {
        return;
    }
    for (unsigned int i = 0; i < m_children->count(); ++i) {
        if (auto* rgba = dynamic_cast<CCRGBAProtocol*>(m_children->objectAtIndex(i))) {
            rgba->setColor(color);
        }
    }
}

void CCLabelBMFont::setOpacity(GLubyte opacity)
{
    // Stored so that createFontChars applies it to sprites made later, as with the colour.
    m_opacity = opacity;
    if (!m_children) {
        return;
    }
    for (unsigned int i = 0; i < m_children->count(); ++i) {
        if (auto* rgba = dynamic_cast<CCRGBAProtocol*>(m_children->objectAtIndex(i))) {
            rgba->setOpacity(opacity);
        }
    }
}

void CCLabelBMFont::setIsOpacityModifyRGB(bool modify)
{
    // Stored for sprites made later, then applied to every current child that takes colour.
    m_isOpacityModifyRGB = modify;
    if (!m_children) {
        return;
    }
    for (unsigned int i = 0; i < m_children->count(); ++i) {
        if (auto* rgba = dynamic_cast<CCRGBAProtocol*>(m_children->objectAtIndex(i))) {
            rgba->setIsOpacityModifyRGB(modify);
        }
    }
}

} // namespace engine2d
