/*
 * Tests PropertyList, which reads XML or binary property lists into CCDictionary and CCArray trees
 * with leaf values turned into CCString, and writes dictionaries back as XML. Helpers build the
 * inputs: a fixed XML document with every leaf kind, its binary twin made through libplist, and
 * hand-assembled binary lists whose objects are shared or cyclic. The tests check that truncated,
 * damaged, too deep, too large or cyclic input gives null. They also check that depth, node count
 * and string bytes are counted at every place an object appears. The test releases each non-null
 * result.
 */
#include "engine2d/platform/PropertyList.h"
#include "engine2d/cocoa/CCArray.h"
#include "engine2d/cocoa/CCDictionary.h"
#include "engine2d/cocoa/CCString.h"
#include "engine2d/support/InputLimits.h"

#include <gtest/gtest.h>
#include <plist/plist.h>

#include <algorithm>
#include <functional>
#include <cstdlib>
#include <string>
#include <vector>

using namespace engine2d;

namespace {

// Covers each leaf type and each nesting kind. The date and data entries are expected to be
// dropped on conversion, and the escaped ampersand must come back as a plain one.
const char* kLeaves = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0">
<dict>
    <key>text</key><string>fish &amp; chips</string>
    <key>three</key><integer>3</integer>
    <key>negative</key><integer>-7</integer>
    <key>yes</key><true/>
    <key>no</key><false/>
    <key>half</key><real>0.5</real>
    <key>two</key><real>2.0</real>
    <key>when</key><date>2012-03-04T05:06:07Z</date>
    <key>bytes</key><data>AAEC</data>
    <key>list</key><array>
        <integer>1</integer><string>b</string><array><true/></array><dict><key>k</key><string>v</string></dict>
    </array>
    <key>nested</key><dict><key>inner</key><dict><key>deep</key><real>-1.25</real></dict></dict>
</dict>
</plist>
)";

std::string textAt(CCDictionary* dictionary, const char* key)
{
    // A missing key or a non-string value gives a marker text, so a failed expectation shows the
    // mismatch instead of dereferencing null.
    auto* text = dynamic_cast<CCString*>(dictionary->objectForKey(key));
    return text ? text->getCString() : "<not a string>";
}

const unsigned char* bytesOf(const std::string& text)
{
    // The pointer is valid only while the source string is alive and unchanged.
    return reinterpret_cast<const unsigned char*>(text.data());
}

// The same tree in the binary format.
std::string binaryOf(const std::string& xml)
{
    plist_t root = nullptr;
    plist_from_xml(xml.data(), static_cast<uint32_t>(xml.size()), &root);
    char* bytes = nullptr;
    uint32_t length = 0;
    plist_to_bin(root, &bytes, &length);
    std::string binary(bytes, length);
    // libplist allocated the buffer, so after the copy into the string it is freed with libplist's
    // own matching call.
    plist_to_bin_free(bytes);
    plist_free(root);
    return binary;
}

std::string nestedArraysXml(int depth)
{
    // One dictionary entry whose value is depth nested arrays; for example, depth 2 gives
    // <array><array></array></array> under key a.
    std::string xml = "<plist version=\"1.0\"><dict><key>a</key>";
    for (int i = 0; i < depth; ++i) {
        xml += "<array>";
    }
    for (int i = 0; i < depth; ++i) {
        xml += "</array>";
    }
    return xml + "</dict></plist>";
}

// A binary list of arrays only: object i holds references to the objects
// listed in items[i]; object 0 is the root.
std::string binaryArrays(const std::vector<std::vector<unsigned>>& items)
{
    // Layout: the 8-byte header, the objects, an offset table, then a 32-byte trailer.
    std::string bytes = "bplist00";
    std::vector<unsigned> offsets;
    for (const std::vector<unsigned>& refs : items) {
        offsets.push_back(static_cast<unsigned>(bytes.size()));
        // A count below 15 fits in the low bits of the array's marker byte. A longer array gets a
        // separate two-byte count after its marker.
        if (refs.size() < 15) {
            bytes += static_cast<char>(0xA0 | refs.size());
        } else {
            bytes += { static_cast<char>(0xAF), 0x11, static_cast<char>(refs.size() >> 8),
                static_cast<char>(refs.size() & 0xff) };
        }
        for (unsigned ref : refs) {
            // Each reference is two bytes, big-endian, matching the reference width written into
            // the trailer.
            bytes += { static_cast<char>(ref >> 8), static_cast<char>(ref & 0xff) };
        }
    }
    size_t tableAt = bytes.size();
    // One four-byte big-endian offset per object, in the order the objects were written.
    for (unsigned offset : offsets) {
        bytes += { static_cast<char>(offset >> 24), static_cast<char>(offset >> 16 & 0xff),
            static_cast<char>(offset >> 8 & 0xff), static_cast<char>(offset & 0xff) };
    }
    std::string trailer(32, '\0');
    // Byte 6 holds the offset width 4 and byte 7 the reference width 2. The object count goes in
    // bytes 14–15 and the table offset in bytes 30–31. The top object stays 0, so object 0 is the
    // root. Only two bytes of the count and of the table offset are written, so both must stay
    // below 65536.
    trailer[6] = 4;
    trailer[7] = 2;
    trailer[14] = static_cast<char>(items.size() >> 8);
    trailer[15] = static_cast<char>(items.size() & 0xff);
    trailer[30] = static_cast<char>(tableAt >> 8);
    trailer[31] = static_cast<char>(tableAt & 0xff);
    return bytes + trailer;
}

