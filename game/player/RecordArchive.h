// How the record's collections are kept in the store: a dictionary of texts
// as an XML property list, a list of texts (the flags) as its entries joined
// by commas.
#pragma once

#include <string>

namespace engine2d {
class CCArray;
class CCDictionary;
} // namespace engine2d

namespace RecordArchive {

std::string fromDictionary(engine2d::CCDictionary* dictionary);
// A new autoreleased dictionary; empty for an empty or unreadable text.
engine2d::CCDictionary* toDictionary(const std::string& text);
std::string fromArray(engine2d::CCArray* array);
// A new autoreleased array of texts; empty for an empty text.
engine2d::CCArray* toArray(const std::string& text);

} // namespace RecordArchive
