// Points, sizes and rectangles: the plain 2D value types passed between every
// part of the engine, and their "{x,y}" text forms found in property lists.
#pragma once

#include <string>

namespace engine2d {

// A position, a vector or an offset.
struct CCPoint {
    float x = 0.0f;
    float y = 0.0f;

    CCPoint() = default;
    CCPoint(float x, float y)
        : x(x)
        , y(y)
    {
    }

    // Exact comparison: no tolerance.
    bool equals(const CCPoint& other) const;
};

struct CCSize {
    float width = 0.0f;
    float height = 0.0f;

    CCSize() = default;
    CCSize(float width, float height)
        : width(width)
        , height(height)
    {
    }

    // Exact comparison: no tolerance.
    bool equals(const CCSize& other) const;
};

// The origin is the corner with the smallest coordinates. Every way of
// setting a rectangle passes through setRect, so a negative size is reported
// wherever it comes from.
struct CCRect {
    CCPoint origin;
    CCSize size;

    CCRect() = default;
    CCRect(float x, float y, float width, float height);
    CCRect(const CCRect& other);
    CCRect& operator=(const CCRect& other);

    // Reports a negative width or height and stores the values anyway.
    void setRect(float x, float y, float width, float height);

    float getMinX() const;
    float getMaxX() const;
    float getMinY() const;
    float getMaxY() const;

    bool equals(const CCRect& other) const;
    // Edges count as inside.
    bool containsPoint(const CCPoint& point) const;
};

extern const CCPoint CCPointZero;
extern const CCSize CCSizeZero;
extern const CCRect CCRectZero;

// "{x,y}", "{width,height}" and "{{x,y},{width,height}}". Text that does not
// parse, and a null text, give the zero value.
CCPoint CCPointFromString(const char* text);
CCSize CCSizeFromString(const char* text);
CCRect CCRectFromString(const char* text);

// Values are written with "%f": a point (1, 2.5) becomes "{1.000000,2.500000}".
std::string stringFromCCPoint(const CCPoint& point);
std::string stringFromCCSize(const CCSize& size);
std::string stringFromCCRect(const CCRect& rect);

} // namespace engine2d
