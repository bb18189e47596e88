// Data property lists as the bundle writes them: dictionaries keep their keys
// sorted, so the same content always gives the same bytes.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <variant>
#include <vector>

namespace assets {

struct Plist;
using PlistList = std::vector<Plist>;
using PlistMap = std::map<std::string, Plist>;

struct Plist {
    std::variant<std::string, std::int64_t, double, bool, PlistList, PlistMap> value;

    Plist(const char* text = "")
        : value(std::string(text))
    {
    }
    Plist(std::string text)
        : value(std::move(text))
    {
    }
    Plist(int number)
        : value(std::int64_t(number))
    {
    }
    Plist(double number)
        : value(number)
    {
    }
    Plist(bool flag)
        : value(flag)
    {
    }
    Plist(PlistList items)
        : value(std::move(items))
    {
    }
    Plist(PlistMap entries)
        : value(std::move(entries))
    {
    }
};

// The whole XML document.
std::string plistText(const Plist& root);

// "{x,y}" and "{{x,y},{w,h}}" texts of whole numbers.
std::string pointText(int x, int y);
std::string rectText(int x, int y, int width, int height);

} // namespace assets
