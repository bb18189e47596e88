#include "engine2d/support/user_default/CCUserDefault.h"

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdint>
#include <vector>

#include "engine2d/platform/CCFileUtils.h"
#include "engine2d/platform/FileIO.h"
#include "engine2d/platform/Report.h"
#include "engine2d/platform/StoreFile.h"
#include "engine2d/support/InputLimits.h"
#include "engine2d/support/HexText.h"

namespace engine2d {

namespace {

    CCUserDefault* g_sharedStore = nullptr;
    xmlDocPtr g_document = nullptr;
    std::string g_filePath;
    // The file could not be read nor moved aside: it is never written over.
    bool g_keepFile = false;

    constexpr const char* kRootName = "userDefaultRoot";
    constexpr const char* kEntryName = "userDefaultEntry";
    constexpr const char* kKeyAttribute = "key";
    constexpr const char* kEncodingAttribute = "encoding";
    constexpr const char* kPercent = "percent";

    const xmlChar* text(const char* value) { return reinterpret_cast<const xmlChar*>(value); }

    // The attribute's value, or none.
    bool attribute(xmlNodePtr element, const char* name, std::string& value)
    {
        xmlChar* content = xmlGetProp(element, text(name));
        if (!content) {
            return false;
        }
        value = reinterpret_cast<const char*>(content);
        xmlFree(content);
        return true;
    }

