// Writes XML property lists: strings, integers, reals, booleans, arrays and
// dictionaries, as the layout editor and the other data tools write them.
// Dictionary keys are written sorted and reals in their shortest exact form,
// so the same content always gives the same bytes.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace assets {

struct PlistValue;
using PlistArray = std::vector<PlistValue>;
using PlistDictionary = std::vector<std::pair<std::string, PlistValue>>;

struct PlistValue {
    std::variant<std::string, std::int64_t, double, bool, PlistArray, PlistDictionary> value;

    PlistValue(const char* text)
        : value(std::string(text))
    {
    }
    PlistValue(std::string text)
        : value(std::move(text))
    {
    }
    PlistValue(int number)
        : value(std::int64_t(number))
    {
    }
    PlistValue(std::int64_t number)
        : value(number)
    {
    }
    PlistValue(double number)
        : value(number)
    {
    }
    PlistValue(bool flag)
        : value(flag)
    {
    }
    PlistValue(PlistArray items)
        : value(std::move(items))
    {
    }
    PlistValue(PlistDictionary entries)
        : value(std::move(entries))
    {
    }
};

// Stores the value under the key: in place of an entry of that key, else
// at the end.
void setEntry(PlistDictionary& dictionary, const std::string& key, PlistValue value);

// "{x,y}" and "{{x,y},{w,h}}" texts of whole numbers, as sheet descriptions
// and data files give points and rectangles.
std::string pointText(int x, int y);
std::string rectText(int x, int y, int width, int height);

// The whole document, XML declaration and DOCTYPE included.
std::string plistXml(const PlistValue& root);

// Writes the document to the path (through a temporary file renamed over
// it); false when it cannot be written.
bool writePlist(const std::string& path, const PlistValue& root);

} // namespace assets
