// Typed reads of the leaves of a track library or path dictionary. Every
// leaf of a property list arrives as text; a missing key, a leaf of another
// kind (an array where a number belongs) or a number that is not finite
// reads as the fallback, so a damaged file can give odd paths but never
// poisoned arithmetic.
#pragma once

#include <string>

#include "engine2d/cocoa/CCGeometry.h"

namespace engine2d {
class CCArray;
class CCDictionary;
class CCObject;
} // namespace engine2d

namespace TrackDataReader {

int readInt(engine2d::CCDictionary* dictionary, const char* key, int fallback = 0);
float readFloat(engine2d::CCDictionary* dictionary, const char* key, float fallback = 0.0f);
// A flag written as an integer: "1" and any other non-zero number are true;
// "0", "" and text that is no number ("true" among them) are false.
bool readBool(engine2d::CCDictionary* dictionary, const char* key, bool fallback = false);
// A "{x,y}" text; non-finite coordinates read as 0.
engine2d::CCPoint readPoint(engine2d::CCDictionary* dictionary, const char* key);
engine2d::CCPoint pointFromObject(engine2d::CCObject* object);
// The entry when it is a dictionary (or an array), else null.
engine2d::CCDictionary* readDictionary(engine2d::CCDictionary* dictionary, const char* key);
engine2d::CCArray* readArray(engine2d::CCDictionary* dictionary, const char* key);
// An item of an array as a dictionary, or null.
engine2d::CCDictionary* dictionaryAt(engine2d::CCArray* array, unsigned int index);

} // namespace TrackDataReader
