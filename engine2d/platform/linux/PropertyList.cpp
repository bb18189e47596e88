#include "engine2d/platform/PropertyList.h"

#include <libxml/xmlreader.h>
#include <plist/plist.h>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

#include "engine2d/cocoa/CCArray.h"
#include "engine2d/cocoa/CCDictionary.h"
#include "engine2d/cocoa/CCString.h"
#include "engine2d/platform/CCCommon.h"
#include "engine2d/support/InputLimits.h"
#include "engine2d/support/base64.h"

namespace engine2d::PropertyList {

namespace {

    // libplist takes 32-bit lengths.
    static_assert(InputLimits::kMaxFileBytes <= UINT32_MAX);

    uint64_t bigEndian(const unsigned char* p, unsigned width)
    {
        uint64_t value = 0;
        for (unsigned i = 0; i < width; ++i) {
            value = value << 8 | p[i];
        }
        return value;
    }

    // What a tree holds once libplist has built it: its levels, its nodes
    // (dictionary keys included) and the bytes of its strings and data. libplist
    // builds, converts and frees trees recursively, and copies a shared object
    // into every place that refers to it, so a few hundred bytes can stand for
    // an exponential tree; the size is measured before it is built.
    struct TreeSize {
        size_t levels = 0;
        uint64_t nodes = 0;
        uint64_t bytes = 0;

        bool withinLimits() const
        {
            return levels <= InputLimits::kMaxNesting && nodes <= InputLimits::kMaxItems
                && bytes <= InputLimits::kMaxFileBytes;
        }
    };

    // Binary lists: a trailer gives the offset table; containers hold references
    // (object numbers) to their items. The walk measures the tree libplist would
    // build, without recursion and walking each shared object once, and refuses
    // anything malformed or too large along the way.
    class BinaryShape {
    public:
        BinaryShape(const unsigned char* bytes, size_t length)
            : m_bytes(bytes)
            , m_length(length)
        {
        }

        bool withinLimits()
        {
            if (m_length < 8 + 32) {
                return false;
            }
            const unsigned char* trailer = m_bytes + m_length - 32;
            m_offsetSize = trailer[6];
            m_refSize = trailer[7];
            m_objectCount = bigEndian(trailer + 8, 8);
            uint64_t top = bigEndian(trailer + 16, 8);
            m_tableAt = bigEndian(trailer + 24, 8);
            size_t tableEnd = m_length - 32;
            // Every object of a well-formed list is a node of the tree at least once.
            if (m_offsetSize < 1 || m_offsetSize > 8 || m_refSize < 1 || m_refSize > 8 || m_objectCount == 0
                || m_objectCount > InputLimits::kMaxItems || top >= m_objectCount || m_tableAt > tableEnd
                || m_objectCount > (tableEnd - m_tableAt) / m_offsetSize) {
                return false;
            }

            // Sizes of the objects whose walk has ended, so that an object
            // referred to from many places is walked once; levels of 0 mark the
            // others.
            std::vector<TreeSize> measured(m_objectCount);
            struct Frame {
                uint64_t object;
                Items items;
                uint64_t next;
                TreeSize size;
            };
            std::vector<Frame> path;
            Items items;
            if (!itemsOf(top, items)) {
                return false;
            }
            path.push_back({ top, items, 0, { 1, 1, items.payload } });
            while (!path.empty()) {
                Frame& frame = path.back();
                if (frame.next == frame.items.count) {
                    TreeSize done = frame.size;
                    measured[frame.object] = done;
                    path.pop_back();
                    if (!path.empty() && !addItem(path.back().size, done)) {
                        return false;
                    }
                    continue;
                }
                uint64_t child = bigEndian(m_bytes + frame.items.at + frame.next++ * m_refSize, m_refSize);
                if (child >= m_objectCount) {
                    return false;
                }
                if (measured[child].levels) {
                    if (!addItem(frame.size, measured[child])) {
                        return false;
                    }
                    continue;
                }
                // An object met again before its walk ends is a cycle; the path
                // then grows until it reaches the limit.
                if (path.size() >= InputLimits::kMaxNesting || !itemsOf(child, items)) {
                    return false;
                }
                path.push_back({ child, items, 0, { 1, 1, items.payload } });
            }
            return true;
        }

