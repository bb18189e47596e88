/*
 * Reads typed values from track property lists, held as nested CCDictionary and CCArray objects
 * whose leaves are CCString. Every reader takes a null container, or a missing or wrongly typed
 * entry, and answers its fallback, a zero point or null. Reads can therefore be chained without
 * checks, as spawnGroup does. Floats and point coordinates that parse to infinity or NaN come back
 * as 0.
 */
#include "game/fish/TrackDataReader.h"

#include <cmath>

#include "engine2d/cocoa/CCArray.h"
#include "engine2d/cocoa/CCDictionary.h"
#include "engine2d/cocoa/CCString.h"

using namespace engine2d;

namespace TrackDataReader {

namespace {

    CCString* leaf(CCDictionary* dictionary, const char* key)
    {
        return dictionary ? dynamic_cast<CCString*>(dictionary->objectForKey(key)) : nullptr;
    }

    // Infinity or NaN become 0, so positions built from track values stay finite.
    float finite(float value) { return std::isfinite(value) ? value : 0.0f; }

} // namespace

int readInt(CCDictionary* dictionary, const char* key, int fallback)
{
    CCString* text = leaf(dictionary, key);
    // A present entry answers what intValue parses, not the fallback.
    return text ? text->intValue() : fallback;
}

float readFloat(CCDictionary* dictionary, const char* key, float fallback)
{
    CCString* text = leaf(dictionary, key);
    return text ? finite(text->floatValue()) : fallback;
}

bool readBool(CCDictionary* dictionary, const char* key, bool fallback)
{
    CCString* text = leaf(dictionary, key);
    // Track files write their flags as integers: "true" is no number, so false.
    return text ? text->intValue() != 0 : fallback;
}

CCPoint pointFromObject(CCObject* object)
{
    auto* text = dynamic_cast<CCString*>(object);
    // A leaf that is not a string gives the zero point, as a missing one does.
    if (!text) {
        return CCPointZero;
    }
    CCPoint point = CCPointFromString(text->getCString());
    return CCPoint(finite(point.x), finite(point.y));
}

CCPoint readPoint(CCDictionary* dictionary, const char* key)
{
    return pointFromObject(dictionary ? dictionary->objectForKey(key) : nullptr);
}

CCDictionary* readDictionary(CCDictionary* dictionary, const char* key)
{
    return dictionary ? dynamic_cast<CCDictionary*>(dictionary->objectForKey(key)) : nullptr;
}

CCArray* readArray(CCDictionary* dictionary, const char* key)
{
    return dictionary ? dynamic_cast<CCArray*>(dictionary->objectForKey(key)) : nullptr;
}

CCDictionary* dictionaryAt(CCArray* array, unsigned int index)
{
    // An index past the end answers null, which readPoint turns into the zero point.
    return array && index < array->count() ? dynamic_cast<CCDictionary*>(array->objectAtIndex(index))
                                           : nullptr;
}

} // namespace TrackDataReader
