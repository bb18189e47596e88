/*
 * Keeps one shared wrapper copied from the store's mirror and sends its record back through that
 * mirror on save. While the mirror reports the store unread, the wrapper is thrown away and
 * rebuilt on each request. It also finds and checks the old XML save: a file exists when it opens
 * for reading, and it is valid when its whole text, read into memory and parsed from there with
 * libxml2 in recovery mode with errors and warnings off, has a root element with at least one
 * child.
 */
#include "game/player/PlayerEntity_Wrapper.h"

#include "engine2d/platform/CCFileUtils.h"
#include "engine2d/platform/FileIO.h"
#include "game/player/PlayerEntity_ios.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <cstdio>
#include <vector>

using namespace engine2d;

namespace {

PlayerEntity_Wrapper* g_wrapper = nullptr;

} // namespace

PlayerEntity_Wrapper* PlayerEntity_Wrapper::sharedPlayerEntity()
{
    // A wrapper built from an unread store is dropped on every call; purging also drops the
    // mirror, so the rebuild below reloads the store.
    if (g_wrapper && !g_wrapper->m_read) {
        purgeSharedPlayerEntity();
    }
    if (g_wrapper) {
        return g_wrapper;
    }
    PlayerEntity_ios* mirror = PlayerEntity_ios::sharedPlayerEntityIos();
    g_wrapper = new PlayerEntity_Wrapper();
    // The record is copied by value, so edits to the wrapper reach the store only through save.
    g_wrapper->m_record = mirror->record();
    g_wrapper->m_read = mirror->isRead();
    return g_wrapper;
}

void PlayerEntity_Wrapper::purgeSharedPlayerEntity()
{
    if (g_wrapper) {
        g_wrapper->release();
    }
    g_wrapper = nullptr;
    // Purging the mirror makes the next request construct a new one, and its constructor loads the
    // store again.
    PlayerEntity_ios::purgeSharedPlayerEntityIos();
}

bool PlayerEntity_Wrapper::save()
{
    PlayerEntity_ios* mirror = PlayerEntity_ios::sharedPlayerEntityIos();
    // The mirror's record is replaced whole before its save, which writes nothing when the mirror
    // is unread or cannot save.
    mirror->record() = m_record;
    return mirror->save();
}

const std::string& PlayerEntity_Wrapper::initFilePath()
{
    static const std::string path = CCFileUtils::getWriteablePath() + "PlayerEntity.xml";
    return path;
}

bool PlayerEntity_Wrapper::isFileExist(const std::string& path)
{
    // A file that exists but cannot be opened for reading counts as absent.
    FILE* file = FileIO::openFile(path, "rt");
    if (!file) {
        return false;
    }
    std::fclose(file);
    return true;
}

bool PlayerEntity_Wrapper::isValidXmlFile(const std::string& path)
{
    // Read through the one safe way in, never by name in the XML reader.
    const std::string text = readWholeFile(path);
    if (text.empty()) {
        return false;
    }
    // Recovery lets a damaged file still yield a tree; the check below then decides. The path is
    // only passed as the document's URL.
    xmlDocPtr document = xmlReadMemory(text.data(), static_cast<int>(text.size()), path.c_str(), "utf-8",
        XML_PARSE_RECOVER | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    if (!document) {
        return false;
    }
    xmlNodePtr root = xmlDocGetRootElement(document);
    // A lone empty root such as "<a/>" counts as invalid.
    bool valid = root && root->children;
    xmlFreeDoc(document);
    return valid;
}

std::string PlayerEntity_Wrapper::readWholeFile(const std::string& path)
{
    std::vector<unsigned char> bytes;
    // A failed read gives the same empty text as an empty file.
    if (!FileIO::readWholeFile(path, "rt", bytes)) {
        return {};
    }
    return std::string(bytes.begin(), bytes.end());
}
