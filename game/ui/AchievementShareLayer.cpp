/*
 * Builds an achievement card as a sprite whose children are the board, the icon from a shared icon
 * sheet, the title and description labels and, for a reached achievement, the score digits. create
 * makes and autoreleases a card through createAchievementPopup. That method checks the index,
 * loads the sheet and reads the card's words from GameSetting's achievement table, using keys that
 * end in the player's language suffix; any missing piece is reported and left off. The destructor
 * unloads the icon sheet's frames.
 */
#include "game/ui/AchievementShareLayer.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "engine2d/cocoa/CCArray.h"
#include "engine2d/cocoa/CCDictionary.h"
#include "engine2d/cocoa/CCString.h"
#include "engine2d/label_nodes/CCLabelAtlas.h"
#include "engine2d/label_nodes/CCLabelTTF.h"
#include "engine2d/platform/CCFileUitlAddtion.h"
#include "engine2d/platform/Report.h"
#include "engine2d/sprite_nodes/CCSpriteFrameCache.h"
#include "game/ports/ShellPort.h"
#include "game/settings/GameSetting.h"

using namespace engine2d;

namespace {

constexpr const char* kFont = "Arial Rounded MT Bold";
constexpr int kIconZ = 1;
constexpr int kTextZ = 1;
constexpr int kScoreZ = 3;

// The table's key suffix of the player's language.
std::string languageSuffix()
{
    static const char* const suffixes[] = { "", "_cn", "_tr", "_jp" };
    // A cached language outside 0 to 3 takes the nearest end: 7 gives "_jp" and -1 gives no
    // suffix.
    return suffixes[std::clamp(ShellPort::shared().cachedLanguage(), 0, 3)];
}

// Phone values and their tablet counterparts.
float sized(float phone, float tablet) { return isPad() ? tablet : phone; }

} // namespace

AchievementShareLayer::~AchievementShareLayer()
{
    CCSpriteFrameCache::sharedSpriteFrameCache()->removeSpriteFramesFromFile(kIconSheet);
}

AchievementShareLayer* AchievementShareLayer::create(int index, bool reached)
{
    auto* card = new AchievementShareLayer();
    if (!card->createAchievementPopup(index, reached)) {
        // The unfinished card is released rather than autoreleased, so a failed create leaves
        // nothing behind.
        card->release();
        return nullptr;
    }
    card->autorelease();
    return card;
}

std::string AchievementShareLayer::iconFrameName(int index, bool reached)
{
    char name[40];
    // Numbers are three digits, zero-padded: index 46 not yet reached gives
    // "icon_ach_047_gray.png". snprintf truncates rather than write past the 40-byte buffer.
    std::snprintf(name, sizeof name, "icon_ach_%03d%s.png", index + 1, reached ? "" : "_gray");
    return name;
}

bool AchievementShareLayer::createAchievementPopup(int index, bool reached)
{
    if (index < 0 || index >= kAchievementCount) {
        report("there is no achievement %d; no card", index);
        return false;
    }
    if (!CCSprite::init()) {
        return false;
    }
    CCSpriteFrameCache* frames = CCSpriteFrameCache::sharedSpriteFrameCache();
    frames->addSpriteFramesWithFile(kIconSheet);

    if (CCSprite* board = CCSprite::spriteWithFile(reached ? kReachedBoard : kOpenBoard)) {
        board->setPosition(CCPointZero);
        addChild(board, 0, kBoardTag);
    }
    const std::string icon = iconFrameName(index, reached);
    // The frame is checked before the sprite is made, so a missing icon costs the card only its
    // icon.
    if (frames->spriteFrameByName(icon.c_str())) {
        CCSprite* sprite = CCSprite::spriteWithSpriteFrameName(icon.c_str());
        sprite->setPosition(CCPoint(sized(-85, -170), 0));
        addChild(sprite, kIconZ, kIconTag);
    } else {
        report("the achievement icon %s is missing; the card goes without it", icon.c_str());
    }

    CCArray* table = GameSetting::sharedGameSetting()->achievementTable;
    // An index past the table's end, or an entry that is not a dictionary, leaves entry null;
    // every text then comes back empty and the labels show nothing.
    auto* entry = table && static_cast<unsigned>(index) < table->count()
        ? dynamic_cast<CCDictionary*>(table->objectAtIndex(static_cast<unsigned>(index)))
        : nullptr;
    if (!entry) {
        report("the achievement table has no entry %d; the card shows no words", index);
    }
    auto text = [entry](const std::string& key) {
        return entry ? std::string(entry->valueForKey(key)->getCString()) : std::string();
    };
    const std::string language = languageSuffix();
    const float width = sized(150, 300);
    const float left = sized(60, 110);

    if (CCLabelTTF* title = CCLabelTTF::labelWithString(text("ItemTitle" + language).c_str(),
            CCSize(width, sized(15, 30)), kCCTextAlignmentLeft, kFont, sized(18, 30))) {
        title->setColor(ccColor3B { 250, 250, 40 });
        // Each label's x is half its width minus left, which puts its left edge at -left from the
        // card's centre. A 150-wide phone title sits at 75 - 60 = 15, with its left edge at -60.
        title->setPosition(CCPoint(title->getContentSize().width / 2 - left, sized(13, 25)));
        addChild(title, kTextZ, kTextTag);
    }
    // For a card not yet reached the key gains "_none"; with the suffix "_tr" it becomes
    // "ItemDescription_tr_none".
    const std::string descriptionKey = "ItemDescription" + language + (reached ? "" : "_none");
    if (CCLabelTTF* description = CCLabelTTF::labelWithString(
            text(descriptionKey).c_str(), CCSize(width, 0), kCCTextAlignmentLeft, kFont, sized(13, 22))) {
        description->setColor(ccColor3B { 220, 210, 108 });
        description->setPosition(CCPoint(description->getContentSize().width / 2 - left, sized(-12, -14)));
        addChild(description, kTextZ, kTextTag);
    }
    if (reached) {
        if (CCLabelAtlas* score = CCLabelAtlas::labelWithString(
                text("Score").c_str(), kScoreDigits, 20, static_cast<int>(sized(13, 54)), '0')) {
            score->setRotation(45);
            // The tablet's card is the phone's at twice the size, its sash
            // twice as far out; the tablet's taller cells stand the digits'
            // middles further off the row's foot, so the row starts lower
            // to keep them along the sash.
            score->setPosition(CCPoint(sized(155, 314), sized(0, -24)));
            addChild(score, kScoreZ, kScoreTag);
        }
    }
    return true;
}
