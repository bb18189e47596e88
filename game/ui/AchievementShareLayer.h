// The card of one achievement: its icon, its title and description in the
// player's language on the card's board, and for a reached achievement its
// score on a tilted number strip. A card not yet reached is gray, with the
// description of what is still to do and no score.
//
// A card loads the icons' sheet and takes its frames from the cache as it
// goes; a card still on the screen keeps the icon it shows.
#pragma once

#include <string>

#include "engine2d/sprite_nodes/CCSprite.h"

class AchievementShareLayer : public engine2d::CCSprite {
public:
    static constexpr const char* kIconSheet = "AchieveIconTP.plist";
    static constexpr const char* kReachedBoard = "ui_ach_002.png";
    static constexpr const char* kOpenBoard = "ui_ach_003.png";
    static constexpr const char* kScoreDigits = "shuzi_ach.png";
    static constexpr int kAchievementCount = 47;
    // The children by tag; the title and the description share one.
    static constexpr int kBoardTag = 111;
    static constexpr int kIconTag = 112;
    static constexpr int kTextTag = 113;
    static constexpr int kScoreTag = 115;

    AchievementShareLayer() = default;
    ~AchievementShareLayer() override;

    // Autoreleased card of the achievement (0 to 46); null, reported, for
    // any other index.
    static AchievementShareLayer* create(int index, bool reached);

    // Fills an empty card; false for an index without an achievement.
    bool createAchievementPopup(int index, bool reached);

    // The icon's frame: "icon_ach_001.png" for achievement 0, with "_gray"
    // before the extension while it is not reached.
    static std::string iconFrameName(int index, bool reached);
};