// Appends a chain of `length` arrays, each holding the next, the last one
// holding `end` (or nothing); returns the number of the first.
unsigned appendChain(std::vector<std::vector<unsigned>>& items, unsigned length, int end)
{
    // Numbering continues from the items already present, so references are absolute object
    // numbers.
    unsigned first = static_cast<unsigned>(items.size());
    // For example, with one item present, length 3 and end -1, this appends {2}, {3} and {} as
    // objects 1, 2 and 3 and returns 1.
    for (unsigned i = 0; i < length; ++i) {
        bool last = i + 1 == length;
        if (!last) {
            items.push_back({ first + i + 1 });
        } else {
            items.push_back(
                end < 0 ? std::vector<unsigned>() : std::vector<unsigned> { static_cast<unsigned>(end) });
        }
    }
    return first;
}

// A list of exactly `nodes` nodes: a root array holding arrays of up to 127
// booleans each, so that no array is long.
std::string xmlWithNodes(size_t nodes)
{
    std::string xml = "<plist version=\"1.0\"><array>";
    // The root array is one node, and each inner array spends one node on itself and the rest on
    // booleans. For nodes 5: left is 4, so one array of 3 booleans is written, and 1 + 1 + 3 = 5.
    // nodes must be at least 1.
    for (size_t left = nodes - 1; left > 0;) {
        size_t items = std::min<size_t>(left - 1, 127);
        xml += "<array>";
        for (size_t i = 0; i < items; ++i) {
            xml += "<true/>";
        }
        xml += "</array>";
        left -= items + 1;
    }
    return xml + "</array></plist>";
}

// The nodes of a converted tree, the root included.
size_t nodesOf(CCObject* object)
{
    // Only arrays are descended. Any other object counts as one node, dictionaries included, which
    // is enough for the array-only trees counted here.
    size_t nodes = 1;
    if (auto* array = dynamic_cast<CCArray*>(object)) {
        for (unsigned i = 0; i < array->count(); ++i) {
            nodes += nodesOf(array->objectAtIndex(i));
        }
    }
    return nodes;
}

void expectLeaves(CCDictionary* leaves)
{
    // An ASSERT here returns only from this helper, so the calling test still runs its
    // null-guarded release.
    ASSERT_NE(leaves, nullptr);
    EXPECT_EQ(textAt(leaves, "text"), "fish & chips");
    EXPECT_EQ(textAt(leaves, "three"), "3");
    EXPECT_EQ(textAt(leaves, "negative"), "-7");
    // Booleans become "1" and "0", and reals take their shortest form, so 2.0 reads as "2".
    EXPECT_EQ(textAt(leaves, "yes"), "1");
    EXPECT_EQ(textAt(leaves, "no"), "0");
    EXPECT_EQ(textAt(leaves, "half"), "0.5");
    EXPECT_EQ(textAt(leaves, "two"), "2");
    // Date and data leaves have no entry in the converted dictionary.
    EXPECT_EQ(leaves->objectForKey("when"), nullptr);
    EXPECT_EQ(leaves->objectForKey("bytes"), nullptr);

    auto* list = dynamic_cast<CCArray*>(leaves->objectForKey("list"));
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->count(), 4u);
    EXPECT_STREQ(static_cast<CCString*>(list->objectAtIndex(0))->getCString(), "1");
    EXPECT_STREQ(static_cast<CCString*>(list->objectAtIndex(1))->getCString(), "b");
    auto* inner = dynamic_cast<CCArray*>(list->objectAtIndex(2));
    ASSERT_NE(inner, nullptr);
    EXPECT_STREQ(static_cast<CCString*>(inner->objectAtIndex(0))->getCString(), "1");
    auto* item = dynamic_cast<CCDictionary*>(list->objectAtIndex(3));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(textAt(item, "k"), "v");

    auto* nested = dynamic_cast<CCDictionary*>(leaves->objectForKey("nested"));
    ASSERT_NE(nested, nullptr);
    auto* deeper = dynamic_cast<CCDictionary*>(nested->objectForKey("inner"));
    ASSERT_NE(deeper, nullptr);
    EXPECT_EQ(textAt(deeper, "deep"), "-1.25");
}

} // namespace