    private:
        struct Items {
            size_t at = 0;
            uint64_t count = 0;
            uint64_t payload = 0;
        };

        // Adds a finished item to its container's size; false past the limits.
        static bool addItem(TreeSize& container, const TreeSize& item)
        {
            container.levels = std::max(container.levels, item.levels + 1);
            container.nodes += item.nodes;
            container.bytes += item.bytes;
            return container.withinLimits();
        }

        // The references an object holds (none for a leaf) and the bytes of its
        // string or data; false for an object that is malformed, or a string
        // holding a NUL, which libplist cannot take apart safely.
        bool itemsOf(uint64_t object, Items& items) const
        {
            uint64_t offset = bigEndian(m_bytes + m_tableAt + object * m_offsetSize, m_offsetSize);
            if (offset < 8 || offset >= m_tableAt) {
                return false;
            }
            unsigned kind = m_bytes[offset] >> 4;
            items = Items();
            bool isDictionary = kind == 0xD;
            bool isContainer = kind == 0xA || kind == 0xC || isDictionary;
            bool isString = kind == 0x5 || kind == 0x6;
            bool isData = kind == 0x4;
            if (!isContainer && !isString && !isData) {
                return true;
            }
            size_t at = offset;
            uint64_t count = 0;
            if (!countAt(at, count)) {
                return false;
            }
            if (isString || isData) {
                size_t width = kind == 0x6 ? 2 : 1;
                if (count > (m_tableAt - at) / width) {
                    return false;
                }
                for (size_t i = at; isString && i < at + count * width; i += width) {
                    if (m_bytes[i] == 0 && m_bytes[i + width - 1] == 0) {
                        return false;
                    }
                }
                items.payload = count * width;
                return true;
            }
            uint64_t perItem = isDictionary ? 2 : 1;
            if (count > (m_tableAt - at) / m_refSize / perItem) {
                return false;
            }
            items.at = at;
            items.count = count * perItem;
            return true;
        }

        // The count in the low half of the marker at `at`, or in the integer
        // after it when that half is 0xF; `at` moves past both.
        bool countAt(size_t& at, uint64_t& count) const
        {
            count = m_bytes[at++] & 0xF;
            if (count != 0xF) {
                return true;
            }
            if (at >= m_tableAt || m_bytes[at] >> 4 != 1 || (m_bytes[at] & 0xF) > 3) {
                return false;
            }
            unsigned width = 1u << (m_bytes[at] & 0xF);
            if (m_tableAt - at < 1 + width) {
                return false;
            }
            count = bigEndian(m_bytes + at + 1, width);
            at += 1 + width;
            return true;
        }

        const unsigned char* m_bytes;
        size_t m_length;
        unsigned m_offsetSize = 0;
        unsigned m_refSize = 0;
        uint64_t m_objectCount = 0;
        uint64_t m_tableAt = 0;
    };

