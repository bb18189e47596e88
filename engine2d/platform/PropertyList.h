// Property lists, XML or binary, as the engine's containers, and back.
//
// Reading keeps the structure and turns every leaf into a CCString: strings
// as they are, integers without a decimal point, booleans as "1" and "0",
// reals in their shortest form; dates and data are dropped. Bytes that are
// not a well-formed property list give null, and so do lists whose tree
// would pass the limits of InputLimits: its nesting, its node count (an
// object that a binary list shares counts at every place that refers to it)
// or the bytes of its strings and data. An XML list is counted as it is
// built, and the build stops at the first node past the limits; a binary list
// is measured before anything is built.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <variant>
#include <vector>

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

    // A leaf that keeps its property-list type: boolean, integer, real, string
    // or data. Flat dictionaries of them are what typed key-value stores keep.
    using Leaf = std::variant<bool, int64_t, double, std::string, std::vector<unsigned char>>;
    using LeafDictionary = std::map<std::string, Leaf>;

    // The typed leaves of a dictionary root into `leaves` (replacing its
    // content); entries of other kinds (containers, dates) are skipped. False,
    // with `leaves` untouched, when the bytes are not a dictionary.
    bool parseLeaves(const unsigned char* bytes, size_t length, LeafDictionary& leaves);
    std::string xmlFromLeaves(const LeafDictionary& leaves);

} // namespace PropertyList

} // namespace engine2d