    bool isAsciiLetter(unsigned char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

    // A key that can name its element as it stands, for any XML reader: ASCII,
    // and no ':' (which would make it a namespace prefix).
    bool isPlainName(const std::string& key)
    {
        if (key.empty() || !(isAsciiLetter(key[0]) || key[0] == '_')) {
            return false;
        }
        for (unsigned char c : key) {
            if (!(isAsciiLetter(c) || (c >= '0' && c <= '9') || c == '_' || c == '-' || c == '.')) {
                return false;
            }
        }
        return true;
    }

    // Whether XML text can carry the bytes as they are: well-formed UTF-8 made of
    // characters that XML 1.0 allows.
    bool xmlCanCarry(const std::string& bytes)
    {
        static const uint32_t kSmallest[] = { 0, 0, 0x80, 0x800, 0x10000 };
        size_t i = 0;
        while (i < bytes.size()) {
            unsigned char lead = static_cast<unsigned char>(bytes[i]);
            size_t length = lead < 0x80 ? 1
                : (lead & 0xE0) == 0xC0 ? 2
                : (lead & 0xF0) == 0xE0 ? 3
                : (lead & 0xF8) == 0xF0 ? 4
                                        : 0;
            if (length == 0 || i + length > bytes.size()) {
                return false;
            }
            uint32_t c = length == 1 ? lead : lead & (0x7F >> length);
            for (size_t k = 1; k < length; ++k) {
                unsigned char next = static_cast<unsigned char>(bytes[i + k]);
                if ((next & 0xC0) != 0x80) {
                    return false;
                }
                c = (c << 6) | (next & 0x3F);
            }
            bool allowed = c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF)
                || (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
            if (c < kSmallest[length] || !allowed) {
                return false;
            }
            i += length;
        }
        return true;
    }

    // Every byte that is not printable ASCII, and '%', becomes %XX.
    std::string percentEncode(const std::string& bytes)
    {
        static const char kDigits[] = "0123456789ABCDEF";
        std::string encoded;
        for (unsigned char c : bytes) {
            if (c >= 0x20 && c < 0x7F && c != '%') {
                encoded += static_cast<char>(c);
            } else {
                encoded += '%';
                encoded += kDigits[c >> 4];
                encoded += kDigits[c & 0xF];
            }
        }
        return encoded;
    }

    bool isPercentEncoded(xmlNodePtr element)
    {
        std::string encoding;
        return attribute(element, kEncodingAttribute, encoding) && encoding == kPercent;
    }

    // The key an element of the root stands for.
    std::string keyOf(xmlNodePtr element)
    {
        std::string key;
        if (xmlStrcmp(element->name, text(kEntryName)) == 0 && attribute(element, kKeyAttribute, key)) {
            return isPercentEncoded(element) ? percentDecode(key) : key;
        }
        return reinterpret_cast<const char*>(element->name);
    }

    // The element holding the key and the value, in the plainest form that keeps
    // both whole.
    xmlNodePtr newElement(const std::string& key, const std::string& value)
    {
        bool plain = isPlainName(key);
        bool percent = !xmlCanCarry(value) || (!plain && !xmlCanCarry(key));
        xmlNodePtr element = xmlNewNode(nullptr, text(plain ? key.c_str() : kEntryName));
        if (!plain) {
            xmlNewProp(element, text(kKeyAttribute), text((percent ? percentEncode(key) : key).c_str()));
        }
        if (percent) {
            xmlNewProp(element, text(kEncodingAttribute), text(kPercent));
        }
        // The text is escaped when the document is written.
        xmlAddChild(element, xmlNewText(text((percent ? percentEncode(value) : value).c_str())));
        return element;
    }

    bool writeDocument(xmlDocPtr document)
    {
        if (g_keepFile) {
            return false;
        }
        xmlChar* bytes = nullptr;
        int length = 0;
        xmlDocDumpMemory(document, &bytes, &length);
        // A file past the bound would be refused whole at the next read: the
        // last one written is kept instead.
        bool fits = static_cast<size_t>(length) <= StoreFile::kMaxBytes;
        bool written = bytes && fits && FileIO::writeFileAtomically(g_filePath, bytes, static_cast<size_t>(length));
        xmlFree(bytes);
        if (!written) {
            report("cannot write %s%s", g_filePath.c_str(), fits ? "" : ": it would pass its bound");
        }
        return written;
    }

    // The declaration and an empty root.
    xmlDocPtr newDocument()
    {
        xmlDocPtr document = xmlNewDoc(text("1.0"));
        xmlDocSetRootElement(document, xmlNewNode(nullptr, text(kRootName)));
        return document;
    }

    // Only the name is looked at: whatever stands there (a FIFO, say) is the
    // reader's to refuse, never opened here.
    void createFileWhenMissing()
    {
        struct stat status;
        if (lstat(g_filePath.c_str(), &status) == 0 || errno != ENOENT) {
            return;
        }
        xmlDocPtr document = newDocument();
        writeDocument(document);
        xmlFreeDoc(document);
    }

    // Elements the parser has made: past the cap it is stopped, so that a
    // planted file of countless empty elements is never built whole.
    struct ElementCount {
        startElementNsSAX2Func build = nullptr;
        size_t elements = 0;
    };

    void countElement(void* context, const xmlChar* name, const xmlChar* prefix, const xmlChar* uri,
        int namespaceCount, const xmlChar** namespaces, int attributeCount, int defaultedCount,
        const xmlChar** attributes)
    {
        auto* parser = static_cast<xmlParserCtxtPtr>(context);
        auto* count = static_cast<ElementCount*>(parser->_private);
        if (++count->elements > InputLimits::kMaxItems) {
            xmlStopParser(parser);
            return;
        }
        count->build(context, name, prefix, uri, namespaceCount, namespaces, attributeCount, defaultedCount,
            attributes);
    }

    enum class Parse { WellFormed, Damaged, TooLarge, TooManyElements };

    // The parsed bytes of the file, whatever could be recovered from them
    // when it is damaged; none when it is refused whole.
    Parse parseFile(xmlDocPtr& document)
    {
        document = nullptr;
        std::vector<unsigned char> bytes;
        StoreFile::Read read = StoreFile::read(g_filePath, bytes);
        if (read == StoreFile::Read::TooLarge) {
            return Parse::TooLarge;
        }
        xmlParserCtxtPtr parser = read == StoreFile::Read::Done ? xmlNewParserCtxt() : nullptr;
        if (!parser) {
            return Parse::Damaged;
        }
        ElementCount count { parser->sax->startElementNs };
        parser->sax->startElementNs = countElement;
        parser->_private = &count;
        document = xmlCtxtReadMemory(parser, reinterpret_cast<const char*>(bytes.data()),
            static_cast<int>(bytes.size()), g_filePath.c_str(), "utf-8",
            XML_PARSE_RECOVER | XML_PARSE_NOERROR | XML_PARSE_NOWARNING | XML_PARSE_NONET);
        bool wellFormed = parser->wellFormed;
        xmlFreeParserCtxt(parser);
        if (count.elements > InputLimits::kMaxItems) {
            xmlFreeDoc(document);
            document = nullptr;
            return Parse::TooManyElements;
        }
        return wellFormed ? Parse::WellFormed : Parse::Damaged;
    }

    // The document of the file. A damaged or unreadable file is moved aside,
    // reported, and replaced at once by what could be read from it (an empty
    // root when nothing could), so that the values stored from now on have a
    // document to go to. A file past a store's bounds (its bytes, or its
    // elements) is refused whole the same way: moved aside, kept as it was,
    // and replaced by an empty root. A missing file (it could not be created)
    // gives an empty root, which a later flush writes. A file that cannot
    // be moved aside is never written over while the store lives.
    xmlDocPtr readDocument()
    {
        // Only nothing under the name is the empty store it stands for: a
        // link to itself, say, is as unreadable as a folder in its place.
        struct stat status;
        if (stat(g_filePath.c_str(), &status) != 0 && (errno == ENOENT || errno == ENOTDIR)) {
            return newDocument();
        }
        xmlDocPtr document = nullptr;
        Parse parse = parseFile(document);
        bool hasRoot = document && xmlDocGetRootElement(document);
        if (parse == Parse::WellFormed && hasRoot) {
            return document;
        }
        if (!hasRoot) {
            xmlFreeDoc(document);
            document = newDocument();
        }
        std::string aside = FileIO::moveAside(g_filePath);
        bool moved = !aside.empty();
        g_keepFile = !moved;
        std::string why = parse == Parse::TooLarge ? "is larger than " + std::to_string(StoreFile::kMaxBytes) + " bytes"
            : parse == Parse::TooManyElements ? "holds more than " + std::to_string(InputLimits::kMaxItems) + " elements"
                                              : "is damaged or unreadable";
        report("%s %s; %s%s, %s%s", g_filePath.c_str(), why.c_str(), moved ? "moved to " : "could not move it aside",
            aside.c_str(), hasRoot ? "keeping what could be read" : "starting empty",
            moved ? "" : " and saving nothing over it");
        if (moved) {
            writeDocument(document);
        }
        return document;
    }

    xmlNodePtr rootElement() { return g_document ? xmlDocGetRootElement(g_document) : nullptr; }

    // The root's first child element standing for the key, in document order.
    xmlNodePtr elementForKey(xmlNodePtr root, const std::string& key)
    {
        for (xmlNodePtr child = root->children; child; child = child->next) {
            if (child->type == XML_ELEMENT_NODE && keyOf(child) == key) {
                return child;
            }
        }
        return nullptr;
    }

} // namespace

CCUserDefault* CCUserDefault::sharedUserDefault()
{
    // The path is fixed for the life of a store, and found again for the
    // next one, so that a change of home between stores is followed.
    if (!g_sharedStore) {
        g_filePath = CCFileUtils::getWriteablePath() + "UserDefault.xml";
        g_keepFile = false;
    }
    createFileWhenMissing();
    if (!g_sharedStore) {
        g_sharedStore = new CCUserDefault();
        g_document = readDocument();
    }
    return g_sharedStore;
}

void CCUserDefault::purgeSharedUserDefault() { delete g_sharedStore; }

bool CCUserDefault::flushSharedUserDefault() { return !g_sharedStore || g_sharedStore->flush(); }

CCUserDefault::~CCUserDefault()
{
    flush();
    xmlFreeDoc(g_document);
    g_document = nullptr;
    if (g_sharedStore == this) {
        g_sharedStore = nullptr;
    }
}

std::string CCUserDefault::getStringForKey(const char* key, const std::string& defaultValue)
{
    xmlNodePtr root = rootElement();
    xmlNodePtr element = key && root ? elementForKey(root, key) : nullptr;
    if (!element) {
        return defaultValue;
    }
    xmlChar* content = xmlNodeGetContent(element);
    std::string value = content ? reinterpret_cast<const char*>(content) : "";
    xmlFree(content);
    return isPercentEncoded(element) ? percentDecode(value) : value;
}

void CCUserDefault::setStringForKey(const char* key, const std::string& value)
{
    xmlNodePtr root = rootElement();
    if (!key || !root) {
        return;
    }
    xmlNodePtr element = newElement(key, value);
    if (xmlNodePtr old = elementForKey(root, key)) {
        // In the old one's place: keys stay in the order first stored.
        xmlReplaceNode(old, element);
        xmlFreeNode(old);
    } else {
        xmlAddChild(root, element);
    }
}

bool CCUserDefault::flush() { return !g_document || writeDocument(g_document); }

} // namespace engine2d