    // XML lists are read by libxml2's streaming reader, and the tree is built
    // here as the reader meets each element, so the count that bounds the tree
    // is the count of what is built: no input can be counted one way and built
    // another. Every element but the <plist> wrapper is a node, keys included;
    // the text itself bounds the bytes. Entities other than XML's own are
    // refused, never expanded.
    class XmlBuilder {
    public:
        // The tree, or null when the bytes are not a well-formed list or pass
        // the limits; nothing past the limits is built.
        plist_t build(const char* data, size_t length)
        {
            // The library sets itself up on first use, which two threads must
            // not do at once.
            static const bool ready = (xmlInitParser(), true);
            (void)ready;
            xmlTextReaderPtr reader = xmlReaderForMemory(data, static_cast<int>(length), nullptr, nullptr,
                XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
            if (!reader) {
                return nullptr;
            }
            // Malformed input is the caller's to report, in its own words.
            xmlTextReaderSetStructuredErrorHandler(reader, [](void*, xmlErrorPtr) { }, nullptr);
            int status = 0;
            bool ok = true;
            while (ok && (status = xmlTextReaderRead(reader)) == 1) {
                ok = step(reader);
            }
            xmlFreeTextReader(reader);
            if (!ok || status != 0 || !m_path.empty() || !m_root) {
                plist_free(m_root);
                return nullptr;
            }
            return m_root;
        }

    private:
        enum class Kind { Plist, Dict, Array, Leaf };
        struct Frame {
            explicit Frame(Kind kind)
                : kind(kind)
            {
            }

            Kind kind;
            plist_t node = nullptr;
            // A leaf's element name and text; a dictionary's key, once read.
            std::string name;
            std::string text;
            bool hasKey = false;
        };

        static std::string nameOf(xmlTextReaderPtr reader)
        {
            const xmlChar* name = xmlTextReaderConstName(reader);
            return name ? reinterpret_cast<const char*>(name) : "";
        }

        bool step(xmlTextReaderPtr reader)
        {
            switch (xmlTextReaderNodeType(reader)) {
            case XML_READER_TYPE_ELEMENT:
                return start(nameOf(reader), xmlTextReaderIsEmptyElement(reader) == 1);
            case XML_READER_TYPE_END_ELEMENT:
                return end();
            case XML_READER_TYPE_TEXT:
            case XML_READER_TYPE_CDATA:
            case XML_READER_TYPE_WHITESPACE:
            case XML_READER_TYPE_SIGNIFICANT_WHITESPACE:
                return text(xmlTextReaderConstValue(reader));
            case XML_READER_TYPE_ENTITY_REFERENCE:
            case XML_READER_TYPE_ENTITY:
                return false;
            default:
                // Comments, processing instructions, the document type.
                return true;
            }
        }

        bool start(const std::string& name, bool empty)
        {
            if (m_path.empty()) {
                if (m_root || name != "plist") {
                    return false;
                }
                m_path.emplace_back(Kind::Plist);
                return empty ? end() : true;
            }
            Frame& parent = m_path.back();
            if (parent.kind == Kind::Leaf || (parent.kind == Kind::Plist && m_root)) {
                return false;
            }
            if (++m_nodes > InputLimits::kMaxItems || m_path.size() > InputLimits::kMaxNesting) {
                return false;
            }
            // A dictionary holds keys and values in turn, and nothing else holds keys.
            bool isKey = name == "key";
            if (parent.kind == Kind::Dict ? isKey == parent.hasKey : isKey) {
                return false;
            }
            Frame frame(Kind::Leaf);
            if (name == "dict" || name == "array") {
                frame.kind = name == "dict" ? Kind::Dict : Kind::Array;
                frame.node = frame.kind == Kind::Dict ? plist_new_dict() : plist_new_array();
                attach(parent, frame.node);
            } else if (!isKey && !isLeafName(name)) {
                return false;
            }
            frame.name = name;
            m_path.push_back(std::move(frame));
            return empty ? end() : true;
        }

        bool end()
        {
            Frame frame = std::move(m_path.back());
            m_path.pop_back();
            if (frame.kind == Kind::Plist) {
                return m_root != nullptr;
            }
            if (frame.kind != Kind::Leaf) {
                return !frame.hasKey;
            }
            Frame& parent = m_path.back();
            if (frame.name == "key") {
                parent.text = std::move(frame.text);
                parent.hasKey = true;
                return true;
            }
            plist_t leaf = leafOf(frame.name, frame.text);
            if (!leaf) {
                return false;
            }
            attach(parent, leaf);
            return true;
        }

        bool text(const xmlChar* value)
        {
            std::string_view content = value ? reinterpret_cast<const char*>(value) : "";
            if (!m_path.empty() && m_path.back().kind == Kind::Leaf) {
                m_path.back().text += content;
                return true;
            }
            // Only layout may stand between the elements of a container.
            return content.find_first_not_of(" \t\r\n") == std::string_view::npos;
        }

        // Hands the node to its container, which owns it from then on.
        void attach(Frame& parent, plist_t node)
        {
            if (parent.kind == Kind::Plist) {
                m_root = node;
            } else if (parent.kind == Kind::Dict) {
                plist_dict_set_item(parent.node, parent.text.c_str(), node);
                parent.hasKey = false;
            } else {
                plist_array_append_item(parent.node, node);
            }
        }

        static bool isLeafName(const std::string& name)
        {
            for (const char* leaf : { "string", "integer", "real", "true", "false", "date", "data" }) {
                if (name == leaf) {
                    return true;
                }
            }
            return false;
        }

        static std::string_view trimmed(std::string_view text)
        {
            size_t first = text.find_first_not_of(" \t\r\n");
            if (first == std::string_view::npos) {
                return {};
            }
            return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
        }

        // The node of a leaf element, or null when its text does not fit its
        // kind. Dates are kept as nodes without their value: nothing reads
        // them.
        static plist_t leafOf(const std::string& name, const std::string& text)
        {
            if (name == "string") {
                return plist_new_string(text.c_str());
            }
            if (name == "true" || name == "false") {
                return trimmed(text).empty() ? plist_new_bool(name == "true") : nullptr;
            }
            if (name == "date") {
                return plist_new_date(0, 0);
            }
            if (name == "data") {
                unsigned char* bytes = nullptr;
                int count = base64Decode(reinterpret_cast<const unsigned char*>(text.data()),
                    static_cast<unsigned int>(text.size()), &bytes);
                plist_t node = bytes ? plist_new_data(reinterpret_cast<const char*>(bytes), count) : nullptr;
                delete[] bytes;
                return node;
            }
            std::string_view number = trimmed(text);
            bool negative = !number.empty() && number[0] == '-';
            if (!number.empty() && (number[0] == '+' || negative)) {
                number.remove_prefix(1);
            }
            const char* first = number.data();
            const char* last = first + number.size();
            if (name == "integer") {
                // Negative integers are kept in two's complement, as the
                // binary form does.
                uint64_t value = 0;
                int base = number.starts_with("0x") || number.starts_with("0X") ? 16 : 10;
                auto result = std::from_chars(first + (base == 16 ? 2 : 0), last, value, base);
                if (number.empty() || result.ec != std::errc() || result.ptr != last
                    || (negative && value > uint64_t(INT64_MAX) + 1)) {
                    return nullptr;
                }
                return plist_new_uint(negative ? 0 - value : value);
            }
            double value = 0;
            auto result = std::from_chars(first, last, value);
            if (number.empty() || result.ec != std::errc() || result.ptr != last) {
                return nullptr;
            }
            return plist_new_real(negative ? -value : value);
        }

        std::vector<Frame> m_path;
        plist_t m_root = nullptr;
        size_t m_nodes = 0;
    };

