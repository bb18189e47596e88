// Between the platform side's property-list values (the player store's and
// the account's data) and the engine's containers.
//
// To the engine: texts and numbers become CCStrings (a number its decimal
// text), arrays CCArrays, dictionaries CCDictionaries with text keys, dates
// CCDates of whole seconds; any other value (data, null) is left out of the
// container that held it. Back: CCStrings become texts, CCDictionaries and
// CCArrays their platform containers, CCDates dates; other objects are left
// out. So numbers come back as texts.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <variant>
#include <vector>

namespace engine2d {
class CCArray;
class CCDate;
class CCDictionary;
class CCString;
}

struct FoundationValue;
using FoundationArray = std::vector<FoundationValue>;
using FoundationDictionary = std::map<std::string, FoundationValue>;
struct FoundationDate {
    double secondsSince1970 = 0.0;
};
using FoundationData = std::vector<unsigned char>;

// A property-list value; monostate is the null value.
struct FoundationValue {
    std::variant<std::monostate, std::string, int64_t, double, bool, FoundationDate, FoundationData,
        FoundationArray, FoundationDictionary>
        value;
};

// Every result is autoreleased.
engine2d::CCString* convertNSStringToCCString(const std::string* text);
engine2d::CCDictionary* convertNSDictionaryToCCDictionary(const FoundationDictionary& dictionary);
engine2d::CCArray* convertNSArrayToCCArray(const FoundationArray* array);
engine2d::CCDate* convertNSDateToCCDate(const FoundationDate& date);
FoundationDictionary convertCCDictionaryToNSDictionary(const engine2d::CCDictionary* dictionary);
FoundationArray convertCCArrayToNSArray(const engine2d::CCArray* array);
FoundationDate convertCCDateToNSDate(const engine2d::CCDate* date);

// One value converted into the target under the key / at the end; values
// of other kinds are not stored.
void static_addValueToCCDict(const std::string& key, const FoundationValue& value, engine2d::CCDictionary* target);
void static_addValueToCCArray(const FoundationValue& value, engine2d::CCArray* target);
