#include "shell/LegacyDataMigration.h"

#include "engine2d/platform/CCFileUtils.h"
#include "engine2d/platform/FileIO.h"
#include "engine2d/platform/Report.h"
#include "engine2d/support/user_default/CCUserDefault.h"
#include "game/settings/SettingsAPI.h"

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <sys/stat.h>

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

using namespace engine2d;

namespace {

enum class Conversion { Bool, Int, Float };

// The setting that keeps the old save's text.
constexpr const char* kSaveKey = "PlayerEntity_Wrapper";

struct LegacyKey {
    const char* name;
    Conversion conversion;
};

constexpr LegacyKey kLegacyKeys[] = {
    { "useAcceler", Conversion::Bool },
    { "playMusic", Conversion::Bool },
    { "playEffect", Conversion::Bool },
    { "rate", Conversion::Bool },
    { "colseLocalPush", Conversion::Bool },
    { "NewFishPrompt1", Conversion::Bool },
    { "TutorialPlayed", Conversion::Bool },
    { "isPaying", Conversion::Bool },
    { "addStarfish", Conversion::Bool },
    { "TutorialAwardReceived", Conversion::Bool },
    { "startupCount", Conversion::Int },
    { "kUserDefaultKeyAdsPlateform", Conversion::Int },
    { "CurrentSpecialWeaponSelected", Conversion::Int },
    { "WeiBoAdd", Conversion::Int },
    { "UseLaser", Conversion::Int },
    { "UserPreviousPlayedStage", Conversion::Int },
    { "LaserNum", Conversion::Int },
    { "firstOpenTime", Conversion::Float },
};

const LegacyKey* legacyKey(const xmlChar* name)
{
    for (const LegacyKey& key : kLegacyKeys) {
        if (name && std::string(reinterpret_cast<const char*>(name)) == key.name) {
            return &key;
        }
    }
    return nullptr;
}

// The leading decimal integer, 0 when there is none; beyond int it stops at
// the nearest bound.
int leadingInt(const std::string& text)
{
    long value = std::strtol(text.c_str(), nullptr, 10);
    if (value > INT_MAX) {
        return INT_MAX;
    }
    if (value < INT_MIN) {
        return INT_MIN;
    }
    return static_cast<int>(value);
}

float decimalFloat(const std::string& text)
{
    double value = std::strtod(text.c_str(), nullptr);
    return std::isfinite(value) && std::fabs(value) <= 3.4e38 ? static_cast<float>(value) : 0.0f;
}

void migrateKey(const LegacyKey& key, const std::string& text)
{
    switch (key.conversion) {
    case Conversion::Bool:
        setBoolSetting(key.name, text == "true");
        break;
    case Conversion::Int:
        setIntegerSetting(key.name, leadingInt(text));
        break;
    case Conversion::Float:
        setFloatSetting(key.name, decimalFloat(text));
        break;
    }
}

enum class LegacyFile {
    Missing, // nothing under the name
    Refused, // too large, unreadable, not XML or with a document type
    Empty, // a root without children
    Valid,
};

// An old file, read with a bound and parsed without the network and without
// entity definitions of its own (a document type is refused, so that no
// definition can expand). Every refusal is one line.
struct LegacyDocument {
    explicit LegacyDocument(const std::string& path)
        : path(path)
    {
        struct stat status;
        if (stat(path.c_str(), &status) != 0) {
            return;
        }
        state = LegacyFile::Refused;
        if (!S_ISREG(status.st_mode) || static_cast<unsigned long long>(status.st_size) > kMaxLegacyFileBytes) {
            report("legacy data: %s is not a file of at most %zu bytes; it is not read", path.c_str(),
                kMaxLegacyFileBytes);
            return;
        }
        std::vector<unsigned char> bytes;
        if (!FileIO::readWholeFile(path, "rb", bytes)) {
            report("legacy data: %s cannot be read", path.c_str());
            return;
        }
        document = xmlReadMemory(reinterpret_cast<const char*>(bytes.data()), static_cast<int>(bytes.size()),
            path.c_str(), "utf-8", XML_PARSE_RECOVER | XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
        xmlNodePtr root = document ? xmlDocGetRootElement(document) : nullptr;
        if (!root) {
            report("legacy data: %s is not XML; it is not read", path.c_str());
            return;
        }
        if (document->intSubset || document->extSubset) {
            report("legacy data: %s declares a document type; it is not read", path.c_str());
            return;
        }
        if (!root->children) {
            state = LegacyFile::Empty;
            return;
        }
        text.assign(bytes.begin(), bytes.end());
        state = LegacyFile::Valid;
    }
    ~LegacyDocument() { xmlFreeDoc(document); }
    LegacyDocument(const LegacyDocument&) = delete;
    LegacyDocument& operator=(const LegacyDocument&) = delete;

    // A file that was not read is kept aside for whoever wants to look; an
    // empty one goes.
    void removeUnread() const
    {
        if (state == LegacyFile::Refused) {
            FileIO::moveAside(path);
        } else if (state != LegacyFile::Missing) {
            std::remove(path.c_str());
        }
    }

    std::string path;
    LegacyFile state = LegacyFile::Missing;
    xmlDocPtr document = nullptr;
    std::string text;
};

bool hasElementChild(xmlNodePtr root)
{
    for (xmlNodePtr child = root->children; child; child = child->next) {
        if (child->type == XML_ELEMENT_NODE) {
            return true;
        }
    }
    return false;
}

} // namespace

void migrateLegacyData()
{
    // The engine's own key-value file stays after the first launch, so its
    // step runs once; an old save is there later only when the preferences
    // could not take it, and is tried again while it stays.
    const bool first = getBoolSetting("IsFirst", true);
    if (first) {
        migrateLegacySettings();
    }
    migrateLegacySave();
    if (first) {
        setBoolSetting("IsFirst", false);
        synchronizeSettings();
    }
}

void migrateLegacySettings()
{
    // The engine's store holds the file's document while it exists: it
    // writes it back now and reads what is left afresh on its next use.
    CCUserDefault::purgeSharedUserDefault();
    LegacyDocument legacy(CCFileUtils::getWriteablePath() + "UserDefault.xml");
    if (legacy.state != LegacyFile::Valid) {
        legacy.removeUnread();
        return;
    }
    xmlNodePtr root = xmlDocGetRootElement(legacy.document);
    for (xmlNodePtr child = root->children; child;) {
        xmlNodePtr next = child->next;
        const LegacyKey* key = child->type == XML_ELEMENT_NODE ? legacyKey(child->name) : nullptr;
        if (key) {
            xmlChar* content = xmlNodeGetContent(child);
            migrateKey(*key, content ? reinterpret_cast<const char*>(content) : "");
            xmlFree(content);
            xmlUnlinkNode(child);
            xmlFreeNode(child);
        }
        child = next;
    }
    // The keys reach the disk before the file gives them up: when the
    // preferences cannot be written, the file keeps them.
    if (!synchronizeSettings()) {
        report("legacy data: the preferences could not be written; %s is kept", legacy.path.c_str());
        return;
    }
    if (!hasElementChild(root)) {
        std::remove(legacy.path.c_str());
        return;
    }
    xmlChar* bytes = nullptr;
    int length = 0;
    xmlDocDumpFormatMemoryEnc(legacy.document, &bytes, &length, "UTF-8", 1);
    if (!bytes || !FileIO::writeFileAtomically(legacy.path, bytes, static_cast<size_t>(length))) {
        report("legacy data: the engine's keys could not be written back to %s", legacy.path.c_str());
    }
    xmlFree(bytes);
}

void migrateLegacySave()
{
    // Where the old save is now: the record's own path is fixed for the
    // process, the writable folder follows the home.
    const std::string path = CCFileUtils::getWriteablePath() + "PlayerEntity.xml";
    LegacyDocument save(path);
    LegacyDocument backup(path + ".bak");
    const LegacyDocument* kept = save.state == LegacyFile::Valid ? &save
        : backup.state == LegacyFile::Valid                      ? &backup
                                                                 : nullptr;
    if (kept) {
        // The old files go only once the preferences holding the text are
        // written. A save near its own bound does not fit them: it is taken
        // out again, or it would hold back every later write, and the files
        // stay as they are.
        const std::string before = readStringSetting(kSaveKey);
        setStringSetting(kSaveKey, kept->text);
        if (!synchronizeSettings()) {
            setStringSetting(kSaveKey, before);
            report("legacy data: the preferences cannot take the save %s; it is kept and tried again at the next "
                   "launch",
                kept->path.c_str());
            return;
        }
    }
    for (const LegacyDocument* file : { &save, &backup }) {
        if (file->state == LegacyFile::Valid) {
            std::remove(file->path.c_str());
        } else {
            file->removeUnread();
        }
    }
}