    plist_t parse(const unsigned char* bytes, size_t length)
    {
        if (!bytes || length == 0 || length > InputLimits::kMaxFileBytes) {
            return nullptr;
        }
        const char* data = reinterpret_cast<const char*>(bytes);
        uint32_t size = static_cast<uint32_t>(length);
        plist_t root = nullptr;
        if (plist_is_binary(data, size)) {
            if (BinaryShape(bytes, length).withinLimits()) {
                plist_from_bin(data, size, &root);
            }
        } else {
            root = XmlBuilder().build(data, length);
        }
        return root;
    }

    std::string shortestText(double value)
    {
        char text[32];
        auto result = std::to_chars(text, text + sizeof text, value);
        return std::string(text, result.ptr);
    }

    // Calls visit (key, value) for each entry of a dictionary node, in order.
    template <typename Visit> void forEachEntry(plist_t dictionary, Visit visit)
    {
        plist_dict_iter iterator = nullptr;
        plist_dict_new_iter(dictionary, &iterator);
        for (;;) {
            char* key = nullptr;
            plist_t value = nullptr;
            plist_dict_next_item(dictionary, iterator, &key, &value);
            if (!value) {
                std::free(key);
                break;
            }
            visit(key, value);
            std::free(key);
        }
        std::free(iterator);
    }

