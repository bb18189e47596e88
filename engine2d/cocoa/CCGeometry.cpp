/*
 * Implements the geometry value types and their brace text forms. Every write to a rectangle goes
 * through setRect, which checks the size before storing it; this includes copy construction and
 * assignment. The three string readers share parsePair, which accepts exactly one brace pair
 * holding two comma-separated pieces. CCRectFromString first cuts away the outer braces and splits
 * the two inner pairs, then hands each pair to parsePair. The writers share formatPair, so
 * stringFromCCRect's output nests two pair texts and reads back through CCRectFromString.
 */
#include "engine2d/cocoa/CCGeometry.h"

#include "engine2d/platform/CCCommon.h"

#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace engine2d {

bool CCPoint::equals(const CCPoint& other) const { return x == other.x && y == other.y; }

bool CCSize::equals(const CCSize& other) const { return width == other.width && height == other.height; }

CCRect::CCRect(float x, float y, float width, float height) { setRect(x, y, width, height); }

CCRect::CCRect(const CCRect& other)
{
    setRect(other.origin.x, other.origin.y, other.size.width, other.size.height);
}

CCRect& CCRect::operator=(const CCRect& other)
{
    setRect(other.origin.x, other.origin.y, other.size.width, other.size.height);
    return *this;
}

void CCRect::setRect(float x, float y, float width, float height)
{
    CCAssert(width >= 0.0f && height >= 0.0f, "width and height of a rect must not be negative");
    // CCAssert's result is not checked, so the values are stored whether or not the size passes.
    origin = CCPoint(x, y);
    size = CCSize(width, height);
}

float CCRect::getMinX() const { return origin.x; }

float CCRect::getMaxX() const { return origin.x + size.width; }

float CCRect::getMinY() const { return origin.y; }

float CCRect::getMaxY() const { return origin.y + size.height; }

bool CCRect::equals(const CCRect& other) const
{
    return origin.equals(other.origin) && size.equals(other.size);
}

bool CCRect::containsPoint(const CCPoint& point) const
{
    // Example: the rect (0,0,10,5) contains (10,5) and (0,0) but not (10.01,5).
    return point.x >= getMinX() && point.x <= getMaxX() && point.y >= getMinY() && point.y <= getMaxY();
}

const CCPoint CCPointZero;
const CCSize CCSizeZero;
const CCRect CCRectZero;

namespace {

    // Converts the leading numeric part of a piece, as strtod does: a piece that
    // is no number gives 0 and a trailing tail is ignored. The piece is copied
    // because it is not terminated where it ends.
    float leadingNumber(std::string_view piece)
    {
        const std::string text(piece);
        return static_cast<float>(std::strtod(text.c_str(), nullptr));
    }

    // Parses "{first,second}" found anywhere in the text; characters outside the
    // braces are ignored.
    bool parsePair(std::string_view text, float& first, float& second)
    {
        // Example: "a{3,4}b" finds its braces at 1 and 5, so the inside is "3,4" and the result is
        // 3 and 4. Only the first brace pair counts.
        const size_t open = text.find('{');
        if (open == std::string_view::npos) {
            return false;
        }
        const size_t close = text.find('}', open);
        if (close == std::string_view::npos) {
            return false;
        }

        const std::string_view inside = text.substr(open + 1, close - open - 1);
        // A second opening brace inside the pair marks nested text. Rectangle text such as
        // "{{1,2},{3,4}}" is refused here, because the inside of its first pair is "{1,2".
        if (inside.empty() || inside.find('{') != std::string_view::npos) {
            return false;
        }

        const size_t comma = inside.find(',');
        // There must be exactly one comma, so "{1,2,3}" and "{1}" are both refused.
        if (comma == std::string_view::npos || inside.find(',', comma + 1) != std::string_view::npos) {
            return false;
        }
        const std::string_view left = inside.substr(0, comma);
        const std::string_view right = inside.substr(comma + 1);
        // A piece that is present but not numeric still passes: "{a,2}" gives 0 and 2.
        if (left.empty() || right.empty()) {
            return false;
        }

        // The outputs are written only after every check has passed, so a refused text leaves the
        // caller's values untouched.
        first = leadingNumber(left);
        second = leadingNumber(right);
        return true;
    }

    std::string formatPair(float first, float second)
    {
        char buffer[128];
        // snprintf returns the full length even when it cuts the output, so a result of 128 or
        // more shows that the buffer was too small.
        const int length = std::snprintf(buffer, sizeof buffer, "{%f,%f}", first, second);
        if (length < static_cast<int>(sizeof buffer)) {
            return std::string(buffer, length);
        }

        // Huge values written with %f run to dozens of digits.
        std::string text(length, '\0');
        // The size passed is one more than the string's length, so the terminator lands in the
        // slot std::string keeps past its last character.
        std::snprintf(text.data(), text.size() + 1, "{%f,%f}", first, second);
        return text;
    }

} // namespace

CCPoint CCPointFromString(const char* text)
{
    float x = 0.0f;
    float y = 0.0f;
    if (text == nullptr || !parsePair(text, x, y)) {
        return CCPointZero;
    }
    return CCPoint(x, y);
}

CCSize CCSizeFromString(const char* text)
{
    float width = 0.0f;
    float height = 0.0f;
    if (text == nullptr || !parsePair(text, width, height)) {
        return CCSizeZero;
    }
    return CCSize(width, height);
}

CCRect CCRectFromString(const char* text)
{
    if (text == nullptr) {
        return CCRect();
    }
    const std::string_view all(text);

    // The content runs from the first "{" to the third "}" after it.
    const size_t open = all.find('{');
    if (open == std::string_view::npos) {
        return CCRect();
    }
    // Trace for "{{1,2},{3,4}}": the opening brace is at 0, and the three searches stop at 5, 11
    // and 12. The content is therefore "{1,2},{3,4}".
    size_t close = open;
    for (int braces = 0; braces < 3; ++braces) {
        close = all.find('}', close + 1);
        if (close == std::string_view::npos) {
            return CCRect();
        }
    }
    const std::string_view content = all.substr(open + 1, close - open - 1);

    // The first closing brace ends the origin pair (at 4 in the trace), and the comma after it (at
    // 5) splits the content into "{1,2}" and "{3,4}".
    const size_t pointEnd = content.find('}');
    if (pointEnd == std::string_view::npos) {
        return CCRect();
    }
    const size_t comma = content.find(',', pointEnd);
    if (comma == std::string_view::npos) {
        return CCRect();
    }

    float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;
    // Each half must be one pair on its own; if either half fails, the result is the zero
    // rectangle rather than a half-filled one.
    if (!parsePair(content.substr(0, comma), x, y) || !parsePair(content.substr(comma + 1), width, height)) {
        return CCRect();
    }
    // Going through the constructor runs setRect's size check, so "{{0,0},{-1,2}}" is reported.
    return CCRect(x, y, width, height);
}

std::string stringFromCCPoint(const CCPoint& point) { return formatPair(point.x, point.y); }

std::string stringFromCCSize(const CCSize& size) { return formatPair(size.width, size.height); }

std::string stringFromCCRect(const CCRect& rect)
{
    // Appended piece by piece: GCC 12 warns about a copy that cannot overlap
    // in "{" + std::string (-Wrestrict).
    std::string text = "{";
    // Example: the rect (1,2,3,4) becomes "{{1.000000,2.000000},{3.000000,4.000000}}", which
    // CCRectFromString reads back.
    text += stringFromCCPoint(rect.origin);
    text += ',';
    text += stringFromCCSize(rect.size);
    text += '}';
    return text;
}

} // namespace engine2d
