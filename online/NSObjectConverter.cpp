/*
 * Converts property-list values to engine objects and back, recursively. Towards the engine,
 * newEngineValue creates each object at reference count one. The add functions store it in its
 * container and release their own reference, and the public converters autorelease the top-level
 * result. Back from the engine, platformValue copies strings, recurses into dictionaries and
 * arrays, and makes the caller drop every other object. Because numbers become their decimal text,
 * a round trip returns numbers as strings.
 */
#include "online/NSObjectConverter.h"

#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine2d/cocoa/CCArray.h"
#include "engine2d/cocoa/CCDate.h"
#include "engine2d/cocoa/CCDictionary.h"
#include "engine2d/cocoa/CCString.h"
#include "engine2d/platform/CCCommon.h"

using namespace engine2d;

namespace {

// A number's decimal text as the platform writes it: integers without a
// point, booleans as 1 and 0, reals in the fewest digits that read back the
// same.
std::string numberText(const FoundationValue& value)
{
    char text[40];
    if (const auto* integer = std::get_if<int64_t>(&value.value)) {
        std::snprintf(text, sizeof text, "%" PRId64, *integer);
    } else if (const auto* flag = std::get_if<bool>(&value.value)) {
        return *flag ? "1" : "0";
    } else {
        const double real = std::get<double>(value.value);
        // Tries 1 to 17 significant digits and keeps the first text that reads back as the same
        // double; 17 digits always suffice for a finite double. Example: 0.1 stops at one digit
        // with "0.1", while 1.0/3 needs 16 digits. NaN never compares equal, so the extra test
        // stops it at the first try.
        for (int digits = 1; digits <= 17; ++digits) {
            std::snprintf(text, sizeof text, "%.*g", digits, real);
            if (std::strtod(text, nullptr) == real || std::isnan(real)) {
                break;
            }
        }
    }
    return text;
}

bool isNumber(const FoundationValue& value)
{
    return std::holds_alternative<int64_t>(value.value) || std::holds_alternative<double>(value.value)
        || std::holds_alternative<bool>(value.value);
}

CCString* newString(const std::string& text) { return new CCString(text.c_str()); }

CCArray* newArray(const FoundationArray& array)
{
    auto* result = new CCArray();
    for (const FoundationValue& element : array) {
        static_addValueToCCArray(element, result);
    }
    return result;
}

CCDictionary* newDictionary(const FoundationDictionary& dictionary)
{
    auto* result = new CCDictionary();
    for (const auto& [key, element] : dictionary) {
        static_addValueToCCDict(key, element, result);
    }
    return result;
}

// The engine object of one value (reference count 1), or null for a kind
// the engine side has no container for.
CCObject* newEngineValue(const FoundationValue& value)
{
    // Integers, reals and booleans become strings. Dates, data and null fall through to null, and
    // the add functions skip them.
    if (const auto* dictionary = std::get_if<FoundationDictionary>(&value.value)) {
        return newDictionary(*dictionary);
    }
    if (const auto* text = std::get_if<std::string>(&value.value)) {
        return newString(*text);
    }
    if (isNumber(value)) {
        return newString(numberText(value));
    }
    if (const auto* array = std::get_if<FoundationArray>(&value.value)) {
        return newArray(*array);
    }
    return nullptr;
}

// The platform value of one engine object; false for an object of another
// kind.
bool platformValue(const CCObject* object, FoundationValue& out)
{
    // Only strings, dictionaries and arrays are recognised; any other object returns false and the
    // caller leaves it out.
    if (const auto* text = dynamic_cast<const CCString*>(object)) {
        out.value = std::string(text->getCString());
        return true;
    }
    if (const auto* dictionary = dynamic_cast<const CCDictionary*>(object)) {
        out.value = convertCCDictionaryToNSDictionary(dictionary);
        return true;
    }
    if (const auto* array = dynamic_cast<const CCArray*>(object)) {
        out.value = convertCCArrayToNSArray(array);
        return true;
    }
    return false;
}

} // namespace

CCString* convertNSStringToCCString(const std::string* text)
{
    // A null text gives an empty string rather than null.
    CCString* result = newString(text ? *text : std::string());
    result->autorelease();
    return result;
}

CCDictionary* convertNSDictionaryToCCDictionary(const FoundationDictionary& dictionary)
{
    CCDictionary* result = newDictionary(dictionary);
    result->autorelease();
    return result;
}

CCArray* convertNSArrayToCCArray(const FoundationArray* array)
{
    // A null array gives an empty array rather than null.
    CCArray* result = newArray(array ? *array : FoundationArray());
    result->autorelease();
    return result;
}

CCDate* convertNSDateToCCDate(const FoundationDate& date)
{
    CCDate* result = CCDate::create();
    // Whole seconds, cut towards zero, within the stamp's 32 bits.
    const double seconds = std::trunc(date.secondsSince1970);
    // A value outside the 32-bit range is stored as 0 rather than wrapped. Example: -1.7 truncates
    // to -1, and 3e9 seconds is stored as 0.
    result->setTime(seconds >= INT32_MIN && seconds <= INT32_MAX ? static_cast<int>(seconds) : 0);
    return result;
}

FoundationDictionary convertCCDictionaryToNSDictionary(const CCDictionary* dictionary)
{
    FoundationDictionary result;
    if (!dictionary) {
        return result;
    }
    for (const CCDictElement& element : *dictionary) {
        // The assertion is checked for each element; in a dictionary with integer keys every
        // element is skipped, because the result needs text keys.
        if (!CCAssert(dictionary->keyType() != CCDictionary::KeyType::Int, "the dictionary must have text keys")) {
            continue;
        }
        FoundationValue value;
        if (platformValue(element.getObject(), value)) {
            result[element.getStrKey()] = std::move(value);
        }
    }
    return result;
}

FoundationArray convertCCArrayToNSArray(const CCArray* array)
{
    FoundationArray result;
    if (!array) {
        return result;
    }
    for (unsigned int i = 0; i < array->count(); ++i) {
        const CCObject* element = array->objectAtIndex(i);
        // A null element ends the conversion, and the elements after it are not copied.
        if (!element) {
            break;
        }
        FoundationValue value;
        if (platformValue(element, value)) {
            result.push_back(std::move(value));
        }
    }
    return result;
}

FoundationDate convertCCDateToNSDate(const CCDate* date)
{
    // A null date becomes 0 seconds since 1970.
    return FoundationDate { date ? static_cast<double>(date->getTime()) : 0.0 };
}

void static_addValueToCCDict(const std::string& key, const FoundationValue& value, CCDictionary* target)
{
    if (!CCAssert(target, "static_addValueToCCDict: no dictionary to add to")) {
        return;
    }
    // The new object starts at count one. Once the container holds its own reference, release()
    // leaves the container as its only owner. Unsupported kinds give null, and nothing is stored.
    if (CCObject* converted = newEngineValue(value)) {
        target->setObject(converted, key);
        converted->release();
    }
}

void static_addValueToCCArray(const FoundationValue& value, CCArray* target)
{
    if (!CCAssert(target, "static_addValueToCCArray: no array to add to")) {
        return;
    }
    if (CCObject* converted = newEngineValue(value)) {
        // The same ownership hand-over as for dictionaries.
        target->addObject(converted);
        converted->release();
    }
}