TEST(PropertyList, XmlLeavesBecomeTexts)
{
    std::string xml = kLeaves;
    CCDictionary* leaves = PropertyList::parseDictionary(bytesOf(xml), xml.size());
    expectLeaves(leaves);
    if (leaves) {
        leaves->release();
    }
}

TEST(PropertyList, BinaryLeavesBecomeTexts)
{
    std::string binary = binaryOf(kLeaves);
    // The buffer must start with the bplist00 magic, which shows libplist really wrote the binary
    // form.
    ASSERT_EQ(binary.rfind("bplist00", 0), 0u);
    CCDictionary* leaves = PropertyList::parseDictionary(bytesOf(binary), binary.size());
    expectLeaves(leaves);
    if (leaves) {
        leaves->release();
    }
}

TEST(PropertyList, RootOfTheOtherKindGivesNull)
{
    std::string array = "<plist version=\"1.0\"><array><string>a</string></array></plist>";
    // Asking for the wrong root kind gives null instead of a tree of the other type.
    EXPECT_EQ(PropertyList::parseDictionary(bytesOf(array), array.size()), nullptr);
    CCArray* items = PropertyList::parseArray(bytesOf(array), array.size());
    ASSERT_NE(items, nullptr);
    EXPECT_EQ(items->count(), 1u);
    items->release();
}

TEST(PropertyList, TruncatedAndDamagedBytesGiveNull)
{
    std::string xml = kLeaves;
    std::string binary = binaryOf(kLeaves);
    for (size_t cut : { size_t(0), size_t(1), size_t(7), size_t(40), xml.size() / 2, xml.size() - 12 }) {
        EXPECT_EQ(PropertyList::parseDictionary(bytesOf(xml), cut), nullptr) << "xml cut at " << cut;
        // Cuts past the end of the binary form apply to the XML only.
        if (cut < binary.size()) {
            EXPECT_EQ(PropertyList::parseDictionary(bytesOf(binary), cut), nullptr) << "binary cut " << cut;
        }
    }
    // Every single byte of the binary form damaged in turn: whatever comes
    // back, nothing may crash or read out of bounds.
    for (size_t i = 8; i < binary.size(); ++i) {
        // Damage starts at byte 8, after the magic, so the binary reader itself meets each flipped
        // byte.
        std::string damaged = binary;
        damaged[i] = static_cast<char>(damaged[i] ^ 0xff);
        if (CCDictionary* result = PropertyList::parseDictionary(bytesOf(damaged), damaged.size())) {
            result->release();
        }
    }
}

TEST(PropertyList, ImplausiblyDeepNestingIsRefused)
{
    // 100 nested arrays inside the root dictionary stay within the depth limit, while 200000 in
    // XML and 2000 in binary must give null.
    std::string shallow = nestedArraysXml(100);
    CCDictionary* ok = PropertyList::parseDictionary(bytesOf(shallow), shallow.size());
    ASSERT_NE(ok, nullptr);
    ok->release();

    std::string deepXml = nestedArraysXml(200000);
    EXPECT_EQ(PropertyList::parseDictionary(bytesOf(deepXml), deepXml.size()), nullptr);
    std::string deepBinary = binaryOf(nestedArraysXml(2000));
    ASSERT_FALSE(deepBinary.empty());
    EXPECT_EQ(PropertyList::parseDictionary(bytesOf(deepBinary), deepBinary.size()), nullptr);
}

TEST(PropertyList, SharedItemsCountAtTheirDeepestPlace)
{
    // The root holds a tall chain first and then a shorter chain that ends in
    // the same tall chain: only the second place makes the list too deep.
    for (unsigned shortLength : { 50u, 120u }) {
        // Object 0 is reserved for the root and filled in once both chains exist and their first
        // numbers are known.
        std::vector<std::vector<unsigned>> items(1);
        unsigned tall = appendChain(items, 150, -1);
        // Through the tall chain alone the deepest array is 151 levels down. Through the shorter
        // chain it is 1 + 50 + 150 = 201 or 1 + 120 + 150 = 271. Only 271 is expected to fail, so
        // depth must be taken at every place, not at the first visit.
        unsigned shorter = appendChain(items, shortLength, static_cast<int>(tall));
        items[0] = { tall, shorter };
        std::string bytes = binaryArrays(items);
        CCArray* root = PropertyList::parseArray(bytesOf(bytes), bytes.size());
        EXPECT_EQ(root != nullptr, shortLength == 50u) << shortLength;
        if (root) {
            root->release();
        }
    }
}

