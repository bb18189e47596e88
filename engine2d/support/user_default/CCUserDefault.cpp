#include "engine2d/support/user_default/CCUserDefault.h"

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlerror.h>

#include <cstdio>

#include "engine2d/platform/CCFileUtils.h"
#include "engine2d/platform/FileIO.h"
#include "engine2d/platform/Report.h"

namespace engine2d {

namespace {

CCUserDefault* g_sharedStore = nullptr;
xmlDocPtr g_document = nullptr;
std::string g_filePath;

const xmlChar* text(const char* value)
{
    return reinterpret_cast<const xmlChar*>(value);
}

bool writeDocument(xmlDocPtr document)
{
    xmlChar* bytes = nullptr;
    int length = 0;
    xmlDocDumpMemory(document, &bytes, &length);
    bool written = bytes && FileIO::writeFileAtomically(g_filePath, bytes, static_cast<size_t>(length));
    xmlFree(bytes);
    if (!written)
        report("cannot write %s", g_filePath.c_str());
    return written;
}

// A new file holds the declaration and an empty root.
void createFileWhenMissing()
{
    FILE* file = std::fopen(g_filePath.c_str(), "r");
    if (file) {
        std::fclose(file);
        return;
    }
    xmlDocPtr document = xmlNewDoc(text("1.0"));
    xmlDocSetRootElement(document, xmlNewNode(nullptr, text("userDefaultRoot")));
    writeDocument(document);
    xmlFreeDoc(document);
}

xmlNodePtr rootElement()
{
    return g_document ? xmlDocGetRootElement(g_document) : nullptr;
}

// The root's first child element named by the key, in document order.
xmlNodePtr elementForKey(xmlNodePtr root, const char* key)
{
    for (xmlNodePtr child = root->children; child; child = child->next) {
        if (child->type == XML_ELEMENT_NODE && xmlStrcmp(child->name, text(key)) == 0)
            return child;
    }
    return nullptr;
}

} // namespace

CCUserDefault* CCUserDefault::sharedUserDefault()
{
    // The path is fixed for the life of a store, and found again for the
    // next one, so that a change of home between stores is followed.
    if (!g_sharedStore)
        g_filePath = CCFileUtils::getWriteablePath() + "UserDefault.xml";
    createFileWhenMissing();
    if (!g_sharedStore) {
        g_sharedStore = new CCUserDefault();
        // Recover whatever a damaged file still holds, and say so once.
        xmlResetLastError();
        g_document = xmlReadFile(
            g_filePath.c_str(), "utf-8", XML_PARSE_RECOVER | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
        if (xmlGetLastError())
            report("%s is damaged; %s", g_filePath.c_str(),
                rootElement() ? "keeping what could be read" : "using default values");
    }
    return g_sharedStore;
}

void CCUserDefault::purgeSharedUserDefault()
{
    delete g_sharedStore;
}

void CCUserDefault::flushSharedUserDefault()
{
    if (g_sharedStore)
        g_sharedStore->flush();
}

CCUserDefault::~CCUserDefault()
{
    flush();
    xmlFreeDoc(g_document);
    g_document = nullptr;
    if (g_sharedStore == this)
        g_sharedStore = nullptr;
}

std::string CCUserDefault::getStringForKey(const char* key, const std::string& defaultValue)
{
    xmlNodePtr root = rootElement();
    xmlNodePtr element = key && root ? elementForKey(root, key) : nullptr;
    if (!element)
        return defaultValue;
    xmlChar* content = xmlNodeGetContent(element);
    std::string value = content ? reinterpret_cast<const char*>(content) : "";
    xmlFree(content);
    return value;
}

void CCUserDefault::setStringForKey(const char* key, const std::string& value)
{
    xmlNodePtr root = rootElement();
    if (!key || !root)
        return;
    if (xmlNodePtr element = elementForKey(root, key)) {
        // Replaces the content; the text is escaped when written.
        xmlNodeSetContent(element, nullptr);
        xmlAddChild(element, xmlNewText(text(value.c_str())));
    } else {
        xmlNewTextChild(root, nullptr, text(key), text(value.c_str()));
    }
}

void CCUserDefault::flush()
{
    if (g_document)
        writeDocument(g_document);
}

} // namespace engine2d
