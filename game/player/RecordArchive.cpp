/*
 * Turns the record's collections into stored text and back: dictionaries through the engine's
 * property-list writer and parser, lists as comma-joined texts. Each way answers empty for null or
 * empty input.
 */
#include "game/player/RecordArchive.h"

#include "engine2d/cocoa/CCArray.h"
#include "engine2d/cocoa/CCDictionary.h"
#include "engine2d/cocoa/CCString.h"
#include "engine2d/platform/PropertyList.h"

using namespace engine2d;

namespace RecordArchive {

std::string fromDictionary(CCDictionary* dictionary)
{
    return dictionary ? PropertyList::xmlFromDictionary(dictionary) : std::string();
}

CCDictionary* toDictionary(const std::string& text)
{
    CCDictionary* parsed = text.empty()
        ? nullptr
        : PropertyList::parseDictionary(reinterpret_cast<const unsigned char*>(text.data()), text.size());
    if (!parsed) {
        return CCDictionary::create();
    }
    parsed->autorelease();
    return parsed;
}

std::string fromArray(CCArray* array)
{
    std::string text;
    for (unsigned int i = 0; array && i < array->count(); ++i) {
        CCString* entry = dynamic_cast<CCString*>(array->objectAtIndex(i));
        if (i) {
            text += ',';
        }
        // An entry that is not a string is written as "0", so a list of "1", a non-string and "1"
        // becomes "1,0,1".
        text += entry ? entry->getCString() : "0";
    }
    return text;
}

CCArray* toArray(const std::string& text)
{
    CCArray* array = CCArray::create();
    if (text.empty()) {
        return array;
    }
    size_t start = 0;
    while (true) {
        size_t comma = text.find(',', start);
        // On the last entry comma is npos, so comma - start wraps around and substr takes the rest
        // of the text; "1,,0" gives three entries, the middle one empty.
        array->addObject(CCString::create(text.substr(start, comma - start).c_str()));
        if (comma == std::string::npos) {
            break;
        }
        start = comma + 1;
    }
    return array;
}

} // namespace RecordArchive