TEST(PropertyList, BinaryCycleIsRefused)
{
    // One array holding itself.
    std::string bytes = "bplist00";
    bytes += "\xA1";
    // The reference 0 points the array back at object 0, itself.
    bytes += '\0';
    // The offset table starts at byte 10 and holds one entry: object 0 at offset 8.
    bytes += '\x08';
    std::string trailer(32, '\0');
    // One-byte offsets and references, one object, and the table at offset 10.
    trailer[6] = 1;
    trailer[7] = 1;
    trailer[15] = 1;
    trailer[31] = 10;
    bytes += trailer;
    EXPECT_EQ(PropertyList::parseArray(bytesOf(bytes), bytes.size()), nullptr);
}

TEST(PropertyList, DictionaryWrittenAsXmlReadsBackTheSame)
{
    std::string xml = kLeaves;
    CCDictionary* leaves = PropertyList::parseDictionary(bytesOf(xml), xml.size());
    ASSERT_NE(leaves, nullptr);
    std::string written = PropertyList::xmlFromDictionary(leaves);
    // written is an independent std::string, so the source tree can be released before reparsing.
    leaves->release();
    EXPECT_NE(written.find("<string>fish &amp; chips</string>"), std::string::npos) << written;
    CCDictionary* again = PropertyList::parseDictionary(bytesOf(written), written.size());
    expectLeaves(again);
    if (again) {
        again->release();
    }
}

TEST(PropertyList, SharedObjectsCountAtEveryPlaceThatRefersToThem)
{
    // Each array holds the next one twice: a few hundred bytes that libplist
    // would expand into 2^levels arrays.
    for (unsigned levels : { 10u, 24u }) {
        std::vector<std::vector<unsigned>> items;
        for (unsigned i = 0; i + 1 < levels; ++i) {
            // Each array holds the next one twice and the last is empty. Expanded, level k has 2^k
            // copies, so 10 levels give 1 + 2 + … + 512 = 1023 nodes.
            items.push_back({ i + 1, i + 1 });
        }
        items.push_back({});
        std::string bytes = binaryArrays(items);
        // At 24 levels: 23 arrays of 5 bytes plus a 1-byte empty one, 96 bytes of offsets, and the
        // header and trailer come to 252 bytes.
        ASSERT_LT(bytes.size(), 300u);
        CCArray* root = PropertyList::parseArray(bytesOf(bytes), bytes.size());
        if (levels == 10u) {
            ASSERT_NE(root, nullptr);
            EXPECT_EQ(nodesOf(root), (1u << levels) - 1);
            root->release();
        } else {
            EXPECT_EQ(root, nullptr);
        }
    }
}

TEST(PropertyList, NodeCountIsCappedInBothFormats)
{
    // The binary form shares one boolean among all the places that hold it.
    for (size_t nodes : { InputLimits::kMaxItems, InputLimits::kMaxItems + 1 }) {
        std::string xml = xmlWithNodes(nodes);
        std::string binary = binaryOf(xml);
        for (const std::string* form : { &xml, &binary }) {
            CCArray* root = PropertyList::parseArray(bytesOf(*form), form->size());
            EXPECT_EQ(root != nullptr, nodes == InputLimits::kMaxItems)
                << nodes << " nodes, " << (form == &xml ? "xml" : "binary");
            if (root) {
                // An accepted tree must hold exactly the requested count, so the shared boolean
                // was expanded at each place.
                EXPECT_EQ(nodesOf(root), nodes);
                root->release();
            }
        }
    }
}

