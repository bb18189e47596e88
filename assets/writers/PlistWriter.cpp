/*
 * Serialises PlistValue trees to XML property-list text by visiting the variant recursively,
 * indenting each nesting level one tab deeper. Dictionaries keep insertion order in memory but are
 * written in key order, and reals use the shortest text that reads back to the same double, so
 * equal content gives equal bytes. writePlist renders the whole document first and hands its bytes
 * to writeBytes.
 */
#include "assets/writers/PlistWriter.h"

#include <algorithm>
#include <charconv>

#include "assets/writers/ByteWriter.h"

namespace assets {

namespace {

    // Escapes only &, < and >, which is enough for element text; quotes pass through unchanged
    // because no value is written inside an attribute.
    std::string escaped(const std::string& text)
    {
        std::string out;
        for (char c : text) {
            switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            default:
                out += c;
            }
        }
        return out;
    }

    void append(std::string& out, const PlistValue& value, int depth)
    {
        // Depth 0 gives no tabs. A value inside the root dictionary sits at depth 1 with one tab,
        // and the dictionary writes its key line with one tab more than its own <dict> line.
        const std::string indent(static_cast<size_t>(depth), '\t');
        struct Writer {
            std::string& out;
            const std::string& indent;
            int depth;
            void operator()(const std::string& text) const
            {
                out += indent + "<string>" + escaped(text) + "</string>\n";
            }
            void operator()(std::int64_t number) const
            {
                out += indent + "<integer>" + std::to_string(number) + "</integer>\n";
            }
            void operator()(double number) const
            {
                // std::to_chars with no format writes the shortest round-trip form, for example
                // 0.1 as "0.1", which fits in 40 characters.
                char text[40];
                const auto end = std::to_chars(text, text + sizeof text, number).ptr;
                out += indent + "<real>" + std::string(text, end) + "</real>\n";
            }
            void operator()(bool flag) const { out += indent + (flag ? "<true/>\n" : "<false/>\n"); }
            void operator()(const PlistArray& items) const
            {
                out += indent + "<array>\n";
                for (const PlistValue& item : items) {
                    append(out, item, depth + 1);
                }
                out += indent + "</array>\n";
            }
            void operator()(const PlistDictionary& entries) const
            {
                out += indent + "<dict>\n";
                std::vector<const std::pair<std::string, PlistValue>*> sorted;
                for (const auto& entry : entries) {
                    sorted.push_back(&entry);
                }
                // Sorting pointers leaves the caller's dictionary untouched, and stable_sort keeps
                // duplicate keys in their insertion order.
                std::stable_sort(
                    sorted.begin(), sorted.end(), [](auto* a, auto* b) { return a->first < b->first; });
                for (const auto* entry : sorted) {
                    const auto& [key, item] = *entry;
                    out += indent + "\t<key>" + escaped(key) + "</key>\n";
                    append(out, item, depth + 1);
                }
                out += indent + "</dict>\n";
            }
        };
        std::visit(Writer { out, indent, depth }, value.value);
    }

} // namespace

// A linear search replaces only the first entry with the key, so a dictionary built only through
// setEntry never holds duplicates.
void setEntry(PlistDictionary& dictionary, const std::string& key, PlistValue value)
{
    for (auto& entry : dictionary) {
        if (entry.first == key) {
            entry.second = std::move(value);
            return;
        }
    }
    dictionary.emplace_back(key, std::move(value));
}

// Appended piece by piece: GCC 12 warns about "{" + std::string (-Wrestrict).
std::string pointText(int x, int y)
{
    std::string text = "{";
    text += std::to_string(x);
    text += ',';
    text += std::to_string(y);
    text += '}';
    return text;
}

// rectText(1, 2, 30, 40) gives "{{1,2},{30,40}}".
std::string rectText(int x, int y, int width, int height)
{
    std::string text = "{";
    text += pointText(x, y);
    text += ',';
    text += pointText(width, height);
    text += '}';
    return text;
}

std::string plistXml(const PlistValue& root)
{
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
                      "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
                      "<plist version=\"1.0\">\n";
    append(out, root, 0);
    out += "</plist>\n";
    return out;
}

bool writePlist(const std::string& path, const PlistValue& root)
{
    const std::string text = plistXml(root);
    // Copies the text into a byte vector because writeBytes takes bytes; its result is returned
    // unchanged.
    return writeBytes(path, std::vector<std::uint8_t>(text.begin(), text.end()));
}

} // namespace assets