    void static_addValueToCCDict(const char* key, plist_t value, CCDictionary* dictionary);
    void static_addItemToCCArray(plist_t item, CCArray* array);

    // A new object (reference count 1) for a node, or null for dates, data and
    // anything else without an engine form.
    CCObject* objectFromNode(plist_t node)
    {
        switch (plist_get_node_type(node)) {
        case PLIST_STRING: {
            uint64_t length = 0;
            const char* text = plist_get_string_ptr(node, &length);
            return new CCString(text ? text : "");
        }
        case PLIST_UINT: {
            // Negative integers come back in two's complement.
            uint64_t value = 0;
            plist_get_uint_val(node, &value);
            return new CCString(std::to_string(static_cast<int64_t>(value)).c_str());
        }
        case PLIST_REAL: {
            double value = 0;
            plist_get_real_val(node, &value);
            return new CCString(shortestText(value).c_str());
        }
        case PLIST_BOOLEAN: {
            uint8_t value = 0;
            plist_get_bool_val(node, &value);
            return new CCString(value ? "1" : "0");
        }
        case PLIST_DICT: {
            auto* dictionary = new CCDictionary();
            forEachEntry(node, [dictionary](const char* key, plist_t value) {
                static_addValueToCCDict(key, value, dictionary);
            });
            return dictionary;
        }
        case PLIST_ARRAY: {
            auto* array = new CCArray();
            uint32_t count = plist_array_get_size(node);
            for (uint32_t i = 0; i < count; ++i) {
                static_addItemToCCArray(plist_array_get_item(node, i), array);
            }
            return array;
        }
        default:
            return nullptr;
        }
    }

    void static_addValueToCCDict(const char* key, plist_t value, CCDictionary* dictionary)
    {
        if (!CCAssert(key, "property-list keys are strings")) {
            return;
        }
        if (CCObject* object = objectFromNode(value)) {
            dictionary->setObject(object, key);
            object->release();
        }
    }

    void static_addItemToCCArray(plist_t item, CCArray* array)
    {
        if (CCObject* object = objectFromNode(item)) {
            array->addObject(object);
            object->release();
        }
    }

    template <typename Container>
    Container* parseAs(const unsigned char* bytes, size_t length, plist_type kind)
    {
        plist_t root = parse(bytes, length);
        Container* result = nullptr;
        if (root && plist_get_node_type(root) == kind) {
            result = static_cast<Container*>(objectFromNode(root));
        }
        plist_free(root);
        return result;
    }

    plist_t nodeFromObject(CCObject* object)
    {
        if (auto* text = dynamic_cast<CCString*>(object)) {
            return plist_new_string(text->getCString());
        }
        if (auto* dictionary = dynamic_cast<CCDictionary*>(object)) {
            plist_t node = plist_new_dict();
            for (const CCDictElement& element : *dictionary) {
                if (dictionary->keyType() != CCDictionary::KeyType::String) {
                    break;
                }
                if (plist_t item = nodeFromObject(element.getObject())) {
                    plist_dict_set_item(node, element.getStrKey(), item);
                }
            }
            return node;
        }
        if (auto* array = dynamic_cast<CCArray*>(object)) {
            plist_t node = plist_new_array();
            for (unsigned int i = 0; i < array->data->count && array->data->elements[i]; ++i) {
                if (plist_t item = nodeFromObject(array->data->elements[i])) {
                    plist_array_append_item(node, item);
                }
            }
            return node;
        }
        return nullptr;
    }

