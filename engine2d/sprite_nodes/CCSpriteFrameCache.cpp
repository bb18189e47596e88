/*
 * Reads sprite-sheet property lists into two dictionaries kept by the shared instance: one maps
 * frame names to frames, the other maps alias names to frame names held as text. A file is turned
 * into a description dictionary and its texture is taken from the texture cache. Each frame's
 * values are then read by format, checked against a size bound and stored, and a name already
 * present keeps its first frame. sharedSpriteFrameCache always runs init, which makes both
 * dictionaries that every other method uses; after purge, the next call builds a fresh empty
 * cache.
 */
#include "engine2d/sprite_nodes/CCSpriteFrameCache.h"

#include "engine2d/cocoa/CCArray.h"
#include "engine2d/cocoa/CCDictionary.h"
#include "engine2d/cocoa/CCGeometry.h"
#include "engine2d/cocoa/CCString.h"
#include "engine2d/platform/CCCommon.h"
#include "engine2d/platform/CCFileUtils.h"
#include "engine2d/platform/Report.h"
#include "engine2d/sprite_nodes/CCSpriteFrame.h"
#include "engine2d/textures/CCTextureCache.h"

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace engine2d {

namespace {

    // Null until first use and again after purgeSharedSpriteFrameCache.
    CCSpriteFrameCache* g_sharedSpriteFrameCache = nullptr;

    // Every value of a description is text; a missing or non-text value reads as
    // empty text, which converts to 0, false or a zero rectangle.
    const char* textFor(CCDictionary* dictionary, const char* key)
    {
        auto* text = dynamic_cast<CCString*>(dictionary->objectForKey(key));
        return text ? text->getCString() : "";
    }

    float floatFor(CCDictionary* dictionary, const char* key)
    {
        // atof gives 0 for text that does not start with a number and 12 for "12px". It parses
        // "inf" and "nan", which withinRange later refuses.
        return static_cast<float>(std::atof(textFor(dictionary, key)));
    }

    // A whole number; a text beyond the range saturates instead of overflowing,
    // and the frame is then refused for its size.
    float integerFor(CCDictionary* dictionary, const char* key)
    {
        // Base 10 stops at the first non-digit, so "12.7" reads as 12.
        return static_cast<float>(std::strtol(textFor(dictionary, key), nullptr, 10));
    }

    bool boolFor(CCDictionary* dictionary, const char* key)
    {
        std::string text = textFor(dictionary, key);
        // Only empty text, "0" and "false" are false; "False" or "no" read as true.
        return !text.empty() && text != "0" && text != "false";
    }

    CCDictionary* dictionaryFor(CCDictionary* dictionary, const char* key)
    {
        return dynamic_cast<CCDictionary*>(dictionary->objectForKey(key));
    }

    // The frame dictionary of a description with text keys, or null.
    CCDictionary* framesOf(CCDictionary* description)
    {
        CCDictionary* frames = description ? dictionaryFor(description, "frames") : nullptr;
        // A frames dictionary keyed by integers counts as absent, since both loops over it take
        // each element's text key.
        return frames && frames->keyType() == CCDictionary::KeyType::String ? frames : nullptr;
    }

    struct FrameValues {
        CCRect rect;
        bool rotated = false;
        CCPoint offset;
        CCSize originalSize;
    };

    // Format 0 uses separate numeric keys. Formats 1 and 2 use brace-written geometry text. Format
    // 3, the default branch, uses "sprite"-prefixed keys.
    FrameValues readFrame(CCDictionary* frame, int format)
    {
        FrameValues values;
        switch (format) {
        case 0:
            values.rect = CCRect(floatFor(frame, "x"), floatFor(frame, "y"), floatFor(frame, "width"),
                floatFor(frame, "height"));
            values.offset = CCPoint(floatFor(frame, "offsetX"), floatFor(frame, "offsetY"));
            // Untrimmed sizes are whole numbers made non-negative: "-30" reads as 30.
            values.originalSize = CCSize(std::fabs(integerFor(frame, "originalWidth")),
                std::fabs(integerFor(frame, "originalHeight")));
            break;
        case 1:
        case 2:
            values.rect = CCRectFromString(textFor(frame, "frame"));
            // Format 1 ignores a "rotated" key even when present.
            values.rotated = format == 2 && boolFor(frame, "rotated");
            values.offset = CCPointFromString(textFor(frame, "offset"));
            values.originalSize = CCSizeFromString(textFor(frame, "sourceSize"));
            break;
        default: {
            CCSize size = CCSizeFromString(textFor(frame, "spriteSize"));
            CCRect textureRect = CCRectFromString(textFor(frame, "textureRect"));
            // The origin comes from textureRect but the size from spriteSize: textureRect
            // "{{4,8},{20,10}}" with spriteSize "{10,20}" gives the rect (4,8,10,20).
            values.rect = CCRect(textureRect.origin.x, textureRect.origin.y, size.width, size.height);
            values.rotated = boolFor(frame, "textureRotated");
            values.offset = CCPointFromString(textFor(frame, "spriteOffset"));
            values.originalSize = CCSizeFromString(textFor(frame, "spriteSourceSize"));
            break;
        }
        }
        return values;
    }

    // No texture is larger than this many pixels a side: a frame whose numbers
    // pass it comes from a damaged or hostile description.
    constexpr float kMaxFrameExtent = 16384.0f;

    // isfinite refuses the NaN and infinity atof can give; 16384 passes and -20000 fails.
    bool withinRange(float value) { return std::isfinite(value) && std::fabs(value) <= kMaxFrameExtent; }

    bool withinRange(const FrameValues& values)
    {
        // All eight numbers are bounded, the offset included, since any of them places a sprite on
        // screen.
        const float numbers[]
            = { values.rect.origin.x, values.rect.origin.y, values.rect.size.width, values.rect.size.height,
                  values.offset.x, values.offset.y, values.originalSize.width, values.originalSize.height };
        for (float number : numbers) {
            if (!withinRange(number)) {
                return false;
            }
        }
        return true;
    }

} // namespace

CCSpriteFrameCache* CCSpriteFrameCache::sharedSpriteFrameCache()
{
    if (!g_sharedSpriteFrameCache) {
        g_sharedSpriteFrameCache = new CCSpriteFrameCache();
        // The constructor is private, so this is the only place an instance is made, and init
        // always runs before any method touches the dictionaries.
        g_sharedSpriteFrameCache->init();
    }
    return g_sharedSpriteFrameCache;
}

void CCSpriteFrameCache::purgeSharedSpriteFrameCache()
{
    if (g_sharedSpriteFrameCache) {
        // Released rather than deleted: an owner that retained the instance keeps it alive, though
        // later calls get a new one.
        g_sharedSpriteFrameCache->release();
    }
    g_sharedSpriteFrameCache = nullptr;
}

CCSpriteFrameCache::~CCSpriteFrameCache()
{
    if (m_pSpriteFrames) {
        m_pSpriteFrames->release();
    }
    if (m_pSpriteFramesAliases) {
        m_pSpriteFramesAliases->release();
    }
}

bool CCSpriteFrameCache::init()
{
    m_pSpriteFrames = new CCDictionary();
    m_pSpriteFramesAliases = new CCDictionary();
    return true;
}

void CCSpriteFrameCache::addSpriteFramesWithFile(const char* plist)
{
    // The assertion's result decides whether to go on, so a null path returns here.
    if (!CCAssert(plist, "no sheet description")) {
        return;
    }
    std::string fullPath = CCFileUtils::fullPathFromRelativePath(plist);
    // Not autoreleased: this function owns the description and releases it at the end.
    CCDictionary* description = CCDictionary::createWithContentsOfFileNoAutorelease(fullPath.c_str());

    std::string texturePath;
    CCDictionary* metadata = dictionaryFor(description, "metadata");
    // Empty text, from missing metadata or a missing key, selects the fallback below.
    const char* textureFileName = metadata ? textFor(metadata, "textureFileName") : "";
    if (*textureFileName) {
        texturePath = CCFileUtils::fullPathFromRelativeFile(textureFileName, fullPath.c_str());
    } else {
        // "ui/sheet.plist" gives "ui/sheet.png". With no dot at all, rfind returns npos and substr
        // keeps the whole path, so "ui/sheet" gives "ui/sheet.png".
        texturePath = fullPath.substr(0, fullPath.rfind('.')) + ".png";
    }

    // When the cache yields no texture, no frames are added.
    if (CCTexture2D* texture = CCTextureCache::sharedTextureCache()->addImage(texturePath.c_str())) {
        addSpriteFramesWithDictionary(description, texture);
    }
    description->release();
}

void CCSpriteFrameCache::addSpriteFramesWithDictionary(CCDictionary* dictionary, CCTexture2D* texture)
{
    if (!dictionary) {
        return;
    }
    CCDictionary* metadata = dictionaryFor(dictionary, "metadata");
    // Missing metadata, a missing format or non-numeric text all give format 0.
    int format = metadata ? std::atoi(textFor(metadata, "format")) : 0;
    // A format such as 4 or -1 is refused before any frame is read.
    if (!CCAssert(format >= 0 && format <= 3, "unsupported sprite sheet format")) {
        return;
    }
    CCDictionary* frames = framesOf(dictionary);
    if (!frames) {
        return;
    }

    for (const CCDictElement& element : *frames) {
        const char* name = element.getStrKey();
        // The first description to supply a name wins; loading another sheet does not replace it.
        if (m_pSpriteFrames->objectForKey(name)) {
            continue;
        }
        auto* frameDictionary = dynamic_cast<CCDictionary*>(element.getObject());
        if (!frameDictionary) {
            continue;
        }

        FrameValues values = readFrame(frameDictionary, format);
        // The check comes before the alias step, so a refused frame registers no aliases either.
        if (!withinRange(values)) {
            report("sprite frame %s has a size or place out of range; skipped", name);
            continue;
        }

        if (format == 3) {
            if (auto* aliases = dynamic_cast<CCArray*>(frameDictionary->objectForKey("aliases"))) {
                for (unsigned int i = 0; i < aliases->count(); ++i) {
                    auto* alias = dynamic_cast<CCString*>(aliases->objectAtIndex(i));
                    if (!alias || alias->length() == 0) {
                        continue;
                    }
                    // The dictionary keeps its own reference to the name, so releasing the one
                    // from new leaves the dictionary as its sole owner; the frame below follows
                    // the same pattern.
                    auto* frameName = new CCString(name);
                    m_pSpriteFramesAliases->setObject(frameName, alias->getCString());
                    frameName->release();
                }
            }
        }

        auto* frame = new CCSpriteFrame();
        // The values are in pixels; the frame derives its point values from them.
        frame->initWithTexture(texture, values.rect, values.rotated, values.offset, values.originalSize);
        m_pSpriteFrames->setObject(frame, name);
        frame->release();
    }
}

CCSpriteFrame* CCSpriteFrameCache::spriteFrameByName(const char* name)
{
    if (!name) {
        return nullptr;
    }
    // Only addSpriteFramesWithDictionary fills the dictionaries, storing frames in one and
    // CCString names in the other, so these static casts match what is stored.
    if (auto* frame = static_cast<CCSpriteFrame*>(m_pSpriteFrames->objectForKey(name))) {
        return frame;
    }
    auto* frameName = static_cast<CCString*>(m_pSpriteFramesAliases->objectForKey(name));
    if (!frameName) {
        return nullptr;
    }
    // An alias whose frame has since been removed yields null here.
    return static_cast<CCSpriteFrame*>(m_pSpriteFrames->objectForKey(frameName->getCString()));
}

bool CCSpriteFrameCache::containsSpriteFrame(const char* name)
{
    return name && m_pSpriteFrames->objectForKey(name);
}

void CCSpriteFrameCache::removeSpriteFrameByName(const char* name)
{
    // An empty name matches nothing stored, so it returns before any lookup.
    if (!name || !*name) {
        return;
    }
    if (auto* frameName = static_cast<CCString*>(m_pSpriteFramesAliases->objectForKey(name))) {
        m_pSpriteFrames->removeObjectForKey(frameName->getCString());
        m_pSpriteFramesAliases->removeObjectForKey(name);
    } else {
        m_pSpriteFrames->removeObjectForKey(name);
    }
}

void CCSpriteFrameCache::removeSpriteFramesFromFile(const char* plist)
{
    if (!CCAssert(plist, "no sheet description")) {
        return;
    }
    const char* fullPath = CCFileUtils::fullPathFromRelativePath(plist);
    CCDictionary* description = CCDictionary::createWithContentsOfFileNoAutorelease(fullPath);
    // A null description is handled there, because framesOf returns null for it.
    removeSpriteFramesFromDictionary(description);
    description->release();
}

void CCSpriteFrameCache::removeSpriteFramesFromDictionary(CCDictionary* dictionary)
{
    CCDictionary* frames = framesOf(dictionary);
    if (!frames) {
        return;
    }
    // Only names that appear both in the description and in the cache are collected and removed.
    std::vector<std::string> names;
    for (const CCDictElement& element : *frames) {
        if (m_pSpriteFrames->objectForKey(element.getStrKey())) {
            names.emplace_back(element.getStrKey());
        }
    }
    for (const std::string& name : names) {
        m_pSpriteFrames->removeObjectForKey(name);
    }
}

void CCSpriteFrameCache::removeUnusedSpriteFrames()
{
    // Names are gathered first so that m_pSpriteFrames does not change while the range-for walks
    // it.
    std::vector<std::string> unused;
    for (const CCDictElement& element : *m_pSpriteFrames) {
        // A count of 1 is the cache's own reference from setObject; any sprite or caller that
        // retained the frame raises it above 1.
        if (element.getObject()->retainCount() == 1) {
            unused.emplace_back(element.getStrKey());
        }
    }
    for (const std::string& name : unused) {
        m_pSpriteFrames->removeObjectForKey(name);
    }
}

} // namespace engine2d
