/*
 * Turns a Plist value tree into the text of an XML property list, and formats whole-number points
 * and rectangles as brace strings. plistText writes the XML header and the opening plist tag, then
 * append walks the variant recursively, one tab of indent per nesting level, and writes one tag
 * per alternative. Dictionary keys come out in std::map order, so the same tree always yields the
 * same text.
 */
#include "assets/bundle/Plist.h"

#include <cstdio>

namespace assets {

namespace {

// Replaces &, < and > with their entities so that string values and keys cannot be read as markup;
// quotes pass through unchanged.
std::string escaped(const std::string& text)
{
    std::string out;
    for (char c : text) {
        if (c == '&')
            out += "&amp;";
        else if (c == '<')
            out += "&lt;";
        else if (c == '>')
            out += "&gt;";
        else
            out += c;
    }
    return out;
}

// The variant holds one alternative, so one branch runs. Arrays and dicts recurse at depth + 1, so
// children sit one tab deeper, and each dict key is written at that deeper indent just before its
// value.
void append(std::string& out, const Plist& item, int depth)
{
    const std::string indent(static_cast<std::size_t>(depth), '\t');
    if (auto* text = std::get_if<std::string>(&item.value)) {
        out += indent + "<string>" + escaped(*text) + "</string>\n";
    } else if (auto* number = std::get_if<std::int64_t>(&item.value)) {
        out += indent + "<integer>" + std::to_string(*number) + "</integer>\n";
    } else if (auto* real = std::get_if<double>(&item.value)) {
        char buffer[40];
        // %.9g keeps up to nine significant digits and switches to exponent form for large or
        // small values, so 0.1 prints as 0.1 and 1e20 as 1e+20.
        std::snprintf(buffer, sizeof buffer, "%.9g", *real);
        out += indent + "<real>" + buffer + "</real>\n";
    } else if (auto* flag = std::get_if<bool>(&item.value)) {
        out += indent + (*flag ? "<true/>\n" : "<false/>\n");
    } else if (auto* list = std::get_if<PlistList>(&item.value)) {
        out += indent + "<array>\n";
        for (const Plist& element : *list)
            append(out, element, depth + 1);
        out += indent + "</array>\n";
    } else if (auto* map = std::get_if<PlistMap>(&item.value)) {
        out += indent + "<dict>\n";
        for (const auto& [key, element] : *map) {
            out += indent + "\t<key>" + escaped(key) + "</key>\n";
            append(out, element, depth + 1);
        }
        out += indent + "</dict>\n";
    }
}

} // namespace

std::string plistText(const Plist& root)
{
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
                      "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
                      "<plist version=\"1.0\">\n";
    append(out, root, 0);
    return out + "</plist>\n";
}

std::string pointText(int x, int y)
{
    return "{" + std::to_string(x) + "," + std::to_string(y) + "}";
}

std::string rectText(int x, int y, int width, int height)
{
    // Nests two point texts, e.g. rectText(1, 2, 30, 40) gives {{1,2},{30,40}}.
    return "{" + pointText(x, y) + "," + pointText(width, height) + "}";
}

} // namespace assets