    bool leafFromNode(plist_t node, Leaf& leaf)
    {
        switch (plist_get_node_type(node)) {
        case PLIST_BOOLEAN: {
            uint8_t value = 0;
            plist_get_bool_val(node, &value);
            leaf = value != 0;
            return true;
        }
        case PLIST_UINT: {
            uint64_t value = 0;
            plist_get_uint_val(node, &value);
            leaf = static_cast<int64_t>(value);
            return true;
        }
        case PLIST_REAL: {
            double value = 0;
            plist_get_real_val(node, &value);
            leaf = value;
            return true;
        }
        case PLIST_STRING: {
            uint64_t length = 0;
            const char* text = plist_get_string_ptr(node, &length);
            leaf = std::string(text ? text : "");
            return true;
        }
        case PLIST_DATA: {
            uint64_t length = 0;
            const char* data = plist_get_data_ptr(node, &length);
            const auto* bytes = reinterpret_cast<const unsigned char*>(data);
            leaf = std::vector<unsigned char>(bytes, bytes + (data ? length : 0));
            return true;
        }
        default:
            return false;
        }
    }

    plist_t nodeFromLeaf(const Leaf& leaf)
    {
        if (const bool* value = std::get_if<bool>(&leaf)) {
            return plist_new_bool(*value);
        }
        if (const int64_t* value = std::get_if<int64_t>(&leaf)) {
            return plist_new_uint(static_cast<uint64_t>(*value));
        }
        if (const double* value = std::get_if<double>(&leaf)) {
            return plist_new_real(*value);
        }
        if (const std::string* value = std::get_if<std::string>(&leaf)) {
            return plist_new_string(value->c_str());
        }
        const auto& bytes = std::get<std::vector<unsigned char>>(leaf);
        return plist_new_data(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    }

    // The XML text of a tree, which it frees.
    std::string xmlOf(plist_t root)
    {
        char* xml = nullptr;
        uint32_t length = 0;
        plist_to_xml(root, &xml, &length);
        std::string text = xml ? std::string(xml, length) : std::string();
        plist_to_xml_free(xml);
        plist_free(root);
        return text;
    }

} // namespace

CCDictionary* parseDictionary(const unsigned char* bytes, size_t length)
{
    return parseAs<CCDictionary>(bytes, length, PLIST_DICT);
}

CCArray* parseArray(const unsigned char* bytes, size_t length)
{
    return parseAs<CCArray>(bytes, length, PLIST_ARRAY);
}

std::string xmlFromDictionary(CCDictionary* dictionary)
{
    plist_t root = dictionary ? nodeFromObject(dictionary) : plist_new_dict();
    return xmlOf(root);
}

bool parseLeaves(const unsigned char* bytes, size_t length, LeafDictionary& leaves)
{
    plist_t root = parse(bytes, length);
    bool isDictionary = root && plist_get_node_type(root) == PLIST_DICT;
    if (isDictionary) {
        LeafDictionary read;
        forEachEntry(root, [&read](const char* key, plist_t value) {
            Leaf leaf;
            if (key && leafFromNode(value, leaf)) {
                read[key] = std::move(leaf);
            }
        });
        leaves = std::move(read);
    }
    plist_free(root);
    return isDictionary;
}

std::string xmlFromLeaves(const LeafDictionary& leaves)
{
    plist_t root = plist_new_dict();
    for (const auto& [key, leaf] : leaves) {
        plist_dict_set_item(root, key.c_str(), nodeFromLeaf(leaf));
    }
    return xmlOf(root);
}

} // namespace engine2d::PropertyList
