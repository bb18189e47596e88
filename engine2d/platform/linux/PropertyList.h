// Property lists, XML or binary, as the engine's containers, and back.
//
// Reading keeps the structure and turns every leaf into a CCString: strings
// as they are, integers without a decimal point, booleans as "1" and "0",
// reals in their shortest form; dates and data are dropped. Bytes that are
// not a well-formed property list, or that nest containers implausibly deep,
// give null.
#pragma once

#include <cstddef>
#include <string>

namespace engine2d {

class CCArray;
class CCDictionary;

namespace PropertyList {

// A new dictionary (reference count 1), or null when the root is not one.
CCDictionary* parseDictionary(const unsigned char* bytes, size_t length);
// A new array (reference count 1), or null when the root is not one.
CCArray* parseArray(const unsigned char* bytes, size_t length);

// The XML property list of a dictionary whose leaves are CCStrings; other
// kinds of object are left out.
std::string xmlFromDictionary(CCDictionary* dictionary);

} // namespace PropertyList

} // namespace engine2d