TEST(PropertyList, SharedStringBytesAreCappedAsExpanded)
{
    // One string of a MiB referred to from many places.
    const size_t mebibyte = size_t(1) << 20;
    // places references to one MiB fit within kMaxFileBytes and places + 1 go past it once
    // expanded, while the file itself stays just over one MiB.
    const size_t places = InputLimits::kMaxFileBytes / mebibyte;
    for (size_t refs : { size_t(3), places + 1 }) {
        std::string bytes = "bplist00";
        // The root uses the long-count form, and every entry is a two-byte reference to object 1.
        bytes += { static_cast<char>(0xAF), 0x11, static_cast<char>(refs >> 8),
            static_cast<char>(refs & 0xff) };
        for (size_t i = 0; i < refs; ++i) {
            bytes += { 0, 1 };
        }
        size_t stringAt = bytes.size();
        // Object 1 is a string with a four-byte length of 0x00100000, one MiB, followed by that
        // many 'f' bytes.
        bytes += { static_cast<char>(0x5F), 0x12, 0x00, 0x10, 0x00, 0x00 };
        bytes += std::string(mebibyte, 'f');
        size_t tableAt = bytes.size();
        // The offset table puts object 0 at 8 and object 1 at stringAt, four bytes each.
        bytes += { 0, 0, 0, 8 };
        bytes += { static_cast<char>(stringAt >> 24), static_cast<char>(stringAt >> 16 & 0xff),
            static_cast<char>(stringAt >> 8 & 0xff), static_cast<char>(stringAt & 0xff) };
        std::string trailer(32, '\0');
        trailer[6] = 4;
        trailer[7] = 2;
        trailer[15] = 2;
        // The file is larger than two bytes can address, so the table offset fills all of bytes
        // 28–31.
        for (int i = 0; i < 4; ++i) {
            trailer[28 + i] = static_cast<char>(tableAt >> (24 - 8 * i) & 0xff);
        }
        bytes += trailer;

        CCArray* root = PropertyList::parseArray(bytesOf(bytes), bytes.size());
        EXPECT_EQ(root != nullptr, refs == 3) << refs << " places";
        if (root) {
            ASSERT_EQ(root->count(), 3u);
            EXPECT_EQ(std::string(static_cast<CCString*>(root->objectAtIndex(2))->getCString()),
                std::string(mebibyte, 'f'));
            root->release();
        }
    }
}

TEST(PropertyList, NodesAreCountedAsTheyAreBuiltWhateverSurroundsThem)
{
    // Quotes, tag-like text and markup around the nodes: a count taken apart
    // from the build could read any of them otherwise than the build does.
    const auto afterArray = [](std::string xml, const std::string& text) {
        // Inserts text right after the first <array>, 7 being that tag's length.
        return xml.insert(xml.find("<array>") + 7, text);
    };
    // Each wrapping adds markup that holds no nodes, so the count stays at nodes and the verdict
    // at the cap must not change.
    const std::pair<const char*, std::function<std::string(std::string)>> wrappings[] = {
        { "plain", [](std::string xml) { return xml; } },
        { "a quote in a comment", [&](std::string xml) { return afterArray(xml, "<!-- don't -->"); } },
        { "a quote in a processing instruction", [&](std::string xml) { return afterArray(xml, "<?note it's?>"); } },
        { "a tag's end in a quoted attribute",
            [](std::string xml) { return xml.replace(0, xml.find('>') + 1, "<plist note='a > b, \"c\"'>"); } },
        { "a document type with quotes", [](std::string xml) { return "<!DOCTYPE plist SYSTEM 'x\">'>" + xml; } },
        { "tags in a string's character data",
            [](std::string xml) {
                // One <true/> becomes one string whose character data looks like two tags, so the
                // node count is unchanged.
                return xml.replace(xml.find("<true/>"), 7, "<string><![CDATA[<true/><true/>]]></string>");
            } },
    };
    for (size_t nodes : { InputLimits::kMaxItems, InputLimits::kMaxItems + 1 }) {
        for (const auto& [name, wrap] : wrappings) {
            std::string xml = wrap(xmlWithNodes(nodes));
            CCArray* root = PropertyList::parseArray(bytesOf(xml), xml.size());
            EXPECT_EQ(root != nullptr, nodes == InputLimits::kMaxItems) << nodes << " nodes, " << name;
            if (root) {
                EXPECT_EQ(nodesOf(root), nodes) << name;
                root->release();
            }
        }
    }

    // The planted list: a quote that XML takes as opening an attribute value,
    // and a quote-blind reader as nothing, in front of twice the cap. It is
    // not a list, and nothing of it is built.
    std::string planted = "<plist version=\"1.0\" x='><array>";
    for (size_t i = 0; i < 2 * InputLimits::kMaxItems; ++i) {
        planted += "<true/>";
    }
    planted += "</array></plist>";
    // The single quote never closes, so the input is malformed XML and must give null, although a
    // reader that ignores quotes would count twice the cap.
    EXPECT_EQ(PropertyList::parseArray(bytesOf(planted), planted.size()), nullptr);
}
